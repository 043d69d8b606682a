// The frame's commands that open the shared dialogs: options, the RPC switch, HTML help.
#include <QRegularExpression>
#include <QTest>
#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "gui/shell/ProgramRegistry.h"
#include "gui/dialogs/HelpViewer.h"
#include "gui/dialogs/OptionsSheet.h"
#include "gui/dialogs/ParameterDialogs.h"

namespace {

// Sends the frame's commands and answers the dialogs they open. WhenModal posts a zero timer that
// hands the active modal widget, cast to the expected type, to the given function; it must be
// called before the command, since the command blocks until the dialog closes. The help tests lay
// out their files and fix the environment before start(), then look for the viewer among the
// frame's children and close it again.
template <class W>
void WhenModal(std::function<void(W*)> act) {
  QTimer::singleShot(0, [act] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    act(w);
  });
}

TEST_F(ShellTest, OptionsCommandRunsTheSameSheetEachTime) {
  start();
  // Kept outside both callbacks so that the second can compare addresses: the sheet must be the
  // same object, not just an equal one.
  CExtPropertySheet* first = nullptr;
  WhenModal<CExtPropertySheet>([&](CExtPropertySheet* s) {
    first = s;
    EXPECT_EQ(s->Tabs()->count(), 4);
    // Opened at a size where every tab title and every page fit, none clipped.
    QTabWidget* tabs = s->Tabs();
    // A tab bar that wants more width than the tab widget has would cut titles or show scroll
    // arrows.
    EXPECT_LE(tabs->tabBar()->sizeHint().width(), tabs->width());
    for (int i = 0; i < tabs->count(); ++i) {
      QWidget* page = tabs->widget(i);
      EXPECT_GE(page->width(), page->minimumSizeHint().width()) << i;
      EXPECT_GE(page->height(), page->minimumSizeHint().height()) << i;
      EXPECT_GE(page->width(), page->sizeHint().width()) << i;
      EXPECT_GE(page->height(), page->sizeHint().height()) << i;
    }
    kvtest::SaveScreen(s, "options-sheet");
    // Closing the sheet ends its event loop, which lets execute() return.
    s->reject();
  });
  frame().router().execute(32964);
  WhenModal<CExtPropertySheet>([&](CExtPropertySheet* s) {
    EXPECT_EQ(s, first);
    s->reject();
  });
  frame().router().execute(32964);
  EXPECT_NE(first, nullptr);
}

TEST_F(ShellTest, RpcSwitchCommandStoresTheSetting) {
  start();
  WhenModal<CKeepparam>([](CKeepparam* d) {
    // The check box is found by its object name, "504".
    d->findChild<QCheckBox*>("504")->click();
    // Called through QDialog, where accept() is public; being virtual, it still reaches an
    // override in the dialog.
    static_cast<QDialog*>(d)->accept();
  });
  frame().router().execute(32948);
  EXPECT_EQ(kv::Profile::user().getString("Settings", "Keep_Params"), "YES");
}

// The help's settings of the environment for one test: no KOLVAR_HELPFILE, the machine-wide
// files looked for in `configDirs`; both as they were afterwards.
class HelpEnvironment {
 public:
  // The member initialisers run before this body, so the old values are already saved when the
  // variables change.
  explicit HelpEnvironment(const std::string& configDirs) {
    unsetenv("KOLVAR_HELPFILE");
    setenv("XDG_CONFIG_DIRS", configDirs.c_str(), 1);
  }
  ~HelpEnvironment() {
    Restore("XDG_CONFIG_DIRS", m_dirs);
    Restore("KOLVAR_HELPFILE", m_help);
  }

 private:
  // An unset variable gives nullopt and an empty one an empty string. The value is copied because
  // a later setenv may invalidate the pointer from getenv.
  static std::optional<std::string> Get(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  // A variable that was unset before is removed again instead of being left empty.
  static void Restore(const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1);
    else unsetenv(name);
  }
  std::optional<std::string> m_dirs = Get("XDG_CONFIG_DIRS"), m_help = Get("KOLVAR_HELPFILE");
};

// Without any setting, F1 shows the program's own help from the folder beside the program, with
// its pictures; the build puts it there. The program speaks German here: the German index.
TEST_F(ShellTest, OwnHelpBesideTheProgramOpensWithoutASetting) {
  const std::filesystem::path built = std::filesystem::path(KOLVAR_TEST_QM).parent_path() / "help";
  ASSERT_TRUE(std::filesystem::exists(built / "index.html"));
  ASSERT_TRUE(std::filesystem::exists(built / "index_de.html"));
  // The recursive option is needed to bring subfolders along; without it just the files at the top
  // level are copied.
  std::filesystem::copy(built, dir / "help", std::filesystem::copy_options::recursive);
  // The object needs a name: an unnamed temporary would restore the environment at the end of this
  // statement, before start().
  const HelpEnvironment environment((dir / "no-such-folder").string());
  start();
  QTest::keyClick(&frame(), Qt::Key_F1);
  QCoreApplication::processEvents();
  auto viewers = frame().findChildren<CBrowser_ControlDlg*>();
  ASSERT_EQ(viewers.size(), 1);
  const QString text = viewers.front()->Browser()->toPlainText();
  EXPECT_TRUE(text.contains("Die Stapelauswertung")) << text.left(200).toStdString();
  EXPECT_TRUE(text.contains("HelpFile"));
  // Every picture the page shows is there.
  const QString html = viewers.front()->Browser()->toHtml();
  // Captures the text between the quotes of each image source, which is then taken relative to the
  // copied help folder.
  const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
  int pictures = 0;
  for (auto it = image.globalMatch(html); it.hasNext(); ++pictures)
    EXPECT_TRUE(std::filesystem::exists(dir / "help" / it.next().captured(1).toStdString()));
  // Without this count a page with no matching image would pass, because the loop would check
  // nothing.
  EXPECT_GE(pictures, 3);
  EXPECT_TRUE(report.texts().empty());
  viewers.front()->resize(900, 700);
  kvtest::SaveScreen(viewers.front(), "help-own-page");
  viewers.front()->close();
  // processEvents does not carry out deferred deletion posted at this level, so it is sent
  // explicitly and the viewer is gone before the fixture ends.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ShellTest, HtmlHelpFromTheMachineWideValueOpensTheViewer) {
  // The machine-wide file names the help page.
  std::filesystem::create_directories(dir / "xdg" / "KOLVAR-Lab");
  // The unnamed stream closes at the end of the statement, so the page is complete before it is
  // read.
  std::ofstream(dir / "index.htm") << "<html><body><h1>KOLVAR-Lab Hilfe</h1></body></html>";
  kv::Profile(dir / "xdg" / "KOLVAR-Lab" / "system.ini")
      .writeString("KOLVAR-Lab", "HelpFile", (dir / "index.htm").string());
  // The variable names the folder above KOLVAR-Lab; the settings file lies one level further down.
  const HelpEnvironment environment((dir / "xdg").string());
  start();
  frame().router().execute(57670);
  QCoreApplication::processEvents();
  auto viewers = frame().findChildren<CBrowser_ControlDlg*>();
  ASSERT_EQ(viewers.size(), 1);
  EXPECT_TRUE(viewers.front()->Browser()->toPlainText().contains("KOLVAR-Lab Hilfe"));
  kvtest::SaveScreen(viewers.front(), "help-viewer-from-frame");
  viewers.front()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The closed viewer must delete itself, not merely hide, or it would still be a child of the
  // frame.
  EXPECT_TRUE(frame().findChildren<CBrowser_ControlDlg*>().isEmpty());
}

}  // namespace
