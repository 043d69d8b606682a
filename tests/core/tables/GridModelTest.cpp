// The grid's data model: cells and their defaults, state bits and the selection, counts and
// deletions, the font rule, fitting, sorting.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "RecordingGrid.h"

namespace {

using kvtest::Notice;
using kvtest::RecordingGrid;

// Exercises CGrid through its public calls, without a window or a mouse. Each test builds its own
// grid, changes it and reads the result back, so no state passes from one test to the next.
// RecordingGrid stands in where a test needs the list of notices or text measurements with fixed
// pixel counts. The two helpers flatten a grid into a vector, so one comparison covers a whole
// column of texts or the whole row of widths. Many tests step just past a limit, because a refused
// call has to leave the grid as it was.
std::vector<std::string> column(const CGrid& g, int c) {
  std::vector<std::string> out;
  for (int r = 0; r < g.GetRowCount(); ++r) out.push_back(g.GetItemText(r, c));
  return out;
}

// Widths come in column order, so a failed comparison prints the whole layout and shows where a
// remainder pixel went.
std::vector<int> widths(const CGrid& g) {
  std::vector<int> out;
  for (int c = 0; c < g.GetColumnCount(); ++c) out.push_back(g.GetColumnWidth(c));
  return out;
}

TEST(GridModel, InvalidCellsGiveNeutralValuesAndChangeNothing) {
  CGrid empty;
  EXPECT_EQ(empty.GetRowCount(), 0);
  EXPECT_EQ(empty.GetCell(0, 0), nullptr);
  EXPECT_EQ(empty.GetItemText(0, 0), "");
  // The addresses are compared, not the values: an invalid cell hands out the grid's own default
  // font object, so the reference stays valid while the grid lives.
  EXPECT_EQ(&empty.GetItemFont(0, 0), &empty.GetDefaultFont());

  CGrid g(3, 3, 1, 1);
  // In a 3 by 3 grid these are one below and one past each limit, then a pair far outside both.
  for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {100000, 100000}}) {
    SCOPED_TRACE(testing::Message() << r << "," << c);
    EXPECT_FALSE(g.SetItemText(r, c, "x"));
    EXPECT_FALSE(g.SetItemState(r, c, CGridCell::kSelected));
    EXPECT_FALSE(g.SetItemFormat(r, c, DT_RIGHT));
    EXPECT_FALSE(g.SetItemBkColour(r, c, 1));
    EXPECT_FALSE(g.SetCellType(r, c, kCellCheck));
    EXPECT_EQ(g.GetItemText(r, c), "");
    EXPECT_EQ(g.GetItemState(r, c), 0u);
    EXPECT_EQ(g.GetItemFormat(r, c), 0u);
    EXPECT_EQ(g.GetItemBkColour(r, c), 0u);
    EXPECT_EQ(g.GetItemData(r, c), 0);
    EXPECT_EQ(g.GetItemImage(r, c), -1);
    EXPECT_EQ(g.GetCellType(r, c), kCellText);
    EXPECT_EQ(g.GetCellControl(r, c), nullptr);
    // The height depends on the row alone. The pairs (0,-1) and (0,3) name a real row with a bad
    // column and still give 10; rows -1, 3 and 100000 give -1.
    EXPECT_EQ(g.GetRowHeight(r), r >= 0 && r < 3 ? 10 : -1);
  }
  EXPECT_EQ(g.GetSelectedCount(), 0);
}

TEST(GridModel, SelectedBitAndSelectionListAgreeAlsoBeyondSixteenBitRows) {
  // 70001 rows make 70000 the last valid index, which does not fit into 16 bits.
  CGrid g(70001, 2);
  const unsigned readOnly = CGridCell::kReadOnly;
  g.SetItemState(70000, 1, readOnly | CGridCell::kSelected);
  // 70000 - 65536 = 4464 is what row 70000 becomes when cut to 16 bits. With both cells selected,
  // a list that stored short row numbers would confuse the two, and the count below would be
  // wrong.
  g.SetItemState(70000 - 65536, 1, CGridCell::kSelected);
  g.SetItemState(70000 - 65536, 1, CGridCell::kSelected);  // twice: one entry
  EXPECT_EQ(g.GetSelectedCount(), 2);
  EXPECT_TRUE(g.IsCellSelected(70000, 1));
  EXPECT_TRUE(g.IsCellSelected(4464, 1));
  // The range is the box around the selection, from the smallest to the largest row and column,
  // whatever the order of selecting.
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(4464, 1, 70000, 1));

  // SetItemState replaces the whole state rather than adding bits. Leaving out kSelected therefore
  // also has to take the cell off the selection list, while row 4464 stays on it.
  g.SetItemState(70000, 1, readOnly);
  EXPECT_FALSE(g.IsCellSelected(70000, 1));
  EXPECT_TRUE(g.IsCellSelected(4464, 1));
  EXPECT_EQ(g.GetItemState(70000, 1), readOnly);

  // A record with a state goes through the same rule.
  CCellItem item;
  item.row = 5;
  item.col = 0;
  item.mask = CCellItem::kState;
  item.state = CGridCell::kSelected;
  ASSERT_TRUE(g.SetItem(item));
  EXPECT_TRUE(g.IsCellSelected(5, 0));
}

TEST(GridModel, NewCellsTakeTheFormatOfTheCellAboveAndTheDefaultFont) {
  CGrid g(1, 2);
  // Only column 1 of the single row gets a format. Column 0 stays at 0, so the test can tell
  // inheritance by column from one format spread over the new rows.
  g.SetItemFormat(0, 1, DT_RIGHT | DT_SINGLELINE);
  g.SetRowCount(6);
  EXPECT_EQ(g.GetItemFormat(0, 0), 0u);
  // Row 5 is five rows below the formatted cell, so the format has to reach all the way down the
  // added rows and not just the first one.
  EXPECT_EQ(g.GetItemFormat(5, 1), DT_RIGHT | DT_SINGLELINE);
  EXPECT_EQ(g.GetItemFormat(5, 0), 0u);
  EXPECT_EQ(g.GetRowHeight(5), g.GetDefaultRowHeight());
  EXPECT_EQ(g.GetItemFont(5, 1), g.GetDefaultFont());
}

TEST(GridModel, SetItemWithOneMaskBitChangesOnlyThatAttribute) {
  CGrid g(2, 2);
  g.SetItemText(1, 1, "keep");
  g.SetItemFormat(1, 1, DT_CENTER);
  CCellItem item;
  item.row = 1;
  item.col = 1;
  // Only kParam is in the mask. The text and format filled in below are decoys that SetItem must
  // ignore.
  item.mask = CCellItem::kParam;
  item.param = 42;
  item.text = "other";
  item.format = DT_RIGHT;
  ASSERT_TRUE(g.SetItem(item));
  EXPECT_EQ(g.GetItemData(1, 1), 42);
  EXPECT_EQ(g.GetItemText(1, 1), "keep");
  EXPECT_EQ(g.GetItemFormat(1, 1), DT_CENTER);

  CCellItem read;
  read.row = 1;
  read.col = 1;
  // GetItem obeys the mask in the same way: it fills in the requested fields and leaves the others
  // of the record at their initial values.
  read.mask = CCellItem::kText | CCellItem::kFormat;
  ASSERT_TRUE(g.GetItem(read));
  EXPECT_EQ(read.text, "keep");
  EXPECT_EQ(read.format, DT_CENTER);
  EXPECT_EQ(read.param, 0);  // not asked for
}

TEST(GridModel, ModifiedFlagsOfCellsAndGrid) {
  RecordingGrid g(3, 3);
  g.SetModified(true, 1, 2);
  EXPECT_TRUE(g.GetModified());
  EXPECT_TRUE(g.GetModified(1, 2));
  // Marking one cell also marks the grid, yet it sends a single notice, which carries the cell's
  // position.
  EXPECT_EQ(g.notices, (std::vector<Notice>{{kGridCellModified, 1, 2}}));
  g.SetModified(false);
  EXPECT_FALSE(g.GetModified());
  EXPECT_FALSE(g.GetModified(1, 2));  // the grid-wide reset clears every cell
}

TEST(GridModel, ColoursTakenFromTheSystemFollowItsChangesOthersStay) {
  CGridSystemColours old{0x000000, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0};
  CGrid g(1, 1, 0, 0, old);
  // This value differs from the old system colours, which marks it as the program's own choice. It
  // must survive the change below.
  g.SetFixedBkColor(0x123456);
  g.OnSysColorChange({0x111111, 0x222222, 0x333333, 0x444444});
  EXPECT_EQ(g.GetTextColor(), 0x111111u);
  // Both text colours follow the first system colour, the cell background the second and the grid
  // background the fourth.
  EXPECT_EQ(g.GetFixedTextColor(), 0x111111u);
  EXPECT_EQ(g.GetTextBkColor(), 0x222222u);
  EXPECT_EQ(g.GetBkColor(), 0x444444u);
  EXPECT_EQ(g.GetFixedBkColor(), 0x123456u);  // set by the program
  EXPECT_EQ(g.GetGridColor(), 0xC0C0C0u);
  // A second change, in the first colour only, shows that a colour which has followed once is
  // still tied to the system and has not become a fixed value.
  g.OnSysColorChange({0x555555, 0x222222, 0x333333, 0x444444});
  EXPECT_EQ(g.GetTextColor(), 0x555555u);
}

TEST(GridCounts, ShrinkingGrowingAndDeleting) {
  RecordingGrid g(5, 3, 4, 1);
  g.SetRowCount(3);
  EXPECT_EQ(g.GetRowCount(), 3);
  // The grid started with 4 fixed rows. Shrinking to 3 rows pulls the fixed count down too, since
  // it may not exceed the row count.
  EXPECT_EQ(g.GetFixedRowCount(), 3);

  RecordingGrid h(6, 3, 1, 1);
  h.SetFocusCell(5, 2);
  // Setting the focus may have left notices of its own; clearing them lets the comparison below
  // see only what the shrinking sends.
  h.notices.clear();
  h.SetRowCount(4);
  EXPECT_FALSE(h.IsValid(h.GetFocusCell()));
  // Row 5 no longer exists after the shrink to 4 rows. The notice still names the old cell (5,2),
  // so the receiver learns which cell lost the focus.
  EXPECT_EQ(h.notices, (std::vector<Notice>{{kGridFocusLeaving, 5, 2}}));

  h.SetItemState(2, 2, CGridCell::kSelected);
  // Deleting a fixed row lowers the fixed count from 1 to 0 along with the row count. The
  // selection is dropped as a whole, even though the selected cell lay in a row that remains.
  h.DeleteRow(0);  // a fixed row
  EXPECT_EQ(h.GetRowCount(), 3);
  EXPECT_EQ(h.GetFixedRowCount(), 0);
  EXPECT_EQ(h.GetSelectedCount(), 0);
  // Three rows are left, numbered 0 to 2, so index 3 is the first invalid one.
  EXPECT_FALSE(h.DeleteRow(3));
  EXPECT_TRUE(h.DeleteColumn(0));
  EXPECT_EQ(h.GetColumnCount(), 2);
  EXPECT_EQ(h.GetFixedColumnCount(), 0);
  EXPECT_FALSE(h.DeleteColumn(2));

  h.DeleteAllItems();
  EXPECT_EQ(h.GetRowCount(), 0);
  EXPECT_EQ(h.GetColumnCount(), 0);
  EXPECT_EQ(h.GetVirtualWidth(), 0);
}

TEST(GridCounts, DeletionsRenumberInCellControls) {
  RecordingGrid g(3, 4, 1, 0);
  // The control starts at (1,3). Removing column 0 and then row 0 must bring it to (0,2).
  g.SetCellType(1, 3, kCellCheck);
  g.DeleteColumn(0);
  CGridCellControl* box = g.GetCellControl(1, 2);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->CellColumn, 2);
  g.DeleteRow(0);
  // The pointer fetched before the row was deleted is used again: the control object moves with
  // its cell and is not created anew.
  EXPECT_EQ(box->CellRow, 0);
  g.notices.clear();
  // A click acts on the cell whose position the control holds. With stale numbers it would write
  // to the wrong cell, so both the text and the notice are checked at (0,2).
  box->OnClicked();
  EXPECT_EQ(g.GetItemText(0, 2), "TRUE");
  EXPECT_EQ(g.of(kGridCellModified), (std::vector<Notice>{{kGridCellModified, 0, 2}}));
}

TEST(GridCounts, InsertionAppendsHeadedRowsAndColumns) {
  RecordingGrid g;
  // A column needs a row to carry its heading, so the first insertion into an empty grid also
  // creates row 0. The return value is the index of the new column.
  EXPECT_EQ(g.InsertColumn("Kanal"), 0);
  EXPECT_EQ(g.GetRowCount(), 1);
  EXPECT_EQ(g.GetItemText(0, 0), "Kanal");
  // The width is fitted to the heading: 5 characters at 7 pixels each.
  EXPECT_EQ(g.GetColumnWidth(0), 5 * 7);  // no margin yet
  EXPECT_EQ(g.InsertRow("1"), 1);
  EXPECT_EQ(g.InsertRow("x", 2), -1);  // only -1 appends
  g.InsertColumn("A", DT_RIGHT);
  g.SetCellType(1, 1, kCellCheck);
  g.SetFocusCell(1, 1);
  g.SetSelectedRange(1, 0, 1, 1);
  // Unlike rows, columns can be inserted at a position. The former column 1 becomes column 2 and
  // takes its check box and its DT_RIGHT format along, while focus and selection are dropped
  // because their column numbers no longer fit.
  EXPECT_EQ(g.InsertColumn("B", DT_LEFT, 1), 1);
  EXPECT_FALSE(g.IsValid(g.GetFocusCell()));
  EXPECT_EQ(g.GetSelectedCount(), 0);
  EXPECT_EQ(g.GetCellControl(1, 2)->CellColumn, 2);
  EXPECT_EQ(g.GetItemFormat(1, 2), static_cast<unsigned>(DT_RIGHT));
}

TEST(GridFont, MarginAndDefaultSizesFollowTheFont) {
  CGrid g(2, 2);
  // The row height below adds up from these figures: 13 + 1 + 2 * 4 = 22, with the margin of 4
  // counted at the top and at the bottom.
  g.ApplyFont({"Arial", -11, 400}, {4, 13, 1, 6});
  EXPECT_EQ(g.GetMargin(), 4);
  EXPECT_EQ(g.GetDefaultRowHeight(), 22);
  EXPECT_EQ(g.GetDefaultColumnWidth(), 80);
  EXPECT_EQ(g.GetRowHeight(0), 10);  // existing rows keep their sizes
  EXPECT_EQ(g.GetItemFont(1, 1).faceName, "Arial");
  // Only the row added after the font change takes the new default height.
  g.SetRowCount(3);
  EXPECT_EQ(g.GetRowHeight(2), 22);
}

TEST(GridFit, ExpandFitAndAdjustGiveTheKnownWidths) {
  struct Case {
    const char* what;
    std::vector<int> widths;
    // The width the columns have to share. Growing from 300 to 500 gives each of three columns 200
    // / 3 = 66 pixels, and the remaining 2 go one each to the first columns: 167, 167, 166.
    int client;
    int column;  // -1: ExpandColumnsToFit
    // Chooses AdjustColumnToWidth over FitColumnToWidth. Both change one column by the difference
    // between client width and total width, but adjusting never widens, and where fitting refuses
    // a result below 0, adjusting stops at 1.
    bool adjust;
    std::vector<int> expected;
  } cases[] = {
      {"expand, grow", {100, 100, 100}, 500, -1, false, {167, 167, 166}},
      {"expand, shrink", {100, 100, 100}, 100, -1, false, {33, 33, 34}},
      // The minimum of 10 stops the passes; the remainder then still takes its pixel.
      {"expand, the minimum of 10 stops it", {100, 100, 100}, 20, -1, false, {9, 10, 10}},
      {"expand, narrow columns never below 0", {0, 0, 3}, 1, -1, false, {0, 0, 3}},
      {"fit shrinks", {50, 40}, 60, 1, false, {50, 10}},
      {"fit refuses to shrink beyond", {50, 20}, 40, 1, false, {50, 20}},
      {"fit grows", {50, 20}, 100, 1, false, {50, 50}},
      {"fit to exactly 0 gives 1", {50, 20}, 50, 1, false, {50, 1}},
      {"adjust refuses to grow beyond", {50, 20}, 100, 1, true, {50, 20}},
      {"adjust shrinks", {50, 40}, 60, 1, true, {50, 10}},
      {"adjust shrinking beyond keeps 1", {50, 20}, 40, 1, true, {50, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGrid g(1, static_cast<int>(c.widths.size()));
    // The starting widths are set before the client size, so the fitting call finds both in place.
    for (int i = 0; i < static_cast<int>(c.widths.size()); ++i) g.SetColumnWidth(i, c.widths[static_cast<std::size_t>(i)]);
    g.SetClientSize(c.client, 100);
    if (c.column < 0)
      g.ExpandColumnsToFit();
    else if (c.adjust)
      g.AdjustColumnToWidth(c.column);
    else
      g.FitColumnToWidth(c.column);
    EXPECT_EQ(widths(g), c.expected);
  }
}

TEST(GridFit, ScaleAndRowsKeepSizesSound) {
  CGrid g(3, 3);
  // 300 pixels are twice the total column width of 150, so scaling doubles each column. The height
  // of 25 is for the rows further down.
  g.SetClientSize(300, 25);
  for (int c = 0; c < 3; ++c) g.SetColumnWidth(c, 50);
  g.ScaleColumnsToFit();
  EXPECT_EQ(widths(g), (std::vector<int>{100, 100, 100}));
  for (int c = 0; c < 3; ++c) g.SetColumnWidth(c, 0);
  // With a total width of 0 a scale factor would mean dividing by zero; the widths have to stay at
  // 0.
  g.ScaleColumnsToFit();  // no proportions to keep
  EXPECT_EQ(widths(g), (std::vector<int>{0, 0, 0}));

  // 3 rows of 10 into 25 pixels: 8, 8, 9 (the remainder comes off the first rows).
  g.ExpandRowsToFit();
  EXPECT_EQ(g.GetRowHeight(0), 8);
  EXPECT_EQ(g.GetRowHeight(2), 9);
  // One pixel for three rows, the first of them already at height 0: shrinking may not push a
  // height below 0.
  g.SetClientSize(300, 1);
  g.SetRowHeight(0, 0);
  g.ExpandRowsToFit();
  for (int r = 0; r < 3; ++r) EXPECT_GE(g.GetRowHeight(r), 0);
}

TEST(GridFit, AutoSizeMeasuresEveryCellWithMarginsAndSemiboldHeadings) {
  RecordingGrid g(3, 2, 1, 0);
  // The margin is 2, the text height 13 and a normal character 7 pixels wide; a semibold one
  // measures 8.
  g.ApplyFont({}, {2, 13, 0, 7});
  g.SetItemText(0, 0, "Head");
  g.SetItemText(1, 0, "abc");
  g.SetItemText(2, 1, "abcdefgh");
  g.AutoSize();
  // "Head" needs 4 * 8 + 8 = 40 pixels, "abc" only 3 * 7 + 8 = 29, so the heading decides.
  EXPECT_EQ(g.GetColumnWidth(0), 4 * 8 + 4 * 2);  // the semibold heading is the widest
  EXPECT_EQ(g.GetColumnWidth(1), 8 * 7 + 4 * 2);
  EXPECT_EQ(g.GetRowHeight(1), 13 + 2 * 2);
  // A text extent contains two margins in each direction, while the column widths above contain
  // four: sizing a column adds another pair to the measured text.
  EXPECT_EQ(g.GetTextExtent("ab"), (CGridSize{14 + 4, 13 + 4}));

  RecordingGrid blind(2, 2);
  // With measuring switched off, sizing has nothing to go by. It reports false, and the column
  // stands at 30 pixels.
  blind.measures = false;
  blind.AutoSize();
  EXPECT_FALSE(blind.AutoSizeColumn(0));
  EXPECT_EQ(blind.GetColumnWidth(0), 30);
}

TEST(GridSort, QuicksortKeepsEqualRowsAndFixedRowsAndComparesBytes) {
  CGrid g(1 + 6, 2, 1, 0);
  // Byte order puts "B" (42 hex) before "a" (61 hex), and "a" before the longer "ab". The bytes
  // must count as unsigned: as signed values C3 would be negative and would sort to the front.
  const char* texts[] = {"b", "a", "B", "\xC3\xA4", "a", "ab"};  // ä is C3 A4 in UTF-8
  g.SetItemText(0, 0, "heading");
  for (int i = 0; i < 6; ++i) {
    g.SetItemText(i + 1, 0, texts[i]);
    g.SetItemData(i + 1, 1, i);
  }
  ASSERT_TRUE(g.SortTextItems(0, true));
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{"heading", "B", "a", "a", "ab", "b", "\xC3\xA4"}));
  ASSERT_TRUE(g.SortTextItems(0, false));
  // The heading stays in row 0 in both directions, and the two equal "a" rows remain next to each
  // other.
  EXPECT_EQ(column(g, 0), (std::vector<std::string>{"heading", "\xC3\xA4", "b", "ab", "a", "a", "B"}));

  // Rows that are all equal are never exchanged.
  CGrid same(50, 1);
  for (int r = 0; r < 50; ++r) {
    same.SetItemText(r, 0, "x");
    same.SetItemData(r, 0, r);
  }
  same.SortTextItems(0, true);
  // The parameters still equal the row numbers, which would show even a single exchange that the
  // identical texts hide.
  for (int r = 0; r < 50; ++r) EXPECT_EQ(same.GetItemData(r, 0), r);

  EXPECT_FALSE(g.SortTextItems(5, true));
  // A range from row 3 to row 3 holds one row, so there is nothing to sort and the call reports
  // false.
  EXPECT_FALSE(g.SortTextItemsRange(0, true, 3, 3));
}

TEST(GridSort, LargeSortAgreesWithAReferenceAndMovesWholeRows) {
  // The fixed seed gives the same numbers on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  CGrid g(2001, 2, 1, 0);
  for (int r = 1; r < 2001; ++r) {
    // 2000 rows share at most 300 different texts, which puts long runs of equal keys through the
    // sort.
    g.SetItemText(r, 0, std::to_string(rng() % 300));
    g.SetItemText(r, 1, g.GetItemText(r, 0) + "-partner");
    // The height encodes the length of the text, 11 to 13 pixels for one to three digits. It shows
    // after the sort whether row heights moved with their rows.
    g.SetRowHeight(r, 10 + static_cast<int>(g.GetItemText(r, 0).size()));
  }
  std::vector<std::string> expected = column(g, 0);
  // The first element is the heading row and stays out of the reference sort. The order is that of
  // texts, not numbers: "10" comes before "9".
  std::sort(expected.begin() + 1, expected.end());
  g.SortTextItems(0, true);
  EXPECT_EQ(column(g, 0), expected);
  for (int r = 1; r < 2001; ++r) {
    ASSERT_EQ(g.GetItemText(r, 1), g.GetItemText(r, 0) + "-partner");
    ASSERT_EQ(g.GetRowHeight(r), 10 + static_cast<int>(g.GetItemText(r, 0).size()));
  }

  // Sorting by a compare function over the parameters.
  for (int r = 1; r < 2001; ++r) g.SetItemData(r, 1, std::stoi(g.GetItemText(r, 0)));
  // The function returns 1 when a is smaller, the reverse of the usual sign. Sorting "ascending"
  // by it therefore puts the largest parameter first.
  g.SortItems([](std::int32_t a, std::int32_t b, std::intptr_t) { return a < b ? 1 : (a > b ? -1 : 0); }, 1, true, 0);
  // Starts at row 2 because each step looks at the row before, and row 1 is the first one below
  // the heading.
  for (int r = 2; r < 2001; ++r) ASSERT_GE(g.GetItemData(r - 1, 1), g.GetItemData(r, 1));
}

TEST(GridSort, HeadingClicksInListModeSortAndReverse) {
  RecordingGrid g(4, 2, 1, 0);
  g.SetListMode(true);
  g.SetItemText(1, 1, "b");
  g.SetItemText(2, 1, "c");
  g.SetItemText(3, 1, "a");
  CCellID heading(0, 1);
  // The first click on a heading sorts upwards, the second on the same heading turns the order
  // round. The empty heading text stays on top both times, although in descending order it would
  // belong at the end.
  g.OnFixedRowClick(heading);
  EXPECT_EQ(column(g, 1), (std::vector<std::string>{"", "a", "b", "c"}));
  g.OnFixedRowClick(heading);
  EXPECT_EQ(column(g, 1), (std::vector<std::string>{"", "c", "b", "a"}));
  EXPECT_FALSE(g.GetSortAscending());
  // With heading sort off, a third click must leave the descending order from the second one as it
  // is.
  g.SetHeaderSort(false);
  g.OnFixedRowClick(heading);
  EXPECT_EQ(column(g, 1), (std::vector<std::string>{"", "c", "b", "a"}));
}

}  // namespace
