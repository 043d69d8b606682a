#include "gui/shell/DiagnosisWindow.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/documents/KolvarDoc.h"

CDiagnosisWindow::CDiagnosisWindow(const CKolvarDoc& doc, QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget(this)) {
  const auto T = [](const char* s) { return QCoreApplication::translate("kolvar", s); };
  setWindowTitle(T("Diagnose"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_table);
  const QStringList heads = {T("Dateiname"), T("Kanal"),           T("Einheit"),
                             T("Min"),       T("Max"),             T("Mean"),
                             T("RMS"),       T("% of full scale"), T("Steigung"),
                             T("RMS Steigung"), T("Schädigung")};
  m_table->setColumnCount(static_cast<int>(heads.size()));
  m_table->setHorizontalHeaderLabels(heads);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);

  const CStatTable& t = doc.m_diagnosisTable;
  const std::size_t per = doc.m_channels.size() > 0 ? doc.m_channels.size() - 1 : 0;
  auto value = [&](int column, std::size_t row, std::size_t c) {
    const auto& v = t.values[column];
    return row < v.size() && c < v[row].size() ? v[row][c] : 0.0;
  };
  const std::size_t files = t.empty() ? 0 : doc.m_files.size();
  m_table->setRowCount(static_cast<int>(files * per));
  int row = 0;
  for (std::size_t f = 0; f < files; ++f) {
    for (std::size_t c = 1; c <= per; ++c, ++row) {
      auto put = [&](int col, const QString& text) {
        m_table->setItem(row, col, new QTableWidgetItem(text));
      };
      const std::size_t at = f * per + c;
      put(0, QString::fromStdString(f < doc.m_fileNames.size() ? doc.m_fileNames[f] : ""));
      put(1, QString::fromStdString(at < doc.m_channelNames.size() ? doc.m_channelNames[at] : ""));
      put(2, QString::fromStdString(at < doc.m_channelUnits.size() ? doc.m_channelUnits[at] : ""));
      const int cols[] = {CStatTable::Minimum, CStatTable::Maximum,    CStatTable::Mean,
                          CStatTable::Rms,     CStatTable::RangeUsage, CStatTable::LargestStep,
                          CStatTable::StepRms};
      for (int i = 0; i < 7; ++i) put(3 + i, QString::number(value(cols[i], f + 1, c), 'g', 6));
      // The damage column is indexed by the file's place in the list.
      put(10, QString::number(value(CStatTable::Damage, f, c), 'g', 6));
    }
  }
  m_table->resizeColumnsToContents();
  resize(900, 400);
}
