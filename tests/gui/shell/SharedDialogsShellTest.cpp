// The frame's commands that open the shared dialogs: options, the RPC switch, HTML help.
#include <QCheckBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>

#include <cstdlib>
#include <fstream>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "core/general/ProgramRegistry.h"
#include "gui/tools/HelpViewer.h"
#include "gui/tools/OptionsSheet.h"
#include "gui/tools/ParameterDialogs.h"

namespace {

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
  CExtPropertySheet* first = nullptr;
  WhenModal<CExtPropertySheet>([&](CExtPropertySheet* s) {
    first = s;
    EXPECT_EQ(s->Tabs()->count(), 4);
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
    d->findChild<QCheckBox*>("504")->click();
    static_cast<QDialog*>(d)->accept();
  });
  frame().router().execute(32948);
  EXPECT_EQ(kv::Profile::user().getString("Settings", "Keep_Params"), "YES");
}

TEST_F(ShellTest, HtmlHelpFromTheMachineWideValueOpensTheViewer) {
  // The machine-wide file names the help page.
  std::filesystem::create_directories(dir / "xdg" / "KOLVAR-Lab");
  std::ofstream(dir / "index.htm") << "<html><body><h1>KOLVAR-Lab Hilfe</h1></body></html>";
  kv::Profile(dir / "xdg" / "KOLVAR-Lab" / "system.ini")
      .writeString("KOLVAR-Lab", "HelpFile", (dir / "index.htm").string());
  const char* oldDirs = std::getenv("XDG_CONFIG_DIRS");
  const std::string saved = oldDirs ? oldDirs : "";
  const char* oldHelp = std::getenv("KOLVAR_HELPFILE");
  const std::string savedHelp = oldHelp ? oldHelp : "";
  unsetenv("KOLVAR_HELPFILE");
  setenv("XDG_CONFIG_DIRS", (dir / "xdg").c_str(), 1);
  start();
  frame().router().execute(57670);
  QCoreApplication::processEvents();
  auto viewers = frame().findChildren<CBrowser_ControlDlg*>();
  ASSERT_EQ(viewers.size(), 1);
  EXPECT_TRUE(viewers.front()->Browser()->toPlainText().contains("KOLVAR-Lab Hilfe"));
  kvtest::SaveScreen(viewers.front(), "help-viewer-from-frame");
  viewers.front()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame().findChildren<CBrowser_ControlDlg*>().isEmpty());
  if (oldDirs) setenv("XDG_CONFIG_DIRS", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_DIRS");
  if (oldHelp) setenv("KOLVAR_HELPFILE", savedHelp.c_str(), 1);
}

}  // namespace
