#pragma once
// CGrid: the program's table control without its window. A rectangular array of cells with
// fixed heading rows at the top and fixed heading columns at the left; selection, focus cell,
// sizes and their fitting, sorting, the keyboard table, the clipboard text, fill, drag and drop
// targets, in-cell controls, the geometry of the client area with its scroll bars, and the grid
// files (XML and comma-separated).
//
// The window that shows a grid (gui/grid GridWidget) derives from it and answers the protected
// window operations: repainting, scroll bars, text measuring, the clipboard, the in-place
// editor and the owner's notifications. A grid without a window works the same and simply
// draws and measures nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/general/XXMLFile.h"
#include "core/tables/GridCell.h"
#include "core/tables/GridGeometry.h"

// What the grid tells its owner, with the cell concerned.
enum GridNotifyCode : int {
  kGridFocusLeaving = -100,   // the focus left the cell (FocusCell already holds the new one)
  kGridFocusArrived = -101,   // the focus arrived at the cell
  kGridBeginEdit = -105,      // the cell is about to be edited (also by cut and paste)
  kGridEndEdit = -106,        // editing of the cell ended (also after cut and paste)
  kGridBeginDrag = -109,      // a drag of the selection starts (first row and column of it)
  kGridContextMenu = 123,     // right click while the menu goes to the owner (no cell)
  kGridDoubleClick = -130,    // a double click (the focus cell, also (-1, -1))
  kGridCellModified = 0x300,  // the cell was marked modified
};

// Keys, with the numbers of the old virtual-key codes (the in-cell controls and the editor
// report the key that ended editing in these numbers).
namespace GridKey {
constexpr int kLButton = 0x01;
constexpr int kBack = 0x08;
constexpr int kTab = 0x09;
constexpr int kReturn = 0x0D;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kPrior = 0x21;  // Page Up
constexpr int kNext = 0x22;   // Page Down
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kDelete = 0x2E;
// Letters are their capitals, 'A' .. 'Z'.

// The keys that end editing and move on to another cell.
inline bool IsNavigation(int key) {
  return key == kTab || key == kReturn || (key >= kPrior && key <= kDown);
}
}  // namespace GridKey

// Modifier keys held with a key or a mouse event.
enum GridModifier : unsigned { kGridShift = 0x1, kGridControl = 0x2 };

// Text alignment of the in-place editor.
enum GridEditStyle : unsigned { ES_LEFT = 0, ES_CENTER = 1, ES_RIGHT = 2 };

// Commands of the grid (the numbers of the edit commands and the context menu).
enum GridCommand : int {
  kGridCmdCopy = 57634,
  kGridCmdCut = 57635,
  kGridCmdPaste = 57637,
  kGridCmdSelectAll = 57642,
  kGridCmdFillDown = 33130,
  kGridCmdFillRight = 33273,
};

// Drag-and-drop effects.
enum GridDropEffect : int { kDropNone = 0, kDropCopy = 1, kDropMove = 2 };

// The font's measures that set the margin and the default sizes.
struct CGridFontMetrics {
  int spaceWidth = 0;        // width of " "
  int height = 0;            // character cell height
  int externalLeading = 0;
  int averageCharWidth = 0;
};

// The system colours a grid takes its default colours from.
struct CGridSystemColours {
  GridColour windowText = 0x000000;
  GridColour window = 0xFFFFFF;
  GridColour btnFace = 0xF0F0F0;
  GridColour btnShadow = 0xA0A0A0;
};

class CGrid {
 public:
  // The mouse state machine of the window.
  enum MouseMode : int {
    kMouseNone = 0,
    kMouseSelectAll = 1,
    kMouseSelectColumns = 2,
    kMouseSelectRows = 3,
    kMouseSelectCells = 4,
    kMouseOverRowDivide = 6,
    kMouseSizingRow = 7,
    kMouseOverColDivide = 8,
    kMouseSizingCol = 9,
    kMousePrepareEdit = 10,
    kMousePrepareDrag = 11,
    kMouseDragging = 12,
  };
  // GetNextItem: which way to look.
  enum : unsigned { kNextAbove = 0x100, kNextBelow = 0x200, kNextToLeft = 0x400, kNextToRight = 0x800 };
  // The in-place editor's control id.
  static constexpr int kInPlaceEditId = 8;

  explicit CGrid(int rows = 0, int columns = 0, int fixedRows = 0, int fixedColumns = 0,
                 const CGridSystemColours& colours = CGridSystemColours());
  virtual ~CGrid();
  CGrid(const CGrid&) = delete;
  CGrid& operator=(const CGrid&) = delete;

  // ------------------------------------------------------------------ properties
  GridColour GetTextColor() const { return m_textColor; }
  void SetTextColor(GridColour c) { m_textColor = c; }
  GridColour GetTextBkColor() const { return m_textBkColor; }
  void SetTextBkColor(GridColour c) { m_textBkColor = c; }
  GridColour GetBkColor() const { return m_bkColor; }
  void SetBkColor(GridColour c) { m_bkColor = c; }
  GridColour GetFixedTextColor() const { return m_fixedTextColor; }
  void SetFixedTextColor(GridColour c) { m_fixedTextColor = c; }
  GridColour GetFixedBkColor() const { return m_fixedBkColor; }
  void SetFixedBkColor(GridColour c) { m_fixedBkColor = c; }
  GridColour GetGridColor() const { return m_gridColor; }
  void SetGridColor(GridColour c) { m_gridColor = c; }
  const CGridSystemColours& GetSystemColours() const { return m_sys; }
  // The system colours changed: every grid colour that still is the system colour it was
  // taken from follows; colours the program set itself stay.
  void OnSysColorChange(const CGridSystemColours& colours);

  // 0 no grid lines, 1 horizontal only, 2 vertical only, 3 both.
  int GetGridLines() const { return m_gridLines; }
  void SetGridLines(int lines) { m_gridLines = lines; }
  bool GetEditAble() const { return m_editAble; }
  void SetEditAble(bool b) { m_editAble = b; }
  bool GetDragAndDrop() const { return m_dragAndDrop; }
  void SetDragAndDrop(bool b) { m_dragAndDrop = b; }
  bool GetListMode() const { return m_listMode; }
  void SetListMode(bool b) { m_listMode = b; }
  bool GetSingleRowSelection() const { return m_singleRowSelection; }
  void SetSingleRowSelection(bool b) { m_singleRowSelection = b; }
  bool GetSelectable() const { return m_selectable; }
  void SetSelectable(bool b) { m_selectable = b; }
  bool GetHeaderSort() const { return m_headerSort; }
  void SetHeaderSort(bool b) { m_headerSort = b; }
  bool GetHandleTabKey() const { return m_handleTabKey; }
  void SetHandleTabKey(bool b) { m_handleTabKey = b; }
  bool GetDoubleBuffering() const { return m_doubleBuffering; }
  void SetDoubleBuffering(bool b) { m_doubleBuffering = b; }
  bool GetTitleTips() const { return m_titleTips; }
  void SetTitleTips(bool b) { m_titleTips = b; }
  bool GetContextMenuToParent() const { return m_contextMenuToParent; }
  void SetContextMenuToParent(bool b) { m_contextMenuToParent = b; }
  bool GetEnterMovesDown() const { return m_enterMovesDown; }
  void SetEnterMovesDown(bool b) { m_enterMovesDown = b; }
  bool GetRowResize() const { return m_rowResize; }
  void SetRowResize(bool b) { m_rowResize = b; }
  bool GetColumnResize() const { return m_columnResize; }
  void SetColumnResize(bool b) { m_columnResize = b; }
  // Rows per wheel notch; -1 is one page per notch.
  int GetWheelScrollLines() const { return m_wheelScrollLines; }
  void SetWheelScrollLines(int lines) { m_wheelScrollLines = lines; }
  int GetResizeCaptureRange() const { return m_resizeCaptureRange; }
  unsigned GetTimerInterval() const { return m_timerInterval; }
  bool GetSortAscending() const { return m_sortAscending; }
  int GetSortColumn() const { return m_sortColumn; }
  // Drawing and scroll-bar updates on or off; switching on repaints.
  bool GetRedraw() const { return m_allowDraw; }
  void SetRedraw(bool allow, bool resetScrollBars = false);

  // Images drawn at the left of cells, by their sizes; the window keeps the pictures.
  void SetImageList(std::vector<CGridSize> imageSizes, bool present = true);
  bool HasImageList() const { return m_hasImageList; }
  bool GetImageSize(int image, CGridSize& size) const;

  // ------------------------------------------------------------------ rows and columns
  int GetRowCount() const { return m_rows; }
  int GetColumnCount() const { return m_cols; }
  int GetFixedRowCount() const { return m_fixedRows; }
  int GetFixedColumnCount() const { return m_fixedCols; }
  bool SetRowCount(int count);
  bool SetColumnCount(int count);
  bool SetFixedRowCount(int count);
  bool SetFixedColumnCount(int count);

  bool DeleteColumn(int column);
  bool DeleteRow(int row);
  bool DeleteNonFixedRows();
  bool DeleteAllItems();

  // Appends (index -1) or inserts a column or row with a heading text; the new index, or -1
  // when the index is not below the count.
  int InsertColumn(std::string_view heading, unsigned format = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                   int column = -1);
  int InsertRow(std::string_view heading, int row = -1);
  // Writes every in-cell control's row and column back into it.
  void UpdateCellControlCoords();

  // ------------------------------------------------------------------ sizes and fonts
  int GetRowHeight(int row) const;
  int GetColumnWidth(int column) const;
  bool SetRowHeight(int row, int height);
  bool SetColumnWidth(int column, int width);
  int GetVirtualWidth() const;
  int GetVirtualHeight() const;
  int GetFixedColumnWidth() const;
  int GetFixedRowHeight() const;
  int GetDefaultRowHeight() const { return m_defaultRowHeight; }
  int GetDefaultColumnWidth() const { return m_defaultColumnWidth; }
  int GetMargin() const { return m_margin; }

  // The grid's font: it becomes the default font and every cell's font; the margin is the
  // width of " ", new rows are height + leading + 2 margins high and new columns 12 average
  // characters + 2 margins wide. Existing rows and columns keep their sizes.
  void ApplyFont(const CGridFont& font, const CGridFontMetrics& metrics);
  const CGridFont& GetDefaultFont() const { return *m_defaultFont; }
  // A text's room in the default font (semibold or not), with 2 margins each way; (0, 0)
  // without a window.
  CGridSize GetTextExtent(std::string_view text, bool semibold = false) const;
  // The room a cell's text (and image) needs: 4 margins across, 2 down.
  virtual CGridSize GetCellExtent(int row, int column) const;

  bool AutoSizeColumn(int column);
  bool AutoSizeRow(int row);
  void AutoSizeColumns();
  void AutoSizeRows();
  void AutoSize();
  void ExpandColumnsToFit();
  void ExpandRowsToFit();
  void ExpandToFit();
  void ScaleColumnsToFit();
  void FitColumnToWidth(int column);
  void AdjustColumnToWidth(int column);

  // ------------------------------------------------------------------ sorting
  // Sorts the non-fixed rows by the text of a column; texts compare as UTF-8 bytes,
  // case-sensitive (the order of Unicode code points).
  bool SortTextItems(int column, bool ascending);
  bool SortTextItemsRange(int column, bool ascending, int low, int high);
  using CompareFunction = std::function<int(std::int32_t, std::int32_t, std::intptr_t)>;
  bool SortItems(const CompareFunction& compare, int column, bool ascending, std::intptr_t value);
  bool SortItemsRange(const CompareFunction& compare, int column, bool ascending,
                      std::intptr_t value, int low, int high);
  // Row numbers for the controls of one row, and a column shift of controls right of a column.
  void SetControlRows(int row);
  void ShiftControlColumns(int column, int offset);

  // ------------------------------------------------------------------ cells
  bool IsValid(int row, int column) const { return row >= 0 && row < m_rows && column >= 0 && column < m_cols; }
  bool IsValid(CCellID cell) const { return IsValid(cell.row, cell.col); }
  bool IsValid(const CCellRange& range) const;
  bool IsCellFixed(int row, int column) const { return row < m_fixedRows || column < m_fixedCols; }
  bool IsCellEditable(int row, int column) const;
  bool IsCellEditable(CCellID cell) const { return IsCellEditable(cell.row, cell.col); }

  CGridCell* GetCell(int row, int column) const;
  bool SetCell(int row, int column, std::unique_ptr<CGridCell> cell);

  virtual std::string GetItemText(int row, int column) const;
  bool SetItemText(int row, int column, std::string_view text);
  unsigned GetItemState(int row, int column) const;
  bool SetItemState(int row, int column, unsigned state);
  unsigned GetItemFormat(int row, int column) const;
  bool SetItemFormat(int row, int column, unsigned format);
  GridColour GetItemBkColour(int row, int column) const;
  bool SetItemBkColour(int row, int column, GridColour colour);
  GridColour GetItemFgColour(int row, int column) const;
  bool SetItemFgColour(int row, int column, GridColour colour);
  const CGridFont& GetItemFont(int row, int column) const;
  bool SetItemFont(int row, int column, const CGridFont& font);
  std::int32_t GetItemData(int row, int column) const;
  bool SetItemData(int row, int column, std::int32_t value);
  int GetItemImage(int row, int column) const;
  bool SetItemImage(int row, int column, int image);
  bool GetItem(CCellItem& item) const;
  bool SetItem(const CCellItem& item);

  // In-cell controls.
  int GetCellType(int row, int column) const;
  bool SetCellType(int row, int column, int type, bool reposition = true);
  CGridCellControl* GetCellControl(int row, int column) const;
  bool SetComboCurSel(int row, int column, int index);
  int GetComboCurSel(int row, int column) const;
  bool SetCheck(int row, int column, bool checked, bool enabled = true);
  bool GetCheck(int row, int column) const;
  bool SyncCellControl(int row, int column, std::string_view text);
  // Control or editor to grid: stores a changed text and reports the cell as modified.
  virtual void OnEndEditCell(int row, int column, const std::string& text);
  // The end-of-edit record of the editor or an in-cell control: stores the text, tells the
  // owner, and for a navigation key moves on (and, but after Return, edits the next cell);
  // the modifiers are those held with the key (Shift+Tab moves back).
  void OnEndInPlaceEdit(int row, int column, const std::string& text, int key,
                        unsigned modifiers = 0);
  // Places, shows and hides every in-cell control for the current scroll position.
  void PositionCellControls();
  const std::vector<CGridCellControl*>& GetControls() const { return m_controls; }

  // Modified flags: a negative row or column means the grid-wide flag.
  void SetModified(bool modified = true, int row = -1, int column = -1);
  bool GetModified(int row = -1, int column = -1) const;

  // ------------------------------------------------------------------ focus and selection
  CCellID GetFocusCell() const { return m_focusCell; }
  CCellID SetFocusCell(int row, int column);
  CCellID SetFocusCell(CCellID cell) { return SetFocusCell(cell.row, cell.col); }
  void ResetSelectedRange();
  void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool repaintNow = false);
  void SetSelectedRange(const CCellRange& r, bool repaintNow = false) {
    SetSelectedRange(r.minRow, r.minCol, r.maxRow, r.maxCol, repaintNow);
  }
  void SelectAllCells();
  void SelectColumns(CCellID cell);
  void SelectRows(CCellID cell);
  void SelectCells(CCellID cell);
  void OnSelecting(CCellID cell);
  CCellRange GetSelectedCellRange() const;
  CCellRange GetCellRange() const;
  CCellID GetNextItem(CCellID cell, unsigned flags) const;
  bool IsCellSelected(int row, int column) const { return m_selected.count({row, column}) != 0; }
  const std::set<CCellID>& GetSelectedCells() const { return m_selected; }
  int GetSelectedCount() const { return static_cast<int>(m_selected.size()); }
  // The selection kept while Ctrl extends one: emptied, or filled with the current selection.
  void ClearPreviousSelection() { m_previousSelected.clear(); }
  void KeepSelectionAsPrevious() { m_previousSelected = m_selected; }

  // The mouse state and the anchors of the window's mouse handling.
  int GetMouseMode() const { return m_mouseMode; }
  void SetMouseMode(int mode) { m_mouseMode = mode; }
  CCellID GetSelectionStartCell() const { return m_selectionStartCell; }
  void SetSelectionStartCell(CCellID cell) { m_selectionStartCell = cell; }
  CCellID GetLeftClickDownCell() const { return m_leftClickDownCell; }
  void SetLeftClickDownCell(CCellID cell) { m_leftClickDownCell = cell; }

  // Clicks on heading cells: select, or in list mode sort by the column.
  virtual void OnFixedRowClick(CCellID& cell);
  virtual void OnFixedColumnClick(CCellID& cell);

  // The keyboard. OnKeyDown answers false when the key is not the grid's (the window passes
  // it on); `typed` is the character the key also types, which decides whether T toggles.
  bool OnKeyDown(int key, unsigned modifiers, std::string_view typed = {});
  // A typed character (or Backspace, Space, Return, Tab as their keys): starts editing.
  bool OnChar(int key, std::string_view typed, unsigned modifiers);
  // Whether OnChar would start an editor for this character.
  bool CharStartsEdit(int key, unsigned modifiers) const;

  // Starts editing a cell (key VK code or 0 with the typed text).
  virtual void OnEditCell(int row, int column, int key, std::string_view typed = {});

  // ------------------------------------------------------------------ clipboard, fill, drag
  virtual bool CopyTextFromGrid(std::string& text) const;
  virtual bool PasteTextToGrid(int row, int column, std::string_view text);
  virtual void CutSelectedText();
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  virtual void OnEditFillDown();
  virtual void OnEditFillRight();
  void ClearRange(int minRow, int minCol, int maxRow, int maxCol);
  // Command-update rules.
  bool CanEditCopy() const;
  bool CanEditCut() const;
  bool CanEditPaste() const;
  bool CanEditSelectAll() const { return m_selectable; }
  bool CanEditFillDown() const;
  bool CanEditFillRight() const { return CanEditFillDown(); }
  // Runs one of the grid's commands when it is enabled.
  bool RunCommand(int command);
  bool IsCommandEnabled(int command) const;

  void OnBeginDrag();
  int OnDragEnter(CGridPoint point, bool hasText, bool control);
  int OnDragOver(CGridPoint point, bool hasText, bool control);
  void OnDragLeave();
  bool OnDrop(std::string_view text);
  CCellID GetDropTargetCell() const { return m_dropTargetCell; }

  // ------------------------------------------------------------------ geometry and scrolling
  // The client area of the window and whether there is a window.
  void SetClientSize(int width, int height);
  bool HasWindow() const { return m_hasWindow; }
  int GetClientWidth() const { return m_clientWidth; }
  int GetClientHeight() const { return m_clientHeight; }

  CCellID GetTopleftNonFixedCell() const;
  CCellRange GetVisibleNonFixedCellRange(CGridRect* rect = nullptr) const;
  CCellRange GetUnobstructedNonFixedCellRange() const;
  bool GetCellOrigin(int row, int column, CGridPoint& point) const;
  bool GetCellRect(int row, int column, CGridRect& rect) const;
  bool GetCellRangeRect(const CCellRange& range, CGridRect& rect) const;
  bool GetTextRect(int row, int column, CGridRect& rect) const;
  CCellID GetCellFromPt(CGridPoint point, bool allowFixed = true) const;
  bool IsPointOnCell(int x, int y) const;
  // Whether the point lies on a column border within the fixed rows, or on a row border within
  // the fixed columns (within ResizeCaptureRange of it), where dragging resizes.
  bool MouseOverColumnResizeArea(CGridPoint point) const;
  bool MouseOverRowResizeArea(CGridPoint point) const;
  bool IsCellVisible(int row, int column) const;
  void EnsureVisible(int row, int column);
  bool InvalidateCellRect(CCellID cell);
  bool InvalidateCellRange(const CCellRange& range);
  bool RedrawCell(int row, int column);
  bool RedrawRow(int row);
  bool RedrawColumn(int column);

  void ResetScrollBars();
  const CGridScrollBar& GetVScroll() const { return m_vscroll; }
  const CGridScrollBar& GetHScroll() const { return m_hscroll; }
  int GetScrollPos32(bool vertical) const { return vertical ? m_vscroll.pos : m_hscroll.pos; }
  void SetScrollPos32(bool vertical, int pos);
  void OnVScroll(int code, int thumbPos = 0);
  void OnHScroll(int code, int thumbPos = 0);
  void ScrollToBottom() { OnVScroll(SB_BOTTOM); }

  // ------------------------------------------------------------------ printing
  // The non-fixed rows of each printed page for a page height in grid pixels.
  std::vector<std::pair<int, int>> GetPrintPages(int pageHeight) const;

  // ------------------------------------------------------------------ files
  bool SaveGridXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name) const;
  bool LoadGridXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name);
  bool SaveCommaSeparated(const std::string& path) const;
  bool LoadCommaSeparated(const std::string& path);

 protected:
  // ------------------------------------------------------------------ the window's part
  virtual void InvalidateRect(const CGridRect& /*rect*/) {}
  virtual void InvalidateAll() {}
  // Moves the pixels of a client area by (dx, dy); the uncovered strip is invalidated apart.
  virtual void ScrollArea(int /*dx*/, int /*dy*/, const CGridRect& /*area*/) {}
  virtual void ScrollBarsChanged() {}
  virtual void ControlCreated(CGridCellControl& /*control*/) {}
  virtual void ControlDestroyed(CGridCellControl& /*control*/) {}
  virtual void ControlChanged(CGridCellControl& /*control*/) {}
  virtual void TakeFocus() {}
  virtual void HideTitleTip() {}
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
  // A text's extent in a font; false when nothing can measure (no window).
  virtual bool MeasureText(std::string_view /*text*/, const CGridFont& /*font*/, CGridSize& /*size*/) const {
    return false;
  }
  // Height of a drop-down's selection field.
  virtual int ComboFieldHeight() const { return 0; }
  virtual void CreateInPlaceEditControl(const CGridRect& /*rect*/, unsigned /*style*/, int /*id*/,
                                        int /*row*/, int /*column*/, const std::string& /*text*/,
                                        int /*key*/, std::string_view /*typed*/) {}
  virtual bool SetClipboardText(const std::string& /*text*/) { return false; }
  virtual bool GetClipboardText(std::string& /*text*/) const { return false; }
  virtual bool ClipboardHasText() const { return false; }
  // Runs a drag of the text; the effect the drop reported.
  virtual int DoDragDrop(const std::string& /*text*/) { return kDropNone; }
  // The owner's notification.
  virtual void SendMessageToParent(int /*row*/, int /*column*/, int /*code*/) {}

  // Makes the cell for a new place (the format of the cell above it, the default font).
  virtual std::unique_ptr<CGridCell> CreateCell(int row, int column);
  // Before a cell is deleted, and when cut leaves it empty: state 0 and empty text.
  virtual void EmptyCell(CGridCell* cell, int row, int column);

 private:
  friend class CGridCellControl;
  using Row = std::vector<std::unique_ptr<CGridCell>>;

  void controlAdded(CGridCellControl* control);
  void controlRemoved(CGridCellControl* control);
  void controlChanged(CGridCellControl& control) { ControlChanged(control); }
  void destroyCell(std::unique_ptr<CGridCell>& cell, int row, int column);
  void layoutChanged() { ++m_layoutRevision; }
  void sizesChanged();  // after fitting: scroll bars and a repaint
  template <class T>
  T cellField(int row, int column, T CGridCell::*field, T neutral) const;
  template <class T>
  bool setCellField(int row, int column, T CGridCell::*field, T value);
  void afterCountChange();
  void swapRows(int a, int b);
  template <class Less, class Equal>
  void quickSortRows(int low, int high, const Less& less, const Equal& equal);
  bool pasteAllowedAt(int row, int column) const;
  void pasteOne(int row, int column, const std::string& text);
  void fill(bool down);
  struct Axis;
  Axis rowAxis(const CCellID& topLeft) const;
  Axis columnAxis(const CCellID& topLeft) const;
  bool overResizeArea(CGridPoint point, bool columns) const;
  void scroll(bool vertical, int code, int thumbPos);
  bool setScrollPos(bool vertical, int pos);

  // Colours
  CGridSystemColours m_sys;
  GridColour m_textColor, m_textBkColor, m_bkColor, m_fixedTextColor, m_fixedBkColor;
  GridColour m_gridColor = 0xC0C0C0;
  // Switches
  int m_gridLines = 3;
  bool m_editAble = true;
  bool m_modified = false;
  bool m_dragAndDrop = false;
  bool m_listMode = false;
  bool m_singleRowSelection = false;
  bool m_allowDraw = true;
  bool m_selectable = true;
  bool m_headerSort = true;
  bool m_handleTabKey = true;
  bool m_doubleBuffering = true;
  bool m_titleTips = true;
  bool m_contextMenuToParent = false;
  bool m_enterMovesDown = true;
  bool m_rowResize = true;
  bool m_columnResize = true;
  // Shape
  int m_rows = 0, m_cols = 0, m_fixedRows = 0, m_fixedCols = 0;
  std::vector<int> m_rowHeights, m_colWidths;
  std::vector<Row> m_cells;
  int m_margin = 0;
  int m_defaultColumnWidth = 30;
  int m_defaultRowHeight = 10;
  std::shared_ptr<const CGridFont> m_defaultFont;
  bool m_hasImageList = false;
  std::vector<CGridSize> m_imageSizes;
  // Interaction
  int m_mouseMode = kMouseNone;
  CCellID m_leftClickDownCell, m_selectionStartCell, m_focusCell, m_dropTargetCell;
  unsigned m_timerInterval = 25;
  int m_resizeCaptureRange = 3;
  int m_wheelScrollLines = 3;
  std::set<CCellID> m_selected, m_previousSelected;
  bool m_sortAscending = true;
  int m_sortColumn = -1;
  // Window
  bool m_hasWindow = false;
  int m_clientWidth = 0, m_clientHeight = 0;
  CGridScrollBar m_vscroll, m_hscroll;
  std::vector<CGridCellControl*> m_controls;
  // Scroll steps taken together (EnsureVisible): the window follows once at the end.
  int m_scrollBatch = 0;
  bool m_scrollBatchMoved = false;
  // The last top-left row and column with their offsets, valid for one layout revision, so
  // that finding the top-left cell after a scroll walks only the rows scrolled over.
  std::uint64_t m_layoutRevision = 1;
  mutable std::uint64_t m_topLeftRevision = 0;
  mutable int m_topLeftRowCache = 0, m_topLeftColCache = 0;
  mutable long long m_topLeftRowOffset = 0, m_topLeftColOffset = 0;
};
