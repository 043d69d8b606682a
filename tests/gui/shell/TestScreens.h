#pragma once
// Pictures of windows for a person to look at: saved under the build tree's test-screens/.
#include <QDir>
#include <QString>
#include <QWidget>

namespace kvtest {

// The path of a picture named `name` (without ".png"); the folder is made when missing.
inline QString ScreenPath(const QString& name) {
  QDir().mkpath(KOLVAR_TEST_SCREENS);
  return QString(KOLVAR_TEST_SCREENS) + "/" + name + ".png";
}

inline void SaveScreen(QWidget* w, const QString& name) { w->grab().save(ScreenPath(name)); }

}  // namespace kvtest
