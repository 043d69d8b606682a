#pragma once
// The weighting filter choice "Bewertungsfilter für k-Wert" of the frequency plot: none or one
// of the VDI 2057 axes, and whether the channel unit is g.
#include <QCheckBox>
#include <QComboBox>

#include "gui/framework/DialogBase.h"

namespace kvgui {

class CFilterType : public DialogBase {
  Q_OBJECT
 public:
  explicit CFilterType(QWidget* parent = nullptr);

  // 0 none, 1 "VDI2057 x", 2 "VDI2057 y", 4 "VDI2057 z".
  int GetFilterType() const { return m_type; }
  int GetUnitInG() const { return m_unitInG; }
  QComboBox* typeList() const { return m_list; }
  QCheckBox* unitBox() const { return m_unit; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  QComboBox* m_list;
  QCheckBox* m_unit;
  int m_type = 0;
  int m_unitInG = 0;
};

}  // namespace kvgui
