/*
 * Copies the record's shifts into a grid on opening and reads them back on OK, where AcceptShifts
 * decides the result. Grid row 0 holds the headings and slot 0 of the record's vectors is skipped,
 * so row r and channel r match without an offset.
 */
#include "gui/processing/ShiftSignalDialog.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "gui/processing/DialogParts.h"
#include "platform/StringTable.h"

namespace kvgui {

CShiftSignalDialog::CShiftSignalDialog(CShiftSignal& command, QWidget* parent)
    : DialogBase(384, parent), m_cmd(command) {
  setWindowTitle("Zeitachse verschieben");
  auto* group = new QGroupBox("Eingabe:", this);
  auto* layout = new QVBoxLayout(group);
  m_placeholder = MakeTablePlaceholder(group, 240, 100);
  layout->addWidget(m_placeholder);
  body()->addWidget(group, 1);
  setMinimumSize(276, 145);
}

bool CShiftSignalDialog::onInitDialog() {
  if (!m_cmd.IsReady()) return false;
  const auto& rows = m_cmd.Channels();
  // Five entries in Channels() give n = 4 channels and a grid of five rows, headings included.
  const int n = static_cast<int>(rows.size()) - 1;
  m_table.CreateOnControl(m_placeholder, m_placeholder->parentWidget());
  m_table.InitGrid(n + 1, 3, 1, 2);
  const int headings[] = {35700, 35702, 4108};
  for (int c = 0; c < 3; ++c) m_table.SetItemText(0, c, kv::LoadString(headings[c]));
  for (int r = 1; r <= n; ++r) {
    m_table.SetItemInt(r, 0, r, "%i");
    m_table.SetItemText(r, 1, rows[static_cast<std::size_t>(r)].name);
    m_table.SetItemInt(r, 2, m_cmd.m_shifts[static_cast<std::size_t>(r)], "%i");
  }
  m_table.Grid->AutoSize();
  return true;
}

bool CShiftSignalDialog::onOK() {
  // The record is overwritten before AcceptShifts judges the values, since it takes no arguments
  // and works from m_shifts.
  for (int r = 1; r < static_cast<int>(m_cmd.m_shifts.size()); ++r)
    m_cmd.m_shifts[static_cast<std::size_t>(r)] = static_cast<int>(m_table.GetItemLong(r, 2));
  return m_cmd.AcceptShifts();
}

}  // namespace kvgui
