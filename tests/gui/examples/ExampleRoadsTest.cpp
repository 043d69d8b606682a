// The examples the build makes, each driven along its road as the help pages describe it: the
// program started on a copy of the example's folder, the commands of its menus, the dialogs
// filled and their buttons pressed, and the results checked by value. Pictures of the windows
// go to the build tree's test-screens/ (the help pages show them).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTabWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <iostream>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <memory>
#include <thread>
#include <vector>

#include "platform/StringTable.h"
#include "../../core/general/PythonCheck.h"
#include "../../core/iteration/RunFiles.h"
#include "../grid/DialogTestSupport.h"
#include "../shell/EnglishTexts.h"
#include "../shell/ShellFixture.h"
#include "../shell/SummaryScreens.h"
#include "../shell/TestScreens.h"
#include "core/charts/Graph.h"
#include "core/dataio/InputFactory.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/project/ProjektDoc.h"
#include "core/flextest/FlexMonitor.h"
#include "core/flextest/FlexSimulation.h"
#include "gui/charts/TestdrawView.h"
#include "gui/filetools/FileListDialogs.h"
#include "gui/frequency/PowerDialog.h"
#include "gui/plots/MatrixView.h"
#include "gui/iteration/IterationPage.h"
#include "gui/iteration/ViDialog.h"
#include "gui/counting/SnCurveWindow.h"
#include "gui/framework/ChildFrame.h"
#include "gui/flextest/FlexDauer.h"
#include "gui/grid/GridDlg.h"
#include "gui/shell/GenDockablePane.h"
#include "gui/flextest/FlexNewDialog.h"
#include "gui/flextest/Flextest.h"
#include "gui/macro/MacroPlay.h"
#include "gui/matrix/EquivalentForcesDialogs.h"
#include "gui/mixing/AbmischDialog.h"
#include "gui/mixing/AbmischTab.h"
#include "gui/mixing/AbmischTabUser.h"
#include "gui/mixing/FileCompareTabDlg.h"
#include "gui/dialogs/HelpViewer.h"
#include "gui/timeplot/PlotDialog.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/reports/Autoplot.h"
#include "gui/reports/ChannelSelGrid.h"
#include "office/TextDocument.h"
#include "office/ZipArchive.h"
#include "platform/Clock.h"
#include "platform/Text.h"

#include "ExampleRoads.h"

namespace {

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

// No file below `folder` names the build's example folders ("example", where the user runs them,
// and "example-made", where the build makes them, whose name begins the same): a copy of an
// example reads its own files.
void ExpectNoBuildPathIn(const fs::path& folder) {
  const std::string root = (fs::path(KOLVAR_EXAMPLE_ROOT).parent_path() / "example").string();
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      EXPECT_EQ(kvtest::readBytes(e.path()).find(root), std::string::npos) << e.path();
}

// Where a user has the examples the build makes (README): the folder the help pictures name.
const QString kHelpExampleFolder = QStringLiteral("/home/kolvar/build/default/example");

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
  // The English program shows none of the window's texts in German, on any page of its tabs (the
  // page shown is shown again after); its picture is kept, and shows no path of the machine.
  void Shot(QWidget* w, const char* name) {
    // A help picture shows the example where a user has it, not the test's folder on the machine
    // it was taken on, and no other text of the window names the test's folder.
    const QString folder = QString::fromStdString(dir.path().string());
    kvtest::SaveScreenShowingFolder(w, name + language(), folder, kHelpExampleFolder, [&](QWidget& shown) {
      std::function<void()> undo = kvtest::SummariesShowingFolder(shown, folder, kHelpExampleFolder);
      EnglishTexts::EachFixedText(shown, [&](const QString& text, const char* kind) {
        if (text.contains(folder))
          ADD_FAILURE() << name << language().toStdString() << " " << kind << " shows the folder: " << text.toStdString();
      });
      return undo;
    });
    if (!GetParam()) return;
    static const EnglishTexts texts = EnglishTexts::Read();
    std::set<std::string> german = texts.GermanShown(*w);
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
      const int shown = tabs->currentIndex();
      for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        german.merge(texts.GermanShown(*w));
      }
      tabs->setCurrentIndex(shown);
    }
    for (const std::string& f : german) ADD_FAILURE() << name << language().toStdString() << " " << f;
  }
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
    Shot(&player, "example-macro-player-");
    listed = true;
    ASSERT_TRUE(Press(&player, GetParam() ? "Run" : "Ausführen"));
  });
  ASSERT_TRUE(TriggerMenu(GetParam() ? "Project" : "Projekt", GetParam() ? "Run Macro" : "Makro ausführen"));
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

// Every example folder copied elsewhere names no file of the build's example folder; the macro of
// the copied project filters with the copy's filter file (here one that takes only 5-6 Hz out,
// so the ripple of 7 Hz and the noise above stay, which the build's filter file would remove).
TEST_F(ExampleRoads, ACopiedExampleReadsItsOwnFiles) {
  for (const char* name : {"test-drive", "charts", "strain-gauges", "rig", "iteration"}) {
    SCOPED_TRACE(name);
    ExpectNoBuildPathIn(CopyExample(name));
  }
  const fs::path project = dir / "test-drive";
  std::string fil = "BLOCKSIZE:512\n";
  for (int band = 0; band < 15; ++band) {
    for (int c = 0; c < 4; ++c) fil += band == 0 ? "5.000\t6.000\t" : "0.000\t0.000\t";
    fil += "\n";
  }
  kvtest::writeBytes(project / "FAHRT.FIL", fil);
  start();
  ASSERT_NE(Open(project / "FAHRT.PRJ"), nullptr);
  ASSERT_TRUE(RunTheProjectsMacro());
  QCoreApplication::processEvents();
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  const Signal before = Samples(project / "FAHRT1.RMS"), after = Samples(project / "FAHRT1F.RMS");
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t c = 0; c < before.size(); ++c)
    EXPECT_GT(Roughness(after[c]), 0.5 * Roughness(before[c])) << "channel " << c + 1;
  ExpectNoBuildPathIn(project);
}

// The chart document names its iteration report: "Einstellung" > "Kanalauswahl" chooses the
// three channels, "Zeichne" > "Säule" draws their values relative to the reference row,
// iteration by iteration.
TEST_P(ExampleRoadsIn, ChartDocumentShowsItsIterationReport) {
  const bool english = GetParam();
  const fs::path folder = CopyExample("charts");
  start();
  kvgui::Document* doc = Open(folder / "Verlauf.sga");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<kvgui::CTestdrawView*>(doc->views().front());
  ASSERT_NE(view, nullptr);
  bool chosen = false;
  WhenModal<kvgui::CChannelSelGrid>([&](kvgui::CChannelSelGrid& d) {
    kvtest::settle();
    ASSERT_EQ(d.Grid().GetRowCount(), 3);
    for (int row = 1; row <= 2; ++row) kvtest::clickCell(d.Grid(), row, 0);  // channel 1 is ticked already
    chosen = true;
    d.buttonById(1)->click();
  });
  ASSERT_TRUE(TriggerMenu(english ? "Settings" : "Einstellung", english ? "Channel selection" : "Kanalauswahl"));
  ASSERT_TRUE(chosen);
  ASSERT_TRUE(TriggerMenu(english ? "Draw" : "Zeichne", english ? "Bar" : "Säule"));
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
  Shot(view, "example-chart-");
}

// What python-docx reads in a Word file: a line per paragraph ("P <text>"), then one per picture
// of the text ("I <width> <height>", in EMU), then one per section with its page size ("S
// <width> <height>", EMU; "None" where the file gives none). Empty when python-docx is not there.
std::vector<std::string> DocxAsPythonReadsIt(const fs::path& file) {
  QProcess python;
  python.start("/usr/bin/python3", {"-c",
                                    "import sys, docx\n"
                                    "d = docx.Document(sys.argv[1])\n"
                                    "for p in d.paragraphs: print('P ' + p.text)\n"
                                    "for s in d.inline_shapes: print('I %d %d' % (s.width, s.height))\n"
                                    "for s in d.sections: print('S %s %s' % (s.page_width, s.page_height))\n",
                                    Q(file)});
  if (!python.waitForFinished(60000) || python.exitCode() != 0) return {};
  std::vector<std::string> lines;
  for (const QString& l : QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    lines.push_back(l.toStdString());
  return lines;
}

// The road of the help: "Signal im Zeitbereich" in the project window, FAHRT1.RMS with its first
// two channels in the set-up, then "Datei" > "Auto-Plot" in the time plot with one channel per
// page, the template Bericht.docx typed, its picture key chosen and "Ausgabe in Winword". The copy
// Bericht_1.docx holds a page per channel and recording of the project, read back by python-docx:
// the keys filled with the file's and the channel's name and unit, a picture of 160 x 90 mm each,
// no key left.
TEST_P(ExampleRoadsIn, AutoPlotFromTheTimePlotFillsTheWordTemplate) {
  const bool english = GetParam();
  const fs::path project = CopyExample("test-drive");
  start();
  frame().show();
  kvgui::Document* doc = Open(project / "FAHRT.PRJ");
  ASSERT_NE(doc, nullptr);
  std::vector<std::string> names, units;
  {
    std::unique_ptr<CInputfile> file(OpenInputFile(CFilename((project / "FAHRT1.RMS").string()), 0, report));
    ASSERT_TRUE(file);
    for (int c = 1; c <= 2; ++c) {
      names.push_back(kv::trim(file->GetChannelName(c)));
      units.push_back(kv::trim(file->GetChannelUnit(c)));
    }
  }
  ASSERT_TRUE(PlotTheFirstTwoChannels(english));
  auto* plot = dynamic_cast<kvgui::CTPlotDocument*>(app->documents().back());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->tplot().GetCurveCount(), 2);
  bool filled = false;
  WhenModal<kvgui::CAutoplot>([&](kvgui::CAutoplot& d) {
    for (int r = 0; r < d.channelTable()->rowCount(); ++r)
      d.channelTable()->item(r, 2)->setCheckState(r < 2 ? Qt::Checked : Qt::Unchecked);
    d.perPlotBox()->setValue(1);
    d.templateEdit()->setText(Q(project / "Bericht.docx"));
    emit d.templateEdit()->editingFinished();
    const int key = d.keyBox()->findText("#+Bild\\160x90+#");
    ASSERT_GE(key, 0) << "the picture key is not offered";
    d.keyBox()->setCurrentIndex(key);
    EXPECT_EQ(d.plotCountEdit()->text(), "6");  // two channels of each of the three recordings
    Shot(&d, "example-autoplot-word-");
    filled = true;
    ASSERT_TRUE(Press(&d, english ? "Output to Word" : "Ausgabe in Winword"));
  });
  ASSERT_TRUE(TriggerMenu(english ? "File" : "Datei", "Auto-Plot"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(filled);
  // The one message: where the report went.
  ASSERT_EQ(report.texts().size(), 1u) << ::testing::PrintToString(report.texts());
  EXPECT_NE(report.texts()[0].find((project / "Bericht_1.docx").string()), std::string::npos) << report.texts()[0];
  report.clear();
  const fs::path copy = project / "Bericht_1.docx";
  ASSERT_TRUE(fs::exists(copy));
  const std::vector<std::string> read = DocxAsPythonReadsIt(copy);
  if (read.empty()) GTEST_SKIP() << "python-docx did not read " << copy;
  // The project's plot runs the pages once per recording: a page per channel and recording.
  std::vector<std::string> files, channels;
  int pictures = 0;
  for (const std::string& line : read) {
    EXPECT_EQ(line.find("#+"), std::string::npos) << line;
    if (line.rfind("P Datei: ", 0) == 0) files.push_back(line.substr(9));
    if (line.rfind("P Kanal: ", 0) == 0) channels.push_back(line.substr(9));
    if (line.rfind("I ", 0) == 0) {
      ++pictures;
      // 160 x 90 mm (36000 EMU a millimetre), to the whole pixel at 96 dpi (9525 EMU).
      long width = 0, height = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "I %ld %ld", &width, &height), 2) << line;
      EXPECT_LE(std::labs(width - 5760000), 9525) << line;
      EXPECT_LE(std::labs(height - 3240000), 9525) << line;
    }
  }
  EXPECT_EQ(pictures, 6);
  // The report's pages are A4 (210 x 297 mm, 36000 EMU a millimetre, to the twip) as its
  // template's, whatever the word processor's default.
  std::vector<std::string> pages;
  for (const std::string& line : read)
    if (line.rfind("S ", 0) == 0) pages.push_back(line);
  EXPECT_EQ(pages, std::vector<std::string>{"S 7560310 10692130"});
  EXPECT_EQ(files, (std::vector<std::string>{"FAHRT1.RMS", "FAHRT1.RMS", "FAHRT2.RMS", "FAHRT2.RMS", "FAHRT3.RMS",
                                             "FAHRT3.RMS"}));
  std::vector<std::string> expected;
  for (int lap = 0; lap < 3; ++lap)
    for (int c = 0; c < 2; ++c) expected.push_back(names[static_cast<std::size_t>(c)] + " in [" + units[static_cast<std::size_t>(c)] + "]");
  EXPECT_EQ(channels, expected) << ::testing::PrintToString(read);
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
  ASSERT_TRUE(Press(&mix, GetParam() ? "Load target damage values" : "Lade Ziel-Schädigungswerte"));
  ASSERT_TRUE(mix.mixingButton()->isEnabled());
  ASSERT_TRUE(Press(&mix, GetParam() ? "Compute mixing" : "Berechne Abmischung"));
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  kvgui::CGridDlg& m = mix.table();
  EXPECT_EQ(m.GetItemText(1, 4), "1");
  EXPECT_EQ(m.GetItemText(2, 4), "2");
  EXPECT_EQ(m.GetItemText(3, 4), "1");
  Shot(window, "example-load-mixing-");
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
  ASSERT_TRUE(Press(&page, GetParam() ? "Load target" : "Lade Target"));
  EXPECT_EQ(offered, (std::vector<std::string>{"Achsschenkel LAB", "Querlenker LAB", "Federbein ZDL"}));
  ASSERT_EQ(page.channels().channels, 3) << (report.texts().empty() ? "" : report.texts().front());
  ASSERT_TRUE(Press(&page, GetParam() ? "Load single files" : "Lade Einzeldateien"));
  ASSERT_EQ(page.channels().damage.size(), 3u);
  EXPECT_GT(page.channels().damage[1][0], 0.0) << ::testing::PrintToString(page.channels().damage);
  ASSERT_TRUE(Press(&page, GetParam() ? "Compute mixing" : "Berechne Abmischung"));
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  ASSERT_EQ(page.model().actual.size(), 3u);
  EXPECT_EQ(page.model().actual, (std::vector<unsigned>{1, 2, 1}));
  Shot(window, "example-results-files-");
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
    Shot(&d, "example-equivalent-forces-");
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
  ASSERT_TRUE(TriggerMenu(GetParam() ? "Project" : "Projekt", GetParam() ? "Equivalent Forces" : "Ersatzkräfte"));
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

  // The chart window takes no focus: opened from the explorer, the focus stays in the explorer's
  // pane, and F1 (the help command the key triggers) still names the chart page.
  const fs::path charts = CopyExample("charts");
  kvgui::Document* chart = Open(charts / "Verlauf.sga");
  ASSERT_NE(chart, nullptr);
  frame().show();
  QApplication::setActiveWindow(&frame());
  frame().mdiArea()->setActiveSubWindow(chart->views().front()->frame());
  QWidget* pane = nullptr;
  for (QWidget* w : frame().findChildren<QAbstractItemView*>())
    if (!frame().mdiArea()->isAncestorOf(w) && w->isVisible()) pane = w;
  ASSERT_NE(pane, nullptr);
  pane->setFocus();
  QCoreApplication::processEvents();
  frame().router().execute(57670);
  ASSERT_NE(frame().HelpViewer(), nullptr);
  EXPECT_EQ(QFileInfo(frame().HelpViewer()->Address()).absoluteFilePath().toStdString(),
            (folder + "/charts.html").toStdString());
  frame().HelpViewer()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Both indexes reach every subsystem's page of both languages, each page reaches the index of its
// language, and no link or picture of any page points at a file that is not there.
TEST(ExampleHelpPages, BothIndexesReachEveryPageAndEveryLinkLeadsToAFile) {
  const fs::path help = KOLVAR_HELP_SOURCE;
  std::vector<std::string> pages;
  for (const char* language : {"de", "en"})
    for (const auto& e : fs::directory_iterator(help / language))
      if (e.path().extension() == ".html") pages.push_back(std::string(language) + "/" + e.path().filename().string());
  ASSERT_GE(pages.size(), 34u);
  const std::regex link("(?:href|src)=\"([^\"#]+)");
  const auto links = [&](const fs::path& page) {
    std::vector<std::string> out;
    const std::string text = kvtest::readBytes(page);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), link); m != std::sregex_iterator(); ++m)
      out.push_back((*m)[1]);
    return out;
  };
  for (const char* index : {"index.html", "index_de.html"}) {
    ASSERT_TRUE(fs::exists(help / index)) << index;
    const std::vector<std::string> from = links(help / index);
    for (const std::string& page : pages)
      EXPECT_NE(std::find(from.begin(), from.end(), page), from.end()) << index << " does not reach " << page;
  }
  for (const std::string& page : pages) {
    const std::vector<std::string> from = links(help / page);
    const std::string index = page.rfind("de/", 0) == 0 ? "../index_de.html" : "../index.html";
    EXPECT_NE(std::find(from.begin(), from.end(), index), from.end()) << page << " does not lead to " << index;
  }
  std::vector<fs::path> all{help / "index.html", help / "index_de.html"};
  for (const std::string& page : pages) all.push_back(help / page);
  for (const fs::path& page : all)
    for (const std::string& target : links(page))
      if (target.find("://") == std::string::npos)
        EXPECT_TRUE(fs::exists(page.parent_path() / target)) << page << ": " << target;
}

// Every menu path a help page of the program's language names in bold ("Projekt > Makro
// ausführen") is in the menus of the windows the pages send the user to: the program's window
// without documents, the project, a single file, its time plot and a chart document; and a
// command a page describes is named by its menu path, never by its entry's name alone.
TEST_P(ExampleHelp, EveryMenuPathTheHelpNamesIsInTheProgramsMenus) {
  const bool english = GetParam();
  const fs::path project = CopyExample("test-drive");
  const fs::path charts = CopyExample("charts");
  start();
  frame().show();
  const auto plain = [](QString t) {
    t = t.section('\t', 0, 0).remove('&').trimmed();
    if (t.endsWith("...")) t.chop(3);
    return t.trimmed().toStdString();
  };
  std::set<std::string> paths;
  std::set<std::string> commands;  // the entries' own names
  const auto collect = [&] {
    QCoreApplication::processEvents();
    std::function<void(QMenu*, const std::string&)> walk = [&](QMenu* m, const std::string& prefix) {
      emit m->aboutToShow();
      for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        const std::string path = prefix + " > " + plain(a->text());
        paths.insert(path);
        if (a->menu()) walk(a->menu(), path);
        else commands.insert(plain(a->text()));
      }
    };
    for (QAction* m : frame().menuBar()->actions())
      if (m->menu()) walk(m->menu(), plain(m->text()));
  };
  collect();
  kvgui::Document* prj = Open(project / "FAHRT.PRJ");
  ASSERT_NE(prj, nullptr);
  collect();
  ASSERT_NE(Open(project / "FAHRT1.RMS"), nullptr);
  collect();
  ASSERT_NE(Open(charts / "Verlauf.sga"), nullptr);
  collect();
  frame().mdiArea()->setActiveSubWindow(prj->views().front()->frame());
  QCoreApplication::processEvents();
  WhenModal<kvgui::CPlotDialog>([](kvgui::CPlotDialog& d) {
    d.overviewList()->item(0)->setSelected(true);
    QTest::mouseClick(d.addButton(), Qt::LeftButton);
    static_cast<QDialog&>(d).accept();
  });
  ASSERT_TRUE(TriggerMenu(english ? "Project" : "Projekt", english ? "Signal in the Time Domain" : "Signal im Zeitbereich"));
  collect();

  const fs::path help = KOLVAR_HELP_SOURCE;
  std::vector<fs::path> pages{help / (english ? "index.html" : "index_de.html")};
  for (const auto& e : fs::directory_iterator(help / (english ? "en" : "de"))) pages.push_back(e.path());
  const std::regex bold("<b>([^<]*&gt;[^<]*)</b>");
  int named = 0;
  for (const fs::path& page : pages) {
    const std::string text = std::regex_replace(kvtest::readBytes(page), std::regex("\\s+"), " ");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), bold); m != std::sregex_iterator(); ++m) {
      std::string path = std::regex_replace((*m)[1].str(), std::regex("&gt;"), ">");
      path = std::regex_replace(path, std::regex("&amp;"), "&");
      if (path.find(">>") != std::string::npos) continue;  // a button ("Hinzufügen >>")
      ++named;
      EXPECT_TRUE(paths.count(kv::trim(path))) << page.filename() << ": " << path << " is no menu path of the program";
    }
    // A command the page describes by the name of its entry alone: the reader is told where it is.
    const std::regex anyBold("<b>([^<]*)</b>");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), anyBold); m != std::sregex_iterator(); ++m) {
      std::string name = std::regex_replace((*m)[1].str(), std::regex("&amp;"), "&");
      name = kv::trim(name);
      if (name.find("&gt;") != std::string::npos || !commands.count(name)) continue;
      ADD_FAILURE() << page.filename() << " describes the command \"" << name << "\" without its menu path";
    }
  }
  EXPECT_GT(named, 10);
  for (kvgui::Document* d : app->documents()) d->setModified(false);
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

// Ctrl+O, as the help names it beside "Datei" > "Oeffnen", opens the file dialog in the project
// window and in a recording's window as it does in the window without documents; a spectrum
// window's Open opens a chart document (.sga) in its own window.
TEST_F(ExampleRoads, CtrlOAndEveryOpenDialogOpenWhatTheProgramKnows) {
  const fs::path project = CopyExample("test-drive");
  const fs::path charts = CopyExample("charts");
  start();
  frame().show();
  QApplication::setActiveWindow(&frame());
  const auto ctrlO = [&](const char* where) {
    bool shown = false;
    WhenModal<QFileDialog>([&](QFileDialog& d) {
      shown = true;
      d.reject();
    });
    QCoreApplication::processEvents();
    // A modal dialog that closed leaves no window active in the offscreen platform; the key of
    // a person goes to the frame they look at.
    QApplication::setActiveWindow(&frame());
    QTest::keyClick(&frame(), Qt::Key_O, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown) << where;
    // A dialog that did not open leaves the poll waiting: it is ended by a dialog of the next round.
    if (!shown) QTest::qWait(50);
  };
  ctrlO("no document");
  kvgui::Document* prj = Open(project / "FAHRT.PRJ");
  ASSERT_NE(prj, nullptr);
  frame().mdiArea()->setActiveSubWindow(prj->views().front()->frame());
  ctrlO("project window");
  kvgui::Document* single = Open(project / "FAHRT1.RMS");
  ASSERT_NE(single, nullptr);
  ctrlO("recording window");

  // The recording's power spectrum in a spectrum window, then that window's Open with the chart.
  std::size_t before = app->documents().size();
  WhenModal<kvgui::CPower>([](kvgui::CPower& d) { static_cast<QDialog&>(d).accept(); });
  single->views().front()->dispatch(32841);
  QCoreApplication::processEvents();
  ASSERT_GT(app->documents().size(), before);
  auto* spectrum = dynamic_cast<kvgui::CMatrixView*>(app->documents().back()->views().front());
  ASSERT_NE(spectrum, nullptr);
  before = app->documents().size();
  WhenModal<QFileDialog>([&](QFileDialog& d) {
    // The dialog offers the chart documents beside the spectra.
    QString chartFilter;
    for (const QString& f : d.nameFilters())
      if (f.contains("*.sga")) chartFilter = f;
    EXPECT_FALSE(chartFilter.isEmpty()) << d.nameFilters().join(" ;; ").toStdString();
    d.selectNameFilter(chartFilter);
    // Typed into the name field, as a person would.
    auto* name = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(Q(charts / "Verlauf.sga"));
    static_cast<QDialog&>(d).accept();
    if (d.isVisible()) {
      ADD_FAILURE() << "the chart could not be chosen: " << d.selectedFiles().join(",").toStdString() << " in "
                    << d.nameFilters().join(" ;; ").toStdString();
      d.reject();
    }
  });
  spectrum->OnOpenFile();
  QCoreApplication::processEvents();
  ASSERT_EQ(app->documents().size(), before + 1) << "the chart did not open";
  bool chartOpen = false;
  for (kvgui::Document* d : app->documents())
    chartOpen = chartOpen || QFileInfo(d->pathName()).fileName() == "Verlauf.sga";
  EXPECT_TRUE(chartOpen);
  ExpectNoMessage();
}

// The reference chooser of the rig settings shows the example's references, which are responses
// (.RSP), under the filter it opens with, though a time history (.TIM) was the type chosen last.
TEST_F(ExampleRoads, RigReferenceChooserListsTheResponseReferences) {
  const fs::path rig = CopyExample("rig");
  kv::Profile::user().writeString("Last_used", "RPC-DataExtension", "*.TIM");
  CAddFileDlg files;
  QStringList listed;
  QString filter;
  QTimer::singleShot(0, [&] {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    chooser->setDirectory(Q(rig / "ref"));
    filter = chooser->selectedNameFilter();
    auto* view = chooser->findChild<QListView*>("listView");
    ASSERT_NE(view, nullptr);
    // The folder is read in the background.
    for (int i = 0; i < 100 && listed.size() < 2; ++i) {
      QTest::qWait(20);
      listed.clear();
      for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
        listed << view->model()->index(r, 0, view->rootIndex()).data().toString();
    }
    kvtest::SaveScreen(chooser, "example-rig-reference-chooser");
    chooser->reject();
  });
  files.OnAdd();
  EXPECT_TRUE(listed.contains("STRECKE1.RSP")) << filter.toStdString() << ": " << listed.join(", ").toStdString();
  EXPECT_TRUE(listed.contains("STRECKE2.RSP")) << listed.join(", ").toStdString();
}

// The figures the README quotes for the example project are what the batch gives on it: the
// damage of each lap and channel (FAHRT.EFA) from its smallest to its largest, and the sums over
// the laps per channel; the classes of the combined counting (FAHRT.RAI); the project's S-N curve.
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

  // The classes of the combined counting, as FAHRT.RAI (and its plot) gives them.
  ASSERT_TRUE(std::regex_search(flat, m, std::regex("\\((\\d+) classes, [^:]*: (\\S+) kN wide for channel 1\\)")))
      << "the README's sentence of the combined counting's classes is not there";
  std::unique_ptr<CInputfile> counting(OpenInputFile(CFilename((project / "FAHRT.RAI").string()), 0));
  ASSERT_TRUE(counting);
  EXPECT_EQ(std::stoi(m[1]), counting->GetClassCount());
  EXPECT_TRUE(Quotes(m[2], counting->GetClassWidth(1))) << m[2] << " kN quoted, " << counting->GetClassWidth(1) << " kN given";
  // Its classes span each channel's loads: the largest of them is what the README quotes.
  ASSERT_TRUE(std::regex_search(flat, m, std::regex("loads of up to about ±(\\S+) kN")));
  for (int c = 1; c <= counting->GetChannelCount(); ++c) {
    const double extent = std::max(std::fabs(counting->GetClassLowerLimit(c)), std::fabs(counting->GetClassUpperLimit(c)));
    EXPECT_TRUE(Quotes(m[1], extent)) << "±" << m[1] << " kN quoted, " << extent << " kN in channel " << c;
  }
  counting->Close();
  // The S-N curve of the project.
  ASSERT_TRUE(std::regex_search(flat, m, std::regex(
      "endurance limit (\\S+) kN at 10\\^(\\d+) cycles, slope k = k' = (\\S+), Miner elementary")))
      << "the README's sentence of the S-N curve is not there";
  CProjektDoc example;
  ASSERT_TRUE(example.OnOpenDocument(CFilename((project / "FAHRT.PRJ").string())));
  ASSERT_FALSE(example.m_damageParams.empty());
  for (const CMainDamageParams& p : example.m_damageParams) {
    EXPECT_TRUE(Quotes(m[1], p.ELim)) << m[1] << " quoted, " << p.ELim << " in the project";
    EXPECT_DOUBLE_EQ(p.LC, std::pow(10.0, std::stoi(m[2])));
    EXPECT_TRUE(Quotes(m[3], p.k)) << m[3] << " quoted, " << p.k;
    EXPECT_TRUE(Quotes(m[3], p.ks)) << m[3] << " quoted, " << p.ks;
  }
}

// ---- the drive iteration over the demonstration solver -------------------------------------------

double ErrorRms(const Signal& response, const Signal& desired) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t c = 0; c < desired.size(); ++c)
    for (std::size_t j = 0; j < desired[c].size(); ++j, ++n) sum += std::pow(response[c][j] - desired[c][j], 2);
  return std::sqrt(sum / static_cast<double>(n));
}

// Every page of the drive-iteration window, with its buttons, as the help names them: the program
// started in its language, "DA" > "Virtuelle Iteration", "Laden" on the example configuration,
// "Erstelle Rauschsignal" and "Simuliere" on the noise page, "Erstelle Inverse" on the
// transfer-function page, then "Erstelle Drive" and "Simuliere" for five runs on the iteration
// page. Each run's end is waited for as the user sees it, by the button's caption coming back; the
// responses the runs write come closer to the desired response with every iteration.
TEST_P(ExampleRoadsIn, DriveIterationThroughItsPagesOnTheDemonstrationSolver) {
  const bool english = GetParam();
  const fs::path folder = CopyExample("iteration");
  start();
  frame().resize(1280, 900);
  CVI_Dialog* window = OpenIterationWindow(folder / "Demo.xml", english);
  ASSERT_NE(window, nullptr);
  ExpectNoMessage();
  EXPECT_EQ(window->tabs()->settings->call->text().toStdString(), KOLVAR_DEMO_SOLVER);
  QTabWidget* tabs = window->tabs();
  const auto page = [&](const QString& title) { return ShowPage(tabs, title); };
  // While a run goes the button offers to cancel it, afterwards to run again, in the program's
  // language.
  const QString cancel = english ? "Cancel" : "Abbrechen";
  const auto runUntilBack = [&](QPushButton* button, int seconds) { return RunUntilBack(button, seconds, cancel); };

  QWidget* noise = page(english ? "Noise generator" : "Rauschgenerator");
  ASSERT_NE(noise, nullptr);
  QPushButton* createNoise = ButtonNamed(noise, english ? "Create noise signal" : "Erstelle Rauschsignal");
  ASSERT_NE(createNoise, nullptr);
  QTest::mouseClick(createNoise, Qt::LeftButton);
  Shot(window, "example-iteration-noise-");
  QPushButton* identify = ButtonNamed(noise, english ? "Simulate" : "Simuliere");
  ASSERT_NE(identify, nullptr);
  ASSERT_TRUE(identify->isEnabled());
  ASSERT_TRUE(runUntilBack(identify, 120)) << "the identification run never ended";
  ExpectNoMessage();
  // The solver ran on the copy the drive went into; the configured model stays as it was.
  EXPECT_TRUE(fs::exists(folder / "Modell_drive.log"));
  EXPECT_EQ(kvtest::readBytes(folder / "Modell.xml"), kvtest::readBytes(fs::path(KOLVAR_EXAMPLE_ROOT) / "iteration" / "Modell.xml"));

  QWidget* frf = page(english ? "Transfer function" : "Übertragungsfunktion");
  ASSERT_NE(frf, nullptr);
  QPushButton* inverse = ButtonNamed(frf, english ? "Create inverse" : "Erstelle Inverse");
  ASSERT_NE(inverse, nullptr);
  ASSERT_TRUE(inverse->isEnabled());
  QTest::mouseClick(inverse, Qt::LeftButton);
  ExpectNoMessage();
  Shot(window, "example-iteration-frf-");

  QWidget* iteration = page("Iteration");
  ASSERT_NE(iteration, nullptr);
  auto* it = qobject_cast<CIteration*>(iteration);
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(it->desired->text(), "Strecke.DES");
  EXPECT_FALSE(it->expanded->text().isEmpty());
  QPushButton* createDrive = ButtonNamed(iteration, english ? "Create drive" : "Erstelle Drive");
  ASSERT_NE(createDrive, nullptr);
  ASSERT_TRUE(createDrive->isEnabled());
  QTest::mouseClick(createDrive, Qt::LeftButton);
  ExpectNoMessage();
  ASSERT_TRUE(fs::exists(folder / "Strecke_0.DRV"));
  // The number of runs stands beside "Start Iteration".
  it->runs->selectAll();
  QTest::keyClicks(it->runs, "5");
  ASSERT_EQ(it->runs->value(), 5);
  QPushButton* iterate = ButtonNamed(iteration, english ? "Simulate" : "Simuliere");
  ASSERT_NE(iterate, nullptr);
  ASSERT_TRUE(iterate->isEnabled());
  ASSERT_TRUE(runUntilBack(iterate, 300)) << "the iteration never ended";
  ExpectNoMessage();
  EXPECT_EQ(it->startIteration->value(), 5);
  for (const char* written : {"Strecke.db", "Strecke_info.txt"}) EXPECT_TRUE(fs::exists(folder / written)) << written;
  // The header's captions are whole in either language once a configuration of a deep folder
  // is loaded (the folder is the one text there that may be cut).
  for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
    const QString title = box->title().trimmed();
    if (title != "IN/OUT" && !title.startsWith("Freq")) continue;
    for (QLabel* l : box->findChildren<QLabel*>())
      EXPECT_GE(l->width(), l->minimumSizeHint().width()) << "cut in " << title.toStdString() << ": " << l->text().toStdString();
  }
  Shot(window, "example-iteration-");

  const Signal desired = Samples(folder / "Strecke.DES");
  std::vector<double> errors;
  for (int n = 0; n < 5; ++n) {
    const fs::path response = folder / ("Strecke_" + std::to_string(n) + ".RSP");
    ASSERT_TRUE(fs::exists(response)) << response;
    // What the help says each iteration writes beside the desired response.
    for (const char* extension : {".DRV", ".ERR"})
      EXPECT_TRUE(fs::exists(folder / ("Strecke_" + std::to_string(n) + extension))) << n << extension;
    errors.push_back(ErrorRms(Samples(response), desired));
  }
  // Each step takes about a fifth of the error away (the FRF is estimated from random noise, so a
  // little more or less from run to run), and five runs more than half of it.
  for (int n = 1; n < 5; ++n)
    EXPECT_LT(errors[n], 0.9 * errors[n - 1]) << "step " << n << ": " << ::testing::PrintToString(errors);
  EXPECT_LT(errors[4], 0.5 * errors[0]) << ::testing::PrintToString(errors);
  for (kvgui::Document* d : app->documents()) d->setModified(false);
  // The runs put the names of what they made into the configuration and left the rest as it was:
  // Python's parser reads it, the model is named as the example names it, and nothing in the
  // folder names the build's example folder.
  const auto py = kvtest::runPython("import sys, xml.etree.ElementTree as E\n"
                                    "print(E.parse(sys.argv[1]).find('VirtuelleIteration/Config/Filenames/ModelFile').text)",
                                    {(folder / "Demo.xml").string()});
  EXPECT_EQ(py.status, 0);
  EXPECT_EQ(py.out, "Modell.xml\n");
  ExpectNoBuildPathIn(folder);
  // Closing the window without a change writes nothing and asks nothing.
  const std::string afterRuns = kvtest::readBytes(folder / "Demo.xml");
  window->SetModified(false);
  report.clear();
  window->SubWindow()->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(kvtest::readBytes(folder / "Demo.xml"), afterRuns);
  EXPECT_TRUE(report.texts().empty());
}

// ---- the rig monitor ------------------------------------------------------------------------------

// The monitor's status table (<project>.STR): after its heading a row per evaluation, the
// reference's first ("REF"), then one per pass: date, time, pass, hours, a damage per channel.
struct StatusTable {
  std::vector<double> reference;           // the reference's damage per channel
  std::vector<std::vector<double>> passes;  // each pass's
  // The damage of channel `c` (from 0) summed over the passes evaluated so far.
  double Accumulated(std::size_t c) const {
    double sum = 0.0;
    for (const auto& p : passes) sum += p.at(c);
    return sum;
  }
};
StatusTable ReadStatusTable(const fs::path& file) {
  StatusTable t;
  for (const std::string& line : kv::split(kvtest::readBytes(file), '\n')) {
    std::vector<std::string> f = kv::split(line, '\t');
    if (f.size() < 5 || f[0] == "Date") continue;
    std::vector<double> damage;
    for (std::size_t k = 4; k < f.size(); ++k)
      if (!kv::trim(f[k]).empty()) damage.push_back(std::stod(f[k]));
    (f[2] == "REF" ? t.reference : t.passes.emplace_back()) = damage;
  }
  return t;
}

// The rig example as the help has it, through the program's menus in its language: "FlexTest
// Überwachung" makes the project from the procedure file (both response files taken, project
// "Achsschenkel") and opens its settings; "Definition der Wöhlerlinie" in the project's menu sets
// the S-N curve of the rig's loads; the settings take a reference file for each and "Flexdatei
// erstellen" evaluates them; "Flextest Dauerlaufüberwachung" shows the monitor, "Trenddatei festlegen"
// takes the rig's trend file from the file dialog, "Start Überwachung" watches, and "Start
// Simulation" plays the rig. The monitor evaluates one pass after the other, and the damage of the
// report grows with them.
TEST_P(ExampleRoadsIn, RigMonitoredFromTheProcedureFileThroughTheMenus) {
  const bool english = GetParam();
  const fs::path rig = CopyExample("rig");
  start();
  frame().resize(1280, 900);
  frame().show();
  kvgui::Document* project = MakeRigProject(rig, english, [&](kvgui::CFlexNewDialog& d) {
    EXPECT_EQ(d.ChannelCount(), 2);
    Shot(&d, "example-rig-new-project-");
  });
  ExpectNoMessage();
  ASSERT_TRUE(fs::exists(rig / "Achsschenkel.PRJ"));
  ASSERT_NE(project, nullptr);
  kvgui::CFlextest* settings = MdiChild<kvgui::CFlextest>();
  ASSERT_NE(settings, nullptr) << "the settings did not open with the new project";
  const auto activateProject = [&] { Activate(project); };

  // The S-N curve of the rig's loads: endurance limit 6 kN at 10^7 cycles, slope 5.
  activateProject();
  ASSERT_TRUE(TriggerMenu(english ? "Project" : "Projekt", english ? "S-N Curve Definition" : "Definition der Wöhlerlinie"));
  QCoreApplication::processEvents();
  CClassSNWindow* sn = MdiChild<CClassSNWindow>();
  ASSERT_NE(sn, nullptr);
  TypeRigSnCurve(*sn);
  sn->SubWindow()->resize(1000, 320);  // the picture shows the columns typed in
  QCoreApplication::processEvents();
  Shot(sn, "example-rig-sn-curve-");
  ASSERT_TRUE(Press(sn, english ? "Save values" : "Werte speichern"));
  QTest::mouseClick(sn->okButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  ExpectNoMessage();
  {
    CProjektDoc stored;
    ASSERT_TRUE(stored.OnOpenDocument(CFilename((rig / "Achsschenkel.PRJ").string()), report));
    ASSERT_EQ(stored.m_damageParams.size(), 2u);
    for (std::size_t c = 0; c < 2; ++c) {
      EXPECT_EQ(stored.m_damageParams[c].ELim, 6.0) << c;
      EXPECT_EQ(stored.m_damageParams[c].LC, 1e7) << c;
      EXPECT_EQ(stored.m_damageParams[c].k, 5.0) << c;
    }
  }

  // A reference file for each response file (the row's button, then OK in the list of files),
  // 100 passes of 16 hours, "Flexdatei erstellen".
  frame().mdiArea()->setActiveSubWindow(settings->SubWindow());
  SetRigReferences(*settings, rig);
  Shot(settings, "example-rig-settings-");
  ASSERT_TRUE(Press(settings, english ? "Create Flex File" : "Flexdatei erstellen"));
  QCoreApplication::processEvents();
  ExpectNoMessage();
  ASSERT_TRUE(fs::exists(rig / "Achsschenkel.FLEX"));
  ASSERT_TRUE(fs::exists(rig / "Achsschenkel.FAT"));
  // The reference passes' damage, the first row of the status table.
  const StatusTable prepared = ReadStatusTable(rig / "Achsschenkel.STR");
  ASSERT_EQ(prepared.reference.size(), 2u) << kvtest::readBytes(rig / "Achsschenkel.STR");
  EXPECT_GT(prepared.reference[0], 1e-3);  // the S-N curve set above fits the loads
  EXPECT_TRUE(prepared.passes.empty());

  // The monitor, its trend file from the file dialog, the watch and the rig's simulation.
  activateProject();
  ASSERT_TRUE(TriggerMenu(english ? "Project" : "Projekt",
                          english ? "Flextest Endurance Monitoring" : "Flextest Dauerlaufüberwachung"));
  QCoreApplication::processEvents();
  kvgui::CFlexDauer* monitor = frame().EnduranceMonitor();
  ASSERT_NE(monitor, nullptr);
  ASSERT_TRUE(monitor->isVisible());
  EXPECT_EQ(monitor->FileGrid().GetItemText(1, 1), "STRECKE1.RSP");
  EXPECT_EQ(monitor->FileGrid().GetItemText(2, 1), "STRECKE2.RSP");
  // The file dialog of "Trenddatei festlegen", answered with the rig's trend file.
  monitor->chooseTrendFile = [&] { return Q(rig / "Trend.DAT"); };
  ASSERT_TRUE(Press(monitor, english ? "Define Trendfile" : "Trenddatei festlegen"));
  QCoreApplication::processEvents();
  EXPECT_EQ(monitor->label(595)->text(), "Trend.DAT");
  ASSERT_TRUE(Press(monitor, english ? "Start monitoring" : "Start Überwachung"));
  ASSERT_TRUE(monitor->Timer()->isActive());
  // The simulated rig writes a file in a third of a second and holds it half a second, not the
  // ten and twenty seconds of its default pace, so that the test sees two passes soon.
  flex::SimulationTiming timing;
  timing.fileMs = 300;
  timing.holdMs = 500;
  monitor->Monitor().Simulation().SetTiming(timing);
  ASSERT_TRUE(Press(monitor, "Start Simulation"));
  const auto waitFor = [](const std::function<bool()>& done, int ms) {
    for (int k = 0; k < ms / 20 && !done(); ++k) QTest::qWait(20);
    return done();
  };
  EXPECT_TRUE(waitFor([&] { return monitor->simulationField()->text().startsWith("STRECKE"); }, 5000))
      << monitor->simulationField()->text().toStdString();
  // Passes evaluated one after the other ("2 von 100" ...); the damage report follows them.
  const auto passesShown = [&] { return monitor->label(596)->text().section(' ', 0, 0).toInt(); };
  // Waited for by the status table, which gets a row per evaluated pass.
  const fs::path table = rig / "Achsschenkel.STR";
  StatusTable afterOne, afterTwo;
  ASSERT_TRUE(waitFor([&] {
    afterOne = ReadStatusTable(table);
    return !afterOne.passes.empty();
  }, 30000)) << "passes: " << monitor->label(596)->text().toStdString() << "\n" << kvtest::readBytes(rig / "Trend.DAT");
  ASSERT_TRUE(waitFor([&] {
    afterTwo = ReadStatusTable(table);
    return afterTwo.passes.size() > afterOne.passes.size();
  }, 30000)) << "passes: " << monitor->label(596)->text().toStdString();
  // The monitor shows the passes done of the 100, at least those evaluated.
  EXPECT_TRUE(waitFor([&] { return passesShown() >= static_cast<int>(afterTwo.passes.size()) && !monitor->Monitor().m_bBusy; }, 30000))
      << "passes: " << monitor->label(596)->text().toStdString();
  EXPECT_TRUE(monitor->label(596)->text().endsWith(" 100")) << monitor->label(596)->text().toStdString();
  // The damage summed over the passes grows with each; the rig plays the reference loads, so each
  // pass does the reference's damage.
  for (std::size_t c = 0; c < 2; ++c) {
    EXPECT_GT(afterTwo.Accumulated(c), afterOne.Accumulated(c)) << c;
    for (const auto& pass : afterTwo.passes) EXPECT_NEAR(pass.at(c), prepared.reference[c], 1e-3 * prepared.reference[c]) << c;
  }
  EXPECT_NE(kvtest::readBytes(rig / "Achsschenkel.FAT").find(english ? " passes of 100 done" : " Passes von 100 absolviert"), std::string::npos)
      << kvtest::readBytes(rig / "Achsschenkel.FAT");
  Shot(frame().EndurancePane(), "example-rig-monitor-");
  // At the size it opens with, the status table keeps between the rows of buttons above and below
  // it (wrapped texts such as a long folder make the window taller than its unwrapped measure).
  const auto* statusTable = monitor->findChild<kvgui::CGridDlg*>();
  ASSERT_NE(statusTable, nullptr);
  for (const int neighbour : {1152, 1038})
    EXPECT_FALSE(statusTable->geometry().intersects(monitor->button(neighbour)->geometry()))
        << neighbour << ": the table covers the buttons' row";
  QTest::mouseClick(monitor->button(1038), Qt::LeftButton);  // the simulation ends
  QTest::mouseClick(monitor->button(192), Qt::LeftButton);  // the watch ends
  ExpectNoMessage();
  for (kvgui::Document* d : app->documents()) d->setModified(false);
}

}  // namespace
