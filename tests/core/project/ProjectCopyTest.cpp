// Copying and moving a project: every file of the project reaches the target, nothing outside
// the project folder is ever copied or deleted, and a move deletes only what was copied.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/project/ProjectCopy.h"
#include "platform/FileFaults.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/FolderContents.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

CInputfileinfo CopyRecord(const std::string& name, int format = 100) {
  CInputfileinfo r;
  r.FileName = name;
  r.FormatCode = static_cast<std::int16_t>(format);
  return r;
}

// The LURAN pair: a header names its data file beside it.
ComponentLister PairLister() {
  return [](const CFilename& path, int format) -> std::vector<std::string> {
    if (format != 100) return {};
    return {fs::path(path.ToPath()).stem().string() + ".DTA"};
  };
}

std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).generic_string());
  return out;
}

class ProjectCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(src);
    fs::create_directories(dst);
    for (const char* n : {"P.PRJ", "P.txp", "A.RMS", "A.DTA", "A.INF", "B.RMS", "B.DTA"})
      kvtest::writeBytes(src / n, std::string("bytes of ") + n);
    settings.projectFile = CFilename((src / "P.PRJ").string());
    settings.sourceFolder = CFilename(src.string() + "/");
    settings.targetFolder = CFilename(dst.string());
    settings.files = {CopyRecord("A.RMS"), CopyRecord("B.RMS")};
  }
  kvtest::TempDir dir;
  fs::path src = dir / "src", dst = dir / "dst";
  CProjectCopySettings settings;
  kv::ScriptedUserReport report;
};

TEST_F(ProjectCopyTest, CopiesProjectListingDataComponentsAndSideFiles) {
  kvtest::writeBytes(dst / "A.RMS", "an older copy");  // overwritten
  const CProjectCopyResult r = CopyProject(settings, report, PairLister());
  ASSERT_TRUE(r.done);
  EXPECT_EQ(FilesIn(dst), (std::set<std::string>{"A.DTA", "A.INF", "A.RMS", "B.DTA", "B.RMS",
                                                  "P.PRJ", "P.txp"}));
  EXPECT_EQ(kvtest::readBytes(dst / "A.RMS"), "bytes of A.RMS");
  EXPECT_EQ(fs::path(r.targetProject.ToPath()), dst / "P.PRJ");
  // Missing B.INF is simply not listed; every listed source is a file of the source folder.
  EXPECT_EQ(r.copied.size(), 7u);
  for (const std::string& p : r.copied) EXPECT_EQ(fs::path(p).parent_path(), src) << p;
  EXPECT_TRUE(report.texts().empty());
  // The copy leaves the sources alone; the move deletes exactly the copied ones.
  EXPECT_EQ(FilesIn(src).size(), 7u);
  EXPECT_EQ(DeleteCopiedSources(r.copied), 7);
  EXPECT_TRUE(FilesIn(src).empty());
}

// A move's deletion of its sources tells its bar and stops at a cancel between two files: the
// sources not reached stay where they are.
TEST_F(ProjectCopyTest, TheDeletionOfTheSourcesStopsAtACancelBetweenFiles) {
  const CProjectCopyResult r = CopyProject(settings, report, PairLister());
  ASSERT_TRUE(r.done);
  ASSERT_EQ(r.copied.size(), 7u);
  struct CancelAtTheThird final : kv::ProgressSink {
    int asked = 0;
    std::vector<int> bar;
    void setBar(int percent, std::string_view) override { bar.push_back(percent); }
    bool processEvents() override { return ++asked == 3; }
  } sink;
  EXPECT_EQ(DeleteCopiedSources(r.copied, &sink), 2);
  EXPECT_EQ(sink.bar, (std::vector<int>{0, 14, 28}));
  for (std::size_t i = 0; i < r.copied.size(); ++i) EXPECT_EQ(fs::exists(r.copied[i]), i >= 2) << r.copied[i];
}

// Stored names from a project file must not reach outside the project: such a record is neither
// copied nor, by a move, deleted, and the person is told which names were left.
TEST_F(ProjectCopyTest, RefusesNamesOutsideTheProjectFolder) {
  kvtest::writeBytes(dir / "OUTSIDE.RMS", "not part of the project");
  kvtest::writeBytes(dir / "OUTSIDE.DTA", "not part of the project");
  for (const char* bad : {"../OUTSIDE.RMS", "..\\OUTSIDE.RMS", "sub/../../OUTSIDE.RMS"})
    settings.files.push_back(CopyRecord(bad));
  settings.files.push_back(CopyRecord((dir / "OUTSIDE.RMS").string()));  // absolute
  settings.files.push_back(CopyRecord("C:\\DATA\\OUTSIDE.RMS"));
  const CProjectCopyResult r = CopyProject(settings, report, PairLister());
  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.refused.size(), 5u);
  for (const std::string& p : r.copied) EXPECT_EQ(fs::path(p).parent_path(), src) << p;
  EXPECT_EQ(FilesIn(dst).count("OUTSIDE.RMS"), 0u);
  DeleteCopiedSources(r.copied);
  EXPECT_TRUE(fs::exists(dir / "OUTSIDE.RMS"));
  EXPECT_TRUE(fs::exists(dir / "OUTSIDE.DTA"));
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_NE(report.texts()[0].find("../OUTSIDE.RMS"), std::string::npos);
}

// A header naming its data file in another folder keeps it there: not copied, not deleted.
TEST_F(ProjectCopyTest, ComponentNamedElsewhereIsLeftWhereItIs) {
  kvtest::writeBytes(dir / "SHARED.DTA", "shared data");
  const std::string shared = (dir / "SHARED.DTA").string();
  const CProjectCopyResult r = CopyProject(settings, report, [&](const CFilename&, int) {
    return std::vector<std::string>{shared, "../SHARED.DTA"};
  });
  EXPECT_EQ(r.refused.size(), 4u);  // twice for each of the two records
  DeleteCopiedSources(r.copied);
  EXPECT_TRUE(fs::exists(dir / "SHARED.DTA"));
}

// The target is the project folder itself, spelled differently or through a link: every copy
// would be its own source, and a move would delete the project.
TEST_F(ProjectCopyTest, RefusesTheProjectFolderAsTarget) {
  fs::create_symlink(src, dir / "link");
  for (const fs::path& target : {src, src / "." , dir / "link", dst / ".." / "src"}) {
    report.clear();
    settings.targetFolder = CFilename(target.string());
    const CProjectCopyResult r = CopyProject(settings, report, PairLister());
    EXPECT_FALSE(r.done) << target;
    EXPECT_TRUE(r.copied.empty()) << target;
    EXPECT_EQ(report.requests().size(), 1u) << target;
  }
  EXPECT_EQ(FilesIn(src).size(), 7u);
  EXPECT_EQ(kvtest::readBytes(src / "A.RMS"), "bytes of A.RMS");
}

// A record in a subfolder is copied only where that subfolder exists in the target.
TEST_F(ProjectCopyTest, SubfolderRecordNeedsItsFolderInTheTarget) {
  fs::create_directories(src / "sub");
  kvtest::writeBytes(src / "sub" / "C.RSP", "rpc");
  settings.files = {CopyRecord("sub\\C.RSP", 300)};
  CProjectCopyResult r = CopyProject(settings, report, PairLister());
  EXPECT_FALSE(fs::exists(dst / "sub" / "C.RSP"));
  for (const std::string& p : r.copied) EXPECT_NE(fs::path(p).filename(), "C.RSP");
  fs::create_directories(dst / "sub");
  r = CopyProject(settings, report, PairLister());
  EXPECT_EQ(kvtest::readBytes(dst / "sub" / "C.RSP"), "rpc");
}

// Asks to cancel at its n-th look (0: never); with a `changing` file, that source grows by a
// byte at the first look after its copy began, so that its copy no longer reads back equal.
class CopySink final : public kv::ProgressSink {
 public:
  CopySink(int cancelAt, fs::path changing) : m_cancelAt(cancelAt), m_changing(std::move(changing)) {}
  void setStatusText(std::string_view text) override { m_at = std::string(text); }
  void setBar(int percent, std::string_view) override { bars.push_back(percent); }
  bool processEvents() override {
    if (!m_changing.empty() && m_at == m_changing.filename().string()) {
      std::ofstream(m_changing, std::ios::app) << '!';
      m_changing.clear();
    }
    ++looks;
    return looks == m_cancelAt;
  }
  int looks = 0;
  std::vector<int> bars;

 private:
  int m_cancelAt;
  fs::path m_changing;
  std::string m_at;
};

// The copy stands whole or not at all: a cancel at any point (among the records, in the middle,
// at the last piece read back) or a source that changed while it was copied takes every copy
// back out and puts back the file it replaced; the source stays as it was, and only the failure
// is told, naming its file. Uncancelled, the bar runs to 100 %.
TEST_F(ProjectCopyTest, ACancelledOrFailedCopyLeavesTheTargetAsItWas) {
  struct Case {
    const char* what;
    int cancelAt;
    const char* changing;
    bool done;
  };
  const Case cases[] = {
      {"cancel among the records", 1, nullptr, false},
      {"cancel in the middle", 9, nullptr, false},
      {"cancel at the last piece", 16, nullptr, false},
      {"a source that changes", 0, "B.DTA", false},
      {"no cancel", 0, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dst);
    fs::create_directories(dst);
    kvtest::writeBytes(dst / "A.RMS", "an older copy");
    kvtest::writeBytes(dst / "notes.txt", "the person's own");
    for (const char* n : {"P.PRJ", "P.txp", "A.RMS", "A.DTA", "A.INF", "B.RMS", "B.DTA"})
      kvtest::writeBytes(src / n, std::string("bytes of ") + n);
    const auto target = kvtest::folderContents(dst);
    report.clear();
    CopySink sink(c.cancelAt, c.changing ? src / c.changing : fs::path());
    const CProjectCopyResult r = CopyProject(settings, report, PairLister(), &sink);
    EXPECT_EQ(r.done, c.done);
    if (c.done) {
      EXPECT_EQ(sink.looks, 16);  // the count the cancels above are placed by
      EXPECT_EQ(r.copied.size(), 7u);
      EXPECT_EQ(kvtest::readBytes(dst / "A.RMS"), "bytes of A.RMS");
      ASSERT_FALSE(sink.bars.empty());
      EXPECT_TRUE(std::is_sorted(sink.bars.begin(), sink.bars.end()));
      EXPECT_EQ(sink.bars.back(), 100);
      EXPECT_EQ(FilesIn(dst).size(), 8u);  // nothing put aside is left
      continue;
    }
    EXPECT_TRUE(r.copied.empty());
    kvtest::expectFolderAsBefore(target, dst);
    EXPECT_EQ(FilesIn(dst).size(), 2u);
    EXPECT_EQ(FilesIn(src).size(), 7u);
    EXPECT_EQ(kvtest::readBytes(src / "A.RMS"), "bytes of A.RMS");
    EXPECT_EQ(r.cancelled, c.cancelAt != 0);
    if (c.changing) {
      ASSERT_EQ(report.requests().size(), 1u);
      EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Error);
      EXPECT_NE(report.texts()[0].find((dst / c.changing).string()), std::string::npos) << report.texts()[0];
    } else {
      EXPECT_TRUE(report.texts().empty());
    }
  }
}

// Every write of the copy (a piece, a close, a sync, a rename) on a disk that stays full, and
// every read of a source or of a copy read back on a failing disk: the copy ends at once, the
// failure is told once with the file and the cause, and the target is as it was before.
TEST_F(ProjectCopyTest, EachFileOperationThatFailsIsToldAndLeavesTheTargetAsItWas) {
  kvtest::writeBytes(dst / "A.RMS", "an older copy");
  kvtest::writeBytes(dst / "notes.txt", "the person's own");
  const auto target = kvtest::folderContents(dst);
  kv::countFileOperations();
  ASSERT_TRUE(CopyProject(settings, report, PairLister()).done);
  const long seen[] = {kv::fileOperationsSeen(kv::FileOp::Write), kv::fileOperationsSeen(kv::FileOp::Read)};
  kv::disarmFileFaults();
  struct Kind {
    kv::FileOp op;
    bool sticky;
    const char* cause;
  };
  const Kind kinds[] = {{kv::FileOp::Write, true, "Festplatte voll"}, {kv::FileOp::Read, false, "Hardware-I/O"}};
  for (const Kind& k : kinds) {
    const long count = seen[k.op == kv::FileOp::Write ? 0 : 1];
    ASSERT_GT(count, 7);  // at least one of the kind for each of the seven files
    for (long n = 1; n <= count; ++n) {
      SCOPED_TRACE((k.op == kv::FileOp::Write ? "write " : "read ") + std::to_string(n));
      fs::remove_all(dst);
      fs::create_directories(dst);
      kvtest::writeBytes(dst / "A.RMS", "an older copy");
      kvtest::writeBytes(dst / "notes.txt", "the person's own");
      report.clear();
      CProjectCopyResult r;
      {
        kv::ScopedFileFault fault(k.op, n, k.sticky);
        r = CopyProject(settings, report, PairLister());
        EXPECT_TRUE(kv::fileFaultFired());
      }
      EXPECT_FALSE(r.done);
      EXPECT_TRUE(r.copied.empty());
      ASSERT_FALSE(r.failed.empty());
      kvtest::expectFolderAsBefore(target, dst);
      EXPECT_EQ(FilesIn(src).size(), 7u);
      ASSERT_EQ(report.requests().size(), 1u);
      EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Error);
      EXPECT_NE(report.texts()[0].find(r.failed), std::string::npos) << report.texts()[0];
      EXPECT_NE(report.texts()[0].find(k.cause), std::string::npos) << report.texts()[0];
    }
  }
}

TEST(ProjectCopyNames, SafeRelativeNames) {
  struct Case {
    const char* name;
    bool safe;
  };
  for (const Case& c : {Case{"A.RMS", true}, Case{"sub\\A.RMS", true}, Case{"./A.RMS", true},
                        Case{"", false}, Case{"..", false}, Case{"..\\A.RMS", false},
                        Case{"a/../../b", false}, Case{"/etc/passwd", false},
                        Case{"\\\\server\\share\\A.RMS", false}, Case{"D:A.RMS", false},
                        Case{"./", false}, Case{"A..RMS", true}})
    EXPECT_EQ(IsSafeRelativeName(c.name), c.safe) << c.name;
}

}  // namespace
