/*
 * Holds the sheets in memory as ordered maps of cells and moves them to and from .xlsx packages.
 * Saving checks the names and sizes first, writes cells and pictures sheet by sheet, then the
 * charts, and moves the finished temporary file over the target. Loading goes the other way: it
 * unpacks the XML parts, collects relationships, shared strings and cell formats, and then fills
 * each sheet through the same setters that other callers use. Sheets live in a vector, so a
 * reference or pointer to one holds only until another sheet is added. Column widths carry a mark
 * telling whether the file's padding is already in them, which saving needs to undo it.
 */
#include "office/Workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <unistd.h>

#include "office/OoxmlUtil.h"
#include "office/ZipArchive.h"
#include "office/XlsxwriterUtil.h"
#include "platform/CLocale.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/FileFaults.h"

namespace kv::office {

// Orders formats so that save() can use them as map keys. The list has to name the same fields as
// the defaulted operator==: with a field left out here, two formats differing only in that field
// would count as one key, and the second would be written with the look of the first.
bool CellFormat::operator<(const CellFormat& o) const {
  return std::tie(bold, hAlign, vAlign, border, borderLeft, borderRight, borderTop, borderBottom,
                  numberFormat, fillColor, fontColor, fontSize, rotation) <
         std::tie(o.bold, o.hAlign, o.vAlign, o.border, o.borderLeft, o.borderRight, o.borderTop,
                  o.borderBottom, o.numberFormat, o.fillColor, o.fontColor, o.fontSize, o.rotation);
}

// Index 3 reads kPalette[2] and gives 0xFF0000; index 0 or 57 falls outside the table and gives
// kNoColor. Some colours occur at more than one index, so a colour can't be turned back into a
// unique index.
std::uint32_t paletteColor(int colorIndex) {
  static constexpr std::uint32_t kPalette[56] = {
      0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
      0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
      0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
      0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
      0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
      0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
      0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
  return colorIndex >= 1 && colorIndex <= 56 ? kPalette[colorIndex - 1] : kNoColor;
}

// ---------------------------------------------------------------------------------------------
// Worksheet

void Worksheet::setNumber(std::size_t row, std::size_t col, double value) {
  // operator[] creates the cell when it is missing and leaves the format of an existing one alone,
  // so writing into a formatted template cell keeps its look. A text held before is replaced.
  m_cells[{row, col}].value = value;
}

void Worksheet::setText(std::size_t row, std::size_t col, std::string_view utf8) {
  m_cells[{row, col}].value = std::string(utf8);
}

// Drops the whole cell, its format included, so rowCount() and columnCount() can shrink. Clearing
// a cell that was never set does nothing.
void Worksheet::clear(std::size_t row, std::size_t col) { m_cells.erase({row, col}); }

// The bytes are taken as they are; whether they form a picture is found out in save(), which then
// fails as a whole. Pictures don't count towards rowCount() or columnCount().
void Worksheet::insertPicture(std::size_t row, std::size_t col, std::string bytes) {
  m_pictures.push_back({row, col, std::move(bytes)});
}

void Worksheet::setFormat(std::size_t row, std::size_t col, const CellFormat& format) {
  m_cells[{row, col}].format = format;
}

// Merely asking for the format creates the cell, which can raise rowCount() and columnCount(). Use
// cell() to look without changing the sheet.
CellFormat& Worksheet::format(std::size_t row, std::size_t col) {
  return m_cells[{row, col}].format;
}

// The pointer stays good while other cells are added or removed, since map nodes don't move;
// clear() on this very cell ends it.
const Cell* Worksheet::cell(std::size_t row, std::size_t col) const {
  auto it = m_cells.find({row, col});
  return it == m_cells.end() ? nullptr : &it->second;
}

std::optional<double> Worksheet::number(std::size_t row, std::size_t col) const {
  const Cell* c = cell(row, col);
  if (c && std::holds_alternative<double>(c->value)) return std::get<double>(c->value);
  return std::nullopt;
}

// An empty result doesn't tell a missing cell, a number and an empty text apart; cell() does.
std::string Worksheet::text(std::size_t row, std::size_t col) const {
  const Cell* c = cell(row, col);
  if (c && std::holds_alternative<std::string>(c->value)) return std::get<std::string>(c->value);
  return {};
}

// The map is sorted by row and then column, so its last key holds the greatest row. Cells with a
// format but no value count too.
std::size_t Worksheet::rowCount() const {
  return m_cells.empty() ? 0 : m_cells.rbegin()->first.first + 1;
}

// The last key has the greatest row but not necessarily the greatest column, so this walks over
// every cell; keep the result rather than calling it in a loop condition.
std::size_t Worksheet::columnCount() const {
  std::size_t n = 0;
  for (const auto& [rc, c] : m_cells) n = std::max(n, rc.second + 1);
  return n;
}

void Worksheet::setColumnWidth(std::size_t col, double width) {
  m_widths[col] = width;
  // A width set here has no padding in it. If the mark from an earlier load stayed, save() would
  // take the padding off and the column would come out too narrow.
  m_storedWidths.erase(col);
}

void Worksheet::setStoredColumnWidth(std::size_t col, double width) {
  m_widths[col] = width;
  // Columns marked here are also in m_widths; save() sends their widths through widthForStored().
  m_storedWidths.insert(col);
}

std::optional<double> Worksheet::columnWidth(std::size_t col) const {
  auto it = m_widths.find(col);
  if (it == m_widths.end()) return std::nullopt;
  return it->second;
}

namespace {

// What a spreadsheet shows for a number in a cell of the General format: at most 11 characters.
std::string generalNumberText(double v) {
  // Takes away one significant digit at a time until the text fits. One third has 12 characters
  // with 10 digits (0.3333333333) and 11 with 9 digits, so the second try is returned. %G also
  // drops trailing zeros and changes to an exponent for very large or small values.
  for (int digits = 10; digits >= 1; --digits) {
    std::string s = kv::format("%.*G", digits, v);
    if (s.size() <= 11) return s;
  }
  return kv::format("%.1G", v);
}

}  // namespace

// Measures the contents by counting characters, without regard to font size, rotation or the
// cell's number format. The cells are sorted by row, so a single column still costs a pass over
// the whole sheet.
void Worksheet::autoFitColumn(std::size_t col) {
  double widest = 0.0;
  for (const auto& [rc, c] : m_cells) {
    if (rc.second != col) continue;
    double chars = 0.0;
    if (const auto* s = std::get_if<std::string>(&c.value))
      chars = static_cast<double>(kv::cp1252Length(*s));
    else if (const auto* d = std::get_if<double>(&c.value))
      chars = static_cast<double>(generalNumberText(*d).size());
    if (c.format.bold) chars *= 1.1;  // bold glyphs of the default font are about a tenth wider
    widest = std::max(widest, chars);
  }
  // One character of margin is added and 255 is the upper limit: a bold text of 5 characters gives
  // 5 * 1.1 + 1 = 6.5. A column without contents keeps the width it had. Going through
  // setColumnWidth() also removes the mark of a stored width.
  if (widest > 0.0) setColumnWidth(col, std::min(255.0, widest + 1.0));
}

namespace {

// "-1,234.5e3" with the comma only between groups of three digits; false for anything else.
bool parseImportedNumber(std::string_view field, double& out) {
  std::string_view s = kv::trimView(field);
  if (s.empty()) return false;
  std::string clean;
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') clean += s[i++];
  std::size_t intDigits = 0, group = 0;
  bool sawComma = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      clean += c;
      ++intDigits;
      ++group;
    } else if (c == ',') {
      // A comma needs a digit before it, one to three digits in the first group and exactly three
      // in each later one. So "1,234,567" passes, while ",123", "1234,567" and "1,,234" stay
      // texts.
      if (intDigits == 0 || (sawComma && group != 3) || (!sawComma && group > 3)) return false;
      sawComma = true;
      group = 0;
    } else {
      break;
    }
  }
  // The last group has no comma after it to trigger the check above, so it is checked here:
  // "12,34" ends with a group of 2 and is refused.
  if (sawComma && group != 3) return false;
  std::size_t fracDigits = 0;
  if (i < s.size() && s[i] == '.') {
    clean += s[i++];
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++fracDigits) clean += s[i];
  }
  // Digits on one side of the point are enough, as in "5." or ".5"; a lone sign or point is no
  // number.
  if (intDigits + fracDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    clean += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
    std::size_t expDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits) clean += s[i];
    if (expDigits == 0) return false;
  }
  // Anything left over, such as a unit or a second point, makes the whole field a text.
  if (i != s.size()) return false;
  const char* b = clean.data();
  // from_chars accepts a leading minus but no leading plus.
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, clean.data() + clean.size(), out);
  // A number beyond the range of a double reports an error here, so the field is kept as text
  // instead of turning into infinity.
  return ec == std::errc() && p == clean.data() + clean.size();
}

}  // namespace

// Line and field positions become row and column directly, starting at A1. An empty field leaves
// its cell untouched, so importing over a filled sheet lets old values show through there. Texts
// keep their surrounding blanks, because only the number test trims.
void Worksheet::importDelimited(const std::vector<std::string>& lines, char separator) {
  for (std::size_t r = 0; r < lines.size(); ++r) {
    std::vector<std::string> fields = kv::split(lines[r], separator);
    for (std::size_t c = 0; c < fields.size(); ++c) {
      double v;
      if (parseImportedNumber(fields[c], v))
        setNumber(r, c, v);
      else if (!fields[c].empty())
        setText(r, c, fields[c]);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Workbook

Worksheet& Workbook::addSheet(std::string name) {
  m_sheets.emplace_back(std::move(name));
  return m_sheets.back();
}

// Ignores case, as a spreadsheet does for sheet names, so "Data" finds "DATA". The pointer goes
// stale when a sheet is added.
Worksheet* Workbook::sheet(std::string_view name) {
  for (Worksheet& s : m_sheets)
    if (kv::iequals(s.name(), name)) return &s;
  return nullptr;
}

const Worksheet* Workbook::sheet(std::string_view name) const {
  // The cast only shares the search loop; that loop changes nothing, and the result goes out as a
  // pointer to const again.
  return const_cast<Workbook*>(this)->sheet(name);
}

// Meant for a name not yet in the workbook: the name of an existing sheet is reported as used
// twice.
std::string Workbook::checkSheetName(std::string_view name) const {
  // Has to come first, since front() and back() below need at least one character.
  if (name.empty()) return "empty sheet name";
  if (kv::cp1252Length(name) > 31) return "sheet name longer than 31 characters";
  if (name.find_first_of("[]:*?/\\") != std::string_view::npos)
    return "sheet name holds one of []:*?/\\";
  if (name.front() == '\'' || name.back() == '\'') return "sheet name begins or ends with '";
  if (sheet(name)) return "sheet name used twice";
  return {};
}

namespace {

uint8_t lxwBorder(BorderWeight w) {
  switch (w) {
    case BorderWeight::None: return LXW_BORDER_NONE;
    case BorderWeight::Hairline: return LXW_BORDER_HAIR;
    case BorderWeight::Thin: return LXW_BORDER_THIN;
    case BorderWeight::Medium: return LXW_BORDER_MEDIUM;
    case BorderWeight::Thick: return LXW_BORDER_THICK;
  }
  return LXW_BORDER_NONE;
}

}  // namespace

// Takes the creation time from the program's own clock; without it the library would stamp the
// file with the system time. The other properties stay zeroed and thus unset.
void setCreationTime(lxw_workbook* wb) {
  lxw_doc_properties properties{};
  properties.created = static_cast<time_t>(kv::clock().now());
  workbook_set_properties(wb, &properties);
}

namespace {

// libxlsxwriter reads 0 as "no colour"; black has a value of its own there.
// The width to hand libxlsxwriter so that the file stores `stored` again: it adds a padding of
// 5 pixels to widths of 1 and more at 7 pixels per character (12 below 1).
double widthForStored(double stored) {
  const double pixels = std::round(stored * 7.0);
  if (pixels <= 12.0) return std::round(stored * 12.0) / 12.0;
  // Removes the padding the library is about to add. A stored width of 18.2857 is 128 pixels; (128
  // - 5) / 7 = 17.5714 is passed on, and the library makes 123 + 5 = 128 pixels of it again.
  // Without this step columns would grow by 5 pixels with each load and save.
  return (pixels - 5.0) / 7.0;
}

lxw_color_t lxwColor(std::uint32_t rgb) {
  return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

// Sets only what differs from the defaults, leaving the rest to the library. The format belongs to
// `wb`, goes away with workbook_close() and must not be used for another workbook.
lxw_format* makeFormat(lxw_workbook* wb, const CellFormat& f) {
  lxw_format* fmt = workbook_add_format(wb);
  if (f.bold) format_set_bold(fmt);
  switch (f.hAlign) {
    case HAlign::General: break;
    case HAlign::Left: format_set_align(fmt, LXW_ALIGN_LEFT); break;
    case HAlign::Center: format_set_align(fmt, LXW_ALIGN_CENTER); break;
    case HAlign::Right: format_set_align(fmt, LXW_ALIGN_RIGHT); break;
  }
  switch (f.vAlign) {
    case VAlign::Bottom: break;
    case VAlign::Top: format_set_align(fmt, LXW_ALIGN_VERTICAL_TOP); break;
    case VAlign::Center: format_set_align(fmt, LXW_ALIGN_VERTICAL_CENTER); break;
  }
  // Sets all four sides at once, so it has to come before the single sides: done later, it would
  // overwrite them. With `border` Thin and `borderTop` Thick the cell gets a thick top and three
  // thin sides.
  if (f.border != BorderWeight::None) format_set_border(fmt, lxwBorder(f.border));
  if (f.borderLeft != BorderWeight::None) format_set_left(fmt, lxwBorder(f.borderLeft));
  if (f.borderRight != BorderWeight::None) format_set_right(fmt, lxwBorder(f.borderRight));
  if (f.borderTop != BorderWeight::None) format_set_top(fmt, lxwBorder(f.borderTop));
  if (f.borderBottom != BorderWeight::None) format_set_bottom(fmt, lxwBorder(f.borderBottom));
  if (f.fillColor != kNoColor) {
    // The background colour shows only with a fill pattern, and solid is the one for a plain
    // colour.
    format_set_pattern(fmt, LXW_PATTERN_SOLID);
    format_set_bg_color(fmt, lxwColor(f.fillColor));
  }
  if (f.fontColor != kNoColor) format_set_font_color(fmt, lxwColor(f.fontColor));
  if (f.fontSize > 0.0) format_set_font_size(fmt, f.fontSize);
  if (f.rotation != 0) format_set_rotation(fmt, static_cast<int16_t>(std::clamp(f.rotation, -90, 90)));
  if (!f.numberFormat.empty()) format_set_num_format(fmt, f.numberFormat.c_str());
  return fmt;
}

}  // namespace

bool Workbook::save(const std::filesystem::path& file, std::string* error) const {
  // libxlsxwriter writes numbers and column widths with the C library's printf.
  kv::ScopedCLocale cNumbers;
  // Stores the reason when the caller wants one and returns false, so that each failure can be a
  // single return statement.
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  {
    // Replays the names into an empty workbook, so each is checked against those before it. A name
    // is added after its check; the other way round it would clash with itself. All of this
    // happens before any file is created.
    Workbook names;
    for (const Worksheet& s : m_sheets) {
      std::string why = names.checkSheetName(s.name());
      if (!why.empty()) return fail(why + ": " + s.name());
      names.addSheet(s.name());
    }
  }
  // Also lets the cell loop below narrow row and column to the library's smaller types without
  // losing digits.
  for (const Worksheet& s : m_sheets)
    if (s.rowCount() > LXW_ROW_MAX || s.columnCount() > LXW_COL_MAX)
      return fail("sheet larger than a workbook allows: " + s.name());

  // Lies in the target's directory, so the final rename stays on one file system; the process id
  // keeps two programs saving the same file apart. With process 42, "a.xlsx" is written as
  // "a.xlsx.~42.tmp".
  std::filesystem::path tmp = file;
  tmp += ".~" + std::to_string(::getpid()) + ".tmp";
  lxw_workbook* wb = workbook_new(tmp.c_str());
  if (!wb) return fail("cannot create " + tmp.string());
  setCreationTime(wb);
  // One library format per distinct CellFormat, shared by all sheets of this save. Without it
  // every formatted cell would add a format of its own to the workbook.
  std::map<CellFormat, lxw_format*> formats;
  const CellFormat plain;
  for (const Worksheet& s : m_sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, s.name().c_str());
    if (!ws) {
      // The library frees its workbook only in the close, and the close may still write the file;
      // that is why the removal comes after it. The other failures below keep the same order.
      workbook_close(wb);
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return fail("cannot add sheet " + s.name());
    }
    for (const auto& [col, w] : s.columnWidths())
      worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col),
                           s.isStoredColumnWidth(col) ? widthForStored(w) : w, nullptr);
    for (const auto& [rc, c] : s.cells()) {
      lxw_format* fmt = nullptr;
      // Cells in the default format go out with a null format. A cell with neither a value nor a
      // format of its own isn't written at all.
      if (!(c.format == plain)) {
        auto it = formats.find(c.format);
        fmt = it != formats.end() ? it->second : (formats[c.format] = makeFormat(wb, c.format));
      }
      const auto row = static_cast<lxw_row_t>(rc.first);
      const auto col = static_cast<lxw_col_t>(rc.second);
      if (const auto* d = std::get_if<double>(&c.value))
        worksheet_write_number(ws, row, col, *d, fmt);
      else if (const auto* t = std::get_if<std::string>(&c.value))
        worksheet_write_string(ws, row, col, t->c_str(), fmt);
      else if (fmt)
        worksheet_write_blank(ws, row, col, fmt);
    }
    for (const Worksheet::Picture& p : s.pictures()) {
      // The library examines the bytes here and reports a kind of picture it doesn't know; one
      // such picture ends the whole save and the old file stays.
      const lxw_error pic = worksheet_insert_image_buffer(
          ws, static_cast<lxw_row_t>(p.row), static_cast<lxw_col_t>(p.col),
          reinterpret_cast<const unsigned char*>(p.bytes.data()), p.bytes.size());
      if (pic != LXW_NO_ERROR) {
        workbook_close(wb);
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return fail("picture not readable on sheet " + s.name() + ": " + lxw_strerror(pic));
      }
    }
  }
  // Charts after every sheet exists, since their series may name any sheet.
  for (std::size_t i = 0; i < m_sheets.size(); ++i) {
    const Worksheet& s = m_sheets[i];
    if (s.charts().empty()) continue;
    lxw_worksheet* ws = workbook_get_worksheet_by_name(wb, s.name().c_str());
    for (const Worksheet::Chart& c : s.charts()) {
      std::string why;
      if (c.kind != 74 && c.kind != 52) why = "chart kind " + std::to_string(c.kind) + " not supported";
      // Looks through all series but keeps the first reason found, because later tests run only
      // while `why` is empty. The sheet is looked up in this workbook without regard to case.
      for (const Worksheet::ChartSeries& r : c.series)
        if (why.empty() && !sheet(r.sheet)) why = "chart series on a missing sheet: " + r.sheet;
        else if (why.empty() && c.kind == 74 && !r.categories) why = "scatter series without x values";
      if (!why.empty()) {
        workbook_close(wb);
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return fail(why);
      }
      lxw_chart* chart =
          workbook_add_chart(wb, c.kind == 74 ? LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS : LXW_CHART_COLUMN_STACKED);
      for (const Worksheet::ChartSeries& r : c.series) {
        // The series starts without formulas; its ranges are then given as row and column numbers,
        // so no reference text has to be built here.
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_values(series, r.sheet.c_str(), static_cast<lxw_row_t>(r.firstRow),
                                static_cast<lxw_col_t>(r.firstCol), static_cast<lxw_row_t>(r.lastRow),
                                static_cast<lxw_col_t>(r.lastCol));
        // Categories and name use the sheet of the values, since a series carries a single sheet
        // name.
        if (r.categories)
          chart_series_set_categories(series, r.sheet.c_str(), static_cast<lxw_row_t>(r.catFirstRow),
                                      static_cast<lxw_col_t>(r.catFirstCol), static_cast<lxw_row_t>(r.catLastRow),
                                      static_cast<lxw_col_t>(r.catLastCol));
        if (r.named)
          chart_series_set_name_range(series, r.sheet.c_str(), static_cast<lxw_row_t>(r.nameRow),
                                      static_cast<lxw_col_t>(r.nameCol));
      }
      if (!c.title.empty()) chart_title_set_name(chart, c.title.c_str());
      if (!c.categoryTitle.empty()) chart_axis_set_name(chart->x_axis, c.categoryTitle.c_str());
      if (!c.valueTitle.empty()) chart_axis_set_name(chart->y_axis, c.valueTitle.c_str());
      chart_legend_set_position(chart, c.legend ? LXW_CHART_LEGEND_RIGHT : LXW_CHART_LEGEND_NONE);
      // Points to pixels at 96 dpi; the default chart is 480 x 288 pixels.
      lxw_chart_options opt{};
      opt.x_offset = static_cast<int32_t>(c.left * 4.0 / 3.0);
      opt.y_offset = static_cast<int32_t>(c.top * 4.0 / 3.0);
      // The library scales relative to its default size: 600 points wide is 800 pixels, a scale of
      // 1.667, and 400 points high is 533.3 pixels, a scale of 1.852. The offsets count from the
      // corner of A1, where the chart is anchored.
      opt.x_scale = c.width * 4.0 / 3.0 / 480.0;
      opt.y_scale = c.height * 4.0 / 3.0 / 288.0;
      worksheet_insert_chart_opt(ws, 0, 0, chart, &opt);
    }
  }
  // From here on `wb` and every sheet, format and chart made from it are gone, whether or not the
  // close succeeded.
  lxw_error rc = workbook_close(wb);
  // The library writes the whole file in its close: one write of the file layer.
  if (rc == LXW_NO_ERROR && kv::failsByInjection(kv::FileOp::Write)) rc = LXW_ERROR_CREATING_XLSX_FILE;
  std::error_code ec;
  if (rc != LXW_NO_ERROR) {
    std::filesystem::remove(tmp, ec);
    return fail(lxw_strerror(rc));
  }
  // Until this step the old file hasn't been touched, so every failure above leaves it as it was.
  kv::renameFile(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return fail("cannot replace " + file.string());
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Reading

std::string cellReference(std::size_t row, std::size_t col) {
  std::string letters;
  for (std::size_t c = col + 1; c > 0; c = (c - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row + 1);
}

// Accepts lower case and the $ of absolute references: "$AB$12" gives letters 1 * 26 + 2 = 28 and
// so column 27, with row 11. A range such as "A1:B2" is refused because text is left over. `row`
// and `col` are written only on success; load() relies on that to keep its fallback position.
bool parseCellReference(std::string_view ref, std::size_t& row, std::size_t& col) {
  std::size_t i = 0, c = 0, r = 0;
  while (i < ref.size() && ref[i] == '$') ++i;
  std::size_t letters = 0;
  for (; i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])); ++i, ++letters)
    c = c * 26 + static_cast<std::size_t>(std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
  if (i < ref.size() && ref[i] == '$') ++i;
  std::size_t digits = 0;
  for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i, ++digits)
    r = r * 10 + static_cast<std::size_t>(ref[i] - '0');
  if (letters == 0 || letters > 3 || digits == 0 || i != ref.size() || r == 0) return false;
  row = r - 1;
  col = c - 1;
  return true;
}

namespace {

// All text of a shared or inline string: its <t> elements, leaving out phonetic runs.
std::string stringItemText(const pugi::xml_node& si) {
  std::string out;
  for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
    std::string_view n = localName(c);
    if (n == "t")
      out += c.text().get();
    else if (n == "r")
      out += childByLocalName(c, "t").text().get();
  }
  return out;
}

// A missing part and one that isn't well-formed both give false; the caller decides whether the
// part is required. pugixml parses a copy, so `doc` doesn't depend on the entry's bytes
// afterwards.
bool parseXml(const std::vector<ZipEntry>& entries, const std::string& name,
              pugi::xml_document& doc) {
  const ZipEntry* e = findEntry(entries, name);
  return e && doc.load_buffer(e->bytes.data(), e->bytes.size());
}

// Relationship targets are relative to the xl folder unless they begin with a slash, and names in
// the package have no leading slash. Both "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml"
// become "xl/worksheets/sheet1.xml".
std::string resolveTarget(std::string target) {
  if (!target.empty() && target.front() == '/') return target.substr(1);
  return "xl/" + target;
}

// A colour element's RGB: "rgb" (ARGB hex) or an entry of the classic colour index; theme and
// automatic colours give kNoColor.
std::uint32_t readColor(const pugi::xml_node& c) {
  if (!c) return kNoColor;
  if (pugi::xml_attribute rgb = c.attribute("rgb")) {
    const std::string_view v = rgb.value();
    std::uint32_t argb = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), argb, 16);
    // The whole text must be hex digits. The alpha byte is masked off: "FFFF0000" gives 0xFF0000.
    return ec == std::errc() && end == v.data() + v.size() ? (argb & 0xFFFFFFu) : kNoColor;
  }
  if (pugi::xml_attribute index = c.attribute("indexed")) return paletteColor(index.as_int());
  return kNoColor;
}

// Maps the file's line styles to the few weights known here, so a dashed line comes back as a
// plain thin one after a save, and a double line as a medium one. Styles not listed give no
// border.
BorderWeight readBorderStyle(std::string_view style) {
  if (style == "hair") return BorderWeight::Hairline;
  if (style == "thin" || style == "dotted" || style == "dashed") return BorderWeight::Thin;
  if (style == "medium" || style == "mediumDashed" || style == "double") return BorderWeight::Medium;
  if (style == "thick") return BorderWeight::Thick;
  return BorderWeight::None;
}

// The formats of a package's cell styles (xl/styles.xml), by style index: what a template
// gives its cells is kept when the program writes into them.
std::vector<CellFormat> readCellFormats(const std::vector<ZipEntry>& entries) {
  pugi::xml_document doc;
  if (!parseXml(entries, "xl/styles.xml", doc)) return {};
  const pugi::xml_node root = childByLocalName(doc, "styleSheet");
  // Number formats with these ids are built in and have no entry in the file, so their texts are
  // supplied here. A file's own entries are added next and win for the same id; an id found in
  // neither leaves the cell General.
  std::map<unsigned, std::string> numberFormats = {
      {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"}, {11, "0.00E+00"}, {49, "@"}};
  for (pugi::xml_node f : childByLocalName(root, "numFmts").children())
    if (localName(f) == "numFmt") numberFormats[f.attribute("numFmtId").as_uint()] = f.attribute("formatCode").value();
  struct Font {
    bool bold = false;
    double size = 0.0;
    std::uint32_t color = kNoColor;
  };
  // Fonts, fills and borders are referred to by position, so each element has to push exactly one
  // entry, even one that holds nothing of interest; skipping one would shift all those after it.
  std::vector<Font> fonts;
  for (pugi::xml_node f : childByLocalName(root, "fonts").children()) {
    if (localName(f) != "font") continue;
    Font font;
    const pugi::xml_node b = childByLocalName(f, "b");
    // A bold element without a "val" attribute means bold, hence the default of true; val="0"
    // turns it off.
    font.bold = b && b.attribute("val").as_bool(true);
    font.size = childByLocalName(f, "sz").attribute("val").as_double();
    font.color = readColor(childByLocalName(f, "color"));
    fonts.push_back(font);
  }
  // Sizes are kept where they differ from the default font's.
  const double defaultSize = fonts.empty() ? 0.0 : fonts.front().size;
  std::vector<std::uint32_t> fills;
  for (pugi::xml_node f : childByLocalName(root, "fills").children()) {
    if (localName(f) != "fill") continue;
    const pugi::xml_node pattern = childByLocalName(f, "patternFill");
    // In a solid fill the file keeps the visible colour as the foreground colour. Other patterns
    // are dropped.
    fills.push_back(std::string_view(pattern.attribute("patternType").value()) == "solid"
                        ? readColor(childByLocalName(pattern, "fgColor"))
                        : kNoColor);
  }
  struct Border {
    BorderWeight left, right, top, bottom;
  };
  std::vector<Border> borders;
  for (pugi::xml_node b : childByLocalName(root, "borders").children()) {
    if (localName(b) != "border") continue;
    auto side = [&](const char* name) { return readBorderStyle(childByLocalName(b, name).attribute("style").value()); };
    borders.push_back({side("left"), side("right"), side("top"), side("bottom")});
  }
  std::vector<CellFormat> out;
  for (pugi::xml_node x : childByLocalName(root, "cellXfs").children()) {
    if (localName(x) != "xf") continue;
    CellFormat f;
    if (const auto n = numberFormats.find(x.attribute("numFmtId").as_uint()); n != numberFormats.end())
      f.numberFormat = n->second;
    // An index beyond the list leaves the defaults in place; fills and borders below are treated
    // alike.
    if (const unsigned i = x.attribute("fontId").as_uint(); i < fonts.size()) {
      f.bold = fonts[i].bold;
      f.fontColor = fonts[i].color;
      if (fonts[i].size > 0.0 && fonts[i].size != defaultSize) f.fontSize = fonts[i].size;
    }
    if (const unsigned i = x.attribute("fillId").as_uint(); i < fills.size()) f.fillColor = fills[i];
    if (const unsigned i = x.attribute("borderId").as_uint(); i < borders.size()) {
      const Border& b = borders[i];
      // Four equal sides go into the single `border` field, so that a format read from a file
      // compares equal to one built with `border` alone.
      if (b.left == b.right && b.left == b.top && b.left == b.bottom) {
        f.border = b.left;
      } else {
        f.borderLeft = b.left;
        f.borderRight = b.right;
        f.borderTop = b.top;
        f.borderBottom = b.bottom;
      }
    }
    if (const pugi::xml_node a = childByLocalName(x, "alignment")) {
      const std::string_view h = a.attribute("horizontal").value(), v = a.attribute("vertical").value();
      f.hAlign = h == "left" ? HAlign::Left : h == "center" ? HAlign::Center : h == "right" ? HAlign::Right : HAlign::General;
      f.vAlign = v == "top" ? VAlign::Top : v == "center" ? VAlign::Center : VAlign::Bottom;
      // 91..180 stand for -1..-90 degrees.
      const int r = a.attribute("textRotation").as_int();
      // The file counts downward angles from 91, so 135 becomes 90 - 135 = -45, while 45 stays 45.
      f.rotation = r > 90 && r <= 180 ? 90 - r : std::clamp(r, 0, 90);
    }
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace

std::optional<Workbook> Workbook::load(const std::filesystem::path& file, std::string* error) {
  // pugixml reads attribute numbers with the C library's strtod.
  kv::ScopedCLocale cNumbers;
  auto fail = [&](std::string why) -> std::optional<Workbook> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Only the XML parts and their relationships hold cells; pictures and other binary parts of
  // the package are never inflated.
  std::vector<ZipEntry> entries;
  std::string why;
  const auto markup = [](const std::string& name) {
    const auto endsWith = [&](std::string_view tail) {
      // The length test guards the subtraction, which would wrap around for a name shorter than
      // the ending.
      return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(".xml") || endsWith(".rels");
  };
  if (!readZip(file, entries, &why, markup)) return fail(why);
  pugi::xml_document wbDoc, relDoc, sstDoc;
  if (!parseXml(entries, "xl/workbook.xml", wbDoc)) return fail("no workbook part");
  // The result is ignored on purpose of the flow below: without relationships no target is found,
  // and the sheets come back with their names but empty.
  parseXml(entries, "xl/_rels/workbook.xml.rels", relDoc);
  std::map<std::string, std::string> targets;
  for (pugi::xml_node r : childByLocalName(relDoc, "Relationships").children())
    targets[r.attribute("Id").value()] = r.attribute("Target").value();
  std::vector<std::string> shared;
  if (parseXml(entries, "xl/sharedStrings.xml", sstDoc))
    for (pugi::xml_node si : childByLocalName(sstDoc, "sst").children())
      if (localName(si) == "si") shared.push_back(stringItemText(si));

  const std::vector<CellFormat> formats = readCellFormats(entries);

  Workbook wb;
  pugi::xml_node sheets = childByLocalName(childByLocalName(wbDoc, "workbook"), "sheets");
  for (pugi::xml_node s : sheets.children()) {
    if (localName(s) != "sheet") continue;
    std::string rid;
    for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute()) {
      std::string_view n = a.name();
      // The prefix of the relationship attribute is the file's own choice, commonly "r:id", so
      // only the ending is compared; "sheetId" doesn't match.
      if (n.size() > 3 && n.substr(n.size() - 3) == ":id") rid = a.value();
    }
    // The reference stays good for this round because no further sheet is added before the next
    // one.
    Worksheet& ws = wb.addSheet(s.attribute("name").value());
    auto t = targets.find(rid);
    pugi::xml_document sheetDoc;
    // A sheet whose part is missing or unreadable, such as a chart sheet's target without a
    // package entry, stays in the workbook as an empty one, keeping names and order.
    if (t == targets.end() || !parseXml(entries, resolveTarget(t->second), sheetDoc)) continue;
    pugi::xml_node root = childByLocalName(sheetDoc, "worksheet");
    for (pugi::xml_node col : childByLocalName(root, "cols").children()) {
      if (localName(col) != "col" || !col.attribute("width")) continue;
      unsigned lo = col.attribute("min").as_uint(), hi = col.attribute("max").as_uint();
      // One element can cover a span of columns up to the sheet's end, so at most 256 of them are
      // taken: min 1 and max 16384 set columns 0 to 255. File columns count from 1; a min of 0
      // sets nothing.
      for (unsigned c = lo; c >= 1 && c <= hi && c <= lo + 255; ++c)
        ws.setStoredColumnWidth(c - 1, col.attribute("width").as_double());
    }
    std::size_t nextRow = 0;
    for (pugi::xml_node row : childByLocalName(root, "sheetData").children()) {
      if (localName(row) != "row") continue;
      // The row number is optional in the file; a row without one follows the row before it. The
      // same goes for cells and `nextCol` below.
      std::size_t r = row.attribute("r") ? row.attribute("r").as_ullong() - 1 : nextRow;
      nextRow = r + 1;
      std::size_t nextCol = 0;
      for (pugi::xml_node c : row.children()) {
        if (localName(c) != "c") continue;
        std::size_t rr = r, cc = nextCol;
        // On a reference that can't be read, `rr` and `cc` keep the running position set just
        // before.
        if (c.attribute("r")) parseCellReference(c.attribute("r").value(), rr, cc);
        nextCol = cc + 1;
        // A styled cell keeps its format, with or without a value.
        if (const unsigned style = c.attribute("s").as_uint(); style > 0 && style < formats.size() &&
                                                                !(formats[style] == CellFormat{}))
          ws.setFormat(rr, cc, formats[style]);
        std::string_view type = c.attribute("t").value();
        // pugixml gives an empty text for a missing element, never null, so `v` can be read
        // without a check.
        const char* v = childByLocalName(c, "v").text().get();
        if (type == "s") {
          std::size_t idx = std::strtoull(v, nullptr, 10);
          if (idx < shared.size()) ws.setText(rr, cc, shared[idx]);
        } else if (type == "inlineStr") {
          ws.setText(rr, cc, stringItemText(childByLocalName(c, "is")));
        } else if (type == "str" || type == "e") {
          ws.setText(rr, cc, v);
        } else if (*v) {
          double d = 0.0;
          std::string_view sv(v);
          std::from_chars(sv.data(), sv.data() + sv.size(), d);
          ws.setNumber(rr, cc, d);
        }
      }
    }
  }
  return wb;
}

}  // namespace kv::office
