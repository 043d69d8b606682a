/*
 * Builds a small dialog whose result is a fixed list of three orders, put into the settings on OK.
 */
#include "gui/frequency/OrderSpectraDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace kvgui {

COrdercut::COrdercut(QWidget* parent) : DialogBase(348, parent) {
  setWindowTitle("OrderCut");
  m_settings = OrderSpectraSettings();
  // Drops whatever orders the defaults bring, so settings() has an empty list until onOK has run.
  m_settings.orders.clear();
  auto* form = new QFormLayout;
  m_speed = new QComboBox(this);
  form->addRow("Drehzahlkanal [Upm]", m_speed);
  form->addRow(new QLabel("Definition der Ordnungen", this));
  body()->addLayout(form);
  buttons()->button(QDialogButtonBox::Cancel)->setText("Abbruch");
  setMinimumWidth(300);
}

bool COrdercut::onOK() {
  m_settings.orders = {1.0, 1.5, 2.0};
  return true;
}

}  // namespace kvgui
