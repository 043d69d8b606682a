// The data-document windows: the shipped example project before and after its batch (grabbed
// to pictures kept under the build tree's test-screens/), the diagnosis and its
// window, and the single-file window with its own commands and menus.
#include <QMenuBar>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QComboBox>
#include <QTableWidget>
#include <QFileInfo>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdlib>

#include "ShellFixture.h"
#include "gui/framework/MainWindow.h"
#include "TestScreens.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProRaiDoc.h"
#include "core/project/RainSDoc.h"
#include "core/documents/SyntheticLuran.h"
#include "core/filetools/CommandLine.h"
#include "core/services/LuranFixture.h"
#include "gui/formula/KonvertierungDlg.h"
#include "gui/framework/ChildFrame.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/Extrem.h"
#include "gui/shell/GenDockablePane.h"
#include "gui/shell/MainFrame.h"
#include "gui/timeplot/TPWert.h"
#include "core/timeplot/TPlotCommandTable.h"
#include "gui/shell/RainSDocView.h"
#include "gui/shell/ProRaiView.h"
#include "gui/shell/MatrixPlotCommands.h"
#include "gui/plots/3DimView.h"
#include "gui/shell/TextDoc.h"
#include "gui/timeplot/PlotDialog.h"
#include "gui/timeplot/TPlotView.h"
#include "platform/StringTable.h"

namespace {

class DataDocViewTest : public ShellTest {
 protected:
  template <class V>
  V* ViewOf(kvgui::Document* d) {
    return d && !d->views().empty() ? dynamic_cast<V*>(d->views().front()) : nullptr;
  }
  QString Shot(const char* name) { return kvtest::ScreenPath(QString(name).chopped(4)); }
  // The shipped example project in data/, as the build copies it for a user.
  std::filesystem::path CopyExample() {
    const auto data = dir.path() / "data";
    std::filesystem::create_directories(data);
    for (const auto& e : std::filesystem::directory_iterator(KOLVAR_EXAMPLES "/test-drive"))
      std::filesystem::copy_file(e.path(), data / e.path().filename());
    return data;
  }
};

TEST_F(DataDocViewTest, ExampleProjectBeforeAndAfterItsBatch) {
  const auto data = CopyExample();
  start();
  frame().resize(1600, 1000);
  frame().show();
  kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT.PRJ").string()));
  ASSERT_NE(doc, nullptr);
  CProjektView* view = ViewOf<CProjektView>(doc);
  ASSERT_NE(view, nullptr);
  QCoreApplication::processEvents();
  EXPECT_GE(view->width(), 600);  // the summary is readable as the window opens
  const QImage before = frame().grab().toImage();
  ASSERT_FALSE(before.isNull());
  EXPECT_TRUE(before.save(Shot("project-before.png")));

  ASSERT_TRUE(view->dispatch(32775));
  QCoreApplication::processEvents();
  // The project on the left, the results it opened beside it.
  int offset = 0;
  for (QMdiSubWindow* w : frame().mdiArea()->subWindowList()) {
    if (w == view->frame()) {
      w->setGeometry(0, 0, 660, 440);
    } else {
      w->setGeometry(670 + offset, offset, 520, 420);
      offset += 40;
    }
  }
  QCoreApplication::processEvents();
  for (const char* f : {"FAHRT1.STC", "FAHRT1.RAI", "FAHRT.RAI", "FAHRT.FAT", "statistics.db"})
    EXPECT_TRUE(std::filesystem::exists(data / f)) << f;
  // The statistics texts opened as documents beside the project.
  int texts = 0;
  for (kvgui::Document* d : app->documents()) texts += qobject_cast<CTextDoc*>(d) != nullptr;
  EXPECT_GE(texts, 2);
  EXPECT_LE(view->OpenResultCount(), kMaxResultWindows);
  // The combined counting and the counting-result project carry the project's S-N curve, so
  // the matrix damage of channel 1 is near the damage report's sum (0.005448; the matrix's
  // classes move it by about 1 %), not the 1e-14 of a curve at 1000.
  const CKolvarDoc& project = qobject_cast<CDataDocument*>(doc)->data();
  ASSERT_FALSE(project.m_damageParams.empty());
  bool sawCombined = false, sawResultProject = false;
  for (kvgui::Document* d : app->documents()) {
    const CKolvarDoc* carried = nullptr;
    if (auto* r = qobject_cast<CRainSDocument*>(d); r && d->title() == "FAHRT.RAI") {
      carried = &r->data();
      sawCombined = true;
    } else if (auto* p = qobject_cast<CProRaiDocument*>(d); p && d->title() == "FAHRT_RAI.PRC") {
      carried = &p->data();
      sawResultProject = true;
    }
    if (!carried) continue;
    ASSERT_FALSE(carried->m_damageParams.empty()) << d->title().toStdString();
    for (const CMainDamageParams& sn : carried->m_damageParams) {
      EXPECT_EQ(sn.ELim, project.m_damageParams.front().ELim) << d->title().toStdString();
      EXPECT_EQ(sn.k, project.m_damageParams.front().k) << d->title().toStdString();
    }
    EXPECT_EQ(carried->m_damCalc.Flags, project.m_damCalc.Flags) << d->title().toStdString();
  }
  EXPECT_TRUE(sawCombined);
  // The 3-D plot of the combined counting as its window opens it.
  for (kvgui::Document* d : app->documents())
    if (auto* r = qobject_cast<CRainSDocument*>(d); r && d->title() == "FAHRT.RAI") OpenMatrixPlotCommand(r->data());
  const kvgui::C3DimDocument* matrix = nullptr;
  for (kvgui::Document* d : app->documents())
    if (auto* m = qobject_cast<kvgui::C3DimDocument*>(d)) matrix = m;
  ASSERT_NE(matrix, nullptr);
  EXPECT_NEAR(matrix->matrix().Data().damageTotal, 0.005448, 0.0003);
  EXPECT_TRUE(sawResultProject);
  const QImage after = frame().grab().toImage();
  EXPECT_TRUE(after.save(Shot("project-after.png")));
  EXPECT_NE(before, after);
}

TEST_F(DataDocViewTest, DiagnosisOpensItsWindow) {
  for (int i = 1; i <= 2; ++i)
    ASSERT_TRUE(doctest::WriteLuran(dir.path() / ("D" + std::to_string(i) + ".RMS"), 2, 600, 100.0,
                                    10.0, [i](int c, std::uint64_t k) {
                                      return c * i * std::sin(0.05 * static_cast<double>(k));
                                    }));
  start();
  kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString((dir.path() / "D2.RMS").string()));
  ASSERT_NE(doc, nullptr);
  CSingleView* view = ViewOf<CSingleView>(doc);
  ASSERT_NE(view, nullptr);
  kvgui::CommandState diag;
  view->dispatchUpdate(33204, diag);
  EXPECT_TRUE(diag.enabled);
  ASSERT_TRUE(view->dispatch(33204));
  auto* data = qobject_cast<CDataDocument*>(doc);
  ASSERT_NE(data, nullptr);
  CExtrem* w = data->diagnosisWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->table()->rowCount(), 1);     // one file
  ASSERT_EQ(w->table()->columnCount(), 4);  // its name, OK and two channels
  EXPECT_TRUE(w->table()->item(0, 0)->text().endsWith("D2.RMS"));
  w->criterionBox()->setCurrentIndex(1);    // "Maximum"
  EXPECT_NEAR(w->table()->item(0, 3)->text().toDouble(), 4.0, 1e-3);  // maximum of channel 2
  // A second diagnosis replaces the window.
  ASSERT_TRUE(view->dispatch(33204));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_NE(data->diagnosisWindow(), nullptr);
}

TEST_F(DataDocViewTest, SingleFileWindowHasItsOwnCommandsAndMenus) {
  ASSERT_TRUE(doctest::WriteLuran(dir.path() / "ONE.RMS", 1, 400, 100.0, 10.0,
                                  [](int, std::uint64_t k) { return 0.01 * static_cast<double>(k); }));
  start();
  kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString((dir.path() / "ONE.RMS").string()));
  ASSERT_NE(doc, nullptr);
  CSingleView* view = ViewOf<CSingleView>(doc);
  ASSERT_NE(view, nullptr);
  const QStringList lines = view->HeaderLines();
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[6], "Format               : Luran");
  EXPECT_EQ(lines[8], "Endpunkt Auswertung  : 400");

  struct Case {
    int id;
    bool enabled;
  };
  // Save and Save As never; the batch, the diagnosis, the power spectrum and the empty
  // development commands and the equivalent forces yes; commands of dialogs not built yet no,
  // and the two-channel counting of one channel.
  for (const Case& c : {Case{57603, false}, Case{57604, false}, Case{32775, true},
                        Case{33204, true}, Case{33139, true}, Case{33073, true},
                        Case{32832, true}, Case{32841, true}, Case{32961, false},
                        Case{32790, true}, Case{32960, true}}) {
    kvgui::CommandState s;
    view->dispatchUpdate(c.id, s);
    EXPECT_EQ(s.enabled, c.enabled) << c.id;
  }
  ASSERT_TRUE(view->dispatch(32775));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "ONE.STC"));
  EXPECT_FALSE(doc->saveModified() == false);  // closing never asks

  // The menus differ by format: the DIAdem-style one has no batch command, the LURAN one has.
  auto holds = [&](int resource, int id) {
    const QList<QMenu*> menus = CSingleView::BuildMenu(frame(), resource);
    for (QMenu* m : menus)
      for (QAction* a : m->actions())
        if (a->data().toInt() == id) return true;
    return false;
  };
  EXPECT_TRUE(holds(4, 32775));
  EXPECT_FALSE(holds(15, 32775));
  EXPECT_TRUE(holds(15, 32795));
  EXPECT_FALSE(holds(4, 32795));
  EXPECT_TRUE(holds(7, 33062));
  EXPECT_FALSE(holds(4, 33062));
}

// The formula compiler from the single-file window on a shipped example file: typed as a user
// would, then again from the command line with the formula file the first run saved.
TEST_F(DataDocViewTest, FormulaCompilerRunsFromMenuAndCommandLine) {
  const auto data = CopyExample();
  start();
  kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT1.RMS").string()));
  CSingleView* view = ViewOf<CSingleView>(doc);
  ASSERT_NE(view, nullptr);
  kvgui::CommandState state;
  view->dispatchUpdate(32830, state);
  EXPECT_TRUE(state.enabled);

  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<CSingleKonvertierung*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->table().SetItemText(1, 3, "#1/2");
    QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(view->dispatch(32830));
  const auto input = svctest::channel(data / "FAHRT1.RMS", 1);
  const auto output = data / "FAHRT1A.RMS";
  ASSERT_TRUE(std::filesystem::exists(output)) << (report.texts().empty() ? "" : report.texts().back());
  ASSERT_TRUE(std::filesystem::exists(data / "FAHRT1A.FML"));
  const auto halved = svctest::channel(output, 1);
  ASSERT_EQ(halved.size(), input.size());
  ASSERT_FALSE(input.empty());
  double peak = 0;
  for (double v : input) peak = std::max(peak, std::abs(v));
  // The output keeps the input's integer range, so it is exact to a step of that range.
  const double step = 1e-3 * peak + 1e-9;
  for (std::size_t i = 0; i < input.size(); i += 97) EXPECT_NEAR(halved[i], input[i] / 2, step) << i;
  // The result is opened as a document of its own.
  bool opened = false;
  for (kvgui::Document* d : app->documents()) opened |= QFileInfo(d->pathName()).fileName() == "FAHRT1A.RMS";
  EXPECT_TRUE(opened);

  // The command line: a missing name runs nothing; a complete list runs without a question and
  // closes the program.
  std::filesystem::remove(output);
  const std::size_t before = report.texts().size();
  std::string rest = (data / "FAHRT1.RMS").string() + "," + (data / "NONE.FML").string() + " -time";
  view->OnCommandLineRun(kMsgFormulaRun, rest);
  // The whole rest is the list, so its last item "NONE.FML -time" is no file either.
  EXPECT_TRUE(rest.empty());
  ASSERT_EQ(report.texts().size(), before + 1);
  EXPECT_EQ(report.texts().back(), kv::LoadString(35590));
  EXPECT_FALSE(std::filesystem::exists(output));

  frame().show();
  rest = (data / "FAHRT1A.FML").string();
  view->OnCommandLineRun(kMsgFormulaRun, rest);
  EXPECT_EQ(report.texts().size(), before + 1);
  ASSERT_TRUE(std::filesystem::exists(output));
  const std::size_t mid = input.size() / 2;
  EXPECT_NEAR(svctest::channel(output, 1)[mid], input[mid] / 2, step);
  QCoreApplication::processEvents();
  EXPECT_FALSE(frame().isVisible());
}

}  // namespace

namespace {

// "&Signal im Zeitbereich": the single file's window opens the file as a time plot that shows
// its first channel over the whole file; the project's window opens its first file with the
// project's list, so that the plot steps on to the next file.
// The plot set-up of "Signal im Zeitbereich", confirmed with channel 1 of the file at `file`.
void ConfirmPlotSetupLater(int file, bool& shown) {
  QTimer::singleShot(0, [file, &shown] {
    auto* dlg = dynamic_cast<kvgui::CPlotDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    dlg->fileCombo()->setCurrentIndex(file);
    dlg->overviewList()->clearSelection();
    dlg->overviewList()->item(0)->setSelected(true);
    dlg->addButton()->click();
    static_cast<QDialog&>(*dlg).accept();
  });
}

// Closing or hiding the values pane, docked (as the program shows it) or floating, disarms the
// line tool of the time plot: no further click writes into the measured file.
TEST_F(DataDocViewTest, HidingTheValuesPaneDisarmsTheDrawingTools) {
  const auto data = CopyExample();
  start();
  frame().resize(1400, 900);
  frame().show();
  kvgui::Document* single = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT1.RMS").string()));
  CSingleView* view = ViewOf<CSingleView>(single);
  ASSERT_NE(view, nullptr);
  bool shown = false;
  ConfirmPlotSetupLater(0, shown);
  ASSERT_TRUE(view->dispatch(32793));
  auto* plot = dynamic_cast<kvgui::CTPlotDocument*>(app->documents().back());
  ASSERT_NE(plot, nullptr);
  auto* plotView = ViewOf<kvgui::CTPlotView>(plot);
  ASSERT_NE(plotView, nullptr);
  CGenDockablePane* pane = frame().ValuesPane();
  ASSERT_NE(pane, nullptr);
  enum Way { MenuCommand, CloseButton, FloatingClose };
  for (const Way way : {MenuCommand, CloseButton, FloatingClose}) {
    SCOPED_TRACE(static_cast<int>(way));
    pane->setFloating(way == FloatingClose);
    pane->ShowAndFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame().ValueWindow()->isVisible());
    report.queueAnswer(kv::MsgAnswer::No);  // no backup copies
    plotView->OnDrawLine();
    ASSERT_NE(plot->tplot().m_flags & kvgui::kModeLine, 0u);
    if (way == MenuCommand)
      frame().router().execute(33354);
    else
      pane->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(plot->tplot().m_flags & kDrawingToolBits, 0u);
  }
  // Shown again, the pane shows its window.
  pane->setFloating(false);
  frame().router().execute(33354);
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame().ValueWindow()->isVisible());
  kvtest::SaveScreen(&frame(), "values-pane-docked");
}

TEST_F(DataDocViewTest, SignalInTheTimeDomainOpensATimePlot) {
  const auto data = CopyExample();
  start();
  kvgui::Document* single = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT1.RMS").string()));
  CSingleView* view = ViewOf<CSingleView>(single);
  ASSERT_NE(view, nullptr);
  kvgui::CommandState state;
  view->dispatchUpdate(32793, state);
  EXPECT_TRUE(state.enabled);
  const std::size_t before = app->documents().size();
  bool shown = false;
  ConfirmPlotSetupLater(0, shown);
  ASSERT_TRUE(view->dispatch(32793));
  EXPECT_TRUE(shown);
  ASSERT_EQ(app->documents().size(), before + 1);
  auto* plot = dynamic_cast<kvgui::CTPlotDocument*>(app->documents().back());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->title(), "FAHRT1.PLT");
  EXPECT_EQ(plot->tplot().GetCurveCount(), 1);
  ASSERT_EQ(plot->tplot().m_plots.size(), 1u);
  EXPECT_FALSE(plot->tplot().m_plots[0]->m_points.empty());
  auto* plotView = ViewOf<kvgui::CTPlotView>(plot);
  ASSERT_NE(plotView, nullptr);
  // The new plot is the active window, its menus in the menu bar.
  QCoreApplication::processEvents();
  EXPECT_EQ(frame().mdiArea()->activeSubWindow(), plotView->frame());
  bool plotMenu = false;
  for (QAction* a : frame().menuBar()->actions())
    plotMenu |= kvgui::MainWindow::menuKey(a->text()) == "darstellung";
  EXPECT_TRUE(plotMenu);
  plotView->resize(900, 650);
  kvtest::SaveScreen(plotView, "tplot-from-single-file");

  // The project plots the file chosen in the set-up, and steps on from it through its list.
  kvgui::Document* project = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT.PRJ").string()));
  CProjektView* projectView = ViewOf<CProjektView>(project);
  ASSERT_NE(projectView, nullptr);
  shown = false;
  ConfirmPlotSetupLater(1, shown);
  ASSERT_TRUE(projectView->dispatch(32793));
  EXPECT_TRUE(shown);
  auto* projectPlot = dynamic_cast<kvgui::CTPlotDocument*>(app->documents().back());
  ASSERT_NE(projectPlot, nullptr);
  EXPECT_EQ(projectPlot->title(), "FAHRT2.PLT");
  EXPECT_EQ(dynamic_cast<CDataDocument*>(project)->data().m_selectedPlotFile, 1);
  ViewOf<kvgui::CTPlotView>(projectPlot)->OnNextFile();
  const std::vector<CInputfileinfo>& files = dynamic_cast<CDataDocument*>(project)->data().m_files;
  ASSERT_GE(files.size(), 3u);
  EXPECT_EQ(QFileInfo(QString::fromStdString(projectPlot->tplot().m_fileNames[0])).fileName().toStdString(),
            std::string(files[2].FileName));
  EXPECT_FALSE(projectPlot->tplot().m_plots.empty());
}

}  // namespace
