#pragma once
// CClassSNWindow: the S-N curve page alone, "Definition Wöhlerlinie", a modeless window in the
// main frame's MDI area opened by the views. OK stores the values into the document and
// closes; Abbrechen closes without storing.
#include "gui/counting/ClassPages.h"
#include "gui/framework/DialogBase.h"
#include "gui/dialogs/DialogBases.h"

class CClassSNWindow : public CMDIDialog {
  Q_OBJECT
 public:
  explicit CClassSNWindow(CKolvarDoc& doc, QWidget* parent = nullptr);
  bool onInitDialog() override;
  CClassSN& page() { return *m_page; }
  QPushButton* okButton() const;

 signals:
  // OK has stored the page's values into the document.
  void valuesConfirmed();

 protected:
  bool onOK() override;

 private:
  CKolvarDoc& m_doc;
  CClassSN* m_page;
};

// CSchadInfo: the same page as a modal dialog of its own (dialog 1595, "Definition
// Wöhlerlinie"); no command opens it. OK writes the table back into the document's S-N records.
class CSchadInfo : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CSchadInfo(CKolvarDoc& doc, QWidget* parent = nullptr);
  bool onInitDialog() override;
  CClassSN& page() { return *m_page; }
  QPushButton* okButton() const;

 protected:
  bool onOK() override;

 private:
  CKolvarDoc& m_doc;
  CClassSN* m_page;
};
