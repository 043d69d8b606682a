/*
 * Turns a table of files and repeat counts into a second project: LeadingCount parses a cell,
 * CollectiveRecords picks and copies the records, and WriteCollectiveProject names, confirms and
 * saves the result through the host. The lists of files and repeats are matched by position, and
 * the caller's records stay unchanged.
 */
#include "core/mixing/CollectiveProject.h"

#include <cctype>
#include <filesystem>

#include "core/project/ProcessingResults.h"
#include "core/mixing/MixingFiles.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kv::mixing {

// Parsing stops at the first character that is no digit: "12x" gives 12, "7.5" gives 7 and "-3"
// gives 0.
unsigned LeadingCount(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  unsigned long long v = 0;
  bool any = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    v = v * 10 + static_cast<unsigned>(text[i] - '0');
    // Checked after each digit, so v stays far below the 64-bit limit and a number such as
    // 4294967296 saturates at the largest 32-bit value instead of wrapping to 0.
    if (v > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    any = true;
  }
  return any ? static_cast<unsigned>(v) : 0u;
}

std::vector<CInputfileinfo> CollectiveRecords(const std::vector<CInputfileinfo>& records,
                                              const std::vector<unsigned>& listed,
                                              const std::vector<unsigned>& repeats, bool repeatsAsFactor) {
  std::vector<CInputfileinfo> out;
  for (std::size_t i = 0; i < listed.size() && i < repeats.size(); ++i) {
    // listed holds indices into records: listed {4, 1} with repeats {0, 3} gives only record 1,
    // with Factor 3 when repeatsAsFactor is set.
    if (repeats[i] == 0 || listed[i] >= records.size()) continue;
    out.push_back(records[listed[i]]);
    if (repeatsAsFactor) out.back().Factor = static_cast<double>(repeats[i]);
  }
  return out;
}

CFilename WriteCollectiveProject(const std::vector<CInputfileinfo>& records, const std::vector<unsigned>& listed,
                                 const std::vector<unsigned>& repeats, bool repeatsAsFactor,
                                 const CFilename& project, CDocumentHost& host, kv::UserReport& report,
                                 CKolvarDoc** opened) {
  // Cleared first so that the early returns below leave the caller a null document.
  if (opened) *opened = nullptr;
  std::vector<CInputfileinfo> chosen = CollectiveRecords(records, listed, repeats, repeatsAsFactor);
  if (chosen.empty()) return {};
  const CFilename path = CollectiveProjectName(project);
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool existed = fs::exists(path.ToPath(), ec);
  if (existed) {
    // The name goes in place of "%s"; the text itself is never a format of its own.
    std::string text = kv::LoadString(35762);
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
    if (report.show(text, "INFORMATION", kv::MsgIcon::Warning, kv::MsgButtons::YesNo, kv::MsgAnswer::No) !=
        kv::MsgAnswer::Yes)
      return {};
  }
  // The save says whether the file was written: a file time compared with the one before
  // cannot, since a rewrite within the clock's tick keeps the same time.
  bool saved = false;
  CKolvarDoc* doc = OpenProject(host, std::move(chosen), path, &saved);
  if (opened) *opened = doc;
  return doc || saved ? path : CFilename();
}

}  // namespace kv::mixing
