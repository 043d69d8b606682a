// The examples the build makes, each driven along its road as the help pages describe it: the
// program started on a copy of the example's folder, the commands of its menus, the dialogs
// filled and their buttons pressed, and the results checked by value. Pictures of the windows
// go to the build tree's test-screens/ (the help pages show them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <memory>
#include <thread>

#include "platform/StringTable.h"
#include "../../core/iteration/RoadHost.h"
#include "../../core/iteration/RunFiles.h"
#include "../shell/ShellFixture.h"
#include "../shell/TestScreens.h"
#include "core/charts/Graph.h"
#include "core/dataio/InputFactory.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/iteration/FrfEstimation.h"
#include "core/iteration/IterationNames.h"
#include "core/iteration/IterationRun.h"
#include "core/iteration/MotionSolve.h"
#include "core/iteration/NoiseGenerator.h"
#include "core/iteration/SimulateRun.h"
#include "core/general/IterationFileNames.h"
#include "core/project/ProjektDoc.h"
#include "core/flextest/FlexMonitor.h"
#include "core/flextest/FlexSimulation.h"
#include "gui/charts/TestdrawView.h"
#include "gui/filetools/FileListDialogs.h"
#include "gui/flextest/FlexDauer.h"
#include "gui/flextest/FlexNewDialog.h"
#include "gui/flextest/Flextest.h"
#include "gui/macro/MacroPlay.h"
#include "gui/matrix/EquivalentForcesDialogs.h"
#include "gui/mixing/AbmischDialog.h"
#include "gui/mixing/AbmischTab.h"
#include "gui/mixing/AbmischTabUser.h"
#include "gui/mixing/FileCompareTabDlg.h"
#include "gui/tools/HelpViewer.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/tools/Autoplot.h"
#include "office/TextDocument.h"
#include "office/ZipArchive.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace {

namespace fs = std::filesystem;
using Signal = std::vector<std::vector<double>>;

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Runs `act` on the modal dialog of type D as soon as it shows (polled, as it opens from a
// command that does not return until it is closed).
template <class D>
void WhenModal(std::function<void(D&)> act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
    if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      act(*d);
      return;
    }
    if (++*tries > 1500) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "the dialog never showed";
    }
  });
  timer->start(20);
}

void tick(kvgui::CGridDlg& t, int row, int col) {
  t.Grid->SetCheck(row, col, true);
  emit t.Grid->notification(0x300, CCellID(row, col));
}

// Every physical sample of a time history.
Signal Samples(const fs::path& file) {
  runfiles::ReadBack r = runfiles::ReadTimeHistory(file);
  return std::move(r.samples);
}

// The RMS of the second differences: the part of a signal above its slow loads.
double Roughness(const std::vector<double>& x) {
  double sum = 0.0;
  for (std::size_t k = 1; k + 1 < x.size(); ++k) sum += std::pow(x[k + 1] - 2 * x[k] + x[k - 1], 2);
  return std::sqrt(sum / static_cast<double>(x.size()));
}

class ExampleRoads : public ShellTest {
 protected:
  // The example folder as the build made it, copied into the test's folder.
  fs::path CopyExample(const char* name) {
    const fs::path to = dir / name;
    fs::copy(fs::path(KOLVAR_EXAMPLE_ROOT) / name, to, fs::copy_options::recursive);
    return to;
  }
  kvgui::Document* Open(const fs::path& file) {
    frame().resize(1280, 900);
    QCoreApplication::processEvents();
    kvgui::Document* doc = app->OpenDocumentFile(Q(file));
    EXPECT_NE(doc, nullptr) << file << (report.texts().empty() ? "" : ": " + report.texts().front());
    return doc;
  }
  // The program on the example project and "Strecken Abmischung" from its window, with the
  // laps that take part ticked on the comparison page.
  CAbmischDialog* OpenMixingWindow(const fs::path& project) {
    start();
    if (!Open(project / "FAHRT.PRJ")) return nullptr;
    frame().router().execute(33266);
    CAbmischDialog* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<CAbmischDialog*>(w); d && d->isVisible()) window = d;
    if (!window) return nullptr;
    window->resize(1300, 700);
    for (int r = 1; r <= 3; ++r) tick(window->tabs().comparisonPage()->table(), r, 4);
    return window;
  }
  void TearDown() override {
    QCoreApplication::processEvents();
    ShellTest::TearDown();
  }
};

// The same roads in German, the program's own language, and in English from the translation
// beside the program.
class ExampleRoadsIn : public ExampleRoads, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ExampleRoads::SetUp();
    if (GetParam()) {
      fs::copy_file(KOLVAR_TEST_QM, dir / "kolvarENU.qm");
      kv::Profile::user().writeInt("", "LanguageId", 1033);
    }
  }
  void TearDown() override {
    if (app && GetParam()) app->Language().switchUiLanguage(3079);
    ExampleRoads::TearDown();
  }
  QString language() const { return GetParam() ? "en" : "de"; }
};

std::string LanguageName(const ::testing::TestParamInfo<bool>& i) { return i.param ? "English" : "German"; }

// "Makro ausführen" in the project window lists the macro beside the project; "Ausführen" runs
// the counting of every recording and then the FFT filter of FAHRT.FIL over them.
TEST_P(ExampleRoadsIn, MacroBesideTheProjectRunsTheBatchAndTheFftFilter) {
  const fs::path project = CopyExample("test-drive");
  start();
  ASSERT_NE(Open(project / "FAHRT.PRJ"), nullptr);
  bool listed = false;
  WhenModal<kvgui::CMacroPlay>([&](kvgui::CMacroPlay& player) {
    ASSERT_EQ(player.list()->count(), 1);
    EXPECT_EQ(player.list()->item(0)->text(), "Klassierung und FFT-Filter");
    player.list()->setCurrentRow(0);
    kvtest::SaveScreen(&player, "example-macro-player-" + language());
    listed = true;
    QTest::mouseClick(player.runButton(), Qt::LeftButton);
  });
  frame().router().execute(33176);
  QCoreApplication::processEvents();
  ASSERT_TRUE(listed);
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  for (const char* result : {"FAHRT1.RAI", "FAHRT2.RAI", "FAHRT3.RAI", "FAHRT1F.RMS", "FAHRT2F.RMS", "FAHRT3F.RMS"})
    EXPECT_TRUE(fs::exists(project / result)) << result;
  // The filter took the 7 Hz ripple and the noise above 5 Hz out of every channel.
  const Signal before = Samples(project / "FAHRT1.RMS"), after = Samples(project / "FAHRT1F.RMS");
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t c = 0; c < before.size(); ++c) {
    ASSERT_EQ(after[c].size(), before[c].size());
    EXPECT_LT(Roughness(after[c]), 0.2 * Roughness(before[c])) << "channel " << c + 1;
  }
}

// The chart document names its iteration report; "Iterations-Verlauf" draws the chosen
// channels' values relative to the reference row, iteration by iteration.
TEST_P(ExampleRoadsIn, ChartDocumentShowsItsIterationReport) {
  const fs::path folder = CopyExample("charts");
  start();
  kv::Profile::user().writeString("Last_used", "Graph_plot", "1 2 3 ");
  kvgui::Document* doc = Open(folder / "Verlauf.sga");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<kvgui::CTestdrawView*>(doc->views().front());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->dispatch(35820));
  CGraph* g = view->graph();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->SeriesCount(), 5);
  for (int k = 1; k <= 5; ++k) {
    const double fall = std::pow(0.5, k);
    EXPECT_NEAR(g->m_graphSeries[static_cast<std::size_t>(k - 1)]->GetData(0), fall, 1e-3) << k;
    EXPECT_NEAR(g->m_graphSeries[static_cast<std::size_t>(k - 1)]->GetData(1), std::pow(0.6, k), 1e-3) << k;
    EXPECT_NEAR(g->m_graphSeries[static_cast<std::size_t>(k - 1)]->GetData(2), 0.2 + 0.8 * fall, 1e-3) << k;
  }
  EXPECT_EQ(kv::trim(g->m_graphLegend.GetLegendText(2)), "Laengskraft");
  kvtest::SaveScreen(view, "example-chart-" + language());
}

// Auto-Plot of the time plot into the example's Word template: the picture goes to the picture
// key, the name keys take the file and channel.
TEST_F(ExampleRoads, AutoPlotFillsTheWordTemplate) {
  const fs::path project = CopyExample("test-drive");
  kv::Profile profile{dir / "plot-profile.ini"};
  profile.writeString("Last_used", "Winword", "1 2");
  auto plotDoc = std::make_unique<CTPlotDoc>(&profile);
  CTPlotDoc* plot = plotDoc.get();
  std::unique_ptr<CInputfile> file(OpenInputFile(CFilename((project / "FAHRT1.RMS").string()), 0, report));
  ASSERT_TRUE(file);
  plot->AddOpenFile(std::move(file));
  plot->SetFileNames({(project / "FAHRT1.RMS").string()});
  plot->AddFileChannel(1, 1);
  plot->AddFileChannel(1, 2);
  auto* document = new kvgui::CTPlotDocument(std::move(plotDoc));
  {
    kv::ScopedUserReport scoped{report};
    kvgui::CTPlotView view(document);
    view.resize(800, 500);
    ASSERT_TRUE(plot->LoadChannels(0, 1e9, 0));
    plot->m_updateAllViews();
    bool filled = false;
    WhenModal<kvgui::CAutoplot>([&](kvgui::CAutoplot& d) {
      d.perPlotBox()->setValue(1);
      d.templateEdit()->setText(Q(project / "Bericht.docx"));
      emit d.templateEdit()->editingFinished();
      const int key = d.keyBox()->findText("#+Bild\\160x90+#");
      ASSERT_GE(key, 0) << "the picture key is not offered";
      d.keyBox()->setCurrentIndex(key);
      kvtest::SaveScreen(&d, "example-autoplot-word");
      filled = true;
      QTest::mouseClick(d.wordButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(view.dispatch(331));
    ASSERT_TRUE(filled);
  }
  delete document;
  const fs::path copy = project / "Bericht_1.docx";
  ASSERT_TRUE(fs::exists(copy));
  std::vector<kv::office::ZipEntry> parts;
  ASSERT_TRUE(kv::office::readZip(copy, parts));
  int pictures = 0;
  for (const auto& e : parts) pictures += e.name.rfind("word/media/", 0) == 0 ? 1 : 0;
  EXPECT_EQ(pictures, 2);  // one page per channel
  auto sheet = kv::office::TextDocument::open(copy);
  ASSERT_TRUE(sheet);
  const std::vector<std::string> p = sheet->paragraphs();
  EXPECT_EQ(std::count(p.begin(), p.end(), "Datei: FAHRT1.RMS"), 2);
  for (const std::string& line : p) EXPECT_EQ(line.find("#+"), std::string::npos) << line;
}

// "Strecken Abmischung" on the example project: the three laps ticked on the comparison page,
// the target file read on the mixing page, and the mixing finds the repeats it was made of.
TEST_P(ExampleRoadsIn, LoadMixingFindsTheRepeatsOfTheTargets) {
  const fs::path project = CopyExample("test-drive");
  CAbmischDialog* window = OpenMixingWindow(project);
  ASSERT_NE(window, nullptr);
  window->tabs().setCurrentIndex(1);
  CAbmischTab& mix = *window->tabs().mixingPage();
  mix.chooseFile = [&](bool, const QString&, const QString&, const QString&) { return Q(project / "FAHRT_Target.EFA"); };
  QTest::mouseClick(mix.button(1180), Qt::LeftButton);
  ASSERT_TRUE(mix.mixingButton()->isEnabled());
  QTest::mouseClick(mix.mixingButton(), Qt::LeftButton);
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  kvgui::CGridDlg& m = mix.table();
  EXPECT_EQ(m.GetItemText(1, 4), "1");
  EXPECT_EQ(m.GetItemText(2, 4), "2");
  EXPECT_EQ(m.GetItemText(3, 4), "1");
  kvtest::SaveScreen(window, "example-load-mixing-" + language());
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The results-file page of the same window: the target results file chosen, its preselected
// groups taken, the laps' results files loaded by their names, and the mixing.
TEST_P(ExampleRoadsIn, ResultsFilePageMixesTheLapsResultsFiles) {
  const fs::path project = CopyExample("test-drive");
  CAbmischDialog* window = OpenMixingWindow(project);
  ASSERT_NE(window, nullptr);
  window->tabs().setCurrentIndex(3);
  CAbmischTab_User& page = *window->tabs().resultsFilePage();
  page.chooseFile = [&](bool, const QString&, const QString&, const QString&) {
    return Q(project / "results" / "Ziel.krs");
  };
  std::vector<std::string> offered;
  page.chooseGroups = [&](std::vector<kv::mixing::KrsGroupEntry>& groups) {
    for (const auto& g : groups)
      if (g.selected) offered.push_back(g.name);
    return true;
  };
  QTest::mouseClick(page.button(1198), Qt::LeftButton);
  EXPECT_EQ(offered, (std::vector<std::string>{"Achsschenkel LAB", "Querlenker LAB", "Federbein ZDL"}));
  ASSERT_EQ(page.channels().channels, 3) << (report.texts().empty() ? "" : report.texts().front());
  QTest::mouseClick(page.button(1199), Qt::LeftButton);
  ASSERT_EQ(page.channels().damage.size(), 3u);
  EXPECT_GT(page.channels().damage[1][0], 0.0) << ::testing::PrintToString(page.channels().damage);
  QTest::mouseClick(page.button(1181), Qt::LeftButton);
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  ASSERT_EQ(page.model().actual.size(), 3u);
  EXPECT_EQ(page.model().actual, (std::vector<unsigned>{1, 2, 1}));
  kvtest::SaveScreen(window, "example-results-files-" + language());
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Ersatzkräfte" in the strain-gauge project: the dialog opens on the project's matrix file,
// OK runs it, and the forces file of each recording holds the forces the strains came from.
TEST_P(ExampleRoadsIn, EquivalentForcesGiveBackTheForcesOfTheStrains) {
  const fs::path folder = CopyExample("strain-gauges");
  start();
  int errorWindows = 0;
  ASSERT_NE(Open(folder / "DMS.PRJ"), nullptr);
  bool shown = false;
  WhenModal<kvgui::CErsatzKrDlg>([&, this](kvgui::CErsatzKrDlg& d) {
    EXPECT_EQ(d.matrixName()->text(), "DMS.MFF");
    EXPECT_EQ(d.strainList()->count(), 3);
    kvtest::SaveScreen(&d, "example-equivalent-forces-" + language());
    shown = true;
    // The relative errors of each file are shown after the run: closed as they come.
    // The timer lives with the main window, so it ends with the program.
    auto* closer = new QTimer(&frame());
    QObject::connect(closer, &QTimer::timeout, [&errorWindows] {
      QWidget* m = QApplication::activeModalWidget();
      if (auto* dialog = qobject_cast<QDialog*>(m); dialog && !qobject_cast<kvgui::CErsatzKrDlg*>(m)) {
        if (errorWindows++ == 0) kvtest::SaveScreen(dialog, "example-equivalent-forces-errors");
        dialog->accept();
      }
    });
    closer->start(50);
    QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  frame().router().execute(32960);
  QCoreApplication::processEvents();
  ASSERT_TRUE(shown);
  // The relative errors come as one window, a tab per recording, left open for the user.
  EXPECT_EQ(errorWindows, 0) << "no modal table per file";
  int errorTabs = 0, windowsOfErrors = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->isVisible() &&
        tabs->windowTitle() == QString::fromStdString(kv::LoadString(64419))) {
      ++windowsOfErrors;
      errorTabs += tabs->count();
      kvtest::SaveScreen(tabs, "example-equivalent-forces-errors");
    }
  EXPECT_EQ(windowsOfErrors, 1);
  EXPECT_EQ(errorTabs, 2);  // one per recording
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  for (int run = 1; run <= 2; ++run) {
    const fs::path forces = folder / ("DMS" + std::to_string(run) + "_EK.RMS");
    ASSERT_TRUE(fs::exists(forces)) << forces;
    const Signal f = Samples(forces);
    ASSERT_EQ(f.size(), 5u);  // the three strains, then Fz and Fx
    for (std::size_t k = 0; k < f[3].size(); k += 37) {
      const double t = static_cast<double>(k) / 100.0;
      const double fz = (8.0 + 2.0 * run) * std::sin(2 * M_PI * 0.7 * t) + 2.0 * std::sin(2 * M_PI * 3.1 * t);
      const double fx = (3.0 + run) * std::sin(2 * M_PI * 0.4 * t + 1.0);
      ASSERT_NEAR(f[3][k], fz, 0.02) << run << " " << k;
      ASSERT_NEAR(f[4][k], fx, 0.02) << run << " " << k;
    }
  }
}

// F1 in a subsystem's window opens that subsystem's page in the program's language: the macro
// player (a modal dialog) and the results-file page of the load-mixing window (a window of its
// own), in German and, with the translation beside the program, in English.
class ExampleHelp : public ExampleRoadsIn {};

TEST_P(ExampleHelp, F1OpensTheSubsystemsPageInTheProgramsLanguage) {
  const bool english = GetParam();
  fs::copy(KOLVAR_HELP_SOURCE, dir / "help", fs::copy_options::recursive);
  const fs::path project = CopyExample("test-drive");
  const QString folder = Q(dir / "help" / (english ? "en" : "de"));
  start();
  ASSERT_EQ(app->Language().satelliteLoaded(), english);
  ASSERT_NE(Open(project / "FAHRT.PRJ"), nullptr);
  QString shown;
  WhenModal<kvgui::CMacroPlay>([&](kvgui::CMacroPlay& player) {
    QTest::keyClick(player.list(), Qt::Key_F1);
    if (CBrowser_ControlDlg* viewer = frame().HelpViewer()) {
      shown = viewer->Address();
      kvtest::SaveScreen(viewer, "example-help-macros-" + language());
      viewer->close();
    }
    player.reject();
  });
  frame().router().execute(33176);
  EXPECT_EQ(QFileInfo(shown).absoluteFilePath().toStdString(), (folder + "/macros.html").toStdString());

  frame().router().execute(33266);
  CAbmischDialog* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<CAbmischDialog*>(w); d && d->isVisible()) window = d;
  ASSERT_NE(window, nullptr);
  window->tabs().setCurrentIndex(3);
  QWidget* field = window->tabs().resultsFilePage()->divisorEdit();
  field->setFocus();
  // The key as the window system delivers it to the focus widget of the active window.
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(field, &f1);
  ASSERT_NE(frame().HelpViewer(), nullptr);
  EXPECT_EQ(QFileInfo(frame().HelpViewer()->Address()).absoluteFilePath().toStdString(),
            (folder + "/results.html").toStdString());
  kvtest::SaveScreen(frame().HelpViewer(), "example-help-results-" + language());
  frame().HelpViewer()->close();
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(Languages, ExampleRoadsIn, ::testing::Values(false, true), LanguageName);
INSTANTIATE_TEST_SUITE_P(Languages, ExampleHelp, ::testing::Values(false, true), LanguageName);

// Whether `value` rounds to the figure `quoted` as written: within half a unit of its last digit
// ("5e-4" within 0.5e-4, "0.010" within 0.0005).
bool Quotes(const std::string& quoted, double value) {
  const double q = std::stod(quoted);
  const std::size_t e = quoted.find_first_of("eE");
  const std::string mantissa = quoted.substr(0, e);
  const std::size_t dot = mantissa.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  const int exponent = e == std::string::npos ? 0 : std::stoi(quoted.substr(e + 1));
  return std::fabs(value - q) <= 0.5 * std::pow(10.0, exponent - decimals) * (1 + 1e-9);
}

// The figures the README quotes for the example project are what the batch gives on it: the
// damage of each lap and channel (FAHRT.EFA) from its smallest to its largest, and the sums over
// the laps per channel.
TEST_F(ExampleRoads, ReadmeFiguresAreWhatTheExampleGives) {
  const fs::path project = CopyExample("test-drive");
  start();
  ASSERT_NE(Open(project / "FAHRT.PRJ"), nullptr);
  frame().router().execute(32775);
  QCoreApplication::processEvents();
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  // FAHRT.EFA: a title, the names, a line per lap (name, time, a damage per channel), the sums.
  std::vector<std::vector<double>> laps;
  std::vector<double> sums;
  std::vector<std::string> names;
  for (const std::string& line : kv::split(kvtest::readBytes(project / "FAHRT.EFA"), '\n')) {
    std::vector<std::string> f = kv::split(kv::trim(line), '\t');
    if (f.size() < 3) continue;
    const std::string first = kv::trim(f[0]);
    if (first == "File") {
      names.assign(f.begin() + 2, f.end());
      continue;
    }
    std::vector<double> v;
    for (std::size_t k = 2; k < f.size(); ++k) v.push_back(std::stod(f[k]));
    (first == "SUM" ? sums : laps.emplace_back()) = v;
  }
  ASSERT_EQ(laps.size(), 3u);
  ASSERT_EQ(names.size(), 4u);
  ASSERT_EQ(sums.size(), 4u);

  const std::string readme = kvtest::readBytes(KOLVAR_README);
  std::smatch m;
  const std::string flat = std::regex_replace(readme, std::regex("\\s+"), " ");
  ASSERT_TRUE(std::regex_search(flat, m, std::regex(
      "from about (\\S+) \\(lap (\\d), \"([^\"]+)\"\\) to (\\S+) \\(lap (\\d), \"([^\"]+)\"\\), summed over the "
      "three laps (\\S+) to (\\S+) per channel")))
      << "the README's sentence of the example's damages is not there";
  const auto channel = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  };
  double lowest = 1e300, highest = 0;
  for (const auto& lap : laps)
    for (double d : lap) lowest = std::min(lowest, d), highest = std::max(highest, d);
  const std::size_t lowLap = std::stoul(m[2]) - 1, highLap = std::stoul(m[5]) - 1;
  ASSERT_LT(channel(m[3]), 4u) << m[3];
  ASSERT_LT(channel(m[6]), 4u) << m[6];
  EXPECT_EQ(laps[lowLap][channel(m[3])], lowest) << "the smallest damage is elsewhere";
  EXPECT_EQ(laps[highLap][channel(m[6])], highest) << "the largest damage is elsewhere";
  EXPECT_TRUE(Quotes(m[1], lowest)) << m[1] << " quoted, " << lowest << " given";
  EXPECT_TRUE(Quotes(m[4], highest)) << m[4] << " quoted, " << highest << " given";
  EXPECT_TRUE(Quotes(m[7], *std::min_element(sums.begin(), sums.end()))) << m[7] << " quoted";
  EXPECT_TRUE(Quotes(m[8], *std::max_element(sums.begin(), sums.end()))) << m[8] << " quoted";
  // The sum of channel 1 the README sets the matrix's against.
  ASSERT_TRUE(std::regex_search(flat, m, std::regex("against (\\S+)\\)\\. The two differ")));
  EXPECT_TRUE(Quotes(m[1], sums[0])) << m[1] << " quoted, " << sums[0] << " given";
}

// ---- the drive iteration over the demonstration solver -------------------------------------------

double ErrorRms(const Signal& response, const Signal& desired) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t c = 0; c < desired.size(); ++c)
    for (std::size_t j = 0; j < desired[c].size(); ++j, ++n) sum += std::pow(response[c][j] - desired[c][j], 2);
  return std::sqrt(sum / static_cast<double>(n));
}

// The example configuration as the dialog loads it: white noise ("Erstelle Rauschsignal"),
// the identification run on the demonstration solver ("Simuliere"), "Erstelle Inverse" on the
// FRF page, then five iterations towards the example's desired response. The identified FRF is
// the plant's own, and the error falls with every iteration.
TEST(ExampleIteration, DemonstrationSolverIdentifiedAndIteratedToItsDesiredResponse) {
  kvtest::TempDir dir;
  fs::copy(fs::path(KOLVAR_EXAMPLE_ROOT) / "iteration", dir.path(), fs::copy_options::recursive);
  runfiles::RunContext context;
  kv::Profile profile{dir / "profile.ini"};
  const CFilename config((dir / "Demo.xml").string());
  ASSERT_TRUE(kv::vi::LoadViConfiguration(context.config, config, context.report, profile))
      << ::testing::PrintToString(context.report.texts());
  EXPECT_EQ(context.config.solver.call, KOLVAR_DEMO_SOLVER);
  const auto save = [&] {
    EXPECT_TRUE(kv::vi::SaveViConfiguration(context.config, config, context.report, profile, "KOLVAR-Lab"));
  };
  kv::ManualClock clock{1700000000, 0};
  unsigned caption = kv::vi::kSimulateText;
  kv::vi::SimulateRun button{context, clock, [&](bool, unsigned text) { caption = text; }};
  auto adapter = std::make_unique<kv::vi::CMotionSolve>(context);

  kv::vi::WhiteNoiseFiles noise;
  ASSERT_TRUE(kv::vi::GenerateWhiteNoise(context, "KOLVAR-Lab", 5, &noise))
      << ::testing::PrintToString(context.report.texts());
  save();
  kv::vi::SimulateRequest request;
  request.configFile = config;
  request.kindOfDrive = 0;
  ASSERT_EQ(button.Press(adapter.get(), request), kv::vi::SimulateRun::Pressed::Started)
      << ::testing::PrintToString(context.report.texts());
  for (int s = 0; s < 4000 && caption != kv::vi::kSimulateText; ++s) {
    clock.advance(1);
    button.Tick(adapter.get());
    if (caption != kv::vi::kSimulateText) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(caption, kv::vi::kSimulateText) << "the identification run never ended";
  ASSERT_TRUE(context.report.texts().empty()) << context.report.texts()[0];
  save();
  // The solver runs on the copy the drive went into; the configured model stays as it was.
  EXPECT_TRUE(fs::exists(dir / "Modell_drive.log"));

  kv::vi::FrfPage page;
  CFilename expanded;
  kv::vi::LoadFrfConfiguration(page, context.config, context.report);
  ASSERT_TRUE(page.FilesReady()) << page.driveName << " / " << page.responseName;
  ASSERT_TRUE(kv::vi::ComputeFrf(page, &context, context.report, "KOLVAR-Lab", &expanded))
      << ::testing::PrintToString(context.report.texts());

  ViConfig& c = context.config;
  c.files.expandedMatrixIt = expanded;
  c.frf.driveUsed = {1, 1};
  c.frf.responseUsed = {1, 1};
  save();
  itertest::RoadHost host(context, adapter.get());
  kv::vi::CIterationRun run(host, clock);
  run.RefreshFileNames();
  ASSERT_TRUE(run.CreateDrive()) << ::testing::PrintToString(context.report.texts());
  run.OnSimulate(0, 5);
  for (int s = 0; s < 40000 && run.Running(); ++s) {
    clock.advance(1);
    run.Tick();
    if (run.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(run.Running()) << "the iteration never ended";
  ASSERT_TRUE(context.report.texts().empty()) << context.report.texts()[0];
  EXPECT_EQ(run.Iteration(), 5);

  const Signal desired = Samples(dir / "Strecke.DES");
  std::vector<double> errors;
  for (int n = 0; n < 5; ++n) {
    const fs::path response = dir / kv::vi::IterationFileName("Strecke.DES", n, ".RSP");
    ASSERT_TRUE(fs::exists(response)) << response;
    errors.push_back(ErrorRms(Samples(response), desired));
  }
  for (int n = 1; n < 5; ++n)
    EXPECT_LT(errors[n], 0.8 * errors[n - 1]) << "step " << n << ": " << ::testing::PrintToString(errors);
  // With the loop's default gain of 0.5 each step takes a fifth or more of the error away.
  EXPECT_LT(errors[4], 0.4 * errors[0]) << ::testing::PrintToString(errors);
}

// ---- the rig monitor ------------------------------------------------------------------------------

// The rig example prepared and watched as the help describes it: a new monitored project over
// the procedure file (both response files taken, project "Achsschenkel"), a reference file for
// each in the settings, "Flexdatei erstellen" (the reference passes), then monitoring started
// over the project: the rig's trend file chosen in the monitor, and the monitor's simulation
// playing the rig, whose passes are evaluated one after the other.
TEST(ExampleRig, PreparedFromTheProcedureFileAndMonitored) {
  kvtest::TempDir dir;
  fs::copy(fs::path(KOLVAR_EXAMPLE_ROOT) / "rig", dir.path(), fs::copy_options::recursive);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};

  kvgui::CFlexNewDialog newProject(nullptr, &report);
  newProject.chooseProcedure = [&](QWidget*) { return Q(dir / "Pruefablauf.txt"); };
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(newProject.button(1062), Qt::LeftButton);
    EXPECT_EQ(newProject.ChannelCount(), 2);
    for (const char* n : {"STRECKE1.RSP", "STRECKE2.RSP"}) {
      const auto items = newProject.list(1064)->findItems(n, Qt::MatchExactly);
      ASSERT_EQ(items.size(), 1) << n;
      newProject.list(1064)->setCurrentItem(items[0]);
      items[0]->setSelected(true);
      QTest::mouseClick(newProject.button(1065), Qt::LeftButton);
    }
    QTest::keyClicks(newProject.edit(941), "Achsschenkel");
    kvtest::SaveScreen(&newProject, "example-rig-new-project");
    QTest::mouseClick(newProject.button(1), Qt::LeftButton);
  });
  ASSERT_EQ(newProject.doModal(), QDialog::Accepted) << ::testing::PrintToString(report.texts());
  ASSERT_TRUE(fs::exists(dir / "Achsschenkel.PRJ"));

  CProjektDoc project;
  ASSERT_TRUE(project.OnOpenDocument(CFilename((dir / "Achsschenkel.PRJ").string()), report));
  ASSERT_EQ(project.m_files.size(), 2u);
  // The S-N curve of the rig's loads, as "Definition der Wöhlerlinie" sets it: endurance limit
  // 6 kN at 10^7 cycles, slope 5 (the default limit of 1000 gives no damage to speak of).
  for (auto& p : project.m_damageParams) {
    p.ELim = 6.0;
    p.LC = 1e7;
    p.k = 5.0;
    p.ks = 5.0;
  }
  ASSERT_TRUE(project.OnSaveDocument(CFilename((dir / "Achsschenkel.PRJ").string())));
  QDockWidget pane("Flextest Dauerlauf");
  auto* monitor = new kvgui::CFlexDauer(&pane);
  pane.setWidget(monitor);
  pane.resize(520, 640);
  pane.show();
  // The trend file the rig writes its statistics to, as the monitoring settings name it.
  monitor->Monitor().SetTrendFile((dir / "Trend.DAT").string());
  {
    kvgui::CFlextest settings(project, monitor, nullptr, &report);
    bool done = false;
    QTimer::singleShot(0, [&] {
      for (int row = 1; row <= 2; ++row) {
        const fs::path ref = dir / "ref" / ("STRECKE" + std::to_string(row) + ".RSP");
        settings.chooseReferenceFile = [ref](QWidget*, const std::string&, const QString&) { return Q(ref); };
        QTimer::singleShot(0, [] {
          auto* files = qobject_cast<CAddFileDlg*>(QApplication::activeModalWidget());
          ASSERT_NE(files, nullptr);
          QTest::mouseClick(files->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        settings.table().GetCellControl(row, 2)->OnClicked();
      }
      settings.edit(771)->setText("100");
      settings.edit(772)->setText("16");
      kvtest::SaveScreen(&settings, "example-rig-settings");
      done = true;
      QTest::mouseClick(settings.button(770), Qt::LeftButton);
    });
    settings.doModal();
    ASSERT_TRUE(done);
  }
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  ASSERT_TRUE(fs::exists(dir / "Achsschenkel.FLEX"));
  ASSERT_TRUE(fs::exists(dir / "Achsschenkel.FAT"));

  monitor->Monitor().m_bReportMissingFlex = true;
  ASSERT_EQ(monitor->StartMonitoring(project, true), 1) << ::testing::PrintToString(report.texts());
  QTest::mouseClick(monitor->button(192), Qt::LeftButton);
  ASSERT_TRUE(monitor->Timer()->isActive());
  EXPECT_EQ(monitor->FileGrid().GetItemText(1, 1), "STRECKE1.RSP");
  EXPECT_EQ(monitor->FileGrid().GetItemText(2, 1), "STRECKE2.RSP");
  // "Define Trendfile" takes the rig's trend file from a file dialog of the desktop, which the
  // test cannot answer: what the button does with the chosen file.
  flex::CFlexMonitor& m = monitor->Monitor();
  m.SetTrendFile((dir / "Trend.DAT").string());
  m.ReadTrendFile(m.m_TrendFile);
  m.writeFlexFile(m.m_ProjectFolder, m.m_TrendFile, m.m_FilterFile, m.m_NumberOfPasses, m.m_PassDuration,
                  m.m_SaveEachXth);
  // "Start Simulation" plays the rig: a pass of both files at a time, faster than a real rig.
  flex::SimulationTiming timing;
  timing.fileMs = 300;
  timing.holdMs = 500;
  monitor->Monitor().Simulation().SetTiming(timing);
  const int first = monitor->Monitor().m_LastDamagePass;
  QTest::mouseClick(monitor->button(1038), Qt::LeftButton);
  const auto waitFor = [](const std::function<bool()>& done, int ms) {
    for (int k = 0; k < ms / 20 && !done(); ++k) QTest::qWait(20);
    return done();
  };
  EXPECT_TRUE(waitFor([&] { return monitor->simulationField()->text().startsWith("STRECKE"); }, 5000))
      << monitor->simulationField()->text().toStdString();
  // Passes evaluated one after the other; the damage report follows them.
  const std::string prepared = kvtest::readBytes(dir / "Achsschenkel.FAT");
  EXPECT_TRUE(waitFor([&] { return monitor->Monitor().m_LastDamagePass > first && !monitor->Monitor().m_bBusy; }, 30000))
      << "passes evaluated: " << monitor->Monitor().m_LastDamagePass << "\n" << kvtest::readBytes(dir / "Trend.DAT");
  const std::string afterOne = kvtest::readBytes(dir / "Achsschenkel.FAT");
  EXPECT_NE(afterOne, prepared);
  EXPECT_NE(afterOne.find("Passes von 100 absolviert"), std::string::npos) << afterOne;
  EXPECT_TRUE(waitFor([&] { return monitor->Monitor().m_LastDamagePass > first + 1 && !monitor->Monitor().m_bBusy; }, 30000))
      << "passes evaluated: " << monitor->Monitor().m_LastDamagePass;
  const QString passes = monitor->label(596)->text();
  EXPECT_TRUE(passes.endsWith(" von 100") && passes.section(' ', 0, 0).toInt() >= 2) << passes.toStdString();
  kvtest::SaveScreen(&pane, "example-rig-monitor");
  QTest::mouseClick(monitor->button(1038), Qt::LeftButton);
  QTest::mouseClick(monitor->button(2), Qt::LeftButton);
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
}

}  // namespace
