// The chart's data model: ticks, legend texts, colours, the print area, series bookkeeping, the
// filling from a channel selection and the statistics of the box chart.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/TempDir.h"
#include "core/charts/Graph.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"

using kvchart::Rgb;

namespace {

// Keeps the order of the list and allows the same group twice, which the tests on counting need.
std::unique_ptr<CGraphSeries> SeriesOf(std::initializer_list<std::pair<int, double>> sets,
                                       std::string label = {}) {
  auto s = std::make_unique<CGraphSeries>();
  for (auto [g, v] : sets) s->SetData(g, v);
  s->SetLabel(label);
  return s;
}

}  // namespace

TEST(ChartModel, TickCountReachesTheMaximum) {
  struct Case {
    double lo, hi, step;
    int ticks;
  };
  // The count is rounded up so that the last tick reaches the maximum: 105 / 10 gives 11, and 1 /
  // 0.3 gives 4. An empty range or a step of 0 yields no ticks instead of a division by zero.
  for (const Case c : {Case{0, 100, 10, 10}, Case{0, 105, 10, 11}, Case{-300, 300, 50, 12},
                       Case{0, 1, 0.3, 4}, Case{5, 5, 1, 0}, Case{0, 10, 0, 0}}) {
    CGraph g(0);
    g.SetTickLimits(c.lo, c.hi, c.step);
    EXPECT_EQ(g.m_numTicks, c.ticks) << c.lo << " " << c.hi << " " << c.step;
    EXPECT_EQ(g.m_minTick, c.lo);
    EXPECT_EQ(g.m_maxTick, c.hi);
  }
}

TEST(ChartModel, LegendTextsAreTwentyThreeCharacters) {
  CGraph g(0);
  g.SetLegend(0, "abc");
  g.SetLegend(1, std::string(30, 'x') + "tail");
  EXPECT_TRUE(g.m_graphHasLegend);
  // The longest length is taken from the text as passed, 30 + 4 = 34, while the stored text is cut
  // or padded to 23. An index outside the entries gives an empty text.
  EXPECT_EQ(g.m_legendMaxText, 34);
  EXPECT_EQ(g.m_graphLegend.GetMaxTextLength(), 34);
  EXPECT_EQ(g.m_graphLegend.GetLegendText(0), "abc" + std::string(20, ' '));
  EXPECT_EQ(g.m_graphLegend.GetLegendText(1), std::string(23, 'x'));
  EXPECT_EQ(g.m_graphLegend.GetLegendText(2), "");
  EXPECT_EQ(g.m_graphLegend.GetLegendText(-1), "");

  // A chart of type 3 drops legend texts, so its legend flag stays unset as well.
  CGraph scatter(3);
  scatter.SetLegend(0, "ignored");
  EXPECT_FALSE(scatter.m_graphHasLegend);
  EXPECT_EQ(scatter.m_graphLegend.GetCount(), 0);
}

TEST(ChartModel, DefaultColoursAndGroupColours) {
  const kvchart::Colour expected[24] = {
      Rgb(255, 0, 0),     Rgb(0, 255, 0),     Rgb(0, 0, 255),     Rgb(255, 255, 0),
      Rgb(255, 153, 51),  Rgb(255, 51, 153),  Rgb(153, 0, 204),   Rgb(0, 255, 255),
      Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(199, 177, 255), Rgb(255, 226, 177),
      Rgb(142, 255, 255), Rgb(0, 192, 0),     Rgb(80, 50, 0),     Rgb(0, 192, 192),
      Rgb(0, 0, 192),     Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(255, 198, 107),
      Rgb(0, 0, 128),     Rgb(128, 0, 0),     Rgb(255, 143, 107), Rgb(225, 225, 225)};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(CGraph::m_defaultColors[i], expected[i]) << i;
  EXPECT_EQ(Rgb(1, 2, 3), 0x030201u);  // 0x00BBGGRR

  CGraph g(0);
  g.AddDataColor(0, Rgb(0, 192, 0));
  g.AddDataColor(7, Rgb(142, 255, 255));  // the stored group is not what is looked up
  // Colours are found by the order in which they were added: the second call passed group 7 but
  // fills place 1. A place without a colour gives 0, which is black.
  EXPECT_EQ(g.GroupColour(1), Rgb(142, 255, 255));
  EXPECT_EQ(g.GroupColour(2), 0u);
  EXPECT_EQ(g.GetDataColor(5), 0u);
}

TEST(ChartModel, PrintAreaIsFourInchesUnlessThePageEnds) {
  CGraph g(0);
  // The bottom is four times 1440 twips below the top, -720 - 5760 = -6480. A page limit higher
  // than that, such as -3000 below, takes its place.
  g.SetPrintArea(-720, -15120, 720, 10800, -720);
  EXPECT_EQ(g.m_printLeft, 720);
  EXPECT_EQ(g.m_printRight, 10800);
  EXPECT_EQ(g.m_printTop, -720);
  EXPECT_EQ(g.m_printBottom, -6480);
  g.SetPrintArea(-720, -3000, 720, 10800, -720);
  EXPECT_EQ(g.m_printBottom, -3000);
}

TEST(ChartModel, SeriesDataAndGroupCount) {
  CGraph g(0);
  auto s = SeriesOf({{0, 1.0}, {0, 2.0}});
  // Two data sets with the same group count as two, and GetData returns the first match. A group
  // that does not occur reads as 0.0, the same as a stored zero.
  EXPECT_EQ(s->GetDataCount(), 2);
  EXPECT_EQ(s->GetData(0), 1.0);
  EXPECT_EQ(s->GetData(5), 0.0);
  g.AddSeries(std::move(s));
  EXPECT_EQ(g.m_seriesSize, 2);

  auto empty = std::make_unique<CGraphSeries>();
  // Moving the unique_ptr hands over ownership without moving the series itself, so this plain
  // pointer still reaches it inside the graph.
  CGraphSeries* later = empty.get();
  g.AddSeries(std::move(empty));
  later->SetData(0, 1), later->SetData(1, 1), later->SetData(2, 1);
  EXPECT_EQ(g.m_seriesSize, 2);  // counted when added

  g.AddSeries(SeriesOf({{0, 1}}, "x"));
  g.RemoveSeries("x");
  // Three series were added and one removed by its label. Neither adding nor removing the shorter
  // one changes m_seriesSize, which stays at 2.
  EXPECT_EQ(g.SeriesCount(), 2);
  EXPECT_EQ(g.m_seriesSize, 2);
}

TEST(ChartModel, QuadrantIsFixedOnlyOnBarCharts) {
  struct Case {
    int type, quad;
    int expectQuad;
    bool expectManual;
  };
  // An unknown quadrant such as 7 falls back to 1 and leaves the choice automatic. On type 1 the
  // quadrant stays 1, yet the flag records that the caller has set it.
  for (const Case c : {Case{0, 3, 3, true}, Case{0, 4, 4, true}, Case{0, 7, 1, false},
                       Case{1, 3, 1, true}}) {
    CGraph g(c.type);
    g.SetGraphQuadType(c.quad);
    EXPECT_EQ(g.m_graphQuadType, c.expectQuad) << c.type << " " << c.quad;
    EXPECT_EQ(g.m_quadSetManually, c.expectManual) << c.type << " " << c.quad;
  }
}

TEST(ChartModel, SeriesFromTheChannelSelection) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "profile.ini");
  const std::vector<std::string> names = {"K1", "K2", "K3", "K4", "K5"};
  const std::vector<std::vector<double>> rows = {{1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}};
  const std::vector<std::string> labels = {"step 1", "step 2"};

  struct Case {
    const char* selection;
    std::vector<int> channels;
  };
  // Channel numbers count from 1 and are separated by blanks. An empty selection means channel 1,
  // and "1-3" is not expanded to a range but yields channel 1 as well.
  for (const Case& c : {Case{"", {1}}, Case{"1-3", {1}}, Case{"2 5", {2, 5}}}) {
    profile.writeString("Last_used", "Graph_plot", c.selection);
    CGraph g(0);
    ASSERT_TRUE(g.BuildSeriesFromChannels(labels, names, rows, 2, 5, profile)) << c.selection;
    ASSERT_EQ(g.SeriesCount(), 2);
    ASSERT_EQ(g.m_seriesArray.size(), 2u);
    EXPECT_EQ(g.m_seriesArray[1], g.m_graphSeries[1].get());
    EXPECT_EQ(g.m_seriesSize, static_cast<int>(c.channels.size()));
    EXPECT_EQ(g.m_graphSeries[1]->GetLabel(), "step 2");
    for (std::size_t j = 0; j < c.channels.size(); ++j) {
      const int ch = c.channels[j];
      // Groups number the chosen channels from 0: with "2 5", group 1 of the second row is channel
      // 5, which is 50. Colours go by the same place, not by the channel number.
      EXPECT_EQ(g.m_graphSeries[1]->GetData(static_cast<int>(j)), rows[1][ch - 1]) << c.selection;
      EXPECT_EQ(g.m_graphLegend.GetLegendText(static_cast<int>(j)).substr(0, 2), names[ch - 1]);
      EXPECT_EQ(g.GroupColour(static_cast<int>(j)), CGraph::m_defaultColors[j]);
    }
  }
}

TEST(ChartModel, ChannelSelectionBeyondTheNamesIsReported) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "profile.ini");
  profile.writeString("Last_used", "Graph_plot", "1 4");
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  CGraph g(0);
  // The row has four values, but there are just two names, so channel 4 is refused. The whole call
  // then fails: even the valid channel 1 adds no series and no legend text.
  EXPECT_FALSE(g.BuildSeriesFromChannels({"a"}, {"K1", "K2"}, {{1, 2, 3, 4}}, 1, 8, profile));
  EXPECT_EQ(g.SeriesCount(), 0);
  EXPECT_FALSE(g.m_graphHasLegend);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find('4'), std::string::npos);
}

TEST(ChartModel, MoreSeriesThanTheOldIndexHeld) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "profile.ini");
  profile.writeString("Last_used", "Graph_plot", "1");
  const int count = 1500;
  std::vector<std::string> labels(count, "s");
  std::vector<std::vector<double>> rows(count, std::vector<double>{7.0});
  CGraph g(0);
  ASSERT_TRUE(g.BuildSeriesFromChannels(labels, {"K1"}, rows, count, 1, profile));
  // The pointer array has to grow with the number of rows and stay in step with the owning list up
  // to its last entry.
  ASSERT_EQ(g.m_seriesArray.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(g.m_seriesArray[count - 1], g.m_graphSeries[count - 1].get());
}

namespace {

// A textbook reference: sorted sample, median of each half without the middle value.
kvchart::BoxStatistics ReferenceQuartiles(std::vector<double> v) {
  // Takes the sample by value, so sorting leaves the caller's order alone. It needs at least two
  // values, since the halves of a single one would be empty.
  std::sort(v.begin(), v.end());
  auto med = [](const std::vector<double>& x) {
    const std::size_t n = x.size();
    return n % 2 ? x[n / 2] : (x[n / 2 - 1] + x[n / 2]) / 2;
  };
  // Integer division leaves the middle value out of both halves when the count is odd: for 1 to 7,
  // h is 3, the halves are 1 2 3 and 5 6 7, and the quartiles 2 and 6.
  const std::size_t h = v.size() / 2;
  return {v.front(), med({v.begin(), v.begin() + h}), med(v), med({v.end() - h, v.end()}),
          v.back()};
}

}  // namespace

TEST(ChartModel, BoxStatisticsTakeTheQuartilesFromTheHalves) {
  struct Case {
    std::vector<double> values;
    double q1, median, q3;
  };
  const std::vector<Case> cases = {{{1, 2, 3, 4, 5, 6, 7, 8}, 2.5, 4.5, 6.5},
                                   {{1, 2, 3, 4, 5, 6, 7}, 2, 4, 6},
                                   {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 2.5, 5, 7.5},
                                   {{1, 2, 3, 4, 5, 6}, 2, 3.5, 5},
                                   {{2, 1}, 1, 1.5, 2},
                                   {{5, 1, 3}, 1, 3, 5},
                                   {{9, 3, 3, 7, 1, 8, 2}, 2, 3, 8}};
  // The result is checked against the written numbers and against the reference, so an error in
  // one of them shows up. The last case is unsorted with a repeated value: 1 2 3 3 7 8 9 gives 2,
  // 3 and 8.
  for (const Case& c : cases) {
    const auto st = kvchart::ComputeBoxStatistics(c.values);
    const auto ref = ReferenceQuartiles(c.values);
    EXPECT_DOUBLE_EQ(st.q1, c.q1);
    EXPECT_DOUBLE_EQ(st.median, c.median);
    EXPECT_DOUBLE_EQ(st.q3, c.q3);
    EXPECT_DOUBLE_EQ(st.q1, ref.q1);
    EXPECT_DOUBLE_EQ(st.median, ref.median);
    EXPECT_DOUBLE_EQ(st.q3, ref.q3);
    EXPECT_EQ(st.minimum, ref.minimum);
    EXPECT_EQ(st.maximum, ref.maximum);
  }
}

TEST(ChartModel, ShadesStayInsideTheColourRange) {
  const kvchart::Colour c = Rgb(20, 100, 240);
  // The amount is added to red, green and blue alike and each is held within 0 to 255: 240 + 35
  // stops at 255, 20 - 35 at 0. Without the limit, one channel would spill into the next.
  EXPECT_EQ(kvchart::Shade(c, 35), Rgb(55, 135, 255));
  EXPECT_EQ(kvchart::Shade(c, -35), Rgb(0, 65, 205));
  EXPECT_EQ(kvchart::Shade(c, -55), Rgb(0, 45, 185));
}

TEST(ChartModel, TruncationTowardZeroStaysInRange) {
  EXPECT_EQ(kvchart::Trunc(2.9), 2);
  EXPECT_EQ(kvchart::Trunc(-2.9), -2);
  // Converting NaN or an out-of-range double to int is undefined in C++, so Trunc has to catch
  // these itself: NaN becomes 0, huge values become large numbers of the same sign.
  EXPECT_EQ(kvchart::Trunc(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_GT(kvchart::Trunc(1e300), 1000000);
  EXPECT_LT(kvchart::Trunc(-std::numeric_limits<double>::infinity()), -1000000);
  EXPECT_EQ(kvchart::ValueLabel(-300), "-300");
  EXPECT_EQ(kvchart::ValueLabel(0.5), "0.5");
}
