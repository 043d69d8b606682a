// The project window: a project of synthetic recordings opened through the program, its
// summary, the batch started from its menu command, and the statistics results opened.
#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "core/project/ProRaiDoc.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjektDoc.h"
#include "core/documents/SyntheticLuran.h"
#include "gui/framework/ChildFrame.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/ProRaiView.h"
#include "gui/shell/ProjektNeuDialog.h"
#include "gui/shell/TextDoc.h"

namespace {

// Builds its project through the core classes and saves it to disk, so that the tests open it as
// the program would and then drive the project window by command numbers.
class ProjectViewTest : public ShellTest {
 protected:
  // `flags` becomes the FileKind of both records and `counting` goes into switch word 2; the
  // defaults give a batch with statistics results. The checks inside are non-fatal, so a path
  // comes back even after a failed write.
  QString MakeProject(int flags = 1, unsigned counting = 0) {
    std::vector<CInputfileinfo> list;
    for (int i = 1; i <= 2; ++i) {
      const std::string name = "FAHRT" + std::to_string(i) + ".RMS";
      // Channels, samples and rate (2, 800, 100.0) recur in the record below and have to be
      // changed together with it. Channel 1 has amplitude 3.0 * i, so 3 in the first file and 6 in
      // the second, while the other channel stays at 1.
      EXPECT_TRUE(doctest::WriteLuran(dir.path() / name, 2, 800, 100.0, 10.0,
                                      [i](int c, std::uint64_t k) {
                                        return (c == 1 ? 3.0 * i : 1.0) * std::sin(0.05 * k);
                                      }));
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = 100;
      r.ChannelCount = 2;
      r.EndSample = r.SampleCount = 800;
      r.SampleRate = 100.0;
      r.FileKind = flags;
      // As the project dialog records the file.
      if (auto probed = DefaultFileProbe()(CFilename((dir.path() / name).string()), 100))
        r.ClassCount = static_cast<std::int16_t>(probed->classCount);
      list.push_back(r);
    }
    CProjektDoc doc;
    doc.OnNewDocument();
    doc.m_objectText = "Versuchsfahrzeug";
    // The records carry bare file names, so the folder is set separately, with its closing slash,
    // before the list is taken.
    doc.m_folder = CFilename(dir.path().string() + "/");
    EXPECT_TRUE(doc.TakeFileList(list));
    // Gives 3, which leaves the bit of value 8 clear: results are not printed unless a test sets
    // it.
    doc.m_switches[1] = 1 | 2;
    doc.m_switches[2] = counting;
    const std::string path = (dir.path() / "FAHRT.PRJ").string();
    EXPECT_TRUE(doc.OnSaveDocument(CFilename(path)));
    return QString::fromStdString(path);
  }
};

// Null for a missing document, a document without views or a first view of another type, so
// callers need one check only.
CProjektView* ViewOf(kvgui::Document* d) {
  return d && !d->views().empty() ? dynamic_cast<CProjektView*>(d->views().front()) : nullptr;
}

TEST_F(ProjectViewTest, OpensShowsTheSummaryAndRunsTheBatch) {
  start();
  const QString path = MakeProject();
  kvgui::Document* doc = app->OpenDocumentFile(path);
  ASSERT_NE(doc, nullptr);
  CProjektView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  const QStringList lines = view->SummaryLines();
  // Fatal because fixed indexes follow: the file rows begin at index 8, so two files need at least
  // ten lines.
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[1], "Objekt               : Versuchsfahrzeug");
  EXPECT_EQ(lines[5], "Anzahl Eingabefiles  : 2");
  EXPECT_TRUE(lines[8].startsWith("FAHRT1.RMS "));

  // The equivalent forces and the batch are enabled.
  kvgui::CommandState state;
  view->dispatchUpdate(32960, state);
  EXPECT_TRUE(state.enabled);
  kvgui::CommandState batch;
  // The return value is not the enabled state: it is false here while the command is enabled in
  // `batch`.
  EXPECT_FALSE(view->dispatchUpdate(32775, batch));
  EXPECT_TRUE(batch.enabled);

  view->resize(700, 300);
  // Grabbed now because the batch may change the window; the picture waits in the temporary folder
  // and is copied to its screen path at the end.
  view->grab().save(QString::fromStdString((dir.path() / "before.png").string()));
  ASSERT_TRUE(view->dispatch(32775));
  QCoreApplication::processEvents();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "FAHRT1.STC"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "FAHRT2.STC"));
  // One text window per input file: the two STC results.
  int texts = 0;
  for (kvgui::Document* d : app->documents()) texts += qobject_cast<CTextDoc*>(d) != nullptr;
  EXPECT_EQ(texts, 2);
  kvtest::SaveScreen(view, "project-view-after");
  QImage(QString::fromStdString((dir.path() / "before.png").string()))
      .save(kvtest::ScreenPath("project-view-before"));
  kvtest::SaveScreen(&frame(), "main-after");
}

// Covers how far a cancel reaches: it ends the printing of the current batch, but neither the
// opening of results nor the printing of a later batch.
TEST_F(ProjectViewTest, ACancelledResultPrintStopsThePrintingOfTheRunOnly) {
  start();
  kvgui::Document* doc = app->OpenDocumentFile(MakeProject());
  CProjektView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  // The statistics results are to be printed (switch word 1, value 8); they go to a PDF file.
  dynamic_cast<CDataDocument*>(doc)->data().m_switches[1] |= 8;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir.path() / "print.pdf").string()));
  // The printer is a local object handed over by address, so the pointer is reset at the end of
  // the test.
  CTextView::SetDirectPrinter(&printer);
  // The user cancels every printing-status window that appears.
  int printings = 0;
  QTimer clicker;
  // dispatch does not return until the batch is done, so the cancel has to come from a timer that
  // fires whenever events are processed during the run.
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      bool printing = false;
      // The status window is recognised by its label text alone, and its button by the text
      // "Cancel"; other windows are left untouched.
      for (QLabel* l : w->findChildren<QLabel*>()) printing |= l->text() == "Printing";
      if (!printing) continue;
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == "Cancel" && b->isVisible()) {
          ++printings;
          b->click();
        }
    }
  });
  clicker.start(0);
  ASSERT_TRUE(view->dispatch(32775));
  // Two results were opened; the first one's printing was cancelled, so the second was not sent.
  EXPECT_EQ(printings, 1);
  // The flag is still set after the run, so it can be asked for once dispatch has returned.
  EXPECT_TRUE(view->ResultPrintingStopped());
  // The next batch prints again (and is cancelled again at its first result).
  ASSERT_TRUE(view->dispatch(32775));
  // The count runs on over both batches: 1 from the first and 1 from this one. A stop flag that
  // outlived its run would leave it at 1.
  EXPECT_EQ(printings, 2);
  // Stopped first, or the timer would cancel the prints below as well.
  clicker.stop();
  // Without a cancel every marked result is printed.
  int printed = 0;
  for (kvgui::Document* d : app->documents())
    if (auto* t = qobject_cast<CTextDoc*>(d)) printed += SendPrintRequest(t, view) ? 1 : 0;
  EXPECT_GE(printed, 2);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "print.pdf"));
  CTextView::SetDirectPrinter(nullptr);
}

TEST_F(ProjectViewTest, ChangingTheProjectTakesTheNewFilesAndMovesTheProjectFile) {
  start();
  kvgui::Document* doc = app->OpenDocumentFile(MakeProject());
  CProjektView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  kvgui::CommandState change;
  EXPECT_FALSE(view->dispatchUpdate(32780, change));
  EXPECT_TRUE(change.enabled);
  bool seen = false;
  // Queued before the command, because the modal dialog holds dispatch until it is closed; the
  // timer fires inside the dialog's own event loop. `seen` proves that the dialog really was the
  // active window.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CProjektNeuDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    seen = true;
    // The dialog starts from the project: its files and its name.
    EXPECT_EQ(dlg->projectFiles()->count(), 2);
    // Item 1 is the second file, so FAHRT1.RMS is the one that remains.
    dlg->projectFiles()->item(1)->setSelected(true);
    dlg->OnRemove();
    dlg->nameField()->setText("NEU");
    // Setting a line edit's text from code emits no textEdited signal, so the handler is called
    // directly.
    dlg->OnNameEdited();
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(view->dispatch(32780));
  ASSERT_TRUE(seen);
  auto* data = qobject_cast<CDataDocument*>(doc);
  ASSERT_NE(data, nullptr);
  const CKolvarDoc& project = data->data();
  // The message is built only when the check fails, so front() is never asked of an empty list.
  EXPECT_TRUE(report.texts().empty()) << report.texts().front();
  ASSERT_EQ(project.m_files.size(), 1u);
  EXPECT_EQ(project.m_files[0].FileName, "FAHRT1.RMS");
  EXPECT_EQ(project.m_title, "NEU.PRJ");
  // Two is the channel count of the remaining recording, not the number of files, which is now
  // one.
  EXPECT_EQ(project.m_classInfos.size(), 2u);
  EXPECT_EQ(doc->pathName(), QString::fromStdString((dir.path() / "NEU.PRJ").string()));
  EXPECT_EQ(std::string(project.m_projectPath), (dir.path() / "NEU.PRJ").string());
  // The project file moved to its new name; saving writes the changed project there.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "NEU.PRJ"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "FAHRT.PRJ"));
  // Only the file's name has changed on disk so far; the new file list is still unsaved until the
  // next command.
  EXPECT_TRUE(doc->isModified());
  ASSERT_TRUE(view->dispatch(57603));
  CProjektDoc back;
  // Read back by a fresh document, so the check sees what is on disk and not the open project's
  // memory.
  ASSERT_TRUE(back.OnOpenDocument(CFilename((dir.path() / "NEU.PRJ").string()), report));
  EXPECT_EQ(back.m_files.size(), 1u);
}

TEST_F(ProjectViewTest, ACancelledChangeLeavesTheProjectAsItWas) {
  start();
  kvgui::Document* doc = app->OpenDocumentFile(MakeProject());
  CProjektView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  QTimer::singleShot(0, [] {
    if (auto* dlg = qobject_cast<CProjektNeuDialog*>(QApplication::activeModalWidget()))
      dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  });
  // True means that the command was handled, even though the dialog was cancelled and nothing
  // changed.
  ASSERT_TRUE(view->dispatch(32780));
  EXPECT_EQ(qobject_cast<CDataDocument*>(doc)->data().m_files.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "FAHRT.PRJ"));
  EXPECT_FALSE(doc->isModified());
}

TEST_F(ProjectViewTest, TheBatchOpensItsCountingResultsAsACountingResultProject) {
  start();
  // File flag 2 with counting switch 1 makes the batch produce RAI counting results, which are
  // gathered in one FAHRT_RAI.PRC.
  kvgui::Document* doc = app->OpenDocumentFile(MakeProject(2, 1));
  CProjektView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->dispatch(32775));
  QCoreApplication::processEvents();
  CProRaiDocument* results = nullptr;
  for (kvgui::Document* d : app->documents())
    if (auto* c = qobject_cast<CProRaiDocument*>(d)) results = c;
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->title(), "FAHRT_RAI.PRC");
  ASSERT_EQ(results->data().m_files.size(), 2u);
  EXPECT_EQ(results->data().m_files[0].FileName, "FAHRT1.RAI");
  EXPECT_EQ(results->data().m_files[1].FileName, "FAHRT2.RAI");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "FAHRT_RAI.PRC"));
  // The batch of the counting-result project opens no trend window: only a time-data project
  // has one.
  ASSERT_FALSE(results->views().empty());
  // The same command number as above, now sent to the result project's own view.
  ASSERT_TRUE(results->views().front()->dispatch(32775));
  QCoreApplication::processEvents();
  EXPECT_EQ(TrendWindowOf(results), nullptr);
}

}  // namespace
