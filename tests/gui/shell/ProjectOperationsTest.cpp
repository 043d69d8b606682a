// The project window's own operations over a copy of the shipped example project: copy and
// move into another folder, dialog 107 filled as a person does, the level report, and the
// iteration monitor's watcher, which must end with its window.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <set>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "core/project/IterationWatch.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProjektDoc.h"
#include "gui/counting/ClassDialogs.h"
#include "platform/Profile.h"
#include "core/project/SingleDoc.h"
#include "platform/StringTable.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/OptionenDialog.h"
#include "gui/shell/TextDoc.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "gui/flextest/FlexDauer.h"
#include "gui/flextest/FlexNewDialog.h"
#include "gui/flextest/Flextest.h"
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include "gui/grid/GridDlg.h"
#include "gui/shell/GenDockablePane.h"

namespace {

namespace fs = std::filesystem;

class ProjectOperationsTest : public ExampleShellTest {
 protected:
  void SetUp() override {
    ExampleShellTest::SetUp();
    project = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT.PRJ").string()));
    ASSERT_NE(project, nullptr);
    view = dynamic_cast<CProjektView*>(project->views().front());
    ASSERT_NE(view, nullptr);
  }
  std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
  }
  // Presses OK of the modal dialog of type D once it is up, after `fill`.
  template <class D>
  static void OkWhenUp(const char* shot, std::function<void(D&)> fill = {}) {
    QTimer::singleShot(0, [shot, fill] {
      auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      if (fill) fill(*d);
      if (shot) kvtest::SaveScreen(d, shot);
      QTest::mouseClick(d->template findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                        Qt::LeftButton);
    });
  }
  kvgui::Document* project = nullptr;
  CProjektView* view = nullptr;
};

const std::set<std::string> kExampleFiles = {"FAHRT.PRJ", "FAHRT.txp", "FAHRT1.DTA", "FAHRT1.RMS",
                                            "FAHRT2.DTA", "FAHRT2.RMS", "FAHRT3.DTA", "FAHRT3.RMS"};

TEST_F(ProjectOperationsTest, CopyOpensTheCopyAndKeepsTheSource) {
  const fs::path target = dir.path() / "copy";
  view->m_chooseTargetFolder = [&] { return QString::fromStdString(target.string()); };
  report.queueAnswer(kv::MsgAnswer::Yes);  // the folder is made
  ASSERT_TRUE(view->dispatch(33338));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_NE(report.texts()[0].find("existiert nicht"), std::string::npos);
  EXPECT_EQ(Names(target), kExampleFiles);
  for (const std::string& n : kExampleFiles) {
    if (n != "FAHRT.PRJ") {
      EXPECT_EQ(kvtest::readBytes(target / n), kvtest::readBytes(data / n)) << n;
    }
  }
  EXPECT_EQ(Names(data).count("FAHRT1.DTA"), 1u);
  // Only the copy is open.
  EXPECT_EQ(OpenProjectFolders(), std::vector<fs::path>{target});
}

// Moving: the copies first, the sources go only after that; a record naming a file outside the
// project folder neither reaches the target nor is deleted.
TEST_F(ProjectOperationsTest, MoveTakesOnlyTheProjectsOwnFiles) {
  kvtest::writeBytes(dir.path() / "OUTSIDE.RMS", "not the project's");
  auto* d = qobject_cast<CDataDocument*>(project);
  CInputfileinfo outside = d->data().m_files.front();
  outside.FileName = "../OUTSIDE.RMS";
  d->data().m_files.push_back(outside);
  const fs::path target = dir.path() / "moved";
  fs::create_directories(target);
  view->m_chooseTargetFolder = [&] { return QString::fromStdString(target.string()); };
  ASSERT_TRUE(view->dispatch(33339));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Names(target), kExampleFiles);
  EXPECT_TRUE(Names(data).empty());
  EXPECT_TRUE(fs::exists(dir.path() / "OUTSIDE.RMS"));
  // First the names left out; then the copy, opened, finds no data file there.
  ASSERT_GE(report.requests().size(), 1u);
  EXPECT_NE(report.texts()[0].find("../OUTSIDE.RMS"), std::string::npos);
  EXPECT_EQ(OpenProjectFolders(), std::vector<fs::path>{target});
}

TEST_F(ProjectOperationsTest, MoveIntoItsOwnFolderDeletesNothing) {
  view->m_chooseTargetFolder = [&] { return QString::fromStdString((data / ".").string()); };
  ASSERT_TRUE(view->dispatch(33339));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Names(data), kExampleFiles);
  EXPECT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(OpenProjectFolders(), std::vector<fs::path>{data});
  // A cancelled folder choice does nothing at all.
  view->m_chooseTargetFolder = [] { return QString(); };
  ASSERT_TRUE(view->dispatch(33339));
  EXPECT_EQ(Names(data), kExampleFiles);
}

// A copy that could not be written (here the target is a file, so no folder can be made there)
// opens nothing, and the move keeps every source.
TEST_F(ProjectOperationsTest, MoveThatCannotCopyKeepsTheProject) {
  kvtest::writeBytes(dir.path() / "blocked", "a file, not a folder");
  view->m_chooseTargetFolder = [&] { return QString::fromStdString((dir.path() / "blocked").string()); };
  report.queueAnswer(kv::MsgAnswer::Yes);
  ASSERT_TRUE(view->dispatch(33339));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Names(data), kExampleFiles);
  EXPECT_EQ(OpenProjectFolders(), std::vector<fs::path>{data});
  ASSERT_EQ(report.requests().size(), 2u);  // make the folder?  then: cannot be written
  EXPECT_EQ(report.requests()[1].icon, kv::MsgIcon::Error);
}

// A project that cannot be saved is not copied: the copy would hold the project as it was last
// saved. Its name leaves no room for the temporary name the save writes first, so the save
// fails whoever runs the test.
TEST_F(ProjectOperationsTest, CopyOfAProjectThatCannotBeSavedCopiesNothing) {
  const fs::path stuck = data / (std::string(250, 'P') + ".PRJ");
  fs::copy_file(data / "FAHRT.PRJ", stuck);
  project->setPathName(QString::fromStdString(stuck.string()), false);
  const fs::path target = dir.path() / "copy";
  fs::create_directories(target);
  view->m_chooseTargetFolder = [&] { return QString::fromStdString(target.string()); };
  ASSERT_TRUE(view->dispatch(33338));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Names(target).empty());
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Error);
  EXPECT_NE(report.texts()[0].find(kv::LoadString(39464)), std::string::npos);
  EXPECT_EQ(OpenProjectFolders(), std::vector<fs::path>{data});
}

// Dialog 107 filled as a person does: texts, points, one file's range and section; OK writes the
// project's records and the information file.
TEST_F(ProjectOperationsTest, SettingsDialogFillsTheProject) {
  auto* d = qobject_cast<CDataDocument*>(project);
  OkWhenUp<CProjektOptionen>("settings-dialog-107", [](CProjektOptionen& dlg) {
    auto* standard = qobject_cast<QCheckBox*>(dlg.Control(125));
    if (standard->isChecked()) QTest::mouseClick(standard, Qt::LeftButton);
    QTest::mouseClick(qobject_cast<QRadioButton*>(dlg.Control(129)), Qt::LeftButton);
    auto* object = qobject_cast<QLineEdit*>(dlg.Control(114));
    object->clear();
    QTest::keyClicks(object, "Prototyp 2");
    auto* channels = qobject_cast<QLineEdit*>(dlg.Control(123));
    channels->clear();
    QTest::keyClicks(channels, "1,3");
    dlg.Table().SetItemText(1, COptionenSettings::Section, "Pflaster");
    dlg.Table().SetItemText(1, COptionenSettings::Start, "101");
    dlg.Table().SetItemText(1, COptionenSettings::End, "50");
    dlg.CellEdited(1, COptionenSettings::End);
    dlg.resize(760, 420);
  });
  ASSERT_TRUE(view->dispatch(32790));
  const CKolvarDoc& doc = d->data();
  EXPECT_EQ(doc.m_objectText, "Prototyp 2");
  EXPECT_EQ(doc.m_channels, (std::vector<unsigned>{0, 1, 3}));
  EXPECT_EQ(doc.m_files[0].Description, "Pflaster");
  EXPECT_EQ(doc.m_files[0].StartSample, 49u);  // Ende 50 came before Start 101: Start moved below
  EXPECT_EQ(doc.m_files[0].EndSample, 50u);
  EXPECT_EQ(doc.m_standardValues, 0);
  EXPECT_TRUE(project->isModified());
  EXPECT_EQ(kvtest::readBytes(data / "FAHRT1.INF"), "Prototyp 2\r\nPflaster");
}

// The single-file variant adds the output name: an empty one keeps the dialog open.
TEST_F(ProjectOperationsTest, SingleFileSettingsTakeTheOutputName) {
  kvgui::Document* single = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT1.RMS").string()));
  ASSERT_NE(single, nullptr);
  auto* d = qobject_cast<CDataDocument*>(single);
  ASSERT_NE(d, nullptr);
  bool sawEmpty = false;
  OkWhenUp<CSingleOptionen>("settings-dialog-107-single", [&](CSingleOptionen& dlg) {
    auto* output = qobject_cast<QLineEdit*>(dlg.Control(161));
    EXPECT_EQ(output->text(), "FAHRT1");
    output->clear();
    QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    sawEmpty = dlg.isVisible();
    QTest::keyClicks(output, "AUSWERTUNG.A");
  });
  ASSERT_TRUE(single->views().front()->dispatch(32790));
  EXPECT_TRUE(sawEmpty);
  ASSERT_GE(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], kv::LoadString(35410));
  EXPECT_EQ(std::string(dynamic_cast<CSingleDoc&>(d->data()).m_resultName), "AUSWERTUNG");
}

TEST_F(ProjectOperationsTest, LevelReportOpensAsText) {
  ASSERT_TRUE(view->dispatch(32927));
  ASSERT_TRUE(fs::exists(data / "FAHRT.LEV"));
  bool shown = false;
  for (kvgui::Document* doc : app->documents())
    if (qobject_cast<CTextDoc*>(doc) && doc->pathName().endsWith("FAHRT.LEV")) shown = true;
  EXPECT_TRUE(shown);
  ASSERT_TRUE(view->dispatch(32954));
  EXPECT_TRUE(fs::exists(data / "FAHRT.KAL"));
}

// The batch writes the project first; "Klassierung" shows its damage file only while the
// profile's "Show"/"Fatiguefile" allows it.
TEST_F(ProjectOperationsTest, BatchSavesFirstAndTheDamageFileFollowsTheProfile) {
  auto* d = qobject_cast<CDataDocument*>(project);
  d->data().m_objectText = "vor dem Lauf";
  d->setModified(true);
  ASSERT_TRUE(view->dispatch(32775));
  EXPECT_FALSE(project->isModified());
  CProjektDoc back;
  ASSERT_TRUE(back.OnOpenDocument(CFilename((data / "FAHRT.PRJ").string()), report));
  EXPECT_EQ(back.m_objectText, "vor dem Lauf");

  auto fatigueWindows = [&] {
    int n = 0;
    for (kvgui::Document* doc : app->documents()) n += doc->pathName().toUpper().endsWith(".FAT");
    return n;
  };
  for (kvgui::Document* doc : app->documents())
    if (doc != project) doc->closeAllFrames();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  kv::Profile::user().writeInt("Show", "Fatiguefile", 0);
  OkWhenUp<CClass_top>(nullptr);
  ASSERT_TRUE(view->dispatch(33142));
  EXPECT_EQ(fatigueWindows(), 0);
  kv::Profile::user().writeInt("Show", "Fatiguefile", 1);
  OkWhenUp<CClass_top>(nullptr);
  ASSERT_TRUE(view->dispatch(33142));
  EXPECT_EQ(fatigueWindows(), 1);
}

// "From-To Klassierung" counts with its own switches and gives the project's switches and every
// file's flags back afterwards.
TEST_F(ProjectOperationsTest, FromToClassificationRestoresSwitchesAndFlags) {
  CKolvarDoc& doc = qobject_cast<CDataDocument*>(project)->data();
  doc.m_switches[1] = 5;
  doc.m_switches[2] = 0x111;
  const std::vector<std::int32_t> flags{1, 4, 7};
  for (std::size_t i = 0; i < doc.m_files.size(); ++i) doc.m_files[i].FileKind = flags[i];
  OkWhenUp<CClassInfo>(nullptr);
  ASSERT_TRUE(view->dispatch(33077));
  EXPECT_EQ(doc.m_switches[1], 5u);
  EXPECT_EQ(doc.m_switches[2], 0x111u);
  for (std::size_t i = 0; i < doc.m_files.size(); ++i) EXPECT_EQ(doc.m_files[i].FileKind, flags[i]);
  // The transitions were counted: one result per file.
  for (const char* n : {"FAHRT1.RAI", "FAHRT2.RAI", "FAHRT3.RAI"}) EXPECT_TRUE(fs::exists(data / n)) << n;
}

bool Enabled(CProjektView* v, int id, bool* checked = nullptr) {
  kvgui::CommandState s;
  v->dispatchUpdate(id, s);
  if (checked) *checked = s.checked;
  return s.enabled;
}

// The monitor's watcher runs while its window is open, one at a time, and ends with it.
TEST_F(ProjectOperationsTest, IterationWatcherEndsWithItsWindow) {
  bool checked = true;
  EXPECT_TRUE(Enabled(view, 33331, &checked));
  EXPECT_FALSE(checked);
  EXPECT_FALSE(Enabled(view, 35858));
  OkWhenUp<CWatchIter>("iteration-watch-start", [](CWatchIter& dlg) {
    auto* edit = dlg.findChild<QLineEdit*>("324");
    EXPECT_EQ(edit->text(), "5");
    edit->setText("3");
  });
  ASSERT_TRUE(view->dispatch(33331));
  auto* d = qobject_cast<CDataDocument*>(project);
  EXPECT_EQ(d->data().m_trendLast, 3);
  EXPECT_TRUE(view->IterationWatching());
  EXPECT_EQ(CIterationWatcher::LiveThreads(), 1);
  EXPECT_FALSE(Enabled(view, 33331, &checked));
  EXPECT_TRUE(checked);
  EXPECT_TRUE(Enabled(view, 35858));
  // The restart ends the first watcher before it starts the next.
  ASSERT_TRUE(view->dispatch(35858));
  EXPECT_EQ(CIterationWatcher::LiveThreads(), 1);
  // The fatigue text of the evaluation, closed by hand, is forgotten by the window.
  if (kvgui::Document* text = view->FatigueTextDocument()) {
    text->closeAllFrames();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->FatigueTextDocument(), nullptr);
  }
  project->setModified(false);
  project->closeAllFrames();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CIterationWatcher::LiveThreads(), 0);
}

// "Flextest Dauerlaufüberwachung": the main frame's monitor takes the project and its pane comes
// forward; a project without reference files or FlexTest file is told so and cannot start.
TEST_F(ProjectOperationsTest, EnduranceMonitorTakesTheProjectInItsPane) {
  EXPECT_TRUE(Enabled(view, 33072));
  ASSERT_TRUE(view->dispatch(33072));
  QCoreApplication::processEvents();
  kvgui::CFlexDauer* monitor = frame().EnduranceMonitor();
  ASSERT_NE(monitor, nullptr);
  EXPECT_TRUE(frame().EndurancePane()->isVisible());
  EXPECT_EQ(monitor->Monitor().FileCount(), 3u);
  EXPECT_EQ(monitor->FileGrid().GetItemText(1, 1), "FAHRT1.RMS");
  const std::vector<std::string> texts = report.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Keine Referenzdatei für\nFAHRT1.RMS\ndefiniert"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "FLexdatei existiert nicht!!"), texts.end());
  EXPECT_FALSE(monitor->button(192)->isEnabled());
  kvtest::SaveScreen(frame().EndurancePane(), "flextest-pane");
}

// "Flextest Schädigungsrechnung - Einstellungen": the settings open modally on the project's
// files and take the main frame's monitor over; closing them stores nothing.
TEST_F(ProjectOperationsTest, FlexTestSettingsOpenOnTheProject) {
  const std::string before = kvtest::readBytes(data / "FAHRT.PRJ");
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<kvgui::CFlextest*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->table().GetRowCount(), 4);
    EXPECT_EQ(d->table().GetItemText(1, 1), "FAHRT1.RMS");
    kvtest::SaveScreen(d, "flextest-settings-project");
    shown = true;
    QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  ASSERT_TRUE(view->dispatch(33071));
  EXPECT_TRUE(shown);
  EXPECT_EQ(frame().EnduranceMonitor()->Monitor().FileCount(), 3u);
  EXPECT_EQ(kvtest::readBytes(data / "FAHRT.PRJ"), before);
}

// "FlexTest Überwachung": the new-project dialog writes the project over placeholders and its
// settings open as an MDI child on the opened project.
TEST_F(ProjectOperationsTest, NewFlexTestProjectOpensItsSettingsAsMdiChild) {
  const fs::path rig = dir.path() / "rig";
  fs::create_directories(rig);
  kvtest::writeBytes(rig / "proc.txt", "C:\\rig\\drive01.RSP\r\nNumber of Channels          2\r\n");
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<kvgui::CFlexNewDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->chooseProcedure = [&](QWidget*) { return QString::fromStdString((rig / "proc.txt").string()); };
    QTest::mouseClick(d->button(1062), Qt::LeftButton);
    QListWidget* names = d->list(1064);
    ASSERT_EQ(names->count(), 1);
    names->setCurrentRow(0);
    names->item(0)->setSelected(true);
    QTest::mouseClick(d->button(1065), Qt::LeftButton);
    QTest::keyClicks(d->edit(941), "Rig1");
    QTest::mouseClick(d->button(1), Qt::LeftButton);
  });
  ASSERT_TRUE(frame().dispatch(33228));
  EXPECT_TRUE(fs::exists(rig / "Rig1.PRJ"));
  EXPECT_TRUE(fs::exists(rig / "drive01.RSP"));
  kvgui::CFlextest* settings = nullptr;
  for (QMdiSubWindow* sub : frame().mdiArea()->subWindowList())
    if (auto* s = qobject_cast<kvgui::CFlextest*>(sub->widget())) settings = s;
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->table().GetRowCount(), 2);
  EXPECT_EQ(settings->table().GetItemText(1, 1), "drive01.RSP");
  kvtest::SaveScreen(settings, "flextest-settings-new-project");
  QTest::mouseClick(settings->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

}  // namespace
