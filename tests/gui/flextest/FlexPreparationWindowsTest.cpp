// The windows that prepare a monitored test, driven as a person would: the new-project dialog
// over a procedure file in a real folder (names moved, a rig file of the same name kept), the
// settings dialog modal (a failed check keeps the edits, references through the file-list
// dialog, the total, storing) and as an MDI child ("Flexdatei erstellen" runs the reference
// passes and closes it; on a worker behind a progress window whose "Abbrechen" leaves the
// folder as it was), and a settings dialog that asks before it stops a running monitor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/flextest/FlexFixture.h"
#include "gui/filetools/FileListDialogs.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/flextest/FlexDauer.h"
#include "gui/flextest/FlexNewDialog.h"
#include "gui/flextest/Flextest.h"
#include "gui/grid/GridDlg.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using kvgui::CFlexNewDialog;
using kvgui::CFlextest;

QString screens() {
  const QString folder = QStringLiteral(KOLVAR_TEST_SCREENS);
  QDir().mkpath(folder);
  return folder;
}

void selectName(QListWidget* l, const QString& name) {
  const auto items = l->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << name.toStdString();
  l->setCurrentItem(items[0]);
  items[0]->setSelected(true);
}

QStringList names(QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

TEST(FlexNewWindow, ProcedureNamesFolderAndOK) {
  kvtest::TempDir dir;
  fs::create_directories(dir / "rig");
  kvtest::writeBytes(dir / "rig" / "proc.txt",
                     "Procedure\r\nC:\\rig\\drive02.RSP\r\nC:\\rig\\drive01.RSP\r\n..\\drive03.RSP\r\n"
                     "Number of Channels          2\r\n");
  kvtest::writeBytes(dir / "rig" / "drive02.RSP", "the rig's own data");
  kv::ScriptedUserReport report;
  report.queueAnswer(kv::MsgAnswer::No);  // keep the rig's drive02.RSP
  CFlexNewDialog dlg(nullptr, &report);
  const QString proc = QString::fromStdString((dir / "rig" / "proc.txt").string());
  dlg.chooseProcedure = [&](QWidget*) { return proc; };
  bool checked = false;
  QTimer::singleShot(0, [&] {
    EXPECT_FALSE(dlg.button(1)->isEnabled());
    QTest::mouseClick(dlg.button(1062), Qt::LeftButton);
    EXPECT_EQ(names(dlg.list(1064)), QStringList({"drive01.RSP", "drive02.RSP", "drive03.RSP"}));
    EXPECT_EQ(dlg.edit(1068)->text(), "proc.txt");
    EXPECT_EQ(dlg.edit(1069)->text(), QString::fromStdString((dir / "rig").string()));
    EXPECT_EQ(dlg.ChannelCount(), 2);
    // A name moved there and back leaves OK disabled.
    selectName(dlg.list(1064), "drive03.RSP");
    QTest::mouseClick(dlg.button(1065), Qt::LeftButton);
    EXPECT_TRUE(dlg.button(1)->isEnabled());
    selectName(dlg.list(910), "drive03.RSP");
    QTest::mouseClick(dlg.button(1066), Qt::LeftButton);
    EXPECT_FALSE(dlg.button(1)->isEnabled());
    // Two recordings chosen at once: a click on the first, a Shift-click on the second, one
    // "Hinzufügen >>".
    QListWidget* offered = dlg.list(1064);
    auto at = [offered](const char* n) {
      return offered->visualItemRect(offered->findItems(n, Qt::MatchExactly).front()).center();
    };
    QTest::mouseClick(offered->viewport(), Qt::LeftButton, {}, at("drive01.RSP"));
    QTest::mouseClick(offered->viewport(), Qt::LeftButton, Qt::ShiftModifier, at("drive02.RSP"));
    EXPECT_EQ(offered->selectedItems().size(), 2);
    QTest::mouseClick(dlg.button(1065), Qt::LeftButton);
    EXPECT_EQ(names(dlg.list(910)), QStringList({"drive01.RSP", "drive02.RSP"}));
    EXPECT_EQ(names(offered), QStringList({"drive03.RSP"}));
    QTest::keyClicks(dlg.edit(941), "Lauf7");
    EXPECT_TRUE(dlg.grab().save(screens() + "/flextest-new-project.png"));
    checked = true;
    QTest::mouseClick(dlg.button(1), Qt::LeftButton);
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  ASSERT_TRUE(checked);
  EXPECT_EQ(dlg.ProjectFile(), QString::fromStdString((dir / "rig" / "Lauf7.PRJ").string()));
  EXPECT_TRUE(fs::exists(dir / "rig" / "Lauf7.PRJ"));
  EXPECT_FALSE(fs::exists(dir / "drive03.RSP"));
  EXPECT_EQ(kvtest::readBytes(dir / "rig" / "drive02.RSP"), "the rig's own data");
  // The recordings chosen at once are the project's (drive02.RSP, the rig's own bytes kept, is
  // no recording the project can take).
  EXPECT_NE(kvtest::readBytes(dir / "rig" / "Lauf7.PRJ").find("drive01.RSP"), std::string::npos);
  std::unique_ptr<CInputfile> in(OpenInputFile(CFilename((dir / "rig" / "drive01.RSP").string()), 0));
  ASSERT_TRUE(in);
  EXPECT_EQ(in->GetChannelCount(), 2);
  EXPECT_EQ(in->GetSampleCount(-1), 1024u);
  in->Close();
}

TEST(FlexNewWindow, WithoutAChannelCountTheDialogStaysOpenAndWritesNothing) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "proc.txt", "C:\\rig\\drive01.RSP\r\n");
  kv::ScriptedUserReport report;
  CFlexNewDialog dlg(nullptr, &report);
  dlg.chooseProcedure = [&](QWidget*) { return QString::fromStdString((dir / "proc.txt").string()); };
  bool stayed = false;
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(dlg.button(1062), Qt::LeftButton);
    selectName(dlg.list(1064), "drive01.RSP");
    QTest::mouseClick(dlg.button(1065), Qt::LeftButton);
    QTest::keyClicks(dlg.edit(941), "P");
    QTest::mouseClick(dlg.button(1), Qt::LeftButton);
    stayed = dlg.isVisible();
    QTest::mouseClick(dlg.button(2), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.doModal(), QDialog::Rejected);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "drive01.RSP"));
  EXPECT_FALSE(fs::exists(dir / "P.PRJ"));
}

class SettingsWindow : public ::testing::Test {
 protected:
  kvtest::TempDir dir;
  CProjektDoc doc;
  kv::ScriptedUserReport report;
  std::unique_ptr<kvgui::CFlexDauer> monitor;

  void SetUp() override {
    flextest::MakeProject(doc, dir.path(), {"A.RSP", "B.RSP"});
    for (const char* n : {"A.RSP", "B.RSP"}) kvtest::writeBytes(dir / n, flextest::RigBytes("12", 12, 3));
    ASSERT_TRUE(doc.OnSaveDocument(doc.m_projectPath));
    monitor = std::make_unique<kvgui::CFlexDauer>();
  }
};

TEST_F(SettingsWindow, AFailedCheckKeepsTheEditsThenReferencesAreChosenAndStored) {
  doc.m_files[1].Note.clear();  // B has no reference yet
  const std::string bRef = (dir / "ref" / "B.RSP").string();
  CFlextest dlg(doc, monitor.get(), nullptr, &report);
  dlg.chooseReferenceFile = [&](QWidget*, const std::string&, const QString&) { return QString::fromStdString(bRef); };
  bool checked = false;
  QTimer::singleShot(0, [&] {
    kvgui::CGridDlg& t = dlg.table();
    EXPECT_EQ(t.GetRowCount(), 3);
    EXPECT_EQ(t.GetItemText(0, 3), "Referenz-Datei(en)");
    EXPECT_EQ(t.GetItemText(1, 3), "A.RSP");
    EXPECT_EQ(t.GetItemText(2, 3), "");
    EXPECT_EQ(dlg.edit(771)->text(), "1000");
    dlg.edit(771)->clear();
    QTest::keyClicks(dlg.edit(771), "1000");
    dlg.edit(772)->clear();
    QTest::keyClicks(dlg.edit(772), "3600");
    EXPECT_EQ(dlg.edit(773)->text(), "1000.000 [h] (5w 6d 16h 0m 0s)");
    t.SetItemText(1, 5, "1,5");
    // A has one reference, B none: the check fails and the dialog stays with the edits.
    QTest::mouseClick(dlg.button(1), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(report.texts().size(), 1u);
    EXPECT_EQ(t.GetItemText(1, 5), "1,5");
    EXPECT_DOUBLE_EQ(dlg.working()[0].Factor, 1.5);
    // The reference button of row 2 opens the file list, which opens its chooser at once.
    QTimer::singleShot(0, [] {
      auto* files = qobject_cast<CAddFileDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(files, nullptr);
      EXPECT_EQ(files->List()->count(), 1);
      QTest::mouseClick(files->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    t.GetCellControl(2, 2)->OnClicked();
    EXPECT_EQ(t.GetItemText(2, 3), "B.RSP");
    EXPECT_TRUE(dlg.grab().save(screens() + "/flextest-settings.png"));
    checked = true;
    QTest::mouseClick(dlg.button(1), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.doModal(), QDialog::Accepted);
  ASSERT_TRUE(checked);
  CProjektDoc again;
  ASSERT_TRUE(again.OnOpenDocument(doc.m_projectPath, report));
  ASSERT_EQ(again.m_files.size(), 2u);
  EXPECT_EQ(again.m_files[1].Note, bRef + "\n");
  EXPECT_DOUBLE_EQ(again.m_files[0].Factor, 1.5);
  EXPECT_TRUE(monitor->Monitor().m_bClosing);
}

TEST_F(SettingsWindow, AsMdiChildFlexFileCreationRunsTheReferencePassesAndCloses) {
  auto* dlg = new CFlextest(doc, monitor.get(), nullptr, &report);
  QPointer<CFlextest> alive(dlg);
  dlg->CreateAsMDIChild();
  dlg->show();
  dlg->edit(771)->setText("200");
  dlg->edit(772)->setText("30.72");
  EXPECT_TRUE(dlg->grab().save(screens() + "/flextest-settings-mdi.png"));
  QTest::mouseClick(dlg->button(770), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_TRUE(report.texts().empty());  // nothing of an earlier preparation
  EXPECT_TRUE(fs::exists(dir / "ref" / "A_RSP.RAI"));
  EXPECT_TRUE(fs::exists(dir / "TEST.FAT"));
  EXPECT_TRUE(fs::exists(dir / "TEST.FLEX"));
  const flex::CFlexMonitor& m = monitor->Monitor();
  ASSERT_EQ(m.m_Files.size(), 2u);
  EXPECT_EQ(std::string(m.m_Files[0].FileName), "A.RSP");
  EXPECT_EQ(std::string(doc.m_files[1].FileName), "B.RSP");
  EXPECT_FALSE(monitor->Timer()->isActive());
}

TEST_F(SettingsWindow, OpeningAsksBeforeItStopsARunningMonitor) {
  monitor->Monitor().m_bReportMissingFlex = false;
  monitor->StartMonitoring(doc, false);
  monitor->ToggleMonitoring();
  ASSERT_TRUE(monitor->Monitor().m_bTimerRunning);
  report.queueAnswer(kv::MsgAnswer::No);
  CFlextest dlg(doc, monitor.get(), nullptr, &report);
  EXPECT_EQ(dlg.doModal(), QDialog::Rejected);
  EXPECT_TRUE(dlg.Declined());
  EXPECT_TRUE(monitor->Monitor().m_bTimerRunning);
  EXPECT_EQ(report.texts().size(), 1u);
}

}  // namespace

namespace {

// A listing of the files below `dir` (names and bytes), the project file and the monitor's log
// left out: storing the settings before the passes saves the one, the monitor writes its
// lines into the other (it is open from the settings dialog's opening on).
std::map<std::string, std::string> FolderState(const fs::path& dir) {
  std::map<std::string, std::string> state;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() != ".PRJ" && e.path().extension() != ".log")
      state[fs::relative(e.path(), dir).string()] = kvtest::readBytes(e.path());
  return state;
}

// "Flexdatei erstellen" over reference passes that count slowly: the window's timer goes on, the
// progress window comes up, its "Abbrechen" ends the passes within a second, and the folder is
// as it was: no FlexTest file, the earlier test's outputs back, nothing of the passes left.
TEST_F(SettingsWindow, CreatingTheFlexFileRunsBehindAProgressWindowAndACancelLeavesTheFolderAsItWas) {
  for (CInputfileinfo& r : doc.m_files) {
    const std::string ref = flex::CFlexMonitor::ReferencePath(r.Note);
    r.Note.clear();
    for (int j = 0; j < 12; ++j) r.Note += ref + "\n";  // twelve reference passes
  }
  kvtest::writeBytes(dir / "TEST.FAT", "an earlier test's damage");
  kvtest::writeBytes(dir / "TEST.STR", "Date\tTime\tPasses\nan earlier test's rows\n");
  kvtest::writeBytes(dir / "A_0007.RSP", flextest::RigBytes("12", 12, 1));
  kvtest::writeBytes(dir / "TEST_abs.DTA", "an earlier test's trend");
  // Each pass takes a while (the stand-in of a slow counting).
  monitor->Monitor().SetCommitProbe([](const std::string& step) {
    if (step == "damage file") std::this_thread::sleep_for(std::chrono::milliseconds(250));
    return true;
  });
  auto* dlg = new CFlextest(doc, monitor.get(), nullptr, &report);
  QPointer<CFlextest> alive(dlg);
  dlg->CreateAsMDIChild();
  dlg->show();
  dlg->edit(771)->setText("200");
  dlg->edit(772)->setText("30.72");
  const auto before = FolderState(dir.path());
  ASSERT_FALSE(fs::exists(dir / "TEST.FLEX"));
  report.queueAnswer(kv::MsgAnswer::Yes);  // the earlier outputs may go
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(20);
  bool windowUp = false;
  std::chrono::steady_clock::time_point cancelled;
  std::function<void()> look = [&] {
    kvgui::ProgressBarWindow* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<kvgui::ProgressBarWindow*>(top); p && p->isVisible()) w = p;
    if (!w) {
      QTimer::singleShot(50, look);
      return;
    }
    windowUp = true;
    EXPECT_TRUE(w->grab().save(screens() + "/flextest-reference-passes-progress.png"));
    QPushButton* cancel = nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->text() == "Abbrechen") cancel = b;
    ASSERT_NE(cancel, nullptr);
    QTimer::singleShot(400, [&, cancel] {
      cancelled = std::chrono::steady_clock::now();
      QTest::mouseClick(cancel, Qt::LeftButton);
    });
  };
  QTimer::singleShot(50, look);
  const auto started = std::chrono::steady_clock::now();
  QTest::mouseClick(dlg->button(770), Qt::LeftButton);
  const auto ended = std::chrono::steady_clock::now();
  tick.stop();
  ASSERT_TRUE(windowUp);
  ASSERT_NE(cancelled, std::chrono::steady_clock::time_point());
  EXPECT_LT(ended - cancelled, std::chrono::seconds(1));
  EXPECT_LT(ended - started, std::chrono::seconds(3)) << "the twelve passes were not all counted";
  // 20 ms ticks over at least the 400 ms before the cancel.
  EXPECT_GE(ticks, 15) << "the window's timer stood still during the passes";
  // The dialog stays open; the folder is as it was.
  EXPECT_FALSE(alive.isNull());
  EXPECT_FALSE(fs::exists(dir / "TEST.FLEX"));
  const auto after = FolderState(dir.path());
  std::string changes;
  for (const auto& [name, bytes] : after)
    if (!before.count(name) || before.at(name) != bytes) changes += name + " ";
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) changes += "-" + name + " ";
  EXPECT_TRUE(changes.empty()) << changes;
  EXPECT_EQ(std::string(monitor->Monitor().m_Files[0].FileName), "A.RSP");
  dlg->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
