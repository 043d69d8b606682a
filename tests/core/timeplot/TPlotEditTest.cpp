/*
 * Edits real measurement files in a temporary folder through CTPlotDoc and reads them back
 * independently of the document. Open writes a two-channel signal with known values and loads it,
 * a test then draws, shifts, ramps or backs up, and the result is compared with the formula sample
 * by sample. Scripted answers stand in for the questions an edit asks, so they have to be queued
 * before the call that asks. After an edit, whether carried out or refused, the document must
 * still hold its file open and readable.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <filesystem>
#include <sys/resource.h>

#include "../processing/ProcessingFixture.h"
#include "core/timeplot/TPlotDoc.h"
#include "platform/Profile.h"

namespace {

namespace fs = std::filesystem;
using proctest::channel;

// Samples count from 1 while the vectors read back count from 0, so sample s is element s - 1.
// Channel 1 rises by 0.5 per sample and passes zero at sample 10; at sample 15 it reads 2.5.
double Original(std::uint64_t s, int c) { return c == 1 ? s * 0.5 - 5.0 : 100.0 + s; }

// The report is declared before the scope that installs it, and doc comes last, so the document is
// destroyed while the profile and the report still exist.
struct TPlotEdit : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  std::unique_ptr<CTPlotDoc> doc;
  fs::path file;
  std::uint64_t n = 200;

  void Open(int code = FT_LURAN, std::uint64_t samples = 200) {
    n = samples;
    proctest::SignalSpec spec;
    spec.code = code;
    spec.channels = 2;
    spec.samples = samples;
    spec.range = 1000;
    file = dir / (code == FT_RPC ? "run1.rsp" : "run1.RMS");
    proctest::writeSignal(dir.path(), file.filename().string(), spec, Original);
    n = channel(file, 1).size();  // RPC files hold whole frames
    doc = std::make_unique<CTPlotDoc>(&profile);
    doc->SetFileNames({file.string()});
    doc->AddFileChannel(1, 1);
    // A failed assertion in a helper leaves only the helper; the calling test runs on.
    ASSERT_TRUE(doc->LoadChannels(0, 1e9));
  }
  // Every file of the folder with its bytes (the profile aside).
  std::map<std::string, std::string> Folder() const {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename() != "profile.ini") all[e.path().filename().string()] = kvtest::readBytes(e.path());
    return all;
  }
  // An edit may replace the file on disk, so this checks that the document has it open again with
  // an unchanged sample count.
  void ExpectReadable() {
    ASSERT_EQ(doc->GetOpenFileCount(), 1);
    ASSERT_NE(doc->GetCurveFile(0), nullptr);
    EXPECT_EQ(doc->GetCurveFile(0)->GetSampleCount(-1), n);
  }
};

TEST_F(TPlotEdit, LinesInEitherOrderAndPastTheEnd) {
  struct Case {
    std::uint64_t i1;
    double v1;
    std::uint64_t i2;
    double v2;
    std::uint64_t lo, hi;
    double vlo, vhi;
  };
  for (const Case c : {Case{50, 10.0, 40, 20.0, 40, 50, 20.0, 10.0},      // reversed
                       Case{180, 0.0, 400, 22.0, 180, 200, 0.0, 22.0},    // stops at N
                       Case{0, 1.0, 5, 6.0, 1, 5, 1.0, 6.0}}) {           // index 0 is 1
    SCOPED_TRACE(c.i1);
    Open();
    const auto before = channel(file, 2);
    doc->DrawLine(1, c.i1, c.v1, c.i2, c.v2, 0x400);
    ExpectReadable();
    const auto after = channel(file, 1);
    ASSERT_EQ(after.size(), n);
    // In the second case the end is cut from 400 to 200 but keeps its value of 22, so the line
    // climbs 1.1 per sample, not 0.1. In the reversed case the ends swap along with their values:
    // sample 45 becomes 15.
    const double slope = (c.vhi - c.vlo) / static_cast<double>(c.hi - c.lo);
    for (std::uint64_t s = 1; s <= n; ++s) {
      const double want = s >= c.lo && s <= c.hi ? c.vlo + (s - c.lo) * slope : Original(s, 1);
      ASSERT_NEAR(after[s - 1], want, 1e-4) << s;
    }
    EXPECT_EQ(channel(file, 2), before);
  }
  // Equal indices change nothing at all.
  const auto bytes = Folder();
  doc->DrawLine(1, 30, 5.0, 30, 9.0, 0x400);
  EXPECT_EQ(Folder(), bytes);
  // One moved point; an index outside the file writes nothing.
  doc->WriteMovedPoint(2, 7, -3.0);
  doc->WriteMovedPoint(2, n + 1, -3.0);
  const auto two = channel(file, 2);
  ASSERT_EQ(two.size(), n);
  // Element 6 is sample 7. The neighbour is checked as well, because an index off by one would
  // land there.
  EXPECT_NEAR(two[6], -3.0, 1e-4);
  EXPECT_NEAR(two[7], Original(8, 2), 1e-4);
  ExpectReadable();
}

TEST_F(TPlotEdit, SmoothedLinesStayInsideTheFile) {
  Open();
  // Sizes are compared, not bytes: the edits do change samples, but must neither lengthen a file
  // nor leave an extra one behind.
  const auto sizes = [&] {
    std::map<std::string, std::uintmax_t> m;
    for (const auto& e : fs::directory_iterator(dir.path())) m[e.path().filename().string()] = e.file_size();
    return m;
  };
  const auto before = sizes();
  doc->DrawLine(1, 2, 50.0, 6, 50.0, 0x40000);        // the window would start before sample 1
  doc->DrawLine(1, n - 3, 60.0, n, 60.0, 0x40000);    // and end after sample N
  doc->DrawLine(1, 100, 0.0, 110, 0.0, 0x40000);
  ExpectReadable();
  EXPECT_EQ(sizes(), before);
  const auto v = channel(file, 1);
  ASSERT_EQ(v.size(), n);
  for (double x : v) ASSERT_TRUE(std::isfinite(x));
  // The smoothing reaches three samples before the line and no further.
  EXPECT_NEAR(v[95], Original(96, 1), 1e-4);
  EXPECT_NE(v[104], Original(105, 1));
  // Sample 105 was 47.5 and lies on the zero line now. The wide tolerance leaves room for what the
  // smoothing does to it.
  EXPECT_NEAR(v[104], 0.0, 1.0);
  EXPECT_NEAR(v[119], Original(120, 1), 1e-4);
}

TEST_F(TPlotEdit, PullToZeroShiftsTheListedChannelsOnly) {
  for (int code : {FT_LURAN, FT_RPC}) {
    SCOPED_TRACE(code);
    Open(code);
    const auto before = channel(file, 1), two = channel(file, 2);
    // Only the other format asks about the ranges. An answer queued for RPC would remain unused
    // and could reply to a later question.
    if (code != FT_RPC) report.queueAnswer(kv::MsgAnswer::No);  // keep the header's ranges
    // Channel 1 reads 2.5 at sample 15.
    ASSERT_TRUE(doc->PullToZero({1}, 15, false));
    ExpectReadable();
    const auto one = channel(file, 1);
    ASSERT_EQ(one.size(), n);
    for (std::uint64_t s = 1; s <= 200; ++s) ASSERT_NEAR(one[s - 1], Original(s, 1) - 2.5, 1e-4) << s;
    // An RPC file can hold more than the 200 samples requested, since it is filled up to whole
    // frames. The formula covers the first 200; the rest is compared with what was read before.
    for (std::uint64_t s = 1; s <= n; ++s) ASSERT_NEAR(one[s - 1], before[s - 1] - 2.5, 1e-4) << s;
    EXPECT_EQ(channel(file, 2), two);
    // The working copy of a rewrite carries this mark in its name and must be gone afterwards.
    for (const auto& [name, bytes] : Folder()) EXPECT_EQ(name.find("~kvedit"), std::string::npos) << name;
    // Both the data file and its header go, so that the next format starts in an empty folder.
    fs::remove_all(dir.path() / file.filename());
    fs::remove(fs::path(file).replace_extension(".DTA"));
  }
}

// A rewrite that cannot be completed (here: the file-size limit of the process, as a full disk
// would do) leaves the measurement exactly as it was and says so.
TEST_F(TPlotEdit, FailedRewriteKeepsTheOriginal) {
  Open(FT_LURAN, 20000);
  const auto bytes = Folder();
  // Drops earlier messages, so the text examined below stems from this edit.
  report.clear();
  report.queueAnswer(kv::MsgAnswer::No);
  // By default this signal ends the process when a write exceeds the limit. Ignored, it lets the
  // write fail with an error that the edit can handle.
  auto* old = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 40000;  // the data file needs 160000 bytes
  setrlimit(RLIMIT_FSIZE, &small);
  const bool done = doc->PullToZero({1, 2}, 15, true);
  // Limit and signal handler are restored before the first check, so nothing after this point runs
  // under the small limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old);
  EXPECT_FALSE(done);
  EXPECT_EQ(Folder(), bytes);
  ASSERT_FALSE(report.texts().empty());
  EXPECT_NE(report.texts().back().find("unverändert"), std::string::npos);
  ExpectReadable();
}

TEST_F(TPlotEdit, RampsAtBothEnds) {
  Open(FT_LURAN, 400);
  ASSERT_TRUE(doc->PullStartEndToZero({1}, 100, false));
  ExpectReadable();
  const auto v = channel(file, 1);
  ASSERT_EQ(v.size(), n);
  EXPECT_NEAR(v[0], 0.0, 1e-6);
  EXPECT_NEAR(v[99], Original(100, 1), 1e-4);
  // The ramp is a straight line from 0 to the value at sample 100, not a fade of the old curve: 45
  // * 49 / 99 is about 22.3, where the old sample 50 was 20.
  EXPECT_NEAR(v[49], Original(100, 1) * 49 / 99, 1e-4);
  EXPECT_NEAR(v[299], Original(300, 1), 1e-4);
  EXPECT_NEAR(v[399], 0.0, 1e-6);
  EXPECT_NEAR(v[200], Original(201, 1), 1e-4);
  const auto two = channel(file, 2);
  EXPECT_NEAR(two[0], Original(1, 2), 1e-4);
  // A transition as long as the file would write outside it: refused, nothing changes.
  const auto bytes = Folder();
  EXPECT_FALSE(doc->PullStartEndToZero({1}, 400, false));
  // A length of 1 is refused too: it leaves no step between zero and the value to be reached.
  EXPECT_FALSE(doc->PullStartEndToZero({1}, 1, false));
  EXPECT_EQ(Folder(), bytes);
  ExpectReadable();
}

TEST_F(TPlotEdit, BackupsBeforeEditing) {
  Open();
  report.queueAnswer(kv::MsgAnswer::No);
  // Declining the backup still allows the edit; the result is false only when a wanted backup
  // fails.
  EXPECT_TRUE(doc->PrepareEdit("Sichern?"));
  EXPECT_FALSE(fs::exists(dir / "run1_BCK.RMS"));
  ExpectReadable();

  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_TRUE(doc->PrepareEdit("Sichern?"));
  EXPECT_EQ(kvtest::readBytes(dir / "run1_BCK.RMS"), kvtest::readBytes(dir / "run1.RMS"));
  EXPECT_EQ(kvtest::readBytes(dir / "run1_BCK.DTA"), kvtest::readBytes(dir / "run1.DTA"));
  ExpectReadable();
  EXPECT_EQ(CTPlotDoc::BackupName("/a/b/run1.RMS"), "/a/b/run1_BCK.RMS");

  // A backup that cannot be made stops the edit (the copy's own question answered No).
  fs::remove(dir / "run1_BCK.DTA");
  // A folder with content now occupies the name of the header's backup, so the copy cannot
  // overwrite it. The first answer asks for the backup, the second declines the question raised by
  // the failed copy.
  fs::create_directories(dir / "run1_BCK.DTA" / "x");
  report.queueAnswer(kv::MsgAnswer::Yes);
  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_FALSE(doc->PrepareEdit("Sichern?"));
  ExpectReadable();
}

}  // namespace
