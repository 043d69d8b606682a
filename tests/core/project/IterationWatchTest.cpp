// The iteration monitor: the project's list rebuilt from iteration files, the watcher thread on
// the project folder (its names, its growth check, its end).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "FakeProbe.h"
#include "core/project/IterationWatch.h"
#include "core/project/ProjektDoc.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Waits up to two seconds for `done`.
template <class F>
bool WaitFor(F done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

class IterationFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.OnNewDocument();
    doc.m_folder = CFilename(dir.path().string() + "/");
    for (int i = 0; i <= 9; ++i) {
      const std::string name = "RUN_" + std::to_string(i) + ".RSP";
      kvtest::writeBytes(dir / name, "response");
      probe.add(name, 300, 2, 100);
    }
    probe.add("RUN.RSP", 300, 2, 100);
    doc.SetFileProbe(probe.probe());
    CInputfileinfo first;
    first.FileName = "RUN.RSP";
    first.FormatCode = 300;
    first.ChannelCount = 2;
    doc.m_files = {first, first};
    doc.m_files[1].FileName = "OLD.RSP";
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const CInputfileinfo& f : doc.m_files) out.push_back(f.FileName);
    return out;
  }
  kvtest::TempDir dir;
  doctest::FakeProbe probe;
  CProjektDoc doc;
};

TEST_F(IterationFilesTest, CollectsUpToTheStepAndKeepsTheNewest) {
  doc.m_trendLast = 5;
  ASSERT_TRUE(doc.CollectIterationFiles(3));
  EXPECT_EQ(Names(), (std::vector<std::string>{"RUN.RSP", "RUN_0.RSP", "RUN_1.RSP", "RUN_2.RSP",
                                               "RUN_3.RSP"}));
  EXPECT_EQ(doc.m_trendFirst, 3);
  ASSERT_TRUE(doc.CollectIterationFiles(8));
  EXPECT_EQ(Names(), (std::vector<std::string>{"RUN.RSP", "RUN_4.RSP", "RUN_5.RSP", "RUN_6.RSP",
                                               "RUN_7.RSP", "RUN_8.RSP"}));
}

TEST_F(IterationFilesTest, NegativeStepLeavesTheListAlone) {
  EXPECT_FALSE(doc.CollectIterationFiles(-1));
  EXPECT_EQ(Names(), (std::vector<std::string>{"RUN.RSP", "OLD.RSP"}));
  EXPECT_FALSE(doc.IsModified());
}

// Empty response files are not iteration results yet, and files named in lower case count.
TEST_F(IterationFilesTest, SkipsEmptyFilesAndFindsOtherCase) {
  kvtest::writeBytes(dir / "RUN_1.RSP", "");
  fs::rename(dir / "RUN_2.RSP", dir / "run_2.rsp");
  probe.add("run_2.rsp", 300, 2, 100);
  ASSERT_TRUE(doc.CollectIterationFiles(2));
  EXPECT_EQ(Names(), (std::vector<std::string>{"RUN.RSP", "RUN_0.RSP", "run_2.rsp", "RUN_3.RSP"}));
}

TEST(IterationNames, ResponseNamesAndWatchedNames) {
  EXPECT_EQ(IterationResponseName("drive.des", 4), "DRIVE_4.RSP");
  EXPECT_EQ(IterationResponseName("RUN_DES.TIM", 12), "RUN_12_RFL.TIM");
  struct Case {
    const char* name;
    bool watched;
  };
  for (const Case& c : {Case{"RUN_3.RSP", true}, Case{"run_3.rsp", true}, Case{"A_1_RFL.TIM", true},
                        Case{"X.RFL", true}, Case{".RSP", false}, Case{"RS", false},
                        Case{"RUN_3.DAT", false}, Case{"NOTES.TXT", false}})
    EXPECT_EQ(IsIterationFileName(c.name), c.watched) << c.name;
}

// The watcher passes on changed iteration files of its folder with their step; the timer's
// check fires once per growth of the response file, not for a rewrite of the same size.
TEST(IterationWatcher, SeesGrowthOfTheResponseOnce) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "DRIVE.DES", "desired");
  kvtest::writeBytes(dir / "DRIVE_0.RSP", "0123456789");
  CProjektDoc doc;
  doc.OnNewDocument();
  doc.m_folder = CFilename(dir.path().string() + "/");
  CInputfileinfo first;
  first.FileName = "DRIVE.DES";
  doc.m_files = {first};
  CIterationMonitor monitor;
  EXPECT_EQ(monitor.FirstFileStep(doc), 0);
  EXPECT_EQ(monitor.LastEvaluatedSize(), 10u);
  ASSERT_TRUE(monitor.Watch(doc));
  EXPECT_EQ(CIterationWatcher::LiveThreads(), 1);

  // Not an iteration file: nothing pending.
  kvtest::writeBytes(dir / "NOTES.TXT", "x");
  // The same size again: seen, but not grown.
  kvtest::writeBytes(dir / "DRIVE_0.RSP", "9876543210");
  ASSERT_TRUE(WaitFor([&] { return monitor.Watcher().Pending(); }));
  EXPECT_FALSE(monitor.TimerDue(doc));
  // Grown by one byte.
  kvtest::writeBytes(dir / "DRIVE_0.RSP", "01234567890");
  ASSERT_TRUE(WaitFor([&] { return monitor.Watcher().NewestSize() == 11; }));
  EXPECT_TRUE(monitor.TimerDue(doc));
  EXPECT_EQ(doc.m_trendFirst, 0);
  EXPECT_FALSE(monitor.TimerDue(doc));
  // The next step's response.
  kvtest::writeBytes(dir / "DRIVE_1.RSP", "a much longer response");
  ASSERT_TRUE(WaitFor([&] { return monitor.TimerDue(doc); }));
  EXPECT_EQ(doc.m_trendFirst, 1);

  // A restart ends the old watcher before the new one runs: one thread, never two.
  ASSERT_TRUE(monitor.Watch(doc));
  EXPECT_EQ(CIterationWatcher::LiveThreads(), 1);
  monitor.Stop();
  EXPECT_EQ(CIterationWatcher::LiveThreads(), 0);
  EXPECT_FALSE(monitor.Watching());
}

// A watcher blocked in its wait is ended by its owner's end, however long it has waited.
TEST(IterationWatcher, EndsWithItsOwnerWhileBlocked) {
  kvtest::TempDir dir;
  {
    CIterationWatcher w;
    ASSERT_TRUE(w.Start(CFilename(dir.path().string()), [](const std::string&, std::uint64_t*) { return -1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(CIterationWatcher::LiveThreads(), 1);
  }
  EXPECT_EQ(CIterationWatcher::LiveThreads(), 0);
  CIterationWatcher missing;
  EXPECT_FALSE(missing.Start(CFilename((dir / "gone").string()), {}));
  EXPECT_FALSE(missing.Running());
}

TEST(IterationWatcher, FolderRemovedEndsTheWatchQuietly) {
  kvtest::TempDir dir;
  fs::create_directories(dir / "it");
  CIterationWatcher w;
  ASSERT_TRUE(w.Start(CFilename((dir / "it").string()), [](const std::string&, std::uint64_t*) { return 0; }));
  fs::remove_all(dir / "it");
  EXPECT_TRUE(WaitFor([&] { return w.Ended(); }));
  w.Stop();
  EXPECT_EQ(CIterationWatcher::LiveThreads(), 0);
}

// An exception while a change is handled ends the watch and leaves its text for the window;
// it never ends the program.
TEST(IterationWatcher, ExceptionEndsTheWatchWithItsText) {
  kvtest::TempDir dir;
  CIterationWatcher w;
  ASSERT_TRUE(w.Start(CFilename(dir.path().string()), [](const std::string&, std::uint64_t*) -> int {
    throw std::runtime_error("Datei nicht lesbar");
  }));
  kvtest::writeBytes(dir / "RUN_1.RSP", "x");
  ASSERT_TRUE(WaitFor([&] { return w.Ended(); }));
  EXPECT_EQ(w.TakeError(), "Datei nicht lesbar");
  EXPECT_EQ(w.TakeError(), "");
  w.Stop();
  EXPECT_EQ(CIterationWatcher::LiveThreads(), 0);
}

}  // namespace
