// RPC III counting results and matrix files: hand-made files of each rainflow version and
// time-at-level type, the writers' layouts, and one from-to cell followed from the counting
// through the file to the spectra.
#include <limits>
#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "../OpenModes.h"
#include "RpcBytes.h"
#include "core/dataio/CountMatrix.h"
#include "core/dataio/RPCFile.h"
#include "core/general/Globals.h"
#include "core/general/MainClassInfo.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace rpctest;

namespace {

using dataiotest::kRead;
using dataiotest::kCreate;


// Result files are built in memory, or written by CRPCFile itself, and then read back as raw bytes
// and through a second reader. Counts travel from the file through ReadCountMatrix into a cell
// array, which UnpackRainflowMatrix turns into rows and columns for the spectrum functions. Each
// file version has its own cell count and spacing between channels, so many cells hold values that
// tell channel and index. Writers need their extra information, such as parents or mean values,
// before WriteResultHeader is called.
std::string resultFile(const char* type, int matrixType, int n, int channels, const std::string& data) {
  Records r = {{"FORMAT", "BINARYM"},
               {"NUM_HEADER_BLOCKS", "1"},
               {"NUM_PARAMS", "6"},
               {"FILE_TYPE", type},
               {"MATRIX_TYPE", std::to_string(matrixType)},
               {"CLASSES", std::to_string(n)}};
  // The count is raised to 7 for the CHANNELS record added below.
  r[2].second = "7";
  r.push_back({"CHANNELS", std::to_string(channels)});
  // Seven records fill up to eight, which is two blocks, so the data begins at byte 1024.
  r[1].second = "2";
  return header(r) + std::string(header(r).size() == 1024 ? 0 : 512, '\0') + data;
}

// EXPECT is used because a function that returns a value cannot use ASSERT. A failure is recorded
// and the object is still returned, never null.
std::unique_ptr<CRPCFile> open(const std::filesystem::path& p) {
  auto f = std::make_unique<CRPCFile>(CFilename(p.string()));
  EXPECT_TRUE(f->Open(kRead, false));
  EXPECT_TRUE(f->ReadHeader(0));
  return f;
}

}  // namespace

TEST(RpcResult, ReadsEachRainflowVersion) {
  const int n = 10;
  const std::size_t e = n + 1;
  struct Case {
    const char* type;
    std::size_t slot;       // bytes from one channel's matrix to the next
    std::size_t stored;     // cells stored per matrix
  };
  // With n = 10 the two newer versions store 11 * 11 = 121 cells back to back. Version 2.0 stores
  // 10 * 11 = 110 cells, 440 bytes, and starts the next channel after 512.
  const Case cases[] = {{"RAINFLOW VERSION 2.2", e * e * 4, e * e},
                        {"RAINFLOW VERSION 2.1", e * e * 4, e * e},
                        {"RAINFLOW VERSION 2.0", 512, n * e}};
  for (const Case& c : cases) {
    kvtest::TempDir dir;
    std::string data;
    for (int ch = 1; ch <= 2; ++ch) {
      std::string m;
      // Cell i of channel ch holds ch * 1000 + i, so a wrong start or spacing shows in the value
      // read.
      for (std::size_t i = 0; i < c.stored; ++i) put<std::uint32_t>(m, static_cast<std::uint32_t>(ch * 1000 + i));
      m.resize(c.slot, '\0');
      data += m;
    }
    kvtest::writeBytes(dir / "r.rfl", resultFile(c.type, 400, n, 2, data));
    auto f = open(dir / "r.rfl");
    EXPECT_EQ(f->GetFileType(), FT_RPC_RESULT) << c.type;
    EXPECT_EQ(f->GetClassCount(), n);
    // The preset 77 shows that the cells version 2.0 does not store are set to zero by the read.
    std::vector<std::uint64_t> cells(e * e, 77);
    f->ReadCountMatrix(2, 0, nullptr, nullptr, cells.data());
    EXPECT_EQ(cells[0], 2000u) << c.type;
    EXPECT_EQ(cells[c.stored - 1], 2000u + c.stored - 1) << c.type;
    if (c.stored < e * e) {
      EXPECT_EQ(cells[c.stored], 0u) << c.type;
    }
    double sum = 0;
    // Without an output array the call still returns the number of stored cells.
    EXPECT_EQ(f->ReadCountMatrixDouble(1, 0, 0, 0, nullptr, &sum), static_cast<int>(c.stored));

    // Unpacked: row r, column col; 2.0 stores rows of n cells, the corner cell is never taken.
    std::vector<double> values(e * e, -1);
    std::int64_t nonZero = 0;
    const std::int64_t total = f->UnpackRainflowMatrix(2, cells.data(), values.data(), &nonZero);
    std::int64_t expectedTotal = 0;
    std::int64_t expectedNonZero = 0;
    for (std::size_t r = 0; r < e; ++r)
      for (std::size_t col = 0; col < e; ++col) {
        // Row 1, column 2 is cell 13 when rows have 11 cells, but cell 12 in version 2.0, where
        // they have 10.
        const std::size_t at = c.stored == e * e ? col + r * e : col + r * n;
        const double v = r == n && col == n ? 0.0 : static_cast<double>(at < c.stored ? cells[at] : 0);
        EXPECT_EQ(values[r * e + col], v) << c.type << " r " << r << " col " << col;
        expectedTotal += static_cast<std::int64_t>(v);
        expectedNonZero += v != 0.0;
      }
    EXPECT_EQ(total, expectedTotal) << c.type;
    EXPECT_EQ(nonZero, expectedNonZero) << c.type;
  }
}

TEST(RpcResult, RainflowTotalIsClampedAsItRuns) {
  // Counts handed in from outside may exceed the signed range; the total is clamped cell by
  // cell, so a wrapped (negative) count after an overflow still lowers it.
  kvtest::TempDir dir;
  const int n = 2;
  kvtest::writeBytes(dir / "r.rfl",
                     resultFile("RAINFLOW VERSION 2.2", 400, n, 1, std::string(9 * 4, '\0')));
  auto f = open(dir / "r.rfl");
  const std::uint64_t big = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // The first two cells would overflow, so the total stops at the maximum. The third is -1 as a
  // signed number and lowers it by one, which a single clamp at the end would not show.
  std::vector<std::uint64_t> cells = {big, big, ~std::uint64_t{0}, 0, 0, 0, 0, 0, 0};
  std::vector<double> values(9, -1);
  std::int64_t nonZero = 0;
  EXPECT_EQ(f->UnpackRainflowMatrix(1, cells.data(), values.data(), &nonZero),
            std::numeric_limits<std::int64_t>::max() - 1);
  // The negative count is counted as a non-zero cell too.
  EXPECT_EQ(nonZero, 3);
  EXPECT_EQ(values[2], -1.0);
  EXPECT_EQ(values[8], 0.0);
}

TEST(RpcResult, OldestLayoutSharesOneBlockBetweenTwoChannels) {
  kvtest::TempDir dir;
  const int n = 2;
  std::string data;
  // Six cells serve both channels: the file holds no second matrix.
  for (std::uint32_t i = 1; i <= 6; ++i) put<std::uint32_t>(data, i);  // n * (n + 1) cells
  kvtest::writeBytes(dir / "o.rfl", resultFile("RAINFLOW VERSION 1", 400, n, 2, data));
  auto f = open(dir / "o.rfl");
  std::vector<std::uint64_t> cells(9, 0);
  // The cells are read once and unpacked twice, since both channels take their counts from the
  // same block.
  f->ReadCountMatrix(1, 0, nullptr, nullptr, cells.data());
  std::vector<double> values(9, -1);
  std::int64_t nonZero = 0;
  // Odd channel: upper triangle from the front; even channel: from the back.
  EXPECT_EQ(f->UnpackRainflowMatrix(1, cells.data(), values.data(), &nonZero), 1 + 2 + 4 + 3 + 5 + 0);
  EXPECT_EQ(values[0 * 3 + 0], 1);
  EXPECT_EQ(values[1 * 3 + 2], 5);  // c = 2, r = 1: cell 2 + 1 * 2 = 4 -> value 5
  // Channel 2 starts at the last cell, which holds 6, and its total is 16 where channel 1 has 15.
  EXPECT_EQ(f->UnpackRainflowMatrix(2, cells.data(), values.data(), &nonZero), 6 + 4 + 3 + 2 + 1);
  EXPECT_EQ(values[0], 6);  // cell n (n + 1) - 1
}

TEST(RpcResult, TimeAtLevelMatricesAreSizedForTheirEdge) {
  kvtest::TempDir dir;
  const int n = 3;
  std::string data;
  for (int ch = 1; ch <= 2; ++ch)
    for (std::int64_t i = 0; i < 64; ++i) put<std::int64_t>(data, ch * 100 + i);
  // For this matrix type 3 classes give 4 * 4 * 4 = 64 cells, each a 64-bit count.
  kvtest::writeBytes(dir / "t.rfl", resultFile("TIME AT LEVEL VERSION 2.5", 503, n, 2, data));
  auto f = open(dir / "t.rfl");
  EXPECT_EQ(f->CellCount(), 64u);
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<double> values(64, 0);
  double sum = 0;
  EXPECT_EQ(f->ReadCountMatrixDouble(2, 0, 0, 0, values.data(), &sum), 64);
  // The last cell of channel 2 is 2 * 100 + 63.
  EXPECT_EQ(values[63], 263);
  EXPECT_EQ(sum, 64 * 200 + 63 * 64 / 2);

  // No data follows these headers, as the version text alone must make ReadHeader fail.
  kvtest::writeBytes(dir / "old.rfl", resultFile("TIME AT LEVEL VERSION 2.0", 501, n, 1, ""));
  kvtest::writeBytes(dir / "v.rfl", resultFile("VERWEILDAUER VERSION 2.2", 501, n, 1, ""));
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  for (const char* name : {"old.rfl", "v.rfl"}) {
    CRPCFile g(CFilename((dir / name).string()));
    ASSERT_TRUE(g.Open(kRead, false));
    EXPECT_FALSE(g.ReadHeader(0)) << name;
  }
  // The old time-at-level version is told to the person, the older "VERWEILDAUER" is not.
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Sorry! Old file format not supported any more!\nPlease repeat caluclation");
}

// One cycle is followed all the way: counted from class 1 to class 3, written for channel 2, found
// in the raw bytes, read back, unpacked and turned into two spectra. Each stage must agree on
// which index is the row.
TEST(RpcResult, WriterLayoutsAndTheFromToCellAgree) {
  kvtest::TempDir dir;
  const int n = 4;
  // A source with 3 channels: a time history made by hand.
  Records s = {{"FORMAT", "BINARY"}, {"NUM_HEADER_BLOCKS", "3"}, {"NUM_PARAMS", "12"},
               {"CHANNELS", "3"}, {"PTS_PER_FRAME", "4"}, {"PTS_PER_GROUP", "4"},
               {"DELTA_T", "0.01"}, {"DESC.CHAN_1", "S1"}, {"DESC.CHAN_2", "S2"},
               {"DESC.CHAN_3", "S3"}, {"UNITS.CHAN_2", "MPa"}, {"FRAMES", "1"}};
  // Twelve records fill three blocks exactly, and 3 channels of 4 points at 2 bytes make the 24
  // data bytes.
  kvtest::writeBytes(dir / "s.rsp", header(s) + std::string(24, '\0'));
  auto src = open(dir / "s.rsp");

  // The operation names the program by the title the application handed over.
  const std::string title = GetProgramTitle();
  SetProgramTitle("Kolvar  LAB 9.99");
  CRPCFile r(CFilename((dir / "r.rfl").string()));
  ASSERT_TRUE(r.Open(kCreate, false));
  std::vector<std::vector<int>> axes = {{0, 1, 2, 3}};
  // One entry per channel; the loop gives all three the same limits.
  std::vector<CMainClassInfo> ranges(3);
  for (auto& c : ranges) {
    c.Upper = 200.0;
    c.Lower = -200.0;
  }
  const int written = r.WriteResultHeader(1, 400, n, src.get(), &axes, &ranges, "File", 400);
  // The title is shared by the whole program, so it is put back before the first check that could
  // leave the test early.
  SetProgramTitle(title);
  ASSERT_EQ(written, 1);
  EXPECT_EQ(r.GetNumParams(), 36);  // 3 channels * 8 + 12 records
  // 36 records at four to a block.
  EXPECT_EQ(r.GetHeaderBlockCount(), 9);
  // Names and units are taken over from the source file.
  EXPECT_EQ(r.GetChannelName(2), "S2");
  EXPECT_EQ(r.GetChannelUnit(2), "MPa");
  EXPECT_EQ(r.GetSampleCount(-1), 400u);  // END = 400 samples / 100 Hz

  // The counting puts a cycle from class 1 to class 3 of channel 2 into its matrix.
  std::vector<std::uint32_t> counted((n + 1) * (n + 1), 0);
  IncrementTransitionCell(n, 1, 3, counted.data());
  IncrementTransitionCell(n, 2, 2, counted.data());  // no cycle
  std::vector<std::uint64_t> cells(counted.begin(), counted.end());
  std::vector<std::uint64_t> zero(cells.size(), 0);
  // All three matrices are written, so the file reaches its full length and the neighbours of
  // channel 2 are known to be zero.
  r.WriteCountMatrix(1, 0, nullptr, nullptr, zero.data());
  r.WriteCountMatrix(2, 0, nullptr, nullptr, cells.data());
  r.WriteCountMatrix(3, 0, nullptr, nullptr, zero.data());
  r.Close();

  const std::string bytes = kvtest::readBytes(dir / "r.rfl");
  ASSERT_EQ(bytes.size(), 9u * 512 + 3 * 25 * 4);
  // Skip the 25 cells of channel 1, then go to row 3, column 1: cell 1 + 3 * 5 = 16 of channel 2.
  EXPECT_EQ(get<std::uint32_t>(bytes, 9 * 512 + (25 + 1 + 3 * 5) * 4), 1u);

  auto f = open(dir / "r.rfl");
  EXPECT_EQ(f->Header().fileTypeText, "RAINFLOW VERSION 2.2");
  EXPECT_EQ(f->GetHeaderValue("OPERATION"), "Kolvar  LAB 9.99 Rainflow");
  std::vector<std::uint64_t> back(25, 0);
  f->ReadCountMatrix(2, 0, nullptr, nullptr, back.data());
  EXPECT_EQ(back, cells);
  std::vector<double> values(25, 0);
  std::int64_t nonZero = 0;
  EXPECT_EQ(f->UnpackRainflowMatrix(2, back.data(), values.data(), &nonZero), 1);
  EXPECT_EQ(values[3 * 5 + 1], 1.0);  // row `to` = 3, column `from` = 1
  std::vector<double> spectrum(n + 1), crossings(n + 1);
  BuildSpectrumFromMatrix(SPEC_RANGE, n, -1, values.data(), spectrum.data(), 0, 1.0, 0, 0, nullptr);
  // The cycle spans 3 - 1 = 2 classes, so its single count stands at index 2.
  EXPECT_EQ(spectrum, (std::vector<double>{0, 0, 2 - 1, 0, 0}));  // range 2 classes
  BuildSpectrumFromMatrix64(SPEC_LEVEL_CROSSING, n, -1, back.data(), crossings.data(), 1.0);
  // Levels between classes 1 and 3 are crossed: i = 2 and 3 (out[1], out[2]).
  EXPECT_EQ(crossings, (std::vector<double>{0, 1, 1, 0, 0}));
}

TEST(RpcResult, Version20PadsToWholeBlocksAndChannelZeroAppends) {
  struct Case {
    int n;
    std::size_t matrixBytes, padding;
  };
  // For 32 classes, 32 * 33 cells take 4224 bytes, and 384 more reach the block edge at 4608. For
  // 10 classes the matrix takes 440 bytes and nothing is added, yet the next channel still starts
  // 512 bytes on.
  for (const Case c : {Case{32, 4224, 3 * 128}, Case{10, 440, 0}}) {
    kvtest::TempDir dir;
    kvtest::writeBytes(dir / "v.rfl", resultFile("RAINFLOW VERSION 2.0", 400, c.n, 2, ""));
    CRPCFile f(CFilename((dir / "v.rfl").string()));
    ASSERT_TRUE(f.Open(CFile::modeReadWrite | CFile::typeBinary, false) && f.ReadHeader(0));
    std::vector<std::uint64_t> cells((c.n + 1) * (c.n + 1), 5);
    // Only channel 1 is written, so the file length shows exactly what was added after it.
    f.WriteCountMatrix(1, 0, nullptr, nullptr, cells.data());
    EXPECT_EQ(f.GetLength(), 1024 + c.matrixBytes + c.padding) << c.n;
    EXPECT_EQ(f.MatrixPosition(2) - f.MatrixPosition(1), c.n == 32 ? 4608u : 512u);
  }
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "a.rfl", resultFile("RAINFLOW VERSION 2.2", 400, 2, 1, std::string(36, '\0')));
  CRPCFile f(CFilename((dir / "a.rfl").string()));
  ASSERT_TRUE(f.Open(CFile::modeReadWrite | CFile::typeBinary, false) && f.ReadHeader(0));
  // The stored counts are whole numbers: 2.75 becomes 2 but 2.85 becomes 3, so the conversion
  // neither rounds to nearest nor simply drops the fraction.
  std::vector<double> values(9, 2.75);
  values[0] = 2.85;
  // Channel 0 adds a matrix at the end of the file. The existing 36 bytes stay and the new cells
  // start at 1024 + 36.
  f.WriteCountMatrixDouble(0, 0, 0, 0, values.data());
  f.Close();
  const std::string bytes = kvtest::readBytes(dir / "a.rfl");
  ASSERT_EQ(bytes.size(), 1024u + 72);
  EXPECT_EQ(get<std::uint32_t>(bytes, 1024 + 36), 3u);
  EXPECT_EQ(get<std::uint32_t>(bytes, 1024 + 40), 2u);
}

TEST(RpcMatrix, HeaderCellsAndTexts) {
  kvtest::TempDir dir;
  const auto p = dir / "m.frf";
  {
    CRPCFile f(CFilename(p.string()));
    ASSERT_TRUE(f.Open(kCreate, false));
    // The four channels carry the texts of 2 rows followed by those of 2 columns.
    f.InitNewFile(0, nullptr, 4, 0, 0, 0, 2);
    // Entry 0 is a filler because channels count from 1. The double space in the first name marks
    // where the text will end when it is read back.
    const char* names[] = {"", "Row one  cut here", "Row two", "Col one", "Col two"};
    for (int c = 1; c <= 4; ++c) f.SetChannelName(c, names[c]);
    f.SetRows(2);
    f.SetColumns(2);
    f.SetLines(3);
    f.SetMatrixType(1);
    f.SetSampleRate(600.0);
    ASSERT_EQ(f.WriteMatrixHeader(), 1);
    EXPECT_EQ(f.GetLength(), 5120u);
    const double re[] = {1, 2, 3}, im[] = {-1, -2, -3};
    // Row 2, column 2 is cell (2 - 1) * 2 + (2 - 1) = 3. Writing it alone already gives the file
    // its full length of four cells.
    f.WriteCountMatrix(2, 2, re, im, nullptr);  // cell index 3
    f.Close();
  }
  const std::string bytes = kvtest::readBytes(p);
  // A cell has 3 lines, each a real and an imaginary float: 3 * 8 = 24 bytes.
  ASSERT_EQ(bytes.size(), 5120u + 4 * 24);
  EXPECT_EQ(std::string(bytes.data() + 29 * 128, 9), "OPERATION");
  // The record after OPERATION is left empty.
  EXPECT_EQ(std::string(bytes.data() + 30 * 128, 128), std::string(128, '\0'));
  // The second line of the cell starts 8 bytes in, with the real part first and the imaginary part
  // 4 bytes later.
  EXPECT_EQ(get<float>(bytes, 5120 + 3 * 24 + 8), 2.0f);
  EXPECT_EQ(get<float>(bytes, 5120 + 3 * 24 + 12), -2.0f);

  auto f = open(p);
  f->AllocateBuffers(nullptr, 0, 0);
  EXPECT_EQ(f->GetRows(), 2);
  EXPECT_EQ(f->GetLines(), 3);
  EXPECT_DOUBLE_EQ(f->GetSampleRate(-1), 100.0);
  EXPECT_EQ(f->GetRowDescription(1), "Row one");
  EXPECT_EQ(f->GetRowDescription(2), "Row two");
  EXPECT_EQ(f->GetColumnDescription(2), "Col two");
  // Column 7 does not exist, and asking for it gives an empty text.
  EXPECT_EQ(f->GetColumnUnit(7), "");
  double *re = nullptr, *im = nullptr;
  // This form hands back pointers to the values. The test does not free them and uses them while f
  // is still open.
  f->ReadCountMatrix(2, 2, &re, &im, nullptr);
  ASSERT_TRUE(re && im);
  EXPECT_EQ(re[2], 3.0);
  EXPECT_EQ(im[0], -1.0);
}

namespace {

// A one-channel rainflow result of 4 classes over -100..100: class values -100, -50, 0, 50, 100.
std::unique_ptr<CRPCFile> classedResult(const kvtest::TempDir& dir) {
  // Four classes over a width of 200 are 50 wide, and their five edges give the 25 cells of the
  // data.
  Records r = {{"FORMAT", "BINARYM"}, {"NUM_HEADER_BLOCKS", "*"}, {"NUM_PARAMS", "10"},
               {"FILE_TYPE", "RAINFLOW VERSION 2.2"}, {"MATRIX_TYPE", "400"}, {"CLASSES", "4"},
               {"CHANNELS", "1"}, {"MIN.CHAN_1", "-100"}, {"MAX.CHAN_1", "100"}, {"VORL.CHAN_1", "0"}};
  kvtest::writeBytes(dir / "c.rfl", header(r) + std::string(25 * 4, '\0'));
  return open(dir / "c.rfl");
}

}  // namespace

TEST(CountMatrixOnResults, ZeroMeanKeepsDirectionAndReductionPutsTheLargerValueInTheRow) {
  kvtest::TempDir dir;
  auto f = classedResult(dir);
  std::vector<double> m(25, 0.0);
  m[4 * 5 + 2] = 3;  // row 100, column 0: amplitude 50 rising
  // The pair -100 and 0 has the mean -50. Without it, -50 is left for the row, index 1, and 50 for
  // the column, index 3.
  m[0 * 5 + 2] = 5;  // row -100, column 0: amplitude 50 falling
  TransformMatrixToZeroMean(m.data(), 1, {}, f.get(), 100.0, -100.0);
  std::vector<double> expected(25, 0.0);
  expected[3 * 5 + 1] = 3;  // +50 -> index 3, -50 -> index 1
  expected[1 * 5 + 3] = 5;
  EXPECT_EQ(m, expected);

  std::vector<double> r(25, 0.0);
  r[4 * 5 + 2] = 2;  // 100 / 0
  r[1 * 5 + 3] = 7;  // -50 / 50: the larger value goes to the row
  double upper = 0, lower = 0;
  // Two classes of width 100 replace four of 50, so the rows shrink from 5 cells to 3 inside the
  // same array.
  ReduceMatrixClasses(r.data(), 1, {}, f.get(), 2, &upper, &lower);
  EXPECT_EQ(upper, 100.0);
  EXPECT_EQ(lower, -100.0);
  std::vector<double> reduced(25, 0.0);
  // 100 goes to index 2 and 0 to index 1. The pair 50 and -50 lies halfway between the new values
  // and moves up to the same cell, so 2 + 7 = 9.
  reduced[2 * 3 + 1] = 9;
  EXPECT_EQ(r, reduced);
}

TEST(RpcResult, LastCellOfA22MatrixIsLeftOutAndTimeAtLevelHeaderHasMeanAndRms) {
  kvtest::TempDir dir;
  auto f = classedResult(dir);
  std::vector<std::uint64_t> cells(25, 0);
  // Cell 24 is the corner, row 4 and column 4, and the only one with a count. The total must
  // therefore be 0, and the presets 1.0 and 5 must be overwritten.
  cells[24] = 9;
  std::vector<double> values(25, 1.0);
  std::int64_t nonZero = 5;
  EXPECT_EQ(f->UnpackRainflowMatrix(1, cells.data(), values.data(), &nonZero), 0);
  EXPECT_EQ(nonZero, 0);
  EXPECT_EQ(values[24], 0.0);

  Records s = {{"FORMAT", "BINARY"}, {"NUM_HEADER_BLOCKS", "*"}, {"NUM_PARAMS", "5"},
               {"CHANNELS", "2"}, {"DELTA_T", "0.5"}};
  kvtest::writeBytes(dir / "s.rsp", header(s));
  auto src = open(dir / "s.rsp");
  CRPCFile t(CFilename((dir / "t.rfl").string()));
  ASSERT_TRUE(t.Open(kCreate, false));
  // Mean and RMS are handed over before the header is written, because the header is where they
  // are stored. They add two records per channel to the eight of a rainflow result.
  t.AddTimeAtLevelInfo(2, 1.5, 2.25);
  std::vector<std::vector<int>> axes = {{0, 1, 2}};
  std::vector<CMainClassInfo> ranges(2);
  ASSERT_EQ(t.WriteResultHeader(1, 10, 8, src.get(), &axes, &ranges, "File", 501), 1);
  EXPECT_EQ(t.GetNumParams(), 32);  // 2 channels * 10 + 12
  EXPECT_EQ(t.GetHeaderValue("MEAN.CHAN_2"), "1.500000");
  EXPECT_EQ(t.GetHeaderValue("RMS.CHAN_2"), "2.250000");
  // 10 samples at a step of 0.5 end at 5 seconds.
  EXPECT_EQ(t.GetHeaderValue("END"), "5.000000");
  // This type keeps one row of 8 + 1 cells per channel, not a square matrix.
  EXPECT_EQ(t.CellCount(), 9u);
  std::vector<std::uint64_t> row(9);
  for (std::size_t i = 0; i < 9; ++i) row[i] = i + 1;
  // Channel 2 is written although channel 1 never was. Its place follows from its number, so the
  // file also covers the gap: 2 * 9 cells of 8 bytes.
  t.WriteCountMatrix(2, 0, nullptr, nullptr, row.data());
  EXPECT_EQ(t.GetLength(), static_cast<std::uint64_t>(t.GetHeaderBlockCount()) * 512 + 2 * 9 * 8);
  std::vector<std::uint64_t> back(9, 0);
  t.ReadCountMatrix(2, 0, nullptr, nullptr, back.data());
  EXPECT_EQ(back, row);
}

// A source file is needed for the result header, while the parent names are added by hand.
TEST(RpcResult, ParentRecordsNameTheFileWithoutItsFolder) {
  kvtest::TempDir dir;
  Records s = {{"FORMAT", "BINARY"}, {"NUM_HEADER_BLOCKS", "2"}, {"NUM_PARAMS", "6"},
               {"CHANNELS", "1"},    {"PTS_PER_FRAME", "4"},      {"FRAMES", "1"}};
  kvtest::writeBytes(dir / "s.rsp", header(s) + std::string(8, '\0'));
  auto src = open(dir / "s.rsp");
  ASSERT_TRUE(src);
  CRPCFile r(CFilename((dir / "r.rfl").string()));
  ASSERT_TRUE(r.Open(kCreate, false));
  // Patterns keep their folder in the parent list; the header names the file part only, and a
  // long folder must not cut the name off.
  const std::string folder = "/data/" + std::string(120, 'x') + "/";
  r.AddParentFile(folder + "*.RMS");
  // Backslashes must be recognised as folder separators as well.
  r.AddParentFile("C:\\DATA\\TESTS\\*.RSP");
  std::vector<std::vector<int>> axes = {{0, 1}};
  std::vector<CMainClassInfo> ranges(1);
  ASSERT_EQ(r.WriteResultHeader(1, 4, 4, src.get(), &axes, &ranges, "File", 400), 1);
  EXPECT_EQ(r.GetHeaderValue("PARENT_1"), "*.RMS");
  EXPECT_EQ(r.GetHeaderValue("PARENT_2"), "*.RSP");
}
