#pragma once
// What the drive-iteration window tests share: the picture of a window under test-screens/ and
// a table cell filled as a user types it.
#include <QDir>
#include <QString>
#include <QTableWidget>
#include <QWidget>

namespace vitest {

inline void SaveScreen(QWidget* w, const QString& name) {
  QDir().mkpath(QStringLiteral(KOLVAR_TEST_SCREENS));
  w->grab().save(QStringLiteral(KOLVAR_TEST_SCREENS) + "/" + name);
}

inline void setCell(QTableWidget* t, int r, int c, const QString& text) {
  QTableWidgetItem* i = t->item(r, c);
  if (!i) t->setItem(r, c, i = new QTableWidgetItem);
  i->setText(text);
}

}  // namespace vitest
