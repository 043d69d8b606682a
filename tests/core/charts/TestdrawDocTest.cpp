// The chart document's rules without a window: the iteration report's columns, rows and
// relative values, the labels of the series, the chart's y limits, the ".sga" naming its
// report, and the demonstration data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/charts/TestdrawDoc.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> Report(int rows) {
  std::vector<std::string> lines = {"Iteration report", "Name\tx\tch1\tch2\tch3\t"};
  for (int r = 0; r < rows; ++r)
    lines.push_back("row" + std::to_string(r) + "\t-\t" + std::to_string(2 * (r + 1)) + "\t" + std::to_string(r + 1) +
                    "\t4\t");
  return lines;
}

TEST(IterationReport, ColumnsRowsAndRelativeValues) {
  struct Case {
    int lines;
    int series;
  } cases[] = {{2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 2}, {8, 4}};
  for (const auto& k : cases) {
    auto lines = Report(k.lines - 2);
    lines.resize(static_cast<std::size_t>(k.lines));
    const IterationReport r = ParseIterationReport(lines);
    EXPECT_EQ(static_cast<int>(r.values.size()), k.series) << k.lines;
    // The columns come from line 3: a report without one has none.
    EXPECT_EQ(r.channelNames.size(), k.lines >= 3 ? 3u : 0u) << k.lines;
  }
  // Six lines: rows 4 and 5 relative to row 3; each series keeps its own row's name.
  const IterationReport r = ParseIterationReport(Report(4));
  ASSERT_EQ(r.values.size(), 2u);
  EXPECT_EQ(r.values[0], (std::vector<double>{2, 2, 1}));
  EXPECT_EQ(r.values[1], (std::vector<double>{3, 3, 1}));
  EXPECT_EQ(r.rowNames, (std::vector<std::string>{"row1", "row2"}));
  // A value after the last TAB of line 3 is no column.
  auto noTab = Report(2);
  noTab[2] = "ref\t-\t1\t2\t4";
  EXPECT_EQ(ParseIterationReport(noTab).values[0].size(), 2u);
  // A reference of 0 gives no number.
  auto zero = Report(2);
  zero[2] = "ref\t-\t0\t2\t4\t";
  const IterationReport z = ParseIterationReport(zero);
  EXPECT_FALSE(std::isfinite(z.values[0][0]));
  EXPECT_EQ(z.values[0][1], 1);
}

TEST(IterationReport, ChartOfTheChosenChannelsAndItsLimits) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  profile.writeString("Last_used", "Graph_plot", "2 3 ");
  CTestdrawDoc doc;
  doc.Take(ParseIterationReport(Report(4)));
  int leftOut = -1;
  auto g = IterationHistoryChart(doc, profile, leftOut);
  EXPECT_EQ(leftOut, 0);
  EXPECT_EQ(g->m_graphType, 0);  // bars, as the command "Säule" says
  ASSERT_EQ(g->SeriesCount(), 2);
  EXPECT_EQ(g->m_graphSeries[0]->GetLabel(), "row1");
  EXPECT_EQ(g->m_graphSeries[1]->GetData(0), 3);  // channel 2 of row 2
  EXPECT_EQ(kv::trim(g->m_graphLegend.GetLegendText(0)), "ch2");
  EXPECT_EQ(kv::trim(g->m_graphLegend.GetLegendText(1)), "ch3");
  EXPECT_DOUBLE_EQ(g->m_maxTick, 3.3);  // largest value 3
  // Nothing positive: 0 .. 1 rather than a step of 0.
  CTestdrawDoc empty;
  auto e = IterationHistoryChart(empty, profile, leftOut);
  EXPECT_EQ(e->m_minTick, 0);
  EXPECT_EQ(e->m_maxTick, 1);
  // A reference of 0: the point is left out and counted.
  auto zero = Report(2);
  zero[2] = "ref\t-\t1\t0\t4\t";
  CTestdrawDoc z;
  z.Take(ParseIterationReport(zero));
  auto zg = IterationHistoryChart(z, profile, leftOut);
  EXPECT_EQ(leftOut, 1);
  EXPECT_EQ(zg->m_graphSeries[0]->GetData(0), -1);
}

TEST(SgaFile, NamesItsReport) {
  const std::filesystem::path sga = "/data/charts/a.sga";
  EXPECT_EQ(SgaReportPath(sga, ""), "");
  EXPECT_EQ(SgaReportPath(sga, "  \r\n"), "");
  EXPECT_EQ(SgaReportPath(sga, "report.EFA\r\n"), "/data/charts/report.EFA");
  EXPECT_EQ(SgaReportPath(sga, "../vi/r.EFA"), "/data/vi/r.EFA");
  EXPECT_EQ(SgaReportPath(sga, "/abs/r.EFA\nmore"), "/abs/r.EFA");
  EXPECT_EQ(SgaText(sga, "/data/charts/sub/r.EFA"), "sub/r.EFA\r\n");
  EXPECT_EQ(SgaText(sga, "/elsewhere/r.EFA"), "/elsewhere/r.EFA\r\n");
  EXPECT_EQ(SgaReportPath(sga, SgaText(sga, "/data/charts/sub/r.EFA")), "/data/charts/sub/r.EFA");
}

TEST(DemonstrationCharts, TheirDataAndColours) {
  struct Case {
    int command, type, series;
    double maxTick;
  } cases[] = {{33335, 1, 3, 74},  {35819, 2, 1, 0},   {35823, 3, 12, 100}, {35824, 4, 3, 20},  {35828, 20, 3, 900},
               {35827, 21, 3, 300}, {35825, 30, 1, 300}, {35829, 31, 5, 300}, {35831, 32, 1, 0}, {35832, 320, 3, 900}};
  for (const auto& k : cases) {
    auto g = DemonstrationChart(k.command);
    ASSERT_NE(g, nullptr) << k.command;
    EXPECT_EQ(g->m_graphType, k.type) << k.command;
    EXPECT_EQ(g->SeriesCount(), k.series) << k.command;
    if (k.maxTick > 0) EXPECT_EQ(g->m_maxTick, k.maxTick) << k.command;
  }
  EXPECT_EQ(DemonstrationChart(35820), nullptr);
  EXPECT_EQ(DemonstrationChart(35829)->GetDataColor(0), kvchart::Rgb(255, 0, 0));  // red, unlike the others
  EXPECT_EQ(DemonstrationChart(33335)->GetDataColor(0), kvchart::Rgb(0, 192, 0));
  auto bar3d = DemonstrationChart(35825);
  EXPECT_EQ(bar3d->GetDataColor(11), kvchart::Rgb(255, 153, 51));
  EXPECT_EQ(kv::trim(bar3d->m_graphLegend.GetLegendText(11)), "game 12");
  auto box = DemonstrationChart(35824);
  EXPECT_EQ(box->m_graphSeries[0]->GetDataCount(), 12);
  EXPECT_EQ(box->m_graphSeries[2]->GetDataCount(), 5);
  auto scatter = DemonstrationChart(35823);
  EXPECT_EQ(scatter->m_graphSeries[3]->GetFirstGroup(), 27);
  EXPECT_EQ(scatter->m_graphSeries[3]->GetFirstValue(), 35);
  auto mm = MinMaxChart();
  EXPECT_EQ(mm->SeriesCount(), 5);
  EXPECT_EQ(kv::trim(mm->m_graphLegend.GetLegendText(1)), "max");
  EXPECT_EQ(mm->m_minTick, -300);
}

}  // namespace
