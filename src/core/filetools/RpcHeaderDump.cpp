/*
 * Edits the parameter records of an RPC file in place through one exclusively opened CRPCFile.
 * LoadParams fills the key and value lists, CheckParams measures edited lists against them, and
 * SaveParams writes the edited lists over the same bytes. Load before saving, since the loaded
 * lists fix the number of records and the layout values. A successful save closes the file, after
 * which LoadParams and SaveParams return false.
 */
#include "core/filetools/RpcHeaderDump.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "core/dataio/RPCFile.h"
#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kExclusive = CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;

// A field's bytes as the file holds them: cut to the width, Windows-1252.
std::string fieldBytes(const std::string& text, int width) {
  // Converting comes before cutting because the width counts bytes in the file: "ü" takes two
  // bytes in UTF-8 but one in Windows-1252.
  std::string bytes = kv::utf8ToCp1252(text);
  if (bytes.size() > static_cast<std::size_t>(width)) bytes.resize(static_cast<std::size_t>(width));
  return bytes;
}

// Digits only, after trimming: "12 " passes, while "", "-5" and "1.5" do not.
bool isWholeNumber(std::string_view s) {
  s = kv::trimView(s);
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

CRpcHeaderDump::CRpcHeaderDump(const CFilename& path, kv::UserReport* report)
    : m_path(path), m_report(report) {
  m_file = std::make_unique<CRPCFile>(path);
  if (!m_file->Open(kExclusive, false) || !m_file->ReadHeader(0)) {
    if (m_file->IsOpen()) m_file->Close();
    m_file.reset();
    m_unsuitable = true;
    return;
  }
  m_fileType = m_file->GetFileType();
  // A refused type leaves the file open and m_file set, unlike a failed open, so callers have to
  // ask IsUnsuitable().
  if (m_fileType == 0 || m_fileType == 100 || m_fileType == 310 || m_fileType == 500)
    m_unsuitable = true;
}

CRpcHeaderDump::~CRpcHeaderDump() { Close(); }

void CRpcHeaderDump::Close() {
  if (m_file && m_file->IsOpen()) m_file->Close();
  m_file.reset();
}

bool CRpcHeaderDump::LoadParams() {
  m_keys.clear();
  m_values.clear();
  if (!m_file) return false;
  const std::string count = m_file->GetHeaderValue("NUM_PARAMS");
  if (!isWholeNumber(count)) return false;
  const long long p = kv::parseInt(count);
  // The count is outside input: it may not reach past the header blocks nor the file.
  const long long blocks = m_file->GetHeaderBlockCount();
  const long long capacity = blocks > 0 ? blocks * (CRPCFile::kBlockSize / kRecordSize)
                                        : static_cast<long long>(m_file->GetLength() / kRecordSize);
  if (p < 0 || p > capacity || static_cast<std::uint64_t>(p) * kRecordSize > m_file->GetLength())
    return false;
  // Reading the header moved the file position; the records are read in sequence from offset 0, so
  // list index i is the record at byte i * 128.
  m_file->SeekToBegin();
  for (long long i = 0; i < p; ++i) {
    if (!m_file->ReadHeaderRecord()) {
      m_keys.clear();
      m_values.clear();
      return false;
    }
    m_keys.push_back(kv::cp1252ToUtf8(m_file->RecordKey()));
    m_values.push_back(kv::cp1252ToUtf8(m_file->RecordValue()));
  }
  return true;
}

CFilename CRpcHeaderDump::TextFilePath() const {
  std::filesystem::path p = m_path.ToPath();
  p.replace_extension(".TXT");
  return CFilename(p);
}

bool CRpcHeaderDump::WriteTextFile() const {
  std::string text;
  for (std::size_t i = 0; i < m_keys.size(); ++i)
    text += std::to_string(i + 1) + "\t\t" + kv::utf8ToCp1252(m_keys[i]) + "\t" +
            kv::utf8ToCp1252(m_values[i]) + "\r\n";
  return kv::writeFileAtomically(TextFilePath().ToPath(), text);
}

std::string CRpcHeaderDump::CheckParams(const std::vector<std::string>& keys,
                                        const std::vector<std::string>& values) const {
  // The records are overwritten where they stand, so a longer list would run into the bytes behind
  // them.
  if (keys.size() != m_keys.size() || values.size() != m_values.size())
    return kv::LoadString(62101);
  std::set<std::string> seen;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Keys are tested as they will be stored: two that differ only after byte 32 become equal here
    // and are refused as duplicates.
    const std::string key = fieldBytes(kv::trim(keys[i]), kKeySize);
    // A record without key and value is an unused one, as writers leave them.
    if (key.empty()) {
      if (!kv::trim(values[i]).empty())
        return kv::format(kv::LoadString(62102).c_str(), static_cast<int>(i + 1));
      continue;
    }
    // The explicit length 4 keeps the leading zero byte in the set; without it the view would end
    // there and be empty.
    if (key.find_first_of(std::string_view("\0\t\r\n", 4)) != std::string::npos ||
        key.find(' ') != std::string::npos)
      return kv::format(kv::LoadString(62103).c_str(), static_cast<int>(i + 1));
    // Case does not distinguish keys: "Units" and "UNITS" clash.
    if (!seen.insert(kv::toUpper(key)).second)
      return kv::format(kv::LoadString(62104).c_str(), kv::cp1252ToUtf8(key).c_str());
  }
  // Each layout key is compared at its loaded index, so moving it to another row is refused like
  // changing its value. The size test above makes keys[at] valid.
  for (const char* layoutKey : {"NUM_PARAMS", "NUM_HEADER_BLOCKS"}) {
    auto before = std::find(m_keys.begin(), m_keys.end(), layoutKey);
    if (before == m_keys.end()) continue;
    const std::size_t at = static_cast<std::size_t>(before - m_keys.begin());
    if (kv::trim(keys[at]) != layoutKey || kv::trim(values[at]) != kv::trim(m_values[at]))
      return kv::format(kv::LoadString(62105).c_str(), layoutKey);
  }
  return {};
}

bool CRpcHeaderDump::SaveParams(const std::vector<std::string>& keys,
                                const std::vector<std::string>& values) {
  kv::UserReport& report = m_report ? *m_report : kv::userReport();
  if (!m_file) return false;
  if (std::string why = CheckParams(keys, values); !why.empty()) {
    report.show(why, kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  // All records are built first and written with one call, so a refused or failed write never
  // leaves half of an edit behind.
  std::string bytes(keys.size() * kRecordSize, '\0');
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string k = fieldBytes(kv::trim(keys[i]), kKeySize);
    // The value is not trimmed, so its leading blanks reach the file. For i = 2 the key goes to
    // byte 256 and the value to byte 288; the zero fill pads both.
    const std::string v = fieldBytes(values[i], kValueSize);
    std::memcpy(bytes.data() + i * kRecordSize, k.data(), k.size());
    std::memcpy(bytes.data() + i * kRecordSize + kKeySize, v.data(), v.size());
  }
  try {
    m_file->SeekToBegin();
    m_file->Write(bytes.data(), bytes.size());
    m_file->Flush();
  } catch (const CFileException& e) {
    report.show(e.what(), kv::LoadString(35401), kv::MsgIcon::Error);
    // The file stays open and the loaded lists stay unchanged, so SaveParams can be called again.
    return false;
  }
  m_keys = keys;
  m_values = values;
  Close();
  return true;
}
