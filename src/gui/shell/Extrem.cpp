#include "gui/shell/Extrem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/timeplot/TPlotDoc.h"
#include "gui/framework/QtText.h"
#include "gui/shell/KolvarApp.h"
#include "gui/timeplot/TPlotView.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

using kvgui::text::Q;
using kvgui::text::T;
const QColor kDiagnosisRed(255, 0, 0), kDiagnosisGreen(0, 255, 0);

// The clicked file alone, so that the plot's first file is the one the row shows.
void OpenChannelAsTimePlot(const std::string& path, unsigned channel) {
  CKolvarApp* app = CKolvarApp::instance();
  kvgui::DocTemplate* t = app ? app->docTemplate(CKolvarApp::kTimePlotTemplate) : nullptr;
  if (!t) return;
  auto* plot = qobject_cast<kvgui::CTPlotDocument*>(t->openDocumentFile(Q(path)));
  if (!plot) return;
  CTPlotDoc& p = plot->tplot();
  if (p.m_curves.empty()) p.m_curves.push_back(0);
  p.m_curves[0] = (channel << 16) | 1u;
  p.DeleteContents();
  p.LoadChannelsByIndex(0, 0, 0.0);
  plot->updateAllViews(nullptr);
}

}  // namespace

CExtrem::CExtrem(const CKolvarDoc& doc, QWidget* parent, int criteria)
    : QDialog(parent), m_doc(doc), m_stats(doc.m_diagnosisTable), m_channels(doc.m_channels),
      m_opener(&OpenChannelAsTimePlot) {
  setWindowTitle(T("Diagnose"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Every record was surveyed, row f from the record f - 1.
  const std::size_t files = m_stats.empty() ? 0 : doc.m_files.size();
  for (std::size_t f = 0; f < files; ++f) m_rowFile.push_back(f);
  m_values = ComputeExtremesValues(doc, m_stats, m_rowFile, m_channels);
  m_limits = DiagnosisLimits::Defaults(m_values, criteria);

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(T("Einstellungen/Limits"), this));
  m_limitsTable = new QTableWidget(m_limits.criteria, 4, this);
  m_limitsTable->setHorizontalHeaderLabels({T("Kriterium"), T("Verwendet"), T("Minimum"), T("Maximum")});
  m_limitsTable->verticalHeader()->hide();
  left->addWidget(m_limitsTable);
  auto* right = new QVBoxLayout;
  m_criterion = new QComboBox(this);
  right->addWidget(m_criterion);
  const std::size_t N = m_values.files, M = m_values.channels;
  m_table = new QTableWidget(static_cast<int>(N), static_cast<int>(M) + 2, this);
  QStringList heads = {T("Dateiname"), "OK"};
  for (std::size_t c = 1; c <= M; ++c) heads << QString::number(c);
  m_table->setHorizontalHeaderLabels(heads);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  right->addWidget(m_table, 1);
  auto* buttons = new QHBoxLayout;
  m_export = new QPushButton(T("Excel-Datei erstellen"), this);
  auto* close = new QPushButton(QString::fromUtf8("Schließen"), this);
  buttons->addWidget(m_export);
  buttons->addStretch(1);
  buttons->addWidget(close);
  right->addLayout(buttons);
  layout->addLayout(left);
  layout->addLayout(right, 1);

  for (int k = 1; k <= m_limits.criteria; ++k) {
    // The workbook keeps the criteria's German names; the window shows them in the program's language.
    auto* label = new QTableWidgetItem(T(ExtremesCriterionLabel(k)));
    label->setFlags(Qt::ItemIsEnabled);
    m_limitsTable->setItem(k - 1, 0, label);
    auto* used = new QTableWidgetItem;
    used->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    m_limitsTable->setItem(k - 1, 1, used);
    m_limitsTable->setItem(k - 1, 2, new QTableWidgetItem);
    m_limitsTable->setItem(k - 1, 3, new QTableWidgetItem);
    m_criterion->addItem(label->text());
  }
  refresh();
  m_limitsTable->resizeColumnsToContents();
  // The limits stay readable beside the results, however wide those are.
  m_limitsTable->setMinimumWidth(m_limitsTable->horizontalHeader()->length() + 2 * m_limitsTable->frameWidth() + 24);
  connect(m_criterion, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!m_initialised || i < 0) return;
    m_limits.current = i + 1;
    refresh();
  });
  connect(m_limitsTable, &QTableWidget::cellChanged, this, [this](int r, int c) { limitsChanged(r, c); });
  connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { OnResultsDblClk(r, c); });
  connect(m_export, &QPushButton::clicked, this, [this] { ExportToExcel(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  setMinimumSize(590, 310);
  resize(1000, 420);
  m_initialised = true;
}

void CExtrem::refresh() {
  const bool was = m_initialised;
  m_initialised = false;  // the table updates below are no edits
  m_limits.Refresh(m_values);
  m_criterion->setCurrentIndex(m_limits.current - 1);
  const int k = m_limits.current;
  const bool used = m_limits.used[static_cast<std::size_t>(k)];
  for (std::size_t f = 1; f <= m_values.files; ++f) {
    const int row = static_cast<int>(f) - 1;
    const std::size_t rec = m_rowFile[f - 1];
    auto* name = new QTableWidgetItem(Q(m_doc.m_folder + m_doc.m_files[rec].FileName));
    name->setBackground(m_limits.fileMarked[f] ? kDiagnosisRed : kDiagnosisGreen);
    m_table->setItem(row, 0, name);
    bool rowBad = false;
    for (std::size_t c = 1; c <= m_values.channels; ++c) {
      const double v = m_values.at(k, f, c);
      auto* cell = new QTableWidgetItem(Q(kv::format("%f", v)));
      if (used && m_limits.Violates(k, v)) {
        cell->setBackground(kDiagnosisRed);
        rowBad = true;
      }
      m_table->setItem(row, static_cast<int>(c) + 1, cell);
    }
    auto* ok = new QTableWidgetItem;
    ok->setBackground(rowBad ? kDiagnosisRed : kDiagnosisGreen);
    m_table->setItem(row, 1, ok);
  }
  for (int i = 1; i <= m_limits.criteria; ++i) {
    m_limitsTable->item(i - 1, 1)->setCheckState(m_limits.used[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    m_limitsTable->item(i - 1, 2)->setText(Q(kv::format("%.3g", m_limits.lower[static_cast<std::size_t>(i)])));
    m_limitsTable->item(i - 1, 3)->setText(Q(kv::format("%.3g", m_limits.upper[static_cast<std::size_t>(i)])));
  }
  m_table->resizeColumnsToContents();
  m_initialised = was;
}

void CExtrem::limitsChanged(int row, int column) {
  if (!m_initialised) return;
  const int k = row + 1;
  QTableWidgetItem* item = m_limitsTable->item(row, column);
  if (!item || k < 1 || k > m_limits.criteria) return;
  if (column == 1) {
    m_limits.used[static_cast<std::size_t>(k)] = item->checkState() == Qt::Checked;
  } else if (column == 2 || column == 3) {
    // A comma is read as the decimal point; text that is no number gives 0.
    const double v = kv::parseDouble(item->text().replace(',', '.').toStdString());
    if (column == 2) m_limits.SetLower(k, v);
    else m_limits.SetUpper(k, v);
  } else {
    return;
  }
  refresh();
}

void CExtrem::OnResultsDblClk(int row, int column) {
  if (row < 0 || column < 2 || row >= static_cast<int>(m_rowFile.size())) return;
  const std::size_t c = static_cast<std::size_t>(column) - 1;
  if (c >= m_channels.size() || !m_opener) return;
  const CInputfileinfo& r = m_doc.m_files[m_rowFile[static_cast<std::size_t>(row)]];
  m_opener(m_doc.m_folder + r.FileName, m_channels[c]);
}

std::string CExtrem::WorkbookPath() const { return ExtremesWorkbookPath(m_doc).string(); }

bool CExtrem::ExportToExcel() {
  std::string error;
  const std::filesystem::path path = ExtremesWorkbookPath(m_doc);
  if (WriteExtremesWorkbook(path, m_doc, m_stats, m_rowFile, m_channels, &error)) return true;
  kv::userReport().show(kv::format(kv::LoadString(35923).c_str(), path.string().c_str(), error.c_str()),
                        kv::LoadString(35401), kv::MsgIcon::Error);
  return false;
}
