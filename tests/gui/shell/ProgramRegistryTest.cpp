// The machine-wide values along $XDG_CONFIG_DIRS, with the result codes callers test.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "gui/shell/ProgramRegistry.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

// Gives each test a search path of two temporary folders with a relative entry between them.
// `first` starts without a KOLVAR-Lab folder and `second` has one without a system.ini, so a test
// decides for itself which file exists.
class ProgramRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_DIRS");
    // Copied before the setenv below, which may invalidate the pointer getenv returned.
    if (old) saved = old;
    had = old != nullptr;
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second / "KOLVAR-Lab");
    setenv("XDG_CONFIG_DIRS", (first.string() + ":relative:" + second.string()).c_str(), 1);
  }
  void TearDown() override {
    // `had` tells an unset variable from one set to an empty text; `saved` is empty in both cases.
    if (had) setenv("XDG_CONFIG_DIRS", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_DIRS");
  }
  // Declared before `first` and `second`, whose initialisers use it.
  kvtest::TempDir dir;
  std::filesystem::path first = dir / "etc-local";
  std::filesystem::path second = dir / "etc";
  std::string saved;
  bool had = false;
};

TEST_F(ProgramRegistry, MissingFileAndMissingValueLeaveTheOutputEmpty) {
  // The old text shows that a failed read clears the output instead of leaving it alone.
  std::string out = "old";
  EXPECT_EQ(ReadProgramRegistryString("HelpFile", out), kRegistryNoKey);
  EXPECT_EQ(out, "");

  kv::Profile system(second / "KOLVAR-Lab" / "system.ini");
  system.writeString("KOLVAR-Lab", "HelpFile", "/usr/share/doc/kolvar/index.HTM");
  out = "old";
  EXPECT_EQ(ReadProgramRegistryString("Other", out), kRegistryNoValue);
  EXPECT_EQ(out, "");
  // The value was written as HelpFile, so names match without regard to case.
  EXPECT_EQ(ReadProgramRegistryString("helpfile", out), kRegistryOk);
  EXPECT_EQ(out, "/usr/share/doc/kolvar/index.HTM");
  EXPECT_EQ(ProgramRegistryFile(), second / "KOLVAR-Lab" / "system.ini");
}

TEST_F(ProgramRegistry, WritesOnlyAnExistingFileTheUserMayWrite) {
  // No file anywhere: the key does not open, and nothing is created.
  EXPECT_EQ(WriteProgramRegistryString("HelpFile", "/opt/help.htm"), kRegistryNoKey);
  EXPECT_FALSE(std::filesystem::exists(second / "KOLVAR-Lab" / "system.ini"));

  // The first folder's file stands before the second's.
  std::filesystem::create_directories(first / "KOLVAR-Lab");
  kv::Profile(second / "KOLVAR-Lab" / "system.ini").writeString("KOLVAR-Lab", "HelpFile", "/second");
  // The first file lacks HelpFile, yet the write below goes there: the file is chosen by its place
  // in the path, not by the values it holds.
  kv::Profile(first / "KOLVAR-Lab" / "system.ini").writeString("KOLVAR-Lab", "Other", "x");
  EXPECT_EQ(WriteProgramRegistryString("HelpFile", "/opt/help.htm"), kRegistryOk);
  std::string out;
  EXPECT_EQ(ReadProgramRegistryString("HelpFile", out), kRegistryOk);
  EXPECT_EQ(out, "/opt/help.htm");
  EXPECT_EQ(kv::Profile(second / "KOLVAR-Lab" / "system.ini").getString("KOLVAR-Lab", "HelpFile"), "/second");

  // A file the user may not write is a key that does not open; the value stays.
  if (::geteuid() != 0) {
    ::chmod((first / "KOLVAR-Lab" / "system.ini").c_str(), 0444);
    // Root may write despite mode 0444, so this part runs for other users only.
    EXPECT_EQ(WriteProgramRegistryString("HelpFile", "/elsewhere"), kRegistryNoKey);
    EXPECT_EQ(ReadProgramRegistryString("HelpFile", out), kRegistryOk);
    EXPECT_EQ(out, "/opt/help.htm");
  }
  // Both files still exist, but a relative entry is not searched, so no key opens.
  setenv("XDG_CONFIG_DIRS", "relative/only", 1);
  EXPECT_EQ(WriteProgramRegistryString("HelpFile", "x"), kRegistryNoKey);
  EXPECT_EQ(ReadProgramRegistryString("HelpFile", out), kRegistryNoKey);
}

}  // namespace
