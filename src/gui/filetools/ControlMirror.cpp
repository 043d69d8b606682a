/*
 * Copies state between a map of widgets and a controls record, in either direction, keyed by
 * control id. The widget's runtime type picks what is copied; a type that no cast covers gets only
 * its enabled and visible state. ShowControls can set off change signals such as textChanged, so a
 * dialog that takes the controls back in such a handler has to guard against its own showing.
 */
#include "gui/filetools/ControlMirror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace kvgui {

void ShowControls(const std::map<int, QWidget*>& widgets, const CDialogControls& c) {
  for (const auto& [id, w] : widgets) {
    w->setEnabled(c.IsEnabled(id));
    // A widget without a visibility entry in the record keeps the visibility it has.
    if (c.visible.count(id)) w->setVisible(c.IsVisible(id));
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      const QString t = QString::fromStdString(c.Text(id));
      // Setting an equal text would still send the cursor to the end of the field.
      if (e->text() != t) e->setText(t);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      l->setText(QString::fromStdString(c.Text(id)));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
      b->setChecked(c.IsChecked(id));
    } else if (auto* box = qobject_cast<QComboBox*>(w); box && box->isEditable()) {
      // A text that is one of the items selects it, so the list opens there.
      const QString t = QString::fromStdString(c.Text(id));
      const int item = box->findText(t);
      if (item >= 0 && box->currentIndex() != item) box->setCurrentIndex(item);
      if (box->currentText() != t) box->setEditText(t);
    }
  }
}

void TakeControls(const std::map<int, QWidget*>& widgets, CDialogControls& c) {
  for (const auto& [id, w] : widgets) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) c.text[id] = e->text().toStdString();
    else if (auto* b = qobject_cast<QCheckBox*>(w)) c.checked[id] = b->isChecked();
    else if (auto* box = qobject_cast<QComboBox*>(w); box && box->isEditable())
      c.text[id] = box->currentText().toStdString();
  }
}

}  // namespace kvgui
