// Where cells lie in the client area, which cell lies under a point, which cells are visible,
// the scroll bars and their steps, the places of the in-cell controls, and printed pages.
#include "core/tables/GridGeometry.h"

#include <algorithm>
#include <climits>

#include "core/tables/Grid.h"

bool TitleTipNeeded(int titleLeft, int titleRight, int xOffset, int textWidth, int overhang) {
  return static_cast<long long>(titleLeft) + 2LL * xOffset + textWidth + overhang >
         static_cast<long long>(titleRight) - xOffset;
}

std::vector<std::pair<int, int>> PaginateRows(const std::vector<int>& heights, int pageHeight) {
  std::vector<std::pair<int, int>> pages;
  long long used = 0;
  for (int i = 0; i < static_cast<int>(heights.size()); ++i) {
    const long long h = heights[static_cast<std::size_t>(i)];
    if (pages.empty() || used + h > pageHeight) {
      // A new page, unless this one is still empty (then the row stands on it alone).
      if (pages.empty() || used > 0) pages.push_back({i, i});
      used = 0;
    }
    pages.back().second = i;
    used += h;
  }
  return pages;
}

namespace {

int clampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); }

// The first index from `first` whose running offset (sum of the sizes before it, from
// `first`) reaches `pos`, but not beyond `last`. `cacheIndex`/`cacheOffset` hold the last
// answer, so that a scroll by a few rows walks a few rows.
int firstAtOrBeyond(const std::vector<int>& sizes, int first, int last, long long pos, int& cacheIndex,
                    long long& cacheOffset) {
  int i = cacheIndex;
  long long offset = cacheOffset;
  if (i < first || i > std::max(first, last)) {
    i = first;
    offset = 0;
  }
  while (i < last && offset < pos) offset += sizes[static_cast<std::size_t>(i++)];
  while (i > first && offset - sizes[static_cast<std::size_t>(i - 1)] >= pos)
    offset -= sizes[static_cast<std::size_t>(--i)];
  cacheIndex = i;
  cacheOffset = offset;
  return i;
}

}  // namespace

// ---------------------------------------------------------------- the view's start

CCellID CGrid::GetTopleftNonFixedCell() const {
  if (m_topLeftRevision != m_layoutRevision) {
    m_topLeftRevision = m_layoutRevision;
    m_topLeftRowCache = m_fixedRows;
    m_topLeftRowOffset = 0;
    m_topLeftColCache = m_fixedCols;
    m_topLeftColOffset = 0;
  }
  const int row = m_vscroll.pos > 0
                      ? firstAtOrBeyond(m_rowHeights, m_fixedRows, m_rows - 1, m_vscroll.pos, m_topLeftRowCache,
                                        m_topLeftRowOffset)
                      : m_fixedRows;
  const int col = m_hscroll.pos > 0
                      ? firstAtOrBeyond(m_colWidths, m_fixedCols, m_cols - 1, m_hscroll.pos, m_topLeftColCache,
                                        m_topLeftColOffset)
                      : m_fixedCols;
  return {row, col};
}

// One direction of the table: rows (heights) or columns (widths), with the fixed ones first
// and the non-fixed ones from the first one shown.
struct CGrid::Axis {
  const std::vector<int>& sizes;
  int fixed;
  int count;
  long long fixedSize;
  int first;  // the first non-fixed index shown
  int client;

  int size(int i) const { return sizes[static_cast<std::size_t>(i)]; }
  // The last index shown (at least partly, or wholly) and where the shown ones end.
  int lastShown(bool wholly, long long& end) const {
    end = fixedSize;
    int i = first;
    for (; i < count; ++i) {
      end += size(i);
      if (end >= client) break;
    }
    int last = std::min(i, count - 1);
    if (wholly && last > 0 && end > client) --last;
    if (!wholly && end > client) end = client;
    return last;
  }
  // The leading edge of an index that is shown (fixed, or at or after `first`).
  long long edge(int index) const {
    long long e = 0;
    if (index < fixed) {
      for (int i = 0; i < index; ++i) e += size(i);
    } else {
      e = fixedSize;
      for (int i = first; i < index; ++i) e += size(i);
    }
    return e;
  }
  // Whether the leading edge of a shown index lies before `limit`; stops walking there.
  bool edgeBefore(int index, long long limit) const {
    long long e = index < fixed ? 0 : fixedSize;
    for (int i = index < fixed ? 0 : first; i < index && i < count && e < limit; ++i) e += size(i);
    return e < limit;
  }
  // The index under a point, -1 when none (or a fixed one without allowFixed).
  int hit(long long point, bool allowFixed) const {
    if (point < 0) return -1;
    long long e = 0;
    if (point < fixedSize) {
      if (!allowFixed) return -1;
      for (int i = 0; i < fixed; ++i)
        if ((e += size(i)) > point) return i;
      return -1;
    }
    e = fixedSize;
    for (int i = first; i < count; ++i)
      if ((e += size(i)) > point) return i;
    return -1;
  }
  bool scrolledOut(int index) const { return index >= fixed && index < first; }
};

CGrid::Axis CGrid::rowAxis(const CCellID& topLeft) const {
  return {m_rowHeights, m_fixedRows, m_rows, GetFixedRowHeight(), topLeft.row, m_clientHeight};
}

CGrid::Axis CGrid::columnAxis(const CCellID& topLeft) const {
  return {m_colWidths, m_fixedCols, m_cols, GetFixedColumnWidth(), topLeft.col, m_clientWidth};
}

CCellRange CGrid::GetVisibleNonFixedCellRange(CGridRect* rect) const {
  const CCellID topLeft = GetTopleftNonFixedCell();
  long long bottom = 0, right = 0;
  const int maxRow = rowAxis(topLeft).lastShown(false, bottom);
  const int maxCol = columnAxis(topLeft).lastShown(false, right);
  if (rect) *rect = CGridRect{0, 0, clampInt(right), clampInt(bottom)};
  return {topLeft.row, topLeft.col, maxRow, maxCol};
}

CCellRange CGrid::GetUnobstructedNonFixedCellRange() const {
  const CCellID topLeft = GetTopleftNonFixedCell();
  long long bottom = 0, right = 0;
  const int maxRow = rowAxis(topLeft).lastShown(true, bottom);
  const int maxCol = columnAxis(topLeft).lastShown(true, right);
  return {topLeft.row, topLeft.col, maxRow, maxCol};
}

// ---------------------------------------------------------------- cell positions

bool CGrid::GetCellOrigin(int row, int column, CGridPoint& point) const {
  if (!IsValid(row, column)) return false;
  const CCellID topLeft = GetTopleftNonFixedCell();
  const Axis rows = rowAxis(topLeft), columns = columnAxis(topLeft);
  if (rows.scrolledOut(row) || columns.scrolledOut(column)) return false;
  point = {clampInt(columns.edge(column)), clampInt(rows.edge(row))};
  return true;
}

bool CGrid::GetCellRect(int row, int column, CGridRect& rect) const {
  CGridPoint p;
  if (!GetCellOrigin(row, column, p)) return false;
  rect.left = p.x;
  rect.top = p.y;
  rect.right = clampInt(static_cast<long long>(p.x) + GetColumnWidth(column) - 1);
  rect.bottom = clampInt(static_cast<long long>(p.y) + GetRowHeight(row) - 1);
  return true;
}

bool CGrid::GetCellRangeRect(const CCellRange& range, CGridRect& rect) const {
  CGridPoint tl, br;
  if (!GetCellOrigin(range.minRow, range.minCol, tl) || !GetCellOrigin(range.maxRow, range.maxCol, br)) return false;
  rect.left = tl.x;
  rect.top = tl.y;
  rect.right = clampInt(static_cast<long long>(br.x) + GetColumnWidth(range.maxCol) - 1);
  rect.bottom = clampInt(static_cast<long long>(br.y) + GetRowHeight(range.maxRow) - 1);
  return true;
}

bool CGrid::GetTextRect(int row, int column, CGridRect& rect) const {
  const CGridCell* cell = GetCell(row, column);
  if (!cell || !GetCellRect(row, column, rect)) return false;
  CGridSize image;
  if (GetImageSize(cell->Image, image)) rect.left += m_margin + image.cx;
  return true;
}

// ---------------------------------------------------------------- hit testing

CCellID CGrid::GetCellFromPt(CGridPoint point, bool allowFixed) const {
  const CCellID topLeft = GetTopleftNonFixedCell();
  return {rowAxis(topLeft).hit(point.y, allowFixed), columnAxis(topLeft).hit(point.x, allowFixed)};
}

bool CGrid::IsPointOnCell(int x, int y) const {
  const CCellID cell = GetCellFromPt({x, y}, true);
  return cell.row >= 0 && cell.col >= 0;
}

// On a border within the fixed band across the other direction: near the start of a cell (not
// the first one, which has no border before it) or near its end.
bool CGrid::overResizeArea(CGridPoint point, bool columns) const {
  if ((columns ? point.y : point.x) >= (columns ? GetFixedRowHeight() : GetFixedColumnWidth())) return false;
  const CCellID cell = GetCellFromPt(point, true);
  CGridPoint start;
  if (!GetCellOrigin(cell.row, cell.col, start)) return false;
  const long long at = columns ? point.x : point.y;
  const long long from = columns ? start.x : start.y;
  const long long end = from + (columns ? GetColumnWidth(cell.col) : GetRowHeight(cell.row));
  const int index = columns ? cell.col : cell.row;
  return (at - from <= m_resizeCaptureRange && index != 0) || end - at <= m_resizeCaptureRange;
}

bool CGrid::MouseOverColumnResizeArea(CGridPoint point) const { return overResizeArea(point, true); }
bool CGrid::MouseOverRowResizeArea(CGridPoint point) const { return overResizeArea(point, false); }

// ---------------------------------------------------------------- visibility

bool CGrid::IsCellVisible(int row, int column) const {
  if (!m_hasWindow) return false;
  const CCellID topLeft = GetTopleftNonFixedCell();
  const Axis rows = rowAxis(topLeft), columns = columnAxis(topLeft);
  if (columns.scrolledOut(column) || rows.scrolledOut(row)) return false;
  // A cell is visible when its left and top edges lie inside the client area.
  return columns.edgeBefore(column, m_clientWidth) && rows.edgeBefore(row, m_clientHeight);
}

void CGrid::EnsureVisible(int row, int column) {
  const CCellRange shown = GetVisibleNonFixedCellRange();
  // The steps are taken one by one, as many as the cell is away; the window follows once.
  ++m_scrollBatch;
  // Each step moves by a row or column; one that moves nothing ends its run (at either end).
  auto steps = [this](long long count, bool vertical, int code) {
    for (long long i = 0; i < count; ++i) {
      const int before = GetScrollPos32(vertical);
      scroll(vertical, code, 0);
      if (GetScrollPos32(vertical) == before) break;
    }
  };
  steps(static_cast<long long>(column) - shown.maxCol, false, SB_LINERIGHT);
  steps(static_cast<long long>(shown.minCol) - column, false, SB_LINELEFT);
  steps(static_cast<long long>(row) - shown.maxRow, true, SB_LINEDOWN);
  steps(static_cast<long long>(shown.minRow) - row, true, SB_LINEUP);
  CGridRect rect;
  if (GetCellRect(row, column, rect)) {
    if (rect.right > m_clientWidth) OnHScroll(SB_LINERIGHT);
    if (rect.bottom > m_clientHeight) OnVScroll(SB_LINEDOWN);
  }
  if (--m_scrollBatch == 0 && m_scrollBatchMoved) {
    m_scrollBatchMoved = false;
    ScrollBarsChanged();
    InvalidateAll();
    PositionCellControls();
  }
}

bool CGrid::InvalidateCellRect(CCellID cell) {
  CGridRect rect;
  if (!m_hasWindow || !m_allowDraw || !IsCellVisible(cell.row, cell.col) || !GetCellRect(cell.row, cell.col, rect))
    return false;
  ++rect.right;
  ++rect.bottom;
  InvalidateRect(rect);
  return true;
}

bool CGrid::InvalidateCellRange(const CCellRange& range) {
  if (!m_hasWindow || !m_allowDraw) return false;
  const CCellRange shown = range.Intersect(GetVisibleNonFixedCellRange());
  CGridRect rect;
  if (!GetCellRangeRect(shown, rect)) return false;
  ++rect.right;
  ++rect.bottom;
  InvalidateRect(rect);
  return true;
}

bool CGrid::RedrawCell(int row, int column) {
  CGridRect rect;
  if (!m_allowDraw || !IsCellVisible(row, column) || !GetCellRect(row, column, rect)) return false;
  ++rect.right;
  ++rect.bottom;
  InvalidateRect(rect);
  return true;
}

bool CGrid::RedrawRow(int row) {
  bool all = true;
  for (int c = 0; c < m_cols; ++c) all = RedrawCell(row, c) && all;
  return all;
}

bool CGrid::RedrawColumn(int column) {
  bool all = true;
  for (int r = 0; r < m_rows; ++r) all = RedrawCell(r, column) && all;
  return all;
}

// ---------------------------------------------------------------- scroll bars

void CGrid::SetClientSize(int width, int height) {
  m_hasWindow = true;
  m_clientWidth = std::max(0, width);
  m_clientHeight = std::max(0, height);
  ResetScrollBars();
}

namespace {

// The highest position a bar of this page and maximum reaches (the page's last pixel at the
// maximum), as scroll bars with a page size allow.
int reachable(const CGridScrollBar& bar) {
  if (bar.max <= 0) return 0;
  return std::max(0, bar.max - std::max(bar.page, 1) + 1);
}

}  // namespace

void CGrid::ResetScrollBars() {
  if (!m_allowDraw || !m_hasWindow) return;
  const int fw = GetFixedColumnWidth(), fh = GetFixedRowHeight();
  if (m_clientWidth <= fw || m_clientHeight <= fh) return;
  if (!IsValid(GetUnobstructedNonFixedCellRange())) return;
  m_hscroll.page = m_clientWidth - fw;
  m_vscroll.page = m_clientHeight - fh;
  const long long virtualHeight = GetVirtualHeight(), virtualWidth = GetVirtualWidth();
  m_vscroll.max = m_vscroll.page < virtualHeight - fh ? clampInt(virtualHeight - fh - 1) : 0;
  m_hscroll.max = m_hscroll.page < virtualWidth - fw ? clampInt(virtualWidth - fw - 1) : 0;
  m_vscroll.pos = std::clamp(m_vscroll.pos, 0, reachable(m_vscroll));
  m_hscroll.pos = std::clamp(m_hscroll.pos, 0, reachable(m_hscroll));
  ScrollBarsChanged();
  PositionCellControls();
}

bool CGrid::setScrollPos(bool vertical, int pos) {
  CGridScrollBar& bar = vertical ? m_vscroll : m_hscroll;
  const int clamped = std::clamp(pos, 0, reachable(bar));
  if (clamped == bar.pos) return false;
  bar.pos = clamped;
  return true;
}

void CGrid::SetScrollPos32(bool vertical, int pos) {
  if (!setScrollPos(vertical, pos)) return;
  if (m_scrollBatch > 0) {
    m_scrollBatchMoved = true;
    return;
  }
  ScrollBarsChanged();
  PositionCellControls();
}

void CGrid::OnVScroll(int code, int thumbPos) { scroll(true, code, thumbPos); }
void CGrid::OnHScroll(int code, int thumbPos) { scroll(false, code, thumbPos); }

void CGrid::scroll(bool vertical, int code, int thumbPos) {
  TakeFocus();
  HideTitleTip();
  const CGridScrollBar& bar = vertical ? m_vscroll : m_hscroll;
  const std::vector<int>& sizes = vertical ? m_rowHeights : m_colWidths;
  const int firstNonFixed = vertical ? m_fixedRows : m_fixedCols;
  const int count = vertical ? m_rows : m_cols;
  const int fixedSize = vertical ? GetFixedRowHeight() : GetFixedColumnWidth();
  const int clientSize = vertical ? m_clientHeight : m_clientWidth;
  const int p = bar.pos;
  const CCellID topLeft = GetTopleftNonFixedCell();
  const int first = vertical ? topLeft.row : topLeft.col;
  // The area that scrolls: below the fixed rows, or right of the fixed columns.
  const CGridRect area = vertical ? CGridRect{0, fixedSize, m_clientWidth - 1, m_clientHeight - 1}
                                  : CGridRect{fixedSize, 0, m_clientWidth - 1, m_clientHeight - 1};
  enum { kNone, kLines, kArea, kWhole } repaint = kNone;
  bool moved = false;
  switch (code) {
    case SB_LINEDOWN:
      if (p < bar.max && first < count) {
        moved = setScrollPos(vertical, p + sizes[static_cast<std::size_t>(first)]);
        repaint = kLines;
      }
      break;
    case SB_LINEUP:
      if (p > 0 && first > firstNonFixed) {
        moved = setScrollPos(vertical, std::max(0, p - sizes[static_cast<std::size_t>(first - 1)]));
        repaint = kLines;
      }
      break;
    case SB_PAGEDOWN:
      if (p < bar.max) {
        moved = setScrollPos(vertical, static_cast<int>(std::min<long long>(
                                           bar.max, static_cast<long long>(p) + clientSize - fixedSize)));
        repaint = kArea;
      }
      break;
    case SB_PAGEUP:
      if (p > 0) {
        moved = setScrollPos(vertical, static_cast<int>(std::max<long long>(
                                           0, static_cast<long long>(p) - (clientSize - fixedSize))));
        repaint = kArea;
      }
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      moved = setScrollPos(vertical, thumbPos);
      if (GetTopleftNonFixedCell() != topLeft) repaint = kArea;
      break;
    case SB_TOP:
      if (p > 0) {
        moved = setScrollPos(vertical, 0);
        repaint = kWhole;
      }
      break;
    case SB_BOTTOM:
      if (p < bar.max) {
        moved = setScrollPos(vertical, bar.max);
        repaint = kWhole;
      }
      break;
    default:
      break;
  }
  if (m_scrollBatch > 0) {  // the batch repaints once at its end
    if (moved) m_scrollBatchMoved = true;
    return;
  }
  if (moved) ScrollBarsChanged();
  if (repaint == kLines && moved) {
    const CCellID now = GetTopleftNonFixedCell();
    const int from = vertical ? topLeft.row : topLeft.col;
    const int to = vertical ? now.row : now.col;
    if (from != to) {
      // Only the content moves, by whole rows or columns; the uncovered strip is repainted.
      long long shift = 0;
      for (int i = std::min(from, to); i < std::max(from, to); ++i) shift += sizes[static_cast<std::size_t>(i)];
      if (to > from) shift = -shift;
      if (vertical)
        ScrollArea(0, clampInt(shift), area);
      else
        ScrollArea(clampInt(shift), 0, area);
    }
  } else if (repaint == kArea) {
    InvalidateRect(area);
  } else if (repaint == kWhole) {
    InvalidateAll();
  }
  PositionCellControls();
}

// ---------------------------------------------------------------- in-cell control places

void CGrid::PositionCellControls() {
  if (m_scrollBatch > 0) {
    m_scrollBatchMoved = true;
    return;
  }
  if (!m_controls.empty()) {
    // Each control names its cell; when a control and its cell disagree, renumber them first.
    for (CGridCellControl* control : m_controls)
      if (GetCellControl(control->CellRow, control->CellColumn) != control) {
        UpdateCellControlCoords();
        break;
      }
    const CCellRange shown = GetVisibleNonFixedCellRange();
    const std::vector<CGridCellControl*> controls = m_controls;
    for (CGridCellControl* control : controls) {
      const int r = control->CellRow, c = control->CellColumn;
      if (IsCellFixed(r, c) || !shown.InRange(r, c)) {
        control->Place(false, control->GetRect());
        RedrawCell(r, c);
        InvalidateCellRect({r, c});
        continue;
      }
      CGridRect rect;
      if (!m_hasWindow || !GetCellRect(r, c, rect)) {
        control->Place(false, control->GetRect());
        continue;
      }
      if (control->IsCombo()) {
        const int spare = rect.bottom - rect.top - ComboFieldHeight();
        if (spare > 0) {
          rect.top += spare / 2;
          rect.bottom += spare / 2;
        }
        rect.bottom += 200;
      }
      control->Place(true, rect);
    }
  }
  InvalidateAll();
}

// ---------------------------------------------------------------- printing

std::vector<std::pair<int, int>> CGrid::GetPrintPages(int pageHeight) const {
  std::vector<int> heights(m_rowHeights.begin() + std::min(m_fixedRows, m_rows), m_rowHeights.end());
  std::vector<std::pair<int, int>> pages = PaginateRows(heights, pageHeight);
  for (auto& page : pages) {
    page.first += m_fixedRows;
    page.second += m_fixedRows;
  }
  return pages;
}
