// The run loop over an in-process solver adapter: a plant that answers each drive with half of
// it, so that the iteration converges and every step can be checked; stop, restart, failures.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <thread>

#include "IterationTestFiles.h"
#include "PlantAdapter.h"
#include "core/project/IterationFileNames.h"
#include "core/general/SQLite3DB.h"
#include "core/iteration/IterationNames.h"
#include "core/iteration/IterationRun.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "RunFiles.h"
#include "support/TempDir.h"

using namespace kv::vi;
using namespace itertest;

namespace {

using TestContext = runfiles::RunContext;

class Host final : public IterationHost {
 public:
  TestContext context;
  std::unique_ptr<PlantAdapter> adapter;
  std::vector<std::pair<std::string, bool>> finished;
  std::string button = "Simuliere";
  ViContext& Context() override { return context; }
  CMBS* Adapter() override { return adapter.get(); }
  bool ModelBeingRead() override { return false; }
  bool CheckModelChannels() override { return true; }
  std::string SaveConfigurationIfModified() override { return context.config.configFile; }
  void SetSimulateButton(bool, const std::string& caption) override { button = caption; }
  void IterationFinished(const std::string& response, bool last) override { finished.emplace_back(response, last); }
};

double rms(const Signal& s) {
  double sum = 0;
  std::size_t n = 0;
  for (const auto& c : s)
    for (double v : c) sum += v * v, ++n;
  return std::sqrt(sum / static_cast<double>(n));
}

// A folder with configuration, template drive, desired response and H = 2·I, the inverse of the
// plant; with the default gain 0.5 each step halves the error.
struct LoopFixture {
  kvtest::TempDir dir;
  Host host;
  kv::ManualClock clock{0, 0};
  std::unique_ptr<CIterationRun> run;
  Signal desired;
  const std::size_t total = 512;

  LoopFixture() {
    ViConfig& c = host.context.config;
    c.configFile = CFilename((dir / "iter.xml").string());
    c.configFolder = CFilename(dir.path().string() + "/");
    c.files.desiredFile = CFilename("Track.DES");
    c.files.expandedMatrixIt = CFilename("H.EXP");
    c.files.driveDefinition = CFilename("iter.dde");
    c.floating = true;
    c.frf.driveUsed = {1, 1};
    c.frf.responseUsed = {1, 0};
    desired = pairedSignal(2, total, 4, 3.0);
    writeRpc(dir / "Track.DES", desired);
    writeRpc(dir / "iter.dde", Signal(2, std::vector<double>(4, 0.0)));
    writeExp(dir / "H.EXP", 2, 2, 64, 4.0, "gain", 2.0);
    host.adapter = std::make_unique<PlantAdapter>(host.context, 3);
    host.adapter->length = total;
    run = std::make_unique<CIterationRun>(host, clock);
  }
  // Ticks every second of the manual clock until no run is under way.
  void runToEnd(int maxTicks = 2000) {
    for (int i = 0; i < maxTicks && run->Running(); ++i) {
      clock.advance(1);
      run->Tick();
    }
  }
  double errorRms(int n) {
    Signal r = readRpc(dir / IterationFileName("Track.DES", n, ".RSP"));
    for (std::size_t c = 0; c < r.size(); ++c)
      for (std::size_t j = 0; j < r[c].size(); ++j) r[c][j] -= desired[c][j];
    return rms(r);
  }
};

}  // namespace

// Three runs from the first drive: n = 0, 1, 2; afterwards n = 3 with its drive, the error falls
// by half each step, the rows, the info file and the report calls follow the runs.
TEST(IterationRun, RunsConvergeAndLeaveTheirRecord) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  LoopFixture f;
  f.run->RefreshFileNames();
  ASSERT_TRUE(f.run->CreateDrive());
  ASSERT_TRUE(fs::exists(f.dir / "Track_0.DRV"));
  f.run->rmsTrend = true;
  f.run->excelReport = true;
  // "Sequentieller Drive" chosen on the white-noise page: an iteration run still drives all
  // channels at once.
  f.host.context.config.kindOfDrive = 1;
  f.host.context.run.m_nKindOfDrive = 1;
  f.run->OnSimulate(0, 3);
  EXPECT_EQ(f.host.button, "Abbrechen");
  EXPECT_EQ(f.host.adapter->lastKind, 0);
  EXPECT_EQ(f.host.adapter->lastRunKind, 0);
  f.runToEnd();
  EXPECT_TRUE(f.host.context.report.texts().empty()) << f.host.context.report.texts().front();
  EXPECT_EQ(f.host.adapter->starts, 3);
  EXPECT_EQ(f.run->Iteration(), 3);
  EXPECT_EQ(f.run->RemainingRuns(), 1);
  EXPECT_TRUE(fs::exists(f.dir / "Track_3.DRV"));
  EXPECT_EQ(f.host.button, "Simuliere");
  ASSERT_EQ(f.host.finished.size(), 3u);
  EXPECT_EQ(f.host.finished[0], std::make_pair(std::string("Track_0.RSP"), false));
  EXPECT_EQ(f.host.finished[2], std::make_pair(std::string("Track_2.RSP"), true));
  const double e0 = f.errorRms(0), e1 = f.errorRms(1), e2 = f.errorRms(2);
  EXPECT_NEAR(e0, 0.5 * rms(f.desired), 1e-4);
  EXPECT_NEAR(e1 / e0, 0.5, 1e-3);
  EXPECT_NEAR(e2 / e1, 0.5, 1e-3);
  // The report recorded every run; the workbook of the last one holds the RMS ratios.
  const auto& values = f.run->Report().Values();
  ASSERT_EQ(values.size(), 4u);
  EXPECT_NEAR(values[1][1] / values[0][1], 0.5, 1e-4);
  EXPECT_NEAR(values[3][0] / values[0][0], 0.125, 1e-4);
  EXPECT_TRUE(fs::exists(f.dir / "Track_report.xlsx"));
  EXPECT_TRUE(fs::exists(f.dir / "Track_report.PRJ"));
  // The project view's iteration monitor counts the responses the loop left.
  EXPECT_EQ(IterationFileNames((f.dir / "Track.DES").string(), nullptr), 2);
  // The error file of iteration 1 is desired − response of iteration 1.
  Signal error1 = readRpc(f.dir / "Track_1.ERR");
  for (auto& c : error1) c.resize(f.total);  // the file is kept in whole frames
  EXPECT_NEAR(rms(error1), e1, 1e-4);

  CSQLite3DB db;
  db.Open(f.dir / "Track.db");
  CSQLite3Statement q = db.Prepare("SELECT IterationNo, num_used_rsp, gainfactors FROM Iteration_parameter ORDER BY No;");
  std::vector<std::string> rows;
  while (q.Step()) rows.push_back(std::to_string(q.GetInt(0)) + "/" + std::to_string(q.GetInt(1)) + "/" + q.GetText(2));
  EXPECT_EQ(rows, (std::vector<std::string>{"1/1/0.50 0.50 ", "2/1/0.50 0.50 ", "3/1/0.50 0.50 "}));
  db.Close();
  std::ifstream info(f.dir / "Track_info.txt");
  std::string text((std::istreambuf_iterator<char>(info)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Iteration_ 2\nGain applied to       : drive\nUsed response channels: used, not used\n"),
            std::string::npos);

  // A re-run of iteration 1: the files of later iterations go after the question, and so do
  // their rows.
  f.host.context.report.queueAnswer(kv::MsgAnswer::Yes);
  f.run->OnSimulate(1, 1);
  ASSERT_EQ(f.host.context.report.texts().size(), 1u);
  EXPECT_EQ(f.host.context.report.texts()[0], "Iterationsschritte von 1 bis 3 werden gelöscht");
  EXPECT_FALSE(fs::exists(f.dir / "Track_3.DRV"));
  EXPECT_FALSE(fs::exists(f.dir / "Track_2.RSP"));
  EXPECT_FALSE(fs::exists(f.dir / "Track_1.RSP"));
  EXPECT_TRUE(fs::exists(f.dir / "Track_1.DRV"));
  f.runToEnd();
  db.Open(f.dir / "Track.db");
  EXPECT_EQ(db.GetTableValue("Iteration_parameter", 99, "IterationNo"), "2");
  CSQLite3Statement count = db.Prepare("SELECT count(*) FROM Iteration_parameter;");
  ASSERT_TRUE(count.Step());
  EXPECT_EQ(count.GetInt(0), 2);
}

// "No" keeps the later files and moves n to the last of them.
TEST(IterationRun, KeepingLaterFilesMovesTheIteration) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  LoopFixture f;
  for (int k : {0, 1, 4}) kvtest::writeBytes(f.dir / IterationFileName("Track.DES", k, ".DRV"), "x");
  f.run->SetIteration(1);
  f.host.context.report.queueAnswer(kv::MsgAnswer::No);
  f.run->PrepareNewIteration(false);
  EXPECT_EQ(f.run->Iteration(), 4);
  EXPECT_TRUE(fs::exists(f.dir / "Track_4.DRV"));
}

// A press during a run stops it before anything is recorded, and ends the solver: a restart
// finds no solver of the old run on its files.
TEST(IterationRun, StopRecordsNothingAndEndsTheSolver) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  LoopFixture f;
  f.run->RefreshFileNames();
  ASSERT_TRUE(f.run->CreateDrive());
  f.host.adapter->hang = true;
  f.run->OnSimulate(0, 2);
  ASSERT_TRUE(f.run->Running());
  ASSERT_TRUE(f.host.adapter->SolverProcessRunning());
  CSQLite3DB db;
  db.Open(f.dir / "Track.db");
  auto rows = [&] {
    CSQLite3Statement q = db.Prepare("SELECT count(*) FROM Iteration_parameter;");
    return q.Step() ? q.GetInt(0) : -1;
  };
  EXPECT_EQ(rows(), 1);
  f.run->OnSimulate(0, 2);  // the stop
  EXPECT_FALSE(f.run->Running());
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(f.host.button, "Simuliere");
  for (int i = 0; i < 100 && f.host.adapter->SolverProcessRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(f.host.adapter->SolverProcessRunning());
  EXPECT_FALSE(f.host.context.run.m_bRunning);
}

// A solver still alive although its run counts as ended: no second solver on the same files.
TEST(IterationRun, NoSecondSolverWhileTheLastOneLives) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  LoopFixture f;
  f.run->RefreshFileNames();
  ASSERT_TRUE(f.run->CreateDrive());
  f.host.adapter->hang = true;
  f.run->OnSimulate(0, 1);
  ASSERT_EQ(f.host.adapter->starts, 1);
  // The run is taken as ended (say its log showed the end text) while the process lingers, and
  // the page starts afresh.
  f.host.context.run.m_bRunning = false;
  f.run = std::make_unique<CIterationRun>(f.host, f.clock);
  f.run->RefreshFileNames();
  f.run->OnSimulate(0, 1);
  EXPECT_EQ(f.host.adapter->starts, 1);
  ASSERT_EQ(f.host.context.report.texts().size(), 1u);
  EXPECT_EQ(f.host.context.report.texts()[0], kv::LoadString(39942));
  f.host.adapter->StopSolver();
}

// The loop's own next run, when the last solver's process is still on its way out, is neither
// refused nor waited for on the spot: the ticks look again, each returning at once, until the
// process has gone (or, after half a minute on the clock, the loop ends it).
TEST(IterationRun, TheLoopsNextRunWaitsForTheLastSolverAtItsTicks) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  LoopFixture f;
  f.run->RefreshFileNames();
  ASSERT_TRUE(f.run->CreateDrive());
  f.host.adapter->linger = true;
  f.run->OnSimulate(0, 3);
  for (int i = 0; i < 100 && f.host.finished.empty(); ++i) {
    f.clock.advance(20);
    f.run->Tick();
  }
  ASSERT_EQ(f.host.finished.size(), 1u);
  ASSERT_TRUE(f.host.adapter->SolverProcessRunning());
  for (int i = 0; i < 20; ++i) {
    f.clock.advanceTick(100);
    const auto before = std::chrono::steady_clock::now();
    f.run->Tick();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));
  }
  EXPECT_EQ(f.host.adapter->starts, 1);
  EXPECT_TRUE(f.run->Running());
  EXPECT_EQ(f.host.button, "Abbrechen");
  f.host.adapter->EndLingering();
  f.run->Tick();
  EXPECT_EQ(f.host.adapter->starts, 2);

  // The second run's process does not leave at all: after half a minute the loop ends it.
  for (int i = 0; i < 100 && f.host.finished.size() < 2; ++i) {
    f.clock.advance(20);
    f.run->Tick();
  }
  ASSERT_EQ(f.host.finished.size(), 2u);
  f.clock.advance(29);
  f.run->Tick();
  EXPECT_EQ(f.host.adapter->starts, 2);
  f.clock.advance(2);
  f.run->Tick();
  EXPECT_EQ(f.host.adapter->starts, 3);
  for (int i = 0; i < 100 && f.run->Running(); ++i) {
    f.clock.advance(20);
    f.run->Tick();
  }
  EXPECT_FALSE(f.run->Running());
  EXPECT_EQ(f.host.finished.size(), 3u);
  EXPECT_TRUE(f.host.context.report.texts().empty()) << ::testing::PrintToString(f.host.context.report.texts());
  f.host.adapter->StopSolver();
}

// A run whose drive step fails ends the loop with one message: no report, no further run.
TEST(IterationRun, FailedDriveStepStopsTheLoop) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  LoopFixture f;
  f.run->RefreshFileNames();
  ASSERT_TRUE(f.run->CreateDrive());
  f.run->OnSimulate(0, 3);
  // The expanded inverse goes missing while the solver runs.
  for (int i = 0; i < 100 && f.host.adapter->polls < 1; ++i) {
    f.clock.advance(1);
    f.run->Tick();
  }
  fs::remove(f.dir / "H.EXP");
  f.runToEnd();
  EXPECT_EQ(f.host.adapter->starts, 1);
  EXPECT_TRUE(f.host.finished.empty());
  EXPECT_FALSE(f.run->Running());
  const auto texts = f.host.context.report.texts();
  // One message, the step's, naming the file it could not open.
  ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
  EXPECT_NE(texts.front().find((f.dir / "H.EXP").string()), std::string::npos) << texts.front();
}

// A drive step at an iteration whose predecessor left no response: the message, and n goes back
// to the last iteration that can be made.
TEST(IterationRun, DriveStepWithoutTheOldFilesStepsBack) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  LoopFixture f;
  f.run->RefreshFileNames();
  ASSERT_TRUE(f.run->CreateDrive());
  f.run->SetIteration(2);
  EXPECT_EQ(f.run->RefreshFileNames(), 0);
  EXPECT_FALSE(f.run->CreateDrive());
  ASSERT_EQ(f.host.context.report.texts().size(), 1u);
  EXPECT_EQ(f.host.context.report.texts()[0], "Alte Drive-Datei nicht vorhanden");
  EXPECT_EQ(f.run->Iteration(), 0);
  EXPECT_FALSE(fs::exists(f.dir / "Track_2.DRV"));
  EXPECT_FALSE(fs::exists(f.dir / "Track_1.ERR"));
}

TEST(IterationRun, RefusedSolverSettingsRestoreTheButtons) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  LoopFixture f;
  f.run->RefreshFileNames();
  f.host.adapter->failSettings = true;
  f.run->OnSimulate(0, 1);
  EXPECT_FALSE(f.run->Running());
  EXPECT_EQ(f.host.button, "Simuliere");
  ASSERT_EQ(f.host.context.report.texts().size(), 1u);
  EXPECT_EQ(f.host.context.report.texts()[0], "Fehler beim Erstellen der Solver-Eingangs- bzw. Konfigurationsdatei(en)");
}

// The FRF grew from 2 to 3 channels after the gains were set: they follow it.
TEST(IterationRun, GainsFollowTheFrfCounts) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  LoopFixture f;
  f.host.context.config.iter.driveGains = {0.8, 0.9};
  f.host.context.config.iter.responseGains = {};
  writeExp(f.dir / "H.EXP", 3, 1, 16, 4.0, "identity", 0);
  f.run->InitGains();
  EXPECT_EQ(f.run->DriveChannels(), 3);
  EXPECT_EQ(f.host.context.config.iter.driveGains, (std::vector<double>{0.8, 0.9, 0.5}));
  EXPECT_EQ(f.host.context.config.iter.responseGains, (std::vector<double>{0.5}));
  fs::remove(f.dir / "H.EXP");
  f.run->InitGains();
  EXPECT_EQ(f.run->DriveChannels(), -1);
  EXPECT_EQ(f.host.context.config.iter.driveGains.size(), 3u);
}

// Every file name of the configuration resolves once: a desired and an expanded inverse named
// with the configuration's folder, or without a folder, run the loop alike, the report, trend
// and info file included.
TEST(IterationRun, NamesWithOrWithoutTheFolderResolveOnce) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full);
    LoopFixture f;
    // The data-file layer reports through the thread's report.
    kv::ThreadUserReport scope(f.host.context.report);
    ViConfig& c = f.host.context.config;
    if (full) {
      c.files.desiredFile = CFilename((f.dir / "Track.DES").string());
      c.files.expandedMatrixIt = CFilename((f.dir / "H.EXP").string());
    }
    f.run->RefreshFileNames();
    ASSERT_TRUE(f.run->CreateDrive()) << ::testing::PrintToString(f.host.context.report.texts());
    f.run->rmsTrend = true;
    f.run->excelReport = true;
    f.run->OnSimulate(0, 2);
    f.runToEnd();
    EXPECT_TRUE(f.host.context.report.texts().empty()) << ::testing::PrintToString(f.host.context.report.texts());
    EXPECT_EQ(f.run->Iteration(), 2);
    EXPECT_TRUE(fs::exists(f.dir / "Track_1.RSP"));
    EXPECT_TRUE(fs::exists(f.dir / "Track_2.DRV"));
    EXPECT_EQ(f.run->Report().Values().size(), 3u);
  }
}

// A solver run that failed ends the loop with the adapter's one message: no drive step on the
// missing response, no second or third message, n stays at the failed iteration.
TEST(IterationRun, FailedSolverRunEndsTheLoopWithOneMessage) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  LoopFixture f;
  f.run->RefreshFileNames();
  ASSERT_TRUE(f.run->CreateDrive());
  f.host.adapter->failRun = true;
  f.run->OnSimulate(0, 3);
  f.runToEnd();
  EXPECT_FALSE(f.run->Running());
  EXPECT_EQ(f.host.adapter->starts, 1);
  EXPECT_EQ(f.host.context.report.texts(), std::vector<std::string>{"the solver died"});
  EXPECT_EQ(f.run->Iteration(), 0);
  EXPECT_FALSE(fs::exists(f.dir / "Track_1.DRV"));
  EXPECT_TRUE(f.host.finished.empty());
}
