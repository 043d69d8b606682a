#pragma once
// Dialog 200 "Information zur Textdatei": the column information of a text or Excel
// conversion. The table is a CGridDlg over placeholder 1162; the rules are CTextInfo's.
#include <map>

#include "core/filetools/TextInfo.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kv {
class UserReport;
}

class CTextInfoDialog : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CTextInfoDialog(CTextInfo& info, QWidget* parent = nullptr);

  kv::UserReport* report = nullptr;  // the process-wide report unless set
  QWidget* Control(int id) const;
  kvgui::CGridDlg& Table() { return m_table; }
  bool onInitDialog() override;

 protected:
  bool onOK() override;

 private:
  CTextInfo& m_info;
  CTextInfoControls m_controls;
  std::map<int, QWidget*> m_widgets;
  QWidget* m_placeholder = nullptr;
  kvgui::CGridDlg m_table;
};

// The column information step of the text conversion and the Excel import: shows the dialog
// over `info`; true after OK.
bool AskTextColumns(CTextInfo& info, QWidget* parent);
