// Commands go to the first target of the chain that handles them; states come from the first
// update handler, and a command nobody handles is disabled.
#include <gtest/gtest.h>

#include <QMenu>

#include "gui/framework/CommandRouter.h"

namespace {

using kvgui::CommandRouter;
using kvgui::CommandState;
using kvgui::CommandTarget;

struct Chain {
  CommandTarget view, doc, frame, app;
  std::vector<std::string> log;
  CommandRouter router;
  Chain() {
    router.setChain([this] { return std::vector<CommandTarget*>{&view, &doc, &frame, &app}; });
  }
};

TEST(CommandRouter, FirstHandlerInTheChainRuns) {
  Chain c;
  c.doc.onCommand(100, [&] { c.log.push_back("doc"); });
  c.app.onCommand(100, [&] { c.log.push_back("app"); });
  c.frame.onCommand(200, [&] { c.log.push_back("frame"); });
  c.view.onCommandRange(0x6F00, 0x6FFF, [&](int id) { c.log.push_back(std::to_string(id)); });
  EXPECT_TRUE(c.router.execute(100));
  EXPECT_TRUE(c.router.execute(200));
  EXPECT_TRUE(c.router.execute(0x6F02));
  EXPECT_FALSE(c.router.execute(300));
  EXPECT_EQ(c.log, (std::vector<std::string>{"doc", "frame", std::to_string(0x6F02)}));
}

TEST(CommandRouter, StatesFromUpdateHandlers) {
  Chain c;
  c.app.onCommand(1, [] {});
  bool flag = true;
  c.frame.onCommand(2, [] {});
  c.frame.onUpdate(2, [&](CommandState& s) {
    s.checkable = true;
    s.checked = flag;
  });
  c.view.onUpdate(3, [](CommandState& s) { s.enabled = false; });
  c.app.onCommand(3, [] {});

  EXPECT_TRUE(c.router.state(1).enabled);   // handled, no update handler
  EXPECT_FALSE(c.router.state(9).enabled);  // nobody handles it
  EXPECT_TRUE(c.router.state(2).checked);
  EXPECT_FALSE(c.router.state(3).enabled);  // the view's update wins over the app's handler

  // The states reach the actions when their menu opens.
  QMenu menu;
  c.router.watchMenu(&menu);
  menu.addAction(c.router.addCommand(2, "Funktionsleiste"));
  menu.addAction(c.router.addCommand(9, "Nichts"));
  flag = false;
  emit menu.aboutToShow();
  EXPECT_TRUE(c.router.action(2)->isCheckable());
  EXPECT_FALSE(c.router.action(2)->isChecked());
  EXPECT_FALSE(c.router.action(9)->isEnabled());
  flag = true;
  c.router.updateAll();
  EXPECT_TRUE(c.router.action(2)->isChecked());
}

TEST(CommandRouter, TriggeringAnActionExecutesTheCommand) {
  Chain c;
  int runs = 0;
  c.doc.onCommand(57602, [&] { ++runs; });
  c.router.addCommand(57602, "Schliessen")->trigger();
  EXPECT_EQ(runs, 1);
}

}  // namespace

namespace {

// The key a menu text names is the entry's shortcut, in German or English key names; a key the
// caller gives wins and the text shows it; a text naming no key keeps its tab part.
TEST(CommandRouter, MenuTextKeysBecomeShortcuts) {
  struct Case {
    const char* text;
    QKeySequence given;
    QKeySequence shortcut;
    const char* shown;
  };
  const Case cases[] = {
      {"&Drucken\tStrg-D", {}, QKeySequence(Qt::CTRL | Qt::Key_D), "&Drucken\tStrg-D"},
      {"&Print\tCtrl+D", {}, QKeySequence(Qt::CTRL | Qt::Key_D), "&Print\tCtrl+D"},
      {"&Schliessen\tStrg-F4", {}, QKeySequence(Qt::CTRL | Qt::Key_F4), "&Schliessen\tStrg-F4"},
      {"&Kopieren \tStrg+C", {}, QKeySequence(Qt::CTRL | Qt::Key_C), "&Kopieren \tStrg+C"},
      {"Löschen\tEntf", {}, QKeySequence(Qt::Key_Delete), "Löschen\tEntf"},
      {"Hilfe\tF1", {}, QKeySequence(Qt::Key_F1), "Hilfe\tF1"},
      {"Kanal-Vergleich\tStrg-C", QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_W),
       "Kanal-Vergleich\tStrg-W"},
      {"Channel comparison\tCtrl+C", QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_W),
       "Channel comparison\tCtrl+W"},
      {"Ohne Taste", {}, {}, "Ohne Taste"},
      {"Bereich\t1 - 5", {}, {}, "Bereich\t1 - 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CommandRouter router;
    QMenu menu;
    QAction* a = router.addEntry(1, QString::fromUtf8(c.text), c.given, &menu);
    EXPECT_EQ(a->shortcut(), c.shortcut) << a->shortcut().toString().toStdString();
    EXPECT_EQ(a->text().toStdString(), c.shown);
  }
}

}  // namespace
