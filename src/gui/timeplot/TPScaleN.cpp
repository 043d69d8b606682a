/*
 * Moves the ranges of a plot's curves between a grid and an in-memory CScaleTable, row i of the
 * table being row i + 1 of the grid, under the headings. The buttons change the table and refill
 * the grid from it, while an edited cell goes the other way: ReadTable takes the typed texts and
 * the rows are then shown again as the table holds them. Edits stay in the table until onOK has
 * read the rows without a refusal and calls Commit.
 */
#include "gui/timeplot/TPScaleN.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "gui/grid/GridWidget.h"
#include "gui/framework/QtText.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

using text::T;

CTPScaleN::CTPScaleN(std::string text, int value, const CInputfileinfo& file,
                     const std::vector<CChannelInfo*>& channels, const std::vector<CScaleInfo*>& scales,
                     QWidget* parent)
    : DialogBase(1542, parent), m_text(std::move(text)), m_value(value), m_table(channels, scales),
      m_file(file) {
  setWindowTitle(QStringLiteral("Skalierung"));
  auto* fileRow = new QHBoxLayout;
  m_fileLabel = new QLabel(QStringLiteral("Datei:"), this);
  m_fileName = new QLabel(this);
  m_fileName->setObjectName("static110");
  fileRow->addWidget(m_fileLabel);
  fileRow->addWidget(m_fileName, 1);
  body()->addLayout(fileRow);
  m_grid = new GridWidget(this, m_table.RowCount() + 1, 4, 1, 1);
  m_grid->setObjectName("grid683");
  m_grid->setMinimumSize(420, 160);
  // Tab goes on to the cell on the right, not out of the table.
  m_grid->SetHandleTabKey(true);
  m_grid->SetEnterMovesDown(false);
  body()->addWidget(m_grid, 1);
  auto* row = new QHBoxLayout;
  m_fullScale = new QPushButton(QStringLiteral("Full scale"), this);
  m_autoScale = new QPushButton(QStringLiteral("&Autoskalierung"), this);
  m_center = new QPushButton(QStringLiteral("&Center"), this);
  for (QPushButton* b : {m_fullScale, m_autoScale, m_center}) {
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  row->addStretch(1);
  body()->addLayout(row);
  // The buttons set every row anew: a row refused just now is set too.
  connect(m_fullScale, &QPushButton::clicked, this, [this] { m_table.FullScale(); FillTable(); });
  connect(m_autoScale, &QPushButton::clicked, this, [this] { m_table.AutoScale(); FillTable(); });
  // Centring starts from the typed ranges, so the cells are read first; the other two buttons need
  // no reading. ReadTable stops at a refused row, so the rows below it go into Center() with the
  // values the table already held.
  connect(m_center, &QPushButton::clicked, this, [this] { ReadTable(); m_table.Center(); FillTable(); });
  connect(m_grid, &GridWidget::notification, this, [this](int code, CCellID) {
    if (code == kGridCellModified || code == kGridEndEdit) OnCellChanged();
  });
}

CTPScaleN::~CTPScaleN() = default;

bool CTPScaleN::onInitDialog() {
  bool hidden = false;
  m_fileName->setText(QString::fromStdString(ScaleDialogFileName(m_file.FileName, &hidden)));
  // With the file name hidden, the full-scale and centre buttons go too; only automatic scaling
  // stays beside the grid.
  if (hidden)
    for (QWidget* w : {static_cast<QWidget*>(m_fileName), static_cast<QWidget*>(m_fileLabel),
                       static_cast<QWidget*>(m_fullScale), static_cast<QWidget*>(m_center)})
      w->hide();
  m_grid->SetItemText(0, 0, kv::LoadString(35706));
  m_grid->SetItemText(0, 1, kv::LoadString(35702));
  m_grid->SetItemText(0, 2, kv::LoadString(1562));
  m_grid->SetItemText(0, 3, kv::LoadString(1563));
  FillTable();
  return true;
}

void CTPScaleN::FillTable() {
  for (int i = 0; i < m_table.RowCount(); ++i) {
    const CScaleTable::RowText t = m_table.Text(i);
    m_grid->SetItemText(i + 1, 0, t.number);
    m_grid->SetItemText(i + 1, 1, t.name);
    m_grid->SetItemText(i + 1, 2, t.minimum);
    m_grid->SetItemText(i + 1, 3, t.maximum);
  }
  m_grid->AutoSize();
  // The name column takes up spare width only when the auto-sized columns fit the viewport.
  // Otherwise they keep their sizes.
  if (m_grid->viewport()->width() >= m_grid->GetVirtualWidth()) m_grid->FitColumnToWidth(1);
  m_grid->viewport()->update();
}


// Rows above a refused one have already been taken when false comes back, and rows below it have
// not been looked at. A table with two bad rows therefore reports them one per call.
bool CTPScaleN::ReadTable() {
  for (int i = 0; i < m_table.RowCount(); ++i) {
    const CScaleTable::RowRead read = m_table.ReadRow(i, m_grid->GetItemText(i + 1, 2), m_grid->GetItemText(i + 1, 3));
    if (read == CScaleTable::RowRead::Taken) continue;
    const CScaleTable::RowText row = m_table.Text(i);
    const QString channel = QString::fromStdString(row.number + " " + row.name).trimmed();
    // The two-argument arg() fills both places in one pass, so a "%2" inside a channel name stays
    // plain text. Strings 1562 and 1563 are also the column headings, so the message names the
    // column as the grid does.
    const QString text =
        read == CScaleTable::RowRead::MinimumAboveMaximum
            ? T("Kanal %1: Das Minimum ist größer als das Maximum.").arg(channel)
            : T("Kanal %1: %2 ist keine Zahl.")
                  .arg(channel, QString::fromStdString(kv::LoadString(read == CScaleTable::RowRead::MinimumNotANumber ? 1562 : 1563)));
    kv::userReport().show(text.toStdString(), windowTitle().toStdString(), kv::MsgIcon::Warning);
    // The row shows its values again; the columns keep their widths.
    ShowRow(i);
    return false;
  }
  return true;
}

void CTPScaleN::ShowRow(int i) {
  const CScaleTable::RowText t = m_table.Text(i);
  m_grid->SetItemText(i + 1, 2, t.minimum);
  m_grid->SetItemText(i + 1, 3, t.maximum);
  m_grid->viewport()->update();
}

void CTPScaleN::OnCellChanged() {
  if (!ReadTable()) return;
  for (int i = 0; i < m_table.RowCount(); ++i) ShowRow(i);
}

bool CTPScaleN::onOK() {
  // A refused row returns before Commit, so the caller's records are not touched by a table that
  // was read only in part.
  if (!ReadTable()) return false;
  m_table.Commit();
  return true;
}

}  // namespace kvgui
