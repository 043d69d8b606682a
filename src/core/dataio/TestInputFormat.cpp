/*
 * Finds out what kind of data file a path names and keeps a summary that outlives the open file.
 * CheckOpen stores the path and so has to come before TestFormat. TestFormat opens the file, lets
 * detect choose a code from its bytes, closes it, and has the matching CInputfile object open the
 * path again for summarise. That object is dropped afterwards, and the getters answer from the
 * copied members.
 */
#include "core/dataio/TestInputFormat.h"

#include <algorithm>
#include <cstring>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/RawRecording.h"
#include "core/general/KOLVARException.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kReadOnly = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr const char* kModule = "Source\\DataIO\\INPUT";

// Text of a zero-terminated field of at most `size` bytes.
std::string field(const char* p, std::size_t size) {
  std::size_t n = 0;
  while (n < size && p[n] != 0) ++n;
  return std::string(p, n);
}

}  // namespace

CTestInputFormat::~CTestInputFormat() {
  if (m_file.IsOpen()) m_file.Abort();
}

bool CTestInputFormat::CheckOpen(const CFilename& path) {
  m_path = path;
  m_openResult = 0;
  CFileException error;
  bool ok = false;
  try {
    ok = m_file.Open(path, kReadOnly, &error);
    // The file is only tried here; TestFormat opens the same path again.
    if (ok) m_file.Close();
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    kv::userReport().show(path + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  m_openResult = 1;
  return true;
}

// The tests run in order of precedence: the LURAN and FORMAT texts, then the extension, then the
// word at bytes 2 and 3, and the DIAEXTENDED text last. A file that begins with FORMAT is thus
// taken as RPC even when its extension is DAC.
std::uint16_t CTestInputFormat::detect() {
  const std::string ext = kv::toUpper(m_path.GetExtension(false));
  char first[424];
  std::memset(first, 0, sizeof first);
  const std::size_t got = m_file.Read(first, sizeof first);
  const auto* u = reinterpret_cast<const unsigned char*>(first);
  // Little-endian value of bytes 2 and 3: 0x34 0x12 gives 0x1234. A file of fewer than 4 bytes
  // gives 0xFFFF, so the zeros of the cleared buffer are not taken for the word 0 of
  // FT_RPC_LAYOUT.
  const std::uint16_t word = got >= 4 ? static_cast<std::uint16_t>(u[2] | (u[3] << 8)) : 0xFFFF;
  const bool littleBom = got >= 2 && u[0] == 0xFF && u[1] == 0xFE;
  const bool bigBom = got >= 2 && u[0] == 0xFE && u[1] == 0xFF;
  if (littleBom || bigBom) m_wideText = 1;

  m_file.SeekToBegin();
  std::string text;
  if (m_wideText) {
    char bom[2];
    m_file.Read(bom, 2);
    char wide[1024];
    // Needs 1024 bytes after the two of the mark; a shorter wide file is not recognised.
    if (m_file.Read(wide, sizeof wide) < sizeof wide) return 0;
    for (std::size_t i = 0; i + 1 < sizeof wide; i += 2) {
      // The byte order follows the mark: the letter A is 0x41 0x00 after FF FE, and 0x00 0x41
      // after FE FF.
      const unsigned lo = static_cast<unsigned char>(wide[littleBom ? i : i + 1]);
      const unsigned hi = static_cast<unsigned char>(wide[littleBom ? i + 1 : i]);
      const unsigned c = lo | (hi << 8);
      if (c == 0) break;
      // Characters above 255 become a question mark, which keeps one byte per character for the
      // comparisons below.
      text.push_back(c < 256 ? static_cast<char>(c) : '?');
    }
  } else {
    char narrow[424];
    // Files of fewer than 424 bytes end here as not recognised, whatever their extension.
    if (m_file.Read(narrow, sizeof narrow) < sizeof narrow) return 0;
    text = field(narrow, sizeof narrow);
  }
  text = kv::toUpper(text);

  if (text.compare(0, 15, "LURAN RMS 01.00") == 0) return FT_LURAN;
  if (text.compare(0, 6, "FORMAT") == 0) {
    std::uint16_t code = FT_RPC;
    m_file.SeekToBegin();
    char record[128];
    // Header records are 128 bytes, a key in the first 32 and its value in the other 96. Clearing
    // the record first ends a short last one with zeros. Without a known FILE_TYPE value the loop
    // reads to the end of the file and the code stays FT_RPC.
    for (;;) {
      std::memset(record, 0, sizeof record);
      if (m_file.Read(record, sizeof record) == 0) break;
      const std::string key = kv::toUpper(field(record, 32));
      if (!kv::startsWith(key, "FILE_TYPE")) continue;
      const std::string value = kv::toUpper(field(record + 32, 96));
      if (kv::startsWith(value, "RAINFLOW") || kv::startsWith(value, "VERWEILDAUER") ||
          kv::startsWith(value, "TIME AT LEVEL"))
        return FT_RPC_RESULT;
      if (kv::startsWith(value, "MATRIX")) return FT_RPC_MATRIX;
      if (kv::startsWith(value, "TIME_HISTORY")) return FT_RPC;
    }
    return code;
  }
  if (ext.find("DAC") != std::string::npos) return FT_NCODE;
  if (word == 0) return FT_RPC_LAYOUT;
  if (word == kRawRecordingMark) {
    ConvertRawRecording(m_file, m_path);
    return FT_RAW_RECORDING;
  }
  if (text.compare(0, 11, "DIAEXTENDED") == 0) return FT_DIADEM;
  return 0;
}

std::uint16_t CTestInputFormat::TestFormat(bool alsoData) {
  std::uint16_t code = 0;
  CFileException error;
  if (!m_file.Open(m_path, kReadOnly, &error)) {
    kv::userReport().show(m_path + kv::LoadString(35402) + [&] {
      switch (error.m_cause) {
        case CFileException::sharingViolation: return kv::LoadString(35631);
        case CFileException::fileNotFound: return kv::LoadString(35632);
        case CFileException::badPath: return kv::LoadString(35633);
        case CFileException::tooManyOpenFiles: return kv::LoadString(35634);
        case CFileException::accessDenied: return kv::LoadString(35635);
        case CFileException::hardIO: return kv::LoadString(35636);
        case CFileException::diskFull: return kv::LoadString(35637);
        case CFileException::endOfFile: return kv::LoadString(35638);
        default: return std::string();
      }
    }(), kv::LoadString(35401), kv::MsgIcon::Error);
    return 0;
  }
  try {
    code = detect();
    // detect may have handed m_file to ConvertRawRecording, so it is asked whether it is still
    // open. It is closed before the new object opens the same path.
    if (m_file.IsOpen()) m_file.Close();
    if (code == 0) return 0;
    m_created = NewFormatObject(code, m_path);
  } catch (const std::exception& e) {
    if (m_file.IsOpen()) m_file.Abort();
    // The disk failing to give the bytes is the run's failure, told at its edge.
    if (IsDiskReadFailure(e)) throw;
    ReportCaughtException(kModule, 8502, e);
    if (!m_created) return 0;
  }
  if (!m_created) return code;  // recognised, but its class is not part of this build

  m_sampleRate = 1.0;
  m_largestCount = 0;
  m_firstCount = 0;
  m_channelCount = 0;
  m_matrixType = 0;
  m_classCount = 0;
  try {
    // An Open or ReadHeader that reports false gives 0, but an exception other than a disk read
    // failure is only reported, and the detected code is still returned.
    if (!m_created->Open(kReadOnly, alsoData) || !m_created->ReadHeader(0)) {
      m_created.reset();
      return 0;
    }
    summarise(*m_created);
  } catch (const std::exception& e) {
    m_created.reset();
    if (IsDiskReadFailure(e)) throw;
    ReportCaughtException(kModule, 8583, e);
  }
  m_created.reset();
  return code;
}

void CTestInputFormat::summarise(CInputfile& f) {
  const int n = f.GetChannelCount();
  m_largestCount = f.GetSampleCount(-1);
  m_firstCount = f.GetSampleCount(1);
  m_channelCount = n;
  m_sampleRate = f.GetSampleRate(1);
  // One entry more than there are channels, as channels count from 1; entry 0 stays zero.
  m_rates.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0.0);
  m_counts.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
  for (int c = 1; c <= n; ++c) {
    m_rates[c] = f.GetSampleRate(c);
    m_counts[c] = f.GetSampleCount(c);
  }
  m_matrixType = f.GetMatrixType();
  m_classCount = f.GetClassCount();
  m_description = f.Header().description;
  m_rangeTenth.clear();
  m_physMax.clear();
  m_physMin.clear();
  if (n <= 5000) {
    m_rangeTenth.assign(static_cast<std::size_t>(n) + 1, 0.0);
    m_physMax.assign(static_cast<std::size_t>(n) + 1, 0.0);
    m_physMin.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int c = 1; c <= n; ++c) {
      m_rangeTenth[c] = f.GetRangeTenth(c, false);
      m_physMax[c] = f.GetPhysicalMax(c, true, true);
      m_physMin[c] = f.GetPhysicalMin(c, true, true);
    }
  }
}

// A number outside 1..N, such as 0 or -1, gives the largest count of the channels. While no counts
// are stored it gives m_largestCount, which starts with all bits set.
std::uint64_t CTestInputFormat::GetSampleCount(int c) const {
  if (c >= 1 && c <= m_channelCount && static_cast<std::size_t>(c) < m_counts.size())
    return m_counts[static_cast<std::size_t>(c)];
  std::uint64_t largest = 0;
  for (std::size_t k = 1; k < m_counts.size(); ++k) largest = std::max(largest, m_counts[k]);
  return m_counts.empty() ? m_largestCount : largest;
}

// A number outside 1..N gets the rate of channel 1, or 1.0 before there is a summary.
double CTestInputFormat::GetSampleRate(int c) const {
  if (c >= 1 && c <= m_channelCount && static_cast<std::size_t>(c) < m_rates.size())
    return m_rates[static_cast<std::size_t>(c)];
  return m_sampleRate;
}
