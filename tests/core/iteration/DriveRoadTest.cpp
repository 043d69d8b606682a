// The whole road of the drive iteration, one row per solver adapter (SIMPACK in both of its
// ways of telling its end, ADAMS fed by its splines, by an RPC III copy and by a text file),
// drive mode and place:
// configuration saved, white noise generated, "Simuliere" on the stand-in solver (a linear
// plant with known FIR filters), the FRF of its response against the plant's own, the expanded
// inverse handed to the iteration, and five iterations whose error falls each step. Remote rows
// run the solver over the test's own sshd on 127.0.0.1. No process of a row outlives it.
#include <gtest/gtest.h>

#include <functional>

#include "DriveRoad.h"
#include "platform/StringTable.h"

using namespace itertest;

namespace {

class DriveRoadTest : public ::testing::TestWithParam<Row> {
 protected:
  static void SetUpTestSuite() {
    if (kvtest::SshdAvailable()) s_sshd = new kvtest::Sshd();
  }
  static void TearDownTestSuite() {
    delete s_sshd;
    s_sshd = nullptr;
  }
  void SetUp() override {
    if (!itertest::havePython()) GTEST_SKIP() << "no /usr/bin/python3";
    if (GetParam().remote && !s_sshd) GTEST_SKIP() << "/usr/sbin/sshd is missing (openssh-server)";
    m_road = std::make_unique<DriveRoad>(GetParam(), s_sshd);
  }
  static kvtest::Sshd* s_sshd;
  std::unique_ptr<DriveRoad> m_road;
};
kvtest::Sshd* DriveRoadTest::s_sshd = nullptr;

}  // namespace

TEST_P(DriveRoadTest, IdentifiesThePlantAndIteratesToAFallingError) {
  DriveRoad& road = *m_road;
  road.drive(5);
  if (HasFatalFailure()) return;
  CIterationRun& run = *road.run;
  const itertest::Signal& desired = road.desiredSignal;
  EXPECT_EQ(run.Iteration(), 5);
  road.expectFallingErrors(desired, 5, 0.9);
  // Every response was announced before it was written, so that no plot shows it stale.
  for (int n = 0; n < 5; ++n) {
    const std::string rsp = (road.dir / IterationFileName("Track.DES", n, ".RSP")).string();
    EXPECT_NE(std::find(road.context.closedPlots.begin(), road.context.closedPlots.end(), rsp),
              road.context.closedPlots.end()) << rsp;
  }
  const std::vector<double> errors = road.errors(desired, 5);
  EXPECT_LT(errors[4], 0.25 * errors[0]) << ::testing::PrintToString(errors);
  road.expectNoProcessLeft();
}

// "Abbrechen" during a run whose solver does not end: the solver (remotely: the solver on the
// host) and its clients are gone, the loop stands, and the next run of the same iteration
// brings its own response, not the cancelled one's.
TEST_P(DriveRoadTest, CancelEndsTheSolverAndTheNextRunIsItsOwn) {
  DriveRoad& road = *m_road;
  road.drive(1);
  if (HasFatalFailure()) return;
  CIterationRun& run = *road.run;
  ASSERT_EQ(run.Iteration(), 1);

  road.setHanging(true);
  run.OnSimulate(1, 2);
  ASSERT_TRUE(run.Running()) << road.reported();
  ASSERT_TRUE(road.solverRunning()) << "the stand-in never started";
  run.OnSimulate(1, 2);  // "Abbrechen"
  EXPECT_FALSE(run.Running());
  EXPECT_FALSE(road.adapter->SolverProcessRunning());
  road.expectNoProcessLeft();
  EXPECT_EQ(run.Iteration(), 1);

  road.rerunAfterTheCancel();
}

// The remote rows once more, with the copies' own "Abbrechen".
class DriveRoadCopyTest : public DriveRoadTest {};

// "Abbrechen" while a copy runs and the remote solver with it (a poll fetches its log or
// marker), in the copy's window or on the page: the copy's client ends, and with it the run, as
// with the page's "Abbrechen" at any other time: the solver on the host is gone, nothing is
// reported, no piece of the fetch is left behind, and the next run of the same iteration brings
// its own response.
TEST_P(DriveRoadCopyTest, ACancelledCopyEndsTheRunAndTheNextRunIsItsOwn) {
  DriveRoad& road = *m_road;
  road.drive(1);
  if (HasFatalFailure()) return;
  CIterationRun& run = *road.run;
  const std::string fetch = kv::LoadString(64003).substr(0, kv::LoadString(64003).find(':'));
  const auto isFetch = [&](const std::string& text) { return text.rfind(fetch, 0) == 0; };
  bool pagePressed = false;
  const std::function<void()> ways[] = {
      [&] { road.context.cancelWhen = isFetch; },
      [&] {
        road.context.whileClient = [&](const std::string& text) {
          if (pagePressed || !isFetch(text)) return;
          pagePressed = true;
          run.OnSimulate(1, 2);  // the page's button while the copy runs
        };
      }};
  for (const auto& cancel : ways) {
    road.setHanging(true);
    run.OnSimulate(1, 2);
    ASSERT_TRUE(run.Running()) << road.reported();
    ASSERT_TRUE(road.solverRunning()) << "the stand-in never started";
    cancel();
    for (int s = 0; s < 300 && run.Running(); ++s) {
      road.clock.advance(10);  // the polls of a solver that does not end come at their interval
      run.Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    road.context.cancelWhen = nullptr;
    road.context.whileClient = nullptr;
    EXPECT_FALSE(run.Running());
    EXPECT_TRUE(road.context.report.texts().empty()) << road.reported();
    EXPECT_FALSE(road.adapter->SolverProcessRunning());
    road.expectNoProcessLeft();
    EXPECT_EQ(run.Iteration(), 1);
    EXPECT_FALSE(fs::exists(road.dir / IterationFileName("Track.DES", 1, ".RSP")));
    for (const auto& e : fs::recursive_directory_iterator(road.dir.path()))
      EXPECT_NE(e.path().extension(), ".part") << e.path();
  }
  EXPECT_EQ(road.context.cancelledClients, 1);
  EXPECT_TRUE(pagePressed);
  road.rerunAfterTheCancel();
}

INSTANTIATE_TEST_SUITE_P(
    RemoteRows, DriveRoadCopyTest,
    ::testing::Values(Row{Solver::Simpack, 0, true}, Row{Solver::Simpack, 1, true}, Row{Solver::Adams, 0, true},
                      Row{Solver::Adams, 1, true}, Row{Solver::Simpack, 0, true, 8}, Row{Solver::Simpack, 1, true, 8}),
    [](const ::testing::TestParamInfo<Row>& info) { return rowName(info.param); });

INSTANTIATE_TEST_SUITE_P(
    Rows, DriveRoadTest,
    ::testing::Values(Row{Solver::MotionSolve, 0, false}, Row{Solver::MotionSolve, 1, false},
                      Row{Solver::Simpack, 0, false}, Row{Solver::Simpack, 1, false},
                      Row{Solver::Simpack, 0, true}, Row{Solver::Simpack, 1, true},
                      Row{Solver::Adams, 0, false}, Row{Solver::Adams, 1, false},
                      Row{Solver::Adams, 0, true}, Row{Solver::Adams, 1, true},
                      Row{Solver::Simpack, 0, false, 8}, Row{Solver::Simpack, 1, false, 8},
                      Row{Solver::Simpack, 0, true, 8}, Row{Solver::Simpack, 1, true, 8},
                      Row{Solver::Adams, 0, false, 9, Feed::Rpc}, Row{Solver::Adams, 1, false, 9, Feed::Rpc},
                      Row{Solver::Adams, 0, true, 9, Feed::Rpc}, Row{Solver::Adams, 1, true, 9, Feed::Rpc},
                      Row{Solver::Adams, 0, false, 9, Feed::Ascii}, Row{Solver::Adams, 1, false, 9, Feed::Ascii},
                      Row{Solver::Adams, 0, true, 9, Feed::Ascii}, Row{Solver::Adams, 1, true, 9, Feed::Ascii}),
    [](const ::testing::TestParamInfo<Row>& info) { return rowName(info.param); });
