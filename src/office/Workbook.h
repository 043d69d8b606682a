#pragma once
// Workbook: a spreadsheet file (.xlsx) as the program's reports and exports need it: named
// sheets of numbers and texts with a few cell formats and column widths. It is held in memory;
// save() writes it through libxlsxwriter, load() reads an existing file's sheets, values, column
// widths and the cell formats this class knows (so a template keeps its look when the program
// writes into it and saves it again).
//
// Rows and columns count from 0 (cell A1 is row 0, column 0).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kv {
class ProgressSink;
}

namespace kv::office {

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Bottom, Top, Center };
// Line weights of cell borders, from Excel's own scale (a weight of 2 is a thin line).
enum class BorderWeight { None, Hairline, Thin, Medium, Thick };

// A colour as 0xRRGGBB; kNoColor leaves the spreadsheet's default (no fill, automatic font).
inline constexpr std::uint32_t kNoColor = 0xFFFFFFFFu;

struct CellFormat {
  bool bold = false;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Bottom;
  BorderWeight border = BorderWeight::None;  // all four sides
  // One side each, drawn instead of `border` where set (a frame around a block of cells).
  BorderWeight borderLeft = BorderWeight::None, borderRight = BorderWeight::None,
               borderTop = BorderWeight::None, borderBottom = BorderWeight::None;
  std::string numberFormat;                  // Excel number format text; empty: General
  std::uint32_t fillColor = kNoColor;        // solid fill
  std::uint32_t fontColor = kNoColor;
  double fontSize = 0.0;                     // points; 0 keeps the default font's size
  int rotation = 0;                          // text rotation in degrees, -90..90
  bool operator==(const CellFormat&) const = default;
  bool operator<(const CellFormat& o) const;
};

using CellValue = std::variant<std::monostate, double, std::string>;

struct Cell {
  CellValue value;
  CellFormat format;
};

class Worksheet {
 public:
  explicit Worksheet(std::string name) : m_name(std::move(name)) {}

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }

  void setNumber(std::size_t row, std::size_t col, double value);
  void setText(std::size_t row, std::size_t col, std::string_view utf8);
  void clear(std::size_t row, std::size_t col);
  void setFormat(std::size_t row, std::size_t col, const CellFormat& format);
  CellFormat& format(std::size_t row, std::size_t col);  // creates an empty cell when needed

  // The cell, or null when nothing was ever put there.
  const Cell* cell(std::size_t row, std::size_t col) const;
  std::optional<double> number(std::size_t row, std::size_t col) const;
  std::string text(std::size_t row, std::size_t col) const;  // numbers give "" here

  // One more than the greatest row and column used; 0 for an empty sheet.
  std::size_t rowCount() const;
  std::size_t columnCount() const;

  // Column width in characters of the default font; unset columns keep the default. A width
  // read from a file is the one the file stores, which includes the cell padding (a width of
  // 17.5 set here is stored as about 18.3).
  void setColumnWidth(std::size_t col, double width);
  // A width as a file stores it (padding included), saved back as the same width: a template's
  // columns keep their widths however often it is loaded and saved.
  void setStoredColumnWidth(std::size_t col, double width);
  std::optional<double> columnWidth(std::size_t col) const;
  const std::map<std::size_t, double>& columnWidths() const { return m_widths; }
  bool isStoredColumnWidth(std::size_t col) const { return m_storedWidths.count(col) != 0; }
  // Fits the width to the longest text or number shown in the column.
  void autoFitColumn(std::size_t col);

  // Fills the sheet from delimited text lines, as a spreadsheet imports a text file: a field
  // that is a number in the form "-1,234.5e3" (point as decimal mark, comma as thousands
  // separator) becomes a number, every other non-empty field a text.
  void importDelimited(const std::vector<std::string>& lines, char separator);

  const std::map<std::pair<std::size_t, std::size_t>, Cell>& cells() const { return m_cells; }

  // A picture (the bytes of a PNG, JPEG, GIF or BMP file) with its top left corner on a cell,
  // at its own size. save() refuses other bytes; load() does not read pictures back.
  struct Picture {
    std::size_t row = 0, col = 0;
    std::string bytes;
  };
  void insertPicture(std::size_t row, std::size_t col, std::string bytes);
  const std::vector<Picture>& pictures() const { return m_pictures; }

  // A chart on the sheet, of the spreadsheet's own chart-type numbers: 74 XY scatter with lines
  // (and markers), 52 stacked columns. Each series takes its values from a range of a sheet of
  // the same workbook and, when it has one, its name from a cell. Position and size in points.
  // save() refuses other kinds, series on sheets the workbook lacks and scatter series without
  // x values; load() does not read charts back.
  struct ChartSeries {
    std::string sheet;
    std::size_t firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
    bool named = false;
    std::size_t nameRow = 0, nameCol = 0;
    // The x values (scatter charts need them) or categories, on the same sheet.
    bool categories = false;
    std::size_t catFirstRow = 0, catFirstCol = 0, catLastRow = 0, catLastCol = 0;
  };
  struct Chart {
    int kind = 74;
    double left = 150, top = 50, width = 600, height = 400;
    std::string title, categoryTitle, valueTitle;
    bool legend = true;
    std::vector<ChartSeries> series;
  };
  void addChart(Chart chart) { m_charts.push_back(std::move(chart)); }
  void clearCharts() { m_charts.clear(); }
  const std::vector<Chart>& charts() const { return m_charts; }

 private:
  std::string m_name;
  std::vector<Picture> m_pictures;
  std::vector<Chart> m_charts;
  std::map<std::pair<std::size_t, std::size_t>, Cell> m_cells;  // (row, col)
  std::map<std::size_t, double> m_widths;
  std::set<std::size_t> m_storedWidths;
};

class Workbook {
 public:
  // Appends a sheet; names must be unique (without regard to case), at most 31 characters and
  // without any of []:*?/\ — save() refuses a workbook that breaks this.
  Worksheet& addSheet(std::string name);
  std::vector<Worksheet>& sheets() { return m_sheets; }
  const std::vector<Worksheet>& sheets() const { return m_sheets; }
  Worksheet* sheet(std::string_view name);
  const Worksheet* sheet(std::string_view name) const;

  // Writes the file through a temporary file beside it; on failure the old file stays and
  // `error` (when given) says why.
  bool save(const std::filesystem::path& file, std::string* error = nullptr) const;
  // Reads sheets, values, column widths and cell formats; nullopt when the file is no readable
  // workbook.
  static std::optional<Workbook> load(const std::filesystem::path& file,
                                      std::string* error = nullptr);

  // Reads the sheets and values of an old binary workbook (.xls, BIFF5 to BIFF8) through
  // libfreexl; dates and times come as numbers. nullopt when the file is no readable .xls, or
  // (with an empty `error`) when the person cancelled the read. The read takes seconds for a
  // full sheet: with `waiting` it runs here and asks that sink for a cancel; without, it is a
  // long wait (LongWait.h), which from the GUI thread runs on a worker behind the progress
  // window.
  static std::optional<Workbook> loadXls(const std::filesystem::path& file,
                                         std::string* error = nullptr,
                                         kv::ProgressSink* waiting = nullptr);

  // "" when the name is usable as a new sheet's name, else the reason.
  std::string checkSheetName(std::string_view name) const;

 private:
  std::vector<Worksheet> m_sheets;
};

// The colour (0xRRGGBB) of an entry 1..56 of the spreadsheet's classic colour index; kNoColor
// for any other index (the automatic colour).
std::uint32_t paletteColor(int colorIndex);

// "A1" for (0, 0); "AB12" for (11, 27).
std::string cellReference(std::size_t row, std::size_t col);
// The reverse; false for a text that is no cell reference.
bool parseCellReference(std::string_view ref, std::size_t& row, std::size_t& col);

}  // namespace kv::office
