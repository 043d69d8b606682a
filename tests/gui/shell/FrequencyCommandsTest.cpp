// The frequency analyses started from a single file's window of the shipped example: the power
// spectrum, the order cut and the order spectra each leave their files beside the data.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <set>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "core/batch/ExtremesWorkbook.h"
#include "core/documents/KolvarDoc.h"
#include "core/frequency/PowerSpectrum.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/charts/FreqRatingDlg.h"
#include "gui/frequency/OrderCutDialog.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/frequency/OrderSpectraDialog.h"
#include "gui/frequency/MatrixDialogs.h"
#include "gui/frequency/MatrixValueDialog.h"
#include "gui/frequency/PowerDialog.h"
#include "gui/frequency/StatisticsChoiceDialog.h"
#include "gui/frequency/WaterfallDialog.h"
#include "gui/plots/MatrixView.h"
#include "gui/plots/WaterView.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/FrequencyCommands.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"
#include "office/Workbook.h"
#include "platform/StringTable.h"

namespace {

namespace fs = std::filesystem;

// Each test starts with FAHRT1.RMS open in its own window and drives the commands through that
// window's view. What a command wrote is judged by listing the data folder before and after it, so
// a listing has to be taken right before the command it belongs to.
class FrequencyCommandsTest : public ExampleShellTest {
 protected:
  // Taken from the opened document's view list in SetUp. The fatal checks there keep a test body
  // from running with a null view.
  CSingleView* view = nullptr;

  void SetUp() override {
    ExampleShellTest::SetUp();
    kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT1.RMS").string()));
    ASSERT_NE(doc, nullptr);
    view = dynamic_cast<CSingleView*>(doc->views().front());
    ASSERT_NE(view, nullptr);
  }
  // Names without their folder, of the top level of the data folder; join them with data before
  // opening one. The set sorts them, since directory_iterator promises no order.
  std::set<std::string> Files() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(data)) out.insert(e.path().filename().string());
    return out;
  }
  // A plain set difference by name: with A and B before and A, B and C now, the result is C. A
  // file rewritten under its old name does not show up, and neither does a deleted one.
  std::set<std::string> Added(const std::set<std::string>& before) const {
    std::set<std::string> out;
    for (const std::string& f : Files())
      if (!before.count(f)) out.insert(f);
    return out;
  }
  bool Enabled(int id) {
    kvgui::CommandState s;
    view->dispatchUpdate(id, s);
    return s.enabled;
  }
  // Presses OK of the modal dialog of type D once it is up, keeping its picture.
  template <class D>
  static void PressOk(const char* shot) {
    // A modal dialog keeps dispatch from returning until it is closed, so the press has to be
    // queued before the command is started. The timer then fires inside the dialog's own event
    // loop, where activeModalWidget finds it. An ASSERT in here ends the lambda, not the test that
    // queued it.
    QTimer::singleShot(0, [shot] {
      auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      kvtest::SaveScreen(d, shot);
      // The type of d depends on D, so the template keyword is needed for findChild<...> to be
      // parsed as a template call.
      QTest::mouseClick(d->template findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
  }
};

TEST_F(FrequencyCommandsTest, PowerSpectrumWritesTheMatrixFile) {
  ASSERT_TRUE(Enabled(32841));
  const auto before = Files();
  PressOk<kvgui::CPower>("freq-power-command");
  ASSERT_TRUE(view->dispatch(32841));
  const auto added = Added(before);
  EXPECT_TRUE(std::any_of(added.begin(), added.end(), [](const std::string& f) { return f.ends_with(".PSD"); }))
      << added.size();
  // The written spectrum opens in a frequency plot; its transfer matrix opens there too.
  kvgui::DocTemplate* matrices = app->docTemplate(CKolvarApp::kMatrixTemplate);
  // The test opens no matrix document itself up to here, so the one found was opened by the
  // command.
  ASSERT_EQ(matrices->documents().size(), 1u);
  auto* plot = dynamic_cast<kvgui::CMatrixDocument*>(matrices->documents().front());
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(plot->pathName().endsWith(".PSD"));
  EXPECT_GE(plot->matrix().CurveCount(), 1);
  ASSERT_FALSE(plot->views().empty());
  auto* plotView = dynamic_cast<kvgui::CMatrixView*>(plot->views().front());
  ASSERT_NE(plotView, nullptr);
  plotView->resize(900, 700);
  kvtest::SaveScreen(plotView, "freq-power-plot");
  // The frequency toolbar's kind box drives the plot: "Amplituden Spectrum" shows amplitudes.
  plotView->onActivateView(true);
  auto* main = dynamic_cast<CMainFrame*>(app->mainWindow());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetSpectrumKind().toStdString(), kv::LoadString(35472));
  // The box is recognised by its contents: four entries, the first of them string 35471. If
  // several boxes matched, the last one found would be used.
  QComboBox* kinds = nullptr;
  for (QComboBox* c : main->findChildren<QComboBox*>())
    if (c->count() == 4 && c->itemText(0).toStdString() == kv::LoadString(35471)) kinds = c;
  ASSERT_NE(kinds, nullptr);
  kinds->setCurrentIndex(2);
  // The new choice is fetched by a direct call, so the check below does not have to wait for the
  // view to poll. The stored kind is not the box index: entry 2 becomes 4.
  plotView->PollSpectrumKind();
  EXPECT_EQ(plot->matrix().m_spectrumKind, 4);
  // "Integration/Diffentation" asks through the frequency-domain integration dialog.
  kvgui::CommandState integration;
  plotView->dispatchUpdate(32968, integration);
  ASSERT_TRUE(integration.enabled);
  // Queued before the dispatch below, as in PressOk, but written out because the fields are filled
  // in before OK. Mode button 2 is what m_integration reports as 2 afterwards.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<kvgui::CMatrix_nach*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->modeButton(2)->setChecked(true);
    d->nameEdit()->setText("Weg");
    d->unitEdit()->setText("mm");
    QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  ASSERT_TRUE(plotView->dispatch(32968));
  EXPECT_EQ(plot->matrix().m_integration, 2);
  // The program starts the Word reports, so both report commands are offered.
  for (int id : {33216, 33321}) {
    // A fresh state for each id, so that the answer for the first command cannot carry over to the
    // second.
    kvgui::CommandState word;
    plotView->dispatchUpdate(id, word);
    EXPECT_TRUE(word.enabled) << id;
  }
  const auto trn = std::find_if(added.begin(), added.end(), [](const std::string& f) { return f.ends_with(".TRN"); });
  ASSERT_NE(trn, added.end());
  // The set holds bare names, so the folder is put in front again. Unlike the spectrum, the
  // transfer matrix is opened here by the test.
  kvgui::Document* transfer = app->OpenDocumentFile(QString::fromStdString((data / *trn).string()));
  ASSERT_NE(transfer, nullptr);
  EXPECT_NE(dynamic_cast<kvgui::CMatrixDocument*>(transfer), nullptr);
}

TEST_F(FrequencyCommandsTest, OrderCutWritesItsFileAndOrderSpectraTheirs) {
  ASSERT_TRUE(Enabled(33070));
  auto before = Files();
  PressOk<kvgui::COrdget>("freq-order-cut-command");
  ASSERT_TRUE(view->dispatch(33070));
  EXPECT_TRUE(Added(before).count("FAHRT1W.RMS")) << (report.texts().empty() ? "" : report.texts().back());
  // The one file's result opens in a time plot, its curves in one strip.
  const kvgui::CTPlotDocument* cut = nullptr;
  for (kvgui::Document* d : app->documents())
    if (auto* p = qobject_cast<kvgui::CTPlotDocument*>(d); p && d->pathName().endsWith("FAHRT1W.RMS")) cut = p;
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->tplot().m_layoutMode, 2);
  EXPECT_GE(cut->tplot().GetCurveCount(), 1);

  ASSERT_TRUE(Enabled(33202));
  // Listed anew, so that FAHRT1W.RMS from the order cut is not counted among the files of the
  // order spectra.
  before = Files();
  PressOk<kvgui::COrdercut>("freq-order-spectra-command");
  ASSERT_TRUE(view->dispatch(33202));
  const auto added = Added(before);
  // Counts names containing "_ord" instead of the whole set, so other files the command may leave
  // do not disturb the expected 3.
  EXPECT_EQ(std::count_if(added.begin(), added.end(), [](const std::string& f) { return f.find("_ord") != std::string::npos; }), 3)
      << added.size();
  // The last spectrum file written is shown in a frequency plot.
  bool shown = false;
  for (kvgui::Document* d : app->documents())
    if (d->pathName().toStdString().find("_ord2_0.PSD") != std::string::npos) shown = true;
  EXPECT_TRUE(shown);
}

// "Ordercut" computes only after OK; under the progress window its Cancel ends the run with
// nothing written, and a run to the end shows the files it went through.
TEST_F(FrequencyCommandsTest, OrderSpectraRunOnlyAfterOkAndStopOnCancel) {
  auto before = Files();
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<kvgui::COrdercut*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  });
  // A cancelled dialog still counts as a handled command: dispatch returns true, and the unchanged
  // folder shows that nothing was computed.
  ASSERT_TRUE(view->dispatch(33202));
  EXPECT_TRUE(Added(before).empty());

  auto* dd = qobject_cast<CDataDocument*>(view->document());
  ASSERT_NE(dd, nullptr);
  {
    // The cancelled window lives in its own block, so the full run below gets a new window without
    // the cancel request.
    kvgui::AbortWindow window;
    window.requestCancel();  // pressed before the first report
    std::vector<CFilename> outputs;
    EXPECT_EQ(RunOrderSpectra(dd->data(), OrderSpectraSettings(), window, &outputs), 0);
    EXPECT_TRUE(outputs.empty());
    EXPECT_TRUE(Added(before).empty());
  }
  kvgui::AbortWindow window;
  std::vector<CFilename> outputs;
  // The result is not the number of files written: a full run returns 1 with three outputs, the
  // cancelled one returned 0 with none.
  EXPECT_EQ(RunOrderSpectra(dd->data(), OrderSpectraSettings(), window, &outputs), 1);
  // Fatal on a wrong count, because back() on an empty vector is undefined.
  ASSERT_EQ(outputs.size(), 3u);
  EXPECT_NE(outputs.back().find("_ord2_0.PSD"), std::string::npos);
  EXPECT_EQ(window.windowTitle().toStdString(), kv::LoadString(35533));
  EXPECT_FALSE(window.inputLine().isEmpty());
  EXPECT_EQ(window.barPercent(), 100);
  kvtest::SaveScreen(&window, "freq-order-spectra-progress");
}

TEST_F(FrequencyCommandsTest, MatrixEditorOpensOnTheSpectrumFile) {
  ASSERT_TRUE(Enabled(33083));
  PressOk<kvgui::CPower>("freq-power-for-edit");
  ASSERT_TRUE(view->dispatch(32841));
  std::string psd;
  for (const std::string& f : Files())
    if (f.ends_with(".PSD")) psd = (data / f).string();
  ASSERT_FALSE(psd.empty());
  PressOk<kvgui::CMatrixValue>("freq-matrix-edit-command");
  EXPECT_TRUE(RunMatrixEditCommand(view, psd));
  // No button press is queued for this call, so it has to return by itself; a modal dialog would
  // wait here for input.
  EXPECT_FALSE(RunMatrixEditCommand(view, (data / "none.PSD").string()));  // closes at once
}

TEST_F(FrequencyCommandsTest, WaterfallOpensItsWindowWithTheSpectra) {
  ASSERT_TRUE(Enabled(32859));
  const auto before = Files();
  PressOk<kvgui::CWATER>("freq-waterfall-command");
  ASSERT_TRUE(view->dispatch(32859));
  kvgui::CWaterDocument* water = nullptr;
  for (kvgui::Document* d : app->documents())
    if (auto* w = qobject_cast<kvgui::CWaterDocument*>(d)) water = w;
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->title(), "Frequency Plot");
  ASSERT_NE(water->water(), nullptr);
  EXPECT_TRUE(water->display().computed);
  EXPECT_EQ(water->display().mode, 1);  // the dialog opens on Campbell
  EXPECT_EQ(water->water()->BlockSize(), 1024u);
  EXPECT_FALSE(water->water()->Blocks().empty());
  EXPECT_GT(water->display().ampMax, 0.0);
  const auto added = Added(before);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(added.begin()->ends_with(".WAT"));
  ASSERT_FALSE(water->views().empty());
  auto* w = dynamic_cast<kvgui::CWaterView*>(water->views().front());
  ASSERT_NE(w, nullptr);
  w->onActivateView(true);
  EXPECT_EQ(frame().VisibleToolbar(), 229);
  w->resize(900, 700);
  EXPECT_TRUE(w->RenderImage(w->size()).save(kvtest::ScreenPath("freq-waterfall-window")));
  // Closing the window takes its scratch file with it.
  water->closeAllFrames();
  // Objects released with deleteLater go away when an event loop handles the deletion, and the
  // test body runs none here. The deletions are delivered by hand before the folder is listed;
  // water and w must not be used after this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Added(before).empty());
}

TEST_F(FrequencyCommandsTest, StatisticsChoiceRunsTheBatchWithTheChosenOutputs) {
  ASSERT_TRUE(Enabled(33143));
  auto* dd = qobject_cast<CDataDocument*>(view->document());
  ASSERT_NE(dd, nullptr);
  // Cancel keeps the choice and runs nothing.
  const unsigned stored = dd->data().m_switches[1];
  auto before = Files();
  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<kvgui::CSubStatistik*>(QApplication::activeModalWidget())) d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  });
  ASSERT_TRUE(view->dispatch(33143));
  EXPECT_EQ(dd->data().m_switches[1], stored);
  EXPECT_TRUE(Added(before).empty());
  // The text file only.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<kvgui::CSubStatistik*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    // The two presses leave the outputs cleared, so the one click on the text box gives exactly
    // m_switches[1] == 1.
    d->setAllButton()->click();
    d->setAllButton()->click();
    d->textBox()->click();
    kvtest::SaveScreen(d, "freq-statistics-command");
    QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  ASSERT_TRUE(view->dispatch(33143));
  EXPECT_EQ(dd->data().m_switches[1], 1u);
  EXPECT_TRUE(fs::exists(data / "FAHRT1.STC"));

  // The Excel output on a template chosen with "...": the document keeps the template and the
  // workbook is built on it (the template's own sheet comes after the export's).
  kv::office::Workbook templ;
  templ.addSheet("Deckblatt").setText(0, 0, "Bericht");
  ASSERT_TRUE(templ.save(data / "Vorlage.xlsx"));
  QTimer::singleShot(0, [this] {
    auto* d = qobject_cast<kvgui::CSubStatistik*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->excelBox()->click();
    // A second modal dialog opens inside the first, so its handler is queued from within this one,
    // before browseButton is clicked. The click returns once the file dialog has closed, and the
    // chosen path can then be read from templateEdit.
    QTimer::singleShot(0, [this] {
      auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(files, nullptr);
      files->selectFile(QString::fromStdString((data / "Vorlage.xlsx").string()));
      // accept is a protected slot of QFileDialog, so it is called by name through the
      // meta-object.
      QMetaObject::invokeMethod(files, "accept");
    });
    d->browseButton()->click();
    EXPECT_EQ(d->templateEdit()->text().toStdString(), (data / "Vorlage.xlsx").string());
    kvtest::SaveScreen(d, "freq-statistics-template");
    QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  ASSERT_TRUE(view->dispatch(33143));
  // Tests the single bit, as other outputs may be on as well: 5 & 4 is 4 too.
  EXPECT_EQ(dd->data().m_switches[1] & 4u, 4u);
  EXPECT_EQ(dd->data().m_excelTemplateFlag, 1);
  EXPECT_EQ(dd->data().m_excelTemplate, (data / "Vorlage.xlsx").string());
  const auto book = kv::office::Workbook::load(ExtremesWorkbookPath(dd->data()));
  ASSERT_TRUE(book);
  // back() below needs at least one sheet.
  ASSERT_FALSE(book->sheets().empty());
  EXPECT_EQ(book->sheets().back().name(), "Deckblatt");
  EXPECT_EQ(book->sheets().back().text(0, 0), "Bericht");
  EXPECT_NE(book->sheet("Overall"), nullptr);
}

}  // namespace

// This command goes to the main frame, not to the file's view.
TEST_F(FrequencyCommandsTest, FilterFileEditorOpensFromTheMenu) {
  // Set inside the handler, so the test also fails if no dialog of this type comes up. Capturing
  // it by reference works because dispatch does not return before Escape has closed the dialog.
  bool opened = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<kvgui::CFreqRatingDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    opened = d->windowTitle() == "Frequenzbewertungen";
    QTest::keyClick(d, Qt::Key_Escape);
  });
  ASSERT_TRUE(frame().dispatch(33317));
  EXPECT_TRUE(opened);
}
