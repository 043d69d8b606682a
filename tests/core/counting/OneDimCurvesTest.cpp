// The curves, geometry and texts of the one-dimensional counting plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "OneDimFixture.h"
#include "core/counting/CountMatrixLoad.h"
#include "core/counting/OneDimCurves.h"
#include "core/counting/OneDimGeometry.h"
#include "core/counting/OneDimTexts.h"
#include "core/general/Damage.h"
#include "support/TempDir.h"

namespace {

std::unique_ptr<CRPCFile> OpenResult(const std::filesystem::path& p) {
  auto f = std::make_unique<CRPCFile>(CFilename(p.string()));
  EXPECT_TRUE(f->Open(0x8040, true));
  EXPECT_TRUE(f->ReadHeader(0));
  return f;
}

TEST(OneDimGeometry, ValueToPointScalesBeforeCutting) {
  struct Case {
    bool logX, logY;
    double x, y;
    OneDimPoint expected;
  };
  // Plot 10000 x 8000, offset 500: x 0..100 (linear) or 0.1..1000 (4 decades), y 0..70
  // (linear, 7000 units: 100 per unit) or 1..100 (2 decades).
  const Case cases[] = {
      {false, false, 0.0, 70.0, {0, -500}},
      {false, false, 33.3333, 35.0, {3333, -4000}},   // 3333.33 cut after scaling, not 33 * 100
      {false, false, 100.0, 0.0, {10000, -7500}},
      {true, false, 1.0, 70.0, {2500, -500}},          // one decade above 0.1 of four
      {true, false, 0.0, 70.0, {0, -500}},             // zero stands at the axis minimum
      {true, false, 5.0, 70.0, {4247, -500}},          // (log10 5 + 1) * 2500 = 4247.4
      {false, true, 0.0, 10.0, {0, -4000}},            // one decade below 100 of two
      {false, true, 0.0, 0.0, {0, -7500}},             // at or below the minimum: the minimum
  };
  for (const Case& c : cases) {
    const OneDimAxes a = MakeOneDimAxes(c.logX, c.logY, c.logX ? 0.1 : 0.0, c.logX ? 1000.0 : 100.0,
                                        c.logY ? 1.0 : 0.0, c.logY ? 100.0 : 70.0, 10000, 8000, 500);
    EXPECT_EQ(ValueToPoint(a, c.x, c.y), c.expected) << c.logX << c.logY << " " << c.x << " " << c.y;
  }
  // An empty class range still maps (0.1 per unit), instead of dividing by zero.
  EXPECT_DOUBLE_EQ(MakeOneDimAxes(false, false, 0, 10, 5, 5, 1000, 1000, 100).scaleY, 0.1);
}

TEST(OneDimGeometry, StylesOfASingleClassAndZerosOnALogAxis) {
  OneDimCurve c;
  c.values = {0.0, 50.0, 0.0};
  c.classValues = {0.0, 20.0, 40.0};
  c.halfHeight = 5.0;
  c.firstPoint = 1;
  c.lastPoint = 2;
  const OneDimAxes lin = MakeOneDimAxes(false, false, 0, 100, 0, 70, 10000, 8000, 500);
  const auto bars = OneDimStylePolylines(lin, kStyleBars, c);
  ASSERT_EQ(bars.size(), 2u);
  // Three sides from the axis: (0, 15) -> (50, 15) -> (50, 25) -> (0, 25).
  const OneDimPolyline expected{{0, -6000}, {5000, -6000}, {5000, -5000}, {0, -5000}};
  EXPECT_EQ(bars[0], expected);
  // On a logarithmic axis a zero count sits at the axis minimum (1e-12 is below it) and the
  // envelope's zeros at 1e-8; no logarithm of 0 is taken.
  const OneDimAxes log = MakeOneDimAxes(true, false, 1e-9, 1000, 0, 70, 12000, 8000, 500);
  const auto zeroBar = OneDimStylePolylines(log, kStyleBars, c)[1];
  EXPECT_EQ(zeroBar[1].x, 0);
  const auto envelope = OneDimStylePolylines(log, kStyleEnvelope, c)[0];
  EXPECT_EQ(envelope.front(), ValueToPoint(log, 1e-8, 15.0));
  EXPECT_EQ(envelope[3], ValueToPoint(log, 1e-8, 35.0));
  // The outline returns to the axis after the last class with a count.
  EXPECT_EQ(envelope.back(), ValueToPoint(log, 1e-8, 25.0));
  for (const OneDimPoint& p : envelope) EXPECT_GE(p.x, 0);
}

TEST(OneDimGeometry, SnCurveEndsFlatAtTheKneeOrRunsOn) {
  CMainDamageParams p;
  p.LC = 1e6;
  p.ELim = 100;
  p.k = 5;
  const OneDimAxes a = MakeOneDimAxes(true, false, 1, 1e8, 0, 1000, 8000, 6000, 0);
  const OneDimPolyline original = SnCurvePolyline(a, p, 1);
  EXPECT_EQ(original.back(), ValueToPoint(a, 1e8, 100.0));
  // Before the knee the points follow S(N) = S_D (N_D / N)^(1/k).
  EXPECT_EQ(original[original.size() - 2], ValueToPoint(a, 9e5, 100.0 / std::pow(0.9, 0.2)));
  // The elementary rule slopes on beyond the knee, below the endurance limit.
  const OneDimPolyline elementary = SnCurvePolyline(a, p, 2);
  const OneDimPoint beyond = ValueToPoint(a, 5e7, 100.0 / std::pow(50.0, 0.2));
  EXPECT_NE(std::find(elementary.begin(), elementary.end(), beyond), elementary.end());
  EXPECT_EQ(std::find(original.begin(), original.end(), beyond), original.end());
}

TEST(OneDimTexts, DamagePanelAndCaptionsAsShown) {
  CMainDamageParams p;
  p.LC = 2000000;
  p.ELim = 123.456;
  p.k = 4.5;
  const std::vector<std::string> head = DamagePanelHead(p, kShowRangeCounts, 2);
  const std::vector<std::string> expected = {"S/N curve:", "end. cycle limit: 2000000",
                                             "end. limit      : 123.46", "inclination     : 4.50",
                                             "Damage based on Range Count", "Miner Elementar: "};
  EXPECT_EQ(head, expected);
  EXPECT_EQ(DamagePanelHead(p, kShowTimeAtLevel, 1)[4], "Damage based on Revolutions");
  EXPECT_EQ(DamagePanelHead(p, kShowRevolutions, 4)[5], "Miner Modified: ");
  EXPECT_EQ(DamagePanelHead(p, kShowRevolutions | kShowSnCurve, 1)[4], "Damage based on Range Count");

  EXPECT_EQ(DamagePanelCurveLine("Force", 8, 0.000123456, 0, 0, kShowRangeCounts, "", 0, false),
            "Force    0.0001235");
  EXPECT_EQ(DamagePanelCurveLine("Torque", 6, 2.5e-3, 2.0e-3, 0.5e-3, kShowTimeAtLevel, "", 0, false),
            "Torque 0.0025 (80% pos/20% neg)");
  // A damage of zero gives shares of 0, not 0/0.
  EXPECT_EQ(DamagePanelCurveLine("T", 1, 0, 0, 0, kShowRevolutions, "", 0, false), "T 0 (0% pos/0% neg)");
  EXPECT_EQ(DamagePanelCurveLine("F", 1, 1, 0, 0, kShowRangeCounts, "A.RAI", 6, true), "A.RAI  F 1");

  struct Caption {
    std::uint32_t display;
    bool cumulative;
    const char* text;
  };
  const Caption captions[] = {
      {0x20, false, "Range Count cycles"},          {0x20, true, "Cumulative Range Count cycles"},
      {0x120, false, "Levelcrossing cycles"},       {0x120, true, "Cumulative Range Count - Levelcrossing cycles"},
      {0x2, false, "Time at level [sec]"},          {0x2, true, "Cumulative Time at level [sec]"},
      {0x4, true, "Cumulative revolutions "},       {0x4, false, "Revolutions"},
      {0x1000, false, "Cumulative damage (1.50e-03) "}, {0x4000, false, ""},
  };
  for (const Caption& c : captions)
    EXPECT_EQ(OneDimCountCaption(c.display, c.cumulative, 1.5e-3), c.text) << c.display << c.cumulative;
}

TEST(OneDimCurves, RevolutionsAreDwellTimesSpeedOverSixtyRate) {
  kvtest::TempDir dir;
  const int n = 4;
  const int e = n + 1;
  // Speed 0..4000 rpm (class 3 ends at 3000), torque -100..100; 600 samples at 50 Hz in speed
  // class 3 and torque class 2: a cell off the first row and column, so that a matrix read
  // with the stride n instead of n + 1 puts it elsewhere.
  onedimtest::writeResult(dir.path(), "T.RAI", 502, n, {{{static_cast<std::size_t>(3 + 2 * e), 600}}},
                          {{0, 4000}, {-100, 100}}, 50.0);
  auto f = OpenResult(dir / "T.RAI");
  CountCube cube;
  ShownCountMatrix m;
  ASSERT_TRUE(ReadShownCountMatrix(*f, 1, 0, cube, m));
  EXPECT_EQ(m.nonEmpty, 1);
  const std::vector<double> revs = BuildOneDimSpectrum(kShowRevolutions, m, 0, 1.0 / 50, 1, 2, *f);
  const double rpm = f->GetClassUpperEdge(1, 3);
  EXPECT_DOUBLE_EQ(rpm, 3000.0);
  std::vector<double> expected(n + 1, 0.0);
  expected[2] = 600 * rpm / (60 * 50.0);
  EXPECT_EQ(revs, expected);
}

TEST(CountMatrixLoad, ThreeAxisBufferFitsTheFileAndStartsClean) {
  kvtest::TempDir dir;
  const int n = 3, e = n + 1;
  // The first file holds slice 1 and 2, the second only slice 2.
  onedimtest::writeResult(dir.path(), "A.RAI", 503, n,
                          {{{static_cast<std::size_t>(1 + e * (1 + e * 1)), 7}, {static_cast<std::size_t>(2 + e * (0 + e * 0)), 9}}});
  onedimtest::writeResult(dir.path(), "B.RAI", 503, n, {{{static_cast<std::size_t>(2 + e * (2 + e * 2)), 5}}});
  auto a = OpenResult(dir / "A.RAI");
  auto b = OpenResult(dir / "B.RAI");
  CountCube cube;
  ShownCountMatrix m;
  ASSERT_TRUE(ReadShownCountMatrix(*a, 1, 0, cube, m));
  EXPECT_EQ(cube.size(), static_cast<std::size_t>(e * e * e));
  EXPECT_EQ(m.slice, 1);
  EXPECT_EQ(m.total, 7);
  ASSERT_TRUE(ReadShownCountMatrix(*a, 1, 2, cube, m));
  EXPECT_EQ(m.slice, 2);
  EXPECT_EQ(m.total, 9);
  // Past the last slice the search starts again at 0.
  ASSERT_TRUE(ReadShownCountMatrix(*a, 1, 3, cube, m));
  EXPECT_EQ(m.slice, 1);
  // Nothing of the first file's cells is left over in the second read.
  ASSERT_TRUE(ReadShownCountMatrix(*b, 1, 0, cube, m));
  EXPECT_EQ(m.slice, 2);
  EXPECT_EQ(m.nonEmpty, 1);
  EXPECT_EQ(m.total, 5);
}

TEST(CountMatrixLoad, RefusesMoreThan512Classes) {
  kvtest::TempDir dir;
  onedimtest::writeResult(dir.path(), "BIG.RAI", 400, 513, {{}});
  onedimtest::writeResult(dir.path(), "MAX.RAI", 400, 512, {{{5, 1}}});
  auto big = OpenResult(dir / "BIG.RAI");
  auto max = OpenResult(dir / "MAX.RAI");
  CountCube cube;
  ShownCountMatrix m;
  EXPECT_FALSE(ReadShownCountMatrix(*big, 1, 0, cube, m));
  EXPECT_TRUE(m.cells.empty());
  EXPECT_TRUE(ReadShownCountMatrix(*max, 1, 0, cube, m));
  EXPECT_EQ(m.cells.size(), 513u * 513u);
}

TEST(OneDimCurves, TimeAtLevelDamageSplitsBySignOfTheClassEdge) {
  kvtest::TempDir dir;
  // Classes of 50 over -100..100: class 1 ends at -50, class 4 at 100.
  onedimtest::writeResult(dir.path(), "V.RAI", 501, 4, {{{1, 200}, {4, 100}}});
  auto f = OpenResult(dir / "V.RAI");
  CountCube cube;
  ShownCountMatrix m;
  ASSERT_TRUE(ReadShownCountMatrix(*f, 1, 0, cube, m));
  OneDimSettings s;
  s.display = kShowTimeAtLevel;
  s.params.LC = 1e6;
  s.params.ELim = 10;
  s.params.k = 5;
  const OneDimCurve c = DeriveOneDimCurve(kShowTimeAtLevel, s, m, *f, 1, 1, 1);
  EXPECT_DOUBLE_EQ(c.values[1], 2.0);  // 200 samples at 100 Hz
  EXPECT_DOUBLE_EQ(c.values[4], 1.0);
  const std::vector<CMainDamageParams> list{s.params};
  const double neg = 2.0 * CalcCycleDamage(50, -50, 1, 2, list);
  const double pos = 1.0 * CalcCycleDamage(100, -100, 1, 2, list);
  EXPECT_DOUBLE_EQ(c.damageNeg, neg);
  EXPECT_DOUBLE_EQ(c.damagePos, pos);
  EXPECT_DOUBLE_EQ(c.damage, neg + pos);
  // Seconds keep their fraction on the value axis.
  EXPECT_DOUBLE_EQ(c.valueAxisMax, 2.0 * 1.03);
}

}  // namespace
