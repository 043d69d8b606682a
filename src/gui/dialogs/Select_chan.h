#pragma once
// CSelect_chan "Kanalauswahl": marks each channel of a list as used ("Ja") or not ("Nein").
//
//   std::vector<short> marks(names.size(), 0);
//   CSelect_chan dlg(choices, names, marks, this);
//   if (dlg.doModal() == QDialog::Accepted) marks = dlg.Marks();   // 1 used, 0 not, -1 none
#include <string>
#include <vector>

#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kvgui {

class CSelect_chan : public DialogBase {
  Q_OBJECT
 public:
  CSelect_chan(const std::vector<std::string>& choices, const std::vector<std::string>& channelNames,
               const std::vector<short>& marks, QWidget* parent = nullptr);
  const std::vector<short>& Marks() const { return m_marks; }
  CGridDlg& table() { return m_table; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  std::vector<std::string> m_choices;  // kept for the caller; the dialog offers Ja/Nein
  std::vector<std::string> m_names;
  std::vector<short> m_marks;
  QWidget* m_placeholder;
  CGridDlg m_table;
};

}  // namespace kvgui
