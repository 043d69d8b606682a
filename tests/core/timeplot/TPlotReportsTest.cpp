// The time plot's page series and reports: the page order of both orders over a project, where
// the series steps to the next file and where report copies begin and end, the curves, scales
// and titles of a page, the channel-comparison table and the calibration sheet's values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/timeplot/TPlotReports.h"
#include "core/general/ScaleInfo.h"

namespace {

using K = AutoPlotStep::Kind;

// The schedule as text: "p<row+1>/<pass+1>" for a page, "n" for the next file, "o<copy>" and
// "c" for a report copy opened and closed.
std::string scheduleText(const AutoPlotSettings& s) {
  std::string out;
  for (const AutoPlotStep& st : AutoPlotSchedule(s)) {
    if (!out.empty()) out += " ";
    switch (st.kind) {
      case K::Page: out += "p" + std::to_string(st.row + 1) + "/" + std::to_string(st.pass + 1); break;
      case K::NextFile: out += "n"; break;
      case K::OpenReport: out += "o" + std::to_string(st.copy); break;
      case K::CloseReport: out += "c"; break;
    }
  }
  return out;
}

TEST(TimePlotReports, PageOrderOfBothOrdersWithFileStepsAndReportCopies) {
  struct Case {
    AutoPlotSettings s;
    const char* want;
  };
  const Case cases[] = {
      // Rows outer: rows 1, 1, 2, 2, 3, 3 over files 1, 2, 1, 2, 1, 2, a file step after each.
      {{3, 2, false, false, false}, "p1/1 n p1/2 n p2/1 n p2/2 n p3/1 n p3/2 n"},
      // Files outer: the rows of file 1, a step, the rows of file 2, a step back to file 1.
      {{3, 2, true, false, false}, "p1/1 p2/1 p3/1 n p1/2 p2/2 p3/2 n"},
      // One pass never steps.
      {{3, 1, true, false, false}, "p1/1 p2/1 p3/1"},
      // A report per pass, finished before each step.
      {{2, 2, true, true, true}, "o1 p1/1 p2/1 c n o2 p1/2 p2/2 c n"},
      // A report per row; finished after its passes when there are two rows or more.
      {{2, 2, false, true, true}, "o1 p1/1 n p1/2 n c o2 p2/1 n p2/2 n c"},
      {{1, 2, false, true, true}, "o1 p1/1 n p1/2 n"},
      // Several reports without report output: no copies.
      {{2, 2, true, true, false}, "p1/1 p2/1 n p1/2 p2/2 n"},
  };
  for (const Case& c : cases) EXPECT_EQ(scheduleText(c.s), c.want) << c.want;
  // Per-row pages take their titles from the project file shown, per-file pages from the plot's.
  EXPECT_TRUE(AutoPlotSchedule({1, 2, false, false, false})[2].titleFromProject);
  EXPECT_FALSE(AutoPlotSchedule({1, 2, true, false, false})[0].titleFromProject);
}

TEST(TimePlotReports, PassesCurvesScalesAndNames) {
  // Four files in two groups (4 / 2 = 2): one pass; two files in two groups: the project's.
  EXPECT_EQ(AutoPlotPassCount(5, 4, 1), 1);
  EXPECT_EQ(AutoPlotPassCount(5, 2, 1), 5);
  EXPECT_EQ(AutoPlotPassCount(3, 1, 0), 3);
  EXPECT_EQ(AutoPlotPassCount(3, 2, 0), 1);

  // The row ends at its first entry below 1; files outer, channels inner.
  const std::vector<int> row = {4, 7, 0, 9};
  EXPECT_EQ(AutoPlotPageCurves(row, 4, 2),
            (std::vector<std::uint32_t>{(4u << 16) | 1, (7u << 16) | 1, (4u << 16) | 2, (7u << 16) | 2}));
  EXPECT_EQ(AutoPlotPageCurves({3, 5, 6}, 2, 1), (std::vector<std::uint32_t>{(3u << 16) | 1, (5u << 16) | 1}));

  std::vector<std::unique_ptr<CScaleInfo>> scales;
  std::vector<double> lo(10, 0.0), hi(10, 0.0);
  lo[7] = -5;
  hi[7] = 5;
  SetAutoPlotScales(scales, row, 4, lo, hi);
  ASSERT_EQ(scales.size(), 2u);
  EXPECT_EQ(scales[0]->yAuto, 1);  // channel 4: equal ends, automatic
  EXPECT_EQ(scales[1]->yAuto, 0);
  EXPECT_EQ(scales[1]->yMin, -5);
  EXPECT_EQ(scales[1]->yMax, 5);
  SetAutoPlotScales(scales, row, 4, {}, {});  // no ranges kept: automatic everywhere
  EXPECT_EQ(scales[1]->yAuto, 1);

  EXPECT_EQ(AutoPlotPageTitle("C:\\daten\\run1.rsp"), "run1.PLT");
  EXPECT_EQ(AutoPlotPageTitle("/daten/lauf2.RMS"), "lauf2.PLT");
  EXPECT_EQ(AutoPlotPageTitle("run3"), "run3.PLT");
  EXPECT_EQ(TemplateCopyName("C:\\t\\report.dot", 1), "C:\\t\\report_1.dot");
  EXPECT_EQ(TemplateCopyName("/t/report.dotx", 12), "/t/report_12.dotx");
  EXPECT_EQ(TemplateCopyName("/t.d/report", 2), "/t.d/report_2");
}

TEST(TimePlotReports, ChannelComparisonTableTakesTheWidestGroup) {
  const std::vector<std::vector<int>> groups = {{1, 2}, {3, 4, 5}};
  PlotChannelTable t = ChannelComparisonTable(groups, 2);
  EXPECT_EQ(t.perPlot, 3);
  EXPECT_EQ(t.rows, (std::vector<std::vector<int>>{{1, 2, 0}, {3, 4, 5}}));
  EXPECT_EQ(ChannelComparisonTable(groups, 4).perPlot, 4);
  EXPECT_TRUE(ChannelComparisonTable({}, 0).rows.empty());
}

TEST(TimePlotReports, CalibrationSheetRelatesEveryCurveToTheFirst) {
  std::vector<std::array<double, 10>> coefficients(3, std::array<double, 10>{});
  coefficients[0][1] = 1.234;
  coefficients[1][0] = 7.0;  // no power-1 term: no line
  coefficients[2][1] = -2.5;
  const auto v = CalibrationKeyValues("/mess/kal01.rsp",
                                      {{"X", "N", "KMD 1"}, {"Y1", "mV", "DMS a"}, {"Y2", "mV", "DMS b"}},
                                      coefficients, "17.12.2026", {"S123", "250 mm", "MGC", "Huber"});
  EXPECT_EQ(v.at("#+filename+#"), "kal01.rsp");
  EXPECT_EQ(v.at("#+channelname+#"), "Y1\nY2\n");
  EXPECT_EQ(v.at("#+unit+#"), "mV/N\nmV/N\n");
  EXPECT_EQ(v.at("#+hardware1+#"), "KMD 1");
  EXPECT_EQ(v.at("#+hardware2+#"), "DMS a DMS b ");
  EXPECT_EQ(v.at("#+Sensitivity+#"), "1.23\n-2.50\n");
  EXPECT_EQ(v.at("#+date+#"), "17.12.2026");
  EXPECT_EQ(v.at("#+loadcell+#"), "S123");
  EXPECT_EQ(v.at("#+name+#"), "Huber");
  EXPECT_EQ(v.count("#+plot+#"), 0u);
  EXPECT_EQ(CalibrationReportName("/t/kalib.dotx", "X"), "/t/kalib_X.docx");
}

}  // namespace
