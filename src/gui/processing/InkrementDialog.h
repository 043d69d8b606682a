#pragma once
// The increment dialog: five rows of channel edits (number, name, full scale, unit, selection)
// over the channel records of a CInkrement record, scrolled through the channels when there
// are more than five; the mode buttons, the format box and the output name. Edits of rows
// scrolled away are kept in the records.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "core/processing/Inkrement.h"
#include "gui/framework/DialogBase.h"

namespace kvgui {

class CInkrementDialog : public DialogBase {
  Q_OBJECT
 public:
  static constexpr int kRows = 5;
  explicit CInkrementDialog(CInkrement& command, const QString& title, QWidget* parent = nullptr);

  QLineEdit* outputEdit() const { return m_output; }
  QComboBox* formatBox() const { return m_format; }
  QRadioButton* meanButton() const { return m_mean; }
  QRadioButton* centreButton() const { return m_centreButton; }
  QScrollBar* scrollBar() const { return m_scroll; }
  QLineEdit* numberEdit(int row) const { return m_number[row]; }
  QLineEdit* nameEdit(int row) const { return m_name[row]; }
  QLineEdit* scaleEdit(int row) const { return m_scale[row]; }
  QLineEdit* unitEdit(int row) const { return m_unit[row]; }
  QCheckBox* selectBox(int row) const { return m_select[row]; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void showRows(int position);
  void readRows();
  int channelCount() const { return static_cast<int>(m_cmd.Channels().size()) - 1; }

  CInkrement& m_cmd;
  QLabel* m_title;
  QLineEdit* m_output;
  QComboBox* m_format;
  QRadioButton* m_mean;
  QRadioButton* m_centreButton;
  QLineEdit* m_number[kRows];
  QLineEdit* m_name[kRows];
  QLineEdit* m_scale[kRows];
  QLineEdit* m_unit[kRows];
  QCheckBox* m_select[kRows];
  QScrollBar* m_scroll;
  int m_position = 1;
};

}  // namespace kvgui
