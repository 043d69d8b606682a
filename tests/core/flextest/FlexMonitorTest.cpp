// The monitor against a real folder: rig files dropped into it while it runs (in pieces,
// stopped half-way, malformed, restarted, named in another case), the change records and the
// due rule as tables, closing while threads wait, no processor time spent waiting, and the
// fatigue pass with its failures, which must keep the results and the pass files; the tick
// armed again on every way out of a pass; a new test that starts clean.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/counting/RainflowN.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/flextest/FlexFile.h"
#include "core/flextest/FlexFixture.h"
#include "core/flextest/FlexMonitor.h"
#include "platform/FileFaults.h"
#include "support/TempDir.h"

namespace {

using namespace flex;
namespace fs = std::filesystem;

using flextest::RigBytes;

struct RecordingHost : CFlexMonitorHost {
  std::mutex lock;
  std::vector<int> timers;
  std::vector<std::string> messages;
  std::vector<std::string> boxes;  // the self-closing box's texts
  bool filterRan = false;
  std::vector<std::string> statusTexts;
  void FileStatus(const FileStatusView& v, int) override {
    std::lock_guard<std::mutex> g(lock);
    statusTexts.push_back(v.text);
  }
  void Timer(int ms) override {
    std::lock_guard<std::mutex> g(lock);
    timers.push_back(ms);
  }
  void Message(const std::string& text, const std::string&) override {
    std::lock_guard<std::mutex> g(lock);
    messages.push_back(text);
  }
  void ErrorBox(const std::string& text) override {
    std::lock_guard<std::mutex> g(lock);
    boxes.push_back(text);
  }
  bool RunFilter(CKolvarDoc&, const std::string&) override {
    filterRan = true;
    return false;  // the person cancelled the filter dialog
  }
  bool timerAsked(int ms) {
    std::lock_guard<std::mutex> g(lock);
    for (int t : timers)
      if (t == ms) return true;
    return false;
  }
};

class Monitor : public ::testing::Test {
 protected:
  kvtest::TempDir dir;
  RecordingHost host;
  CProjektDoc doc;
  std::unique_ptr<CFlexMonitor> mon;

  std::string folder() const { return dir.path().string() + "/"; }

  void Project(const std::vector<std::string>& names) {
    flextest::MakeProject(doc, dir.path(), names);
    mon = std::make_unique<CFlexMonitor>(&host);
    mon->m_bReportMissingFlex = false;
  }

  std::string log() { return kvtest::readBytes(mon->Log().Path()); }

  static bool waitFor(const std::function<bool()>& what, int ms = 5000) {
    for (int k = 0; k < ms / 10; ++k) {
      if (what()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return what();
  }
};

TEST_F(Monitor, DueRuleAsATable) {
  struct Case {
    int files;
    std::vector<int> pass, fresh;
    bool eachEntry;
    int due;
    const char* logged = nullptr;
  } cases[] = {
      {1, {3}, {0}, true, 0},            // one file: its new pass is needed even with 1165 on
      {1, {3}, {1}, false, 1},
      {2, {3, 4}, {0, 0}, true, 1},      // several files, 1165 on: known passes are enough
      {2, {3, 4}, {1, 0}, false, 0},
      {2, {3, PASS_NONE}, {1, 1}, true, 0, "File 02 Pass 61444 repeat 00"},
      {0, {}, {}, false, 1, "Check_Datafile:: Fatigue calculation flag  - 1 "},  // nothing blocks
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (int i = 0; i < c.files; ++i) names.push_back("F" + std::to_string(i) + ".RSP");
    Project(names);
    mon->StartMonitoring(doc, false);
    for (int i = 0; i < c.files; ++i) {
      mon->m_PassNo[i] = c.pass[i];
      mon->m_NewFileFlag[i] = c.fresh[i];
    }
    mon->m_DamageEachTrendEntry = c.eachEntry;
    EXPECT_EQ(mon->CheckDataFiles(), c.due) << c.files << " files";
    mon->StopThreads();
    if (c.logged) {
      EXPECT_NE(log().find(c.logged), std::string::npos) << c.logged;
    }
  }
}

TEST_F(Monitor, ChangeRecordsFoldTwoSecondsAndCountRepeats) {
  Project({"Other.rsp", "Run01.rsp"});
  mon->StartMonitoring(doc, false);
  std::vector<std::pair<int, std::string>> copies;
  mon->SetCopyStarter([&](int i, const std::string& n) { copies.push_back({i, n}); });
  mon->m_bTimerRunning = true;
  mon->HandleChange("Other.rsp", 3, 50);
  copies.clear();
  // The rig writes the name in upper case: still the second file, kept as written.
  mon->HandleChange("RUN01.RSP", 3, 100);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0], (std::pair<int, std::string>{1, "RUN01.RSP"}));
  EXPECT_EQ(mon->m_Repeat[1], 1);
  EXPECT_EQ(mon->m_CurrentFile, 1);
  mon->m_CopyFlag[1] = 1;  // that copy runs
  mon->HandleChange("RUN01.RSP", 3, 101);
  mon->HandleChange("RUN01.RSP", 3, 105);
  EXPECT_EQ(mon->m_Repeat[1], 1);
  mon->HandleChange("RUN01.RSP", 3, 105);
  EXPECT_EQ(mon->m_Repeat[1], 2);
  EXPECT_EQ(copies.size(), 1u);
  mon->m_CopyFlag[1] = 0;  // the copy ended: the next same change may start one again
  mon->HandleChange("RUN01.RSP", 3, 105);
  EXPECT_EQ(copies.size(), 2u);
  // Excluded and unknown names are not looked at.
  mon->HandleChange("TEST.PRJ", 3, 106);
  mon->HandleChange("nothing.rsp", 3, 106);
  EXPECT_EQ(mon->m_CurrentFile, 1);
  mon->m_bTimerRunning = false;
  mon->HandleChange("Other.rsp", 3, 300);
  EXPECT_EQ(copies.size(), 2u);
  mon->StopThreads();

  const std::string text = log();
  for (const char* line :
       {"get_active_file:: Current File (new) : RUN01.RSP File-No. 1  The file was modified.",
        "get_active_file:: File copy started: RUN01.RSP File-No. 1",
        "get_active_file:: Change of time <= 2 seconds (1 [sec]) bei File RUN01.RSP!!!!!!!",
        "get_active_file:: Current File (Time): RUN01.RSP File-No. 1 ",
        "get_active_file:: Time-Flag was set", "get_active_file:: Show status: Other.rsp File-No. 0"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("nothing.rsp File-No."), std::string::npos);
}

TEST_F(Monitor, APassCopyAppearsOnlyWhenTheFileIsComplete) {
  Project({"Run01.rsp"});
  mon->StartMonitoring(doc, false);
  mon->m_PassesDone = 7;
  const fs::path data = dir / "Run01.rsp";
  const fs::path copy = dir / "Run01_0007.rsp";
  const std::string whole = RigBytes("12", 12);
  kvtest::writeBytes(data, whole.substr(0, 1000));
  std::atomic<bool> early{false};
  std::thread rig([&] {
    // The copy has looked at the file once, while it is too small to begin.
    waitFor([&] { return log().find("too small (1000 Bytes)") != std::string::npos; });
    const std::size_t pieces[] = {1000, 4000, 6000, whole.size()};
    for (int k = 0; k < 3; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(350));
      early = early || fs::exists(copy);
      std::ofstream(data, std::ios::binary | std::ios::app) << whole.substr(pieces[k], pieces[k + 1] - pieces[k]);
    }
  });
  std::thread worker([&] { mon->copyFileThread(0, "Run01.rsp"); });
  rig.join();
  worker.join();
  EXPECT_FALSE(early) << "the copy appeared while the file was still growing";
  EXPECT_EQ(kvtest::readBytes(copy), whole);
  EXPECT_EQ(mon->m_PassNo[0], 7);
  EXPECT_EQ(mon->m_NewFileFlag[0], 1);
  EXPECT_EQ(mon->m_CopyFlag[0], 0);
  EXPECT_NEAR(mon->m_CurDuration[0], 30.72, 1e-9);
  mon->StopThreads();
  const std::string text = log();
  EXPECT_NE(text.find("too small (1000 Bytes) or not available"), std::string::npos);
  EXPECT_NE(text.find("Copy_Thread:: File No 0 Copy finished! "), std::string::npos);
}

// A copy put off while a pass runs starts once the rig has already entered its next pass in
// the trend file: the file it copies, unchanged since, is of the pass it was written in, and is
// stored under that pass's number, not the next one's.
TEST_F(Monitor, ACopyPutOffKeepsThePassItsFileWasWrittenIn) {
  Project({"A.RSP"});
  kvtest::writeBytes(dir / "trend.DAT", "Rig\nSTATISTISCHE WERTE\n-\n-\n1\n");
  FlexSettings s;
  s.trendFile = (dir / "trend.DAT").string();
  ASSERT_TRUE(WriteFlexFile(dir / "TEST.FLEX", folder(), s, {}));
  mon->StartMonitoring(doc, false);
  ASSERT_EQ(mon->m_PassesDone, 1);
  mon->ToggleMonitoring();
  mon->m_bBusy = true;  // a pass runs while the rig writes pass 1's file
  const std::string pass1 = RigBytes("12", 12, 5);
  kvtest::writeBytes(dir / "A.RSP", pass1);
  ASSERT_TRUE(waitFor([&] { return log().find("Copy_Thread:: copy of A.RSP put off") != std::string::npos; })) << log();
  kvtest::writeBytes(dir / "trend.DAT", kvtest::readBytes(dir / "trend.DAT") + "2\n");
  mon->m_bBusy = false;
  mon->OnTimer();  // the tick after the pass starts what was put off
  ASSERT_TRUE(waitFor([&] { return fs::exists(dir / "A_0001.RSP") || fs::exists(dir / "A_0002.RSP"); })) << log();
  EXPECT_TRUE(kvtest::readBytes(dir / "A_0001.RSP") == pass1);
  EXPECT_FALSE(fs::exists(dir / "A_0002.RSP")) << "pass 1's file stored as pass 2";
  mon->StopThreads();
}

TEST_F(Monitor, FilesThatGiveNoPassCopy) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* logged;
  } cases[] = {
      {"on hold", RigBytes("10:12", 10), "Copy_Thread:: Test bench on hold"},
      {"malformed", std::string(3000, 'x'), "Terminate Copy Thread"},
  };
  for (const Case& c : cases) {
    Project({"Run01.rsp"});
    mon->StartMonitoring(doc, false);
    mon->m_PassesDone = 2;
    kvtest::writeBytes(dir / "Run01.rsp", c.bytes);
    mon->copyFileThread(0, "Run01.rsp");
    EXPECT_FALSE(fs::exists(dir / "Run01_0002.rsp")) << c.what;
    EXPECT_EQ(mon->m_NewFileFlag[0], 0) << c.what;
    EXPECT_EQ(mon->m_CopyFlag[0], 0) << c.what;
    mon->StopThreads();
    EXPECT_NE(log().find(c.logged), std::string::npos) << c.what;
  }
  // A rig that stops half-way: its header turns to "6:12" while the copy follows the file; the
  // stop is recorded for the status display and no pass copy is made.
  Project({"Run01.rsp"});
  mon->StartMonitoring(doc, false);
  kvtest::writeBytes(dir / "Run01.rsp", RigBytes("12", 6));
  std::thread stop([&] {
    // Once the copy follows the file (it holds what is there), the rig stops.
    const std::string working = (dir / "Run01_0000_last.rsp").string();
    waitFor([&] { return kvtest::readBytes(working).size() == RigBytes("12", 6).size(); });
    // In place, as the rig does: truncating first would let the copy see an empty file and
    // take it for a new beginning rather than a stop.
    const std::string held = RigBytes("6:12", 6);
    std::fstream(dir / "Run01.rsp", std::ios::binary | std::ios::in | std::ios::out)
        .write(held.data(), static_cast<std::streamsize>(held.size()));
  });
  mon->copyFileThread(0, "Run01.rsp");
  stop.join();
  EXPECT_FALSE(fs::exists(dir / "Run01_0000.rsp"));
  EXPECT_TRUE(mon->m_BenchStopped);
  EXPECT_GT(mon->m_StopTime, 0);
  EXPECT_EQ(mon->m_CopyFlag[0], 0);
  mon->StopThreads();

  // A rig that begins the file again while it is copied: no pass copy of the broken pass.
  Project({"Run01.rsp"});
  mon->StartMonitoring(doc, false);
  const std::string whole = RigBytes("12", 12);
  kvtest::writeBytes(dir / "Run01.rsp", whole.substr(0, 5000));
  std::thread rig([&] {
    // Begun again once the copy holds the 5,000 bytes of the broken pass.
    waitFor([&] { return kvtest::readBytes(dir / "Run01_0000_last.rsp").size() == 5000; });
    kvtest::writeBytes(dir / "Run01.rsp", whole.substr(0, 3000));
  });
  mon->copyFileThread(0, "Run01.rsp");
  rig.join();
  EXPECT_FALSE(fs::exists(dir / "Run01_0000.rsp"));
  EXPECT_EQ(mon->m_NewFileFlag[0], 0);
  mon->StopThreads();
}

// A full disk at each write of the pass copy (the working file's creation, a block, its close,
// the copy and the rename into place): the failure is told once in the self-closing box with
// the file and the cause, no pass is booked and nothing half-made takes the pass copy's name.
// Monitoring goes on: the next change is copied whole once the disk takes it.
TEST_F(Monitor, APassCopyTheDiskRefusesIsToldOnceInTheBoxAndBooksNoPass) {
  const std::string whole = RigBytes("12", 12);
  auto prepare = [&] {
    fs::remove(dir / "Run01_0003.rsp");
    Project({"Run01.rsp"});
    mon->SetSettleTime(1);
    mon->StartMonitoring(doc, false);
    mon->m_PassesDone = 3;
    kvtest::writeBytes(dir / "Run01.rsp", whole);
    std::lock_guard<std::mutex> g(host.lock);
    host.boxes.clear();
  };
  prepare();
  kv::countFileOperations();
  mon->copyFileThread(0, "Run01.rsp");
  const long writes = kv::fileOperationsSeen(kv::FileOp::Write);
  kv::disarmFileFaults();
  ASSERT_EQ(kvtest::readBytes(dir / "Run01_0003.rsp"), whole);
  mon->StopThreads();
  // The writes after the pass is booked are the log's; the first of them ends the loop.
  long n = 1;
  for (; n <= writes; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    prepare();
    {
      kv::ScopedFileFault full(kv::FileOp::Write, n, /*sticky=*/true);
      mon->copyFileThread(0, "Run01.rsp");
    }
    std::vector<std::string> copyBoxes;
    {
      // The log's own failure has a box of its own; the copy's is told once.
      std::lock_guard<std::mutex> g(host.lock);
      for (const std::string& b : host.boxes)
        if (b.find("Run01_0003") != std::string::npos) copyBoxes.push_back(b);
    }
    if (mon->m_NewFileFlag[0] == 1) {
      EXPECT_EQ(kvtest::readBytes(dir / "Run01_0003.rsp"), whole);
      EXPECT_TRUE(copyBoxes.empty()) << ::testing::PrintToString(copyBoxes);
      mon->StopThreads();
      break;
    }
    EXPECT_FALSE(fs::exists(dir / "Run01_0003.rsp"));
    EXPECT_FALSE(fs::exists(dir / "Run01_0003.rsp.part"));
    EXPECT_LT(mon->m_CopiedPass[0], 3);
    EXPECT_EQ(mon->m_CopyFlag[0], 0);
    {
      std::lock_guard<std::mutex> g(host.lock);
      ASSERT_EQ(copyBoxes.size(), 1u) << ::testing::PrintToString(host.boxes);
      EXPECT_NE(copyBoxes[0].find("Festplatte voll"), std::string::npos) << copyBoxes[0];
    }
    mon->copyFileThread(0, "Run01.rsp");
    EXPECT_EQ(kvtest::readBytes(dir / "Run01_0003.rsp"), whole);
    EXPECT_EQ(mon->m_NewFileFlag[0], 1);
    mon->StopThreads();
  }
  EXPECT_GT(n, 4) << "the copy's creation, blocks, close, copy and rename each fail in turn";
}

TEST_F(Monitor, ClosingEndsWaitingThreadsAtOnceAndWaitingCostsNoTime) {
  Project({"Run01.rsp"});
  mon->StartMonitoring(doc, false);
  kvtest::writeBytes(dir / "Run01.rsp", "short");
  std::thread worker([&] { mon->copyFileThread(0, "Run01.rsp"); });
  ASSERT_TRUE(waitFor([&] { return mon->m_CopyFlag[0] == 1; }));
  rusage a{}, b{};
  getrusage(RUSAGE_SELF, &a);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  getrusage(RUSAGE_SELF, &b);
  const double cpuMs = (b.ru_utime.tv_sec - a.ru_utime.tv_sec + b.ru_stime.tv_sec - a.ru_stime.tv_sec) * 1e3 +
                       (b.ru_utime.tv_usec - a.ru_utime.tv_usec + b.ru_stime.tv_usec - a.ru_stime.tv_usec) / 1e3;
  EXPECT_LT(cpuMs, 100.0) << "the waiting threads spin";
  // The copy waits for the file to reach 2,560 bytes and the watch for the next change; closing
  // ends both at once.
  const auto t0 = std::chrono::steady_clock::now();
  mon->StopThreads();
  worker.join();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(800));
  EXPECT_EQ(mon->m_CopyFlag[0], 0);
  EXPECT_FALSE(fs::exists(dir / "Run01_0000.rsp"));
}

TEST_F(Monitor, ARunOverANetworkLikeFolderCopiesCountsAndThins) {
  Project({"A.RSP", "B.RSP"});
  kvtest::writeBytes(dir / "trend.DAT", "Rig\nSTATISTISCHE WERTE\n-\n-\n1\n2\n3\n");
  FlexSettings s;
  s.trendFile = (dir / "trend.DAT").string();
  s.saveEachXth = 5;
  ASSERT_TRUE(WriteFlexFile(dir / "TEST.FLEX", folder(), s, {}));
  // The scan alone, as on a mount where only it sees the rig's writes.
  mon->SetWatchMode(kv::DirectoryWatch::Mode::ScanOnly, 200);
  // The scan sees no closes: the copies are stored once the files stay the same this long.
  mon->SetSettleTime(300);
  mon->StartMonitoring(doc, true);
  EXPECT_EQ(mon->m_PassesDone, 3);
  EXPECT_NEAR(mon->m_RefDuration[0], 30.72, 1e-9);
  mon->ToggleMonitoring();
  kvtest::writeBytes(dir / "A.RSP", RigBytes("12", 12, 0));
  kvtest::writeBytes(dir / "b.rsp", RigBytes("12", 12, 1));  // the rig names it in lower case
  ASSERT_TRUE(waitFor([&] { return host.timerAsked(100); }, 20000)) << log();
  EXPECT_TRUE(fs::exists(dir / "A_0003.RSP"));
  EXPECT_TRUE(fs::exists(dir / "B_0003.RSP"));  // copies carry the project's names
  EXPECT_TRUE(mon->m_bBusy);

  // At pass 3 nothing is old enough to be deleted; pass 0 is tried for the archive.
  mon->OnTimer();
  ASSERT_TRUE(waitFor([&] { return !mon->m_bBusy && mon->m_LastDamagePass == 3; }, 20000)) << log();
  EXPECT_TRUE(fs::exists(dir / "TEST.FAT"));
  EXPECT_TRUE(fs::exists(dir / "A_0003_RSP.RAI"));
  EXPECT_EQ(mon->m_NewFileFlag[0], 0);
  EXPECT_EQ(mon->m_NewFileFlag[1], 0);
  EXPECT_TRUE(mon->m_bTimerRunning);
  mon->StopThreads();
  const std::string text = log();
  EXPECT_NE(text.find("Copy_Thread:: All files ready -> Carry out fatigue calculation!"), std::string::npos);
  EXPECT_NE(text.find("Fatigue calculation:: Write result finished!"), std::string::npos);
  EXPECT_NE(text.find("Rename File " + folder() + "A_0000.RSP"), std::string::npos);

  // The pass's counting result is that of counting the pass copy directly.
  fs::create_directories(dir / "direct");
  fs::copy_file(dir / "A_0003.RSP", dir / "direct" / "A_0003.RSP");
  CInputfileinfo r = doc.m_files[0];
  r.FileName = "A_0003.RSP";
  EXPECT_EQ(flextest::CountDirectly(doc, r, (dir / "direct" / "A_0003.RSP").string(),
                                    (dir / "direct" / "A_0003_RSP.RAI").string(), "A_0003.RSP"),
            0);
  const std::string passRai = kvtest::readBytes(dir / "A_0003_RSP.RAI");
  const std::string directRai = kvtest::readBytes(dir / "direct" / "A_0003_RSP.RAI");
  ASSERT_EQ(passRai.size(), directRai.size());
  // Beyond the header (which carries the date) the counts are the same.
  EXPECT_EQ(passRai.substr(passRai.size() / 2), directRai.substr(directRai.size() / 2));
}

TEST_F(Monitor, AFailedOrCancelledPassKeepsResultsAndPassFiles) {
  Project({"A.RSP"});
  mon->StartMonitoring(doc, true);
  kvtest::writeBytes(dir / "A_0013.RSP", RigBytes("12", 12));
  kvtest::writeBytes(dir / "A_0005.RSP", "an old pass the thinning would delete");
  kvtest::writeBytes(dir / "TEST.FAT", "the totals of the passes before");
  mon->m_SaveEachXth = 3;
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"filter dialog cancelled", [&] { mon->m_bFilterDefined = true; }},
      {"one evaluation fails",
       [&] {
         mon->m_bFilterDefined = false;
         fs::create_directories(dir / "A_0013_RSP.RAI" / "blocked");  // its result cannot be made
       }},
  };
  for (const Case& c : cases) {
    c.arrange();
    mon->m_PassesDone = 13;
    mon->m_PassNo[0] = 13;
    mon->m_NewFileFlag[0] = 1;
    mon->m_LastDamagePass = 12;
    mon->m_ForcedPass = false;
    mon->runFatiguePass(true, true);
    EXPECT_EQ(kvtest::readBytes(dir / "TEST.FAT"), "the totals of the passes before") << c.what;
    EXPECT_EQ(mon->m_LastDamagePass, 12) << c.what;
    EXPECT_TRUE(fs::exists(dir / "A_0005.RSP")) << c.what << ": a pass copy was thinned";
    EXPECT_FALSE(mon->m_bBusy) << c.what;
  }
  EXPECT_TRUE(host.filterRan);
  mon->StopThreads();
  EXPECT_NE(log().find("Pass not evaluated"), std::string::npos);
}

// The rig enters its next pass in the trend file as it begins it, so the count the watch
// reads can run ahead of the copies: read before the pass takes its files (the copy of the
// last file was still running), or while the pass ends (the watch reads as soon as the busy
// flag drops). The pass evaluated is that of its copies; counting the entry ahead as evaluated
// would turn its own copies away as "no new pass" when they come.
TEST_F(Monitor, TheEvaluatedPassIsThatOfTheCopiesNotOfATrendEntryAhead) {
  Project({"A.RSP"});
  const fs::path trend = dir / "trend.DAT";
  kvtest::writeBytes(trend, "Rig\nSTATISTISCHE WERTE\n-\n-\n1\n2\n3\n");
  mon->StartMonitoring(doc, true);
  ASSERT_EQ(mon->ReadTrendFile(trend.string()), 1);
  ASSERT_EQ(mon->m_PassesDone, 3);

  struct NextEntryHost : RecordingHost {
    CFlexMonitor* mon = nullptr;
    fs::path trend;
    bool armed = false;
    void Grid(const std::vector<FileRow>&) override {
      if (!armed || mon->m_bBusy) return;
      armed = false;
      kvtest::writeBytes(trend, kvtest::readBytes(trend) + "4\n");
      mon->ReadTrendFile(trend.string());
    }
  } rig;
  rig.mon = mon.get();
  rig.trend = trend;
  mon->SetHost(&rig);

  const struct {
    const char* what;
    int copies;
    bool entryWhileEnding;
    int countAfter;
  } cases[] = {{"entry read before the pass", 2, false, 3},
               {"entry read while the pass ends", 3, true, 4},
               {"the copies of that entry", 4, false, 4}};
  for (const auto& c : cases) {
    kvtest::writeBytes(dir / PassFileName("A.RSP", c.copies), RigBytes("12", 12));
    mon->m_PassNo[0] = c.copies;
    mon->m_NewFileFlag[0] = 1;
    mon->m_ForcedPass = false;
    rig.armed = c.entryWhileEnding;
    mon->runFatiguePass(true, true);
    EXPECT_EQ(mon->m_PassesDone, c.countAfter) << c.what;
    EXPECT_EQ(mon->m_LastDamagePass, c.copies) << c.what;
    EXPECT_TRUE(fs::exists(dir / (ResultBaseName(PassFileName("A.RSP", c.copies)) + ".RAI"))) << c.what;
    EXPECT_EQ(mon->m_NewFileFlag[0], 0) << c.what;
  }
  mon->StopThreads();
  EXPECT_EQ(log().find("No new pass"), std::string::npos) << log();
}

// The current pass of a file from its copies: newest first, at most 21 candidates, the first
// whose duration equals the reference's exactly.
TEST_F(Monitor, CurrentPassIsTheNewestCopyOfTheReferenceDuration) {
  struct Case {
    int done;
    std::vector<std::pair<int, int>> copies;  // pass, frames written
    int expected;
  } cases[] = {
      {30, {{30, 11}, {25, 12}, {9, 12}}, 25},   // a shorter copy is passed over
      {30, {{9, 12}}, PASS_NONE},                // 30 down to 10 only
      {3, {{0, 12}}, 0},                         // 3, 2, 1 and 0
      {100, {{80, 12}, {79, 12}}, 80},
  };
  for (const Case& c : cases) {
    Project({"A.RSP"});
    mon->StartMonitoring(doc, true);
    for (const auto& [pass, frames] : c.copies)
      kvtest::writeBytes(dir / flex::PassFileName("A.RSP", pass), RigBytes("12", frames));
    mon->m_PassesDone = c.done;
    mon->FindCurrentPasses();
    EXPECT_EQ(mon->m_PassNo[0], c.expected) << c.done;
    mon->StopThreads();
    for (const auto& [pass, frames] : c.copies) fs::remove(dir / flex::PassFileName("A.RSP", pass));
  }
}

TEST_F(Monitor, NewestFileAndTheStopTextShownOnce) {
  Project({"A.RSP", "B.RSP", "C.RSP"});
  mon->StartMonitoring(doc, false);
  const auto now = fs::file_time_type::clock::now();
  for (const char* n : {"A.RSP", "B.RSP", "C.RSP"}) kvtest::writeBytes(dir / n, "x");
  fs::last_write_time(dir / "A.RSP", now - std::chrono::hours(2));
  fs::last_write_time(dir / "B.RSP", now - std::chrono::hours(1));
  fs::last_write_time(dir / "C.RSP", now - std::chrono::hours(1));  // a tie keeps the earlier file
  EXPECT_EQ(mon->FindNewestFile(), 1);

  // The copy thread found the rig on hold: the next status shows it once.
  mon->m_StopTime = 1000000;
  mon->m_BenchStopped = true;
  mon->ShowFileStatus("/rig/A.RSP", 10, 100, 10.0, 0);
  mon->ShowFileStatus("/rig/A.RSP", 10, 100, 10.0, 0);
  ASSERT_EQ(host.statusTexts.size(), 2u);
  EXPECT_NE(host.statusTexts[0].find(" Prüfstand steht seit "), std::string::npos);
  EXPECT_EQ(host.statusTexts[1].find("Prüfstand"), std::string::npos);
  mon->SetClosing();
  mon->ShowFileStatus("/rig/A.RSP", 10, 100, 10.0, 0);  // a closing monitor shows nothing
  EXPECT_EQ(host.statusTexts.size(), 2u);
  mon->StopThreads();
}

// Thinning in a real folder at pass 20 with x = 5: pass 15 goes to the archive, pass 17 and its
// results are deleted, and pass 10, whose name the archive already holds, stays where it is,
// which the person is told.
TEST_F(Monitor, ThinningArchivesAndDeletesInTheFolder) {
  Project({"A.RSP"});
  mon->StartMonitoring(doc, false);
  fs::create_directories(dir / "archiv");
  for (const char* n : {"A_0017.RSP", "A_0017_RSP.RAI", "A_0017_last.RSP", "A_0015.RSP", "A_0015_RSP.RAI", "A_0010.RSP",
                        "A_0019.RSP"})
    kvtest::writeBytes(dir / n, n);
  kvtest::writeBytes(dir / "archiv" / "A_0010.RSP", "archived before");
  mon->m_PassNo[0] = 20;
  mon->m_LastDamagePass = 20;
  mon->m_SaveEachXth = 5;
  mon->m_ForcedPass = true;
  mon->thinOutPassFiles();  // a forced pass changes nothing
  EXPECT_TRUE(fs::exists(dir / "A_0017.RSP"));
  mon->m_ForcedPass = false;
  mon->thinOutPassFiles();
  // The move that failed is told once, with the file, and the log says why; the next pass
  // tries it again without telling it again.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(folder() + "A_0010.RSP"), std::string::npos) << host.messages[0];
  mon->m_PassNo[0] = 21;
  mon->m_LastDamagePass = 21;
  mon->thinOutPassFiles();
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_NE(log().find("A_0010.RSP could not be moved into the archive: a file of that name lies in the archive"),
            std::string::npos);
  mon->StopThreads();
  for (const char* gone : {"A_0017.RSP", "A_0017_RSP.RAI", "A_0017_last.RSP", "A_0015.RSP", "A_0015_RSP.RAI"})
    EXPECT_FALSE(fs::exists(dir / gone)) << gone;
  EXPECT_EQ(kvtest::readBytes(dir / "archiv" / "A_0015.RSP"), "A_0015.RSP");
  EXPECT_EQ(kvtest::readBytes(dir / "archiv" / "A_0010.RSP"), "archived before");
  EXPECT_EQ(kvtest::readBytes(dir / "A_0010.RSP"), "A_0010.RSP");
  EXPECT_TRUE(fs::exists(dir / "A_0019.RSP"));
  EXPECT_NE(log().find("Delete File " + folder() + "A_0017.RSP"), std::string::npos);
  EXPECT_NE(log().find("Rename File " + folder() + "A_0015.RSP"), std::string::npos);
}


// Every way out of a timer-driven pass arms the tick again while monitoring is on, and leaves
// it stopped while it is off: after "No new pass", a copy that cannot be read, another channel
// count, and a pass evaluated.
TEST_F(Monitor, EveryWayOutOfAPassArmsTheTickWhileMonitoring) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* logged;
  } cases[] = {
      {"no new pass", [] {}, "No new pass"},
      {"copy unreadable", [&] { kvtest::writeBytes(dir / "A_0004.RSP", std::string(3000, 'x')); },
       "Error could not open file A_0004.RSP"},
      {"channel count", [&] {
         kvtest::writeBytes(dir / "A_0004.RSP", RigBytes("12", 12));
         doc.m_channels = {0, 1, 2};
       }, nullptr},
      {"evaluated", [&] { kvtest::writeBytes(dir / "A_0004.RSP", RigBytes("12", 12)); }, "Write result finished"},
  };
  for (const bool monitoring : {true, false})
    for (const Case& c : cases) {
      Project({"A.RSP"});
      c.arrange();
      mon->SetTickInterval(1234);
      mon->StartMonitoring(doc, false);
      if (monitoring) mon->ToggleMonitoring();
      mon->m_PassesDone = 4;
      mon->m_LastDamagePass = 3;
      mon->m_PassNo[0] = 4;
      mon->m_NewFileFlag[0] = 1;
      mon->m_ForcedPass = false;
      {
        std::lock_guard<std::mutex> g(host.lock);
        host.timers.clear();
      }
      mon->runFatiguePass(true, true);
      std::lock_guard<std::mutex> g(host.lock);
      const int last = host.timers.empty() ? -1 : host.timers.back();
      EXPECT_EQ(last > 0, monitoring) << c.what << (monitoring ? ", monitoring" : ", stopped");
      if (monitoring) {
        EXPECT_EQ(last, 1234) << c.what;
      }
      EXPECT_EQ(mon->m_bTimerRunning, monitoring) << c.what;
      EXPECT_FALSE(mon->m_bBusy) << c.what;
      mon->StopThreads();
      if (c.logged) {
        EXPECT_NE(log().find(c.logged), std::string::npos) << c.what;
      }
      fs::remove(dir / "A_0004.RSP");
    }
}

// A project without a FlexTest file is a new test: nothing of the test monitored before
// carries over, so its first passes are evaluated and its results carry no old filter or notes.
TEST_F(Monitor, ANewTestStartsClean) {
  Project({"A.RSP"});
  FlexSettings s;
  s.trendFile = (dir / "trend.DAT").string();
  s.filterFile = (dir / "old.FIL").string();
  s.filterDefined = true;
  s.lastDamagePass = 150;
  s.channelNotes = {"", "old note"};
  kvtest::writeBytes(dir / "trend.DAT", "STATISTISCHE\n-\n-\n1\n2\n3\n");
  ASSERT_TRUE(WriteFlexFile(dir / "TEST.FLEX", folder(), s, {}));
  mon->StartMonitoring(doc, false);
  ASSERT_EQ(mon->m_LastDamagePass, 150);
  ASSERT_TRUE(mon->m_bFilterDefined);
  ASSERT_EQ(mon->m_PassesDone, 3);

  kvtest::TempDir other;
  CProjektDoc fresh;
  flextest::MakeProject(fresh, other.path(), {"B.RSP"});
  for (const bool report : {false, true}) {
    mon->m_bReportMissingFlex = report;
    mon->StartMonitoring(fresh, false);
    EXPECT_EQ(mon->m_LastDamagePass, 0) << report;
    EXPECT_FALSE(mon->m_bFilterDefined) << report;
    EXPECT_TRUE(mon->m_FilterFile.empty()) << report;
    EXPECT_TRUE(mon->m_ChannelNotes.empty()) << report;
    EXPECT_EQ(mon->m_PassesDone, 0) << report;
    EXPECT_TRUE(mon->TrendFile().empty()) << report;
  }
  mon->StopThreads();
}

}  // namespace
