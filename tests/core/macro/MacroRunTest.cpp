// The run protocol and the processing steps: configuration before a first run, the project's
// names kept and put back on every way out, and what the filter, analysis and report steps do.
#include <gtest/gtest.h>

#include "MacroTestHost.h"
#include "support/TempDir.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/macro/Macro.h"
#include "platform/StringTable.h"

using kvtest::AddProbe;
using kvtest::MacroTestHost;
using kvtest::Names;
using kvtest::readBytes;
using kvtest::TempDir;

namespace {

// The files exist only as entries, with nothing on disk. Their kind starts as 1, which the
// analysis test relies on to see a change.
CKolvarDoc Project(std::initializer_list<const char*> names) {
  CKolvarDoc doc;
  for (const char* n : names) {
    CInputfileinfo f;
    f.FileName = n;
    f.FileKind = 1;
    doc.m_files.push_back(f);
  }
  return doc;
}

const std::vector<std::string> kAB{"a.RMS", "b.RSP"};

// A macro "Lauf": filter with a filter file, then a probe that logs the names it sees.
struct FilterMacro {
  CMacro macro;
  // Both pointers look into the tree that macro owns and are valid as long as the steps stay in
  // it.
  CMacroFilterFilename* filter = nullptr;
  CMacroList* run = nullptr;
  FilterMacro() {
    run = static_cast<CMacroList*>(CreateMacroPart(macro.GetRoot(), kMacroSequence));
    run->Description = "Lauf";
    // Left uninitialised and without a filter file, so a first run has to configure it before
    // anything executes.
    filter = static_cast<CMacroFilterFilename*>(CreateMacroPart(run, kMacroFilterFilename));
    macro.BuildNameMap();
  }
};

// Records the project's file names at its turn in the run, replacing what it saw before, and can
// be told to throw.
class NameProbe final : public CMacroPart {
 public:
  // Initialised from the start, so a configuration before the run is due to the filter step alone.
  NameProbe(CMacroList* parent, std::vector<std::string>& seen, bool throws)
      : CMacroPart(parent, "probe", kMacroStatistik), m_seen(seen), m_throws(throws) { Initialized = true; }
  bool Execute(CKolvarDoc* doc, CMacroHost&) override {
    m_seen = Names(*doc);
    // Thrown after the names are recorded, so a test can check both what the step saw and what the
    // project looks like afterwards.
    if (m_throws) throw std::runtime_error("step failed");
    return true;
  }
  bool WriteXML(CXXMLFile& xml, CXXMLFile::CElement* parent) const override {
    // Written under the name of a known step, so the macro that holds the probe can be saved.
    return WriteCommonAttributes(xml, parent, "Statistik") != nullptr;
  }
  CMacroPart* CloneInto(CMacroList&) const override { return nullptr; }

 private:
  std::vector<std::string>& m_seen;
  bool m_throws;
};

// The filter macro with a probe after the filter, saved as p.MAC.
class SavedFilterMacro : public ::testing::Test {
 protected:
  // Appended after the filter, so the probe sees the names as the filter leaves them. Saving gives
  // the macro its file name, which the save after a configuration needs.
  void SetUp() override {
    m.run->Append(std::make_unique<NameProbe>(m.run, seen, false));
    ASSERT_TRUE(m.macro.SaveMacroFile((dir / "p.MAC").string(), host.report));
  }
  TempDir dir;
  FilterMacro m;
  std::vector<std::string> seen;
  MacroTestHost host;
};

TEST_F(SavedFilterMacro, ConfiguresFirstSavesThenRunsAndPutsTheNamesBack) {
  // The first answer is the filter file; the second, empty one means that no delete file is used.
  host.fileAnswers = {std::string("/f/x.FIL"), std::nullopt};
  CKolvarDoc doc = Project({"a.RMS", "b.RSP"});

  EXPECT_TRUE(m.macro.RunMacroByName(&doc, "Lauf", host));
  EXPECT_EQ(host.fileFilters.size(), 2u);
  // The call is logged as filter file, bar, delete file; nothing follows the bar because no delete
  // file was chosen.
  EXPECT_EQ(host.filterDialogCalls, std::vector<std::string>{"/f/x.FIL|"});
  // The filter step puts an "F" before the ending, so a.RMS becomes aF.RMS for the steps after it,
  // while the project has its old names back once the run is over.
  EXPECT_EQ(seen, (std::vector<std::string>{"aF.RMS", "bF.RSP"}));
  EXPECT_EQ(Names(doc), kAB);
  // The configured state went into the file.
  const std::string saved = readBytes(dir / "p.MAC");
  EXPECT_NE(saved.find("/f/x.FIL"), std::string::npos);
  EXPECT_NE(saved.find("FilterFilename Initialized=\"true\""), std::string::npos) << saved;

  // Initialised now: the next run asks nothing.
  EXPECT_TRUE(m.macro.RunMacroByName(&doc, "Lauf", host));
  // Still two: the second run opened no further file dialog.
  EXPECT_EQ(host.fileFilters.size(), 2u);
  EXPECT_EQ(Names(doc), kAB);
}

TEST_F(SavedFilterMacro, CancelledConfigurationRunsNothing) {
  const std::string before = readBytes(dir / "p.MAC");
  // An empty answer to the first question, the filter file, cancels the whole configuration.
  host.fileAnswers = {std::nullopt};
  CKolvarDoc doc = Project({"a.RMS", "b.RSP"});
  EXPECT_FALSE(m.macro.RunMacroByName(&doc, "Lauf", host));
  EXPECT_TRUE(host.filterDialogCalls.empty());
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(Names(doc), kAB);
  EXPECT_EQ(readBytes(dir / "p.MAC"), before);
}

TEST(MacroRun, NamesComeBackWhenAStepThrowsOrTheUserStops) {
  FilterMacro m;
  m.filter->FILFilename = "/f/x.FIL";
  // Takes the place of a configuration: the run may start without asking for files.
  m.run->SetInitialized(true);
  std::vector<std::string> seen;
  m.run->Append(std::make_unique<NameProbe>(m.run, seen, true));
  MacroTestHost host;
  CKolvarDoc doc = Project({"a.RMS", "b.RSP"});
  // The exception reaches the caller of RunMacroByName, so putting the names back must not depend
  // on a normal return.
  EXPECT_THROW(m.macro.RunMacroByName(&doc, "Lauf", host), std::runtime_error);
  EXPECT_EQ(seen, (std::vector<std::string>{"aF.RMS", "bF.RSP"}));
  EXPECT_EQ(Names(doc), kAB);
  // What the run attached to the sequence has to be gone as well, not only the changed names.
  EXPECT_EQ(m.run->Data, nullptr);

  // A loop that never ends, stopped from the progress window.
  CMacro endless;
  auto* seq = static_cast<CMacroList*>(CreateMacroPart(endless.GetRoot(), kMacroSequence));
  seq->Description = "endlos";
  auto* loop = static_cast<CMacroList*>(CreateMacroPart(seq, kMacroLoop));
  std::vector<std::string> log;
  // The first child of a loop is its test, and this one keeps succeeding.
  AddProbe(*loop, "test", log);
  // From the second pass on this step saves names that the filter has already changed. Getting
  // a.RMS and b.RSP back therefore depends on the copy the run itself made before its first step.
  CreateMacroPart(loop, kMacroSaveFilenames);
  auto* f2 = static_cast<CMacroFilterFilename*>(CreateMacroPart(loop, kMacroFilterFilename));
  f2->FILFilename = "/f/x.FIL";
  f2->Initialized = true;
  endless.BuildNameMap();
  // Lets the loop go round for a while: the progress window asks to stop only at its thirtieth
  // poll.
  host.sink.stopAt = 30;
  EXPECT_FALSE(endless.RunMacroByName(&doc, "endlos", host));
  EXPECT_EQ(Names(doc), kAB);
}

// A step with a progress window of its own (as the batch analysis and the filter have): the
// user presses Cancel in it and answers the question.
class OwnAbortStep final : public CMacroPart {
 public:
  OwnAbortStep(CMacroList* parent, std::vector<std::string>& log)
      : CMacroPart(parent, "own", kMacroStatistik), m_log(log) { Initialized = true; }
  bool Execute(CKolvarDoc*, CMacroHost& host) override {
    m_log.push_back("own");
    CAbort progress(host.Progress(), host.Report());
    // The cast holds because the tests in this file run the step with a MacroTestHost.
    auto& sink = static_cast<MacroTestHost&>(host).sink;
    // Sets the stop at the very next poll, however many earlier steps or passes have used up.
    sink.stopAt = sink.polls + 1;
    // This call polls the window, so the question to the user comes up here, inside the step.
    progress.SetPercent(50);
    // If the user declines, the step counts as successful and the run goes on.
    return !progress.IsCancelled();
  }
  bool WriteXML(CXXMLFile&, CXXMLFile::CElement*) const override { return true; }
  CMacroPart* CloneInto(CMacroList&) const override { return nullptr; }

 private:
  std::vector<std::string>& m_log;
};

TEST(MacroRun, ACancelConfirmedInsideAStepStopsTheWholeRun) {
  for (const kv::MsgAnswer answer : {kv::MsgAnswer::Yes, kv::MsgAnswer::No}) {
    const bool confirmed = answer == kv::MsgAnswer::Yes;
    SCOPED_TRACE(confirmed ? "confirmed" : "declined");
    // "run": a loop (its test never fails when the cancel is confirmed, fails on the third
    // pass otherwise) over the step with its own progress window and a probe; then a probe.
    CMacro macro;
    auto* run = static_cast<CMacroList*>(CreateMacroPart(macro.GetRoot(), kMacroSequence));
    run->Description = "run";
    auto* loop = static_cast<CMacroList*>(CreateMacroPart(run, kMacroLoop));
    std::vector<std::string> log;
    // The list gives the test's result pass by pass: true, true, false lets the body run twice and
    // ends the loop at the third test.
    AddProbe(*loop, "test", log, confirmed ? std::vector<bool>{true} : std::vector<bool>{true, true, false});
    loop->Append(std::make_unique<OwnAbortStep>(loop, log));
    AddProbe(*loop, "body", log);
    AddProbe(*run, "after", log);
    macro.BuildNameMap();
    MacroTestHost host;
    CKolvarDoc doc = Project({"a.RMS", "b.RSP"});
    host.report.queueAnswer(answer);
    // When the user declines, the loop reaches the step a second time and the question comes
    // again; this answer is for that one.
    host.report.queueAnswer(kv::MsgAnswer::No);
    if (confirmed) {
      EXPECT_FALSE(macro.RunMacroByName(&doc, "run", host));
      // Nothing after the cancelled step runs, not even the loop's next test.
      EXPECT_EQ(log, (std::vector<std::string>{"test", "own"}));
      ASSERT_EQ(host.report.texts().size(), 2u);
      EXPECT_EQ(host.report.texts()[1], kv::LoadString(64600));
    } else {
      EXPECT_TRUE(macro.RunMacroByName(&doc, "run", host));
      // Two full passes, then the failing third test, then the step after the loop.
      EXPECT_EQ(log, (std::vector<std::string>{"test", "own", "body", "test", "own", "body", "test", "after"}));
      EXPECT_EQ(host.report.texts().size(), 2u);  // the two questions, no stop
    }
    EXPECT_EQ(Names(doc), kAB);
  }
}

TEST(MacroRun, NamesAreExactAndTheLastOfEqualNamesRuns) {
  CMacro macro;
  std::vector<std::string> log;
  for (const char* probe : {"first", "second"}) {
    auto* seq = static_cast<CMacroList*>(CreateMacroPart(macro.GetRoot(), kMacroSequence));
    seq->Description = "Lauf";
    AddProbe(*seq, probe, log);
  }
  CreateMacroPart(macro.GetRoot(), kMacroLoop);
  macro.BuildNameMap();
  // Two sequences share the name and so share one entry, and the loop without a name adds none.
  EXPECT_EQ(macro.NameMap.size(), 1u);
  MacroTestHost host;
  CKolvarDoc doc = Project({"a.RMS"});
  // Differs from the macro's name only in the first letter's case, and nothing runs.
  EXPECT_FALSE(macro.RunMacroByName(&doc, "lauf", host));
  EXPECT_TRUE(macro.RunMacroByName(&doc, "Lauf", host));
  EXPECT_EQ(log, std::vector<std::string>{"second"});
}

TEST(MacroFilterFilename, ConfigureAndRunAsTheUserAnswers) {
  MacroTestHost host;
  CMacroFilterFilename step(nullptr, "");
  host.fileAnswers = {std::string("/f/x.FIL"), std::nullopt};
  // An old delete file that must not survive: choosing a filter file and then no delete file
  // clears it.
  step.DELFilename = "/old.DEL";
  EXPECT_TRUE(step.Configure(nullptr, host));
  EXPECT_EQ(step.FILFilename, "/f/x.FIL");
  EXPECT_EQ(step.DELFilename, "");
  ASSERT_EQ(host.fileFilters.size(), 2u);
  EXPECT_EQ(host.fileFilters[0], "Filter-Datei (*.FIL)|*.fil|Alle Dateien (*.*)|*.*|");
  EXPECT_EQ(host.fileFilters[1], "Delete-Datei (*.DEL)|*.del|Alle Dateien (*.*)|*.*|");
  // Cancelling at the first question leaves the earlier filter file in place.
  host.fileAnswers = {std::nullopt};
  EXPECT_FALSE(step.Configure(nullptr, host));
  EXPECT_EQ(step.FILFilename, "/f/x.FIL");

  // A cancelled filter dialog is no failure: the names take their "F" and the step holds.
  CKolvarDoc doc = Project({"a.RMS", "b.RSP"});
  host.filterDialogAnswer = false;
  EXPECT_TRUE(step.Execute(&doc, host));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"aF.RMS", "bF.RSP"}));
  // The names are put back by hand because the step alone does not restore them; that is the run's
  // task. Otherwise the second call would turn aF.RMS into aFF.RMS.
  doc.m_files[0].FileName = "a.RMS";
  doc.m_files[1].FileName = "b.RSP";
  host.filterDialogAnswer = true;
  EXPECT_TRUE(step.Execute(&doc, host));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"aF.RMS", "bF.RSP"}));
  EXPECT_FALSE(step.Execute(nullptr, host));
  // Without a filter file the step fails even though it has a project to work on.
  step.FILFilename.clear();
  EXPECT_FALSE(step.Execute(&doc, host));
}

// A name the macro brought from another installation says where its file lies: it reaches the
// filter as written. Only a name without a place of its own lies in the project's folder.
TEST(MacroFilterFilename, NamesWithAPlaceOfTheirOwnStayAsWritten) {
  struct Case {
    const char* written;
    const char* handed;
  };
  // A drive letter, a server name, a leading backslash or a leading slash each count as a place,
  // on whichever platform the test runs. The last two names have none and get the folder in front.
  const Case cases[] = {
      {"C:\\Filter\\tp50.FIL", "C:\\Filter\\tp50.FIL"},
      {"d:/filter/tp50.FIL", "d:/filter/tp50.FIL"},
      {"\\\\server\\filter\\tp50.FIL", "\\\\server\\filter\\tp50.FIL"},
      {"\\Filter\\tp50.FIL", "\\Filter\\tp50.FIL"},
      {"/data/tp50.FIL", "/data/tp50.FIL"},
      {"tp50.FIL", "/p/tp50.FIL"},
      {"filter/tp50.FIL", "/p/filter/tp50.FIL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    MacroTestHost host;
    CMacroFilterFilename step(nullptr, "");
    step.FILFilename = c.written;
    // The delete file follows the same rule as the filter file, so one call checks both.
    step.DELFilename = c.written;
    CKolvarDoc doc = Project({"a.RMS"});
    doc.m_folder = "/p/";
    EXPECT_TRUE(step.Execute(&doc, host));
    ASSERT_EQ(host.filterDialogCalls.size(), 1u);
    EXPECT_EQ(host.filterDialogCalls[0], std::string(c.handed) + "|" + c.handed);
  }
}

TEST(MacroFilterDialog, PresetsTheStoredRecordsAndTakesTheDialogsOnOk) {
  CKolvarDoc doc = Project({"a.RMS"});
  // Six entries lead to five filter records below: the leading 0 is not counted as a channel.
  doc.m_channels = {0, 1, 2, 3, 4, 5};
  MacroTestHost host;
  CMacroFilterDialog step(nullptr, "");
  // Three stored records against five in the dialog: the first three must be preset, and the other
  // two keep what the dialog gives them.
  step.FilterInfos.resize(3);
  for (auto& r : step.FilterInfos) r.upper[0] = 7.0;
  step.BlockSize = 1024;
  step.Initialized = true;
  host.editValue = 9.0;
  EXPECT_TRUE(step.Configure(&doc, host));
  ASSERT_EQ(step.FilterInfos.size(), 5u);
  EXPECT_EQ(step.FilterInfos[2].upper[0], 7.0);  // preset
  EXPECT_EQ(step.FilterInfos[3].upper[0], 9.0);  // the dialog's own
  // The stored 1024 gives way to the block size that the dialog returns.
  EXPECT_EQ(step.BlockSize, 4096);
  host.editAnswer = false;
  // Cut to one record so that a dialog result taken over despite the cancel would show as five.
  step.FilterInfos.resize(1);
  EXPECT_FALSE(step.Configure(&doc, host));
  EXPECT_EQ(step.FilterInfos.size(), 1u);
  EXPECT_FALSE(step.Execute(nullptr, host));
}

TEST(MacroTimePlotToWord, PlotsTheNamedFileAndRefusesOneOutsideTheProject) {
  MacroTestHost host;
  CMacroTimePlotToWord step(nullptr, "");
  CKolvarDoc doc = Project({"a.RMS", "b.RSP", "c.RMS"});
  struct Case {
    int fileNr;
    std::size_t files;
    bool result;
  };
  // FileNr counts from 0: with three files 2 is the last valid number, 3 lies just past the end
  // and -1 before the start. In an empty project even 0 is refused.
  for (const Case c : {Case{2, 3, true}, Case{3, 3, false}, Case{-1, 3, false}, Case{0, 0, false}}) {
    // Each case works on a copy, so shortening the file list does not carry over to the next one.
    CKolvarDoc d = doc;
    d.m_files.resize(c.files);
    step.FileNr = c.fileNr;
    host.plottedFiles.clear();
    host.report.clear();
    EXPECT_EQ(step.Execute(&d, host), c.result) << c.fileNr;
    EXPECT_EQ(host.plottedFiles.size(), c.result ? 1u : 0u);
    // A refusal is told to the user exactly once, and a plot that succeeds says nothing.
    EXPECT_EQ(host.report.requests().size(), c.result ? 0u : 1u);
  }
  EXPECT_FALSE(step.Execute(nullptr, host));
}

TEST(MacroAnalysis, MarksEveryFileForItsAnalysis) {
  TempDir dir;
  MacroTestHost host;
  CKolvarDoc doc = Project({"a.RMS", "b.RSP"});
  for (auto& f : doc.m_files) f.Directory = dir.path().string() + "/";
  CMacroKlassierung count(nullptr, "");
  CMacroStatistik stats(nullptr, "");
  EXPECT_TRUE(count.Execute(&doc, host));
  // The kind was 1 before, so the 10 shows that the step marked each file itself.
  for (const auto& f : doc.m_files) EXPECT_EQ(f.FileKind, 10);
  // Runs on the same project, so it has to replace the 10 that the counting step left behind.
  EXPECT_TRUE(stats.Execute(&doc, host));
  for (const auto& f : doc.m_files) EXPECT_EQ(f.FileKind, 1);
  EXPECT_FALSE(count.Execute(nullptr, host));
}

}  // namespace
