#include "gui/framework/DialogBase.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvgui {

DialogBase::DialogBase(int resourceId, QWidget* parent)
    : QDialog(parent), m_resourceId(resourceId) {
  auto* outer = new QVBoxLayout(this);
  m_body = new QVBoxLayout;
  outer->addLayout(m_body);
  m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_buttons->button(QDialogButtonBox::Cancel)
      ->setText(QCoreApplication::translate("kolvar", "Abbrechen"));
  outer->addWidget(m_buttons);
  connect(m_buttons, &QDialogButtonBox::accepted, this, &DialogBase::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &DialogBase::reject);
}

int DialogBase::doModal() {
  if (!onInitDialog()) return QDialog::Rejected;
  return exec();
}

void DialogBase::accept() {
  if (onOK()) QDialog::accept();
}

void DialogBase::reject() {
  onCancel();
  QDialog::reject();
}

}  // namespace kvgui
