// The batch over counting results: a counting-result project sums the stored matrices of its
// files and takes their damage without touching the files, leaves out what needs samples, and
// the result projects of a time-data run list the results under the names they were written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../documents/CountingResultBytes.h"
#include "../documents/SyntheticLuran.h"
#include "core/dataio/RPCFile.h"
#include "core/batch/BatchAnalysis.h"
#include "core/project/BatchResultHost.h"
#include "core/project/DocumentHost.h"
#include "core/project/ProcessingResults.h"
#include "core/project/ProjektDoc.h"
#include "core/project/ProRaiDoc.h"
#include "core/project/RainSDoc.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using doctest::CountingResultBytes;

constexpr int kClasses = 8;

// A rainflow result of two channels whose channel 1 holds `count` cycles in one cell.
std::string ResultWithCycles(std::uint32_t count) {
  std::string bytes = CountingResultBytes(400, kClasses, {{-5.0, 5.0}, {-3.0, 3.0}});
  const std::size_t cells = (kClasses + 1) * (kClasses + 1);
  const std::size_t channel1 = bytes.size() - 2 * cells * 4;
  for (int b = 0; b < 4; ++b)
    bytes[channel1 + 4 + static_cast<std::size_t>(b)] = static_cast<char>((count >> (8 * b)) & 0xFF);
  return bytes;
}

// The cycles channel 1 of a counting result holds, read back by the RPC III reader.
// The class limits channel 1 of a counting result was counted in.
std::pair<double, double> LimitsOfChannel1(const std::filesystem::path& p) {
  CRPCFile f(CFilename(p.string()));
  if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f.ReadHeader(0))
    return {0.0, 0.0};
  return {f.GetClassLowerLimit(1), f.GetClassUpperLimit(1)};
}

double CyclesOfChannel1(const std::filesystem::path& p) {
  CRPCFile f(CFilename(p.string()));
  if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f.ReadHeader(0))
    return -1.0;
  const int n = f.GetClassCount();
  const std::size_t e = static_cast<std::size_t>(n) + 1;
  std::vector<std::uint64_t> cells(e * e, 0);
  std::vector<double> values(e * e, 0.0);
  f.ReadCountMatrix(1, 0, nullptr, nullptr, cells.data());
  std::int64_t nonZero = 0;
  f.UnpackRainflowMatrix(1, cells.data(), values.data(), &nonZero);
  double total = 0.0;
  for (double v : values) total += v;
  f.Close();
  return total;
}

struct CountingBatchTest : ::testing::Test {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::NullProgressSink sink;
  CProRaiDoc doc;

  void SetUp() override {
    doc.OnNewDocument();
    doc.m_folder = CFilename(dir.path().string() + "/");
    doc.m_title = "ERG.PRC";
  }
  CInputfileinfo Record(const std::string& name, int flags) {
    CInputfileinfo r;
    r.Directory = doc.m_folder;
    r.FileName = name;
    r.FormatCode = 10320;
    r.ResultType = 400;
    r.FileKind = flags;
    r.ChannelCount = 2;
    r.ClassCount = kClasses;
    r.StartSample = 1;
    r.EndSample = r.SampleCount = 800;
    r.SampleRate = 100.0;
    return r;
  }
  bool Failed() const {
    for (const std::string& t : report.texts())
      if (t.find(kv::LoadString(1645)) != std::string::npos) return true;
    return false;
  }
};

TEST_F(CountingBatchTest, StoredMatricesAreSummedAndTheFilesStayAsTheyWere) {
  const std::string a = ResultWithCycles(5), b = ResultWithCycles(7);
  doctest::WriteFileBytes(dir / "A.RAI", a);
  doctest::WriteFileBytes(dir / "B.RAI", b);
  ASSERT_TRUE(doc.TakeFileList({Record("A.RAI", ANALYSIS_COUNTING), Record("B.RAI", ANALYSIS_COUNTING)}));
  ASSERT_EQ(doc.m_classCount, kClasses);
  doc.m_switches[2] = 1;       // combined results
  doc.m_damCalc.Flags = 2 | 32;  // elementary Miner, damage file offered
  RunDataProcessing(doc, sink, report);

  EXPECT_EQ(doc.m_runAborted, 0);
  EXPECT_FALSE(Failed());
  EXPECT_TRUE(report.texts().empty()) << report.texts().front();
  EXPECT_EQ(doc.m_resultCursor, 1);
  // The counting results are the inputs: read, never written.
  EXPECT_EQ(kvtest::readBytes(dir / "A.RAI"), a);
  EXPECT_EQ(kvtest::readBytes(dir / "B.RAI"), b);
  EXPECT_DOUBLE_EQ(CyclesOfChannel1(dir / "A.RAI"), 5.0);
  // The combined result over both files and the damage file naming both.
  EXPECT_DOUBLE_EQ(CyclesOfChannel1(dir / "ERG.RAI"), 12.0);
  // Summed in the classes the files were counted in, whatever range mode the project has.
  ASSERT_EQ(doc.m_classInfos.front().AutoRange, 1);
  EXPECT_EQ(LimitsOfChannel1(dir / "ERG.RAI"), std::make_pair(-5.0, 5.0));
  EXPECT_EQ(doc.m_classInfos.front().Upper, 5.0);
  const std::string fat = kvtest::readBytes(dir / "ERG.FAT");
  for (const char* s : {"A.RAI", "B.RAI", "SUM  "}) EXPECT_NE(fat.find(s), std::string::npos) << s;
  CFilename name;
  EXPECT_TRUE(GetNextFatigueFile(doc, name));
}

TEST_F(CountingBatchTest, AnalysesThatNeedSamplesAndForeignMatricesAreLeftOutWithANotice) {
  doctest::WriteFileBytes(dir / "A.RAI", ResultWithCycles(5));
  doctest::WriteFileBytes(dir / "B.RAI", CountingResultBytes(400, 16, {{-5.0, 5.0}, {-3.0, 3.0}}));
  doctest::WriteFileBytes(dir / "T.VW1", CountingResultBytes(501, kClasses, {{-5.0, 5.0}, {-3.0, 3.0}}));
  CInputfileinfo tal = Record("T.VW1", ANALYSIS_COUNTING);
  tal.ResultType = 501;
  ASSERT_TRUE(doc.TakeFileList({Record("A.RAI", ANALYSIS_STATISTICS | ANALYSIS_COUNTING | ANALYSIS_TIME_AT_LEVEL),
                                Record("B.RAI", ANALYSIS_COUNTING), tal}));
  doc.m_switches[1] = 1 | 2;
  doc.m_switches[2] = 1;
  doc.m_switches[3] = 1;
  doc.m_valueLists[0] = {0, 1};
  RunDataProcessing(doc, sink, report);

  EXPECT_EQ(doc.m_runAborted, 0);
  EXPECT_FALSE(Failed());
  ASSERT_EQ(report.texts().size(), 2u);
  // No statistics and no time at level of a counting result.
  EXPECT_EQ(report.texts()[0].rfind(kv::LoadString(35924), 0), 0u) << report.texts()[0];
  EXPECT_NE(report.texts()[0].find("A.RAI"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "A.STC"));
  EXPECT_FALSE(std::filesystem::exists(dir / "A.VW1"));
  // Another class count and a time-at-level matrix do not add up with the project's classes.
  EXPECT_EQ(report.texts()[1].rfind(kv::LoadString(35925), 0), 0u) << report.texts()[1];
  EXPECT_NE(report.texts()[1].find("B.RAI"), std::string::npos);
  EXPECT_NE(report.texts()[1].find("T.VW1"), std::string::npos);
  CFilename name;
  EXPECT_FALSE(GetNextStatisticsFile(doc, name));
}

TEST(CountingResultDocumentBatch, OneResultFileGivesItsDamageWithoutAFailure) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::NullProgressSink sink;
  const std::string bytes = ResultWithCycles(9);
  doctest::WriteFileBytes(dir / "T1.RAI", bytes);
  CRainSDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(CFilename((dir / "T1.RAI").string()), report));
  doc.m_title = "T1.RAI";
  EXPECT_EQ(doc.m_classCount, kClasses);
  doc.m_switches[2] = 1;
  doc.m_damCalc.Flags = 2 | 32 | 128;  // "aus Zeitdaten" cannot apply to stored matrices
  RunDataProcessing(doc, sink, report);
  EXPECT_EQ(doc.m_runAborted, 0);
  EXPECT_TRUE(report.texts().empty()) << report.texts().front();
  EXPECT_EQ(kvtest::readBytes(dir / "T1.RAI"), bytes);
  const std::string fat = kvtest::readBytes(dir / "T1.FAT");
  EXPECT_NE(fat.find("T1.RAI"), std::string::npos);
}

// Keeps the counting-result projects it is asked for.
struct ProjectHost : CDocumentHost {
  bool OpenDocumentFile(const CFilename& path) override {
    opened.push_back(path.GetFileName('/'));
    return true;
  }
  CKolvarDoc* NewProjectDocument(ProjectKind kind) override {
    if (kind != ProjectKind::CountingResults) return nullptr;
    auto d = std::make_unique<CProRaiDoc>();
    d->OnNewDocument();
    docs.push_back(std::move(d));
    return docs.back().get();
  }
  bool SaveDocument(CKolvarDoc& doc, const CFilename& path) override {
    saved.push_back(path.GetFileName('/'));
    if (auto* p = dynamic_cast<CProRaiDoc*>(&doc)) return p->OnSaveDocument(path);
    if (auto* p = dynamic_cast<CProjektDoc*>(&doc)) return p->OnSaveDocument(path);
    return false;
  }
  void CloseDocument(CKolvarDoc& doc) override { closed.push_back(&doc); }
  std::vector<std::string> opened, saved;
  std::vector<std::unique_ptr<CProRaiDoc>> docs;
  std::vector<CKolvarDoc*> closed;
};

// Two recordings of the same square wave, counted.
std::vector<CInputfileinfo> CountedRecordings(const std::filesystem::path& dir) {
  std::vector<CInputfileinfo> list;
  for (const char* name : {"RUN1.RMS", "RUN2.RMS"}) {
    EXPECT_TRUE(doctest::WriteLuran(dir / name, 2, 400, 100.0, 10.0, [](int, std::uint64_t k) {
      return (k / 10) % 2 == 0 ? 3.0 : -3.0;
    }));
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 100;
    r.ChannelCount = 2;
    r.EndSample = r.SampleCount = 400;
    r.SampleRate = 100.0;
    r.FileKind = ANALYSIS_COUNTING;
    list.push_back(r);
  }
  return list;
}

TEST(BatchCombinedResult, AProjectNamedAfterOneOfItsFilesKeepsThatFilesResult) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::NullProgressSink sink;
  CProjektDoc doc;
  doc.OnNewDocument();
  doc.m_folder = CFilename(dir.path().string() + "/");
  doc.m_title = "RUN1.PRJ";  // its combined result would be RUN1.RAI, the result of RUN1.RMS
  ASSERT_TRUE(doc.TakeFileList(CountedRecordings(dir.path())));
  doc.m_switches[2] = 1 | 4;
  RunDataProcessing(doc, sink, report);
  ASSERT_EQ(doc.m_runAborted, 0);
  const double one = CyclesOfChannel1(dir / "RUN2.RAI");
  EXPECT_GT(one, 0.0);
  EXPECT_DOUBLE_EQ(CyclesOfChannel1(dir / "RUN1.RAI"), one);
}

TEST(BatchResultProject, ListsThePerFileResultsAsTheyWereWritten) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::NullProgressSink sink;
  CProjektDoc doc;
  doc.OnNewDocument();
  doc.m_folder = CFilename(dir.path().string() + "/");
  doc.m_title = "TEST.PRJ";
  const std::vector<CInputfileinfo> list = CountedRecordings(dir.path());
  ASSERT_TRUE(doc.TakeFileList(list));
  doc.m_switches[2] = 1 | 4;
  ProjectHost documents;
  CHostedBatchResults results(documents, report);
  RunDataProcessing(doc, sink, report, &results);
  ASSERT_EQ(doc.m_runAborted, 0);

  // The time-data project is saved first, then the counting-result project over RUN1.RAI and
  // RUN2.RAI is written, stays open and reads back.
  ASSERT_EQ(documents.saved.size(), 2u);
  EXPECT_EQ(documents.saved[0], "TEST.PRJ");
  EXPECT_EQ(documents.saved[1], "TEST_RAI.PRC");
  ASSERT_EQ(documents.docs.size(), 1u);
  const CProRaiDoc& project = *documents.docs.front();
  ASSERT_EQ(project.m_files.size(), 2u);
  EXPECT_EQ(project.m_files[0].FileName, "RUN1.RAI");
  EXPECT_EQ(project.m_files[1].FileName, "RUN2.RAI");
  EXPECT_EQ(project.m_files[0].FormatCode, 10320);
  EXPECT_TRUE(documents.closed.empty());
  CProRaiDoc back;
  ASSERT_TRUE(back.OnOpenDocument(CFilename((dir / "TEST_RAI.PRC").string()), report));
  EXPECT_EQ(back.m_files.size(), 2u);
  // The combined result opens as a document.
  EXPECT_NE(std::find(documents.opened.begin(), documents.opened.end(), "TEST.RAI"),
            documents.opened.end());
}

}  // namespace
