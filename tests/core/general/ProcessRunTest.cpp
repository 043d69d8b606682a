#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>

#include "core/general/FileUtilities.h"
#include "core/general/ProcessRun.h"
#include "core/general/TextScanners.h"
#include "platform/ProgressSink.h"
#include "support/TempDir.h"

namespace {

TEST(ProcessRun, GivesTheProgramsRealExitStatus) {
  EXPECT_EQ(RunProgram("true", {}, std::chrono::minutes(2)).exitStatus, 0);
  EXPECT_EQ(RunProgram("false", {}, std::chrono::minutes(2)).exitStatus, 1);
  ProcessResult r = RunProgram("sh", {"-c", "exit 7"}, std::chrono::minutes(2));
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitStatus, 7);
  ProcessResult missing = RunProgram("/no/such/program", {}, std::chrono::minutes(2));
  EXPECT_FALSE(missing.started);
  EXPECT_NE(missing.error, 0);
  EXPECT_EQ(ShellExecuteAndWait("/no/such/program", "", ""), -1);
}

TEST(ProcessRun, ParametersReachTheProgramLiterallyInItsFolder) {
  kvtest::TempDir dir;
  const CFilename folder = dir.path().string() + "/";
  // Every character a shell would act on stays part of a file name.
  EXPECT_EQ(RunProgramInFolder("touch", "\"a b.txt\" c;touch${IFS}evil $(id) 'q'", folder), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "a b.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir / "c;touch${IFS}evil"));
  EXPECT_TRUE(std::filesystem::exists(dir / "$(id)"));
  EXPECT_TRUE(std::filesystem::exists(dir / "'q'"));
  EXPECT_FALSE(std::filesystem::exists(dir / "evil"));
  EXPECT_EQ(ShellExecuteAndWait("sh", "-c \"test -f 'a b.txt'\"", folder), 0);
  EXPECT_EQ(RunProgramInFolder("true", "", folder + "missing/"), -1);
}

// A program past its limit is ended with what it started (a converter's own helper process, a
// script's children): nothing of it is left, and the caller learns it was the limit. A cancel
// from the sink ends it the same way.
TEST(ProcessRun, AProgramPastItsLimitOrCancelledEndsWithItsWholeGroup) {
  kvtest::TempDir dir;
  const std::vector<std::string> hang = {"-c", "sleep 30 & sleep 30 & wait"};
  auto start = std::chrono::steady_clock::now();
  const ProcessResult late = RunProgram("sh", hang, std::chrono::milliseconds(300), dir.path());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(late.started);
  EXPECT_TRUE(late.timedOut);
  EXPECT_FALSE(late.ended());
  EXPECT_EQ(kvtest::processesLeftIn(dir.path()), std::vector<int>{});

  kv::ScriptedProgressSink sink;
  sink.cancelAtEvent(5);
  start = std::chrono::steady_clock::now();
  const ProcessResult stopped = RunProgram("sh", hang, std::chrono::seconds(60), dir.path(), &sink);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_FALSE(stopped.timedOut);
  EXPECT_EQ(kvtest::processesLeftIn(dir.path()), std::vector<int>{});

  // Within its limit a program keeps its status; the wrappers give -1 for one ended at it.
  const ProcessResult quick = RunProgram("sh", {"-c", "sleep 0.1; exit 3"}, std::chrono::seconds(60));
  EXPECT_TRUE(quick.ended());
  EXPECT_EQ(quick.exitStatus, 3);
  EXPECT_EQ(RunProgramInFolder("sleep", "30", dir.path().string() + "/", std::chrono::milliseconds(200)), -1);
  EXPECT_EQ(kvtest::processesLeftIn(dir.path()), std::vector<int>{});
}

TEST(ProcessRun, SplitsParameterTextsAsWindowsCommandLines) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"  a  b\tc ", {"a", "b", "c"}},
      {"\"C:\\Program Files\\x.exe\" -f", {"C:\\Program Files\\x.exe", "-f"}},
      {"a\\\\b", {"a\\\\b"}},
      {"\"a\\\"b\"", {"a\"b"}},
      {"\"a\\\\\" b", {"a\\", "b"}},
      {"x\"y z\"w", {"xy zw"}},
      {"\"\"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.text), c.args) << c.text;
}

}  // namespace
