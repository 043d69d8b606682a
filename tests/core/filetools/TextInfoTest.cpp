// The column information of a text or Excel conversion, the interactive text conversion around
// it, and the Excel import (workbooks made by openpyxl).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "FiletoolsFixture.h"
#include "core/filetools/ExcelImport.h"
#include "core/filetools/TextConv.h"
#include "core/filetools/TextInfo.h"
#include "office/PythonReader.h"
#include "core/tables/Grid.h"
#include "core/tables/GridTable.h"
#include "platform/LongWait.h"
#include "platform/Profile.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"

namespace {

using InfoC = CTextInfoControls;

// The table keeps a pointer to the grid, so the grid is declared first: it is built before the
// table and destroyed after it.
struct Table {
  CGrid grid;
  CGridTable table{&grid};
};

// Column 3 holds the type lists. Row 0 is the heading, so channel index k of the members sits in
// row k + 1. This only moves the selection; the caller has to send OnGridNotify itself.
void choose(CGridTable& t, int row, int index) { t.GetCellControl(row, 3)->SetCurSel(index); }
int shown(CGridTable& t, int row) { return t.GetCellControl(row, 3)->GetCurSel(); }

TEST(TextColumnInfo, TableShowsDefaultsAndOneTypeForAllRows) {
  // InitDialog takes the starting format from the user profile, so the entry must be written
  // before it. Other tests change the same entry, hence each sets the value it relies on.
  kv::Profile::user().writeString("Last_used", "Default_file_format", "LURAN");
  CTextInfo info(3);
  info.names[1] = "Kraft";
  // Index 2 is row 3: with isFloat left alone, a width of 32 has to show as list entry 1.
  info.bits[2] = 32;
  Table t;
  InfoC c;
  info.InitDialog(c, t.table);
  EXPECT_TRUE(c.IsChecked(InfoC::kLuran));
  EXPECT_EQ(info.outputCode, 100);
  EXPECT_FALSE(c.IsEnabled(InfoC::kChannelCount));
  EXPECT_EQ(c.Text(InfoC::kRate), "1.000000");
  EXPECT_EQ(t.table.GetItemText(0, 3), "Bit-Auflösung");
  EXPECT_EQ(t.table.GetItemText(1, 1), "Channel 1");
  EXPECT_EQ(t.table.GetItemText(2, 1), "Kraft");
  EXPECT_EQ(t.table.GetItemText(3, 2), "Unit 3");
  EXPECT_EQ(t.table.GetCellControl(1, 3)->GetCount(), 3);
  EXPECT_EQ(shown(t.table, 3), 1);  // INT32

  choose(t.table, 2, 2);  // FLOAT in one row: every row
  info.OnGridNotify(2, 3, t.table);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(shown(t.table, r), 2) << r;

  kv::ScriptedUserReport report;
  // A comma ends the number: "2,5" is accepted and gives 2.0, with no message.
  c.text[InfoC::kRate] = "2,5";
  ASSERT_TRUE(info.OnOK(c, t.table, report));
  EXPECT_DOUBLE_EQ(info.sampleRate, 2.0);
  EXPECT_EQ(info.names[0], "Channel 1");  // the shown default is what OK returns
  EXPECT_EQ(info.units[2], "Unit 3");
  // The third channel began with 32 bits. Choosing FLOAT in row 2 reaches it too and sets its
  // width to 16.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(info.isFloat[k], 1);
    EXPECT_EQ(info.bits[k], 16);
  }
  // Unlike the rate, the header line count refuses trailing characters. The single message also
  // shows that the first OnOK reported nothing.
  c.text[InfoC::kHeaderLines] = "2x";
  EXPECT_FALSE(info.OnOK(c, t.table, report));
  EXPECT_EQ(report.texts().size(), 1u);
}

TEST(TextColumnInfo, FormatSwitchKeepsMembersAndIsRemembered) {
  kv::Profile::user().writeString("Last_used", "Default_file_format", "LURAN");
  CTextInfo info(2);
  // One INT32 and one FLOAT channel, so that a switch between lists of different length moves both
  // selections.
  info.bits = {32, 16};
  info.isFloat = {0, 1};
  Table t;
  InfoC c;
  info.InitDialog(c, t.table);
  info.OnFormat(InfoC::kResponse, c, t.table);
  // The choice is stored by OnFormat itself, before any OK.
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Default_file_format", ""), "RPC_RESPONSE");
  EXPECT_EQ(t.table.GetCellControl(1, 3)->GetCount(), 2);
  // The shorter list has no INT32 entry: the 32-bit channel shows entry 0, and FLOAT moves from
  // entry 2 to entry 1. The members are not changed by this, or switching back could not restore
  // INT32.
  EXPECT_EQ(shown(t.table, 1), 0);
  EXPECT_EQ(shown(t.table, 2), 1);
  info.OnFormat(InfoC::kLuran, c, t.table);
  EXPECT_EQ(shown(t.table, 1), 1);  // INT32 again: its width is 32
  EXPECT_EQ(shown(t.table, 2), 2);
  info.OnFormat(InfoC::kDrive, c, t.table);
  kv::ScriptedUserReport report;
  ASSERT_TRUE(info.OnOK(c, t.table, report));
  EXPECT_EQ(info.outputCode, 300);
  EXPECT_EQ(info.outputExtension, ".DRV");
  EXPECT_EQ(info.typeText, "DRIVE");
  // OK is the step that takes the shown types into the members: the width stayed 32 through the
  // format switches and becomes 16 here.
  EXPECT_EQ(info.bits[0], 16);

  // A fresh dialog starts where the last choice left it.
  CTextInfo again(1);
  Table t2;
  InfoC c2;
  again.InitDialog(c2, t2.table);
  EXPECT_TRUE(c2.IsChecked(InfoC::kDrive));
}

// Texts and header files for the interactive run.
struct TextFiles {
  kvtest::TempDir dir;
  std::string write(const char* name, const std::string& text) {
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
};

std::string columns(int n, int rows) {
  std::string s = "Messung\n";
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < n; ++c) s += (c ? "\t" : "") + std::to_string(r * 0.5 + c);
    s += "\n";
  }
  return s;
}

TEST(InteractiveTextConversion, HeaderFileDecidesTimeColumnNamesAndRefusal) {
  TextFiles f;
  ftest::writeSeries(f.dir / "HEAD.RSP", 300, 3, 100, [](std::uint64_t, int) { return 0.0; }, 50.0, 100.0);
  struct Case {
    int columns;
    bool converts;
    int channels;
    int firstColumnConverted;
  };
  // The header file has three channels. Four columns are therefore time plus three channels, three
  // columns are all channels, and five fit neither reading and are refused.
  for (const Case& k : {Case{4, true, 3, 0}, Case{3, true, 3, 1}, Case{5, false, 0, 0}}) {
    kv::ScriptedUserReport report;
    // Messages raised inside the conversion go to this case's own report, so the count below
    // belongs to one case.
    kv::ScopedUserReport scoped(report);
    CTextConv conv;
    ASSERT_TRUE(conv.SetHeaderFile((f.dir / "HEAD.RSP").string()));
    conv.AddInputFile(f.write("T.TXT", columns(k.columns, 50)));
    conv.SetOutputFormat(300, ".RSP");
    bool asked = false;
    const bool ok = conv.ConvertInteractive([&](CTextInfo& info) {
      asked = true;
      EXPECT_EQ(info.channelCount, 3);
      EXPECT_EQ(info.firstColumnConverted, k.firstColumnConverted);
      // The header file has already settled whether column 0 is time, so the person may not change
      // it.
      EXPECT_EQ(info.firstColumnBoxEnabled, 0);
      EXPECT_EQ(info.names[0], "Ch1");
      info.names[0] = "typed";  // the header file's names are written all the same
      info.outputExtension = ".RSP";
      return true;
    });
    EXPECT_EQ(ok, k.converts) << k.columns;
    // A refusal comes before the dialog: the callback must not run for five columns.
    EXPECT_EQ(asked, k.converts);
    if (!k.converts) {
      ASSERT_EQ(report.texts().size(), 1u);
      EXPECT_EQ(report.texts()[0], "Falsche Header Vorlage!!!\nZu wenig Kanäle vorhanden!");
      continue;
    }
    const auto out = ftest::readSeries(f.dir / "T.RSP");
    ASSERT_EQ(out.channels, k.channels);
    EXPECT_EQ(out.names[0], "Ch1");
    EXPECT_DOUBLE_EQ(out.rate, 100.0);
    // Row r of the first channel: column 1 (time first) or column 0.
    const double expected = 10 * 0.5 + (k.firstColumnConverted ? 0 : 1);
    EXPECT_NEAR(out.values[0][10], expected, 50.0 / 32000);
  }
}

TEST(InteractiveTextConversion, SingleColumnNameCancelAndTooFewHeaderLines) {
  TextFiles f;
  const std::string path = f.write("WEG.TXT", columns(1, 30));
  {
    CTextConv conv;
    conv.AddInputFile(path);
    conv.SetOutputFormat(100, ".RMS");
    bool ok = conv.ConvertInteractive([](CTextInfo& info) {
      // A single column is named after its file, without the extension.
      EXPECT_EQ(info.names[0], "WEG");
      EXPECT_EQ(info.headerLines, 1);
      // The only column is data here, not time, so it has to be converted for the output to have
      // its one channel.
      info.firstColumnConverted = 1;
      info.outputCode = 100;
      info.outputExtension = ".RMS";
      info.sampleRate = 50.0;
      return true;
    });
    ASSERT_TRUE(ok);
    const auto out = ftest::readSeries(f.dir / "WEG.RMS");
    ASSERT_EQ(out.channels, 1);
    EXPECT_EQ(out.names[0], "WEG");
    EXPECT_EQ(out.values[0].size(), 30u);
    EXPECT_NEAR(out.rate, 50.0, 1e-5);  // LURAN keeps the interval in single precision
  }
  // The output of the successful run is removed so that the check at the end of the test speaks
  // for the cancelled and the refused run.
  std::filesystem::remove(f.dir / "WEG.RMS");
  {
    CTextConv conv;
    conv.AddInputFile(path);
    EXPECT_FALSE(conv.ConvertInteractive([](CTextInfo&) { return false; }));
    // Both a cancel and a failure return false; the outcome tells them apart.
    EXPECT_EQ(conv.LastOutcome(), CTextConv::Outcome::Cancelled);
  }
  {
    kv::ScriptedUserReport report;
    kv::ScopedUserReport scoped(report);
    CTextConv conv;
    conv.AddInputFile(path);
    EXPECT_FALSE(conv.ConvertInteractive([](CTextInfo& info) {
      // Returning true is not enough: the values are checked after the callback, and a header line
      // count of 0 stops the conversion with a message.
      info.headerLines = 0;
      return true;
    }));
    ASSERT_EQ(report.texts().size(), 1u);
    EXPECT_EQ(report.texts()[0], "Anzahl der Headerzeile darf nicht kleiner als 1 sein!");
  }
  EXPECT_FALSE(std::filesystem::exists(f.dir / "WEG.RMS"));
}

// Workbooks written by openpyxl in one run: file i holds rows i (a Python literal; None for an
// empty cell).
bool makeWorkbooks(const std::vector<std::filesystem::path>& files, const std::vector<std::string>& rows) {
  std::string literal = "[";
  // The comma after the last entry is allowed in a Python list, so no special case is needed.
  for (const std::string& r : rows) literal += r + ",";
  literal += "]";
  // The rows become part of the script text, while the paths travel as arguments and need no
  // quoting. zip pairs them by position, so both vectors must have the same length and order.
  const std::string script =
      "import sys, openpyxl\n"
      "for path, rows in zip(sys.argv[1:], " + literal + "):\n"
      "    wb = openpyxl.Workbook()\n"
      "    ws = wb.active\n"
      "    for row in rows:\n"
      "        ws.append(row)\n"
      "    wb.save(path)\n";
  std::vector<std::string> args;
  for (const auto& f : files) args.push_back(f.string());
  const auto printed = kvtest::runPython(script, args);
  EXPECT_TRUE(printed.has_value());
  return printed.has_value();
}

TEST(ExcelImport, NamesUnitsAndNumbersBecomeOneFile) {
  kvtest::TempDir dir;
  ASSERT_TRUE(makeWorkbooks({dir / "Lasten.xlsx"},
                            {"[['Zeit', 'Kraft', 'Weg'], ['s', 'kN', 'mm']] + "
                             "[[i * 0.01, 3.0 * (i % 7) - 9.0, -0.5 * i] for i in range(300)]"}));
  CExcelSheet sheet;
  std::string error;
  ASSERT_TRUE(ReadExcelSheet(dir / "Lasten.xlsx", sheet, error)) << error;
  EXPECT_EQ(sheet.headerRows, 2);
  // A name row, a unit row and 300 data rows.
  EXPECT_EQ(sheet.rows, 302);
  EXPECT_EQ(sheet.columns, 3);
  EXPECT_EQ(sheet.units[1], "kN");

  kv::ScriptedUserReport report;
  const std::string out = RunExcelImport(dir / "Lasten.xlsx", [](CTextInfo& info) {
    EXPECT_EQ(info.names[1], "Kraft");
    EXPECT_EQ(info.headerLines, 2);
    // Column 0 is left out as time, so indices drop by one in the output: "Kraft" is names[1] in
    // the dialog and names[0] in the file.
    info.firstColumnConverted = 0;
    info.outputCode = 300;
    info.typeText = "DRIVE";
    info.sampleRate = 100.0;
    return true;
  }, report);
  // The callback sets no extension, yet the file ends in .DRV. A failure prints the first message,
  // which holds the cause.
  ASSERT_EQ(out, (dir / "Lasten.DRV").string()) << (report.texts().empty() ? "" : report.texts()[0]);
  const auto s = ftest::readSeries(out);
  ASSERT_EQ(s.channels, 2);
  EXPECT_EQ(s.names[0], "Kraft");
  EXPECT_EQ(s.units[1], "mm");
  EXPECT_EQ(s.timeType, "DRIVE");
  // The range is 5 % above the largest magnitude: |-0.5 * 299| = 149.5 gives 156.975.
  EXPECT_NEAR(s.ranges[1], 1.05 * 149.5, 0.01);
  for (int i : {0, 1, 150, 299}) {
    // Values are stored in steps of the channel's range, so rounding may move each by up to half a
    // step. For i = 299, i % 7 is 5 and the expected value is 6.0.
    EXPECT_NEAR(s.values[0][i], 3.0 * (i % 7) - 9.0, ftest::halfStep(s.ranges[0])) << i;
    EXPECT_NEAR(s.values[1][i], -0.5 * i, ftest::halfStep(s.ranges[1])) << i;
  }
}

// An old binary workbook (made by xlwt) is imported as an .xlsx one is, the file dialog offering
// both; a read the person cancels in its window imports nothing and says nothing.
TEST(ExcelImport, AnOldXlsWorkbookIsImportedAndItsCancelledReadSaysNothing) {
  kvtest::TempDir dir;
  const auto made = kvtest::runPython(
      "import sys, xlwt\n"
      "wb = xlwt.Workbook()\n"
      "ws = wb.add_sheet('Lasten')\n"
      "for c, (name, unit) in enumerate([('Kraft', 'kN'), ('Weg', 'mm')]):\n"
      "    ws.write(0, c, name)\n"
      "    ws.write(1, c, unit)\n"
      "for i in range(300):\n"
      "    ws.write(i + 2, 0, 3.0 * (i % 7) - 9.0)\n"
      "    ws.write(i + 2, 1, -0.5 * i)\n"
      "wb.save(sys.argv[1])\n",
      {(dir / "Lasten.xls").string()});
  if (!made) GTEST_SKIP() << "xlwt is not there";
  const auto asDrive = [](CTextInfo& info) {
    // This sheet has no time column, so both columns become channels.
    info.firstColumnConverted = 1;
    info.outputCode = 300;
    info.typeText = "DRIVE";
    info.sampleRate = 100.0;
    return true;
  };
  kv::ScriptedUserReport report;
  const std::string out = RunExcelImport(dir / "Lasten.xls", asDrive, report);
  ASSERT_EQ(out, (dir / "Lasten.DRV").string()) << (report.texts().empty() ? "" : report.texts()[0]);
  const auto s = ftest::readSeries(out);
  ASSERT_EQ(s.channels, 2);
  EXPECT_EQ(s.units[1], "mm");
  EXPECT_NEAR(s.values[1][299], -149.5, ftest::halfStep(s.ranges[1]));

  // Without this the last check would find the file of the first import.
  std::filesystem::remove(out);
  // The replacement runs the job directly, with a sink that cancels at its first event, in place
  // of a person pressing cancel. The previous runner is kept because the setting outlives this
  // test.
  const kv::LongWaitRunner before = kv::setLongWaitRunner([](std::string_view, std::string_view, const kv::LongWaitJob& job) {
    kv::ScriptedProgressSink cancelling;
    cancelling.cancelAtEvent(1);
    return job(cancelling);
  });
  bool asked = false;
  EXPECT_TRUE(RunExcelImport(dir / "Lasten.xls", [&](CTextInfo&) { return asked = true; }, report).empty());
  // Put back before the remaining checks. An ASSERT between the two calls could leave the test
  // early and pass the cancelling runner on to later tests.
  kv::setLongWaitRunner(before);
  EXPECT_FALSE(asked);
  // The report is shared by both imports, so this also shows that the successful one was silent.
  EXPECT_TRUE(report.texts().empty());
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(ExcelImport, MisformattedSheetsAreRefused) {
  kvtest::TempDir dir;
  struct Case {
    const char* rows;
    // A fragment to be found in the message. "B3" is the offending cell as the sheet names it:
    // second column, third row, counting the heading row.
    const char* message;
  };
  const Case cases[] = {
      {"[['a'], ['b'], ['c']]", "Falsche Formatierung"},            // column A all text
      {"[['x', 'y'], [1.0, 2.0], [3.0, 'z']]", "B3"},                 // a text among the numbers
      {"[['x', 'y'], [1.0, 2.0], [3.0, None]]", "B3"},                // an empty data cell
      {"[['x'], ['u', 'v'], [1.0, 2.0]]", "Falsche Formatierung"},   // fewer names than columns
  };
  std::vector<std::filesystem::path> files;
  std::vector<std::string> rows;
  for (const Case& k : cases) {
    files.push_back(dir / ("Bad" + std::to_string(files.size()) + ".xlsx"));
    rows.push_back(k.rows);
  }
  // All workbooks are made in one Python run, before the loop, as starting Python for each would
  // be slow.
  ASSERT_TRUE(makeWorkbooks(files, rows));
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Case& k = cases[i];
    kv::ScriptedUserReport report;
    bool asked = false;
    // The assignment both records the call and returns true, so an import that wrongly got this
    // far would go on and give a path.
    EXPECT_TRUE(RunExcelImport(files[i], [&](CTextInfo&) { return asked = true; }, report).empty());
    EXPECT_FALSE(asked) << k.rows;
    ASSERT_EQ(report.texts().size(), 1u) << k.rows;
    EXPECT_NE(report.texts()[0].find(k.message), std::string::npos) << report.texts()[0];
  }
  // The first four bytes are a zip signature, as in a real .xlsx, but no archive follows: the
  // failure comes from opening the workbook and must still give exactly one message.
  kvtest::writeBytes(dir / "Not.xlsx", "PK\x03\x04 not a zip");
  kv::ScriptedUserReport report;
  EXPECT_TRUE(RunExcelImport(dir / "Not.xlsx", [](CTextInfo&) { return true; }, report).empty());
  EXPECT_EQ(report.texts().size(), 1u);
}

}  // namespace
