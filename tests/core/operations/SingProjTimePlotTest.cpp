// The time plot shared by the data windows, and the command line's "time" runs that open it:
// what the opened plot holds (files, curves, ranges, texts, picture and display settings).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../documents/SyntheticLuran.h"
#include "core/operations/CommandLineRuns.h"
#include "core/project/ProjektDoc.h"
#include "core/operations/SingProj.h"
#include "core/timeplot/TPlotDoc.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using SharedPlotCurves = std::vector<std::uint32_t>;
// Copies the curves into a plain vector so that they can be compared with a list, order included.
SharedPlotCurves CurvesOf(const CTPlotDoc& p) { return {p.m_curves.begin(), p.m_curves.end()}; }

class SharedTimePlot : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash matters because full names are formed by appending the file name
    // directly, as in m_folder + "RUN.02.RMS".
    doc.m_folder = CFilename(dir.path().string() + "/");
    // Two channels of 1,000 samples at 100 Hz: channel 1 between 0 and 1, channel 2 constant 3.
    for (const char* n : {"RUN.01.RMS", "RUN.02.RMS"}) {
      ASSERT_TRUE(doctest::WriteLuran(dir.path() / n, 2, 1000, 100.0, 10.0, [](int c, std::uint64_t i) {
        return c == 1 ? static_cast<double>(i % 2) : 3.0;
      }));
      CInputfileinfo r;
      r.FileName = n;
      r.FormatCode = 100;
      r.ChannelCount = 2;
      r.SampleRate = 100.0;
      r.StartSample = 1;
      r.EndSample = 1000;
      r.Description = std::string("section of ") + n;
      doc.m_files.push_back(r);
    }
    doc.m_channels = {0, 1, 2};
    doc.m_appendixText = "appendix";
    doc.m_objectText = "object";
  }
  // The fixture owns the plot and hands out a raw pointer. A further call destroys the earlier
  // plot, so a pointer from a previous run must not be used after it. The count lets tests prove
  // that a refused run never asked for a plot.
  std::function<CTPlotDoc*()> Factory() {
    return [this] {
      ++made;
      plot = std::make_unique<CTPlotDoc>();
      return plot.get();
    };
  }
  kvtest::TempDir dir;
  CProjektDoc doc;
  kv::ScriptedUserReport report;
  std::unique_ptr<CTPlotDoc> plot;
  int made = 0;
};

TEST_F(SharedTimePlot, EveryParameterReachesThePlot) {
  std::vector<std::unique_ptr<CScaleInfo>> records;
  records.push_back(std::make_unique<CScaleInfo>());
  records[0]->yAuto = 0;
  records[0]->yMax = 8;
  records[0]->yMin = -4;
  // The record index 1 counts from zero and means RUN.02.RMS, while the position in the group
  // checked below counts from one and reads 2. Only one scale record is passed for two curves, so
  // the second has to do without.
  CTPlotDoc* p = CSing_Proj::ShowTimePlot(&doc, doc.m_folder, "RUN.02.RMS", 1, "a", "o", "s", {2, 1}, records,
                                          doc.m_files, 1.0, 4.0, 1, 1, CFilename("/tmp/x.gif"), 0x40, 32780,
                                          Factory(), report);
  ASSERT_EQ(p, plot.get());
  EXPECT_EQ(p->m_title, "RUN.PLT");
  ASSERT_EQ(p->m_fileNames.size(), 1u);
  EXPECT_EQ(p->m_fileNames[0], doc.m_folder + "RUN.02.RMS");
  // The whole list to step through, the plotted record current.
  ASSERT_EQ(p->m_fileGroups.size(), 1u);
  EXPECT_EQ(p->m_fileGroups[0], (std::vector<std::string>{doc.m_folder + "RUN.01.RMS", doc.m_folder + "RUN.02.RMS"}));
  EXPECT_EQ(p->m_indexInGroup, 2);
  ASSERT_NE(p->m_currentFileInfo, nullptr);
  EXPECT_EQ(p->m_currentFileInfo->size(), 2u);
  // Each entry holds the channel in the upper 16 bits and 1 in the lower: channel 2 gives 2 *
  // 65536 + 1 = 131073. The order is that of the request {2, 1}, not ascending.
  EXPECT_EQ(CurvesOf(*p), (SharedPlotCurves{2u << 16 | 1u, 1u << 16 | 1u}));
  EXPECT_EQ(p->m_header1, "a");
  EXPECT_EQ(p->m_header2, "o");
  EXPECT_EQ(p->m_header3, "s");
  EXPECT_EQ(p->m_pictureSwitch, 1);
  EXPECT_EQ(p->m_unattendedOutput, 1);
  EXPECT_EQ(p->m_pictureFile, CFilename("/tmp/x.gif"));
  EXPECT_EQ(p->m_layoutMode, 0x40u);
  EXPECT_NEAR(p->m_startTime, 1.0, 1e-9);
  EXPECT_NEAR(p->m_endTime, 4.0, 1e-9);
  ASSERT_EQ(p->m_plotInfos.size(), 2u);
  // Curve 0 takes the fixed range of record 0; curve 1 has none and is scaled by its data.
  EXPECT_FLOAT_EQ(static_cast<float>(p->m_plotInfos[0]->m_max), 8.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(p->m_plotInfos[0]->m_min), -4.0f);
  // Curve 1 is channel 1, whose samples alternate between 0 and 1. The automatic range has to
  // reach beyond the data on both sides, hence the strict comparisons.
  EXPECT_GT(p->m_plotInfos[1]->m_max, 1.0);
  EXPECT_LT(p->m_plotInfos[1]->m_min, 0.0);
  ASSERT_FALSE(p->m_plots.empty());
  EXPECT_FALSE(p->m_plots[0]->m_points.empty());
  EXPECT_TRUE(report.texts().empty());
}

TEST_F(SharedTimePlot, WithoutADocumentTheListStillComesButNoChannelSelection) {
  // Start and end are both 0, so the plot falls back to the file's length: 1000 samples at 100 Hz
  // last 10 s.
  CTPlotDoc* p = CSing_Proj::ShowTimePlot(nullptr, doc.m_folder, "RUN.01.RMS", 0, {}, {}, {}, {1}, {}, doc.m_files,
                                          0, 0, 0, 0, CFilename(), 1, 32780, Factory(), report);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->m_currentFileInfo, nullptr);
  EXPECT_EQ(p->m_currentFileInfo->size(), 2u);
  EXPECT_TRUE(p->m_selectedChannels.empty());
  // An end not above the start shows the whole file.
  EXPECT_NEAR(p->m_endTime, 10.0, 0.02);
}

TEST_F(SharedTimePlot, AnEmptyMissingOrUnlistedFileOpensNoPlot) {
  kv::ScopedUserReport readerMessages(report);
  { std::ofstream(dir.path() / "EMPTY.RMS", std::ios::binary); }
  // Unlike EMPTY.RMS, which has no bytes at all, this recording is written in the proper format
  // but with zero samples. MISSING.RMS is never created, so three different failures are covered.
  ASSERT_TRUE(doctest::WriteLuran(dir.path() / "ZERO.RMS", 1, 0, 100.0, 10.0, [](int, std::uint64_t) { return 0.0; }));
  for (const char* name : {"MISSING.RMS", "EMPTY.RMS", "ZERO.RMS"}) {
    EXPECT_EQ(CSing_Proj::ShowTimePlot(&doc, doc.m_folder, name, 0, {}, {}, {}, {1}, {}, doc.m_files, 0, 1, 0, 0,
                                       CFilename(), 1, 32780, Factory(), report),
              nullptr)
        << name;
  }
  // A record index outside the list.
  EXPECT_EQ(CSing_Proj::ShowTimePlot(&doc, doc.m_folder, "RUN.01.RMS", 2, {}, {}, {}, {1}, {}, doc.m_files, 0, 1, 0,
                                     0, CFilename(), 1, 32780, Factory(), report),
            nullptr);
  // No plot window is made for any of them.
  EXPECT_EQ(made, 0);
}

TEST_F(SharedTimePlot, CommandLineOptionsSetThePlot) {
  struct Case {
    const char* text;
    SharedPlotCurves curves;
    std::uint32_t mode;
    int pictureSwitch, pictureOutput;
    const char* picture;
    std::size_t records, messages;
  };
  // In the third case "-s" carries two pairs, hence two scale records, and "-f" sets the output
  // and the file name but not the picture switch. In the last case "-h" stands after "stop" and is
  // not read, so the mode stays 1, while "-p" before it still counts.
  const Case cases[] = {
      {"1", {1u << 16 | 1u}, 1, 0, 0, "", 0, 0},
      {"2,1 -h -p", {2u << 16 | 1u, 1u << 16 | 1u}, 0x40, 1, 0, "", 0, 0},
      {"1-2 -f /tmp/out.gif -s -5,5,2,2", {1u << 16 | 1u, 2u << 16 | 1u}, 1, 0, 1, "/tmp/out.gif", 2, 0},
      // A word without "-" ends the options; an unknown letter is reported and reading goes on.
      {"2 -x -p stop -h", {2u << 16 | 1u}, 1, 1, 0, "", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case runs on its own copy of the document, because a run with "-s" adds scale records
    // that would otherwise carry over into the next case's count.
    CProjektDoc single(doc);
    report.clear();
    CTPlotDoc* p = RunCommandLineTimePlot(single, c.text, Factory(), report);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(CurvesOf(*p), c.curves);
    EXPECT_EQ(p->m_layoutMode, c.mode);
    EXPECT_EQ(p->m_pictureSwitch, c.pictureSwitch);
    EXPECT_EQ(p->m_unattendedOutput, c.pictureOutput);
    EXPECT_EQ(std::string(p->m_pictureFile), c.picture);
    // The document's appendix text is "appendix", yet this run leaves the header empty; the
    // project run further down does fill it.
    EXPECT_EQ(p->m_header1, "");
    EXPECT_EQ(single.m_plotRecords.size(), c.records);
    EXPECT_EQ(report.texts().size(), c.messages);
    EXPECT_NEAR(p->m_startTime, 0.0, 1e-9);
    EXPECT_NEAR(p->m_endTime, 10.0, 1e-6);
  }
  // A value that is not whole opens no plot, touches no scale record and says why.
  for (const char* text : {"2,a", "1,3", "1 -s 0,inf", "1 -s 5l2,abc"}) {
    SCOPED_TRACE(text);
    CProjektDoc single(doc);
    report.clear();
    // The accepted cases above have already raised the count, so it starts again from zero for
    // each refused text.
    made = 0;
    bool refused = false;
    EXPECT_EQ(RunCommandLineTimePlot(single, text, Factory(), report, &refused), nullptr);
    // A null plot alone doesn't tell a refused command line from a file that can't be plotted; the
    // flag reports the refusal separately.
    EXPECT_TRUE(refused);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(single.m_plotRecords.empty());
    ASSERT_EQ(report.texts().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix of the message.
    EXPECT_EQ(report.texts()[0].rfind("Option -", 0), 0u) << report.texts()[0];
  }
}

TEST_F(SharedTimePlot, CommandLineScalesAreApplied) {
  // The first pair, -5 and 5, becomes the minimum and maximum of curve 0. The second pair, 2 and
  // 2, spans nothing, so curve 1 is scaled by its constant value of 3.
  CTPlotDoc* p = RunCommandLineTimePlot(doc, "1,2 -s -5,5,2,2", Factory(), report);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(doc.m_plotRecords.size(), 2u);
  EXPECT_EQ(doc.m_plotRecords[0]->yAuto, 0);
  EXPECT_EQ(doc.m_plotRecords[0]->yMax, 5);
  EXPECT_EQ(doc.m_plotRecords[0]->yMin, -5);
  // Equal ends leave the axis automatic.
  EXPECT_EQ(doc.m_plotRecords[1]->yAuto, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(p->m_plotInfos[0]->m_max), 5.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(p->m_plotInfos[0]->m_min), -5.0f);
  EXPECT_NEAR(p->m_plotInfos[1]->m_max, 3.0, 0.1);
}

TEST_F(SharedTimePlot, ProjectCommandLineOverwritesTheSelectionFromItsStart) {
  // Four entries against two requested channels show that only the first two are overwritten and
  // the tail stays: {1, 1, 1, 1} becomes {2, 1, 1, 1}. The plot still gets just the two requested
  // curves.
  doc.m_plotChannels = {1, 1, 1, 1};
  doc.m_files[0].StartSample = 101;
  doc.m_files[0].EndSample = 500;
  CTPlotDoc* p = RunProjectCommandLineTimePlot(doc, "2,1", Factory(), report);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(doc.m_plotChannels, (std::vector<unsigned>{2, 1, 1, 1}));
  EXPECT_EQ(CurvesOf(*p), (SharedPlotCurves{2u << 16 | 1u, 1u << 16 | 1u}));
  EXPECT_EQ(p->m_fileNames[0], doc.m_folder + "RUN.01.RMS");
  EXPECT_EQ(p->m_header1, "appendix");
  EXPECT_EQ(p->m_header2, "object");
  EXPECT_EQ(p->m_header3, "section of RUN.01.RMS");
  // The section of the record sets the time range: sample 101 begins at (101 - 1) / 100 Hz = 1 s,
  // and sample 500 ends at 500 / 100 Hz = 5 s.
  EXPECT_NEAR(p->m_startTime, 1.0, 1e-9);
  EXPECT_NEAR(p->m_endTime, 5.0, 1e-9);
  EXPECT_EQ(p->m_layoutMode, 1u);
  EXPECT_EQ(p->m_pictureSwitch, 0);
  // A channel that is none of the file's opens no plot and leaves the selection as it was.
  report.clear();
  doc.m_plotChannels = {1};
  bool refused = false;
  EXPECT_EQ(RunProjectCommandLineTimePlot(doc, "1,x", Factory(), report, &refused), nullptr);
  EXPECT_TRUE(refused);
  // The upper limit in the message is the file's channel count, 2. Although "1" is valid on its
  // own, the bad "x" refuses the whole list before the selection is touched.
  EXPECT_EQ(report.texts(), (std::vector<std::string>{"Option -time: \"x\" ist keine Zahl von 1 bis 2"}));
  EXPECT_EQ(doc.m_plotChannels, (std::vector<unsigned>{1}));
}

}  // namespace
