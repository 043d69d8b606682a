// The conversion of a document's data files into workbooks: the sheet split by the row limit,
// the header rows, the time column, the evaluation range, the ask-once question about existing
// workbooks, and a file that ends the run. Workbooks are read back with openpyxl.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "../documents/SyntheticLuran.h"
#include "core/filetools/ExcelConversion.h"
#include "core/documents/KolvarDoc.h"
#include "office/PythonReader.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Prints per sheet: name, rows, columns, the two header rows, the first and last data rows.
constexpr const char* kSheetDump = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
for ws in wb.worksheets:
    rows = list(ws.iter_rows(values_only=True))
    print(ws.title, len(rows), max((len(r) for r in rows), default=0))
    for r in rows[:2]: print('|'.join(str(v) for v in r))
    if len(rows) > 2:
        print('|'.join('%.6g' % v for v in rows[2]))
        print('|'.join('%.6g' % v for v in rows[-1]))
)";

class ExcelConversion : public ::testing::Test {
 protected:
  void SetUp() override { doc.m_folder = CFilename(dir.path().string() + "/"); }
  // A LURAN file of `channels` float channels at 10 Hz whose channel c holds c * 10 + sample / 1000.
  void AddFile(const std::string& name, int channels, std::uint64_t samples, std::uint64_t first = 1,
               std::uint64_t last = 0) {
    ASSERT_TRUE(doctest::WriteLuran(dir.path() / name, channels, samples, 10.0, 1000.0,
                                    [](int c, std::uint64_t k) { return c * 10.0 + static_cast<double>(k % 1000) / 10.0; },
                                    [](int) { return 2; }));
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 100;
    r.StartSample = first;
    r.EndSample = last;
    doc.m_files.push_back(r);
  }
  std::string Dump(const std::string& name) {
    const std::optional<std::string> out = kvtest::runPython(kSheetDump, {(dir.path() / name).string()});
    return out ? *out : "<unreadable>";
  }
  kvtest::TempDir dir;
  CKolvarDoc doc;
  kv::ScriptedUserReport report;
  kv::NullProgressSink progress;
};

TEST(ExcelConversionNames, OutputNameAndSheetCount) {
  EXPECT_EQ(ExcelOutputName(CFilename("/d/"), CFilename("MESS.RSP")), CFilename("/d/MESS_ex.XLSx"));
  EXPECT_EQ(ExcelOutputName(CFilename("/d/"), CFilename("A.B.RMS")), CFilename("/d/A.B_ex.XLSx"));
  const CExcelLimits xlsx;
  EXPECT_EQ(xlsx.RowsPerSheet(), 1048574u);
  // A file of exactly one sheet's rows gets a second sheet with only the header rows.
  EXPECT_EQ(ExcelSheetCount(1048574, xlsx), 2u);
  EXPECT_EQ(ExcelSheetCount(1048573, xlsx), 1u);
  const CExcelLimits old{16384, 256};
  EXPECT_EQ(ExcelSheetCount(40000, old), 3u);
}

TEST_F(ExcelConversion, SheetsSplitAtTheRowLimitWithHeaderRowsAndTime) {
    AddFile("RUN.RMS", 3, 25);
  doc.m_channels = {0, 3, 1};
  // 12 rows a sheet: 10 data rows beside the two header rows.
  const CExcelConversionResult r = ConvertToExcel(doc, progress, report, CExcelLimits{12, 256});
  EXPECT_EQ(r.written, 1);
  EXPECT_FALSE(r.failed);
  const std::string expected =
      "Values # 1 12 3\nTime|Kanal3|Kanal1\n[sec]|[kN]|[kN]\n0|30|10\n0.9|30.9|10.9\n"
      "Values # 2 12 3\nTime|Kanal3|Kanal1\n[sec]|[kN]|[kN]\n1|31|11\n1.9|31.9|11.9\n"
      "Values # 3 7 3\nTime|Kanal3|Kanal1\n[sec]|[kN]|[kN]\n2|32|12\n2.4|32.4|12.4\n";
  EXPECT_EQ(Dump("RUN_ex.XLSx"), expected);
  EXPECT_TRUE(report.texts().empty());
}

TEST_F(ExcelConversion, EvaluationRangeAndColumnLimit) {
    AddFile("PART.RMS", 4, 1000, 101, 200);
  doc.m_channels = {0, 1, 2, 3, 4};
  // Three columns: the time and the first two selected channels.
  ConvertToExcel(doc, progress, report, CExcelLimits{1000, 3});
  const std::string dump = Dump("PART_ex.XLSx");
  std::istringstream lines(dump);
  std::string first;
  std::getline(lines, first);
  // 1000 samples / 998 rows a sheet: two sheets; the range's 100 samples all on the first.
  EXPECT_EQ(first, "Values # 1 102 3");
  EXPECT_NE(dump.find("10|20|30\n"), std::string::npos) << dump;  // sample 101 at t = 10 s
  EXPECT_NE(dump.find("19.9|29.9|39.9\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Values # 2 2 3\n"), std::string::npos) << dump;
}

// Each file is read with buffers of its own size: a short, narrow first file does not cut
// a longer, wider second one.
TEST_F(ExcelConversion, ALongerFileAfterAShortOneIsWrittenWhole) {
  AddFile("SHORT.RMS", 2, 5);
  AddFile("LONG.RMS", 4, 3000);
  doc.m_channels = {0, 2, 1};
  const CExcelConversionResult r = ConvertToExcel(doc, progress, report);
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(Dump("SHORT_ex.XLSx"), "Values # 1 7 3\nTime|Kanal2|Kanal1\n[sec]|[kN]|[kN]\n0|20|10\n0.4|20.4|10.4\n");
  EXPECT_EQ(Dump("LONG_ex.XLSx"),
            "Values # 1 3002 3\nTime|Kanal2|Kanal1\n[sec]|[kN]|[kN]\n0|20|10\n299.9|119.9|109.9\n");
}

TEST_F(ExcelConversion, ExistingWorkbooksAreAskedAboutOnce) {
  AddFile("A.RMS", 1, 10);
  AddFile("B.RMS", 1, 10);
  doc.m_channels = {0, 1};
  for (const char* n : {"A_ex.XLSx", "B_ex.XLSx"}) std::ofstream(dir.path() / n) << "old";
  // No keeps both old files and writes nothing.
  report.queueAnswer(kv::MsgAnswer::No);
  CExcelConversionResult r = ConvertToExcel(doc, progress, report);
  EXPECT_TRUE(r.declined);
  EXPECT_EQ(r.written, 0);
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "B_ex.XLSx"), 3u);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "At least one Excelfile exists? Do want to delete all Excel-Files?");
  EXPECT_EQ(report.requests()[0].caption, "INFORMATION");
  // Yes: one question for both, both replaced by workbooks.
  report.clear();
  report.queueAnswer(kv::MsgAnswer::Yes);
  r = ConvertToExcel(doc, progress, report);
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(report.requests().size(), 1u);
  EXPECT_GT(std::filesystem::file_size(dir.path() / "B_ex.XLSx"), 3u);

  // Yes, and the second file then fails: its old workbook is still there (none is deleted
  // before its new one is complete).
  for (const char* n : {"A_ex.XLSx", "B_ex.XLSx"}) std::ofstream(dir.path() / n) << "old";
  std::filesystem::remove(dir.path() / "B.RMS");
  report.clear();
  report.queueAnswer(kv::MsgAnswer::Yes);
  r = ConvertToExcel(doc, progress, report);
  EXPECT_EQ(r.written, 1);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "B_ex.XLSx"), 3u);
}

TEST_F(ExcelConversion, AFileThatFailsEndsTheRunAndKeepsEarlierWorkbooks) {
  struct Case {
    const char* what;
    bool missingFile;
  };
  for (const Case& c : {Case{"unreadable second file", true}, Case{"second file lacks channel 2", false}}) {
    SCOPED_TRACE(c.what);
    doc.m_files.clear();
    report.clear();
    for (const char* n : {"A_ex.XLSx", "B_ex.XLSx", "C_ex.XLSx"}) std::filesystem::remove(dir.path() / n);
    AddFile("A.RMS", 2, 10);
    if (c.missingFile) {
      CInputfileinfo r;
      r.FileName = "B.RMS";
      r.FormatCode = 100;
      doc.m_files.push_back(r);
      std::filesystem::remove(dir.path() / "B.RMS");
    } else {
      AddFile("B.RMS", 1, 10);
    }
    AddFile("C.RMS", 2, 10);
    doc.m_channels = {0, 1, 2};
    const CExcelConversionResult r = ConvertToExcel(doc, progress, report);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.written, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "A_ex.XLSx"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "B_ex.XLSx"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "C_ex.XLSx"));
    EXPECT_FALSE(report.texts().empty());
    // No temporary of the workbook stays behind.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
  }
}

}  // namespace
