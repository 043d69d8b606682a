// The leftovers of runs that were cut short: which names are the program's temporaries and
// whose, which of them a sweep removes (those of processes that ended) and which it leaves (this
// process's, a second instance's that is still at work, a user's file that only looks alike).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/RunLeftovers.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

// A process of its own: `sleep 600` until stopped (killed and reaped). Its output goes nowhere,
// so that it holds no pipe of the test's open.
struct Sleeper {
  pid_t pid = 0;
  Sleeper() {
    char sleep[] = "sleep", seconds[] = "600";
    char* argv[] = {sleep, seconds, nullptr};
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    for (int fd : {0, 1, 2}) ::posix_spawn_file_actions_addopen(&quiet, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    EXPECT_EQ(::posix_spawnp(&pid, "sleep", &quiet, nullptr, argv, environ), 0);
    ::posix_spawn_file_actions_destroy(&quiet);
  }
  ~Sleeper() { stop(); }
  void stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = 0;
  }
};

// The id of a process that has ended and been reaped.
int EndedPid() {
  Sleeper s;
  const int pid = s.pid;
  s.stop();
  return pid;
}

std::int64_t NowNs() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

TEST(RunLeftovers, TheNamesOfTheProgramsTemporariesAndTheirOwners) {
  struct Case {
    const char* name;
    int owner;
  };
  const Case cases[] = {
      {".FAHRT.RAI.kvkeep-4711-3", 4711},
      {".statistics.db.kvrun-4711", 4711},
      {".statistics.db.kvrun-4711-journal", 4711},
      {".FAHRT1.RAI.kvtmp-4711-a1B2c3", 4711},
      {"FAHRT.FAT.tmp4711_123456", 4711},
      {"FAHRT_EFA.XLSX.~4711.tmp", 4711},
      {"KOLVAR-diagnose-4711.RAI", 4711},
      {"KOLVAR-diagnose-.RAI", 0},
      // Names of the user's own, or of other programs, however alike.
      {"FAHRT.FAT", 0},
      {"A_2024.RSP", 0},
      {"notes.tmp", 0},
      {".tmp4711_1", 0},
      {"FAHRT.FAT.tmp4711_", 0},
      {"FAHRT.FAT.tmpx_1", 0},
      {".FAHRT.RAI.kvkeep-", 0},
      {".FAHRT.RAI.kvkeep-0-1", 0},
      {".FAHRT1.RAI.kvtmp-a1B2c3", 0},  // without an owner: as written before owners were named
      {".FAHRT1.RAI.kvtmp-4711-a1B2", 0},
      {"FAHRT.kvkeep-4711-1", 0},
      {".~lock.FAHRT_EFA.XLSX#", 0},
      {".statistics.db.kvrun-99999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(kv::runLeftoverOwner(c.name), c.owner) << c.name;
  // The pattern the writers make their temporaries by is one of them, with this process's id.
  std::string made = std::filesystem::path(kv::ownedTemporaryPattern("/data/FAHRT1.RAI")).filename().string();
  EXPECT_EQ(made, ".FAHRT1.RAI.kvtmp-" + std::to_string(::getpid()) + "-XXXXXX");
  made.replace(made.size() - 6, 6, "q9Z8y7");
  EXPECT_EQ(kv::runLeftoverOwner(made), ::getpid());
}

TEST(RunLeftovers, AProcessOwnsWhatItMayHaveMade) {
  const std::int64_t now = NowNs();
  EXPECT_TRUE(kv::processMayOwn(::getpid(), now));
  Sleeper running;
  EXPECT_TRUE(kv::processMayOwn(running.pid, now + 10'000'000'000LL));
  // A file last changed an hour before the process began is not its own: the process has the
  // id of one that ended since.
  EXPECT_FALSE(kv::processMayOwn(running.pid, now - 3600'000'000'000LL));
  EXPECT_FALSE(kv::processMayOwn(EndedPid(), now));
  EXPECT_FALSE(kv::processMayOwn(0, now));
}

// A folder after a run that was killed, beside a second instance still at work: the sweep takes
// the dead run's temporaries only, and says so once, naming them.
TEST(RunLeftovers, TheSweepRemovesWhatEndedProcessesLeftAndSaysSo) {
  kvtest::TempDir dir;
  const std::string dead = std::to_string(EndedPid());
  Sleeper second;
  const std::string alive = std::to_string(second.pid);
  const std::string self = std::to_string(::getpid());
  const std::vector<std::string> left = {".FAHRT.RAI.kvkeep-" + dead + "-1", ".statistics.db.kvrun-" + dead,
                                         ".statistics.db.kvrun-" + dead + "-journal", "FAHRT.FAT.tmp" + dead + "_77",
                                         ".FAHRT1.RAI.kvtmp-" + dead + "-abcdef"};
  const std::vector<std::string> kept = {"FAHRT.FAT", "A_2024.RSP", ".FAHRT.RAI.kvkeep-" + alive + "-1",
                                         "FAHRT.FAT.tmp" + alive + "_5", ".FAHRT2.RAI.kvtmp-" + self + "-ghijkl"};
  for (const std::string& n : left) kvtest::writeBytes(dir / n, "x");
  for (const std::string& n : kept) kvtest::writeBytes(dir / n, "x");
  // A folder of that name is nothing a run leaves.
  std::filesystem::create_directory(dir / ("FAHRT.FAT.tmp" + dead + "_78"));

  std::vector<std::string> expected = left;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kv::findRunLeftovers(dir.path()), expected);
  kv::ScriptedUserReport report;
  EXPECT_EQ(kv::clearCutShortRun(dir.path(), report), expected);
  for (const std::string& n : left) EXPECT_FALSE(std::filesystem::exists(dir / n)) << n;
  for (const std::string& n : kept) EXPECT_TRUE(std::filesystem::exists(dir / n)) << n;
  EXPECT_TRUE(std::filesystem::is_directory(dir / ("FAHRT.FAT.tmp" + dead + "_78")));
  ASSERT_EQ(report.texts().size(), 1u);
  const std::string told = report.texts()[0];
  EXPECT_EQ(told.rfind("Ein früherer Lauf in " + dir.path().string() + " wurde abgebrochen", 0), 0u) << told;
  for (const std::string& n : left) EXPECT_NE(told.find(n), std::string::npos) << n;

  // Nothing left: nothing said. Once the second instance has ended, its temporaries go too.
  EXPECT_TRUE(kv::clearCutShortRun(dir.path(), report).empty());
  EXPECT_EQ(report.texts().size(), 1u);
  second.stop();
  EXPECT_EQ(kv::removeRunLeftovers(dir.path()),
            (std::vector<std::string>{".FAHRT.RAI.kvkeep-" + alive + "-1", "FAHRT.FAT.tmp" + alive + "_5"}));
}

}  // namespace
