/*
 * Writes and reads the text file that holds a conversion's channel rows and formulas. Saving
 * formats everything into one string and then writes it; loading reads the bytes, parses them into
 * a separate content object and changes the rows and formulas of the conversion only when the
 * parse succeeded. ParseFormulaFile returns 0 or the id of a message, which LoadFormulaFile shows.
 * File bytes are in code page 1252 and are converted to UTF-8 field by field after splitting, so
 * column positions count bytes.
 */
#include "core/formula/FormulaFile.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "core/formula/Formel.h"
#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

// Chooses the decimals from p, the number of digits before the point: 10 has p = 2 and gives
// "10.00000", 0.5 has p = 0 and gives "0.5000000". From seven digits on two decimals are used, so
// 1234567 gives "1234567.00". Zero and negative values keep p = 0 and get seven decimals.
std::string FormatFullScale(double value) {
  int p = 0;
  if (value > 0) {
    const double l = std::trunc(std::log10(value) + 1.0);
    // The finiteness test and the clamp keep the cast to int defined, even for an infinite value.
    p = std::isfinite(l) ? static_cast<int>(std::clamp(l, -1000.0, 1000.0)) : 0;
  }
  std::string text;
  if (value > 0 && std::abs(p) >= 7)
    text = kv::format("%.2f", value);
  else
    text = kv::format(kv::format("%%.%df", 7 - std::max(p, 0)).c_str(), value);
  return kv::trim(text);
}

namespace {

constexpr std::size_t kMaxFileBytes = 64u << 20;

// The formula's lines: broken before an IF or before + - * / at or beyond column 50 of the
// current line; the first break point never breaks.
void appendFormula(std::string& out, const std::string& formula) {
  std::string f = formula;
  if (f.empty()) {
    out += "\r\n";
    return;
  }
  const std::string indent(44, ' ');
  int pieces = 0;
  bool first = true;
  // Positions count from the start of the current piece, so column 50 is measured anew after each
  // break. The "?" at the end of a piece is the continuation mark that ParseFormulaFile removes
  // when it joins the lines.
  for (std::size_t p = 0; p < f.size(); ++p) {
    const bool breakPoint = f.compare(p, 2, "IF") == 0 ||
                            (p >= 50 && (f[p] == '+' || f[p] == '-' || f[p] == '*' || f[p] == '/'));
    if (!breakPoint) continue;
    if (first) {
      first = false;
      continue;
    }
    // The first piece follows the row's fields on the same line and gets no indent; only the
    // continuation lines do.
    if (pieces > 0) out += indent;
    out += f.substr(0, p) + "?\r\n";
    f = f.substr(p);
    ++pieces;
    // The rest begins with the operator or IF that caused the break; going on at 1 keeps it from
    // breaking there again with an empty piece.
    p = 0;  // the scan goes on at position 1 of the rest
  }
  if (pieces > 0) out += indent;
  out += f + "\r\n";
}

// The lines are views into bytes, which must outlive them. Empty lines inside the text are kept,
// but a final line end adds none: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string_view> splitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

// Reads the number at the start and ignores what follows, so "2/3 DEGREE" gives 2; without digits
// the result is 0. Stopping after 12 digits keeps the sum within long long, and the clamp keeps
// the cast within int.
int leadingInt(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && kv::isSpace(s[i])) ++i;
  long long v = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 12) v = v * 10 + (s[i++] - '0'), ++digits;
  return static_cast<int>(std::clamp(negative ? -v : v, -1000000000LL, 1000000000LL));
}

// The leading number of the field; a field that is more than one number reads 10.
double fullScaleField(std::string_view s) {
  s = kv::trimView(s);
  double v = 0.0;
  std::string_view number = s;
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  // std::from_chars takes no leading plus, hence its removal above. Empty, unreadable,
  // out-of-range and infinite fields also end at 10, as does "10,5", where reading stops at the
  // comma.
  const auto r = std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != number.data() + number.size() || number.empty() || !std::isfinite(v))
    return 10.0;
  return v;
}

// Leaves angle as it was when neither word is found after the first character; DEGREE wins when
// both occur.
void angleWord(std::string_view line, int& angle) {
  const std::string upper = kv::toUpper(line);
  const std::size_t deg = upper.find("DEGREE"), rad = upper.find("RADIANT");
  if (deg != std::string::npos && deg >= 1) angle = 1;
  else if (rad != std::string::npos && rad >= 1) angle = 0;
}

std::string field(std::string_view bytes) { return kv::cp1252ToUtf8(bytes); }

}  // namespace

std::string FormatFormulaFile(const CKonvertierung& k) {
  std::string out = "Version 1.2\r\n";
  // Two inputs and three outputs in degrees give "2/3 DEGREE", the line from which the parser
  // takes both counts and the angle mode.
  out += kv::format("%i/%i", k.InputChannelCount, k.OutputChannelCount()) +
         (k.AngleMode != 0 ? " DEGREE" : " RADIANT") + "\r\n";
  out += kv::utf8ToCp1252(kv::LoadString(35584)) + "\r\n";
  for (int i = 1; i <= k.OutputChannelCount(); ++i) {
    // Outputs beyond the stored rows are written with the defaults of an empty row, so each output
    // channel gets its line.
    const CFormulaChannelRow row = i <= static_cast<int>(k.Channels.size())
                                       ? k.Channels[static_cast<std::size_t>(i - 1)]
                                       : CFormulaChannelRow{};
    out += kv::format("%i;", i) + kv::utf8ToCp1252(row.Name) + ";" + kv::utf8ToCp1252(row.Unit) + ";" +
           FormatFullScale(row.FullScale) + ";";
    appendFormula(out, kv::utf8ToCp1252(kv::toUpper(k.Formulas[static_cast<std::size_t>(i - 1)])));
  }
  return out;
}

// On a fault, out keeps what was read up to that point, so its rows are usable only after a return
// of 0. Then Rows and Formulas both hold OutputChannels entries.
int ParseFormulaFile(std::string_view bytes, int inputChannels, CFormulaFileContent& out) {
  out = CFormulaFileContent{};
  if (bytes.size() > kMaxFileBytes) return 35442;
  const std::vector<std::string_view> lines = splitLines(bytes);
  if (lines.empty()) return 35442;
  std::size_t next = 0;
  const std::string_view firstLine = lines[next++];
  // Without a version mark the first line is itself the count line and the rows have fixed
  // columns; with one, the counts follow on the second line and the rows are split at semicolons.
  const bool versioned = firstLine.find("1.1") != std::string_view::npos ||
                         firstLine.find("1.2") != std::string_view::npos;
  // Full scale values of a 1.1 file are multiplied by ten, so a stored 1 is read as 10.
  const double factor = firstLine.find("1.1") != std::string_view::npos ? 10.0 : 1.0;
  std::string_view countLine = firstLine;
  if (versioned) {
    out.Version = field(firstLine);
    if (next >= lines.size()) return 35442;
    countLine = lines[next++];
  }
  int count = leadingInt(countLine);
  if (versioned) {
    out.InputChannels = count;
    const std::size_t slash = countLine.find('/');
    // A missing slash gives 0, which the range check below rejects.
    count = slash == std::string_view::npos ? 0 : leadingInt(countLine.substr(slash + 1));
  }
  angleWord(countLine, out.AngleMode);
  if (count < 1 || count > kMaxFormulaFileChannels) return 35442;
  // The angle word has already been read here, so after this mismatch LoadFormulaFile still takes
  // over the angle mode.
  if (count < inputChannels || (versioned && out.InputChannels != inputChannels)) return 4100;
  // This may step past the last line; the check at the top of the loop catches that.
  ++next;  // the heading line
  for (int f = 0; f < count; ++f) {
    if (next >= lines.size()) return 35442;
    std::string_view line = lines[next++];
    CFormulaChannelRow row;
    // The source channel follows from the row's position, counted from 1; the number written in
    // the row's first field is not read.
    row.SourceChannel = kv::format("%d", f + 1);
    std::string formula;
    std::string_view text;
    if (versioned) {
      // Only the first four semicolons separate fields, so later ones remain part of the formula.
      std::size_t semis[4];
      std::size_t at = 0;
      for (int s = 0; s < 4; ++s) {
        at = line.find(';', s == 0 ? 0 : at + 1);
        if (at == std::string_view::npos) return 35442;
        semis[s] = at;
      }
      row.Name = field(line.substr(semis[0] + 1, semis[1] - semis[0] - 1));
      row.Unit = field(line.substr(semis[1] + 1, semis[2] - semis[1] - 1));
      row.FullScale = fullScaleField(line.substr(semis[2] + 1, semis[3] - semis[2] - 1)) * factor;
      text = line.substr(semis[3] + 1);
      for (;;) {
        // Joins continuation lines: "A+?" followed by an indented "B" becomes "A+B". An empty
        // piece ends the formula, and so does the end of the file after a "?".
        const std::string_view piece = kv::trimView(text);
        formula += piece;
        if (piece.empty() || formula.back() != '?') break;
        formula.pop_back();
        if (next >= lines.size()) break;
        text = lines[next++];
      }
    } else {
      // Rows may be shorter than the layout; the test avoids the exception substr throws when it
      // starts beyond the end.
      auto column = [&](std::size_t from, std::size_t width) {
        return from < line.size() ? line.substr(from, width) : std::string_view();
      };
      row.Name = field(kv::trimRight(column(8, 16)));
      row.Unit = field(kv::trimRight(column(25, 8)));
      // The columns are padded with blanks; a value shorter than its column is still clean.
      row.FullScale = fullScaleField(column(34, 8));
      text = column(43, std::string_view::npos);
      // Blanks before the line end stay part of the formula here.
      for (;;) {
        formula += text;
        // The formula can be empty here when the row ends before column 43, and back() needs at
        // least one character.
        if (formula.empty() || formula.back() != '?') break;
        formula.pop_back();
        if (next >= lines.size()) break;
        const std::string_view l = lines[next++];
        std::size_t b = 0;
        while (b < l.size() && kv::isSpace(l[b])) ++b;
        text = l.substr(b);
      }
    }
    out.Rows.push_back(row);
    // Converted only after joining, once the continuation marks are gone.
    out.Formulas.push_back(field(formula));
  }
  out.OutputChannels = count;
  return 0;
}

namespace {

// A name without a separator is appended directly to DataDirectory, which must therefore end with
// one; a name with a folder is used as it stands.
std::filesystem::path formulaPath(const CKonvertierung& k) {
  const std::string& name = k.FormulaFileName;
  const bool hasFolder = name.find('\\') != std::string::npos || name.find('/') != std::string::npos;
  return CFilename(hasFolder ? name : k.DataDirectory + name).ToPath();
}

}  // namespace

// Returns 1 when the file was written and 0 when the user declined or writing failed. In batch
// mode an existing file is replaced without a question.
int SaveFormulaFile(CKonvertierung& k) {
  const std::filesystem::path path = formulaPath(k);
  const std::string shown = path.string();
  std::error_code ec;
  if (!k.Batch && std::filesystem::exists(path, ec)) {
    if (kv::userReport().show(shown + kv::LoadString(35446), kv::LoadString(35411), kv::MsgIcon::Error,
                              kv::MsgButtons::YesNoCancel) != kv::MsgAnswer::Yes)
      return 0;
  }
  if (!kv::writeFileAtomically(path, FormatFormulaFile(k))) {
    kv::userReport().show(shown + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return 0;
  }
  return 1;
}

// Returns true once the rows and formulas are taken over, even if some formulas are faulty. An
// empty file name returns false without a message.
bool LoadFormulaFile(CKonvertierung& k, CInputfile* inputFile) {
  if (k.FormulaFileName.empty()) return false;
  const std::filesystem::path path = formulaPath(k);
  std::string bytes;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The size is checked before reading, so an oversized file is not brought into memory; a missing
  // file shows up as an error code.
  if (ec || size > kMaxFileBytes || !kv::readWholeFile(path, bytes)) {
    kv::userReport().show(k.FormulaFileName + kv::LoadString(35402), kv::LoadString(35401),
                          kv::MsgIcon::Error);
    // An unreadable file also clears the name and ends batch mode, unlike a file whose contents
    // are faulty.
    k.FormulaFileName.clear();
    k.Batch = 0;
    return false;
  }
  CFormulaFileContent content;
  const int fault = ParseFormulaFile(bytes, k.InputChannelCount, content);
  // A negative value means that the file named no angle mode, and the current one stays.
  if (content.AngleMode >= 0 && fault != 35442) k.AngleMode = content.AngleMode;
  if (fault != 0) {
    kv::userReport().show(kv::LoadString(fault), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  // The rows of the input channels keep their scale, offset and pre-load.
  std::vector<CFormulaChannelRow> rows;
  for (int f = 0; f < content.OutputChannels; ++f) {
    // The new rows are built beside the old ones because the rows of the input channels start as
    // copies of them; further rows start from defaults. The fields assigned below are then
    // replaced, PreLoad by 0 in each row.
    CFormulaChannelRow row = f < k.InputChannelCount && f < static_cast<int>(k.Channels.size())
                                 ? k.Channels[static_cast<std::size_t>(f)]
                                 : CFormulaChannelRow{};
    const CFormulaChannelRow& read = content.Rows[static_cast<std::size_t>(f)];
    row.Name = read.Name;
    row.Unit = read.Unit;
    row.FullScale = read.FullScale;
    row.SourceChannel = read.SourceChannel;
    row.PreLoad = 0.0;
    rows.push_back(row);
  }
  k.Channels = std::move(rows);
  k.Formulas = content.Formulas;
  // Faults inside formulas do not stop the load: the parser shows each while it checks them.
  const std::uint32_t limits = (static_cast<std::uint32_t>(k.InputChannelCount) << 16) |
                               (static_cast<std::uint32_t>(k.OutputChannelCount()) & 0xFFFFu);
  // Constructing the formula is the whole check, and the object is then discarded. Two inputs and
  // three outputs make limits 0x00020003.
  for (int i = 1; i <= k.OutputChannelCount(); ++i) {
    // Set anew for each formula, because it carries the channel number in for messages and a fault
    // turns it to 0.
    int status = i;
    CFormel check(inputFile, k.AngleMode, k.Log, limits, k.DataDirectory,
                  FormulaUpper(k.Formulas[static_cast<std::size_t>(i - 1)]), &status, 0);
  }
  if (!k.Batch)
    kv::userReport().show(kv::LoadString(35441),
                          kv::LoadString(content.Version.empty() ? 35411 : 35593),
                          kv::MsgIcon::Information);
  return true;
}
