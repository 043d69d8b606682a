/*
 * Builds the setup pages of a counting run: a class limits table, an S-N curve table and a sheet
 * of evaluation options. Each page is initialised from a CKolvarDoc, keeps the person's changes in
 * its own model or flag words, and writes them to the document when its store method is called.
 * Both table pages share a base that passes a cell edit to the page's model and then redraws the
 * table from that model. The evaluation sheet translates between check boxes and flag bits, and
 * passes a chosen damage variant on to the S-N page if it has one.
 */
#include "gui/counting/ClassPages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/DS_Typ.h"
#include "core/general/Standard.h"
#include "core/services/MeasurementFiles.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;
QString S(int id) { return QString::fromStdString(kv::LoadString(id)); }
using kvgui::text::Q;

// Grid notification code for a changed cell: typeCell sends it and onCellChanged ignores all
// others.
constexpr int kCellModified = 0x300;
constexpr int kFixedColour = 0xE1E1E1;  // RGB 225, 225, 225: k' that follows from k

void showError(const std::string& text) {
  kv::userReport().show(text, kv::LoadString(35401), kv::MsgIcon::Warning);
}

// The channel-name column widens so that the columns fill the table.
void fitTable(kvgui::CGridDlg& table, QWidget* placeholder) {
  // The columns must have their natural width before the total is measured below; otherwise the
  // page would be sized from stale widths.
  table.Grid->AutoSizeColumns();
  // The page is as wide as its columns (up to a screen's width), so that no heading is cut at the
  // right edge; the English headings are wider than the German ones.
  const int wanted = std::min(1100, table.Grid->GetVirtualWidth() + table.Grid->frameWidth() * 2 +
                                        table.Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // The minimum width only grows, so refitting after a load or a rounding does not make the page
  // narrower.
  if (wanted > placeholder->minimumWidth()) placeholder->setMinimumWidth(wanted);
  table.MoveToControl(placeholder);
  // Column 1 takes up the spare room if the columns are narrower than the page. Wider tables keep
  // their widths and scroll.
  if (table.Grid->GetVirtualWidth() < placeholder->width()) table.Grid->FitColumnToWidth(1);
  table.UpdateCellControls();
}

// Auto-default is switched off because Qt would otherwise let the Enter key in a dialog press one
// of these buttons while a value is being typed.
QPushButton* button(const char* text, int id) {
  auto* b = new QPushButton(T(text));
  kvgui::SetControlId(b, id);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

namespace kvcount {

// Reads the header of the document's first file, and on request its channel extremes. With no
// file, an unknown format or a failed open or header read, info.ok stays false; the path is filled
// in as soon as there is a first file, so a caller can still name it.
FirstFileInfo ReadFirstFile(const CKolvarDoc& doc, bool statistics) {
  FirstFileInfo info;
  if (doc.m_files.empty()) return info;
  const CInputfileinfo& first = doc.m_files.front();
  info.path = CFilename(doc.m_folder + first.FileName);
  std::unique_ptr<CInputfile> in(CreateInputFile(info.path, first.FormatCode));
  if (!in || !in->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) ||
      !in->ReadHeader(0))
    return info;
  info.ok = true;
  const int n = in->GetChannelCount();
  // isFloat, minima and maxima are indexed by channel number with element 0 unused, while names
  // starts at 0. Channel 3 is therefore isFloat[3] but names[2].
  info.isFloat.assign(static_cast<std::size_t>(n) + 1, false);
  for (int c = 1; c <= n; ++c) {
    std::string name = in->GetChannelName(c);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    info.names.push_back(name);
    info.isFloat[static_cast<std::size_t>(c)] = in->GetChannelStorageType(c) == DS_STORE_FLOAT32;
  }
  info.samples = in->GetSampleCount();
  info.rate = in->GetSampleRate(-1);
  // The extremes need a pass over the samples, so they are computed on request only. Without the
  // request, or for a file with no samples, both vectors stay empty.
  if (statistics && info.samples > 0) {
    info.minima.assign(static_cast<std::size_t>(n) + 1, 0.0);
    info.maxima.assign(static_cast<std::size_t>(n) + 1, 0.0);
    in->AllocateBuffers(nullptr, 0, 0);
    // The maxima are passed before the minima here, the reverse of the order in which the two
    // vectors are set up.
    in->ReadMinMax(1, info.samples, info.maxima.data(), info.minima.data(), nullptr);
    in->FreeBuffers();
  }
  in->Close();
  return info;
}

}  // namespace kvcount

// ---- Pages over a model ----------------------------------------------------------------------

CModelTablePage::CModelTablePage(QWidget* parent) : QWidget(parent) {
  // The placeholder reserves the grid's place. It has no parent yet; each derived page puts it
  // into its own layout, which adopts it, and the grid is later laid over it.
  m_placeholder = new QWidget;
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(360, 140);
  connect(&m_table, &kvgui::CGridDlg::gridNotify, this, &CModelTablePage::onCellChanged);
}

void CModelTablePage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page may get its real size only when shown, so the table is fitted again. Before a
  // successful initialisation there is no grid to fit.
  if (m_ready) fitTable(m_table, m_placeholder);
}

// Enters a text as if the person had typed it: the cell text is set first, then the same
// notification is sent, so onCellChanged can read the new value back from the grid.
void CModelTablePage::typeCell(int row, int column, const QString& text) {
  m_table.SetItemText(row, column, text.toStdString());
  emit m_table.Grid->notification(kCellModified, CCellID(row, column));
}

// Takes a changed cell to the model. Row 0 holds the headings, and changes arriving before m_ready
// is set come from the setup, so both are ignored.
void CModelTablePage::onCellChanged(int, int code, CCellID cell, QWidget*) {
  if (!m_ready || code != kCellModified || cell.row < 1) return;
  double v = 0.0;
  m_table.GetItemNumber(cell.row, cell.col, v);
  cellEdited(cell.row, cell.col, v);
  // The whole table is refilled because the model decides what is shown: a refused value is
  // replaced by the model's text, and cells that depend on the edited one follow.
  fillTable();
}

// ---- Class limits ----------------------------------------------------------------------------

CClassEinstellung::CClassEinstellung(CClassLimitsModel::Mode mode, QWidget* parent)
    : CModelTablePage(parent), m_model(mode) {
  auto* top = new QVBoxLayout(this);
  auto* countBox = new QGroupBox(T("Klassenanzahl"));
  auto* count = new QHBoxLayout(countBox);
  count->addWidget(new QLabel(T("Klassen:")));
  m_countLabel = new QLabel(T("Klassenanzahl"));
  kvgui::SetControlId(m_countLabel, 111);
  count->addWidget(m_countLabel);
  count->addStretch();
  m_countEdit = new QLineEdit;
  kvgui::SetControlId(m_countEdit, 216);
  m_countEdit->setMaxLength(11);
  m_countEdit->setMaximumWidth(90);
  count->addWidget(m_countEdit);
  m_enter = button("Enter", 194);
  count->addWidget(m_enter);
  auto* fileRow = new QHBoxLayout;
  auto* fileCaption = new QLabel(T("Datei:"));
  m_fileLabel = new QLabel(T("Dateiname"));
  kvgui::SetControlId(m_fileLabel, 110);
  fileRow->addWidget(fileCaption);
  fileRow->addWidget(m_fileLabel, 1);
  auto* autoBox = new QGroupBox(T("Automatische Klass.-Bereich"));
  auto* autoRow = new QHBoxLayout(autoBox);
  m_automatic = new QCheckBox;
  kvgui::SetControlId(m_automatic, 343);
  m_percent = new QLineEdit;
  kvgui::SetControlId(m_percent, 481);
  m_percent->setMaximumWidth(70);
  autoRow->addWidget(m_automatic);
  autoRow->addWidget(m_percent);
  autoRow->addWidget(new QLabel(T("% unbelegt")));
  autoRow->addStretch();
  auto* head = new QHBoxLayout;
  head->addWidget(countBox, 1);
  head->addWidget(autoBox, 1);
  top->addLayout(head);
  top->addLayout(fileRow);
  auto* input = new QGroupBox(T("Eingabe:"));
  kvgui::SetControlId(input, mode == CClassLimitsModel::Page ? 1248 : 1238);
  auto* inputBox = new QVBoxLayout(input);
  inputBox->addWidget(m_placeholder);
  top->addWidget(input, 1);
  auto* buttons = new QHBoxLayout;
  m_save = button("Klassiergrenzen speichern", 1045);
  m_load = button("Klassiergrenzen laden", 195);
  m_round = button("Klassiergrenzen runden", 1046);
  m_compute = button("Klassiergrenzen berechnen", 1047);
  for (QPushButton* b : {m_save, m_load, m_round, m_compute}) buttons->addWidget(b);
  top->addLayout(buttons);
  // The stand-alone dialog has its own OK and Cancel and no file buttons; the page shows the
  // file name only in its hidden label.
  if (mode == CClassLimitsModel::Page) {
    fileCaption->hide();
    m_fileLabel->hide();
  } else {
    for (QPushButton* b : {m_save, m_load, m_round, m_compute}) b->hide();
  }
  connect(m_enter, &QPushButton::clicked, this, &CClassEinstellung::onEnter);
  // Uses clicked, which setChecked does not emit. A click in either direction resets the
  // percentage to 10.0, while the code that clears the box in onLoad and onCompute leaves the text
  // alone.
  connect(m_automatic, &QCheckBox::clicked, this, [this] { m_percent->setText("10.0"); });
  connect(m_save, &QPushButton::clicked, this, &CClassEinstellung::onSave);
  connect(m_load, &QPushButton::clicked, this, &CClassEinstellung::onLoad);
  connect(m_round, &QPushButton::clicked, this, &CClassEinstellung::onRound);
  connect(m_compute, &QPushButton::clicked, this, &CClassEinstellung::onCompute);
}

// Fills the page from the document and the first file's channel names. If that file cannot be
// read, the page is disabled, m_ready stays false and the store and button handlers that test it
// do nothing.
bool CClassEinstellung::Init(CKolvarDoc& doc) {
  m_doc = &doc;
  const bool page = m_model.mode() == CClassLimitsModel::Page;
  const kvcount::FirstFileInfo file = kvcount::ReadFirstFile(doc, false);
  if (!file.ok) {
    setEnabled(false);
    return false;
  }
  m_model.Init(doc.m_classInfos, file.names, doc.m_classCount);
  if (page) {
    // Float channels without limits yet take the file's statistics, into the copies only.
    bool needed = false;
    // Looks for one float channel whose width is still 0, so the costly statistics pass is skipped
    // if no channel needs it. Rows start at 0 and isFloat at 1, hence i against i + 1.
    for (std::size_t i = 0; i < file.names.size() && !needed; ++i)
      needed = m_model.rows()[i].width == 0.0 && file.isFloat[i + 1];
    if (needed) {
      const kvcount::FirstFileInfo stats = kvcount::ReadFirstFile(doc, true);
      m_model.ApplyStatistics(stats.isFloat, stats.minima, stats.maxima);
    }
  }
  m_fileLabel->setText(Q(std::string(file.path.GetFileName())));
  m_countLabel->setText(QString::number(m_model.classCount()));
  m_automatic->setChecked(m_model.automatic);
  // The percentage is shown if the first channel's stored settings have the automatic range on.
  // The format pads to four places, so 5 appears as " 5.0".
  if (page && !doc.m_classInfos.empty() && doc.m_classInfos[0].AutoRange != 0)
    m_percent->setText(Q(kv::format("%4.1f", m_model.automaticPercent)));
  // The layout is applied now so that the placeholder has its geometry before the grid is placed
  // on it.
  if (layout()) layout()->activate();
  m_table.CreateOnControl(m_placeholder, this);
  const int columns = page ? 6 : 5;
  // One row more than there are channels, for the headings: four channels give five rows. The
  // sixth column exists in page mode only.
  m_table.InitGrid(static_cast<int>(file.names.size()) + 1, columns, 1, 2);
  const int headings[] = {35700, 35702, 1618, 35712, 35713, 4247};
  for (int c = 0; c < columns; ++c) m_table.SetItemText(0, c, kv::LoadString(headings[c]));
  fillTable();
  fitTable(m_table, m_placeholder);
  // Set last, so that notifications raised while the table is being filled are not taken for
  // edits.
  m_ready = true;
  return true;
}

// Copies the model's texts into the grid. Row r is channel r, and the column count comes from the
// grid, so the same loop serves the five-column and the six-column form.
void CClassEinstellung::fillTable() {
  const int columns = m_table.GetColumnCount();
  for (int r = 1; r <= static_cast<int>(m_model.rows().size()); ++r)
    for (int c = 0; c < columns; ++c) m_table.SetItemText(r, c, m_model.CellText(r, c));
  m_table.Grid->viewport()->update();
}

void CClassEinstellung::cellEdited(int row, int column, double v) {
  // A refused value is only reported here; onCellChanged refills the table afterwards and so
  // brings the old value back.
  if (!m_model.EditCell(row, column, v)) showError(kv::LoadString(4248));
}

void CClassEinstellung::onEnter() {
  // The model checks and applies the count in one call. For a result other than Ok the label and
  // table are not refreshed, and the typed text stays for correction.
  const ClassCountCheck check =
      m_model.ApplyClassCount(ParseIntegerText(m_countEdit->text().toStdString()));
  if (check != ClassCountCheck::Ok) {
    QApplication::beep();
    showError(ClassCountMessage(check));
    m_countEdit->setFocus();
    return;
  }
  m_countLabel->setText(QString::number(m_model.classCount()));
  fillTable();
}

double CClassEinstellung::percentValue() const {
  // strtod reads the leading number and ignores the rest: "10.0 %" gives 10, an empty field or
  // plain text gives 0.
  return std::strtod(m_percent->text().toStdString().c_str(), nullptr);
}

// Writes the model into the document's class settings. It does nothing until Init has succeeded,
// so a disabled page cannot overwrite them; with the automatic range off the percentage is stored
// as 0.
void CClassEinstellung::StoreValues() {
  if (!m_doc || !m_ready) return;
  const bool on = m_automatic->isChecked();
  m_model.Store(m_doc->m_classInfos, on, on ? percentValue() : 0.0);
}

std::filesystem::path CClassEinstellung::ScaleFile() const {
  // The file name is appended to m_folder as it stands, with no separator added here, so the
  // folder must already end in one. Without a document the bare name is used.
  return (m_doc ? CFilename(m_doc->m_folder + "class.scale") : CFilename("class.scale")).ToPath();
}

// Writes two targets: the scale file and the document. A failed file write is reported, but the
// limits still go into the document and documentStored is emitted.
void CClassEinstellung::onSave() {
  if (!m_ready) return;
  if (!m_model.Save(ScaleFile()))
    showError(ScaleFile().string() + kv::LoadString(35402));
  StoreValues();
  emit documentStored();
}

void CClassEinstellung::onLoad() {
  if (!m_ready) return;
  m_model.Load(ScaleFile());
  // Loaded limits are fixed values, so the automatic range is turned off; a later StoreValues then
  // stores it as off.
  m_automatic->setChecked(false);
  fillTable();
  fitTable(m_table, m_placeholder);
}

void CClassEinstellung::onRound() {
  if (!m_ready) return;
  m_model.RoundLimits();
  fillTable();
  fitTable(m_table, m_placeholder);
}

// Derives the limits from the measured data of all files in the document, whereas Init looks at
// the first file only. The unoccupied share p is 0 unless the automatic range is ticked, and an
// entry outside 0 to 100, such as 150, is replaced by 10 in both the calculation and the field.
void CClassEinstellung::onCompute() {
  if (!m_ready || !m_doc) return;
  double p = 0.0;
  if (m_automatic->isChecked()) {
    p = percentValue();
    if (p < 0.0 || p > 100.0) {
      p = 10.0;
      m_percent->setText("10.0");
    }
  }
  // Cleared only after the box has been read above, since its state decides whether the percentage
  // counts. The result is a set of fixed limits.
  m_automatic->setChecked(false);
  CStandard standard;
  std::vector<double> minima, maxima;
  kv::NullProgressSink sink;
  ComputeScaleValues(standard, m_doc->m_folder, {m_doc->m_files}, minima, maxima, sink);
  m_model.ComputeFromData(minima, maxima, p);
  fillTable();
  fitTable(m_table, m_placeholder);
}

// ---- S-N curve -------------------------------------------------------------------------------

CClassSN::CClassSN(QWidget* parent) : CModelTablePage(parent) {
  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  auto* mean = new QGroupBox(T("Mittelspannungseinfluss"));
  auto* meanRow = new QHBoxLayout(mean);
  const char* texts[] = {"kein Mittelspannungseinfluss", "SigmaM const.", "R const."};
  const int ids[] = {1256, 1254, 1255};
  // The position in m_mean is also the stored option: 0 for no influence, 1 for constant SigmaM, 2
  // for constant R. Reordering the texts would change what is written to the document.
  for (int i = 0; i < 3; ++i) {
    m_mean[static_cast<std::size_t>(i)] = new QRadioButton(T(texts[i]));
    kvgui::SetControlId(m_mean[static_cast<std::size_t>(i)], ids[i]);
    meanRow->addWidget(m_mean[static_cast<std::size_t>(i)]);
  }
  head->addWidget(mean, 1);
  m_modK = new QCheckBox(T("mod. k"));
  kvgui::SetControlId(m_modK, 427);
  m_modK->setEnabled(false);
  head->addWidget(m_modK);
  top->addLayout(head);
  top->addWidget(m_placeholder, 1);
  auto* bottom = new QHBoxLayout;
  m_store = button("Werte speichern", 1191);
  bottom->addWidget(m_store);
  bottom->addStretch();
  top->addLayout(bottom);
  connect(m_store, &QPushButton::clicked, this, [this] {
    StoreValues();
    emit documentStored();
  });
  // A change of choice toggles two buttons, the one released and the one pressed. Reacting to `on`
  // alone updates the model once, with the new option already readable.
  for (QRadioButton* r : m_mean)
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) m_model.SetMeanStress(meanStressOption());
    });
}

// Fills the page from the document's damage parameters. The model is initialised even if the first
// file is unreadable, then with no channel names; the page is disabled in that case, but the
// result is still true.
bool CClassSN::InitFromDocument(CKolvarDoc& doc) {
  m_doc = &doc;
  const kvcount::FirstFileInfo file = kvcount::ReadFirstFile(doc, false);
  m_model.Init(doc.m_damageParams, file.ok ? file.names : std::vector<std::string>(),
               doc.m_damCalc.Flags);
  if (!file.ok) {
    setEnabled(false);
    return true;
  }
  if (layout()) layout()->activate();
  m_table.CreateOnControl(m_placeholder, this);
  m_table.InitGrid(static_cast<int>(file.names.size()) + 1, 10, 1, 2);
  const int headings[] = {35700, 35702, 35714, 35715, 35716, 35717, 35718, 35719, 35818, 1652};
  for (int c = 0; c < 10; ++c) m_table.SetItemText(0, c, kv::LoadString(headings[c]));
  fillTable();
  fitTable(m_table, m_placeholder);
  m_ready = true;
  return true;
}

std::int16_t CClassSN::meanStressOption() const {
  // Option 2 is also the answer if no button is checked.
  return m_mean[0]->isChecked() ? 0 : m_mean[1]->isChecked() ? 1 : 2;
}

void CClassSN::fillTable() {
  // The first row's mean stress option stands for the whole table, as the page has one group of
  // buttons for all channels. Values other than 0 and 1 select the third button.
  if (!m_model.rows.empty()) {
    const std::int16_t option = m_model.rows[0].MeanStress;
    QRadioButton* r = m_mean[option == 0 ? 0 : option == 1 ? 1 : 2];
    if (!r->isChecked()) r->setChecked(true);
  }
  // Asked anew at each refill, because choosing another damage variant may lock or release the Ks
  // column.
  const bool editable = m_model.KsEditable();
  for (int r = 1; r <= static_cast<int>(m_model.rows.size()); ++r) {
    for (int c = 0; c < 10; ++c) m_table.SetItemText(r, c, m_model.CellText(r, c));
    // Only the read-only bit is set or cleared; the cell's other state bits are kept. The grey
    // background below shows the person that the cell is locked.
    m_table.Grid->SetItemState(r, CSnCurveModel::Ks,
                               editable ? m_table.Grid->GetItemState(r, CSnCurveModel::Ks) & ~unsigned(CGridCell::kReadOnly)
                                        : m_table.Grid->GetItemState(r, CSnCurveModel::Ks) | unsigned(CGridCell::kReadOnly));
    m_table.Grid->SetItemBkColour(r, CSnCurveModel::Ks,
                                  editable ? CGridTable::kTableBkColour : kFixedColour);
  }
  m_table.Grid->viewport()->update();
}

void CClassSN::cellEdited(int row, int column, double v) { m_model.EditCell(row, column, v); }

void CClassSN::StoreValues() {
  if (!m_doc) return;
  // The model is brought in line with the buttons first, so what is stored matches what the page
  // shows.
  m_model.SetMeanStress(meanStressOption());
  m_model.Store(m_doc->m_damageParams, m_modK->isChecked() ? 1 : 0);
}

// This method and the two after it are called by the evaluation page when a damage variant is
// ticked; the model adapts its rows and the table is redrawn to show them.
void CClassSN::SetMinerElementary() {
  m_model.SetMinerElementary();
  fillTable();
}

void CClassSN::SetMinerOriginal() {
  m_model.SetMinerOriginal();
  fillTable();
}

void CClassSN::SetMinerModified() {
  m_model.SetMinerModified();
  fillTable();
}

// ---- Evaluation ------------------------------------------------------------------------------

namespace {

// Ties a check box to its flag bit. The tables below are read in both directions: UpdateControls
// goes from bits to boxes, ComputeFlags from boxes to bits.
struct Bit {
  int id;
  unsigned bit;
};
constexpr Bit kCountingBits[] = {{204, EVAL_RAINFLOW},      {198, EVAL_RAINFLOW_ASCII},
                                 {208, EVAL_RAINFLOW_VARNO}, {304, EVAL_FEST},
                                 {203, EVAL_EXCEL},          {199, EVAL_RANGE_COUNT},
                                 {200, EVAL_STAIRCASE},      {201, EVAL_PEAK_VALLEY},
                                 {202, EVAL_LEVEL_CROSSING}, {1247, EVAL_RAINFLOW_XML}};
// The first three bits are the damage variants original, elementary and modified. UpdateControls
// tests them together as 0x07, so that mask must follow any change here.
constexpr Bit kDamageBits[] = {{205, 0x01}, {207, 0x02}, {206, 0x04}, {261, DAMCALC_TIME_BASE},
                               {373, DAMCALC_DAMAGE_FILE}, {374, DAMCALC_PRINT},
                               {479, DAMCALC_TIME_DATA}};
// Boxes whose state is kept in the "Show" section of the user profile and not in the document.
constexpr struct {
  int id;
  const char* key;
} kShowKeys[] = {{209, "Rainflow"}, {211, "Project"}, {210, "Fatiguefile"}, {212, "Trend"}};

}  // namespace

CClassAuswert::CClassAuswert(QWidget* parent) : QWidget(parent) {
  // Creates a box, registers it under its id and routes its click to onClicked. Since clicked is
  // not emitted by setChecked, the handlers can tick other boxes through check() without calling
  // themselves again.
  auto make = [this](int id, const char* text) {
    auto* b = new QCheckBox(T(text));
    kvgui::SetControlId(b, id);
    m_boxes[id] = b;
    connect(b, &QCheckBox::clicked, this, [this, id] { onClicked(id); });
    return b;
  };
  auto makeRadio = [this](int id, const char* text) {
    auto* b = new QRadioButton(T(text));
    kvgui::SetControlId(b, id);
    m_radios[id] = b;
    connect(b, &QRadioButton::clicked, this, [this, id] { onClicked(id); });
    return b;
  };
  auto* top = new QGridLayout(this);
  auto* counting = new QGroupBox(T("Klassierung"));
  auto* c = new QVBoxLayout(counting);
  for (auto [id, text] : {std::pair{204, "Rainflo&w"}, {198, "&Rainflow"},
                          {208, "Rainflow (&Varno-Format)"}, {199, "Range-&Count"},
                          {200, "&Treppenkollektiv"}, {201, "Peak-&Valley"},
                          {202, "&Levelcrossing"}})
    c->addWidget(make(id, text));
  m_all = button("&alle setzen", 155);
  c->addWidget(m_all);
  top->addWidget(counting, 0, 0, 3, 1);

  auto* xml = new QGroupBox(T("XML"));
  m_xmlGroup = xml;
  (new QVBoxLayout(xml))->addWidget(make(1247, "Rainflow (XML)"));
  top->addWidget(xml, 0, 1);
  auto* ascii = new QGroupBox(T("Format Ausgabe ASCII"));
  auto* a = new QVBoxLayout(ascii);
  a->addWidget(make(304, "    &FEST-File-Format"));
  a->addWidget(make(203, "    E&XCEL-Format"));
  top->addWidget(ascii, 1, 1);
  auto* open = new QGroupBox(T("Auswertungen öffnen"));
  m_openGroup = open;
  auto* o = new QVBoxLayout(open);
  for (auto [id, text] : {std::pair{209, "Klassier - Datei(en)  (Binär)"}, {210, "Schädigungs-Datei"},
                          {211, "Klassier - Projekt(e)"}, {212, "Schädigungstrend"}})
    o->addWidget(make(id, text));
  top->addWidget(open, 2, 1);

  auto* damage = new QGroupBox(T("Schädi&gung"));
  auto* d = new QVBoxLayout(damage);
  for (auto [id, text] : {std::pair{205, "Original"}, {207, "Elementar"}, {206, "Modifiziert"},
                          {479, "aus Zeitdaten"}})
    d->addWidget(make(id, text));
  top->addWidget(damage, 0, 2);
  auto* evaluation = new QGroupBox(T("Schädigungsauswertung"));
  kvgui::SetControlId(evaluation, 259);
  auto* e = new QGridLayout(evaluation);
  m_evaluationGrid = e;
  e->addWidget(make(256, "Absolut"), 0, 0);
  e->addWidget(make(257, "Relativ"), 0, 1);
  e->addWidget(new QLabel(T("Bezugsdauer:")), 1, 0);
  e->addWidget(make(261, ""), 1, 1);
  e->addWidget(new QLabel(T("Zeit [s]:")), 2, 0);
  m_duration = new QLineEdit;
  kvgui::SetControlId(m_duration, 258);
  e->addWidget(m_duration, 2, 1);
  e->addWidget(make(373, "Ausgabe auf &Monitor"), 3, 0, 1, 2);
  e->addWidget(make(374, "Ausgabe auf &Drucker"), 4, 0, 1, 2);
  top->addWidget(evaluation, 1, 2, 2, 1);

  auto* tal = new QGroupBox(T("Verweildauer"));
  auto* t = new QGridLayout(tal);
  t->addWidget(make(289, "Verweilda&uer"), 0, 0, 1, 3);
  // Radio buttons exclude each other within one parent widget. The dimension buttons and the
  // output kind buttons sit in different group boxes, so one choice in each group can be active.
  t->addWidget(makeRadio(285, "&1 Dim"), 1, 0);
  t->addWidget(makeRadio(286, "&2 Dim"), 1, 1);
  t->addWidget(makeRadio(287, "&3 Dim"), 1, 2);
  auto* channelLabel = new QLabel(T("&Kanäle:"));
  t->addWidget(channelLabel, 2, 0);
  m_channels = new QLineEdit;
  channelLabel->setBuddy(m_channels);  // so the '&' marks the shortcut instead of showing
  kvgui::SetControlId(m_channels, 123);
  m_channels->setToolTip(S(1617));
  t->addWidget(m_channels, 2, 1, 1, 2);
  top->addWidget(tal, 3, 0, 1, 2);
  auto* kind = new QGroupBox(T("Ausgabeart Verweildauer"));
  // Two rows of two: in one row the captions were cut off at the sheet's width.
  auto* k = new QGridLayout(kind);
  int place = 0;
  for (auto [id, text] : {std::pair{649, "&Prozent"}, {648, "&Zeit"}, {650, "Pu&nkte"},
                          {651, "Ü&berrollungen"}}) {
    // Fills the grid row by row: the fourth button has place 3 and lands in row 1, column 1.
    k->addWidget(makeRadio(id, text), place / 2, place % 2);
    ++place;
  }
  top->addWidget(kind, 3, 2);
  connect(m_all, &QPushButton::clicked, this, &CClassAuswert::onAll);
}

// Turns the sheet into its single-run form, with a reference file list in place of the XML and
// open groups. Call it before Init, which fills that list. The guard keeps a second call from
// adding another list.
void CClassAuswert::SetSingleRun() {
  if (m_singleRun) return;
  m_singleRun = true;
  m_xmlGroup->hide();
  m_openGroup->hide();
  radio(651)->hide();
  m_duration->setMaxLength(19);
  m_reference = new QComboBox;
  kvgui::SetControlId(m_reference, 223);
  m_evaluationGrid->addWidget(new QLabel(T("Bezugsdatei:")), 5, 0);
  m_evaluationGrid->addWidget(m_reference, 5, 1);
}

// A relative evaluation needs something to compare with: a chosen reference file in a single run,
// otherwise more than one file in the document.
bool CClassAuswert::RelativeAllowed() const {
  if (m_singleRun) return m_reference->currentIndex() >= 0;
  return m_severalFiles;
}

// Returns null for an id that belongs to no check box. Direct uses such as box(479)-> rely on the
// constructor having created that box.
QCheckBox* CClassAuswert::box(int id) const {
  auto it = m_boxes.find(id);
  return it == m_boxes.end() ? nullptr : it->second;
}

QRadioButton* CClassAuswert::radio(int id) const {
  auto it = m_radios.find(id);
  return it == m_radios.end() ? nullptr : it->second;
}

// Lets callers ask by id without knowing whether it is a check box or a radio button; an unknown
// id reads as not set.
bool CClassAuswert::set(int id) const {
  if (QCheckBox* b = box(id)) return b->isChecked();
  if (QRadioButton* r = radio(id)) return r->isChecked();
  return false;
}

// Sets the state without triggering onClicked, so dependent controls must be updated by the
// caller.
void CClassAuswert::check(int id, bool on) {
  if (QCheckBox* b = box(id)) b->setChecked(on);
  if (QRadioButton* r = radio(id)) r->setChecked(on);
}

void CClassAuswert::Init(CKolvarDoc& doc, bool restricted) {
  m_doc = &doc;
  m_restricted = restricted;
  m_flags = doc.m_switches;
  // Elements 2 and 3 are used throughout the page, so a shorter list from the document is padded
  // with zeros. m_flags is a copy; editing it leaves the document alone.
  m_flags.resize(std::max<std::size_t>(m_flags.size(), 5), 0);
  m_damageFlags = doc.m_damCalc.Flags;
  // The reference duration of a new document: the first file with a length gives it.
  double duration = doc.m_damCalc.TimeBase;
  // n samples span n - 1 intervals: 1001 samples at 100 per second give 1000 / 100 = 10 s. Once
  // duration is no longer 0, later files are passed over, and a stored duration other than 0 is
  // kept.
  for (const CInputfileinfo& f : doc.m_files)
    if (duration == 0.0 && f.SampleRate > 0.0)
      duration = (static_cast<double>(f.SampleCount) - 1.0) / f.SampleRate;
  m_severalFiles = doc.m_files.size() > 1;
  // The format of the last file decides. For such a result file the damage calculation from time
  // data is switched off and locked.
  m_resultFile = !doc.m_files.empty() && doc.m_files.back().FormatCode == FT_RPC_RESULT;
  if (m_singleRun) {
    m_reference->clear();
    for (const CInputfileinfo& f : doc.m_files) m_reference->addItem(Q(std::string(f.FileName)));
    const int reference = doc.m_damCalc.ReferenceFile;
    // A stored index that no longer fits the file list falls back to the first entry. An empty
    // list gives -1, which RelativeAllowed reads as no reference.
    m_reference->setCurrentIndex(reference >= 0 && reference < m_reference->count() ? reference
                                                                                     : m_reference->count() > 0 ? 0 : -1);
  }
  if (m_resultFile) {
    check(479, false);
    box(479)->setEnabled(false);
  }
  // Must come after the file count, the reference list and the result file mark are set, because
  // RelativeAllowed and EnableDamageControls depend on them.
  UpdateControls();
  m_duration->setText(Q(kv::format("%.6g", duration)));
  const std::uint16_t kindValue = static_cast<std::uint16_t>(doc.m_damCalc.Digits);
  // 1, 4 and 8 select percent, time and crossings; any other value selects points. StoreSettings
  // writes the same codes, with 2 for points.
  check(kindValue == 1 ? 649 : kindValue == 4 ? 648 : kindValue == 8 ? 651 : 650, true);
  int dimension = 1;
  // The three channel lists become one text, and the call also returns the dimension that selects
  // the radio button.
  const ChannelLists lists = {doc.m_valueLists[0], doc.m_valueLists[1], doc.m_valueLists[2]};
  m_channels->setText(Q(FormatTimeAtLevelChannels(lists, dimension)));
  check(dimension == 3 ? 287 : dimension == 2 ? 286 : 285, true);
  m_channels->setEnabled(!restricted);
  kv::Profile& profile = kv::Profile::user();
  for (auto [id, key] : kShowKeys) {
    // A missing key counts as 1, so the box starts ticked. Writing the value straight back leaves
    // the key in the profile from the first use on.
    const std::int64_t v = profile.getInt("Show", key, 1);
    check(id, v != 0);
    profile.writeInt("Show", key, v);
  }
}

// Brings the boxes in line with m_flags and m_damageFlags, the reverse of ComputeFlags. It also
// derives which controls are enabled, the relative or absolute choice and the caption of the
// button that sets all.
void CClassAuswert::UpdateControls() {
  const unsigned f2 = m_flags[2], f3 = m_flags[3];
  for (int id : {208, 1247, 198, 199, 200, 201, 202})
    for (const Bit& b : kCountingBits)
      if (b.id == id) check(id, (f2 & b.bit) != 0 && !(m_singleRun && id == 1247));
  check(289, (f3 & TAL_COUNT) != 0);
  // The two ASCII format boxes serve both the countings and the dwell time, so a bit in either
  // flag word ticks them.
  check(203, (f2 & EVAL_EXCEL) || (f3 & TAL_EXCEL));
  check(304, (f2 & EVAL_FEST) || (f3 & TAL_FEST));
  check(204, (f2 & EVAL_RAINFLOW) || m_rainflowClicked);
  // Without a damage variant the remaining damage options mean nothing and are dropped: a lone
  // DAMCALC_PRINT becomes 0, while 0x02 together with DAMCALC_PRINT is kept.
  if (!(m_damageFlags & 0x07)) m_damageFlags = 0;
  for (int id : {205, 207, 206, 373, 374, 479})
    for (const Bit& b : kDamageBits)
      if (b.id == id) check(id, (m_damageFlags & b.bit) != 0);
  m_rainflowClicked = false;
  // A stored wish for a relative evaluation is honoured only while a reference is possible;
  // otherwise the sheet shows absolute.
  const bool relative = m_doc && m_doc->m_damCalc.Relative != 0 && RelativeAllowed();
  check(257, relative);
  check(256, !relative);
  check(261, (m_damageFlags & DAMCALC_TIME_BASE) != 0);
  EnableDamageControls(m_damageFlags != 0);
  m_allSet = (f2 & EVAL_ALL_COUNTS) == EVAL_ALL_COUNTS;
  m_all->setText(S(m_allSet ? 35576 : 35575));
  m_duration->setEnabled(set(261) && box(261)->isEnabled());
  if (m_restricted)
    for (int id : {204, 289, 285, 286, 287, 650, 648, 649, 651}) {
      if (QCheckBox* b = box(id)) b->setEnabled(false);
      if (QRadioButton* r = radio(id)) r->setEnabled(false);
    }
}

// Switches the controls that depend on a damage variant. Box 373 stays clickable in either case
// and its tick follows `on`; box 479 is left out for a result file so that the lock set in Init
// holds.
void CClassAuswert::EnableDamageControls(bool on) {
  box(373)->setEnabled(true);
  check(373, on);
  for (int id : {374, 479, 256, 257, 261})
    if (id != 479 || !m_resultFile) box(id)->setEnabled(on);
  m_duration->setEnabled(on && set(261));
}

// Rebuilds the flag words from the boxes, starting at 0, so bits without a box on this page are
// not carried over.
void CClassAuswert::ComputeFlags() {
  unsigned f2 = 0;
  for (const Bit& b : kCountingBits)
    if (set(b.id)) f2 |= b.bit;
  std::uint16_t damage = 0;
  for (const Bit& b : kDamageBits)
    if (set(b.id)) damage |= static_cast<std::uint16_t>(b.bit);
  m_flags[2] = f2;
  m_damageFlags = damage;
  // Boxes 203, 304 and 289 form the dwell time word. The first two also appear in kCountingBits,
  // so one tick sets a bit in both words.
  m_flags[3] = (set(203) ? TAL_EXCEL : 0u) | (set(304) ? TAL_FEST : 0u) | (set(289) ? TAL_COUNT : 0u);
}

// Settles the dependencies after an output box was clicked: the boxes become flags, the flags are
// corrected, and UpdateControls shows the result.
void CClassAuswert::OnOutputChanged() {
  ComputeFlags();
  if (m_flags[2] != EVAL_ALL_COUNTS) {
    m_allSet = false;
    m_all->setText(S(35575));
  }
  // The other countings and the damage calculation build on the rainflow counting, so they go when
  // it goes. m_flags[3] is not cleared, which leaves the dwell time choice standing.
  if (!set(204)) {
    m_flags[2] = 0;
    m_damageFlags = 0;
    m_rainflowClicked = false;
    for (int id : {257, 1247, 209, 211, 210, 212}) check(id, false);
  } else {
    EnableDamageControls(true);
    const unsigned needsRainflow = EVAL_RAINFLOW_ASCII | EVAL_RAINFLOW_VARNO | EVAL_RANGE_COUNT |
                                   EVAL_STAIRCASE | EVAL_PEAK_VALLEY | EVAL_LEVEL_CROSSING;
    if ((m_flags[2] & needsRainflow) || m_damageFlags) {
      check(204, true);
      // These outputs need a file format, so Excel is ticked if neither format is. Ticking just
      // 199 thus ends with 199, 204 and 203 set, and ComputeFlags runs again to pick up the
      // additions.
      if (!set(203) && !set(304)) check(203, true);
      ComputeFlags();
    }
  }
  if ((m_flags[2] & EVAL_ALL_COUNTS) == EVAL_ALL_COUNTS) {
    m_allSet = true;
    m_all->setText(S(35576));
  }
  UpdateControls();
}

// Applies the rules between the controls. The clicked control already has its new state here, so
// set(id) tells what the person just chose.
void CClassAuswert::onClicked(int id) {
  switch (id) {
    case 198: case 208: case 202: case 201: case 199: case 200: case 1247:
      if (set(id)) check(204, true);
      OnOutputChanged();
      break;
    case 204:
      m_rainflowClicked = true;
      OnOutputChanged();
      break;
    case 373:
      OnOutputChanged();
      if (!set(373)) check(374, false);
      break;
    case 374:
      // Printer output always comes with screen output.
      OnOutputChanged();
      check(373, set(374));
      break;
    // Each format box forces the other to the opposite state, so after a click exactly one of the
    // two is ticked.
    case 203: check(304, !set(203)); break;
    case 304: check(203, !set(304)); break;
    case 285: case 286: case 287: m_channels->setEnabled(true); break;
    case 261: m_duration->setEnabled(set(261)); break;
    case 209: case 210: case 211: case 212:
      // The choice is written to the user profile at once and does not wait for StoreSettings.
      for (auto [bid, key] : kShowKeys)
        if (bid == id) kv::Profile::user().writeInt("Show", key, set(id) ? 1 : 0);
      check(204, true);
      break;
    case 256:
      // Boxes 256 and 257 behave like a pair of radio buttons, with one condition: relative must
      // be allowed. If it is not, the click is undone with a beep and absolute stays ticked.
      if (set(256)) {
        check(257, false);
      } else if (RelativeAllowed()) {
        check(257, true);
      } else {
        check(256, true);
        QApplication::beep();
      }
      break;
    case 257:
      if (set(257)) {
        if (RelativeAllowed()) {
          check(256, false);
        } else {
          check(257, false);
          QApplication::beep();
        }
      } else {
        check(256, true);
      }
      break;
    case 479:
      // Clearing this box has no further effect. Ticking it also selects the elementary variant
      // and continues in the next case, where id is still 479 and so has to be mapped to 207.
      if (!set(479)) break;
      check(207, true);
      [[fallthrough]];
    case 207: case 206: case 205:
      if (set(id == 479 ? 207 : id)) {
        const int variant = id == 479 ? 207 : id;
        check(204, true);
        // The variants are check boxes, so their exclusion is done by hand. Unlike with radio
        // buttons, none may be chosen, and that disables the damage controls.
        for (int other : {205, 206, 207})
          if (other != variant) check(other, false);
        // m_sn may be null; then the choice affects this page alone. Otherwise the S-N table is
        // adapted to the variant at once.
        if (m_sn) {
          if (variant == 207) m_sn->SetMinerElementary();
          if (variant == 206) m_sn->SetMinerModified();
          if (variant == 205) m_sn->SetMinerOriginal();
        }
        EnableDamageControls(true);
      } else {
        EnableDamageControls(false);
      }
      break;
    default: break;
  }
}

// Switches between everything set and everything cleared. The boxes are driven directly, without
// onClicked, so the dependent states are set here step by step.
void CClassAuswert::onAll() {
  m_allSet = !m_allSet;
  // In a single run the XML box and box 209 are hidden, so they are left as they are.
  for (int id : {208, 198, 199, 200, 201, 202, 204, 289, 1247, 209})
    if (!m_singleRun || (id != 1247 && id != 209)) check(id, m_allSet);
  for (int id : {211, 210, 212}) check(id, false);
  if (m_allSet) {
    m_all->setText(S(35576));
    // A variant that is already chosen is kept; the elementary one is the default.
    if (!set(205) && !set(207) && !set(206)) check(207, true);
    EnableDamageControls(true);
    // The formats and outputs are cleared first and then set to one defined combination: monitor
    // output, Excel and time data on, printer and FEST off, whatever was ticked before.
    for (int id : {373, 374, 203, 304}) check(id, false);
    for (int id : {373, 203, 479}) check(id, true);
  } else {
    m_all->setText(S(35575));
    for (int id : {205, 207, 206, 373, 374, 203, 304, 479}) check(id, false);
    EnableDamageControls(false);
  }
}

// Writes the sheet into the document. The channel text is checked first, so a false result leaves
// the document unchanged and the focus on the channel field.
bool CClassAuswert::StoreSettings() {
  if (!m_doc) return false;
  const int dimension = set(287) ? 3 : set(286) ? 2 : 1;
  const ChannelListParse parsed = ParseTimeAtLevelChannels(
      m_channels->text().toStdString(), dimension, static_cast<unsigned>(m_doc->m_channelCount));
  if (parsed.error != ChannelListParse::None) {
    kv::userReport().show(parsed.Message(static_cast<unsigned>(m_doc->m_channelCount)),
                          kv::LoadString(35401), kv::MsgIcon::Error);
    m_channels->setFocus();
    return false;
  }
  for (int k = 0; k < 3; ++k) m_doc->m_valueLists[k] = parsed.lists[static_cast<std::size_t>(k)];
  CDamCalc& calc = m_doc->m_damCalc;
  // The old flags are saved because EvaluationMarks needs them for each file below, while
  // calc.Flags is overwritten further down.
  const std::uint16_t before = calc.Flags;
  calc.Relative = set(257) ? 1 : 0;
  // Outside a single run there is no reference list to read, so the index is stored as 0.
  calc.ReferenceFile = m_singleRun && m_reference->currentIndex() >= 0
                           ? static_cast<std::int16_t>(m_reference->currentIndex())
                           : std::int16_t{0};
  // An empty or non-numeric field is stored as 0, and the next Init then derives the duration from
  // the first file with a sample rate.
  calc.TimeBase = std::strtod(m_duration->text().toStdString().c_str(), nullptr);
  if (!m_doc->m_files.empty()) calc.Text = std::string(m_doc->m_files.front().FileName);
  const bool miner = set(205) || set(206) || set(207);
  for (CInputfileinfo& f : m_doc->m_files)
    f.FileKind = static_cast<std::int32_t>(EvaluationMarks(
        static_cast<std::uint32_t>(f.FileKind), before, set(204), miner, set(289)));
  // Refreshes m_damageFlags from the boxes, since some clicks change boxes without recomputing the
  // flags.
  ComputeFlags();
  calc.Flags = m_damageFlags;
  calc.Digits = static_cast<std::int16_t>(set(649) ? 1 : set(648) ? 4 : set(651) ? 8 : 2);
  return true;
}
