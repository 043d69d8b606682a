/*
 * Shows one grid row per channel with its number, its name and a two-entry list for its mark. The
 * constructor copies the names and marks, onInitDialog builds the grid from them, and onOK reads
 * the lists back into m_marks. Marks() therefore returns the initial marks until OK is pressed.
 */
#include "gui/dialogs/Select_chan.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Format.h"
#include "platform/StringTable.h"

namespace kvgui {

CSelect_chan::CSelect_chan(const std::vector<std::string>& choices,
                           const std::vector<std::string>& channelNames, const std::vector<short>& marks,
                           QWidget* parent)
    : DialogBase(302, parent), m_choices(choices), m_names(channelNames), m_marks(marks),
      m_placeholder(new QWidget(this)) {
  // One mark per channel, whatever the caller handed in.
  m_marks.resize(m_names.size(), 0);
  setWindowTitle(QStringLiteral("Kanalauswahl"));
  buttons()->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbruch"));
  SetControlId(m_placeholder, CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(320, 240);
  body()->addWidget(m_placeholder, 1);
}

bool CSelect_chan::onInitDialog() {
  m_table.CreateOnControl(m_placeholder, this);
  // Row 0 holds the headings, so channel k stands in row k + 1; the loops below and in onOK
  // subtract 1 to index the vectors.
  const int rows = static_cast<int>(m_names.size()) + 1;
  m_table.InitGrid(rows, 3, 1, 1);
  m_table.SetItemText(0, 0, kv::LoadString(35706));
  m_table.SetItemText(0, 1, kv::LoadString(35683));
  m_table.SetItemText(0, 2, kv::LoadString(35737));
  m_table.SetColumnEditable(0, false);
  m_table.SetColumnEditable(1, false);
  m_table.SetColumnEditable(2, true);
  for (int i = 1; i < rows; ++i) {
    m_table.SetItemText(i, 0, kv::format("%d", i));
    m_table.SetItemText(i, 1, m_names[static_cast<std::size_t>(i - 1)]);
  }
  CGrid& g = *m_table.Grid;
  g.AutoSize();
  // Widens the mark column by half after the automatic sizing, for example from 50 to 75.
  g.SetColumnWidth(2, g.GetColumnWidth(2) * 3 / 2);
  m_table.SetColumnType(2, kCellList);
  // The position in this list is the mark itself: the first entry is 0 (not used), the second 1
  // (used). Swapping the two calls would invert every mark.
  m_table.AddColumnListItem(2, kv::LoadString(1576));
  m_table.AddColumnListItem(2, kv::LoadString(1575));
  for (int i = 1; i < rows; ++i) g.SetComboCurSel(i, 2, m_marks[static_cast<std::size_t>(i - 1)]);
  if (g.GetVirtualWidth() >= m_placeholder->width()) g.ExpandColumnsToFit();
  return true;
}

bool CSelect_chan::onOK() {
  CGrid& g = *m_table.Grid;
  for (int i = 1; i < m_table.GetRowCount(); ++i) {
    const int sel = g.GetComboCurSel(i, 2);
    // Anything but the two list positions, such as no selection, is stored as -1.
    m_marks[static_cast<std::size_t>(i - 1)] = static_cast<short>(sel == 0 || sel == 1 ? sel : -1);
  }
  return true;
}

}  // namespace kvgui
