/*
 * Turns the mixing pages' arrays into tab-separated text and back. The writers build the whole
 * text in memory and leave the disk to WriteTextFile; the file readers load a whole file and pass
 * it to a Parse function that needs no file. Both EFA layouts share one column plan: field 0 is a
 * label, field 1 a filler of 1000, and the channel values start at field 2. The target line comes
 * last, and the parsers look for it there.
 */
#include "core/mixing/MixingFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/general/ChannelCombinations.h"
#include "core/general/ChannelSelection.h"
#include "platform/AtomicFile.h"
#include "platform/CLocale.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

namespace fs = std::filesystem;

namespace kv::mixing {

namespace {

constexpr const char* kEol = "\r\n";
constexpr const char* kTargetLabel = "SUM  ";
// A line is never taken apart into more fields than this.
constexpr int kMaxFields = 2001;

// Targets 2.5 and 4 give the label, 1000, 2.5 and 4, each followed by a tab, so the values stand
// in the same columns as those of the file lines in DamageValuesText.
std::string targetLine(const std::vector<double>& targets) {
  std::string line = std::string(kTargetLabel) + "\t" + kv::format("%.8G", 1000.0) + "\t";
  for (double t : targets) line += kv::format("%.9G", t) + "\t";
  return line + kEol;
}

// Lines without their line ends (a lone CR before the LF is dropped as well).
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A line end at the close of the text adds no empty line: "a\r\nb\r\n" gives two lines. The
  // parsers rely on this when they take the last line as the target line.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Fields up to the next tab, at most kMaxFields.
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // A closing tab yields no extra field, while an empty field between two tabs is kept, so later
  // values stay in their columns.
  while (start < line.size() && static_cast<int>(fields.size()) < kMaxFields) {
    std::size_t end = line.find('\t', start);
    if (end == std::string::npos) end = line.size();
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// The leading decimal number of a text, 0 when there is none.
double leadingNumber(const std::string& text) {
  char* end = nullptr;
  const double v = kv::strtodC(text.c_str(), &end);
  return end == text.c_str() ? 0.0 : v;
}

bool readWhole(const std::string& path, std::string& text) {
  std::ifstream in(fs::path(path), std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // An empty file counts as read: inserting no characters sets the fail bit of s, not of in, and
  // the text becomes empty.
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

// Undoes the blank that DamageValuesText puts between a file name and its tab, so that the label
// compares equal to the listed name.
std::string rstripBlanks(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Cuts at the last dot only: "Track.v2.PRJ" becomes "Track.v2". A name without a dot stays whole.
std::string withoutExtension(const fs::path& p) {
  std::string name = p.filename().string();
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string EfaMessage(EfaRead status, const std::string& path) {
  switch (status) {
    case EfaRead::OtherFormat: return kv::LoadString(4131);
    case EfaRead::Unreadable: return kv::LoadString(4130);
    case EfaRead::WrongChannelCount:
    case EfaRead::NoChannels: {
      std::string text = kv::LoadString(35812);
      // The name goes in place of "%s"; the text is never a format of its own.
      if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, fs::path(path).filename().string());
      return text;
    }
    default: return {};
  }
}

std::string EfaCaption(EfaRead status) {
  return status == EfaRead::WrongChannelCount || status == EfaRead::NoChannels ? kv::LoadString(35401) : kv::LoadString(35478);
}

std::string TargetDamageText(const std::vector<double>& targets) {
  return std::string("Target Damage + ") + kEol + targetLine(targets);
}

std::string DamageValuesText(const std::vector<std::string>& channelNames,
                             const std::vector<std::string>& fileNames,
                             const std::vector<std::vector<double>>& values,
                             const std::vector<double>& targets) {
  std::string text = std::string("Damage values+ ") + kEol + "File \tDummy\t";
  for (const std::string& name : channelNames) text += name + "\t";
  text += kEol;
  for (std::size_t i = 0; i < fileNames.size(); ++i) {
    text += fileNames[i] + " \t" + kv::format("%.8G", 1000.0) + "\t";
    // A file without a row still gets its line; on reading, its name is found but its values stay
    // as they were.
    if (i < values.size())
      for (double v : values[i]) text += kv::format("%.9G", v) + "\t";
    text += kEol;
  }
  return text + targetLine(targets);
}

CFilename DefaultTargetFileName(const CFilename& project) {
  return CFilename(withoutExtension(project.ToPath()) + "_Target.EFA");
}

CFilename DefaultDamageValuesFileName(const CFilename& project) {
  const fs::path p = project.ToPath();
  return CFilename(p.parent_path() / (withoutExtension(p) + "_damage.EFA"));
}

CFilename DefaultSelectionFileName(const CFilename& project) {
  const fs::path p = project.ToPath();
  return CFilename(p.parent_path() / (withoutExtension(p) + "_sel.txt"));
}

CFilename CollectiveProjectName(const CFilename& project) {
  const fs::path p = project.ToPath();
  return CFilename(p.parent_path() / (withoutExtension(p) + "_KOL.PRJ"));
}

bool IsEfaName(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  // Folds ASCII letters only, so the result does not depend on the locale. The extension compared
  // below includes its dot.
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ext == ".EFA";
}

EfaRead ParseTargetDamageText(std::string_view text, int channels, std::vector<double>& targets,
                              std::vector<int>& useFlags) {
  // All refusals come before the first write to targets or useFlags, so the caller's arrays
  // survive them unchanged.
  if (channels <= 0) return EfaRead::NoChannels;
  const std::vector<std::string> lines = splitLines(text);
  if (lines.empty()) return EfaRead::Unreadable;
  const std::string& last = lines.back();
  std::string label, rest;
  if (const std::size_t tab = last.find('\t'); tab != std::string::npos) {
    label = last.substr(0, tab + 1);
    rest = last.substr(tab + 1);
  } else {
    rest = last;
  }
  for (char& c : label)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // A last line without the "SUM " label is still accepted when the text has exactly three lines.
  // The label was put in capitals above, so "sum " passes as well.
  if (label.compare(0, 4, "SUM ") != 0 && lines.size() != 3) return EfaRead::Unreadable;

  std::vector<std::string> pieces;
  for (;;) {
    std::string piece = SplitNumberText(&rest);
    if (piece == "#") break;
    pieces.push_back(std::move(piece));
  }
  // Two pieces more than the channel count are required: 3 channels need at least 5, of which
  // pieces 1 to 3 are used and piece 0, the filler, is skipped. The cast to int keeps the
  // subtraction from wrapping when fewer than two pieces came out.
  if (static_cast<int>(pieces.size()) - 2 < channels) return EfaRead::WrongChannelCount;
  targets.assign(static_cast<std::size_t>(channels), 0.0);
  // The flags only grow here. A target of 0 or less leaves its flag as it was instead of clearing
  // it.
  if (useFlags.size() < targets.size()) useFlags.resize(targets.size(), 0);
  for (int c = 0; c < channels; ++c) {
    targets[c] = leadingNumber(pieces[static_cast<std::size_t>(c) + 1]);
    if (targets[c] > 0.0) useFlags[c] = 1;
  }
  return EfaRead::Read;
}

EfaRead ReadTargetDamageFile(const std::string& path, int channels, std::vector<double>& targets,
                             std::vector<int>& useFlags) {
  std::string text;
  // Opening comes before the check of the extension, so a missing file is passed over in silence
  // whatever its name; only a file that could be read is reported as OtherFormat.
  if (path.empty() || !readWhole(path, text)) return EfaRead::NotOpened;
  if (!IsEfaName(path)) return EfaRead::OtherFormat;
  return ParseTargetDamageText(text, channels, targets, useFlags);
}

EfaRead ParseDamageValuesText(std::string_view text, const std::vector<std::string>& fileNames,
                              int channels, DamageValues& current) {
  if (channels <= 0) return EfaRead::NoChannels;
  const std::size_t n = static_cast<std::size_t>(channels);
  // All changes go into a copy that replaces current at the end, so a refusal further down leaves
  // the page's values alone.
  DamageValues out = current;
  out.channelNames.resize(std::max(out.channelNames.size(), n));
  out.values.resize(fileNames.size());
  // Rows are cut or padded with 0 to the channel count; values already there stay unless the text
  // supplies new ones.
  for (auto& row : out.values) row.resize(n, 0.0);
  out.fileFound.assign(fileNames.size(), false);
  out.targets.resize(n, 0.0);
  out.targetLine = false;

  const std::vector<std::string> lines = splitLines(text);
  if (lines.size() < 2) return EfaRead::Unreadable;
  {
    const std::vector<std::string> fields = splitFields(lines[1]);
    // Field 2 names channel 0. Names missing from a short line keep their old text.
    for (std::size_t k = 2; k < fields.size() && k - 2 < n; ++k) out.channelNames[k - 2] = fields[k];
  }
  for (std::size_t l = 2; l < lines.size(); ++l) {
    const std::vector<std::string> fields = splitFields(lines[l]);
    if (fields.empty()) continue;
    const std::string label = rstripBlanks(fields[0]);
    std::vector<double>* row = nullptr;
    // The search stops at the first match, so when two listed files share a name only the earlier
    // one receives the line.
    for (std::size_t i = 0; i < fileNames.size() && !row; ++i)
      if (label == fileNames[i]) {
        row = &out.values[i];
        out.fileFound[i] = true;
      }
    const bool lastLine = l + 1 == lines.size();
    if (!row) {
      // Only the last line may be the target line; an unnamed line before it is no file's.
      if (!lastLine) continue;
      // Whatever its label, a last line that names no listed file is taken as the targets.
      row = &out.targets;
      out.targetLine = true;
    }
    for (std::size_t k = 2; k < fields.size() && k - 2 < n; ++k)
      (*row)[k - 2] = leadingNumber(fields[k]);
  }
  current = std::move(out);
  return EfaRead::Read;
}

EfaRead ReadDamageValuesFile(const std::string& path, const std::vector<std::string>& fileNames,
                             int channels, DamageValues& current) {
  std::string text;
  if (path.empty() || !IsEfaName(path) || !readWhole(path, text)) return EfaRead::NotOpened;
  return ParseDamageValuesText(text, fileNames, channels, current);
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  // A failed write (a full disk) leaves the file of that name as it was.
  kv::AtomicFileWriter out{fs::path(path)};
  // commit runs only after a complete write; both must succeed for the function to return true.
  return out.write(text.data(), text.size()) && out.commit();
}

std::string ChannelListText(const std::vector<int>& flags) {
  std::string text;
  for (std::size_t c = 0; c < flags.size(); ++c)
    if (flags[c]) text += kv::format("%d ", static_cast<int>(c + 1));
  return text;
}

void ApplyChannelList(std::string_view text, std::vector<int>& flags) {
  const int n = static_cast<int>(flags.size());
  std::vector<int> numbers;
  // An empty selection therefore selects channel 1 instead of none. The size of flags is the
  // channel count and is not changed.
  ParseChannelList(text.empty() ? std::string_view("1") : text, numbers, n, true);
  std::fill(flags.begin(), flags.end(), 0);
  for (int k : numbers)
    if (k >= 1 && k <= n) flags[static_cast<std::size_t>(k - 1)] = 1;
}

bool ReadFirstLine(const std::string& path, std::string& line) {
  std::ifstream in(fs::path(path), std::ios::binary);
  if (!in) return false;
  line.clear();
  // An empty file still returns true with an empty line, which ApplyChannelList then takes as "1".
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace kv::mixing
