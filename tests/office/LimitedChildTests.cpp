// The child that runs libfreexl: its output comes back; a crash, a child that takes memory
// without end, one that computes past its time and one that sends without end are all stopped
// and only make the work fail, never the program.
#include "office/LimitedChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace {

using kv::office::ChildEnd;
using kv::office::ChildLimits;
using kv::office::RunLimitedChild;

TEST(LimitedChild, OutputComesBackAndRunawayChildrenAreStopped) {
  std::string out;
  EXPECT_EQ(RunLimitedChild([](std::string& o) { return o = "sheet 1", true; }, out), ChildEnd::Done);
  EXPECT_EQ(out, "sheet 1");
  EXPECT_EQ(RunLimitedChild([](std::string& o) { return o = "half", false; }, out), ChildEnd::Failed);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(RunLimitedChild([](std::string&) -> bool { std::raise(SIGSEGV); return true; }, out),
            ChildEnd::Failed);

  ChildLimits quick;
  quick.seconds = 1;
  // Processor time: the child is ended by its own limit or by the parent's wait.
  EXPECT_EQ(RunLimitedChild([](std::string&) {
              for (volatile unsigned long long i = 0;; i = i + 1) {
              }
              return true;
            }, out, quick),
            ChildEnd::TooLong);
  ChildLimits small;
  small.outputBytes = 1 << 20;
  EXPECT_EQ(RunLimitedChild([](std::string& o) { return o.assign(4 << 20, 'x'), true; }, out, small),
            ChildEnd::TooLong);
  EXPECT_TRUE(out.empty());

  if (!kv::office::ChildMemoryIsLimited()) GTEST_SKIP() << "the address sanitizer allows no address-space limit";
  // Memory: 2 GiB touched page by page fails in the child at its limit of 64 MiB.
  ChildLimits tight;
  tight.memoryBytes = 64ull << 20;
  EXPECT_EQ(RunLimitedChild([](std::string& o) {
              std::vector<std::vector<char>> blocks;
              for (int i = 0; i < 2048; ++i) blocks.emplace_back(1 << 20, 'x');
              o = std::to_string(blocks.size());
              return true;
            }, out, tight),
            ChildEnd::Failed);
}

// A child's work that starts a process of its own in `folder` (a library's helper) and waits
// for good.
std::function<bool(std::string&)> WaitsWithAHelperIn(const std::string& folder) {
  return [folder](std::string&) {
    if (::chdir(folder.c_str()) != 0) return false;
    if (::fork() == 0) {
      ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::pause();
    return true;
  };
}

// A child that waits past its time with a process of its own is stopped with it: nothing of
// the work is left running.
TEST(LimitedChild, AStoppedChildTakesWhatItStartedWithIt) {
  kvtest::TempDir dir;
  ChildLimits quick;
  quick.seconds = 1;
  std::string out;
  EXPECT_EQ(RunLimitedChild(WaitsWithAHelperIn(dir.path().string()), out, quick), ChildEnd::TooLong);
  EXPECT_EQ(kvtest::processesLeftIn(dir.path()), std::vector<int>{});
}

// The person's cancel stops a child that is still at work within a moment, with what it
// started, long before its time limit; a cancel asked for only after the child finished takes
// nothing of its result.
TEST(LimitedChild, ACancelStopsTheChildAtOnce) {
  kvtest::TempDir dir;
  ChildLimits limits;
  limits.seconds = 60;
  const auto begun = std::chrono::steady_clock::now();
  limits.cancelled = [&] { return std::chrono::steady_clock::now() - begun > std::chrono::milliseconds(300); };
  std::string out;
  EXPECT_EQ(RunLimitedChild(WaitsWithAHelperIn(dir.path().string()), out, limits), ChildEnd::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(5));
  EXPECT_EQ(kvtest::processesLeftIn(dir.path()), std::vector<int>{});

  int asked = 0;
  limits.cancelled = [&] { return ++asked > 1000; };
  EXPECT_EQ(RunLimitedChild([](std::string& o) { return o = "sheet 1", true; }, out, limits), ChildEnd::Done);
  EXPECT_EQ(out, "sheet 1");
  EXPECT_GE(asked, 1);
}

// A child that tells how far it got is waited for as long as its reports come, each within the
// quiet time, although its work takes longer than its seconds (a read of slow storage); one
// whose reports stop is stopped a quiet time after its last, and each report reached the parent.
TEST(LimitedChild, AChildThatReportsIsWaitedForWhileItGetsOn) {
  using std::chrono::steady_clock;
  ChildLimits limits;
  limits.seconds = 1;
  limits.quietSeconds = 1;
  std::vector<std::uint64_t> told;
  limits.progress = [&](std::uint64_t done) { told.push_back(done); };
  std::string out;
  auto begun = steady_clock::now();
  EXPECT_EQ(RunLimitedChild([](std::string& o) {
              for (std::uint64_t k = 1; k <= 10; ++k) {
                ::usleep(250000);
                kv::office::ReportChildProgress(k);
              }
              o = "read";
              return true;
            }, out, limits),
            ChildEnd::Done);
  EXPECT_EQ(out, "read");
  EXPECT_GT(steady_clock::now() - begun, std::chrono::milliseconds(2400));
  EXPECT_EQ(told, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  told.clear();
  begun = steady_clock::now();
  EXPECT_EQ(RunLimitedChild([](std::string&) {
              kv::office::ReportChildProgress(1);
              ::usleep(300000);
              kv::office::ReportChildProgress(2);
              ::pause();
              return true;
            }, out, limits),
            ChildEnd::TooLong);
  const auto took = steady_clock::now() - begun;
  EXPECT_GT(took, std::chrono::milliseconds(1250));
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_EQ(told, (std::vector<std::uint64_t>{1, 2}));
  // Outside a child a report goes nowhere.
  kv::office::ReportChildProgress(3);
}

// A child whose parent is killed dies with it, so that none is left to run out its limit.
TEST(LimitedChild, AChildDiesWithItsParent) {
  kvtest::TempDir dir;
  const std::string folder = dir.path().string();
  // The parent: a process that starts a spinning child and is then killed.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t parent = ::fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    ::close(ready[0]);
    ChildLimits limits;
    limits.seconds = 600;
    std::string o;
    RunLimitedChild([&](std::string&) {
      if (::chdir(folder.c_str()) != 0 || ::write(ready[1], "r", 1) != 1) return false;
      for (volatile unsigned long long i = 0;; i = i + 1) {
      }
      return true;
    }, o, limits);
    ::_exit(0);
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);  // the child runs, in the folder
  ::close(ready[0]);
  ASSERT_EQ(kvtest::processesLeftIn(dir.path(), 0).size(), 1u);
  ::kill(parent, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(parent, &status, 0), parent);
  const std::vector<int> left = kvtest::processesLeftIn(dir.path(), 5000);
  EXPECT_EQ(left, std::vector<int>{});
  for (int pid : left) ::kill(pid, SIGKILL);
}

}  // namespace
