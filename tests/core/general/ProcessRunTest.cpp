#include <gtest/gtest.h>

#include <filesystem>

#include "core/general/FileUtilities.h"
#include "core/general/ProcessRun.h"
#include "core/general/TextScanners.h"
#include "support/TempDir.h"

namespace {

TEST(ProcessRun, GivesTheProgramsRealExitStatus) {
  EXPECT_EQ(RunProgram("true", {}).exitStatus, 0);
  EXPECT_EQ(RunProgram("false", {}).exitStatus, 1);
  ProcessResult r = RunProgram("sh", {"-c", "exit 7"});
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitStatus, 7);
  ProcessResult missing = RunProgram("/no/such/program", {});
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
