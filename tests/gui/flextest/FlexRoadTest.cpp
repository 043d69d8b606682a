// The road a new user takes from the main frame's "FlexTest Überwachung" to a running monitor
// with a live damage, driven in the started program as a person would: the procedure file and
// the two recordings in the new-project dialog, each recording's reference file through
// "Dateien hinzufügen / entfernen" and its file chooser, "Flexdatei erstellen", the project
// view's "Flextest Dauerlaufüberwachung", the trend file, "Start Überwachung", then the rig
// writes a pass and the monitor counts it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/flextest/FlexFixture.h"
#include "core/flextest/FlexRules.h"
#include "gui/filetools/FileListDialogs.h"
#include "gui/flextest/FlexDauer.h"
#include "gui/flextest/FlexNewDialog.h"
#include "gui/flextest/Flextest.h"
#include "gui/grid/GridDlg.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/GenDockablePane.h"
#include "gui/shell/ShellFixture.h"
#include "gui/shell/TestScreens.h"

namespace {

namespace fs = std::filesystem;

bool waitUntil(const std::function<bool()>& f, int ms) {
  for (int k = 0; k < ms / 20 && !f(); ++k) QTest::qWait(20);
  return f();
}

// Answers the file chooser that is up (the program's own, not a native one) with `path`.
void ChooseInFileDialog(const std::string& path) {
  auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  ASSERT_NE(d, nullptr) << "no file chooser came up";
  d->selectFile(QString::fromStdString(path));
  QMetaObject::invokeMethod(d, "accept");
}

class FlexRoad : public ShellTest {};

TEST_F(FlexRoad, FromTheNewProjectToARunningMonitorWithADamage) {
  start();
  // A program window on a common screen, the monitor's pane beside its documents.
  frame().resize(1280, 900);
  QCoreApplication::processEvents();
  const fs::path rig = dir.path() / "rig";
  fs::create_directories(rig / "ref");
  // The procedure file the rig's control writes (the help page describes it).
  kvtest::writeBytes(rig / "proc.txt",
                     "Procedure Endurance\r\nC:\\rig\\drive01.RSP\r\nC:\\rig\\drive02.RSP\r\n"
                     "Number of Channels          1\r\n");
  for (const char* n : {"drive01.RSP", "drive02.RSP"})
    kvtest::writeBytes(rig / "ref" / n, flextest::RigBytes("12", 12, n[6] - '0'));

  // "FlexTest Überwachung": the procedure, both recordings, a name, "Weiter zu Einstellungen".
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<kvgui::CFlexNewDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    QTimer::singleShot(0, [&] { ChooseInFileDialog((rig / "proc.txt").string()); });
    QTest::mouseClick(d->button(1062), Qt::LeftButton);
    QListWidget* names = d->list(1064);
    ASSERT_EQ(names->count(), 2);
    for (int k = 0; k < 2; ++k) {
      QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualItemRect(names->item(0)).center());
      QTest::mouseClick(d->button(1065), Qt::LeftButton);
    }
    EXPECT_EQ(d->list(910)->count(), 2);
    QTest::keyClicks(d->edit(941), "Rig1");
    kvtest::SaveScreen(d, "flextest-road-new-project");
    QTest::mouseClick(d->button(1), Qt::LeftButton);
  });
  ASSERT_TRUE(frame().dispatch(33228));
  ASSERT_TRUE(fs::exists(rig / "Rig1.PRJ"));
  kvgui::CFlextest* settings = nullptr;
  QMdiSubWindow* settingsWindow = nullptr;
  for (QMdiSubWindow* sub : frame().mdiArea()->subWindowList())
    if (auto* s = qobject_cast<kvgui::CFlextest*>(sub->widget())) settings = s, settingsWindow = sub;
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->table().GetRowCount(), 3) << "both recordings are in the project";
  EXPECT_EQ(settings->table().GetItemText(2, 1), "drive02.RSP");
  // The settings lie inside the program's window, not beyond its edge.
  EXPECT_TRUE(frame().mdiArea()->viewport()->rect().contains(settingsWindow->geometry()))
      << settingsWindow->geometry().x() << "," << settingsWindow->geometry().y() << " "
      << settingsWindow->geometry().width() << "x" << settingsWindow->geometry().height() << " in "
      << frame().mdiArea()->viewport()->width() << "x" << frame().mdiArea()->viewport()->height();

  // Each recording's reference file: the button cell opens "Dateien hinzufügen / entfernen",
  // whose "hinzufügen" opens the file chooser.
  for (int row = 1; row <= 2; ++row) {
    const std::string ref = (rig / "ref" / settings->table().GetItemText(row, 1)).string();
    QTimer::singleShot(0, [&, ref] {
      // The empty list opens the chooser by itself.
      ChooseInFileDialog(ref);
      QTimer::singleShot(0, [&, ref] {
        auto* add = qobject_cast<CAddFileDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(add, nullptr);
        ASSERT_EQ(add->List()->count(), 1);
        // Taken off and put on again with "hinzufügen" and its chooser.
        add->List()->setCurrentRow(0);
        QTest::mouseClick(add->Button(775), Qt::LeftButton);
        EXPECT_EQ(add->List()->count(), 0);
        QTimer::singleShot(0, [ref] { ChooseInFileDialog(ref); });
        QTest::mouseClick(add->Button(776), Qt::LeftButton);
        EXPECT_EQ(add->List()->count(), 1);
        QTest::mouseClick(add->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
      });
    });
    settings->SelectReferenceFiles(row - 1);
    EXPECT_EQ(settings->table().GetItemText(row, 3), settings->table().GetItemText(row, 1));
  }
  settings->findChild<QLineEdit*>("771")->setText("500");
  settings->findChild<QLineEdit*>("772")->setText("30.72");
  kvtest::SaveScreen(settingsWindow, "flextest-road-settings");
  QTest::mouseClick(settings->button(770), Qt::LeftButton);  // "Flexdatei erstellen"
  QCoreApplication::processEvents();
  ASSERT_TRUE(fs::exists(rig / "Rig1.FLEX"));
  ASSERT_TRUE(fs::exists(rig / "ref" / "drive01_RSP.RAI"));

  // The project view's "Flextest Dauerlaufüberwachung".
  CProjektView* view = nullptr;
  for (kvgui::Document* d : app->documents())
    if (d->pathName().endsWith("Rig1.PRJ"))
      for (auto* v : d->views())
        if (auto* p = dynamic_cast<CProjektView*>(v)) view = p;
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->dispatch(33072));
  QCoreApplication::processEvents();
  kvgui::CFlexDauer* monitor = frame().EnduranceMonitor();
  ASSERT_TRUE(frame().EndurancePane()->isVisible());
  EXPECT_TRUE(report.texts().empty()) << report.texts().front();
  ASSERT_TRUE(monitor->button(192)->isEnabled()) << "Start Überwachung";
  // The file table leaves the buttons below it free.
  for (int id : {1038, 1242})
    EXPECT_FALSE(monitor->FileGrid().Grid->geometry().intersects(monitor->button(id)->geometry())) << id;

  // The trend file of the rig ("Trenddatei festlegen"), then "Start Überwachung" with a short tick.
  const fs::path trend = rig / "trend.DAT";
  kvtest::writeBytes(trend, "Rig\nSTATISTISCHE WERTE\n-\n-\n");
  QTimer::singleShot(0, [&] { ChooseInFileDialog(trend.string()); });
  QTest::mouseClick(monitor->button(594), Qt::LeftButton);
  EXPECT_EQ(monitor->label(595)->text(), "trend.DAT");
  monitor->Monitor().SetTickInterval(100);
  QTest::mouseClick(monitor->button(192), Qt::LeftButton);
  EXPECT_TRUE(monitor->Timer()->isActive());

  // The rig's first pass.
  std::ofstream(trend, std::ios::app) << "1\n";
  for (const char* n : {"drive01.RSP", "drive02.RSP"})
    kvtest::writeBytes(rig / n, flextest::RigBytes("12", 12, 5 + n[6] - '0'));
  ASSERT_TRUE(waitUntil([&] { return monitor->Monitor().m_LastDamagePass == 1 && !monitor->Monitor().PassRunning(); },
                        20000))
      << kvtest::readBytes(monitor->Monitor().Log().Path());
  QTest::qWait(200);
  EXPECT_TRUE(fs::exists(rig / "Rig1.FAT"));
  EXPECT_NE(kvtest::readBytes(rig / "Rig1.STR").find("\t1\t"), std::string::npos);
  EXPECT_TRUE(monitor->label(598)->isEnabled());
  // A tick that found work stops the timer while it works and arms it again at its end, so the
  // tick is alive when it is armed again soon, not necessarily at this very moment.
  EXPECT_TRUE(waitUntil([&] { return monitor->Timer()->isActive(); }, 5000)) << "the tick goes on";
  bool damageShown = false;
  for (kvgui::Document* d : app->documents()) damageShown = damageShown || d->pathName().endsWith("Rig1.FAT");
  QString open;
  for (kvgui::Document* d : app->documents()) open += d->pathName() + " ";
  EXPECT_TRUE(damageShown) << open.toStdString();
  // The rig's second pass: the trend plot of the first goes, one of both passes opens.
  QPointer<kvgui::Document> firstTrend = monitor->TrendPlot();
  ASSERT_FALSE(firstTrend.isNull());
  std::ofstream(trend, std::ios::app) << "2\n";
  for (const char* n : {"drive01.RSP", "drive02.RSP"})
    kvtest::writeBytes(rig / n, flextest::RigBytes("12", 12, 7 + n[6] - '0'));
  ASSERT_TRUE(waitUntil([&] { return monitor->Monitor().m_LastDamagePass == 2 && !monitor->Monitor().PassRunning(); },
                        20000))
      << kvtest::readBytes(monitor->Monitor().Log().Path());
  ASSERT_TRUE(waitUntil([&] { return monitor->TrendPlot() != nullptr && monitor->TrendPlot() != firstTrend.data(); }, 5000));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int trends = 0;
  for (kvgui::Document* d : app->documents()) trends += d->pathName().endsWith("Rig1_rel.RMS") ? 1 : 0;
  EXPECT_EQ(trends, 1);

  // The program's window names the project; "Vergleich Referenz/Aktuell" draws the current
  // file into the reference's plot, and a second press replaces that plot.
  EXPECT_NE(frame().windowTitle().indexOf(" Rig1"), -1) << frame().windowTitle().toStdString();
  QTest::mouseClick(monitor->button(1666), Qt::LeftButton);
  auto* compare = qobject_cast<kvgui::CTPlotDocument*>(monitor->ComparePlot());
  ASSERT_NE(compare, nullptr);
  EXPECT_EQ(compare->tplot().GetFileCount(), 2);
  QPointer<kvgui::Document> first = monitor->ComparePlot();
  QTest::mouseClick(monitor->button(1666), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull() || first != monitor->ComparePlot());
  int comparisons = 0;
  for (kvgui::Document* d : app->documents()) comparisons += d == monitor->ComparePlot() || d == first.data() ? 1 : 0;
  EXPECT_EQ(comparisons, 1);
  kvtest::SaveScreen(frame().EndurancePane(), "flextest-road-monitor");
  QTest::mouseClick(monitor->button(192), Qt::LeftButton);  // "Stoppe Überwachung"
}

}  // namespace
