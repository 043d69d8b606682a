// The collective project of a mix: the files with repeats, their repeat counts as factor F,
// written beside the project and read back as a project.
#include <gtest/gtest.h>

#include <fstream>

#include "core/project/DocumentHost.h"
#include "core/project/ProjektDoc.h"
#include "core/mixing/CollectiveProject.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace kv::mixing;

// A host without documents: the project is written and not opened.
class FilesOnly final : public CDocumentHost {
 public:
  bool OpenDocumentFile(const CFilename&) override { return false; }
  CKolvarDoc* NewProjectDocument(ProjectKind) override { return nullptr; }
  bool SaveDocument(CKolvarDoc&, const CFilename&) override { return false; }
  void CloseDocument(CKolvarDoc&) override {}
};
// Holds no state, so the tests can share it. It refuses to open any file, yet the calls below
// still expect the written path back: the result does not depend on the project being opened.
FilesOnly host;

// Three records, run1.rms to run3.rms. The factor 7 differs from every repeat count used below, so
// a result shows whether its factor came from the counts or from the record.
std::vector<CInputfileinfo> records(const kvtest::TempDir& dir) {
  std::vector<CInputfileinfo> r(3);
  for (int i = 0; i < 3; ++i) {
    r[i].Directory = CFilename(dir.path().string() + "/");
    r[i].FileName = "run" + std::to_string(i + 1) + ".rms";
    r[i].ChannelCount = 2;
    r[i].Factor = 7.0;
  }
  return r;
}

TEST(CollectiveProject, RepeatCountsFromTheTable) {
  struct Case {
    const char* text;
    unsigned count;
  };
  // Leading blanks are skipped and reading stops at the first character that is no digit, so " 3
  // x" gives 3. Text without a leading number gives 0, and so does a negative one instead of
  // wrapping to a huge unsigned value.
  for (const Case& c : {Case{"12", 12}, Case{" 3 x", 3}, Case{"abc", 0}, Case{"", 0}, Case{"-4", 0}})
    EXPECT_EQ(LeadingCount(c.text), c.count) << c.text;
}

TEST(CollectiveProject, FilesWithRepeatsAndTheirFactors) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  const CFilename project((dir / "Track.PRJ").string());
  // Indices and counts run in parallel: record 0 has count 0 and drops out, records 1 and 2 get
  // the factors 3 and 2.
  const CFilename written = WriteCollectiveProject(records(dir), {0, 1, 2}, {0, 3, 2}, true, project, host, report);
  ASSERT_EQ(std::string(written), (dir / "Track_KOL.PRJ").string());
  CProjektDoc back;
  ASSERT_TRUE(back.OnOpenDocument(written, report));
  ASSERT_EQ(back.m_files.size(), 2u);
  EXPECT_EQ(std::string(back.m_files[0].FileName), "run2.rms");
  EXPECT_EQ(std::string(back.m_files[1].FileName), "run3.rms");
  EXPECT_DOUBLE_EQ(back.m_files[0].Factor, 3.0);
  EXPECT_DOUBLE_EQ(back.m_files[1].Factor, 2.0);

  // The user pages keep the factors the records had.
  const std::vector<CInputfileinfo> kept = CollectiveRecords(records(dir), {2, 0}, {1, 5}, false);
  // The order follows the index list, so {2, 0} puts run3.rms first.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(std::string(kept[0].FileName), "run3.rms");
  EXPECT_DOUBLE_EQ(kept[0].Factor, 7.0);
  // With every count at zero no record is left, and the result is an empty name.
  EXPECT_TRUE(std::string(WriteCollectiveProject(records(dir), {0, 1}, {0, 0}, true, project, host, report)).empty());
}

TEST(CollectiveProject, AnExistingProjectIsReplacedOnlyOnYes) {
  kvtest::TempDir dir;
  const CFilename project((dir / "Track.PRJ").string());
  { std::ofstream((dir / "Track_KOL.PRJ")) << "old"; }
  kv::ScriptedUserReport report;
  // The answer has to be queued before the call, which asks its question while it runs.
  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_TRUE(std::string(WriteCollectiveProject(records(dir), {0}, {1}, true, project, host, report)).empty());
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Altes Projekt " + (dir / "Track_KOL.PRJ").string() + " überschreiben?");
  std::ifstream in(dir / "Track_KOL.PRJ");
  std::string old;
  in >> old;
  EXPECT_EQ(old, "old");
  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_FALSE(std::string(WriteCollectiveProject(records(dir), {0}, {1}, true, project, host, report)).empty());
  CProjektDoc back;
  // Loading the file from disk shows that the text "old" has given way to a readable project.
  EXPECT_TRUE(back.OnOpenDocument(CFilename((dir / "Track_KOL.PRJ").string()), report));
}

}  // namespace
