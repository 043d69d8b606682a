// The shared view operations without windows: the fatigue run's flags, the time plot's title,
// and pulling signal ends to zero with its backups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../documents/SyntheticLuran.h"
#include "core/batch/BatchAnalysis.h"
#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/operations/SingProj.h"
#include "core/project/ProjektDoc.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

std::string SingProjBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SingProj, FatigueEvaluationCountsEveryFileWithDamage) {
  CKolvarDoc doc;
  for (int kind : {1, 4, 0}) {
    CInputfileinfo r;
    r.FileKind = kind;
    doc.m_files.push_back(r);
  }
  doc.m_switches[1] = 9;
  unsigned statisticsDuringRun = 99;
  const int n = CSing_Proj::RunFatigueEvaluation(doc, [&](CKolvarDoc& d) { statisticsDuringRun = d.m_switches[1]; });
  EXPECT_EQ(n, 3);
  for (const CInputfileinfo& r : doc.m_files) EXPECT_EQ(r.FileKind, 10);
  EXPECT_EQ(doc.m_damCalc.Flags, 162);
  EXPECT_EQ(statisticsDuringRun, 0u);
  EXPECT_EQ(doc.m_switches[1], 9u);
}

TEST(SingProj, TimePlotTitleAndBackupName) {
  EXPECT_EQ(CSing_Proj::TimePlotTitle(CFilename("MESS.01.RSP")), "MESS.PLT");
  EXPECT_EQ(CSing_Proj::TimePlotTitle(CFilename("MESS")), "MESS.PLT");
  EXPECT_EQ(CSing_Proj::TimePlotTitle(CFilename("/data/run.1/A.B.RSP")), "A.PLT");
  // The backup keeps the extension the message promises ("_BCK.*"), so a header and its data
  // file of one stem get backups of their own.
  EXPECT_EQ(CSing_Proj::BackupFileName(CFilename("/d/run1.RMS")), CFilename("/d/run1_BCK.RMS"));
  EXPECT_EQ(CSing_Proj::BackupFileName(CFilename("/d/run1.DTA")), CFilename("/d/run1_BCK.DTA"));
}

class EndsToZero : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.m_folder = CFilename(dir.path().string() + "/");
    doc.m_channels = {0, 1};
    for (const char* n : {"A.RMS", "B.RMS"}) {
      ASSERT_TRUE(doctest::WriteLuran(dir.path() / n, 1, 400, 100.0, 10.0,
                                      [](int, std::uint64_t) { return 5.0; }));
      CInputfileinfo r;
      r.FileName = n;
      r.FormatCode = 100;
      doc.m_files.push_back(r);
    }
  }
  double FirstValue(const char* name) {
    std::unique_ptr<CInputfile> f(OpenInputFile(CFilename((dir.path() / name).string()), 100, report));
    if (!f) return -1;
    f->AllocateBuffers(nullptr, 0, 0);
    return f->ReadValuePhysical(1, 1);
  }
  kvtest::TempDir dir;
  CKolvarDoc doc;
  kv::ScriptedUserReport report;
};

TEST_F(EndsToZero, WithoutBackupBothFilesChangeAndNoBackupIsMade) {
  const auto out = CSing_Proj::PullEndsToZero(doc, false, 100, report);
  EXPECT_EQ(out.changed, 2);
  EXPECT_NEAR(FirstValue("A.RMS"), 0.0, 0.01);
  EXPECT_NEAR(FirstValue("B.RMS"), 0.0, 0.01);
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find("_BCK"), std::string::npos) << e.path();
}

TEST_F(EndsToZero, BackupCopiesHeaderAndDataFileEvenOverAnOldBackupOfTheSameSize) {
  const std::string header = SingProjBytes(dir.path() / "A.RMS");
  const std::string data = SingProjBytes(dir.path() / "A.DTA");
  ASSERT_FALSE(data.empty());
  // An older backup of the same size but other bytes: it must be replaced, not kept.
  std::string stale = data;
  stale[stale.size() / 2] ^= 0x55;
  { std::ofstream(dir.path() / "A_BCK.DTA", std::ios::binary) << stale; }
  const auto out = CSing_Proj::PullEndsToZero(doc, true, 100, report);
  EXPECT_EQ(out.changed, 2);
  EXPECT_EQ(SingProjBytes(dir.path() / "A_BCK.RMS"), header);
  EXPECT_EQ(SingProjBytes(dir.path() / "A_BCK.DTA"), data);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "B_BCK.DTA"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "A.BCK"));
  EXPECT_NE(SingProjBytes(dir.path() / "A.DTA"), data);  // the original was changed after the copy
}

TEST_F(EndsToZero, AFileWhoseBackupFailsIsLeftUnchanged) {
  // A folder in the way of B's backup: the copy fails, B stays as it was, A is changed.
  std::filesystem::create_directory(dir.path() / "B_BCK.RMS");
  const std::string data = SingProjBytes(dir.path() / "B.DTA");
  const auto out = CSing_Proj::PullEndsToZero(doc, true, 100, report);
  EXPECT_EQ(out.changed, 1);
  ASSERT_EQ(out.skipped.size(), 1u);
  EXPECT_EQ(SingProjBytes(dir.path() / "B.DTA"), data);
  EXPECT_EQ(report.texts().size(), 1u);
}

// The iteration monitor's fatigue evaluation marks the project's files through the shared run.
TEST(IterationEvaluation, MarksEveryFileAndRestoresTheStatisticsSwitch) {
  CProjektDoc doc;
  doc.OnNewDocument();
  for (int kind : {1, 0, 4}) {
    CInputfileinfo r;
    r.FileKind = kind;
    doc.m_files.push_back(r);
  }
  doc.m_switches[1] = 7;
  unsigned during = 99;
  EXPECT_EQ(CSing_Proj::RunFatigueEvaluation(doc, [&](CKolvarDoc& d) { during = d.m_switches[1]; }), 3);
  for (const CInputfileinfo& f : doc.m_files) EXPECT_EQ(f.FileKind, 10);
  EXPECT_EQ(doc.m_damCalc.Relative, 1);
  EXPECT_EQ(doc.m_damCalc.Flags, 162);
  EXPECT_EQ(during, 0u);
  EXPECT_EQ(doc.m_switches[1], 7u);
  // Also a run that fails with an exception gives the switch back.
  EXPECT_THROW(RunClassification(doc, [](CKolvarDoc&) { throw std::runtime_error("disk full"); }),
               std::runtime_error);
  EXPECT_EQ(doc.m_switches[1], 7u);
}

}  // namespace
