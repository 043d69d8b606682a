/*
 * Shows the borrowed list of groups as rows with a name and a check box, and reduces that list to
 * the ticked groups when the dialog is accepted. The constructor fills the grid at once, and row r
 * stands for entry r until accept removes entries. Cancelling leaves the caller's list as it was.
 */
#include "gui/mixing/KolvarGroupDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/tables/Grid.h"
#include "gui/framework/QtText.h"

using kvgui::text::T;
using kv::mixing::KrsGroupEntry;

CAbmischungKolvarGroupDlg::CAbmischungKolvarGroupDlg(std::vector<KrsGroupEntry>& groups, QWidget* parent)
    : QDialog(parent), m_groups(groups) {
  setObjectName("410");
  setWindowTitle(T("Dateiliste"));
  m_place = new QWidget;
  kvgui::SetControlId(m_place, 683);
  m_place->setMinimumSize(300, 300);
  m_accept = kvgui::MakeDialogButton(this, 1, T("Übernehmen"));
  m_cancel = kvgui::MakeDialogButton(this, 2, T("Abbruch"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_accept);
  buttons->addWidget(m_cancel);
  auto* box = new QVBoxLayout(this);
  box->addWidget(m_place, 1);
  box->addLayout(buttons);
  connect(m_accept, &QPushButton::clicked, this, &CAbmischungKolvarGroupDlg::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(700, 700);
  fill();
}

void CAbmischungKolvarGroupDlg::fill() {
  if (layout()) layout()->activate();
  m_table.CreateOnControl(m_place, this);
  m_table.InitGrid(static_cast<int>(m_groups.size()), 2, 0, 0);
  m_table.SetColumnType(1, kCellCheck);
  m_table.SetColumnEditable(0, false);
  for (std::size_t i = 0; i < m_groups.size(); ++i) {
    const int row = static_cast<int>(i);
    m_table.SetItemText(row, 0, m_groups[i].name);
    m_table.Grid->SetCellType(row, 1, kCellCheck);
    // Only the value 1 shows as ticked; accept later writes plain 1 or 0 for each row.
    m_table.Grid->SetCheck(row, 1, m_groups[i].selected == 1, true);
  }
  m_table.Grid->AutoSize();
  m_table.UpdateCellControls();
  m_ready = true;
}

// First copies every tick into its entry, then erases the unticked ones. The order matters,
// because erasing breaks the match of rows and entries. With rows 0 and 3 of five ticked, two
// entries remain in their old order; with none ticked the list ends up empty.
void CAbmischungKolvarGroupDlg::accept() {
  const int rows = m_table.GetRowCount();
  for (int r = 0; r < rows && static_cast<std::size_t>(r) < m_groups.size(); ++r)
    m_groups[static_cast<std::size_t>(r)].selected = m_table.Grid->GetCheck(r, 1) ? 1 : 0;
  m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(), [](const KrsGroupEntry& g) { return g.selected == 0; }),
                 m_groups.end());
  QDialog::accept();
}

void CAbmischungKolvarGroupDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!m_ready) return;
  // The dialog has its final size only once shown, so the grid is fitted to its place again.
  m_table.MoveToControl(m_place);
  // The names take the width the check boxes leave.
  if (m_place->width() >= m_table.Grid->GetColumnWidth(0) + m_table.Grid->GetColumnWidth(1))
    m_table.Grid->FitColumnToWidth(0);
}

void CAbmischungKolvarGroupDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (m_ready) m_table.MoveToControl(m_place);
}
