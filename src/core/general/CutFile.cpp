/*
 * Reads and writes the list of marked ranges stored beside a data file, whose name is derived by
 * swapping the extension. Reading appends to the caller's list, while writing first sorts that
 * list in place and then replaces the file's whole content. Both directions share one error box
 * for a file that fails.
 */
#include "core/general/CutFile.h"

#include <string>

#include "core/general/Filename.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"

namespace {
// Reading stops at the first character that is not a digit: " 12x" gives 12, and text without
// leading digits gives 0.
std::uint64_t ParseUnsigned(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::uint64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + static_cast<std::uint64_t>(s[i] - '0');
  return v;
}

bool OpenFailed(const CFilename& cutFile) {
  kv::userReport().show(kv::LoadString(35602) + " (" + cutFile + ")", kv::LoadString(35401), kv::MsgIcon::Error,
                        kv::MsgButtons::Ok);
  return false;
}
}  // namespace

bool IsCutFileHeader(std::string_view line) {
  return line.find("CutFile V1.0") != std::string_view::npos || line.find("CutDatei V1.0") != std::string_view::npos;
}

bool UpdateCutFile(std::string_view dataFile, CutList& ranges, bool read) {
  CFilename cutFile(dataFile);
  cutFile.SetExtension(".DEL");
  if (read) {
    std::vector<std::string> lines;
    if (!kv::readTextLines(cutFile.ToPath(), lines)) return OpenFailed(cutFile);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      CCutInfo range;
      std::size_t semi = line.find(';');
      // A line without a semicolon holds only an end, and the start stays 0: "500" becomes 0 to
      // 500.
      if (semi == std::string::npos) {
        range.end = ParseUnsigned(line);
      } else {
        range.start = ParseUnsigned(std::string_view(line).substr(0, semi));
        range.end = ParseUnsigned(std::string_view(line).substr(semi + 1));
      }
      ranges.push_back(range);
    }
    return true;
  }
  // Selection sort on the caller's own list, which stays reordered even when the write below
  // fails.
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    std::size_t smallest = i;
    for (std::size_t j = i + 1; j < ranges.size(); ++j)
      if (ranges[j].start < ranges[smallest].start) smallest = j;
    if (smallest != i) std::swap(ranges[i], ranges[smallest]);
  }
  std::string text = "CutFile V1.0\r\n";
  for (const CCutInfo& r : ranges)
    text += kv::format("%llu;%llu\r\n", static_cast<unsigned long long>(r.start), static_cast<unsigned long long>(r.end));
  if (!kv::writeFileAtomically(cutFile.ToPath(), text)) return OpenFailed(cutFile);
  return true;
}
