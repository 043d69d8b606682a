// Results of a processing command shown as documents: the one output of a single file, or a
// new project over the outputs of a project, named, saved and kept open or closed.
#include <gtest/gtest.h>

#include <memory>

#include "FakeProbe.h"
#include "core/project/DocumentHost.h"
#include "core/project/ProFrqDoc.h"
#include "core/project/ProcessingResults.h"
#include "core/project/ProjektDoc.h"
#include "core/project/ProjektNeu.h"
#include "core/project/ProRaiDoc.h"
#include "core/project/SingleDoc.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Keeps the documents it is asked for and records what was done with them.
struct FakeHost : CDocumentHost {
  // Records the path and reports success without touching the disk, so a test sees which output
  // would have been opened.
  bool OpenDocumentFile(const CFilename& path) override {
    opened.push_back(path);
    return true;
  }
  // The host owns what it makes and hands out a plain pointer. That pointer stays valid when docs
  // grows, because the vector moves the unique_ptr and not the document. The kind is recorded
  // before the availability check, so a refused request for a counting project still shows up in
  // kinds.
  CKolvarDoc* NewProjectDocument(ProjectKind kind) override {
    kinds.push_back(kind);
    if (kind == ProjectKind::CountingResults) {
      if (!countingAvailable) return nullptr;
      auto d = std::make_unique<CProRaiDoc>();
      d->OnNewDocument();
      d->SetFileProbe(probe);
      docs.push_back(std::move(d));
      return docs.back().get();
    }
    std::unique_ptr<CProjektDoc> d;
    if (kind == ProjectKind::Frequency)
      d = std::make_unique<CProFrqDoc>();
    else
      d = std::make_unique<CProjektDoc>();
    d->OnNewDocument();
    d->SetFileProbe(probe);
    docs.push_back(std::move(d));
    return docs.back().get();
  }
  // The path is recorded before the save, so saved holds attempts in their order. Project
  // documents are really written, which lets tests read the files back; for other documents
  // nothing is written and the call still succeeds.
  bool SaveDocument(CKolvarDoc& doc, const CFilename& path) override {
    saved.push_back(path);
    // A CProFrqDoc is a CProjektDoc too and is caught by this cast; CProRaiDoc needs its own.
    if (auto* p = dynamic_cast<CProjektDoc*>(&doc)) return p->OnSaveDocument(path);
    if (auto* p = dynamic_cast<CProRaiDoc*>(&doc)) return p->OnSaveDocument(path);
    return true;
  }
  // Notes the pointer and destroys nothing, so a closed document can still be compared with its
  // entry in docs.
  void CloseDocument(CKolvarDoc& doc) override { closed.push_back(&doc); }

  // Given to each document the host makes, so it has to be set before the first request.
  FileProbe probe;
  // Set to false, the host answers a request for a counting project with null.
  bool countingAvailable = true;
  std::vector<CFilename> opened, saved;
  std::vector<ProjectKind> kinds;
  std::vector<std::unique_ptr<CKolvarDoc>> docs;
  std::vector<CKolvarDoc*> closed;
};

// The folder ends in a slash because file names are appended to it directly. Removing the Project
// section keeps a Show value written by one test from closing the documents of another.
struct ProcessingResultsTest : ::testing::Test {
  void SetUp() override {
    kv::Profile::user().removeSection("Project");
    kv::Profile::user().removeSection("Last_used");
    folder = dir.path().string() + "/";
    host.probe = probe.probe();
  }
  // These are the files that went into the processing, not its outputs. The output names are
  // derived from them, so the probe has to know the derived name: run1.RMS with infix R is looked
  // up as run1R.RMS.
  std::vector<CInputfileinfo> Inputs(const std::vector<std::string>& names, int code = 100) {
    std::vector<CInputfileinfo> list;
    for (const std::string& n : names) {
      CInputfileinfo r;
      r.Directory = folder;
      r.FileName = n;
      r.FormatCode = static_cast<std::int16_t>(code);
      r.ChannelCount = 2;
      list.push_back(r);
    }
    return list;
  }
  void Run(CKolvarDoc* doc, const std::string& infix, const std::vector<CInputfileinfo>& files,
           const std::string& kind, const CFilename& output, const std::string& ext,
           const std::string& countingInfix, int keepOpen) {
    OpenProcessingResults(host, doc, infix, files, kind, output, ext, 0, countingInfix, keepOpen,
                          report, probe.probe());
  }
  kvtest::TempDir dir;
  std::string folder;
  doctest::FakeProbe probe;
  FakeHost host;
  kv::ScriptedUserReport report;
};

// The title has no folder; folder and title together give the path under which the processed
// project is saved.
CProjektDoc Project(const std::string& folder, const std::string& title) {
  CProjektDoc d;
  d.OnNewDocument();
  d.m_folder = folder;
  d.m_title = title;
  return d;
}

}  // namespace

// The answer decides the name. No puts the infix before the extension, MESS.PRJ becoming
// MESSR.PRJ, and leaves the old project beside the new one; Yes reuses MESS.PRJ. No is also the
// default, so confirming without a choice does not overwrite.
TEST_F(ProcessingResultsTest, ProjectResultsReplaceOrSitBesideTheOldProject) {
  probe.add("run1R.RMS", 100, 2, 500);
  probe.add("run2R.RMS", 100, 2, 600);
  const auto inputs = Inputs({"run1.RMS", "run2.RMS"});
  struct Case {
    kv::MsgAnswer answer;
    const char* project;
  } cases[] = {{kv::MsgAnswer::No, "MESSR.PRJ"}, {kv::MsgAnswer::Yes, "MESS.PRJ"}};
  for (const Case& c : cases) {
    // A fresh host drops the documents and records of the previous case, and its probe with them,
    // so the probe has to be set again.
    host = FakeHost();
    host.probe = probe.probe();
    report.clear();
    CProjektDoc doc = Project(folder, "MESS.PRJ");
    // The source has no damage records at all, and a new project must still be made from it.
    doc.m_damageParams.clear();
    // The answer must be queued before Run, which asks the question while it works.
    report.queueAnswer(c.answer);
    Run(&doc, "R", inputs, "", "", "", "", 1);
    ASSERT_EQ(report.requests().size(), 1u);
    EXPECT_EQ(report.requests()[0].text, "Altes Projekt MESS.PRJ überschreiben?");
    EXPECT_EQ(report.requests()[0].caption, "INFORMATION");
    EXPECT_EQ(report.requests()[0].buttons, kv::MsgButtons::YesNo);
    EXPECT_EQ(report.requests()[0].defaultAnswer, kv::MsgAnswer::No);
    // The processed project is saved first, then the new one.
    ASSERT_EQ(host.saved.size(), 2u);
    EXPECT_EQ(host.saved[0], folder + "MESS.PRJ");
    // With Yes both saves go to the same path, so the order matters: the new project has to come
    // second or the old one would be left on disk.
    EXPECT_EQ(host.saved[1], folder + c.project);
    EXPECT_EQ(host.kinds, std::vector<ProjectKind>{ProjectKind::TimeData});
    ASSERT_EQ(host.docs.size(), 1u);
    const CKolvarDoc& made = *host.docs[0];
    EXPECT_EQ(made.m_title, c.project);
    EXPECT_EQ(made.m_projectPath, folder + c.project);
    ASSERT_EQ(made.m_files.size(), 2u);
    EXPECT_EQ(made.m_files[0].FileName, "run1R.RMS");
    // 600 comes from the probe's entry for run2R.RMS; the input records set no end sample.
    EXPECT_EQ(made.m_files[1].EndSample, 600u);
    EXPECT_TRUE(host.closed.empty());
    // The new project reads back from disk with the outputs as its files.
    CProjektDoc back;
    back.SetFileProbe(probe.probe());
    ASSERT_TRUE(back.OnOpenDocument(CFilename(folder + c.project), report));
    ASSERT_EQ(back.m_files.size(), 2u);
    EXPECT_EQ(back.m_files[1].FileName, "run2R.RMS");
  }
}

TEST_F(ProcessingResultsTest, SingleFileOpensItsOutputOnlyWhenItHasBytes) {
  CSingleDoc doc;
  doc.m_folder = folder;
  doc.m_title = "run1.RMS";
  const auto inputs = Inputs({"run1.RMS"});
  // Real files are needed here because the decision depends on the output's size on disk.
  kvtest::writeBytes(dir / "empty.RMS", "");
  kvtest::writeBytes(dir / "full.RMS", "data");
  Run(&doc, "R", inputs, "file", CFilename(folder + "empty.RMS"), "", "", 1);
  Run(&doc, "R", inputs, "file", CFilename(folder + "missing.RMS"), "", "", 1);
  EXPECT_TRUE(host.opened.empty());
  // An empty kind takes the same route for a single document as the kind "file" above.
  Run(&doc, "R", inputs, "", CFilename(folder + "full.RMS"), "", "", 1);
  EXPECT_EQ(host.opened, std::vector<CFilename>{folder + "full.RMS"});
  // "project" for a document whose title names no project: nothing at all.
  Run(&doc, "R", inputs, "project", CFilename(folder + "full.RMS"), "", "", 1);
  EXPECT_EQ(host.opened.size(), 1u);
  EXPECT_TRUE(host.kinds.empty());
  EXPECT_TRUE(host.saved.empty());
  // Opening a single output does not go through the probe.
  EXPECT_TRUE(probe.asked.empty());
}

// The infix equals the counting infix, and that makes this a counting project: MESS.PRJ with
// _class becomes MESS_class.PRC. No answer is queued because no question is expected.
TEST_F(ProcessingResultsTest, CountingResultsMakeACountingProjectThatMayBeClosedByTheProfile) {
  probe.add("run1_class.RMS", 10320, 2, 1, 64, 400);
  CProjektDoc doc = Project(folder, "MESS.PRJ");
  Run(&doc, "_class", Inputs({"run1.RMS"}), "", "", "", "_class", 1);
  EXPECT_TRUE(report.requests().empty());  // no question for a counting-result project
  ASSERT_EQ(host.saved.size(), 2u);
  EXPECT_EQ(host.saved[1], folder + "MESS_class.PRC");
  EXPECT_EQ(host.kinds, std::vector<ProjectKind>{ProjectKind::CountingResults});
  EXPECT_TRUE(host.closed.empty());
  ASSERT_EQ(host.docs.size(), 1u);
  EXPECT_NE(dynamic_cast<CProRaiDoc*>(host.docs[0].get()), nullptr);
  EXPECT_EQ(host.docs[0]->m_files.at(0).FileKind, 2);
  EXPECT_EQ(static_cast<unsigned char>(kvtest::readBytes(dir / "MESS_class.PRC").at(0)), 0xC1);

  // Show = 0 closes the new document although keepOpen is 1; in the first run, with no Show entry,
  // it stayed open.
  kv::Profile::user().writeInt("Project", "Show", 0);
  Run(&doc, "_class", Inputs({"run1.RMS"}), "", "", "", "_class", 1);
  ASSERT_EQ(host.docs.size(), 2u);
  EXPECT_EQ(host.closed, std::vector<CKolvarDoc*>{host.docs[1].get()});
}

TEST_F(ProcessingResultsTest, WithoutACountingDocumentTheProjectIsStillWritten) {
  probe.add("run1_class.RMS", 10320, 2, 1, 64, 400);
  host.countingAvailable = false;
  CProjektDoc doc = Project(folder, "MESS.PRJ");
  Run(&doc, "_class", Inputs({"run1.RMS"}), "", "", "", "_class", 1);
  // The host was asked and returned null; the project file then has to be written without it,
  // which is why saved holds one path and the PRC file exists all the same.
  EXPECT_EQ(host.kinds, std::vector<ProjectKind>{ProjectKind::CountingResults});
  EXPECT_EQ(host.saved.size(), 1u);  // only the processed project through the host
  const std::string bytes = kvtest::readBytes(dir / "MESS_class.PRC");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xC1);
}

TEST_F(ProcessingResultsTest, OutputNamesAndTheRoutesThatMakeNothing) {
  // With an output extension the input's extension stays in the name: run1_RMSR.STC.
  CProjektDoc doc = Project(folder, "MESS.PRJ");
  report.queueAnswer(kv::MsgAnswer::No);
  Run(&doc, "R", Inputs({"run1.RMS"}), "", "", ".STC", "", 1);
  ASSERT_FALSE(probe.asked.empty());
  // The name was looked up but never added to the probe, so the lookup finds no data file there.
  EXPECT_EQ(probe.asked.back(), folder + "run1_RMSR.STC");
  // Not a data file: no project document is made.
  EXPECT_TRUE(host.kinds.empty());

  // No document: the output path names the project; keep-open 0 closes it after saving.
  probe.add("conv.RMS", 100, 2, 10);
  auto inputs = Inputs({"conv.RMS"});
  // With no document, the folder can come only from the Directory of the input records, which
  // turns KONV.PRJ into a full path. The empty infix leaves conv.RMS as its own output name.
  Run(nullptr, "", inputs, "project", CFilename("KONV.PRJ"), "", "", 0);
  ASSERT_EQ(host.docs.size(), 1u);
  EXPECT_EQ(host.saved.back(), folder + "KONV.PRJ");
  EXPECT_EQ(host.closed, std::vector<CKolvarDoc*>{host.docs[0].get()});

  // An empty list: nothing is made.
  const std::size_t saves = host.saved.size();
  Run(nullptr, "", {}, "project", CFilename("LEER.PRJ"), "", "", 1);
  EXPECT_EQ(host.saved.size(), saves);
  EXPECT_EQ(host.docs.size(), 1u);
}

// Format 10330 leads to a frequency project, and the given output name FREQ.PFR is used instead of
// one built from MESS. The channel count of 3 is the probe's; the input records say 2.
TEST_F(ProcessingResultsTest, MatrixOutputsMakeAFrequencyProject) {
  probe.add("psd1F.PSD", 10330, 3, 1, 64, 5);
  CProjektDoc doc = Project(folder, "MESS.PRJ");
  Run(&doc, "F", Inputs({"psd1.PSD"}, 10330), "", CFilename("FREQ.PFR"), "", "", 1);
  EXPECT_EQ(host.kinds, std::vector<ProjectKind>{ProjectKind::Frequency});
  ASSERT_EQ(host.saved.size(), 2u);
  EXPECT_EQ(host.saved[1], folder + "FREQ.PFR");
  ASSERT_EQ(host.docs.size(), 1u);
  EXPECT_EQ(host.docs[0]->m_channelCount, 3);
  EXPECT_EQ(static_cast<unsigned char>(kvtest::readBytes(dir / "FREQ.PFR").at(0)), 0xC1);
}

// With empty texts passed to ConfirmOK, the project is named after the first four characters of
// the first file: FAHRT1 gives FAHR.PRJ and T1_RAI gives T1_R.PRC.
TEST_F(ProcessingResultsTest, NewProjectCommandMakesTheDocumentTheFilesCallFor) {
  probe.add("FAHRT1.RMS", 100, 2, 300);
  probe.add("FAHRT2.RMS", 100, 2, 400);
  CProjektNeu choice(CFilename(), CFilename(dir.path().string()));
  choice.SetFileProbe(probe.probe());
  choice.AddToProject({"FAHRT1.RMS", "FAHRT2.RMS"}, -1, report);
  choice.m_objectText = "Prototyp";
  ASSERT_TRUE(choice.ConfirmOK("", "", report));
  CKolvarDoc* made = NewProjectFromChoice(host, choice, report, probe.probe());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(host.kinds, std::vector<ProjectKind>{ProjectKind::TimeData});
  EXPECT_EQ(made->m_title, "FAHR.PRJ");
  EXPECT_EQ(made->m_folder, folder);
  EXPECT_EQ(made->m_objectText, "Prototyp");
  EXPECT_EQ(made->m_files.size(), 2u);
  EXPECT_EQ(host.saved, std::vector<CFilename>{folder + "FAHR.PRJ"});
  EXPECT_TRUE(std::filesystem::exists(dir / "FAHR.PRJ"));
  // Nothing chosen: no document.
  CProjektNeu none(CFilename(), CFilename(dir.path().string()));
  EXPECT_EQ(NewProjectFromChoice(host, none, report, probe.probe()), nullptr);
  // The count is still 1, so the empty choice was turned away before the host was asked for a
  // document.
  EXPECT_EQ(host.kinds.size(), 1u);

  // Counting results while the program has no counting-result project: written all the same.
  probe.add("T1_RAI.RAI", 10320, 2, 1, 64, 400);
  host.countingAvailable = false;
  CProjektNeu counting(CFilename(), CFilename(dir.path().string()));
  counting.SetFileProbe(probe.probe());
  counting.AddToProject({"T1_RAI.RAI"}, -1, report);
  ASSERT_TRUE(counting.ConfirmOK("", "", report));
  // A null result does not mean that nothing was written: the host has no document to give, yet
  // the project file is on disk.
  EXPECT_EQ(NewProjectFromChoice(host, counting, report, probe.probe()), nullptr);
  const std::string bytes = kvtest::readBytes(dir / "T1_R.PRC");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xC1);
}

TEST_F(ProcessingResultsTest, ANewProjectTakesTheSettingsOfTheProjectItIsMadeFrom) {
  // The outputs have three channels while the source has two damage records, so one record has to
  // be filled in.
  probe.add("run1A.RMS", 100, 3, 500);
  probe.add("run2A.RMS", 100, 3, 600);
  CProjektDoc doc = Project(folder, "MESS.PRJ");
  doc.m_damageParams.assign(2, CMainDamageParams());
  doc.m_damageParams[0].ELim = 6.0;
  doc.m_damageParams[1].ELim = 7.0;
  doc.m_damageParams[1].k = 3.0;
  doc.m_damCalc.Flags = 0x42;
  doc.m_classCount = 32;
  doc.m_switches = {0, 7, 0x14, 0, 0};
  doc.m_appendixText = "Lauf 4";
  report.queueAnswer(kv::MsgAnswer::No);
  Run(&doc, "A", Inputs({"run1.RMS", "run2.RMS"}), "", "", "", "", 1);
  ASSERT_EQ(host.docs.size(), 1u);
  // Reading the project back as well shows that the settings were in place before the file was
  // saved and not just added to the open document afterwards.
  CProjektDoc back;
  back.SetFileProbe(probe.probe());
  ASSERT_TRUE(back.OnOpenDocument(CFilename(folder + "MESSA.PRJ"), report));
  for (const CKolvarDoc* made : std::vector<const CKolvarDoc*>{host.docs[0].get(), &back}) {
    // Three channels: the third, which the source has not, takes the source's first curve.
    ASSERT_EQ(made->m_damageParams.size(), 3u);
    EXPECT_EQ(made->m_damageParams[0].ELim, 6.0);
    EXPECT_EQ(made->m_damageParams[1].ELim, 7.0);
    EXPECT_EQ(made->m_damageParams[1].k, 3.0);
    // The third record repeats the first one's 6.0, not the 7.0 of its neighbour.
    EXPECT_EQ(made->m_damageParams[2].ELim, 6.0);
    EXPECT_EQ(made->m_damCalc.Flags, 0x42);
    EXPECT_EQ(made->m_classCount, 32);
    EXPECT_EQ(made->m_switches, doc.m_switches);
  }
  EXPECT_EQ(host.docs[0]->m_appendixText, "Lauf 4");
}
