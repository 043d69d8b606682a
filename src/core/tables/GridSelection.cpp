// The grid's focus cell, selection, keyboard table, heading clicks, editing start, clipboard
// commands, fill and the drag-and-drop target.
#include <algorithm>

#include "core/tables/Grid.h"
#include "core/tables/GridClipboardText.h"

// ---------------------------------------------------------------- focus

CCellID CGrid::SetFocusCell(int row, int column) {
  // A cell equal to the current focus returns at once, so setting the same focus twice sends no
  // messages and repaints nothing. Otherwise the old focus cell is returned, which may be an
  // invalid id such as (-1, -1).
  const CCellID cell(row, column);
  if (cell == m_focusCell) return cell;
  const CCellID previous = m_focusCell;
  // The member changes before the leaving message goes out, so a parent that asks for the focus
  // while handling kGridFocusLeaving already gets the new cell.
  m_focusCell = cell;

  // Headings are drawn apart for the focus row and column, so they are redrawn when those move.
  auto redrawHeadings = [this](int r, int c, bool column, bool rowChanged) {
    if (column)
      for (int fr = 0; fr < m_fixedRows; ++fr) RedrawCell(fr, c);
    if (rowChanged)
      for (int fc = 0; fc < m_fixedCols; ++fc) RedrawCell(r, fc);
  };
  // After ResetSelectedRange there is no old cell, so the leaving half is skipped; a reset skips
  // the arriving half in the same way.
  if (IsValid(previous)) {
    SendMessageToParent(previous.row, previous.col, kGridFocusLeaving);
    if (CGridCell* c = GetCell(previous.row, previous.col)) c->State &= ~static_cast<unsigned>(CGridCell::kFocused);
    RedrawCell(previous.row, previous.col);
    // A move along a row changes just the column, so the row headings stay untouched: from (3, 2)
    // to (3, 5) redraws the column headings of 2 here and of 5 below.
    redrawHeadings(previous.row, previous.col, previous.col != cell.col, previous.row != cell.row);
  }
  if (IsValid(cell)) {
    if (CGridCell* c = GetCell(cell.row, cell.col)) c->State |= CGridCell::kFocused;
    RedrawCell(cell.row, cell.col);
    redrawHeadings(cell.row, cell.col, previous.col != cell.col, previous.row != cell.row);
    if (m_hasWindow) SendMessageToParent(cell.row, cell.col, kGridFocusArrived);
  }
  return previous;
}

// The invalid range takes the deselecting path of SetSelectedRange. That call does nothing on a
// grid that is not selectable, but the focus is still cleared.
void CGrid::ResetSelectedRange() {
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
}

// ---------------------------------------------------------------- selection

void CGrid::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool /*repaintNow*/) {
  if (!m_selectable) return;
  const CCellRange range(minRow, minCol, maxRow, maxCol);
  // An invalid range is a legal argument: the old selection is still removed, and no new range is
  // marked.
  const bool rangeValid = IsValid(range);
  // Only cells on the screen need a repaint; find out which once.
  const CCellRange shown = GetVisibleNonFixedCellRange();
  auto redraw = [&](int r, int c) {
    // Heading rows and columns do not scroll, so they count as shown whatever the visible range
    // is. Both the row and the column must be shown for a repaint.
    const bool rowShown = r < m_fixedRows || (r >= shown.minRow && r <= shown.maxRow);
    const bool colShown = c < m_fixedCols || (c >= shown.minCol && c <= shown.maxCol);
    if (rowShown && colShown) RedrawCell(r, c);
  };

  // The loop runs over a copy because SetItemState changes m_selected when it clears the selected
  // bit; iterating the member itself would disturb the iteration.
  const std::set<CCellID> old = m_selected;
  for (const CCellID& id : old) {
    if (!IsValid(id)) continue;  // names no cell: left as it is
    SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~static_cast<unsigned>(CGridCell::kSelected));
    // Cells that also lie in the new range are not repainted here. Their bit is now clear, so the
    // marking loop below sets and repaints them once, instead of painting them twice.
    if (!rangeValid || !range.InRange(id)) redraw(id.row, id.col);
  }
  // Puts back the cells remembered in m_previousSelected, so the new range adds to them. A caller
  // that wants the new range alone clears that set first, as OnKeyDown and OnEditSelectAll do.
  if (!m_singleRowSelection) {
    for (const CCellID& id : m_previousSelected) {
      if (!IsValid(id)) continue;
      SetItemState(id.row, id.col, GetItemState(id.row, id.col) | CGridCell::kSelected);
      redraw(id.row, id.col);
    }
  }
  if (rangeValid) {
    for (int r = range.minRow; r <= range.maxRow; ++r)
      for (int c = range.minCol; c <= range.maxCol; ++c) {
        // Cells restored from m_previousSelected may overlap the range; they are already marked
        // and painted.
        if (IsCellSelected(r, c)) continue;
        SetItemState(r, c, GetItemState(r, c) | CGridCell::kSelected);
        redraw(r, c);
      }
  }
}

void CGrid::SelectAllCells() {
  if (!m_selectable) return;
  // Starts at (0, 0), so headings are included, unlike SelectColumns and SelectRows, which begin
  // after the fixed rows or columns.
  SetSelectedRange(0, 0, m_rows - 1, m_cols - 1);
}

void CGrid::SelectColumns(CCellID cell) {
  // A cell within the fixed columns leaves the selection as it is.
  if (!m_selectable || !IsValid(cell) || cell.col < m_fixedCols) return;
  SetSelectedRange(m_fixedRows, std::min(m_selectionStartCell.col, cell.col), m_rows - 1,
                   std::max(m_selectionStartCell.col, cell.col));
}

void CGrid::SelectRows(CCellID cell) {
  if (!m_selectable || !IsValid(cell) || cell.row < m_fixedRows) return;
  // With single-row selection in list mode the start cell is ignored, so dragging or Shift moves
  // the one selected row instead of extending a block.
  if (m_listMode && m_singleRowSelection)
    SetSelectedRange(cell.row, m_fixedCols, cell.row, m_cols - 1);
  else
    SetSelectedRange(std::min(m_selectionStartCell.row, cell.row), m_fixedCols,
                     std::max(m_selectionStartCell.row, cell.row), m_cols - 1);
}

void CGrid::SelectCells(CCellID cell) {
  if (!m_selectable || !IsValid(cell) || IsCellFixed(cell.row, cell.col)) return;
  // The block is spanned between the start cell and the given cell in either direction: start (5,
  // 4) and cell (2, 6) give rows 2 to 5 and columns 4 to 6.
  SetSelectedRange(std::min(m_selectionStartCell.row, cell.row), std::min(m_selectionStartCell.col, cell.col),
                   std::max(m_selectionStartCell.row, cell.row), std::max(m_selectionStartCell.col, cell.col));
}

// m_mouseMode decides what the cell means, so callers set the mode before calling; heading clicks
// and the keyboard do this too. In other modes the call has no effect.
void CGrid::OnSelecting(CCellID cell) {
  if (!m_selectable) return;
  switch (m_mouseMode) {
    case kMouseSelectAll: SelectAllCells(); break;
    case kMouseSelectColumns: SelectColumns(cell); break;
    case kMouseSelectRows: SelectRows(cell); break;
    case kMouseSelectCells: SelectCells(cell); break;
    default: break;
  }
}

CCellRange CGrid::GetSelectedCellRange() const {
  // Starts with an inverted range so that the first cell replaces all four bounds. With no
  // selection it stays inverted: a grid of 10 rows and 5 columns returns (10, 5, -1, -1), which
  // callers must reject before use.
  CCellRange r(m_rows, m_cols, -1, -1);
  // The result is a bounding box and may hold unselected cells: (1, 1) and (4, 3) alone give rows
  // 1 to 4 and columns 1 to 3.
  for (const CCellID& id : m_selected) {
    r.minRow = std::min(r.minRow, id.row);
    r.minCol = std::min(r.minCol, id.col);
    r.maxRow = std::max(r.maxRow, id.row);
    r.maxCol = std::max(r.maxCol, id.col);
  }
  return r;
}

CCellRange CGrid::GetCellRange() const { return {0, 0, m_rows - 1, m_cols - 1}; }

CCellID CGrid::GetNextItem(CCellID cell, unsigned flags) const {
  // The low byte of the flags holds the state bits to look for, and one matching bit is enough.
  // The direction flags are tested separately.
  const unsigned bits = flags & 0xFFu;
  if (flags & (kNextBelow | kNextToLeft | kNextToRight)) {
    // The search begins just after the given cell, so a result can be passed back in to find the
    // next one. From (2, 3) it tries (2, 4) onwards, then row 3 from the first non-fixed column.
    // An id of (-1, -1) starts at the first non-fixed cell.
    const int firstRow = cell.row < 1 ? m_fixedRows : cell.row;
    int col = cell.col + 1 < 1 ? m_fixedCols : cell.col + 1;
    for (int r = firstRow; r < m_rows; ++r, col = m_fixedCols)
      for (int c = col; c < m_cols; ++c)
        if (GetItemState(r, c) & bits) return {r, c};
  } else if (flags & kNextAbove) {
    // Upwards the search stays in the cell's own column and ends at the first non-fixed row.
    for (int r = cell.row - 1; r >= m_fixedRows; --r)
      if (GetItemState(r, cell.col) & bits) return {r, cell.col};
  }
  // Nothing found gives the default id, the same value the drop code uses for no target.
  return {};
}

// ---------------------------------------------------------------- heading clicks

void CGrid::OnFixedRowClick(CCellID& cell) {
  if (!IsValid(cell)) return;
  if (!m_listMode) {
    // The corner above the row headings selects the whole grid; other heading cells select their
    // column.
    m_mouseMode = cell.col < m_fixedCols ? kMouseSelectAll : kMouseSelectColumns;
    OnSelecting(cell);
    return;
  }
  if (!m_headerSort) return;
  BeginWaitCursor();
  // A second click on the sorted column reverses the order, while a different column starts
  // ascending. Both members are updated before the sort because they are its arguments.
  if (cell.col == m_sortColumn) {
    m_sortAscending = !m_sortAscending;
  } else {
    m_sortAscending = true;
    m_sortColumn = cell.col;
  }
  SortTextItems(m_sortColumn, m_sortAscending);
  InvalidateAll();
  EndWaitCursor();
}

void CGrid::OnFixedColumnClick(CCellID& cell) {
  if (!IsValid(cell)) return;
  m_mouseMode = cell.row < m_fixedRows ? kMouseSelectAll : kMouseSelectRows;
  OnSelecting(cell);
}

// ---------------------------------------------------------------- keyboard

bool CGrid::CharStartsEdit(int key, unsigned modifiers) const {
  // Repeats the tests of OnChar and adds that the focus cell is editable, so OnKeyDown can tell
  // beforehand whether a character will open an editor. A change to the conditions in one belongs
  // in the other as well.
  if ((modifiers & kGridControl) || m_mouseMode != kMouseNone) return false;
  if (m_handleTabKey && (key == GridKey::kTab || key == GridKey::kReturn)) return false;
  return IsValid(m_focusCell) && IsCellEditable(m_focusCell);
}

bool CGrid::OnChar(int key, std::string_view typed, unsigned modifiers) {
  if ((modifiers & kGridControl) || m_mouseMode != kMouseNone) return false;
  if (m_handleTabKey && (key == GridKey::kTab || key == GridKey::kReturn)) return false;
  // OnEditCell makes its own checks, so true means the character was taken, not that an editor
  // opened.
  OnEditCell(m_focusCell.row, m_focusCell.col, key, typed);
  return true;
}

bool CGrid::OnKeyDown(int key, unsigned modifiers, std::string_view typed) {
  if (!IsValid(m_focusCell)) return false;
  const bool shift = (modifiers & kGridShift) != 0;
  const bool control = (modifiers & kGridControl) != 0;
  bool handled = false;
  // Ctrl with A, C, V or X falls through to the second switch, whose default branch returns the
  // handled flag set here.
  if (control) {
    switch (key) {
      case 'A': OnEditSelectAll(); handled = true; break;
      case 'C': OnEditCopy(); handled = true; break;
      case 'V': OnEditPaste(); handled = true; break;
      case 'X': OnEditCut(); handled = true; break;
      default: break;
    }
  }

  const int firstRow = m_fixedRows, firstCol = m_fixedCols;
  const int lastRow = m_rows - 1, lastCol = m_cols - 1;
  // The cases below move this copy, and the focus itself changes after the selection has been
  // updated.
  CCellID next = m_focusCell;
  bool wrap = false;
  switch (key) {
    case GridKey::kTab:
    case GridKey::kReturn: {
      // Along a column (or a row), on to the next (or previous) one at the end.
      auto step = [&](int& major, int majorFirst, int majorLast, int& minor, int minorFirst, int minorLast) {
        if (shift) {
          if (major > majorFirst) {
            --major;
          } else if (minor > minorFirst) {
            --minor;
            major = majorLast;
            wrap = true;
          }
        } else if (major < majorLast) {
          ++major;
        } else if (minor < minorLast) {
          ++minor;
          major = majorFirst;
          wrap = true;
        }
      };
      if (m_enterMovesDown)
        step(next.row, firstRow, lastRow, next.col, firstCol, lastCol);
      else
        step(next.col, firstCol, lastCol, next.row, firstRow, lastRow);
      if (next == m_focusCell) return handled;  // at the far end nothing moves
      break;
    }
    case GridKey::kPrior:
    case GridKey::kNext: {
      // The page step is measured by how far the top row really moved, so the focus keeps its
      // place on the screen: if the top goes from 10 to 20, a focus on row 12 goes to 22. If the
      // view could not scroll, the focus jumps to the first or last row.
      const CCellID before = GetTopleftNonFixedCell();
      OnVScroll(key == GridKey::kPrior ? SB_PAGEUP : SB_PAGEDOWN);
      const CCellID after = GetTopleftNonFixedCell();
      if (after.row != before.row)
        next.row += after.row - before.row;
      else
        next.row = key == GridKey::kPrior ? firstRow : lastRow;
      // The inner max keeps the upper bound from falling below the lower one when all rows are
      // fixed, which std::clamp does not allow.
      next.row = std::clamp(next.row, firstRow, std::max(firstRow, lastRow));
      break;
    }
    case GridKey::kEnd:
      OnVScroll(SB_BOTTOM);
      next.row = lastRow;
      break;
    case GridKey::kHome:
      OnVScroll(SB_TOP);
      next.row = firstRow;
      break;
    case GridKey::kLeft:
      if (next.col > firstCol) --next.col;
      break;
    case GridKey::kUp:
      if (next.row > firstRow) --next.row;
      break;
    case GridKey::kRight:
      if (next.col < lastCol) ++next.col;
      break;
    case GridKey::kDown:
      if (next.row < lastRow) ++next.row;
      break;
    case GridKey::kDelete:
      CutSelectedText();
      break;
    case 'T':
      // "t" typed on an editable cell starts editing it; only where no editing starts (Ctrl+T,
      // a read-only cell) does the key switch between moving down and moving right.
      if (typed.empty() || !CharStartsEdit(static_cast<unsigned char>(typed[0]), modifiers))
        m_enterMovesDown = !m_enterMovesDown;
      return true;
    default:
      return handled;
  }
  // The key was used although the focus stayed, for example Up on the first row or Delete. The
  // selection is left alone.
  if (next == m_focusCell) return true;

  // The keyboard leaves the selection alone while a mouse mode is active. Otherwise it borrows a
  // mode so that OnSelecting picks the right routine, and puts it back afterwards.
  if (m_mouseMode == kMouseNone) {
    m_previousSelected.clear();
    m_mouseMode = m_listMode ? kMouseSelectRows : kMouseSelectCells;
    // Without Shift the start cell follows the focus, so a single cell or row is selected. With
    // Shift it stays: start row 3 and a move from 5 to 6 select rows 3 to 6. For Tab, Shift means
    // backwards, so the start cell moves then too.
    if (!shift || key == GridKey::kTab) m_selectionStartCell = next;
    OnSelecting(next);
    m_mouseMode = kMouseNone;
  }
  SetFocusCell(next);
  if (IsCellVisible(next.row, next.col)) return true;

  EnsureVisible(next.row, next.col);
  // One step further in the direction of the move, so that the cell does not sit at the edge.
  switch (key) {
    case GridKey::kLeft: OnHScroll(SB_LINELEFT); break;
    case GridKey::kRight: OnHScroll(SB_LINERIGHT); break;
    case GridKey::kUp: OnVScroll(SB_LINEUP); break;
    case GridKey::kDown: OnVScroll(SB_LINEDOWN); break;
    case GridKey::kTab:
    case GridKey::kReturn: {
      // Along the move; after a wrap one line on across it and back to the start of the line.
      auto line = [this](bool vertical, bool forward) {
        if (vertical)
          OnVScroll(forward ? SB_LINEDOWN : SB_LINEUP);
        else
          OnHScroll(forward ? SB_LINERIGHT : SB_LINELEFT);
      };
      const bool down = m_enterMovesDown;
      if (wrap) {
        // After a wrap the view moves one line across the direction of travel, then jumps to the
        // end where the new line begins: position 0 going forward, the bar's maximum going back.
        line(!down, !shift);
        SetScrollPos32(down, shift ? (down ? m_vscroll.max : m_hscroll.max) : 0);
      } else {
        line(down, !shift);
      }
      break;
    }
    default:
      break;
  }
  InvalidateAll();
  return true;
}

// ---------------------------------------------------------------- editing start

void CGrid::OnEditCell(int row, int column, int key, std::string_view typed) {
  if (!IsValid(row, column)) return;
  // Scrolling comes first because the editor is placed at the cell's rectangle, which depends on
  // the scroll position.
  EnsureVisible(row, column);
  CGridRect rect;
  if (!m_editAble || (GetItemState(row, column) & CGridCell::kReadOnly) || !IsCellVisible(row, column) ||
      !GetCellRect(row, column, rect))
    return;
  // Sent after all checks, so the parent hears of an edit only when the editor is about to be
  // created.
  SendMessageToParent(row, column, kGridBeginEdit);
  const unsigned format = GetItemFormat(row, column);
  // Left alignment is the fallback because DT_LEFT is zero and cannot be tested as a bit. Right
  // wins if both other bits are set.
  const unsigned style = (format & DT_RIGHT) ? ES_RIGHT : (format & DT_CENTER) ? ES_CENTER : ES_LEFT;
  CreateInPlaceEditControl(rect, style, kInPlaceEditId, row, column, GetItemText(row, column), key, typed);
}

// ---------------------------------------------------------------- clipboard

bool CGrid::CopyTextFromGrid(std::string& text) const {
  const CCellRange range = GetSelectedCellRange();
  // Also rejects the inverted range of an empty selection; the text is then left unchanged.
  if (range.minRow < 0 || range.minCol < 0 || range.maxRow >= m_rows || range.maxCol >= m_cols ||
      range.maxRow < range.minRow || range.maxCol < range.minCol)
    return false;
  // The bounding box goes in together with a test for each cell, so that gaps in a scattered
  // selection can be told from selected cells.
  text = BuildGridClipboardText(
      range, [this](int r, int c) { return IsCellSelected(r, c); },
      [this](int r, int c) { return GetItemText(r, c); });
  return true;
}

// A cell takes pasted text when it may be edited, or when it carries an in-cell control (whose
// value a paste sets even in a read-only cell).
bool CGrid::pasteAllowedAt(int row, int column) const {
  return (m_editAble && !(GetItemState(row, column) & CGridCell::kReadOnly)) ||
         GridCellTypeHasControl(GetCellType(row, column));
}

void CGrid::pasteOne(int row, int column, const std::string& text) {
  SendMessageToParent(row, column, kGridBeginEdit);
  SetItemText(row, column, text);
  SyncCellControl(row, column, text);
  SetModified(true, row, column);
  SendMessageToParent(row, column, kGridEndEdit);
  // A pasted cell leaves the selection, so that a later cut of the selection keeps it.
  SetItemState(row, column, GetItemState(row, column) & ~static_cast<unsigned>(CGridCell::kSelected));
}

bool CGrid::PasteTextToGrid(int row, int column, std::string_view text) {
  // A start cell that takes no text refuses the whole paste, whereas later cells that take none
  // are skipped one by one.
  if (!IsValid(row, column) || !pasteAllowedAt(row, column)) return false;
  const std::vector<GridPastedLine> lines = ParseGridClipboardText(text);
  for (std::size_t n = 0; n < lines.size() && row + static_cast<long long>(n) < m_rows; ++n)
    for (std::size_t m = 0; m < lines[n].size(); ++m) {
      // An entry without a value leaves its grid cell as it is; an empty string is a value and is
      // pasted.
      if (!lines[n][m]) continue;
      // Positions are added in 64 bits, so very long clipboard text cannot overflow an int before
      // the edge check. Text past the edge is dropped, not wrapped: three columns pasted into
      // column 4 of a 5-column grid write just the first.
      const long long r = row + static_cast<long long>(n);
      const long long c = column + static_cast<long long>(m);
      if (r >= m_rows || c >= m_cols) continue;  // beyond the grid's edge
      if (!pasteAllowedAt(static_cast<int>(r), static_cast<int>(c))) continue;
      pasteOne(static_cast<int>(r), static_cast<int>(c), *lines[n][m]);
    }
  InvalidateAll();
  return true;
}

void CGrid::CutSelectedText() {
  if (!m_editAble) return;
  const std::set<CCellID> cells = m_selected;
  for (const CCellID& id : cells) {
    // The parent is called during the loop, so the editing flag is read again for each cell.
    if (!m_editAble) break;
    CGridCell* cell = GetCell(id.row, id.col);
    if (!cell || (cell->State & CGridCell::kReadOnly)) continue;
    SendMessageToParent(id.row, id.col, kGridBeginEdit);
    EmptyCell(cell, id.row, id.col);
    // The control shows the emptied value too (a check box is unticked, a list shows nothing).
    SyncCellControl(id.row, id.col, "");
    SetModified(true, id.row, id.col);
    SendMessageToParent(id.row, id.col, kGridEndEdit);
  }
  InvalidateAll();
}

void CGrid::OnEditCut() {
  if (!m_editAble) return;
  std::string text;
  // The text is collected before anything is emptied, and without a valid selection nothing is
  // cut.
  if (!CopyTextFromGrid(text)) return;
  SetClipboardText(text);
  CutSelectedText();
}

void CGrid::OnEditCopy() {
  std::string text;
  if (CopyTextFromGrid(text)) SetClipboardText(text);
}

// The clipboard is pasted once, at the focus cell. Only a single value is also written into
// every selected cell; the cells are taken from a copy of the selection, because each paste
// takes its cell out of it.
void CGrid::OnEditPaste() {
  if (!m_editAble) return;
  CCellID target = m_focusCell;
  if (!IsValid(target)) target = GetTopleftNonFixedCell();
  if (!IsValid(target)) return;
  std::string text;
  if (!GetClipboardText(text)) return;
  PasteTextToGrid(target.row, target.col, text);
  const std::vector<GridPastedLine> lines = ParseGridClipboardText(text);
  // Text of several cells, or one without a value, ends here as a single block at the focus cell.
  if (lines.size() != 1 || lines[0].size() != 1 || !lines[0][0]) return;
  // The copy is taken after the first paste, which has already removed a pasted target from the
  // selection, so that cell is not written twice.
  const std::set<CCellID> cells = m_selected;
  for (const CCellID& id : cells) PasteTextToGrid(id.row, id.col, text);
}

void CGrid::OnEditSelectAll() {
  if (!m_selectable) return;
  // Forgets the remembered blocks, so they do not return with the next selection.
  m_previousSelected.clear();
  SetSelectedRange(0, 0, m_rows - 1, m_cols - 1);
}

void CGrid::ClearRange(int minRow, int minCol, int maxRow, int maxCol) {
  // The bounds are clipped to the grid, so an oversized range such as (-1, -1, 1000, 1000) clears
  // it all. Texts are cleared directly, without the edit messages and modified marks that
  // CutSelectedText produces.
  for (int r = std::max(0, minRow); r <= maxRow && r < m_rows; ++r)
    for (int c = std::max(0, minCol); c <= maxCol && c < m_cols; ++c) {
      CGridCell* cell = GetCell(r, c);
      if (!cell || cell->Text.empty()) continue;
      cell->Text.clear();
      SyncCellControl(r, c, "");
    }
  InvalidateAll();
}

// Copies the first row of the selection's bounding box downwards, or its first column to the
// right. Each pass of the outer loop handles one column or one row.
void CGrid::fill(bool down) {
  const CCellRange range = GetSelectedCellRange();
  if (range.minRow < 0 || range.minCol < 0 || range.maxRow < range.minRow || range.maxCol < range.minCol) return;
  if (range.maxRow >= m_rows || range.maxCol >= m_cols) return;
  const int lines = down ? range.GetColSpan() : range.GetRowSpan();
  for (int i = 0; i < lines; ++i) {
    const int srcRow = down ? range.minRow : range.minRow + i;
    const int srcCol = down ? range.minCol + i : range.minCol;
    const std::string text = GetItemText(srcRow, srcCol);
    const int index = GetComboCurSel(srcRow, srcCol);
    const bool checked = GetCheck(srcRow, srcCol);
    // A selection one line deep has no targets of its own, so it fills to the grid's edge: row 2
    // selected in a 7-row grid is copied into rows 3 to 6. A deeper one stops at its own last
    // line.
    const int last = down ? (range.minRow == range.maxRow ? m_rows - 1 : range.maxRow)
                          : (range.minCol == range.maxCol ? m_cols - 1 : range.maxCol);
    for (int t = (down ? srcRow : srcCol) + 1; t <= last; ++t) {
      if (!m_editAble) break;
      const int r = down ? t : srcRow;
      const int c = down ? srcCol : t;
      // A read-only cell is passed over and the fill goes on behind it.
      if (GetItemState(r, c) & CGridCell::kReadOnly) continue;
      SetItemText(r, c, text);
      const int type = GetCellType(r, c);
      // The target's type decides which extra state is copied: the source's tick for a check box,
      // its list position for the list types.
      if (type == kCellCheck) {
        SetCheck(r, c, checked, true);
      } else if (type == kCellList || type == kCellListText) {
        if (CGridCellControl* control = GetCellControl(r, c)) control->SetCurSel(index);
      }
    }
    if (down)
      SetModified(true, range.minRow + 1, range.minCol);
    else
      SetModified(true, range.minRow, range.minCol);
  }
  InvalidateAll();
}

void CGrid::OnEditFillDown() { fill(true); }
void CGrid::OnEditFillRight() { fill(false); }

bool CGrid::CanEditCopy() const { return IsValid(GetSelectedCellRange()); }

bool CGrid::CanEditCut() const {
  const CCellRange r = GetSelectedCellRange();
  // Looks at the read-only bit of the top-left cell of the range; CutSelectedText tests every cell
  // for itself.
  return m_editAble && IsValid(r) && !(GetItemState(r.minRow, r.minCol) & CGridCell::kReadOnly);
}

bool CGrid::CanEditPaste() const {
  return IsValid(m_focusCell) && !(GetItemState(m_focusCell.row, m_focusCell.col) & CGridCell::kReadOnly) &&
         m_editAble && ClipboardHasText();
}

bool CGrid::CanEditFillDown() const { return m_editAble && IsValid(GetSelectedCellRange()); }

bool CGrid::IsCommandEnabled(int command) const {
  switch (command) {
    case kGridCmdCopy: return CanEditCopy();
    case kGridCmdCut: return CanEditCut();
    case kGridCmdPaste: return CanEditPaste();
    case kGridCmdSelectAll: return CanEditSelectAll();
    case kGridCmdFillDown: return CanEditFillDown();
    case kGridCmdFillRight: return CanEditFillRight();
    default: return false;
  }
}

bool CGrid::RunCommand(int command) {
  // Uses the same test that reports a command as enabled, so a disabled or unknown command returns
  // false and changes nothing.
  if (!IsCommandEnabled(command)) return false;
  switch (command) {
    case kGridCmdCopy: OnEditCopy(); break;
    case kGridCmdCut: OnEditCut(); break;
    case kGridCmdPaste: OnEditPaste(); break;
    case kGridCmdSelectAll: OnEditSelectAll(); break;
    case kGridCmdFillDown: OnEditFillDown(); break;
    case kGridCmdFillRight: OnEditFillRight(); break;
    default: return false;
  }
  return true;
}

// ---------------------------------------------------------------- drag and drop

void CGrid::OnBeginDrag() {
  if (!m_dragAndDrop) return;
  std::string text;
  if (!CopyTextFromGrid(text)) return;
  const CCellRange range = GetSelectedCellRange();
  SendMessageToParent(range.minRow, range.minCol, kGridBeginDrag);
  m_mouseMode = kMouseDragging;
  // The text was collected before the drag, so a drop on this same grid cannot alter what is
  // carried.
  const int effect = DoDragDrop(text);
  m_mouseMode = kMouseNone;
  // After a move the source cells are emptied. Cells that received the drop in this grid have left
  // the selection in pasteOne, so they keep their new text.
  if (effect == kDropMove) CutSelectedText();
}

int CGrid::OnDragEnter(CGridPoint point, bool hasText, bool control) {
  if (!m_dragAndDrop || !hasText) return kDropNone;
  m_dropTargetCell = GetCellFromPt(point, false);
  if (!IsValid(m_dropTargetCell) || !m_editAble ||
      (GetItemState(m_dropTargetCell.row, m_dropTargetCell.col) & CGridCell::kReadOnly))
    return kDropNone;
  if (CGridCell* c = GetCell(m_dropTargetCell.row, m_dropTargetCell.col)) c->State |= CGridCell::kDropHighlighted;
  RedrawCell(m_dropTargetCell.row, m_dropTargetCell.col);
  // Dragging moves by default, and Ctrl turns it into a copy.
  return control ? kDropCopy : kDropMove;
}

int CGrid::OnDragOver(CGridPoint point, bool hasText, bool control) {
  if (!m_dragAndDrop || !m_editAble || !hasText) return kDropNone;
  const CCellID cell = GetCellFromPt(point, false);
  if (!IsValid(cell)) {
    // The highlight must go before the target is reset, because OnDragLeave finds the cell through
    // m_dropTargetCell.
    OnDragLeave();
    m_dropTargetCell = CCellID();
    return kDropNone;
  }
  if (!IsCellEditable(cell)) return kDropNone;
  // Highlight and repaint happen on a change of cell, not on each mouse movement within it.
  if (cell != m_dropTargetCell) {
    OnDragLeave();
    m_dropTargetCell = cell;
    if (CGridCell* c = GetCell(cell.row, cell.col)) c->State |= CGridCell::kDropHighlighted;
    RedrawCell(cell.row, cell.col);
  }
  return control ? kDropCopy : kDropMove;
}

// Removes the highlight but keeps m_dropTargetCell, so callers that need the target gone reset it
// themselves.
void CGrid::OnDragLeave() {
  if (!IsValid(m_dropTargetCell)) return;
  if (CGridCell* c = GetCell(m_dropTargetCell.row, m_dropTargetCell.col))
    c->State &= ~static_cast<unsigned>(CGridCell::kDropHighlighted);
  RedrawCell(m_dropTargetCell.row, m_dropTargetCell.col);
}

bool CGrid::OnDrop(std::string_view text) {
  // The drop has no point of its own and lands on the cell remembered by OnDragEnter or
  // OnDragOver, so that cell is checked again here.
  if (!m_dragAndDrop || !m_editAble || !IsValid(m_dropTargetCell) ||
      (GetItemState(m_dropTargetCell.row, m_dropTargetCell.col) & CGridCell::kReadOnly))
    return false;
  m_mouseMode = kMouseNone;
  OnDragLeave();
  // The target is copied and the member reset before pasting, so messages sent to the parent
  // during the paste find no drop pending.
  const CCellID target = m_dropTargetCell;
  m_dropTargetCell = CCellID();
  return PasteTextToGrid(target.row, target.col, text);
}
