/*
 * Drives CTPlotDoc and the curve helpers with in-memory files and hand-filled records, so each
 * expected number can be worked out on paper. The records in m_plotInfos hold ranges and scales
 * per curve, and the layout mode decides which of them a range query reads. On top of that come
 * the conversions between sheet positions, samples and values, which also need the sheet margins
 * and an open file. The remaining tests cover thinning of long curves, the approximation
 * polynomial, phase and amplitude ratio, and what the document does on opening and at its end.
 */
#include "core/timeplot/TPlotDoc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../plots/PlotFakes.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

using plottest::ConstantFile;
using plottest::MakeFile;

// Member order matters: doc receives the address of profile, and members are destroyed in reverse,
// so the document goes before the profile and the profile before its folder.
struct TPlotFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  CTPlotDoc doc{&profile};

  // The returned reference points at the record on the heap, so it stays valid when further
  // records make the vector grow. Clearing m_plotInfos ends it.
  CPlotInformation& AddRecord(double xMin, double xMax, double min, double max) {
    auto r = std::make_unique<CPlotInformation>();
    r->m_xMin = xMin;
    r->m_xMax = xMax;
    r->m_min = min;
    r->m_max = max;
    doc.m_plotInfos.push_back(std::move(r));
    return *doc.m_plotInfos.back();
  }
};

using TPlotRangesTest = TPlotFixture;

// The time limits come from m_min and m_max of the even records, as the x limits are all 0 here: 5
// and 9 give 9, -1 and -3 give -3. The odd records serve every curve alike, hence -20 for curve 3.
TEST_F(TPlotRangesTest, PairsLayoutTakesEvenRecordsForTimeAndOddForValues) {
  doc.m_layoutMode = kLayoutPairs;
  AddRecord(0, 0, -1, 5);   // x0
  AddRecord(0, 0, -20, 7);  // y0
  AddRecord(0, 0, -3, 9);   // x1
  AddRecord(0, 0, -2, 4);   // y1
  EXPECT_EQ(doc.GetTimeMax(0), 9);
  EXPECT_EQ(doc.GetTimeMin(0), -3);
  EXPECT_EQ(doc.GetValueMax(0), 7);
  EXPECT_EQ(doc.GetValueMin(3), -20);
}

TEST_F(TPlotRangesTest, StripPerPositionSharesRecordsAcrossFiles) {
  doc.m_layoutMode = kLayoutStripPerPosition;
  doc.SetFileNames({"a.RMS", "b.RMS"});
  for (int f = 1; f <= 2; ++f)
    for (int c = 1; c <= 3; ++c) doc.AddFileChannel(f, c);
  // Record r spans -r to 10r, so a result reveals which record supplied it: 40 is record 4, and 30
  // for curve 0 is record 3, its partner in strip 0.
  for (int r = 0; r < 6; ++r) AddRecord(0, 0, -r, r * 10);
  // 3 strips per file; curve 4 sits in strip 1 with curve 1: records 1 and 4.
  EXPECT_EQ(doc.GetValueMax(4), 40);
  EXPECT_EQ(doc.GetValueMin(4), -4);
  EXPECT_EQ(doc.GetValueMax(0), 30);
  // The six records are still there, but without file names the query answers 0.
  doc.SetFileNames({});
  EXPECT_EQ(doc.GetValueMax(4), 0);
}

TEST_F(TPlotRangesTest, TimeRangeOverAllRecordsAndXYLayout) {
  AddRecord(1, 5, -1, 1);
  AddRecord(0.5, 8, -2, 2);
  EXPECT_EQ(doc.GetTimeMax(0), 8);
  EXPECT_EQ(doc.GetTimeMin(0), 0.5);
  EXPECT_EQ(doc.GetTimeRange(1), 7.5);
  EXPECT_EQ(doc.GetValueMax(1), 2);  // one strip per curve
  // In XY the same call reads other fields: the time limit is now m_max of record 0, which is 1,
  // and the value limit is m_max of record 1, which is 2.
  doc.m_layoutMode = kLayoutXY;
  EXPECT_EQ(doc.GetTimeMax(0), 1);
  EXPECT_EQ(doc.GetValueMax(0), 2);
  doc.m_plotInfos.clear();
  // Empty records are an error in XY but give a plain 0 in layout 0, so a caller has to be ready
  // for both.
  EXPECT_THROW(doc.GetTimeMax(0), std::invalid_argument);
  doc.m_layoutMode = 0;
  EXPECT_EQ(doc.GetTimeMax(0), 0);
}

struct TPlotMappingTest : TPlotFixture {
  // The numbers fit together: 100 samples per second match the step of 0.01, and 10 seconds at
  // 1000 units per second fill the plot width of 10000. Changing one of them means recalculating
  // the expectations of the tests below.
  void SetUp() override {
    doc.AddOpenFile(ConstantFile(2, 1000, 100.0));
    doc.SetFileNames({"a.RMS"});
    doc.AddFileChannel(1, 1);
    doc.AddFileChannel(1, 2);
    for (int k = 0; k < 2; ++k) {
      CPlotInformation& r = AddRecord(2.0, 12.0, -10, 10);
      r.m_xScale = 1000;  // sheet units per second
      r.m_yScale = 50;
      r.m_sampleStep = 0.01;
      r.m_sampleFactor = 2;
    }
    doc.m_sheet.Left() = 1500;
    doc.m_sheet.Top() = 3000;
    doc.m_sheet.PlotWidth() = 10000;
    doc.m_sheet.PlotHeight() = 8000;
    // A device coordinate times 10 is a sheet coordinate, so device x 350 lies at sheet x 3500.
    doc.m_sheet.XScale() = 10;
    doc.m_sheet.YScale() = 10;
  }
};

TEST_F(TPlotMappingTest, ValueToPointMeasuresFromTheRangeMinimum) {
  const SheetPoint p = doc.ValueToPoint(3.5, 4.0, 1);
  EXPECT_EQ(p.x, 1500);          // (3.5 - 2) s * 1000
  EXPECT_EQ(p.y, 700);           // (4 - -10) * 50
  // The conversion has a side effect: it leaves the curve's file as the current one.
  EXPECT_EQ(doc.m_currentFile, doc.GetOpenFile(0));
  doc.m_plotInfos[1]->m_yScale = 1e12;
  // 14 times 1e12 does not fit an int, so the coordinate stops at the largest one instead of
  // wrapping.
  EXPECT_EQ(doc.ValueToPoint(3.5, 4.0, 1).y, 2147483647);
}

TEST_F(TPlotMappingTest, XToSampleStaysInsideThePlotArea) {
  const CPlotInformation& r = *doc.m_plotInfos[0];
  EXPECT_EQ(doc.XToSample(0, r, 1), 0u);      // left of the plot area
  EXPECT_EQ(doc.XToSample(350, r, 1), 200u);  // 3500 - 1500 = 2000 units = 2 s = 200 steps
  // Device 5000 is sheet 50000, far beyond the right edge at 11500. The limit leaves 10000 units,
  // which are 10 seconds or 1000 steps.
  EXPECT_EQ(doc.XToSample(5000, r, 1), 1000u);  // limited to the right edge
  EXPECT_EQ(doc.XToSample(350, r, 0), 200u);  // half a step times the factor 2
  CPlotInformation unloaded;
  EXPECT_EQ(doc.XToSample(350, unloaded, 1), 0u);
}

// With two curves in layout 0 each strip gets 4000 of the 8000 units, so the second starts at
// 7000. The value origin sits 600 above a strip's lower edge: 3000 + 8000 - 600 = 10400. The
// one-strip layouts give every curve the full height.
TEST_F(TPlotMappingTest, StripsByLayout) {
  const struct {
    std::uint32_t mode;
    int curve;
    SheetPoint axis, top;
    int bottom;
  } cases[] = {
      {0, 0, {-1500, 3000 + 4000 - 600}, {-1500, 3000}, 600 - 4000},
      {0, 1, {-1500, 3000 + 8000 - 600}, {-1500, 7000}, 600 - 4000},
      {kLayoutOneStrip, 1, {-1500, 3000 + 8000 - 600}, {-1500, 3000}, 600 - 8000},
      {kLayoutShiftedStrip, 1, {-1500, 10400}, {3000 - 3000 - 1500, 3000}, 600 - 8000},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " curve " << k.curve);
    doc.m_layoutMode = k.mode;
    EXPECT_EQ(doc.GetStripOrigin(k.curve, 1), k.axis);
    EXPECT_EQ(doc.GetStripOrigin(k.curve, 0), k.top);
    EXPECT_EQ(doc.GetStripRect(), (StripRect{0, -600, 10000, k.bottom}));
  }
}

TEST_F(TPlotMappingTest, PointToValueInverts) {
  doc.m_layoutMode = 2;
  const SheetPoint o = doc.GetStripOrigin(0, 1);
  // A device y that lies 500 sheet units above the strip's value origin.
  const int b = (o.y - 500) / 10;
  const auto [time, value] = doc.PointToValue(350, b, 0);
  EXPECT_FLOAT_EQ(static_cast<float>(value), 500.0f / 50 - 10);
  // The first result is a position in sample steps, not seconds: the same 200 that XToSample gives
  // for device x 350.
  EXPECT_EQ(time, 200);
  doc.m_layoutMode = 0x40;
  EXPECT_EQ(doc.PointToValue(350, b, 0), (std::pair<double, double>{0, 0}));
}

// Positions count from 1. A start of 0.0006 s is 0.6 steps: without the flag it is cut to 0 and
// gives sample 1, with it the result is sample 2. An end of 9 s lies past the data and is limited
// to sample 500.
TEST_F(TPlotMappingTest, SamplePositionsOfTheLoadedRange) {
  CTPlotDoc d(&profile);
  d.AddOpenFile(ConstantFile(1, 500, 1000.0));
  d.AddFileChannel(1, 1);
  const struct {
    double start, end;
    std::uint64_t first, firstFlag, last;
  } cases[] = {{0, 0.2, 1, 1, 201}, {0.0006, 0.2006, 1, 2, 201}, {0.1, 9.0, 101, 101, 500}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.start);
    d.m_startTime = k.start;
    d.m_endTime = k.end;
    EXPECT_EQ(d.GetFirstSample(0, false), k.first);
    EXPECT_EQ(d.GetFirstSample(0, true), k.firstFlag);
    EXPECT_EQ(d.GetLastSample(0, false), k.last);
  }
  EXPECT_EQ(d.GetMaxSampleCount(), 500u);
  EXPECT_DOUBLE_EQ(d.GetSmallestSampleStep(), 0.001);
  CTPlotDoc empty(&profile);
  EXPECT_EQ(empty.GetSmallestSampleStep(), 0.0);
}

// The pair -1 and 0 stands for no point; an empty entry, a position past the end and a negative
// index all answer with it.
TEST(PlotCurve, PointsAndValueAtTime) {
  CPlot plot;
  plot.m_points = {CPlot::Point{0.0f, 1.0f}, std::nullopt, CPlot::Point{0.2f, 3.0f}};
  EXPECT_EQ(plot.GetPoint(0), (std::pair<double, double>{0.0, 1.0}));
  EXPECT_EQ(plot.GetPoint(1), (std::pair<double, double>{-1.0, 0.0}));
  EXPECT_EQ(plot.GetPoint(3), (std::pair<double, double>{-1.0, 0.0}));
  EXPECT_EQ(plot.GetPointByIndex(-1), (std::pair<double, double>{-1.0, 0.0}));
  plot.SetValueAtTime(0.1, 7.0);  // the empty entry counts as -1: the next point takes it
  EXPECT_EQ(plot.GetPoint(2).second, 7.0);
  // No point lies at or after 5.0, so the call changes nothing.
  plot.SetValueAtTime(5.0, 9.0);
  EXPECT_EQ(plot.GetPoint(2).second, 7.0);
}

// At 500 columns each one covers 400 samples. Keeping at most two points per column bounds the
// result at 1000 and still lets a spike one sample wide survive.
TEST(PlotCurve, LongRangesKeepEveryPeakOfAColumn) {
  // 200000 samples of a slow sine with single spikes.
  auto file = MakeFile(1, 200000, 1000.0, [](int, std::uint64_t k) {
    if (k == 123457) return 900.0;
    if (k == 54321) return -800.0;
    return 100 * std::sin(k * 1e-4);
  });
  CPlot plot;
  LoadCurveRange(*file, 1, 1, 200000, 500, plot);
  EXPECT_LE(plot.m_points.size(), 1000u);
  EXPECT_GE(plot.m_points.size(), 500u);
  float hi = -1e9f, lo = 1e9f;
  float previous = -1;
  for (const auto& p : plot.m_points) {
    hi = std::max(hi, p->value);
    lo = std::min(lo, p->value);
    EXPECT_GE(p->time, previous);  // in the order they occur
    previous = p->time;
    if (p->value == 900.0f) {
      EXPECT_FLOAT_EQ(p->time, 123457 / 1000.0f);
    }
  }
  EXPECT_EQ(hi, 900.0f);
  EXPECT_EQ(lo, -800.0f);
  CPlot shortPlot;
  // The range is 1-based and includes both ends: 11 to 20 are ten samples, few enough to be kept
  // one by one, and sample 11 lies at 10/1000 s.
  LoadCurveRange(*file, 1, 11, 20, 500, shortPlot);
  ASSERT_EQ(shortPlot.m_points.size(), 10u);
  EXPECT_FLOAT_EQ(shortPlot.m_points[0]->time, 0.010f);
}

// The coefficients are stored in ascending powers. Horner's scheme gives an independent reference,
// and the tolerance grows with the result because its rounding error does.
TEST_F(TPlotFixture, ApproximationIsThePolynomial) {
  const double c[10] = {1.5, -2, 0.25, 3, -0.5, 0.125, 1e-3, -2e-3, 5e-4, -1e-4};
  std::copy(c, c + 10, doc.m_approximation[7]);
  for (double x : {-2.0, -0.3, 0.0, 1.0, 2.5}) {
    double horner = 0;
    for (int k = 9; k >= 0; --k) horner = horner * x + c[k];
    EXPECT_NEAR(doc.EvalApproximation(x, 7), horner, 1e-12 * std::max(1.0, std::fabs(horner)));
  }
  // Row 8 was never filled and evaluates to 0; after DeleteContents row 7 does too.
  EXPECT_EQ(doc.EvalApproximation(2.0, 8), 0.0);
  doc.DeleteContents();
  EXPECT_EQ(doc.EvalApproximation(2.0, 7), 0.0);
}

TEST(PhaseAndRatio, TwoSinesOfOneFrequency) {
  const double w = 2 * M_PI / 200.0;  // 200 samples per period
  for (double phi : {0.3, -0.7, 1.2}) {
    SCOPED_TRACE(phi);
    auto f1 = MakeFile(1, 2001, 1000.0, [&](int, std::uint64_t k) { return 2.0 * std::sin(w * k); });
    auto f2 = MakeFile(2, 2001, 1000.0,
                       [&](int c, std::uint64_t k) { return c == 2 ? 5.0 * std::sin(w * k + phi) : 0.0; });
    kvtest::TempDir dir;
    kv::Profile profile(dir / "p.ini");
    CTPlotDoc doc(&profile);
    const PhaseAndRatio r = doc.ComputePhaseAndRatio(1, 2001, *f1, 1, *f2, 2);
    ASSERT_TRUE(r.valid);
    EXPECT_NEAR(r.ratio, 2.5, 1e-3);
    // The phase is reported in degrees without its sign: -0.7 rad gives about 40.1. One sample is
    // 1.8 degrees, so the 0.3 allowed demands crossings located between samples.
    EXPECT_NEAR(r.phase, std::fabs(phi) * 180 / M_PI, 0.3);
    // The fake files note the highest sample requested, which shows that looking at a following
    // neighbour never runs past the end.
    EXPECT_LE(f1->highestIndex, 2001u);
    EXPECT_LE(f2->highestIndex, 2001u);
  }
}

TEST(PhaseAndRatio, FlatSignalsGiveNoNumberThatIsNotOne) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  CTPlotDoc doc(&profile);
  auto flat = ConstantFile(1, 100);
  auto other = MakeFile(1, 100, 1.0, [](int, std::uint64_t k) { return std::sin(k * 0.3); });
  EXPECT_FALSE(doc.ComputePhaseAndRatio(1, 100, *flat, 1, *other, 1).valid);
  // A reference resting on its mean between swings: equal neighbours at the level.
  auto steps = MakeFile(1, 40, 1.0, [](int, std::uint64_t k) { return k % 10 < 5 ? 0.0 : (k % 20 < 10 ? 1.0 : -1.0); });
  const PhaseAndRatio r = doc.ComputePhaseAndRatio(1, 40, *steps, 1, *other, 1);
  EXPECT_TRUE(std::isfinite(r.ratio));
  EXPECT_TRUE(std::isfinite(r.phase));
  EXPECT_LE(steps->highestIndex, 40u);
}

TEST_F(TPlotFixture, AddFileChannelsAndLifeCycle) {
  std::vector<unsigned> none;
  // An empty list still adds one curve, for channel 1. A curve entry keeps the channel in the high
  // word and the file in the low word, so 0x00040001 is channel 4 of file 1.
  EXPECT_EQ(doc.AddFileChannels(2, none), 1);
  EXPECT_EQ(doc.m_curves.at(0), 0x00010002u);
  std::vector<unsigned> two{3, 4};
  EXPECT_EQ(doc.AddFileChannels(1, two), 2);
  EXPECT_EQ(doc.m_curves.at(2), 0x00040001u);
  doc.m_value250 = 0;
  EXPECT_TRUE(doc.OnOpenDocument());
  EXPECT_EQ(doc.m_value250, 250);
  doc.m_refuseOpen = 1;
  EXPECT_FALSE(doc.OnOpenDocument());
}

TEST(TPlotDocEnd, TellsItsWindowsAndRecordsTheZoomWindow) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  int told = 0;
  {
    CTPlotDoc doc(&profile);
    doc.m_onClosed = [&] { ++told; };
    doc.AddOpenFile(ConstantFile(1));
    doc.CloseAllFiles();
    EXPECT_EQ(doc.GetOpenFileCount(), 0);
    EXPECT_EQ(doc.m_currentFile, nullptr);
  }
  // Closing the files and destroying the document together notify just once.
  EXPECT_EQ(told, 1);
  // The default 7 tells a stored 0 from a missing entry.
  EXPECT_EQ(profile.getInt("Last_used", "ShowZoomView", 7), 0);
}

}  // namespace
