#pragma once
// The mean-removal dialog: one of four level corrections, the points of the drift estimate,
// the output name and the selection column of the channel table of a CRemove_Mean record.
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/processing/RemoveMean.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kvgui {

class CRemove_MeanDialog : public DialogBase {
  Q_OBJECT
 public:
  CRemove_MeanDialog(CRemove_Mean& command, const QString& title, bool singleFile,
                     QWidget* parent = nullptr);

  QLineEdit* outputEdit() const { return m_output; }
  QLineEdit* pointsEdit() const { return m_points; }
  // The button of an operation (remove mean 429, centre 293, remove offset 294, drift 295).
  QRadioButton* operationButton(CRemove_Mean::Operation op) const { return m_ops[op]; }
  CGridDlg& table() { return m_table; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void onModeChanged();

  CRemove_Mean& m_cmd;
  bool m_single;
  QLabel* m_title;
  QLineEdit* m_output;
  QLineEdit* m_points;
  QRadioButton* m_ops[4];
  QButtonGroup* m_group;
  QWidget* m_placeholder;
  CGridDlg m_table;
};

}  // namespace kvgui
