#include "core/matrix/FileMatrix.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <cmath>
#include <cstdio>
#include <new>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Format.h"

namespace {

bool contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

// The standard decimal conversion of the text at `p` in the C locale, whatever locale the
// program runs in: the value and the characters it took (0 when it does not begin with a number).
std::size_t parseNumber(const char* p, double& value) {
  static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  char* end = nullptr;
  value = strtod_l(p, &end, c);
  return static_cast<std::size_t>(end - p);
}

std::string shortestText(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool readsBackAs(const std::string& text, double v) {
  double back = 0.0;
  if (parseNumber(text.c_str(), back) != text.size()) return false;
  if (std::isnan(v)) return std::isnan(back);
  return back == v && std::signbit(back) == std::signbit(v);
}

void appendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

// A text written as a line of its own: line breaks would split it and an empty line would end
// the file for every reader, so breaks become blanks and an empty text one blank (which reads
// back trimmed as the empty text).
std::string textLine(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s.empty() ? std::string(" ") : s;
}

}  // namespace

std::string MatrixValueText(double v) {
  std::string s = kv::format("%f", v);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return readsBackAs(s, v) ? s : shortestText(v);
}

std::string MatrixWeightText(double v) {
  const std::string s = kv::format("%.2f", v);
  return readsBackAs(s, v) ? s : shortestText(v);
}

CFileMatrix::CFileMatrix(const std::string& path) : CFileASCII(path) {
  if (m_errorFlag) return;
  std::string first;
  ReadLine(first);
  const std::size_t v = first.find('V');
  m_version = v == std::string::npos ? first : first.substr(v);
  if (first.compare(0, 7, "ZDL-MFF") != 0 || !contains(m_version, "V1.")) {
    std::fputs("Error no Matrix File Format!\n", stdout);
    m_errorFlag = 1;
    Close();
  }
}

bool CFileMatrix::readDimensions(std::string_view section, int& rows, int& cols) {
  // Every V1.x file keeps its size in "Rows" and "Cols"; versions after V1.2 are read alike.
  if (ReadInt(section, "Rows", rows) != 0 || ReadInt(section, "Cols", cols) != 0) return false;
  // A size the file cannot spell out is refused before anything is allocated for it: no more
  // rows than the file has lines, no more columns than its longest line has characters, and no
  // more elements than about two per byte of the file.
  if (rows < 0 || cols < 0) return false;
  if (rows == 0 || cols == 0) return rows <= LineCount();  // nothing to allocate
  if (rows > LineCount() || cols > LongestLine() + 1) return false;
  return static_cast<std::int64_t>(rows) * cols <= 2 * Size() + 16;
}

int CFileMatrix::GetRows(std::string_view section) {
  int v = 0;
  return ReadInt(section, "Rows", v) == 0 ? v : -1;
}

int CFileMatrix::GetCols(std::string_view section) {
  int v = 0;
  return ReadInt(section, "Cols", v) == 0 ? v : -1;
}

std::string CFileMatrix::GetUnitSrc(std::string_view section) {
  return contains(m_version, "V1.1") ? ReadString(section, "UnitSrc") : std::string();
}

std::string CFileMatrix::GetUnitDest(std::string_view section) {
  return contains(m_version, "V1.1") ? ReadString(section, "UnitDest") : std::string();
}

bool CFileMatrix::ReadMatrixFile(std::string_view section, std::vector<double>& values, int& rows, int& cols) {
  values.clear();
  if (m_errorFlag && !m_open) return false;
  int n = 0, m = 0;
  if (!readDimensions(section, n, m)) return false;
  // The stream stands after the "Cols" line; V1.1 files have their unit lines there.
  if (contains(m_version, "V1.1")) {
    const std::int64_t afterCols = Position();
    ReadString(section, "UnitSrc");
    if (FindKey(section, "UnitDest") == 0) {
      std::string line;
      ReadLine(line);
    } else {
      SetPosition(afterCols);
    }
  }
  try {
    values.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(m), 0.0);
  } catch (const std::bad_alloc&) {
    values.clear();
    return false;
  }
  std::string line;
  for (int r = 0; r < n; ++r) {
    ReadLine(line);  // an empty line or the end of the file is a row of zeros
    line += ' ';
    std::size_t at = 0;
    while (at < line.size() - 1 && line[at] == ' ') ++at;
    for (int c = 0; c < m; ++c) {
      double v = 0.0;
      const std::size_t used = parseNumber(line.c_str() + at, v);
      values[static_cast<std::size_t>(r) * static_cast<std::size_t>(m) + static_cast<std::size_t>(c)] = v;
      at += used;
      while (at < line.size() - 1 && line[at] == ' ') ++at;
    }
  }
  rows = n;
  cols = m;
  return true;
}

std::optional<std::vector<std::string>> CFileMatrix::ReadStringColumn(std::string_view section) {
  if (!m_open) return std::nullopt;
  int n = 0, m = 0;
  if (!readDimensions(section, n, m)) return std::nullopt;
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(n));
  std::string line;
  for (int r = 0; r < n; ++r) {
    ReadLine(line);
    out.push_back(TrimBlanks(line));
  }
  return out;
}

std::vector<std::string> CFileMatrix::SectionNames() {
  std::vector<std::string> names;
  if (!m_open) return names;
  // A matrix file has a handful of sections; a list this long is no matrix file, and every
  // section read searches the file again.
  constexpr std::size_t kMostSections = 1024;
  for (std::string s = FirstSection(); !GetError() && s != "END" && names.size() < kMostSections; s = NextSection())
    names.push_back(s);
  return names;
}

int WriteMatrixSections(const std::string& path, const std::vector<MatrixFileSection>& sections,
                        std::string* error) {
  std::string out;
  const bool units = std::any_of(sections.begin(), sections.end(), [](const MatrixFileSection& s) {
    return s.hasUnits && !(s.isText || !s.texts.empty());
  });
  appendLine(out, units ? "ZDL-MFF V1.1" : "ZDL-MFF V1.2");
  for (const MatrixFileSection& s : sections) {
    const bool text = s.isText || !s.texts.empty();
    if (s.name.empty() || s.rows < 0 || s.cols < 0 ||
        (text ? s.texts.size() != static_cast<std::size_t>(s.rows)
              : s.values.size() != static_cast<std::size_t>(s.rows) * static_cast<std::size_t>(s.cols))) {
      if (error) *error = "inconsistent section " + s.name;
      return 0;
    }
    if (s.name.find_first_of("\r\n") != std::string::npos) {
      if (error) *error = "a section name with a line break";
      return 0;
    }
    // A text line that begins with "[" or ends with "]" would read as the next section's header.
    for (const std::string& t : s.texts) {
      const std::string trimmed = TrimBlanks(textLine(t));
      if (!trimmed.empty() && (trimmed.front() == '[' || trimmed.back() == ']')) {
        if (error) *error = "a text that reads as a section header: " + trimmed;
        return 0;
      }
    }
    appendLine(out, "[" + s.name + "]");
    appendLine(out, "Rows=" + std::to_string(s.rows));
    appendLine(out, "Cols=" + std::to_string(text ? 1 : s.cols));
    // V1.1 readers expect the unit lines between "Cols=" and the values of a numeric section.
    if (units && !text) {
      appendLine(out, "UnitSrc=" + TrimBlanks(textLine(s.unitSrc)));
      appendLine(out, "UnitDest=" + TrimBlanks(textLine(s.unitDest)));
    }
    const bool weights = s.name == "WEIGHT";
    for (int r = 0; r < s.rows; ++r) {
      if (text) {
        appendLine(out, textLine(s.texts[static_cast<std::size_t>(r)]));
        continue;
      }
      std::string line;
      for (int c = 0; c < s.cols; ++c) {
        const double v = s.values[static_cast<std::size_t>(r) * static_cast<std::size_t>(s.cols) + static_cast<std::size_t>(c)];
        if (c) line += '\t';
        if (s.name == "CHANNUMS" && v == std::floor(v) && std::fabs(v) < 2147483648.0)
          line += std::to_string(static_cast<long long>(v));
        else
          line += weights ? MatrixWeightText(v) : MatrixValueText(v);
      }
      // A row without columns would be an empty line, which ends the file for the reader.
      appendLine(out, line.empty() ? std::string(" ") : line);
    }
  }
  appendLine(out, "[END]");
  kv::AtomicFileWriter writer{std::filesystem::path(path)};
  if (!writer.write(out.data(), out.size()) || !writer.commit()) {
    if (error) *error = writer.error();
    return 0;
  }
  return 1;
}

int WriteMatrixFile(const MatrixFileContents& c, std::string* error) {
  const std::size_t R = static_cast<std::size_t>(c.rows < 0 ? 0 : c.rows);
  const std::size_t F = static_cast<std::size_t>(c.cols < 0 ? 0 : c.cols);
  if (c.rows < 1 || c.cols < 1 || c.transform.size() != R * F || c.weights.size() != R * R ||
      c.channelNumbers.size() != R || c.units.size() != F || c.forceNames.size() != F) {
    if (error) *error = "the matrix contents do not fit together";
    return 0;
  }
  std::vector<MatrixFileSection> s(5);
  s[0] = {"TRANSFORM", c.rows, c.cols, c.transform, {}, false};
  s[1] = {"WEIGHT", c.rows, c.rows, c.weights, {}, false};
  s[2] = {"CHANNUMS", c.rows, 1, std::vector<double>(c.channelNumbers.begin(), c.channelNumbers.end()), {}, false};
  s[3] = {"CHANDESC", c.cols, 1, {}, c.units, true};
  s[4] = {"FORCES", c.cols, 1, {}, c.forceNames, true};
  return WriteMatrixSections(c.folder + c.fileName, s, error);
}

std::optional<std::vector<MatrixFileSection>> ReadMatrixSections(const std::string& path) {
  CFileMatrix file(path);
  if (file.GetError()) return std::nullopt;
  const std::vector<std::string> names = file.SectionNames();
  std::vector<MatrixFileSection> out;
  for (const std::string& name : names) {
    MatrixFileSection s;
    s.name = name;
    if (name == "CHANDESC" || name == "FORCES") {
      auto texts = file.ReadStringColumn(name);
      if (!texts) return std::nullopt;
      s.isText = true;
      s.rows = static_cast<int>(texts->size());
      s.cols = 1;
      s.texts = std::move(*texts);
    } else {
      if (file.GetVersion().find("V1.1") != std::string::npos &&
          (file.FindKey(name, "UnitSrc") == 0 || file.FindKey(name, "UnitDest") == 0)) {
        s.hasUnits = true;
        s.unitSrc = file.GetUnitSrc(name);
        s.unitDest = file.GetUnitDest(name);
      }
      if (!file.ReadMatrixFile(name, s.values, s.rows, s.cols)) return std::nullopt;
    }
    out.push_back(std::move(s));
  }
  return out;
}

int ReplaceMatrixSections(const std::string& path, const std::vector<MatrixFileSection>& replacements,
                          std::string* error) {
  return ReplaceMatrixSections(path, path, replacements, error);
}

int ReplaceMatrixSections(const std::string& from, const std::string& path,
                          const std::vector<MatrixFileSection>& replacements, std::string* error) {
  std::vector<MatrixFileSection> sections;
  if (std::filesystem::exists(from)) {
    auto read = ReadMatrixSections(from);
    if (!read) {
      if (error) *error = "no matrix file: " + from;
      return 0;
    }
    sections = std::move(*read);
  }
  for (const MatrixFileSection& r : replacements) {
    auto at = std::find_if(sections.begin(), sections.end(), [&](const MatrixFileSection& s) { return s.name == r.name; });
    if (at == sections.end()) {
      sections.push_back(r);
    } else {
      MatrixFileSection kept = r;
      if (!kept.hasUnits && at->hasUnits) {
        kept.hasUnits = true;
        kept.unitSrc = at->unitSrc;
        kept.unitDest = at->unitDest;
      }
      *at = std::move(kept);
    }
  }
  return WriteMatrixSections(path, sections, error);
}

int UpdateMatrixFile(const std::string& path, std::string_view transformSection,
                     std::string_view weightSection, const MatrixTableContents& t, std::string* error) {
  const std::size_t R = static_cast<std::size_t>(t.rows < 0 ? 0 : t.rows);
  const std::size_t F = static_cast<std::size_t>(t.cols < 0 ? 0 : t.cols);
  if (t.rows < 1 || t.cols < 1 || t.transform.size() != R * F || t.weightDiagonal.size() != R ||
      t.channelNumbers.size() != R || t.units.size() != F || t.forceNames.size() != F ||
      transformSection.empty() || weightSection.empty() || transformSection == weightSection) {
    if (error) *error = "the table contents do not fit together";
    return 0;
  }
  // The weighting keeps its other elements while its size is the table's.
  std::vector<double> weights(R * R, 0.0);
  if (std::filesystem::exists(path)) {
    CFileMatrix file(path);
    std::vector<double> old;
    int r = 0, c = 0;
    if (!file.GetError() && file.ReadMatrixFile(weightSection, old, r, c) && r == t.rows && c == t.rows)
      weights = std::move(old);
  }
  for (std::size_t i = 0; i < R; ++i) weights[i * R + i] = t.weightDiagonal[i];
  std::vector<MatrixFileSection> replaced = {
      {std::string(transformSection), t.rows, t.cols, t.transform, {}, false},
      {"CHANNUMS", t.rows, 1, std::vector<double>(t.channelNumbers.begin(), t.channelNumbers.end()), {}, false},
      {"CHANDESC", t.cols, 1, {}, t.units, true},
      {"FORCES", t.cols, 1, {}, t.forceNames, true},
  };
  bool weightExists = false;
  if (!t.weightsShown && std::filesystem::exists(path)) {
    CFileMatrix file(path);
    weightExists = !file.GetError() && file.FindSection(weightSection) == 0;
  }
  if (t.weightsShown || !weightExists)
    replaced.insert(replaced.begin() + 1, {std::string(weightSection), t.rows, t.rows, std::move(weights), {}, false});
  return ReplaceMatrixSections(path, replaced, error);
}
