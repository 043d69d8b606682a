// The whole road of the drive iteration, one row per solver adapter, drive mode and place:
// configuration saved, white noise generated, "Simuliere" on the stand-in solver (a linear
// plant with known FIR filters), the FRF of its response against the plant's own, the expanded
// inverse handed to the iteration, and five iterations whose error falls each step. Remote rows
// run the solver over the test's own sshd on 127.0.0.1. No process of a row outlives it.
#include <gtest/gtest.h>

#include "DriveRoad.h"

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
  static kvtest::Sshd* s_sshd;
};
kvtest::Sshd* DriveRoadTest::s_sshd = nullptr;

}  // namespace

TEST_P(DriveRoadTest, IdentifiesThePlantAndIteratesToAFallingError) {
  const Row row = GetParam();
  if (!itertest::havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  if (row.remote && !s_sshd) GTEST_SKIP() << "/usr/sbin/sshd is missing (openssh-server)";
  DriveRoad road(row, s_sshd);
  road.drive(5);
  if (HasFatalFailure()) return;
  CIterationRun& run = *road.run;
  const itertest::Signal& desired = road.desiredSignal;
  EXPECT_EQ(run.Iteration(), 5);
  road.expectFallingErrors(desired, 5, 0.9);
  const std::vector<double> errors = road.errors(desired, 5);
  EXPECT_LT(errors[4], 0.25 * errors[0]) << ::testing::PrintToString(errors);
  road.expectNoProcessLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DriveRoadTest,
    ::testing::Values(Row{Solver::MotionSolve, 0, false}, Row{Solver::MotionSolve, 1, false},
                      Row{Solver::Simpack, 0, false}, Row{Solver::Simpack, 1, false},
                      Row{Solver::Simpack, 0, true}, Row{Solver::Simpack, 1, true},
                      Row{Solver::Adams, 0, false}, Row{Solver::Adams, 1, false},
                      Row{Solver::Adams, 0, true}, Row{Solver::Adams, 1, true}),
    [](const ::testing::TestParamInfo<Row>& info) { return rowName(info.param); });
