// What a person does to a dialog's controls, for the window tests: type into a field, click a
// button, press a button of the dialog's button box. One copy, so the test programs can batch
// their files without clashing helpers.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPoint>
#include <QString>
#include <QTest>

namespace kvtest::ui {

// Replaces the field's text as typed keys (the field's validator and signals see each one).
inline void typeInto(QLineEdit* e, const QString& text) {
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  QTest::keyClicks(e, text);
}

// Near the top left corner, inside any button's face.
inline void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, 4)); }

inline void press(QDialog& d, QDialogButtonBox::StandardButton which) {
  QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

}  // namespace kvtest::ui
