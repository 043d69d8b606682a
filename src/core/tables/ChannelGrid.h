#pragma once
// CChannelGrid: the model of the channel grid of the channel-selection dialogs, without its
// window. A square cell for every pair of a row (as a rule a channel) and a column (as a rule
// a file); cells are free, selected or unavailable; the selected cells form the selection
// list, kept sorted (by column, then row) or in the order the person chose them. It also
// holds the layout arithmetic over a given text metric, the hit tests of cells and titles,
// the mouse rules (toggle, drag-select, whole rows and columns through their titles) and the
// colour rule of selected cells. The window (CGridChanCtrl in gui/grid) measures, paints and
// feeds it the mouse.
//
// Invariants: every row has one state and one text per column; a cell is listed exactly when
// its state is kSelected; no cell is listed twice.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CChannelGrid {
 public:
  enum CellState : std::uint8_t { kFree = 0, kSelected = 1, kUnavailable = 3 };
  enum TitleLayout : int { kStaircase = 0, kVertical = 1, kSlanted = 2 };
  // Drag states of the left button.
  enum : int { kNoDrag = 0, kDeselecting = 1, kSelecting = 0x8001 };

  // What the layout needs of the fonts.
  struct Metrics {
    int textHeight = 14;       // h of the text font
    int averageCharWidth = 7;  // w of the text font
    int vScrollWidth = 0;      // the system's vertical scroll bar width
    int hScrollHeight = 0;     // the system's horizontal scroll bar height
    std::function<int(const std::string&)> rowTitleWidth;     // text font
    std::function<int(const std::string&)> columnTitleWidth;  // column-title font
  };

  struct Layout {
    int columns = 0, rows = 0;
    int headerHeight = 0;   // T, the top of the cell area
    int titleSpan = 0;
    int rowTitleWidth = 0;  // L, the left edge of the cell area
    int textHeight = 0;
    int cellSize = 0;       // s
    int numberWidth = 0;
    int totalWidth = 0, totalHeight = 0;
    int visibleWidth = 0, visibleHeight = 0;
  };

  struct ScrollBar {
    int max = 0;  // 0: not needed (shown disabled)
    int page = 0;
    int pos = 0;
    bool enabled = false;
  };

  CChannelGrid() = default;
  virtual ~CChannelGrid() = default;

  // Building the table.
  void AddColumn(const std::string& title);
  void AddRow(const std::string& title);
  bool SetCellText(int row, int column, const std::string& text);
  std::string GetCellText(int row, int column) const;
  bool SetColumnTitle(int i, const std::string& text);
  bool SetRowTitle(int i, const std::string& text);
  // Replace the first title equal to `from`; false when there is none.
  bool RenameColumn(const std::string& from, const std::string& to);
  bool RenameRow(const std::string& from, const std::string& to);
  // Remove a column or row with its titles, cell states and cell texts; its entries leave the
  // selection list (each telling `selectionChanged`) and the entries behind it move up, so
  // the list keeps naming the same cells. False when there is no such column or row.
  bool DeleteColumn(int i);
  bool DeleteColumnByTitle(const std::string& title);
  bool DeleteRow(int i);
  bool DeleteRowByTitle(const std::string& title);
  // A demonstration table: with `sampleTitles` eleven fixed row titles (an empty one and ten
  // team names), else the rows "Channel_1" … "Channel_<n>"; then the columns "File#1 " and
  // "File#2".
  void FillSampleData(bool sampleTitles, int n);

  // The stored form: font name and height, the titles and the cell states (little-endian,
  // texts with the archive's length prefix). Cell texts and the selection list are not part
  // of it; loading rebuilds empty texts and the list from the states (sorted by column, then
  // row). A malformed or truncated form leaves the grid, font name and height unchanged.
  std::string Serialize(const std::string& fontName, int fontHeight) const;
  bool Load(std::string_view bytes, std::string& fontName, int& fontHeight);

  const std::vector<std::string>& ColumnTitles() const { return m_columnTitles; }
  const std::vector<std::string>& RowTitles() const { return m_rowTitles; }
  int GetColumnCount() const { return static_cast<int>(m_columnTitles.size()); }
  int GetRowCount() const { return static_cast<int>(m_rowTitles.size()); }
  // The title shown for column i: "* title *" for the marked column when there are several.
  std::string ShownColumnTitle(int i) const;
  // Marks the column and renames every row after its cell in that column (the text before
  // the first line feed, else before the first " - ", else the whole text).
  void ShowColumnNames(int column);

  // Cells and selection.
  void SelectCell(int row, int column);
  void DeselectCell(int row, int column);
  void DisableCell(int row, int column);
  // 1 became selected, 0 became free, -1 outside.
  int ToggleCell(int row, int column);
  bool IsSelected(int row, int column) const { return stateOf(row, column) == kSelected; }
  bool IsFree(int row, int column) const { return inside(row, column) && stateOf(row, column) == kFree; }
  bool IsUnavailable(int row, int column) const { return stateOf(row, column) == kUnavailable; }
  int CountSelected() const;
  // The selection list: entry i is the cell (rows[i], columns[i]).
  const std::vector<unsigned>& GetSelectedRows() const { return m_selRows; }
  const std::vector<unsigned>& GetSelectedColumns() const { return m_selColumns; }
  // Empties the selection list, freeing its cells.
  void ClearSelectionList();
  // 1-based place of the cell in the selection list; 0 when not listed.
  int SelectionPosition(int row, int column) const;
  // The palette entry of the cell listed at 1-based place n.
  int PaletteIndexOf(int n) const;

  // Settings the owner writes before the grid is shown.
  bool Ordered = false;       // the list keeps the order of choosing; else sorted
  bool FixedTitles = true;    // titles stay while the cells scroll
  int TitleLayoutKind = kStaircase;
  bool RowNumbers = true;
  std::string DocClass;       // "CMatrixPlot" shades the diagonal and every tenth row/column
  int ColourOffset = 0;
  bool Notify = false;        // tell `selectionChanged` when the list changes
  // The earlier form of the grid: colours without offset, every sorted insertion and every
  // removal notifies whatever Notify says, and a right click shows a column's cell names.
  bool EarlierForm = false;
  std::function<void()> selectionChanged;

  // Layout and scrolling.
  void ComputeLayout(const Metrics& metrics, int clientWidth, int clientHeight);
  // Scroll bars for the client size; every update scrolls back to the start.
  void UpdateScrollBars(int clientWidth, int clientHeight);
  const Layout& GetLayout() const { return m_layout; }
  const ScrollBar& HScroll() const { return m_h; }
  const ScrollBar& VScroll() const { return m_v; }
  void SetScrollPos(bool vertical, int pos);
  // The top-left corner of a cell in client coordinates (scroll positions applied).
  std::pair<int, int> CellOrigin(int row, int column) const;

  // Hit tests in client coordinates: (column, row) or -1 each; column or -1; row or -1.
  std::pair<int, int> HitTestCell(int x, int y) const;
  int HitTestColumnTitle(int x, int y) const;
  int HitTestRowTitle(int x, int y) const;
  // The tip of the cell under the point: its text up to the first line feed; empty when it
  // has none or the point is on no cell.
  std::string GetCellTipText(int x, int y) const;
  // The information line for the point: the cell's text with every line feed shown as
  // "   @   "; empty outside the cells.
  std::string InfoTextAt(int x, int y) const;

  // Mouse rules.
  void OnLButtonDown(int x, int y);
  // `leftDown`: the button is held. Returns the information text for the point.
  std::string OnMouseMove(int x, int y, bool leftDown);
  void OnLButtonUp() { m_drag = kNoDrag; }
  // Only the earlier form acts on it; true when the row titles changed.
  bool OnRButtonDown(int x, int y);
  int DragState() const { return m_drag; }
  const std::string& InfoText() const { return m_info; }
  int MarkedColumn() const { return m_markedColumn; }

 private:
  bool inside(int row, int column) const {
    return row >= 0 && column >= 0 && row < GetRowCount() && column < GetColumnCount();
  }
  int stateOf(int row, int column) const;
  void addToSelection(int row, int column);
  void removeFromSelection(int row, int column);
  void notifyChanged();
  // Selects every available cell of the set when one of them is free, else frees them all.
  void toggleAll(const std::vector<std::pair<int, int>>& cells);
  // Drops the listed cells of one row or column and renumbers those behind it.
  void dropFromSelection(bool row, unsigned index);

  std::vector<std::string> m_columnTitles, m_rowTitles;
  std::vector<std::vector<std::uint8_t>> m_states;
  std::vector<std::vector<std::string>> m_texts;
  std::vector<unsigned> m_selRows, m_selColumns;
  Layout m_layout;
  ScrollBar m_h, m_v;
  int m_markedColumn = -1;
  int m_drag = kNoDrag;
  std::string m_info;
};
