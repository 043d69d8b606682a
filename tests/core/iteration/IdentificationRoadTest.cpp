// The record of the iteration on the stand-in MotionSolve (the road of the drive-road table's
// first row): the drives, responses and error files of the runs, the parameter table (read with
// the sqlite3 program), the info file, the project view's monitor, and a re-run of iteration 3
// that removes what came later.
#include <gtest/gtest.h>

#include "DriveRoad.h"
#include "core/project/IterationFileNames.h"

using namespace itertest;

namespace {

std::string sqliteQuery(const fs::path& db, const std::string& sql) {
  const kvtest::PythonResult r = kvtest::runPython(
      "import subprocess, sys\nsys.stdout.write(subprocess.run(['/usr/bin/sqlite3', sys.argv[1], sys.argv[2]], "
      "capture_output=True, text=True).stdout)\n",
      {db.string(), sql});
  return r.out;
}

}  // namespace

TEST(IdentificationRoad, IterationLeavesItsRecordAndReRunsFromAnEarlierStep) {
  if (!havePython()) GTEST_SKIP() << "no /usr/bin/python3";
  DriveRoad road(Row{Solver::MotionSolve, 0, false}, nullptr);
  road.drive(5);
  if (HasFatalFailure()) return;
  CIterationRun& run = *road.run;
  const itertest::Signal& desired = road.desiredSignal;
  EXPECT_EQ(run.Iteration(), 5);
  road.expectFallingErrors(desired, 5, 0.8);
  for (int n = 0; n <= 5; ++n) EXPECT_TRUE(fs::exists(road.dir / IterationFileName("Track.DES", n, ".DRV"))) << n;
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(fs::exists(road.dir / IterationFileName("Track.DES", n, ".ERR"))) << n;
  // The project view's iteration monitor follows the responses of the loop.
  EXPECT_EQ(IterationFileNames((road.dir / "Track.DES").string(), nullptr), 4);

  const fs::path db = road.dir / "Track.db";
  EXPECT_EQ(sqliteQuery(db, "SELECT IterationNo, num_used_drv, num_used_rsp, gainfactors FROM Iteration_parameter ORDER BY No;"),
            "1|2|2|0.50 0.50 \n2|2|2|0.50 0.50 \n3|2|2|0.50 0.50 \n4|2|2|0.50 0.50 \n5|2|2|0.50 0.50 \n");
  const std::string info = kvtest::readBytes(road.dir / "Track_info.txt");
  EXPECT_NE(info.find("Iteration_ 4\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Used response channels: used, used\n"), std::string::npos) << info;

  // A re-run of iteration 3: the later drives, responses and rows go.
  road.context.report.queueAnswer(kv::MsgAnswer::Yes);
  run.OnSimulate(3, 1);
  EXPECT_FALSE(fs::exists(road.dir / "Track_5.DRV"));
  EXPECT_FALSE(fs::exists(road.dir / "Track_4.RSP"));
  EXPECT_FALSE(fs::exists(road.dir / "Track_3.RSP"));
  EXPECT_TRUE(fs::exists(road.dir / "Track_3.DRV"));
  road.runToEnd(run);
  ASSERT_FALSE(run.Running()) << "the loop never ended";
  EXPECT_TRUE(fs::exists(road.dir / "Track_3.RSP"));
  EXPECT_EQ(sqliteQuery(db, "SELECT IterationNo FROM Iteration_parameter ORDER BY No;"), "1\n2\n3\n4\n");
}
