/*
 * Presents the resampling report as a read-out grid with a heading row and one row per file.
 * SetColumns has to fill m_report before the dialog runs, since onInitDialog copies the texts into
 * the grid once.
 */
#include "gui/dialogs/SimpleGridDlg.h"

#include <QVBoxLayout>

#include "platform/StringTable.h"

namespace kvgui {

CSimpleGridDlg::CSimpleGridDlg(int rows, QWidget* parent)
    : DialogBase(300, parent), m_report(rows), m_placeholder(new QWidget(this)) {
  SetControlId(m_placeholder, CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(480, 260);
  body()->addWidget(m_placeholder, 1);
  setMinimumSize(515, 345);
  setSizeGripEnabled(true);
}

bool CSimpleGridDlg::SetColumns(const std::vector<std::string>& fileNames,
                                const std::vector<std::string>& oldRates,
                                const std::vector<std::string>& newRates) {
  return m_report.SetColumns(fileNames, oldRates, newRates);
}

bool CSimpleGridDlg::onInitDialog() {
  setWindowTitle(QString::fromStdString(kv::LoadString(4228)));
  m_table.CreateOnControl(m_placeholder, this);
  // Counts the names the report holds, so the grid follows the report's own size; with no names
  // only the headings appear.
  const int n = static_cast<int>(m_report.FileNames.size());
  m_table.InitGrid(n + 1, 3, 1, 0);
  m_table.SetItemText(0, 0, kv::LoadString(35707));
  m_table.SetItemText(0, 1, kv::LoadString(4229));
  m_table.SetItemText(0, 2, kv::LoadString(4230));
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    m_table.SetItemText(i, 0, m_report.FileNames[k]);
    m_table.SetItemText(i, 1, m_report.OldRates[k]);
    m_table.SetItemText(i, 2, m_report.NewRates[k]);
    // The report counts files from 0 while grid row 0 is the heading, hence i - 1 here and i for
    // the cell. Only the old rate's cell is coloured.
    if (m_report.OldRateDiffers(i - 1)) m_table.Grid->SetItemBkColour(i, 1, kDifferingRateColour);
  }
  m_table.Grid->AutoSize();
  return true;
}

}  // namespace kvgui
