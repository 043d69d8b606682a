#include "core/iteration/SimulateRun.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "core/iteration/MotionSolve.h"
#include "platform/Clock.h"
#include "platform/FileFaults.h"
#include "platform/UserReport.h"
#include "RunFiles.h"
#include "support/TempDir.h"

using namespace kv::vi;
namespace fs = std::filesystem;

namespace {

using SimContext = runfiles::RunContext;

// A white-noise page's run: one drive and one response channel on the stand-in MotionSolve.
struct SimFixture {
  // The order of the members matters: the button holds references to context and clock and its
  // callback writes caption, so these come before it. The folder comes first and is therefore
  // removed last, after the adapter and the button that work in it.
  kvtest::TempDir dir;
  SimContext context;
  kv::ManualClock clock{1700000000, 0};
  unsigned caption = kSimulateText;
  SimulateRun button{context, clock, [this](bool, unsigned text) { caption = text; }};
  std::unique_ptr<CMotionSolve> adapter;
  SimulateRequest request;

  explicit SimFixture(const std::string& mode) {
    kvtest::writeBytes(dir / "model.xml",
                       "<M><Simulate analysis_type=\"Transient\"/><Reference_Spline id=\"11\" label=\"a\"/>"
                       "<Post_Request id=\"21\" comment=\"fz\"/><Post_Request id=\"22\" comment=\"b\"/></M>");
    const std::string call = std::string("/usr/bin/python3 ") + KOLVAR_FAKE_MOTIONSOLVE + " --mode " + mode;
    context.config = runfiles::SaveRunConfig(dir.path(), "cfg.xml", {{"d", "N", 10, 1, 0, "11", 11}},
                                             {{"fz", "N", 10, 1, 0, "21/1", 21}}, "100", "32",
                                             "model.xml", call, context.report);
    // 32 samples at 100 per second fill exactly one block of 32 and last 0.32 s.
    runfiles::WriteDrive(dir / "cfg.wdr", {"11"}, {std::vector<double>(32, 0.25)}, 100, 32);
    context.config.files.whiteNoiseDrive = (dir / "cfg.wdr").string();
    kv::Profile profile{dir / "profile.ini"};
    // SaveRunConfig has already written cfg.xml, but without the white-noise drive, so it is saved
    // again for a run that reads the configuration by its path. The report is then cleared because
    // tests expect it to hold only what the run itself tells.
    SaveViConfiguration(context.config, (dir / "cfg.xml").string(), context.report, profile, "K");
    context.report.clear();
    adapter = std::make_unique<CMotionSolve>(context);
    request.configFile = (dir / "cfg.xml").string();
  }
  // Seconds of the manual clock until the button reads "Simuliere" again.
  int untilButtonReturns() {
    int s = 0;
    // Two clocks run here: each round moves the manual clock by one second, which the poll
    // interval follows, and sleeps 5 ms of real time, which the solver process needs to get on.
    // The count stops at 600, so a button that never returns gives 600 instead of a hanging test,
    // and one that already shows its first text gives 0.
    for (; s < 600 && caption != kSimulateText; ++s) {
      clock.advance(1);
      button.Tick(adapter.get());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return s;
  }
};

}  // namespace

TEST(SimulateRun, PressStartsAndThePollBringsTheButtonBack) {
  SimFixture fx("finish");
  ASSERT_EQ(fx.button.Press(fx.adapter.get(), fx.request), SimulateRun::Pressed::Started)
      << (fx.context.report.texts().empty() ? "" : fx.context.report.texts()[0]);
  EXPECT_EQ(fx.caption, kAbortText);
  EXPECT_EQ(fx.context.run.m_nTimerId, 1);
  EXPECT_EQ(fx.button.Poll().IntervalSeconds(), 20) << "MotionSolve is first polled after 20 s";
  // The wait follows the solver: once it has ended, the next tick polls it (not the 20 s
  // interval), and an ended solver has closed its result files.
  for (int i = 0; i < 1000 && fx.adapter->SolverProcessRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const int seconds = fx.untilButtonReturns();
  // Waiting out the first interval would take 20 manual seconds, so a value below 5 proves that
  // the end of the process brought the poll forward.
  EXPECT_LT(seconds, 5);
  EXPECT_FALSE(fx.context.run.m_bRunning);
  EXPECT_FALSE(fx.button.Polling());
  EXPECT_EQ(fx.context.trayOk, 1);
  EXPECT_TRUE(fs::exists(fx.dir / "cfg.rsp"));
  // The streamed texts()[0] is evaluated only if the check fails, so an empty list is never
  // indexed.
  EXPECT_TRUE(fx.context.report.texts().empty()) << fx.context.report.texts()[0];
}

TEST(SimulateRun, AbortEndsTheSolverAndThePoll) {
  SimFixture fx("hang");
  ASSERT_EQ(fx.button.Press(fx.adapter.get(), fx.request), SimulateRun::Pressed::Started);
  // The pid appears in the log only once the solver is really running, so the abort below meets a
  // live process and not one still starting. The helper waits about 4 s at most and then returns
  // 0, which the next line refuses.
  const int pid = runfiles::SolverPidFromLog(fx.dir / "model_drive.log");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(fx.button.Press(fx.adapter.get(), fx.request), SimulateRun::Pressed::Aborted);
  EXPECT_EQ(fx.caption, kSimulateText);
  EXPECT_FALSE(fx.button.Polling());
  EXPECT_EQ(fx.context.trayFailed, 1);
  // Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody
  // has waited for still counts as existing, so the abort must also have collected it.
  EXPECT_EQ(::kill(pid, 0), -1) << "Abbrechen left the solver running";
}

TEST(SimulateRun, NothingStartsWithoutADriveOrWhileTheModelIsRead) {
  const struct {
    const char* what;
    bool noDrive, modelRead, badCall;
    SimulateRun::Pressed pressed;
    const char* text;
  } cases[] = {
      {"no white noise", true, false, false, SimulateRun::Pressed::NotStarted, "Keine Datei mit Weißem Rauschen"},
      {"model being read", false, true, false, SimulateRun::Pressed::NotStarted, "Modelldatei wird noch gelesen"},
      {"solver cannot start", false, false, true, SimulateRun::Pressed::StartFailed, "Der Solver konnte nicht"},
  };
  for (const auto& c : cases) {
    SimFixture fx("finish");
    // Clearing the drive in memory is enough to stop the run, although cfg.xml still names it.
    if (c.noDrive) fx.context.config.files.whiteNoiseDrive.clear();
    fx.request.modelBeingRead = c.modelRead;
    if (c.badCall) {
      std::string xml = kvtest::readBytes(fx.dir / "cfg.xml");
      // The solver call is changed in the file alone, not in the context, so this case also shows
      // that Press takes the call from the saved configuration. The 12 is the length of the
      // opening tag, which leaves a at the first character of the call.
      const std::size_t a = xml.find("<SolverCall>") + 12;
      xml.replace(a, xml.find("</SolverCall>") - a, "/nonexistent/motionsolve");
      kvtest::writeBytes(fx.dir / "cfg.xml", xml);
    }
    EXPECT_EQ(fx.button.Press(fx.adapter.get(), fx.request), c.pressed) << c.what;
    EXPECT_FALSE(fx.button.Polling()) << c.what << ": a run that never started is polled for ever";
    EXPECT_FALSE(fx.context.run.m_bRunning) << c.what;
    EXPECT_EQ(fx.caption, kSimulateText) << c.what;
    ASSERT_FALSE(fx.context.report.texts().empty()) << c.what;
    EXPECT_NE(fx.context.report.texts()[0].find(c.text), std::string::npos) << fx.context.report.texts()[0];
  }
}

TEST(SimulateRun, AdamsTextModelsMustKnowEverySplineAndRequest) {
  ViConfig c;
  // Drive id 101 has to match "spline/101" in the model. Response id 7/3 means component 3 of
  // request 7, so only the 7 before the slash is looked up in "Request/7". The names match
  // whatever their case.
  c.drives = {{"d", "N", 10, 1, 0, "101", 101}};
  c.responses = {{"r", "N", 10, 1, 0, "7/3", 7}};
  const std::vector<std::string> splines = {"spline/101"}, requests = {"Request/7"};
  const struct {
    const char* what;
    std::string driveId, responseId;
    int solver;
    bool binary, ok;
    const char* message;
  } cases[] = {
      {"all known, other case", "101", "7/3", 0, false, true, ""},
      {"component 7", "101", "7/7", 1, false, false, "Falsche REQUEST ID 7/7"},
      {"unknown spline", "102", "7/3", 0, false, false, "Falsche SPLINE ID"},
      {"not checked for SIMPACK", "102", "7/7", 3, false, true, ""},
      {"not checked with a binary drive", "102", "7/7", 0, true, true, ""},
  };
  for (const auto& k : cases) {
    ViConfig cc = c;
    cc.drives[0].id = k.driveId;
    cc.responses[0].id = k.responseId;
    kv::ScriptedUserReport report;
    EXPECT_EQ(CheckModelChannels(cc, k.binary, k.solver, splines, requests, report), k.ok) << k.what;
    if (!k.ok) {
      // The check reports a single message for a refused configuration.
      ASSERT_EQ(report.texts().size(), 1u) << k.what;
      EXPECT_EQ(report.texts()[0], k.message);
    }
  }
}

TEST(SimulateRun, LogLinesCarryTheLocalTimeAndNothingIsWrittenWithoutALog) {
  kvtest::TempDir dir;
  SimContext context;
  kv::ManualClock clock{0, 0};
  SimulateRun button{context, clock, [](bool, unsigned) {}};
  button.WriteLogLine("lost");  // no log open: nothing happens
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 11 is December. mktime reads the fields as
  // local time, and -1 lets it find out about daylight saving, so the expected text holds in every
  // time zone.
  t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 18, t.tm_hour = 4, t.tm_min = 5, t.tm_sec = 6;
  t.tm_isdst = -1;
  clock.set(static_cast<std::int64_t>(std::mktime(&t)));
  ASSERT_TRUE(button.OpenLog(dir / "run.log"));
  button.WriteLogLine("copy done");
  EXPECT_EQ(kvtest::readBytes(dir / "run.log"), " 18.12.2026 - 04:05:06 - copy done\n");
  // A configuration's run log lies beside it and is opened by its first line; another
  // configuration's lines go to its own log.
  ViConfig a, b;
  // Only the path is set, the XML itself is never written; the log's name comes from it, car.xml
  // giving car_run.log.
  ASSERT_TRUE(SetConfigFile(a, (dir / "car.xml").string()));
  ASSERT_TRUE(SetConfigFile(b, (dir / "truck.xml").string()));
  button.WriteRunLogLine(a, "ssh one");
  button.WriteRunLogLine(a, "ssh two");
  button.WriteRunLogLine(b, "ssh three");
  EXPECT_EQ(kvtest::readBytes(dir / "car_run.log"), " 18.12.2026 - 04:05:06 - ssh one\n 18.12.2026 - 04:05:06 - ssh two\n");
  EXPECT_EQ(kvtest::readBytes(dir / "truck_run.log"), " 18.12.2026 - 04:05:06 - ssh three\n");
}

// A run log on a full disk: told once with its name, the run going on; the lines kept meanwhile
// reach the file with the first that the disk takes again. A log that cannot be begun is told
// once too, not again at each line.
TEST(SimulateRun, ALogTheDiskRefusesIsToldOnceAndLosesNoLine) {
  kvtest::TempDir dir;
  SimContext context;
  kv::ManualClock clock{0, 0};
  SimulateRun button{context, clock, [](bool, unsigned) {}};
  ViConfig a, b;
  ASSERT_TRUE(SetConfigFile(a, (dir / "car.xml").string()));
  ASSERT_TRUE(SetConfigFile(b, (dir / "truck.xml").string()));
  button.WriteRunLogLine(a, "one");
  {
    // The fault begins with the first write and, being sticky, lasts until the end of this block,
    // so both lines are refused.
    kv::ScopedFileFault full(kv::FileOp::Write, 1, /*sticky=*/true);
    button.WriteRunLogLine(a, "two");
    button.WriteRunLogLine(a, "three");
  }
  ASSERT_EQ(context.report.texts().size(), 1u);
  EXPECT_NE(context.report.texts()[0].find("car_run.log"), std::string::npos) << context.report.texts()[0];
  // The first line after the fault brings the two kept ones along, ahead of itself, so the log
  // keeps the order of the calls.
  button.WriteRunLogLine(a, "four");
  // The clock stands at 0 throughout, so all four lines share one prefix.
  const std::string prefix = LogLinePrefix(0);
  EXPECT_EQ(kvtest::readBytes(dir / "car_run.log"),
            prefix + "one\n" + prefix + "two\n" + prefix + "three\n" + prefix + "four\n");
  context.report.clear();
  {
    kv::ScopedFileFault full(kv::FileOp::Write, 1, /*sticky=*/true);
    button.WriteRunLogLine(b, "five");
    button.WriteRunLogLine(b, "six");
  }
  ASSERT_EQ(context.report.texts().size(), 1u);
  EXPECT_NE(context.report.texts()[0].find("truck_run.log"), std::string::npos) << context.report.texts()[0];
  // A log that could not be begun leaves no empty file behind.
  EXPECT_FALSE(fs::exists(dir / "truck_run.log"));
}

TEST(SimulateRun, ASequentialDriveGoesToATextReadingSolverAsTheSeqFile) {
  const struct {
    const char* stored;  // the configuration's white-noise drive
    bool binary;
    const char* drive;  // the drive the adapter was given
  } cases[] = {{"cfg.wdr", false, "CFG.SEQ"},
               {"cfg.wdr", true, "cfg.wdr"},
               // The generator's own names: the side-by-side "cfg.seq" and its copy with the
               // channels end to end, "CFG.WDR", which a binary-reading solver runs at once.
               {"cfg.seq", false, "cfg.seq"},
               {"cfg.seq", true, "CFG.WDR"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " binary " << c.binary);
    SimFixture fx("finish");
    // The generator's side-by-side drive, in the case it gave the name.
    if (std::string(c.stored) == "cfg.seq") {
      // The rename takes cfg.wdr away, so the binary case can only find the copy CFG.WDR. The
      // configuration must name the new file and be saved again, as in the fixture.
      fs::rename(fx.dir / "cfg.wdr", fx.dir / "cfg.seq");
      fs::copy_file(fx.dir / "cfg.seq", fx.dir / "CFG.WDR");
      fx.context.config.files.whiteNoiseDrive = (fx.dir / "cfg.seq").string();
      kv::Profile profile{fx.dir / "profile.ini"};
      SaveViConfiguration(fx.context.config, (fx.dir / "cfg.xml").string(), fx.context.report, profile, "K");
    } else {
      // The configuration goes on naming cfg.wdr; the text-reading case has to find this neighbour
      // by its stem, although its name is in upper case.
      fs::copy_file(fx.dir / "cfg.wdr", fx.dir / "CFG.SEQ");
    }
    fx.request.kindOfDrive = 1;
    fx.request.binaryDrive = c.binary;
    ASSERT_EQ(fx.button.Press(fx.adapter.get(), fx.request), SimulateRun::Pressed::Started) << c.drive;
    // The run state holds the bare file name, without the folder.
    EXPECT_EQ(fx.context.run.m_DriveFile, c.drive);
    EXPECT_EQ(fx.context.run.m_nKindOfDrive, 1);
    // One drive channel still runs on its own model copy, which the run lists name.
    EXPECT_TRUE(fs::exists(fx.dir / "model_noise_ch1.xml")) << c.drive;
    fx.untilButtonReturns();
    EXPECT_EQ(fx.context.trayOk, 1) << c.drive;
    EXPECT_TRUE(fx.context.report.texts().empty()) << fx.context.report.texts()[0];
    EXPECT_EQ(fx.context.noiseResponse, (fx.dir / "cfg.rsp").string());
  }
}
