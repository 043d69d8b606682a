// What the user had stays as it was: the example project's macro cancelled in its counting,
// the macro editor opened from the project and saved, the 3-D plot looked at and closed. Each
// road runs on a copy of the example folder the build made; the folder is compared file by
// file, byte by byte, with what it held before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QTreeWidget>
#include <QDialogButtonBox>
#include <QListWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "../shell/ShellFixture.h"
#include "../shell/TestScreens.h"
#include "core/documents/KolvarDoc.h"
#include "core/macro/Macro.h"
#include "gui/dialogs/DragDropTree.h"
#include "gui/macro/GuiMacroHost.h"
#include "gui/macro/MacroEdit.h"
#include "gui/plots/3DimView.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/MacroCommands.h"
#include "gui/shell/ProjektNeuDialog.h"
#include "core/project/ProjektDoc.h"
#include "core/project/ProjectSummary.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/Clock.h"
#include "platform/ProgressSink.h"
#include "support/FolderContents.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Asks to cancel at the first chance once the run shows the file as its output (the counting
// shows its input and the result it writes).
class CancelWhileCounting final : public kv::ProgressSink {
 public:
  explicit CancelWhileCounting(std::string result) : m_result(std::move(result)) {}
  bool fired = false;
  void setFileLines(std::string_view, std::string_view output) override {
    if (output.find(m_result) != std::string_view::npos) m_armed = true;
  }
  bool processEvents() override {
    if (!m_armed || fired) return false;
    fired = true;
    return true;
  }

 private:
  std::string m_result;
  bool m_armed = false;
};

class KeptWork : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    project = dir.path() / "test-drive";
    fs::copy(fs::path(KOLVAR_EXAMPLE_ROOT) / "test-drive", project, fs::copy_options::recursive);
    // Times written into results are the same on every run, so a result made again is the
    // same file.
    kv::setClock(&clock);
    start();
  }
  void TearDown() override {
    QCoreApplication::processEvents();
    ShellTest::TearDown();
    kv::setClock(nullptr);
  }
  CDataDocument* OpenProject() {
    frame().resize(1280, 900);
    auto* doc = dynamic_cast<CDataDocument*>(app->OpenDocumentFile(QString::fromStdString((project / "FAHRT.PRJ").string())));
    EXPECT_NE(doc, nullptr);
    return doc;
  }
  // The example's macro, run as the player runs it, with the progress going to `sink`.
  bool RunExampleMacro(CKolvarDoc& doc, kv::ProgressSink& sink) {
    kvgui::CGuiMacroHost host(&frame());
    PrepareMacroHost(host, &frame());
    host.SetProgress(&sink);
    CMacro macro;
    if (!macro.LoadMacroFile((project / "FAHRT.MAC").string(), report)) return false;
    return macro.RunMacroByName(&doc, "Klassierung und FFT-Filter", host);
  }
  void CloseEveryWindowButTheProject(kvgui::Document* keep) {
    for (kvgui::Document* d : app->documents())
      if (d != keep) {
        d->setModified(false);
        d->closeAllFrames();
      }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  // "Projekt" > "Makroeditor" (command 33177) of the project's window.
  bool OpenMacroEditor(kvgui::Document* project) {
    return !project->views().empty() && project->views().front()->dispatch(33177);
  }

  kv::ManualClock clock{1767000000, 0};
  fs::path project;
};

// Runs `act` inside the event loop of the modal dialog of type D that the next command opens
// (the command does not return until the dialog is closed).
template <class D>
void InNextModal(std::function<void(D&)> act) {
  QTimer::singleShot(0, [act] {
    auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
    if (!d) return (void)(ADD_FAILURE() << "no dialog showed");
    act(*d);
  });
}

// The item of the tree whose text ends with `label`, or none.
QTreeWidgetItem* ItemEndingWith(QTreeWidget* tree, const QString& label) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0).endsWith(label)) return *it;
  return nullptr;
}

// The macro's counting cancelled in the middle of the second recording: the results of the run
// before stay, none is cut short, and no temporary file is left.
TEST_F(KeptWork, TheExampleMacroCancelledInItsCountingLeavesEveryEarlierResult) {
  CDataDocument* doc = OpenProject();
  ASSERT_NE(doc, nullptr);
  kv::NullProgressSink quiet;
  ASSERT_TRUE(RunExampleMacro(doc->data(), quiet));
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  report.clear();
  CloseEveryWindowButTheProject(doc);
  ASSERT_TRUE(fs::exists(project / "FAHRT2.RAI"));
  const auto before = kvtest::folderContents(project);

  report.queueAnswer(kv::MsgAnswer::Yes);  // "Abbruch der Verarbeitung ?"
  CancelWhileCounting cancel("FAHRT2.RAI");
  RunExampleMacro(doc->data(), cancel);
  EXPECT_TRUE(cancel.fired);
  CloseEveryWindowButTheProject(doc);
  kvtest::expectFolderAsBefore(before, project);
}

// The S-N curves, classes and files of a project as its file holds them.
struct ProjectSettings {
  std::vector<std::array<double, 3>> curves;  // per channel: endurance limit, cycles, slope
  std::vector<std::array<double, 2>> classes;  // per channel: lower and upper limit
  int classCount = 0;
  std::vector<std::string> files;  // name, range and weighting of each record
};

ProjectSettings SettingsOf(const CKolvarDoc& doc) {
  ProjectSettings s;
  for (const CMainDamageParams& p : doc.m_damageParams) s.curves.push_back({p.ELim, p.LC, p.k});
  for (const CMainClassInfo& c : doc.m_classInfos) s.classes.push_back({c.Lower, c.Upper});
  s.classCount = doc.m_classCount;
  for (const CInputfileinfo& f : doc.m_files)
    s.files.push_back(f.FileName + " " + std::to_string(f.StartSample) + "-" + std::to_string(f.EndSample) + " " +
                      std::to_string(f.Factor) + " " + f.Description);
  return s;
}

ProjectSettings SettingsIn(const fs::path& file) {
  CProjektDoc doc;
  kv::ScriptedUserReport quiet;
  EXPECT_TRUE(doc.OnOpenDocument(CFilename(file.string()), quiet));
  return SettingsOf(doc);
}

void ExpectSettings(const ProjectSettings& got, const ProjectSettings& want) {
  EXPECT_EQ(got.curves, want.curves);
  EXPECT_EQ(got.classes, want.classes);
  EXPECT_EQ(got.classCount, want.classCount);
  EXPECT_EQ(got.files, want.files);
}

// The damage lines of FAHRT.EFA: a line per lap (its name first) and the sums, tab-separated.
std::vector<std::string> DamageLines(const fs::path& efa) {
  std::vector<std::string> out;
  for (const std::string& line : kv::split(kvtest::readBytes(efa), '\n'))
    if (line.rfind("FAHRT", 0) == 0 || line.rfind("SUM", 0) == 0) out.push_back(kv::trim(line));
  return out;
}

// "Projekt" > "Ändern..." on the example, pressed OK with nothing changed: the project keeps its
// S-N curves, classes and records, and the batch gives the damages it gave before. Then a
// fourth recording added in the same dialog: the three laps keep their damages, the new one is
// counted with the project's curve. (The example's classes follow the data: the first batch
// sets them, so what the project holds after it is what must stay.)
TEST_F(KeptWork, ChangingTheProjectsFilesKeepsItsSettings) {
  CDataDocument* doc = OpenProject();
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(SettingsIn(project / "FAHRT.PRJ").curves.empty());
  // "Start Datenverarbeitung", without a message.
  const auto batch = [&] {
    frame().router().execute(32775);
    QCoreApplication::processEvents();
    for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
    report.clear();
  };
  // "Ändern...", the dialog worked by `act`, then OK.
  const auto change = [&](const std::function<void(CProjektNeuDialog&)>& act) {
    bool shown = false;
    InNextModal<CProjektNeuDialog>([&](CProjektNeuDialog& d) {
      shown = true;
      act(d);
      d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(doc->views().front()->dispatch(32780));
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown);
  };
  batch();
  const ProjectSettings shipped = SettingsOf(doc->data());
  const std::string fat = kvtest::readBytes(project / "FAHRT.FAT");
  const std::vector<std::string> damages = DamageLines(project / "FAHRT.EFA");
  ASSERT_EQ(damages.size(), 4u) << testing::PrintToString(damages);
  CloseEveryWindowButTheProject(doc);

  change([](CProjektNeuDialog& d) {
    d.resize(760, 420);
    kvtest::SaveScreen(&d, "project-change-dialog");
  });
  batch();
  ExpectSettings(SettingsIn(project / "FAHRT.PRJ"), shipped);
  EXPECT_EQ(DamageLines(project / "FAHRT.EFA"), damages);
  EXPECT_EQ(kvtest::readBytes(project / "FAHRT.FAT"), fat);
  CloseEveryWindowButTheProject(doc);

  // A fourth lap, the first one driven again.
  fs::copy_file(project / "FAHRT1.RMS", project / "FAHRT4.RMS");
  fs::copy_file(project / "FAHRT1.DTA", project / "FAHRT4.DTA");
  change([](CProjektNeuDialog& d) {
    const QList<QListWidgetItem*> found = d.folderFiles()->findItems("FAHRT4.RMS", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    found.front()->setSelected(true);
    d.OnAdd();
  });
  batch();
  const ProjectSettings added = SettingsIn(project / "FAHRT.PRJ");
  EXPECT_EQ(added.curves, shipped.curves);
  EXPECT_EQ(added.classes, shipped.classes);
  EXPECT_EQ(added.classCount, shipped.classCount);
  ASSERT_EQ(added.files.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(added.files.begin(), added.files.begin() + 3), shipped.files);
  const std::vector<std::string> four = DamageLines(project / "FAHRT.EFA");
  ASSERT_EQ(four.size(), 5u) << testing::PrintToString(four);
  for (std::size_t lap = 0; lap < 3; ++lap) EXPECT_EQ(four[lap], damages[lap]);
  // The fourth lap is the first driven again: the same damages under its own name.
  EXPECT_EQ(four[3].substr(four[3].find('\t')), damages[0].substr(damages[0].find('\t')));
}

// The range of a recording its outputs were made of: the counting result's BEGIN and END (in
// seconds, at the recording's 100 Hz) and the samples of the filtered copy.
struct ReadRange {
  std::uint64_t counted = 0, filtered = 0;
};
ReadRange RangeOfOutputs(const fs::path& project, int lap) {
  ReadRange r;
  const std::string name = "FAHRT" + std::to_string(lap);
  kv::ScriptedUserReport quiet;
  if (std::unique_ptr<CInputfile> rai{OpenInputFile(CFilename((project / (name + ".RAI")).string()), 0, quiet)}) {
    const double begin = std::stod(kv::trim(rai->GetHeaderValue("BEGIN")));
    const double end = std::stod(kv::trim(rai->GetHeaderValue("END")));
    r.counted = static_cast<std::uint64_t>(std::llround((end - begin) * 100.0));
    rai->Close();
  }
  if (std::unique_ptr<CInputfile> filtered{OpenInputFile(CFilename((project / (name + "F.RMS")).string()), 0, quiet)}) {
    r.filtered = filtered->GetSampleCount(-1);
    filtered->Close();
  }
  return r;
}

// Recordings longer (3000 samples) than the 1000 their project's records say, as a rig file
// that grew: once found when the project is opened again (the records were saved at 1000),
// once while it is open (the records say 1000, the files have grown since). The example's macro
// (counting, then the FFT filter) and the batch read one range in every step: the whole recording
// when the project takes the standard values, else the stored 1000. The project's log and its
// window name every such recording with the range read.
TEST_F(KeptWork, EveryStepReadsTheOneRangeOfARecordingLongerThanItsRecord) {
  const auto shorten = [](CKolvarDoc& d) {
    for (CInputfileinfo& f : d.m_files) {
      f.StartSample = 1;
      f.EndSample = f.SampleCount = 1000;
    }
    d.m_rangeNotes.clear();
  };
  for (const bool whole : {true, false}) {
    for (const bool reopened : {true, false}) {
      SCOPED_TRACE(testing::Message() << (whole ? "whole recordings" : "stored ranges")
                                      << (reopened ? ", found on opening" : ", grown while open"));
      for (kvgui::Document* d : app->documents()) {
        d->setModified(false);
        d->closeAllFrames();
      }
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      {
        CProjektDoc stored;
        ASSERT_TRUE(stored.OnOpenDocument(CFilename((project / "FAHRT.PRJ").string()), report));
        stored.m_standardValues = whole ? 1 : 0;
        if (reopened) shorten(stored);
        ASSERT_TRUE(stored.OnSaveDocument(CFilename((project / "FAHRT.PRJ").string())));
      }
      fs::remove(project / "FAHRT.PRJ.LOG");
      CDataDocument* doc = OpenProject();
      ASSERT_NE(doc, nullptr);
      if (!reopened) shorten(doc->data());
      doc->data().m_reportFlags |= 1;  // the analysis log
      report.clear();
      kv::NullProgressSink quiet;
      ASSERT_TRUE(RunExampleMacro(doc->data(), quiet));
      for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
      const std::uint64_t expected = whole ? 3000 : 1000;
      const std::string log = kvtest::readBytes(project / "FAHRT.PRJ.LOG");
      const std::vector<std::string> window = ProjectSummaryLines(doc->data());
      for (int lap = 1; lap <= 3; ++lap) {
        SCOPED_TRACE(lap);
        const ReadRange r = RangeOfOutputs(project, lap);
        EXPECT_EQ(r.counted, expected);
        EXPECT_EQ(r.filtered, expected);
        const std::string note = "FAHRT" + std::to_string(lap) +
                                 ".RMS: die Aufzeichnung hat 3000 Werte, gespeichert waren 1000; gelesen werden 1 bis " +
                                 std::to_string(expected);
        EXPECT_NE(log.find(note), std::string::npos) << log;
        EXPECT_NE(std::find(window.begin(), window.end(), note), window.end()) << testing::PrintToString(window);
      }
      // The batch alone reads the same.
      CloseEveryWindowButTheProject(doc);
      frame().router().execute(32775);
      QCoreApplication::processEvents();
      for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
      report.clear();
      for (int lap = 1; lap <= 3; ++lap) EXPECT_EQ(RangeOfOutputs(project, lap).counted, expected) << lap;
    }
  }
}

// "Projekt" > "Makroeditor" opens the project's macro file: the example's macro is there to be
// changed, and saving writes it back with the change only, without asking for a name.
TEST_F(KeptWork, TheMacroEditorFromTheProjectOpensAndSavesTheProjectsMacroFile) {
  CDataDocument* doc = OpenProject();
  ASSERT_NE(doc, nullptr);
  const std::string shipped = kvtest::readBytes(project / "FAHRT.MAC");
  int saveDialogs = 0;
  bool shown = false;
  InNextModal<kvgui::CMacroEdit>([&](kvgui::CMacroEdit& editor) {
    // Whatever a save dialog offers is taken, as a hasty user takes it.
    editor.chooseSaveFile = [&](const QString& offered) {
      ++saveDialogs;
      return offered;
    };
    shown = true;
    kvtest::SaveScreen(&editor, "macro-editor-from-project");
    EXPECT_EQ(editor.FileName, (project / "FAHRT.MAC").string());
    QTreeWidgetItem* filter = ItemEndingWith(editor.tree(), "FFT-Filter 5-50 Hz");
    EXPECT_NE(ItemEndingWith(editor.tree(), "Klassierung und FFT-Filter"), nullptr);
    if (filter) {
      editor.tree()->setFocus();
      editor.tree()->setCurrentItem(filter);
      QApplication::processEvents();
      EXPECT_TRUE(editor.action(33178)->isEnabled());
      editor.action(33178)->trigger();  // "Löschen"
      editor.action(33175)->trigger();  // "Speichern"
    } else {
      ADD_FAILURE() << "the editor does not show the project's macro";
    }
    editor.closeButton()->click();
  });
  ASSERT_TRUE(OpenMacroEditor(doc));
  QCoreApplication::processEvents();
  ASSERT_TRUE(shown);
  EXPECT_EQ(saveDialogs, 0);
  CMacro saved;
  ASSERT_TRUE(saved.LoadMacroFile((project / "FAHRT.MAC").string(), report));
  const CMacroPart* macro = saved.FindMacroByName("Klassierung und FFT-Filter");
  ASSERT_NE(macro, nullptr);
  const auto* steps = dynamic_cast<const CMacroList*>(macro);
  ASSERT_NE(steps, nullptr);
  ASSERT_EQ(steps->Children.size(), 1u);
  EXPECT_EQ(steps->Children[0]->Type, kMacroKlassierung);

  // Opened again, "Neu" and "Speichern unter": the new file is not offered the project's macro
  // file's name; nothing is saved, and the file keeps its bytes.
  const std::string changed = kvtest::readBytes(project / "FAHRT.MAC");
  EXPECT_NE(changed, shipped);
  QString offered;
  InNextModal<kvgui::CMacroEdit>([&](kvgui::CMacroEdit& editor) {
    editor.chooseSaveFile = [&](const QString& initial) {
      offered = initial;
      return QString();
    };
    editor.action(33174)->trigger();  // "Neu"
    editor.action(33189)->trigger();  // "Speichern unter"
    editor.closeButton()->click();
  });
  ASSERT_TRUE(OpenMacroEditor(doc));
  QCoreApplication::processEvents();
  EXPECT_EQ(fs::path(offered.toStdString()), project / "") << offered.toStdString();
  EXPECT_EQ(kvtest::readBytes(project / "FAHRT.MAC"), changed);
}

// "3-dim Darstellung" of the project's counting result: while the plot is open and after it is
// closed, the project folder holds what it held before.
TEST_F(KeptWork, LookingAtACountingResultInTheThreeDimensionalPlotLeavesTheFolderAsItWas) {
  CDataDocument* doc = OpenProject();
  ASSERT_NE(doc, nullptr);
  kv::NullProgressSink quiet;
  ASSERT_TRUE(RunExampleMacro(doc->data(), quiet));
  report.clear();
  CloseEveryWindowButTheProject(doc);
  ASSERT_TRUE(fs::exists(project / "FAHRT.RAI"));
  const auto before = kvtest::folderContents(project);

  kvgui::Document* result = app->OpenDocumentFile(QString::fromStdString((project / "FAHRT.RAI").string()));
  ASSERT_NE(result, nullptr);
  ASSERT_FALSE(result->views().empty());
  ASSERT_TRUE(result->views().front()->dispatch(32794));
  kvgui::C3DimDocument* plot = nullptr;
  for (kvgui::Document* d : app->documents())
    if (auto* m = qobject_cast<kvgui::C3DimDocument*>(d)) plot = m;
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(plot->matrix().HasMatrix());
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  QCoreApplication::processEvents();
  kvtest::SaveScreen(&frame(), "three-dim-plot-of-the-example");
  {
    SCOPED_TRACE("while the plot is open");
    kvtest::expectFolderAsBefore(before, project);
  }
  const std::string copy = plot->matrix().EditCopy();
  CloseEveryWindowButTheProject(doc);
  SCOPED_TRACE("after the plot was closed");
  kvtest::expectFolderAsBefore(before, project);
  EXPECT_FALSE(copy.empty() || fs::exists(copy)) << copy;
}

}  // namespace
