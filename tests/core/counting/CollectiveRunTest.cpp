// Collective composition over hand-made counting results: the products truncated before adding,
// the total length, the parent list as typed, the damage file of each form, the pairing of RAI
// files with their records by name, the refusals of mismatched and missing inputs, the
// time-at-level means, and the log lines of each form. Every result is read back through the
// counting-result reader.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "CollectiveTestSupport.h"
#include "core/counting/CollectiveRun.h"
#include "core/counting/RainflowN.h"
#include "core/dataio/RPCFile.h"
#include "core/general/ReportFile.h"
#include "platform/FileFaults.h"
#include "platform/TextFile.h"
#include "support/TempDir.h"

using namespace proctest;

namespace {

// Read-only access that denies other openers nothing, used by readBack to open a finished result.
constexpr unsigned kRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

using colltest::Cells;

// Each test writes small counting results into the fixture's directory, describes their records in
// a project, runs ComputeCollective and checks the outcome, the files and the messages in report.
// The directory, report, progress and sink come from RunTest.
class CollectiveRunTest : public RunTest {
 protected:
  // The base class goes first, because the source is written into the directory it provides.
  void SetUp() override {
    RunTest::SetUp();
    colltest::writeSource(dir.path());
  }

  // Each entry of channels holds one channel's cells with their counts. Only the time-at-level
  // inputs, type 501, pass means: one (mean, rms) pair per channel.
  void writeRai(const std::string& name, int type, int n, const std::vector<Cells>& channels,
                const std::vector<std::pair<double, double>>& means = {}) {
    colltest::writeRai(dir.path(), name, type, n, channels, means);
  }

  // The title supplies the names the tests look for: TRUCK.PRJ leads to the result TRUCKK.RAI and
  // the log TRUCK.LOG. With all switches at 0 no further output is asked for; a test that wants
  // one sets its switch afterwards.
  CCollectiveProject project(std::vector<CInputfileinfo> records) {
    CCollectiveProject p;
    p.folder = CFilename(dir.path().string() + "/");
    p.title = "TRUCK.PRJ";
    p.records = std::move(records);
    // Two entries, one for each channel of the usual input file. The cast on the null pointer
    // selects the constructor that takes a pointer.
    p.damageParams.assign(2, CMainDamageParams(static_cast<const CMainDamageParams*>(nullptr)));
    p.damCalc.Flags = 0x82;
    p.header1 = "Objekt";
    p.switches = {0, 0, 0, 0, 0};
    return p;
  }

  // The range counts both ends, so first 11 and last 30 are 20 samples. That number times the
  // factor is the file's share of the total length.
  static CInputfileinfo rec(const std::string& name, std::uint64_t first, std::uint64_t last) {
    CInputfileinfo r = record(name, FT_LURAN, first, last);
    r.SampleRate = 100.0;
    r.SampleCount = last;
    return r;
  }

  // Gives null when the file does not open or its header cannot be read, so callers must assert
  // the pointer before using it.
  std::unique_ptr<CRPCFile> readBack(const std::string& name) {
    auto f = std::make_unique<CRPCFile>(CFilename((dir / name).string()));
    if (!f->Open(kRead, false) || !f->ReadHeader(0)) return nullptr;
    return f;
  }

  // The from-to counts of channel c of a rainflow result.
  static std::vector<double> matrix(CRPCFile& f, int c) {
    // The counts are stored packed: ReadCountMatrix fetches the raw cells and UnpackRainflowMatrix
    // turns them into plain values. Channels count from 1. With n classes, the cell {a, b} given
    // to writeRai stands at index a + b * (n + 1), so for n = 4 the cell {1, 2} is found at 11.
    const std::size_t cells = static_cast<std::size_t>(f.CellCount());
    std::vector<std::uint64_t> raw(cells, 0);
    std::vector<double> values(cells, 0.0);
    f.ReadCountMatrix(c, 0, nullptr, nullptr, raw.data());
    std::int64_t nonZero = 0;
    f.UnpackRainflowMatrix(c, raw.data(), values.data(), &nonZero);
    return values;
  }

  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
};

}  // namespace

TEST_F(CollectiveRunTest, ProductsAreTruncatedBeforeAddingAndTheResultNamesItsParents) {
  // The two factors are chosen so that truncating each product and truncating the sum differ: 3 x
  // 2.5 + 3 x 0.5 is 9, but 7 + 1 is 8.
  const int n = 4;
  writeRai("RUN01.RAI", 400, n, {{{{1, 2}, 3}}, {{{3, 0}, 5}}});
  writeRai("RUN02.RAI", 400, n, {{{{1, 2}, 3}}, {{{3, 0}, 1}}});
  CCollectiveProject p = project({rec("RUN01.RMS", 1, 1000), rec("RUN02.RMS", 11, 30)});
  CCollectiveFiles files = FindCollectiveFiles(p, ".RAI", CollectiveKind::Computation);
  ASSERT_EQ(files.raiNames, (std::vector<std::string>{"RUN01.RAI", "RUN02.RAI"}));
  // The texts come from the records' factors, which are 0 here, so the test has to enter its own
  // before the run or nothing would be counted.
  EXPECT_EQ(files.factorTexts, (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(files.resultName, "TRUCKK.RAI");
  files.factorTexts = {"2.50", "0.5"};  // kept as typed in the parent list

  CReportFile log;
  log.OpenLog(CollectiveLogPath(p), 1);
  const CCollectiveOutcome out =
      ComputeCollective(p, files, CollectiveKind::Computation, &progress, &log, report);
  // The log is closed before its text is read further down, and a failed close fails the test.
  EXPECT_TRUE(log.Close());
  ASSERT_EQ(out.status, CCollectiveOutcome::Done) << ::testing::PrintToString(report.texts());
  EXPECT_EQ(out.totalLength, 2500 + 10);  // trunc(2.5 x 1000) + trunc(0.5 x 20)
  EXPECT_EQ(out.filePasses, 2);

  auto f = readBack("TRUCKK.RAI");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->GetMatrixType(), 400);
  EXPECT_EQ(f->GetChannelCount(), 2);
  EXPECT_EQ(f->GetClassCount(), n);
  EXPECT_EQ(f->ParentFiles(), (std::vector<std::string>{"RUN01.RAI * 2.50", "RUN02.RAI * 0.5"}));
  const std::vector<double> ch1 = matrix(*f, 1), ch2 = matrix(*f, 2);
  EXPECT_EQ(ch1[1 + 2 * (n + 1)], 8.0);  // trunc(7.5) + trunc(1.5), not trunc(9)
  EXPECT_EQ(ch2[3], 12.0);               // trunc(12.5) + trunc(0.5)
  // The sum over the whole matrix equals the one expected cell, so no count landed anywhere else.
  double total = 0;
  for (double v : ch1) total += v;
  EXPECT_EQ(total, 8.0);

  // The computation dialog's damage file keeps the result's extension in its name.
  EXPECT_EQ(std::string(out.damagePath), (dir / "TRUCKK.RAI.FAT").string());
  EXPECT_TRUE(exists("TRUCKK.RAI.FAT"));
  EXPECT_EQ(p.damCalc.Flags, 0x82);  // the project's settings are not changed by the run
  const std::string text = fileBytes(dir / "TRUCK.LOG");
  std::size_t sections = 0;
  // Stepping one character past each match lets the search find the next section instead of the
  // same one again.
  for (std::size_t at = 0; (at = text.find("END Analysis Collective analysis", at)) != std::string::npos; ++at)
    ++sections;
  EXPECT_EQ(sections, 3u);  // two file passes and the final pass
}

TEST_F(CollectiveRunTest, ScatteredCellsAddUpToTheTruncatedProductsCellByCell) {
  // Sparse matrices with cells in the last row and column and in the corner (which is no part
  // of the matrix); a factor of 0.3 truncates the small counts to 0.
  const int n = 41;
  // The factors stand here as numbers for the expectation and again below as texts for the run;
  // the two lists must be changed together.
  const std::vector<std::string> names{"RUN01.RAI", "RUN02.RAI", "RUN03.RAI"};
  const std::vector<double> factors{1.0, 0.3, 2.5};
  std::vector<std::vector<Cells>> stored(names.size(), std::vector<Cells>(2));
  // A fixed seed makes the matrices the same in every run. The unsigned product wraps by
  // definition, and the upper bits are used because the low bits of such a generator repeat
  // quickly.
  std::uint64_t seed = 7;
  auto next = [&seed](int m) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(m));
  };
  for (std::size_t p = 0; p < names.size(); ++p) {
    for (int c = 0; c < 2; ++c) {
      Cells& cells = stored[p][static_cast<std::size_t>(c)];
      // A position drawn twice is overwritten, not added to, so a channel may have fewer than 120
      // random cells. Counts run from 1 to 5; at factor 0.3 the counts 1 to 3 become 0 and 4 and 5
      // become 1.
      for (int k = 0; k < 120; ++k) cells[{next(n + 1), next(n + 1)}] = 1 + next(5);
      // Set after the random cells so that no draw can change them. In the result {n, 0} must hold
      // 4 + 1 + 10 = 15 and {0, n} must hold 3 + 0 + 7 = 10.
      cells[{n, 0}] = 4, cells[{0, n}] = 3, cells[{n - 1, n}] = 2, cells[{n, n}] = 9;
    }
    writeRai(names[p], 400, n, stored[p]);
  }
  CCollectiveProject p =
      project({rec("RUN01.RMS", 1, 100), rec("RUN02.RMS", 1, 100), rec("RUN03.RMS", 1, 100)});
  CCollectiveFiles files = FindCollectiveFiles(p, ".RAI", CollectiveKind::Computation);
  files.factorTexts = {"1", "0.3", "2.5"};
  const CCollectiveOutcome out =
      ComputeCollective(p, files, CollectiveKind::Computation, nullptr, nullptr, report);
  ASSERT_EQ(out.status, CCollectiveOutcome::Done);
  auto f = readBack("TRUCKK.RAI");
  ASSERT_TRUE(f);
  for (int c = 0; c < 2; ++c) {
    // The expectation is built from the stored cells alone, each product truncated before it is
    // added. There are 42 x 42 = 1764 positions, and the corner {41, 41} is the last, at index
    // 1763.
    std::vector<double> expected(static_cast<std::size_t>((n + 1) * (n + 1)), 0.0);
    for (std::size_t q = 0; q < names.size(); ++q)
      for (auto [at, count] : stored[q][static_cast<std::size_t>(c)])
        expected[static_cast<std::size_t>(at.first + at.second * (n + 1))] +=
            std::trunc(factors[q] * static_cast<double>(count));
    expected.back() = 0.0;  // the corner
    EXPECT_EQ(matrix(*f, c + 1), expected) << "channel " << c + 1;
  }
}

TEST_F(CollectiveRunTest, PageFormStoresFactorsWritesItsReportAndNamesTheDamageFileByExtension) {
  writeRai("RUN01.RAI", 400, 4, {{{{1, 2}, 4}}, {}});
  writeRai("RUN02.RAI", 400, 4, {{{{1, 2}, 1}}, {}});
  CInputfileinfo a = rec("RUN01.RMS", 1, 100), b = rec("RUN02.RMS", 1, 100);
  // A fractional factor keeps three values apart: 2.7 in the record, 2 as shown, and 3 as entered
  // below.
  a.Factor = 2.7;
  b.Factor = 1.0;
  CCollectiveProject p = project({a, b});
  p.switches[2] = 0;
  // Called without an extension, the page form settles on .RAI by itself.
  CCollectiveFiles files = FindCollectiveFiles(p, "", CollectiveKind::Page);
  EXPECT_EQ(files.extension, ".RAI");
  EXPECT_EQ(files.factorTexts, (std::vector<std::string>{"2", "1"}));  // truncated for showing
  files.factorTexts = {"3", "1"};
  CReportFile log;
  log.OpenLog(CollectiveLogPath(p), 1);
  const CCollectiveOutcome out = ComputeCollective(p, files, CollectiveKind::Page, nullptr, &log, report);
  EXPECT_TRUE(log.Close());
  ASSERT_EQ(out.status, CCollectiveOutcome::Done);
  EXPECT_EQ(std::string(out.damagePath), (dir / "TRUCKK.FAT").string());
  EXPECT_FALSE(exists("TRUCKK.RAI.FAT"));
  // The page form writes the entered text back into the project's record, so the 2.7 is gone after
  // the run.
  EXPECT_EQ(p.records[0].Factor, 3.0);
  EXPECT_EQ(p.records[0].FileKind, 0x2);
  auto f = readBack("TRUCKK.RAI");
  ASSERT_TRUE(f);
  // 3 x 4 + 1 x 1 = 13. The shown factor 2 would have given 9 and the record's 2.7 would have
  // given 11.
  EXPECT_EQ(matrix(*f, 1)[1 + 2 * 5], 13.0);

  std::vector<std::string> lines;
  ASSERT_TRUE(kv::readTextLines((dir / "TRUCK.LOG").string(), lines));
  // The damage lists of the counting steps stand between; the report's own lines in order.
  std::vector<std::string> report_;
  // Keeps only the heading and end lines, and marks an end line with "|" when an empty line
  // follows it. Two files give three reports, the last under the second record's name again.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with("REPORT - RLD") || lines[i] == "RLD - ENDE")
      report_.push_back(lines[i] + (lines[i] == "RLD - ENDE" && i + 1 < lines.size() && lines[i + 1].empty() ? "|" : ""));
  EXPECT_EQ(report_, (std::vector<std::string>{"REPORT - RLD (RUN01.RMS)", "RLD - ENDE|",
                                               "REPORT - RLD (RUN02.RMS)", "RLD - ENDE|",
                                               "REPORT - RLD (RUN02.RMS)", "RLD - ENDE|"}));
}

TEST_F(CollectiveRunTest, RaiFilesArePairedWithTheirOwnRecords) {
  // RUN02 has no counting result: RUN03's file must be weighted with RUN03's range.
  writeRai("RUN01.RAI", 400, 4, {{{{0, 1}, 1}}, {}});
  writeRai("RUN03.RAI", 400, 4, {{{{0, 1}, 1}}, {}});
  CCollectiveProject p =
      project({rec("RUN01.RMS", 1, 100), rec("RUN02.RMS", 1, 5000), rec("RUN03.RMS", 1, 10)});
  CCollectiveFiles files = FindCollectiveFiles(p, ".RAI", CollectiveKind::Computation);
  EXPECT_EQ(files.raiNames, (std::vector<std::string>{"RUN01.RAI", "RUN03.RAI"}));
  // Indices into the project's records, parallel to raiNames: the second file belongs to record 2,
  // not to record 1.
  EXPECT_EQ(files.records, (std::vector<int>{0, 2}));
  EXPECT_TRUE(files.incomplete);
  // One text for each file found, not for each record.
  files.factorTexts = {"1", "1"};
  const CCollectiveOutcome out =
      ComputeCollective(p, files, CollectiveKind::Computation, nullptr, nullptr, report);
  ASSERT_EQ(out.status, CCollectiveOutcome::Done);
  // 100 + 10 samples. Weighted with RUN02's range, the total would be 5100.
  EXPECT_EQ(out.totalLength, 110);
}

TEST_F(CollectiveRunTest, BadInputsAreRefusedBeforeAnythingIsWritten) {
  // RUN01 is the reference. The others each differ from it in one respect: SIX in the number of
  // classes, ONE in the number of channels, TAL in the matrix type.
  writeRai("RUN01.RAI", 400, 4, {{{{0, 1}, 1}}, {}});
  writeRai("SIX.RAI", 400, 6, {{{{0, 1}, 1}}, {}});
  writeRai("ONE.RAI", 400, 4, {{{{0, 1}, 1}}});
  writeRai("TAL.RAI", 501, 4, {{{{1, 0}, 1}}, {}}, {{1, 2}, {3, 4}});
  // The stream is a temporary that is destroyed at the end of its statement, so the file is
  // complete and closed before a run reads it.
  std::filesystem::path junk = dir / "JUNK.RAI";
  { std::ofstream(junk) << "not a counting result"; }
  struct Case {
    const char* second;
    const char* message;  // part of the message shown
  } cases[] = {{"SIX.RAI", "passt nicht zu RUN01.RAI"},
               {"ONE.RAI", "passt nicht zu RUN01.RAI"},
               {"TAL.RAI", "passt nicht zu RUN01.RAI"},
               {"JUNK.RAI", "Zähldatei kann nicht gelesen werden"},
               {"GONE.RAI", ""}};
  // All cases share one directory and one result name, so a result left behind by one case would
  // also fail those after it. Clearing the report makes the last text belong to the current case.
  for (const Case& c : cases) {
    report.clear();
    CCollectiveProject p = project({rec("RUN01.RMS", 1, 100), rec("X.RMS", 1, 100)});
    // Filled by hand rather than by FindCollectiveFiles, so that the second name can be a file
    // that does not exist or does not match its record.
    CCollectiveFiles files;
    files.raiNames = {"RUN01.RAI", c.second};
    files.factorTexts = {"1", "1"};
    files.records = {0, 1};
    files.resultName = "TRUCKK.RAI";
    const CCollectiveOutcome out =
        ComputeCollective(p, files, CollectiveKind::Computation, nullptr, nullptr, report);
    EXPECT_EQ(out.status, CCollectiveOutcome::Failed) << c.second;
    EXPECT_FALSE(exists("TRUCKK.RAI")) << c.second;
    EXPECT_FALSE(exists("TRUCKK.RAI.FAT")) << c.second;
    ASSERT_FALSE(report.texts().empty()) << c.second;
    // An empty message is found in every text, so for GONE.RAI it is enough that something was
    // reported.
    EXPECT_NE(report.texts().back().find(c.message), std::string::npos) << report.texts().back();
  }
}

// A further output of the rainflow collective that cannot be opened leaves no matrix written:
// the run fails with the result's name instead of reporting a collective that holds nothing.
TEST_F(CollectiveRunTest, AFurtherOutputThatDoesNotOpenFailsTheRun) {
  writeRai("RUN01.RAI", 400, 4, {{{{1, 2}, 3}}, {}});
  writeRai("RUN02.RAI", 400, 4, {{{{1, 2}, 1}}, {}});
  // A directory under the output's name cannot be opened as a file for writing, which forces the
  // failure.
  std::filesystem::create_directory(dir / "TRUCKK.ERFM");  // where the LMS XML matrix goes
  CCollectiveProject p = project({rec("RUN01.RMS", 1, 100), rec("RUN02.RMS", 1, 100)});
  p.switches[2] = RF_OUT_XML;
  CCollectiveFiles files = FindCollectiveFiles(p, ".RAI", CollectiveKind::Computation);
  files.factorTexts = {"1", "1"};
  report.queueAnswer(kv::MsgAnswer::Cancel);  // to the offer to try the locked output again
  const CCollectiveOutcome out =
      ComputeCollective(p, files, CollectiveKind::Computation, nullptr, nullptr, report);
  EXPECT_EQ(out.status, CCollectiveOutcome::Failed);
  EXPECT_FALSE(exists("TRUCKK.RAI"));
  ASSERT_FALSE(report.texts().empty());
  EXPECT_NE(report.texts().back().find("Ergebnisdatei kann nicht geschrieben werden"), std::string::npos)
      << report.texts().back();
}

TEST_F(CollectiveRunTest, TimeAtLevelMeansAreWeightedByEachFilesShareOfTheTotal) {
  // One axis, two channels; (mean, rms) per channel.
  writeRai("A.RAI", 501, 4, {{{{2, 0}, 10}}, {{{0, 0}, 1}}}, {{1.0, 10.0}, {2.0, 20.0}});
  writeRai("B.RAI", 501, 4, {{{{2, 0}, 10}}, {{{0, 0}, 1}}}, {{5.0, 50.0}, {6.0, 60.0}});
  struct Case {
    std::vector<std::string> factors;
    std::int64_t total;
    double mean1, rms2;
    double count;  // class 2 of channel 1
  } cases[] = {
      {{"1", "3"}, 100 + 600, (100 * 1.0 + 600 * 5.0) / 700, (100 * 20.0 + 600 * 60.0) / 700, 40},
      {{"1", "1"}, 300, (100 * 1.0 + 200 * 5.0) / 300, (100 * 20.0 + 200 * 60.0) / 300, 20},
      {{"0", "0"}, 0, 0.0, 0.0, 0},  // nothing counted: zero means, not 0/0
  };
  // Each case writes TRUCKK.RAI anew. The reader is local to the loop body, so it is gone before
  // the next run replaces the file.
  for (const Case& c : cases) {
    CCollectiveProject p = project({rec("A.RMS", 1, 100), rec("B.RMS", 1, 200)});
    CCollectiveFiles files = FindCollectiveFiles(p, ".RAI", CollectiveKind::Computation);
    files.factorTexts = c.factors;
    const CCollectiveOutcome out =
        ComputeCollective(p, files, CollectiveKind::Computation, nullptr, nullptr, report);
    ASSERT_EQ(out.status, CCollectiveOutcome::Done);
    EXPECT_EQ(out.totalLength, c.total);
    EXPECT_TRUE(out.damagePath.empty());  // no damage file for time at level
    auto f = readBack("TRUCKK.RAI");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetMatrixType(), 501);
    ASSERT_TRUE(f->TimeAtLevelInfo(1) && f->TimeAtLevelInfo(2));
    // m_first is the mean and m_second the rms. For factors 1 and 3 the weights are 100 and 600 of
    // 700: mean 3100 / 700 = 4.43 in channel 1, rms 38000 / 700 = 54.29 in channel 2.
    EXPECT_NEAR(f->TimeAtLevelInfo(1)->m_first, c.mean1, 1e-5);
    EXPECT_NEAR(f->TimeAtLevelInfo(2)->m_second, c.rms2, 1e-5);
    // Time-at-level counts are compared as read, without unpacking; the cell {2, 0} is index 2. 10
    // x 1 + 10 x 3 gives the 40 of the first case.
    std::vector<std::uint64_t> cells(static_cast<std::size_t>(f->CellCount()), 0);
    f->ReadCountMatrix(1, 0, nullptr, nullptr, cells.data());
    EXPECT_EQ(static_cast<double>(cells[2]), c.count);
  }
}

// The damage file goes in place last: when the disk refuses it, the result, the damage table
// and its workbook written before are taken back, so the files of an earlier run stay together.
TEST_F(CollectiveRunTest, ADamageFileTheDiskRefusesLeavesEveryFileOfTheEarlierRun) {
  writeRai("RUN01.RAI", 400, 4, {{{{0, 1}, 1}}, {{{0, 1}, 1}}});
  writeRai("RUN02.RAI", 400, 4, {{{{0, 1}, 1}}, {{{0, 1}, 1}}});
  CCollectiveProject p = project({rec("RUN01.RMS", 1, 100), rec("RUN02.RMS", 1, 100)});
  CCollectiveFiles files = FindCollectiveFiles(p, ".RAI", CollectiveKind::Computation);
  files.factorTexts = {"1", "2"};
  const std::vector<std::string> outputs = {"TRUCKK.RAI", "TRUCKK.RAI.FAT", "TRUCKK.RAI.EFA", "TRUCKK.RAI_EFA.XLSX"};
  const auto earlier = [&] {
    for (const std::string& name : outputs) kvtest::writeBytes(dir / name, "earlier " + name);
  };
  // The earlier files are laid down before the counting run too, so that both runs start from the
  // same state and the number of writes carries over to the second.
  earlier();
  kv::countFileOperations();
  ASSERT_EQ(ComputeCollective(p, files, CollectiveKind::Computation, &progress, nullptr, report).status,
            CCollectiveOutcome::Done);
  // The count of a complete run gives the position of its last write, which belongs to the damage
  // file.
  const long writes = kv::fileOperationsSeen(kv::FileOp::Write);
  kv::disarmFileFaults();
  // Shows that a successful run replaces all four files; without this, finding them unchanged
  // after the failure would prove nothing.
  for (const std::string& name : outputs) ASSERT_NE(fileBytes(dir / name), "earlier " + name) << name;
  earlier();
  report.clear();
  {
    // The fault lasts only for this block, so the files are read back afterwards with the disk
    // working again.
    kv::ScopedFileFault full(kv::FileOp::Write, writes, /*sticky=*/true);
    EXPECT_EQ(ComputeCollective(p, files, CollectiveKind::Computation, &progress, nullptr, report).status,
              CCollectiveOutcome::Failed);
    // Without this check the run could have failed for some other reason before reaching the
    // damage file.
    EXPECT_TRUE(kv::fileFaultFired());
  }
  for (const std::string& name : outputs) EXPECT_TRUE(fileBytes(dir / name) == "earlier " + name) << name << " replaced";
  // Exactly one message, and it names the file that could not be written.
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find("TRUCKK.RAI.FAT"), std::string::npos) << report.texts()[0];
}

TEST_F(CollectiveRunTest, CancelLeavesNoResultAndADamageFileWithoutReport) {
  writeRai("RUN01.RAI", 400, 4, {{{{0, 1}, 1}}, {{{0, 1}, 1}}});
  writeRai("RUN02.RAI", 400, 4, {{{{0, 1}, 1}}, {{{0, 1}, 1}}});
  CCollectiveProject p = project({rec("RUN01.RMS", 1, 100), rec("RUN02.RMS", 1, 100)});
  CCollectiveFiles files = FindCollectiveFiles(p, ".RAI", CollectiveKind::Computation);
  files.factorTexts = {"1", "1"};
  // The cancel and the answer must both be in place before the run starts. The outcome is a status
  // of its own, distinct from Failed.
  sink.cancelAtEvent(1);
  report.queueAnswer(kv::MsgAnswer::Yes);
  const CCollectiveOutcome out =
      ComputeCollective(p, files, CollectiveKind::Computation, &progress, nullptr, report);
  EXPECT_EQ(out.status, CCollectiveOutcome::Cancelled);
  EXPECT_FALSE(exists("TRUCKK.RAI"));
}

TEST(CollectiveNames, FactorTextsAndDerivedNames) {
  struct Case {
    const char* text;
    bool complete;
    double value;
  } cases[] = {{"250", true, 250}, {"2.5", true, 2.5}, {"", true, 0},      {" 1e3", true, 1000},
               {"-1", true, -1},   {"2,5", false, 0},  {"x1", false, 0},   {"1x", false, 0},
               {"1 ", false, 0}};
  for (const Case& c : cases) {
    // The start value is one that no case expects, so a complete text that leaves the output
    // untouched is noticed. The empty text must therefore really store 0.
    double v = -99;
    // A leading blank is accepted, but anything left over after the number, even one blank, makes
    // the text incomplete, as does a decimal comma.
    EXPECT_EQ(ParseFactorText(c.text, v), c.complete) << c.text;
    if (c.complete) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(CollectiveDamageName("TRUCKK.RAI", CollectiveKind::Computation), "TRUCKK.RAI.FAT");
  EXPECT_EQ(CollectiveDamageName("TRUCKK.RAI", CollectiveKind::Page), "TRUCKK.FAT");
  EXPECT_EQ(WithoutExtension("TRUCK"), "TRUCK");
  // Only the last extension is removed; a name without a dot stays as it is.
  EXPECT_EQ(WithoutExtension("A.B.PRJ"), "A.B");
}
