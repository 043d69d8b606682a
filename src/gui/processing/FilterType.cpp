#include "gui/processing/FilterType.h"

#include <QFormLayout>

#include "gui/framework/QtText.h"
#include "gui/grid/GridDlg.h"

namespace kvgui {

CFilterType::CFilterType(QWidget* parent) : DialogBase(1560, parent) {
  setWindowTitle(QString::fromUtf8("Bewertungsfilter für k-Wert"));
  auto* form = new QFormLayout;
  m_list = new QComboBox(this);
  SetControlId(m_list, 519);
  // Read by position, so the entries show in the program's language.
  m_list->addItems({kvgui::text::T("keiner"), kvgui::text::T("VDI2057 x"), kvgui::text::T("VDI2057 y"), kvgui::text::T("VDI2057 z")});
  form->addRow("Filter-Typ", m_list);
  m_unit = new QCheckBox("Kanal-Einheit in g", this);
  SetControlId(m_unit, 517);
  form->addRow(m_unit);
  body()->addLayout(form);
}

bool CFilterType::onInitDialog() {
  m_list->setCurrentIndex(0);
  return true;
}

bool CFilterType::onOK() {
  m_unitInG = m_unit->isChecked() ? 1 : 0;
  // The z axis has code 4: the codes are bits of the axes.
  static constexpr int kCodes[] = {0, 1, 2, 4};
  const int entry = m_list->currentIndex();
  m_type = entry >= 0 && entry < 4 ? kCodes[entry] : 0;
  return true;
}

}  // namespace kvgui
