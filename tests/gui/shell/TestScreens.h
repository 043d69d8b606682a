#pragma once
// Pictures of windows for a person to look at: saved under the build tree's test-screens/.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace kvtest {

// The path of a picture named `name` (without ".png"); the folder is made when missing.
inline QString ScreenPath(const QString& name) {
  QDir().mkpath(KOLVAR_TEST_SCREENS);
  return QString(KOLVAR_TEST_SCREENS) + "/" + name + ".png";
}

inline void SaveScreen(QWidget* w, const QString& name) { w->grab().save(ScreenPath(name)); }

// A picture for the help, which shows the files where a user has them: every label and field of
// the window that names `folder` (the test's) names `shown` instead while the picture is taken.
// `more` renames in the window's other texts (a painted summary) and returns their undoing.
inline void SaveScreenShowingFolder(QWidget* w, const QString& name, const QString& folder, const QString& shown,
                                    const std::function<std::function<void()>(QWidget&)>& more = {}) {
  std::vector<std::pair<QPointer<QLabel>, QString>> labels;
  std::vector<std::pair<QPointer<QLineEdit>, QString>> fields;
  // The fields first: a window may show a field's file again in a label as it changes.
  for (QLineEdit* e : w->findChildren<QLineEdit*>())
    if (e->text().contains(folder)) {
      fields.emplace_back(e, e->text());
      const QSignalBlocker quiet(e);
      e->setText(QString(e->text()).replace(folder, shown));
    }
  for (QLabel* l : w->findChildren<QLabel*>())
    if (l->text().contains(folder)) {
      labels.emplace_back(l, l->text());
      l->setText(QString(l->text()).replace(folder, shown));
    }
  const QString title = w->windowTitle();
  w->setWindowTitle(QString(title).replace(folder, shown));
  const std::function<void()> undo = more ? more(*w) : std::function<void()>();
  w->grab().save(ScreenPath(name));
  if (undo) undo();
  w->setWindowTitle(title);
  for (auto& [l, text] : labels)
    if (l) l->setText(text);
  for (auto& [e, text] : fields)
    if (e) {
      const QSignalBlocker quiet(e);
      e->setText(text);
    }
}

}  // namespace kvtest
