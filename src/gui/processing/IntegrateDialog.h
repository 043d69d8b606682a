#pragma once
// The integration and differentiation dialog: the mode, the mean removal, the output name and
// the channel table (name, unit, range, selection) of a CIntegrate2 record. OK takes the table
// into the record and applies the command's accept rule; the run is the record's.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/processing/Integrate.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kvgui {

class CIntegrate2Dialog : public DialogBase {
  Q_OBJECT
 public:
  // `singleFile`: the single-file variant, which asks before it overwrites an output.
  CIntegrate2Dialog(CIntegrate2& command, const QString& title, bool singleFile,
                    QWidget* parent = nullptr);

  QLineEdit* outputEdit() const { return m_output; }
  QRadioButton* integrateButton() const { return m_integrate; }
  QRadioButton* differentiateButton() const { return m_differentiate; }
  QCheckBox* meanBox() const { return m_mean; }
  CGridDlg& table() { return m_table; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  CIntegrate2& m_cmd;
  bool m_single;
  QLabel* m_title;
  QLineEdit* m_output;
  QRadioButton* m_integrate;
  QRadioButton* m_differentiate;
  QCheckBox* m_mean;
  QWidget* m_placeholder;
  CGridDlg m_table;
};

}  // namespace kvgui
