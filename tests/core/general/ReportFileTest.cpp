#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "core/general/ReportFile.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "support/TempDir.h"

namespace {

class ReportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    kv::setClock(&clock);
  }
  void TearDown() override { kv::setClock(nullptr); }
  kv::ManualClock clock{1797413400};  // 16.12.26 - 09:30:00 UTC
  kvtest::TempDir dir;
};

}  // namespace

TEST_F(ReportFileTest, AWholeRunReadsAsExpectedToTheCharacter) {
  const auto path = dir / "run.LOG";
  {
    CReportFile log;
    log.OpenLog(CFilename(path), 1);
    log.StartTimer();
    log.WriteLogLine("Rainflow", "C:\\in\\a.RMS", "");
    log.WriteText("Overflow counting (dValue=150.000000)\n");
    log.WriteOpenError("b.RMS", 1);
    log.WriteOpenError("c.RSP", 0);
    clock.advance(75);
    log.WriteAnalysisTime(0);
    EXPECT_TRUE(log.CloseLog("Rainflow"));
  }
  const std::string expected =
      "Logfile created on:  " + kv::computerName() + " \r\n"
      "User              :  " + kv::userName() + " \r\n"
      "LOG: Rainflow \r\n"
      "Input : C:\\in\\a.RMS \r\n"
      "Output:  \r\n"
      "Overflow counting (dValue=150.000000)\r\n"
      "Error beim \xD6" "ffnen der Eingabe - Datei: b.RMS\r\n"
      "Error beim \xD6" "ffnen der Ausgabe - Datei: c.RSP\r\n"
      "Start analysis     : 16.12.26 - 09:30:00 \r\n"
      "Stop  analysis     : 16.12.26 - 09:31:15 \r\n"
      "Duration  analysis : 75 [sec]\r\n"
      "END Analysis Rainflow \r\n"
      "====================================================\r\n";
  EXPECT_EQ(kvtest::readBytes(path), expected);
}

// The log is complete on disk as soon as the run closes it, while the object still lives, and
// nothing written afterwards is appended after the rule.
TEST_F(ReportFileTest, CloseLogClosesTheFile) {
  const auto path = dir / "closed.LOG";
  CReportFile log;
  log.OpenLog(CFilename(path), 1);
  log.WriteText("line\n");
  EXPECT_TRUE(log.CloseLog("Convert"));
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.IsLogging());
  log.WriteText("late\n");
  const std::string text = kvtest::readBytes(path);
  const std::string tail = "line\r\nEND Analysis Convert \r\n" + std::string(52, '=') + "\r\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // The object can start a new log afterwards.
  log.OpenLog(CFilename(dir / "next.LOG"), 1);
  EXPECT_TRUE(log.IsOpen());
}

TEST_F(ReportFileTest, CancelLineAndAStartTimeNeverSet) {
  const auto path = dir / "c.LOG";
  {
    CReportFile log;
    log.OpenLog(CFilename(path), 1);
    log.WriteAnalysisTime(1);
  }
  const std::string text = kvtest::readBytes(path);
  EXPECT_NE(text.find("Start analysis     : 01.01.70 - 00:00:00 \r\n"), std::string::npos);
  EXPECT_NE(text.find("CANCEL  analysis     : 16.12.26 - 09:30:00 \r\n"), std::string::npos);
  EXPECT_NE(text.find("Duration  analysis : 1797413400 [sec]\r\n"), std::string::npos);
}

TEST_F(ReportFileTest, WithLoggingOffNothingIsCreatedOrWritten) {
  const auto path = dir / "off.LOG";
  CReportFile log;
  log.OpenLog(CFilename(path), 0);
  log.WriteLogLine("x", "y", "z");
  log.WriteAnalysisTime(0);
  EXPECT_TRUE(log.CloseLog("x"));
  EXPECT_FALSE(log.IsLogging());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ReportFileTest, ALogThatCannotBeCreatedTurnsLoggingOff) {
  CReportFile log;
  log.OpenLog(CFilename(dir / "no" / "such" / "folder" / "x.LOG"), 1);
  EXPECT_FALSE(log.IsLogging());
  EXPECT_FALSE(log.IsOpen());
  log.WriteText("dropped\n");  // must not fail
}
