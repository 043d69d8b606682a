/*
 * Exercises the workbook class from cell and sheet names through writing, formatting and reading
 * back to saving, import and display. Most tests share a fixture that starts the object and makes
 * a scripted report the current one, so messages raised inside the class land where a test can
 * read them, and answers must be queued before the call that asks. Calls without a sheet argument
 * work on the current sheet, which selecting, adding or renaming a sheet changes, so the order of
 * calls decides where a value goes. Saved files are mostly checked by openpyxl in a Python script;
 * those tests are skipped where the module is absent.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/services/Excel_Test.h"
#include "core/services/OfficeShow.h"
#include "office/PythonReader.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Letters count in base 26 without a zero digit, so Z is followed by AA. For example 703 = 1*676 +
// 1*26 + 1 gives AAA, and 16384 = 24*676 + 6*26 + 4 gives XFD, the last column of an .xlsx sheet.
TEST(ExcelCells, ColumnLettersAndCellNames) {
  struct Case {
    int column;
    const char* letters;
  };
  for (const Case& c : {Case{1, "A"}, Case{26, "Z"}, Case{27, "AA"}, Case{52, "AZ"}, Case{53, "BA"},
                        Case{702, "ZZ"}, Case{703, "AAA"}, Case{16384, "XFD"}, Case{0, ""}})
    EXPECT_EQ(ColumnLetters(c.column), c.letters) << c.column;
  // The row comes first and the column second, the reverse of the order in the finished name.
  EXPECT_EQ(CellName(12, 2), "B12");
  EXPECT_EQ(CellName(1, 27), "AA1");
  EXPECT_EQ(CellName(500, 26), "Z500");
}

TEST(ExcelSheets, CleanedNamesStayWithinThirtyOneCharacters) {
  // Passed by reference and shared by the calls below. It moves only when a name has to be cut and
  // numbered, so replaced characters and a dropped extension leave it at 0.
  int counter = 0;
  EXPECT_EQ(CExcel_Test::CleanSheetName("Report: data", counter), "Report_ data");
  // Each refused character becomes one underscore of its own, so the length does not change.
  EXPECT_EQ(CExcel_Test::CleanSheetName("[A]*B?", counter), "_A__B_");
  EXPECT_EQ(CExcel_Test::CleanSheetName("a/b\\c", counter), "a_b_c");
  // 34 characters with an extension: the extension goes.
  const std::string withExt = std::string(30, 'x') + ".txt";
  EXPECT_EQ(CExcel_Test::CleanSheetName(withExt, counter), std::string(30, 'x'));
  EXPECT_EQ(counter, 0);
  const std::string longName(40, 'n');
  // The stem is cut to 28 characters, which leaves room for an underscore and two digits: 28 + 3 =
  // 31.
  EXPECT_EQ(CExcel_Test::CleanSheetName(longName, counter), std::string(28, 'n') + "_1");
  EXPECT_EQ(CExcel_Test::CleanSheetName(longName, counter), std::string(28, 'n') + "_2");
  counter = 99;
  const std::string hundredth = CExcel_Test::CleanSheetName(longName, counter);
  // "_100" takes four characters, so the stem shrinks to 27 and the name is exactly 31 long. A
  // fixed stem of 28 would give 32.
  EXPECT_EQ(hundredth, std::string(27, 'n') + "_100");
  EXPECT_LE(hundredth.size(), 31u);
  // Exactly 31 characters are kept as they are.
  EXPECT_EQ(CExcel_Test::CleanSheetName(std::string(31, 'k'), counter), std::string(31, 'k'));
}

// Starts the workbook object before each test. A failed ASSERT in SetUp() keeps the test body from
// running on an object that did not start.
struct ExcelFile : ::testing::Test {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  // The order of the members matters: they are destroyed from the bottom up, so xl goes first,
  // then the redirection ends, and only then does the report it refers to disappear.
  kv::ScopedUserReport scoped{report};
  CExcel_Test xl;
  void SetUp() override { ASSERT_EQ(xl.StartExcel(), 1); }
};

// 12 is the version number of Excel 2007, the first that knows the .xlsx format.
TEST_F(ExcelFile, StartReportsAVersionThatWritesXlsx) { EXPECT_GE(xl.m_version, 12); }

TEST_F(ExcelFile, SheetsAreAddedNamedAndFound) {
  xl.NewWorkbook(1);
  xl.SelectSheet(1, "Erste");
  EXPECT_EQ(xl.SheetCount(), 1);
  // Index one past the sheets adds exactly one; two past fails.
  xl.SelectSheet(2, "Zweite");
  EXPECT_EQ(xl.SheetCount(), 2);
  EXPECT_EQ(xl.Sheet().name(), "Zweite");
  EXPECT_THROW(xl.SelectSheet(4, "Vierte"), CExcelError);
  // The refused call was not without effect: it had added one sheet before it threw, so two sheets
  // became three.
  EXPECT_EQ(xl.SheetCount(), 3);
  kv::office::Worksheet* drive = xl.FindOrAddSheet("Drive");
  EXPECT_EQ(drive->name(), "Drive");
  // Comparing addresses shows that the sheet was not only added but also made the current one.
  EXPECT_EQ(&xl.Sheet(), drive);
  const int sheets = xl.SheetCount();
  // The second call finds the sheet by name; a sheet count that stays the same proves nothing was
  // added.
  EXPECT_EQ(xl.FindOrAddSheet("Drive")->name(), "Drive");
  EXPECT_EQ(xl.SheetCount(), sheets);
  // A name used twice is refused, as the spreadsheet program refused it.
  EXPECT_THROW(xl.RenameSheet(2, "erste"), CExcelError);
  EXPECT_EQ(xl.GetSheetName(2), "Zweite");
}

TEST_F(ExcelFile, SheetCopiesAndReplacedTexts) {
  if (!kvtest::havePython("openpyxl")) GTEST_SKIP() << "openpyxl not available";
  xl.NewWorkbook(2);
  // Renaming also makes the sheet current. NewWorkbook(2) leaves the second sheet current, so
  // without this the texts below would land there.
  xl.RenameSheet(1, "Daten");
  xl.WriteCellText(1, 1, "Kanal KANAL kanal", 1, 0);
  xl.WriteCellText(1, 2, "x12", 0, 0);
  xl.WriteCellInt(1, 3, 15, 0, 0);
  xl.WriteCellText(500, 26, "kanal", 0, 0);  // Z500, the last cell searched
  // This cell and the next lie just outside the searched area A1:Z500, one row below and one
  // column to the right. They must keep their text.
  xl.WriteCellText(501, 1, "kanal", 0, 0);
  xl.WriteCellText(1, 27, "kanal", 0, 0);
  // Sheet 2 becomes current here, so the next text goes to "Rest". It shows later that replacing
  // does not reach other sheets.
  xl.RenameSheet(2, "Rest");
  xl.WriteCellText(1, 1, "kanal", 0, 0);

  ASSERT_TRUE(xl.SelectSheetCells(1));
  xl.CopySheet();
  // The first copy is "Daten (2)". The second, "Daten (3)", is put directly after sheet 1 and
  // pushes the first one back, which gives the order 1, (3), (2).
  xl.CopySheet();  // each copy goes right after sheet 1
  EXPECT_EQ(xl.Sheet().name(), "Daten");
  // The copies were made before this, so they keep the old texts. The search ignores case and
  // replaces every hit in a cell: "Kanal KANAL kanal" becomes "Weg Weg Weg".
  xl.ReplaceText("kanal", "Weg");
  xl.ReplaceText("x", "");
  xl.ReplaceText("1", "2");  // numbers are no texts: 15 and the 12 made of "x12" stay
  ASSERT_EQ(xl.SaveWorkbookAs((dir / "copies.xlsx").string()), kWorkbookSaved);

  const char* script = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames)
for name in wb.sheetnames:
    ws = wb[name]
    print([ws["A1"].value, ws["B1"].value, ws["C1"].value, ws["Z500"].value, ws["A501"].value, ws["AA1"].value, ws["A1"].font.b])
)";
  auto text = kvtest::runPython(script, {(dir / "copies.xlsx").string()});
  ASSERT_TRUE(text);
  // In the first sheet 12 is printed without quotes: what was left of "x12" was stored as a
  // number. In the copies it is still the text 'x12', and the bold type of A1 was copied as well.
  EXPECT_EQ(*text,
            "['Daten', 'Daten (3)', 'Daten (2)', 'Rest']\n"
            "['Weg Weg Weg', 12, 15, 'Weg', 'kanal', 'kanal', True]\n"
            "['Kanal KANAL kanal', 'x12', 15, 'kanal', 'kanal', 'kanal', True]\n"
            "['Kanal KANAL kanal', 'x12', 15, 'kanal', 'kanal', 'kanal', True]\n"
            "['kanal', None, None, None, None, None, False]\n");

  // A copy's name stays within 31 characters; a sheet that is not there is not chosen.
  xl.RenameSheet(1, std::string(31, 'n'));
  xl.CopySheet();
  // " (2)" needs four characters, so the 31 of the original are cut to 27 before it is added.
  EXPECT_EQ(xl.GetSheetName(2), std::string(27, 'n') + " (2)");
  // A failed choice does not fall back to the previous sheet: afterwards no sheet is current, and
  // Sheet() throws.
  EXPECT_FALSE(xl.SelectSheetCells(9));
  EXPECT_THROW(xl.Sheet(), CExcelError);
  xl.ReplaceText("n", "m");  // no sheet current: nothing happens
  EXPECT_EQ(xl.GetSheetName(1), std::string(31, 'n'));
}

TEST_F(ExcelFile, APictureSitsOnA1OfTheCurrentSheet) {
  if (!kvtest::havePython("openpyxl") || !kvtest::havePython("PIL"))
    GTEST_SKIP() << "openpyxl or PIL not available";
  const auto png = dir / "p.png";
  const char* makePng = "import sys\nfrom PIL import Image\nImage.new('RGB', (40, 20), 'red').save(sys.argv[1])\n";
  ASSERT_TRUE(kvtest::runPython(makePng, {png.string()}));
  kvtest::writeBytes(dir / "not.png", "no picture");
  xl.NewWorkbook(2);
  // NewWorkbook(2) leaves the last sheet current, so text and picture both go to Sheet2.
  xl.WriteCellText(1, 1, "unter dem Bild", 0, 0);
  xl.InsertPicture(png.string());
  // Neither refused picture may leave anything behind; the saved file is expected to hold only the
  // one good image.
  EXPECT_THROW(xl.InsertPicture((dir / "not.png").string()), CExcelError);
  EXPECT_THROW(xl.InsertPicture((dir / "none.png").string()), CExcelError);
  ASSERT_EQ(xl.SaveWorkbookAs((dir / "pic.xlsx").string()), kWorkbookSaved);

  const char* script = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print(ws.title, [(i.anchor._from.row, i.anchor._from.col, i.width, i.height) for i in ws._images], ws["A1"].value)
)";
  auto text = kvtest::runPython(script, {(dir / "pic.xlsx").string()});
  ASSERT_TRUE(text);
  // The anchor counts from 0, so (0, 0) is A1. The size is that of the image in pixels, and the
  // text beneath it survives.
  EXPECT_EQ(*text, "Sheet1 [] None\nSheet2 [(0, 0, 40, 20)] unter dem Bild\n");
}

TEST_F(ExcelFile, OpenedWorkbookSelectsSheetsByName) {
  {
    // A separate object writes the file and is gone before xl opens it.
    CExcel_Test w;
    w.StartExcel();
    w.NewWorkbook(2);
    w.RenameSheet(1, "Daten");
    w.RenameSheet(2, "Mehr");
    w.WriteCellInt(1, 1, 7, 0, 0);
    ASSERT_EQ(w.SaveWorkbookAs((dir / "in.xlsx").string()), kWorkbookSaved);
  }
  ASSERT_EQ(xl.GetSheetNames((dir / "in.xlsx").string()), 1);
  // Reading the same file twice appends to m_sheetNames instead of replacing it, hence four names
  // for two sheets. The workbook itself is not doubled.
  ASSERT_EQ(xl.GetSheetNames((dir / "in.xlsx").string()), 1);
  EXPECT_EQ(xl.m_sheetNames, (std::vector<std::string>{"Daten", "Mehr", "Daten", "Mehr"}));
  // In an opened workbook the name wins over the number: index 1 is "Daten", but "Mehr" is chosen.
  xl.SelectSheet(1, "Mehr");
  EXPECT_EQ(xl.Sheet().name(), "Mehr");
  EXPECT_EQ(xl.SheetCount(), 2);
  // An unknown name adds a sheet at the given position. The order is now Neu, Daten, Mehr, which
  // is why number 3 below is "Mehr".
  xl.SelectSheet(1, "Neu");
  EXPECT_EQ(xl.SheetCount(), 3);
  EXPECT_EQ(xl.GetSheetName(1), "Neu");
  xl.SelectSheet(3, "X");  // a one-character name chooses by number
  EXPECT_EQ(xl.Sheet().name(), "Mehr");
  xl.DeleteSheet("Daten");
  EXPECT_EQ(xl.SheetCount(), 2);

  EXPECT_EQ(xl.GetSheetNames((dir / "none.xlsx").string()), 0);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Could not open workbook\n" + (dir / "none.xlsx").string());
  EXPECT_EQ(report.requests()[0].caption, "Error");
}

TEST_F(ExcelFile, CellsBlocksAndFormatsAsOpenpyxlReadsThem) {
  if (!kvtest::havePython("openpyxl")) GTEST_SKIP() << "openpyxl not available";
  xl.NewWorkbook(1);
  xl.SelectSheet(1, "Werte: 1");
  // Doubles are stored with six significant digits: 0.1234567 becomes 0.123457, and 1234567
  // becomes 1234570.
  xl.WriteCellDouble(1, 1, 0.1234567, 1, 1);
  xl.WriteCellDouble(1, 2, 1234567.0, 0, 0);
  xl.WriteCellInt(1, 3, -5, 0, 0);
  // Text that reads as a number with a decimal point is stored as a number; the same text with a
  // comma remains text.
  xl.WriteCellText(1, 4, "12.5", 0, 0);
  xl.WriteCellText(1, 5, "12,5", 0, 0);
  xl.WriteRangeText("F1", "Kopf", 1, 0);
  const double c0[] = {1, 5, -2}, c1[] = {10, 20, 30};
  const double* cols[] = {c0, c1};
  // Double blocks are passed by column: cols[0] runs down column A from row 2, so row 2 reads 1,
  // 10. The integer block below is passed by row instead, and rows[0] runs across row 6.
  xl.WriteDoubleBlock(2, 1, 3, 2, cols, 0, 1, 90);
  const int r0[] = {1, 2, 3}, r1[] = {4, 5, 6};
  const int* rows[] = {r0, r1};
  xl.WriteIntBlock(6, 1, 2, 3, rows, 0, 0, 0);
  // Red sits in the lowest byte, so 0x00FFFF is red plus green. openpyxl prints the same yellow as
  // FFFF00, with red in front.
  xl.SetInteriorColor(2, 1, 1, 2, 0xFFFF);  // yellow, given as 0x00BBGGRR
  xl.SetFontColorIndex(3, 1, 1, 1, 3, 1);   // red of the colour index
  xl.SetFontSize(4, 1, 4, 2, 14, 0);
  // Covers rows 2 to 4 of column B only; column A keeps the format General.
  xl.SetNumberFormat(2, 2, 3, 1, "0.00");
  // The 0 and 4 are distances to the far corner, not counts: row 11 only, columns 2 to 6, which
  // makes five cells.
  xl.SetBorderWeightBlock(11, 2, 0, 4, 2);
  xl.AutoFitColumn(6);
  xl.WriteCellText(20, 1, "weg", 0, 0);
  xl.SetInteriorColor(20, 1, 1, 1, 0xFF);
  xl.ClearRange(20, 1, 1, 1, 1);  // the value goes, the fill stays
  // The extension .xls is turned into .xlsx, and no file is left under the requested name.
  ASSERT_EQ(xl.SaveWorkbookAs((dir / "out.xls").string()), kWorkbookSaved);
  ASSERT_TRUE(std::filesystem::exists(dir / "out.xlsx"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out.xls"));

  const char* script = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb[wb.sheetnames[0]]
print(wb.sheetnames)
print([ws.cell(1, c).value for c in range(1, 7)])
print([[ws.cell(r, c).value for c in (1, 2)] for r in (2, 3, 4)])
print([[ws.cell(r, c).value for c in (1, 2, 3)] for r in (6, 7)])
a1 = ws["A1"]
print(a1.font.b, a1.alignment.vertical, a1.border.left.style, a1.border.top.style)
b2, b4 = ws["B2"], ws["B4"]
print(b2.border.top.style, b2.border.right.style, b2.border.bottom.style, b4.border.bottom.style, ws["A3"].border.left.style, ws["A3"].border.top.style)
print(ws["A2"].alignment.textRotation, ws["A2"].fill.fgColor.rgb[-6:], ws["B2"].fill.fgColor.rgb[-6:], ws["A3"].fill.fill_type)
print(ws["A3"].font.color.rgb[-6:], ws["A3"].font.b, ws["A3"].alignment.vertical, ws["B4"].font.sz)
print(ws["B3"].number_format, ws["A2"].number_format)
print([ws.cell(11, c).border.top.style for c in range(1, 8)])
print(ws.column_dimensions["F"].width > 4, ws["A20"].value, ws["A20"].fill.fgColor.rgb[-6:])
)";
  auto text = kvtest::runPython(script, {(dir / "out.xlsx").string()});
  ASSERT_TRUE(text);
  // The frame of the double block runs round its outside only: B2 has a top and a right edge but
  // no bottom one, and A3 has a left edge but no top one.
  EXPECT_EQ(*text,
            "['Werte_ 1']\n"
            "[0.123457, 1234570, -5, 12.5, '12,5', 'Kopf']\n"
            "[[1, 10], [5, 20], [-2, 30]]\n"
            "[[1, 2, 3], [4, 5, 6]]\n"
            "True center medium medium\n"
            "medium medium None medium medium None\n"
            "90 FFFF00 FFFF00 None\n"
            "FF0000 True center 14.0\n"
            "0.00 General\n"
            "[None, 'thin', 'thin', 'thin', 'thin', 'thin', None]\n"
            "True None FF0000\n");
}

TEST_F(ExcelFile, BlocksAreClampedToTheSheet) {
  xl.NewWorkbook(1);
  std::vector<double> values(10, 1.0);
  const double* cols[10];
  // The ten columns may share one array, since the block is only read and its values play no part.
  for (auto& c : cols) c = values.data();
  xl.WriteDoubleBlock(1048570, 1, 10, 1, cols, 0, 0, 0);
  EXPECT_EQ(xl.Sheet().rowCount(), 1048576u);
  // From 1048570 to the last row 1048576 there is room for 7 of the 10 rows. The used rows count
  // from the first filled one, not from row 1.
  EXPECT_EQ(xl.GetUsedRowCount(), 7);
  // Empties the first block, so that the used columns counted next are those of the second block
  // alone: 16380 to 16384, which is 5 of the 10.
  xl.ClearRange(1048570, 1, 7, 1, 0);
  xl.WriteDoubleBlock(1, 16380, 1, 10, cols, 0, 0, 0);
  EXPECT_EQ(xl.Sheet().columnCount(), 16384u);
  EXPECT_EQ(xl.GetUsedColumnCount(), 5);
}

TEST_F(ExcelFile, TextBlocksGoAcrossOrDownAndNeverOutsideTheBlock) {
  xl.NewWorkbook(1);
  const std::vector<std::string> t{"a", "b", "c", "d"};
  xl.WriteTextBlock(1, 1, 1, 4, t, 0, 0, 0);
  // Three cells for four texts: "d" has no place and is dropped, not written below the block.
  xl.WriteTextBlock(3, 1, 3, 1, t, 0, 0, 0);
  std::vector<std::string> row;
  xl.ReadTextRow(1, 1, 4, row);
  EXPECT_EQ(row, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(xl.ReadCellText(3, 1) + xl.ReadCellText(4, 1) + xl.ReadCellText(5, 1), "abc");
  // Two rows of four columns: the texts go down the first column only.
  xl.WriteTextBlock(10, 1, 2, 4, t, 0, 0, 0);
  EXPECT_EQ(xl.ReadCellText(10, 1), "a");
  EXPECT_EQ(xl.ReadCellText(11, 1), "b");
  EXPECT_EQ(xl.ReadCellText(10, 2), "(NULL)");
  // A single row of five cells would need a fifth text. The block of eight cells above was
  // accepted with four, because only its two rows take one each.
  EXPECT_THROW(xl.WriteTextBlock(1, 1, 1, 5, t, 0, 0, 0), std::invalid_argument);
}

TEST_F(ExcelFile, ReadingBack) {
  xl.NewWorkbook(1);
  const double c0[] = {1, 5, -2}, c1[] = {0.5, 0.5, 0.5};
  const double* cols[] = {c0, c1};
  xl.WriteDoubleBlock(1, 1, 3, 2, cols, 0, 0, 0);
  double o0[3], o1[3];
  double* out[] = {o0, o1};
  // The presets show whether a call wrote anything: with zero rows the result is 0 and the 42
  // stays.
  double mx[2] = {42, 42}, mn[2] = {42, 42};
  EXPECT_EQ(xl.ReadDoubleBlock(1, 1, 0, 2, out, mx, mn), 0);
  EXPECT_EQ(mx[0], 42);
  ASSERT_EQ(xl.ReadDoubleBlock(1, 1, 3, 2, out, mx, mn), 1);
  EXPECT_EQ(o0[2], -2);
  EXPECT_EQ(mx[0], 5);
  EXPECT_EQ(mn[0], -2);
  EXPECT_EQ(mx[1], 0.5);
  EXPECT_EQ(mn[1], 0.5);

  // Numbers are read as text with six decimals, and an empty cell gives the text "(NULL)", not an
  // empty string.
  EXPECT_EQ(xl.ReadCellText(2, 2), "0.500000");
  EXPECT_EQ(xl.ReadCellText(9, 9), "(NULL)");
  // ReadTextRow looks at exactly `count` cells and stops at a number.
  for (int c = 3; c <= 8; ++c) xl.WriteCellText(2, c, "t" + std::to_string(c), 0, 0);
  std::vector<std::string> texts;
  xl.ReadTextRow(2, 3, 4, texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"t3", "t4", "t5", "t6"}));
  // Puts a number in the third of the four cells read. Only t3 and t4 come back, and the four
  // texts of the earlier call are gone, so the output is replaced and not appended to.
  xl.WriteCellInt(2, 5, 1, 0, 0);
  xl.ReadTextRow(2, 3, 4, texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"t3", "t4"}));

  xl.WriteCellText(1, 3, "x", 0, 0);
  EXPECT_EQ(xl.CountTextRows(), 0);  // A1 holds a number
  xl.SelectSheet(2, "Texte");
  for (int r = 1; r <= 3; ++r) xl.WriteCellText(r, 1, "z", 0, 0);
  EXPECT_EQ(xl.CountTextRows(), 3);
  EXPECT_EQ(xl.CountFilledRows(), 3);
  xl.ClearRange(1, 1, 3, 1, 3);  // no such mode: nothing changes
  EXPECT_EQ(xl.CountTextRows(), 3);
  xl.ClearRange(1, 1, 3, 1, 0);
  EXPECT_EQ(xl.CountTextRows(), 0);
}

TEST_F(ExcelFile, SavingAsksBeforeReplacingAndKeepsTheOldFileOnANo) {
  const auto target = dir / "res.xlsx";
  xl.NewWorkbook(1);
  xl.WriteCellInt(1, 1, 1, 0, 0);
  kvtest::writeBytes(target, "old workbook");

  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_EQ(xl.SaveWorkbookAs(target.string()), kWorkbookSaveDeclined);
  // Asking comes before writing: after a No the old bytes must still be there, which they could
  // not be if the file had been opened for writing first.
  EXPECT_EQ(kvtest::readBytes(target), "old workbook");
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Datei res.xlsx existiert! Überschreiben?");
  EXPECT_EQ(report.requests()[0].caption, "INFORMATION");
  EXPECT_EQ(report.requests()[0].buttons, kv::MsgButtons::YesNo);

  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_EQ(xl.SaveWorkbookAs(target.string()), kWorkbookSaved);
  EXPECT_NE(kvtest::readBytes(target), "old workbook");

  // An empty file is replaced without a question.
  report.clear();
  // The scripted answers are used up, so a question here would show in the requests that are
  // checked below.
  kvtest::writeBytes(dir / "empty.xlsx", "");
  EXPECT_EQ(xl.SaveWorkbookAs((dir / "empty.xlsx").string()), kWorkbookSaved);
  EXPECT_TRUE(report.requests().empty());
  EXPECT_GT(std::filesystem::file_size(dir / "empty.xlsx"), 0u);

  // A folder of that name cannot be replaced: the failure is told and the result says so.
  report.clear();
  std::filesystem::create_directory(dir / "dir.xlsx");
  EXPECT_EQ(xl.SaveWorkbookAs((dir / "dir.xlsx").string()), kWorkbookSaveFailed);
  ASSERT_FALSE(report.requests().empty());
  // The failure message gives the full path, whereas the question about an existing file gives
  // only its name.
  EXPECT_EQ(report.requests().back().text, "Could not save File\n" + (dir / "dir.xlsx").string());
}

TEST_F(ExcelFile, ALockedFileIsRetriedThenSavedOrLeft) {
  const auto target = dir / "held.xlsx";
  xl.NewWorkbook(1);
  kvtest::writeBytes(target, "held by another program");
  const int fd = ::open(target.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // A flock lock belongs to this one opening of the file, so it also stands in the way of a second
  // opening in the same process. That lets the test play the other program.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  // Retry while it is held shows the message again; Cancel writes nothing.
  report.queueAnswer(kv::MsgAnswer::Retry);
  report.queueAnswer(kv::MsgAnswer::Cancel);
  // The two queued answers match two messages: Retry finds the file still locked and asks again,
  // and Cancel ends the attempt.
  EXPECT_EQ(xl.SaveWorkbookAs(target.string()), kWorkbookSaveDeclined);
  EXPECT_EQ(kvtest::readBytes(target), "held by another program");
  auto texts = report.texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], target.string() + ": konnte Datei nicht öffnen !!");
  EXPECT_EQ(report.requests()[0].buttons, kv::MsgButtons::RetryCancel);

  // Released before the Retry: the question comes, under "Fehler! ", and No keeps the file.
  ::close(fd);
  // Closing the descriptor gave up the lock, so the file can be written anew and locked again for
  // the second half.
  kvtest::writeBytes(target, "held again");
  const int fd2 = ::open(target.c_str(), O_RDWR);
  ASSERT_EQ(::flock(fd2, LOCK_EX), 0);
  report.clear();
  kv::ScriptedUserReport releasing;
  // Gives up the lock while the message is being answered, so the Retry it returns finds the file
  // free. A report with answers queued beforehand could not act at that moment. Here fd is the
  // member, which is set to fd2, not the descriptor closed above.
  struct Releaser : kv::UserReport {
    int fd;
    kv::MsgAnswer ask(const kv::MessageRequest& r) override {
      if (r.buttons == kv::MsgButtons::RetryCancel) {
        ::close(fd);
        return kv::MsgAnswer::Retry;
      }
      // Keeps the question about replacing the file, so that its caption can be checked after the
      // save has returned.
      last = r;
      return kv::MsgAnswer::No;
    }
    kv::MessageRequest last;
  } releaser;
  releaser.fd = fd2;
  // Takes over from the fixture's report up to the end of the test. It is declared after releaser,
  // so it ends before the object it refers to.
  kv::ScopedUserReport scoped2(releaser);
  EXPECT_EQ(xl.SaveWorkbookAs(target.string()), kWorkbookSaveDeclined);
  EXPECT_EQ(releaser.last.caption, "Fehler! ");
  EXPECT_EQ(kvtest::readBytes(target), "held again");
}

TEST_F(ExcelFile, ShowingHandsTheSavedFileToTheViewer) {
  std::vector<std::string> shown;
  SetOfficeViewer([&](const std::string& p) { shown.push_back(p); });
  xl.NewWorkbook(1);
  // Nothing has been saved yet, so there is no file to show. The request is remembered: the save
  // below hands the file over by itself, and a further call shows it again.
  xl.SetVisible(1);
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(xl.SaveWorkbookAs((dir / "v").string()), kWorkbookSaved);
  EXPECT_EQ(shown, std::vector<std::string>{(dir / "v.xlsx").string()});
  xl.SetVisible(1);
  EXPECT_EQ(shown.size(), 2u);
  // The viewer is kept outside the test and refers to the local list, so it has to be removed
  // before that list goes.
  SetOfficeViewer(nullptr);
}

TEST_F(ExcelFile, TextFilesImportAsAWorkbook) {
  // The comma in "1,234.5" groups thousands and the point is the decimal sign, so the cell reads
  // back as 1234.5.
  kvtest::writeBytes(dir / "t.txt", "Name\tWert\r\nA\t1,234.5\r\n");
  CExcel_Test fresh;  // starts itself
  ASSERT_EQ(fresh.OpenTextWorkbook((dir / "t.txt").string(), ""), 1);
  EXPECT_EQ(fresh.Sheet().name(), "EKO");
  EXPECT_EQ(fresh.ReadCellText(2, 2), "1234.500000");
  EXPECT_EQ(fresh.ReadCellText(1, 2), "Wert");
  EXPECT_EQ(fresh.OpenTextWorkbook((dir / "none.txt").string(), "S"), 0);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Could not open workbook Methode ::Open_Text");
}

TEST_F(ExcelFile, OldBinaryWorkbooksOpenReadOnly) {
  if (!kvtest::havePython("xlwt")) GTEST_SKIP() << "xlwt not available";
  const char* script = R"(
import sys, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet("Messung")
ws.write(0, 0, "Kanal")
ws.write(0, 1, "Schädigung")
ws.write(1, 0, 2.5)
ws.write(1, 1, 7)
wb.add_sheet("Leer")
wb.save(sys.argv[1])
)";
  ASSERT_TRUE(kvtest::runPython(script, {(dir / "old.xls").string()}));
  ASSERT_EQ(xl.GetSheetNames((dir / "old.xls").string()), 1);
  EXPECT_EQ(xl.m_sheetNames, (std::vector<std::string>{"Messung", "Leer"}));
  xl.SelectSheet(1, "Messung");
  EXPECT_EQ(xl.ReadCellText(1, 2), "Schädigung");
  EXPECT_EQ(xl.ReadCellText(2, 1), "2.500000");
  EXPECT_EQ(xl.ReadCellText(2, 2), "7.000000");
  // A workbook opened from the old format cannot be written back in place; it has to go through
  // SaveWorkbookAs().
  EXPECT_THROW(xl.SaveWorkbook(), CExcelError);
  // Saved under a new name it becomes an .xlsx.
  EXPECT_EQ(xl.SaveWorkbookAs((dir / "old.xls").string()), kWorkbookSaved);
  EXPECT_TRUE(std::filesystem::exists(dir / "old.xlsx"));

  kvtest::writeBytes(dir / "bad.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, 'x'));
  // A damaged workbook gives the same result 0 as a missing one; no exception comes out.
  EXPECT_EQ(xl.GetSheetNames((dir / "bad.xls").string()), 0);
}

}  // namespace
