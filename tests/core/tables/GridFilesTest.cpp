// The grid's XML subtree and its comma-separated file.
#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingGrid.h"
#include "core/tables/GridXml.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using El = CXXMLFile::CElement;

// The index counts only children of the same name, so Row 1 is the second Row even when Column
// elements stand before it.
El* child(CXXMLFile& doc, El* e, const char* name, int i = 0) { return doc.FindChild(e, name, i); }

// A small grid with something in every attribute the file keeps.
void fillSample(CGrid& g) {
  // The counts come first because the calls below address cells up to (2, 1), which exist only in
  // a grid of three rows and two columns.
  g.SetRowCount(3);
  g.SetColumnCount(2);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  g.SetColumnWidth(1, 77);
  g.SetRowHeight(2, 19);
  // The ampersand and angle brackets are markup in XML, so this text comes back whole only if
  // saving escapes it. The line feed in the next text tests that white space inside a value is
  // kept.
  g.SetItemText(0, 1, "Kanal & <Name>");
  g.SetItemText(1, 1, "Zeile\nzwei");
  g.SetItemFormat(1, 1, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  g.SetItemData(2, 1, -5);
  g.SetItemState(2, 1, CGridCell::kReadOnly | CGridCell::kSelected);
  g.SetItemBkColour(1, 0, GridRGB(255, 255, 192));
  g.SetCellType(2, 0, kCellCheck);
  // The type has to be set before the text: a cell turned into a check box takes FALSE unless it
  // already holds TRUE, and the text set afterwards ticks the box.
  g.SetItemText(2, 0, "TRUE");
}

TEST(GridXml, SavedLayoutHoldsTheCountsPropertiesAndEveryCell) {
  CGrid g;
  fillSample(g);
  g.SetGridColor(GridRGB(255, 255, 192));
  CXXMLFile doc;
  ASSERT_TRUE(g.SaveGridXml(doc, doc.GetRoot(), "Tabelle"));
  El* grid = child(doc, doc.GetRoot(), "Tabelle");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->attributes["type"], "Grid");
  El* general = child(doc, grid, "GeneralProperties");
  const char* order[] = {"NumberOfRows", "NumberOfColumns", "NumberOfFixedRows", "NumberOfFixedColumns",
                         "TextColor", "TextBkColor", "BkColor", "FixedTextColor", "FixedBkColor", "GridColor",
                         "EditAble", "ListMode", "SingleRowSelection", "Selectable", "DragAndDrop", "RowResize",
                         "ColumnResize", "HeaderSort", "HandleTabKey", "DoubleBuffering", "TitleTips"};
  // An assertion that stops the test, since the loop below indexes the children by the length of
  // the expected list.
  ASSERT_EQ(general->children.size(), std::size(order));
  for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(general->children[i]->name, order[i]);
  EXPECT_EQ(doc.GetChildText(general, "NumberOfRows"), "3");
  // The colour is written as a number with red in the lowest byte: (255, 255, 192) becomes C0 for
  // blue, then FF and FF.
  EXPECT_EQ(doc.GetChildText(general, "GridColor"), "0x00C0FFFF");
  EXPECT_EQ(doc.GetChildText(general, "TextBkColor"), "0x00FFFFFF");
  EXPECT_EQ(doc.GetChildText(general, "ListMode"), "0");

  El* cells = child(doc, grid, "Cells");
  EXPECT_EQ(doc.CountChildren(cells, "Column"), 2);
  EXPECT_EQ(doc.CountChildren(cells, "Row"), 3);
  EXPECT_EQ(cells->children[0]->name, "Column");
  // Both Column elements come before the first Row, so with two columns the rows begin at child 2.
  EXPECT_EQ(cells->children[2]->name, "Row");
  int cellCount = 0;
  for (int r = 0; r < 3; ++r) cellCount += doc.CountChildren(child(doc, cells, "Row", r), "Cell");
  // Heading cells are saved like data cells: three rows of two make 6.
  EXPECT_EQ(cellCount, 6);
  EXPECT_EQ(doc.GetChildText(child(doc, cells, "Column", 1), "Width"), "77");
  El* row2 = child(doc, cells, "Row", 2);
  EXPECT_EQ(doc.GetChildText(row2, "Height"), "19");
  El* cell21 = child(doc, row2, "Cell", 1);
  const char* cellOrder[] = {"Text", "Type", "Parameter", "State", "Format", "BackgroundColor", "ForegroundColor"};
  for (std::size_t i = 0; i < std::size(cellOrder); ++i) EXPECT_EQ(cell21->children[i]->name, cellOrder[i]);
  // The read-only and selected flags are the bits 8 and 2, together A, written as eight
  // hexadecimal digits.
  EXPECT_EQ(doc.GetChildText(cell21, "State"), "0x0000000A");
  EXPECT_EQ(doc.GetChildText(cell21, "Parameter"), "-5");
  // This cell was given no colour. The default has its high byte set, which the colours made from
  // red, green and blue above never have, so the two can't be confused.
  EXPECT_EQ(doc.GetChildText(cell21, "BackgroundColor"), "0xFF000000");
  EXPECT_EQ(doc.GetChildText(child(doc, row2, "Cell", 0), "Type"), "Check");
  EXPECT_EQ(doc.GetChildText(child(doc, child(doc, cells, "Row", 1), "Cell", 0), "BackgroundColor"), "0x00C0FFFF");

  // Saving twice appends a second grid element; a missing parent is refused.
  g.SaveGridXml(doc, doc.GetRoot(), "Tabelle");
  EXPECT_EQ(doc.CountChildren(doc.GetRoot(), "Tabelle"), 2);
  EXPECT_FALSE(g.SaveGridXml(doc, nullptr, "Tabelle"));
}

TEST(GridXml, RoundTripThroughAFileRestoresCellsButNotColours) {
  kvtest::TempDir dir;
  {
    CGrid g;
    fillSample(g);
    CXXMLFile doc;
    g.SaveGridXml(doc, doc.GetRoot(), "Tabelle");
    // The inner scope ends after saving, so the grid and document below can get their content only
    // from the file on disk.
    doc.SetFileName((dir / "grid.xml").string());
    ASSERT_TRUE(doc.Save());
  }
  CXXMLFile doc;
  doc.SetFileName((dir / "grid.xml").string());
  ASSERT_TRUE(doc.Parse());
  // The target starts with another size and with colours of its own. That shows which values the
  // load replaces and which it leaves alone.
  CGrid g(1, 1);
  g.SetGridColor(0x123456);
  g.SetItemBkColour(0, 0, 0x00FF00);
  ASSERT_TRUE(g.LoadGridXml(doc, doc.GetRoot(), "Tabelle"));
  EXPECT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetFixedColumnCount(), 1);
  EXPECT_EQ(g.GetColumnWidth(1), 77);
  EXPECT_EQ(g.GetRowHeight(2), 19);
  EXPECT_EQ(g.GetItemText(0, 1), "Kanal & <Name>");
  EXPECT_EQ(g.GetItemText(1, 1), "Zeile\nzwei");
  EXPECT_EQ(g.GetItemFormat(1, 1), DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  EXPECT_EQ(g.GetItemData(2, 1), -5);
  EXPECT_EQ(g.GetItemState(2, 1), CGridCell::kReadOnly | CGridCell::kSelected);
  // Restoring the state must also update the grid's own record of selected cells, not just the
  // cell's flags.
  EXPECT_TRUE(g.IsCellSelected(2, 1));
  EXPECT_EQ(g.GetCellType(2, 0), kCellCheck);
  EXPECT_TRUE(g.GetCheck(2, 0));
  EXPECT_EQ(g.GetItemText(2, 0), "TRUE");
  // The saved file does hold a grid colour, but loading passes over it and the colour set before
  // the load stays.
  EXPECT_EQ(g.GetGridColor(), 0x123456u);
  EXPECT_EQ(g.GetItemBkColour(0, 0), 0x00FF00u);
  // Cell (1, 0) was saved with a background of its own; after loading it has the default again.
  EXPECT_EQ(g.GetItemBkColour(1, 0), kGridDefaultColour);
}

// A layout written by hand, with the parts each case changes.
struct HandWritten {
  // The three pointers below point into this document, so they are of use only as long as this
  // object lives, and a copy would still point into the first one.
  CXXMLFile doc;
  El* grid;
  El* general;
  El* cells;
  HandWritten(int rows = 2, int cols = 2) {
    grid = doc.AddTypedElement(doc.GetRoot(), "G", "grid");  // the type matches in any case
    general = doc.AddElement(grid, "GeneralProperties");
    doc.SetChildValue(general, "NumberOfRows", std::to_string(rows));
    // The fraction is there to show that counts are cut off, not rounded: "2.9" has to give two
    // columns.
    doc.SetChildValue(general, "NumberOfColumns", std::to_string(cols) + ".9");
    cells = doc.AddElement(grid, "Cells");
  }
  // A null text or type leaves the child element out altogether, which is a different case from an
  // element with an empty value.
  El* addCell(El* row, const char* text, const char* type) {
    El* cell = doc.AddElement(row, "Cell");
    if (text) doc.SetChildValue(cell, "Text", text);
    if (type) doc.SetChildValue(cell, "Type", type);
    return cell;
  }
};

TEST(GridXml, LoadingReadsTypesWidthsAndHeightsByTheRules) {
  HandWritten h(2, 2);
  El* col0 = h.doc.AddElement(h.cells, "Column");
  // A width of 0 is treated like a missing one: both columns end up 30 wide.
  h.doc.SetChildValue(col0, "Width", "0");
  h.doc.AddElement(h.cells, "Column");  // no Width
  El* row0 = h.doc.AddElement(h.cells, "Row");
  h.doc.SetChildValue(row0, "Height", "33");
  h.addCell(row0, "a", "lIsTtExT");
  // A type name the grid doesn't know falls back to Text and the cell's text is still read; a cell
  // with no type does the same.
  h.addCell(row0, "b", "Spinner");
  El* row1 = h.doc.AddElement(h.cells, "Row");
  h.addCell(row1, nullptr, nullptr);
  h.addCell(row1, "x", "List");
  El* row2 = h.doc.AddElement(h.cells, "Row");  // beyond the row count
  h.doc.SetChildValue(row2, "Height", "44");
  h.addCell(row2, "lost", "Text");

  CGrid g;
  ASSERT_TRUE(g.LoadGridXml(h.doc, h.doc.GetRoot(), "G"));
  EXPECT_EQ(g.GetColumnCount(), 2);  // 2.9 truncated
  EXPECT_EQ(g.GetColumnWidth(0), 30);
  EXPECT_EQ(g.GetColumnWidth(1), 30);
  EXPECT_EQ(g.GetRowHeight(0), 33);
  EXPECT_EQ(g.GetCellType(0, 0), kCellListText);
  EXPECT_EQ(g.GetItemText(0, 0), "a");
  EXPECT_EQ(g.GetCellType(0, 1), kCellText);
  EXPECT_EQ(g.GetCellType(1, 0), kCellText);
  // A List cell keeps the file's text although its list is still empty.
  EXPECT_EQ(g.GetCellType(1, 1), kCellList);
  EXPECT_EQ(g.GetItemText(1, 1), "x");
  // No entry of the empty list matches "x", so nothing is selected, yet the text stays in the
  // cell.
  EXPECT_EQ(g.GetComboCurSel(1, 1), -1);
}

TEST(GridXml, BrokenLayoutsStopAtTheFirstMissingPartAndHugeCountsAreRefused) {
  {
    CXXMLFile doc;
    // The lookup takes the first element of that name and then checks its type. It doesn't go on
    // to the second "G", although that one has the right type.
    El* first = doc.AddElement(doc.GetRoot(), "G");  // no type
    doc.AddTypedElement(doc.GetRoot(), "G", "Grid");
    (void)first;
    CGrid g;
    EXPECT_FALSE(g.LoadGridXml(doc, doc.GetRoot(), "G"));
    EXPECT_FALSE(g.LoadGridXml(doc, nullptr, "G"));
  }
  {
    CXXMLFile doc;
    doc.AddTypedElement(doc.GetRoot(), "G", "Grid");
    CGrid g;
    EXPECT_FALSE(g.LoadGridXml(doc, doc.GetRoot(), "G"));  // no GeneralProperties
  }
  {
    HandWritten h(4, 3);
    // The properties are read before the cells, so this failure comes when the grid has already
    // been resized.
    h.doc.RemoveElement(h.cells);
    CGrid g;
    EXPECT_FALSE(g.LoadGridXml(h.doc, h.doc.GetRoot(), "G"));
    EXPECT_EQ(g.GetRowCount(), 4);  // the counts were already taken
  }
  // The inputs cover a count beyond the range of an int, a negative one, a large one, a product
  // that is too large (200 rows of 2000 columns are 400000 cells) and a text that is not a number.
  for (const char* rows : {"1e12", "-1", "2000000", "200", "nan"}) {
    SCOPED_TRACE(rows);
    HandWritten h(2, 2);
    h.doc.SetChildValue(h.general, "NumberOfRows", rows);
    // Two thousand columns is more than a layout without its cells may state, even of no row.
    h.doc.SetChildValue(h.general, "NumberOfColumns", std::string(rows) == "nan" ? "2" : "2000");
    CGrid g(1, 1);
    const bool ok = g.LoadGridXml(h.doc, h.doc.GetRoot(), "G");
    if (std::string(rows) == "nan") {
      // "nan" counts as 0 rows, and an empty table of two columns is within the limit, so the load
      // succeeds.
      EXPECT_TRUE(ok);
      EXPECT_EQ(g.GetRowCount(), 0);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(g.GetRowCount(), 1);  // nothing changed
    }
  }
}

// A layout of 167 bytes that states 50000 rows of three columns and holds no cell would make a
// table of 150000 cells, saved as megabytes of empty cells and read again for seconds: it is
// refused and the grid keeps what it had. The same counts with their cells in the file load.
TEST(GridXml, ASmallFileNeverMakesALargeTable) {
  kvtest::TempDir dir;
  const auto path = dir / "small.xml";
  // The leading zeros don't change the values read, 50000 and 3, and the type is matched in
  // capitals too.
  kvtest::writeBytes(path, "<?xml version=\"1.0\"?>\n<G type=\"GRID\"><GeneralProperties><NumberOfRows>000050000"
                           "</NumberOfRows><NumberOfColumns>00003</NumberOfColumns></GeneralProperties><Cells/></G>\n");
  ASSERT_EQ(std::filesystem::file_size(path), 167u);
  CXXMLFile doc;
  doc.SetFileName(path.string());
  ASSERT_TRUE(doc.Parse());
  CGrid g(3, 3, 1, 1);
  EXPECT_FALSE(g.LoadGridXml(doc, doc.GetRoot(), "G"));
  EXPECT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetColumnCount(), 3);
  CXXMLFile out;
  ASSERT_TRUE(g.SaveGridXml(out, out.GetRoot(), "G"));
  out.SetFileName((dir / "saved.xml").string());
  ASSERT_TRUE(out.Save());
  // A bound on the saved size proves that just the nine cells of the 3 by 3 grid were written.
  EXPECT_LT(std::filesystem::file_size(dir / "saved.xml"), 16u * 1024);

  // A table that large written with every cell is the file's own and loads whole.
  CGrid big(400, 3);
  CXXMLFile held;
  ASSERT_TRUE(big.SaveGridXml(held, held.GetRoot(), "G"));
  CGrid loaded;
  EXPECT_TRUE(loaded.LoadGridXml(held, held.GetRoot(), "G"));
  EXPECT_EQ(loaded.GetRowCount(), 400);
}

TEST(GridCsv, LinesAndValuesWithQuotesRoundTrip) {
  struct Case {
    std::vector<std::string> values;
    const char* line;
  } cases[] = {
      {{"a", "b", ""}, "a,b,"},
      {{"1,5", "x"}, "\"1,5\",x"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"two\nlines", "z"}, "\"two\nlines\",z"},
  };
  // A value is put in quotes when it holds a comma, a quote or a line feed, and a quote inside is
  // doubled. Each line is checked in both directions; the closing CR LF must not produce another,
  // empty line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(FormatCsvLine(c.values), c.line);
    EXPECT_EQ(ParseCsvText(std::string(c.line) + "\r\n"), (std::vector<std::vector<std::string>>{c.values}));
  }
  // A comma at the end of a line stands before one more empty value, so the first line has four.
  // Lines may differ in length, and the last needs no line end.
  EXPECT_EQ(ParseCsvText("a,,b,\nc"), (std::vector<std::vector<std::string>>{{"a", "", "b", ""}, {"c"}}));
  EXPECT_EQ(ParseCsvText(""), (std::vector<std::vector<std::string>>{}));
}

TEST(GridCsv, FilesHeadColumnsWithTheFirstLineAndKeepLongLines) {
  kvtest::TempDir dir;
  const auto path = (dir / "t.csv").string();
  // The file holds the sharp s as the single byte DF, while the grid keeps text in UTF-8, where it
  // is C3 9F. The literal is split after the escape because the following "e" would otherwise be
  // read as another hexadecimal digit.
  kvtest::writeBytes(path, "Nr,Name,Wert\r\n1,Stra\xDF" "e,\"3,5\"\r\n2,x," + std::string(3000, 'v') + "\r\n");
  // The grid starts larger than the file's table, so the counts of 3 below show that loading
  // shrinks it as well.
  kvtest::RecordingGrid g(9, 9);
  ASSERT_TRUE(g.LoadCommaSeparated(path));
  EXPECT_EQ(g.GetColumnCount(), 3);
  EXPECT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetItemText(0, 1), "Name");
  EXPECT_EQ(g.GetItemFormat(1, 2), static_cast<unsigned>(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
  EXPECT_EQ(g.GetItemText(1, 0), "1");
  EXPECT_EQ(g.GetItemText(1, 1), "Stra\xC3\x9F" "e");
  EXPECT_EQ(g.GetItemText(1, 2), "3,5");
  EXPECT_EQ(g.GetItemText(2, 2).size(), 3000u);
  EXPECT_EQ(g.GetColumnWidth(2), 3000 * 7);  // sized to its widest cell

  const auto out = (dir / "out.csv").string();
  ASSERT_TRUE(g.SaveCommaSeparated(out));
  // The first 35 bytes are 14 for the heading line, 16 for the next one and 5 of the last. Saving
  // turns the sharp s back into one byte and quotes only the value with the comma.
  EXPECT_EQ(kvtest::readBytes(out).substr(0, 35), "Nr,Name,Wert\r\n1,Stra\xDF" "e,\"3,5\"\r\n2,x,v");

  kv::ScriptedUserReport report;
  // From here on the messages of failed loads and saves are collected in the report, one for each
  // failure.
  kv::ScopedUserReport scoped(report);
  EXPECT_FALSE(g.LoadCommaSeparated((dir / "missing.csv").string()));
  EXPECT_FALSE(g.SaveCommaSeparated((dir / "no" / "such" / "x.csv").string()));
  ASSERT_EQ(report.texts().size(), 2u);
  EXPECT_NE(report.texts()[0].find("missing.csv"), std::string::npos);

  // A few bytes that would make a huge table are refused.
  std::string wide(5000, ',');
  wide += '\n';
  for (int i = 0; i < 400; ++i) wide += "x\n";
  EXPECT_FALSE(LoadCommaSeparatedText(g, wide));
  EXPECT_EQ(g.GetColumnCount(), 3);
}

}  // namespace
