#include <gtest/gtest.h>

#include "core/general/Abort.h"
#include "core/general/ProgressDlg.h"
#include "platform/Clock.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

class AbortTest : public ::testing::Test {
 protected:
  void SetUp() override { kv::setClock(&clock); }
  void TearDown() override { kv::setClock(nullptr); }
  kv::ManualClock clock{1000, 50000};
  kv::ScriptedProgressSink sink;
  kv::ScriptedUserReport report;
};

}  // namespace

TEST_F(AbortTest, StartsWithABlankCaptionAndZeroCounters) {
  CAbort dlg(sink, report);
  EXPECT_EQ(sink.caption, " ");
  EXPECT_EQ(sink.barColour, 0xFF0000u);
  for (const auto& c : sink.counters) EXPECT_EQ(c, "0");
}

TEST_F(AbortTest, PercentGoesUpDrawsAndGoingDownClearsTheBar) {
  CAbort dlg(sink, report);
  EXPECT_EQ(dlg.SetPercent(30), 0);
  ASSERT_EQ(sink.bars.size(), 1u);
  EXPECT_EQ(sink.bars.back().percent, 30);
  EXPECT_EQ(sink.bars.back().text, "30%");
  EXPECT_EQ(sink.eventCalls, 1);

  dlg.SetPercent(10);  // cleared to white first, then 10 shown
  ASSERT_EQ(sink.bars.size(), 3u);
  EXPECT_EQ(sink.bars[1].percent, 0);
  EXPECT_EQ(sink.bars[2].percent, 10);
  EXPECT_EQ(sink.bars[2].text, "10%");
  EXPECT_EQ(dlg.ShownPercent(), 10);
}

TEST_F(AbortTest, UnchangedOrInvalidPercentPumpsAtMostOnceASecond) {
  CAbort dlg(sink, report);
  dlg.SetPercent(150);
  EXPECT_EQ(sink.eventCalls, 0);
  EXPECT_TRUE(sink.bars.empty());
  clock.advanceTick(1001);
  dlg.SetPercent(150);
  EXPECT_EQ(sink.eventCalls, 1);
  dlg.SetPercent(150);
  EXPECT_EQ(sink.eventCalls, 1);
  EXPECT_TRUE(sink.bars.empty());

  // a total of 0 is outside 0..100 and only pumps, never divides by zero
  clock.advanceTick(1001);
  EXPECT_EQ(dlg.SetProgress(5, 0), 0);
  EXPECT_EQ(dlg.SetProgress(0, 0), 0);
  EXPECT_TRUE(sink.bars.empty());
  EXPECT_EQ(dlg.SetProgress(1, 4), 0);
  EXPECT_EQ(dlg.ShownPercent(), 25);
  EXPECT_EQ(dlg.SetProgress(1, 4), 0);  // same percentage within a second: no pump
}

TEST_F(AbortTest, CancelNeedsAYesAndStaysSet) {
  CAbort dlg(sink, report);
  sink.cancelAtEvent(1);
  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_EQ(dlg.SetPercent(5), 0);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Abbruch der Verarbeitung ?");
  EXPECT_EQ(report.requests()[0].caption, "Achtung");
  EXPECT_EQ(report.requests()[0].defaultAnswer, kv::MsgAnswer::No);

  sink.cancelAtEvent(2);
  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_EQ(dlg.SetPercent(6), 1);
  EXPECT_EQ(dlg.SetPercent(7), 1);
  EXPECT_EQ(dlg.IsCancelled(), 1);
}

TEST_F(AbortTest, CountersAndTexts) {
  CAbort dlg(sink, report);
  dlg.SetStatisticsCount(3);
  dlg.SetCountingCount(7);
  dlg.SetTaskCount(2);
  dlg.DecrementCounters(5);
  EXPECT_EQ(sink.counters[0], "2");
  EXPECT_EQ(sink.counters[1], "7");
  EXPECT_EQ(sink.counters[2], "1");
  dlg.SetStatusText("Rainflow");
  EXPECT_EQ(sink.caption, "Berechnung läuft...");
  EXPECT_EQ(sink.status, "Rainflow");
  dlg.RestartText("Statistik", 0x00FF00);
  EXPECT_EQ(sink.caption, "Statistik");
  EXPECT_EQ(sink.barColour, 0x00FF00u);
  EXPECT_EQ(dlg.ShownPercent(), 0);
  dlg.RestartText(" ", 0x0000FF);
  EXPECT_EQ(sink.caption, "Statistik");
}

TEST(AbortDisplay, LongFoldersAreShortenedShortOnesKept) {
  EXPECT_EQ(CAbort::ShortenForDisplay("C:\\Data\\Projects\\2013\\Test\\run.RMS"),
            "C:\\Data\\...\\Test\\run.RMS");
  EXPECT_EQ(CAbort::ShortenForDisplay("C:\\Data\\short\\run.RMS"), "C:\\Data\\short\\run.RMS");
  EXPECT_EQ(CAbort::ShortenForDisplay("/home/engineer/projects/track/a.RMS"),
            "/home/.../track/a.RMS");
  EXPECT_EQ(CAbort::ShortenForDisplay("run.RMS"), "run.RMS");
}

TEST_F(AbortTest, FilePairShowsTheLinesAndCarriesTheInformationFile) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "in.INF", "measurement info");
  CAbort dlg(sink, report);
  dlg.BeginFilePair(CFilename(dir / "in.RMS"), CFilename(dir / "out.RMS"));
  EXPECT_EQ(kvtest::readBytes(dir / "out.INF"), "measurement info");
  EXPECT_EQ(sink.inputLine.rfind("Input-Datei: ", 0), 0u);
  EXPECT_NE(sink.inputLine.find("in.RMS"), std::string::npos);
  EXPECT_EQ(sink.outputLine.rfind("Output-Datei: ", 0), 0u);

  // no output file: the output line is blank and nothing is copied
  dlg.ShowFilePair(CFilename(dir / "in.RMS"), CFilename(" "));
  EXPECT_EQ(sink.outputLine, " ");
}

TEST(ProgressDlg, PercentTextOverTheRange) {
  kv::ScriptedProgressSink sink;
  CProgressDlg dlg(sink);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(sink.caption, "Progress");
  struct Case {
    int lower, upper, pos;
    const char* text;
  } cases[] = {{0, 100, 150, "50%"}, {0, 100, 100, "100%"}, {0, 100, 0, "0%"},
               {0, 200, 50, "25%"},  {10, 20, 15, "50%"},   {5, 5, 5, "0%"}};
  for (const Case& c : cases) {
    dlg.SetRange(c.lower, c.upper);
    dlg.SetPos(c.pos);
    EXPECT_EQ(sink.bars.back().text, c.text) << c.lower << ".." << c.upper << " @" << c.pos;
  }
  dlg.SetRange(0, 100);
  dlg.SetPos(10);
  dlg.SetStep(5);
  EXPECT_EQ(dlg.StepIt(), 10);
  EXPECT_EQ(dlg.OffsetPos(-3), 15);
  EXPECT_EQ(dlg.Pos(), 12);
  EXPECT_EQ(sink.bars.back().text, "12%");
}

TEST(ProgressDlg, CancelIsPolledAndClearedByTheReading) {
  kv::ScriptedProgressSink sink;
  CProgressDlg dlg(sink, 0);
  dlg.Create();
  sink.cancelAtEvent(2);
  EXPECT_EQ(dlg.PumpMessages(), 0);
  EXPECT_EQ(dlg.CheckCancel(), 0);
  dlg.PumpMessages();
  EXPECT_EQ(dlg.CheckCancel(), 1);
  EXPECT_EQ(dlg.CheckCancel(), 0);
}
