/*
 * Converts a FlexSettings to and from the text of a FlexTest file. The first lines are found by
 * their number alone, so FlexText and ParseFlexText must agree on the order; references, notes and
 * the trend passes line are found by their tags. ReadFlexFile and WriteFlexFile wrap the two with
 * file access, and reading an older file also leaves a backup beside it.
 */
#include "core/flextest/FlexFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "platform/CLocale.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace flex {

std::filesystem::path FlexFilePath(const std::filesystem::path& projectFile) {
  std::filesystem::path p = projectFile;
  p.replace_extension(".FLEX");
  return p;
}

namespace {

// After the notes: a reader that stops at the first line without a note tag never sees it.
constexpr const char* kTrendPassesBeforeTag = "!Trend passes of earlier tests";

// Blank lines are kept, as the parser counts lines, but a final line feed opens no further line:
// "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    std::string l = text.substr(at, nl - at);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(std::move(l));
    at = nl + 1;
  }
  return out;
}

// The text before the line's first "!"; a line without a tag holds no value.
std::string valueOf(const std::string& line) {
  const std::size_t bang = line.find('!');
  return bang == std::string::npos ? std::string() : line.substr(0, bang);
}

// strtol/strtod semantics: leading blanks skipped, reading stops at the first foreign
// character, no number reads as 0; values beyond the type are clamped.
int toInt(const std::string& v) {
  const long long n = std::strtoll(v.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}
double toDouble(const std::string& v) { return kv::strtodC(v.c_str(), nullptr); }

}  // namespace

FlexReadResult ParseFlexText(const std::string& text, FlexSettings& s, std::string* backup) {
  const std::vector<std::string> l = lines(text);
  auto line = [&l](std::size_t n) -> const std::string& {  // 1-based; empty past the end
    static const std::string none;
    return n >= 1 && n <= l.size() ? l[n - 1] : none;
  };
  // Case is ignored, but the rest must match exactly; any other first line, even an empty one,
  // makes the file an older one.
  if (kv::toUpper(line(1)) != "FLEX VERS 1.1") {
    if (backup) {
      backup->clear();
      // Rebuilt from the split lines, so the copy has CR LF endings whatever the source had.
      for (const std::string& x : l) *backup += x + "\r\n";
    }
    s.numberOfPasses = toInt(valueOf(line(2)));
    s.passDuration = toDouble(valueOf(line(3)));
    s.trendPassesBefore = 0;
    return FlexReadResult::OlderFormat;
  }
  s.trendFile = valueOf(line(3));
  s.filterFile = valueOf(line(4));
  s.filterDefined = s.filterFile.size() > 3;
  s.numberOfPasses = toInt(valueOf(line(5)));
  s.passDuration = toDouble(valueOf(line(6)));
  // A line that is absent or has no number reads as 0 and becomes 1; 100000 becomes 32767.
  s.saveEachXth = std::clamp(toInt(valueOf(line(7))), 1, SHRT_MAX);
  std::size_t next = 8;
  // A file written before the pass-number line existed has its first reference there.
  if (line(8).find("Ref") == std::string::npos) {
    s.lastDamagePass = toInt(valueOf(line(8)));
    next = 9;
  }
  while (next <= l.size() && line(next).find("!Reference") != std::string::npos) ++next;
  // Without the line the test's passes are all the trend file's entries, whatever `s` held.
  s.trendPassesBefore = 0;
  // Searches all remaining lines without moving next, because the line stands after the notes and
  // the loop below stops at the first line without "!#".
  for (std::size_t k = next; k <= l.size(); ++k)
    if (line(k).find(kTrendPassesBeforeTag) != std::string::npos)
      s.trendPassesBefore = std::max(0, toInt(valueOf(line(k))));
  for (; next <= l.size(); ++next) {
    const std::string& x = line(next);
    const std::size_t tag = x.find("!#");
    if (tag == std::string::npos) break;
    // The channel is the number behind the tag: "Left !#3" puts "Left" at index 3.
    const int j = toInt(x.substr(tag + 2));
    // Index 0 is unused, and the upper bound keeps a damaged number from forcing a huge resize.
    // Such a line is skipped and the notes after it are still read.
    if (j < 1 || j > 100000) continue;
    const std::size_t bang = x.find('!');
    std::string note = x.substr(0, bang);
    // Removes just the one blank FlexText puts before the tag, so blanks ending the note itself
    // survive.
    if (!note.empty() && note.back() == ' ') note.pop_back();
    if (s.channelNotes.size() <= static_cast<std::size_t>(j)) s.channelNotes.resize(static_cast<std::size_t>(j) + 1);
    s.channelNotes[static_cast<std::size_t>(j)] = note;
  }
  return FlexReadResult::Version11;
}

// A file that cannot be read gives Missing and leaves `s` untouched.
FlexReadResult ReadFlexFile(const std::filesystem::path& file, FlexSettings& s) {
  std::string text;
  if (!kv::readWholeFile(file, text)) return FlexReadResult::Missing;
  std::string backup;
  const FlexReadResult r = ParseFlexText(text, s, &backup);
  if (r == FlexReadResult::OlderFormat) {
    // A backup that cannot be written is no reason to stop reading.
    std::filesystem::path sav = file;
    // Appended to the full name, giving Test.FLEX_SAV.
    sav += "_SAV";
    static_cast<void>(kv::writeFileAtomically(sav, backup));
  }
  return r;
}

// Inverse of ParseFlexText. The eight lines up to the last damage pass stand at fixed numbers, so
// an undefined filter still gets its line, with an empty value.
std::string FlexText(const std::string& folder, const std::string& currentFolder, const FlexSettings& s,
                     const std::vector<std::string>& referenceTexts) {
  std::string t = "FLEX VERS 1.1\r\n";
  t += (folder.size() < 2 ? currentFolder : folder) + "!Path\r\n";
  t += s.trendFile + "!Trendfile\r\n";
  t += (s.filterDefined ? s.filterFile : std::string()) + "!Filterfile\r\n";
  t += kv::format("%i!Number of Passes\r\n", s.numberOfPasses);
  t += kv::format("%f!Duration of one Pass\r\n", s.passDuration);
  t += kv::format("%i!Save each x-th file\r\n", s.saveEachXth);
  t += kv::format("%i!PassNo of last damage calculation\r\n", s.lastDamagePass);
  for (std::size_t i = 0; i < referenceTexts.size(); ++i) {
    std::string ref = referenceTexts[i];
    // A line feed inside a reference would split its line, and the part without a "!Reference" tag
    // would end the parser's skipping before the notes.
    std::replace(ref.begin(), ref.end(), '\n', ' ');
    t += ref + kv::format(" !Reference file #%i\r\n", static_cast<int>(i));
  }
  // Empty notes are written too, as " !#2", and read back as empty, so a note that was cleared
  // replaces the one the reader held.
  for (std::size_t j = 1; j < s.channelNotes.size(); ++j)
    t += s.channelNotes[j] + kv::format(" !#%d\r\n", static_cast<int>(j));
  if (s.trendPassesBefore > 0) t += kv::format("%i", s.trendPassesBefore) + kTrendPassesBeforeTag + "\r\n";
  return t;
}

bool WriteFlexFile(const std::filesystem::path& file, const std::string& folder, const FlexSettings& s,
                   const std::vector<std::string>& referenceTexts) {
  std::error_code ec;
  std::string current = std::filesystem::current_path(ec).string();
  // FlexText sets "!Path" directly behind the folder, so the separator has to be there already. If
  // the current folder cannot be found, the text stays empty.
  if (!current.empty() && current.back() != '/') current += '/';
  return kv::writeFileAtomically(file, FlexText(folder, current, s, referenceTexts));
}

}  // namespace flex
