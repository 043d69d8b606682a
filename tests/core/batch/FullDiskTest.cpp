// The batch analysis of the example project on a disk that fills up in the middle of the run:
// the run fails and the project folder holds what it held before, the results of the earlier
// run included. The disk is a small tmpfs the test mounts, so it runs as root only (as it does
// in the test containers and in CI) and is skipped otherwise.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/batch/BatchAnalysis.h"
#include "core/project/ProjektDoc.h"
#include "platform/Clock.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/FolderContents.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::size_t Bytes(const std::map<std::string, std::string>& files) {
  std::size_t n = 0;
  for (const auto& [name, bytes] : files) n += bytes.size();
  return n;
}

TEST(FullDisk, ABatchThatFailsOnAFullDiskLeavesTheProjectFolderAsItWas) {
  kvtest::TempDir dir;
  kvtest::SmallDisk disk(dir.path(), 4u << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs could be mounted (the test needs root)";
  const fs::path project = dir.path() / "test-drive";
  fs::create_directory(project);
  for (const auto& e : fs::directory_iterator(KOLVAR_EXAMPLES "/test-drive"))
    fs::copy_file(e.path(), project / e.path().filename());
  kv::ManualClock clock{1767000000, 0};
  kv::setClock(&clock);
  struct ClockBack {
    ~ClockBack() { kv::setClock(nullptr); }
  } clockBack;

  // A first run writes every result: these are what the user has.
  const auto inputs = kvtest::folderContents(project);
  {
    kv::ScriptedUserReport report;
    kv::NullProgressSink sink;
    CProjektDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(CFilename((project / "FAHRT.PRJ").string()), report));
    RunDataProcessing(doc, sink, report);
    ASSERT_EQ(doc.m_runAborted, 0) << (report.texts().empty() ? "" : report.texts()[0]);
  }
  const auto before = kvtest::folderContents(project);
  const std::size_t results = Bytes(before) - Bytes(inputs);
  ASSERT_GT(results, 0u);

  // Again, with room for a few statistics files but not for a counting result.
  ASSERT_TRUE(kvtest::FillLeaving(dir.path() / "filler", 12u << 10));
  kv::ScriptedUserReport report;
  kv::NullProgressSink sink;
  CProjektDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(CFilename((project / "FAHRT.PRJ").string()), report));
  RunDataProcessing(doc, sink, report);
  EXPECT_EQ(doc.m_runAborted, 1);
  EXPECT_FALSE(report.texts().empty()) << "the failure was not told";
  kvtest::expectFolderAsBefore(before, project);
}

}  // namespace
