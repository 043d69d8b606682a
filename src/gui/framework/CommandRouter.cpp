#include "gui/framework/CommandRouter.h"

#include <QMenu>
#include <QRegularExpression>
#include <QStringList>

#include "gui/framework/StallWatch.h"

namespace kvgui {

void CommandTarget::onCommand(int id, std::function<void()> fn) {
  m_handlers.push_back({id, id, [fn = std::move(fn)](int) { fn(); }});
}

void CommandTarget::onCommandRange(int first, int last, Handler fn) {
  m_handlers.push_back({first, last, std::move(fn)});
}

void CommandTarget::onUpdate(int id, std::function<void(CommandState&)> fn) {
  m_updates.push_back({id, id, [fn = std::move(fn)](int, CommandState& s) { fn(s); }});
}

void CommandTarget::onUpdateRange(int first, int last, UpdateHandler fn) {
  m_updates.push_back({first, last, std::move(fn)});
}

bool CommandTarget::hasHandler(int id) const {
  for (const Range& r : m_handlers)
    if (id >= r.first && id <= r.last) return true;
  return false;
}

bool CommandTarget::hasUpdateHandler(int id) const {
  for (const UpdateRange& r : m_updates)
    if (id >= r.first && id <= r.last) return true;
  return false;
}

bool CommandTarget::dispatch(int id) {
  for (Range& r : m_handlers)
    if (id >= r.first && id <= r.last) {
      // A copy: the handler may close the window that owns this target.
      Handler fn = r.fn;
      fn(id);
      return true;
    }
  return false;
}

bool CommandTarget::dispatchUpdate(int id, CommandState& state) {
  for (UpdateRange& r : m_updates)
    if (id >= r.first && id <= r.last) {
      r.fn(id, state);
      return true;
    }
  return false;
}

CommandRouter::CommandRouter(QObject* parent) : QObject(parent) {}

std::vector<CommandTarget*> CommandRouter::chain() const {
  std::vector<CommandTarget*> out;
  if (m_chain)
    for (CommandTarget* t : m_chain())
      if (t) out.push_back(t);
  return out;
}

QAction* CommandRouter::action(int id) {
  auto it = m_actions.find(id);
  if (it != m_actions.end()) return it->second;
  auto* a = new QAction(this);
  a->setData(id);
  connect(a, &QAction::triggered, this, [this, id] { execute(id); });
  m_actions.emplace(id, a);
  return a;
}

QAction* CommandRouter::addCommand(int id, const QString& text, const QKeySequence& key) {
  QAction* a = action(id);
  a->setText(text);
  if (!key.isEmpty()) a->setShortcut(key);
  return a;
}

QKeySequence MenuTextKey(const QString& keyText) {
  QString t = keyText.trimmed();
  if (t.isEmpty()) return {};
  static const std::pair<const char*, const char*> kGerman[] = {
      {"Strg", "Ctrl"}, {"Umschalt", "Shift"}, {"Umsch", "Shift"}, {"Entf", "Del"}, {"Einfg", "Ins"}};
  for (auto [de, en] : kGerman) t.replace(QString::fromLatin1(de), QString::fromLatin1(en), Qt::CaseInsensitive);
  // "Ctrl-D" joins its parts with a hyphen; a hyphen alone is the minus key.
  QStringList parts = t.split(QRegularExpression(QStringLiteral("(?<=[A-Za-z])[-+](?=.)")));
  for (QString& p : parts) p = p.trimmed();
  const QKeySequence key(parts.join('+'), QKeySequence::PortableText);
  if (key.count() != 1 || key[0].key() == Qt::Key_unknown) return {};
  return key;
}

QAction* CommandRouter::addEntry(int id, const QString& given, const QKeySequence& givenKey,
                                 QObject* parent) {
  QString text = given;
  QKeySequence key = givenKey;
  const qsizetype tab = text.indexOf('\t');
  if (tab >= 0) {
    const QString label = text.mid(tab + 1);
    const QKeySequence named = MenuTextKey(label);
    if (key.isEmpty()) {
      key = named;
    } else if (!named.isEmpty() && named != key) {
      QString shown = key.toString(QKeySequence::PortableText);
      if (label.contains(QStringLiteral("Strg"))) shown.replace(QStringLiteral("Ctrl+"), QStringLiteral("Strg-"));
      text = text.left(tab + 1) + shown;
    }
  }
  QAction* command = action(id);
  if (command->text().isEmpty()) command->setText(text);
  auto* a = new QAction(text, parent);
  a->setData(id);
  if (!key.isEmpty()) a->setShortcut(key);
  connect(a, &QAction::triggered, this, [this, id] { execute(id); });
  m_entries.emplace(id, a);
  return a;
}

bool CommandRouter::execute(int id) {
  // A watch over the GUI thread (the tests') is told which command holds it.
  StallWatch::Holding holding(StallWatch::active() ? commandName(id) : std::string());
  for (CommandTarget* t : chain())
    if (t->dispatch(id)) {
      emit executed(id);
      return true;
    }
  return false;
}

std::string CommandRouter::commandName(int id) const {
  QString text;
  if (auto it = m_actions.find(id); it != m_actions.end()) text = it->second->text();
  text = text.section('\t', 0, 0).remove('&').trimmed();
  return (text.isEmpty() ? QStringLiteral("command %1").arg(id) : QStringLiteral("%1 (%2)").arg(text).arg(id))
      .toStdString();
}

CommandState CommandRouter::state(int id) const {
  CommandState s;
  const auto targets = chain();
  for (CommandTarget* t : targets)
    if (t->dispatchUpdate(id, s)) return s;
  s.enabled = false;
  for (CommandTarget* t : targets)
    if (t->hasHandler(id)) {
      s.enabled = true;
      break;
    }
  return s;
}

void CommandRouter::apply(int id, QAction* a) const {
  const CommandState s = state(id);
  a->setEnabled(s.enabled);
  if (s.checkable || a->isCheckable()) {
    a->setCheckable(true);
    a->setChecked(s.checked);
  }
  if (!s.text.isEmpty()) a->setText(s.text);
}

void CommandRouter::updateMenu(QMenu* menu) {
  for (QAction* a : menu->actions()) {
    bool ok = false;
    const int id = a->data().toInt(&ok);
    if (ok && m_actions.count(id)) apply(id, a);
  }
}

void CommandRouter::updateAll() {
  for (auto& [id, a] : m_actions) apply(id, a);
  // Entries keep a disabled command's shortcut from running it.
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (!it->second) {
      it = m_entries.erase(it);
      continue;
    }
    apply(it->first, it->second);
    ++it;
  }
}

void CommandRouter::watchMenu(QMenu* menu) {
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenu(menu); });
}

}  // namespace kvgui
