/*
 * Two frames around the same S-N curve page, one an MDI window and one a dialog. Both fill the
 * page from the document in onInitDialog, take their size from it and have it store its values on
 * OK.
 */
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
  // Emitted after StoreValues, so that receivers find the new values in the document.
  emit valuesConfirmed();
  return true;
}

CSchadInfo::CSchadInfo(CKolvarDoc& doc, QWidget* parent) : kvgui::DialogBase(1595, parent), m_doc(doc) {
  setWindowTitle(QString::fromStdString(kv::LoadString(4252)));
  m_page = new CClassSN;
  body()->addWidget(m_page, 1);
  buttons()->button(QDialogButtonBox::Cancel)->setText(tr("Abbrechen"));
}

QPushButton* CSchadInfo::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

// The data file gives the rows their channel names; a file that cannot be read leaves only
// Cancel.
bool CSchadInfo::onInitDialog() {
  m_page->InitFromDocument(m_doc);
  // Asked after InitFromDocument, because reading the file decides whether the page is enabled.
  okButton()->setEnabled(m_page->isEnabled());
  resize(m_page->sizeHint().width() + 100, m_page->sizeHint().height() + 40);
  return true;
}

bool CSchadInfo::onOK() {
  m_page->StoreValues();
  return true;
}
