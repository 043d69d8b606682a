// The typed paths a file list hands on: existing long paths in order, patterns as their files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gui/explorer/FileListRules.h"
#include "support/TempDir.h"

namespace {

TEST(FileListRules, ExistingLongPathsInOrderAndPatternsAsTheirFiles) {
  kvtest::TempDir dir;
  for (const char* n : {"b.RMS", "a.RMS", "c.txt"}) std::ofstream(dir / n) << "x";
  std::filesystem::create_directories(dir / "folder");
  const std::string d = dir.path().string();
  const std::vector<std::string> typed = {
      "",                    d + "/c.txt",   d + "/missing.RMS", "/a.b",  // 4 characters
      d + "/*.RMS",          d + "/folder",  d + "/*.none",      d + "/c.txt"};
  EXPECT_EQ(AcceptFileListEntries(typed),
            (std::vector<std::string>{d + "/c.txt", d + "/a.RMS", d + "/b.RMS", d + "/folder", d + "/c.txt"}));
  EXPECT_TRUE(AcceptFileListEntries({}).empty());
  // A pattern in the folder part is no file list entry.
  EXPECT_TRUE(AcceptFileListEntries({d + "/*/x.RMS"}).empty());
}

}  // namespace
