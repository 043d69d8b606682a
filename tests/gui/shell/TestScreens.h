#pragma once
// Pictures of windows for a person to look at: saved under the build tree's test-screens/.
#include <QDir>
#include <QString>
#include <QWidget>

namespace kvtest {

inline void SaveScreen(QWidget* w, const QString& name) {
  QDir().mkpath(KOLVAR_TEST_SCREENS);
  w->grab().save(QString(KOLVAR_TEST_SCREENS) + "/" + name + ".png");
}

}  // namespace kvtest
