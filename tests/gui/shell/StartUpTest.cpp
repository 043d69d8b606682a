// Start-up and exit, the template list, opening documents and the working folder.
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QTabWidget>
#include <QToolBar>

#include <chrono>
#include <filesystem>

#include "core/documents/CountingResultBytes.h"
#include "core/general/ProcessRun.h"
#include "platform/Text.h"
#include "gui/charts/TestdrawView.h"
#include "gui/framework/DocTemplate.h"
#include "gui/flextest/FlexDauerView.h"
#include "TestScreens.h"
#include "gui/shell/TabbedViewDoc.h"
#include "gui/shell/TextDoc.h"
#include "ShellFixture.h"

namespace {

TEST_F(ShellTest, StartsWithTitleTemplatesAndStandardToolbar) {
  kv::Profile::user().writeString("Last_used", "Path", "/tmp/");
  start();
  EXPECT_EQ(CKolvarApp::GetProgramTitle(), "Kolvar  LAB 3.10");
  EXPECT_EQ(frame().windowTitle(), "Kolvar  LAB 3.10");
  EXPECT_TRUE(frame().isMaximized() || frame().windowState() & Qt::WindowMaximized);
  ASSERT_EQ(app->templateCount(), 18u);
  EXPECT_EQ(app->docTemplate(10)->resourceId(), 6);  // resource 6 twice
  EXPECT_EQ(app->docTemplate(16)->getDocString(kvgui::DocTemplate::RegFileTypeId),
            "TabbedView.Document");
  EXPECT_EQ(frame().VisibleToolbar(), 242);
  // The program's status panes show a text only while it is on.
  for (int pane = 33330; pane <= 33334; ++pane) {
    ASSERT_NE(frame().StatusPane(pane), nullptr);
    EXPECT_TRUE(frame().StatusPane(pane)->text().isEmpty()) << pane;
  }
  frame().SetPaneText(33331, "Berechne");
  EXPECT_EQ(frame().StatusPane(33331)->text(), "Berechne");
  frame().SetPaneText(33331, {});
  EXPECT_TRUE(frame().StatusPane(33331)->text().isEmpty());
  // "/tmp/" is longer than three characters: the working folder.
  EXPECT_EQ(app->WorkingDirectory(), "/tmp/");
  // No satellite beside this program file: German texts, whatever the locale asks for.
  EXPECT_FALSE(app->Language().satelliteLoaded());
}

// A run in the working folder was killed: once the program is up its temporaries are gone and
// the person is told; the user's own files stay.
TEST_F(ShellTest, StartClearsWhatAKilledRunLeftInTheWorkingFolder) {
  const std::filesystem::path folder = dir / "work";
  std::filesystem::create_directory(folder);
  // The id of a process that has ended: the program's own child, started and waited for.
  const ProcessResult ended = RunProgram("sh", {"-c", "echo $$ > " + (folder / "pid").string()}, std::chrono::minutes(1));
  ASSERT_TRUE(ended.ended());
  const std::string pid = kv::trim(kvtest::readBytes(folder / "pid"));
  const std::string left = "FAHRT.FAT.tmp" + pid + "_42";
  kvtest::writeBytes(folder / left, "");
  kvtest::writeBytes(folder / "FAHRT.FAT", "the user's");
  kv::Profile::user().writeString("Last_used", "Path", folder.string());
  start();
  EXPECT_FALSE(std::filesystem::exists(folder / left));
  EXPECT_TRUE(std::filesystem::exists(folder / "FAHRT.FAT"));
  ASSERT_EQ(report.texts().size(), 1u) << testing::PrintToString(report.texts());
  EXPECT_NE(report.texts()[0].find(left), std::string::npos) << report.texts()[0];
}

TEST_F(ShellTest, ShortLastFolderIsNotTaken) {
  kv::Profile::user().writeString("Last_used", "Path", "C:\\");
  start();
  EXPECT_EQ(app->WorkingDirectory(), "");
}

TEST_F(ShellTest, ExitWithResetKeepsOnlyTheRecentFiles) {
  start();
  const auto stc = dir / "a.STC";
  kvtest::writeBytes(stc, "Statistik\r\n");
  ASSERT_NE(app->OpenDocumentFile(QString::fromStdString(stc.string())), nullptr);
  kv::Profile::user().writeInt("Standard", "Something", 3);
  app->RequestSettingsReset();
  app->ExitInstance();
  EXPECT_EQ(kv::Profile::user().sections(), std::vector<std::string>{"Recent File List"});
  EXPECT_EQ(kv::Profile::user().getString("Recent File List", "File1"), stc.string());
}

TEST_F(ShellTest, ExitAfterLanguageChangeDropsTheWindowLayout) {
  start();
  kv::Profile::user().writeInt("Standard", "Keep", 1);
  frame().close();  // stores the layout under "Settings"
  EXPECT_TRUE(kv::Profile::user().hasKey("Settings", "Workspace"));
  app->Language().setLanguageChanged(true);
  app->ExitInstance();
  EXPECT_FALSE(kv::Profile::user().hasKey("Settings", "Workspace"));
  EXPECT_EQ(kv::Profile::user().getInt("Standard", "Keep", 0), 1);
}

TEST_F(ShellTest, OpensTextDocumentsAndNamesTypesThatComeLater) {
  start();
  const auto stc = dir / "Run.STC";
  kvtest::writeBytes(stc, "Kanal 1: 12 \xB5m/m\r\n");  // Windows-1252 micro sign
  auto* doc = dynamic_cast<CTextDoc*>(app->OpenDocumentFile(QString::fromStdString(stc.string())));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->docTemplate(), app->docTemplate(CKolvarApp::kTextTemplate));
  EXPECT_EQ(doc->Text(), QString::fromUtf8("Kanal 1: 12 µm/m\n"));
  // Its folder becomes the last used folder.
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Path"), dir.path().string() + "/");

  // A chart document naming a report that is not there: it opens empty, saying so.
  const auto sga = dir / "Drive.sga";
  kvtest::writeBytes(sga, "x");
  kvgui::Document* chart = app->OpenDocumentFile(QString::fromStdString(sga.string()));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->docTemplate(), app->docTemplate(CKolvarApp::kChartTemplate));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], (dir / "x").string() + ": konnte Datei nicht öffnen !!");
  // Its menu's "Neu" makes a new, empty chart document.
  const std::size_t charts = app->docTemplate(CKolvarApp::kChartTemplate)->documents().size();
  frame().router().execute(57600);
  EXPECT_EQ(app->docTemplate(CKolvarApp::kChartTemplate)->documents().size(), charts + 1);
  // A spectrum file that is no matrix opens as a frequency plot without curves, silently.
  const auto psd = dir / "Drive.psd";
  kvtest::writeBytes(psd, "x");
  kvgui::Document* plot = app->OpenDocumentFile(QString::fromStdString(psd.string()));
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->docTemplate(), app->docTemplate(CKolvarApp::kMatrixTemplate));
  EXPECT_EQ(report.texts().size(), 1u);

  // No template claims ".txt": format detection decides; unknown formats open as text.
  const auto txt = dir / "notes.txt";
  kvtest::writeBytes(txt, "frei\r\n");
  EXPECT_NE(dynamic_cast<CTextDoc*>(app->OpenDocumentFile(QString::fromStdString(txt.string()))),
            nullptr);
  // With a detector that recognises a counting result, the counting type answers.
  CKolvarApp::SetFormatDetector([](std::string&) { return 10320; });
  const auto rai = dir / "result.bin";
  kvtest::writeBytes(rai, doctest::CountingResultBytes(400, 4, {{}}));
  kvgui::Document* counting = app->OpenDocumentFile(QString::fromStdString(rai.string()));
  ASSERT_NE(counting, nullptr);
  EXPECT_EQ(counting->docTemplate(), app->docTemplate(CKolvarApp::kCountingTemplate));
  CKolvarApp::SetFormatDetector({});
}

TEST_F(ShellTest, TabbedDocumentShowsItsThreeTabs) {
  start();
  kvgui::Document* d = app->docTemplate(CKolvarApp::kTabbedTemplate)->openDocumentFile({});
  ASSERT_NE(d, nullptr);
  auto* view = dynamic_cast<CTabbedViewView*>(d->views().front());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Tabs()->count(), 3);
  EXPECT_EQ(view->Tabs()->tabText(0), "Project");
  EXPECT_EQ(view->Tabs()->tabText(1), "Flextest");
  EXPECT_EQ(view->Tabs()->tabText(2), "ScrollView");
  // The monitor of the tab has no project and reads none: it stays inactive.
  auto* monitor = qobject_cast<kvgui::CFlexDauerView*>(view->Tabs()->widget(1));
  ASSERT_NE(monitor, nullptr);
  EXPECT_FALSE(monitor->IsActive());
  view->Tabs()->setCurrentIndex(1);
  kvtest::SaveScreen(view, "flextest-tab");
}

TEST_F(ShellTest, WorkingFolderIsFollowedOnTheGuiThreadOnce) {
  start();
  const auto cwd = std::filesystem::current_path();
  const QString a = QString::fromStdString((dir / "a").string()) + "/";
  const QString b = QString::fromStdString((dir / "b").string()) + "/";
  QDir().mkpath(a);
  QDir().mkpath(b);
  // Two calls before the GUI thread is free: the later folder is the one followed.
  app->ChangeWorkingDirectory(a);
  app->ChangeWorkingDirectory(b);
  EXPECT_TRUE(app->FollowPending());
  QCoreApplication::processEvents();
  EXPECT_FALSE(app->FollowPending());
  EXPECT_EQ(app->WorkingDirectory(), b);
  EXPECT_EQ(frame().ExplorerPath(), b);
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Path"), b.toStdString());
  // The process's own current directory is left alone.
  EXPECT_EQ(std::filesystem::current_path(), cwd);

  // The folder in use again: nothing is scheduled.
  app->ChangeWorkingDirectory(b);
  EXPECT_FALSE(app->FollowPending());
  // An empty folder changes nothing, and the next call works normally.
  app->ChangeWorkingDirectory("");
  QCoreApplication::processEvents();
  EXPECT_EQ(app->WorkingDirectory(), b);
  app->ChangeWorkingDirectory(a);
  QCoreApplication::processEvents();
  EXPECT_EQ(app->WorkingDirectory(), a);
}

}  // namespace

TEST_F(ShellTest, ChartDocumentShowsTheGraphicsToolbarAndDraws) {
  start();
  const auto sga = dir / "Fahrt.sga";
  kvtest::writeBytes(sga, (kvtest::fixturesDir() / "charts" / "iteration_report.EFA").string() + "\r\n");
  kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString(sga.string()));
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(report.texts().empty());
  auto* view = dynamic_cast<kvgui::CTestdrawView*>(doc->views().front());
  ASSERT_NE(view, nullptr);
  QCoreApplication::processEvents();
  view->onActivateView(true);
  QToolBar* graphics = frame().Toolbar(21);
  ASSERT_NE(graphics, nullptr);
  EXPECT_TRUE(graphics->isVisibleTo(&frame()));
  EXPECT_EQ(graphics->windowTitle(), "Grafik");
  frame().router().execute(35820);
  ASSERT_NE(view->graph(), nullptr);
  EXPECT_EQ(view->graph()->SeriesCount(), 4);
}
