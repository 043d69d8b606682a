// The from-to classification: the class settings asked first, the report, the counting results
// of the transitions between classes, a cancel, and class ranges taken from the files.
#include <gtest/gtest.h>

#include <filesystem>

#include "../documents/SyntheticLuran.h"
#include "core/dataio/RPCFile.h"
#include "core/batch/BatchAnalysis.h"
#include "core/project/ProjektDoc.h"
#include "platform/ProgressSink.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Asks to cancel as soon as the file lines show a given file.
class CancelAtFile final : public kv::ProgressSink {
 public:
  // The name is matched as a substring of the input line, so the words around the file name don't
  // matter.
  explicit CancelAtFile(std::string name) : m_name(std::move(name)) {}
  void setFileLines(std::string_view input, std::string_view) override {
    // Once set, the flag stays set, so every later processEvents also asks to cancel, whichever
    // file is shown by then.
    if (input.find(m_name) != std::string_view::npos) m_cancel = true;
  }
  bool processEvents() override { return m_cancel; }

 private:
  std::string m_name;
  bool m_cancel = false;
};

// Each test gets a fresh folder, document and report. MakeProject must come before the run, as it
// writes the input files and fills the document; a test changes single settings after it.
struct FromToFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::NullProgressSink sink;
  CProjektDoc doc;
  int asked = 0;
  // The comma expression counts the call and then yields true, so asked tells how often the run
  // wanted its settings confirmed.
  std::function<bool(CKolvarDoc&)> confirm = [this](CKolvarDoc&) { return ++asked, true; };

  // Channel 1 of file i: a square wave between -(2 + i) and 2 + i, ten samples on each level.
  void MakeProject(int files) {
    std::vector<CInputfileinfo> list;
    for (int i = 0; i < files; ++i) {
      const std::string name = "RUN" + std::to_string(i + 1) + ".RMS";
      // k / 10 numbers the blocks of ten samples and even blocks are high: samples 0 to 9 of the
      // first file are 2.0, samples 10 to 19 are -2.0. The second file swings between 3.0 and
      // -3.0.
      ASSERT_TRUE(doctest::WriteLuran(dir / name, 1, 1000, 100.0, 10.0,
                                      [i](int, std::uint64_t k) {
                                        return (k / 10) % 2 == 0 ? 2.0 + i : -(2.0 + i);
                                      }));
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = 100;
      r.ChannelCount = 1;
      r.EndSample = r.SampleCount = 1000;
      r.SampleRate = 100.0;
      r.FileKind = ANALYSIS_COUNTING;
      list.push_back(r);
    }
    doc.OnNewDocument();
    doc.m_folder = CFilename(dir.path().string() + "/");
    doc.m_title = "TEST.PRJ";
    ASSERT_TRUE(doc.TakeFileList(list));
    doc.m_classCount = 20;
    // Set after TakeFileList, so these values hold whatever that call left in the class settings.
    // The numbers agree with each other: from -10 to 10 in 20 classes gives a width of 1.
    for (auto& c : doc.m_classInfos) {
      c.AutoRange = 0;
      c.Upper = 10.0;
      c.Lower = -10.0;
      c.ClassCount = 20;
      c.ClassWidth = 1.0;
    }
    doc.m_switches = {0, 0, 2, 0, 0};
  }

  std::vector<std::string> Lines(const char* name) {
    std::vector<std::string> lines;
    kv::readTextLines(dir / name, lines);
    return lines;
  }
};

}  // namespace

TEST_F(FromToFixture, CountsEveryFileAndKeepsTheReport) {
  MakeProject(2);
  doc.m_reportFlags = 1;
  RunFromToClassification(doc, sink, report, confirm);
  EXPECT_EQ(asked, 1);
  // The first report text explains a failed run; the check for an empty list is needed because
  // texts()[0] must not be read without an entry.
  ASSERT_EQ(doc.m_runAborted, 0) << (report.texts().empty() ? "" : report.texts()[0]);
  EXPECT_EQ(doc.m_resultCursor, 1);
  // 1000 samples on two levels, ten on each: 99 changes of class, 50 down and 49 up; staying
  // in a class is no transition.
  for (const char* name : {"RUN1.RAI", "RUN2.RAI"}) {
    CRPCFile f(CFilename((dir / name).string()));
    ASSERT_TRUE(f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true)) << name;
    ASSERT_TRUE(f.ReadHeader(0)) << name;
    // The buffer has 21 cells a side, one more than the 20 classes set in MakeProject.
    std::vector<std::uint64_t> m(21 * 21, 0);
    f.ReadCountMatrix(1, 0, nullptr, nullptr, m.data());
    // Sum and maximum hold wherever the levels fall in the matrix. 100 blocks give 99 changes,
    // starting with a downward one; a maximum of 50 shows that all the downward changes landed in
    // a single cell.
    std::uint64_t total = 0, biggest = 0;
    for (std::uint64_t v : m) {
      total += v;
      biggest = std::max(biggest, v);
    }
    EXPECT_EQ(total, 99u) << name;
    EXPECT_EQ(biggest, 50u) << name;
  }
  const std::vector<std::string> lines = Lines("TEST.PRJ.LOG");
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines.front(), "REPORT - DATENVERARBEITUNG");
  EXPECT_EQ(lines[1], "Bearbeite RUN1.RMS");
  // rfind with position 0 can match only at the start of the line, so this tests the prefix and
  // leaves the rest of the line open.
  EXPECT_EQ(lines[2].rfind("Rainflow:\tvon ", 0), 0u) << lines[2];
  bool second = false, until = false;
  for (const std::string& l : lines) {
    second |= l == "Bearbeite RUN2.RMS";
    until |= l.rfind("bis ", 0) == 0;
  }
  EXPECT_TRUE(second);
  EXPECT_TRUE(until);
  EXPECT_EQ(lines.back().rfind("Ende:\t", 0), 0u) << lines.back();
  // Lines returns the text without its line ends, so the CR LF has to be looked for in the raw
  // bytes.
  EXPECT_NE(kvtest::readBytes(dir / "TEST.PRJ.LOG").find("DATENVERARBEITUNG\r\n"), std::string::npos);
}

TEST_F(FromToFixture, NothingRunsWithoutConfirmedSettingsOrReport) {
  MakeProject(1);
  RunFromToClassification(doc, sink, report, [](CKolvarDoc&) { return false; });
  EXPECT_FALSE(std::filesystem::exists(dir / "RUN1.RAI"));
  // Declining the settings doesn't count as an aborted run.
  EXPECT_EQ(doc.m_runAborted, 0);
  // Confirmed, report switches 0: results, but no report file.
  doc.m_reportFlags = 0;
  // The same document is used again: the refused run must leave it fit for a complete one.
  RunFromToClassification(doc, sink, report, confirm);
  EXPECT_TRUE(std::filesystem::exists(dir / "RUN1.RAI"));
  EXPECT_FALSE(std::filesystem::exists(dir / "TEST.PRJ.LOG"));
}

TEST_F(FromToFixture, CancelDuringTheSecondFileEndsTheReportWithTheCancel) {
  MakeProject(3);
  doc.m_reportFlags = 1;
  CancelAtFile cancel("RUN2.RMS");
  // The answer has to be queued before the run, since the question comes up while
  // RunFromToClassification is working.
  report.queueAnswer(kv::MsgAnswer::Yes);  // "Abbruch der Verarbeitung ?"
  RunFromToClassification(doc, cancel, report, confirm);
  EXPECT_EQ(doc.m_runAborted, 1);
  // After a cancel the cursor stays at 0, where the completed run of two files above ends with 1.
  EXPECT_EQ(doc.m_resultCursor, 0);
  // The cancel keeps the result of the file already finished; the file being worked on and the one
  // after it get none.
  EXPECT_TRUE(std::filesystem::exists(dir / "RUN1.RAI"));
  EXPECT_FALSE(std::filesystem::exists(dir / "RUN2.RAI"));
  EXPECT_FALSE(std::filesystem::exists(dir / "RUN3.RAI"));
  const std::vector<std::string> lines = Lines("TEST.PRJ.LOG");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("** Abbruch ** Ende:\t", 0), 0u) << lines.back();
  for (const std::string& l : lines) EXPECT_NE(l, "Bearbeite RUN3.RMS");
}

TEST_F(FromToFixture, RangeModeEightTakesTheClassesFromTheCountedFiles) {
  MakeProject(2);
  // Replaces the fixed range of -10 to 10 for this channel, so the limits checked below can only
  // come from the run.
  doc.m_classInfos[0].AutoRange = 8;
  doc.m_classInfos[0].EmptyMarginPercent = 10.0;
  std::filesystem::remove(dir / "RUN2.RMS");  // sits out this run, keeps its selection
  RunFromToClassification(doc, sink, report, confirm);
  ASSERT_EQ(doc.m_runAborted, 0);
  // RUN1 spans -2 to 2, so 10 percent of 4 adds 0.4 at each end and gives -2.4 and 2.4. Had RUN2
  // with its -3 to 3 been included, the limits would be -3.6 and 3.6.
  EXPECT_NEAR(doc.m_classInfos[0].Lower, -2.4, 1e-3);
  EXPECT_NEAR(doc.m_classInfos[0].Upper, 2.4, 1e-3);
  EXPECT_EQ(doc.m_files[1].FileKind, ANALYSIS_COUNTING);
  bool named = false;
  // The user must be told which file was left out, in whichever of the texts it stands.
  for (const std::string& t : report.texts()) named |= t.find("RUN2.RMS") != std::string::npos;
  EXPECT_TRUE(named);
}
