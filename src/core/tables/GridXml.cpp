/*
 * Stores a grid as an XML subtree or as comma-separated text and reads both back. In XML, position
 * is the index: the n-th Column, Row or Cell element belongs to the n-th column, row or cell, so
 * the writer emits one for each, even when empty. Both loaders compare the requested size with
 * what the input really contains before they resize or clear the grid. Comma-separated text
 * travels through FormatCsvLine and ParseCsvText as UTF-8 and is converted to and from code page
 * 1252 at the file boundary. The CGrid members at the end of each part forward to the free
 * functions.
 */
#include "core/tables/GridXml.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/tables/Grid.h"
#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

using Element = CXXMLFile::CElement;

// A number read as a floating-point value and truncated toward zero; out of range or not a
// number gives the bound or 0.
long long truncated(double v) {
  if (std::isnan(v)) return 0;
  // The bounds lie just inside the long long range, about 9.22e18, because casting a double
  // outside that range is undefined. Within them 2.9 becomes 2 and -2.9 becomes -2.
  if (v >= 9.0e18) return LLONG_MAX;
  if (v <= -9.0e18) return LLONG_MIN;
  return static_cast<long long>(v);
}

int truncatedInt(double v) {
  const long long t = truncated(v);
  // Clamps instead of wrapping: 3e9 gives INT_MAX, where a plain narrowing would give a negative
  // number.
  return t > INT_MAX ? INT_MAX : (t < INT_MIN ? INT_MIN : static_cast<int>(t));
}

// The State value: hexadecimal, a leading "0x" accepted, all 32 bits kept.
unsigned hexValue(const std::string& text) {
  if (text.empty()) return 0;
  // A 64-bit read is used because a 32-bit signed one would stop at 0x7FFFFFFF and lose the top
  // bit of a value like 0x80000001. Text without leading hexadecimal digits gives 0.
  return static_cast<unsigned>(std::strtoull(text.c_str(), nullptr, 16) & 0xFFFFFFFFull);
}

// The n-th child elements of a name, in document order, without searching from the start for
// each (grids have many rows).
std::vector<Element*> childrenNamed(Element* parent, std::string_view name) {
  std::vector<Element*> out;
  // The type is tested before the cast, since children may also hold parts that are not elements.
  // The result points into the document's tree and copies nothing.
  for (CXXMLFile::CElementPart* child : parent->children)
    if (child->type == CXXMLFile::kElement && child->name == name) out.push_back(static_cast<Element*>(child));
  return out;
}

void reportOpenError(const std::string& path) {
  kv::userReport().show(path + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
}

}  // namespace

bool SaveGridXml(const CGrid& grid, CXXMLFile& doc, CXXMLFile::CElementPart* parent, std::string_view name) {
  if (!parent) return false;
  // LoadGridXml asks for the same name and the same type word "Grid", so both have to match for a
  // saved grid to be found.
  Element* root = doc.AddTypedElement(parent, name, "Grid");
  if (!root) return false;
  Element* general = doc.AddElement(root, "GeneralProperties");
  doc.SetChildFormatted(general, "NumberOfRows", grid.GetRowCount(), "%i");
  doc.SetChildFormatted(general, "NumberOfColumns", grid.GetColumnCount(), "%i");
  doc.SetChildFormatted(general, "NumberOfFixedRows", grid.GetFixedRowCount(), "%i");
  doc.SetChildFormatted(general, "NumberOfFixedColumns", grid.GetFixedColumnCount(), "%i");
  doc.SetChildNumber(general, "TextColor", grid.GetTextColor(), "0x%08X");
  doc.SetChildNumber(general, "TextBkColor", grid.GetTextBkColor(), "0x%08X");
  doc.SetChildNumber(general, "BkColor", grid.GetBkColor(), "0x%08X");
  doc.SetChildNumber(general, "FixedTextColor", grid.GetFixedTextColor(), "0x%08X");
  doc.SetChildNumber(general, "FixedBkColor", grid.GetFixedBkColor(), "0x%08X");
  doc.SetChildNumber(general, "GridColor", grid.GetGridColor(), "0x%08X");
  doc.SetChildFormatted(general, "EditAble", grid.GetEditAble() ? 1 : 0, "%i");
  doc.SetChildFormatted(general, "ListMode", grid.GetListMode() ? 1 : 0, "%i");
  doc.SetChildFormatted(general, "SingleRowSelection", grid.GetSingleRowSelection() ? 1 : 0, "%i");
  doc.SetChildFormatted(general, "Selectable", grid.GetSelectable() ? 1 : 0, "%i");
  doc.SetChildFormatted(general, "DragAndDrop", grid.GetDragAndDrop() ? 1 : 0, "%i");
  doc.SetChildFormatted(general, "RowResize", grid.GetRowResize() ? 1 : 0, "%i");
  doc.SetChildFormatted(general, "ColumnResize", grid.GetColumnResize() ? 1 : 0, "%i");
  doc.SetChildFormatted(general, "HeaderSort", grid.GetHeaderSort() ? 1 : 0, "%i");
  doc.SetChildFormatted(general, "HandleTabKey", grid.GetHandleTabKey() ? 1 : 0, "%i");
  doc.SetChildFormatted(general, "DoubleBuffering", grid.GetDoubleBuffering() ? 1 : 0, "%i");
  doc.SetChildFormatted(general, "TitleTips", grid.GetTitleTips() ? 1 : 0, "%i");

  Element* cells = doc.AddElement(root, "Cells");
  // All Column elements come before the first Row, and none carries a number; their order alone
  // says which column a width belongs to.
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    doc.SetChildFormatted(doc.AddElement(cells, "Column"), "Width", grid.GetColumnWidth(c), "%i");
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    Element* row = doc.AddElement(cells, "Row");
    doc.SetChildFormatted(row, "Height", grid.GetRowHeight(r), "%i");
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      Element* cell = doc.AddElement(row, "Cell");
      doc.AddTextElement(cell, "Text", grid.GetItemText(r, c));
      doc.AddTextElement(cell, "Type", GridCellTypeName(grid.GetCellType(r, c)));
      doc.AddTextElement(cell, "Parameter", kv::format("%i", grid.GetItemData(r, c)));
      // State is written in hexadecimal and read back by hexValue, while Format is written in
      // decimal and read as a number. Changing the notation on one side needs the same change on
      // the other.
      doc.AddTextElement(cell, "State", kv::format("0x%08X", grid.GetItemState(r, c)));
      doc.AddTextElement(cell, "Format", kv::format("%i", static_cast<int>(grid.GetItemFormat(r, c))));
      doc.AddTextElement(cell, "BackgroundColor", kv::format("0x%08X", grid.GetItemBkColour(r, c)));
      doc.AddTextElement(cell, "ForegroundColor", kv::format("0x%08X", grid.GetItemFgColour(r, c)));
    }
  }
  return true;
}

bool LoadGridXml(CGrid& grid, CXXMLFile& doc, CXXMLFile::CElementPart* parent, std::string_view name) {
  if (!parent) return false;
  Element* root = doc.FindTypedElement(parent, name, "Grid");
  if (!root) return false;
  Element* general = doc.FindChild(root, "GeneralProperties");
  if (!general) return false;
  const long long rows = truncated(doc.GetChildDouble(general, "NumberOfRows"));
  const long long cols = truncated(doc.GetChildDouble(general, "NumberOfColumns"));
  const long long fixedRows = truncated(doc.GetChildDouble(general, "NumberOfFixedRows"));
  const long long fixedCols = truncated(doc.GetChildDouble(general, "NumberOfFixedColumns"));
  // A file is outside input: counts that cannot be a table's are refused before they size one.
  if (rows < 0 || cols < 0 || fixedRows < 0 || fixedCols < 0) return false;
  // Counts the cells that are really present, so a large table that was saved in full may be
  // loaded while a small file with huge counts may not.
  long long cellsInFile = 0;
  if (Element* cells = doc.FindChild(root, "Cells"))
    for (Element* row : childrenNamed(cells, "Row")) cellsInFile += static_cast<long long>(childrenNamed(row, "Cell").size());
  const long long limit = std::max(kMaxGridCellsWithoutCells, cellsInFile);
  // The fixed counts take part because they size the grid too: 2 rows with 1000 fixed rows is
  // judged as 1000.
  const long long allRows = std::max(rows, fixedRows), allCols = std::max(cols, fixedCols);
  // Each side is tested alone before the product is formed. A count of 1e30 arrives here as
  // LLONG_MAX and is refused without reaching the multiplication, which it would overflow.
  if (allRows > limit || allCols > limit || allRows * std::max(allCols, 1LL) > limit) return false;
  // The size has to be in place before the cell loop, which uses IsValid to decide what fits.
  grid.SetRowCount(static_cast<int>(rows));
  grid.SetColumnCount(static_cast<int>(cols));
  grid.SetFixedRowCount(static_cast<int>(fixedRows));
  grid.SetFixedColumnCount(static_cast<int>(fixedCols));

  Element* cells = doc.FindChild(root, "Cells");
  if (!cells) return false;
  const std::vector<Element*> columns = childrenNamed(cells, "Column");
  for (int n = 0; n < static_cast<int>(columns.size()); ++n) {
    const int width = truncatedInt(doc.GetChildDouble(columns[static_cast<std::size_t>(n)], "Width"));
    // A size of 0 or less is ignored, and the column keeps the width the grid gave it.
    if (width > 0) grid.SetColumnWidth(n, width);
  }
  const std::vector<Element*> rowElements = childrenNamed(cells, "Row");
  for (int r = 0; r < static_cast<int>(rowElements.size()); ++r) {
    Element* row = rowElements[static_cast<std::size_t>(r)];
    const int height = truncatedInt(doc.GetChildDouble(row, "Height"));
    if (height > 0 && r < grid.GetRowCount()) grid.SetRowHeight(r, height);
    const std::vector<Element*> cellElements = childrenNamed(row, "Cell");
    for (int c = 0; c < static_cast<int>(cellElements.size()); ++c) {
      Element* cell = cellElements[static_cast<std::size_t>(c)];
      // Surplus elements are skipped: if the counts say 2 columns and a row holds 3 cells, the
      // third is dropped. Cells the file does not list are left as the resizing made them.
      if (!grid.IsValid(r, c)) continue;
      grid.SetCellType(r, c, GridCellTypeFromName(doc.GetChildText(cell, "Type")), false);
      grid.SetItemText(r, c, doc.GetChildText(cell, "Text"));
      grid.SetItemData(r, c, truncatedInt(doc.GetChildDouble(cell, "Parameter")));
      grid.SetItemState(r, c, hexValue(doc.GetChildText(cell, "State")));
      grid.SetItemFormat(r, c, static_cast<unsigned>(truncatedInt(doc.GetChildDouble(cell, "Format"))));
    }
  }
  // Done once at the end, when the sizes, types and texts that the in-cell controls depend on are
  // all set.
  grid.PositionCellControls();
  return true;
}

bool CGrid::SaveGridXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name) const {
  // The leading :: is needed because inside the class the plain name finds the member, which hides
  // the free function.
  return ::SaveGridXml(*this, document, parent, name);
}

bool CGrid::LoadGridXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name) {
  return ::LoadGridXml(*this, document, parent, name);
}

// ---------------------------------------------------------------- comma-separated text

std::string FormatCsvLine(const std::vector<std::string>& values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) line += ',';
    const std::string& v = values[i];
    // Only a value with a comma, a quote or a line break is quoted. The value 5" pipe is written
    // as "5"" pipe", with the inner quote doubled, and ParseCsvText undoes exactly this.
    if (v.find_first_of(",\"\r\n") == std::string::npos) {
      line += v;
      continue;
    }
    line += '"';
    for (char ch : v) {
      if (ch == '"') line += '"';
      line += ch;
    }
    line += '"';
  }
  return line;
}

std::vector<std::vector<std::string>> ParseCsvText(std::string_view text) {
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> line;
  std::string value;
  bool quoted = false;      // inside quotes
  bool lineStarted = false;
  std::size_t i = 0;
  // Closes the current value and then the line, so even a blank line yields one empty value. The
  // clear calls matter because a string or vector that was moved from has unspecified contents.
  auto endLine = [&] {
    line.push_back(std::move(value));
    value.clear();
    lines.push_back(std::move(line));
    line.clear();
    lineStarted = false;
  };
  while (i < text.size()) {
    const char ch = text[i];
    // Inside quotes, commas and line breaks are data; only a quote needs a decision. A doubled one
    // stands for one quote character, and a single one ends the quoted part.
    if (quoted) {
      if (ch == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          value += '"';
          i += 2;
          continue;
        }
        quoted = false;
      } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        value += '\n';  // a line break inside a value is one "\n"
        ++i;
      } else {
        value += ch;
      }
      ++i;
      continue;
    }
    lineStarted = true;
    // A quote opens a quoted part only at the start of a value; in 5" pipe it is an ordinary
    // character. Text after a closing quote is appended, so "ab"c reads as abc.
    if (ch == '"' && value.empty()) {
      quoted = true;
    } else if (ch == ',') {
      line.push_back(std::move(value));
      value.clear();
    } else if (ch == '\n') {
      endLine();
    } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // CR LF is consumed as one line end, the extra step skipping the LF. A CR on its own falls
      // through to the last branch and stays in the value.
      endLine();
      ++i;
    } else {
      value += ch;
    }
    ++i;
  }
  // Handles a last line without a line end. "a," gives two values, the second empty, while "a"
  // followed by a line end adds no further line because endLine has reset lineStarted. An unclosed
  // quote ends with the text.
  if (lineStarted || quoted || !value.empty() || !line.empty()) endLine();
  return lines;
}

bool SaveCommaSeparated(const CGrid& grid, const std::string& path) {
  std::string text;
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    std::vector<std::string> values;
    values.reserve(static_cast<std::size_t>(grid.GetColumnCount()));
    // Fixed rows and columns are written like the others, so row 0 is the line that a later load
    // turns into column headings.
    for (int c = 0; c < grid.GetColumnCount(); ++c) values.push_back(grid.GetItemText(r, c));
    text += FormatCsvLine(values);
    text += '\n';
  }
  // CR LF everywhere, also for line breaks inside quoted values.
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A line feed that already follows a carriage return is left alone, so a cell text containing
    // CR LF does not gain a second CR. The test for i == 0 keeps the look back inside the string.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
    crlf += text[i];
  }
  std::error_code ec;
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // The path is checked before writing, so that a missing folder, a path without a file name or a
  // path naming a folder gets the open error and not the general save message. The error_code
  // overloads report failure without throwing.
  if (target.filename().empty() || !std::filesystem::is_directory(folder, ec) ||
      std::filesystem::is_directory(target, ec)) {
    reportOpenError(path);
    return false;
  }
  if (!kv::writeFileAtomically(std::filesystem::path(path), kv::utf8ToCp1252(crlf))) {
    kv::userReport().show("Unable to save grid list", kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  return true;
}

bool LoadCommaSeparatedText(CGrid& grid, std::string_view bytes) {
  const std::vector<std::vector<std::string>> lines = ParseCsvText(kv::cp1252ToUtf8(bytes));
  // The heading line sets the columns; every further line is a row of them.
  const long long columns = lines.empty() ? 0 : static_cast<long long>(lines[0].size());
  long long values = 0;
  for (const auto& line : lines) values += static_cast<long long>(line.size());
  // Lines times heading columns is the size the grid would take. A heading of 10,000 values above
  // 9,999 lines of one value asks for 100 million cells from 19,999 values. The larger of the
  // fixed limit and the real value count decides, and the old contents are still untouched at this
  // point.
  if (static_cast<long long>(lines.size()) * std::max(columns, 1LL) > std::max(kMaxGridCellsWithoutCells, values))
    return false;
  grid.DeleteAllItems();
  const bool redraw = grid.GetRedraw();
  // Redrawing is switched off while rows are added, and the earlier setting is put back
  // afterwards, so a caller that had already turned it off keeps it off.
  grid.SetRedraw(false);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::vector<std::string>& values = lines[n];
    if (n == 0) {
      for (const std::string& v : values) grid.InsertColumn(v, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      continue;
    }
    // The first value goes in with the row itself, which is why the loop below starts at 1. Values
    // beyond the heading's columns are dropped, and a short line leaves its remaining cells unset.
    const int row = grid.InsertRow(values.empty() ? std::string_view() : std::string_view(values[0]));
    for (std::size_t c = 1; c < values.size() && static_cast<int>(c) < grid.GetColumnCount(); ++c)
      grid.SetItemText(row, static_cast<int>(c), values[c]);
  }
  grid.SetRedraw(redraw, true);
  grid.AutoSizeColumns();
  return true;
}

bool LoadCommaSeparated(CGrid& grid, const std::string& path) {
  // Opened only to learn whether the file can be read at all, which gives that case its own
  // message; the contents are read by readWholeFile after the handle is closed.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    reportOpenError(path);
    return false;
  }
  std::fclose(f);
  std::string bytes;
  // The grid is touched only if the read succeeded, since the second call is skipped otherwise.
  // Either failure shows the same message.
  if (!kv::readWholeFile(std::filesystem::path(path), bytes) || !LoadCommaSeparatedText(grid, bytes)) {
    kv::userReport().show("Unable to load grid data", kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  return true;
}

bool CGrid::SaveCommaSeparated(const std::string& path) const { return ::SaveCommaSeparated(*this, path); }
bool CGrid::LoadCommaSeparated(const std::string& path) { return ::LoadCommaSeparated(*this, path); }
