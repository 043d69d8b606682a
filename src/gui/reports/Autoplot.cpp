/*
 * Turns a choice of channels into a plan of plot pages and leaves the user's decisions in members.
 * Ticks in the channel table fill m_selected, RefreshPlotGrid rebuilds the position boxes from it,
 * and RecomputePlots combines both into m_plan, which sets the page count and helps decide which
 * output buttons work. The output buttons meet in Finish, which copies the fields into members and
 * accepts. Loaded, rounded and computed scales all pass through WriteScaleCells. Channel numbers
 * start at 1 and table rows at 0, so conversions between them run through the whole class.
 */
#include "gui/reports/Autoplot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/general/AxisTitles.h"
#include "core/general/Filename.h"
#include "core/general/Standard.h"
#include "core/general/ScaleSettings.h"
#include "core/services/MeasurementFiles.h"
#include "gui/framework/QtText.h"
#include "gui/reports/WordReport.h"
#include "platform/Profile.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"

namespace kvgui {

using kvgui::text::Q;
using kvgui::text::T;

namespace {

// The order must match the header labels set in the constructor, which also fixes the table at
// five columns.
enum AutoplotChannelColumn { kApNumber = 0, kApName, kApPlot, kApMin, kApMax };

// Cells always use a decimal point and five decimals. ReadScales takes its values from the cells,
// so 1.234567 is shown and later used as 1.23457.
QString autoplotScaleText(double v) {
  char buf[64];
  kv::snprintfC(buf, sizeof buf, "%.5f", v);
  return QString::fromLatin1(buf);
}

// A typed decimal comma counts as a point.
double autoplotCellValue(const QTableWidgetItem* item) {
  // A missing item or unreadable text counts as 0.0. "1,5" gives 1.5, but "1,234.5" turns into
  // "1.234.5", which is no number and gives 0.0.
  if (!item) return 0.0;
  QString text = item->text().trimmed();
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  return text.toDouble();
}

}  // namespace

CAutoplot::CAutoplot(const std::vector<CInputfileinfo>* files, const std::vector<std::string>& channelNames,
                     bool perPlotEditable, std::string folder, kv::Profile& profile, QWidget* parent)
    : QDialog(parent), m_files(files), m_folder(std::move(folder)), m_profile(profile), m_perPlotEditable(perPlotEditable) {
  setWindowTitle(T("Auto-Plot"));
  const int n = static_cast<int>(channelNames.size());
  // RecomputePlots later recovers the channel number from this label text, so the labels must stay
  // in a form that AutoPlotChannelOfLabel can read.
  for (int c = 1; c <= n; ++c) m_labels.push_back(AutoPlotChannelLabel(c, channelNames[static_cast<std::size_t>(c - 1)]));
  m_selected = AutoPlotChannelsFromText(m_profile.getString("Last_used", "Winword", "1"), n);
  // One extra entry lets both vectors be indexed by channel number; slot 0 is not used by
  // ReadScales.
  m_pMin.assign(static_cast<std::size_t>(n) + 1, 0.0);
  m_pMax.assign(static_cast<std::size_t>(n) + 1, 0.0);

  auto* layout = new QVBoxLayout(this);
  auto* tables = new QHBoxLayout;
  auto* channelsBox = new QGroupBox(T("Kanäle in der Datei"), this);
  auto* channelsLayout = new QVBoxLayout(channelsBox);
  m_channels = new QTableWidget(n, 5, channelsBox);
  m_channels->setHorizontalHeaderLabels({Q(kv::LoadString(35706)), Q(kv::LoadString(35702)), Q(kv::LoadString(4045)),
                                         Q(kv::LoadString(4046)), Q(kv::LoadString(4047))});
  // 0.00000 in both cells is no range but the automatic scale: the headers say so.
  for (int column : {kApMin, kApMax})
    if (QTableWidgetItem* header = m_channels->horizontalHeaderItem(column)) header->setToolTip(Q(kv::LoadString(64611)));
  m_channels->verticalHeader()->hide();
  m_channels->horizontalHeader()->setSectionResizeMode(kApName, QHeaderView::Stretch);
  m_channels->setMinimumSize(460, 260);
  channelsLayout->addWidget(m_channels);
  auto* countRow = new QFormLayout;
  m_selectedCount = new QLineEdit(channelsBox);
  m_selectedCount->setReadOnly(true);
  m_selectedCount->setMaximumWidth(60);
  countRow->addRow(T("Anzahl der gewählten Kanäle"), m_selectedCount);
  channelsLayout->addLayout(countRow);
  auto* scaleRow = new QGridLayout;
  auto* saveScales = new QPushButton(T("Skalierwerte speichern"), channelsBox);
  auto* loadScales = new QPushButton(T("Skalierwerte laden"), channelsBox);
  auto* roundScales = new QPushButton(T("Skalierwerte runden"), channelsBox);
  m_compute = new QPushButton(T("Skalierwerte berechnen"), channelsBox);
  // The file list may be null or empty, and then there is nothing to compute scales from.
  // ComputeScales repeats the test.
  m_compute->setEnabled(m_files && !m_files->empty());
  scaleRow->addWidget(saveScales, 0, 0);
  scaleRow->addWidget(loadScales, 0, 1);
  scaleRow->addWidget(m_compute, 1, 0);
  scaleRow->addWidget(roundScales, 1, 1);
  channelsLayout->addLayout(scaleRow);
  tables->addWidget(channelsBox, 3);

  auto* pageBox = new QGroupBox(T("Plot"), this);
  auto* pageLayout = new QVBoxLayout(pageBox);
  auto* pageForm = new QFormLayout;
  m_perPlot = new QSpinBox(pageBox);
  // The upper limit is at least 1, so a dialog without channels still has a valid range.
  m_perPlot->setRange(1, std::max(1, n));
  m_perPlot->setValue(1);
  m_perPlot->setEnabled(m_perPlotEditable);
  pageForm->addRow(T("Anzahl der Plotkanäle pro Seite"), m_perPlot);
  pageLayout->addLayout(pageForm);
  m_positions = new QTableWidget(0, 2, pageBox);
  m_positions->setHorizontalHeaderLabels({Q(kv::LoadString(35706)), Q(kv::LoadString(4043))});
  m_positions->verticalHeader()->hide();
  m_positions->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  m_positions->setMinimumWidth(240);
  m_positions->setEnabled(m_perPlotEditable);
  pageLayout->addWidget(m_positions);
  auto* plotForm = new QFormLayout;
  m_plotCount = new QLineEdit(pageBox);
  m_plotCount->setReadOnly(true);
  m_plotCount->setMaximumWidth(60);
  plotForm->addRow(T("Anzahl der Plots (Seiten)"), m_plotCount);
  pageLayout->addLayout(plotForm);
  tables->addWidget(pageBox, 2);
  layout->addLayout(tables);

  auto* wordBox = new QGroupBox(T("Word"), this);
  auto* wordLayout = new QGridLayout(wordBox);
  auto* browse = new QPushButton(T("Word Vorlage"), wordBox);
  m_template = new QLineEdit(wordBox);
  m_template->setMinimumWidth(300);
  m_keys = new QComboBox(wordBox);
  m_keys->setMinimumWidth(200);
  m_several = new QCheckBox(T("mehrere Worddateien anlegen"), wordBox);
  m_allPerFile = new QCheckBox(T("Alle ausgewählten Kanäle je Datei"), wordBox);
  wordLayout->addWidget(browse, 0, 0);
  wordLayout->addWidget(m_template, 0, 1);
  wordLayout->addWidget(new QLabel(T("Schlüsselwort"), wordBox), 1, 0);
  wordLayout->addWidget(m_keys, 1, 1);
  wordLayout->addWidget(m_several, 2, 0, 1, 2);
  wordLayout->addWidget(m_allPerFile, 3, 0, 1, 2);
  layout->addWidget(wordBox);

  auto* buttons = new QHBoxLayout;
  m_printer = new QPushButton(T("Ausgabe auf Drucker"), this);
  m_printer->setDefault(true);
  m_graphics = new QPushButton(T("Ausgabe in Graphik-Datei"), this);
  m_wordButton = new QPushButton(T("Ausgabe in Winword"), this);
  m_wordButton->setEnabled(false);
  auto* cancel = new QPushButton(T("Abbruch"), this);
  for (QPushButton* b : {m_printer, m_graphics, m_wordButton, cancel}) buttons->addWidget(b);
  layout->addLayout(buttons);

  BuildChannelTable();
  // The change handlers return at once until this is set, and the signals are connected later
  // still. The two calls below then build the grid and the plan once, after every widget they
  // touch exists.
  m_initialized = true;
  RefreshPlotGrid();
  RecomputePlots();

  connect(m_perPlot, &QSpinBox::valueChanged, this, &CAutoplot::OnPerPlotChanged);
  connect(m_channels, &QTableWidget::cellChanged, this, &CAutoplot::OnChannelCellChanged);
  connect(m_template, &QLineEdit::editingFinished, this, [this] { LoadTemplate(m_template->text().toStdString()); });
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, {}, TemplateStartFolder(), T("Word-Dokumente (*.doc *.docx);;Alle Dateien (*.*)"));
    // Cancel keeps the template chosen before.
    LoadTemplate(path.toStdString());
  });
  connect(m_graphics, &QPushButton::clicked, this, [this] { Finish(true, false, false); });
  connect(m_printer, &QPushButton::clicked, this, [this] { Finish(false, true, false); });
  // Word output sets the graphics flag as well, so code that reads m_bGraphicsFile must look at
  // m_bWord to tell the two apart.
  connect(m_wordButton, &QPushButton::clicked, this, [this] { Finish(true, false, true); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(saveScales, &QPushButton::clicked, this, &CAutoplot::SaveScales);
  connect(loadScales, &QPushButton::clicked, this, &CAutoplot::LoadScales);
  connect(roundScales, &QPushButton::clicked, this, &CAutoplot::RoundScales);
  connect(m_compute, &QPushButton::clicked, this, &CAutoplot::ComputeScales);
}

// The visibility flags, ticks and number of passes are taken over here and not in the constructor,
// so the caller can set them between creating and showing the dialog.
void CAutoplot::showEvent(QShowEvent* event) {
  m_several->setVisible(m_bShowSeveralWordFiles);
  m_allPerFile->setVisible(m_bShowAllChannelsPerFile);
  m_several->setChecked(m_bSeveralWordFiles);
  m_allPerFile->setChecked(m_bAllChannelsPerFile);
  RecomputePlots();  // the page count with the passes the caller set
  QDialog::showEvent(event);
}

void CAutoplot::BuildChannelTable() {
  // Setting an item emits cellChanged; blocking the table for the whole fill keeps half-filled
  // rows away from OnChannelCellChanged, which reads the tick item of every row.
  const QSignalBlocker block(m_channels);
  for (int r = 0; r < static_cast<int>(m_labels.size()); ++r) {
    auto* number = new QTableWidgetItem(QString::number(r + 1));
    // Enabled without the editable flag makes the cell read-only. The minimum and maximum items
    // below keep the default flags and can be typed into.
    number->setFlags(Qt::ItemIsEnabled);
    m_channels->setItem(r, kApNumber, number);
    auto* name = new QTableWidgetItem(Q(m_labels[static_cast<std::size_t>(r)]));
    name->setFlags(Qt::ItemIsEnabled);
    name->setBackground(QColor(225, 225, 225));
    m_channels->setItem(r, kApName, name);
    auto* plot = new QTableWidgetItem;
    plot->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    const bool chosen = std::find(m_selected.begin(), m_selected.end(), r + 1) != m_selected.end();
    plot->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    m_channels->setItem(r, kApPlot, plot);
    m_channels->setItem(r, kApMin, new QTableWidgetItem(autoplotScaleText(0.0)));
    m_channels->setItem(r, kApMax, new QTableWidgetItem(autoplotScaleText(0.0)));
  }
  m_channels->resizeColumnToContents(kApNumber);
  m_channels->resizeColumnToContents(kApPlot);
}

// Gives null when the cell holds no combo box, which RecomputePlots passes on as -1.
QComboBox* CAutoplot::positionBox(int r) const { return qobject_cast<QComboBox*>(m_positions->cellWidget(r, 1)); }

void CAutoplot::RefreshPlotGrid() {
  // Every position becomes a scroll position again.
  const int perPlot = std::min(m_perPlot->value(), std::max(1, static_cast<int>(m_labels.size())));
  m_positions->setRowCount(perPlot);
  for (int r = 0; r < perPlot; ++r) {
    auto* number = new QTableWidgetItem(QString::number(r + 1));
    number->setFlags(Qt::ItemIsEnabled);
    m_positions->setItem(r, 0, number);
    // The boxes are created anew because their entries are the currently chosen channels; the
    // table owns them and deletes the ones they replace.
    auto* box = new QComboBox(m_positions);
    // Entry 0 is the scroll position, which RecomputePlots recognises by its index, so it has to
    // be added before the channels.
    box->addItem(Q(kv::LoadString(4044)));
    for (int c : m_selected) box->addItem(Q(m_labels[static_cast<std::size_t>(c - 1)]));
    box->setCurrentIndex(0);
    // Connected only after filling: adding the first entry already changes the index, and a
    // recomputation at that point would read a grid whose later rows are not rebuilt.
    connect(box, &QComboBox::currentIndexChanged, this, [this] { RecomputePlots(); });
    m_positions->setCellWidget(r, 1, box);
  }
  m_positions->resizeColumnToContents(0);
  m_selectedCount->setText(QString::number(static_cast<int>(m_selected.size())));
}

void CAutoplot::RecomputePlots() {
  // The chosen channels are kept as soon as the dialog shows them.
  m_profile.writeString("Last_used", "WinWord", AutoPlotChannelsText(m_selected));
  std::vector<int> positions;
  for (int r = 0; r < m_positions->rowCount(); ++r) {
    const QComboBox* box = positionBox(r);
    const int index = box ? box->currentIndex() : -1;
    // A position becomes -1 without a selection, 0 for scrolling, or else a channel number. The
    // number comes from the label because the index is only a place in the list: with channels 2
    // and 5 chosen, index 2 means channel 5.
    positions.push_back(index < 0 ? -1 : index == 0 ? 0 : AutoPlotChannelOfLabel(box->currentText().toStdString()));
  }
  m_plan = PlanAutoPlot(m_selected, positions);
  // Without a scroll row in the plan, all three output buttons are disabled and the page count is
  // left blank.
  const bool any = m_plan.scrollRows > 0;
  m_graphics->setEnabled(any);
  m_printer->setEnabled(any);
  m_wordButton->setEnabled(any && m_keys->count() > 0);
  // The plan covers one pass. Four plots and three passes show 12, and a pass count below 1 counts
  // as one.
  m_plotCount->setText(any ? QString::number(m_plan.plots * std::max(1, m_passes)) : QString());
}

void CAutoplot::OnPerPlotChanged(int value) {
  if (!m_initialized) return;
  // The spin box allows up to the number of all channels, but a page holds no more positions than
  // there are chosen ones: 8 with three channels chosen becomes 3. An empty choice still gives 1.
  const int limited = std::clamp(value, 1, std::max(1, static_cast<int>(m_selected.size())));
  if (limited != value) {
    // Without the block, correcting the value would call this handler again and rebuild the grid
    // twice.
    const QSignalBlocker block(m_perPlot);
    m_perPlot->setValue(limited);
  }
  RefreshPlotGrid();
  RecomputePlots();
}

void CAutoplot::OnChannelCellChanged(int row, int column) {
  // Typed limits do not affect the plan, so only the tick column leads to a recomputation.
  if (!m_initialized || column != kApPlot) return;
  (void)row;
  // The choice is rebuilt from all rows, not just the changed one, which keeps the numbers
  // ascending whatever order they were ticked in.
  m_selected.clear();
  for (int r = 0; r < m_channels->rowCount(); ++r)
    if (m_channels->item(r, kApPlot)->checkState() == Qt::Checked) m_selected.push_back(r + 1);
  if (m_selected.empty() && m_channels->rowCount() > 0) {
    // No channel at all is no plan: the first one stays chosen.
    const QSignalBlocker block(m_channels);
    // The tick is set by code while the table is blocked, as it would otherwise enter this handler
    // a second time.
    m_channels->item(0, kApPlot)->setCheckState(Qt::Checked);
    m_selected.push_back(1);
  }
  // Going from four chosen channels to three lowers a setting of 4 per page to 3. Ticking more
  // channels does not raise it again.
  if (m_perPlot->value() > static_cast<int>(m_selected.size())) {
    const QSignalBlocker block(m_perPlot);
    m_perPlot->setValue(static_cast<int>(m_selected.size()));
  }
  RefreshPlotGrid();
  RecomputePlots();
}

void CAutoplot::LoadTemplate(const std::string& path) {
  // Leaving the empty field with no template loaded does nothing, so no error appears for a
  // template nobody asked for.
  if (path.empty() && m_word.Template().empty()) return;
  // The old keywords go before loading starts. If the load fails, Word output stays disabled
  // instead of offering keywords of another template.
  m_keys->clear();
  m_wordButton->setEnabled(false);
  if (!m_word.Load(path, kv::userReport())) return;
  {
    const QSignalBlocker block(m_template);
    m_template->setText(Q(m_word.Template()));
  }
  for (const std::string& k : m_word.KeyTexts()) m_keys->addItem(Q(k));
  if (m_keys->count() == 0) {
    kv::userReport().show(kv::LoadString(304), kv::LoadString(35401), kv::MsgIcon::Error);
    return;
  }
  m_keys->setCurrentIndex(0);
  // The same condition as in RecomputePlots, whose test for keywords is already met here. Both
  // places are needed, since plan and template can change in either order.
  m_wordButton->setEnabled(m_plan.scrollRows > 0);
}

// Reports one pass only; m_passes enters just the displayed count. The positions come from the
// grid's rows, which are the ones the plan was made from.
int CAutoplot::CountPlots(int& perPlot, int& lastPlot) {
  perPlot = m_positions->rowCount();
  lastPlot = m_plan.LastPlotCount();
  return m_plan.plots;
}

void CAutoplot::ReadScales() {
  for (int r = 0; r < m_channels->rowCount(); ++r) {
    const std::size_t c = static_cast<std::size_t>(r) + 1;
    m_pMin[c] = autoplotCellValue(m_channels->item(r, kApMin));
    m_pMax[c] = autoplotCellValue(m_channels->item(r, kApMax));
    // Equal limits stand for automatic scaling, so 0 and 0 leave the flag alone while -5 and 5
    // clear it. One channel with a real range is enough, and nothing here sets the flag again.
    if (m_pMin[c] != m_pMax[c]) m_bAutoScale = false;
  }
}

void CAutoplot::Finish(bool graphics, bool printer, bool word) {
  m_bGraphicsFile = graphics;
  m_bPrinter = printer;
  m_bWord = word;
  // The keyword and the picture size derived from it are updated for Word output only; other
  // outputs leave both members unchanged.
  if (word) {
    m_key = m_keys->currentText().toStdString();
    m_pictureSize = KeyPictureSizeMm(m_key);
  }
  // Limits typed by hand reach m_pMin and m_pMax here, because editing a cell does not update them
  // by itself.
  ReadScales();
  m_bSeveralWordFiles = m_several->isChecked();
  m_bAllChannelsPerFile = m_allPerFile->isChecked();
  accept();
}

// lo and hi are indexed by table row, unlike m_pMin and m_pMax, which go by channel number. Rows
// from count on keep their cells.
void CAutoplot::WriteScaleCells(const std::vector<double>& lo, const std::vector<double>& hi, int count) {
  for (int r = 0; r < count && r < m_channels->rowCount(); ++r) {
    m_channels->item(r, kApMin)->setText(autoplotScaleText(lo[static_cast<std::size_t>(r)]));
    m_channels->item(r, kApMax)->setText(autoplotScaleText(hi[static_cast<std::size_t>(r)]));
  }
  // The members are read back from the cells rather than copied from lo and hi, so they equal the
  // rounded text on screen and include the rows not written.
  ReadScales();
  m_bAutoScale = false;
}

void CAutoplot::SaveScales() {
  const int n = m_channels->rowCount();
  std::vector<double> lo(static_cast<std::size_t>(n)), hi(static_cast<std::size_t>(n));
  for (int r = 0; r < n; ++r) {
    // The values come from the cells and not from m_pMin and m_pMax, which may lag behind what has
    // been typed.
    lo[static_cast<std::size_t>(r)] = autoplotCellValue(m_channels->item(r, kApMin));
    hi[static_cast<std::size_t>(r)] = autoplotCellValue(m_channels->item(r, kApMax));
  }
  const std::filesystem::path file = std::filesystem::path(m_folder) / "time.scale";
  if (!WriteScaleSettings(file, lo.data(), hi.data(), n))
    kv::userReport().show(file.string() + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
  m_bAutoScale = false;
}

void CAutoplot::LoadScales() {
  const int n = m_channels->rowCount();
  std::vector<double> lo(static_cast<std::size_t>(n)), hi(static_cast<std::size_t>(n));
  // Channels beyond the pairs read keep their values.
  const int read = ReadScaleSettings(std::filesystem::path(m_folder) / "time.scale", lo.data(), hi.data(), n);
  // The number of pairs read limits the write: with two pairs for five channels, rows 0 and 1
  // change and the other three stay.
  WriteScaleCells(lo, hi, read);
}

void CAutoplot::RoundScales() {
  const int n = m_channels->rowCount();
  std::vector<double> lo(static_cast<std::size_t>(n)), hi(static_cast<std::size_t>(n));
  for (int r = 0; r < n; ++r) {
    const double a = autoplotCellValue(m_channels->item(r, kApMin));
    const double b = autoplotCellValue(m_channels->item(r, kApMax));
    double& l = lo[static_cast<std::size_t>(r)];
    double& u = hi[static_cast<std::size_t>(r)];
    // Both results start as the cell values, so a limit that NiceAxisRange does not assign keeps
    // what the cell showed. l and u refer to the vector entries, which puts the rounded limits
    // straight into lo and hi.
    l = a;
    u = b;
    NiceAxisRange(a, b, l, u);
  }
  WriteScaleCells(lo, hi, n);
}

void CAutoplot::ComputeScales() {
  if (!m_files || m_files->empty()) return;
  CStandard standard;
  std::vector<double> minima, maxima;  // per channel from 1
  // Computing takes a progress sink, but this dialog has no display for it and passes one that
  // discards the reports.
  kv::NullProgressSink sink;
  // A file that cannot be read changes nothing.
  if (!ComputeScaleValues(standard, CFilename(m_folder), {*m_files}, minima, maxima, sink)) return;
  const int n = m_channels->rowCount();
  std::vector<double> lo(static_cast<std::size_t>(n), 0.0), hi(static_cast<std::size_t>(n), 0.0);
  // The results count from 1 and the cells from 0, so minima[3] goes to lo[2]. Channels without a
  // result are written as 0 and 0, unlike LoadScales, which leaves such rows untouched.
  for (int c = 1; c <= n && static_cast<std::size_t>(c) < minima.size() && static_cast<std::size_t>(c) < maxima.size(); ++c) {
    lo[static_cast<std::size_t>(c - 1)] = minima[static_cast<std::size_t>(c)];
    hi[static_cast<std::size_t>(c - 1)] = maxima[static_cast<std::size_t>(c)];
  }
  WriteScaleCells(lo, hi, n);
}

}  // namespace kvgui
