/*
 * Turns a channel order chosen in two lists into rewritten LURAN header files. The constructor
 * reads numbered channel names from the document's first file, and InitLists puts them into
 * `remaining`. The list operations then move entries between `remaining` and `newOrder`, and
 * TakeOrder turns both lists into channel numbers in m_order. ApplyChannelOrder uses m_order, so
 * TakeOrder has to run first. The byte work sits in ReorderLuranHeader, which touches no file and
 * checks its input before it builds a result.
 */
#include "core/filetools/ChangeHeaderOrd.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Luran.h"
#include "core/documents/KolvarDoc.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHead = CLuran::kHeaderSize;
constexpr std::size_t kRecord = CLuran::kRecordSize;

// Assembles a little-endian value from its highest byte down: 03 00 00 00 gives 3. The cast to
// unsigned char keeps bytes from 0x80 up from being sign-extended. The caller must make sure that
// at + 3 lies inside b.
std::int32_t readI32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  return static_cast<std::int32_t>(v);
}

bool isLuranCode(int code) { return code == 100 || code == 500; }

}  // namespace

std::string ReorderLuranHeader(const std::string& bytes, const std::vector<unsigned>& order,
                               std::string& error) {
  error.clear();
  // The size test comes first because the reads behind it, and the subtraction of kHead further
  // down, rely on a complete file header.
  if (bytes.size() < kHead || std::memcmp(bytes.data(), CLuran::kMagic, 16) != 0 ||
      readI32(bytes, 20) != static_cast<std::int32_t>(kRecord)) {
    error = kv::LoadString(39839);
    return {};
  }
  const std::int32_t n = readI32(bytes, 24);
  // n < 1 is ruled out before the cast, since a negative count would become a huge unsigned
  // number. The product is formed in 64 bits and cannot overflow.
  if (n < 1 || static_cast<std::uint64_t>(n) * kRecord > bytes.size() - kHead) {
    error = kv::LoadString(39835);
    return {};
  }
  if (static_cast<std::size_t>(n) != order.size()) {
    error = kv::format(kv::LoadString(39832).c_str(), n, static_cast<int>(order.size()));
    return {};
  }
  // One slot more than channels, because the numbers start at 1. With the length already equal to
  // n, no repeat and no number out of range means that each channel occurs exactly once.
  std::vector<bool> seen(order.size() + 1, false);
  for (unsigned c : order) {
    if (c < 1 || c > order.size() || seen[c]) {
      error = kv::LoadString(39840);
      return {};
    }
    seen[c] = true;
  }
  std::string out;
  out.reserve(kHead + order.size() * kRecord);
  out.append(bytes, 0, kHead);
  // Channel c starts at kHead + (c - 1) * kRecord. With 256 and 168 bytes, the order 3, 1, 2
  // copies the records at 592, 256 and 424.
  for (unsigned c : order) out.append(bytes, kHead + (c - 1) * kRecord, kRecord);
  return out;
}

CChangeHeaderOrd::CChangeHeaderOrd(CKolvarDoc* document, int* failed, kv::UserReport* rep)
    : m_doc(document), m_report(rep) {
  // Stays 1 unless the first file opens, so a null document, an empty list and another format all
  // count as failure.
  int fail = 1;
  if (m_doc && !m_doc->m_files.empty() && isLuranCode(m_doc->m_files[0].FormatCode)) {
    const CInputfileinfo& first = m_doc->m_files[0];
    const CFilename path(m_doc->m_folder + first.FileName);
    std::unique_ptr<CInputfile> file(OpenInputFile(path, first.FormatCode, report()));
    if (file) {
      // The order is a permutation of the file's own channels, whatever the document lists.
      m_channelCount = file->GetChannelCount();
      for (int i = 1; i <= m_channelCount; ++i)
        m_names.push_back(kv::format("%03i ", i) + file->GetChannelName(i));
      file->Close();
      fail = 0;
    }
  }
  if (failed) *failed = fail;
}

kv::UserReport& CChangeHeaderOrd::report() const { return m_report ? *m_report : kv::userReport(); }

// m_order is left alone here and keeps the last order taken until TakeOrder runs again.
void CChangeHeaderOrd::InitLists() {
  remaining = m_names;
  newOrder.clear();
}

void CChangeHeaderOrd::AddSelected(std::vector<int> selected) {
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  // Entries are only marked in the loop and removed afterwards, so the selected indices stay valid
  // throughout.
  std::vector<bool> move(remaining.size(), false);
  for (int i : selected) {
    if (i < 0 || static_cast<std::size_t>(i) >= remaining.size()) continue;
    const std::string& entry = remaining[static_cast<std::size_t>(i)];
    // Entries begin with their channel number, so two channels of the same name are still told
    // apart.
    const bool present = std::any_of(newOrder.begin(), newOrder.end(),
                                     [&](const std::string& e) { return kv::istartsWith(e, entry); });
    if (present) {
      report().show(entry + kv::LoadString(35414), kv::LoadString(35401), kv::MsgIcon::Error);
      continue;
    }
    newOrder.push_back(entry);
    move[static_cast<std::size_t>(i)] = true;
  }
  std::vector<std::string> left;
  for (std::size_t i = 0; i < remaining.size(); ++i)
    if (!move[i]) left.push_back(remaining[i]);
  remaining = std::move(left);
}

void CChangeHeaderOrd::RemoveSelected(std::vector<int> selected) {
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  // Runs from the highest index down, so an erase never shifts an index still to come. Selecting 1
  // and 3 of A B C D appends D, then B, to `remaining`.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    if (*it < 0 || static_cast<std::size_t>(*it) >= newOrder.size()) continue;
    remaining.push_back(newOrder[static_cast<std::size_t>(*it)]);
    newOrder.erase(newOrder.begin() + *it);
  }
}

int CChangeHeaderOrd::MoveSelection(std::vector<std::string>& list, const std::vector<int>& selected,
                                    int delta) {
  if (selected.size() != 1 || selected[0] < 0 || static_cast<std::size_t>(selected[0]) >= list.size()) {
    report().show(kv::LoadString(1573), "KOLVAR-Lab", kv::MsgIcon::None);
    return -1;
  }
  const int from = selected[0];
  const int to = from + delta;
  if (to < 0 || static_cast<std::size_t>(to) >= list.size()) return from;
  std::string entry = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  // `to` counts in the list without the entry, which makes it the final index: moving B of A B C
  // by +1 leaves A C, and inserting at 2 gives A C B.
  list.insert(list.begin() + to, std::move(entry));
  return to;
}

// Reads the number in front of the first blank, so blanks within the channel name do no harm.
int CChangeHeaderOrd::ChannelNumberOf(const std::string& entry) {
  return static_cast<int>(kv::parseInt(entry.substr(0, entry.find(' '))));
}

void CChangeHeaderOrd::TakeOrder() {
  m_order.clear();
  for (const std::string& e : newOrder) m_order.push_back(static_cast<unsigned>(ChannelNumberOf(e)));
  for (const std::string& e : remaining) m_order.push_back(static_cast<unsigned>(ChannelNumberOf(e)));
}

std::vector<CChangeHeaderOrd::FileOutcome> CChangeHeaderOrd::ApplyChannelOrder() {
  std::vector<FileOutcome> outcomes;
  if (!m_doc) return outcomes;
  for (const CInputfileinfo& record : m_doc->m_files) {
    FileOutcome o;
    o.path = m_doc->m_folder + record.FileName;
    const fs::path path(o.path);
    std::string bytes, error;
    if (!isLuranCode(record.FormatCode)) {
      o.reason = kv::LoadString(39841);
    } else if (!kv::readWholeFile(path, bytes)) {
      o.reason = kv::LoadString(39842);
    } else {
      // Order numbers mean the record positions the file has now, so applying 2, 1 twice restores
      // the first arrangement. A successful result holds at least the file header, which is why an
      // empty string can stand for failure.
      std::string rewritten = ReorderLuranHeader(bytes, m_order, error);
      if (rewritten.empty()) {
        o.reason = error;
      } else {
        // The backup keeps the state from before the first reorder; it is a copy, so the file
        // itself stays in place until its new contents are complete.
        const fs::path backup = fs::path(CFilename(o.path).RemoveExtension() + ".ORG");
        std::error_code ec;
        // An empty backup file counts as none and is written again. The header is replaced only
        // once a backup exists.
        const bool haveBackup = fs::exists(backup, ec) && fs::file_size(backup, ec) > 0 && !ec;
        if (!haveBackup && !kv::writeFileAtomically(backup, bytes))
          o.reason = kv::LoadString(39843);
        else if (!kv::writeFileAtomically(path, rewritten))
          o.reason = kv::LoadString(39831);
        else
          o.rewritten = true;
      }
    }
    outcomes.push_back(std::move(o));
  }
  // A file that fails does not stop the others; the reasons are gathered into one message after
  // the loop.
  std::string skipped;
  for (const FileOutcome& o : outcomes)
    if (!o.rewritten) skipped += "\n" + CFilename(o.path).GetFileName('/') + ": " + o.reason;
  if (!skipped.empty())
    report().show(kv::LoadString(39844) + skipped,
                  kv::LoadString(35401), kv::MsgIcon::Error);
  return outcomes;
}
