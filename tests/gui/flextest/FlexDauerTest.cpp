// The endurance monitor's window in a pane, driven as a person would: start a run on a
// project in a real folder, start monitoring, the rig drops its file, the pass runs and its
// results show; the log goes to its window and back; cancel hides the pane.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/flextest/FlexFixture.h"
#include "gui/flextest/FlexDauer.h"
#include "gui/flextest/FlexDauerView.h"
#include "gui/grid/GridDlg.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

bool waitUntil(const std::function<bool()>& f, int ms) {
  for (int k = 0; k < ms / 20 && !f(); ++k) QTest::qWait(20);
  return f();
}

TEST(FlexDauerWindow, MonitorsAProjectInItsPane) {
  kvtest::TempDir dir;
  CProjektDoc doc;
  flextest::MakeProject(doc, dir.path(), {"RUN01.RSP"});
  kvtest::writeBytes(dir / "trend.DAT", "STATISTISCHE\n-\n-\n1\n2\n3\n4\n");
  flex::FlexSettings s;
  s.trendFile = (dir / "trend.DAT").string();
  s.numberOfPasses = 10;
  s.passDuration = 30.72;
  ASSERT_TRUE(flex::WriteFlexFile(dir / "TEST.FLEX", dir.path().string() + "/", s, {}));

  QDockWidget pane("Flextest Dauerlauf");
  auto* w = new kvgui::CFlexDauer(&pane);
  pane.setWidget(w);
  pane.resize(520, 640);
  pane.show();
  int opened = 0;
  w->openDocument = [&opened](const QString&) -> kvgui::Document* {
    ++opened;
    return nullptr;
  };
  w->Monitor().m_bReportMissingFlex = true;
  ASSERT_EQ(w->StartMonitoring(doc, true), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(w->label(596)->text(), "4 von 10");
  EXPECT_EQ(w->label(109)->text(), "40.00 %");
  EXPECT_EQ(w->label(595)->text(), "trend.DAT");
  EXPECT_EQ(w->FileGrid().GetRowCount(), 2);
  EXPECT_EQ(w->FileGrid().GetItemText(0, 5), "Wdh.");
  EXPECT_EQ(w->FileGrid().GetItemText(1, 1), "RUN01.RSP");
  EXPECT_EQ(w->FileGrid().GetItemText(1, 2), "31 [sec]");
  EXPECT_EQ(w->FileGrid().GetItemText(1, 4), "not def");
  EXPECT_TRUE(w->button(192)->isEnabled());

  QTest::mouseClick(w->button(192), Qt::LeftButton);
  EXPECT_TRUE(w->Timer()->isActive());
  EXPECT_EQ(w->button(192)->text(), "Stoppe Überwachung");
  EXPECT_EQ(pane.windowTitle(), "Flextest Dauerlaufüberwachung AKTIV");

  // The rig writes its file; the copy finds every file ready and brings the tick forward.
  kvtest::writeBytes(dir / "RUN01.RSP", flextest::RigBytes("12", 12, 1));
  ASSERT_TRUE(waitUntil([&] { return fs::exists(dir / "RUN01_0004.RSP"); }, 8000));
  ASSERT_TRUE(waitUntil([&] { return w->Monitor().m_LastDamagePass == 4 && !w->Monitor().m_bBusy; }, 15000));
  QTest::qWait(100);
  EXPECT_TRUE(fs::exists(dir / "TEST.FAT"));
  EXPECT_TRUE(fs::exists(dir / "RUN01_0004_RSP.RAI"));
  EXPECT_EQ(w->FileGrid().GetItemText(1, 4), "4");
  EXPECT_TRUE(w->label(598)->isEnabled());
  EXPECT_NE(w->label(600)->text().indexOf("RUN01.RSP"), -1);
  EXPECT_GE(opened, 1);  // the damage document (and the trend when long enough)

  // The log in its window and back: the lines written meanwhile end up in the file.
  QTest::mouseClick(w->button(1205), Qt::LeftButton);
  ASSERT_NE(w->LogWindow(), nullptr);
  EXPECT_TRUE(w->button(1205)->isChecked());
  EXPECT_NE(w->LogWindow()->toPlainText().indexOf("Start Monitoring"), -1);
  w->Monitor().WriteLogLine("a line while the window shows the log", 1);
  QCoreApplication::processEvents();
  EXPECT_NE(w->LogWindow()->toPlainText().indexOf("a line while the window shows the log"), -1);

  const QString folder = QStringLiteral(KOLVAR_TEST_SCREENS);
  QDir().mkpath(folder);
  EXPECT_TRUE(pane.grab().save(folder + "/flextest-monitor.png"));

  QTest::mouseClick(w->button(1205), Qt::LeftButton);
  EXPECT_EQ(w->LogWindow(), nullptr);
  const std::string log = kvtest::readBytes(w->Monitor().Log().Path());
  EXPECT_NE(log.find("a line while the window shows the log"), std::string::npos);
  EXPECT_NE(log.find("Fatigue calculation:: Write result finished!"), std::string::npos);

  QTest::mouseClick(w->button(2), Qt::LeftButton);
  EXPECT_FALSE(pane.isVisible());
  EXPECT_FALSE(w->Timer()->isActive());
}

// The simulation button of a monitor in its pane: the field names the file being written, a
// second press stops, and a window that goes while the simulation holds its first file ends
// it without waiting out the hold.
TEST(FlexDauerWindow, SimulationButtonAndAWindowThatGoesWhileItRuns) {
  kvtest::TempDir dir;
  CProjektDoc doc;
  flextest::MakeProject(doc, dir.path(), {"RUN01.RSP"});
  kvtest::writeBytes(dir / "RUN01.RSP", flextest::RigBytes("12", 12, 1));
  kvtest::writeBytes(dir / "trend.DAT", "STATISTISCHE\n-\n-\n1\n");
  flex::FlexSettings s;
  s.trendFile = (dir / "trend.DAT").string();
  ASSERT_TRUE(flex::WriteFlexFile(dir / "TEST.FLEX", dir.path().string() + "/", s, {}));
  QDockWidget pane("Flextest Dauerlauf");
  auto* w = new kvgui::CFlexDauer(&pane);
  pane.setWidget(w);
  pane.resize(520, 640);
  pane.show();
  w->Monitor().m_bReportMissingFlex = false;
  ASSERT_EQ(w->StartMonitoring(doc, false), 1);
  flex::SimulationTiming t;
  t.fileMs = 20;
  t.holdMs = 300;
  w->Monitor().Simulation().SetTiming(t);
  EXPECT_EQ(w->simulationField()->text(), "keine Simu");
  ASSERT_TRUE(w->button(1038)->isEnabled());
  QTest::mouseClick(w->button(1038), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return w->simulationField()->text() == "RUN01.RSP"; }, 5000));
  // The caption says what the next press does.
  EXPECT_EQ(w->button(1038)->text(), "Stoppe Simulation");
  const QString folder = QStringLiteral(KOLVAR_TEST_SCREENS);
  QDir().mkpath(folder);
  EXPECT_TRUE(pane.grab().save(folder + "/flextest-simulation.png"));
  // Pressed while it writes its pass: it finishes the pass and says so, then it is idle.
  QTest::mouseClick(w->button(1038), Qt::LeftButton);
  EXPECT_FALSE(w->Monitor().Simulation().Wanted());
  ASSERT_TRUE(waitUntil([&] { return w->button(1038)->text() == "Simulation endet nach dem Durchgang"; }, 2000));
  EXPECT_FALSE(w->button(1038)->isEnabled());
  EXPECT_TRUE(pane.grab().save(folder + "/flextest-simulation-finishing.png"));
  ASSERT_TRUE(waitUntil([&] { return w->button(1038)->text() == "Start Simulation"; }, 10000));
  EXPECT_TRUE(w->button(1038)->isEnabled());
  EXPECT_FALSE(w->Monitor().Simulation().Running());
  EXPECT_TRUE(waitUntil([&] { return w->simulationField()->text() == "keine Simu"; }, 2000));

  t.holdMs = 600000;
  w->Monitor().Simulation().SetTiming(t);
  QTest::mouseClick(w->button(1038), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return w->Monitor().Simulation().Running(); }, 5000));
  QTest::qWait(100);
  const auto t0 = std::chrono::steady_clock::now();
  delete w;
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
  QTest::qWait(50);  // names queued by the thread find no window and are dropped
}

// A pass thread waits for the filter dialog on the window's thread; the window goes before
// that call begins. It must neither wait for the thread forever nor run the call afterwards.
TEST(FlexDauerWindow, AWindowThatGoesWhileAPassWaitsForTheFilterDialog) {
  kvtest::TempDir dir;
  CProjektDoc doc;
  flextest::MakeProject(doc, dir.path(), {"RUN01.RSP"});
  kvtest::writeBytes(dir / "RUN01.RSP", flextest::RigBytes("12", 12, 1));
  auto* w = new kvgui::CFlexDauer;
  w->Monitor().m_bReportMissingFlex = false;
  ASSERT_EQ(w->StartMonitoring(doc, false), 1);
  w->Monitor().m_FilterFile = (dir / "filter.FIL").string();
  w->Monitor().m_bFilterDefined = true;
  w->Monitor().StartFatiguePass(false, false);
  // No events are handled meanwhile: the call to the window stays queued.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto t0 = std::chrono::steady_clock::now();
  delete w;
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
  QCoreApplication::processEvents();
}

// During a pass the person presses "Abbruch", or a new run is set up (the settings dialog
// does that). The pass either waits for a box on the window's thread (its file has another
// channel count than the project) or is in a slow commit. The window neither joins the pass
// on its thread (which would wait for the box forever) nor freezes: its events go on while it
// waits, the box is dropped, the pass ends.
TEST(FlexDauerWindow, AbbruchOrANewRunDuringAPassKeepsTheWindowAlive) {
  for (const char* action : {"Abbruch", "new run"})
    for (const bool box : {true, false}) {
      kvtest::TempDir dir;
      CProjektDoc doc;
      flextest::MakeProject(doc, dir.path(), {"RUN01.RSP"});
      if (box) doc.m_channels = {0, 1, 2};  // the rig's file has one channel
      kvtest::writeBytes(dir / "RUN01.RSP", flextest::RigBytes("12", 12, 1));
      QDockWidget pane("Flextest Dauerlauf");
      auto* w = new kvgui::CFlexDauer(&pane);
      pane.setWidget(w);
      pane.show();
      w->Monitor().m_bReportMissingFlex = false;
      ASSERT_EQ(w->StartMonitoring(doc, false), 1);
      std::atomic<bool> committing{false};
      w->Monitor().SetCommitProbe([&committing](const std::string& step) {
        if (step == "damage file") {
          committing = true;
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return true;
      });
      QCoreApplication::processEvents();
      QTest::mouseClick(w->button(1), Qt::LeftButton);  // "Schädigungsrechnung durchführen"
      ASSERT_TRUE(w->Monitor().PassRunning());
      // No events are handled meanwhile: the pass's box stays queued.
      if (box) std::this_thread::sleep_for(std::chrono::milliseconds(400));
      else
        for (int k = 0; k < 500 && !committing; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      int beats = 0;
      QTimer beat;
      QObject::connect(&beat, &QTimer::timeout, [&beats] { ++beats; });
      beat.start(10);
      const auto t0 = std::chrono::steady_clock::now();
      if (std::string(action) == "Abbruch") QTest::mouseClick(w->button(2), Qt::LeftButton);
      else w->StartMonitoring(doc, false);
      const std::string what = std::string(action) + (box ? " with a box" : " in a commit");
      EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10)) << what;
      EXPECT_FALSE(w->Monitor().PassRunning()) << what;
      if (!box) EXPECT_GT(beats, 3) << what << ": the events stood still while the window waited";
      QCoreApplication::processEvents();
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << what << ": the dropped box came up";
      EXPECT_TRUE(w->isEnabled()) << what;
      if (std::string(action) == "Abbruch") EXPECT_FALSE(pane.isVisible()) << what;
      beat.stop();
      delete w;
    }
}

// The monitor as a tab: without a project it reads none and shows that it is inactive; a
// project handed to it starts its own monitor, apart from the main frame's.
TEST(FlexDauerWindow, TheTabViewWaitsForItsProject) {
  kvtest::TempDir dir;
  CProjektDoc doc;
  flextest::MakeProject(doc, dir.path(), {"RUN01.RSP", "RUN02.RSP"});
  kvgui::CFlexDauerView view;
  view.resize(470, 585);
  view.show();
  EXPECT_FALSE(view.IsActive());
  EXPECT_EQ(view.Monitor(), nullptr);
  EXPECT_EQ(view.SetProject(doc), 1);
  ASSERT_TRUE(view.IsActive());
  QCoreApplication::processEvents();
  EXPECT_EQ(view.Monitor()->Monitor().FileCount(), 2u);
  EXPECT_EQ(view.Monitor()->FileGrid().GetItemText(2, 1), "RUN02.RSP");
}

// "STR-Datei lesen": the rig's statistics per pass become the relative trend file beside them,
// which opens as a time plot; a cancelled choice does nothing.
TEST(FlexDauerWindow, TheStatisticsFileOpensAsItsRelativeTrend) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "rig.str", "Date\tTime\tPasses\tRuntime\tF1\r\n"
                                      "d\tt\t1\t0\t2\r\n"
                                      "d\tt\t2\t0\t3\r\n"
                                      "d\tt\t3\t0\t4\r\n");
  kvgui::CFlexDauer w;
  QStringList plotted;
  w.openTimePlot = [&plotted](const QString& path) -> kvgui::Document* {
    plotted << path;
    return nullptr;
  };
  QString chosen;
  w.chooseStrFile = [&chosen] { return chosen; };
  w.button(1216)->click();
  EXPECT_TRUE(plotted.isEmpty());
  chosen = QString::fromStdString((dir / "rig.str").string());
  w.button(1216)->click();
  ASSERT_EQ(plotted.size(), 1);
  EXPECT_EQ(fs::path(plotted[0].toStdString()), dir / "rig_rel.RMS");
  EXPECT_TRUE(fs::exists(dir / "rig_rel.RMS"));
}

}  // namespace
