#include "core/iteration/Mbs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/iteration/MotionSolve.h"
#include "core/iteration/SolverLog.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace kv::vi;
namespace fs = std::filesystem;

namespace {

// The dialog as the adapter sees it: every call is recorded.
class RecordingContext final : public ViContext {
 public:
  ViConfig config;
  ViRunState run;
  kv::ScriptedUserReport report;
  int steps = 0, saves = 0, stops = 0, buttonOn = 0, trayRunning = 0, trayOk = 0, trayFailed = 0;

  ViConfig& Config() override { return config; }
  ViRunState& RunState() override { return run; }
  kv::UserReport& Report() override { return report; }
  void SetModified(bool) override {}
  void UpdateInfo() override {}
  void ShowProgress(int, int, int) override {}
  void StepProgress(int delta) override { steps += delta; }
  void HideProgress() override {}
  void SetProgressText(std::string_view) override {}
  // The comma counts the call and then answers true, so a save in these tests succeeds.
  bool SaveConfiguration() override { return ++saves, true; }
  // Counts enabling calls; a call that disables the button leaves the counter as it is.
  void EnableSimulateButton(bool enable) override { buttonOn += enable ? 1 : 0; }
  void ShowTrayRunning() override { ++trayRunning; }
  void ShowTrayFinished(bool ok) override { ++(ok ? trayOk : trayFailed); }
  void StopPolling() override { ++stops; }
  void SetNoiseResponseFile(const std::string&) override {}
};

// An adapter over the stand-in solver: one run, one log, MotionSolve's end text.
class FakeSolverAdapter final : public CMBS {
 public:
  FakeSolverAdapter(ViContext& c, int index, fs::path folder, std::string mode)
      : CMBS(c, index), m_folder(std::move(folder)), m_mode(std::move(mode)) {}
  // Replaceable before SetOutputFiles, which starts the process at once; a change after that has
  // no effect on the running solver.
  std::string program = "/usr/bin/python3";
  // fetches counts calls that got past the re-entry guard, collected the finished runs, and
  // reentered the nested calls that the guard turned away.
  int fetches = 0, collected = 0, reentered = 0;

  void PrepareModelInput(int, int) override {}
  bool ReadModelChannels(CFilename, std::vector<std::string>* channels) override {
    *channels = {"101 Force_FL N", "7 Acc_Z m/s2"};
    return true;
  }
  bool UpdateChannelLists(std::vector<std::string>* driveIds, std::vector<std::string>*,
                          std::vector<ViChannel>* driveHeaders, std::vector<ViChannel>*,
                          std::vector<std::string>* channels) override {
    // The id is the first three characters of the first line: "101 Force_FL N" gives "101". The
    // list must already hold the lines from ReadModelChannels, as front() needs a non-empty
    // vector.
    driveIds->push_back(channels->front().substr(0, 3));
    driveHeaders->push_back({"Force_FL", "N", 0, 1, 0, "101", 101});
    return true;
  }
  bool ReadRunSettings(CFilename, CFilename, int) override { return true; }
  bool WriteDriveToModel(CInputfile*, CXXMLFile*, int) override { return true; }
  void SetOutputFiles(CFilename config) override {
    ViRunState& run = m_pTabCtrl->RunState();
    // The log path is entered before the start because CheckRuns and the death message work from
    // the run's logs.
    run.m_RunLogs = {(m_folder / "run.log").string()};
    // One start in total and one left: StartSolver below uses it up, so a second call starts
    // nothing.
    m_nStarts = m_nStartsLeft = 1;
    StartSolver(config);
  }
  void StartSolver(CFilename) override {
    if (m_nStartsLeft < 1) return;
    // Counted down before the process is started, so a start that fails is used up as well.
    --m_nStartsLeft;
    StartProcess({program, KOLVAR_FAKE_SOLVER, (m_folder / "run.log").string(), m_mode}, m_folder);
  }
  bool IsSolverFinished(CFilename log) override {
    return LogHoldsEndText(log.ToPath(), kMotionSolveEndTexts);
  }
  bool FetchResults() override {
    // The guard answers false without counting a fetch; this is what the nested call in the
    // Finished case gets.
    if (m_bFetching) return false;
    m_bFetching = 1;
    ++fetches;
    switch (CheckRuns()) {
      case RunCheck::Running:
        break;
      case RunCheck::Died:
        // The message comes before EndRun(false), which shows the failed tray state. Nothing is
        // collected or saved on this path.
        ReportSolverDied();
        EndRun(false);
        break;
      case RunCheck::Finished:
        // A later tick that arrives while the results are collected does nothing.
        reentered += FetchResults() ? 0 : 1;
        ++collected;
        EndRun(true);
        m_pTabCtrl->SaveConfiguration();
        break;
    }
    // Released after the whole switch, so the guard covers collecting, EndRun and the save too.
    m_bFetching = 0;
    return true;
  }
  void SetStartsLeft(int n) { m_nStartsLeft = n; }
  void KillSolver() {
    // Without a started process there is nothing to kill, so the call does nothing.
    if (m_process) m_process->Kill();
  }

 private:
  fs::path m_folder;
  std::string m_mode;
};

// One run with its own folder, context and clock. The clock is declared before the poll, which is
// built from it, and the adapter returned by start() works on this context, so it must not outlive
// the fixture.
struct RunFixture {
  kvtest::TempDir dir;
  RecordingContext context;
  kv::ManualClock clock{0, 0};
  SolverPoll poll{clock};

  std::unique_ptr<FakeSolverAdapter> start(const std::string& mode, int solver = 0) {
    auto a = std::make_unique<FakeSolverAdapter>(context, solver, dir.path(), mode);
    // An adapter whose settings fail is handed back without a start and without an active poll.
    if (!a->ReadRunSettings("c.xml", "d.drv", 0)) return a;
    a->SetOutputFiles("c.xml");
    poll.Start(solver);
    return a;
  }
  // Ticks every 20 s of the manual clock until the run has ended; the solver itself runs in
  // real time, so each tick also gives it a moment.
  void runUntilEnded(FakeSolverAdapter& a, int maxTicks = 300) {
    // Bounded so that a run that never ends fails the test's expectations instead of blocking: 300
    // ticks at 20 ms are about six seconds of real waiting.
    for (int i = 0; i < maxTicks && poll.Active(); ++i) {
      clock.advance(20);
      PollRun(poll, &a, context);
      if (poll.Active()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // Stops the poll as soon as the running flag falls, which ends the loop without the further
      // tick that would otherwise notice it.
      if (!context.run.m_bRunning) poll.Stop();
    }
  }
};

}  // namespace

// Steps the clock second by second and notes when the fetch counter moves. Solver 0 fetches at 30,
// 50 and 70 s, its next poll at 90 s lying beyond the 75 s; solver 6 starts at 20 s and goes on
// with 40 and 60 s.
TEST(SolverRun, FirstPollAfterThirtySecondsAndTwentyForMotionSolveThenEveryTwenty) {
  const struct {
    int solver;
    std::vector<int> ticksAt;  // seconds at which a poll fetches, within the first 75 s
  } cases[] = {{0, {30, 50, 70}}, {3, {30, 50, 70}}, {6, {20, 40, 60}}};
  for (const auto& c : cases) {
    RunFixture fx;
    auto a = fx.start("hang", c.solver);
    ASSERT_TRUE(fx.context.run.m_bRunning);
    std::vector<int> at;
    for (int s = 1; s <= 75; ++s) {
      fx.clock.advance(1);
      const int before = a->fetches;
      PollRun(fx.poll, a.get(), fx.context);
      if (a->fetches != before) at.push_back(s);
    }
    EXPECT_EQ(at, c.ticksAt) << "solver " << c.solver;
    EXPECT_TRUE(fx.context.run.m_bRunning);  // a hanging solver keeps the run going
    a->KillSolver();
  }
}

TEST(SolverRun, EndTextEndsTheRunOnceAndReEntryDoesNothing) {
  RunFixture fx;
  auto a = fx.start("finish", 6);
  EXPECT_EQ(fx.context.trayRunning, 1);
  fx.runUntilEnded(*a);
  EXPECT_FALSE(fx.context.run.m_bRunning);
  EXPECT_EQ(a->collected, 1);
  // The nested FetchResults returned false exactly once, so collecting cannot start a second
  // collection.
  EXPECT_EQ(a->reentered, 1);
  EXPECT_EQ(fx.context.saves, 1);
  EXPECT_EQ(fx.context.trayOk, 1);
  EXPECT_EQ(fx.context.trayFailed, 0);
  EXPECT_EQ(fx.context.run.m_nTimerId, 0);
  // A lower bound, since more than one place may ask the page to stop polling.
  EXPECT_GE(fx.context.stops, 1);
  EXPECT_TRUE(fx.context.report.texts().empty());
}

TEST(SolverRun, ASolverThatDiesWithoutItsEndTextEndsTheRunWithAMessage) {
  RunFixture fx;
  auto a = fx.start("crash");
  fx.runUntilEnded(*a);
  EXPECT_FALSE(fx.context.run.m_bRunning) << "the run would wait for ever";
  EXPECT_EQ(a->collected, 0);
  EXPECT_EQ(fx.context.trayFailed, 1);
  EXPECT_EQ(fx.context.saves, 0);
  ASSERT_EQ(fx.context.report.texts().size(), 1u);
  EXPECT_NE(fx.context.report.texts()[0].find("Exit-Status 3"), std::string::npos);
  EXPECT_NE(fx.context.report.texts()[0].find("run.log"), std::string::npos);
}

TEST(SolverRun, ASolverThatNeverStartsLeavesTheRunIdle) {
  RunFixture fx;
  // Built by hand instead of with start(), because the program has to be replaced before
  // SetOutputFiles launches it.
  auto a = std::make_unique<FakeSolverAdapter>(fx.context, 0, fx.dir.path(), "finish");
  a->program = (fx.dir / "no-such-solver").string();
  a->SetOutputFiles("c.xml");
  fx.poll.Start(0);
  EXPECT_FALSE(fx.context.run.m_bRunning);
  EXPECT_EQ(fx.context.trayRunning, 0);
  fx.clock.advance(30);
  PollRun(fx.poll, a.get(), fx.context);
  EXPECT_FALSE(fx.poll.Active());  // the next tick ends the poll and restores the button
  EXPECT_EQ(a->fetches, 0);
  EXPECT_EQ(fx.context.buttonOn, 1);

  // No starts left: nothing is started and nothing changes.
  a->SetStartsLeft(0);
  a->StartSolver("c.xml");
  EXPECT_FALSE(fx.context.run.m_bRunning);
  EXPECT_EQ(fx.context.trayRunning, 0);
}

TEST(SolverRun, AbortStopsPollingWithoutFetching) {
  RunFixture fx;
  auto a = fx.start("hang");
  fx.clock.advance(30);
  PollRun(fx.poll, a.get(), fx.context);
  // The tick at 30 s is the first one due, so it gives one fetch and shows that polling was live
  // before the abort.
  EXPECT_EQ(a->fetches, 1);
  // "Abbrechen": the page stops its poll and clears the running flag.
  fx.poll.Stop();
  fx.context.run.m_bRunning = false;
  // Five ticks cover 100 s, enough for several polls at the usual 20 s if the poll were still
  // active.
  for (int i = 0; i < 5; ++i) {
    fx.clock.advance(20);
    PollRun(fx.poll, a.get(), fx.context);
  }
  EXPECT_EQ(a->fetches, 1);
  EXPECT_EQ(a->collected, 0);
  a->KillSolver();
}

TEST(SolverRun, ModelListsAreFilledIntoAFreshRecord) {
  RecordingContext context;
  FakeSolverAdapter a(context, 0, "/tmp", "finish");
  ModelChannelLists lists;
  ASSERT_TRUE(a.ReadModelLists("car.adm", lists));
  // Two lines from ReadModelChannels, but one id and one header, as the adapter makes a drive from
  // the first line alone.
  EXPECT_EQ(lists.lines.size(), 2u);
  EXPECT_EQ(lists.driveIds, std::vector<std::string>{"101"});
  EXPECT_EQ(lists.driveHeaders.size(), 1u);
}

TEST(SolverRun, FactoryServesRegisteredIndicesOnly) {
  RecordingContext context;
  // The library's own adapters serve every solver of the list.
  for (int i = 0; i < kSolverCount; ++i) {
    auto a = CreateSolverAdapter(context, i);
    ASSERT_NE(a, nullptr) << i;
    EXPECT_EQ(a->SolverIndex(), i);
  }
  // A registered maker replaces the one of its index.
  RegisterSolverAdapter(6, [](ViContext& c, int index) {
    return std::make_unique<FakeSolverAdapter>(c, index, "/tmp", "finish");
  });
  auto a = CreateSolverAdapter(context, 6);
  EXPECT_NE(dynamic_cast<FakeSolverAdapter*>(a.get()), nullptr);
  // Registration is shared by the whole process, so the fake would otherwise stay in place for
  // later tests.
  RegisterMotionSolveAdapter();  // the library's own again, for the tests after this one
  EXPECT_EQ(dynamic_cast<FakeSolverAdapter*>(CreateSolverAdapter(context, 6).get()), nullptr);
  EXPECT_EQ(CreateSolverAdapter(context, 7), nullptr);
  EXPECT_EQ(CreateSolverAdapter(context, -1), nullptr);
}

namespace {
// A drive file with the given channel names and simulation identifiers, written as the
// configuration's drive layout.
std::unique_ptr<CInputfile> driveFile(const fs::path& dir,
                                      std::vector<std::pair<const char*, const char*>> channels) {
  // Saving the configuration as drive.xml also writes drive.dde beside it, and that file is what
  // gets opened. The caller owns the result; null means that the save or the opening failed.
  ViConfig c;
  c.sampleRate = "100";
  c.fftSize = "64";
  for (const auto& [name, id] : channels) c.drives.push_back({name, "N", 1, 1, 0, id, 0});
  kv::Profile profile(dir / "p.ini");
  kv::ScriptedUserReport report;
  if (!SaveViConfiguration(c, (dir / "drive.xml").string(), report, profile, "K")) return nullptr;
  return std::unique_ptr<CInputfile>(OpenInputFile((dir / "drive.dde").string(), 300, report));
}
}  // namespace

// Accepted drives step the progress once per channel except the last: three channels give 2 steps,
// one gives 0. With ids 101, 2, 101 the clash of the first and third channel is found before any
// step. Ids that read as 0, such as "abc", and empty names may repeat.
TEST(SolverRun, DriveChannelsMustNotShareSplineIdsOrNames) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> channels;
    const char* message;  // empty: accepted
    int steps;
  } cases[] = {
      {"one channel", {{"A", "1"}}, "", 0},
      {"three distinct", {{"A", "1"}, {"B", "2"}, {"C", "3"}}, "", 2},
      {"same spline id", {{"A", "101"}, {"B", "2"}, {"C", "101"}},
       "Simulation abgebrochen:\nEine Spline ID (101)\nwurde mehrfach verwendet!", 0},
      {"same text reading as 0", {{"A", "abc"}, {"B", "abc"}}, "", 1},
      {"same name", {{"Force", "1"}, {"Force", "2"}},
       "Simulation abgebrochen:\nEin Splinename (Force)\nwurde mehrfach verwendet!", 0},
      {"empty names never collide", {{"", "1"}, {"", "2"}}, "", 1},
  };
  for (const auto& c : cases) {
    kvtest::TempDir dir;
    auto drive = driveFile(dir.path(), c.channels);
    ASSERT_TRUE(drive) << c.what;
    RecordingContext context;
    FakeSolverAdapter a(context, 0, dir.path(), "finish");
    const bool ok = a.CheckDriveChannels(drive.get());
    EXPECT_EQ(ok, std::string(c.message).empty()) << c.what;
    EXPECT_EQ(context.steps, c.steps) << c.what;
    if (!ok) {
      // A refusal shows exactly one message; the second of two clashes is not reported on top.
      ASSERT_EQ(context.report.requests().size(), 1u) << c.what;
      EXPECT_EQ(context.report.requests()[0].text, c.message);
      EXPECT_EQ(context.report.requests()[0].caption, "Parameterfehler");
    }
  }
}

TEST(SolverRun, FileOpenFailureNamesTheCause) {
  const struct {
    int cause;
    const char* text;
  } cases[] = {{CFileException::fileNotFound, "\nDatei nicht gefunden!"},
               {CFileException::badPath, "\nfalscher Pfad!"},
               {CFileException::tooManyOpenFiles, "\nzu viele Dateien geöffnet!"},
               {CFileException::accessDenied, "\nZugriff verweigert!"},
               {CFileException::hardIO, "\nHardware-I/O Fehler!"},
               {CFileException::sharingViolation, "\nZugriff verweigert: Datei in Verwendung!"},
               {CFileException::diskFull, "\nFestplatte voll!"},
               {CFileException::endOfFile, "\nDateiende erreicht!"},
               {CFileException::genericException, ""}};
  // A cause without a text of its own, like genericException, leaves the message ending after
  // "Cause: ".
  for (const auto& c : cases)
    EXPECT_EQ(FileOpenFailureText("extern.bat", c.cause),
              std::string("extern.bat: konnte Datei nicht öffnen !!\nCause: ") + c.text);
}
