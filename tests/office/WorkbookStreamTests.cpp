// The streaming workbook writer: sheets, bold centred header rows and blocks of numbers as
// openpyxl reads them, and a workbook that is not finished or cannot be put in place leaving
// the target as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "office/PythonReader.h"
#include "office/WorkbookStream.h"
#include "support/TempDir.h"

namespace {

TEST(WorkbookStream, OpenpyxlReadsSheetsHeadersAndNumbers) {
  if (!kvtest::havePython("openpyxl")) GTEST_SKIP() << "openpyxl not available";
  kvtest::TempDir dir;
  const auto file = dir.path() / "S.xlsx";
  kv::office::WorkbookStream book;
  ASSERT_TRUE(book.open(file));
  const std::vector<double> a{1.5, 2.5, 3.5}, b{-1.0, 0.0, 1e-300};
  ASSERT_TRUE(book.addSheet("Values # 1"));
  ASSERT_TRUE(book.writeTextRow(0, {"Time", "Kraft"}, true));
  ASSERT_TRUE(book.writeNumberRows(1, 3, {a.data(), b.data()}));
  ASSERT_TRUE(book.addSheet("Values # 2"));
  ASSERT_TRUE(book.writeTextRow(0, {"Zeit"}, false));
  ASSERT_TRUE(book.close());
  const char* script = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print(ws.title, ws.max_row, ws.max_column)
a = wb.worksheets[0]['A1']; z = wb.worksheets[1]['A1']
print(a.value, a.font.b, a.alignment.horizontal, z.font.b)
print(repr(wb.worksheets[0]['B4'].value), wb.worksheets[0]['A3'].value)
)";
  auto out = kvtest::runPython(script, {file.string()});
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, "Values # 1 4 2\nValues # 2 1 1\nTime True center False\n1e-300 2.5\n");
}

TEST(WorkbookStream, AnUnfinishedOrFailedWorkbookLeavesTheTargetAlone) {
  kvtest::TempDir dir;
  const auto file = dir.path() / "OLD.xlsx";
  { std::ofstream(file) << "old"; }
  {
    kv::office::WorkbookStream book;
    ASSERT_TRUE(book.open(file));
    ASSERT_TRUE(book.addSheet("A"));
    ASSERT_TRUE(book.writeTextRow(0, {"x"}, true));
    // Destroyed without close(): thrown away.
  }
  EXPECT_EQ(std::filesystem::file_size(file), 3u);
  // A sheet name a workbook cannot hold is refused.
  kv::office::WorkbookStream book;
  ASSERT_TRUE(book.open(file));
  EXPECT_FALSE(book.addSheet("a/b"));
  EXPECT_FALSE(book.error().empty());
  book.discard();
  EXPECT_EQ(std::filesystem::file_size(file), 3u);
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename(), "OLD.xlsx");
}

}  // namespace
