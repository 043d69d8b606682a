// The example roads at a user's size: every input a hundred times the examples' (laps a hundred
// times as long, a hundred times the recordings, results files of some hundred MB), made by the
// example writers in the test's folder, and every road driven through its menus with a watch
// over the GUI thread. A stretch in which the window did not get back to its event loop for
// more than half a second fails the road, naming the command that held it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "../grid/DialogTestSupport.h"
#include "../../core/general/PythonCheck.h"
#include "ExampleRoads.h"
#include "core/charts/Graph.h"
#include "core/flextest/FlexMonitor.h"
#include "core/flextest/FlexSimulation.h"
#include "core/project/ProjektDoc.h"
#include "gui/charts/TestdrawView.h"
#include "gui/counting/SnCurveWindow.h"
#include "gui/flextest/FlexDauer.h"
#include "gui/flextest/FlexNewDialog.h"
#include "gui/flextest/Flextest.h"
#include "gui/iteration/IterationPage.h"
#include "gui/iteration/ViDialog.h"
#include "gui/mixing/AbmischTabUser.h"
#include "gui/timeplot/PlotDialog.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/reports/Autoplot.h"
#include "gui/reports/ChannelSelGrid.h"
#include "gui/filetools/FileListDialogs.h"
#include "gui/filetools/TextInfoDialog.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/shell/DataDocView.h"
#include "gui/framework/StallWatch.h"
#include "gui/frequency/PowerDialog.h"
#include "gui/macro/MacroPlay.h"
#include "gui/matrix/EquivalentForcesDialogs.h"
#include "gui/plots/MatrixView.h"
#include "platform/Text.h"
#include "support/FolderContents.h"
#include "support/SlowStorage.h"
#include "../shell/TestScreens.h"
#include "support/TempDir.h"

namespace {

// How many times the examples' size the roads run at.
constexpr int kScale = 100;

// The progress window of the command that runs, and "Abbrechen" pressed in it once its bar shows
// `percent` or more: a ProgressBarWindow (a wait on a worker) or an AbortWindow (a run's).
class CancelInTheMiddle {
 public:
  explicit CancelInTheMiddle(int percent, QString screen = {}) : m_percent(percent), m_screen(std::move(screen)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start(20);
  }
  // The bar's percentage at the press, -1 when there was no window to press it in.
  int pressedAt() const { return m_at; }
  // From the press until now.
  std::chrono::milliseconds sincePress() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_pressed);
  }

 private:
  void look() {
    if (m_at >= 0) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      int percent = -1;
      QPushButton* cancel = nullptr;
      if (auto* p = qobject_cast<kvgui::ProgressBarWindow*>(w)) {
        percent = p->barValue();
        cancel = ButtonNamed(p, "Abbrechen");
      } else if (auto* a = qobject_cast<kvgui::AbortWindow*>(w)) {
        percent = a->barPercent();
        cancel = a->cancelButton();
      }
      if (!cancel || percent < m_percent) continue;
      if (!m_screen.isEmpty()) kvtest::SaveScreen(w, m_screen);
      m_at = percent;
      m_pressed = std::chrono::steady_clock::now();
      QTest::mouseClick(cancel, Qt::LeftButton);
      return;
    }
  }
  QTimer m_timer;
  int m_percent;
  QString m_screen;
  int m_at = -1;
  std::chrono::steady_clock::time_point m_pressed;
};

class StallRoads : public ExampleRoads {
 protected:
  void SetUp() override {
    ExampleRoads::SetUp();
    // The examples at their larger size, made by the build's own writers from the shipped
    // example project.
    examples = dir / "made";
    fs::create_directories(examples);
    fs::copy(fs::path(KOLVAR_EXAMPLES) / "test-drive", examples / "test-drive", fs::copy_options::recursive);
    ASSERT_EQ(QProcess::execute(KOLVAR_MAKE_EXAMPLES, {Q(examples), KOLVAR_DEMO_SOLVER, QString::number(kScale)}), 0);
  }
  void TearDown() override {
    watch.reset();
    ExampleRoads::TearDown();
  }
  // The program started, and watched from then on.
  void StartWatched() {
    start();
    frame().resize(1280, 900);
    QCoreApplication::processEvents();
    watch.emplace();
  }
  // A document opened as a person opens it from the explorer or the recent files.
  kvgui::Document* OpenWatched(const fs::path& file) {
    kvgui::StallWatch::Holding holding("Öffnen " + file.filename().string());
    return Open(file);
  }
  // Each stall of the road fails it; the longest stretch is told either way.
  void ExpectNoStall() {
    ASSERT_TRUE(watch);
    const std::vector<kvgui::Stall> stalls = watch->stalls();
    const kvgui::Stall longest = watch->longest();
    for (const kvgui::Stall& s : stalls) ADD_FAILURE() << "the window froze for " << s.ms << " ms in " << s.holder;
    std::cout << "longest stretch away from the event loop: " << longest.ms << " ms in " << longest.holder << "\n";
    RecordProperty("longest_stretch_ms", longest.ms);
    watch->clear();
  }
  // The example project of many long recordings: each of its laps, a hundred times as long,
  // copied under `copies` names, and the project file listing all of them.
  fs::path ProjectOfManyRecordings(int copies) {
    const fs::path project = dir / "many";
    fs::copy(examples / "test-drive", project, fs::copy_options::recursive);
    // Only the project's own files: the recordings, the project file and its listing.
    for (const char* other : {"FAHRT.FIL", "FAHRT.MAC", "FAHRT_Target.EFA", "Bericht.docx"}) fs::remove(project / other);
    CProjektDoc doc;
    kv::ScriptedUserReport quiet;
    EXPECT_TRUE(doc.OnOpenDocument(CFilename((project / "FAHRT.PRJ").string()), quiet));
    std::vector<CInputfileinfo> records;
    for (int copy = 1; copy <= copies; ++copy)
      for (const CInputfileinfo& r : doc.m_files) {
        if (copy == 1) {
          records.push_back(r);
          continue;
        }
        const std::string stem = fs::path(std::string(r.FileName)).stem().string() + "_" + std::to_string(copy);
        for (const char* ext : {".RMS", ".DTA"})
          fs::copy_file(project / (fs::path(std::string(r.FileName)).stem().string() + ext), project / (stem + ext));
        CInputfileinfo record = r;
        record.FileName = stem + ".RMS";
        records.push_back(record);
      }
    doc.m_files = records;
    EXPECT_TRUE(doc.OnSaveDocument(CFilename((project / "FAHRT.PRJ").string())));
    return project;
  }
  // The program watched on `project`: its window's view, whose copy or move goes to `target`
  // (made when asked).
  CProjektView* WatchedProjectWindow(const fs::path& project, const fs::path& target) {
    StartWatched();
    kvgui::Document* doc = OpenWatched(project / "FAHRT.PRJ");
    auto* view = doc ? dynamic_cast<CProjektView*>(doc->views().front()) : nullptr;
    if (view) view->m_chooseTargetFolder = [target] { return Q(target); };
    report.queueAnswer(kv::MsgAnswer::Yes);  // the folder is made
    return view;
  }
  // The example results at this size in the project's results folder, and the program watched
  // on the project's results-file page: the target file is chosen there, the groups taken as
  // offered.
  CAbmischTab_User* WatchedResultsFilePage(const fs::path& project) {
    fs::remove_all(project / "results");
    EXPECT_EQ(QProcess::execute("/usr/bin/python3", {KOLVAR_MAKE_RESULTS, Q(project / "results"), QString::number(kScale)}), 0);
    StartWatched();
    m_mixing = OpenMixingWindow(project);
    if (!m_mixing) return nullptr;
    m_mixing->tabs().setCurrentIndex(3);
    CAbmischTab_User* page = m_mixing->tabs().resultsFilePage();
    page->chooseFile = [project](bool, const QString&, const QString&, const QString&) { return Q(project / "results" / "Ziel.krs"); };
    page->chooseGroups = [](std::vector<kv::mixing::KrsGroupEntry>&) { return true; };
    return page;
  }
  // "Lade Einzeldateien" and "Berechne Abmischung" on the page: the repeats the target was
  // mixed of, the window answering throughout; the window closes after.
  void LoadTheLapsAndMix(CAbmischTab_User& page) {
    ASSERT_TRUE(Press(&page, "Lade Einzeldateien"));
    ASSERT_TRUE(Press(&page, "Berechne Abmischung"));
    QTest::qWait(100);
    ExpectNoStall();
    ExpectNoMessage();
    EXPECT_EQ(page.model().actual, (std::vector<unsigned>{1, 2, 1}));
    m_mixing->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The project's time plot of two channels and its "Auto-Plot" into one report of `pages`
  // pictures, the window answering throughout.
  void AutoPlotRoad(const fs::path& project, int pages) {
    StartWatched();
    frame().show();
    ASSERT_NE(OpenWatched(project / "FAHRT.PRJ"), nullptr);
    ASSERT_TRUE(PlotTheFirstTwoChannels());
    AutoPlotIntoTheReport(project / "Bericht.docx");
    QTest::qWait(100);
    ExpectNoStall();
    report.clear();
    EXPECT_EQ(PicturesInTheReport(project / "Bericht_1.docx"), pages);
  }
  // "Auto-Plot" of the plot: both channels, one a page, for every recording of the project, into
  // one report from the Word template at its picture key.
  void AutoPlotIntoTheReport(const fs::path& wordTemplate) {
    WhenModal<kvgui::CAutoplot>([&](kvgui::CAutoplot& d) {
      for (int r = 0; r < d.channelTable()->rowCount(); ++r)
        d.channelTable()->item(r, 2)->setCheckState(r < 2 ? Qt::Checked : Qt::Unchecked);
      d.perPlotBox()->setValue(1);
      d.templateEdit()->setText(Q(wordTemplate));
      emit d.templateEdit()->editingFinished();
      d.keyBox()->setCurrentIndex(d.keyBox()->findText("#+Bild\\160x90+#"));
      ASSERT_TRUE(Press(&d, "Ausgabe in Winword"));
    });
    ASSERT_TRUE(TriggerMenu("Datei", "Auto-Plot"));
  }
  // The pictures a report holds (its media), -1 when it cannot be read.
  int PicturesInTheReport(const fs::path& report) {
    const auto r = kvtest::runPython(
        "import sys, zipfile\n"
        "print(sum(n.startswith('word/media/') for n in zipfile.ZipFile(sys.argv[1]).namelist()))\n",
        {report.string()});
    return r.status == 0 ? std::stoi(r.out) : -1;
  }
  std::optional<kvgui::StallWatch> watch;
  CAbmischDialog* m_mixing = nullptr;
};

// "Makro ausführen" in the project window: the counting of every lap, then the FFT filter.
TEST_F(StallRoads, MacroOfTheProject) {
  const fs::path project = CopyExample("test-drive");
  StartWatched();
  ASSERT_NE(OpenWatched(project / "FAHRT.PRJ"), nullptr);
  ASSERT_TRUE(RunTheProjectsMacro());
  QTest::qWait(100);
  ExpectNoStall();
  ExpectNoMessage();
  for (const char* result : {"FAHRT1.RAI", "FAHRT3.RAI", "FAHRT1F.RMS", "FAHRT3F.RMS"})
    EXPECT_TRUE(fs::exists(project / result)) << result;
}

// "Start Datenverarbeitung" of the project: the batch of every lap.
TEST_F(StallRoads, BatchOfTheProject) {
  const fs::path project = CopyExample("test-drive");
  StartWatched();
  ASSERT_NE(OpenWatched(project / "FAHRT.PRJ"), nullptr);
  frame().router().execute(32775);
  QTest::qWait(100);
  ExpectNoStall();
  ExpectNoMessage();
  EXPECT_TRUE(fs::exists(project / "FAHRT.EFA"));
  EXPECT_TRUE(fs::exists(project / "FAHRT.RAI"));
}

// "Strecken Abmischung": the laps counted for the comparison page, the target damages read and
// the mixing computed.
TEST_F(StallRoads, LoadMixing) {
  const fs::path project = CopyExample("test-drive");
  StartWatched();
  CAbmischDialog* window = OpenMixingWindow(project);
  ASSERT_NE(window, nullptr);
  window->tabs().setCurrentIndex(1);
  CAbmischTab& mix = *window->tabs().mixingPage();
  mix.chooseFile = [&](bool, const QString&, const QString&, const QString&) { return Q(project / "FAHRT_Target.EFA"); };
  ASSERT_TRUE(Press(&mix, "Lade Ziel-Schädigungswerte"));
  ASSERT_TRUE(Press(&mix, "Berechne Abmischung"));
  QTest::qWait(100);
  ExpectNoStall();
  ExpectNoMessage();
  EXPECT_EQ(mix.table().GetItemText(2, 4), "2");
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Ersatzkräfte" of the strain-gauge project: the forces of each recording.
TEST_F(StallRoads, EquivalentForces) {
  const fs::path folder = CopyExample("strain-gauges");
  StartWatched();
  ASSERT_NE(OpenWatched(folder / "DMS.PRJ"), nullptr);
  WhenModal<kvgui::CErsatzKrDlg>([&](kvgui::CErsatzKrDlg& d) {
    QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  ASSERT_TRUE(TriggerMenu("Projekt", "Ersatzkräfte"));
  QTest::qWait(100);
  ExpectNoStall();
  ExpectNoMessage();
  for (int run = 1; run <= 2; ++run)
    EXPECT_TRUE(fs::exists(folder / ("DMS" + std::to_string(run) + "_EK.RMS"))) << run;
}

// A lap opened on its own, its power spectrum, and the chart document opened from the spectrum
// window.
TEST_F(StallRoads, PowerSpectrumOfALap) {
  const fs::path project = CopyExample("test-drive");
  const fs::path charts = CopyExample("charts");
  StartWatched();
  kvgui::Document* single = OpenWatched(project / "FAHRT1.RMS");
  ASSERT_NE(single, nullptr);
  frame().mdiArea()->setActiveSubWindow(single->views().front()->frame());
  const std::size_t before = app->documents().size();
  WhenModal<kvgui::CPower>([](kvgui::CPower& d) { static_cast<QDialog&>(d).accept(); });
  frame().router().execute(32841);
  QTest::qWait(100);
  ASSERT_GT(app->documents().size(), before);
  auto* spectrum = dynamic_cast<kvgui::CMatrixView*>(app->documents().back()->views().front());
  ASSERT_NE(spectrum, nullptr);
  ASSERT_NE(OpenWatched(charts / "Verlauf.sga"), nullptr);
  ExpectNoStall();
  ExpectNoMessage();
}

// The chart document of an iteration report of a hundred times the iterations: "Kanalauswahl"
// and "Säule".
TEST_F(StallRoads, ChartOfALongIterationReport) {
  const fs::path folder = CopyExample("charts");
  StartWatched();
  kvgui::Document* doc = OpenWatched(folder / "Verlauf.sga");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<kvgui::CTestdrawView*>(doc->views().front());
  ASSERT_NE(view, nullptr);
  WhenModal<kvgui::CChannelSelGrid>([&](kvgui::CChannelSelGrid& d) {
    for (int row = 1; row <= 2; ++row) kvtest::clickCell(d.Grid(), row, 0);
    d.buttonById(1)->click();
  });
  ASSERT_TRUE(TriggerMenu("Einstellung", "Kanalauswahl"));
  ASSERT_TRUE(TriggerMenu("Zeichne", "Säule"));
  QTest::qWait(100);
  ExpectNoStall();
  ASSERT_NE(view->graph(), nullptr);
  EXPECT_EQ(view->graph()->SeriesCount(), 5 * kScale);
}

// "Signal im Zeitbereich" with two channels, then "Auto-Plot" into the Word template, a page per
// channel and lap.
TEST_F(StallRoads, AutoPlotOfTheLongLaps) { AutoPlotRoad(CopyExample("test-drive"), 6); }

// "Auto-Plot" into the Word template over a project of a hundred and two long recordings: 204
// pages into one report.
TEST_F(StallRoads, AutoPlotOfAProjectOfManyRecordings) {
  const fs::path project = ProjectOfManyRecordings(34);
  fs::copy_file(examples / "test-drive" / "Bericht.docx", project / "Bericht.docx");
  AutoPlotRoad(project, 204);
}

// The same series cancelled in its progress window at a third of its pages: it ends at once,
// leaves no report, half or whole, nor a page's picture, the folder is as it was, and the plot
// shows what it showed before.
TEST_F(StallRoads, AutoPlotOfAProjectOfManyRecordingsCancelledInTheMiddle) {
  const fs::path project = ProjectOfManyRecordings(34);
  fs::copy_file(examples / "test-drive" / "Bericht.docx", project / "Bericht.docx");
  const auto files = kvtest::folderContents(project);
  StartWatched();
  frame().show();
  ASSERT_NE(OpenWatched(project / "FAHRT.PRJ"), nullptr);
  ASSERT_TRUE(PlotTheFirstTwoChannels());
  auto* plot = dynamic_cast<kvgui::CTPlotView*>(app->documents().back()->views().front());
  ASSERT_NE(plot, nullptr);
  const QString title = plot->document()->title();
  const std::vector<std::string> shown = plot->GetDocument().m_fileNames;
  {
    CancelInTheMiddle cancel(30, "auto-plot-series-cancelled");
    AutoPlotIntoTheReport(project / "Bericht.docx");
    ASSERT_GE(cancel.pressedAt(), 30) << "the series showed no progress window to cancel in";
    EXPECT_LT(cancel.pressedAt(), 100);
    EXPECT_LT(cancel.sincePress(), std::chrono::milliseconds(1000)) << "the series went on after the Cancel";
  }
  QTest::qWait(100);
  ExpectNoStall();
  ExpectNoMessage();
  EXPECT_EQ(plot->GetDocument().m_fileNames, shown);
  EXPECT_EQ(plot->document()->title(), title);
  watch->pause();  // the test's own reading of the folder
  kvtest::expectFolderAsBefore(files, project);
}

// The results-file page on results files of some hundred MB: "Lade Target" with its groups,
// "Ändere Gruppen", "Lade Einzeldateien" and "Berechne Abmischung".
TEST_F(StallRoads, ResultsFilesOfAWholeVehicle) {
  const fs::path project = CopyExample("test-drive");
  CAbmischTab_User* page = WatchedResultsFilePage(project);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Press(page, "Lade Target"));
  ASSERT_EQ(page->channels().channels, 3) << (report.texts().empty() ? "" : report.texts().front());
  ASSERT_TRUE(Press(page, "Ändere Gruppen"));
  LoadTheLapsAndMix(*page);
}

// The results-file page on results files of some hundred MB on storage as slow as a network
// share's, each of its three reads cancelled in its progress window in the middle: "Lade
// Target" while it reads the group file, "Ändere Gruppen" while it reads the group file of a
// new analysis, "Lade Einzeldateien" in the second file. The window answers throughout, each
// read ends at once, a cancelled read says nothing and leaves the page as it was, and the folder
// is as it was; then the page loads and mixes as ever.
TEST_F(StallRoads, ResultsFilesOfAWholeVehicleCancelledInTheMiddle) {
  const fs::path project = CopyExample("test-drive"), results = project / "results";
  CAbmischTab_User* made = WatchedResultsFilePage(project);
  ASSERT_NE(made, nullptr);
  CAbmischTab_User& page = *made;
  watch->pause();  // the test's own reading of the folder
  const auto files = kvtest::folderContents(results);
  watch->resume();
  int offered = 0;
  page.chooseGroups = [&](std::vector<kv::mixing::KrsGroupEntry>&) { return ++offered, true; };
  const int channels = page.channels().channels;
  // Each file's probe reads its 108 MB at 40 MB/s: some seconds.
  const double rate = 40e6;
  const auto expectEndedAtOnce = [](const CancelInTheMiddle& cancel, const char* what) {
    ASSERT_GE(cancel.pressedAt(), 10) << what << ": no progress window to cancel in";
    EXPECT_LT(cancel.pressedAt(), 100) << what;
    EXPECT_LT(cancel.sincePress(), std::chrono::milliseconds(1000)) << what << " went on after the Cancel";
  };
  {
    kvtest::SlowStorage slow(results, rate);
    CancelInTheMiddle cancel(10, "results-file-read-cancelled");
    ASSERT_TRUE(Press(&page, "Lade Target"));
    expectEndedAtOnce(cancel, "Lade Target");
  }
  EXPECT_EQ(offered, 0);
  EXPECT_EQ(page.channels().channels, channels);
  EXPECT_EQ(page.reader()->ResultsFolder(), "");
  EXPECT_FALSE(page.button(1181)->isEnabled());  // "Berechne Abmischung": no targets
  ExpectNoMessage();

  ASSERT_TRUE(Press(&page, "Lade Target"));
  ASSERT_EQ(page.channels().channels, 3) << (report.texts().empty() ? "" : report.texts().front());
  const std::vector<double> targets = page.model().targets;
  ASSERT_NE(targets, std::vector<double>(3, 0.0));
  // A new analysis of the first lap, with the bytes of the one before: read anew.
  fs::copy_file(results / "FAHRT1.krs", dir / "new-analysis.krs");
  fs::rename(dir / "new-analysis.krs", results / "FAHRT1.krs");
  {
    kvtest::SlowStorage slow(results, rate);
    CancelInTheMiddle cancel(10);
    ASSERT_TRUE(Press(&page, "Ändere Gruppen"));
    expectEndedAtOnce(cancel, "Ändere Gruppen");
  }
  EXPECT_EQ(offered, 1);
  EXPECT_EQ(page.channels().channels, 3);
  EXPECT_EQ(page.model().targets, targets);
  ExpectNoMessage();

  {
    kvtest::SlowStorage slow(results, rate);
    report.queueAnswer(kv::MsgAnswer::Yes);  // "Abbruch der Verarbeitung ?"
    CancelInTheMiddle cancel(40);
    ASSERT_TRUE(Press(&page, "Lade Einzeldateien"));
    expectEndedAtOnce(cancel, "Lade Einzeldateien");
  }
  ASSERT_EQ(report.texts().size(), 1u);  // the question alone
  report.clear();
  // The first lap was read whole before the Cancel, the second was not, nor the third.
  const auto shown = [&](int row) { return std::stod(page.table().GetItemText(row, 5)); };
  EXPECT_GT(shown(1), 0.0);
  EXPECT_EQ(shown(2), 0.0);
  EXPECT_EQ(shown(3), 0.0);

  LoadTheLapsAndMix(page);
  kvtest::expectFolderAsBefore(files, results);
}

// The drive iteration over the demonstration solver on signals a hundred times as long: the
// noise, its run, the inverse, a drive and two iterations.
TEST_F(StallRoads, DriveIterationOfALongSignal) {
  const fs::path folder = CopyExample("iteration");
  StartWatched();
  CVI_Dialog* window = OpenIterationWindow(folder / "Demo.xml", false);
  ASSERT_NE(window, nullptr);
  const auto page = [&](const QString& title) { return ShowPage(window->tabs(), title); };
  const auto runUntilBack = [&](QWidget* in, const QString& caption, int seconds) {
    return RunUntilBack(ButtonNamed(in, caption), seconds, "Abbrechen");
  };
  QWidget* noise = page("Rauschgenerator");
  ASSERT_NE(noise, nullptr);
  ASSERT_TRUE(Press(noise, "Erstelle Rauschsignal"));
  ASSERT_TRUE(runUntilBack(noise, "Simuliere", 300)) << "the identification run never ended";
  QWidget* frf = page("Übertragungsfunktion");
  ASSERT_NE(frf, nullptr);
  ASSERT_TRUE(Press(frf, "Erstelle Inverse"));
  auto* it = qobject_cast<CIteration*>(page("Iteration"));
  ASSERT_NE(it, nullptr);
  ASSERT_TRUE(Press(it, "Erstelle Drive"));
  it->runs->selectAll();
  QTest::keyClicks(it->runs, "2");
  ASSERT_TRUE(runUntilBack(it, "Simuliere", 300)) << "the iteration never ended";
  ExpectNoStall();
  ExpectNoMessage();
  EXPECT_TRUE(fs::exists(folder / "Strecke_1.RSP"));
  for (kvgui::Document* d : app->documents()) d->setModified(false);
  window->SetModified(false);
  window->SubWindow()->close();
  QCoreApplication::processEvents();
}

// The rig monitor over reference loads a hundred times as long: the project from the procedure
// file, its S-N curve, the references and "Flexdatei erstellen", then the monitor watching the
// simulated rig until it has evaluated a pass.
TEST_F(StallRoads, RigMonitorOfLongPasses) {
  const fs::path rig = CopyExample("rig");
  StartWatched();
  frame().show();
  kvgui::Document* project = MakeRigProject(rig, false, {});
  ASSERT_NE(project, nullptr);
  kvgui::CFlextest* settings = MdiChild<kvgui::CFlextest>();
  ASSERT_NE(settings, nullptr);
  Activate(project);
  ASSERT_TRUE(TriggerMenu("Projekt", "Definition der Wöhlerlinie"));
  QTest::qWait(50);
  CClassSNWindow* sn = MdiChild<CClassSNWindow>();
  ASSERT_NE(sn, nullptr);
  TypeRigSnCurve(*sn);
  ASSERT_TRUE(Press(sn, "Werte speichern"));
  QTest::mouseClick(sn->okButton(), Qt::LeftButton);
  QTest::qWait(50);
  frame().mdiArea()->setActiveSubWindow(settings->SubWindow());
  SetRigReferences(*settings, rig);
  ASSERT_TRUE(Press(settings, "Flexdatei erstellen"));
  QTest::qWait(50);
  ASSERT_TRUE(fs::exists(rig / "Achsschenkel.FLEX"));
  Activate(project);
  ASSERT_TRUE(TriggerMenu("Projekt", "Flextest Dauerlaufüberwachung"));
  QTest::qWait(50);
  kvgui::CFlexDauer* monitor = frame().EnduranceMonitor();
  ASSERT_NE(monitor, nullptr);
  monitor->chooseTrendFile = [&] { return Q(rig / "Trend.DAT"); };
  ASSERT_TRUE(Press(monitor, "Trenddatei festlegen"));
  ASSERT_TRUE(Press(monitor, "Start Überwachung"));
  flex::SimulationTiming timing;
  timing.fileMs = 300;
  timing.holdMs = 500;
  monitor->Monitor().Simulation().SetTiming(timing);
  ASSERT_TRUE(Press(monitor, "Start Simulation"));
  // A pass evaluated: the status table has a row after the reference's.
  const auto evaluated = [&] {
    for (const std::string& line : kv::split(kvtest::readBytes(rig / "Achsschenkel.STR"), '\n')) {
      const std::vector<std::string> f = kv::split(line, '\t');
      if (f.size() >= 5 && f[0] != "Date" && f[2] != "REF") return true;
    }
    return false;
  };
  for (int k = 0; k < 60 * 20 && !evaluated(); ++k) QTest::qWait(50);
  EXPECT_TRUE(evaluated()) << kvtest::readBytes(rig / "Achsschenkel.STR");
  QTest::mouseClick(monitor->button(1038), Qt::LeftButton);  // the simulation ends
  QTest::mouseClick(monitor->button(192), Qt::LeftButton);   // the watch ends
  ExpectNoStall();
  ExpectNoMessage();
  for (kvgui::Document* d : app->documents()) d->setModified(false);
}

// "Kopieren..." and then "Verschieben..." of a project of many recordings: each copy whole, the
// copy open in place of its source, the moved sources gone.
TEST_F(StallRoads, CopyAndMoveOfAProjectOfManyRecordings) {
  const fs::path project = ProjectOfManyRecordings(34), copy = dir / "copy";
  const auto files = kvtest::folderContents(project);
  CProjektView* view = WatchedProjectWindow(project, copy);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(TriggerMenu("Projekt", "Kopieren..."));
  QTest::qWait(50);
  ASSERT_EQ(OpenProjectFolders(), std::vector<fs::path>{copy});
  view = dynamic_cast<CProjektView*>(app->documents().back()->views().front());
  ASSERT_NE(view, nullptr);
  frame().mdiArea()->setActiveSubWindow(view->frame());
  const fs::path moved = dir / "moved";
  view->m_chooseTargetFolder = [&] { return Q(moved); };
  report.queueAnswer(kv::MsgAnswer::Yes);
  ASSERT_TRUE(TriggerMenu("Projekt", "Verschieben..."));
  QTest::qWait(50);
  ExpectNoStall();
  report.clear();  // the questions to make the folders
  EXPECT_EQ(OpenProjectFolders(), std::vector<fs::path>{moved});
  kvtest::expectFolderAsBefore(files, project);
  EXPECT_EQ(kvtest::folderContents(moved).size(), files.size());
  EXPECT_TRUE(kvtest::folderContents(copy).empty());
}

// "Kopieren..." cancelled in its progress window in the middle of the copy: the window answered
// throughout, the target folder it made is gone again, the project is as it was and stays open.
TEST_F(StallRoads, CopyOfAProjectOfManyRecordingsCancelledInTheMiddle) {
  const fs::path project = ProjectOfManyRecordings(34), copy = dir / "copy";
  const auto files = kvtest::folderContents(project);
  CProjektView* view = WatchedProjectWindow(project, copy);
  ASSERT_NE(view, nullptr);
  // "Abbrechen" once the bar shows a part of the copy done.
  int cancelledAt = -1;
  {
    CancelInTheMiddle cancel(10);
    ASSERT_TRUE(TriggerMenu("Projekt", "Kopieren..."));
    cancelledAt = cancel.pressedAt();
  }
  QTest::qWait(50);
  ExpectNoStall();
  EXPECT_GE(cancelledAt, 10) << "the copy showed no progress window to cancel in";
  EXPECT_LT(cancelledAt, 100);
  report.clear();  // the question to make the folder
  EXPECT_FALSE(fs::exists(copy));
  kvtest::expectFolderAsBefore(files, project);
  EXPECT_EQ(OpenProjectFolders(), std::vector<fs::path>{project});
}

// "Konvertierung  Exceldatei" on an old binary workbook of a full sheet (65536 rows of sixteen
// channels, made by xlwt): the file chosen, the columns confirmed, the recording written and
// opened.
TEST_F(StallRoads, ExcelImportOfAFullXlsSheet) {
  const fs::path book = dir / "Messung.xls";
  const auto made = kvtest::runPython(
      "import sys, math, xlwt\n"
      "wb = xlwt.Workbook()\n"
      "ws = wb.add_sheet('Messung')\n"
      "for c in range(16):\n"
      "    ws.write(0, c, 'Kanal%d' % (c + 1))\n"
      "    ws.write(1, c, 'kN')\n"
      "for r in range(2, 65536):\n"
      "    for c in range(16):\n"
      "        ws.write(r, c, math.sin(0.01 * r * (c + 1)))\n"
      "wb.save(sys.argv[1])\n",
      {book.string()});
  if (made.status != 0) GTEST_SKIP() << "xlwt did not make the workbook";
  StartWatched();
  frame().show();
  WhenModal<QFileDialog>([&](QFileDialog& d) {
    d.findChild<QLineEdit*>("fileNameEdit")->setText(Q(book));
    static_cast<QDialog&>(d).accept();
  });
  bool confirmed = false;
  WhenModal<CTextInfoDialog>([&](CTextInfoDialog& d) {
    confirmed = true;
    static_cast<QDialog&>(d).accept();
  });
  ASSERT_TRUE(TriggerMenu("Tools", "Konvertierung  Exceldatei"));
  QTest::qWait(50);
  ExpectNoStall();
  ExpectNoMessage();
  EXPECT_TRUE(confirmed);
  // A drive file, the output format the program starts with.
  EXPECT_TRUE(fs::exists(dir / "Messung.DRV"));
}

}  // namespace
