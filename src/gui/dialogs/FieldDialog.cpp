/*
 * Runs a form from a list of bindings, each an edit with one function that supplies its text and
 * one that takes it back. Opening the dialog walks the list to fill the fields, and OK walks it
 * again to read them.
 */
#include "gui/dialogs/FieldDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/general/Globals.h"
#include "platform/UserReport.h"

void ShowFieldMessage(const std::string& message) {
  kv::userReport().show(message, GetProgramTitle(), kv::MsgIcon::Warning);
}

CFieldDialog::CFieldDialog(int resourceId, const QString& caption, QWidget* parent)
    : kvgui::DialogBase(resourceId, parent) {
  setWindowTitle(caption);
  m_form = new QFormLayout;
  body()->addLayout(m_form);
}

QLineEdit* CFieldDialog::AddEdit(int id, const QString& label) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QString::number(id));
  if (label.isEmpty())
    m_form->addRow(edit);
  else
    m_form->addRow(new QLabel(label, this), edit);
  return edit;
}

void CFieldDialog::Bind(QLineEdit* edit, std::function<QString()> show,
                        std::function<std::string(const std::string&)> take) {
  // The order of the Bind calls is the order of checking. Whatever the functions capture must live
  // as long as the dialog uses them.
  m_bindings.push_back({edit, std::move(show), std::move(take)});
}

bool CFieldDialog::onInitDialog() {
  for (const Binding& b : m_bindings) b.edit->setText(b.show());
  return true;
}

bool CFieldDialog::onOK() {
  for (const Binding& b : m_bindings) {
    // Fields are taken one by one: if the third of four refuses, the first two have already been
    // taken and the fourth is not read.
    const std::string message = b.take(b.edit->text().toStdString());
    if (!message.empty()) {
      ShowFieldMessage(message);
      b.edit->setFocus();
      b.edit->selectAll();
      return false;
    }
  }
  return true;
}
