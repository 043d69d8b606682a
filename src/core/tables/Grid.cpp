// The grid's cells, counts, sizes, fitting, sorting and accessors.
#include "core/tables/Grid.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Sizes are pixels; anything larger is refused, so that sums of many sizes stay far inside
// 64-bit arithmetic and painting never meets an overflow.
constexpr int kMaxGridSize = 1 << 24;

// Clamps instead of letting the conversion to int wrap, so a huge total stays a huge positive
// size.
int saturate(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Adds the half-open range from .. to - 1 and clips both ends to the vector, so callers may pass
// counts without checking them: {10, 20, 30} with from -1 and to 2 gives 30.
long long sum(const std::vector<int>& v, int from, int to) {
  long long s = 0;
  for (int i = std::max(0, from); i < to && i < static_cast<int>(v.size()); ++i) s += v[static_cast<std::size_t>(i)];
  return s;
}

}  // namespace

// The default font is set in the initialiser list because the count setters below create cells
// that share it. The fixed counts come last and may enlarge the grid: 2 rows with 4 fixed rows end
// as 4 rows.
CGrid::CGrid(int rows, int columns, int fixedRows, int fixedColumns, const CGridSystemColours& colours)
    : m_sys(colours),
      m_textColor(colours.windowText),
      m_textBkColor(colours.window),
      m_bkColor(colours.btnShadow),
      m_fixedTextColor(colours.windowText),
      m_fixedBkColor(colours.btnFace),
      m_defaultFont(std::make_shared<const CGridFont>()) {
  SetRowCount(rows);
  SetColumnCount(columns);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedColumns);
}

CGrid::~CGrid() {
  // The controls tell the grid when they go; do that while the grid's lists still exist.
  m_cells.clear();
  m_controls.clear();
}

// ---------------------------------------------------------------- colours and switches

void CGrid::OnSysColorChange(const CGridSystemColours& c) {
  // A colour follows the system only while it still equals the old system value; one that was set
  // to something else is kept. m_sys must therefore be replaced after these comparisons, or each
  // of them would test against the new scheme.
  if (m_textColor == m_sys.windowText) m_textColor = c.windowText;
  if (m_fixedTextColor == m_sys.windowText) m_fixedTextColor = c.windowText;
  if (m_textBkColor == m_sys.window) m_textBkColor = c.window;
  if (m_bkColor == m_sys.btnShadow) m_bkColor = c.btnShadow;
  if (m_fixedBkColor == m_sys.btnFace) m_fixedBkColor = c.btnFace;
  m_sys = c;
  InvalidateAll();
}

void CGrid::SetRedraw(bool allow, bool resetScrollBars) {
  // Only the change from off to on repaints everything; allowing drawing twice costs nothing. The
  // scroll bars are separate, so a caller that changed counts with drawing off has to ask for them
  // through resetScrollBars.
  const bool switchedOn = allow && !m_allowDraw;
  m_allowDraw = allow;
  if (switchedOn) InvalidateAll();
  if (resetScrollBars) ResetScrollBars();
}

void CGrid::SetImageList(std::vector<CGridSize> imageSizes, bool present) {
  m_imageSizes = std::move(imageSizes);
  m_hasImageList = present;
}

bool CGrid::GetImageSize(int image, CGridSize& size) const {
  // An image index of -1, which GetItemImage also returns for a place without a cell, fails here,
  // and size is then left untouched.
  if (!m_hasImageList || image < 0 || image >= static_cast<int>(m_imageSizes.size())) return false;
  size = m_imageSizes[static_cast<std::size_t>(image)];
  return true;
}

// ---------------------------------------------------------------- cells

std::unique_ptr<CGridCell> CGrid::CreateCell(int row, int column) {
  // The new cell is only returned, and the caller puts it into its slot. It copies the format of
  // the cell above, so appended rows look like the row before them; row 0 has nothing to copy and
  // keeps the default format. The length checks matter because this runs while rows are still
  // being built.
  auto cell = std::make_unique<CGridCell>();
  cell->Font = m_defaultFont;
  if (row > 0 && column >= 0 && column < m_cols && row - 1 < static_cast<int>(m_cells.size())) {
    const Row& above = m_cells[static_cast<std::size_t>(row - 1)];
    if (column < static_cast<int>(above.size()) && above[static_cast<std::size_t>(column)])
      cell->Format = above[static_cast<std::size_t>(column)]->Format;
  }
  return cell;
}

void CGrid::EmptyCell(CGridCell* cell, int row, int column) {
  if (!cell) return;
  // Going through SetItemState also takes the cell off the selection list. If the cell has the
  // focus, SetItemState puts the focused bit back, because m_focusCell decides that bit.
  SetItemState(row, column, 0);
  cell->Text.clear();
}

void CGrid::destroyCell(std::unique_ptr<CGridCell>& cell, int row, int column) {
  // An empty slot is accepted, so callers can run over whole rows without testing each place. The
  // cell must still be reachable by its row and column here, since EmptyCell clears the state
  // through GetCell; callers therefore destroy cells before they change the counts or erase the
  // slots.
  if (!cell) return;
  EmptyCell(cell.get(), row, column);
  // A deleted cell leaves every list that names it.
  m_selected.erase({row, column});
  m_previousSelected.erase({row, column});
  if (m_dropTargetCell == CCellID(row, column)) m_dropTargetCell = CCellID();
  cell.reset();
}

// Gives nullptr both for a place outside the grid and for an empty slot. The row's own length is
// checked as well as the grid's count, because SetColumnCount raises m_cols before every row has
// been widened.
CGridCell* CGrid::GetCell(int row, int column) const {
  if (!IsValid(row, column)) return nullptr;
  const Row& r = m_cells[static_cast<std::size_t>(row)];
  return column < static_cast<int>(r.size()) ? r[static_cast<std::size_t>(column)].get() : nullptr;
}

// Takes ownership of the cell. The old one is destroyed first, which removes its place from the
// selection lists; a null pointer simply leaves the slot empty. When the place is invalid, the
// cell passed in is freed on return.
bool CGrid::SetCell(int row, int column, std::unique_ptr<CGridCell> cell) {
  if (!IsValid(row, column)) return false;
  auto& slot = m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  destroyCell(slot, row, column);
  slot = std::move(cell);
  return true;
}

bool CGrid::IsValid(const CCellRange& r) const {
  return r.IsValid() && r.maxRow < m_rows && r.maxCol < m_cols;
}

bool CGrid::IsCellEditable(int row, int column) const {
  return m_editAble && !(GetItemState(row, column) & CGridCell::kReadOnly);
}

// The plain accessors: a field of an existing cell, or the neutral value (getters) and false
// (setters) for a place without a cell.
template <class T>
T CGrid::cellField(int row, int column, T CGridCell::*field, T neutral) const {
  const CGridCell* c = GetCell(row, column);
  return c ? c->*field : neutral;
}

template <class T>
bool CGrid::setCellField(int row, int column, T CGridCell::*field, T value) {
  CGridCell* c = GetCell(row, column);
  if (!c) return false;
  c->*field = value;
  return true;
}

std::string CGrid::GetItemText(int row, int column) const {
  const CGridCell* c = GetCell(row, column);
  return c ? c->Text : std::string();
}

bool CGrid::SetItemText(int row, int column, std::string_view text) {
  CGridCell* c = GetCell(row, column);
  if (!c) return false;
  // An unchanged text returns true without touching the control. The text is stored before the
  // control is synchronised, so a nested call that reports the same text back stops at this
  // comparison instead of going round again.
  if (c->Text != text) {
    c->Text = text;
    SyncCellControl(row, column, text);
  }
  return true;
}

unsigned CGrid::GetItemState(int row, int column) const { return cellField(row, column, &CGridCell::State, 0u); }

bool CGrid::SetItemState(int row, int column, unsigned state) {
  CGridCell* c = GetCell(row, column);
  if (!c) return false;
  // The selected bit and the selection list, and the focused bit and the focus cell, say the
  // same thing; the selection follows the bit, the focused bit follows the focus cell.
  if (state & CGridCell::kSelected)
    m_selected.insert({row, column});
  else
    m_selected.erase({row, column});
  // A focused bit passed by the caller is dropped and worked out afresh: setting kFocused on (2,
  // 3) while the focus is at (1, 1) stores the state without it. SetFocusCell is the way to move
  // the focus.
  state &= ~static_cast<unsigned>(CGridCell::kFocused);
  if (m_focusCell == CCellID(row, column)) state |= CGridCell::kFocused;
  c->State = state;
  return true;
}

unsigned CGrid::GetItemFormat(int row, int column) const { return cellField(row, column, &CGridCell::Format, 0u); }
bool CGrid::SetItemFormat(int row, int column, unsigned format) {
  return setCellField(row, column, &CGridCell::Format, format);
}
GridColour CGrid::GetItemBkColour(int row, int column) const {
  // The type is spelled out because the literal 0 is an int; left to deduction, the field and the
  // literal could name two different types for T and the call would not compile.
  return cellField<GridColour>(row, column, &CGridCell::BackgroundColor, 0);
}
bool CGrid::SetItemBkColour(int row, int column, GridColour colour) {
  return setCellField(row, column, &CGridCell::BackgroundColor, colour);
}
GridColour CGrid::GetItemFgColour(int row, int column) const {
  return cellField<GridColour>(row, column, &CGridCell::ForegroundColor, 0);
}
bool CGrid::SetItemFgColour(int row, int column, GridColour colour) {
  return setCellField(row, column, &CGridCell::ForegroundColor, colour);
}
std::int32_t CGrid::GetItemData(int row, int column) const {
  return cellField<std::int32_t>(row, column, &CGridCell::Parameter, 0);
}
bool CGrid::SetItemData(int row, int column, std::int32_t value) {
  return setCellField(row, column, &CGridCell::Parameter, value);
}
int CGrid::GetItemImage(int row, int column) const { return cellField(row, column, &CGridCell::Image, -1); }
bool CGrid::SetItemImage(int row, int column, int image) { return setCellField(row, column, &CGridCell::Image, image); }
int CGrid::GetCellType(int row, int column) const { return cellField<int>(row, column, &CGridCell::Type, kCellText); }

// The reference points into a font held by a shared pointer. SetItemFont, ApplyFont or the removal
// of the cell can release that font, so a caller that needs it for longer should copy it.
const CGridFont& CGrid::GetItemFont(int row, int column) const {
  const CGridCell* c = GetCell(row, column);
  return c && c->Font ? *c->Font : *m_defaultFont;
}

bool CGrid::SetItemFont(int row, int column, const CGridFont& font) {
  // Each call makes a font object of its own for this one cell, so cells that shared the previous
  // font are not affected. A later ApplyFont replaces it again.
  return setCellField(row, column, &CGridCell::Font, std::shared_ptr<const CGridFont>(std::make_shared<const CGridFont>(font)));
}

// Only the fields named in the mask are written; the rest of item keeps what the caller had there.
// The control comes back as a plain pointer that the cell still owns, so it must not be deleted or
// kept beyond the cell.
bool CGrid::GetItem(CCellItem& item) const {
  const CGridCell* c = GetCell(item.row, item.col);
  if (!c) return false;
  if (item.mask & CCellItem::kText) item.text = GetItemText(item.row, item.col);
  if (item.mask & CCellItem::kImage) item.image = c->Image;
  if (item.mask & CCellItem::kParam) item.param = c->Parameter;
  if (item.mask & CCellItem::kState) item.state = c->State;
  if (item.mask & CCellItem::kBkColour) item.bkColour = c->BackgroundColor;
  if (item.mask & CCellItem::kFgColour) item.fgColour = c->ForegroundColor;
  if (item.mask & CCellItem::kFormat) item.format = c->Format;
  if (item.mask & CCellItem::kFont) item.font = c->Font ? *c->Font : *m_defaultFont;
  if (item.mask & CCellItem::kType) item.type = c->Type;
  if (item.mask & CCellItem::kControl) item.control = c->Control.get();
  return true;
}

bool CGrid::SetItem(const CCellItem& item) {
  CGridCell* c = GetCell(item.row, item.col);
  if (!c) return false;
  if (item.mask & CCellItem::kText) SetItemText(item.row, item.col, item.text);
  if (item.mask & CCellItem::kParam) c->Parameter = item.param;
  if (item.mask & CCellItem::kImage) c->Image = item.image;
  // Through SetItemState, so that the selection list stays in step with the bits.
  if (item.mask & CCellItem::kState) SetItemState(item.row, item.col, item.state);
  if (item.mask & CCellItem::kFormat) c->Format = item.format;
  if (item.mask & CCellItem::kBkColour) c->BackgroundColor = item.bkColour;
  if (item.mask & CCellItem::kFgColour) c->ForegroundColor = item.fgColour;
  if (item.mask & CCellItem::kFont) c->Font = std::make_shared<const CGridFont>(item.font);
  // The type comes last because SetCellType builds the control from the cell's text, background
  // colour and font, which by now hold the new values.
  if (item.mask & CCellItem::kType) SetCellType(item.row, item.col, item.type, true);
  return true;
}

// A negative row or column addresses the flag of the whole grid. Marking a cell also marks the
// grid and tells the parent, while clearing one cell leaves the grid marked, since other cells may
// still be modified.
void CGrid::SetModified(bool modified, int row, int column) {
  if (row < 0 || column < 0) {
    m_modified = modified;
  } else if (modified) {
    SetItemState(row, column, GetItemState(row, column) | CGridCell::kModified);
    m_modified = true;
    SendMessageToParent(row, column, kGridCellModified);
  } else {
    SetItemState(row, column, GetItemState(row, column) & ~static_cast<unsigned>(CGridCell::kModified));
  }
  // An unmodified grid has no modified cells, so clearing the grid's flag clears the bit
  // everywhere. The state is written directly here: only the modified bit changes, and neither the
  // selection list nor the focus depends on it.
  if (!m_modified)
    for (Row& r : m_cells)
      for (auto& c : r)
        if (c) c->State &= ~static_cast<unsigned>(CGridCell::kModified);
}

bool CGrid::GetModified(int row, int column) const {
  if (row < 0 || column < 0) return m_modified;
  return (GetItemState(row, column) & CGridCell::kModified) != 0;
}

// ---------------------------------------------------------------- counts

void CGrid::afterCountChange() {
  // The layout is marked as changed in any case, but scroll bars and painting wait for a window
  // and for drawing to be allowed. With drawing off, many counts can be changed in a row and
  // SetRedraw catches up at the end.
  layoutChanged();
  if (m_hasWindow && m_allowDraw) {
    ResetScrollBars();
    InvalidateAll();
  }
}

bool CGrid::SetRowCount(int count) {
  if (count < 0) return false;
  if (count == m_rows) return true;
  if (count < m_rows) {
    if (count < m_fixedRows) m_fixedRows = count;
    // The focus is taken away before the cells go, so that it does not name a row that no longer
    // exists.
    if (m_focusCell.row >= count) SetFocusCell(-1, -1);
    for (int r = count; r < m_rows; ++r) {
      Row& row = m_cells[static_cast<std::size_t>(r)];
      for (int c = 0; c < static_cast<int>(row.size()); ++c) destroyCell(row[static_cast<std::size_t>(c)], r, c);
    }
  }
  const int old = m_rows;
  m_cells.resize(static_cast<std::size_t>(count));
  // Only added rows get the default height; the rows that stay keep theirs.
  m_rowHeights.resize(static_cast<std::size_t>(count), m_defaultRowHeight);
  m_rows = count;
  // Runs from top to bottom so that each new row can copy the formats of the one above it: growing
  // from 3 to 5 rows, row 3 copies row 2 and row 4 copies row 3. When the count shrinks, old is
  // not below count and nothing is created.
  for (int r = old; r < count; ++r) {
    Row& row = m_cells[static_cast<std::size_t>(r)];
    row.resize(static_cast<std::size_t>(m_cols));
    for (int c = 0; c < m_cols; ++c) row[static_cast<std::size_t>(c)] = CreateCell(r, c);
  }
  afterCountChange();
  return true;
}

bool CGrid::SetColumnCount(int count) {
  if (count < 0) return false;
  if (count == m_cols) return true;
  if (count < m_cols) {
    if (count < m_fixedCols) m_fixedCols = count;
    if (m_focusCell.col >= count) SetFocusCell(-1, -1);
    // The surplus cells are destroyed while m_cols still has its old value; after the change their
    // places would lie outside the grid.
    for (int r = 0; r < m_rows; ++r) {
      Row& row = m_cells[static_cast<std::size_t>(r)];
      for (int c = count; c < static_cast<int>(row.size()); ++c) destroyCell(row[static_cast<std::size_t>(c)], r, c);
    }
  }
  const int old = m_cols;
  m_colWidths.resize(static_cast<std::size_t>(count), m_defaultColumnWidth);
  // Must come before the loop, because CreateCell copies the format from above only for columns
  // below m_cols.
  m_cols = count;
  for (int r = 0; r < m_rows; ++r) {
    Row& row = m_cells[static_cast<std::size_t>(r)];
    row.resize(static_cast<std::size_t>(count));
    for (int c = old; c < count; ++c) row[static_cast<std::size_t>(c)] = CreateCell(r, c);
  }
  afterCountChange();
  return true;
}

bool CGrid::SetFixedRowCount(int count) {
  if (count < 0) return false;
  // Asking for more fixed rows than there are rows enlarges the grid instead of failing.
  if (m_rows < count && !SetRowCount(count)) return false;
  // The focus may not sit in a fixed row: with the focus in row 1, two fixed rows take it away,
  // while one fixed row leaves it there.
  if (m_focusCell.row < count) SetFocusCell(-1, -1);
  m_fixedRows = count;
  afterCountChange();
  return true;
}

bool CGrid::SetFixedColumnCount(int count) {
  if (count < 0) return false;
  if (m_cols < count && !SetColumnCount(count)) return false;
  if (m_focusCell.col < count) SetFocusCell(-1, -1);
  m_fixedCols = count;
  afterCountChange();
  return true;
}

bool CGrid::DeleteColumn(int column) {
  if (column < 0 || column >= m_cols) return false;
  // The selection names cells by place. It is dropped before the columns move up, or it would go
  // on to mark the neighbours that take over the old places.
  ResetSelectedRange();
  for (int r = 0; r < m_rows; ++r) {
    Row& row = m_cells[static_cast<std::size_t>(r)];
    if (column < static_cast<int>(row.size())) {
      destroyCell(row[static_cast<std::size_t>(column)], r, column);
      row.erase(row.begin() + column);
    }
  }
  m_colWidths.erase(m_colWidths.begin() + column);
  --m_cols;
  // Deleting a fixed column leaves one fixed column fewer, so the first scrolling column does not
  // become fixed in its place.
  if (column < m_fixedCols) --m_fixedCols;
  layoutChanged();
  ResetScrollBars();
  // The cells to the right have moved one place left together with their controls, whose stored
  // rows and columns must now be written again.
  UpdateCellControlCoords();
  return true;
}

bool CGrid::DeleteRow(int row) {
  if (row < 0 || row >= m_rows) return false;
  ResetSelectedRange();
  Row& cells = m_cells[static_cast<std::size_t>(row)];
  // As in DeleteColumn, the cells are destroyed before the row is erased, while their indexes
  // still point at them.
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) destroyCell(cells[static_cast<std::size_t>(c)], row, c);
  m_cells.erase(m_cells.begin() + row);
  m_rowHeights.erase(m_rowHeights.begin() + row);
  --m_rows;
  if (row < m_fixedRows) --m_fixedRows;
  layoutChanged();
  ResetScrollBars();
  UpdateCellControlCoords();
  return true;
}

bool CGrid::DeleteNonFixedRows() {
  // Goes from the bottom up, so a deletion never shifts a row still to be deleted: 5 rows with 2
  // fixed delete 4, 3 and 2.
  for (int r = m_rows - 1; r >= m_fixedRows; --r) DeleteRow(r);
  return true;
}

bool CGrid::DeleteAllItems() {
  ResetSelectedRange();
  m_colWidths.clear();
  m_rowHeights.clear();
  for (int r = 0; r < static_cast<int>(m_cells.size()); ++r) {
    Row& row = m_cells[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) destroyCell(row[static_cast<std::size_t>(c)], r, c);
  }
  m_cells.clear();
  m_selected.clear();
  m_previousSelected.clear();
  m_focusCell = CCellID();
  m_dropTargetCell = CCellID();
  // The counts are zeroed only after the cells were destroyed, which needs valid places. The fixed
  // counts go as well, so code that fills the grid again has to set them again.
  m_rows = m_cols = m_fixedRows = m_fixedCols = 0;
  layoutChanged();
  ResetScrollBars();
  return true;
}

int CGrid::InsertColumn(std::string_view heading, unsigned format, int column) {
  // A negative column appends; any other must name an existing column, which the new one then
  // pushes to the right. With 3 columns, 2 inserts before the last, -1 appends as column 3, and 3
  // itself is refused with -1.
  if (column >= 0 && column >= m_cols) return -1;
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
  // The heading is written to row 0, so a grid without rows gets one first.
  if (m_rows == 0) SetRowCount(1);
  if (column < 0) {
    column = m_cols;
    m_colWidths.push_back(0);
    for (int r = 0; r < m_rows; ++r) m_cells[static_cast<std::size_t>(r)].push_back(CreateCell(r, column));
  } else {
    m_colWidths.insert(m_colWidths.begin() + column, 0);
    for (int r = 0; r < m_rows; ++r) {
      Row& row = m_cells[static_cast<std::size_t>(r)];
      row.insert(row.begin() + column, CreateCell(r, column));
    }
  }
  // Raised only after every row has its new cell; the setters below need the new column to be a
  // valid place.
  ++m_cols;
  layoutChanged();
  SetItemText(0, column, heading);
  // Replaces whatever format CreateCell copied from the row above, so the whole column gets the
  // one passed in.
  for (int r = 0; r < m_rows; ++r) SetItemFormat(r, column, format);
  SetColumnWidth(column, GetTextExtent(heading).cx);
  ResetScrollBars();
  UpdateCellControlCoords();
  return column;
}

int CGrid::InsertRow(std::string_view heading, int row) {
  if (row >= 0 && row >= m_rows) return -1;
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
  if (m_cols == 0) SetColumnCount(1);
  if (row < 0) row = m_rows;
  m_rowHeights.insert(m_rowHeights.begin() + row, 0);
  // The row goes in empty and is filled afterwards, because CreateCell looks for the formats in
  // row - 1. The reference to it is taken only after the insertion, which may move the rows in
  // memory.
  m_cells.insert(m_cells.begin() + row, Row());
  ++m_rows;
  Row& cells = m_cells[static_cast<std::size_t>(row)];
  cells.resize(static_cast<std::size_t>(m_cols));
  for (int c = 0; c < m_cols; ++c) cells[static_cast<std::size_t>(c)] = CreateCell(row, c);
  layoutChanged();
  SetItemText(row, 0, heading);
  SetRowHeight(row, GetTextExtent(heading).cy);
  ResetScrollBars();
  UpdateCellControlCoords();
  return row;
}

// ---------------------------------------------------------------- sizes

int CGrid::GetRowHeight(int row) const {
  return row >= 0 && row < m_rows ? m_rowHeights[static_cast<std::size_t>(row)] : -1;
}

int CGrid::GetColumnWidth(int column) const {
  return column >= 0 && column < m_cols ? m_colWidths[static_cast<std::size_t>(column)] : -1;
}

// A size out of range is refused, not clamped, and the old one stays; the automatic sizing
// therefore limits its result to kMaxGridSize before it calls this. Scroll bars are not adjusted
// here, so callers reset them after their last change.
bool CGrid::SetRowHeight(int row, int height) {
  if (row < 0 || row >= m_rows || height < 0 || height > kMaxGridSize) return false;
  m_rowHeights[static_cast<std::size_t>(row)] = height;
  layoutChanged();
  return true;
}

bool CGrid::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= m_cols || width < 0 || width > kMaxGridSize) return false;
  m_colWidths[static_cast<std::size_t>(column)] = width;
  layoutChanged();
  return true;
}

// The limit per column does not keep the total inside an int: 128 columns of 16777216 pixels come
// to 2147483648, one more than INT_MAX, which saturate brings back into range.
int CGrid::GetVirtualWidth() const { return saturate(sum(m_colWidths, 0, m_cols)); }
int CGrid::GetVirtualHeight() const { return saturate(sum(m_rowHeights, 0, m_rows)); }
int CGrid::GetFixedColumnWidth() const { return saturate(sum(m_colWidths, 0, m_fixedCols)); }
int CGrid::GetFixedRowHeight() const { return saturate(sum(m_rowHeights, 0, m_fixedRows)); }

void CGrid::ApplyFont(const CGridFont& font, const CGridFontMetrics& m) {
  m_defaultFont = std::make_shared<const CGridFont>(font);
  // Every cell now shares the one font object, which also replaces fonts given to single cells by
  // SetItemFont.
  for (Row& r : m_cells)
    for (auto& c : r)
      if (c) c->Font = m_defaultFont;
  m_margin = m.spaceWidth;
  // These defaults apply to rows and columns added later; existing sizes stay until they are set
  // or fitted. A height of 16 without external leading, a space of 4 and an average character of 7
  // give rows of 24 and columns of 92.
  m_defaultRowHeight = m.height + m.externalLeading + 2 * m_margin;
  m_defaultColumnWidth = 12 * m.averageCharWidth + 2 * m_margin;
  InvalidateAll();
}

CGridSize CGrid::GetTextExtent(std::string_view text, bool semibold) const {
  CGridFont font = *m_defaultFont;
  if (semibold) font.weight = 600;
  CGridSize size;
  // When the text cannot be measured the result is an empty size without margins.
  if (!MeasureText(text, font, size)) return {};
  size.cx += 2 * m_margin;
  size.cy += 2 * m_margin;
  return size;
}

CGridSize CGrid::GetCellExtent(int row, int column) const {
  const CGridCell* cell = GetCell(row, column);
  CGridFont font = cell && cell->Font ? *cell->Font : *m_defaultFont;
  // Fixed cells are measured in weight 600, which can make their text wider than the cell's own
  // font would.
  if (IsCellFixed(row, column)) font.weight = 600;
  CGridSize size;
  if (!MeasureText(GetItemText(row, column), font, size)) return {};
  size.cx += 4 * m_margin;
  size.cy += 2 * m_margin;
  CGridSize image;
  // The image stands beside the text, so it adds to the width but only sets a lower limit for the
  // height. Text of 50 x 14 with margin 4 and an image of 16 x 16 gives 50 + 16 + 17 = 83 by
  // max(22, 17) = 22.
  if (cell && GetImageSize(cell->Image, image)) {
    size.cx += image.cx + 1;
    size.cy = std::max(size.cy, image.cy + 1);
  }
  return size;
}

bool CGrid::AutoSizeColumn(int column) {
  if (column < 0 || column >= m_cols) return false;
  CGridSize probe;
  // Tries the measuring once before anything changes. GetCellExtent answers a failure with an
  // empty size, so without this test the column would shrink to nothing.
  if (!MeasureText({}, *m_defaultFont, probe)) return false;
  int width = 0;
  for (int r = 0; r < m_rows; ++r) width = std::max(width, GetCellExtent(r, column).cx);
  SetColumnWidth(column, std::min(width, kMaxGridSize));
  ResetScrollBars();
  return true;
}

bool CGrid::AutoSizeRow(int row) {
  if (row < 0 || row >= m_rows) return false;
  CGridSize probe;
  if (!MeasureText({}, *m_defaultFont, probe)) return false;
  int height = 0;
  for (int c = 0; c < m_cols; ++c) height = std::max(height, GetCellExtent(row, c).cy);
  SetRowHeight(row, std::min(height, kMaxGridSize));
  ResetScrollBars();
  return true;
}

void CGrid::AutoSizeColumns() {
  for (int c = 0; c < m_cols; ++c) AutoSizeColumn(c);
}

void CGrid::AutoSizeRows() {
  for (int r = 0; r < m_rows; ++r) AutoSizeRow(r);
}

void CGrid::AutoSize() {
  CGridSize probe;
  if (!MeasureText({}, *m_defaultFont, probe)) return;
  // Sizes start from 0 because the loop below only ever enlarges them; otherwise no column or row
  // could become smaller. One pass serves both directions, so each cell is measured once, and the
  // layout is refreshed once at the end.
  std::fill(m_colWidths.begin(), m_colWidths.end(), 0);
  std::fill(m_rowHeights.begin(), m_rowHeights.end(), 0);
  for (int r = 0; r < m_rows; ++r)
    for (int c = 0; c < m_cols; ++c) {
      const CGridSize s = GetCellExtent(r, c);
      int& w = m_colWidths[static_cast<std::size_t>(c)];
      int& h = m_rowHeights[static_cast<std::size_t>(r)];
      w = std::min(std::max(w, s.cx), kMaxGridSize);
      h = std::min(std::max(h, s.cy), kMaxGridSize);
    }
  sizesChanged();
}

// What is left of a difference after the equal shares: one pixel more for the first d mod n
// sizes, or one pixel less (never below 0).
static void spreadRemainder(std::vector<int>& sizes, long long d) {
  // The vector must not be empty, as the remainder is taken modulo its size; the callers return
  // early in that case. A difference of -5 over 3 sizes takes one pixel from the first two.
  const long long n = static_cast<long long>(sizes.size());
  for (long long i = 0; i < (d > 0 ? d : -d) % n; ++i) {
    int& v = sizes[static_cast<std::size_t>(i)];
    v = d > 0 ? v + 1 : std::max(0, v - 1);
  }
}

void CGrid::sizesChanged() {
  layoutChanged();
  // With drawing off, the scroll bars and the repaint are left for later, but the layout is still
  // marked as changed.
  if (m_allowDraw) {
    ResetScrollBars();
    InvalidateAll();
  }
}

// Widths never go below 0: where shrinking would make a size negative (a column or row already
// narrower than its share of the loss), it stops at 0.
void CGrid::ExpandColumnsToFit() {
  if (m_cols <= 0) return;
  const long long n = m_cols;
  auto difference = [&] { return static_cast<long long>(m_clientWidth) - sum(m_colWidths, 0, m_cols); };
  long long d = difference();
  long long s = d / n;
  bool first = true;
  long long previous = 0;
  // Repeats while at least one whole pixel per column is left over and the last pass changed
  // something. The second test is needed because of the minimum of 10 below: 20 columns of 10 in a
  // client width of 100 stay at -100 pass after pass, and the loop would never end.
  while (std::llabs(d) > n - 1 && (first || d != previous)) {
    for (int& w : m_colWidths) {
      long long v = w + s;
      // When the columns must shrink, none goes below 10 pixels, and narrower ones are raised to
      // 10. What this adds has to come from the wider columns in the next pass.
      if (d <= 0) v = std::max(10LL, v);
      w = static_cast<int>(std::clamp(v, 0LL, static_cast<long long>(kMaxGridSize)));
    }
    first = false;
    previous = d;
    d = difference();
    s = d / n;
  }
  spreadRemainder(m_colWidths, d);
  sizesChanged();
}

void CGrid::ExpandRowsToFit() {
  if (m_rows <= 0) return;
  const long long n = m_rows;
  const long long d = static_cast<long long>(m_clientHeight) - sum(m_rowHeights, 0, m_rows);
  const long long s = d / n;
  // One pass is enough here, as there is no minimum of 10 to make up for. Three rows of 20 in a
  // height of 100 differ by 40: each gets 13, and the remaining pixel goes to the first, giving
  // 34, 33 and 33.
  for (int& h : m_rowHeights) h = static_cast<int>(std::clamp(h + s, 0LL, static_cast<long long>(kMaxGridSize)));
  spreadRemainder(m_rowHeights, d);
  sizesChanged();
}

void CGrid::ExpandToFit() {
  ExpandColumnsToFit();
  ExpandRowsToFit();
  // The second column pass measures the difference again, so a client width that changed while the
  // rows were fitted is taken into account. If the columns already fit, it alters none of them.
  ExpandColumnsToFit();
}

// Columns without any width have no proportions to keep: they stay as they are.
void CGrid::ScaleColumnsToFit() {
  if (m_cols <= 0) return;
  const long long total = sum(m_colWidths, 0, m_cols);
  if (total <= 0) return;
  const float ratio = static_cast<float>(m_clientWidth) / static_cast<float>(total);
  for (int& w : m_colWidths)
    w = static_cast<int>(std::clamp(static_cast<long long>(static_cast<float>(w) * ratio), 0LL,
                                    static_cast<long long>(kMaxGridSize)));
  // Cutting off the fractions leaves a few pixels over, and the first column takes them. Three
  // columns of 50 in a width of 100 become 33 each, the excess is -1, and column 0 ends at 34.
  const long long excess = sum(m_colWidths, 0, m_cols) - m_clientWidth;
  m_colWidths[0] = static_cast<int>(std::clamp(m_colWidths[0] - excess, 0LL, static_cast<long long>(kMaxGridSize)));
  sizesChanged();
}

void CGrid::FitColumnToWidth(int column) {
  if (m_cols <= 0 || column < 0 || column >= m_cols) return;
  const long long d = static_cast<long long>(m_clientWidth) - sum(m_colWidths, 0, m_cols);
  int& w = m_colWidths[static_cast<std::size_t>(column)];
  // This one column takes the whole difference, but if it is narrower than the loss nothing
  // changes at all. In a width of 100, columns of 40 and 80 are 20 too wide, so fitting column 0
  // gives 20. A result of exactly 0 becomes 1, so the column does not vanish.
  if (d < 0 && w < -d) return;
  long long v = w + d;
  if (v == 0) v = 1;
  w = static_cast<int>(std::min(v, static_cast<long long>(kMaxGridSize)));
  sizesChanged();
}

// A column that would have to shrink by more than its width keeps one pixel.
void CGrid::AdjustColumnToWidth(int column) {
  if (m_cols <= 0 || column < 0 || column >= m_cols) return;
  const long long d = static_cast<long long>(m_clientWidth) - sum(m_colWidths, 0, m_cols);
  int& w = m_colWidths[static_cast<std::size_t>(column)];
  if (d > 0 && w < d) return;
  long long v = w + d;
  if (v <= 0) v = 1;
  w = static_cast<int>(std::min(v, static_cast<long long>(kMaxGridSize)));
  sizesChanged();
}

// ---------------------------------------------------------------- sorting

void CGrid::swapRows(int a, int b) {
  // Exchanges whole rows by their vectors, so no cell moves in memory and pointers to cells stay
  // good. The rows stored in the controls are not updated here; the sort functions do that once,
  // after the last exchange.
  std::swap(m_cells[static_cast<std::size_t>(a)], m_cells[static_cast<std::size_t>(b)]);
  std::swap(m_rowHeights[static_cast<std::size_t>(a)], m_rowHeights[static_cast<std::size_t>(b)]);
  // Cells keep their state; the lists that name cells by place follow them.
  auto follow = [&](std::set<CCellID>& set) {
    if (set.empty()) return;
    for (int c = 0; c < m_cols; ++c) {
      // Both places are erased before either is inserted again. Inserting (b, c) first would make
      // the test for row b find the entry just moved there and carry it straight back.
      const bool inA = set.erase({a, c}) != 0;
      const bool inB = set.erase({b, c}) != 0;
      if (inA) set.insert({b, c});
      if (inB) set.insert({a, c});
    }
  };
  follow(m_selected);
  follow(m_previousSelected);
  if (m_focusCell.row == a)
    m_focusCell.row = b;
  else if (m_focusCell.row == b)
    m_focusCell.row = a;
}

// The quicksort of the rows low .. high: the pivot is the key of the middle row, taken once;
// rows whose keys compare equal are never exchanged. The smaller part is sorted by recursion
// and the larger one in the loop, so the depth stays logarithmic whatever the keys.
template <class Key, class Compare>
static void SortRowRange(int low, int high, bool ascending, const Key& key, const Compare& compare,
                         const std::function<void(int, int)>& swap) {
  while (low < high) {
    // The key is copied, since the middle row itself may be exchanged during the pass and its
    // index would then give another key.
    const auto pivot = key((low + high) / 2);
    int lo = low, hi = high;
    while (lo <= hi) {
      if (ascending) {
        while (lo < high && compare(key(lo), pivot) < 0) ++lo;
        while (hi > low && compare(key(hi), pivot) > 0) --hi;
      } else {
        while (lo < high && compare(key(lo), pivot) > 0) ++lo;
        while (hi > low && compare(key(hi), pivot) < 0) --hi;
      }
      // Both ends step on even when the keys are equal and nothing was exchanged; otherwise the
      // loop would stand still. Equal rows can still change their order through other exchanges:
      // 2a, 2b, 1 becomes 1, 2b, 2a.
      if (lo <= hi) {
        if (compare(key(lo), key(hi)) != 0) swap(lo, hi);
        ++lo;
        --hi;
      }
    }
    // For rows 0 .. 9 split into 0 .. 2 and 3 .. 9, the first part is sorted by recursion and low
    // moves to 3 for the next round.
    if (hi - low < high - lo) {
      if (low < hi) SortRowRange(low, hi, ascending, key, compare, swap);
      low = lo;
    } else {
      if (lo < high) SortRowRange(lo, high, ascending, key, compare, swap);
      high = hi;
    }
  }
}

bool CGrid::SortTextItems(int column, bool ascending) {
  ResetSelectedRange();
  // Starts below the fixed rows so that headings stay on top. The -1 stands for the last row.
  return SortTextItemsRange(column, ascending, m_fixedRows, -1);
}

bool CGrid::SortTextItemsRange(int column, bool ascending, int low, int high) {
  if (column < 0 || column >= m_cols) return false;
  if (high == -1) high = m_rows - 1;
  // Fewer than two rows also return false, so a grid with a single row below its headings reports
  // false although there was nothing to sort.
  if (low < 0 || high >= m_rows || high <= low) return false;
  // Returns a copy of the text; a place without a cell sorts as an empty text.
  auto key = [&](int row) -> std::string {
    const CGridCell* c = GetCell(row, column);
    return c ? c->Text : std::string();
  };
  // Byte order of the UTF-8 texts: for ASCII and the Latin-1 letters the same order as the
  // Windows-1252 bytes; only the few characters Windows-1252 keeps at 0x80-0x9F sort later.
  auto compare = [](const std::string& a, const std::string& b) { return a.compare(b); };
  SortRowRange(low, high, ascending, key, compare, [this](int a, int b) { swapRows(a, b); });
  // The rows have taken their heights and controls with them, so the layout and the places stored
  // in the controls are both out of date until these calls.
  layoutChanged();
  UpdateCellControlCoords();
  InvalidateAll();
  return true;
}

bool CGrid::SortItems(const CompareFunction& compare, int column, bool ascending, std::intptr_t value) {
  ResetSelectedRange();
  return SortItemsRange(compare, column, ascending, value, m_fixedRows, -1);
}

bool CGrid::SortItemsRange(const CompareFunction& compare, int column, bool ascending,
                           std::intptr_t value, int low, int high) {
  // An empty function is refused here, because calling it during the sort would throw.
  if (!compare || column < 0 || column >= m_cols) return false;
  if (high == -1) high = m_rows - 1;
  if (low < 0 || high >= m_rows || high <= low) return false;
  // What is compared is the number set by SetItemData, not the text; a place without a cell counts
  // as 0. The extra value is handed to the compare function unchanged. The direction is handled by
  // SortRowRange, so compare should always answer in ascending order.
  auto key = [&](int row) -> std::int32_t { return GetItemData(row, column); };
  auto cmp = [&](std::int32_t a, std::int32_t b) { return compare(a, b, value); };
  SortRowRange(low, high, ascending, key, cmp, [this](int a, int b) { swapRows(a, b); });
  layoutChanged();
  UpdateCellControlCoords();
  InvalidateAll();
  return true;
}

void CGrid::SetControlRows(int row) {
  if (row >= m_rows) return;
  for (int r = 0; r < m_rows; ++r)
    for (int c = 0; c < m_cols; ++c)
      if (CGridCell* cell = GetCell(r, c); cell && cell->Control) cell->Control->CellRow = r;
}

void CGrid::ShiftControlColumns(int column, int offset) {
  for (int r = 1; r < m_rows; ++r)
    for (int c = column + 1; c < m_cols; ++c)
      if (CGridCell* cell = GetCell(r, c); cell && cell->Control) cell->Control->CellColumn += offset;
}

// ---------------------------------------------------------------- in-cell controls

void CGrid::controlAdded(CGridCellControl* control) {
  // The list holds plain pointers and does not own the controls; the cells do.
  m_controls.push_back(control);
  ControlCreated(*control);
}

void CGrid::controlRemoved(CGridCellControl* control) {
  auto it = std::find(m_controls.begin(), m_controls.end(), control);
  // A control that never entered the list is ignored, so ControlDestroyed is told only about
  // controls that ControlCreated was told about before. SetCellType can drop a new control before
  // it is added.
  if (it == m_controls.end()) return;
  m_controls.erase(it);
  ControlDestroyed(*control);
}

void CGrid::UpdateCellControlCoords() {
  if (m_controls.empty()) return;
  // Walks the cells rather than the control list, because only a cell's place in the grid says
  // where its control now belongs.
  for (int r = 0; r < m_rows; ++r)
    for (int c = 0; c < m_cols; ++c) {
      CGridCell* cell = GetCell(r, c);
      if (cell && cell->Control && GridCellTypeHasControl(cell->Type)) {
        cell->Control->CellRow = r;
        cell->Control->CellColumn = c;
      }
    }
}

CGridCellControl* CGrid::GetCellControl(int row, int column) const {
  const CGridCell* c = GetCell(row, column);
  return c ? c->Control.get() : nullptr;
}

bool CGrid::SetCellType(int row, int column, int type, bool reposition) {
  CGridCell* cell = GetCell(row, column);
  if (!cell) return false;
  // The same type again keeps the existing control with its current selection, and does not
  // reposition anything.
  if (cell->Type == type) return true;
  cell->Type = type;
  // The old control goes before the new one is made, so a cell never has two. For a type without a
  // control this is all that remains to be done.
  cell->Control.reset();
  if (GridCellTypeHasControl(type)) {
    const GridColour bg = cell->BackgroundColor == kGridDefaultColour ? m_textBkColor : cell->BackgroundColor;
    auto control = std::make_unique<CGridCellControl>(*this, type, row, column, bg,
                                                      cell->Font ? *cell->Font : *m_defaultFont);
    // The new control reports its first value before the cell holds it, as a control that
    // is still being created does.
    control->Created(cell->Text);
    // The first report may run code that changes this cell, so it is looked up again. If the cell
    // has gone or has another type by now, the new control is dropped with its pointer and never
    // reaches the list.
    cell = GetCell(row, column);
    if (!cell || cell->Type != type) return true;
    // The plain pointer is taken before the move empties control.
    CGridCellControl* raw = control.get();
    cell->Control = std::move(control);
    controlAdded(raw);
  }
  if (reposition) PositionCellControls();
  return true;
}

bool CGrid::SetComboCurSel(int row, int column, int index) {
  CGridCellControl* c = GetCellControl(row, column);
  const int type = GetCellType(row, column);
  // Both list types are accepted; any other cell gives false and stays unchanged.
  if (!c || (type != kCellList && type != kCellListText)) return false;
  c->SetCurSel(index);
  return true;
}

int CGrid::GetComboCurSel(int row, int column) const {
  const CGridCellControl* c = GetCellControl(row, column);
  const int type = GetCellType(row, column);
  // A cell that is not a list gives -1, the same value that stands for a list without a selected
  // entry.
  if (!c || (type != kCellList && type != kCellListText)) return -1;
  return c->GetCurSel();
}

bool CGrid::SetCheck(int row, int column, bool checked, bool enabled) {
  CGridCellControl* c = GetCellControl(row, column);
  if (!c || GetCellType(row, column) != kCellCheck) return false;
  c->SetCheck(checked ? 1 : 0);
  c->EnableWindow(enabled);
  return true;
}

bool CGrid::GetCheck(int row, int column) const {
  const CGridCellControl* c = GetCellControl(row, column);
  // False means either not ticked or not a check box at all; GetCellType tells the two apart.
  return c && GetCellType(row, column) == kCellCheck && c->GetCheck() != 0;
}

// Carries a new cell text over to the control. The result says only whether the cell has a
// control, not whether the control changed.
bool CGrid::SyncCellControl(int row, int column, std::string_view text) {
  CGridCell* cell = GetCell(row, column);
  if (!cell || !cell->Control) return false;
  CGridCellControl& c = *cell->Control;
  switch (cell->Type) {
    case kCellList:
      // An emptied cell shows no entry (every entry begins with an empty text).
      if (text.empty()) {
        // Changed is called only when the selection really moves, so writing the same text again
        // does not set off another round of reports.
        if (c.m_curSel != -1) {
          c.m_curSel = -1;
          c.Changed();
        }
      } else if (const int index = c.FindStringPrefix(text); index >= 0 && index != c.m_curSel) {
        // A text that matches no entry gives a negative index and leaves the old selection
        // standing.
        c.m_curSel = index;
        c.Changed();
      }
      break;
    case kCellCheck:
      // Only the exact text TRUE ticks the box; "true" or "1" clears it.
      c.SetCheck(text == "TRUE" ? 1 : 0);
      break;
    case kCellButton:
    case kCellListText:
      c.SetWindowText(text);
      break;
    default:
      break;
  }
  return true;
}

void CGrid::OnEndEditCell(int row, int column, const std::string& text) {
  // Leaving the editor without a change neither marks the cell nor tells the parent. The text is
  // stored before SetModified sends its message, so the parent already reads the new one.
  if (GetItemText(row, column) != text) {
    SetItemText(row, column, text);
    SetModified(true, row, column);
  } else if (GetCellType(row, column) == kCellButton) {
    // A button cell counts as modified even when its text is the same, so the parent still gets a
    // message.
    SetModified(true, row, column);
  }
}

void CGrid::OnEndInPlaceEdit(int row, int column, const std::string& text, int key,
                             unsigned modifiers) {
  // The text is stored first, so a parent that handles kGridEndEdit finds the finished value in
  // the cell.
  OnEndEditCell(row, column, text);
  InvalidateCellRect({row, column});
  SendMessageToParent(row, column, kGridEndEdit);
  if (GridKey::IsNavigation(key)) {
    // The key that ended the edit is passed on and may move the focus. Editing then goes on in
    // whatever cell has the focus afterwards, which is why m_focusCell is read only after this
    // call; Return ends the editing instead.
    OnKeyDown(key, modifiers);
    if (key != GridKey::kReturn) OnEditCell(m_focusCell.row, m_focusCell.col, key);
  }
}
