// The main frame: closing all documents, the document toolbars, panes, companions, commands.
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include <QTest>

#include "gui/counting/SnCurveWindow.h"
#include "gui/framework/Document.h"
#include "gui/iteration/IterationPage.h"
#include "gui/iteration/ViDialog.h"
#include "gui/shell/GenDockablePane.h"
#include "gui/shell/SplashWnd1.h"
#include "gui/shell/TextDoc.h"
#include "gui/timeplot/TPWert.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/dialogs/DialogBases.h"
#include "gui/pictures/Scanner.h"
#include "ShellFixture.h"
#include "TestScreens.h"

namespace {

class MainFrameTest : public ShellTest {
 protected:
  int openWindows() {
    int n = 0;
    for (QMdiSubWindow* w : frame().mdiArea()->subWindowList())
      if (w->isVisible()) ++n;
    return n;
  }
  kvgui::Document* openText(const char* name) {
    const auto p = dir / name;
    kvtest::writeBytes(p, "x\r\n");
    return app->OpenDocumentFile(QString::fromStdString(p.string()));
  }
  // The program over three time files of the example, with one drive-iteration window.
  CVI_Dialog* startWithIterationWindow() {
    for (const char* n : {"FAHRT1.RMS", "FAHRT1.DTA", "FAHRT2.RMS", "FAHRT2.DTA", "FAHRT3.RMS", "FAHRT3.DTA"})
      std::filesystem::copy_file(std::filesystem::path(KOLVAR_EXAMPLES) / "test-drive" / n, dir / n);
    start();
    return openIterationWindow();
  }
  // Command 33126: the drive-iteration window it opened (the last of them).
  CVI_Dialog* openIterationWindow() {
    frame().router().execute(33126);
    QCoreApplication::processEvents();
    CVI_Dialog* dialog = nullptr;
    for (QMdiSubWindow* w : frame().mdiArea()->subWindowList())
      if (auto* d = qobject_cast<CVI_Dialog*>(w->widget())) dialog = d;
    return dialog;
  }
};

TEST_F(MainFrameTest, CloseAllAsksAboutUnsavedChanges) {
  start();
  EXPECT_FALSE(frame().router().state(32787).enabled);  // no window open
  kvgui::Document* a = openText("a.STC");
  kvgui::Document* b = openText("b.STC");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(frame().router().state(32787).enabled);
  b->setModified(true);
  // Cancel keeps the modified document; the other one closes.
  report.queueAnswer(kv::MsgAnswer::Cancel);
  frame().router().execute(32787);
  EXPECT_EQ(openWindows(), 1);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Änderungen in b.STC speichern?");
  // No discards it.
  report.queueAnswer(kv::MsgAnswer::No);
  frame().router().execute(32787);
  EXPECT_EQ(openWindows(), 0);
  EXPECT_EQ(frame().VisibleToolbar(), 242);
}

// The program's end asks about every unsaved window before it closes any: Cancel on the second
// question keeps all three open (the first, answered No, too) and every file as it was; the
// next end with No to each closes them all and still writes nothing.
TEST_F(MainFrameTest, EndAsksFirstAndCancelOnAnyQuestionClosesNothing) {
  start();
  std::vector<kvgui::Document*> docs;
  for (const char* name : {"a.STC", "b.STC", "c.STC"}) {
    docs.push_back(openText(name));
    ASSERT_NE(docs.back(), nullptr);
    auto* text = dynamic_cast<CTextDoc*>(docs.back());
    ASSERT_NE(text, nullptr);
    text->SetText("changed");
    text->setModified(true);
  }
  report.queueAnswer(kv::MsgAnswer::No);
  report.queueAnswer(kv::MsgAnswer::Cancel);
  EXPECT_FALSE(frame().close());
  EXPECT_EQ(report.texts(), (std::vector<std::string>{"Änderungen in a.STC speichern?", "Änderungen in b.STC speichern?"}));
  EXPECT_EQ(openWindows(), 3);
  EXPECT_EQ(app->documents().size(), 3u);
  for (kvgui::Document* d : docs) EXPECT_TRUE(d->isModified()) << d->title().toStdString();
  for (const char* name : {"a.STC", "b.STC", "c.STC"}) EXPECT_EQ(kvtest::readBytes(dir / name), "x\r\n") << name;

  report.clear();
  for (int i = 0; i < 3; ++i) report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_TRUE(frame().close());
  EXPECT_EQ(report.texts().size(), 3u);
  EXPECT_EQ(openWindows(), 0);
  for (const char* name : {"a.STC", "b.STC", "c.STC"}) EXPECT_EQ(kvtest::readBytes(dir / name), "x\r\n") << name;
}

TEST_F(MainFrameTest, OneDocumentToolbarAtATime) {
  start();
  EXPECT_EQ(frame().GetSpectrumKind(), " ");
  frame().SelectDefaultSpectrumKind();  // nothing to select yet
  frame().ShowTimePlotToolbar();
  EXPECT_EQ(frame().VisibleToolbar(), 387);
  frame().ShowFrequencyToolbar();
  EXPECT_EQ(frame().VisibleToolbar(), 231);
  EXPECT_EQ(frame().GetSpectrumKind(), "Power Spectrum Density");
  frame().ShowFrequencyToolbar();  // already shown: nothing changes
  EXPECT_EQ(frame().VisibleToolbar(), 231);
  // Switching document toolbars off hides them all, and every later call keeps them hidden.
  frame().router().execute(59392);
  EXPECT_EQ(frame().VisibleToolbar(), 0);
  EXPECT_EQ(kv::Profile::user().getInt("Settings", "Show_Toolbar", 1), 0);
  frame().ShowCountingToolbar();
  EXPECT_EQ(frame().VisibleToolbar(), 0);
  frame().router().execute(59392);
  EXPECT_EQ(frame().VisibleToolbar(), 242);
  // Toolbar buttons exist only for commands some part of the program offers.
  const auto actions = frame().Toolbar(242)->actions();
  ASSERT_FALSE(actions.isEmpty());
  EXPECT_EQ(actions.front()->data().toInt(), 32767);
}

TEST_F(MainFrameTest, LooksAndPanes) {
  start();
  frame().router().execute(1660);
  EXPECT_EQ(kv::Profile::user().getInt("Settings", "ApplicationLook", 0), 1660);
  EXPECT_TRUE(frame().router().state(1660).checked);
  EXPECT_FALSE(frame().router().state(1659).checked);
  frame().OnApplicationLook(1700);  // unknown: the default look, still stored
  EXPECT_EQ(kv::Profile::user().getInt("Settings", "ApplicationLook", 0), 1700);

  CGenDockablePane* values = frame().ValuesPane();
  EXPECT_EQ(values->HostedWindow(), static_cast<QWidget*>(frame().ValueWindow()));
  values->hide();
  EXPECT_FALSE(frame().router().state(33354).checked);
  frame().router().execute(33354);
  EXPECT_TRUE(values->isVisible());
  EXPECT_TRUE(frame().router().state(33354).checked);
  frame().router().execute(33354);
  EXPECT_FALSE(values->isVisible());

  // The explorer's visibility is kept for the next start.
  frame().router().execute(33224);
  const bool shown = frame().ExplorerPane()->isVisible();
  frame().close();
  EXPECT_EQ(kv::Profile::user().getInt("Explorer", "Visible", -1), shown ? 1 : 0);
}

TEST_F(MainFrameTest, CompanionsFollowMinimiseAndRestore) {
  start();
  QWidget companion;
  companion.show();
  frame().AddCompanionWindow(&companion);
  frame().showMinimized();
  QCoreApplication::processEvents();
  EXPECT_TRUE(companion.isMinimized());
  frame().showMaximized();
  QCoreApplication::processEvents();
  EXPECT_FALSE(companion.isMinimized());
  frame().RemoveCompanionWindow(&companion);
  frame().RemoveCompanionWindow(&companion);  // absent: nothing
}

TEST_F(MainFrameTest, EachDriveIterationCommandOpensOneMoreWindow) {
  start();
  frame().router().execute(33126);
  frame().router().execute(33126);
  QCoreApplication::processEvents();
  std::vector<CVI_Dialog*> dialogs;
  for (QMdiSubWindow* w : frame().mdiArea()->subWindowList())
    if (auto* d = qobject_cast<CVI_Dialog*>(w->widget())) dialogs.push_back(d);
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_NE(dialogs[0], dialogs[1]);
  for (CVI_Dialog* d : dialogs) {
    EXPECT_EQ(d->windowTitle(), "Virtuelle Iteration");
    EXPECT_EQ(d->tabs()->count(), 5);
  }
  // Saved and not changed since: closing writes nothing and asks nothing.
  const auto saved = dir / "vi.xml";
  dialogs[0]->chooseFile = [&](bool, const QString&) { return QString::fromStdString(saved.string()); };
  ASSERT_FALSE(dialogs[0]->SaveAs().isEmpty());
  std::filesystem::remove(saved);
  report.clear();
  dialogs[0]->SubWindow()->close();
  EXPECT_FALSE(std::filesystem::exists(saved));
  // Never saved and not changed: it closes without a file dialog.
  bool offered = false;
  dialogs[1]->chooseFile = [&](bool, const QString&) { offered = true; return QString(); };
  dialogs[1]->SubWindow()->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(offered);
  EXPECT_TRUE(report.texts().empty());
  EXPECT_EQ(openWindows(), 0);
}

// The program's end, from the frame or from "Ende" in a plot window's File menu, asks about every
// modified window: the drive-iteration configuration and a project whose S-N curve was changed
// and confirmed with OK included. Cancel keeps the program running and writes nothing, No
// discards (the files keep their bytes), Yes saves.
TEST_F(MainFrameTest, ProgramEndAsksAboutEveryModifiedWindow) {
  const auto project = dir / "project";
  std::filesystem::create_directories(project);
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(KOLVAR_EXAMPLES) / "test-drive"))
    std::filesystem::copy_file(e.path(), project / e.path().filename());
  const auto prj = project / "FAHRT.PRJ";
  const std::string shipped = kvtest::readBytes(prj);
  start();
  const auto saved = dir / "vi.xml";
  struct Case {
    kv::MsgAnswer answer;
    bool ends, written;
  } cases[] = {{kv::MsgAnswer::Cancel, false, false}, {kv::MsgAnswer::No, true, false}, {kv::MsgAnswer::Yes, true, true}};
  for (const Case& c : cases) {
    frame().show();
    CVI_Dialog* vi = openIterationWindow();
    ASSERT_NE(vi, nullptr);
    vi->chooseFile = [&](bool, const QString&) { return QString::fromStdString(saved.string()); };
    ASSERT_FALSE(vi->SaveAs().isEmpty());
    std::filesystem::remove(saved);
    vi->SetModified(true);
    kvgui::Document* text = openText("a.STC");
    ASSERT_NE(text, nullptr);
    text->setModified(true);
    // The project's S-N curve: a slope typed in the window, confirmed with OK.
    kvgui::Document* data = app->OpenDocumentFile(QString::fromStdString(prj.string()));
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->isModified());
    ASSERT_TRUE(data->views().front()->dispatch(32823));
    CClassSNWindow* sn = nullptr;
    for (QMdiSubWindow* w : frame().mdiArea()->subWindowList())
      if (auto* d = qobject_cast<CClassSNWindow*>(w->widget())) sn = d;
    ASSERT_NE(sn, nullptr);
    sn->page().typeCell(1, CSnCurveModel::K, "7.5");
    QTest::mouseClick(sn->okButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(data->isModified());
    report.clear();
    for (int i = 0; i < 3; ++i) report.queueAnswer(c.answer);
    // "Ende" of the time plot's File menu is the program's end.
    frame().router().execute(57665);
    QCoreApplication::processEvents();
    std::vector<std::string> asked = report.texts();
    std::sort(asked.begin(), asked.end());
    const std::vector<std::string> all{"Änderungen in " + saved.string() + " speichern?",
                                       "Änderungen in FAHRT.PRJ speichern?", "Änderungen in a.STC speichern?"};
    // Cancel ends the questions at once: the windows asked before it stay open as well.
    if (c.answer == kv::MsgAnswer::Cancel) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_NE(std::find(all.begin(), all.end(), asked[0]), all.end()) << asked[0];
      EXPECT_EQ(app->documents().size(), 2u);
    } else {
      EXPECT_EQ(asked, all) << static_cast<int>(c.answer);
    }
    EXPECT_EQ(frame().isVisible(), !c.ends) << static_cast<int>(c.answer);
    EXPECT_EQ(std::filesystem::exists(saved), c.written) << static_cast<int>(c.answer);
    EXPECT_EQ(kvtest::readBytes(prj) != shipped, c.written) << static_cast<int>(c.answer);
    for (QMdiSubWindow* w : frame().mdiArea()->subWindowList())
      if (auto* d = qobject_cast<CVI_Dialog*>(w->widget())) d->SetModified(false);
    for (kvgui::Document* d : app->documents()) d->setModified(false);
    if (!c.ends) {
      report.clear();
      frame().router().execute(32787);  // close everything before the next case
      QCoreApplication::processEvents();
    }
  }
}

// The iteration's responses go into one time plot of the desired file, which the window's
// command gives the iteration page: the first run opens the plot, each later run adds to it.
TEST_F(MainFrameTest, IterationResponsesGoIntoOneTimePlotOfTheDesiredFile) {
  CVI_Dialog* dialog = startWithIterationWindow();
  ASSERT_NE(dialog, nullptr);
  auto& open = dialog->tabs()->iteration->responsePlot;
  ASSERT_TRUE(open);
  const std::string desired = (dir / "FAHRT1.RMS").string();
  QObject* plot = open(nullptr, desired, (dir / "FAHRT2.RMS").string());
  auto* doc = qobject_cast<kvgui::CTPlotDocument*>(plot);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->tplot().GetFileCount(), 2);
  EXPECT_EQ(doc->tplot().m_layoutMode, 2);
  EXPECT_EQ(open(plot, desired, (dir / "FAHRT3.RMS").string()), plot);
  EXPECT_EQ(doc->tplot().GetFileCount(), 3);
  int plots = 0;
  for (kvgui::Document* d : app->documents()) plots += qobject_cast<kvgui::CTPlotDocument*>(d) != nullptr;
  EXPECT_EQ(plots, 1);
  // A desired file that cannot be read opens no plot.
  EXPECT_EQ(open(nullptr, (dir / "MISSING.RMS").string(), (dir / "FAHRT2.RMS").string()), nullptr);
  for (kvgui::Document* d : app->documents()) d->setModified(false);
  dialog->chooseFile = [](bool, const QString&) { return QString(); };
}

// A response about to be written anew: every time-plot window that shows it closes, the one
// opened on it and the one that lists it among other files; a plot of other files stays.
TEST_F(MainFrameTest, ARewrittenResponseClosesEveryTimePlotThatListsIt) {
  CVI_Dialog* dialog = startWithIterationWindow();
  ASSERT_NE(dialog, nullptr);
  kvgui::DocTemplate* t = app->docTemplate(CKolvarApp::kTimePlotTemplate);
  ASSERT_NE(t, nullptr);
  const auto plotOf = [&](const char* name) {
    return QPointer<kvgui::CTPlotDocument>(
        qobject_cast<kvgui::CTPlotDocument*>(t->openDocumentFile(QString::fromStdString((dir / name).string()), true)));
  };
  QPointer<kvgui::CTPlotDocument> own = plotOf("FAHRT2.RMS");
  QPointer<kvgui::CTPlotDocument> among = plotOf("FAHRT1.RMS");
  QPointer<kvgui::CTPlotDocument> other = plotOf("FAHRT3.RMS");
  ASSERT_TRUE(own && among && other);
  among->tplot().OpenTimeFiles((dir / "FAHRT2.RMS").string());
  ASSERT_EQ(among->tplot().GetFileCount(), 2);
  QCoreApplication::processEvents();
  kvtest::SaveScreen(&frame(), "mainframe-plots-before-rewrite");
  // Named as the adapters name it, which may differ in case from the file on disk.
  dialog->CloseTimePlotOf((dir / "fahrt2.rms").string());
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(own.isNull() || own->views().empty());
  EXPECT_TRUE(among.isNull() || among->views().empty());
  ASSERT_FALSE(other.isNull());
  EXPECT_FALSE(other->views().empty());
  kvtest::SaveScreen(&frame(), "mainframe-plots-after-rewrite");
  for (kvgui::Document* d : app->documents()) d->setModified(false);
  dialog->chooseFile = [](bool, const QString&) { return QString(); };
}

// The frame opens its dialogs inside the free part of the MDI area (not under the docks, not
// past the window's edge): no larger than it, centred there unless the dialog asks otherwise.
TEST_F(MainFrameTest, DialogsOpenInsideTheFreeMdiArea) {
  start();
  frame().resize(800, 600);
  frame().show();
  QCoreApplication::processEvents();
  struct Big : CMDIDialog {
    explicit Big(bool centre) : CMDIDialog(0) { SetCenterOnCreate(centre); }
    QSize sizeHint() const override { return {1400, 1000}; }
  };
  const QRect free(QPoint(0, 0), frame().mdiArea()->viewport()->size());
  const auto inside = [&](QMdiSubWindow* sub) {
    return ::testing::AssertionResult(sub && free.contains(sub->geometry()))
           << (sub ? sub->geometry().x() : -1) << "," << (sub ? sub->geometry().y() : -1) << " "
           << (sub ? sub->geometry().width() : 0) << "x" << (sub ? sub->geometry().height() : 0) << " in "
           << free.width() << "x" << free.height();
  };
  for (bool centre : {true, false}) {
    auto* d = new Big(centre);
    d->CreateAsMDIChild();
    QCoreApplication::processEvents();
    EXPECT_TRUE(inside(d->SubWindow())) << "centred " << centre;
    d->SubWindow()->close();
  }
  CVI_Dialog* vi = openIterationWindow();
  ASSERT_NE(vi, nullptr);
  EXPECT_TRUE(inside(vi->SubWindow()));
  kvtest::SaveScreen(&frame(), "mainframe-dialog-in-free-area");
  vi->chooseFile = [](bool, const QString&) { return QString(); };
}

TEST_F(MainFrameTest, HelpWithoutFileSaysSo) {
  start();
  frame().router().execute(57670);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].caption, "INFORMATION");
  EXPECT_EQ(report.requests()[0].text.rfind("Help Datei nicht gefunden", 0), 0u);
}

// The help page in the program's language; without a German page the German program shows the
// English one.
TEST_F(MainFrameTest, HelpPageByLanguage) {
  struct Case {
    bool english, germanPage;
    const char* shown;
  } cases[] = {{false, true, "index_de.html"}, {true, true, "index.html"}, {false, false, "index.html"}};
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir / "help");
    std::filesystem::create_directories(dir / "help");
    kvtest::writeBytes(dir / "help" / "index.html", "<html>en</html>");
    if (c.germanPage) kvtest::writeBytes(dir / "help" / "index_de.html", "<html>de</html>");
    clearProfile();
    std::filesystem::remove(dir / "kolvarENU.qm");
    if (c.english) {
      std::filesystem::copy_file(KOLVAR_TEST_QM, dir / "kolvarENU.qm");
      kv::Profile::user().writeInt("", "LanguageId", 1033);
    }
    app.reset();
    start();
    EXPECT_EQ(std::filesystem::path(app->m_helpFile.toStdString()).filename(), c.shown) << c.english << c.germanPage;
    if (c.english) app->Language().switchUiLanguage(3079);
  }
}

TEST_F(MainFrameTest, ResetAsksAndClosesOnYes) {
  start();
  report.queueAnswer(kv::MsgAnswer::No);
  frame().router().execute(35857);
  EXPECT_FALSE(app->ResetRequested());
  EXPECT_EQ(report.requests()[0].defaultAnswer, kv::MsgAnswer::No);
  report.queueAnswer(kv::MsgAnswer::Yes);
  frame().router().execute(35857);
  EXPECT_TRUE(app->ResetRequested());
  EXPECT_FALSE(frame().isVisible());
}

TEST(Splash, OneWindowAndAKeyHidesIt) {
  CSplashWnd1::SetEnabled(true);
  QWidget parent;
  CSplashWnd1::ShowOnce(&parent);
  CSplashWnd1* first = CSplashWnd1::Current();
  ASSERT_NE(first, nullptr);
  CSplashWnd1::ShowOnce(&parent);
  EXPECT_EQ(CSplashWnd1::Current(), first);
  // The key press still reaches its window.
  struct KeyCounter : QWidget {
    int keys = 0;
    void keyPressEvent(QKeyEvent*) override { ++keys; }
  } target;
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &key);
  QCoreApplication::processEvents();
  EXPECT_EQ(target.keys, 1);
  EXPECT_EQ(CSplashWnd1::Current(), nullptr);
  CSplashWnd1::SetEnabled(false);
  CSplashWnd1::ShowOnce(&parent);
  EXPECT_EQ(CSplashWnd1::Current(), nullptr);
}

TEST(Splash, AKeyQueuedForAGoneWindowLeavesTheNextOneShown) {
  CSplashWnd1::SetEnabled(true);
  QWidget parent;
  CSplashWnd1::ShowOnce(&parent);
  ASSERT_NE(CSplashWnd1::Current(), nullptr);
  QWidget target;
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &key);  // queues the hide of the first window
  CSplashWnd1::Hide();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CSplashWnd1::ShowOnce(&parent);
  CSplashWnd1* second = CSplashWnd1::Current();
  ASSERT_NE(second, nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(CSplashWnd1::Current(), second);
  CSplashWnd1::Hide();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CSplashWnd1::SetEnabled(false);
}

}  // namespace

namespace {

TEST_F(MainFrameTest, TextDocumentsBringTheirOwnMenu) {
  start();
  auto titles = [this] {
    QStringList t;
    for (QAction* a : frame().menuBar()->actions()) t << a->text();
    return t;
  };
  const QStringList own = titles();
  EXPECT_EQ(own.front(), "&Datei");
  kvgui::Document* d = openText("m.STC");
  ASSERT_NE(d, nullptr);
  QMenu* file = frame().menuBar()->actions().front()->menu();
  ASSERT_NE(file, nullptr);
  QStringList entries;
  for (QAction* a : file->actions())
    if (!a->isSeparator()) entries << a->text();
  EXPECT_TRUE(entries.contains("&Sch&liessen"));
  EXPECT_TRUE(entries.contains("Speichern &unter..."));
  // The window's development popup is its own while no document is open.
  EXPECT_TRUE(own.contains("Entwicklung"));
  QStringList withText = own;
  withText.removeAll("Entwicklung");
  EXPECT_EQ(titles(), withText);
  // Its close command closes the document; the window's own menu comes back.
  frame().router().execute(32770);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_EQ(openWindows(), 0);
  EXPECT_EQ(frame().menuBar()->actions().front()->menu(), frame().framePopups().front());
}

}  // namespace

TEST_F(ShellTest, PicturesOpenWithTheirToolbarAndTheTintPane) {
  // No scanner: the test leaves the computer's SANE backends alone.
  struct NoScanner : CScannerSource {
    bool IsAvailable() override { return false; }
    bool SelectSource(QWidget*) override { return false; }
    std::optional<QImage> Acquire(QWidget*, QString&) override { return std::nullopt; }
  };
  SetScanner(std::make_unique<NoScanner>());
  start();
  QImage img(64, 48, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  const QString path = QString::fromStdString((dir / "BILD.JPG").string());
  ASSERT_TRUE(img.save(path, "JPEG"));
  kvgui::Document* doc = app->OpenDocumentFile(path);
  ASSERT_NE(doc, nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(frame().VisibleToolbar(), 16);
  QToolBar* tb = frame().Toolbar(16);
  ASSERT_NE(tb, nullptr);
  EXPECT_GE(tb->actions().size(), 10) << "save, preview, print, properties, turns, mirrors, zoom";
  QWidget* pane = frame().findChild<QWidget*>("SliderBar");
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->isVisible());
  EXPECT_EQ(frame().dockWidgetArea(qobject_cast<QDockWidget*>(pane->parentWidget())),
            Qt::LeftDockWidgetArea);
  EXPECT_EQ(frame().StatusPane(33333)->text(), "64 × 48");
  EXPECT_EQ(frame().StatusPane(33334)->text(), "100%");
  EXPECT_FALSE(frame().router().state(57600).enabled);
  SetScanner(nullptr);
}
