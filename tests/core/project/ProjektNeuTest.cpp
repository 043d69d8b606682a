// The choice of a project's files: the filter shown first, adding, removing and moving names,
// the proposed project name, the overwrite question, and the records built from the files.
#include <gtest/gtest.h>

#include <filesystem>

#include "../documents/CountingResultBytes.h"
#include "FakeProbe.h"
#include "../documents/SyntheticLuran.h"
#include "core/project/ExplorerEntries.h"
#include "core/project/ProjektDoc.h"
#include "core/project/ProjektNeu.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Each test gets its own temporary folder, but the user profile outlives a single test.
// BuildProjectFromFiles writes ProjectExt there and GetFilter reads it, so the section is cleared
// first; without that the filter cases would depend on which test ran before.
struct ProjektNeuTest : ::testing::Test {
  void SetUp() override {
    kv::Profile::user().removeSection("Last_used");
    folder = dir.path().string();
  }
  // The probe answers from the entries a test has added, so most tests need no files on disk. A
  // name that was never added counts as a file that can't be read, not as one that can't be
  // listed. The probe has to be set before the first name is added, because the proposed project
  // name depends on the file's type.
  CProjektNeu Make(const CFilename& initial = {}) {
    CProjektNeu p(initial, CFilename(folder));
    p.SetFileProbe(probe.probe());
    return p;
  }
  kvtest::TempDir dir;
  std::string folder;
  doctest::FakeProbe probe;
  kv::ScriptedUserReport report;
};

}  // namespace

TEST_F(ProjektNeuTest, FilterShowsThePairOfTheInitialNameFirst) {
  // These texts are upper case, while the list as written has "Luran-Datei". When an extension
  // selects a pair, the whole list comes back in upper case, even for A.RMS, whose pair already
  // stands first. The chosen pair is moved, not copied; only an extension the list doesn't know
  // gets an extra UNKNOWN pair in front.
  const std::string all =
      "LURAN-DATEI (*.RMS)|*.RMS|RPC-DATEI (*.TIM)|*.TIM|RPC-RESPONSE (*.RSP)|*.RSP|"
      "RPC-DRIVE (*.DRV)|*.DRV|PRC-DRIVE (*.WDR)|*.WDR|RPC-DESIRED (*.DES)|*.DES|"
      "PK/DIADAGO-DATEN  (*.DAT)|*.DAT|NCODE-DATEI(*.DAC)|*.DAC|ALLE DATEIEN (*.*)|*.*|";
  struct Case {
    const char* initial;
    const char* lastUsed;
    std::string expected;
  } cases[] = {
      {"X.ABC", "", "UNKNOWN (*.ABC)|*.ABC|" + all},
      {"run.rsp", "", "RPC-RESPONSE (*.RSP)|*.RSP|LURAN-DATEI (*.RMS)|*.RMS|RPC-DATEI (*.TIM)|*.TIM|"
                      "RPC-DRIVE (*.DRV)|*.DRV|PRC-DRIVE (*.WDR)|*.WDR|RPC-DESIRED (*.DES)|*.DES|"
                      "PK/DIADAGO-DATEN  (*.DAT)|*.DAT|NCODE-DATEI(*.DAC)|*.DAC|ALLE DATEIEN (*.*)|*.*|"},
      {"A.RMS", "", all},
      // No extension: the extension used last chooses, when the filter knows it.
      {"", "*.DAC", "NCODE-DATEI(*.DAC)|*.DAC|LURAN-DATEI (*.RMS)|*.RMS|RPC-DATEI (*.TIM)|*.TIM|"
                    "RPC-RESPONSE (*.RSP)|*.RSP|RPC-DRIVE (*.DRV)|*.DRV|PRC-DRIVE (*.WDR)|*.WDR|"
                    "RPC-DESIRED (*.DES)|*.DES|PK/DIADAGO-DATEN  (*.DAT)|*.DAT|ALLE DATEIEN (*.*)|*.*|"},
  };
  for (const Case& c : cases) {
    // Written for every case, also when empty, so that the "*.DAC" of one case can't choose the
    // pair of another.
    kv::Profile::user().writeString("Last_used", "ProjectExt", c.lastUsed);
    EXPECT_EQ(Make(c.initial).GetFilter(), c.expected) << c.initial;
  }
  // Without an extension and without a last one, the list stays as written.
  kv::Profile::user().removeSection("Last_used");
  // 19 is the length of "Luran-Datei (*.RMS)". The mixed case shows that the list was not
  // rearranged.
  EXPECT_EQ(Make("NAME").GetFilter().substr(0, 19), "Luran-Datei (*.RMS)");
}

TEST_F(ProjektNeuTest, AddingRefusesShortAndListedNamesAndProposesTheProjectName) {
  // After the name come format code, channel count and sample count, then for counting results the
  // class count and the result type. Later tests read the same values back from the records.
  probe.add("RAIN_1.RAI", 10320, 2, 1, 64, 400);
  probe.add("FAHRT.RMS", 100, 2, 100);
  CProjektNeu p = Make();
  // Names are checked one by one against the growing list, so the second RAIN_1.RAI is refused
  // although both arrive in the same call. ABCD is taken although the probe doesn't know it:
  // adding looks at length and duplicates, not at whether the file can be read. The index -1
  // stands for no selection and appends.
  const auto taken = p.AddToProject({"ABC", "RAIN_1.RAI", "ABCD", "RAIN_1.RAI"}, -1, report);
  EXPECT_EQ(taken, (std::vector<std::string>{"RAIN_1.RAI", "ABCD"}));
  EXPECT_EQ(p.ProjectList(), taken);
  ASSERT_EQ(report.texts().size(), 2u);
  EXPECT_EQ(report.texts()[0], "ABC:\nFalscher Dateiname (mind. 4 Zeichen) !");
  EXPECT_EQ(report.texts()[1], "RAIN_1.RAI: \n Diese Datei befindet sich bereits in der Projektdatei");
  EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
  EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Error);
  // A counting result as first file: a counting-result project named after it.
  EXPECT_EQ(p.GetProjectExtension(), ".PRC");
  // Still the type of the first entry. Had ABCD been probed for it, the unknown file would have
  // left 0 here.
  EXPECT_EQ(p.m_lastFileType, 10320);
  // The proposed name is the first four characters of the first file plus the project extension:
  // RAIN_1.RAI gives RAIN, and .PRC follows from type 10320.
  EXPECT_EQ(p.GetProjectPath(), "RAIN.PRC");
  EXPECT_EQ(p.GetProjectFilePath(), folder + "/RAIN.PRC");
  // All input files must stand in one folder, so the folder is fixed as soon as one name is
  // listed.
  EXPECT_FALSE(p.FolderChangeAllowed());

  // Inserted after the one selected entry, in order.
  p.AddToProject({"FAHRT.RMS", "ZWEI.RMS"}, 0, report);
  EXPECT_EQ(p.ProjectList(),
            (std::vector<std::string>{"RAIN_1.RAI", "FAHRT.RMS", "ZWEI.RMS", "ABCD"}));

  // Removing every entry of a new project forgets its name and frees the folder again.
  EXPECT_EQ(p.RemoveFromProject({3, 0}), (std::vector<std::string>{"RAIN_1.RAI", "ABCD"}));
  EXPECT_EQ(p.GetProjectPath(), "RAIN.PRC");  // not proposed anew until something is added
  // Two entries are left. If position 0 were removed first and position 1 then looked up in the
  // shortened list, ZWEI.RMS would stay behind.
  p.RemoveFromProject({0, 1});
  EXPECT_TRUE(p.ProjectList().empty());
  EXPECT_EQ(p.GetProjectPath(), "");
  EXPECT_TRUE(p.FolderChangeAllowed());
}

TEST_F(ProjektNeuTest, MovingNeedsExactlyOneSelectedEntryThatCanMove) {
  CProjektNeu p = Make();
  p.AddToProject({"AAAA.RMS", "BBBB.RMS", "CCCC.RMS"}, -1, report);
  report.clear();
  // The result is the entry's new position, so a caller can keep it selected: BBBB or CCCC,
  // whichever is moved, ends at 1 here and in the next move.
  EXPECT_EQ(p.MoveEntry({2}, -1, report), 1);
  EXPECT_EQ(p.ProjectList(), (std::vector<std::string>{"AAAA.RMS", "CCCC.RMS", "BBBB.RMS"}));
  EXPECT_EQ(p.MoveEntry({0}, +1, report), 1);
  EXPECT_EQ(p.ProjectList(), (std::vector<std::string>{"CCCC.RMS", "AAAA.RMS", "BBBB.RMS"}));
  EXPECT_TRUE(report.texts().empty());
  // Three different refusals share one message and the result -1: two entries selected, the top
  // entry moved up, and nothing selected. None of them may alter the list.
  EXPECT_EQ(p.MoveEntry({0, 1}, +1, report), -1);
  EXPECT_EQ(p.MoveEntry({0}, -1, report), -1);
  EXPECT_EQ(p.MoveEntry({}, -1, report), -1);
  EXPECT_EQ(report.texts(), std::vector<std::string>(3, "Es kann nur eine Datei ausgewählt werden"));
  EXPECT_EQ(p.ProjectList(), (std::vector<std::string>{"CCCC.RMS", "AAAA.RMS", "BBBB.RMS"}));
}

TEST_F(ProjektNeuTest, ProjectNameFieldGetsTheProjectExtension) {
  CProjektNeu p = Make();
  EXPECT_EQ(p.ProjectNameEdited("TEST"), "TEST.PRJ");
  EXPECT_EQ(p.ProjectNameEdited("TEST.PRJ"), "TEST.PRJ");
  // A foreign extension is replaced, not extended to TEST.XYZ.PRJ. The corrected name is both
  // returned for the field and kept as the project's name.
  EXPECT_EQ(p.ProjectNameEdited("TEST.XYZ"), "TEST.PRJ");
  EXPECT_EQ(p.GetProjectPath(), "TEST.PRJ");
}

TEST_F(ProjektNeuTest, OkAsksOnceBeforeOverwritingAnExistingProject) {
  // The name has to equal the one proposed for FAHRT1.RMS, its first four characters plus .PRJ, so
  // that the overwrite question arises without any edit of the name.
  kvtest::writeBytes(dir / "FAHR.PRJ", "x");
  CProjektNeu p = Make();
  p.AddToProject({"FAHRT1.RMS"}, -1, report);
  // A folder typed into the file-name field is refused while files are listed.
  EXPECT_FALSE(p.ConfirmOK("/tmp/other", "FAHR.PRJ", report));
  EXPECT_EQ(report.texts().back(),
            "Kein Verzeichnis- oder Laufwerkwechsel mehr möglich !!\n\nAlle Eingabedateien "
            "müssen in EINEM Verzeichnis stehen !");
  report.clear();
  // Answers are queued ahead of the call that asks for them. Only a Yes is remembered; after the
  // No the same name is asked about again, which makes the two texts counted below.
  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_FALSE(p.ConfirmOK("", "FAHR.PRJ", report));
  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_TRUE(p.ConfirmOK("", "FAHR.PRJ", report));
  ASSERT_EQ(report.texts().size(), 2u);
  EXPECT_EQ(report.texts()[0], "FAHR.PRJ:\nDiese Projektdatei existiert bereits ! \n Überschreiben ?");
  EXPECT_EQ(report.requests()[0].buttons, kv::MsgButtons::YesNoCancel);
  EXPECT_EQ(report.requests()[0].caption, "Achtung");
  // Confirmed once: no second question until the name changes.
  EXPECT_TRUE(p.ConfirmOK("", "FAHR.PRJ", report));
  EXPECT_EQ(report.texts().size(), 2u);
  kvtest::writeBytes(dir / "NEU.PRJ", "x");
  // Editing the name drops the earlier confirmation. NEU becomes NEU.PRJ, which exists, so the
  // question returns, and Cancel keeps the dialog open just as No does.
  p.ProjectNameEdited("NEU");
  report.queueAnswer(kv::MsgAnswer::Cancel);
  EXPECT_FALSE(p.ConfirmOK("", "NEU.PRJ", report));
  EXPECT_EQ(report.texts().size(), 3u);

  // With nothing listed, a path in the file field asks for a file first.
  CProjektNeu empty = Make();
  EXPECT_FALSE(empty.ConfirmOK("sub/x", "", report));
  EXPECT_EQ(report.texts().back(), "Es muss mindestens eine Datei auswäht werden!");
}

TEST_F(ProjektNeuTest, BuildsRecordsOfTheFilesThatMatchTheFirst) {
  // The first file that can be read sets what the others must match: two channels, no classes,
  // time data.
  probe.add("FAHRT1.RMS", 100, 2, 1000);
  probe.add("DREI.RMS", 100, 3, 1000);
  // This file fails two checks, 64 classes against none and a counting result against time data.
  // Both are reported, so checking doesn't stop at the first mismatch.
  probe.add("RAIN.RAI", 10320, 2, 1, 64, 400);
  // Type 300 is accepted beside type 100, so files must agree in kind, not in format code. The
  // count of 2000 for the whole file gives way to the largest entry per channel, 2500.
  probe.add("FAHRT2.RSP", 300, 2, 2000).channelSampleCounts = {0, 1500, 2500};
  CProjektNeu p = Make();
  for (const char* n : {"FAHRT1.RMS", "DREI.RMS", "FEHLT.RMS", "RAIN.RAI", "FAHRT2.RSP"}) p.AddFile(n);
  p.m_objectText = "Fahrzeug";
  const auto records = p.BuildProjectFromFiles(report);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 2u);
  const CInputfileinfo& a = (*records)[0];
  EXPECT_EQ(a.FileName, "FAHRT1.RMS");
  EXPECT_EQ(a.Directory, folder + "/");
  EXPECT_EQ(a.FormatCode, 100);
  EXPECT_EQ(a.FileKind, 1);
  EXPECT_EQ(a.StartSample, 1u);
  EXPECT_EQ(a.EndSample, 1000u);
  EXPECT_EQ(a.ChannelCount, 2);
  EXPECT_EQ(a.SampleRate, 50.0);
  const CInputfileinfo& b = (*records)[1];
  EXPECT_EQ(b.FileName, "FAHRT2.RSP");
  EXPECT_EQ(b.EndSample, 2500u);  // the largest channel's count
  EXPECT_EQ(b.SampleCount, 2500u);
  // After a build this is the type of the last file accepted, and the remembered extension "*.RSP"
  // comes from that file too. The project name still follows the first file.
  EXPECT_EQ(p.m_lastFileType, 300);
  // The missing file is skipped silently; the two that differ are named.
  EXPECT_EQ(report.texts(),
            (std::vector<std::string>{"DREI.RMS\nDiese Datei hat eine falsche Kanalanzahl !!",
                                      "RAIN.RAI\nDiese Datei hat eine falsche Klassenanzahl !!",
                                      "RAIN.RAI\nDiese Datei ist nicht vom gleichem Typ!!"}));
  EXPECT_EQ(report.requests()[0].caption, "Achtung");
  // Named after the first file; its listing beside it; the last extension remembered.
  EXPECT_EQ(p.GetProjectPath(), "FAHR.PRJ");
  std::vector<std::string> listing;
  ASSERT_TRUE(kv::readTextLines(dir / "FAHR.txp", listing));
  ASSERT_GE(listing.size(), 3u);
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "ProjectExt", ""), "*.RSP");
  // The chosen names are used up.
  const auto again = p.BuildProjectFromFiles(report);
  // The result holds a value, but an empty one, because the project has had its name since the
  // first build. Only a project with neither files nor a name yields no value at all, as the last
  // check shows.
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(again->empty());
  // Nothing chosen and no name: nothing to build.
  CProjektNeu none = Make();
  EXPECT_FALSE(none.BuildProjectFromFiles(report).has_value());
}

TEST_F(ProjektNeuTest, CountingResultsGetTheCountingFlagAndKeepTheirExtensionOutOfTheProfile) {
  probe.add("T1_RAI.RAI", 10320, 2, 1, 32, 400);
  probe.add("T2_RAI.RAI", 10320, 2, 1, 32, 400);
  // Set beforehand so that the check after the build can tell "left alone" from "never written".
  kv::Profile::user().writeString("Last_used", "ProjectExt", "*.RMS");
  CProjektNeu p = Make();
  p.AddToProject({"T1_RAI.RAI", "T2_RAI.RAI"}, -1, report);
  ASSERT_TRUE(p.ConfirmOK("", "", report));
  const auto records = p.BuildProjectFromFiles(report);
  ASSERT_TRUE(records && records->size() == 2u);
  EXPECT_EQ((*records)[0].FileKind, 2);
  EXPECT_EQ((*records)[1].ClassCount, 32);
  EXPECT_EQ((*records)[1].ResultType, 400);
  EXPECT_EQ(p.GetProjectFilePath(), folder + "/T1_R.PRC");
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "ProjectExt", ""), "*.RMS");
  EXPECT_EQ(ProjectKindForFileType(p.m_lastFileType), ProjectKind::CountingResults);
  EXPECT_EQ(ProjectKindForFileType(10330), ProjectKind::Frequency);
  EXPECT_EQ(ProjectKindForFileType(700), ProjectKind::TimeData);
  // 400 serves as a result type in the probe entries above. Taken as a file type it belongs to no
  // kind of project, and callers must expect an empty result.
  EXPECT_FALSE(ProjectKindForFileType(400).has_value());
}

TEST_F(ProjektNeuTest, ChangingAProjectKeepsWhatItsRecordsSaid) {
  probe.add("A.RMS", 100, 2, 800);
  probe.add("NEU1.RMS", 100, 2, 900);
  probe.add("VIER.RMS", 100, 4, 900);
  std::vector<CInputfileinfo> given(2);
  given[0].FileName = "A.RMS";
  given[0].StartSample = 11;
  given[0].EndSample = 700;
  given[0].Description = "Abschnitt";
  given[0].FileKind = 5;
  given[0].Factor = 2.5;
  given[0].Distance = 12.0;
  given[0].ClassCount = 0;
  // This record is removed below and its file is unknown to the probe, yet its FileKind 3 is what
  // the newly added NEU1.RMS receives: the flags come from the last record given, not from the
  // last one left.
  given[1].FileName = "WEG.RMS";
  given[1].FileKind = 3;
  given[1].ClassCount = 0;
  CProjektNeu p = Make();
  p.SetProjectPath(CFilename(folder + "/ALT.PRJ"));
  p.SetFileList(&given);
  p.m_expectedChannels = 2;
  EXPECT_TRUE(p.IsChangingProject());
  EXPECT_EQ(p.GetProjectPath(), "ALT.PRJ");
  EXPECT_EQ(p.GetProjectDirectory(), folder);
  // Fills the visible list from the records given, so it has to follow SetFileList. WEG.RMS is
  // listed without being readable.
  p.InitProjectList();
  EXPECT_EQ(p.ProjectList(), (std::vector<std::string>{"A.RMS", "WEG.RMS"}));
  p.RemoveFromProject({1});
  p.AddToProject({"NEU1.RMS", "VIER.RMS"}, -1, report);
  EXPECT_EQ(p.GetProjectPath(), "ALT.PRJ");  // a changed project keeps its name
  // The file of four channels is named before the project changes; the dialog stays open, and
  // once the person has taken it out again OK closes it.
  EXPECT_FALSE(p.ConfirmOK("", "ALT.PRJ", report));
  EXPECT_EQ(report.texts(),
            std::vector<std::string>{"VIER.RMS\nDiese Datei hat eine falsche Kanalanzahl !!"});
  report.clear();
  // The list is now A.RMS, NEU1.RMS, VIER.RMS, so position 2 is the file that was refused.
  p.RemoveFromProject({2});
  ASSERT_TRUE(p.ConfirmOK("", "ALT.PRJ", report));
  const auto records = p.BuildProjectFromFiles(report);
  ASSERT_TRUE(records && records->size() == 2u);
  const CInputfileinfo& a = (*records)[0];
  // The stored range 11 to 700 survives because it still fits the recording, while SampleCount
  // follows the file as found, 800.
  EXPECT_EQ(a.StartSample, 11u);
  EXPECT_EQ(a.EndSample, 700u);
  EXPECT_EQ(a.SampleCount, 800u);
  EXPECT_EQ(a.Description, "Abschnitt");
  EXPECT_EQ(a.FileKind, 5);
  EXPECT_EQ(a.Factor, 2.5);
  EXPECT_EQ(a.Distance, 12.0);
  EXPECT_EQ((*records)[1].FileName, "NEU1.RMS");
  EXPECT_EQ((*records)[1].FileKind, 3);  // the flags of the project's last record
  EXPECT_TRUE(report.texts().empty()) << testing::PrintToString(report.texts());
  EXPECT_EQ(given.size(), 2u);  // the document's own list is not touched
}

// The class count a changed project keeps: a time history's record may carry the placeholder
// older project files stored (64) and keeps nothing; a counting result keeps its own.
TEST_F(ProjektNeuTest, ChangingKeepsTheClassCountOnlyOfCountingResults) {
  probe.add("NEU.RMS", 100, 2, 900);
  probe.add("R16.RAI", 10320, 2, 1, 16, 400);
  probe.add("R64.RAI", 10320, 2, 1, 64, 400);
  struct Case {
    int givenFormat;
    int givenResultType;
    const char* added;
    bool taken;
  } cases[] = {
      {100, 0, "NEU.RMS", true},
      {10320, 400, "R64.RAI", true},
      {10320, 400, "R16.RAI", false},
  };
  for (const Case& c : cases) {
    std::vector<CInputfileinfo> given(1);
    given[0].FileName = "ALT.DAT";  // not probed: only its record sets the expectations
    given[0].FormatCode = static_cast<std::int16_t>(c.givenFormat);
    given[0].ResultType = c.givenResultType;
    given[0].ClassCount = 64;
    given[0].FileKind = 1;
    CProjektNeu p = Make();
    p.SetProjectPath(CFilename(folder + "/ALT.PRJ"));
    p.SetFileList(&given);
    p.m_expectedChannels = 2;
    // Takes the old name off the list but leaves its record, which goes on setting the expected
    // class count. With format 100 the stored 64 is ignored and NEU.RMS passes; with 10320 it
    // counts, so R64.RAI passes and R16.RAI is refused.
    p.RemoveFileName(CFilename("ALT.DAT"));
    p.AddFile(CFilename(c.added));
    report.clear();
    const auto records = p.BuildProjectFromFiles(report);
    ASSERT_TRUE(records) << c.added;
    // A refused file still gives a result that holds a value, only without records, since the
    // project has a name.
    EXPECT_EQ(records->size(), c.taken ? 1u : 0u) << c.added;
    EXPECT_EQ(report.texts().empty(), c.taken) << c.added;
    if (!c.taken) {
      EXPECT_EQ(report.texts()[0], std::string(c.added) + "\nDiese Datei hat eine falsche Klassenanzahl !!");
    }
  }
}

// The shipped example project, in the older layout, changed as the explorer changes it: a file
// removed and added again, each change saved and read back with the other records intact and
// the project's settings as they were: the S-N curves, the classes, the channel choice.
TEST(ProjektNeuExample, TheExampleProjectCanBeChangedAndReadBack) {
  kvtest::TempDir dir;
  // The test works on a copy, because each membership change rewrites the project file.
  for (const auto& e : std::filesystem::directory_iterator(KOLVAR_EXAMPLES "/test-drive"))
    std::filesystem::copy_file(e.path(), dir.path() / e.path().filename());
  const std::string project = (dir.path() / "FAHRT.PRJ").string();
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  CProjektDoc shipped;
  ASSERT_TRUE(shipped.OnOpenDocument(CFilename(project), report));
  // Opens a new document on every call, so the comparison is with what was saved and not with
  // anything held in memory. The reference was read before the first change.
  auto readBack = [&] {
    CProjektDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(CFilename(project), report));
    EXPECT_EQ(doc.m_classCount, shipped.m_classCount);
    EXPECT_EQ(doc.m_channels, shipped.m_channels);
    EXPECT_EQ(doc.m_damCalc.Flags, shipped.m_damCalc.Flags);
    EXPECT_EQ(doc.m_damageParams.size(), shipped.m_damageParams.size());
    // The size check above doesn't end the lambda when it fails, so the loop is bounded by both
    // lists to keep its reads inside each of them.
    for (std::size_t c = 0; c < doc.m_damageParams.size() && c < shipped.m_damageParams.size(); ++c) {
      EXPECT_EQ(doc.m_damageParams[c].ELim, shipped.m_damageParams[c].ELim) << c;
      EXPECT_EQ(doc.m_damageParams[c].k, shipped.m_damageParams[c].k) << c;
    }
    for (std::size_t c = 0; c < doc.m_classInfos.size() && c < shipped.m_classInfos.size(); ++c) {
      EXPECT_EQ(doc.m_classInfos[c].Upper, shipped.m_classInfos[c].Upper) << c;
      EXPECT_EQ(doc.m_classInfos[c].Lower, shipped.m_classInfos[c].Lower) << c;
    }
    std::vector<std::string> names;
    for (const CInputfileinfo& f : doc.GetFileList()) {
      names.push_back(f.GetFilename());
      // Holds for FAHRT2.RMS after its return as well, although its own record was dropped when it
      // was removed.
      EXPECT_EQ(f.FileKind, 7) << f.GetFilename();  // the analyses chosen stay chosen
      if (f.GetFilename() == "FAHRT1.RMS") {
        EXPECT_EQ(f.Description, "Runde 1");
      } else if (f.GetFilename() == "FAHRT3.RMS") {
        EXPECT_EQ(f.Description, "Runde 3");
      }
    }
    EXPECT_EQ(doc.m_objectText, "Versuchsfahrzeug, Vorderachse");
    return names;
  };

  // The last flag chooses the direction: false takes the file out, true puts it in. A file put
  // back goes to the end, hence the order 1, 3, 2 afterwards.
  ASSERT_TRUE(ChangeProjectMembership(project, "FAHRT2.RMS", false, false, report));
  EXPECT_EQ(readBack(), (std::vector<std::string>{"FAHRT1.RMS", "FAHRT3.RMS"}));
  ASSERT_TRUE(ChangeProjectMembership(project, "FAHRT2.RMS", false, true, report));
  EXPECT_EQ(readBack(), (std::vector<std::string>{"FAHRT1.RMS", "FAHRT3.RMS", "FAHRT2.RMS"}));
  for (const std::string& t : report.texts())
    EXPECT_EQ(t.find("Klassenanzahl"), std::string::npos) << t;
}

TEST_F(ProjektNeuTest, ExtensionOfARealRecording) {
  // k counts from 0, so the 50 samples rise from 0 to 4.9.
  ASSERT_TRUE(doctest::WriteLuran(dir / "REAL.RMS", 2, 50, 100.0, 10.0,
                                  [](int, std::uint64_t k) { return 0.1 * static_cast<double>(k); }));
  // Built without Make, so no fake probe is set and the types are read from the files themselves.
  CProjektNeu p{CFilename(), CFilename(folder)};
  kv::ScopedUserReport scoped(report);
  EXPECT_EQ(p.ProjectExtensionForFile("REAL.RMS"), ".PRJ");
  EXPECT_EQ(p.m_lastFileType, 100);
  // A file that can't be read resets the type to 0 and doesn't leave the 100 of the file before.
  p.ProjectExtensionForFile("NOTHERE.RMS");
  EXPECT_EQ(p.m_lastFileType, 0);
  p.AddFile("REAL.RMS");
  const auto records = p.BuildProjectFromFiles(report);
  ASSERT_TRUE(records && records->size() == 1u);
  EXPECT_EQ((*records)[0].ChannelCount, 2);
  EXPECT_EQ((*records)[0].EndSample, 50u);
  EXPECT_EQ((*records)[0].ResultType, 0);
  // A counting-result file written byte by byte leads to a counting-result project.
  doctest::WriteFileBytes(dir / "T1_RAI.RAI", doctest::CountingResultBytes(400, 16, {{}, {}}));
  EXPECT_EQ(p.ProjectExtensionForFile("T1_RAI.RAI"), ".PRC");
  EXPECT_EQ(p.m_lastFileType, 10320);
  p.AddFile("T1_RAI.RAI");
  // Clears the name taken from REAL.RMS; a name already set would be kept and T1_R.PRC never
  // proposed. The earlier build leaves no expectations either: 16 classes are accepted after a
  // recording that had none.
  p.SetProjectName("");
  const auto counting = p.BuildProjectFromFiles(report);
  ASSERT_TRUE(counting && counting->size() == 1u);
  EXPECT_EQ((*counting)[0].ResultType, 400);
  EXPECT_EQ((*counting)[0].ClassCount, 16);
  EXPECT_EQ((*counting)[0].FileKind, 2);
  EXPECT_EQ(p.GetProjectPath(), "T1_R.PRC");
}

TEST(ProjektNeuFolderText, LongFoldersShowTheirEnds) {
  EXPECT_EQ(ShortenedFolderText("C:\\DATEN\\P1"), "C:\\DATEN\\P1");
  // The first and last folders stay and what lies between becomes "...". The path's own kind of
  // separator is used and also closes the shortened text, whereas a text returned unshortened gets
  // none added.
  EXPECT_EQ(ShortenedFolderText("C:\\Messungen\\2024\\Lauf3"), "C:\\Messungen\\...\\Lauf3\\");
  EXPECT_EQ(ShortenedFolderText("/home/user/data/proj"), "/home/.../proj/");
  // With only two folders there is nothing in the middle to leave out.
  EXPECT_EQ(ShortenedFolderText("/verylongname/x"), "/verylongname/x");
}
