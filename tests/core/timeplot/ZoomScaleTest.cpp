// The plot overview without its window: the client mapping, the series built from files,
// loaded curves and spectra against brute-force references, the title and the mouse actions.
#include <gtest/gtest.h>

#include <cmath>

#include "../processing/ProcessingFixture.h"
#include "../plots/PlotFakes.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/timeplot/ZoomScale.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

long long Round(double x) { return static_cast<long long>(x + 0.5); }

CZoomScale Scale(int w, int h, double mx, double mn, int points, int bands, int band, double full) {
  CZoomScale s;
  s.width = w;
  s.height = h;
  s.maximum = mx;
  s.minimum = mn;
  s.points = points;
  s.bands = bands;
  s.band = band;
  s.fullLength = full;
  s.Layout();
  return s;
}

TEST(ZoomScale, LayoutAndMapping) {
  // 310 x 210: 300 x 200 usable, two bands of 100 pixels.
  const CZoomScale s = Scale(310, 210, 4.0, -1.0, 4096, 2, 1, 100001);
  EXPECT_EQ(s.top, 110);
  EXPECT_EQ(s.bottom, 200);
  EXPECT_DOUBLE_EQ(s.scale, 90.0 / 5.0);
  EXPECT_EQ(s.zeroY, 110 + Round(18.0 * 4.0));
  EXPECT_DOUBLE_EQ(s.pointsPerPixel, 4096.0 / 300.0);
  EXPECT_EQ(s.ValueToPoint(0, 4.0), std::make_pair(5, 110));
  EXPECT_EQ(s.ValueToPoint(4096, -1.0), std::make_pair(305, 200));
  // Outside the series and the band: limited to both.
  EXPECT_EQ(s.ValueToPoint(-7, 100.0), std::make_pair(5, 110));
  EXPECT_EQ(s.ValueToPoint(99999, -100.0), std::make_pair(305, 200));

  // A constant series is widened by 1 each way, so it sits in the middle of its band.
  const CZoomScale c = Scale(310, 210, 3.0, 3.0, 4096, 1, 0, 10);
  EXPECT_EQ(c.maximum, 4.0);
  EXPECT_EQ(c.minimum, 2.0);
  EXPECT_EQ(c.ValueToPoint(10, 3.0).second, (c.top + c.bottom + 1) / 2);

  struct Range {
    std::uint64_t first, last;
    CZoomScale::Rect want;
  };
  for (const Range& r : {Range{5, 5, {}}, Range{9, 3, {}}, Range{1, 100001, {5, 0, 304, 210}},
                         Range{1001, 2001, {7, 0, 10, 210}}, Range{50001, 50002, {154, 0, 155, 210}}}) {
    SCOPED_TRACE(r.first);
    EXPECT_EQ(s.RangeToRect(r.first, r.last), r.want);
  }
  struct Pixel {
    int x;
    std::uint64_t index;
  };
  // The right margin's first pixel would name the sample after the last one: kept on the last.
  for (const Pixel& p : {Pixel{0, 1}, Pixel{4, 1}, Pixel{5, 1}, Pixel{155, 50001}, Pixel{305, 100001},
                         Pixel{306, 100001}, Pixel{309, 100001}}) {
    SCOPED_TRACE(p.x);
    EXPECT_EQ(s.PixelToIndex(p.x), p.index);
  }
}

// A client smaller than its margins is laid out as 11 x 11 pixels: every value stays finite
// and inside the client.
TEST(ZoomScale, TinyClientsStayFinite) {
  for (auto [w, h] : {std::pair{0, 0}, std::pair{3, 200}, std::pair{300, 10}, std::pair{10, 10}}) {
    SCOPED_TRACE(w * 1000 + h);
    const CZoomScale s = Scale(w, h, 2.0, -2.0, 4096, 3, 2, 5000);
    EXPECT_TRUE(std::isfinite(s.scale));
    EXPECT_TRUE(std::isfinite(s.pointsPerPixel));
    EXPECT_GE(s.bottom, s.top);
    const auto p = s.ValueToPoint(4096, 0.0);
    EXPECT_LE(p.first, std::max(w, 11) - 5);
    EXPECT_GE(s.PixelToIndex(3), 1u);
    EXPECT_LE(s.PixelToIndex(100), 5000u);
  }
}

struct ZoomFiles : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  CTPlotDoc doc{&profile};

  plottest::PlotFile* Add(std::unique_ptr<plottest::PlotFile> f) {
    plottest::PlotFile* raw = f.get();
    doc.AddOpenFile(std::move(f));
    std::vector<std::string> names = doc.m_fileNames;
    names.push_back("mem" + std::to_string(names.size()));
    doc.SetFileNames(names);
    return raw;
  }
};

// The reference: slots from the formulas, the largest and smallest value of each pair's
// stretch, a file shorter than the longest stopping at its last sample.
std::vector<double> ExpectedSlots(const std::vector<double>& v, double rate, double longest, int* filled) {
  const double n = static_cast<double>(v.size());
  const double step = (n / 4096) / ((n / rate) / longest);
  std::vector<double> out(4096, 0.0);
  *filled = 0;
  if (v.size() > 4096) {
    for (int t = 0; t < 4096; t += 2) {
      const long long start = Round(t * step) + 1;
      const long long end = std::min<long long>(Round((t + 1) * step) + 1, static_cast<long long>(v.size()));
      if (start > static_cast<long long>(v.size())) break;
      double hi = v[start - 1], lo = v[start - 1];
      for (long long k = start; k <= end; ++k) hi = std::max(hi, v[k - 1]), lo = std::min(lo, v[k - 1]);
      out[t] = static_cast<float>(hi);
      out[t + 1] = static_cast<float>(lo);
      *filled = t + 2;
    }
  } else {
    for (int k = 0; k < 4096; ++k) {
      const long long i = Round(k * step) + 1;
      if (i > static_cast<long long>(v.size())) break;
      out[k] = v[i - 1];
      *filled = k + 1;
    }
  }
  return out;
}

TEST_F(ZoomFiles, SeriesFromFilesTakeTheRightPathPerLength) {
  // 4096 samples go sample by sample, 4097 by extreme pairs; a second file half as long at
  // the same rate fills only the first half of its slots and is never read past its end.
  for (std::uint64_t n : {4096ull, 4097ull, 20000ull}) {
    SCOPED_TRACE(n);
    CTPlotDoc d(&profile);
    const auto value = [](int c, std::uint64_t k) { return std::sin(k * 0.013 * c) * 100 + (k % 7); };
    std::vector<double> v1(n), v2(n / 2);
    for (std::uint64_t k = 0; k < n; ++k) v1[k] = value(2, k);
    for (std::uint64_t k = 0; k < n / 2; ++k) v2[k] = value(1, k);
    d.AddOpenFile(plottest::MakeFile(2, n, 50.0, value));
    auto shortFile = plottest::MakeFile(1, n / 2, 50.0, value);
    plottest::PlotFile* shortRaw = shortFile.get();
    d.AddOpenFile(std::move(shortFile));
    d.SetFileNames({"a", "b"});
    d.AddFileChannel(1, 2);
    d.AddFileChannel(2, 1);
    d.m_curveColours = {0x0000FF, 0x00FF00};
    CZoomModel m;
    ASSERT_TRUE(m.BuildFromFiles(d));
    ASSERT_EQ(m.m_series.size(), 2u);
    EXPECT_EQ(m.m_points, 4096);
    EXPECT_EQ(m.m_fullLength, static_cast<double>(n));
    const double longest = n / 50.0;
    int filled = 0;
    const auto want1 = ExpectedSlots(v1, 50.0, longest, &filled);
    EXPECT_EQ(m.m_series[0].count, filled);
    EXPECT_EQ(m.m_series[0].values, want1);
    const auto want2 = ExpectedSlots(v2, 50.0, longest, &filled);
    EXPECT_EQ(m.m_series[1].count, filled);
    EXPECT_LE(filled, 2050);
    EXPECT_EQ(m.m_series[1].values, want2);
    EXPECT_LE(shortRaw->highestIndex, n / 2);
    EXPECT_EQ(m.m_series[0].maximum, *std::max_element(want1.begin(), want1.begin() + m.m_series[0].count));
    EXPECT_EQ(m.m_series[1].colour, 0x00FF00u);
  }
}

// An RPC file read by the workers gives the slots of the reference, whether its samples are
// floats (scanned as the floats) or 16-bit values (scanned as their physical doubles).
TEST_F(ZoomFiles, ConcurrentReadsGiveTheReferenceSlots) {
  for (const int dataType : {2, 1}) {
    SCOPED_TRACE(dataType);
    const std::string name = "big" + std::to_string(dataType) + ".rsp";
    proctest::SignalSpec spec;
    spec.code = FT_RPC;
    spec.channels = 3;
    spec.samples = 150000;
    spec.range = 1000;
    spec.dataType = dataType;
    proctest::writeSignal(dir.path(), name, spec, [](std::uint64_t s, int c) {
      return static_cast<double>((s * 7919u * static_cast<std::uint64_t>(c)) % 1999) * 0.25 - 200.0;
    });
    CTPlotDoc d(&profile);
    d.SetFileNames({(dir / name).string()});
    d.AddFileChannel(1, 3);
    d.AddFileChannel(1, 1);
    ASSERT_TRUE(d.OpenInputFiles());
    CZoomModel m;
    ASSERT_TRUE(m.BuildFromFiles(d));
    for (int i = 0; i < 2; ++i) {
      const auto v = proctest::channel(dir / name, i == 0 ? 3 : 1);
      int filled = 0;
      EXPECT_EQ(m.m_series[i].values, ExpectedSlots(v, 100.0, v.size() / 100.0, &filled));
      EXPECT_EQ(m.m_series[i].count, 4096);
    }
    // Nothing changed: no rebuild. Another curve set: rebuilt.
    EXPECT_FALSE(m.BuildFromFiles(d));
    d.AddFileChannel(1, 2);
    EXPECT_TRUE(m.BuildFromFiles(d));
    EXPECT_EQ(m.m_series.size(), 3u);
  }
}

TEST_F(ZoomFiles, SeriesFromLoadedCurves) {
  Add(plottest::MakeFile(1, 3000, 100.0, [](int, std::uint64_t k) { return static_cast<double>(k); }));
  Add(plottest::MakeFile(1, 1500, 50.0, [](int, std::uint64_t k) { return -static_cast<double>(k); }));
  doc.AddFileChannel(1, 1);
  doc.AddFileChannel(2, 1);
  ASSERT_TRUE(doc.LoadChannels(0, 1e9));
  ASSERT_TRUE(doc.m_zoomFromCurves);
  CZoomModel m;
  m.BuildFromCurves(doc);
  const auto& p0 = doc.m_plots[0]->m_points;
  const auto& p1 = doc.m_plots[1]->m_points;
  ASSERT_EQ(m.m_points, static_cast<int>(p0.size()));
  const double rho = doc.m_plotInfos[1]->m_rateRatio;
  ASSERT_EQ(rho, 0.5);
  for (int j = 0; j < m.m_points; j += 97) {
    EXPECT_EQ(m.m_series[0].values[j], p0[j]->value);
    const auto k = static_cast<std::size_t>(Round(rho * j));
    EXPECT_EQ(m.m_series[1].values[j], k < p1.size() ? p1[k]->value : 0.0) << j;
  }
  EXPECT_EQ(m.m_series[0].maximum, doc.m_plotInfos[0]->m_max);
  EXPECT_EQ(m.m_series[1].minimum, doc.m_plotInfos[1]->m_min);
}

TEST(ZoomModel, SeriesFromSpectra) {
  // Two curves: the first of 2048 lines at 0.5 Hz (two lines per slot), the second of 1024
  // lines at 1 Hz over the same span (one line per slot).
  ZoomSpectrum a{2048, 0.5, std::vector<float>(2048), std::vector<float>(2048)};
  ZoomSpectrum b{1024, 1.0, std::vector<float>(1024), std::vector<float>(1024)};
  for (int k = 0; k < 2048; ++k) a.re[k] = static_cast<float>(k % 5), a.im[k] = static_cast<float>(k % 3) - 1;
  for (int k = 0; k < 1024; ++k) b.re[k] = -1.0f, b.im[k] = static_cast<float>(k);
  CZoomModel m;
  ASSERT_TRUE(m.BuildFromSpectra({a, b}, true, true, false, false, false, false));
  ASSERT_EQ(m.m_series.size(), 4u);  // per curve: amplitude, phase
  EXPECT_EQ(m.m_curves, 2);
  EXPECT_EQ(m.m_points, 1024);
  EXPECT_EQ(m.m_fullLength, 2048.0);
  for (int p = 0; p < 1024; p += 2) {
    const double x0 = std::hypot(double{a.re[2 * p]}, double{a.im[2 * p]});
    const double x1 = std::hypot(double{a.re[2 * p + 1]}, double{a.im[2 * p + 1]});
    ASSERT_DOUBLE_EQ(m.m_series[0].values[p], std::max(x0, x1)) << p;
    ASSERT_DOUBLE_EQ(m.m_series[0].values[p + 1], std::min(x0, x1)) << p;
    ASSERT_DOUBLE_EQ(m.m_series[2].values[p], std::hypot(-1.0, static_cast<double>(p))) << p;
  }
  EXPECT_EQ(m.m_series[1].maximum, 180.0);
  EXPECT_EQ(m.m_series[3].minimum, -180.0);
  // Bands: the second curve is drawn in the first curve's bands on their scale.
  EXPECT_EQ(m.ScaleOf(2, 310, 210).band, 0);
  EXPECT_EQ(m.ScaleOf(3, 310, 210).top, m.ScaleOf(1, 310, 210).top);
  EXPECT_FALSE(m.ZeroLine(2, 310, 210).has_value());
  // Already built: nothing to do until the owner asks again.
  EXPECT_FALSE(m.BuildFromSpectra({a, b}, true, true, false, false, false, false));
}

TEST(ZoomModel, TitleAndHighlight) {
  CZoomModel m;
  m.m_fullLength = 100001;
  struct Case {
    std::uint64_t first, last;
    bool log;
    const char* title;
    int zoomed;
  };
  for (const Case& c : {Case{1, 100001, false, "Zoom (1.0x)", 0}, Case{1001, 2001, false, "Zoom (100.0x)", 1},
                        Case{2001, 1001, false, "Zoom (100.0x)", 1}, Case{7, 7, false, "Zoom", 0},
                        Case{1001, 2001, true, "Zoom", 0}, Case{~0ull, 5, false, "Zoom", 0}}) {
    SCOPED_TRACE(c.title);
    m.m_zoomed = 0;
    m.m_logarithmic = c.log;
    m.SetRange(c.first, c.last);
    CZoomScale::Rect r{1, 1, 2, 2};
    EXPECT_EQ(m.Title(310, 210, &r), c.title);
    EXPECT_EQ(m.m_zoomed, c.zoomed);
    EXPECT_EQ(r.empty(), c.zoomed == 0);
  }
  m.SetRange(9, ~0ull);
  EXPECT_EQ(m.RangeFirst(), ~0ull);
  EXPECT_EQ(m.RangeLast(), ~0ull);
}

TEST(ZoomModel, MouseActions) {
  CZoomModel m;
  m.m_fullLength = 100001;
  struct Case {
    std::uint64_t first, last;
    int left, right;  // the drag's pixels; right <= left + 1 is a click
    ZoomAction::Kind kind;
    std::uint64_t wantFirst, wantLast;
  };
  const Case cases[] = {
      {1, 100001, 100, 100, ZoomAction::Beep, 0, 0},            // whole data: a click cannot move
      {1, 100001, 50, 150, ZoomAction::Reload, 15001, 48334},   // a drag picks its range
      {1, 100001, 100, 101, ZoomAction::Beep, 0, 0},            // two pixels wide: still a click
      {40001, 50001, 155, 155, ZoomAction::Reload, 45001, 55001},  // recentred on the click
      {40001, 50001, 6, 6, ZoomAction::Reload, 1, 10001},          // near the left edge
      {40001, 50001, 304, 304, ZoomAction::Reload, 90001, 100001}, // near the right edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left * 1000 + c.first);
    m.SetRange(c.first, c.last);
    const ZoomAction a = m.Release(c.left, c.right, 310, 210);
    EXPECT_EQ(a.kind, c.kind);
    if (c.kind == ZoomAction::Reload) {
      EXPECT_EQ(a.first, c.wantFirst);
      EXPECT_EQ(a.last, c.wantLast);
    }
  }
  m.SetRange(1, 100001);
  EXPECT_EQ(m.RightClick().kind, ZoomAction::Beep);
  m.SetRange(3, 100001);
  const ZoomAction back = m.RightClick();
  EXPECT_EQ(back.kind, ZoomAction::Reload);
  EXPECT_EQ(back.first, 1u);
  EXPECT_EQ(back.last, 100001u);
}

TEST(ZoomModel, PolylineTakesBothExtremesOfEveryColumn) {
  // 40 slots on 30 usable pixels of one band: per column the largest, then the smallest.
  CZoomModel m;
  m.m_points = 40;
  m.m_fullLength = 40;
  ZoomSeries s;
  for (int k = 0; k < 40; ++k) s.values.push_back(k % 2 ? -1.0 : 1.0);
  s.count = 40;
  s.maximum = 1;
  s.minimum = -1;
  m.m_series = {s};
  const CZoomScale sc = m.ScaleOf(0, 40, 110);
  const auto line = m.SeriesPolyline(0, 40, 110);
  ASSERT_GE(line.size(), 3u);
  EXPECT_EQ(line[0], sc.ValueToPoint(0, 1.0));
  for (std::size_t k = 1; k + 1 < line.size(); k += 2) {
    EXPECT_EQ(line[k].first, line[k + 1].first);
    EXPECT_LE(line[k].second, line[k + 1].second);  // the largest lies higher
  }
  EXPECT_GE(line.back().first, 34);  // the walk reaches the last column
  EXPECT_LE(line.back().first, 35);
  // The zero line of the band across its width.
  const auto zero = m.ZeroLine(0, 40, 110);
  ASSERT_TRUE(zero.has_value());
  EXPECT_EQ(zero->first, std::make_pair(5, sc.zeroY));
  EXPECT_EQ(zero->second.first, 35);
}

}  // namespace
