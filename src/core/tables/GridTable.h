#pragma once
// CGridTable: typed access to a grid by row and column, the defaults the program's embedded
// tables start from, and the whole-column and range operations the owning dialogs use. The
// window that embeds a table (CGridDlg in gui/grid) is this over its GridWidget, so every rule
// here runs in tests on a plain CGrid.
//
// Rows and columns count from 0 and include the fixed (heading) rows and columns. An invalid
// row or column makes an operation return false, 0 or an empty text and change nothing.
#include <string>
#include <string_view>

#include "core/tables/Grid.h"

class CGridTable {
 public:
  // Background of the cells of an embedded table (light yellow) and of a range made read-only.
  static constexpr GridColour kTableBkColour = 0xC0FFFFu;
  static constexpr GridColour kReadOnlyBkColour = 0xE1E1E1u;

  explicit CGridTable(CGrid* grid = nullptr) : m_table(grid) {}
  virtual ~CGridTable() = default;
  CGridTable(const CGridTable&) = delete;
  CGridTable& operator=(const CGridTable&) = delete;

  void AttachGrid(CGrid& grid) { m_table = &grid; }
  CGrid& GetGrid() const { return *m_table; }

  // Structure. InitGrid applies the defaults, then each (count, fixed count) pair only when
  // count >= fixed count, then formats the heading cells.
  void InitGrid(int rows, int columns, int fixedRows, int fixedColumns);
  void SetupDefaults();
  // Heading cells read-only and upright; row 0 one and a half times its height.
  void FormatFixedCells();
  void UpdateCellControls();
  bool SetRows(int rows, int fixedRows);
  bool SetColumns(int columns, int fixedColumns);
  int GetRowCount() const { return m_table->GetRowCount(); }
  int GetColumnCount() const { return m_table->GetColumnCount(); }
  int GetFixedRowCount() const { return m_table->GetFixedRowCount(); }
  int GetFixedColumnCount() const { return m_table->GetFixedColumnCount(); }
  int GetDataRowCount() const { return GetRowCount() - GetFixedRowCount(); }
  int GetDataColumnCount() const { return GetColumnCount() - GetFixedColumnCount(); }

  // Cell values. Text setters left-align, number setters right-align; each keeps an in-cell
  // control showing the new value.
  bool SetItemText(int row, int column, std::string_view text);
  std::string GetItemText(int row, int column) const;
  // The leading base-10 integer of the text; 0 when none.
  long GetItemLong(int row, int column) const;
  // The cell's number (see ParseTableNumber); 0 when the text is not a number.
  double GetItemDouble(int row, int column) const;
  // The same, telling whether the text was a number.
  bool GetItemNumber(int row, int column, double& value) const;
  bool SetItemDouble(int row, int column, double value, const char* format);
  bool SetItemInt(int row, int column, int value, const char* format);
  bool SetItemLong(int row, int column, long value, const char* format);
  bool SetItemCheck(int row, int column, bool checked);
  // True when the text is "TRUE" in any letter case.
  bool GetItemCheck(int row, int column) const;
  CGridCellControl* GetCellControl(int row, int column) const;

  // Whole columns (their non-fixed rows) and ranges.
  bool SetColumnText(int column, std::string_view text);
  bool SetColumnDouble(int column, double value, const char* format);
  bool SetColumnInt(int column, int value, const char* format);
  bool SetColumnCheck(int column, bool checked);
  bool SetColumnEditable(int column, bool editable);
  bool SetColumnBkColor(int column, GridColour colour);
  // Corners in either order; not editable also greys the cells.
  bool SetRangeEditable(int row1, int column1, int row2, int column2, bool editable);
  bool SetRowType(int row, int type);
  bool SetColumnType(int column, int type);
  // Appends the entry to every drop-down of the column; false when a control of the column is
  // not a drop-down (the other cells are still served).
  bool AddColumnListItem(int column, std::string_view text);
  // Entry `index` of the cell's drop-down; entry 0 for an index out of range; empty without one.
  std::string GetListItemText(int row, int column, int index) const;
  // Empties every drop-down of the column, keeping the text each shows.
  bool ResetColumnList(int column);

  // The grid as an XML subtree, or as a configuration file of its own.
  bool SaveXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name) const;
  bool LoadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name);
  bool SaveXmlFile(const std::string& path, std::string_view name) const;
  bool LoadXmlFile(const std::string& path, std::string_view name);

 protected:
  // Shows a change that touched many cells; the window that shows the grid repaints it.
  virtual void Repaint() {}

 private:
  bool setText(int row, int column, std::string_view text, bool rightAligned);
  bool validColumn(int column) const { return column >= 0 && column < GetColumnCount(); }

  CGrid* m_table;
};

// A number as a person types it into a table: one decimal comma or one decimal point, read as
// the C runtime reads the leading number. A text with both a comma and a point, or with more
// than one of them, is not a number ("1.234,5", "1,234,5", "1.2.3"): a thousands separator must
// not silently become a decimal point. False, with value 0, for such a text and for a text
// that does not start with a number ("abc", ""); otherwise true with the leading number.
bool ParseTableNumber(std::string_view text, double& value);
