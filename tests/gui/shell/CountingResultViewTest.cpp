// The counting-result windows: a counting-result project (*.PRC) over result files made byte by
// byte, opened through the program, with its summary, its menu states and its batch command;
// one result file opened on its own; a time-data project under a .PRC name refused.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "core/documents/CountingResultBytes.h"
#include "core/project/ProRaiDoc.h"
#include "core/project/ProjectFile.h"
#include "core/project/RainSDoc.h"
#include "core/documents/SyntheticLuran.h"
#include "gui/filetools/HeaderEditDialog.h"
#include "gui/plots/3DimView.h"
#include "gui/shell/TextDoc.h"
#include "gui/shell/ProRaiView.h"
#include "gui/shell/ProjektNeuDialog.h"
#include "gui/shell/RainSDocView.h"
#include "gui/timeplot/PlotDialog.h"

namespace {

using doctest::CountingResultBytes;
using doctest::ResultChannel;

// Gives the tests a small counting-result project on disk, written byte by byte in the temporary
// folder. The tests open it through the application, send numbered commands to its view, and judge
// by the open documents, the files on disk and the messages collected in `report`.
class CountingResultViewTest : public ShellTest {
 protected:
  // Writes LAUF1.RAI and LAUF2.RAI with two channels each, then the project file listing them, and
  // returns its path. `firstMatrixType` changes the bytes of LAUF1.RAI only; the list entry is
  // given 400 in either case.
  QString MakeProject(int firstMatrixType = 400) {
    const std::vector<ResultChannel> channels = {{-50.0, 150.0, "F"}, {-8.0, 8.0, "M"}};
    std::vector<CInputfileinfo> list;
    for (int i = 1; i <= 2; ++i) {
      const std::string name = "LAUF" + std::to_string(i) + ".RAI";
      // The last argument is the sample count, 800 for the first file and 1600 for the second; the
      // list entry below gets the same figures.
      doctest::WriteFileBytes(dir / name, CountingResultBytes(i == 1 ? firstMatrixType : 400, 16, channels, 800 * i));
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = 10320;
      r.ResultType = 400;
      r.FileKind = 2;
      r.ChannelCount = 2;
      r.ClassCount = 16;
      r.EndSample = r.SampleCount = 800 * i;
      list.push_back(r);
    }
    CProRaiDoc doc;
    doc.OnNewDocument();
    doc.m_objectText = "Lenker";
    doc.m_folder = CFilename(dir.path().string() + "/");
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(doc.TakeFileList(list));
    const std::string path = (dir / "LAUF.PRC").string();
    EXPECT_TRUE(doc.OnSaveDocument(CFilename(path)));
    return QString::fromStdString(path);
  }
};

// Gives null for a null document, for one without views and for a first view of another type, so
// callers need to check only the result.
template <typename V>
V* ViewOf(kvgui::Document* d) {
  return d && !d->views().empty() ? dynamic_cast<V*>(d->views().front()) : nullptr;
}

TEST_F(CountingResultViewTest, AProjectOpensWithItsSummaryAndCommands) {
  start();
  const QString path = MakeProject();
  kvgui::Document* doc = app->OpenDocumentFile(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(qobject_cast<CProRaiDocument*>(doc), nullptr);
  EXPECT_EQ(doc->docTemplate(), app->docTemplate(CKolvarApp::kCountingProjectTemplate));
  CProRaiView* view = ViewOf<CProRaiView>(doc);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(report.texts().empty());

  const QStringList lines = view->SummaryLines();
  // Seven lines come before the file list, and each file adds one: 7 + 2 = 9.
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[0], "Datei                : " + QString::fromStdString(dir.path().string()) + "/LAUF.PRC");
  EXPECT_EQ(lines[1], "Objekt               : Lenker");
  EXPECT_EQ(lines[2], "Anzahl der Kanaele   : 2");
  EXPECT_EQ(lines[3], "Klassenanzahl        : 16");
  EXPECT_EQ(lines[4], "Reportdatei          : Nein");
  // The 800 is the sample count MakeProject gave the first file.
  EXPECT_TRUE(lines[7].startsWith("LAUF1.RAI                                    1            800"));
  EXPECT_TRUE(lines[8].startsWith("LAUF2.RAI "));

  // The menu of the counting-result project while it is active.
  QCoreApplication::processEvents();
  // The router answers for the active window, which is why pending events were processed just
  // before.
  auto& router = frame().router();
  EXPECT_TRUE(router.hasAction(32780));
  EXPECT_TRUE(router.state(32780).enabled);
  EXPECT_TRUE(router.state(32794).enabled);
  EXPECT_TRUE(router.state(33339).enabled);
  EXPECT_TRUE(router.state(57603).enabled);
  EXPECT_TRUE(router.state(32775).enabled);

  view->resize(700, 300);
  kvtest::SaveScreen(view, "counting-project");

  // The batch over counting results opens no statistics results (their records are counting
  // records only).
  qobject_cast<CProRaiDocument*>(doc)->data().m_switches[2] = 1;  // combined results
  ASSERT_TRUE(view->dispatch(32775));
  QCoreApplication::processEvents();
  EXPECT_TRUE(view->ResultWindows().empty());
  // Its stored matrices are summed into the combined result, which opens through the program.
  EXPECT_TRUE(std::filesystem::exists(dir / "LAUF.RAI"));
  // The combined result takes its name from the project, LAUF.PRC giving LAUF.RAI, so it does not
  // clash with the numbered sources. Being on disk is not enough; it must also be open as a result
  // document.
  bool combinedOpen = false;
  for (kvgui::Document* d : app->documents())
    if (qobject_cast<CRainSDocument*>(d) && d->title() == "LAUF.RAI") combinedOpen = true;
  EXPECT_TRUE(combinedOpen);
  // Other messages are allowed here; only the one about a failed counting is not.
  for (const std::string& t : report.texts())
    EXPECT_EQ(t.find("Rainflowklassierung fehlgeschlagen!"), std::string::npos) << t;
  EXPECT_FALSE(view->ResultPrintingStopped());
  // The command that stops result printing. The flag is still false after a plain batch and turns
  // true only through this.
  ASSERT_TRUE(view->dispatch(32838));
  EXPECT_TRUE(view->ResultPrintingStopped());

  // Saving writes the counting-result project again.
  std::filesystem::remove(dir / "LAUF.PRC");
  // The file was deleted just before, so finding it with content shows that this command wrote it
  // anew.
  ASSERT_TRUE(view->dispatch(57603));
  const std::string bytes = kvtest::readBytes(dir / "LAUF.PRC");
  ASSERT_FALSE(bytes.empty());
  // Compared as unsigned: where plain char is signed, the byte 0xC1 would read as -63 and never
  // equal 193.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xC1);
}

// Runs a batch over 33 files that each open one result window, two more than may stay open.
TEST_F(CountingResultViewTest, ABatchKeepsTheLast31ResultWindowsOpen) {
  start();
  std::vector<CInputfileinfo> list;
  for (int i = 1; i <= 33; ++i) {
    // Adding 100 keeps every number at three digits, S101 to S133, so sorting the titles as text
    // gives the order in which the files were run.
    const std::string name = "S" + std::to_string(100 + i) + ".RMS";
    ASSERT_TRUE(doctest::WriteLuran(dir.path() / name, 1, 200, 100.0, 10.0,
                                    [i](int, std::uint64_t k) { return 0.1 * i * std::sin(0.1 * k); }));
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 100;
    r.ChannelCount = 1;
    r.EndSample = r.SampleCount = 200;
    r.SampleRate = 100.0;
    r.FileKind = 1;
    list.push_back(r);
  }
  CProRaiDoc project;
  project.OnNewDocument();
  project.m_folder = CFilename(dir.path().string() + "/");
  ASSERT_TRUE(project.TakeFileList(list));
  // The same two bits as in the printing test below but without the 8, so the results are opened
  // and not printed.
  project.m_switches[1] = 1 | 2;
  const std::string path = (dir / "VIELE.PRC").string();
  ASSERT_TRUE(project.OnSaveDocument(CFilename(path)));

  kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString(path));
  CProRaiView* view = ViewOf<CProRaiView>(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->dispatch(32775));
  QCoreApplication::processEvents();
  // Closed documents may be waiting for deferred deletion, which processEvents does not reliably
  // carry out at this loop level; sending those events explicitly completes it before the
  // documents are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(std::filesystem::exists(dir / "S133.STC"));
  std::vector<QString> open;
  for (kvgui::Document* d : app->documents())
    if (qobject_cast<CTextDoc*>(d)) open.push_back(d->title());
  // 33 results less the 31 kept means S101 and S102 are gone, and S103 is the oldest left.
  ASSERT_EQ(open.size(), 31u);
  std::sort(open.begin(), open.end());
  EXPECT_EQ(open.front(), "S103.STC");  // the first two were closed
  EXPECT_EQ(open.back(), "S133.STC");
}

// Covers printing from the batch: one cancelled print must end the printing for the rest of that
// run, but not for the next run.
TEST_F(CountingResultViewTest, ABatchAsksItsResultsToPrintAndACancelStopsTheRun) {
  start();
  std::vector<CInputfileinfo> list;
  for (int i = 1; i <= 3; ++i) {
    const std::string name = "P" + std::to_string(i) + ".RMS";
    ASSERT_TRUE(doctest::WriteLuran(dir.path() / name, 1, 200, 100.0, 10.0,
                                    [i](int, std::uint64_t k) { return 0.2 * i * std::sin(0.1 * k); }));
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 100;
    r.ChannelCount = 1;
    r.EndSample = r.SampleCount = 200;
    r.SampleRate = 100.0;
    r.FileKind = 1;
    list.push_back(r);
  }
  CProRaiDoc project;
  project.OnNewDocument();
  project.m_folder = CFilename(dir.path().string() + "/");
  ASSERT_TRUE(project.TakeFileList(list));
  project.m_switches[1] = 1 | 2 | 8;  // statistics, results printed
  const std::string path = (dir / "DRUCK.PRC").string();
  ASSERT_TRUE(project.OnSaveDocument(CFilename(path)));
  kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString(path));
  CProRaiView* view = ViewOf<CProRaiView>(doc);
  ASSERT_NE(view, nullptr);

  // Printed without a dialog into a PDF file; the user cancels every printing window.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir / "druck.pdf").string()));
  // The view class keeps a pointer to this local printer, so it is set back to null at the end of
  // the test, before the printer is destroyed.
  CTextView::SetDirectPrinter(&printer);
  int printings = 0;
  QTimer clicker;
  // The batch does not return while a printing window is up, so Cancel has to be pressed from
  // inside its event loop. With an interval of 0 the timer fires whenever that loop has nothing
  // else to do.
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      bool printing = false;
      // A printing window is recognised by a label reading exactly "Printing"; other visible
      // windows are left alone.
      for (QLabel* l : w->findChildren<QLabel*>()) printing |= l->text() == "Printing";
      if (!printing) continue;
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == "Cancel" && b->isVisible()) {
          // Counted only for a visible Cancel button, so each printing window adds one.
          ++printings;
          b->click();
        }
    }
  });
  clicker.start(0);
  ASSERT_TRUE(view->dispatch(32775));
  // Three results were opened; the first one's cancelled print answered 32838, so no other was
  // sent; the next batch prints again.
  EXPECT_EQ(printings, 1);
  EXPECT_TRUE(view->ResultPrintingStopped());
  ASSERT_TRUE(view->dispatch(32775));
  // The counter runs on over both batches: one print from the first and one from the second. The
  // stop flag left by the first batch therefore does not carry over.
  EXPECT_EQ(printings, 2);
  clicker.stop();
  CTextView::SetDirectPrinter(nullptr);
}

// Follows a single result file through its summary, its command states, its matrix plot and the
// one-dimensional plot opened from that, checking on the way that the file itself is never
// altered.
TEST_F(CountingResultViewTest, AResultFileOpensOnItsOwn) {
  start();
  const auto rai = dir / "T1.RAI";
  // Three channels with 8 classes, the two figures expected in the summary lines below.
  doctest::WriteFileBytes(rai, CountingResultBytes(501, 8, {{-1.0, 1.0}, {-2.0, 2.0}, {-3.0, 3.0}}));
  kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString(rai.string()));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->docTemplate(), app->docTemplate(CKolvarApp::kCountingTemplate));
  CRainSView* view = ViewOf<CRainSView>(doc);
  ASSERT_NE(view, nullptr);
  const QStringList lines = view->SummaryLines();
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[3], "Anzahl Klassierungen : 3");
  EXPECT_EQ(lines[4], "Klassenanzahl        : 8");
  EXPECT_EQ(lines[6], "Datenformat          : Klassierdaten");
  view->resize(500, 220);
  kvtest::SaveScreen(view, "counting-result");
  QCoreApplication::processEvents();
  auto& router = frame().router();
  EXPECT_TRUE(router.state(32794).enabled);
  // Saving is not offered for a single result, while its plot and batch commands are.
  EXPECT_FALSE(router.state(57603).enabled);
  EXPECT_TRUE(router.state(32775).enabled);
  // "3-dim Darstellung": the matrix plot of the file, on a working copy in a temporary folder.
  const std::string source = kvtest::readBytes(rai);
  ASSERT_TRUE(view->dispatch(32794));
  kvgui::C3DimDocument* matrix = nullptr;
  for (kvgui::Document* d : app->documents())
    if (auto* m = qobject_cast<kvgui::C3DimDocument*>(d)) matrix = m;
  ASSERT_NE(matrix, nullptr);
  EXPECT_TRUE(matrix->matrix().HasMatrix());
  EXPECT_EQ(matrix->matrix().m_matrixType, 501);
  // The working copy must exist, but not beside the source, and the source must still hold the
  // bytes read before the plot was opened.
  EXPECT_TRUE(std::filesystem::exists(matrix->matrix().EditCopy()));
  EXPECT_FALSE(std::filesystem::exists(dir / "T1_edit.RAI"));
  EXPECT_EQ(kvtest::readBytes(rai), source);
  EXPECT_TRUE(report.texts().empty());
  // "1-DIM Darstellung" from the matrix plot: a one-dimensional plot of the same file.
  ASSERT_FALSE(matrix->views().empty());
  // Taken after the matrix plot opened, so the increase of one belongs to the one-dimensional plot
  // alone.
  const std::size_t before = app->documents().size();
  ASSERT_TRUE(matrix->views().front()->dispatch(33240));
  EXPECT_EQ(app->documents().size(), before + 1);
  EXPECT_TRUE(report.texts().empty());
  // Never saved, so closing does not ask.
  doc->setModified(true);
  // True means closing may go on. The empty message list shows that no question was asked, even
  // though the document is marked as modified.
  EXPECT_TRUE(doc->saveModified());
  EXPECT_TRUE(report.texts().empty());
}

TEST_F(CountingResultViewTest, ATimeDataProjectUnderAResultProjectNameIsRefused) {
  start();
  CKolvarDoc prj;
  const auto path = dir / "ZEIT.PRC";
  // The bytes are those of a time-data project and only the name says .PRC. The content has to
  // decide, so no document opens and one message names the path.
  doctest::WriteFileBytes(path, WriteProjectBytes(prj, PROJECT_VERSION_PRJ));
  EXPECT_EQ(app->OpenDocumentFile(QString::fromStdString(path.string())), nullptr);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], path.string() + ": \n Dies ist kein Projektfile !!");
}

TEST_F(CountingResultViewTest, ChangingTheProjectKeepsItsFileOnDisk) {
  start();
  kvgui::Document* doc = app->OpenDocumentFile(MakeProject());
  CProRaiView* view = ViewOf<CProRaiView>(doc);
  ASSERT_NE(view, nullptr);
  bool seen = false;
  // Queued before the command, because dispatch does not return while the dialog is open. The
  // timer fires inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CProjektNeuDialog*>(QApplication::activeModalWidget());
    // Returning here leaves `seen` false, and the check after the dispatch reports it.
    if (!dlg) return;
    seen = true;
    EXPECT_EQ(dlg->projectFiles()->count(), 2);
    // Entry 0 is LAUF1.RAI. With it removed LAUF2.RAI becomes the only file and must keep its own
    // entry, including the format code 10320.
    dlg->projectFiles()->item(0)->setSelected(true);
    dlg->OnRemove();
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(view->dispatch(32780));
  ASSERT_TRUE(seen);
  CProRaiDoc& project = qobject_cast<CProRaiDocument*>(doc)->data();
  ASSERT_EQ(project.m_files.size(), 1u);
  EXPECT_EQ(project.m_files[0].FileName, "LAUF2.RAI");
  EXPECT_EQ(project.m_files[0].FormatCode, 10320);
  // The two entries match the two channels, not the files, so removing a file leaves their number
  // alone.
  EXPECT_EQ(project.m_classInfos.size(), 2u);
  EXPECT_EQ(std::string(project.m_projectPath), (dir / "LAUF.PRC").string());
  // The change has been made in memory and still waits to be saved under the unchanged path.
  EXPECT_TRUE(doc->isModified());
  // One less than the nine lines of the full project, since each listed file has one line.
  EXPECT_EQ(view->SummaryLines().size(), 8);
}

// The header editor opens over a counting project and over a single result: it shows the
// first file's channels, but a counted file's header is not saved.
TEST_F(CountingResultViewTest, TheHeaderEditorOpensOverCountedFilesWithSavingLocked) {
  start();
  const auto rai = dir / "T1.RAI";
  doctest::WriteFileBytes(rai, CountingResultBytes(501, 8, {{-1.0, 1.0}, {-2.0, 2.0}, {-3.0, 3.0}}));
  // The same steps run for a project of two-channel files and for a single file with three
  // channels.
  for (const QString& path : {MakeProject(), QString::fromStdString(rai.string())}) {
    SCOPED_TRACE(path.toStdString());
    kvgui::Document* doc = app->OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame().router().state(32791).enabled);
    // Cleared on each pass; otherwise a message left from the first document would satisfy the
    // check of texts()[0] for the second.
    report.clear();
    // Both start at values that fail the checks below, so a dialog that never came up is noticed.
    int rows = -1;
    bool saveEnabled = true;
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<CHeaderEditDialog*>(QApplication::activeModalWidget());
      if (!dlg) return;
      rows = dlg->Table().GetRowCount();
      saveEnabled = dlg->Control(CHeaderEditControls::kSave)->isEnabled();
      dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    ASSERT_TRUE(doc->views().front()->dispatch(32791));
    // Two rows come on top of one per channel: 2 + 2 = 4 for the project and 2 + 3 = 5 for the
    // single result.
    EXPECT_EQ(rows, path.endsWith(".PRC") ? 2 + 2 : 2 + 3);
    EXPECT_FALSE(saveEnabled);
    ASSERT_FALSE(report.texts().empty());
    // Searching backwards from position 0 can match only at the start of the text, so this tests
    // for a prefix.
    EXPECT_EQ(report.texts()[0].rfind("SORRY!!!", 0), 0u) << report.texts()[0];
  }
}

}  // namespace

// Copy and move of a counting-result project: the project file, its listing and the counting
// files go; the copy opens as a counting-result project and the source closes; a move deletes
// exactly the copied sources (no ".INF" files exist here, so none are touched).
TEST_F(CountingResultViewTest, CopyAndMoveTakeTheProjectsFilesAndOpenTheCopy) {
  start();
  const QString path = MakeProject();
  const auto other = dir / "FREMD.RAI";  // in the folder, not in the project
  doctest::WriteFileBytes(other, "x");
  const auto copyTarget = dir / "kopie";
  const auto moveTarget = dir / "neu";
  struct Case {
    int command;
    std::filesystem::path target;
    bool sourcesStay;
  };
  // The order matters: the copy leaves the sources in place, so the second pass can open the same
  // project again and move it.
  for (const Case& c : {Case{33338, copyTarget, true}, Case{33339, moveTarget, false}}) {
    kvgui::Document* doc = app->OpenDocumentFile(path);
    CProRaiView* view = ViewOf<CProRaiView>(doc);
    ASSERT_NE(view, nullptr);
    // Turns null by itself when the document is deleted. The check below accepts either that or a
    // document no longer among the open ones.
    QPointer<kvgui::Document> source(doc);
    // Takes the place of the folder chooser and answers with the target of this pass.
    view->m_chooseTargetFolder = [&c] { return QString::fromStdString(c.target.string()); };
    // The target folder does not exist yet, so the program asks once per pass before creating it.
    report.queueAnswer(kv::MsgAnswer::Yes);  // "Ordner ... existiert nicht! Erstellen?"
    ASSERT_TRUE(view->dispatch(c.command));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<kvgui::Document*> open = app->documents();
    EXPECT_TRUE(source.isNull() || std::find(open.begin(), open.end(), source.data()) == open.end()) << c.command;
    for (const char* name : {"LAUF.PRC", "LAUF.txp", "LAUF1.RAI", "LAUF2.RAI"}) {
      EXPECT_TRUE(std::filesystem::exists(c.target / name)) << c.command << " " << name;
      // One comparison serves both cases: after a copy the source must still exist, after a move
      // it must not.
      EXPECT_EQ(std::filesystem::exists(dir / name), c.sourcesStay) << c.command << " " << name;
    }
    EXPECT_FALSE(std::filesystem::exists(c.target / "FREMD.RAI"));
    // FREMD.RAI lies in the same folder but is not listed in the project, so it is neither copied
    // nor deleted.
    EXPECT_TRUE(std::filesystem::exists(other));
    bool copyOpen = false;
    for (kvgui::Document* d : app->documents())
      if (qobject_cast<CProRaiDocument*>(d) &&
          d->pathName() == QString::fromStdString((c.target / "LAUF.PRC").string()))
        copyOpen = true;
    EXPECT_TRUE(copyOpen) << c.command;
  }
  // A refused folder creation changes nothing.
  kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString((copyTarget / "LAUF.PRC").string()));
  CProRaiView* view = ViewOf<CProRaiView>(doc);
  ASSERT_NE(view, nullptr);
  view->m_chooseTargetFolder = [&] { return QString::fromStdString((dir / "nie").string()); };
  report.queueAnswer(kv::MsgAnswer::No);
  // Called directly instead of through a command, so that the refusal shows in the return value;
  // answering No must also leave the folder uncreated.
  EXPECT_FALSE(view->CopyProject(nullptr));
  EXPECT_FALSE(std::filesystem::exists(dir / "nie"));
}

// The matrix plot of a chosen file and channel: the set-up dialog starts on the file and
// channels chosen last time, and the plot shows the chosen file with the chosen channel.
TEST_F(CountingResultViewTest, TheChosenChannelPlotShowsTheChosenFileAndChannel) {
  start();
  kvgui::Document* doc = app->OpenDocumentFile(MakeProject());
  CProRaiView* view = ViewOf<CProRaiView>(doc);
  ASSERT_NE(view, nullptr);
  qobject_cast<CProRaiDocument*>(doc)->data().m_plotChannels = {2};
  // A fatal assertion inside the lambda leaves only the lambda. This flag lets the test itself
  // fail if the dialog never came up.
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<kvgui::CPlotDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    EXPECT_EQ(dlg->windowTitle(), "Matrix-Plot Einstellungen");
    // Index 1 is the second file, LAUF2.RAI; the view must remember the same index and the plot
    // must name that file.
    dlg->fileCombo()->setCurrentIndex(1);
    // Channel 2 is offered as chosen last time; the person moves it to the shown channels.
    QListWidget* overview = dlg->overviewList();
    // Overview entries begin with a two-digit channel number, so "02" selects channel 2 and
    // deselects the rest. The add button then moves it to the shown channels.
    for (int i = 0; i < overview->count(); ++i) overview->item(i)->setSelected(overview->item(i)->text().startsWith("02"));
    QTest::mouseClick(dlg->addButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->displayList()->count(), 1);
    kvtest::SaveScreen(dlg, "counting-project-chosen-plot");
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(view->dispatch(32916));
  ASSERT_TRUE(shown);
  EXPECT_EQ(view->PlotFileIndex(), 1);
  kvgui::C3DimDocument* plot = nullptr;
  for (kvgui::Document* d : app->documents())
    if (auto* p = qobject_cast<kvgui::C3DimDocument*>(d)) plot = p;
  ASSERT_NE(plot, nullptr);
  const C3DimPlot& m = plot->matrix();
  ASSERT_EQ(m.m_fileNames.size(), 1u);
  EXPECT_EQ(m.m_fileNames[0], (dir / "LAUF2.RAI").string());
  ASSERT_FALSE(m.m_curves.empty());
  EXPECT_EQ(m.m_curves[0], (2u << 16) | 1u);
  // The streamed text is evaluated only when the check fails, and then the list has a first entry;
  // front() is not called on an empty list.
  EXPECT_TRUE(report.texts().empty()) << report.texts().front();
}

// One-dimensional counts have no matrix: both matrix plots say so and open nothing.
TEST_F(CountingResultViewTest, BothMatrixPlotsRefuseAFirstFileOfOneDimensionalCounts) {
  start();
  // Only the first file gets the one-dimensional type 501. Both commands must refuse because of
  // that file, although the second one could be plotted.
  kvgui::Document* doc = app->OpenDocumentFile(MakeProject(501));
  CProRaiView* view = ViewOf<CProRaiView>(doc);
  ASSERT_NE(view, nullptr);
  for (int id : {32794, 32916}) {
    // Messages of the earlier pass stay in the list, so each command is judged by the increase of
    // exactly one.
    const std::size_t before = report.requests().size();
    ASSERT_TRUE(view->dispatch(id));
    ASSERT_EQ(report.requests().size(), before + 1) << id;
    const kv::MessageRequest r = report.requests().back();
    EXPECT_EQ(r.caption, "INFORMATION");
    EXPECT_EQ(r.text, "LAUF1.RAI\nSORRY!!\n 1.dim. Klassierungen können nicht grapfisch dargestellt werden!\n "
                      "Verwenden Sie bitte die Textausgabefiles");
  }
  for (kvgui::Document* d : app->documents()) EXPECT_EQ(qobject_cast<kvgui::C3DimDocument*>(d), nullptr);
}

namespace {

// "Matrix-Plot Einstellungen" of one result file: a rainflow file goes through the set-up dialog
// and plots the chosen channel of that file; a time-at-level matrix is shown whole without the
// dialog; one-dimensional counts are refused with the message.
TEST_F(CountingResultViewTest, TheResultFilesMatrixPlotSettingsFollowItsMatrixType) {
  start();
  const std::vector<ResultChannel> two = {{-50.0, 150.0, "F"}, {-8.0, 8.0, "M"}};
  // Gives the last matrix plot in the application's document order, or null when none is open.
  const auto lastPlot = [&]() -> kvgui::C3DimDocument* {
    kvgui::C3DimDocument* plot = nullptr;
    for (kvgui::Document* d : app->documents())
      if (auto* p = qobject_cast<kvgui::C3DimDocument*>(d)) plot = p;
    return plot;
  };
  const auto plotCount = [&] {
    int n = 0;
    // The comparison adds 1 for a matrix plot and 0 for any other document.
    for (kvgui::Document* d : app->documents()) n += qobject_cast<kvgui::C3DimDocument*>(d) != nullptr;
    return n;
  };

  // Rainflow: the dialog, channel 2 moved to the shown channels, OK.
  const auto rain = dir / "R1.RAI";
  doctest::WriteFileBytes(rain, CountingResultBytes(400, 16, two));
  CRainSView* view = ViewOf<CRainSView>(app->OpenDocumentFile(QString::fromStdString(rain.string())));
  ASSERT_NE(view, nullptr);
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame().router().state(32916).enabled);
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<kvgui::CPlotDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    EXPECT_EQ(dlg->windowTitle(), "Matrix-Plot Einstellungen");
    EXPECT_EQ(dlg->displayList()->count(), 0);  // no choice is kept for a single file
    QListWidget* overview = dlg->overviewList();
    for (int i = 0; i < overview->count(); ++i) overview->item(i)->setSelected(overview->item(i)->text().startsWith("02"));
    QTest::mouseClick(dlg->addButton(), Qt::LeftButton);
    kvtest::SaveScreen(dlg, "counting-result-matrix-plot-settings");
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(view->dispatch(32916));
  ASSERT_TRUE(shown);
  kvgui::C3DimDocument* plot = lastPlot();
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(plot->matrix().m_fileNames.size(), 1u);
  EXPECT_EQ(plot->matrix().m_fileNames[0], rain.string());
  ASSERT_FALSE(plot->matrix().m_curves.empty());
  EXPECT_EQ(plot->matrix().m_curves[0], (2u << 16) | 1u);
  EXPECT_EQ(plot->title(), "3d-PLOT");
  EXPECT_TRUE(report.texts().empty()) << report.texts().front();

  // Cancel opens nothing.
  int before = plotCount();
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<kvgui::CPlotDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    static_cast<QDialog*>(dlg)->reject();
  });
  ASSERT_TRUE(view->dispatch(32916));
  // The plot from the first part stays open, so an unchanged count, not zero, shows that
  // cancelling opened nothing.
  EXPECT_EQ(plotCount(), before);

  // Time at level (two channel pairs): no dialog, the whole first pair.
  const auto dwell = dir / "D1.RAI";
  // The same command on type 502; four channels make two pairs.
  doctest::WriteFileBytes(dwell, CountingResultBytes(502, 8, {{-1.0, 1.0}, {-2.0, 2.0}, {-3.0, 3.0}, {-4.0, 4.0}}));
  view = ViewOf<CRainSView>(app->OpenDocumentFile(QString::fromStdString(dwell.string())));
  ASSERT_NE(view, nullptr);
  before = plotCount();
  bool dialogShown = false;
  // No dialog is expected here. Should one appear, this records it and closes it, so that the
  // dispatch below returns and the test can report the failure.
  QTimer::singleShot(0, [&] {
    if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialogShown = true;
      dlg->reject();
    }
  });
  ASSERT_TRUE(view->dispatch(32916));
  // Lets the timer fire even if the command never entered an event loop; without this
  // `dialogShown` could be false simply because nothing had looked yet.
  QCoreApplication::processEvents();
  EXPECT_FALSE(dialogShown);
  ASSERT_EQ(plotCount(), before + 1);
  plot = lastPlot();
  EXPECT_EQ(plot->matrix().m_fileNames.at(0), dwell.string());
  // Channel 1 in the upper 16 bits: 65536 + 1 = 65537.
  EXPECT_EQ(plot->matrix().m_curves.at(0), (1u << 16) | 1u);
  EXPECT_EQ(plot->matrix().m_matrixType, 502);

  // One-dimensional counts: the message and no plot.
  const auto level = dir / "L1.RAI";
  // The same two channels as the rainflow file at the start, now as type 501, so the refusal comes
  // from the matrix type and not from the channels.
  doctest::WriteFileBytes(level, CountingResultBytes(501, 8, two));
  view = ViewOf<CRainSView>(app->OpenDocumentFile(QString::fromStdString(level.string())));
  ASSERT_NE(view, nullptr);
  before = plotCount();
  const std::size_t messages = report.requests().size();
  ASSERT_TRUE(view->dispatch(32916));
  ASSERT_EQ(report.requests().size(), messages + 1);
  EXPECT_EQ(report.requests().back().caption, "INFORMATION");
  EXPECT_EQ(report.requests().back().text.rfind("L1.RAI\nSORRY!!\n", 0), 0u);
  EXPECT_EQ(plotCount(), before);
}

}  // namespace
