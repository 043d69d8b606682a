// The files of one run: a run that fails leaves every target as it was (new ones gone, replaced
// ones with their old bytes, untouched ones as they are) and no saved link behind; a run that is
// kept keeps its files and drops the links.
#include "platform/OutputSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace {

std::map<std::string, std::string> listing(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    out[e.path().filename().string()] = kvtest::readBytes(e.path());
  return out;
}

}  // namespace

TEST(OutputSet, AFailedRunLeavesTheFolderAsItWasAndAKeptOneKeepsItsFiles) {
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "kept" : "failed");
    kvtest::TempDir dir;
    kvtest::writeBytes(dir / "replaced.RSP", "old header");
    kvtest::writeBytes(dir / "untouched.DTA", "old data");
    kvtest::writeBytes(dir / "input.txt", "1 2");
    const auto before = listing(dir.path());
    {
      kv::OutputSet outputs;
      for (const char* name : {"replaced.RSP", "untouched.DTA", "new.THE", "new.THE"})
        outputs.add(dir / name);
      std::filesystem::create_directories(dir / "folder");
      outputs.add(dir / "folder");  // no file: never touched
      ASSERT_TRUE(kv::writeFileAtomically(dir / "replaced.RSP", "new header"));
      kvtest::writeBytes(dir / "new.THE", "side file");
      if (kept) outputs.keep();
    }
    auto after = listing(dir.path());
    EXPECT_EQ(after.erase("folder"), 1u);
    if (kept) {
      EXPECT_EQ(after.size(), 4u);
      EXPECT_EQ(after["replaced.RSP"], "new header");
      EXPECT_EQ(after["new.THE"], "side file");
      EXPECT_EQ(after["untouched.DTA"], "old data");
    } else {
      EXPECT_EQ(after, before);
    }
  }
}
