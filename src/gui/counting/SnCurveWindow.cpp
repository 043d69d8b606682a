#include "gui/counting/SnCurveWindow.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/StringTable.h"

CClassSNWindow::CClassSNWindow(CKolvarDoc& doc, QWidget* parent)
    : CMDIDialog(1600, parent), m_doc(doc) {
  setWindowTitle(QString::fromStdString(kv::LoadString(4252)));
  m_page = new CClassSN;
  body()->addWidget(m_page, 1);
  buttons()->button(QDialogButtonBox::Cancel)->setText(tr("Abbrechen"));
}

QPushButton* CClassSNWindow::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CClassSNWindow::onInitDialog() {
  m_page->InitFromDocument(m_doc);
  // The page's own size plus room for the frame's buttons.
  resize(m_page->sizeHint().width() + 100, m_page->sizeHint().height() + 40);
  return true;
}

bool CClassSNWindow::onOK() {
  m_page->StoreValues();
  return true;
}
