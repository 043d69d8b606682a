// The frequency plot document: the ranges it loads, how it maps several files onto each other,
// the weighting it applies, the elements it steps through and the files it writes.
#include "core/plots/MatrixPlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "../frequency/MatrixFixture.h"
#include "core/frequency/SpectrumDisplay.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using matrixfixture::MatrixSpec;
using matrixfixture::WriteMatrixFixture;

class MatrixPlotTest : public ::testing::Test {
 protected:
  kvtest::TempDir dir;
  kv::Profile profile{dir / "kolvar.ini"};

  std::string write(const std::string& name, const MatrixSpec& spec,
                    const std::function<std::complex<double>(int, int, int)>& value) {
    const auto p = dir / name;
    EXPECT_TRUE(WriteMatrixFixture(p, spec, value));
    return p.string();
  }
};

TEST(MatrixPlotLimits, LinearLimitsAndDecades) {
  struct Case {
    double max, min, axisMax, axisMin, upper, lower;
  };
  const Case cases[] = {
      {0, 0, 1.0, 0.001, 1, 0.0001},      // an all-zero element
      {50, 0, 52.5, 0.05, 100, 0.01},     // amplitudes 0 .. 50
      {100, 0, 105, 0.1, 1000, 0.01},     // a maximum of exactly 100
      {1e4, 1e-6, 1.05e4, 1e-6 - 0.05e-6, 1e5, 0.1},  // more than six decades: upper / 1e6
  };
  for (const Case& c : cases) {
    const auto [amax, amin] = MatrixAxisLimits(c.max, c.min);
    EXPECT_DOUBLE_EQ(amax, c.axisMax) << c.max;
    EXPECT_DOUBLE_EQ(amin, c.axisMin) << c.max;
    const auto [up, low] = MatrixAxisDecades(amax, amin);
    EXPECT_DOUBLE_EQ(up, c.upper) << c.max;
    EXPECT_DOUBLE_EQ(low, c.lower) << c.max;
  }
  // All values one negative number c: both limits 1.05 c (the maximum is "raised" by 5 % of c).
  const auto [nmax, nmin] = MatrixAxisLimits(-2.0, -2.0);
  EXPECT_DOUBLE_EQ(nmax, -2.1);
  EXPECT_DOUBLE_EQ(nmin, -2.1);
  // Coinciding decades are pulled one decade apart; limits without a logarithm stay finite.
  EXPECT_DOUBLE_EQ(MatrixAxisDecades(0.05, 0.5).second, 0.01);
  const auto [u, l] = MatrixAxisDecades(-2.1, -2.1);
  EXPECT_TRUE(std::isfinite(u) && std::isfinite(l) && l < u);
}

TEST_F(MatrixPlotTest, OpenLoadsWholeRangeWithLogarithmicStart) {
  MatrixSpec s;
  s.lines = 100;
  s.df = 0.5;
  const std::string path = write("run.PSD", s, [](int, int, int j) { return std::complex<double>(j < 50 ? j : 0, 0); });
  kvtest::writeBytes(dir / "run.INF", "Pr\xFC""fstand 4\r\nHinterachse links\r\n");  // Windows-1252
  profile.writeString("Last_used", "Appendix", "Anlage 2");
  CMatrixPlot doc(&profile);
  doc.displayMode = kMatrixAmplitude;
  ASSERT_TRUE(doc.OpenFromFile(CFilename(path)));
  ASSERT_EQ(doc.CurveCount(), 1);
  // The header texts: the appendix label, then the measured object and its description.
  EXPECT_EQ(doc.m_header1, "Anlage 2");
  EXPECT_EQ(doc.m_header2, "Prüfstand 4");
  EXPECT_EQ(doc.m_header3, "Hinterachse links");
  EXPECT_EQ(doc.firstLine, 0u);
  EXPECT_EQ(doc.lastLine, 100u);  // 50 Hz / 0.5 + 1 lies beyond the file: LINES
  EXPECT_DOUBLE_EQ(doc.m_logLower, 1e-8);
  EXPECT_DOUBLE_EQ(doc.m_logUpper, 50.0);
  const CMatrixCurveInfo& c = doc.Curve(0);
  EXPECT_DOUBLE_EQ(c.m_dArgMax, 49.0);
  EXPECT_DOUBLE_EQ(c.m_dArgAxisMax, 49.0 * 1.05);
  EXPECT_DOUBLE_EQ(c.m_dArgAxisMin, 49.0 / 1000);
  EXPECT_EQ(c.m_nFirstPoint, 0);
  EXPECT_EQ(c.m_nLastPoint, 99);
  EXPECT_DOUBLE_EQ(doc.GetMaxFrequency(), 50.0);
  EXPECT_DOUBLE_EQ(doc.GetMaxY(0), 100.0);  // logarithmic y by default: decades
  doc.m_logY = 0;
  EXPECT_DOUBLE_EQ(doc.GetMaxY(0), 49.0 * 1.05);
  // A zoomed range in lines of the file.
  doc.DeleteContents();
  doc.LoadMatrixData(10.0, 20.0, 10.0);
  EXPECT_EQ(doc.firstLine, 20u);
  EXPECT_EQ(doc.lastLine, 41u);
  EXPECT_DOUBLE_EQ(doc.m_logLower, 10.0);
  EXPECT_DOUBLE_EQ(doc.Curve(0).m_dArgMin, 20.0);
}

TEST_F(MatrixPlotTest, FilesOfOtherSpacingAndUnreadableFilesKeepTheirElements) {
  MatrixSpec coarse;
  coarse.lines = 64;
  coarse.df = 1.0;
  MatrixSpec fine = coarse;
  fine.lines = 128;
  fine.df = 0.5;
  const std::string a = write("a.PSD", coarse, [](int, int, int) { return std::complex<double>(1, 0); });
  const std::string c = write("c.PSD", fine, [](int, int, int) { return std::complex<double>(3, 0); });
  kvtest::writeBytes(dir / "b.PSD", "not a matrix file");
  CMatrixPlot doc(&profile);
  doc.displayMode = kMatrixAmplitude;
  doc.SetFileNames({a, (dir / "b.PSD").string(), c});
  for (int f = 1; f <= 3; ++f) doc.AddElement(f, 1, 1);
  doc.LoadMatrixData(8.0, 16.0, 8.0);
  ASSERT_EQ(doc.CurveCount(), 3);
  EXPECT_TRUE(doc.Curve(0).m_loaded);
  // The unreadable file keeps its place: its element shows nothing, file 3's element still
  // reads file 3.
  EXPECT_FALSE(doc.Curve(1).m_loaded);
  ASSERT_TRUE(doc.Curve(2).m_loaded);
  EXPECT_DOUBLE_EQ(doc.Curve(2).m_dArgMax, 3.0);
  EXPECT_DOUBLE_EQ(doc.Curve(0).m_dArgMax, 1.0);
  // Half the spacing: ratio 2 and the same frequencies in its own lines.
  EXPECT_DOUBLE_EQ(doc.Curve(2).m_dResolutionRatio, 2.0);
  EXPECT_EQ(doc.Curve(0).m_nFirstPoint, 8);
  EXPECT_EQ(doc.Curve(2).m_nFirstPoint, 16);
  EXPECT_EQ(doc.Curve(0).m_nLastPoint, 17);
  EXPECT_EQ(doc.Curve(2).m_nLastPoint, 34);
  EXPECT_DOUBLE_EQ(doc.GetMaxFrequency(), 64.0);
  // Limits come from the loaded curves only.
  doc.m_logY = 0;
  EXPECT_DOUBLE_EQ(doc.GetMaxY(0), 3.0 * 1.05);
  // An element that names a file outside the list is refused.
  doc.AddElement(7, 1, 1);
  doc.DeleteContents();
  EXPECT_THROW(doc.LoadMatrixData(0, 10, 0), std::invalid_argument);
}

TEST_F(MatrixPlotTest, VdiWeightingIsAppliedToPowerBySquaredWeight) {
  MatrixSpec s;
  s.lines = 400;
  s.df = 0.5;
  const std::string path = write("v.PSD", s, [](int, int, int) { return std::complex<double>(2.0, 0); });
  CMatrixPlot doc(&profile);
  doc.displayMode = kMatrixAmplitude;
  doc.m_spectrumKind = 1;
  doc.m_vdiFilter = kVdiZ;
  ASSERT_TRUE(doc.OpenFromFile(CFilename(path)));
  double sumW2 = 0, sumW = 0;
  const int last = std::min(static_cast<int>(80 / 0.5 + 0.5) + 1, 400);
  for (int j = static_cast<int>(1 / 0.5 - 0.5); j < last; ++j) {
    const double w = Vdi2057Weight(0.5 * j, kVdiZ);
    sumW2 += 0.5 * 2.0 * w * w;
    sumW += 0.5 * 2.0 * w;
  }
  ASSERT_EQ(doc.m_bandK.size(), 1u);
  EXPECT_NEAR(doc.m_bandK[0], 20.0 * std::sqrt(sumW2), 1e-4);
  EXPECT_GT(std::fabs(doc.m_bandK[0] - 20.0 * std::sqrt(sumW)), 1.0);
  // Lines 0 and 1 (0 and 0.5 Hz) are weighted to 0; 10 Hz takes (8/10)² of its power.
  std::vector<double> v1;
  doc.ReadoutAt(0.5, v1, nullptr);
  EXPECT_DOUBLE_EQ(v1[0], 0.0);
  doc.ReadoutAt(10.0, v1, nullptr);
  EXPECT_NEAR(v1[0], 2.0 * 0.64, 1e-9);
}

TEST_F(MatrixPlotTest, AddedFileShowsTheElementsOfFileOne) {
  MatrixSpec s;
  s.rows = s.columns = 3;
  const std::string a = write("a.PSD", s, [](int r, int c, int) { return std::complex<double>(r * 10 + c, 0); });
  const std::string b = write("b.TRN", s, [](int r, int c, int) { return std::complex<double>(r * 100 + c, 0); });
  CMatrixPlot doc(&profile);
  ASSERT_TRUE(doc.OpenFromFile(CFilename(a)));
  doc.ClearElements();
  doc.AddElement(1, 1, 1);
  doc.AddElement(1, 2, 3);
  doc.AddElement(1, 3, 2);
  doc.Reload();
  ASSERT_TRUE(doc.AddMatrixFile(CFilename(b)));
  ASSERT_EQ(doc.ElementCount(), 6);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(doc.Element(3 + i).m_fileNumber, 2);
    EXPECT_EQ(doc.Element(3 + i).m_rowChannel, doc.Element(i).m_rowChannel);
    EXPECT_EQ(doc.Element(3 + i).m_columnChannel, doc.Element(i).m_columnChannel);
  }
  EXPECT_EQ(doc.CurveCount(), 6);
  EXPECT_DOUBLE_EQ(doc.Curve(4).m_dArgMax, 203.0);
  EXPECT_EQ(profile.getString("Last_used", "Matrix_Extension", ""), "*.TRN");
  // A file without lines is not added.
  MatrixSpec empty = s;
  empty.lines = 0;
  const std::string e = write("e.PSD", empty, [](int, int, int) { return std::complex<double>(); });
  EXPECT_FALSE(doc.AddMatrixFile(CFilename(e)));
  EXPECT_EQ(doc.GetFileCount(), 2);
}

TEST_F(MatrixPlotTest, SteppingWrapsWithinTheMatrixAndDiagonalsAreCommon) {
  MatrixSpec four;
  four.rows = four.columns = 4;
  const std::string a = write("a.PSD", four, [](int, int, int) { return std::complex<double>(1, 0); });
  CMatrixPlot doc(&profile);
  ASSERT_TRUE(doc.OpenFromFile(CFilename(a)));
  struct Step {
    int row, column, dr, dc, toRow, toColumn;
  };
  const Step steps[] = {{4, 2, 1, 0, 1, 2}, {1, 1, -1, -1, 4, 4}, {2, 4, 0, 1, 2, 1}, {3, 3, 1, 1, 4, 4}};
  for (const Step& s : steps) {
    doc.Element(0).m_rowChannel = s.row;
    doc.Element(0).m_columnChannel = s.column;
    doc.StepElements(s.dr, s.dc);
    EXPECT_EQ(doc.Element(0).m_rowChannel, s.toRow) << s.row << "," << s.column;
    EXPECT_EQ(doc.Element(0).m_columnChannel, s.toColumn) << s.row << "," << s.column;
  }
  MatrixSpec three = four, wide = four;
  three.rows = three.columns = 3;
  wide.columns = 2;
  CMatrixPlot two(&profile);
  two.SetFileNames({write("t.PSD", three, [](int, int, int) { return std::complex<double>(1, 0); }),
                    write("w.PSD", wide, [](int, int, int) { return std::complex<double>(1, 0); })});
  two.OpenPendingFiles();
  EXPECT_EQ(two.GetDiagonalCount(), 2);
  EXPECT_EQ(two.m_diagonalRows, 3);
  EXPECT_EQ(two.m_diagonalColumns, 2);
  two.ShowDiagonal(2);
  ASSERT_EQ(two.ElementCount(), 2);
  EXPECT_EQ(two.Element(1).m_fileNumber, 2);
  EXPECT_EQ(two.Element(1).m_rowChannel, 2);
}

TEST_F(MatrixPlotTest, GeometryMapsPanelsAndLogarithmicAxes) {
  MatrixSpec s;
  s.lines = 101;
  const std::string path = write("g.PSD", s, [](int, int, int j) { return std::complex<double>(j == 0 ? 0 : j, 0); });
  CMatrixPlot doc(&profile);
  doc.displayMode = kMatrixAmplitude;
  ASSERT_TRUE(doc.OpenFromFile(CFilename(path)));
  const int W = 10000, H = 8000, g = doc.m_stripOffset;
  // Linear axes: 0 Hz at the left edge, the top of the range at the top margin.
  doc.m_logY = 0;
  doc.ComputeCurveScales(0, W, H);
  EXPECT_EQ(doc.DataToDevice(0.0, doc.GetMaxY(0), 0, H).x, 0);
  EXPECT_EQ(doc.DataToDevice(0.0, doc.GetMaxY(0), 0, H).y, -g);
  EXPECT_NEAR(doc.DataToDevice(101.0, doc.GetMinY(0), 0, H).y, -(H - g), 1);
  EXPECT_NEAR(doc.DataToDevice(101.0, 0, 0, H).x, W, 1);
  // Logarithmic y: a value below the lower decade is drawn at that decade.
  doc.m_logY = 1;
  doc.ComputeCurveScales(0, W, H);
  EXPECT_EQ(doc.DataToDevice(5.0, 0.0, 0, H).y, doc.DataToDevice(5.0, doc.GetMinY(0), 0, H).y);
  EXPECT_NEAR(doc.DataToDevice(5.0, doc.GetMinY(0), 0, H).y, -(H - g), 1);
  // Logarithmic x from 1e-8: 0 Hz maps as 1e-8, the left edge.
  doc.logFrequency = 1;
  doc.ComputeCurveScales(0, W, H);
  EXPECT_EQ(doc.DataToDevice(0.0, 1.0, 0, H).x, 0);
  EXPECT_NEAR(doc.DataToDevice(101.0, 1.0, 0, H).x, W, 1);
  // Real and imaginary part: both panels linear whatever the y switch says.
  doc.logFrequency = 0;
  doc.displayMode = kMatrixRealImag;
  doc.Reload();
  doc.ComputeCurveScales(0, W, H);
  doc.m_panel = 1;
  EXPECT_EQ(doc.DataToDevice(0.0, doc.GetSecondMaxY(0), 0, H).y, -(H / 2) - g);
  doc.m_panel = 0;
  EXPECT_EQ(doc.DataToDevice(0.0, doc.Curve(0).m_dArgAxisMax, 0, H).y, -g);
  // A panel without room gets the fallback scale.
  doc.ComputeCurveScales(0, W, 2 * g);
  EXPECT_DOUBLE_EQ(doc.Curve(0).m_dScaleY, 0.1);
}

TEST_F(MatrixPlotTest, OutputNamesAndZeroedCopyLeaveTheSource) {
  MatrixSpec s;
  s.rows = s.columns = 2;
  const std::string path = write("run.PSD", s, [](int r, int c, int) { return std::complex<double>(r + c, 1); });
  const std::string before = kvtest::readBytes(path);
  CMatrixPlot doc(&profile);
  ASSERT_TRUE(doc.OpenFromFile(CFilename(path)));
  doc.AddElement(1, 2, 2);
  EXPECT_EQ(CFilename(doc.PictureName()).GetFileName('/'), "run_PSD_1_1_2_2");
  kv::ScriptedUserReport report;
  // No selection ready: nothing written.
  doc.m_selectionReady = 0;
  EXPECT_EQ(doc.WriteZeroedCopy(report), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "run_DEL.PSD"));
  doc.m_selectionReady = 1;
  doc.m_zeroingMode = 1;
  doc.m_selection.emplace_back(1, 1, 2);
  CFilename copy;
  ASSERT_EQ(doc.WriteZeroedCopy(report, &copy), 1);
  EXPECT_TRUE(doc.m_selection.empty());
  EXPECT_EQ(doc.m_zeroingMode, 0);
  EXPECT_EQ(kvtest::readBytes(path), before);
  ASSERT_TRUE(doc.AddMatrixFile(copy));
  // Element (1, 2) of the copy is 0, the others as in the source.
  doc.ClearElements();
  doc.AddElement(2, 1, 2);
  doc.AddElement(2, 2, 1);
  doc.m_logY = 0;
  doc.Reload();
  EXPECT_DOUBLE_EQ(doc.Curve(0).m_dArgMax, 0.0);
  EXPECT_GT(doc.Curve(1).m_dArgMax, 1.0);
  // The spectra text: one file per plotted file, one block per element.
  EXPECT_EQ(doc.ExportSpectra(report), 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "run.SMA"));
  EXPECT_TRUE(std::filesystem::exists(dir / "run_DEL.SMA"));
  EXPECT_TRUE(report.requests().empty());
}

}  // namespace
