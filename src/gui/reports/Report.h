#pragma once
// CReport "Einstellungen der Report-Datei und Ausdruck": whether the analyses write a report
// file and which warnings it holds (the document's report option word, see CReportOptions),
// and whether plots print in colour ("Settings"/"bFarbe"). The word changes only on OK.
//
//   CReport dlg(&doc.m_reportFlags, this);
//   dlg.doModal();
#include <cstdint>

#include "gui/framework/DialogBase.h"

class QCheckBox;

namespace kvgui {

class CReport : public DialogBase {
  Q_OBJECT
 public:
  explicit CReport(std::int32_t* optionWord, QWidget* parent = nullptr);
  QCheckBox* box(int id) const;

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void enableWarnings();
  std::int32_t* m_word;
  QCheckBox *m_create, *m_cycles, *m_readWarnings, *m_overflow, *m_colour;
};

}  // namespace kvgui
