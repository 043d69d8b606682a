#pragma once
// The data-point reduction dialog: the reduction factor, one of the six point rules and the
// output name of a CReduktion record. OK refuses a factor that reduces nothing or drops every
// step; the single-file variant asks before it overwrites an output.
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/processing/Reduktion.h"
#include "gui/framework/DialogBase.h"

namespace kvgui {

class CReduktionDialog : public DialogBase {
  Q_OBJECT
 public:
  CReduktionDialog(CReduktion& command, const QString& title, bool singleFile,
                   QWidget* parent = nullptr);

  QLineEdit* outputEdit() const { return m_output; }
  QLineEdit* factorEdit() const { return m_factor; }
  QLabel* frequencyLabel() const { return m_frequency; }
  // The radio button of rule 0..5 (controls 308..313).
  QRadioButton* ruleButton(int rule) const { return m_rules[rule]; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  CReduktion& m_cmd;
  bool m_single;
  QLabel* m_title;
  QLabel* m_frequency;
  QLineEdit* m_output;
  QLineEdit* m_factor;
  QRadioButton* m_rules[6];
  QButtonGroup* m_group;
};

}  // namespace kvgui
