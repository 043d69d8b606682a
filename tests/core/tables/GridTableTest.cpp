// Typed access to an embedded table: defaults, counts, heading format, number texts, check
// texts, alignment, whole columns, read-only ranges, cell types and list entries, files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../general/PythonCheck.h"
#include "core/tables/GridTable.h"
#include "support/TempDir.h"

namespace {

// Pairs a plain CGrid with the CGridTable that works on it through a pointer, so the tests can
// write through one and check through the other. The grid is declared first because the table
// takes its address, and it therefore also outlives the table. Most tests start with InitGrid,
// which sets the counts and makes the headings read-only; after that the typed calls take row and
// column numbers that include the fixed cells. The column and row calls skip the headings and
// return false when the index is outside or a cell could not be served.
struct Table {
  CGrid grid;
  CGridTable table{&grid};
};

TEST(GridTable, InitGridAppliesOnlyConsistentPairsButAlwaysDefaultsAndHeadings) {
  Table t;
  // These two settings are moved away from their defaults first, so the checks below prove that
  // InitGrid restores them even when it refuses a pair of counts.
  t.grid.SetTextBkColor(0);
  t.grid.SetEditAble(false);
  t.table.InitGrid(3, 2, 5, 1);  // 3 rows < 5 fixed rows: the rows stay as they were
  EXPECT_EQ(t.table.GetRowCount(), 0);
  EXPECT_EQ(t.table.GetFixedRowCount(), 0);
  // Rows and columns are judged separately: 2 columns with 1 fixed are consistent and are applied,
  // although the row pair was refused.
  EXPECT_EQ(t.table.GetColumnCount(), 2);
  EXPECT_EQ(t.table.GetFixedColumnCount(), 1);
  EXPECT_EQ(t.grid.GetTextBkColor(), 0xC0FFFFu);
  EXPECT_TRUE(t.grid.GetEditAble());
  EXPECT_EQ(t.grid.GetGridLines(), 3);
  EXPECT_TRUE(t.grid.GetDragAndDrop());
  EXPECT_TRUE(t.grid.GetRowResize());
  EXPECT_FALSE(t.grid.GetHeaderSort());

  Table u;
  u.table.InitGrid(4, 3, 1, 1);
  EXPECT_EQ(u.table.GetDataRowCount(), 3);
  EXPECT_EQ(u.table.GetDataColumnCount(), 2);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(testing::Message() << r << "," << c);
      // A cell counts as a heading if it lies in the fixed row or the fixed column, so the corner
      // (0,0) is one too. Only headings become read-only.
      const bool heading = r == 0 || c == 0;
      EXPECT_EQ((u.grid.GetItemState(r, c) & CGridCell::kReadOnly) != 0, heading);
    }
}

TEST(GridTable, HeadingRowGrowsByHalfAndLosesItalics) {
  Table t;
  t.grid.SetRowCount(3);
  t.grid.SetColumnCount(2);
  t.grid.SetFixedRowCount(1);
  t.grid.SetRowHeight(0, 17);
  CGridFont italic;
  italic.italic = true;
  t.grid.SetItemFont(0, 1, italic);
  t.grid.SetItemFont(2, 1, italic);
  t.table.FormatFixedCells();
  // Half of 17 is added and the fraction dropped: 25.5 becomes 25.
  EXPECT_EQ(t.grid.GetRowHeight(0), 25);
  EXPECT_FALSE(t.grid.GetItemFont(0, 1).italic);
  EXPECT_TRUE(t.grid.GetItemFont(2, 1).italic);  // not a heading cell
  EXPECT_EQ(t.grid.GetItemState(2, 1) & CGridCell::kReadOnly, 0u);
  EXPECT_NE(t.grid.GetItemState(0, 0) & CGridCell::kReadOnly, 0u);
}

TEST(GridTable, SetRowsAndColumnsRefuseFewerThanFixed) {
  Table t;
  // The first number is the total including the fixed rows, so 1 row with 2 fixed is impossible. A
  // refusal leaves the counts at 0.
  EXPECT_FALSE(t.table.SetRows(1, 2));
  EXPECT_FALSE(t.table.SetColumns(0, 1));
  EXPECT_EQ(t.table.GetRowCount(), 0);
  EXPECT_TRUE(t.table.SetRows(5, 2));
  // As many fixed columns as columns is still allowed; it leaves no data columns.
  EXPECT_TRUE(t.table.SetColumns(3, 3));
  EXPECT_EQ(t.table.GetFixedRowCount(), 2);
  EXPECT_EQ(t.table.GetDataColumnCount(), 0);
}

TEST(GridTable, NumbersAcceptOneDecimalSeparatorAndRefuseAmbiguousTexts) {
  // A comma or a point may serve as decimal separator, but only one of them and only once, because
  // "1.234,5" could be read in two ways. Text after a number is ignored, as in "12abc". "inf" and
  // "0x10" are refused, although strtod would accept them.
  struct Case {
    const char* text;
    bool number;
    double value;
  } cases[] = {
      {"1,5", true, 1.5},       {"1.5", true, 1.5},      {"-2,25e2", true, -225.0},
      {"  7", true, 7.0},       {"12abc", true, 12.0},   {"abc", false, 0.0},
      {"", false, 0.0},         {"1.234,5", false, 0.0}, {"1,234.5", false, 0.0},
      {"1,234,5", false, 0.0},  {"1.2.3", false, 0.0},   {"inf", false, 0.0},
      {"0x10", false, 0.0},
  };
  Table t;
  t.table.InitGrid(2, 2, 1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    t.table.SetItemText(1, 1, c.text);
    // The start value of -1 shows that a refused text sets the result to 0 and does not leave it
    // untouched.
    double v = -1;
    EXPECT_EQ(t.table.GetItemNumber(1, 1, v), c.number);
    EXPECT_DOUBLE_EQ(v, c.value);
    EXPECT_DOUBLE_EQ(t.table.GetItemDouble(1, 1), c.value);
  }
  t.table.SetItemText(1, 1, "42,9");
  // The fraction is cut off, not rounded: 42.9 gives 42.
  EXPECT_EQ(t.table.GetItemLong(1, 1), 42);
  // A cell outside the grid reads as 0, the same as a text that is no number, so callers who must
  // tell them apart need GetItemNumber and valid indexes.
  EXPECT_EQ(t.table.GetItemLong(5, 5), 0);
  EXPECT_DOUBLE_EQ(t.table.GetItemDouble(-1, 0), 0.0);
}

TEST(GridTable, TypedSettersFormatAndAlignAndRefuseCellsOutside) {
  Table t;
  t.table.InitGrid(3, 3, 1, 1);
  // Starts centred in both directions. The typed setters may change only the horizontal part, so
  // DT_VCENTER has to survive each of them.
  t.grid.SetItemFormat(1, 1, DT_CENTER | DT_VCENTER);
  EXPECT_TRUE(t.table.SetItemDouble(1, 1, 2.5, "%.2f"));
  EXPECT_EQ(t.table.GetItemText(1, 1), "2.50");
  // The old DT_CENTER bit has to be cleared before DT_RIGHT is set; merely adding the bit would
  // leave both on.
  EXPECT_EQ(t.grid.GetItemFormat(1, 1), unsigned(DT_RIGHT | DT_VCENTER));
  EXPECT_TRUE(t.table.SetItemText(1, 1, "x"));
  // Text goes to the left, and DT_LEFT is 0, so the vertical bit is all that remains.
  EXPECT_EQ(t.grid.GetItemFormat(1, 1), unsigned(DT_VCENTER));
  EXPECT_TRUE(t.table.SetItemInt(1, 2, 7, "%03i"));
  EXPECT_EQ(t.table.GetItemText(1, 2), "007");
  EXPECT_TRUE(t.table.SetItemLong(2, 2, -12, "%d"));
  EXPECT_EQ(t.table.GetItemText(2, 2), "-12");
  EXPECT_TRUE(t.table.SetItemDouble(2, 1, 1500.0, "%E"));
  // The exponent has three digits. C's printf asks for at least two, so many runtimes would write
  // E+03 for the same format.
  EXPECT_EQ(t.table.GetItemText(2, 1), "1.500000E+003");

  for (auto [r, c] : {std::pair{3, 0}, {0, 3}, {-1, 1}}) {
    EXPECT_FALSE(t.table.SetItemText(r, c, "x"));
    EXPECT_FALSE(t.table.SetItemInt(r, c, 1, "%i"));
    EXPECT_FALSE(t.table.SetItemDouble(r, c, 1, "%f"));
    EXPECT_EQ(t.table.GetItemText(r, c), "");
  }
}

TEST(GridTable, CheckTextsIgnoreCaseOnly) {
  Table t;
  t.table.InitGrid(2, 2, 1, 1);
  // Upper and lower case make no difference, but the rest must match exactly: "1" and a "TRUE"
  // with a trailing blank both count as not checked.
  for (auto [text, checked] : {std::pair{"TRUE", true}, {"true", true}, {"True", true},
                               {"1", false}, {"", false}, {"TRUE ", false}}) {
    SCOPED_TRACE(text);
    t.table.SetItemText(1, 1, text);
    EXPECT_EQ(t.table.GetItemCheck(1, 1), checked);
  }
  t.table.SetItemCheck(1, 1, false);
  EXPECT_EQ(t.table.GetItemText(1, 1), "FALSE");
}

TEST(GridTable, ColumnOperationsWalkOnlyTheDataRows) {
  Table t;
  t.table.InitGrid(4, 3, 1, 1);
  t.table.SetItemText(0, 2, "Kopf");
  // With one fixed row the call fills rows 1 to 3; the heading text set before must still be there
  // afterwards.
  EXPECT_TRUE(t.table.SetColumnDouble(2, 0.5, "%.1f"));
  EXPECT_TRUE(t.table.SetColumnEditable(2, false));
  EXPECT_TRUE(t.table.SetColumnBkColor(2, 0x123456));
  EXPECT_EQ(t.table.GetItemText(0, 2), "Kopf");
  EXPECT_EQ(t.grid.GetItemBkColour(0, 2), kGridDefaultColour);
  for (int r = 1; r < 4; ++r) {
    EXPECT_EQ(t.table.GetItemText(r, 2), "0.5");
    EXPECT_NE(t.grid.GetItemState(r, 2) & CGridCell::kReadOnly, 0u);
    EXPECT_EQ(t.grid.GetItemBkColour(r, 2), 0x123456u);
  }
  EXPECT_TRUE(t.table.SetColumnEditable(2, true));
  EXPECT_EQ(t.grid.GetItemState(3, 2) & CGridCell::kReadOnly, 0u);
  // Columns run from 0 to 2, so 3 and -1 are the nearest invalid indexes on either side.
  EXPECT_FALSE(t.table.SetColumnText(3, "x"));
  EXPECT_FALSE(t.table.SetColumnEditable(-1, true));
}

TEST(GridTable, RangeEditableTakesCornersInEitherOrder) {
  Table t;
  t.table.InitGrid(5, 6, 1, 1);
  // The corners are bottom left and top right. They have to be put in order first, giving rows 1
  // to 3 and columns 2 to 4; a loop from 3 up to 1 would touch nothing.
  EXPECT_TRUE(t.table.SetRangeEditable(3, 2, 1, 4, false));
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) {
      SCOPED_TRACE(testing::Message() << r << "," << c);
      const bool inside = r >= 1 && r <= 3 && c >= 2 && c <= 4;
      EXPECT_EQ(t.grid.GetItemBkColour(r, c), inside ? 0xE1E1E1u : kGridDefaultColour);
      // Headings are read-only from InitGrid on, so for them the state says nothing about the
      // range.
      if (r > 0 && c > 0) {
        EXPECT_EQ((t.grid.GetItemState(r, c) & CGridCell::kReadOnly) != 0, inside);
      }
    }
  // The same block with its corners swapped the other way: making it editable clears the read-only
  // bit and also takes back the grey background.
  EXPECT_TRUE(t.table.SetRangeEditable(1, 4, 3, 2, true));
  EXPECT_EQ(t.grid.GetItemBkColour(2, 3), kGridDefaultColour);
  EXPECT_EQ(t.grid.GetItemState(2, 3) & CGridCell::kReadOnly, 0u);
  // Row 5 is past the last row, 4. The whole call is refused before any cell changes, so even the
  // valid corner (1,1) keeps its colour.
  EXPECT_FALSE(t.table.SetRangeEditable(1, 1, 5, 1, false));
  EXPECT_EQ(t.grid.GetItemBkColour(1, 1), kGridDefaultColour);
}

TEST(GridTable, ListColumnsTakeEntriesAndKeepTheirTextWhenEmptied) {
  Table t;
  t.table.InitGrid(4, 3, 1, 1);
  EXPECT_TRUE(t.table.SetColumnType(2, kCellList));
  EXPECT_EQ(t.grid.GetCellType(0, 2), kCellText);  // the heading keeps its type
  EXPECT_TRUE(t.table.AddColumnListItem(2, "Nein"));
  EXPECT_TRUE(t.table.AddColumnListItem(2, "Ja"));
  // Choosing entry 1 in the drop-down writes its text into the cell.
  t.grid.SetComboCurSel(2, 2, 1);
  EXPECT_EQ(t.table.GetItemText(2, 2), "Ja");
  EXPECT_EQ(t.table.GetListItemText(2, 2, 1), "Ja");
  // An index outside the list falls back to the first entry, on either side of the valid range 0
  // to 1.
  EXPECT_EQ(t.table.GetListItemText(2, 2, -1), "Nein");
  EXPECT_EQ(t.table.GetListItemText(2, 2, 2), "Nein");
  EXPECT_EQ(t.table.GetListItemText(2, 1, 0), "");  // no drop-down there

  // A check box in the column is reported, the drop-downs are still served.
  t.grid.SetCellType(3, 2, kCellCheck);
  // False means that at least one data cell in the column has no drop-down. The entry is still
  // added to the others, so the one in row 1 now holds 3.
  EXPECT_FALSE(t.table.AddColumnListItem(2, "Vielleicht"));
  EXPECT_EQ(t.grid.GetCellControl(1, 2)->GetCount(), 3);
  EXPECT_FALSE(t.table.ResetColumnList(2));
  EXPECT_EQ(t.grid.GetCellControl(2, 2)->GetCount(), 0);
  // Emptying the list removes the choices but not the cell's text, which was chosen earlier.
  EXPECT_EQ(t.table.GetItemText(2, 2), "Ja");

  EXPECT_TRUE(t.table.SetRowType(1, kCellCheck));
  // Setting a row's type skips the fixed column, just as setting a column's type skips the fixed
  // row.
  EXPECT_EQ(t.grid.GetCellType(1, 0), kCellText);
  EXPECT_EQ(t.grid.GetCellType(1, 1), kCellCheck);
  EXPECT_FALSE(t.table.SetRowType(4, kCellCheck));
}

TEST(GridTable, XmlFileRoundTripKeepsTheTable) {
  kvtest::TempDir dir;
  const std::string path = (dir.path() / "table.xml").string();
  Table t;
  t.table.InitGrid(3, 3, 1, 1);
  t.table.SetItemText(0, 1, "Kanal");
  t.table.SetItemDouble(2, 2, 3.25, "%.2f");
  ASSERT_TRUE(t.table.SaveXmlFile(path, "Tabelle"));
  // Python's ElementTree serves as a second, independent parser, so the file is not judged only by
  // the code that wrote it.
  const auto py = kvtest::runPython("import sys, xml.etree.ElementTree as E\nprint(E.parse(sys.argv[1]).getroot().tag)",
                                    {path});
  EXPECT_EQ(py.out, "KOLVAR-Lab\n");  // XML other readers take

  // This table never had InitGrid called, so its counts and texts can only come from the file.
  Table u;
  ASSERT_TRUE(u.table.LoadXmlFile(path, "Tabelle"));
  EXPECT_EQ(u.table.GetRowCount(), 3);
  EXPECT_EQ(u.table.GetItemText(0, 1), "Kanal");
  EXPECT_DOUBLE_EQ(u.table.GetItemDouble(2, 2), 3.25);
  // The name given when saving has to match when loading. A different name fails just as a missing
  // file does.
  EXPECT_FALSE(u.table.LoadXmlFile(path, "Andere"));
  EXPECT_FALSE(u.table.LoadXmlFile((dir.path() / "missing.xml").string(), "Tabelle"));
}

}  // namespace
