// The batch analysis over a project of synthetic recordings made here: result files beside the
// data files, the statistics database read with Python's sqlite3, and the selection rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "../documents/SyntheticLuran.h"
#include "core/batch/BatchAnalysis.h"
#include "core/project/ProjektDoc.h"
#include "core/project/SingleDoc.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Runs the batch analysis over small recordings in a temporary folder and checks the result files,
// the state left in the document and the messages reported. MakeProject writes the recordings and
// fills the document; a test then sets the switches and class ranges and calls RunDataProcessing
// or Diagnose. RunPython reads the statistics database from outside the program, so the check does
// not lean on the code that wrote it. Other tests open a single recording or a copy of the example
// project, or call the naming, selection and classification functions directly.
std::string RunPython(const std::string& code) {
  // The code stands between the shell's double quotes, so a double quote inside it must arrive
  // here with a backslash before it, and the shell would expand a dollar sign or backtick. 2>&1
  // puts Python's own error text into the result, where the failing expectation prints it.
  const std::string cmd = "/usr/bin/python3 -c \"" + code + "\" 2>&1";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    // A row longer than 255 characters comes in several pieces, which are joined again by
    // appending.
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

// GoogleTest builds a new fixture for each test, so folder, messages and document start fresh
// every time.
struct BatchFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::NullProgressSink sink;
  CProjektDoc doc;

  // Returns void because the ASSERT macros need it. A failed ASSERT leaves this method only, not
  // the test that called it.
  void MakeProject(int files) {
    std::vector<CInputfileinfo> list;
    for (int i = 0; i < files; ++i) {
      const std::string name = "RUN" + std::to_string(i + 1) + ".RMS";
      // Channel 1: a sine of amplitude 4 + i; channel 2: a constant 2.
      ASSERT_TRUE(doctest::WriteLuran(dir.path() / name, 2, 1000, 100.0, 10.0,
                                      [i](int c, std::uint64_t k) {
                                        // One period is 2 * pi / 0.0314159 = 200 samples, so 1000
                                        // samples hold five whole periods. The crest falls on
                                        // sample 50, which makes the extremes equal to the
                                        // amplitude and the RMS equal to the amplitude / sqrt(2).
                                        return c == 1 ? (4.0 + i) * std::sin(0.0314159 * k) : 2.0;
                                      }));
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = 100;
      r.ChannelCount = 2;
      r.EndSample = r.SampleCount = 1000;
      r.SampleRate = 100.0;
      // The selection per file; it works together with the document's switches. Counting is not
      // marked here, so the counting test sets its own kind.
      r.FileKind = ANALYSIS_STATISTICS | ANALYSIS_TIME_AT_LEVEL;
      list.push_back(r);
    }
    doc.OnNewDocument();
    doc.m_folder = CFilename(dir.path().string() + "/");
    // The project's own results take their names from this title: TEST.RAI, TEST.FAT,
    // TEST.PRJ.LOG.
    doc.m_title = "TEST.PRJ";
    ASSERT_TRUE(doc.TakeFileList(list));
  }
};

}  // namespace

TEST(BatchNames, SelectionWordsAndNames) {
  // 0x18 and 0x19 differ in bit 0 alone: bits 3 and 4 do not select counting without it.
  EXPECT_FALSE(SelectsCounting(0x18));
  EXPECT_TRUE(SelectsCounting(0x19));
  // Bits 5 and 6 without bit 0 select nothing; 0x21 is bit 5 together with bit 0.
  EXPECT_FALSE(SelectsTimeAtLevel(0x60));
  EXPECT_TRUE(SelectsTimeAtLevel(0x21));
  EXPECT_FALSE(SelectsStatistics(0));
  EXPECT_EQ(TitleBase("TEST.PRJ"), "TEST");
  // The cut is at the last dot, and a title without one stays whole.
  EXPECT_EQ(TitleBase("A.B.PRJ"), "A.B");
  EXPECT_EQ(TitleBase("NODOT"), "NODOT");
  EXPECT_EQ(FatigueFileName("TEST.PRJ"), "TEST.FAT");
  EXPECT_EQ(FatigueFileName("test.prj"), "TEST.FAT");
}

TEST_F(BatchFixture, StatisticsAndTimeAtLevelOverTwoFiles) {
  MakeProject(2);
  // Slot 1 of the switches governs the statistics, slot 2 the counting and slot 3 the time at
  // level.
  doc.m_switches[1] = 1 | 2;
  doc.m_switches[2] = 0;
  doc.m_switches[3] = 0x01 | 0x20;
  doc.m_valueLists[0] = {0, 1};
  doc.m_classCount = 16;
  for (auto& c : doc.m_classInfos) {
    c.Upper = 10.0;
    c.Lower = -10.0;
    c.ClassCount = 16;
    // Range over count, (10 - -10) / 16 = 1.25. The width is stored beside the limits and the
    // count, so a change to one of them here needs the width changed too.
    c.ClassWidth = 20.0 / 16;
  }
  doc.m_reportFlags = 1;
  RunDataProcessing(doc, sink, report);
  EXPECT_EQ(doc.m_runAborted, 0);
  EXPECT_EQ(doc.m_resultCursor, 1);
  for (const char* f : {"RUN1.STC", "RUN2.STC", "RUN1.VW1", "RUN2.VW1", "TEST.PRJ.LOG",
                        "statistics.db"})
    EXPECT_TRUE(std::filesystem::exists(dir.path() / f)) << f;
  EXPECT_EQ(doc.m_fileNames[0], "RUN1.RMS");
  EXPECT_EQ(doc.m_fileNames[1], "RUN2.RMS");

  // The offered statistics names, once each.
  CFilename name;
  ASSERT_TRUE(GetNextStatisticsFile(doc, name));
  EXPECT_EQ(CFilename(name).GetFileName(), "RUN1.STC");
  ASSERT_TRUE(GetNextStatisticsFile(doc, name));
  EXPECT_EQ(CFilename(name).GetFileName(), "RUN2.STC");
  // After the last name the call returns false, which is how a caller's loop ends.
  EXPECT_FALSE(GetNextStatisticsFile(doc, name));

  // The counting-result file of the time at level carries its matrix type.
  const std::string vw = kvtest::readBytes(dir.path() / "RUN1.VW1");
  EXPECT_NE(vw.find("501"), std::string::npos);

  const std::string db = (dir.path() / "statistics.db").string();
  // The tables are named after the recordings with the dot turned into an underscore. Sorted,
  // RUN1_RMS is t[0] and RUN2_RMS is t[1], so the rows printed are those of the second recording.
  const std::string out = RunPython(
      "import sqlite3; c = sqlite3.connect('" + db + "'); "
      "t = sorted(r[0] for r in c.execute('select name from sqlite_master where type=\\\"table\\\"')); "
      "print(t); "
      "print(c.execute('select * from ' + t[1]).fetchall())");
  EXPECT_NE(out.find("'RUN1_RMS', 'RUN2_RMS'"), std::string::npos) << out;
  // RUN2: amplitude 5 (16-bit quantised), RMS 5 / sqrt(2); the constant channel 2.
  EXPECT_NE(out.find("'Kanal1', -4.999"), std::string::npos) << out;
  // Only the leading digits are compared, as text: 5 / sqrt(2) is 3.53553.
  EXPECT_NE(out.find(", 3.535"), std::string::npos) << out;
  // 2 / 10 * 32767 is 6553.4; stored as the whole step 6553 it reads back as 1.99988, hence 1.999
  // and not 2.
  EXPECT_NE(out.find("'Kanal2', 1.999"), std::string::npos) << out;
}

TEST_F(BatchFixture, UnreadableFileIsLeftOutOfThisRunOnly) {
  MakeProject(2);
  // Removed after the project was built, so the document still lists and selects it.
  std::filesystem::remove(dir.path() / "RUN2.RMS");
  doc.m_switches[1] = 1;
  doc.m_switches[3] = 0;
  RunDataProcessing(doc, sink, report);
  // A recording that cannot be read does not abort the batch; Diagnose, in contrast, sets the flag
  // to 1 for one.
  EXPECT_EQ(doc.m_runAborted, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "RUN1.STC"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "RUN2.STC"));
  EXPECT_NE(doc.m_files[1].FileKind, 0);  // the person's selection survives
  bool named = false;
  for (const std::string& t : report.texts()) named |= t.find("RUN2.RMS") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(BatchFixture, ReadOnlyFolderWritesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  MakeProject(1);
  // Only the write permission goes; the folder can still be entered and the recording read, so it
  // is the writing that fails.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  doc.m_switches[1] = 1;
  RunDataProcessing(doc, sink, report);
  // Given back because deleting the recording from the folder needs write permission on the
  // folder.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(doc.m_runAborted, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "RUN1.STC"));
}

TEST_F(BatchFixture, CountingOverThreeFilesGivesPerFileCombinedAndDamageResults) {
  MakeProject(3);
  for (auto& f : doc.m_files) f.FileKind = ANALYSIS_COUNTING;
  doc.m_files[0].FileKind = 0;  // the first file is not counted: the combined result still comes
  doc.m_switches[1] = 0;
  // Bit 0 selects counting, as in BatchNames.
  doc.m_switches[2] = 1 | 4;
  doc.m_switches[3] = 0;
  doc.m_classCount = 16;
  for (auto& c : doc.m_classInfos) {
    c.AutoRange = 0;
    // The same fixed limits for all files, wide enough for the amplitudes 5 and 6 of the two
    // counted recordings.
    c.Upper = 10.0;
    c.Lower = -10.0;
    c.ClassCount = 16;
    c.ClassWidth = 20.0 / 16;
  }
  RunDataProcessing(doc, sink, report);
  // The first message explains an aborted run; the test for an empty list avoids indexing into it
  // when there was none.
  ASSERT_EQ(doc.m_runAborted, 0) << (report.texts().empty() ? "" : report.texts()[0]);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "RUN1.RAI"));
  for (const char* f : {"RUN2.RAI", "RUN3.RAI", "TEST.RAI", "TEST.FAT"})
    EXPECT_TRUE(std::filesystem::exists(dir.path() / f)) << f;
  // The combined result names the recordings that went into it, so the one left out must not
  // appear.
  const std::string combined = kvtest::readBytes(dir.path() / "TEST.RAI");
  EXPECT_NE(combined.find("RUN2.RMS"), std::string::npos);
  EXPECT_NE(combined.find("RUN3.RMS"), std::string::npos);
  EXPECT_EQ(combined.find("RUN1.RMS"), std::string::npos);
  // The same layout as one file's result, holding the sum of two files' counts.
  const std::string one = kvtest::readBytes(dir.path() / "RUN2.RAI");
  EXPECT_EQ(combined.size(), one.size());
  // Looks at the second halves alone, so a difference near the start of the files does not satisfy
  // it.
  EXPECT_NE(combined.substr(combined.size() / 2), one.substr(one.size() / 2));
  EXPECT_GT(kvtest::readBytes(dir.path() / "TEST.FAT").size(), 0u);
  ASSERT_EQ(doc.m_countingResults.size(), 3u);
}

TEST_F(BatchFixture, SingleFileDocumentRunsTheSameBatch) {
  // Three ramps, the steepest reaching 3 * 0.001 * 499 = 1.497.
  ASSERT_TRUE(doctest::WriteLuran(dir.path() / "ONE.RMS", 3, 500, 50.0, 10.0,
                                  [](int c, std::uint64_t k) { return c * 0.001 * k; }));
  CSingleDoc single;
  ASSERT_TRUE(single.OnOpenDocument(CFilename((dir.path() / "ONE.RMS").string()), report));
  ASSERT_EQ(single.m_files.size(), 1u);
  EXPECT_EQ(single.m_files[0].ChannelCount, 3);
  EXPECT_EQ(single.m_files[0].SampleCount, 500u);
  // Channel numbers start at 1 and the list also holds 0, so three channels give four entries,
  // while the class settings below number three.
  EXPECT_EQ(single.m_channels, (std::vector<unsigned>{0, 1, 2, 3}));
  EXPECT_EQ(single.m_classInfos.size(), 3u);
  single.m_switches[1] = 1;
  single.m_switches[2] = 0;
  RunDataProcessing(single, sink, report);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "ONE.STC"));
  // Filled beforehand to show that the call replaces the name and does not add to it.
  CFilename base("whatever");
  single.GetResultBaseName(base);
  EXPECT_EQ(base, "ONE");
}

// The example project as shipped: it opens, and every analysis it selects writes its results.
TEST(ExampleProject, OpensAndEveryAnalysisWritesItsResults) {
  kvtest::TempDir dir;
  // Results are written beside the data files, so the run works on a copy and the shipped folder
  // stays as it is.
  for (const auto& e : std::filesystem::directory_iterator(KOLVAR_EXAMPLES "/test-drive"))
    std::filesystem::copy_file(e.path(), dir.path() / e.path().filename());
  kv::ScriptedUserReport report;
  kv::ScriptedProgressSink sink;
  CProjektDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(CFilename((dir.path() / "FAHRT.PRJ").string()), report));
  ASSERT_EQ(doc.m_files.size(), 3u);
  EXPECT_EQ(doc.m_objectText, "Versuchsfahrzeug, Vorderachse");
  RunDataProcessing(doc, sink, report);
  ASSERT_EQ(doc.m_runAborted, 0) << (report.texts().empty() ? "" : report.texts()[0]);
  for (const char* f : {"FAHRT1.STC", "FAHRT3.STC", "FAHRT1.RAI", "FAHRT3.RAI", "FAHRT.RAI",
                        "FAHRT.FAT", "FAHRT1.VW1", "statistics.db"})
    EXPECT_TRUE(std::filesystem::exists(dir.path() / f)) << f;
  // The streamed text is evaluated only on failure, when the list is known to hold an entry.
  EXPECT_TRUE(report.texts().empty()) << report.texts()[0];
  // Statistics, counting and time at level of three files each: every counter ends at 0.
  for (const std::string& c : sink.counters) EXPECT_EQ(c, "0");
  // Its S-N curve fits its loads: every recording's channel damage lies between 1e-5 and 1, so
  // a newcomer sees a damage, not 1e-14.
  const std::string efa = kvtest::readBytes(dir.path() / "FAHRT.EFA");
  // Counts the values checked, so that a search that finds nothing cannot pass silently.
  int damages = 0;
  for (std::size_t at = efa.find("FAHRT"); at != std::string::npos; at = efa.find("FAHRT", at + 1)) {
    const std::string line = efa.substr(at, efa.find('\n', at) - at);
    // In a line of name, count, damage, damage, this lands on the second tab and the first damage
    // follows it. A line without tabs gives npos for both searches and the loop is skipped.
    std::size_t tab = line.find('\t', line.find('\t') + 1);  // after the name and the cycle count
    while (tab != std::string::npos) {
      const double d = std::strtod(line.c_str() + tab + 1, nullptr);
      EXPECT_GT(d, 1e-5) << line;
      EXPECT_LT(d, 1.0) << line;
      ++damages;
      tab = line.find('\t', tab + 1);
      // A tab with only blanks after it ends the line. Without this break strtod would read
      // nothing, return 0 and fail the lower bound.
      if (tab != std::string::npos && line.find_first_not_of(" \t\r", tab) == std::string::npos) break;
    }
  }
  EXPECT_GE(damages, 12) << efa;
}

TEST(ExampleProject, AMissingProjectFileIsReportedAsNotFoundWithItsPath) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  CProjektDoc doc;
  const std::string path = (dir.path() / "GONE.PRJ").string();
  EXPECT_FALSE(doc.OnOpenDocument(CFilename(path), report));
  // One message and no more: the path, a line break and the reason.
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], path + "\nDatei nicht gefunden!");
}

TEST_F(BatchFixture, DiagnosisSurveysEveryFileAndLeavesNoFiles) {
  MakeProject(2);
  for (auto& f : doc.m_files) f.FileKind = 0;  // the survey looks at every record anyway
  // A file with a result's extension that was there before; the survey must neither overwrite nor
  // delete it.
  kvtest::writeBytes(dir.path() / "TEMP.RAI", "mine");
  // Counts the folder's entries, TEMP.RAI included, so a file left behind shows as a higher
  // number.
  const auto before = std::distance(std::filesystem::directory_iterator(dir.path()),
                                    std::filesystem::directory_iterator());
  Diagnose(doc, sink, report);
  EXPECT_EQ(doc.m_runAborted, 0);
  EXPECT_EQ(kvtest::readBytes(dir.path() / "TEMP.RAI"), "mine");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            before);
  const CStatTable& t = doc.m_diagnosisTable;
  // Two files give three rows because the row is the file's number from 1; the second index is the
  // channel.
  ASSERT_EQ(t.values[CStatTable::Maximum].size(), 3u);
  // Amplitudes 4 and 5 on channel 1 (16-bit steps of 10 / 32767).
  EXPECT_NEAR(t.values[CStatTable::Maximum][1][1], 4.0, 1e-3);
  EXPECT_NEAR(t.values[CStatTable::Maximum][2][1], 5.0, 1e-3);
  EXPECT_GT(t.values[CStatTable::Damage][1][1], 0.0);
  EXPECT_EQ(doc.m_fileNames[1], "RUN2.RMS");

  // A file that is gone fails the survey, and the other file is still surveyed.
  std::filesystem::remove(dir.path() / "RUN1.RMS");
  Diagnose(doc, sink, report);
  EXPECT_EQ(doc.m_runAborted, 1);
  // RUN2 keeps row 2 although the file before it failed.
  EXPECT_NEAR(doc.m_diagnosisTable.values[CStatTable::Maximum][2][1], 5.0, 1e-3);
}

// After the counting settings: unmarked files are counted with damage, time at level alone
// stays as it is and is not counted; the statistics outputs are off for this run only.
TEST(Classification, MarksUnflaggedFilesAndSilencesStatisticsForTheRun) {
  CProjektDoc doc;
  doc.OnNewDocument();
  // One unmarked file and three that already carry a mark.
  for (int kind : {0, 4, 2, 1}) {
    CInputfileinfo r;
    r.FileKind = kind;
    doc.m_files.push_back(r);
  }
  doc.m_switches[1] = 0x2F;
  // A value the run does not set, so a callback that is never called fails the check for 0.
  unsigned during = 99;
  // The callback stands where the run would be and sees the switches as they are at that moment.
  const int counted = RunClassification(doc, [&](CKolvarDoc& d) { during = d.m_switches[1]; });
  EXPECT_EQ(counted, 2);
  // 0 becomes 8 | 2 = 10. Files already marked keep their kind; even the 2 does not gain the 8.
  EXPECT_EQ(doc.m_files[0].FileKind, 10);
  EXPECT_EQ(doc.m_files[1].FileKind, 4);
  EXPECT_EQ(doc.m_files[2].FileKind, 2);
  EXPECT_EQ(doc.m_files[3].FileKind, 1);
  EXPECT_EQ(during, 0u);
  // The statistics switches are put back once the callback has returned.
  EXPECT_EQ(doc.m_switches[1], 0x2Fu);

  CProjektDoc empty;
  empty.OnNewDocument();
  // Not zero, so switches cleared and not put back would show even when there is no file to count.
  empty.m_switches[1] = 3;
  EXPECT_EQ(RunClassification(empty, [](CKolvarDoc&) {}), 0);
  EXPECT_EQ(empty.m_switches[1], 3u);
}
