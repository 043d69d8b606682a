// The counting-result document and the counting-result project over result files written byte
// by byte: what opening makes of a file, the summaries as the views show them, the result-name
// service and its overwrite question, and the project's file list, reading and writing.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "../documents/CountingResultBytes.h"
#include "core/project/ProRaiDoc.h"
#include "core/project/ProjectFile.h"
#include "core/project/RainSDoc.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using doctest::CountingResultBytes;
using doctest::ResultChannel;
using doctest::WriteFileBytes;

namespace {

// Each test gets its own temporary directory and a scripted report that records messages and plays
// back queued answers. The order of the last two members matters: scope binds to report, so report
// must be constructed before it and destroyed after it.
class CountingDocTest : public ::testing::Test {
 protected:
  // The user profile is one object shared by the whole process, and some tests write defaults into
  // these two sections. Clearing them before each test keeps one test's defaults from reaching the
  // next, whatever order they run in.
  void SetUp() override {
    kv::Profile& p = kv::Profile::user();
    p.removeSection("Standard");
    p.removeSection("Last_used");
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Returns the full path, so a test can create a file and open it in a single expression.
  std::string Write(const std::string& name, const std::string& bytes) const {
    WriteFileBytes(dir / name, bytes);
    return Path(name);
  }

  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
};

// The values are lower limit, upper limit and unit. Widths expected further down follow from these
// spans: with 16 classes the first channel gives (150 - (-50)) / 16 = 12.5 and the second (8 -
// (-8)) / 16 = 1.0.
const std::vector<ResultChannel> kTwo = {{-50.0, 150.0, "F"}, {-8.0, 8.0, "M"}};

TEST_F(CountingDocTest, OpeningAResultFileFillsTheOneRecordAndTheChannelRecords) {
  // Set before the document exists, because the document takes both while it is built or opened: 3
  // must come back in m_switches[1] and 161 in m_damCalc.Flags.
  kv::Profile::user().writeInt("Standard", "Standard_Stat", 3);
  kv::Profile::user().writeInt("Standard", "Standard_Damage", 161);
  const std::string path = Write("T1.RAI", CountingResultBytes(400, 16, kTwo, 800));
  {
    // The stream has its own block so that it is flushed and closed before the document looks for
    // the text. The first line ends up as the object text, the second as the description of the
    // record, both without their line ends.
    std::ofstream inf(dir / "T1.INF", std::ios::binary);
    inf << "Achsschenkel\r\nRundkurs 3\r\n";
  }
  CRainSDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(CFilename(path), report));
  EXPECT_TRUE(report.texts().empty());
  ASSERT_EQ(doc.m_files.size(), 1u);
  const CInputfileinfo& r = doc.m_files[0];
  EXPECT_EQ(r.FormatCode, 10320);
  EXPECT_EQ(r.FileName, "T1.RAI");
  EXPECT_EQ(r.ResultType, 400);
  EXPECT_EQ(r.FileKind, 2);
  EXPECT_EQ(r.ClassCount, 16);
  EXPECT_EQ(r.ChannelCount, 2);
  EXPECT_EQ(r.StartSample, 1u);
  EXPECT_EQ(r.EndSample, 800u);
  EXPECT_EQ(r.SampleCount, 800u);
  EXPECT_EQ(r.Description, "Rundkurs 3");
  EXPECT_EQ(doc.m_objectText, "Achsschenkel");
  EXPECT_EQ(doc.m_folder, dir.path().string() + "/");
  // The result name is the full path of the opened file with its extension replaced by a wildcard,
  // since one run can write several results that differ only in extension.
  EXPECT_EQ(doc.ResultName(), (dir / "T1").string() + ".*");
  // Slot 0 is a placeholder and the channel numbers start at 1, whereas m_classInfos and
  // m_damageParams start at 0. Channel 1 is therefore m_channels[1] but m_classInfos[0].
  EXPECT_EQ(doc.m_channels, (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(doc.m_channelCount, 2);
  ASSERT_EQ(doc.m_classInfos.size(), 2u);
  EXPECT_EQ(doc.m_classInfos[0].Upper, 150.0);
  EXPECT_EQ(doc.m_classInfos[0].Lower, -50.0);
  EXPECT_EQ(doc.m_classInfos[0].ClassCount, 16);
  EXPECT_EQ(doc.m_classInfos[0].ClassWidth, 12.5);
  EXPECT_EQ(doc.m_classInfos[1].ClassWidth, 1.0);
  ASSERT_EQ(doc.m_damageParams.size(), 2u);
  EXPECT_EQ(doc.m_switches[1], 3u);
  EXPECT_EQ(doc.m_damCalc.Flags, 161);
  EXPECT_EQ(doc.m_standardValues, 1);
  EXPECT_EQ(doc.m_appendixText, "                   Beilagen Text             ");
  // Opening must not count as a change, so the document can be closed without a question; no
  // answer is queued here.
  EXPECT_TRUE(doc.SaveModified());

  const std::vector<std::string> want = {
      "Datei                : " + doc.m_folder + "T1.RAI",
      "Objekt               : Achsschenkel",
      "Messabschnitt        : Rundkurs 3",
      "Anzahl Klassierungen : 2",
      "Klassenanzahl        : 16",
      "Reportdatei          : Nein",
      "Datenformat          : Klassierdaten",
      "Endpunkt Auswertung  : 800"};
  EXPECT_EQ(CountingResultSummaryLines(doc), want);
  doc.m_reportFlags = 1;
  // Only the report line is compared again; its index 5 holds as long as the document has its
  // record. Without one the same line moves up to index 2.
  EXPECT_EQ(CountingResultSummaryLines(doc)[5], "Reportdatei          : Ja");
}

// A counting can use more than one channel: types 400 and 501 take one each, 502 takes two and 503
// three. The division drops a remainder, so four channels of type 503 make 4 / 3 = 1 counting.
TEST_F(CountingDocTest, TheNumberOfCountingsFollowsTheMatrixType) {
  struct Case { int type; int channels; int countings; };
  for (const Case c : {Case{400, 2, 2}, Case{501, 3, 3}, Case{502, 4, 2}, Case{503, 6, 2},
                       Case{503, 4, 1}}) {
    std::vector<ResultChannel> ch(static_cast<std::size_t>(c.channels));
    CRainSDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(CFilename(Write("M.RAI", CountingResultBytes(c.type, 4, ch))), report))
        << c.type;
    ASSERT_EQ(doc.m_files.size(), 1u) << c.type;
    EXPECT_EQ(doc.m_files[0].ResultType, c.type);
    EXPECT_EQ(CountingResultSummaryLines(doc)[3], "Anzahl Klassierungen : " + std::to_string(c.countings))
        << c.type;
  }
  // The arguments are type and channel count. Type 0 yields one counting even with five channels,
  // while a known type without channels yields none.
  EXPECT_EQ(CountingCount(0, 5), 1);
  EXPECT_EQ(CountingCount(400, 0), 0);
}

TEST_F(CountingDocTest, UnreadableFilesDoNotOpenAndABadHeaderOpensEmpty) {
  CRainSDoc missing;
  // A file that does not exist makes opening fail with exactly one message, which starts with the
  // full path.
  EXPECT_FALSE(missing.OnOpenDocument(CFilename(Path("GONE.RAI")), report));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], Path("GONE.RAI") + ": konnte Datei nicht öffnen !!");

  report.clear();
  CRainSDoc unknown;
  EXPECT_FALSE(unknown.OnOpenDocument(CFilename(Write("X.RAI", std::string(1000, 'x'))), report));

  // Recognised as a counting result, but the header names more classes than any file can hold:
  // the format detection reads the header already and refuses the file, naming the record.
  report.clear();
  // The header consists of 128-byte records, and offset 5 * 128 is the start of the sixth, the one
  // that carries CLASSES. If the builder ever orders its records differently, this offset has to
  // move with it, or another entry gets overwritten.
  std::string bad = CountingResultBytes(400, 4, kTwo);
  bad.replace(5 * 128, 128, doctest::RpcRecord("CLASSES", "99999"));
  CRainSDoc refused;
  EXPECT_FALSE(refused.OnOpenDocument(CFilename(Write("B.RAI", bad)), report));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], Path("B.RAI") + ": Der Header-Eintrag CLASSES = \"99999\" passt nicht zu dieser Datei");

  // A document without its record (the header did not read) shows only what it has.
  CRainSDoc empty;
  // Only the title is set, which leaves m_files empty. The summary must then skip each line that
  // needs a record instead of reading the first element, and both plot checks must refuse.
  empty.m_title = "B.RAI";
  const std::vector<std::string> lines = CountingResultSummaryLines(empty);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "Reportdatei          : Nein");
  EXPECT_FALSE(CheckOneDimPlot(empty, report));
  EXPECT_FALSE(CheckThreeDimPlot(empty, report));
}

// The width is the span divided by the class count, so a count of 0 needs its own case: 200 / 0
// would give infinity, and the document stores 0.0 instead.
TEST_F(CountingDocTest, AFileWithoutClassesGetsAZeroClassWidth) {
  CRainSDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(CFilename(Write("Z.RAI", CountingResultBytes(400, 0, kTwo))), report));
  ASSERT_EQ(doc.m_classInfos.size(), 2u);
  EXPECT_EQ(doc.m_classInfos[0].ClassCount, 0);
  EXPECT_EQ(doc.m_classInfos[0].ClassWidth, 0.0);
}

// GetResultBaseName removes the folder, and it removes the extension only when that is the
// wildcard. It also changes the document: the stored result name loses its folder, so C:\DATA\T1.*
// becomes T1.* while the caller receives T1.
TEST_F(CountingDocTest, TheResultBaseNameLosesItsWildcardExtension) {
  CRainSDoc doc;
  doc.SetResultName(CFilename("C:\\DATA\\T1.*"));
  CFilename out;
  EXPECT_EQ(doc.GetResultBaseName(out, 0, false, report), 1);
  EXPECT_EQ(out, "T1");
  EXPECT_EQ(doc.ResultName(), "T1.*");
  // The second call starts from the already shortened name and must give the same answer, so
  // repeated calls do no harm.
  CFilename again;
  EXPECT_TRUE(doc.GetResultBaseName(again));
  EXPECT_EQ(again, "T1");
  EXPECT_EQ(doc.ResultName(), "T1.*");
  // A name the settings dialog gave keeps its extension.
  doc.SetResultName(CFilename("D:\\data\\run7.RSP"));
  EXPECT_EQ(doc.GetResultBaseName(out, 0, false, report), 1);
  EXPECT_EQ(out, "run7.RSP");
}

// First the names a run would write are derived from the switches, then the existing ones among
// them are put into a single question. A refusal must leave the caller's name as it was.
TEST_F(CountingDocTest, ExistingResultsAreAskedAboutOnce) {
  CRainSDoc doc;
  doc.m_folder = CFilename(dir.path().string() + "/");
  // w1 to w3 go into m_switches[1] to [3], and flags selects which of them count: bit 1 the first,
  // bit 2 the other two. In the row {1, 1, 0x1, 0} the second word is set but not selected, so
  // T1.RAI is absent; with flags 3 in the last row it appears.
  struct Case { int flags; unsigned w1, w2, w3; std::vector<std::string> names; };
  const Case cases[] = {
      {2, 0, 0x18, 0, {}},
      {2, 0, 0x14, 0, {"T1.RAI", "T1.EKO"}},
      {2, 0, 0x0A, 0, {"T1.RAI", "T1.FKO"}},
      {2, 0, 0, 0x60, {}},
      {2, 0, 0, 0x41, {"T1.EKV"}},
      {2, 0, 0, 0x21, {"T1.FKV"}},
      {1, 1, 0x1, 0, {"T1.STC"}},
      {1, 2, 0x1, 0, {}},
      {3, 7, 0x1, 0x1, {"T1.STC", "T1.RAI"}},
  };
  // Output bits alone name nothing: 0x18 gives no file, but 0x14 = 0x10 + 0x04 gives T1.RAI and
  // T1.EKO, and 0x0A = 0x08 + 0x02 gives T1.RAI and T1.FKO. The third word works alike: 0x60 is
  // empty, while 0x41 and 0x21 each name one file.
  for (const Case& c : cases) {
    doc.m_switches = {0, c.w1, c.w2, c.w3, 0};
    EXPECT_EQ(doc.ResultCandidates(CFilename("T1"), c.flags), c.names) << c.flags << " " << c.w2 << " " << c.w3;
  }

  // Nothing there: no question.
  doc.m_switches = {0, 1, 0x14, 0, 0};
  // These switches make T1.STC, T1.RAI and T1.EKO candidates, but the folder is still empty, so
  // the check returns 1 without consuming an answer.
  EXPECT_EQ(doc.CheckExistingResults(CFilename("T1"), 3, report), 1);
  EXPECT_TRUE(report.texts().empty());

  Write("T1.RAI", "x");
  Write("T1.EKO", "x");
  Write("t1.stc", "x");  // another name on a case-sensitive file system
  report.queueAnswer(kv::MsgAnswer::No);
  doc.SetResultName(CFilename(Path("T1") + ".*"));
  // A recognisable starting value shows that the name is assigned only after the question has been
  // answered with yes.
  CFilename out("unchanged");
  EXPECT_EQ(doc.GetResultBaseName(out, 3, true, report), 0);
  EXPECT_EQ(out, "unchanged");
  // Two files exist, yet there is one request: the names are collected in candidate order and
  // shown together, one per line.
  ASSERT_EQ(report.requests().size(), 1u);
  const kv::MessageRequest q = report.requests()[0];
  EXPECT_EQ(q.text, "T1.RAI\nT1.EKO\n\n ...existieren bereits !! \n Überschreiben ?");
  EXPECT_EQ(q.caption, "Achtung");
  EXPECT_EQ(q.icon, kv::MsgIcon::Question);
  EXPECT_EQ(q.buttons, kv::MsgButtons::YesNo);

  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_EQ(doc.GetResultBaseName(out, 3, true, report), 1);
  EXPECT_EQ(out, "T1");
  EXPECT_TRUE(std::filesystem::exists(dir / "T1.RAI"));  // nothing is deleted
}

// Both checks run before any message is examined. This works because no row is refused by both, so
// each refusal leaves exactly one request; a row with two refusals would break the size
// assertions.
TEST_F(CountingDocTest, PlotCommandsRefuseUnsuitableMatrixTypes) {
  struct Case { int type; bool oneDim; bool threeDim; };
  for (const Case c : {Case{400, true, true}, Case{501, true, false}, Case{502, true, true},
                       Case{503, true, true}, Case{0, false, true}}) {
    CKolvarDoc doc;
    CInputfileinfo r;
    r.FileName = "T1.RAI";
    r.ResultType = c.type;
    doc.m_files = {r};
    // The report is shared by all rows, so without clearing it the requests of earlier rows would
    // be counted too.
    report.clear();
    EXPECT_EQ(CheckOneDimPlot(doc, report), c.oneDim) << c.type;
    EXPECT_EQ(CheckThreeDimPlot(doc, report), c.threeDim) << c.type;
    if (!c.oneDim) {
      ASSERT_EQ(report.requests().size(), 1u);
      EXPECT_EQ(report.requests()[0].text, "This is no Rainflow- or Time-at-level File!");
      EXPECT_EQ(report.requests()[0].caption, "ERROR");
    }
    if (!c.threeDim) {
      ASSERT_EQ(report.requests().size(), 1u);
      EXPECT_EQ(report.requests()[0].text,
                "T1.RAI\nSORRY!!\n 1.dim. Klassierungen können nicht grapfisch dargestellt werden!\n"
                " Verwenden Sie bitte die Textausgabefiles");
      EXPECT_EQ(report.requests()[0].caption, "INFORMATION");
      EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Error);
    }
  }
}

// ---- the counting-result project ------------------------------------------------------------

CInputfileinfo ResultRecord(const std::string& name, int channels, int type = 400, int classes = 16) {
  CInputfileinfo r;
  r.FileName = name;
  r.FormatCode = 10320;
  r.ResultType = type;
  r.FileKind = 2;
  r.ChannelCount = channels;
  r.ClassCount = classes;
  r.EndSample = r.SampleCount = 800;
  r.SampleRate = 100.0;
  return r;
}

TEST_F(CountingDocTest, ANewProjectTakesTheStatisticsAndDamageDefaultsOnly) {
  CProRaiDoc doc;
  // Noted before the profile is written, to compare with afterwards. The project must ignore the
  // class count of 32 and the counting value of 17, since its classes come from the result files.
  const int classCount = doc.m_classCount;
  const unsigned counting = doc.m_switches[2];
  kv::Profile& p = kv::Profile::user();
  p.writeInt("Standard", "Standard_Stat", 5);
  p.writeInt("Standard", "Standard_Damage", 164);
  p.writeInt("Standard", "Standard_Class_num", 32);
  p.writeInt("Standard", "Standard_Class", 17);
  p.writeString("Last_used", "Appendix", "Anlage 4");
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.m_switches[1], 5u);
  EXPECT_EQ(doc.m_damCalc.Flags, 164);
  EXPECT_EQ(doc.m_classCount, classCount);
  EXPECT_EQ(doc.m_switches[2], counting);
  EXPECT_EQ(doc.m_standardValues, 1);
  EXPECT_EQ(doc.m_appendixText, "Anlage 4");
  EXPECT_EQ(doc.m_objectText, "");

  // The argument is input and output at once: the project only strips the folder from the name it
  // is given and keeps the real extension.
  CFilename name("D:\\data\\run7.RAI");
  EXPECT_TRUE(doc.GetResultBaseName(name));
  EXPECT_EQ(name, "run7.RAI");
}

TEST_F(CountingDocTest, AdoptingAFileListRebuildsTheChannelRecordsFromTheFirstFile) {
  Write("A.RAI", CountingResultBytes(400, 16, kTwo));
  Write("B.RAI", CountingResultBytes(400, 16, kTwo));
  Write("C.RAI", CountingResultBytes(400, 8, {{-1.0, 1.0}, {-2.0, 2.0}, {-4.0, 4.0}}));
  CProRaiDoc doc;
  doc.OnNewDocument();
  doc.m_folder = CFilename(dir.path().string() + "/");
  // An empty list is refused, because the channel records are built from the first file.
  EXPECT_FALSE(doc.TakeFileList({}));
  ASSERT_TRUE(doc.TakeFileList({ResultRecord("A.RAI", 2), ResultRecord("B.RAI", 2)}));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.m_channelCount, 2);
  EXPECT_EQ(doc.m_channels, (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(doc.m_classCount, 16);
  ASSERT_EQ(doc.m_classInfos.size(), 2u);
  EXPECT_EQ(doc.m_classInfos[0].Upper, 150.0);
  EXPECT_EQ(doc.m_classInfos[0].Lower, -50.0);
  EXPECT_EQ(doc.m_classInfos[0].ClassWidth, 12.5);
  EXPECT_EQ(doc.m_damageParams.size(), 2u);
  // One entry more than there are channels, as in m_channels, so channel numbers can be used
  // directly as the index.
  EXPECT_EQ(doc.m_fullScale.size(), 3u);

  // Changing the project: the channel list holds channels, so it and the channel count stay,
  // and the records are made for that count, not added to the old ones.
  doc.m_damageParams[0].k = 7.0;
  // C.RAI has three channels, but the project keeps its two. The second record now carries the
  // limits of that file's second channel, -2 to 2, and with 8 classes its width is 4 / 8 = 0.5.
  ASSERT_TRUE(doc.TakeFileList({ResultRecord("C.RAI", 3, 400, 8)}));
  EXPECT_EQ(doc.m_channelCount, 2);
  EXPECT_EQ(doc.m_channels, (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(doc.m_classCount, 8);
  ASSERT_EQ(doc.m_classInfos.size(), 2u);
  EXPECT_EQ(doc.m_classInfos[1].Upper, 2.0);
  EXPECT_EQ(doc.m_classInfos[1].ClassWidth, 0.5);
  ASSERT_EQ(doc.m_damageParams.size(), 2u);
  // The 7.0 set above is gone and the default of 5.0 is back: adopting a list discards edited
  // damage parameters.
  EXPECT_EQ(doc.m_damageParams[0].k, 5.0);

  // A first file without classes: the class count stays 64, so the widths stay finite.
  Write("Z.RAI", CountingResultBytes(400, 0, kTwo));
  ASSERT_TRUE(doc.TakeFileList({ResultRecord("Z.RAI", 2, 400, 0)}));
  EXPECT_EQ(doc.m_classCount, 64);
  EXPECT_EQ(doc.m_classInfos[0].ClassWidth, 200.0 / 64);

  // A first file that does not open: the limits a file without header has, 64 classes.
  report.clear();
  CProRaiDoc other;
  other.m_folder = doc.m_folder;
  // The list is accepted even though its first file cannot be opened, so the failure shows only in
  // the message and in the substitute limits.
  ASSERT_TRUE(other.TakeFileList({ResultRecord("GONE.RAI", 2)}));
  EXPECT_EQ(other.m_classCount, 64);
  ASSERT_EQ(other.m_classInfos.size(), 2u);
  EXPECT_EQ(other.m_classInfos[0].Upper, 100.0);
  EXPECT_EQ(other.m_classInfos[0].Lower, -100.0);
  // TakeFileList is given no report, so its message can arrive here only through the scope
  // installed by the fixture.
  EXPECT_FALSE(report.texts().empty());
}

TEST_F(CountingDocTest, AProjectIsWrittenAndReadBackAsACountingResultProject) {
  Write("A.RAI", CountingResultBytes(400, 16, kTwo, 800));
  Write("B.RAI", CountingResultBytes(400, 16, kTwo, 1200));
  CInputfileinfo b = ResultRecord("B.RAI", 2);
  // Deliberately different from the 1200 samples in the file itself, so that reading the project
  // back shows which of the two wins.
  b.SampleCount = 1000;
  CProRaiDoc doc;
  doc.OnNewDocument();
  doc.m_folder = CFilename(dir.path().string() + "/");
  doc.m_objectText = "Lenker";
  ASSERT_TRUE(doc.TakeFileList({ResultRecord("A.RAI", 2), b}));
  const std::string path = Path("LENKER.PRC");
  ASSERT_TRUE(doc.OnSaveDocument(CFilename(path)));
  EXPECT_FALSE(doc.IsModified());
  const std::string bytes = kvtest::readBytes(path);
  ASSERT_GT(bytes.size(), 1u);
  // The first byte tells the project kinds apart. The cast is needed because char may be signed,
  // in which case 0xC1 would compare as a negative number.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xC1);
  EXPECT_EQ(bytes, WriteProjectBytes(doc, PROJECT_VERSION_RESULTS));
  EXPECT_TRUE(std::filesystem::exists(dir / "LENKER.txp"));

  CProRaiDoc back;
  ASSERT_TRUE(back.OnOpenDocument(CFilename(path), report));
  EXPECT_TRUE(back.LoadSucceeded());
  EXPECT_TRUE(report.texts().empty());
  EXPECT_EQ(back.m_title, "LENKER.PRC");
  EXPECT_EQ(back.m_objectText, "Lenker");
  ASSERT_EQ(back.GetFileList().size(), 2u);
  EXPECT_EQ(back.m_files[1].FileName, "B.RAI");
  EXPECT_EQ(back.m_files[1].SampleCount, 1200u);  // what the file says of itself
  EXPECT_EQ(back.m_files[1].ResultType, 400);
  EXPECT_EQ(back.m_classInfos.size(), 2u);
  EXPECT_EQ(back.m_classInfos[0].Upper, 150.0);
  EXPECT_EQ(back.m_classInfos[0].ClassCount, 16);
  // The source document still holds 1000 for this file, while the one read back took 1200 from the
  // file. They must agree here, or the byte comparison would fail on this field alone.
  doc.m_files[1].SampleCount = 1200;
  EXPECT_EQ(WriteProjectBytes(back, PROJECT_VERSION_RESULTS), WriteProjectBytes(doc, PROJECT_VERSION_RESULTS));

  // A result file that is gone stays in the project, marked and named.
  std::filesystem::remove(dir / "B.RAI");
  CProRaiDoc partial;
  // A missing result file does not make opening fail. Its record stays at index 1, so the
  // positions of the other files are kept, and IsFileMissing tells the two states apart.
  ASSERT_TRUE(partial.OnOpenDocument(CFilename(path), report));
  ASSERT_EQ(partial.m_files.size(), 2u);
  EXPECT_FALSE(partial.IsFileMissing(0));
  EXPECT_TRUE(partial.IsFileMissing(1));
  // The file's own open error comes first; the project names every missing file at the end.
  ASSERT_FALSE(report.texts().empty());
  EXPECT_EQ(report.requests().back().icon, kv::MsgIcon::Warning);
  EXPECT_NE(report.texts().back().find("\nB.RAI"), std::string::npos);
  EXPECT_EQ(CountingProjectSummaryLines(partial).back().substr(0, 6), "B.RAI ");
  EXPECT_NE(CountingProjectSummaryLines(partial).back().find("(fehlt)"), std::string::npos);
  report.clear();

  // A project without files is written and opens again.
  CProRaiDoc empty;
  empty.OnNewDocument();
  ASSERT_TRUE(empty.OnSaveDocument(CFilename(Path("LEER.PRC"))));
  CProRaiDoc emptyBack;
  EXPECT_TRUE(emptyBack.OnOpenDocument(CFilename(Path("LEER.PRC")), report));
  EXPECT_TRUE(emptyBack.m_files.empty());
  EXPECT_TRUE(CountingProjectSummaryLines(emptyBack).empty());
}

TEST_F(CountingDocTest, ACopyOfAProjectOwnsItsRecords) {
  Write("A.RAI", CountingResultBytes(400, 16, kTwo));
  // Held by pointer so that the source can be destroyed while the copy is still in use. The
  // changes to the copy first show that no record is shared; the reset then shows that none is
  // borrowed.
  auto doc = std::make_unique<CProRaiDoc>();
  doc->m_folder = CFilename(dir.path().string() + "/");
  ASSERT_TRUE(doc->TakeFileList({ResultRecord("A.RAI", 2)}));
  doc->m_plotChannels = {0, 2};
  CProRaiDoc copy(*doc);
  copy.m_classInfos[0].Upper = 1.0;
  copy.m_damageParams[0].k = 9.0;
  copy.m_files[0].FileName = "B.RAI";
  copy.m_plotChannels.push_back(1);
  EXPECT_EQ(doc->m_classInfos[0].Upper, 150.0);
  EXPECT_EQ(doc->m_damageParams[0].k, 5.0);
  EXPECT_EQ(doc->m_files[0].FileName, "A.RAI");
  EXPECT_EQ(doc->m_plotChannels, (std::vector<unsigned>{0, 2}));
  doc.reset();  // the copy outlives its source and still holds every record
  EXPECT_EQ(copy.m_classInfos.size(), 2u);
  EXPECT_EQ(copy.m_files[0].FileName, "B.RAI");
}

TEST_F(CountingDocTest, ATimeDataProjectIsNoCountingResultProject) {
  CKolvarDoc prj;
  const std::string path = Write("ZEIT.PRC", WriteProjectBytes(prj, PROJECT_VERSION_PRJ));
  // Confirms the premise: the file has the .PRC extension but begins with 0xA6 instead of 0xC1.
  // The refusal must therefore depend on the content, not on the name.
  ASSERT_EQ(static_cast<unsigned char>(kvtest::readBytes(path)[0]), 0xA6);
  CProRaiDoc doc;
  EXPECT_FALSE(doc.OnOpenDocument(CFilename(path), report));
  EXPECT_FALSE(doc.LoadSucceeded());
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, path + ": \n Dies ist kein Projektfile !!");
  EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
  EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Error);
}

TEST_F(CountingDocTest, TheProjectSummaryLaysItsTableOutForTheLastName) {
  CKolvarDoc doc;
  doc.m_folder = CFilename("/daten/");
  doc.m_title = "P.PRC";
  doc.m_objectText = "Achse";
  // Type 502 uses two channels per counting, so the six channels appear as 3 in the line for the
  // number of channels.
  CInputfileinfo r = ResultRecord("RUN01A.RAI", 6, 502, 32);
  r.StartSample = 1;
  r.EndSample = 800;
  r.SampleCount = 12345;
  doc.m_files = {r};
  doc.m_channels = {0, 1, 2, 3, 4, 5, 6};
  std::vector<std::string> lines = CountingProjectSummaryLines(doc);
  const std::string header = "Dateiname                               Startpkt       Endpkt       MaxEndpkt";
  const std::vector<std::string> want = {
      "Datei                : /daten/P.PRC",
      "Objekt               : Achse",
      "Anzahl der Kanaele   : 3",
      "Klassenanzahl        : 32",
      "Reportdatei          : Nein",
      "Dateien im Projekt: ",
      header,
      // name to 30, start to 46, end to 61, count to 77, blanks in pairs to 79.
      "RUN01A.RAI                    " "               1" "            800" "           12345" "  "};
  EXPECT_EQ(lines, want);

  // A 35-character last name: width 36, six blanks into the header at position 10.
  doc.m_files.push_back(ResultRecord(std::string(31, 'N') + ".RAI", 6));
  // The mismatch flag inserts a warning at index 5 and moves the table down by one. Together with
  // the second file row, the 8 lines of the first part become 10.
  doc.m_fullScaleMismatch = 1;
  lines = CountingProjectSummaryLines(doc);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[5], "Dateien im Projekt haben verschiedene KALIBRIERFAKTOREN!!!!!");
  // The header is widened by the same 36 - 30 = 6 blanks as the name column, which keeps its
  // titles above their numbers.
  EXPECT_EQ(lines[7], header.substr(0, 10) + std::string(6, ' ') + header.substr(10));
  EXPECT_EQ(lines[8].substr(0, 36), "RUN01A.RAI" + std::string(26, ' '));
  // The three number columns take 16 + 15 + 16 = 47 characters after the name.
  EXPECT_EQ(lines[8].size(), 36u + 47u + 2u);  // 83 < 84: one pair of blanks, to 85
}

}  // namespace
