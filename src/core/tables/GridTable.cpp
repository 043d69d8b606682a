/*
 * Gives checked, typed access to the cells of one CGrid. Cell setters turn their value into text
 * and pass it to setText, which sets the alignment, stores the text and updates the in-cell
 * control; the getters parse that text again, so a number or check mark exists only as cell text.
 * Whole-column operations check the column once, then walk the rows from the first non-fixed one.
 * The grid pointer is used without a null test, so the constructor or AttachGrid has to supply a
 * grid first. XML work is handed to the grid, and the file versions put the configuration header
 * around it.
 */
#include "core/tables/GridTable.h"

#include <algorithm>
#include <cstdlib>

#include "core/general/ConfigXml.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/CLocale.h"

namespace {

// These bits are cleared before a new alignment is set. DT_LEFT is zero, so a cell with neither
// bit is left-aligned.
constexpr unsigned kAlignMask = DT_CENTER | DT_RIGHT;

}  // namespace

bool ParseTableNumber(std::string_view text, double& value) {
  value = 0.0;
  // Both signs are counted over the whole text, also behind the number: "3,5" counts one and goes
  // on, "1.234,5" counts two and is refused, and so is "1.5 mm.".
  const auto commas = std::count(text.begin(), text.end(), ',');
  const auto points = std::count(text.begin(), text.end(), '.');
  if (commas + points > 1) return false;
  // The copy supplies the terminating null that strtod-style reading needs, and lets a comma
  // become a point. For "3,5 mm" the read stops after three characters and gives 3.5.
  std::string s(text);
  std::replace(s.begin(), s.end(), ',', '.');
  const char* begin = s.c_str();
  char* end = nullptr;
  const double v = kv::strtodC(begin, &end);
  if (end == begin) return false;
  // strtod also reads "inf", "nan" and hexadecimal forms, which nobody types into a table.
  const std::string_view used(begin, static_cast<std::size_t>(end - begin));
  // Only the characters the number used are searched, so "5 min" still reads as 5 while "0x1F" and
  // "inf" are refused. The output is assigned after this test and therefore keeps its 0 on
  // refusal.
  if (used.find_first_of("iInNxX") != std::string_view::npos) return false;
  value = v;
  return true;
}

void CGridTable::InitGrid(int rows, int columns, int fixedRows, int fixedColumns) {
  SetupDefaults();
  // Each pair is judged alone: with 1 row, 2 fixed rows, 4 columns and 1 fixed column, the row
  // counts stay as they were and the columns are still set.
  if (rows >= fixedRows) {
    m_table->SetRowCount(rows);
    m_table->SetFixedRowCount(fixedRows);
  }
  if (columns >= fixedColumns) {
    m_table->SetColumnCount(columns);
    m_table->SetFixedColumnCount(fixedColumns);
  }
  // Runs last because it walks the cells that the new counts have just created and asks which of
  // them are fixed.
  FormatFixedCells();
}

void CGridTable::SetupDefaults() {
  CGrid& g = *m_table;
  g.SetEditAble(true);
  g.SetListMode(false);
  g.SetDragAndDrop(true);
  g.SetTextBkColor(kTableBkColour);
  g.SetGridLines(3);
  g.SetHeaderSort(false);
  g.SetSingleRowSelection(false);
  g.ResetSelectedRange();
  g.SetFocusCell(-1, -1);
  g.SetSelectable(true);
  g.ResetSelectedRange();
  g.SetFocusCell(-1, -1);
  g.SetRowResize(true);
  g.SetColumnResize(true);
  Repaint();
}

void CGridTable::FormatFixedCells() {
  CGrid& g = *m_table;
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (int c = 0; c < g.GetColumnCount(); ++c) {
      // The corner cell is treated as a heading even when the grid has no fixed rows or columns.
      if (!(r == 0 && c == 0) && !g.IsCellFixed(r, c)) continue;
      // The bit is added to the present state, so the cell's other state bits survive.
      g.SetItemState(r, c, g.GetItemState(r, c) | CGridCell::kReadOnly);
      CGridFont font = g.GetItemFont(r, c);
      if (font.italic) {
        font.italic = false;
        g.SetItemFont(r, c, font);
      }
    }
  // The factor applies to the current height, so repeated calls compound: 20 becomes 30, then 45.
  // The integer division rounds down, 21 giving 31.
  if (g.GetRowCount() > 0) g.SetRowHeight(0, g.GetRowHeight(0) * 3 / 2);
  Repaint();
}

void CGridTable::UpdateCellControls() { m_table->PositionCellControls(); }

bool CGridTable::SetRows(int rows, int fixedRows) {
  if (rows < fixedRows) return false;
  m_table->SetRowCount(rows);
  m_table->SetFixedRowCount(fixedRows);
  return true;
}

bool CGridTable::SetColumns(int columns, int fixedColumns) {
  if (columns < fixedColumns) return false;
  m_table->SetColumnCount(columns);
  m_table->SetFixedColumnCount(fixedColumns);
  return true;
}

bool CGridTable::setText(int row, int column, std::string_view text, bool rightAligned) {
  CGrid& g = *m_table;
  if (!g.IsValid(row, column)) return false;
  // Other format bits, such as vertical centring, are carried over; only the horizontal alignment
  // is replaced.
  unsigned format = g.GetItemFormat(row, column) & ~kAlignMask;
  if (rightAligned) format |= DT_RIGHT;
  g.SetItemFormat(row, column, format);
  g.SetItemText(row, column, text);
  // An in-cell control holds its own copy of what it shows, so it is told the new text as well as
  // the cell.
  g.SyncCellControl(row, column, text);
  return true;
}

bool CGridTable::SetItemText(int row, int column, std::string_view text) {
  return setText(row, column, text, false);
}

std::string CGridTable::GetItemText(int row, int column) const {
  return m_table->IsValid(row, column) ? m_table->GetItemText(row, column) : std::string();
}

long CGridTable::GetItemLong(int row, int column) const {
  return static_cast<long>(kv::parseInt(GetItemText(row, column)));
}

bool CGridTable::GetItemNumber(int row, int column, double& value) const {
  return ParseTableNumber(GetItemText(row, column), value);
}

double CGridTable::GetItemDouble(int row, int column) const {
  double value = 0.0;
  // The result flag can be ignored here because ParseTableNumber sets the value to 0 before it
  // tests anything.
  GetItemNumber(row, column, value);
  return value;
}

bool CGridTable::SetItemDouble(int row, int column, double value, const char* format) {
  return setText(row, column, kv::format(format, value), true);
}

bool CGridTable::SetItemInt(int row, int column, int value, const char* format) {
  return setText(row, column, kv::format(format, value), true);
}

bool CGridTable::SetItemLong(int row, int column, long value, const char* format) {
  // The formatting is done by SetItemInt on an int, so the format string needs an int conversion
  // such as %i.
  return SetItemInt(row, column, static_cast<int>(value), format);
}

bool CGridTable::SetItemCheck(int row, int column, bool checked) {
  // GetItemCheck compares with this same word, so the two must change together.
  return setText(row, column, checked ? "TRUE" : "FALSE", false);
}

bool CGridTable::GetItemCheck(int row, int column) const {
  return kv::iequals(GetItemText(row, column), "TRUE");
}

CGridCellControl* CGridTable::GetCellControl(int row, int column) const {
  return m_table->GetCellControl(row, column);
}

bool CGridTable::SetColumnText(int column, std::string_view text) {
  if (!validColumn(column)) return false;
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) setText(r, column, text, false);
  return true;
}

bool CGridTable::SetColumnDouble(int column, double value, const char* format) {
  if (!validColumn(column)) return false;
  // The value is formatted once, before the loop, and each row receives the same text.
  const std::string text = kv::format(format, value);
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) setText(r, column, text, true);
  return true;
}

bool CGridTable::SetColumnInt(int column, int value, const char* format) {
  if (!validColumn(column)) return false;
  const std::string text = kv::format(format, value);
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) setText(r, column, text, true);
  return true;
}

bool CGridTable::SetColumnCheck(int column, bool checked) {
  return SetColumnText(column, checked ? "TRUE" : "FALSE");
}

bool CGridTable::SetColumnEditable(int column, bool editable) {
  if (!validColumn(column)) return false;
  CGrid& g = *m_table;
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) {
    const unsigned state = g.GetItemState(r, column);
    // Only the read-only bit changes; the background stays, unlike in SetRangeEditable.
    g.SetItemState(r, column, editable ? state & ~CGridCell::kReadOnly : state | CGridCell::kReadOnly);
  }
  return true;
}

bool CGridTable::SetColumnBkColor(int column, GridColour colour) {
  if (!validColumn(column)) return false;
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) m_table->SetItemBkColour(r, column, colour);
  return true;
}

bool CGridTable::SetRangeEditable(int row1, int column1, int row2, int column2, bool editable) {
  CGrid& g = *m_table;
  // Both corners have to be valid before a cell is touched, so a range partly outside the grid
  // changes nothing. Corners (3,2) and (1,4) cover rows 1 to 3 and columns 2 to 4, nine cells.
  if (!g.IsValid(row1, column1) || !g.IsValid(row2, column2)) return false;
  for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r)
    for (int c = std::min(column1, column2); c <= std::max(column1, column2); ++c) {
      const unsigned state = g.GetItemState(r, c);
      if (editable) {
        g.SetItemState(r, c, state & ~CGridCell::kReadOnly);
        // Making a cell editable again puts back the default colour, not the one it had before, so
        // a colour set through SetColumnBkColor is lost.
        g.SetItemBkColour(r, c, kGridDefaultColour);
      } else {
        g.SetItemState(r, c, state | CGridCell::kReadOnly);
        g.SetItemBkColour(r, c, kReadOnlyBkColour);
      }
    }
  Repaint();
  return true;
}

bool CGridTable::SetRowType(int row, int type) {
  CGrid& g = *m_table;
  if (row < 0 || row >= GetRowCount()) return false;
  for (int c = GetFixedColumnCount(); c < GetColumnCount(); ++c) g.SetCellType(row, c, type, false);
  // The list types form one contiguous range of constants, which this test relies on. Controls are
  // positioned once, after the whole row has its type, instead of per cell.
  if (type >= kCellList && type <= kCellListText) g.PositionCellControls();
  return true;
}

bool CGridTable::SetColumnType(int column, int type) {
  CGrid& g = *m_table;
  if (!validColumn(column)) return false;
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) g.SetCellType(r, column, type, false);
  if (type >= kCellList && type <= kCellListText) g.PositionCellControls();
  return true;
}

bool CGridTable::AddColumnListItem(int column, std::string_view text) {
  if (!validColumn(column)) return false;
  bool ok = true;
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) {
    CGridCellControl* control = m_table->GetCellControl(r, column);
    // A cell without a control is passed over and does not affect the result; only a control of
    // another kind makes it false.
    if (!control) continue;
    if (control->IsCombo())
      control->AddString(text);
    else
      ok = false;
  }
  return ok;
}

std::string CGridTable::GetListItemText(int row, int column, int index) const {
  CGridCellControl* control = m_table->GetCellControl(row, column);
  // The empty list is ruled out first, which makes entry 0 a valid fallback below: with three
  // entries, index 7 gives entry 0.
  if (!control || !control->IsCombo() || control->GetCount() == 0) return {};
  if (index < 0 || index >= control->GetCount()) index = 0;
  return control->GetLBText(index);
}

bool CGridTable::ResetColumnList(int column) {
  if (!validColumn(column)) return false;
  bool ok = true;
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) {
    CGridCellControl* control = m_table->GetCellControl(r, column);
    if (!control) continue;
    if (!control->IsCombo()) {
      ok = false;
      continue;
    }
    // The shown text is taken before the list is emptied and written back afterwards, because
    // emptying a combo box also clears its edit text.
    const std::string shown = control->GetWindowText();
    control->ResetContent();
    control->SetWindowText(shown);
  }
  return ok;
}

bool CGridTable::SaveXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name) const {
  return m_table->SaveGridXml(document, parent, name);
}

bool CGridTable::LoadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name) {
  return m_table->LoadGridXml(document, parent, name);
}

bool CGridTable::SaveXmlFile(const std::string& path, std::string_view name) const {
  CXXMLFile document;
  CXXMLFile::CElement* module = WriteConfigXmlHeader(&document);
  if (!module) return false;
  // The name is used twice: for this element under the header, and again for the grid stored
  // inside it. LoadXmlFile looks it up in the same two steps.
  CXXMLFile::CElement* child = document.AddElement(module, name);
  if (!SaveXml(document, child, name)) return false;
  return SaveConfigXml(&document, CFilename(path), nullptr);
}

bool CGridTable::LoadXmlFile(const std::string& path, std::string_view name) {
  CXXMLFile document;
  if (!LoadConfigXml(&document, CFilename(path), nullptr)) return false;
  CXXMLFile::CElement* element = CheckConfigXmlHeader(&document, name, nullptr);
  if (!element) return false;
  return LoadXml(document, element, name);
}
