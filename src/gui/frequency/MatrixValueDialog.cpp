/*
 * Edits the values of one matrix cell at a time, line by line, with a magnitude and a phase chart
 * beside the table. m_edit holds the file's data and the selected row and column; takeTable()
 * carries the table into it, fillTable() and drawCharts() carry it back to the screen. Each change
 * of cell therefore runs in the order take, select, fill, draw. m_initialised is false while code
 * writes to the controls, so that their signals are not taken for the person's input.
 */
#include "gui/frequency/MatrixValueDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/frequency/SpectralKernels.h"
#include "gui/charts/CurveCtrlWidget.h"
#include "gui/framework/QtText.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {
using kvgui::text::Q;
// A table value as typed: "," is the decimal point, text that is no number reads 0.
double MatrixCellValue(const QTableWidgetItem* item) {
  // "1,5" reads 1.5; a cell without an item reads 0.
  return item ? kv::parseDouble(item->text().replace(',', '.').toStdString()) : 0.0;
}
}  // namespace

// Only builds the controls; the file is opened in onInitDialog().
CMatrixValue::CMatrixValue(CFilename path, QWidget* parent) : DialogBase(1574, parent), m_path(std::move(path)) {
  setWindowTitle("Editieren von Frequenzdaten");
  m_fileLabel = new QLabel(this);
  body()->addWidget(m_fileLabel);
  auto* grid = new QGridLayout;
  m_rowEdit = new QLineEdit(this);
  m_columnEdit = new QLineEdit(this);
  m_rowSpin = new QSpinBox(this);
  m_columnSpin = new QSpinBox(this);
  m_rowText = new QLabel(this);
  m_columnText = new QLabel(this);
  grid->addWidget(new QLabel("Zeile", this), 0, 0);
  grid->addWidget(m_rowEdit, 0, 1);
  grid->addWidget(m_rowSpin, 0, 2);
  grid->addWidget(m_rowText, 0, 3);
  grid->addWidget(new QLabel("Spalte", this), 1, 0);
  grid->addWidget(m_columnEdit, 1, 1);
  grid->addWidget(m_columnSpin, 1, 2);
  grid->addWidget(m_columnText, 1, 3);
  grid->setColumnStretch(3, 1);
  body()->addLayout(grid);
  m_table = new QTableWidget(0, 3, this);
  m_table->setHorizontalHeaderLabels({Q(kv::LoadString(4200)), Q(kv::LoadString(4202)), Q(kv::LoadString(4203))});
  m_table->setMinimumSize(420, 320);
  auto* tableAndCharts = new QHBoxLayout;
  tableAndCharts->addWidget(m_table, 1);
  auto* charts = new QVBoxLayout;
  m_magnitude = new QWidget(this);
  m_phase = new QWidget(this);
  for (QWidget* frame : {m_magnitude, m_phase}) frame->setMinimumSize(320, 140);
  charts->addWidget(m_magnitude);
  charts->addWidget(m_phase);
  tableAndCharts->addLayout(charts, 1);
  body()->addLayout(tableAndCharts, 1);
  auto* row = new QHBoxLayout;
  m_load = new QPushButton("Datei laden", this);
  m_update = new QPushButton("Update", this);  // has no effect: the table is always current
  for (QPushButton* b : {m_load, m_update}) {
    // Without this, Enter in one of the line edits could press the button.
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  row->addStretch(1);
  body()->addLayout(row);
  buttons()->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("Änderungen speichern"));
  buttons()->button(QDialogButtonBox::Cancel)->setText("Abbruch");
  // textEdited comes only from typing, so the setText() calls in fillTable() do not lead back
  // here.
  connect(m_rowEdit, &QLineEdit::textEdited, this, [this] { rowEdited(); });
  connect(m_columnEdit, &QLineEdit::textEdited, this, [this] { columnEdited(); });
  // valueChanged also comes when code sets the value, hence the two tests. setText() does not emit
  // textEdited, so rowEdited() is called by hand.
  connect(m_rowSpin, &QSpinBox::valueChanged, this, [this](int v) {
    if (!m_initialised || v == m_edit.Row()) return;
    m_rowEdit->setText(QString::number(v));
    rowEdited();
  });
  connect(m_columnSpin, &QSpinBox::valueChanged, this, [this](int v) {
    if (!m_initialised || v == m_edit.Column()) return;
    m_columnEdit->setText(QString::number(v));
    columnEdited();
  });
  connect(m_table, &QTableWidget::cellChanged, this, [this](int r, int c) { cellChanged(r, c); });
  connect(m_load, &QPushButton::clicked, this, [this] { loadFile(); });
}

// The file must be open before a cell is selected, and the cell selected before the table is
// filled. m_initialised comes last, so the handlers ignore the signals of this first filling.
bool CMatrixValue::onInitDialog() {
  m_fileLabel->setText(Q(m_path));
  if (!m_edit.Open(m_path)) return false;
  m_edit.SelectRow(1);
  m_edit.SelectColumn(1);
  fillTable();
  drawCharts();
  m_initialised = true;
  return true;
}

void CMatrixValue::fillTable() {
  // The old state is restored at the end, not simply set to true, because the first call comes
  // from onInitDialog() while the dialog is still being set up.
  const bool was = m_initialised;
  m_initialised = false;
  // The range comes before the value, since a spin box clamps a value to its current range. At
  // least 1 is kept as the upper end even without rows.
  m_rowSpin->setRange(1, std::max(m_edit.Rows(), 1));
  m_columnSpin->setRange(1, std::max(m_edit.Columns(), 1));
  m_rowSpin->setValue(m_edit.Row());
  m_columnSpin->setValue(m_edit.Column());
  m_rowEdit->setText(QString::number(m_edit.Row()));
  m_columnEdit->setText(QString::number(m_edit.Column()));
  const int lines = m_edit.Lines();
  m_table->setRowCount(lines);
  QStringList numbers;
  for (int i = 1; i <= lines; ++i) numbers << Q(kv::format("%02i", i));
  m_table->setVerticalHeaderLabels(numbers);
  const auto& re = m_edit.Real();
  const auto& im = m_edit.Imag();
  for (int i = 0; i < lines; ++i) {
    // The first column is computed from the line's index: with a spacing of 0.5 the fourth line
    // shows 1.5.
    auto* f = new QTableWidgetItem(Q(kv::format("%6g", i * m_edit.LineSpacing())));
    // Enabled but not editable, as this value is derived and takeTable() does not read it.
    f->setFlags(Qt::ItemIsEnabled);
    m_table->setItem(i, 0, f);
    m_table->setItem(i, 1, new QTableWidgetItem(Q(kv::format("%6g", static_cast<double>(re[static_cast<std::size_t>(i)])))));
    m_table->setItem(i, 2, new QTableWidgetItem(Q(kv::format("%6g", static_cast<double>(im[static_cast<std::size_t>(i)])))));
  }
  m_rowText->setText(Q(m_edit.RowDescription(m_edit.Row())));
  m_columnText->setText(Q(m_edit.ColumnDescription(m_edit.Column())));
  m_initialised = was;
}

// Draws from m_edit, not from the table, so typed values must have passed through takeTable()
// first. Real and imaginary parts are read with the same index and must be equally long.
void CMatrixValue::drawCharts() {
  const auto& re = m_edit.Real();
  const auto& im = m_edit.Imag();
  std::vector<double> magnitude(re.size()), phase(re.size());
  for (std::size_t i = 0; i < re.size(); ++i) {
    magnitude[i] = SpectrumMagnitudeByKind(re[i], im[i], 1, 32, m_edit.LineSpacing());
    phase[i] = SpectralPhaseDegrees(re[i], im[i]);
  }
  // slot is a reference so that the member can point to the control in use, which the update()
  // calls below need.
  auto show = [](CurveCtrlWidget*& slot, QWidget* frame, const std::string& name, const std::vector<double>& v) {
    kvchart::CCurveCtrl& c = ReplaceCurveCtrl(slot, frame)->core();
    c.SetGridPenStyle(2);
    c.SetMargins({70, 20, 20, 50});
    c.AddCurve(name, 255, 0, 1);
    kvchart::CCurve* curve = c.FindCurve(name);
    // A line without a finite value has no place on the axes.
    for (std::size_t i = 0; i < v.size(); ++i)
      if (std::isfinite(v[i])) c.AddPointToCurve(curve, static_cast<double>(i + 1), v[i]);
    c.SetYLabel(name);
    c.SetXLabel("");
    return &c;
  };
  show(m_magnitudeCtrl, m_magnitude, "PSD", magnitude);
  // The phase axis is fixed to the full circle, so charts of different cells can be compared; no
  // range is set for the magnitude here.
  show(m_phaseCtrl, m_phase, "Phase", phase)->SetYRange(-180.0, 180.0);
  m_magnitudeCtrl->update();
  m_phaseCtrl->update();
}

// Writes the second and third columns into the selected cell of m_edit. The loop stops at the
// shorter of both counts, so an emptied table writes nothing.
void CMatrixValue::takeTable() {
  for (int i = 0; i < m_edit.Lines() && i < m_table->rowCount(); ++i)
    m_edit.SetLine(i, MatrixCellValue(m_table->item(i, 1)), MatrixCellValue(m_table->item(i, 2)));
}

void CMatrixValue::rowEdited() {
  if (!m_initialised || !m_edit.IsOpen()) return;
  // The table still shows the old row, so its values must be stored before SelectRow() moves the
  // target; afterwards they would land in the new row.
  takeTable();
  // Rows are cells of the file: a row above ROWS becomes ROWS, one below 1 becomes 1.
  m_edit.SelectRow(static_cast<int>(kv::parseInt(m_rowEdit->text().toStdString())));
  // Also writes the row actually selected back into the edit and the spin box. This runs on every
  // keystroke: typing 12 selects row 1 first, then row 12.
  fillTable();
  drawCharts();
}

// The same steps as rowEdited(), with the column as the target.
void CMatrixValue::columnEdited() {
  if (!m_initialised || !m_edit.IsOpen()) return;
  takeTable();
  m_edit.SelectColumn(static_cast<int>(kv::parseInt(m_columnEdit->text().toStdString())));
  fillTable();
  drawCharts();
}

void CMatrixValue::cellChanged(int row, int column) {
  if (!m_initialised || column < 1) return;
  QTableWidgetItem* item = m_table->item(row, column);
  if (!item) return;
  // setText() emits cellChanged again; with the flag down that nested call returns at once instead
  // of recursing.
  m_initialised = false;
  // The cell shows what was understood: "1,5" becomes 1.50000.
  item->setText(Q(kv::format("%.5f", MatrixCellValue(item))));
  m_initialised = true;
  takeTable();
  drawCharts();
}

// Returns an empty name when the person cancels.
CFilename CMatrixValue::ChooseFile() {
  kv::Profile& p = kv::Profile::user();
  const std::string last = p.getString("Last_used", "Matrix_Extension", "*.PSD");
  QStringList filters = {text::T("Matrix-Dateien (*.PSD)"), text::T("Transferfunktionen (*.TRN)"), text::T("Alle Dateien (*.*)")};
  // Moves the filter of the last extension to the front, where the file dialog starts. The default
  // "*.PSD" carries a star and the stored ".TRN" does not; both are brought to the starred form
  // before the search. move() shifts only entries already tested, so none is skipped.
  for (int i = 0; i < filters.size(); ++i)
    if (filters[i].contains(Q("*" + std::string(last.starts_with("*") ? last.substr(1) : last)), Qt::CaseInsensitive))
      filters.move(i, 0);
  const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), filters.join(";;"));
  return CFilename(name.toStdString());
}

void CMatrixValue::loadFile() {
  if (!m_edit.IsOpen()) return;
  // Brings the table into m_edit first, so that the IsModified() test below sees the latest
  // values.
  takeTable();
  // Loading drops the cache; edits not saved yet are lost only when the person says so.
  if (m_edit.IsModified() &&
      kv::userReport().show(QString::fromUtf8("Die Änderungen sind nicht gespeichert. Verwerfen?").toStdString(),
                            "Datei laden", kv::MsgIcon::Question, kv::MsgButtons::YesNo, kv::MsgAnswer::No) !=
          kv::MsgAnswer::Yes)
    return;
  const CFilename chosen = ChooseFile();
  // After a cancelled choice m_path stays, and the same file is opened afresh below.
  if (!chosen.empty()) m_path = chosen;
  const std::size_t dot = m_path.rfind('.');
  // Stored with its dot, ".TRN" for a name ending in .TRN, which is the form ChooseFile()
  // completes with a star.
  if (dot != std::string::npos) kv::Profile::user().writeString("Last_used", "Matrix_Extension", m_path.substr(dot));
  m_fileLabel->setText(Q(m_path));
  if (m_edit.Open(m_path)) {
    fillTable();
    drawCharts();
  } else {
    // No rows remain from the previous file, so takeTable() finds nothing to write.
    m_table->setRowCount(0);
  }
}

bool CMatrixValue::onOK() {
  if (m_edit.IsOpen()) {
    // Must precede Save(), which writes what m_edit holds and knows nothing of the table.
    takeTable();
    m_edit.Save();
  }
  m_edit.Close();
  return true;
}

// Closes without takeTable() or Save(), so this path does not write the table's values to the
// file.
void CMatrixValue::onCancel() { m_edit.Close(); }

}  // namespace kvgui
