// Preparing a monitored test: the rig's procedure file as a table of lines, the new project
// over placeholders in a real folder (a rig file of the same name, names that would leave the
// folder, no channel count), the texts and rules of the settings, storing with its check, the
// pass duration from the files, and the reference passes with their question, deletions,
// results and what the monitor holds afterwards.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/project/ProjektDoc.h"
#include "core/flextest/FlexFixture.h"
#include "core/flextest/FlexMonitor.h"
#include "core/flextest/FlexPreparation.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace flex;
namespace fs = std::filesystem;

// Each row is parsed once and compared in four fields. Names keep the order of the lines, so
// drive02.RSP stays ahead of drive01.RSP. A path is cut down to its last component, but whatever
// follows the extension stays, as in "drive03.RSP   12.5 s". When the count line occurs twice, the
// later one wins: 4, then 16, gives 16.
TEST(Procedure, LinesAsATable) {
  const struct {
    const char* text;
    std::vector<std::string> names, refused;
    int channels;
    // Kept apart from the count, which is 0 when no count line was seen.
    bool found;
  } cases[] = {
      {"C:\\rig\\drive02.RSP\r\nC:\\rig\\drive01.RSP\r\nNumber of Channels          4\r\n",
       {"drive02.RSP", "drive01.RSP"}, {}, 4, true},
      {"drive03.RSP   12.5 s\n", {"drive03.RSP   12.5 s"}, {}, 0, false},
      {"x.rsp\nNumber of Channels: 12\n", {}, {}, 0, true},  // lower case names no file
      {"Number of Channels          4\nNumber of Channels         16\n", {}, {}, 16, true},
      {"Number of Channels          8", {}, {}, 8, true},  // last line without its line end
      // Names never leave the chosen folder.
      {"..\\..\\up.RSP\n../x.RSP\n/etc/abs.RSP\n", {"up.RSP", "x.RSP", "abs.RSP"}, {}, 0, false},
      {"C:\\rig.RSP\\\nC:\\a.RSP\\..\n", {}, {"C:\\rig.RSP\\", "C:\\a.RSP\\.."}, 0, false},
      // A folder called ".RSP" names no rig file.
      {"C:\\runs.RSP\\notes\n", {}, {"C:\\runs.RSP\\notes"}, 0, false},
      {"", {}, {}, 0, false},
  };
  for (const auto& c : cases) {
    const ProcedureFile p = ParseProcedure(c.text);
    EXPECT_EQ(p.names, c.names) << c.text;
    EXPECT_EQ(p.refused, c.refused) << c.text;
    EXPECT_EQ(p.channels, c.channels) << c.text;
    EXPECT_EQ(p.channelsFound, c.found) << c.text;
  }
}

// The project folder lies one level below the temporary directory, so a name such as
// "../outside.RSP" would land in dir, where a test can look for it.
class NewProject : public ::testing::Test {
 protected:
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  std::string folder() const { return (dir / "rig").string(); }
  void SetUp() override { fs::create_directories(dir / "rig"); }
};

TEST_F(NewProject, PlaceholdersAndTheProjectInTheFolder) {
  // The returned path is the folder, a slash, the project name and ".PRJ". The project is opened
  // through it below, hence the ASSERT on it.
  const std::string path = BuildFlexProject(folder(), "Lauf1", {"A.RSP", "B.RSP"}, 3, report);
  ASSERT_EQ(path, folder() + "/Lauf1.PRJ");
  for (const char* n : {"A.RSP", "B.RSP"}) {
    std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(folder() + "/" + n), 0));
    ASSERT_TRUE(in) << n;
    // The channel count is the one passed in, and each placeholder is a readable file of 1024
    // samples.
    EXPECT_EQ(in->GetChannelCount(), 3);
    EXPECT_EQ(in->GetSampleCount(-1), 1024u);
    in->Close();
  }
  CProjektDoc p;
  ASSERT_TRUE(p.OnOpenDocument(CFilename(path), report));
  ASSERT_EQ(p.m_files.size(), 2u);
  // The project records the bare name without its folder.
  EXPECT_EQ(std::string(p.m_files[0].FileName), "A.RSP");
  // Neither name existed beforehand, so there was nothing to ask, and reopening the project
  // reported nothing either.
  EXPECT_TRUE(report.texts().empty());
}

TEST_F(NewProject, ARigFileOfTheSameNameIsReplacedOnlyAfterYes) {
  // Only B.RSP exists beforehand, so a list of two names must lead to exactly one question, and
  // that question names the file. After No the bytes are unchanged; after Yes they are not.
  kvtest::writeBytes(dir / "rig" / "B.RSP", "the rig's own data");
  // The scripted answer has to be queued before the call that asks.
  report.queueAnswer(kv::MsgAnswer::No);
  BuildFlexProject(folder(), "P", {"A.RSP", "B.RSP"}, 2, report);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find("B.RSP"), std::string::npos);
  EXPECT_EQ(kvtest::readBytes(dir / "rig" / "B.RSP"), "the rig's own data");
  report.clear();
  report.queueAnswer(kv::MsgAnswer::Yes);
  BuildFlexProject(folder(), "P", {"B.RSP"}, 2, report);
  EXPECT_NE(kvtest::readBytes(dir / "rig" / "B.RSP"), "the rig's own data");
}

TEST_F(NewProject, NothingOutsideTheFolderAndNothingWithoutAChannelCount) {
  // Seen from dir/rig, the first name resolves to dir/outside.RSP. A refused name does not end the
  // build: ok.RSP from the same list is still written.
  BuildFlexProject(folder(), "P", {"../outside.RSP", "/tmp/abs.RSP", "ok.RSP"}, 1, report);
  EXPECT_FALSE(fs::exists(dir / "outside.RSP"));
  EXPECT_TRUE(fs::exists(dir / "rig" / "ok.RSP"));
  report.clear();
  // A channel count of 0 is turned down before anything is written: the result is an empty path,
  // there is one message, and neither the placeholder nor the project file appears.
  EXPECT_EQ(BuildFlexProject(folder(), "Q", {"C.RSP"}, 0, report), "");
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find("Number of Channels"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "rig" / "C.RSP"));
  EXPECT_FALSE(fs::exists(dir / "rig" / "Q.PRJ"));
}

// An entry counts only with its line feed, so a lone path without one gives 0 and is shown in
// full. With the line feed it counts as 1 and only the file name is shown, for both kinds of
// slash. A single line feed is an empty list and counts 0, not 1.
TEST(Settings, TextsAsTables) {
  const struct {
    const char* list;
    int count;
    const char* shown;
  } refs[] = {{"", 0, ""},
              {"\n", 0, "< 0 Referenzdateien ausgewählt>"},
              {"D:\\rig\\drive01.RSP\n", 1, "drive01.RSP"},
              {"/data/ref/drive01.RSP\n", 1, "drive01.RSP"},
              {"a\nb\nc\n", 3, "<3 Referenzdateien ausgewählt>"},
              {"D:\\rig\\x.RSP", 0, "D:\\rig\\x.RSP"}};
  for (const auto& c : refs) {
    EXPECT_EQ(CountReferences(c.list), c.count) << c.list;
    std::string shown = c.shown;
    if (shown == "< 0 Referenzdateien ausgewählt>") shown = "<0 Referenzdateien ausgewählt>";
    EXPECT_EQ(ReferenceDisplayText(c.list), shown) << c.list;
  }
  // 10000 s is 2 h (7200), 46 min (2760) and 40 s, or 10000 / 3600 = 2.778 h. 3600000 s is 41 days
  // and 16 hours, hence 5 weeks, 6 days and 16 hours.
  const struct {
    double seconds;
    const char* text;
  } totals[] = {{1000 * 10.0, "2.778 [h] (0w 0d 2h 46m 40s)"},
                {1000 * 3600.0, "1000.000 [h] (5w 6d 16h 0m 0s)"},
                {0.0, "0.000 [h] (0w 0d 0h 0m 0s)"}};
  for (const auto& c : totals) EXPECT_EQ(TotalDurationText(c.seconds), c.text);
  // The second argument divides the total: 61.44 / 2 = 30.72, shown as 30.7. With 0 there is no
  // division and a dash is shown.
  EXPECT_EQ(PassDurationText(61.44, 2), "30.7 [sec]");
  EXPECT_EQ(PassDurationText(61.44, 0), "–");
  // Text after the number is ignored, comma and point both serve as decimal sign, and text without
  // a leading number gives 0.
  EXPECT_DOUBLE_EQ(LeadingNumber("12.5 [sec]"), 12.5);
  EXPECT_DOUBLE_EQ(LeadingNumber("1,5"), 1.5);
  EXPECT_DOUBLE_EQ(LeadingNumber("x"), 0.0);
  // The desktop's locale (a decimal comma) does not cut the pass time short.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns null where this locale is not installed, and the check is then skipped. The
  // locale belongs to the whole process, so the earlier one is put back for the tests that follow.
  // Its name is held in a string because a later setlocale call may overwrite the returned buffer.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_DOUBLE_EQ(LeadingNumber("12.5 [sec]"), 12.5);
    std::setlocale(LC_NUMERIC, before.c_str());
  }
  // The index counts from zero, so entry 1 is the second line. Its neighbours and the closing line
  // feed stay.
  EXPECT_EQ(ReplaceReferenceEntry("a\nb\nc\n", 1, "B"), "a\nB\nc\n");
}

class Prepared : public ::testing::Test {
 protected:
  kvtest::TempDir dir;
  CProjektDoc doc;
  kv::ScriptedUserReport report;

  // Each file of the project gets two reference files in dir/ref: name1.RSP and name2.RSP.
  void Project(const std::vector<std::string>& names) {
    flextest::MakeProject(doc, dir.path(), names);
    // The seed goes up with each file written: A1, A2 and A.RSP get 5, 6 and 7, then B1, B2 and
    // B.RSP get 8, 9 and 10.
    int seed = 5;
    for (CInputfileinfo& r : doc.m_files) {
      const std::string stem = std::string(r.FileName).substr(0, std::string(r.FileName).find('.'));
      std::string list;
      for (int k = 1; k <= 2; ++k) {
        const fs::path p = dir / "ref" / (stem + std::to_string(k) + ".RSP");
        kvtest::writeBytes(p, flextest::RigBytes("12", 12, seed++));
        list += p.string() + "\n";
      }
      // Note holds the reference list, one full path per line, each ended by a line feed. The
      // tests below cut and compare it in this form.
      r.Note = list;
      kvtest::writeBytes(dir / std::string(r.FileName), flextest::RigBytes("12", 12, seed++));
    }
    // Saving puts the project on disk, so a test can compare its bytes before and after a call.
    ASSERT_TRUE(doc.OnSaveDocument(doc.m_projectPath));
  }
};

TEST_F(Prepared, StoringChecksTheNumberOfReferencesFirst) {
  Project({"A.RSP", "B.RSP"});
  std::vector<CInputfileinfo> working = doc.m_files;
  working[1].Note = working[1].Note.substr(0, working[1].Note.find('\n') + 1);  // one reference only
  // A changed factor shows whether the working copy reached the document: it stays 1.0 there after
  // a refusal and becomes 2.5 after storing.
  working[0].Factor = 2.5;
  const std::string before = kvtest::readBytes(doc.m_projectPath.ToPath());
  CFlexMonitor mon;
  // True means the settings were refused. Two references against one fails the check, and the
  // document, the monitor's flag and the project file must all be as before.
  EXPECT_TRUE(StoreFlexSettings(working, doc, &mon, report));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Es muss jeder Datei die gleiche Anzahl an Referenzdateien zugeordnet werden");
  EXPECT_DOUBLE_EQ(doc.m_files[0].Factor, 1.0);
  EXPECT_FALSE(mon.m_bClosing);
  EXPECT_EQ(kvtest::readBytes(doc.m_projectPath.ToPath()), before);

  // Files without any reference can be stored: each list becomes a single line feed.
  for (CInputfileinfo& r : working) r.Note.clear();
  // With every list empty the counts agree at zero, so the same factor change now goes through,
  // the monitor's flag is set and the project file is rewritten.
  EXPECT_FALSE(StoreFlexSettings(working, doc, &mon, report));
  EXPECT_EQ(doc.m_files[1].Note, "\n");
  EXPECT_DOUBLE_EQ(doc.m_files[0].Factor, 2.5);
  EXPECT_TRUE(mon.m_bClosing);
  EXPECT_NE(kvtest::readBytes(doc.m_projectPath.ToPath()), before);
}

TEST_F(Prepared, PassDurationFromOwnRangesAndFromRelocatedReferences) {
  Project({"A.RSP", "B.RSP"});
  std::vector<CInputfileinfo> records = doc.m_files;
  records[0].Note = "\n";  // its own range: 1000 samples at 100/s, multiplier 2
  records[0].StartSample = 1;
  records[0].EndSample = 1001;
  records[0].SampleRate = 100.0;
  records[0].Factor = 2.0;
  // The second reference of B moved from ref/ into the current folder.
  fs::rename(dir / "ref" / "B2.RSP", dir / "B2.RSP");
  // The multipliers passed in apply to records with references: B gets 0.5, also written to its
  // Factor. A has none, so its own factor of 2 counts and the 9.0 does not.
  const double sum = PassDurationFromFiles(records, {9.0, 0.5}, dir.path().string(), report);
  std::unique_ptr<CInputfile> in(OpenInputFile(CFilename((dir / "B2.RSP").string()), 0));
  ASSERT_TRUE(in);
  const double d = in->GetDuration(-1);
  in->Close();
  // A contributes (1001 - 1) / 100 * 2 = 20 s. B contributes 0.5 times the duration of its two
  // references, which are equally long.
  EXPECT_NEAR(sum, 20.0 + 0.5 * 2 * d, 1e-9);
  // The list is updated in place: B1 keeps its path, and the moved B2 now points to the current
  // folder.
  EXPECT_EQ(records[1].Note, (dir / "ref" / "B1.RSP").string() + "\n" + (dir / "B2.RSP").string() + "\n");
  EXPECT_DOUBLE_EQ(records[1].Factor, 0.5);
}

TEST_F(Prepared, EarlierOutputsAreListedOnceWithoutRegardToCase) {
  Project({"A.RSP", "B.RSP"});
  std::vector<CInputfileinfo> records = doc.m_files;
  // A1's result file is therefore reached through two records, yet must be listed once.
  records[1].Note = records[0].Note;  // both share A's references
  kvtest::writeBytes(dir / "TEST.FAT", "x");
  kvtest::writeBytes(dir / "TEST_rel.RMS", "x");  // as the fatigue pass names it
  // A result file lies beside its reference, with the dot of the name turned into an underscore:
  // A1.RSP gives A1_RSP.RAI. A2 has no such file here and so is not listed.
  kvtest::writeBytes(dir / "ref" / "A1_RSP.RAI", "x");
  const std::vector<std::string> out = EarlierOutputs(dir.path().string(), "TEST", records);
  const std::vector<std::string> expected = {(dir / "TEST.FAT").string(), (dir / "TEST_rel.RMS").string(),
                                             (dir / "ref" / "A1_RSP.RAI").string()};
  EXPECT_EQ(out, expected);
}

TEST_F(Prepared, ReferencePassesLeaveResultsAndTheMonitorItsOwnFiles) {
  Project({"A.RSP", "B.RSP"});
  kvtest::writeBytes(dir / "TEST.FAT", "an earlier preparation");
  kvtest::writeBytes(dir / "TEST.STR", "Date\tTime\tPasses\nan earlier test's rows\n");
  CFlexMonitor mon;
  mon.m_bReportMissingFlex = false;

  report.queueAnswer(kv::MsgAnswer::No);
  // After No the earlier output keeps its bytes and no TEST.FLEX is written.
  EXPECT_EQ(RunReferencePasses(doc, doc.m_files, mon, 500, 30.0, report), ReferencePassOutcome::Declined);
  EXPECT_EQ(kvtest::readBytes(dir / "TEST.FAT"), "an earlier preparation");
  EXPECT_FALSE(fs::exists(dir / "TEST.FLEX"));

  report.clear();
  report.queueAnswer(kv::MsgAnswer::Yes);
  // Copied before the run, because the document's own list is handed to the passes and is compared
  // with this copy afterwards.
  const std::vector<CInputfileinfo> own = doc.m_files;
  EXPECT_EQ(RunReferencePasses(doc, doc.m_files, mon, 500, 30.0, report), ReferencePassOutcome::Done)
      << kvtest::readBytes(mon.Log().Path());
  ASSERT_EQ(report.texts().size(), 1u);
  // rfind with position 0 tests for a prefix only. This question is the single text of the whole
  // run.
  EXPECT_EQ(report.texts()[0].rfind("Beim Erstellen der Flexdatei", 0), 0u);
  // Two files with two references each leave four result files, stored next to the references.
  for (const char* r : {"A1_RSP.RAI", "A2_RSP.RAI", "B1_RSP.RAI", "B2_RSP.RAI"})
    EXPECT_TRUE(fs::exists(dir / "ref" / r)) << r;
  EXPECT_TRUE(fs::exists(dir / "TEST.FAT"));
  EXPECT_NE(kvtest::readBytes(dir / "TEST.FAT"), "an earlier preparation");
  // The status table holds the new test's reference rows only.
  EXPECT_EQ(kvtest::readBytes(dir / "TEST.STR").find("an earlier test"), std::string::npos);
  EXPECT_NE(kvtest::readBytes(dir / "TEST.STR").find("REF"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "TEST_rel.RMS"));  // trend files of the passes are gone
  EXPECT_FALSE(fs::exists(dir / "TEST_abs.RMS"));
  // The project and the monitor list the project's own files; the new test's passes begin
  // after its reference passes, so its first pass is evaluated.
  for (std::size_t i = 0; i < own.size(); ++i) {
    EXPECT_EQ(std::string(doc.m_files[i].FileName), std::string(own[i].FileName));
    EXPECT_EQ(std::string(mon.m_Files[i].FileName), std::string(own[i].FileName));
  }
  EXPECT_EQ(mon.m_LastDamagePass, -1);
  FlexSettings s;
  // The settings are read back from disk: 500 and 30.0 are the arguments of the call, and the last
  // damage pass agrees with the monitor's.
  ASSERT_EQ(ReadFlexFile(dir / "TEST.FLEX", s), FlexReadResult::Version11);
  EXPECT_EQ(s.numberOfPasses, 500);
  EXPECT_DOUBLE_EQ(s.passDuration, 30.0);
  EXPECT_EQ(s.saveEachXth, 10);
  EXPECT_EQ(s.lastDamagePass, -1);
}

TEST_F(Prepared, AnUnreadableReferenceStopsThePassesAndGivesEverythingBack) {
  Project({"A.RSP"});
  // A1 remains, so the first pass can finish and the second one fails on A2.
  fs::remove(dir / "ref" / "A2.RSP");
  CFlexMonitor mon;
  mon.m_bReportMissingFlex = false;
  EXPECT_EQ(RunReferencePasses(doc, doc.m_files, mon, 10, 1.0, report), ReferencePassOutcome::ReadError);
  const std::vector<std::string> t = report.texts();
  ASSERT_FALSE(t.empty());
  // Only the last text is compared, since others may come before it.
  EXPECT_EQ(t.back(), "Fehler beim Lesen einer Referenzdatei");
  EXPECT_TRUE(fs::exists(dir / "ref" / "A1_RSP.RAI"));  // the first pass keeps its results
  // Even after the failure the monitor lists the project's own file again, not a reference.
  EXPECT_EQ(std::string(mon.m_Files[0].FileName), "A.RSP");
  EXPECT_EQ(mon.m_LastDamagePass, -1);  // a reference pass ran: the new test has begun
}

TEST_F(Prepared, NoReferencesNoPassAndNoFlexTestFile) {
  Project({"A.RSP"});
  // A single line feed stands for an empty reference list. With no references the call still ends
  // as Done, but it writes neither output, although a pass count and a duration were given.
  doc.m_files[0].Note = "\n";
  CFlexMonitor mon;
  mon.m_bReportMissingFlex = false;
  EXPECT_EQ(RunReferencePasses(doc, doc.m_files, mon, 10, 1.0, report), ReferencePassOutcome::Done);
  EXPECT_FALSE(fs::exists(dir / "TEST.FLEX"));
  EXPECT_FALSE(fs::exists(dir / "TEST.FAT"));
}

}  // namespace
