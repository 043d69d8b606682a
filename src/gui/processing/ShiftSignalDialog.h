#pragma once
// The time-shift dialog: a table of the channels with a shift in samples each. OK takes the
// shifts into the CShiftSignal record and lets it refuse shifts the files' ranges cannot hold.
#include "core/processing/ShiftSignal.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kvgui {

class CShiftSignalDialog : public DialogBase {
  Q_OBJECT
 public:
  explicit CShiftSignalDialog(CShiftSignal& command, QWidget* parent = nullptr);
  CGridDlg& table() { return m_table; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  CShiftSignal& m_cmd;
  QWidget* m_placeholder;
  CGridDlg m_table;
};

}  // namespace kvgui
