// Appending files: pieces and repetitions, the samples at the joints, the factor texts, the
// seconds display, refused tables and the remembered factors.
#include "core/processing/Append.h"

#include "AppendFixture.h"
#include "platform/FileFaults.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

using namespace proctest;

namespace {

using V = std::vector<double>;

class AppendTest : public AppendFixture {};

}  // namespace

TEST_F(AppendTest, PiecesRepetitionsAndJoints) {
  CKolvarDoc doc = project();
  CAppend cmd(doc, report);
  ASSERT_TRUE(cmd.IsReady());
  EXPECT_EQ(cmd.OutputName(), "TESTS.RMS");
  ASSERT_EQ(cmd.m_rows.size(), 2u);
  cmd.m_rows[0].factor = "2";
  ASSERT_EQ(cmd.Run(progress), CAppend::Result::Done);
  const V y = channel(cmd.OutputPath().ToPath(), 1);
  ASSERT_EQ(y.size(), 2500u);
  // The joints are the last samples of the pieces before them.
  EXPECT_EQ(cmd.Joints(), (std::vector<std::uint64_t>{1000, 2000}));
  for (std::size_t k : {0u, 999u, 1000u, 1999u, 2000u, 2499u})
    EXPECT_EQ(y[k], k < 2000 ? static_cast<double>(k % 1000 + 1) : 10001.0 + static_cast<double>(k - 2000)) << k;
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Repeats_Append", ""), "2 1 ");
}

TEST_F(AppendTest, FactorTextsAndRanges) {
  struct Case {
    const char* a;
    const char* b;
    std::uint64_t samples;
  } cases[] = {{"-3", "1", 500}, {"0.4", "1", 500}, {"2.6", "0", 3000}, {"1", "1", 1500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    CKolvarDoc doc = project();
    CAppend cmd(doc, report);
    cmd.m_rows[0].factor = c.a;
    cmd.m_rows[1].factor = c.b;
    ASSERT_EQ(cmd.Run(progress), CAppend::Result::Done);
    EXPECT_EQ(channel(cmd.OutputPath().ToPath(), 1).size(), c.samples);
    if (std::string(c.a) == "-3") {
      EXPECT_EQ(cmd.m_rows[0].factor, "0");
    }
  }
}

TEST_F(AppendTest, SecondsAndPointsGiveTheSameOutput) {
  std::string bytes[2];
  for (int mode = 0; mode < 2; ++mode) {
    CKolvarDoc doc = project();
    CAppend cmd(doc, report);
    cmd.m_rows[0].start = "101";
    cmd.m_rows[0].end = "300";
    if (mode) {
      cmd.ShowSeconds();
      EXPECT_EQ(cmd.m_rows[0].start, "1.000");
      EXPECT_EQ(cmd.m_rows[0].end, "3.000");
    }
    ASSERT_EQ(cmd.Run(progress), CAppend::Result::Done);
    EXPECT_EQ(doc.m_files[0].StartSample, 101u);
    EXPECT_EQ(doc.m_files[0].EndSample, 300u);
    const V y = channel(cmd.OutputPath().ToPath(), 1);
    ASSERT_EQ(y.size(), 700u);
    EXPECT_EQ(y[0], 101.0);
    bytes[mode] = kvtest::readBytes(cmd.OutputPath().ToPath().replace_extension(".DTA"));
  }
  EXPECT_EQ(bytes[0], bytes[1]);
}

TEST_F(AppendTest, RefusedTables) {
  {
    CKolvarDoc doc = project();
    CAppend cmd(doc, report);
    cmd.m_rows[0].factor = cmd.m_rows[1].factor = "0";
    EXPECT_EQ(cmd.Run(progress), CAppend::Result::KeepOpen);
    EXPECT_EQ(report.texts().back(), "Fehler in Faktor !");
    EXPECT_FALSE(std::filesystem::exists(cmd.OutputPath().ToPath()));
  }
  {
    CKolvarDoc doc = project();
    CAppend cmd(doc, report);
    cmd.m_rows[0].start = "600";
    cmd.m_rows[0].end = "200";
    EXPECT_EQ(cmd.Run(progress), CAppend::Result::KeepOpen);
    EXPECT_FALSE(std::filesystem::exists(cmd.OutputPath().ToPath()));
  }
  {
    // A start beyond the file is set to its last sample minus one.
    CKolvarDoc doc = project();
    CAppend cmd(doc, report);
    cmd.m_rows[0].start = "5000";
    cmd.m_rows[0].end = "5000";
    ASSERT_EQ(cmd.Run(progress), CAppend::Result::Done);
    EXPECT_EQ(doc.m_files[0].StartSample, 999u);
    EXPECT_EQ(doc.m_files[0].EndSample, 1000u);
  }
}

TEST_F(AppendTest, SmoothedJointsAndEndMarks) {
  CKolvarDoc doc = project();
  CAppend cmd(doc, report);
  cmd.m_smoothJoints = 1;
  cmd.m_transitionPoints = 10;
  cmd.m_endMarks = 1;
  ASSERT_EQ(cmd.Run(progress), CAppend::Result::Done);
  const V y = channel(cmd.OutputPath().ToPath(), 1);
  ASSERT_EQ(y.size(), 1500u);
  // The joint's own sample becomes the mean of itself and the next one.
  EXPECT_NEAR(y[999], 0.5 * (1000.0 + 10001.0), 1e-3);
  EXPECT_EQ(y[0], 1.0);
  EXPECT_EQ(y[1499], 10500.0);
  ASSERT_EQ(cmd.Marks().size(), 2u);
  EXPECT_EQ(cmd.Marks()[0].position, 1000u);
  EXPECT_EQ(cmd.Marks()[1].position, 1500u);
  EXPECT_EQ(cmd.Marks()[1].first, "2");
  EXPECT_EQ(cmd.Marks()[1].second, "1");
}

// The project's log goes in place when the run ends, not when the command goes: a log the disk
// refuses is told with its name, the log of the run before keeps its bytes, and the output
// written before it stays whole.
TEST_F(AppendTest, ALogTheDiskRefusesAtTheRunsEndIsToldAndTheEarlierLogStays) {
  CKolvarDoc doc = project();
  const std::filesystem::path log = dir.path() / "TEST.LOG";
  // The first run leaves its output and remembered factors, as every later one finds them.
  auto run = [&] {
    kvtest::writeBytes(log, "earlier log");
    report.clear();
    CAppend cmd(doc, report);
    EXPECT_EQ(cmd.Run(progress), CAppend::Result::Done);
  };
  run();
  kv::countFileOperations();
  run();
  const long writes = kv::fileOperationsSeen(kv::FileOp::Write);
  kv::disarmFileFaults();
  {
    kv::ScopedFileFault full(kv::FileOp::Write, writes, /*sticky=*/true);
    run();
    EXPECT_TRUE(kv::fileFaultFired());
  }
  EXPECT_EQ(kvtest::readBytes(log), "earlier log");
  ASSERT_EQ(report.texts().size(), 1u) << ::testing::PrintToString(report.texts());
  EXPECT_NE(report.texts()[0].find("TEST.LOG"), std::string::npos) << report.texts()[0];
  EXPECT_EQ(channel(dir.path() / "TESTS.RMS", 1).size(), 1500u);
}
