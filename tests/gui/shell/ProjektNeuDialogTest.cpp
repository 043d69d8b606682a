// The project file dialog offscreen: files of the folder added to a new project, the "Neu"
// command making and saving the project document, and the frequency project's window.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "core/documents/CountingResultBytes.h"
#include "core/project/ProFrqDoc.h"
#include "core/project/ProRaiDoc.h"
#include "core/project/ProcessingResults.h"
#include "core/documents/SyntheticLuran.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/ProFrqView.h"
#include "gui/shell/ProRaiView.h"
#include "gui/shell/ProjektNeuDialog.h"

namespace {

// Runs the project dialog and the project documents on files in the test folder. One test calls
// the dialog's methods itself and hands the filled choice to NewProjectFromChoice; the next sends
// the command through the frame and answers the modal dialog from a timer. The other two prepare
// core documents or result files and then inspect the window documents that the application opens
// for them. Each test calls start() before it touches the application or the frame.
class ProjektNeuDialogTest : public ShellTest {
 protected:
  // The text file gives the *.RMS filter something to leave out of the folder list.
  void Recordings() {
    for (const char* name : {"FAHRT1.RMS", "FAHRT2.RMS"})
      ASSERT_TRUE(doctest::WriteLuran(dir.path() / name, 2, 200, 100.0, 10.0,
                                      [](int c, std::uint64_t k) { return c * std::sin(0.1 * k); }));
    kvtest::writeBytes(dir.path() / "notes.txt", "not listed");
  }
  // Texts come in row order, so a comparison with a fixed list checks the sorting as well as the
  // content.
  QStringList Items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
};

}  // namespace

TEST_F(ProjektNeuDialogTest, AddsFolderFilesAndMakesTheProjectDocument) {
  start();
  Recordings();
  CProjektNeu choice(CFilename("*.RMS"), CFilename(dir.path().string()));
  // The dialog works on this choice, and NewProjectFromChoice reads the same object further down.
  // It must therefore outlive the dialog.
  CProjektNeuDialog dlg(choice, &frame());
  // The dialog is never run modally here, so its set-up is called by hand; the lists are read
  // straight afterwards.
  ASSERT_TRUE(dlg.onInitDialog());
  EXPECT_EQ(Items(dlg.folderFiles()), (QStringList{"FAHRT1.RMS", "FAHRT2.RMS"}));
  EXPECT_FALSE(dlg.addButton()->isEnabled());
  EXPECT_TRUE(dlg.folders()->isEnabled());
  dlg.folderFiles()->selectAll();
  EXPECT_TRUE(dlg.addButton()->isEnabled());
  // Adding moves the names: they appear in the project list and leave the folder list, so no file
  // can be picked twice.
  dlg.OnAdd();
  EXPECT_EQ(Items(dlg.projectFiles()), (QStringList{"FAHRT1.RMS", "FAHRT2.RMS"}));
  EXPECT_TRUE(Items(dlg.folderFiles()).isEmpty());
  // The proposed name is FAHR, four letters of FAHRT1 and FAHRT2 and not their whole common stem
  // FAHRT, with .PRJ added.
  EXPECT_EQ(dlg.nameField()->text(), "FAHR.PRJ");
  EXPECT_FALSE(dlg.folders()->isEnabled());  // the files of a project share one folder
  // The name field takes the project extension when it loses the focus.
  dlg.nameField()->setText("MESSUNG");
  // setText moves no focus, so the handler for a finished edit has to be called directly.
  dlg.OnNameEdited();
  EXPECT_EQ(dlg.nameField()->text(), "MESSUNG.PRJ");
  dlg.resize(760, 420);
  kvtest::SaveScreen(&dlg, "project-file-dialog");
  // The click reaches the dialog through a direct signal, so result() is already set on the next
  // line without an event loop.
  dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  CGuiDocumentHost host(*app);
  CKolvarDoc* made = NewProjectFromChoice(host, choice, report, DefaultFileProbe());
  ASSERT_NE(made, nullptr);
  // NewProjectFromChoice returns the core document; the host finds the window document that
  // belongs to it, and that one carries the title.
  kvgui::Document* window = host.WindowDocument(*made);
  ASSERT_NE(qobject_cast<CDataDocument*>(window), nullptr);
  EXPECT_EQ(window->title(), "MESSUNG.PRJ");
  EXPECT_EQ(made->m_files.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "MESSUNG.PRJ"));
  // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
  // instead of reading past the end.
  EXPECT_EQ(app->recentFiles().value(0), QString::fromStdString((dir.path() / "MESSUNG.PRJ").string()));
}

TEST_F(ProjektNeuDialogTest, NewCommandRunsTheDialogAndOpensTheProject) {
  start();
  Recordings();
  // The command is given no folder of its own. Following the test folder makes the dialog list the
  // recordings there.
  app->FollowDirectory(QString::fromStdString(dir.path().string()));
  bool seen = false;
  // Posted before the command, because execute() does not return while the modal dialog is open.
  // The timer fires inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CProjektNeuDialog*>(QApplication::activeModalWidget());
    if (!dlg) {
      // If the active modal widget is not this dialog, a visible one among the top-level windows
      // is taken.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CProjektNeuDialog*>(w); d && d->isVisible()) dlg = d;
    }
    if (!dlg) return;
    seen = true;
    dlg->folderFiles()->selectAll();
    dlg->OnAdd();
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  frame().router().execute(32774);
  ASSERT_TRUE(seen);
  kvgui::Document* opened = nullptr;
  for (kvgui::Document* d : app->documents())
    if (d->title() == "FAHR.PRJ") opened = d;
  ASSERT_NE(opened, nullptr);
  auto* data = qobject_cast<CDataDocument*>(opened);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->data().m_files.size(), 2u);
  // The second entry is checked by name, so the order of the list must have survived as well.
  EXPECT_EQ(data->data().m_files[1].FileName, "FAHRT2.RMS");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "FAHR.PRJ"));
}

TEST_F(ProjektNeuDialogTest, FrequencyProjectOpensWithItsSummaryAndDisabledPlots) {
  start();
  // A frequency project whose matrix files are not there: it opens, marks them and says so.
  CProFrqDoc doc;
  doc.OnNewDocument();
  doc.m_folder = CFilename(dir.path().string() + "/");
  doc.m_objectText = "Achse vorn";
  // The list describes A.PSD, but no such file is written; that is what the "(fehlt)" mark depends
  // on.
  std::vector<CInputfileinfo> files(1);
  files[0].FileName = "A.PSD";
  files[0].FormatCode = 10330;
  files[0].ResultType = 400;
  files[0].ChannelCount = 2;
  files[0].EndSample = files[0].SampleCount = 1000;
  ASSERT_TRUE(doc.TakeFileList(files));
  const std::string path = (dir.path() / "F.PFR").string();
  ASSERT_TRUE(doc.OnSaveDocument(CFilename(path)));

  // Opening the saved path sends the project through both writing and reading, so the summary
  // shows values that came back from disk.
  kvgui::Document* opened = app->OpenDocumentFile(QString::fromStdString(path));
  ASSERT_NE(qobject_cast<CProFrqDocument*>(opened), nullptr);
  ASSERT_FALSE(opened->views().empty());
  auto* view = dynamic_cast<CProFrqView*>(opened->views().front());
  ASSERT_NE(view, nullptr);
  const QStringList lines = view->SummaryLines();
  // Stops the test before the indexed reads below if the summary is shorter.
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[1], "Objekt               : Achse vorn");
  // One file with two channels is listed, so the 2 cannot be the number of files.
  EXPECT_EQ(lines[2], "Anzahl Klassierungen : 2");
  EXPECT_TRUE(lines.last().startsWith("A.PSD "));
  EXPECT_TRUE(lines.last().endsWith("(fehlt)"));
  kvgui::CommandState plot, change;
  view->dispatchUpdate(32794, plot);
  EXPECT_FALSE(plot.enabled);
  // The call returns false and the state still reads enabled: a false return does not mean a
  // disabled command.
  EXPECT_FALSE(view->dispatchUpdate(32780, change));
  EXPECT_TRUE(change.enabled);
  // The batch's "stopped printing" answer from a result window.
  EXPECT_TRUE(view->dispatch(32838));
  EXPECT_TRUE(view->PrintingStopped());
  view->resize(700, 260);
  kvtest::SaveScreen(view, "frequency-project");
}

TEST_F(ProjektNeuDialogTest, CountingOutputsOfAProjectOpenAsACountingResultProject) {
  start();
  Recordings();
  // The processed project and the counting results a run wrote beside its files.
  CProjektNeu choice(CFilename(), CFilename(dir.path().string()));
  choice.AddToProject({"FAHRT1.RMS", "FAHRT2.RMS"}, -1, report);
  ASSERT_TRUE(choice.ConfirmOK("", "", report));
  CGuiDocumentHost host(*app);
  CKolvarDoc* project = NewProjectFromChoice(host, choice, report, DefaultFileProbe());
  ASSERT_NE(project, nullptr);
  ASSERT_EQ(project->m_title, "FAHR.PRJ");
  // The result names turn the dot of the recording into an underscore: FAHRT1.RMS gives
  // FAHRT1_RMS.RAI.
  for (const char* name : {"FAHRT1_RMS.RAI", "FAHRT2_RMS.RAI"})
    doctest::WriteFileBytes(dir.path() / name,
                            doctest::CountingResultBytes(400, 8, {{-5.0, 5.0}, {-3.0, 3.0}}));
  // A copy of the list, independent of what happens to the project during the call.
  const std::vector<CInputfileinfo> inputs = project->m_files;
  // The count shows that exactly one document is added for both result files, not one for each.
  const std::size_t before = app->documents().size();
  // As the batch analysis shows its combined counting results.
  OpenProcessingResults(host, project, "", inputs, "project", CFilename("_RAI"), ".RAI", 1, "_RAI",
                        1, report, DefaultFileProbe());
  ASSERT_EQ(app->documents().size(), before + 1);
  CProRaiDocument* counting = nullptr;
  for (kvgui::Document* d : app->documents())
    if (auto* c = qobject_cast<CProRaiDocument*>(d)) counting = c;
  ASSERT_NE(counting, nullptr);
  EXPECT_EQ(counting->title(), "FAHR_RAI.PRC");
  ASSERT_EQ(counting->data().m_files.size(), 2u);
  EXPECT_EQ(counting->data().m_files[0].FileName, "FAHRT1_RMS.RAI");
  EXPECT_EQ(counting->data().m_files[0].FormatCode, 10320);
  EXPECT_EQ(counting->data().m_files[0].FileKind, 2);
  EXPECT_EQ(counting->data().m_classInfos.size(), 2u);
  // It is on disk and opens again as a counting-result project.
  CProRaiDoc back;
  ASSERT_TRUE(back.OnOpenDocument(CFilename((dir.path() / "FAHR_RAI.PRC").string()), report));
  EXPECT_EQ(back.m_files.size(), 2u);
}
