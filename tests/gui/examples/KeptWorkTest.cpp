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

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "../shell/ShellFixture.h"
#include "../shell/TestScreens.h"
#include "core/documents/KolvarDoc.h"
#include "core/macro/Macro.h"
#include "gui/tools/DragDropTree.h"
#include "gui/macro/GuiMacroHost.h"
#include "gui/macro/MacroEdit.h"
#include "gui/plots/3DimView.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/MacroCommands.h"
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
