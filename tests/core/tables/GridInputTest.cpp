// Focus, selection, the keyboard table, the editing protocol, in-cell controls, the clipboard
// commands, fill and the drop target of a grid without a real window.
#include <gtest/gtest.h>

#include "RecordingGrid.h"
#include "core/tables/GridClipboardText.h"

namespace {

using kvtest::Notice;
using kvtest::RecordingGrid;

// A 6 x 5 grid with one heading row and column, shown in a window large enough for all of it.
struct Fixture : testing::Test {
  // Row 0 and column 0 are headings, so the data cells run from (1, 1) to (5, 4); the wrapping and
  // edge cases below rest on these limits.
  RecordingGrid g{6, 5, 1, 1};
  // The client area is set before each test, because visibility, cell rectangles and scrolling are
  // worked out from it.
  void SetUp() override { g.SetClientSize(400, 300); }
  // Writes a block of texts with its top left corner at (top, left), by default the first data
  // cell. The rows may differ in length; cells not named keep their text.
  void fill(const std::vector<std::vector<std::string>>& rows, int top = 1, int left = 1) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        g.SetItemText(top + static_cast<int>(r), left + static_cast<int>(c), rows[r][c]);
  }
  // The heading column is included, which is why the expected rows in the tests below begin with
  // an empty text.
  std::vector<std::string> row(int r) const {
    std::vector<std::string> out;
    for (int c = 0; c < g.GetColumnCount(); ++c) out.push_back(g.GetItemText(r, c));
    return out;
  }
};

using GridFocus = Fixture;

TEST_F(GridFocus, FocusChangesNotifyLeavingThenArrivingAndMoveTheFocusedBit) {
  g.SetFocusCell(2, 2);
  g.SetFocusCell(3, 4);
  // The first call finds no focus cell to leave, so it reports an arrival only. The second reports
  // leaving the old cell before arriving at the new one.
  EXPECT_EQ(g.notices, (std::vector<Notice>{{kGridFocusArrived, 2, 2}, {kGridFocusLeaving, 2, 2}, {kGridFocusArrived, 3, 4}}));
  EXPECT_FALSE(g.GetItemState(2, 2) & CGridCell::kFocused);
  EXPECT_TRUE(g.GetItemState(3, 4) & CGridCell::kFocused);
  g.SetItemState(3, 4, 0);  // the focused bit follows the focus cell, not the caller
  EXPECT_TRUE(g.GetItemState(3, 4) & CGridCell::kFocused);
  g.SetItemState(1, 1, CGridCell::kFocused);
  EXPECT_FALSE(g.GetItemState(1, 1) & CGridCell::kFocused);
  g.notices.clear();
  g.SetFocusCell(3, 4);  // the same cell: nothing
  EXPECT_TRUE(g.notices.empty());
}

TEST_F(GridFocus, SelectionModesCtrlKeepsAndSingleRowReplaces) {
  g.SetSelectionStartCell({2, 2});
  g.SetMouseMode(CGrid::kMouseSelectCells);
  // OnSelecting selects from the start cell to the given cell in the way the mouse mode says, here
  // a block of two by two.
  g.OnSelecting({3, 3});
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(2, 2, 3, 3));
  EXPECT_EQ(g.GetSelectedCount(), 4);

  // Ctrl: the selection so far is kept beside the new one.
  g.KeepSelectionAsPrevious();
  g.SetSelectionStartCell({5, 4});
  g.OnSelecting({5, 4});
  // The four cells kept plus the new one. Once the kept selection is cleared, the same call leaves
  // just (5, 4).
  EXPECT_EQ(g.GetSelectedCount(), 5);
  g.ClearPreviousSelection();
  g.OnSelecting({5, 4});
  EXPECT_EQ(g.GetSelectedCount(), 1);

  g.SetMouseMode(CGrid::kMouseSelectColumns);
  g.SetSelectionStartCell({0, 2});
  g.OnSelecting({0, 3});
  // The drag ran along heading row 0, but selecting columns covers the data rows 1 to 5 and leaves
  // the heading out.
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(1, 2, 5, 3));

  g.SetListMode(true);
  g.SetSingleRowSelection(true);
  g.KeepSelectionAsPrevious();
  g.SetMouseMode(CGrid::kMouseSelectRows);
  g.SetSelectionStartCell({1, 1});
  // The drag goes from row 1 to row 4, yet with single row selection only the row under the
  // pointer is selected.
  g.OnSelecting({4, 1});
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(4, 1, 4, 4));  // earlier ones not restored

  CCellID corner(0, 0);
  g.SetListMode(false);
  g.OnFixedColumnClick(corner);
  EXPECT_EQ(g.GetSelectedCount(), 30);  // every cell, headings included
  // With selecting switched off, even the call that clears the selection does nothing, so all 6 *
  // 5 cells stay selected.
  g.SetSelectable(false);
  g.ResetSelectedRange();
  EXPECT_EQ(g.GetSelectedCount(), 30);
}

using GridKeys = Fixture;

// Moving down, the focus runs through a column and then goes to the next one; moving right, it
// runs through a row and then goes to the next one. From (2, 4) moving right it wraps to (3, 1),
// and Shift takes the same path backwards. Heading cells are skipped, and at either end of the
// path the key isn't taken.
TEST_F(GridKeys, TabAndEnterMoveAndWrapInBothDirections) {
  struct Case {
    bool down;
    CCellID from;
    unsigned modifiers;
    CCellID to;  // (-1, -1): nothing moves, the key is not taken
  } cases[] = {
      {true, {2, 2}, 0, {3, 2}},
      {true, {5, 2}, 0, {1, 3}},  // last row: first data row of the next column
      {true, {5, 4}, 0, {-1, -1}},
      {true, {1, 3}, kGridShift, {5, 2}},
      {true, {1, 1}, kGridShift, {-1, -1}},
      {false, {2, 2}, 0, {2, 3}},
      {false, {2, 4}, 0, {3, 1}},
      {false, {5, 4}, 0, {-1, -1}},
      {false, {3, 1}, kGridShift, {2, 4}},
  };
  for (const Case& c : cases) {
    // Tab and Return have to follow the same rule, so each case is run with both.
    for (int key : {GridKey::kTab, GridKey::kReturn}) {
      SCOPED_TRACE(testing::Message() << c.down << " " << c.from.row << "," << c.from.col << " key " << key);
      g.SetEnterMovesDown(c.down);
      g.SetFocusCell(c.from);
      const bool taken = g.OnKeyDown(key, c.modifiers);
      // An invalid target stands for "no move": the key must be refused and the focus must still
      // be on the starting cell.
      EXPECT_EQ(taken, c.to.IsValid());
      EXPECT_EQ(g.GetFocusCell(), c.to.IsValid() ? c.to : c.from);
    }
  }
}

TEST_F(GridKeys, ArrowsSelectTheNewCellAndShiftExtendsFromTheAnchor) {
  g.SetFocusCell(2, 2);
  g.OnKeyDown(GridKey::kRight, 0);
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 3));
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(2, 3, 2, 3));
  // The plain arrow before this made (2, 3) the anchor. Shift moves the focus but leaves the
  // anchor, so two steps down select rows 2 to 4.
  g.OnKeyDown(GridKey::kDown, kGridShift);
  g.OnKeyDown(GridKey::kDown, kGridShift);
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(2, 3, 4, 3));
  g.OnKeyDown(GridKey::kLeft, kGridShift);
  // The focus is now at (4, 2), left of the anchor (2, 3). The range is put in order, with the
  // smaller row and column first.
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(2, 2, 4, 3));
  // Home and End move within the column, to the first and last data row; the column stays 2.
  g.OnKeyDown(GridKey::kHome, 0);
  EXPECT_EQ(g.GetFocusCell(), CCellID(1, 2));
  g.OnKeyDown(GridKey::kEnd, 0);
  EXPECT_EQ(g.GetFocusCell(), CCellID(5, 2));
  g.OnKeyDown(GridKey::kUp, 0);
  g.OnKeyDown(GridKey::kLeft, 0);
  g.OnKeyDown(GridKey::kLeft, 0);  // the first data column stops it
  EXPECT_EQ(g.GetFocusCell(), CCellID(4, 1));
  EXPECT_FALSE(g.OnKeyDown('Q', 0));  // a letter is typed, not a key of the grid
  // Without a focus cell there is nothing to move from, so even an arrow key is not taken.
  g.SetFocusCell(-1, -1);
  EXPECT_FALSE(g.OnKeyDown(GridKey::kDown, 0));
}

TEST_F(GridKeys, TTogglesOnlyWhereTypingStartsNoEdit) {
  g.SetFocusCell(2, 2);
  ASSERT_TRUE(g.GetEnterMovesDown());
  // The third argument is the text the key would type. On an editable cell that text belongs to
  // the editor, so the letter must not switch the direction as well.
  g.OnKeyDown('T', 0, "t");  // typed on an editable cell: editing starts instead
  EXPECT_TRUE(g.GetEnterMovesDown());
  g.OnChar(0, "t", 0);
  ASSERT_EQ(g.editors.size(), 1u);
  // The typed character is handed to the editor apart from the cell's stored text.
  EXPECT_EQ(g.editors[0].typed, "t");
  // With Ctrl the key only yields a control character, which starts no edit, so T is free to act
  // as the switch.
  g.OnKeyDown('T', kGridControl, "\x14");
  EXPECT_FALSE(g.GetEnterMovesDown());
  // A read-only cell takes no typing, so here T switches the direction even without Ctrl.
  g.SetItemState(2, 2, CGridCell::kReadOnly);
  g.OnKeyDown('T', kGridShift, "T");
  EXPECT_TRUE(g.GetEnterMovesDown());
  g.OnChar(0, "T", kGridShift);
  EXPECT_EQ(g.editors.size(), 1u);  // no editor on a read-only cell
}

TEST_F(GridKeys, PageKeysMoveByTheScrolledRows) {
  RecordingGrid tall(101, 2, 1, 1);
  tall.SetClientSize(100, 10 + 10 * 10);  // heading + 10 rows
  tall.SetFocusCell(5, 1);
  tall.OnKeyDown(GridKey::kNext, 0);
  // A page is the ten rows shown, so the top row goes from 1 to 11. The focus moves by the same
  // ten rows, from 5 to 15, and keeps its place in the window.
  EXPECT_EQ(tall.GetTopleftNonFixedCell().row, 11);
  EXPECT_EQ(tall.GetFocusCell(), CCellID(15, 1));
  tall.OnKeyDown(GridKey::kPrior, 0);
  EXPECT_EQ(tall.GetFocusCell(), CCellID(5, 1));
  tall.OnKeyDown(GridKey::kPrior, 0);  // already at the top
  // Nothing is left to scroll, so the focus goes to the first data row.
  EXPECT_EQ(tall.GetFocusCell(), CCellID(1, 1));
  // Down past the last shown row scrolls it into view and one row further.
  tall.SetFocusCell(10, 1);
  tall.OnKeyDown(GridKey::kDown, 0);
  EXPECT_TRUE(tall.IsCellVisible(11, 1));
  // Rows 1 to 10 were shown. A top row of 2 would be enough for row 11; the step further, to 3,
  // also shows row 12 below it.
  EXPECT_EQ(tall.GetTopleftNonFixedCell().row, 3);
}

using GridEditing = Fixture;

TEST_F(GridEditing, EditorsStartOnlyOnEditableCellsWithTheirAlignment) {
  fill({{"12.5"}});
  g.SetItemFormat(1, 1, DT_RIGHT | DT_SINGLELINE);
  g.SetFocusCell(1, 1);
  g.notices.clear();
  g.OnChar(0, "7", 0);
  ASSERT_EQ(g.editors.size(), 1u);
  EXPECT_EQ(g.editors[0].text, "12.5");
  // The editor's alignment comes from the cell's text format: DT_RIGHT turns into ES_RIGHT.
  EXPECT_EQ(g.editors[0].style, static_cast<unsigned>(ES_RIGHT));
  EXPECT_EQ(g.notices, (std::vector<Notice>{{kGridBeginEdit, 1, 1}}));

  g.SetItemState(1, 1, CGridCell::kReadOnly);
  g.OnEditCell(1, 1, GridKey::kLButton);
  g.SetItemState(1, 1, 0);
  g.SetEditAble(false);
  g.OnEditCell(1, 1, GridKey::kLButton);
  EXPECT_EQ(g.editors.size(), 1u);
  // A refused edit must not be announced either: both attempts, on the read-only cell and on the
  // locked grid, leave the count at the one real edit.
  EXPECT_EQ(g.count(kGridBeginEdit), 1);
  // Characters with Ctrl, and Tab or Return (the grid's keys), start nothing.
  g.SetEditAble(true);
  EXPECT_FALSE(g.OnChar(GridKey::kTab, "", 0));
  EXPECT_FALSE(g.OnChar(0, "x", kGridControl));
}

TEST_F(GridEditing, EndOfEditStoresReportsAndMovesOnByItsKey) {
  fill({{"a", "b"}, {"c", "d"}});
  g.SetFocusCell(1, 1);
  g.notices.clear();
  // The same text back (Escape restored it): no modification.
  g.OnEndInPlaceEdit(1, 1, "a", GridKey::kEscape);
  EXPECT_EQ(g.notices, (std::vector<Notice>{{kGridEndEdit, 1, 1}}));
  g.notices.clear();
  // Tab: stored, reported, the focus moves down and the next cell is edited with Tab.
  g.OnEndInPlaceEdit(1, 1, "A", GridKey::kTab);
  EXPECT_EQ(g.GetItemText(1, 1), "A");
  // The order matters to a listener: the change is reported while the edit is still open, then its
  // end, and only then does the focus leave. The new cell's edit begins after the focus has
  // arrived there.
  EXPECT_EQ(g.notices, (std::vector<Notice>{{kGridCellModified, 1, 1},
                                            {kGridEndEdit, 1, 1},
                                            {kGridFocusLeaving, 1, 1},
                                            {kGridFocusArrived, 2, 1},
                                            {kGridBeginEdit, 2, 1}}));
  ASSERT_EQ(g.editors.size(), 1u);
  // The next editor is opened with the key that ended the last one, so Tab leads from cell to cell
  // without a break.
  EXPECT_EQ(g.editors[0].key, GridKey::kTab);
  EXPECT_EQ(g.editors[0].text, "c");
  // Return moves but edits no further; Shift+Tab moves back.
  g.OnEndInPlaceEdit(2, 1, "c", GridKey::kReturn);
  EXPECT_EQ(g.GetFocusCell(), CCellID(3, 1));
  EXPECT_EQ(g.editors.size(), 1u);
  g.OnEndInPlaceEdit(3, 1, "", GridKey::kTab, kGridShift);
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 1));
}

using GridControls = Fixture;

TEST_F(GridControls, CheckBoxesHoldTrueOrFalseAndOnlyTrueChecks) {
  g.SetItemText(2, 2, "whatever");
  g.SetCellType(2, 2, kCellList);
  CGridCellControl* first = g.GetCellControl(2, 2);
  g.SetCellType(2, 2, kCellList);
  // Setting the same type again keeps the existing control, so pointers to it and the entries of
  // its list stay good.
  EXPECT_EQ(g.GetCellControl(2, 2), first);  // no second control
  EXPECT_EQ(g.GetItemText(2, 2), "");        // the empty list matched nothing
  g.notices.clear();
  // The flags are cleared here so that the modified flag and the single notice below can come only
  // from the change of type.
  g.SetModified(false);
  g.SetCellType(2, 2, kCellCheck);
  EXPECT_EQ(g.GetItemText(2, 2), "FALSE");
  EXPECT_TRUE(g.GetModified(2, 2));
  EXPECT_EQ(g.count(kGridCellModified), 1);
  // The check box took the place of the list's control; the grid doesn't gather old controls.
  EXPECT_EQ(g.GetControls().size(), 1u);

  // The comparison is exact: "true" and "1" don't tick the box, and the text is then rewritten to
  // FALSE so that text and box always agree.
  for (auto [text, checked, stored] : {std::tuple{"TRUE", true, "TRUE"}, {"true", false, "FALSE"},
                                       {"FALSE", false, "FALSE"}, {"1", false, "FALSE"}}) {
    SCOPED_TRACE(text);
    g.SetItemText(2, 2, text);
    EXPECT_EQ(g.GetCheck(2, 2), checked);
    EXPECT_EQ(g.GetItemText(2, 2), stored);
  }
  // The last argument disables the control. The box can still be ticked from code, and its text
  // follows.
  g.SetCheck(2, 2, true, false);
  EXPECT_EQ(g.GetItemText(2, 2), "TRUE");
  EXPECT_FALSE(g.GetCellControl(2, 2)->IsWindowEnabled());
  // Cell (1, 1) has no check box, so the call reports failure.
  EXPECT_FALSE(g.SetCheck(1, 1, true));
}

TEST_F(GridControls, ListsTakeTheFirstCaseInsensitivePrefixAndButtonsReportEveryClick) {
  g.SetCellType(1, 1, kCellList);
  CGridCellControl* list = g.GetCellControl(1, 1);
  list->AddString("Minimum");
  list->AddString("Maximum");
  list->AddString("Max");
  g.SetItemText(1, 1, "max");
  // "max" begins both "Maximum" and "Max" when case is ignored. The first in list order wins,
  // entry 1, although entry 2 would match in full.
  EXPECT_EQ(g.GetComboCurSel(1, 1), 1);
  g.SetItemText(1, 1, "median");
  EXPECT_EQ(g.GetComboCurSel(1, 1), 1);  // nothing begins with it: the selection stays
  g.SetComboCurSel(1, 1, 0);
  // Choosing an entry by its index writes its text into the cell, so the two stay in step.
  EXPECT_EQ(g.GetItemText(1, 1), "Minimum");

  g.SetCellType(1, 2, kCellButton);
  EXPECT_EQ(g.GetItemText(1, 2), "....");
  g.notices.clear();
  g.GetCellControl(1, 2)->OnClicked();
  EXPECT_EQ(g.of(kGridCellModified), (std::vector<Notice>{{kGridCellModified, 1, 2}}));

  g.SetCellType(1, 3, kCellListText);
  CGridCellControl* edit = g.GetCellControl(1, 3);
  g.notices.clear();
  edit->OnEditChange("a");
  edit->OnEditChange("ab");
  EXPECT_EQ(g.GetItemText(1, 3), "ab");
  EXPECT_EQ(g.count(kGridCellModified), 2);  // every keystroke

  // A key that ended a drop-down's editing moves the focus once, not again on a later focus loss.
  g.SetFocusCell(1, 3);
  // The key is only remembered here; the move takes place when the control loses the focus. The
  // first loss uses the key up, so the second one moves nothing.
  edit->OnEndKey(GridKey::kDown, kGridControl);
  edit->OnFocusLost();
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 3));
  edit->OnFocusLost();
  EXPECT_EQ(g.GetFocusCell(), CCellID(2, 3));
}

TEST_F(GridControls, ControlsAreShownOnlyOverVisibleDataCellsAndCombosSitCentred) {
  RecordingGrid tall(40, 3, 1, 1);
  tall.SetClientSize(200, 110);
  // Rectangles include their last pixel, so a height of 21 gives a difference of 20.
  tall.SetRowHeight(3, 21);  // bottom - top = 20
  tall.SetCellType(3, 1, kCellList);
  tall.SetCellType(3, 2, kCellCheck);
  tall.SetCellType(0, 2, kCellCheck);  // in a heading row
  CGridCellControl* combo = tall.GetCellControl(3, 1);
  CGridRect cell;
  ASSERT_TRUE(tall.GetCellRect(3, 1, cell));
  EXPECT_TRUE(combo->IsVisible());
  EXPECT_EQ(combo->GetRect().top, cell.top + 3);
  // The box is shifted down by 3 and reaches 200 below that, since the height of a combo box
  // window includes the list that drops down.
  EXPECT_EQ(combo->GetRect().bottom, cell.bottom + 3 + 200);
  EXPECT_FALSE(tall.GetCellControl(0, 2)->IsVisible());
  // Scrolled under the heading row the box hides; scrolled back it shows again.
  tall.OnVScroll(SB_LINEDOWN);
  tall.OnVScroll(SB_LINEDOWN);
  // Each step moves on by one row, so after three of them row 4 is the first data row and row 3
  // with its controls lies out of view.
  tall.OnVScroll(SB_LINEDOWN);
  EXPECT_FALSE(tall.GetCellControl(3, 2)->IsVisible());
  tall.OnVScroll(SB_TOP);
  EXPECT_TRUE(tall.GetCellControl(3, 2)->IsVisible());
}

using GridClipboard = Fixture;

TEST_F(GridClipboard, CopyWritesTabsAndLineFeedsWithBlanksForEmptyCells) {
  fill({{"a", ""}, {"c", "d"}});
  g.SetSelectedRange(1, 1, 2, 2);
  g.OnEditCopy();
  // An empty cell that is selected is written as one blank, and no line feed follows the last row.
  EXPECT_EQ(g.clipboard, "a\t \nc\td");
  g.SetItemState(1, 2, 0);  // a hole in the selection
  g.OnEditCopy();
  // A cell that isn't selected leaves its field with no character at all. This is how a paste can
  // tell a hole from an empty cell.
  EXPECT_EQ(g.clipboard, "a\t\nc\td");
}

TEST(GridClipboardText, ParsingKeepsFieldsInTheirColumns) {
  struct Case {
    const char* text;
    std::vector<GridPastedLine> lines;
  } cases[] = {
      {"a\tb", {{"a", "b"}}},
      {"1,5\t2,5", {{"1,5", "2,5"}}},
      {"a\t\tc", {{"a", std::nullopt, "c"}}},
      {"a\r\nb\r\n", {{"a"}, {"b"}}},
      {"a\t\r\n", {{"a", std::nullopt}}},
      {"a\n\nb", {{"a"}, {""}, {"b"}}},
      {" x \t y", {{"x", "y"}}},
      {"", {}},
  };
  // Only tabs separate fields, so "1,5" stays whole. A field with no characters has no value and
  // leaves its target alone, but still counts as a column. A blank line is one line with an empty
  // text, blanks around a value are dropped, and the last line end adds no line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseGridClipboardText(c.text), c.lines);
  }
  // A zero character ends the text. The length is given because a view made from the bare literal
  // would stop at that character by itself.
  EXPECT_EQ(ParseGridClipboardText(std::string_view("a\0b", 3)), (std::vector<GridPastedLine>{{"a"}}));
}

TEST_F(GridClipboard, PasteKeepsColumnsSkipsReadOnlyTargetsAndClipsAtTheEdge) {
  fill({{"1", "2", "3", "4"}, {"5", "6", "7", "8"}});
  g.SetItemState(1, 3, CGridCell::kReadOnly);
  g.SetCellType(2, 3, kCellCheck);
  g.SetItemState(2, 3, CGridCell::kReadOnly);
  g.SetFocusCell(1, 2);
  // From the focus (1, 2) the first line aims at columns 2 to 5 and the grid ends at column 4. In
  // the second line the double tab passes over (2, 3), so "w" lands in (2, 4).
  g.clipboard = "x\ty\t\tbeyond\nTRUE\t\tw\n1,5\t2,5";
  g.clipboardHasText = true;
  g.OnEditPaste();
  // (1,3) is read-only, the empty field keeps (1,4), "beyond" is past the edge.
  EXPECT_EQ(row(1), (std::vector<std::string>{"", "1", "x", "3", "4"}));
  // The FALSE in column 3 comes from turning the cell with "7" into a check box above, not from
  // the paste.
  EXPECT_EQ(row(2), (std::vector<std::string>{"", "5", "TRUE", "FALSE", "w"}));
  EXPECT_EQ(row(3), (std::vector<std::string>{"", "", "1,5", "2,5", ""}));
  // Checks take a paste even when read-only; the box follows the text.
  g.clipboard = "\tTRUE";
  g.SetFocusCell(2, 2);
  g.OnEditPaste();
  EXPECT_TRUE(g.GetCheck(2, 3));
  EXPECT_EQ(g.GetItemText(2, 3), "TRUE");
}

TEST_F(GridClipboard, ASingleValueFillsEverySelectedCellABlockIsPastedOnce) {
  g.SetFocusCell(1, 1);
  g.SetSelectedRange(1, 1, 3, 2);
  // The line end after the 7 doesn't make it a block; it still counts as a single value.
  g.clipboard = "7\r\n";
  g.clipboardHasText = true;
  g.notices.clear();
  g.OnEditPaste();
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) EXPECT_EQ(g.GetItemText(r, c), "7");
  // Each of the 3 * 2 cells gets its own begin, change and end, as if it had been edited by hand.
  EXPECT_EQ(g.count(kGridBeginEdit), 6);
  EXPECT_EQ(g.count(kGridCellModified), 6);
  EXPECT_EQ(g.count(kGridEndEdit), 6);
  EXPECT_EQ(g.notices[0], (Notice{kGridBeginEdit, 1, 1}));
  EXPECT_EQ(g.notices[1], (Notice{kGridCellModified, 1, 1}));
  EXPECT_EQ(g.notices[2], (Notice{kGridEndEdit, 1, 1}));
  // The paste clears the selection, so the next part has to set one again.
  EXPECT_EQ(g.GetSelectedCount(), 0);

  g.SetSelectedRange(1, 1, 4, 4);
  g.clipboard = "a\tb\nc\td";
  // Two rows of two values go in once from (1, 1), although sixteen cells are selected. Row 3
  // still holds the 7s of the first paste.
  g.OnEditPaste();
  EXPECT_EQ(row(1), (std::vector<std::string>{"", "a", "b", "", ""}));
  EXPECT_EQ(row(2), (std::vector<std::string>{"", "c", "d", "", ""}));
  EXPECT_EQ(row(3), (std::vector<std::string>{"", "7", "7", "", ""}));
}

TEST_F(GridClipboard, CopyAndPasteRoundTripKeepsTextsAndHoles) {
  fill({{"a b", "", "c"}, {"d", "e", "f"}});
  g.SetSelectedRange(1, 1, 2, 3);
  // The copied text has a blank for the empty cell (1, 2) and nothing for the hole at (2, 2).
  g.SetItemState(2, 2, 0);
  g.OnEditCopy();
  RecordingGrid other(6, 5, 1, 1);
  other.SetItemText(3, 2, "kept");
  other.PasteTextToGrid(2, 1, g.clipboard);
  EXPECT_EQ(other.GetItemText(2, 1), "a b");
  EXPECT_EQ(other.GetItemText(2, 2), "");
  EXPECT_EQ(other.GetItemText(2, 3), "c");
  EXPECT_EQ(other.GetItemText(3, 1), "d");
  // This cell lies where the hole falls: pasted at (2, 1), the source cell (2, 2) maps to (3, 2).
  // It keeps its text since the field has no value.
  EXPECT_EQ(other.GetItemText(3, 2), "kept");
  EXPECT_EQ(other.GetItemText(3, 3), "f");
}

TEST_F(GridClipboard, CutEmptiesEditableCellsAndUnticksTheirBoxes) {
  fill({{"a", "b"}});
  g.SetCellType(1, 3, kCellCheck);
  g.SetItemText(1, 3, "TRUE");
  g.SetItemState(1, 2, CGridCell::kReadOnly);
  g.SetSelectedRange(1, 1, 1, 3);
  g.notices.clear();
  g.OnEditCut();
  // The copy takes in the read-only cell too; only the emptying passes over it.
  EXPECT_EQ(g.clipboard, "a\tb\tTRUE");
  EXPECT_EQ(g.GetItemText(1, 1), "");
  EXPECT_EQ(g.GetItemText(1, 2), "b");
  EXPECT_FALSE(g.GetCheck(1, 3));
  // An emptied check box holds FALSE, not an empty text, because its text must always match the
  // box.
  EXPECT_EQ(g.GetItemText(1, 3), "FALSE");
  // An edit is announced for the two cells that are emptied and not for the read-only one between
  // them.
  EXPECT_EQ(g.of(kGridBeginEdit), (std::vector<Notice>{{kGridBeginEdit, 1, 1}, {kGridBeginEdit, 1, 3}}));
  EXPECT_TRUE(g.GetModified(1, 1));
  g.SetEditAble(false);
  EXPECT_FALSE(g.CanEditCut());
  // A command that is not available is refused and reports that by returning false.
  EXPECT_FALSE(g.RunCommand(kGridCmdCut));
}

TEST_F(GridClipboard, FillDownAndRightCopyTheFirstLineWithControls) {
  fill({{"a", "b"}});
  g.SetSelectedRange(1, 1, 1, 2);
  g.OnEditFillDown();  // one row: down to the last row of the grid
  for (int r = 2; r <= 5; ++r) EXPECT_EQ(row(r), (std::vector<std::string>{"", "a", "b", "", ""}));
  g.SetItemText(1, 1, "z");
  g.SetSelectedRange(1, 1, 3, 1);
  g.OnEditFillDown();  // several rows: to the last selected one
  EXPECT_EQ(g.GetItemText(3, 1), "z");
  // Row 4 lies below the selection and keeps the value of the first fill.
  EXPECT_EQ(g.GetItemText(4, 1), "a");

  // A read-only List cell keeps its text and entry; checks follow the first box.
  for (int r = 1; r <= 3; ++r) {
    g.SetCellType(r, 4, kCellList);
    // Each cell has its own control with its own list, so the entries are added to all three.
    for (const char* e : {"one", "two"}) g.GetCellControl(r, 4)->AddString(e);
  }
  g.SetComboCurSel(1, 4, 1);
  g.SetComboCurSel(2, 4, 0);
  g.SetItemState(2, 4, CGridCell::kReadOnly);
  g.SetSelectedRange(1, 4, 3, 4);
  g.OnEditFillDown();
  EXPECT_EQ(g.GetItemText(2, 4), "one");
  EXPECT_EQ(g.GetComboCurSel(2, 4), 0);
  EXPECT_EQ(g.GetItemText(3, 4), "two");
  // The fill sets the entry as well as the text, so the list shows what the cell holds.
  EXPECT_EQ(g.GetComboCurSel(3, 4), 1);

  for (int c = 1; c <= 3; ++c) g.SetCellType(5, c, kCellCheck);
  g.SetCheck(5, 1, true);
  g.SetSelectedRange(5, 1, 5, 1);
  g.OnEditFillRight();  // one column: to the last column of the grid
  EXPECT_TRUE(g.GetCheck(5, 3));
  EXPECT_EQ(g.GetItemText(5, 2), "TRUE");
  // Column 4 is an ordinary cell: it takes the text of the first cell, while the check boxes
  // beside it are ticked too.
  EXPECT_EQ(g.GetItemText(5, 4), "TRUE");
}

TEST_F(GridClipboard, DropsGoToEditableDataCellsAndAMoveEmptiesTheSource) {
  g.SetDragAndDrop(true);
  fill({{"p", "q"}});
  g.SetItemState(3, 3, CGridCell::kReadOnly);
  CGridRect target, readOnly;
  ASSERT_TRUE(g.GetCellRect(4, 1, target));
  ASSERT_TRUE(g.GetCellRect(3, 3, readOnly));
  EXPECT_EQ(g.OnDragEnter({readOnly.left + 1, readOnly.top + 1}, true, false), kDropNone);
  EXPECT_FALSE(g.GetItemState(3, 3) & CGridCell::kDropHighlighted);
  // The two flags say whether the dragged data can be used and whether a copy is asked for.
  // Without usable data the answer is none, whatever the cell.
  EXPECT_EQ(g.OnDragOver({target.left + 1, target.top + 1}, false, false), kDropNone);
  EXPECT_EQ(g.OnDragOver({target.left + 1, target.top + 1}, true, true), kDropCopy);
  EXPECT_TRUE(g.GetItemState(4, 1) & CGridCell::kDropHighlighted);
  EXPECT_EQ(g.OnDragOver({target.left + 1, target.top + 1}, true, false), kDropMove);
  EXPECT_EQ(g.OnDragOver({1, 1}, true, false), kDropNone);  // a heading is no target
  // Leaving a target removes its highlight, even when the pointer goes on to a cell that takes no
  // drop.
  EXPECT_FALSE(g.GetItemState(4, 1) & CGridCell::kDropHighlighted);

  // Dragging (1,1)..(1,2) onto (1,2) as a move: the dropped cells stay, the rest is emptied.
  g.SetSelectedRange(1, 1, 1, 2);
  CGridRect onto;
  ASSERT_TRUE(g.GetCellRect(1, 2, onto));
  // This callback runs inside OnBeginDrag and plays the part of the drop target, here the same
  // grid. Its result tells the source that the data was moved, and only then does the source empty
  // its cells.
  g.onDrag = [&](const std::string& text) {
    g.OnDragEnter({onto.left + 1, onto.top + 1}, true, false);
    EXPECT_TRUE(g.OnDrop(text));
    return static_cast<int>(kDropMove);
  };
  g.notices.clear();
  g.OnBeginDrag();
  EXPECT_EQ(g.dragged, "p\tq");
  // The drop wrote "p" to (1, 2) and "q" to (1, 3). Of the source cells only (1, 1) is emptied,
  // because (1, 2) already holds dropped text.
  EXPECT_EQ(row(1), (std::vector<std::string>{"", "", "p", "q", ""}));
  EXPECT_EQ(g.notices.front(), (Notice{kGridBeginDrag, 1, 1}));
  // Once the drag is over, neither a drop target nor a mouse mode may be left behind.
  EXPECT_FALSE(g.IsValid(g.GetDropTargetCell()));
  EXPECT_EQ(g.GetMouseMode(), CGrid::kMouseNone);
}

}  // namespace
