#pragma once
// The cut-range dialog "Speicherung (nicht)selektierter Bereiche...": the output name, marked
// or unmarked pieces, one file or one per range, and the smoothed joints of the one-file
// output. OK fills the CCutFile record; the run is the record's.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/processing/CutFile.h"
#include "gui/framework/DialogBase.h"

namespace kvgui {

class CCutFileDialog : public DialogBase {
  Q_OBJECT
 public:
  CCutFileDialog(CCutFile& command, QWidget* parent = nullptr);

  QLineEdit* outputEdit() const { return m_output; }
  QRadioButton* markedButton() const { return m_marked; }
  QRadioButton* unmarkedButton() const { return m_unmarked; }
  QCheckBox* transitionBox() const { return m_transition; }
  QLineEdit* pointsEdit() const { return m_points; }
  QCheckBox* singleFilesBox() const { return m_single; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  CCutFile& m_cmd;
  QLineEdit* m_output;
  QRadioButton* m_marked;
  QRadioButton* m_unmarked;
  QCheckBox* m_transition;
  QLineEdit* m_points;
  QCheckBox* m_single;
};

}  // namespace kvgui
