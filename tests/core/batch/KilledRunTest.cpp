// The batch analysis of a copy of the example killed with SIGKILL at points spread over its run,
// again and again, then run once more to its end: that run clears what the killed ones left,
// says that an earlier run was cut short, and leaves the folder without any temporary of the
// program and with the results a run that was never interrupted writes.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/batch/BatchAnalysis.h"
#include "core/general/ProcessRun.h"
#include "core/project/ProjektDoc.h"
#include "platform/Clock.h"
#include "platform/ProgressSink.h"
#include "platform/RunLeftovers.h"
#include "platform/UserReport.h"
#include "support/FolderContents.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Every name in the folder that is a temporary of the program (or hidden, as they are).
std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (kv::runLeftoverOwner(name) != 0 || name.front() == '.') out.push_back(name);
  }
  return out;
}

// The example's batch in this process, with a fixed clock: the results' bytes repeat.
void RunToTheEnd(const fs::path& project, kv::ScriptedUserReport& report) {
  kv::ManualClock clock{1767000000, 0};
  kv::setClock(&clock);
  kv::NullProgressSink sink;
  CProjektDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(CFilename((project / "FAHRT.PRJ").string()), report));
  RunDataProcessing(doc, sink, report);
  kv::setClock(nullptr);
  EXPECT_EQ(doc.m_runAborted, 0);
}

TEST(KilledRun, TheNextRunClearsWhatAKilledRunLeftAndSaysSo) {
  kvtest::TempDir dir;
  const fs::path project = dir.path() / "test-drive";
  fs::create_directory(project);
  for (const auto& e : fs::directory_iterator(KOLVAR_EXAMPLES "/test-drive"))
    fs::copy_file(e.path(), project / e.path().filename());
  kv::ScriptedUserReport report;
  RunToTheEnd(project, report);
  ASSERT_TRUE(report.texts().empty()) << report.texts()[0];
  // The results but the statistics database, whose pages are laid out anew by every run.
  const auto resultsIn = [&] {
    auto files = kvtest::folderContents(project);
    EXPECT_EQ(files.erase("statistics.db"), 1u);
    return files;
  };
  const auto results = resultsIn();

  // How many times a whole run calls its progress display: the points it is killed at lie
  // between.
  const fs::path counts = dir.path() / "calls";
  const std::vector<std::string> whole = {(project / "FAHRT.PRJ").string(), "0", counts.string()};
  const ProcessResult done = RunProgram(KOLVAR_BATCH_KILLED_AT, whole, std::chrono::minutes(2));
  ASSERT_TRUE(done.ended());
  ASSERT_EQ(done.exitStatus, 0);
  const long calls = std::stol(kvtest::readBytes(counts));
  ASSERT_GT(calls, 20);

  // Killed at random points, then in the middle, where its results are being written.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << calls << " calls a run");
  std::mt19937 pick(seed);
  // A run's count of calls differs by a few from run to run (132 and 134 for the example), so the
  // points stay out of its last tenth, where a run may end before it reaches them.
  std::vector<long> points;
  for (int k = 0; k < 6; ++k) points.push_back(std::uniform_int_distribution<long>(1, calls * 9 / 10)(pick));
  points.push_back(calls / 2);
  for (long at : points) {
    SCOPED_TRACE(testing::Message() << "killed at call " << at);
    const ProcessResult killed =
        RunProgram(KOLVAR_BATCH_KILLED_AT, {whole[0], std::to_string(at), counts.string()}, std::chrono::minutes(2));
    ASSERT_TRUE(killed.ended());
    EXPECT_EQ(killed.exitStatus, 128 + SIGKILL);
  }
  const std::vector<std::string> left = Temporaries(project);
  ASSERT_FALSE(left.empty()) << "the run killed in its middle left no temporary";

  RunToTheEnd(project, report);
  EXPECT_EQ(Temporaries(project), std::vector<std::string>{});
  ASSERT_EQ(report.texts().size(), 1u) << testing::PrintToString(report.texts());
  EXPECT_NE(report.texts()[0].find("wurde abgebrochen"), std::string::npos) << report.texts()[0];
  for (const std::string& name : left) EXPECT_NE(report.texts()[0].find(name), std::string::npos) << name;
  const auto after = resultsIn();
  for (const auto& [name, bytes] : results) {
    const auto now = after.find(name);
    EXPECT_TRUE(now != after.end() && now->second == bytes) << name << " is not what an uninterrupted run wrote";
  }
  EXPECT_EQ(after.size(), results.size());
}

}  // namespace
