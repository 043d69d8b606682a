#pragma once
// The append dialog of a project: the table of its files (factor, start, end, shown in points
// or seconds), the joint smoothing, the end-of-piece marks and the output name. Its OK button
// runs the CAppend record itself; a message of the run keeps the dialog open.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/processing/Append.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kv {
class ProgressSink;
}

namespace kvgui {

class CAppendDialog : public DialogBase {
  Q_OBJECT
 public:
  // `sink`: where the run's progress goes; without one the dialog shows a progress window.
  explicit CAppendDialog(CAppend& command, kv::ProgressSink* sink = nullptr, QWidget* parent = nullptr);

  QLineEdit* outputEdit() const { return m_output; }
  QLabel* folderLabel() const { return m_folder; }
  QRadioButton* secondsButton() const { return m_seconds; }
  QRadioButton* pointsButton() const { return m_points; }
  QCheckBox* smoothBox() const { return m_smooth; }
  QLineEdit* transitionEdit() const { return m_transition; }
  QCheckBox* endMarksBox() const { return m_endMarks; }
  CGridDlg& table() { return m_table; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void fillTable();
  void readTable();

  CAppend& m_cmd;
  kv::ProgressSink* m_sink;
  QLabel* m_title;
  QLabel* m_folder;
  QLineEdit* m_output;
  QRadioButton* m_seconds;
  QRadioButton* m_points;
  QCheckBox* m_smooth;
  QLineEdit* m_transition;
  QCheckBox* m_endMarks;
  QWidget* m_placeholder;
  CGridDlg m_table;
};

}  // namespace kvgui
