// Workbooks we write are read back by openpyxl; workbooks openpyxl writes are read by us.
#include <gtest/gtest.h>

#include "office/PythonReader.h"
#include "office/Workbook.h"
#include "support/TempDir.h"

namespace {

using kv::office::BorderWeight;
using kv::office::CellFormat;
using kv::office::HAlign;
using kv::office::VAlign;
using kv::office::Workbook;

// Rows and columns are counted from zero on our side, so (3, 2) is C4 for openpyxl. A3 is never
// written and must read as None.
TEST(Workbook, OpenpyxlSeesSheetsValuesAndFormatsWeWrote) {
  if (!kvtest::havePython("openpyxl")) GTEST_SKIP() << "openpyxl not available";
  kvtest::TempDir dir;
  Workbook wb;
  auto& a = wb.addSheet("EKO");
  a.setText(0, 0, "Kanal");
  a.setText(0, 1, "Meßobjekt ä");
  a.setNumber(1, 0, 1.5);
  a.setNumber(1, 1, -2.25e-7);
  a.setNumber(3, 2, 42.0);
  CellFormat head;
  // The single border field covers all four sides, of which the script samples left and bottom. B2
  // gets no format, and its font must come out as not bold.
  head.bold = true;
  head.vAlign = VAlign::Center;
  head.hAlign = HAlign::Right;
  head.border = BorderWeight::Thin;
  a.setFormat(0, 0, head);
  CellFormat fixed;
  fixed.numberFormat = "0.000";
  a.setFormat(1, 0, fixed);
  a.setColumnWidth(1, 17.5);
  // The reference to the first sheet is not used after this second addSheet, so the test does not
  // rely on it staying valid.
  wb.addSheet("Second").setText(0, 0, "x");
  const auto file = dir / "out.xlsx";
  ASSERT_TRUE(wb.save(file));

  const char* script = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print("|".join(wb.sheetnames))
ws = wb["EKO"]
for ref in ("A1", "B1", "A2", "B2", "C4", "A3"):
    print(ref, repr(ws[ref].value))
c = ws["A1"]
print(c.font.b, c.alignment.vertical, c.alignment.horizontal, c.border.left.style, c.border.bottom.style)
print(ws["A2"].number_format, ws["B2"].font.b)
# The file stores the width with the cell padding, a little more than the characters.
print(17.5 < ws.column_dimensions["B"].width < 18.5)
)";
  auto out = kvtest::runPython(script, {file.string()});
  ASSERT_TRUE(out);
  // openpyxl returns a whole number as an int, which is why 42.0 appears as 42, and Python prints
  // -2.25e-7 with a two-digit exponent.
  EXPECT_EQ(*out,
            "EKO|Second\n"
            "A1 'Kanal'\n"
            "B1 'Meßobjekt ä'\n"
            "A2 1.5\n"
            "B2 -2.25e-07\n"
            "C4 42\n"
            "A3 None\n"
            "True center right thin thin\n"
            "0.000 False\n"
            "True\n");
}

// D7 stands far from the other cells to show that gaps are kept, and the sheet "Leer" that a sheet
// without cells is still listed.
TEST(Workbook, ReadsWhatOpenpyxlWrote) {
  if (!kvtest::havePython("openpyxl")) GTEST_SKIP() << "openpyxl not available";
  kvtest::TempDir dir;
  const auto file = dir / "theirs.xlsx";
  const char* script = R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Daten"
ws["A1"] = "Zeit"
ws["B1"] = "Kraft [N]"
ws["A2"] = 0.5
ws["B2"] = -12
ws["D7"] = "weit weg"
ws.column_dimensions["B"].width = 22
wb.create_sheet("Leer")
wb.save(sys.argv[1])
)";
  ASSERT_TRUE(kvtest::runPython(script, {file.string()}));
  std::string err;
  auto wb = Workbook::load(file, &err);
  ASSERT_TRUE(wb) << err;
  ASSERT_EQ(wb->sheets().size(), 2u);
  const auto& ws = wb->sheets()[0];
  EXPECT_EQ(ws.name(), "Daten");
  EXPECT_EQ(wb->sheets()[1].name(), "Leer");
  EXPECT_EQ(ws.text(0, 0), "Zeit");
  EXPECT_EQ(ws.text(0, 1), "Kraft [N]");
  EXPECT_EQ(ws.number(1, 0), 0.5);
  EXPECT_EQ(ws.number(1, 1), -12.0);
  EXPECT_EQ(ws.text(6, 3), "weit weg");
  // The counts reach to the furthest used cell, not the number of filled ones: D7 gives 7 rows and
  // 4 columns although rows 3 to 6 are empty.
  EXPECT_EQ(ws.rowCount(), 7u);
  EXPECT_EQ(ws.columnCount(), 4u);
  EXPECT_EQ(ws.columnWidth(1), 22.0);
}

TEST(Workbook, RoundTripThroughOurOwnReader) {
  kvtest::TempDir dir;
  Workbook wb;
  auto& s = wb.addSheet("Ergebnis");
  s.setText(0, 0, "Schädigung");
  // One third has no finite decimal form and is compared exactly below, so the digits written to
  // the file must lead back to the same double.
  s.setNumber(0, 1, 1.0 / 3.0);
  // Column 27 is AB, the cell AB100, which takes a two-letter column through writer and reader.
  s.setNumber(99, 27, 1e300);
  ASSERT_TRUE(wb.save(dir / "r.xlsx"));
  auto back = Workbook::load(dir / "r.xlsx");
  ASSERT_TRUE(back);
  // Sheets are looked up without regard to case: "ergebnis" finds "Ergebnis". The pointer is null
  // when there is no match, so it is checked before use.
  const auto* b = back->sheet("ergebnis");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text(0, 0), "Schädigung");
  EXPECT_EQ(b->number(0, 1), 1.0 / 3.0);
  EXPECT_EQ(b->number(99, 27), 1e300);
}

// The formats we write come back as they went in, one cell per kind of format.
TEST(Workbook, CellFormatsComeBackFromOurOwnFiles) {
  // One format per row, row i holding formats[i]. The comparison further down covers the whole
  // CellFormat, so fields left at their defaults must come back as defaults too.
  kvtest::TempDir dir;
  std::vector<CellFormat> formats(9);
  formats[0].bold = true;
  formats[1].hAlign = HAlign::Center;
  formats[1].vAlign = VAlign::Top;
  formats[2].border = BorderWeight::Thin;
  formats[3].borderLeft = BorderWeight::Medium;
  formats[3].borderBottom = BorderWeight::Thick;
  formats[4].numberFormat = "0.000";
  formats[5].fillColor = 0xFFFF00;
  formats[6].fontColor = 0xC00000;
  formats[6].fontSize = 14.0;
  // SpreadsheetML stores downward angles as 90 plus their size, so -45 is written as 135 and has
  // to be turned back on loading.
  formats[7].rotation = -45;
  formats[8].numberFormat = "0.00";  // one of the spreadsheet's built-in formats
  formats[8].rotation = 90;
  Workbook wb;
  auto& s = wb.addSheet("F");
  for (std::size_t i = 0; i < formats.size(); ++i) {
    s.setNumber(i, 0, 1.5);
    s.setFormat(i, 0, formats[i]);
  }
  s.setFormat(20, 2, formats[0]);  // a styled cell without a value
  ASSERT_TRUE(wb.save(dir / "f.xlsx"));
  auto back = Workbook::load(dir / "f.xlsx");
  ASSERT_TRUE(back);
  const kv::office::Worksheet& b = back->sheets().front();
  for (std::size_t i = 0; i < formats.size(); ++i) {
    // Adds the row number to a failure message, which tells which of the nine formats was lost.
    SCOPED_TRACE(i);
    ASSERT_NE(b.cell(i, 0), nullptr);
    EXPECT_TRUE(b.cell(i, 0)->format == formats[i]);
    EXPECT_EQ(b.number(i, 0), 1.5);
  }
  ASSERT_NE(b.cell(20, 2), nullptr);
  EXPECT_TRUE(b.cell(20, 2)->format.bold);
}

// A template made by another program keeps its formats, texts and widths through load and
// save, so a report written into it looks as its author made it.
TEST(Workbook, ATemplatesFormatsSurviveLoadAndSave) {
  if (!kvtest::havePython("openpyxl")) GTEST_SKIP() << "openpyxl not available";
  kvtest::TempDir dir;
  // openpyxl takes colours as ARGB with the opacity in front. Our formats hold the last six
  // digits: FF1F4E79 is loaded as 0x1F4E79, and the FF must be there again after saving.
  const char* make = R"(
import sys, openpyxl
from openpyxl.styles import Font, PatternFill, Border, Side, Alignment
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Bericht"
ws["A1"] = "Firma Muster"
ws["A1"].font = Font(bold=True, size=16, color="FF1F4E79")
ws["C9"].fill = PatternFill("solid", fgColor="FFFFC000")
ws["C9"].border = Border(left=Side("thin"), right=Side("thin"), top=Side("thin"), bottom=Side("thin"))
ws["D9"].alignment = Alignment(horizontal="right", vertical="center")
ws["E10"].number_format = "0.0000"
ws.column_dimensions["C"].width = 40
wb.save(sys.argv[1])
)";
  ASSERT_TRUE(kvtest::runPython(make, {(dir / "t.xlsx").string()}));
  auto wb = Workbook::load(dir / "t.xlsx");
  ASSERT_TRUE(wb);
  kv::office::Worksheet& s = wb->sheets().front();
  ASSERT_NE(s.cell(0, 0), nullptr);
  EXPECT_TRUE(s.cell(0, 0)->format.bold);
  EXPECT_EQ(s.cell(0, 0)->format.fontSize, 16.0);
  EXPECT_EQ(s.cell(0, 0)->format.fontColor, 0x1F4E79u);
  ASSERT_NE(s.cell(8, 2), nullptr);
  EXPECT_EQ(s.cell(8, 2)->format.fillColor, 0xFFC000u);
  // Four equal sides must be reported through the common border field, not just through the fields
  // for single sides.
  EXPECT_EQ(s.cell(8, 2)->format.border, BorderWeight::Thin);
  // C9 had a fill and a border but no value. Setting a text must leave that format alone, and
  // likewise the number in E10 must keep "0.0000".
  s.setText(8, 2, "Dateiname");
  s.setNumber(9, 4, 2.5);
  ASSERT_TRUE(wb->save(dir / "out.xlsx"));
  // D9 is neither given a value nor touched between load and save, so its alignment shows that
  // cells with a format alone are carried over.
  const char* read = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Bericht"]
a, c, d, e = ws["A1"], ws["C9"], ws["D9"], ws["E10"]
print(a.value, a.font.b, a.font.sz, a.font.color.rgb)
print(c.value, c.fill.fgColor.rgb, c.border.left.style, c.border.bottom.style)
print(d.alignment.horizontal, d.alignment.vertical)
print(e.value, e.number_format, round(ws.column_dimensions["C"].width))
)";
  auto out = kvtest::runPython(read, {(dir / "out.xlsx").string()});
  ASSERT_TRUE(out);
  EXPECT_EQ(*out,
            "Firma Muster True 16.0 FF1F4E79\n"
            "Dateiname FFFFC000 thin thin\n"
            "right center\n"
            "2.5 0.0000 40\n");
}

TEST(Workbook, RefusesBadSheetNamesAndKeepsTheOldFile) {
  kvtest::TempDir dir;
  const auto file = dir / "keep.xlsx";
  kvtest::writeBytes(file, "old");
  // A slash, square brackets, an empty name and a name of 32 characters, one more than the 31 a
  // sheet name may have. addSheet takes them all; the refusal comes from save.
  for (const char* bad : {"a/b", "Tab[1]", "", "1234567890123456789012345678901x"}) {
    Workbook wb;
    wb.addSheet(bad);
    std::string err;
    EXPECT_FALSE(wb.save(file, &err)) << bad;
    EXPECT_FALSE(err.empty());
  }
  // Each name is valid alone, but sheet names that differ in case alone count as the same.
  Workbook twice;
  twice.addSheet("Data");
  twice.addSheet("DATA");
  EXPECT_FALSE(twice.save(file));
  // None of the five refused saves may have changed the file, so its three bytes are still there.
  // They are no workbook either, and load must refuse them.
  EXPECT_EQ(kvtest::readBytes(file), "old");
  EXPECT_FALSE(Workbook::load(file));
}

TEST(Worksheet, ImportsDelimitedTextAsASpreadsheetDoes) {
  // A comma counts as a thousands separator if exactly three digits follow in each group:
  // "12,345,678" is a number, while "1,2", "1,2345" and ",5" stay text. Blanks around a number are
  // ignored, and an exponent without digits makes the field text.
  struct Case {
    const char* field;
    bool isNumber;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},       {"-3e2", true, -300.0},  {"1,234.5", true, 1234.5},
      {"12,345,678", true, 12345678.0}, {" 7 ", true, 7.0}, {".25", true, 0.25},
      {"+4", true, 4.0},        {"1,2", false, 0},       {"1.5.2", false, 0},
      {"1e", false, 0},         {"abc", false, 0},       {"1,2345", false, 0},
      {",5", false, 0},         {"-", false, 0},
  };
  std::vector<std::string> lines;
  // The "x" in front moves the tested field to column 1, and line i lands in row i, so the table
  // index serves as the row below.
  for (const Case& c : cases) lines.push_back(std::string("x\t") + c.field);
  lines.push_back("a\t\tc");
  kv::office::Worksheet ws("t");
  ws.importDelimited(lines, '\t');
  for (std::size_t r = 0; r < std::size(cases); ++r) {
    const Case& c = cases[r];
    if (c.isNumber) {
      EXPECT_EQ(ws.number(r, 1), c.value) << c.field;
    } else {
      EXPECT_FALSE(ws.number(r, 1)) << c.field;
      // A field that is not a number is kept as text exactly as it stood.
      EXPECT_EQ(ws.text(r, 1), c.field);
    }
  }
  const std::size_t last = std::size(cases);
  EXPECT_EQ(ws.cell(last, 1), nullptr);  // an empty field leaves no cell
  // The empty field still takes up its column, so "c" lands in column 2, not 1.
  EXPECT_EQ(ws.text(last, 2), "c");
}

TEST(Worksheet, AutoFitTakesTheWidestEntry) {
  kv::office::Worksheet ws("t");
  ws.setText(0, 0, "Überschrift");  // 11 characters, one of them two bytes in UTF-8
  ws.setNumber(1, 0, 3.0);
  ws.autoFitColumn(0);
  // The width is the longest entry plus one: 11 + 1 = 12. Counting bytes instead of characters
  // would give 13.
  EXPECT_EQ(ws.columnWidth(0), 12.0);
  ws.autoFitColumn(5);  // nothing there: no width
  EXPECT_FALSE(ws.columnWidth(5));
}

// Column letters count in base 26 without a zero: AB is 1 * 26 + 2 = 28, index 27, and Z is
// followed by AA. XFD1048576 is the last cell of an xlsx sheet, 24 * 676 + 6 * 26 + 4 = 16384
// columns.
TEST(CellReference, BothDirections) {
  struct Case {
    std::size_t row, col;
    const char* ref;
  } cases[] = {{0, 0, "A1"}, {11, 27, "AB12"}, {0, 25, "Z1"}, {0, 26, "AA1"}, {1048575, 16383, "XFD1048576"}};
  for (const Case& c : cases) {
    EXPECT_EQ(kv::office::cellReference(c.row, c.col), c.ref);
    // No case expects a 9, so an output the parser failed to set would show up.
    std::size_t r = 9, k = 9;
    ASSERT_TRUE(kv::office::parseCellReference(c.ref, r, k)) << c.ref;
    EXPECT_EQ(r, c.row);
    EXPECT_EQ(k, c.col);
  }
  // Rows start at 1, so "A0" is refused, as are a missing part, the wrong order and letters after
  // the row. The outputs are not read here; the return value alone counts.
  std::size_t r, k;
  for (const char* bad : {"", "A", "1", "A0", "1A", "A1B"})
    EXPECT_FALSE(kv::office::parseCellReference(bad, r, k)) << bad;
}

}  // namespace
