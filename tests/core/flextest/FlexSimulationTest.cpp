// The simulated rig over a real folder: the names of its saved copies and the pause per block
// as tables, one simulated pass (trend entry, every file rewritten from its copy), the copies
// made once, stopping that ends every wait at once (waits that cost no processor time), one thread however often it is started,
// a disk that refuses each write of a pass in turn, a monitor that goes while the simulation
// runs, and a whole run from the simulated rig
// through the watch and copy to the fatigue pass.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/flextest/FlexFixture.h"
#include "core/flextest/FlexMonitor.h"
#include "core/flextest/FlexSimulation.h"
#include "platform/FileFaults.h"
#include "platform/Format.h"
#include "support/TempDir.h"

namespace {

using namespace flex;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool waitFor(const std::function<bool()>& what, int ms = 10000) {
  for (int k = 0; k < ms / 10; ++k) {
    if (what()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return what();
}

std::string bytes(std::size_t n, char seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i % 251);
  return s;
}

SimulationTiming fast(int fileMs = 20, int holdMs = 10) {
  SimulationTiming t;
  t.fileMs = fileMs;
  t.holdMs = holdMs;
  return t;
}

TEST(Simulation, CopyNamesAndBlockPauses) {
  const struct {
    const char* path;
    const char* copy;
  } names[] = {{"run.rsp", "run_sim.rsp"},
               {"/rig/a.b/run.RSP", "/rig/a.b/run_sim.RSP"},
               {"/rig/a.b/run", "/rig/a.b/run_sim"},
               {"C:\\rig.x\\drive", "C:\\rig.x\\drive_sim"},
               {"drive", "drive_sim"}};
  for (const auto& c : names) EXPECT_EQ(SimulationCopyName(c.path), c.copy) << c.path;

  const SimulationTiming t;  // 10,000 ms per file
  const struct {
    std::uint64_t length;
    int pause;
  } pauses[] = {{20480, 1000}, {20480 + 100, 1000}, {2048, 10000}, {4096, 5000},
                // shorter than one block: written as one block, no division by zero
                {100, 10000}, {0, 10000}, {2048ull * 20000, 0}};
  for (const auto& c : pauses) EXPECT_EQ(SimulationBlockPause(c.length, t), c.pause) << c.length;
}

class SimulatedRig : public ::testing::Test {
 protected:
  kvtest::TempDir dir;
  CFlexSimulation sim;
  std::mutex lock;
  std::vector<std::string> shown;

  std::string folder() const { return dir.path().string(); }
  CFlexSimulation::FileShown recorder() {
    return [this](const std::string& n) {
      std::lock_guard<std::mutex> g(lock);
      if (shown.empty() || shown.back() != n) shown.push_back(n);
    };
  }
};

TEST_F(SimulatedRig, OnePassAddsATrendEntryAndRewritesEveryFileFromItsCopy) {
  const std::string a = bytes(20480 + 7, 'a'), b = bytes(1000, 'b');
  kvtest::writeBytes(dir / "A.RSP", a);
  kvtest::writeBytes(dir / "B.RSP", b);
  // The last line has no line break: the copy must still be a line of its own.
  kvtest::writeBytes(dir / "trend.DAT", "head\n1 2\n3 4");
  // Stopped in the hold of the second pass: both files are whole from the first.
  sim.SetTiming(fast(20, 1500));
  sim.Start(folder(), {"A.RSP", (dir / "B.RSP").string()}, "trend.DAT", recorder());
  ASSERT_TRUE(waitFor([&] { return sim.PassesWritten() >= 1; }));
  // The second pass has written A again and holds it.
  ASSERT_TRUE(waitFor([&] {
    std::lock_guard<std::mutex> g(lock);
    return shown.size() == 3 && kvtest::readBytes(dir / "A.RSP") == a;
  }));
  sim.Stop();
  EXPECT_FALSE(sim.Running());
  EXPECT_EQ(sim.PassesWritten(), 1);
  EXPECT_EQ(kvtest::readBytes(dir / "A_sim.RSP"), a);
  EXPECT_EQ(kvtest::readBytes(dir / "B_sim.RSP"), b);
  EXPECT_EQ(kvtest::readBytes(dir / "A.RSP"), a);
  EXPECT_EQ(kvtest::readBytes(dir / "B.RSP"), b);
  EXPECT_EQ(kvtest::readBytes(dir / "trend.DAT"), "head\n1 2\n3 4\n3 4\n3 4\n");
  std::lock_guard<std::mutex> g(lock);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "A.RSP");
  EXPECT_EQ(shown[1], (dir / "B.RSP").string());  // as listed
}

TEST_F(SimulatedRig, ACopyWithDataIsKeptAnEmptyOneRenewed) {
  kvtest::writeBytes(dir / "A.RSP", "new rig data A");
  kvtest::writeBytes(dir / "A_sim.RSP", "saved earlier");
  kvtest::writeBytes(dir / "B.RSP", "new rig data B");
  kvtest::writeBytes(dir / "B_sim.RSP", "");
  kvtest::writeBytes(dir / "trend.DAT", "");
  sim.SetTiming(fast(10, 600000));
  sim.Start(folder(), {"A.RSP", "B.RSP"}, "trend.DAT", recorder());
  ASSERT_TRUE(waitFor([&] { return kvtest::readBytes(dir / "A.RSP") == "saved earlier"; }));
  sim.Stop();
  EXPECT_EQ(kvtest::readBytes(dir / "A_sim.RSP"), "saved earlier");
  EXPECT_EQ(kvtest::readBytes(dir / "A.RSP"), "saved earlier");
  EXPECT_EQ(kvtest::readBytes(dir / "B_sim.RSP"), "new rig data B");
  // A trend file without a line gains an empty one.
  EXPECT_EQ(kvtest::readBytes(dir / "trend.DAT"), "\n");
}

TEST_F(SimulatedRig, FilesOrATrendThatCannotBeOpenedEndTheThread) {
  kvtest::writeBytes(dir / "A.RSP", bytes(3000, 'a'));
  kvtest::writeBytes(dir / "trend.DAT", "1\n");
  sim.SetTiming(fast());
  // A listed file that is missing: no copy, the simulation goes idle by itself.
  sim.Start(folder(), {"A.RSP", "missing.RSP"}, "trend.DAT", recorder());
  ASSERT_TRUE(waitFor([&] { return !sim.Running(); }));
  EXPECT_FALSE(sim.Wanted());
  EXPECT_EQ(kvtest::readBytes(dir / "A.RSP"), kvtest::readBytes(dir / "A_sim.RSP"));
  // A trend file that is missing ends the thread before any file is touched, the flag stays.
  sim.Start(folder(), {"A.RSP"}, "no-trend.DAT", recorder());
  ASSERT_TRUE(waitFor([&] { return !sim.Running(); }));
  EXPECT_TRUE(sim.Wanted());
  EXPECT_FALSE(fs::exists(dir / "no-trend.DAT"));
}

// A disk that fills at each write of a pass in turn (the saved copies, the trend entry, the
// data file's opening, blocks and close): the thread ends by itself with the file and the
// cause, and no pass is counted that the rig did not write whole.
TEST_F(SimulatedRig, AWriteTheDiskRefusesEndsTheThreadToldAndCountsNoPass) {
  const std::string a = bytes(5000, 'a');
  long failed = 0;
  for (long n = 1;; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    kvtest::writeBytes(dir / "A.RSP", a);
    kvtest::writeBytes(dir / "trend.DAT", "1\n");
    fs::remove(dir / "A_sim.RSP");
    sim.SetTiming(fast(20, 10));
    kv::ScopedFileFault full(kv::FileOp::Write, n, /*sticky=*/true);
    {
      std::lock_guard<std::mutex> g(lock);
      shown.clear();
    }
    sim.Start(folder(), {"A.RSP"}, "trend.DAT", recorder());
    // One pass, then the thread ends: asked once the pass has begun writing.
    ASSERT_TRUE(waitFor([&] {
      std::lock_guard<std::mutex> g(lock);
      return !sim.Running() || !shown.empty();
    }));
    sim.RequestStopAfterPass();
    ASSERT_TRUE(waitFor([&] { return !sim.Running(); }));
    if (!kv::fileFaultFired()) {
      EXPECT_TRUE(sim.Failure().empty()) << sim.Failure();
      EXPECT_EQ(sim.PassesWritten(), 1);
      EXPECT_EQ(kvtest::readBytes(dir / "A.RSP"), a);
      EXPECT_EQ(kvtest::readBytes(dir / "trend.DAT"), "1\n1\n");
      break;
    }
    ++failed;
    EXPECT_EQ(sim.PassesWritten(), 0);
    const std::string told = sim.Failure();
    EXPECT_TRUE(told.find("trend.DAT") != std::string::npos || told.find("A.RSP") != std::string::npos ||
                told.find("A_sim.RSP") != std::string::npos)
        << told;
    if (HasFailure()) return;
  }
  EXPECT_GT(failed, 2);
}

TEST_F(SimulatedRig, StoppingEndsTheHoldAndTheBlockPauseAtOnce) {
  kvtest::writeBytes(dir / "A.RSP", bytes(4096, 'a'));
  kvtest::writeBytes(dir / "B.RSP", "B untouched");
  kvtest::writeBytes(dir / "B_sim.RSP", "B from the copy");
  kvtest::writeBytes(dir / "trend.DAT", "1\n");
  const struct {
    const char* what;
    SimulationTiming timing;
  } cases[] = {{"hold of the first file", fast(10, 600000)}, {"pause after a block", fast(1200000, 0)}};
  for (const auto& c : cases) {
    sim.SetTiming(c.timing);
    shown.clear();
    sim.Start(folder(), {"A.RSP", "B.RSP"}, "trend.DAT", recorder());
    if (c.timing.holdMs > 0) {
      ASSERT_TRUE(waitFor([&] { return kvtest::readBytes(dir / "A.RSP").size() == 4096; })) << c.what;
    }
    // Waiting costs no processor time.
    rusage a{}, b{};
    getrusage(RUSAGE_SELF, &a);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    getrusage(RUSAGE_SELF, &b);
    const double cpuMs = (b.ru_utime.tv_sec - a.ru_utime.tv_sec + b.ru_stime.tv_sec - a.ru_stime.tv_sec) * 1e3 +
                         (b.ru_utime.tv_usec - a.ru_utime.tv_usec + b.ru_stime.tv_usec - a.ru_stime.tv_usec) / 1e3;
    EXPECT_LT(cpuMs, 100.0) << c.what;
    const auto t0 = Clock::now();
    sim.Stop();
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(5)) << c.what;
    EXPECT_EQ(kvtest::readBytes(dir / "B.RSP"), "B untouched") << c.what;
  }
}

TEST_F(SimulatedRig, NeverTwoThreadsAtOnce) {
  kvtest::writeBytes(dir / "A.RSP", bytes(8192, 'a'));
  kvtest::writeBytes(dir / "trend.DAT", "1\n");
  sim.SetTiming(fast(40, 30));
  std::atomic<int> inside{0}, most{0};
  auto guard = [&](const std::string&) {
    const int now = ++inside;
    int m = most;
    while (now > m && !most.compare_exchange_weak(m, now)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --inside;
  };
  for (int k = 0; k < 6; ++k) {
    sim.Start(folder(), {"A.RSP"}, "trend.DAT", guard);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    sim.RequestStop();  // the press that stops; the next start comes while it may still run
  }
  sim.Start(folder(), {"A.RSP"}, "trend.DAT", guard);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  sim.Stop();
  EXPECT_EQ(most, 1);
}

struct CountingHost : CFlexMonitorHost {
  std::atomic<int> simulationTexts{0};
  std::atomic<bool> gone{false}, calledWhenGone{false};
  std::mutex lock;
  std::vector<std::string> boxes;
  void SimulationFile(const std::string&) override {
    if (gone) calledWhenGone = true;
    ++simulationTexts;
  }
  void ErrorBox(const std::string& text) override {
    std::lock_guard<std::mutex> g(lock);
    boxes.push_back(text);
  }
};

// A monitored project of one rig file with its trend file and FlexTest file.
void MakeRigFolder(const fs::path& dir, CProjektDoc& doc) {
  flextest::MakeProject(doc, dir, {"A.RSP"});
  kvtest::writeBytes(dir / "A.RSP", bytes(4096, 'a'));
  kvtest::writeBytes(dir / "trend.DAT", "1\n");
  FlexSettings s;
  s.trendFile = (dir / "trend.DAT").string();
  ASSERT_TRUE(WriteFlexFile(dir / "TEST.FLEX", dir.string() + "/", s, {}));
}

TEST(SimulationOfTheMonitor, TheButtonTogglesAndAClosingMonitorEndsTheSimulationFirst) {
  kvtest::TempDir dir;
  CProjektDoc doc;
  MakeRigFolder(dir.path(), doc);
  CountingHost host;
  {
    CFlexMonitor mon(&host);
    mon.m_bReportMissingFlex = false;
    mon.StartMonitoring(doc, false);
    mon.Simulation().SetTiming(fast(10, 300));
    mon.OnStartSimulation();
    EXPECT_TRUE(mon.Simulation().Wanted());
    ASSERT_TRUE(waitFor([&] { return host.simulationTexts > 0; }));
    mon.OnStartSimulation();  // the second press stops it after its pass
    EXPECT_FALSE(mon.Simulation().Wanted());
    ASSERT_TRUE(waitFor([&] { return !mon.Simulation().Running(); }));
    mon.Simulation().SetTiming(fast(10, 600000));
    mon.OnStartSimulation();  // and a third starts it again, held in the first file
    ASSERT_TRUE(waitFor([&] { return mon.Simulation().Running(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  host.gone = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(host.calledWhenGone);
}

// A simulated rig on a full disk: the monitor tells why it stopped, naming the file, in the
// box that closes itself, and the simulation flag is cleared.
TEST(SimulationOfTheMonitor, ASimulationTheDiskStopsIsToldInTheSelfClosingBox) {
  kvtest::TempDir dir;
  CProjektDoc doc;
  MakeRigFolder(dir.path(), doc);
  CountingHost host;
  CFlexMonitor mon(&host);
  mon.m_bReportMissingFlex = false;
  mon.StartMonitoring(doc, false);
  mon.Simulation().SetTiming(fast(10, 300));
  {
    kv::ScopedFileFault full(kv::FileOp::Write, 1, /*sticky=*/true);
    mon.OnStartSimulation();
    ASSERT_TRUE(waitFor([&] { return !mon.Simulation().Running(); }));
  }
  EXPECT_FALSE(mon.Simulation().Wanted());
  std::lock_guard<std::mutex> g(host.lock);
  EXPECT_TRUE(std::any_of(host.boxes.begin(), host.boxes.end(),
                          [](const std::string& t) { return t.find("trend.DAT") != std::string::npos; }))
      << ::testing::PrintToString(host.boxes);
  mon.StopThreads();
}

struct PassHost : CFlexMonitorHost {
  std::atomic<bool> passWanted{false};
  void Timer(int ms) override {
    if (ms == 100) passWanted = true;
  }
};

TEST(SimulationOfTheMonitor, ASimulatedRunIsCopiedAndEvaluated) {
  kvtest::TempDir dir;
  CProjektDoc doc;
  flextest::MakeProject(doc, dir.path(), {"A.RSP", "B.RSP"});
  kvtest::writeBytes(dir / "A.RSP", flextest::RigBytes("12", 12, 0));
  kvtest::writeBytes(dir / "B.RSP", flextest::RigBytes("12", 12, 1));
  kvtest::writeBytes(dir / "trend.DAT", "Rig\nSTATISTISCHE WERTE\n-\n-\n1\n");
  FlexSettings s;
  s.trendFile = (dir / "trend.DAT").string();
  ASSERT_TRUE(WriteFlexFile(dir / "TEST.FLEX", dir.path().string() + "/", s, {}));
  PassHost host;
  CFlexMonitor mon(&host);
  mon.m_bReportMissingFlex = false;
  mon.SetWatchMode(kv::DirectoryWatch::Mode::ScanOnly, 100);
  // A scan sees no closes: a file is finished once it stays the same, over a time as short as
  // the rig's pauses are here.
  mon.SetSettleTime(100);
  mon.StartMonitoring(doc, false);
  mon.ToggleMonitoring();
  mon.Simulation().SetTiming(fast(300, 300));
  mon.OnStartSimulation();
  ASSERT_TRUE(waitFor([&] { return host.passWanted.load(); }, 30000)) << kvtest::readBytes(mon.Log().Path());
  mon.OnStartSimulation();
  mon.OnTimer();
  ASSERT_TRUE(waitFor([&] { return !mon.m_bBusy && mon.m_LastDamagePass >= 1; }, 30000))
      << kvtest::readBytes(mon.Log().Path());
  mon.Simulation().Stop();
  mon.StopThreads();
  const int pass = mon.m_LastDamagePass;
  EXPECT_TRUE(fs::exists(dir / ("A" + FormatPassSuffix(pass) + ".RSP")));
  EXPECT_TRUE(fs::exists(dir / ("B" + FormatPassSuffix(pass) + ".RSP")));
  EXPECT_TRUE(fs::exists(dir / "TEST.FAT"));
  EXPECT_TRUE(fs::exists(dir / "TEST_rel.RMS"));
}

// The simulated rig stopped by the person in the middle of a pass, then started again: the
// pass being written is completed before the thread ends, so the monitor copies and evaluates
// it (nothing waits for the rest of a file), the status table has one row per completed pass,
// and the monitor goes on with the passes of the next start. "Stoppe Überwachung" stops the
// simulation too.
struct TickingHost : flextest::TimerLoopHost {
  std::string writing;
  std::vector<SimulationState> states;
  void SimulationFile(const std::string& text) override {
    std::lock_guard<std::mutex> g(lock);
    writing = text;
  }
  std::string Writing() {
    std::lock_guard<std::mutex> g(lock);
    return writing;
  }
  void SimulationChanged(SimulationState s) override {
    std::lock_guard<std::mutex> g(lock);
    states.push_back(s);
  }
  SimulationState State() {
    std::lock_guard<std::mutex> g(lock);
    return states.empty() ? SimulationState::Idle : states.back();
  }
};

int tableRows(const fs::path& table, std::vector<int>* passes = nullptr) {
  std::ifstream in(table);
  std::string line;
  int rows = 0;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const std::size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    const std::string field = line.substr(b + 1, line.find('\t', b + 1) - b - 1);
    ++rows;
    // The first pass of a table without reference rows becomes its reference row.
    if (passes && field.find("REF") == std::string::npos) passes->push_back(std::atoi(field.c_str()));
  }
  return rows;
}

// A monitored project over A.RSP and B.RSP with the trend file of a rig that has run no pass
// yet, monitoring started, the simulation's pace set; the test's thread is the interface
// thread (`pump`).
class SimulatedRun : public ::testing::Test {
 protected:
  kvtest::TempDir dir;
  CProjektDoc doc;
  TickingHost host;
  std::unique_ptr<CFlexMonitor> monitor;

  CFlexMonitor& Start(bool scanned) {
    flextest::MakeProject(doc, dir.path(), {"A.RSP", "B.RSP"});
    kvtest::writeBytes(dir / "A.RSP", flextest::RigBytes("12", 12, 0));
    kvtest::writeBytes(dir / "B.RSP", flextest::RigBytes("12", 12, 1));
    kvtest::writeBytes(dir / "trend.DAT", "Rig\nSTATISTISCHE WERTE\n-\n-\n");
    FlexSettings s;
    s.trendFile = (dir / "trend.DAT").string();
    EXPECT_TRUE(WriteFlexFile(dir / "TEST.FLEX", dir.path().string() + "/", s, {}));
    monitor = std::make_unique<CFlexMonitor>(&host);
    CFlexMonitor& mon = *monitor;
    mon.m_bReportMissingFlex = false;
    mon.SetTickInterval(20);
    if (scanned) {
      mon.SetWatchMode(kv::DirectoryWatch::Mode::ScanOnly, 50);
      mon.SetSettleTime(100);
    }
    mon.StartMonitoring(doc, false);
    mon.ToggleMonitoring();
    mon.Simulation().SetTiming(fast(400, 150));
    return mon;
  }
  bool pump(const std::function<bool()>& what, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end && !what()) {
      if (host.Due()) monitor->OnTimer();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return what();
  }
};

TEST_F(SimulatedRun, StoppedDuringAPassTheSimulationFinishesItAndTheMonitorGoesOn) {
  CFlexMonitor& mon = Start(true);
  auto passesOfTrend = [&] {
    std::ifstream in(dir / "trend.DAT");
    std::istream& is = in;
    return CountTrendPasses(is).passes;
  };
  const std::string log = mon.Log().Path();

  mon.OnStartSimulation();
  EXPECT_EQ(host.State(), SimulationState::Running);
  // The second pass is being written, its second file half way: the person presses again.
  ASSERT_TRUE(pump([&] { return mon.Simulation().PassesWritten() == 1 && host.Writing() == "B.RSP"; }, 20000))
      << kvtest::readBytes(log);
  mon.OnStartSimulation();
  EXPECT_FALSE(mon.Simulation().Wanted());
  EXPECT_TRUE(mon.Simulation().Running()) << "the pass being written is finished";
  EXPECT_EQ(host.State(), SimulationState::Finishing);
  mon.OnStartSimulation();  // a third press while it finishes changes nothing
  EXPECT_TRUE(mon.Simulation().Finishing());
  // The thread has ended, and said so (after it ended).
  ASSERT_TRUE(pump([&] { return !mon.Simulation().Running() && host.State() == SimulationState::Idle; }, 20000));
  EXPECT_EQ(mon.Simulation().PassesWritten(), 2);
  EXPECT_EQ(passesOfTrend(), 2);
  // Every pass the trend counts is copied and evaluated; no copy is left waiting.
  ASSERT_TRUE(pump([&] { return mon.m_LastDamagePass == 2 && !mon.PassRunning(); }, 20000)) << kvtest::readBytes(log);
  EXPECT_TRUE(pump([&] { return mon.m_CopyFlag[0] == 0 && mon.m_CopyFlag[1] == 0; }, 3000)) << kvtest::readBytes(log);
  std::vector<int> passes;
  EXPECT_EQ(tableRows(dir / "TEST.STR", &passes), 2);
  EXPECT_EQ(passes, std::vector<int>{2});

  // Started again, the monitor goes on with the next passes; "Stoppe Überwachung" stops the
  // simulation after its pass as well.
  mon.OnStartSimulation();
  ASSERT_TRUE(pump([&] { return mon.m_LastDamagePass >= 3 && host.Writing() == "B.RSP"; }, 20000)) << kvtest::readBytes(log);
  mon.ToggleMonitoring();
  EXPECT_FALSE(mon.Simulation().Wanted());
  ASSERT_TRUE(pump([&] { return !mon.Simulation().Running(); }, 20000));
  // The trend counts the passes written, each with all its files.
  EXPECT_EQ(passesOfTrend(), 2 + mon.Simulation().PassesWritten());
  passes.clear();
  EXPECT_EQ(tableRows(dir / "TEST.STR", &passes), mon.m_LastDamagePass);
  for (int q = 2; q <= mon.m_LastDamagePass; ++q) EXPECT_EQ(std::count(passes.begin(), passes.end(), q), 1) << q;
  mon.StopThreads();
}

// "Stoppe Überwachung" while the simulated rig writes the first file of a pass: the rig
// finishes that pass while monitoring is stopped, and "Start Überwachung" copies the files it
// finished meanwhile, so that pass is evaluated too: every pass the trend counts is in the
// status table once, and the damage file's count is the table's.
TEST_F(SimulatedRun, APassFinishedWhileMonitoringIsStoppedIsEvaluatedWhenItStartsAgain) {
  CFlexMonitor& mon = Start(false);
  const std::string log = mon.Log().Path();
  mon.OnStartSimulation();
  // The second pass has begun with its first file: the person stops monitoring.
  ASSERT_TRUE(pump([&] { return mon.Simulation().PassesWritten() == 1 && host.Writing() == "A.RSP"; }, 20000))
      << kvtest::readBytes(log);
  mon.ToggleMonitoring();
  ASSERT_FALSE(mon.m_bTimerRunning);
  ASSERT_TRUE(pump([&] { return !mon.Simulation().Running(); }, 20000));
  EXPECT_EQ(mon.Simulation().PassesWritten(), 2);

  mon.ToggleMonitoring();
  EXPECT_TRUE(pump([&] { return mon.m_LastDamagePass == 2 && !mon.PassRunning(); }, 20000))
      << "the pass finished while monitoring was stopped was not evaluated\n" << kvtest::readBytes(log);
  std::vector<int> passes;
  const int rows = tableRows(dir / "TEST.STR", &passes);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(passes, std::vector<int>{2});
  EXPECT_NE(kvtest::readBytes(dir / "TEST.FAT").find(kv::format("Status:        %d Passes von", rows)), std::string::npos)
      << kvtest::readBytes(dir / "TEST.FAT");
  mon.StopThreads();
}

}  // namespace
