// The matrices of the matrix plot: the occupied-cell list, the omission, the colour classes,
// the damage table and the cell geometry on hand-made matrices, and the build from hand-made
// counting results (strides of the time-at-level types, the slice search of three-axis
// matrices, the counts written back).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MatrixResultFiles.h"
#include "core/counting/DamageTable.h"
#include "core/counting/MatrixColourScale.h"
#include "core/counting/MatrixPlotData.h"
#include "core/counting/MatrixPlotGeometry.h"
#include "core/dataio/File.h"
#include "core/dataio/RPCFile.h"
#include "support/TempDir.h"

namespace {

constexpr unsigned kMatrixRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

std::unique_ptr<CRPCFile> openResult(const std::filesystem::path& p) {
  auto f = std::make_unique<CRPCFile>(CFilename(p.string()));
  EXPECT_TRUE(f->Open(kMatrixRead, false));
  EXPECT_TRUE(f->ReadHeader(0));
  return f;
}

std::vector<CMainDamageParams> defaultParams(int channels) {
  return std::vector<CMainDamageParams>(static_cast<std::size_t>(channels),
                                        CMainDamageParams(static_cast<const CMainDamageParams*>(nullptr)));
}

}  // namespace

TEST(MatrixPlotData, SortCellsListsEveryOccupiedCellStably) {
  struct Case {
    std::vector<double> values;
    std::vector<int> order;
  };
  const Case cases[] = {
      // Cell 1 is at position 1 of the ascending permutation (0, 1, 2): it must still be listed.
      {{0.0, 2.0, 5.0}, {1, 2}},
      // Ties keep the order of their cells, so the omission always takes the same one first.
      {{3.0, 1.0, 3.0, 0.0, 1.0}, {1, 4, 0, 2}},
      {{0.0, 0.0}, {}},
      {{-1.0, 4.0}, {1}},
  };
  for (const Case& c : cases) EXPECT_EQ(SortCells(c.values.data(), c.values.size()), c.order);
}

TEST(MatrixPlotData, OmissionByDamageShareAndByRange) {
  // Shares 1, 2, 3, 4, 90 with 5 per cent: the sums 1, 3, 6 reach 5 at the third cell, so the
  // first two cells go.
  const int n = 2;  // 9 cells
  std::vector<double> damage = {0, 1, 0, 2, 3, 0, 4, 0, 90};
  std::vector<double> edited = {0, 7, 0, 8, 9, 0, 6, 0, 5};
  const std::vector<int> order = SortCells(damage.data(), damage.size());
  ASSERT_EQ(order, (std::vector<int>{1, 3, 4, 6, 8}));
  EXPECT_TRUE(OmitCells(kOmitByDamageShare, 5.0, n, damage.data(), order, edited.data()));
  EXPECT_EQ(damage, (std::vector<double>{0, 0, 0, 0, 3, 0, 4, 0, 90}));
  EXPECT_EQ(edited, (std::vector<double>{0, 0, 0, 0, 9, 0, 6, 0, 5}));

  // By range 1: the diagonal and its neighbours (|row - column| <= 1) go, the corners stay.
  std::vector<double> counts = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::vector<double> kept = counts;
  EXPECT_TRUE(OmitCells(kOmitByRange, 1.0, n, counts.data(), SortCells(counts.data(), 9), kept.data()));
  EXPECT_EQ(kept, (std::vector<double>{0, 0, 1, 0, 0, 0, 1, 0, 0}));
  // A threshold of 0 omits nothing.
  std::vector<double> untouched = {0, 1, 0, 2, 3, 0, 4, 0, 90};
  EXPECT_FALSE(OmitCells(kOmitByDamageShare | kOmitByRange, 0.0, n, untouched.data(), order, nullptr));
}

TEST(MatrixPlotData, ColourClassesFollowTheRootScale) {
  // Values from 1 to 100: g = 2, class k ends at 1 + 99 (k / 14)^2.
  EXPECT_EQ(GetColourClass(1.0, 100.0, 1.0), 1);
  EXPECT_EQ(GetColourClass(100.0, 100.0, 1.0), 14);
  for (int k = 1; k <= 13; ++k) {
    const double limit = GetClassLimit(1.0, 100.0, k);
    EXPECT_NEAR(limit, 1.0 + 99.0 * std::pow(k / 14.0, 2.0), 1e-9);
    EXPECT_EQ(GetColourClass(limit * (1 - 1e-9), 100.0, 1.0), k) << k;
    EXPECT_EQ(GetColourClass(limit * (1 + 1e-9), 100.0, 1.0), k + 1) << k;
  }
  // All positive values equal: every occupied cell in one class, the top one (not white).
  EXPECT_EQ(GetColourClass(7.0, 7.0, 7.0), 14);
  EXPECT_EQ(GetColourClass(0.5, 0.5, 0.0), 14);
  EXPECT_EQ(GetClassColour(14), 153u | (0u << 8) | (204u << 16));
  EXPECT_EQ(GetClassColour(1), 0xFFFFFFu);
  EXPECT_EQ(GetClassColour(15), 0xFFFFFFu);
  EXPECT_EQ(GetClassColour(6), 0x00FF00u);
  // Legend labels: counts, time (hours from 3600 s on), overrolls, power, per cent.
  struct Label {
    int type, mode;
    double limit;
    const char* text;
  };
  for (const Label& c : {Label{400, 1, 11.95, "<=12 cyc."}, Label{502, 4, 359999.0, "<= 3600 [sec]"},
                         Label{502, 4, 360000.0, "<= 1.0 [h]"}, Label{502, 4, 720000.0, "<= 2.0 [h]"},
                         Label{502, 8, 12.5, "<= 12.5 [ovr]"}, Label{502, 16, 7.0, "<= 7.0 [KW]"},
                         Label{502, 1, 30.0, "<= 30.0%"}})
    EXPECT_EQ(MatrixLegendLabel(c.type, c.mode, c.limit, 100.0, 50), c.text) << c.limit;
  // The per-cent legend of a short recording divides by 1, not by 0.
  EXPECT_EQ(PercentLegendDivisor(40), 1u);
  EXPECT_EQ(PercentLegendDivisor(1234), 12u);
}

TEST(MatrixPlotData, DamageTableFromHandMadeMatrices) {
  kvtest::TempDir dir;
  // Rainflow matrix, n = 2: cycles 0 -> 2 (count 3, damage 60 %) and 2 -> 1 (count 1, 40 %),
  // and an occupied cell without damage.
  CMatrixPlotData d;
  d.Reset(2, 400);
  d.counts[0 + 2 * 3] = 3;
  d.damage[0 + 2 * 3] = 60.0;
  d.counts[2 + 1 * 3] = 1;
  d.damage[2 + 1 * 3] = 40.0;
  d.counts[1 + 0 * 3] = 5;
  d.order = {1, 5, 6};
  d.usedCells = 3;
  EXPECT_EQ(FormatDamageTable(d),
            "range\tfrom\tto\tcount\tfatigue val.\tfatigue sum\n"
            "1\t1\t0\t5\t0.000000e+000\t0.000000e+000\n"
            "1\t2\t1\t1\t4.000000e+001\t4.000000e+001\n"
            "2\t0\t2\t3\t6.000000e+001\t1.000000e+002\n"
            "2 classes from 3 are used (66.666667 percent)\n");
  const std::string path = DamageTablePath((dir / "R.RAI").string());
  EXPECT_EQ(std::filesystem::path(path).filename(), "R.FIN");
  ASSERT_TRUE(WriteDamageTable(path, d, nullptr));
  const std::string bytes = kvtest::readBytes(path);
  EXPECT_EQ(bytes.substr(0, 46), "range\tfrom\tto\tcount\tfatigue val.\tfatigue sum\r\n");

  // A time-at-level matrix is n + 1 wide as well: cell 7 of n = 2 is class 1 across, 2 up.
  CMatrixPlotData t;
  t.Reset(2, 502);
  t.counts[7] = 4;
  t.damage[7] = 100.0;
  t.order = {7};
  t.usedCells = 1;
  EXPECT_NE(FormatDamageTable(t).find("\n1\t1\t2\t4\t"), std::string::npos);
  // A count beyond the column's 32 bits (a damaged file) stands at the column's largest value.
  t.counts[7] = 6.0e18;
  EXPECT_NE(FormatDamageTable(t).find("\n1\t1\t2\t4294967295\t"), std::string::npos);

  // No occupied cell: the header and the last line, with 0 per cent.
  CMatrixPlotData empty;
  empty.Reset(2, 400);
  EXPECT_EQ(FormatDamageTable(empty),
            "range\tfrom\tto\tcount\tfatigue val.\tfatigue sum\n"
            "0 classes from 0 are used (0.000000 percent)\n");
  // A table that cannot be created is reported, and nothing is written.
  std::string error;
  EXPECT_FALSE(WriteDamageTable((dir / "missing" / "R.FIN").string(), d, &error));
  EXPECT_NE(error.find("R.FIN"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(MatrixPlotData, CellGeometryRoundTripsAndGuardsAFlatPlot) {
  const MatrixPlotGeometry g(14000, 12000, 600, 10, 1500, 600);
  EXPECT_FLOAT_EQ(g.CellWidth(), 1400.0f);
  EXPECT_FLOAT_EQ(g.CellHeight(), 1080.0f);
  EXPECT_EQ(g.CellToPoint(3, 4), (MatrixPoint{4200, 3780 + 600 + 600}));
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j) {
      const MatrixPoint p = g.CellToPoint(i, j);
      EXPECT_EQ(g.PointToCell(p.x, p.y), (MatrixPoint{i, j}));
    }
  const MatrixCellRect r = g.CellRect(4200, 4920);
  EXPECT_EQ(r.left, 4200 - 700 + 20);
  EXPECT_EQ(r.right, 4200 + 700 - 20);
  EXPECT_EQ(r.top, 4920 + 540 - 20);
  EXPECT_EQ(g.PanelOrigin(2), (MatrixPoint{-1500, 2 * 13000 + 600}));
  // A plot lower than its two text lines still gets a positive cell height.
  EXPECT_FLOAT_EQ(MatrixPlotGeometry(1000, 500, 600, 4, 0, 0).CellHeight(), 0.1f);
}

TEST(MatrixPlotData, BuildsTimeAtLevelMatricesWithTheReadersStride) {
  kvtest::TempDir dir;
  const int n = 4;
  const std::size_t e = n + 1;
  matrixtest::ResultSpec spec;
  spec.type = 502;
  spec.n = n;
  spec.channels = 2;
  std::vector<std::uint64_t> m(e * e, 0);
  m[3 + 1 * e] = 360000;  // class 3 across, class 1 up: 3600 s at 100 Hz
  m[4 + 2 * e] = 7;       // in the overflow column: counted, no overrolls
  spec.matrices = {m};
  kvtest::writeBytes(dir / "T.VW2", matrixtest::CountingResult(spec));
  auto f = openResult(dir / "T.VW2");
  ASSERT_EQ(f->GetMatrixType(), 502);

  const auto params = defaultParams(2);
  CMatrixPlotData d;
  MatrixBuildSettings s;
  s.matrix = 1;
  s.rowChannel = 1;
  s.colChannel = 2;
  s.omissionFlags = 0;
  bool omitted = true;
  ASSERT_TRUE(BuildMatrixPlotData(*f, s, params, d, omitted, nullptr));
  EXPECT_FALSE(omitted);
  EXPECT_EQ(d.usedCells, 2);
  EXPECT_EQ(d.order, (std::vector<int>{4 + 2 * static_cast<int>(e), 3 + 1 * static_cast<int>(e)}));
  EXPECT_EQ(d.counts[3 + 1 * e], 360000.0);
  EXPECT_EQ(d.totalCount, 360007.0);
  // Overrolls of the cell from its own class edge: count / (rate * 60) * |edge of class 3|.
  const double edge = std::fabs(f->GetClassUpperEdge(1, 3));
  EXPECT_NEAR(d.overroll[3 + 1 * e], 360000.0 / (100.0 * 60.0) * edge, 1e-9);
  EXPECT_EQ(d.overroll[4 + 2 * e], 0.0);
  for (std::size_t k = 0; k < d.Cells(); ++k)
    if (k != 3 + 1 * e) {
      EXPECT_EQ(d.overroll[k], 0.0) << k;
    }
  EXPECT_EQ(d.overrollRange.largest, d.overrollRange.smallest);

  // Written back as they were, cell by cell in the stored layout, the overflow class included.
  EXPECT_EQ(EditedCountsToStore(d), m);
}

TEST(MatrixPlotData, ThreeAxisMatricesShowTheNextOccupiedSlice) {
  kvtest::TempDir dir;
  const int n = 3;
  const std::size_t e = n + 1;
  matrixtest::ResultSpec spec;
  spec.type = 503;
  spec.n = n;
  spec.channels = 3;
  std::vector<std::uint64_t> cube(e * e * e, 0);
  auto at = [&](std::size_t s, std::size_t j, std::size_t k) { return s + e * (j + e * k); };
  cube[at(1, 2, 0)] = 5;
  cube[at(2, 0, 3)] = 9;
  spec.matrices = {cube};
  kvtest::writeBytes(dir / "T.VW3", matrixtest::CountingResult(spec));
  auto f = openResult(dir / "T.VW3");
  const auto params = defaultParams(3);
  struct Case {
    int start, slice;
    std::size_t cell;
    double count;
  };
  // From slice 0 the first occupied is 1; from 2 it is 2; from 3 (past the last) the search
  // starts again at 0.
  for (const Case c : {Case{0, 1, 2, 5.0}, Case{2, 2, 0 + 3 * e, 9.0}, Case{3, 1, 2, 5.0}}) {
    CMatrixPlotData d;
    MatrixBuildSettings s;
    s.nextClass = c.start;
    s.omissionFlags = 0;
    bool omitted = false;
    ASSERT_TRUE(BuildMatrixPlotData(*f, s, params, d, omitted, nullptr));
    EXPECT_EQ(d.slice, c.slice) << c.start;
    EXPECT_EQ(d.counts[c.cell], c.count) << c.start;
    EXPECT_EQ(d.usedCells, 1);
    EXPECT_EQ(EditedCountsToStore(d), cube);
  }
}

TEST(MatrixPlotData, RefusesClassCountsItCannotHold) {
  kvtest::TempDir dir;
  matrixtest::ResultSpec spec;
  spec.n = 600;
  kvtest::writeBytes(dir / "big.RAI", matrixtest::CountingResult(spec));
  auto f = openResult(dir / "big.RAI");
  CMatrixPlotData d;
  bool omitted = false;
  std::string error;
  EXPECT_FALSE(BuildMatrixPlotData(*f, {}, defaultParams(1), d, omitted, &error));
  EXPECT_NE(error.find("600"), std::string::npos);
  EXPECT_TRUE(d.counts.empty() || d.n == 0);
}
