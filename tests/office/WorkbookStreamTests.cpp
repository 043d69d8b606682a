// The streaming workbook writer: sheets, bold centred header rows and blocks of numbers as
// openpyxl reads them, and a workbook that is not finished or cannot be put in place leaving
// the target as it was.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "office/PythonReader.h"
#include "office/WorkbookStream.h"
#include "office/ZipArchive.h"
#include "platform/Parallel.h"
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

// The sheet of a workbook with a header row and `rows` rows of the columns, the rows handed
// over `step` at a time (one at a time, every cell goes through libxlsxwriter's own calls).
std::string sheetWrittenInSteps(const std::filesystem::path& file, const std::vector<std::vector<double>>& cols,
                                std::size_t rows, std::size_t step) {
  kv::office::WorkbookStream book;
  EXPECT_TRUE(book.open(file));
  EXPECT_TRUE(book.addSheet("Values # 1"));
  EXPECT_TRUE(book.writeTextRow(0, std::vector<std::string>(cols.size(), "Kanal"), true));
  for (std::size_t r = 0; r < rows; r += step) {
    std::vector<const double*> at;
    for (const auto& c : cols) at.push_back(c.data() + r);
    EXPECT_TRUE(book.writeNumberRows(1 + r, std::min(step, rows - r), at));
  }
  // A later text in the block's last row joins that row, as with cell-by-cell writing.
  EXPECT_TRUE(book.writeTextRow(rows, {"Ende"}, false));
  EXPECT_TRUE(book.close());
  std::vector<kv::office::ZipEntry> entries;
  EXPECT_TRUE(kv::office::readZip(file, entries));
  const kv::office::ZipEntry* sheet = kv::office::findEntry(entries, "xl/worksheets/sheet1.xml");
  return sheet ? sheet->bytes : std::string();
}

TEST(WorkbookStream, BlocksOfNumbersGiveTheSheetThatCellByCellWritingGives) {
  // Numbers at the edges of the printed form (exponent from 1E-5 and from 1E+16 on, 16
  // significant digits rounded, the smallest and largest doubles, signed zero, no numbers),
  // then random bit patterns of every magnitude.
  std::vector<double> hard{0.0, -0.0, 1.0, -1.5, 0.1, 1.0 / 3.0, 2.0 / 3.0, 1e-4, 1e-5, 0.00012345,
                           9.999999999999999e15, 1e16, 1.2345678901234567e16, 123456789012345678.0,
                           9.9999999999999995e-5, 0.30000000000000004, 1e22, 1e-300, 5e-324,
                           std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(), 1e100, 4.35, 2.675, 1e15 + 0.3,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 random(7);
  // Enough rows for several pieces printed at the same time, and for several turns of them
  // with one worker.
  constexpr std::size_t kRows = 2600;
  std::vector<std::vector<double>> cols(30, std::vector<double>(kRows));
  for (std::size_t c = 0; c < cols.size(); ++c)
    for (std::size_t r = 0; r < kRows; ++r) {
      double v = std::bit_cast<double>(random());
      if (c == 0) v = static_cast<double>(r) / 1024.0;
      else if (c == 1) v = hard[r % hard.size()];
      else if (c % 3 == 0) v = std::ldexp(static_cast<double>(random() % 100000), -static_cast<int>(random() % 40));
      cols[c][r] = v;
    }
  kvtest::TempDir dir;
  const std::string byCell = sheetWrittenInSteps(dir.path() / "C.xlsx", cols, kRows, 1);
  ASSERT_NE(byCell.find("<c r=\"AD2601\">"), std::string::npos);
  const struct {
    std::size_t step;
    unsigned workers;  // 0: the default
  } ways[] = {{2, 0}, {3, 0}, {64, 0}, {kRows, 0}, {kRows, 1}, {kRows, 3}};
  for (const auto& way : ways) {
    kv::setWorkerCount(way.workers);
    const std::string sheet = sheetWrittenInSteps(dir.path() / "B.xlsx", cols, kRows, way.step);
    std::size_t at = 0;
    while (at < sheet.size() && at < byCell.size() && sheet[at] == byCell[at]) ++at;
    EXPECT_TRUE(sheet == byCell) << "step " << way.step << ", workers " << way.workers
                                 << ": from byte " << at << " \"" << sheet.substr(at, 60)
                                 << "\" instead of \"" << byCell.substr(at, 60) << "\"";
  }
  kv::setWorkerCount(0);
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
