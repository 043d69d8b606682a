#pragma once
// Commands by number, as menus, toolbars and accelerators deliver them.
//
// A CommandTarget holds handlers for single commands and command ranges, and update handlers
// that decide whether a command is enabled or checked. The router walks the chain of targets
// (active view, its document, the main window, the application): the first target with a
// handler runs the command, the first with an update handler decides its state; a command that
// no target handles is disabled. States are evaluated when a menu opens and when the active
// window changes.
#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QMenu;

namespace kvgui {

struct CommandState {
  bool enabled = true;
  bool checked = false;
  bool checkable = false;  // set by an update handler that shows a check or radio mark
  QString text;            // replaces the menu text when not empty
};

class CommandTarget {
 public:
  using Handler = std::function<void(int id)>;
  using UpdateHandler = std::function<void(int id, CommandState& state)>;
  virtual ~CommandTarget() = default;

  void onCommand(int id, std::function<void()> fn);
  void onCommandRange(int first, int last, Handler fn);
  void onUpdate(int id, std::function<void(CommandState&)> fn);
  void onUpdateRange(int first, int last, UpdateHandler fn);

  bool hasHandler(int id) const;
  bool hasUpdateHandler(int id) const;
  // Runs the handler; false when this target has none.
  bool dispatch(int id);
  bool dispatchUpdate(int id, CommandState& state);

 private:
  struct Range {
    int first, last;
    Handler fn;
  };
  struct UpdateRange {
    int first, last;
    UpdateHandler fn;
  };
  std::vector<Range> m_handlers;
  std::vector<UpdateRange> m_updates;
};

// The key a menu text names after its tab: German ("Strg-O", "Umschalt+F5", "Entf") or English
// key names; empty when the text names no single key.
QKeySequence MenuTextKey(const QString& keyText);

class CommandRouter : public QObject {
  Q_OBJECT
 public:
  using Chain = std::function<std::vector<CommandTarget*>()>;
  explicit CommandRouter(QObject* parent = nullptr);

  void setChain(Chain chain) { m_chain = std::move(chain); }
  std::vector<CommandTarget*> chain() const;

  // The action of a command, made on first use; triggering it executes the command. Toolbars
  // show it; it carries no shortcut (menu entries do).
  QAction* action(int id);
  QAction* addCommand(int id, const QString& text, const QKeySequence& key = {});
  bool hasAction(int id) const { return m_actions.count(id) != 0; }
  // A menu entry of a command with a text of its own: one command may stand in several menus
  // under different texts. The entry follows the command's state like its action and runs the
  // command when triggered; `parent` owns it. The command's action takes the text when it has
  // none yet.
  // A key the text names after its tab ("Strg-D", "Ctrl+D") becomes the entry's shortcut when
  // `key` is empty; a given key that differs replaces the named one in the text, so that the
  // menu shows the key that works.
  QAction* addEntry(int id, const QString& text, const QKeySequence& key, QObject* parent);

  // Runs the command on the first target that handles it; false when none does.
  bool execute(int id);
  // What the command looks like now.
  CommandState state(int id) const;
  // The command as its menu names it, with its number: "Kopieren... (33338)".
  std::string commandName(int id) const;
  // Applies the states to the actions of a menu, or to every action.
  void updateMenu(QMenu* menu);
  void updateAll();
  // Updates the menu's actions each time it opens.
  void watchMenu(QMenu* menu);

 signals:
  void executed(int id);

 private:
  void apply(int id, QAction* a) const;
  Chain m_chain;
  std::map<int, QAction*> m_actions;
  std::multimap<int, QPointer<QAction>> m_entries;
};

}  // namespace kvgui
