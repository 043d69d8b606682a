/*
 * Scans short texts for separators, index lists, words and channel groups, and finds or starts
 * programs. The scanners that take a text by reference consume it from the left, so a caller can
 * go on with what remains. Numbers are clamped to the range of unsigned before they are compared
 * with a limit.
 */
#include "core/general/TextScanners.h"

#include <unistd.h>

#include <climits>

#include "core/general/ChannelCombinations.h"
#include "core/general/FileUtilities.h"
#include "core/general/ProcessRun.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

std::string FindColumnSeparator(std::string_view line) {
  // "#" is not in the accepted set, so it cannot be confused with a real separator.
  if (!ContainsOnly(line, "0123456789-+Ee.,; \t")) return "#";
  for (char c : line) {
    const bool partOfNumber = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' ||
                              c == 'E' || c == 'e';
    // "1.5;2" gives ";". A comma counts as a separator even between digits, so "1,5" gives ",".
    if (!partOfNumber) return std::string(1, c);
  }
  return {};
}

namespace {

void trimLeftOf(std::string& s, const char* set) {
  std::size_t b = s.find_first_not_of(set);
  s.erase(0, b == std::string::npos ? s.size() : b);
}

// Clamps instead of converting directly, because a wrapped large number could come out as a small
// index that passes the limit check.
unsigned toUnsigned(std::string_view digits) {
  long long v = kv::parseInt(digits);
  if (v < 0) return 0;
  return v > static_cast<long long>(UINT_MAX) ? UINT_MAX : static_cast<unsigned>(v);
}

}  // namespace

int ParseIndexRanges(std::vector<unsigned>& out, std::string& text, unsigned greatest) {
  trimLeftOf(text, " \t\r\n\v\f");
  while (!text.empty()) {
    // Strips the comma that ended the previous item, which is what moves the loop forward. A minus
    // sign in front of an item goes too, so "-5" is read as 5.
    trimLeftOf(text, " -,");
    if (text.empty()) break;  // only separators were left: nothing more is named
    std::size_t comma = text.find(',');
    std::string item = text.substr(0, comma);
    text.erase(0, comma == std::string::npos ? text.size() : comma);
    if (item.find('-') != std::string::npos) {
      if (!ContainsOnly(item, "0123456789-")) return -1;
      std::size_t dash = item.find('-');
      const unsigned start = toUnsigned(item.substr(0, dash));
      std::string rest = item.substr(dash);
      trimLeftOf(rest, " -,");
      const unsigned end = rest.empty() ? greatest : toUnsigned(rest);
      // The counter is wider than unsigned: with end and greatest both at UINT_MAX an unsigned
      // counter would wrap to 0 and never stop. "3-5" adds 3, 4 and 5; a reversed range such as
      // "5-3" adds nothing.
      for (unsigned long long v = start; v <= end && v <= greatest; ++v)
        out.push_back(static_cast<unsigned>(v));
    } else {
      if (!ContainsOnly(item, "0123456789")) return -1;
      const unsigned v = toUnsigned(item);
      if (v <= greatest) out.push_back(v);
    }
  }
  return 0;
}

std::string TakeFirstWord(std::string& text) {
  trimLeftOf(text, " ");
  if (text.empty()) return {};
  std::size_t blank = text.find(' ');
  std::string word = text.substr(0, blank);
  text.erase(0, blank == std::string::npos ? text.size() : blank);
  trimLeftOf(text, " ");
  return word;
}

CFilename GetProgramDirectory() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  CFilename path(std::string(buf, static_cast<std::size_t>(n)));
  return path.GetDirectory(true, '/');
}

int RunProgramInFolder(const std::string& program, std::string_view parameters,
                       const CFilename& folder, std::chrono::milliseconds timeLimit) {
  ProcessResult r = RunProgram(program, SplitCommandLine(parameters), timeLimit,
                               folder.empty() ? std::filesystem::path() : folder.ToPath());
  return r.ended() ? r.exitStatus : -1;
}

bool LoadCompoundChannels(std::vector<CCompChan>& list, const CFilename& folder) {
  CFilename file = folder;
  if (!file.empty()) file.NormalizeDir();
  std::vector<std::string> lines;
  if (!kv::readTextLines(CFilename(file + "cc.txt").ToPath(), lines)) return false;
  std::size_t index = 0;
  for (std::string line : lines) {
    // This covers the whole line, so a comma in the name becomes a blank as well.
    line = kv::replaceAll(line, ",", " ");
    const std::size_t bang = line.find('!');
    const std::string name = bang == std::string::npos ? line : line.substr(bang + 1);
    const std::string part = bang == std::string::npos ? line : line.substr(0, bang);
    std::vector<int> numbers(256, 0);
    const int n = ParseChannelList(part, numbers, 256, true);
    // A skipped line does not advance the index, so the stored entries stay without gaps.
    if (n < 1) continue;
    CCompChan cc;
    cc.name = name;
    for (int i = 0; i < n && i < 256; ++i) {
      cc.channels.push_back(static_cast<unsigned>(numbers[static_cast<std::size_t>(i)]));
      cc.factors.push_back(1);
    }
    // Existing entries are overwritten in place; the list is not shortened when the file holds
    // fewer lines than it has entries.
    if (index < list.size())
      list[index] = std::move(cc);
    else
      list.push_back(std::move(cc));
    ++index;
  }
  return true;
}
