/*
 * Dialogs for entering a load collective, setting parameters and running a load cycle
 * reconstruction, with a plot of the resulting sequence. CLCRDlg does no computing itself: a
 * handler calls TakeControls to copy the controls into m_session.fields, calls a session method,
 * and then ShowFields writes the fields and enable states back. CLCRErstellDlg edits a collective
 * in m_input and saves it as a file, which CLCRDlg then loads like a chosen one. Fields are found
 * by control id through maps, so an id has to agree between creation, reading and showing.
 */
#include "gui/counting/LoadCycleDialogs.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <fstream>
#include <iterator>

#include "core/counting/LoadCycleFiles.h"
#include "core/general/DataExchange.h"
#include "gui/framework/QtText.h"
#include "gui/grid/GridDlg.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

using kvgui::text::Q;
using kvgui::text::S;
using kvgui::text::T;

QString lcrShow(double v) { return Q(FieldText(v, kDoubleFieldDigits)); }

// Reads a number field as the dialogs' data exchange does; a refused text is reported and the
// field gets the focus.
bool lcrReadReal(QLineEdit* e, double& out) {
  // `out` is written only for an accepted text, so after a false the caller still has its old
  // value.
  const FieldValue<double> v = ReadRealField(S(e->text()));
  if (!v) {
    kv::userReport().show(v.message, "", kv::MsgIcon::Warning);
    e->setFocus();
    return false;
  }
  out = *v.value;
  return true;
}

// The whole-number counterpart of lcrReadReal, with the same message, focus and unchanged `out` on
// refusal.
bool lcrReadInt(QLineEdit* e, int& out) {
  const FieldValue<int> v = ReadIntField(S(e->text()));
  if (!v) {
    kv::userReport().show(v.message, "", kv::MsgIcon::Warning);
    e->setFocus();
    return false;
  }
  out = *v.value;
  return true;
}

// The old filter form "Text|*.X|Text|*.Y|" as a Qt filter.
QString lcrQtFilter(int id) {
  // Splitting gives text and pattern in turn, so the loop goes in steps of two:
  // "Text|*.X|Text|*.Y|" becomes "Text (*.X);;Text (*.Y)". A last text without a pattern is
  // dropped.
  const QStringList parts = Q(kv::LoadString(id)).split('|', Qt::SkipEmptyParts);
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1] + ")";
  return filters.join(";;");
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CLcrValueForm::CLcrValueForm(int resourceId, const char* caption, const char* group,
                             std::initializer_list<Row> rows, QWidget* parent)
    : kvgui::DialogBase(resourceId, parent) {
  setWindowTitle(T(caption));
  auto* box = new QGroupBox(group ? T(group) : QString());
  auto* grid = new QGridLayout(box);
  int r = 0;
  // Each row gets an entry in both maps under its id. onOK walks m_edits and fills m_values, so
  // the two must have the same keys.
  for (const Row& row : rows) {
    grid->addWidget(new QLabel(T(row.label)), r, 0);
    auto* e = new QLineEdit;
    kvgui::SetControlId(e, row.id);
    m_edits[row.id] = e;
    m_values[row.id] = 0;
    grid->addWidget(e, r++, 1);
  }
  body()->addWidget(box);
  okButton()->setText(T("Übernehmen"));
}

// `id` must be one of the form's rows; for another one at() throws.
void CLcrValueForm::SetValue(int id, double v) {
  m_values[id] = v;
  m_edits.at(id)->setText(lcrShow(v));
}

QPushButton* CLcrValueForm::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

// Reads the fields in ascending id order, because m_edits is a map, not in the order they are
// shown. In CSchadParam 1037 is therefore checked before 1039 although it stands below it. The
// first refused field keeps the dialog open.
bool CLcrValueForm::onOK() {
  for (auto& [id, e] : m_edits)
    if (!lcrReadReal(e, m_values[id])) return false;
  return true;
}

CSchadParam::CSchadParam(QWidget* parent)
    : CLcrValueForm(129, "Schädigungsparameter setzen", nullptr,
                    {{1036, "Dauerfestigkeit"}, {1039, "Mittelspannungsempf. (Zug)"},
                     {1040, "Mittelspannungsempf. (Druck)"}, {1037, "Ecklastspielzahl"}, {1038, "Neigung"}},
                    parent) {}

CVorgabeWerte::CVorgabeWerte(QWidget* parent)
    : CLcrValueForm(130, "Vorgabewerte definieren", "Vorgaben für Rekonstruktion",
                    {{1019, "Schädigungsvorgabe"}, {1022, "Gewichtung"}, {1020, "Unregelmässigkeitsvorgabe"},
                     {1023, "Gewichtung"}, {1021, "Lastwechselvorgabe"}, {1024, "Gewichtung"}},
                    parent) {
  // The weights start at 1, 1 and 0.5 while the three targets keep the 0 from the base
  // constructor. CLCRDlg::OnDefaults overwrites all six before it shows the form.
  SetValue(1022, 1.0);
  SetValue(1023, 1.0);
  SetValue(1024, 0.5);
}

// ---------------------------------------------------------------------------------------------

CLCRErstellDlg::CLCRErstellDlg(QWidget* parent) : kvgui::DialogBase(299, parent) {
  setWindowTitle(T("Eingabedate erstellen"));
  auto* channel = new QGridLayout;
  channel->addWidget(new QLabel(T("Bezeichnung")), 0, 0);
  channel->addWidget(addEdit(1017), 0, 1);
  channel->addWidget(new QLabel(T("Einheit")), 0, 2);
  m_unit = new QComboBox;
  m_unit->setEditable(true);
  m_unit->setInsertPolicy(QComboBox::InsertAlphabetically);
  kvgui::SetControlId(m_unit, 1018);
  channel->addWidget(m_unit, 0, 3);
  body()->addLayout(channel);

  auto* classes = new QGroupBox(T("Klassierung"));
  auto* cg = new QGridLayout(classes);
  cg->addWidget(new QLabel(T("Klassenanzahl")), 0, 0);
  cg->addWidget(addEdit(932), 0, 1);
  cg->addWidget(new QLabel(T("Klassenbreite")), 0, 2);
  cg->addWidget(addEdit(227, true), 0, 3);
  cg->addWidget(new QLabel(T("Untergrenze")), 1, 0);
  cg->addWidget(addEdit(229), 1, 1);
  cg->addWidget(new QLabel(T("Obergrenze")), 1, 2);
  cg->addWidget(addEdit(228), 1, 3);
  body()->addWidget(classes);

  auto* blocks = new QGroupBox(T("Belastung"));
  auto* bg = new QGridLayout(blocks);
  bg->addWidget(new QLabel(T("Nummer")), 0, 0);
  m_number = new QSpinBox;
  // One block exists at first, and the range goes one past it so that stepping to 2 can add
  // another. ShowFields and OnBlockNumber move the upper end along with the number of blocks.
  m_number->setRange(1, 2);
  kvgui::SetControlId(m_number, 230);
  bg->addWidget(m_number, 0, 1);
  bg->addWidget(new QLabel(T("Amplitude")), 1, 0);
  bg->addWidget(addEdit(563), 1, 1);
  bg->addWidget(new QLabel(T("Mittelwert")), 2, 0);
  bg->addWidget(addEdit(438), 2, 1);
  bg->addWidget(new QLabel(T("Lastwechsel")), 3, 0);
  bg->addWidget(addEdit(231), 3, 1);
  auto* grid = new QGroupBox(T("Klassierwerte"));
  auto* gg = new QGridLayout(grid);
  const std::pair<int, const char*> shown[] = {{235, "Von Klasse"}, {234, "Nach Klasse"}, {237, "Amplitude"},
                                               {236, "Mittelwert"}, {238, "Unterwert"}, {239, "Oberwert"}};
  // Two label and field pairs per row: r = 3 ("Mittelwert") goes to row 1, with the label in
  // column 2 and the field in column 3.
  int r = 0;
  for (const auto& [id, label] : shown) {
    gg->addWidget(new QLabel(T(label)), r / 2, (r % 2) * 2);
    gg->addWidget(addEdit(id, true), r / 2, (r % 2) * 2 + 1);
    ++r;
  }
  bg->addWidget(grid, 0, 2, 4, 1);
  body()->addWidget(blocks);

  okButton()->setText(T("Speichern"));
  m_buttons[513] = kvgui::MakeDialogButton(this, 513, T("Laden"));
  m_buttons[792] = kvgui::MakeDialogButton(this, 792, T("Zurücksetzen"));
  buttons()->addButton(m_buttons[513], QDialogButtonBox::ActionRole);
  buttons()->addButton(m_buttons[792], QDialogButtonBox::ActionRole);
  connect(m_buttons[513], &QPushButton::clicked, this, [this] { OnLoad(); });
  connect(m_buttons[792], &QPushButton::clicked, this, [this] { OnReset(); });
  connect(m_edits[932], &QLineEdit::editingFinished, this, [this] { OnClassCountLeft(); });
  connect(m_edits[229], &QLineEdit::editingFinished, this, [this] { OnLimitLeft(true); });
  connect(m_edits[228], &QLineEdit::editingFinished, this, [this] { OnLimitLeft(false); });
  connect(m_edits[227], &QLineEdit::editingFinished, this, [this] { OnWidthLeft(); });
  // Leaving one of the block's three fields stores the block and recomputes its class values at
  // once.
  for (int id : {563, 438, 231})
    connect(m_edits[id], &QLineEdit::editingFinished, this, [this] {
      StoreBlock();
      UpdateClassValues();
    });
  connect(m_number, &QSpinBox::valueChanged, this, [this](int v) { OnBlockNumber(v); });
  // The file choosers are replaceable members, so the dialog can be driven without a file window.
  // OnLoad and onOK treat an unset chooser like a cancelled choice.
  chooseSaveFile = [](QWidget* owner) {
    return QFileDialog::getSaveFileName(owner, QString(), QString(), lcrQtFilter(4175));
  };
  chooseOpenFile = [](QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(), lcrQtFilter(4175));
  };
}

// Registers the field under its id. The other methods use m_edits[id] without a test, and
// operator[] gives a null pointer for an id that was not added here.
QLineEdit* CLCRErstellDlg::addEdit(int id, bool readOnly) {
  auto* e = new QLineEdit;
  kvgui::SetControlId(e, id);
  e->setReadOnly(readOnly);
  m_edits[id] = e;
  return e;
}

QPushButton* CLCRErstellDlg::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CLCRErstellDlg::onInitDialog() {
  ShowFields();
  UpdateClassValues();
  return true;
}

// Writes m_input into the controls. m_showing is set because changing the spin box's range or
// value emits valueChanged; without it OnBlockNumber would run and store half-updated fields as a
// block.
void CLCRErstellDlg::ShowFields() {
  m_showing = true;
  m_edits[1017]->setText(Q(m_input.channelName));
  m_unit->setCurrentText(Q(m_input.unit));
  m_edits[932]->setText(QString::number(m_input.classCount));
  m_edits[229]->setText(lcrShow(m_input.lower));
  m_edits[228]->setText(lcrShow(m_input.upper));
  m_edits[227]->setText(lcrShow(m_input.width));
  m_number->setRange(1, static_cast<int>(m_input.blocks.size()) + 1);
  m_number->setValue(m_current + 1);
  ShowBlock();
  m_showing = false;
}

// m_current counts from 0 while the spin box counts from 1, and it must be a valid index into the
// blocks.
void CLCRErstellDlg::ShowBlock() {
  const CBelastungsdaten& b = m_input.blocks[static_cast<std::size_t>(m_current)];
  m_edits[563]->setText(lcrShow(b.amplitude));
  m_edits[438]->setText(lcrShow(b.mean));
  m_edits[231]->setText(QString::number(b.cycles));
}

// Takes each readable field on its own; a refused one leaves the stored value, which ShowBlock
// later puts back. The amplitude is stored without its sign, so -5 becomes 5, and a negative cycle
// count is ignored. Name and unit are taken here too, as they have no handler of their own.
void CLCRErstellDlg::StoreBlock() {
  CBelastungsdaten& b = m_input.blocks[static_cast<std::size_t>(m_current)];
  double v = 0;
  if (lcrReadReal(m_edits[563], v)) b.amplitude = std::fabs(v);
  if (lcrReadReal(m_edits[438], v)) b.mean = v;
  int cycles = 0;
  if (lcrReadInt(m_edits[231], cycles) && cycles >= 0) b.cycles = cycles;
  m_input.channelName = S(m_edits[1017]->text());
  m_input.unit = S(m_unit->currentText());
}

void CLCRErstellDlg::UpdateClassValues() {
  // The limits are fitted before the grid values are computed, since Grid works from them. Limits
  // and width are then shown again, so the fields agree with what the class values are based on.
  m_input.FitLimits();
  const CLcrBlockGrid g = m_input.Grid(m_input.blocks[static_cast<std::size_t>(m_current)]);
  m_showing = true;
  m_edits[229]->setText(lcrShow(m_input.lower));
  m_edits[228]->setText(lcrShow(m_input.upper));
  m_edits[227]->setText(lcrShow(m_input.width));
  m_edits[235]->setText(QString::number(g.lowerClass));
  m_edits[234]->setText(QString::number(g.upperClass));
  m_edits[237]->setText(lcrShow(g.amplitude));
  m_edits[236]->setText(lcrShow(g.mean));
  m_edits[238]->setText(lcrShow(g.lowerValue));
  m_edits[239]->setText(lcrShow(g.upperValue));
  ShowBlock();
  m_showing = false;
}

// Changes the count and derives the width from the limits: -100 to 100 in 10 classes gives 20.
// More than 1023 classes are refused with a message and m_input stays unchanged. The test for n >
// 0 keeps the division from running with 0.
void CLCRErstellDlg::OnClassCountLeft() {
  int n = 0;
  if (!lcrReadInt(m_edits[932], n)) return;
  if (n > 1023) {
    kv::userReport().show(kv::LoadString(4114), "");
    return;
  }
  m_input.classCount = n;
  // Both limits at 0 count as not set yet, so the width is left alone.
  if (n > 0 && !(m_input.lower == 0 && m_input.upper == 0))
    m_input.width = (m_input.upper - m_input.lower) / n;
  UpdateClassValues();
}

// An accepted limit also changes the width. With both limits at 0, a lower limit of 10 is undone
// because the upper one is not above it, so the upper limit has to be entered first.
void CLCRErstellDlg::OnLimitLeft(bool lowerLimit) {
  double v = 0;
  if (!lcrReadReal(m_edits[lowerLimit ? 229 : 228], v)) return;
  // The lower limit stays below the upper one: a value that breaks this is undone.
  if (lowerLimit && m_input.upper > v) m_input.lower = v;
  if (!lowerLimit && v > m_input.lower) m_input.upper = v;
  if (!(m_input.lower == 0 && m_input.upper == 0) && m_input.classCount > 0)
    m_input.width = (m_input.upper - m_input.lower) / m_input.classCount;
  UpdateClassValues();
}

// The upper limit is the fixed end and the lower one moves: upper 100, width 10 and 12 classes
// give a lower limit of -20. A width of 0 or less changes nothing.
void CLCRErstellDlg::OnWidthLeft() {
  double w = 0;
  if (!lcrReadReal(m_edits[227], w)) return;
  if (w > 0) m_input.lower = m_input.upper - w * m_input.classCount;
  UpdateClassValues();
}

void CLCRErstellDlg::OnBlockNumber(int number) {
  // Ignores changes that the dialog makes itself while it updates the spin box.
  if (m_showing) return;
  // Must come before m_current changes, because the fields still show the old block and are stored
  // under the old index.
  StoreBlock();
  const int size = static_cast<int>(m_input.blocks.size());
  if (number > size) {
    // Past the last block: a new one only when the last one has been filled.
    if (m_input.blocks.back().amplitude != 0) m_input.blocks.emplace_back();
    // If no block was added, the number falls back to the last one: with 2 blocks and an empty
    // second one, choosing 3 leads back to 2.
    number = std::min(number, static_cast<int>(m_input.blocks.size()));
  }
  m_current = std::max(1, number) - 1;
  m_showing = true;
  // The range is renewed before the value is set, since QSpinBox would clip a value outside it.
  m_number->setRange(1, static_cast<int>(m_input.blocks.size()) + 1);
  m_number->setValue(m_current + 1);
  m_showing = false;
  UpdateClassValues();
}

void CLCRErstellDlg::OnReset() {
  m_input = CLcrCollectiveInput{};
  // The fresh input need not have as many blocks as the old one, so the index goes back to 0
  // before ShowFields uses it.
  m_current = 0;
  ShowFields();
  UpdateClassValues();
}

void CLCRErstellDlg::OnLoad() {
  // The form is cleared before the file is chosen, so after a cancelled choice or an unreadable
  // file it is left reset.
  OnReset();
  const QString path = chooseOpenFile ? chooseOpenFile(this) : QString();
  std::ifstream in(path.toStdString(), std::ios::binary);
  if (path.isEmpty() || !in) {
    kv::userReport().show(kv::LoadString(35602), "");
    return;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Parsed into a local first: a file with too many classes then leaves the reset form alone
  // instead of filling it partly.
  CLcrCollectiveInput loaded;
  if (ParseLcrCollective(bytes, loaded) == LcrLoadResult::TooManyClasses) {
    kv::userReport().show(kv::LoadString(4128), "");
    return;
  }
  m_input = loaded;
  m_current = 0;
  ShowFields();
  UpdateClassValues();
}

bool CLCRErstellDlg::onOK() {
  // Takes the fields once more, so that the file text is made from what the dialog shows at this
  // moment.
  StoreBlock();
  UpdateClassValues();
  const QString path = chooseSaveFile ? chooseSaveFile(this) : QString();
  // A cancelled choice creates no file and keeps the dialog open.
  if (path.isEmpty()) return false;
  QFile file(path);
  const std::string text = m_input.FileText();
  // The file is written only if it opened, and a short write counts as a failure just like a
  // failed open.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    kv::userReport().show(kv::LoadString(39464), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  file.close();
  const QFileInfo info(path);
  // The path members are set after a complete write, so they name a file that exists. The title
  // drops just the last suffix: "a.b.x" gives "a.b".
  m_path = info.absoluteFilePath();
  m_fileName = info.fileName();
  m_fileTitle = info.completeBaseName();
  return true;
}

// ---------------------------------------------------------------------------------------------

CLcrPlotArea::CLcrPlotArea(CLCRDaten& data, QWidget* parent) : QWidget(parent), m_data(data) {
  setMinimumSize(400, 110);
  // A plain widget does not paint its palette's window colour unless this is set, so the white set
  // below depends on it.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void CLcrPlotArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The plot rectangle is set anew on each paint, so the curve follows the window size, and it
  // must be set before LcrPlotGeometry uses it. It lies one pixel inside the frame: at a width of
  // 400 the frame runs from 1 to 398 and the plot from 2 to 397.
  m_data.SetPlotRect(2, width() - 3, 2, height() - 3);
  painter.setPen(Qt::black);
  painter.drawRect(QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2)));
  // A line needs two points; with fewer, the empty frame is the whole picture.
  if (m_data.sequence.size() < 2) return;
  const CLcrPlot plot = LcrPlotGeometry(m_data);
  painter.setPen(Qt::gray);
  painter.drawLine(m_data.plotRight, plot.zeroY, m_data.plotLeft, plot.zeroY);
  painter.setPen(QPen(Qt::blue, 1));
  QPolygon line;
  for (const auto& [x, y] : plot.points) line << QPoint(x, y);
  painter.drawPolyline(line);
}

// ---------------------------------------------------------------------------------------------

CLCRDlg::CLCRDlg(QWidget* parent) : kvgui::DialogBase(102, parent) {
  setWindowTitle(T("LCC  (Load Cycle Creation)"));
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  body()->addLayout(columns);

  auto* files = new QGridLayout;
  files->addWidget(addButton(1003, "Datei auswählen"), 0, 0);
  files->addWidget(addButton(1006, "Eingabe erstellen"), 0, 1);
  files->addWidget(addEdit(425, true), 1, 0, 1, 2);
  files->addWidget(addCheck(957, "Ergebnisdatei erstellen"), 2, 0);
  files->addWidget(addEdit(1005), 2, 1);
  files->addWidget(new QLabel(T("Kanalbezeichnung")), 3, 0);
  files->addWidget(addEdit(1017), 3, 1);
  files->addWidget(new QLabel(T("Einheit")), 4, 0);
  files->addWidget(addEdit(1018), 4, 1);
  files->addWidget(new QLabel(T("Zeit [sec]")), 5, 0);
  files->addWidget(addEdit(1013), 5, 1);
  files->addWidget(new QLabel(T("Abtastrate")), 6, 0);
  files->addWidget(addEdit(1014), 6, 1);
  files->addWidget(addCheck(1041, "Blockausgabe"), 7, 0);
  auto* band = new QHBoxLayout;
  band->addWidget(new QLabel(T("Frequenz von")));
  band->addWidget(addEdit(1028));
  band->addWidget(new QLabel(T("bis")));
  band->addWidget(addEdit(1027));
  files->addLayout(band, 8, 0, 1, 2);
  left->addLayout(files);

  auto* recon = new QGroupBox(T("Parameter für Rekonstruktion"));
  auto* rg = new QGridLayout(recon);
  rg->addWidget(new QLabel(T("Anzahl   der   Maximalamplituden   von")), 0, 0);
  rg->addWidget(addEdit(1007), 0, 1);
  rg->addWidget(addEdit(1036, true), 0, 2);
  rg->addWidget(new QLabel(T("Amplitudenfaktor  auf  Mittelamplitude  von")), 1, 0);
  rg->addWidget(addEdit(1008), 1, 1);
  rg->addWidget(addEdit(1015), 1, 2);
  rg->addWidget(new QLabel(T("Amplitudenstreuung (Weibull-Formparameter B)")), 2, 0);
  rg->addWidget(addEdit(1009), 2, 1);
  rg->addWidget(addCheck(1029, ""), 2, 2);
  rg->addWidget(new QLabel(T("Amplitudenhysterese in % von max. Amplitude")), 3, 0);
  rg->addWidget(addEdit(1038), 3, 1);
  rg->addWidget(addEdit(1030), 3, 2);
  // Hidden, yet still part of the exchange: ShowFields fills this field and TakeControls reads it
  // back, so it cannot simply be removed.
  m_edits[1030]->hide();
  rg->addWidget(new QLabel(T("Frequenzmittelwert (charakteristische Freq.)")), 4, 0);
  rg->addWidget(addEdit(1035), 4, 1);
  rg->addWidget(new QLabel(T("Frequenzstreuung (Weibull_Formparameter B)")), 5, 0);
  rg->addWidget(addEdit(1031), 5, 1);
  rg->addWidget(new QLabel(T("Zeitfaktor bzw. Wiederholungsanzahl für Ergebnis")), 6, 0);
  rg->addWidget(addEdit(1037), 6, 1);
  left->addWidget(recon);

  auto* transform = new QGroupBox(T("Amplitudentransformation"));
  auto* tg = new QVBoxLayout(transform);
  tg->addWidget(addCheck(1040, "Schütz orig. (Haibach 2. Aufl.)"));
  tg->addWidget(addCheck(1042, "Schütz mit mod. Haigh"));
  tg->addWidget(addCheck(1043, "Methode KOLVAR-Lab"));
  right->addWidget(transform);
  auto* params = new QGroupBox(T("Transformationsparameter"));
  auto* pg = new QGridLayout(params);
  pg->addWidget(new QLabel(T("Mittelspannungsempf. ZUG")), 0, 0);
  pg->addWidget(addEdit(1019), 0, 2);
  pg->addWidget(new QLabel(T("Mittelspannungsempf. DRUCK")), 1, 0);
  pg->addWidget(addEdit(1020), 1, 2);
  pg->addWidget(new QLabel(T("Dauerfestigkeit errechnet")), 2, 0);
  pg->addWidget(addCheck(1253, ""), 2, 1);
  pg->addWidget(addEdit(1021), 2, 2);
  right->addWidget(params);
  auto* irregular = new QGroupBox(T("Berechnung der Unregelmässigkeit mittels"));
  auto* ig = new QHBoxLayout(irregular);
  ig->addWidget(addCheck(1032, "Nulldurchgang"));
  ig->addWidget(addCheck(1033, "Mittellastdurchgang"));
  ig->addWidget(addCheck(1034, "Belastungsverhältnis"));
  right->addWidget(irregular);
  auto* actions = new QHBoxLayout;
  actions->addWidget(addButton(1004, "&Berechnung starten"));
  actions->addWidget(addButton(1039, "Schädigungsparam."));
  actions->addWidget(addButton(1016, "Vorgabewerte"));
  right->addLayout(actions);
  right->addStretch(1);

  auto* result = new QGroupBox(T("Ergebnis der Rekonstruktion"));
  auto* resultLayout = new QVBoxLayout(result);
  auto* numbers = new QGridLayout;
  numbers->addWidget(new QLabel(T("Schädigungswert")), 0, 0);
  numbers->addWidget(addEdit(1011, true), 0, 1);
  numbers->addWidget(addEdit(1025), 0, 2);
  // ShowFields writes the number of unplaced items here, but the password echo masks the digits.
  // TakeControls does not read the field back.
  m_edits[1025]->setEchoMode(QLineEdit::Password);
  m_edits[1025]->setEnabled(false);
  numbers->addWidget(new QLabel(T("Anzahl der Lastwechsel")), 0, 3);
  numbers->addWidget(addEdit(1012, true), 0, 4);
  numbers->addWidget(new QLabel(T("Unregelmässigkeitsfaktor")), 1, 0);
  numbers->addWidget(addEdit(1010, true), 1, 1);
  numbers->addWidget(new QLabel(T("Crestfaktor")), 1, 3);
  numbers->addWidget(addEdit(1026, true), 1, 4);
  resultLayout->addLayout(numbers);
  // The plot works on the session's own data, so after a run it takes no more than the update() in
  // ShowFields to show the new sequence.
  m_plot = new CLcrPlotArea(m_session.data);
  resultLayout->addWidget(m_plot, 1);
  auto* caption = new QLabel(T("Ergebnisdarstellung"));
  caption->setAlignment(Qt::AlignCenter);
  resultLayout->addWidget(caption);
  body()->addWidget(result, 1);

  // There is nothing to confirm at the end, so Cancel, renamed, is the button that closes the
  // dialog.
  buttons()->button(QDialogButtonBox::Ok)->hide();
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("&Ende"));
  m_buttons[1039]->setEnabled(false);
  m_buttons[1016]->setEnabled(false);

  connect(m_buttons[1003], &QPushButton::clicked, this, [this] { OnSelectFile(); });
  connect(m_buttons[1006], &QPushButton::clicked, this, [this] { OnCreateInput(); });
  connect(m_buttons[1004], &QPushButton::clicked, this, [this] { RunLoadCycleCreation(); });
  connect(m_buttons[1039], &QPushButton::clicked, this, [this] { OnDamageParams(); });
  connect(m_buttons[1016], &QPushButton::clicked, this, [this] { OnDefaults(); });
  // The boxes are connected through clicked, which setChecked does not emit. ShowFields can
  // therefore set them without starting these handlers again.
  connect(m_checks[1029], &QCheckBox::clicked, this, [this] {
    if (!TakeControls()) return;
    m_session.CheckScatter();
    ShowFields();
  });
  for (int id : {1032, 1033, 1034})
    connect(m_checks[id], &QCheckBox::clicked, this, [this, id] { OnIrregularityMethod(id); });
  for (int id : {1040, 1042, 1043, 1253})
    connect(m_checks[id], &QCheckBox::clicked, this, [this, id] { OnTransformMethod(id); });
  // Sets the flag in both the fields and the data directly instead of through TakeControls, so a
  // bad number in some other field does not block this box.
  connect(m_checks[957], &QCheckBox::clicked, this, [this] {
    m_session.fields.writeSamples = m_checks[957]->isChecked() ? 1 : 0;
    m_session.data.writeSamples = m_session.fields.writeSamples;
    m_edits[1005]->setEnabled(m_session.fields.writeSamples != 0);
  });
  // The transformation parameters are passed on as soon as one of them is left, but only if the
  // remaining number fields can be read as well.
  for (int id : {1019, 1020, 1021})
    connect(m_edits[id], &QLineEdit::editingFinished, this, [this] {
      if (TakeControls()) m_session.TransformParamsLeft();
    });
  chooseInputFile = [](QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(), lcrQtFilter(35649));
  };
  // Runs the sub-dialogs through a replaceable function, so a caller can answer them without a
  // window.
  runDialog = [](kvgui::DialogBase& d) { return d.doModal(); };
  m_session.report = &kv::userReport();
}

// Same rule as in CLCRErstellDlg: TakeControls and ShowFields use m_edits[id] untested, so an id
// they list has to be created here.
QLineEdit* CLCRDlg::addEdit(int id, bool readOnly) {
  auto* e = new QLineEdit;
  kvgui::SetControlId(e, id);
  e->setReadOnly(readOnly);
  m_edits[id] = e;
  return e;
}

QCheckBox* CLCRDlg::addCheck(int id, const char* text) {
  // An empty text gives a box without a label, used where the row already has its own caption.
  auto* c = new QCheckBox(*text ? T(text) : QString());
  kvgui::SetControlId(c, id);
  m_checks[id] = c;
  return c;
}

QPushButton* CLCRDlg::addButton(int id, const char* text) {
  QPushButton* b = kvgui::MakeDialogButton(this, id, T(text));
  m_buttons[id] = b;
  return b;
}

bool CLCRDlg::onInitDialog() {
  // Set before ShowFields, which ticks the box that belongs to this method.
  m_session.fields.irregularityMethod = kLcrZeroCrossings;
  m_edits[1019]->setEnabled(true);
  m_buttons[1039]->setEnabled(true);
  ShowFields();
  return true;
}

// Copies the controls into the session's fields, boxes and texts first and numbers last. A refused
// number ends it with false; what was copied before that stays copied. The irregularity method is
// missing here on purpose of the flow: it changes through OnIrregularityMethod.
bool CLCRDlg::TakeControls() {
  CLcrFields& f = m_session.fields;
  f.writeSamples = m_checks[957]->isChecked();
  f.resultName = S(m_edits[1005]->text());
  f.channelName = S(m_edits[1017]->text());
  f.unit = S(m_edits[1018]->text());
  f.blockOutput = m_checks[1041]->isChecked();
  f.scatterOn = m_checks[1029]->isChecked();
  f.schuetz = m_checks[1040]->isChecked();
  f.modHaigh = m_checks[1042]->isChecked();
  f.kolvar = m_checks[1043]->isChecked();
  f.enduranceGiven = m_checks[1253]->isChecked();
  // Input fields only. The result fields, such as 1011 for the damage or 1012 for the cycles,
  // appear in ShowFields but not here.
  const std::pair<int, double*> reals[] = {
      {1013, &f.duration},         {1014, &f.sampleRate},    {1028, &f.frequencyFrom},
      {1027, &f.frequencyTo},      {1008, &f.amplitudeFactor}, {1015, &f.meanAmplitude},
      {1009, &f.amplitudeScatter}, {1030, &f.frequencyFactor}, {1035, &f.meanFrequency},
      {1031, &f.frequencyScatter}, {1019, &f.sensitivityM},  {1020, &f.sensitivityMd},
      {1021, &f.endurance}};
  for (const auto& [id, v] : reals)
    if (!lcrReadReal(m_edits[id], *v)) return false;
  const std::pair<int, int*> ints[] = {{1007, &f.maxAmplitudes}, {1038, &f.hysteresis}, {1037, &f.timeFactor}};
  for (const auto& [id, v] : ints)
    if (!lcrReadInt(m_edits[id], *v)) return false;
  return true;
}

// The reverse of TakeControls, plus results, enable states and the plot. It overwrites the
// controls with the session's values, so typed text that was not taken over before is lost.
void CLCRDlg::ShowFields() {
  const CLcrFields& f = m_session.fields;
  const CLcrEnables& en = m_session.enables;
  m_edits[425]->setText(Q(f.inputPath));
  m_checks[957]->setChecked(f.writeSamples);
  m_edits[1005]->setText(Q(f.resultName));
  m_edits[1005]->setEnabled(f.writeSamples != 0);
  m_edits[1017]->setText(Q(f.channelName));
  m_edits[1018]->setText(Q(f.unit));
  m_checks[1041]->setChecked(f.blockOutput);
  m_checks[1029]->setChecked(f.scatterOn);
  m_checks[1040]->setChecked(f.schuetz);
  m_checks[1042]->setChecked(f.modHaigh);
  m_checks[1043]->setChecked(f.kolvar);
  m_checks[1253]->setChecked(f.enduranceGiven);
  const int method = f.irregularityMethod;
  // One value drives the three boxes, so at most one of them is ticked, although they are ordinary
  // check boxes.
  m_checks[1032]->setChecked(method == kLcrZeroCrossings);
  m_checks[1033]->setChecked(method == kLcrMeanCrossings);
  m_checks[1034]->setChecked(method == kLcrLoadRatio);
  const std::pair<int, double> reals[] = {
      {1013, f.duration},         {1014, f.sampleRate},    {1028, f.frequencyFrom},
      {1027, f.frequencyTo},      {1036, f.largestAmplitude}, {1008, f.amplitudeFactor},
      {1015, f.meanAmplitude},    {1009, f.amplitudeScatter}, {1030, f.frequencyFactor},
      {1035, f.meanFrequency},    {1031, f.frequencyScatter}, {1019, f.sensitivityM},
      {1020, f.sensitivityMd},    {1021, f.endurance},     {1011, f.damage},
      {1010, f.irregularity},     {1026, f.crest}};
  for (const auto& [id, v] : reals) m_edits[id]->setText(lcrShow(v));
  const std::pair<int, int> ints[] = {{1007, f.maxAmplitudes}, {1038, f.hysteresis}, {1037, f.timeFactor},
                                      {1025, f.unplaced},      {1012, f.cycles}};
  for (const auto& [id, v] : ints) m_edits[id]->setText(QString::number(v));
  const std::pair<int, bool> enabled[] = {
      {1007, en.maxAmplitudes}, {1008, en.amplitudeFactor}, {1009, en.amplitudeScatter},
      {1015, en.meanAmplitude}, {1038, en.hysteresis},      {1030, en.frequencyFactor},
      {1031, en.frequencyScatter}, {1035, en.meanFrequency}, {1037, en.timeFactor},
      {1019, en.sensitivityM},  {1020, en.sensitivityMd},   {1021, en.endurance}};
  for (const auto& [id, on] : enabled) m_edits[id]->setEnabled(on);
  m_checks[1029]->setEnabled(en.scatterBox);
  m_buttons[1016]->setEnabled(en.defaults);
  // Can switch the button on but not off again: once it is enabled, its own state keeps the
  // condition true. onInitDialog relies on this when it enables the button before its ShowFields.
  m_buttons[1039]->setEnabled(en.damageParams || m_buttons[1039]->isEnabled());
  m_plot->update();
}

void CLCRDlg::OnSelectFile() {
  const QString path = chooseInputFile ? chooseInputFile(this) : QString();
  if (path.isEmpty()) return;
  // A trial open: if the file cannot be read, the current input and the fields stay as they are.
  QFile probe(path);
  if (!probe.open(QIODevice::ReadOnly)) return;
  probe.close();
  LoadInputFile(path);
}

void CLCRDlg::OnCreateInput() {
  CLCRErstellDlg dlg(this);
  // The sub-dialog returns Accepted only after it has saved its file, so PathName is set at this
  // point.
  if (runDialog(dlg) != QDialog::Accepted) return;
  LoadInputFile(dlg.PathName());
}

void CLCRDlg::LoadInputFile(const QString& path) {
  // Takes over what has been typed before ShowFields rewrites the controls below. The result is
  // not tested, so loading goes on even after a refused number.
  TakeControls();
  m_session.LoadInputFile(path.toStdString());
  ShowFields();
}

void CLCRDlg::RunLoadCycleCreation() {
  if (!TakeControls()) return;
  // When the run returns false, the fields are refreshed and a file choice is offered. Choosing a
  // file loads it but does not start the run again; that takes another click.
  if (!m_session.Run()) {
    ShowFields();
    OnSelectFile();
    return;
  }
  ShowFields();
}

void CLCRDlg::OnIrregularityMethod(int id) {
  // The three ids are consecutive, so the difference is the method number: 1033 gives 1.
  const int clicked = id - 1032;
  // Clicking the ticked box unticks it, which would leave no method; ShowFields then ticks it
  // again from the stored choice.
  if (!m_checks[id]->isChecked() || m_session.data.inputKind == "DONE") {
    // The click left no box ticked, or the method is fixed by a search: the choice stays.
    ShowFields();
    return;
  }
  if (!TakeControls()) return;
  m_session.SetIrregularityMethod(clicked);
  ShowFields();
}

void CLCRDlg::OnTransformMethod(int id) {
  if (!TakeControls()) return;
  // Turns the id into the box number the session expects. The ids have gaps, so they are mapped
  // one by one, and 1253 ends up as 3.
  const int box = id == 1040 ? 0 : id == 1042 ? 1 : id == 1043 ? 2 : 3;
  m_session.TransformMethodClicked(box);
  ShowFields();
}

void CLCRDlg::OnDamageParams() {
  CSchadParam dlg(this);
  CLCRDaten& d = m_session.data;
  // The form opens with the values in use, so pressing OK without a change hands the same
  // parameters back.
  dlg.SetValue(1036, d.snEndurance);
  dlg.SetValue(1039, d.sensitivityM);
  dlg.SetValue(1040, d.sensitivityMd);
  dlg.SetValue(1037, d.kneeCycles);
  dlg.SetValue(1038, d.slope);
  if (runDialog(dlg) != QDialog::Accepted) return;
  // The arguments follow the order of the form's rows, not that of the ids: both sensitivities
  // come before 1037 and 1038.
  m_session.SetDamageParams(dlg.Value(1036), dlg.Value(1039), dlg.Value(1040), dlg.Value(1037),
                            dlg.Value(1038));
  ShowFields();
}

void CLCRDlg::OnDefaults() {
  CVorgabeWerte dlg(this);
  CLCRDaten& d = m_session.data;
  // Targets and weights go in pairs: 1019 with 1022, 1020 with 1023 and 1021 with 1024.
  dlg.SetValue(1019, d.damageTarget);
  dlg.SetValue(1022, d.damageWeight);
  dlg.SetValue(1020, d.irregularityTarget);
  dlg.SetValue(1023, d.irregularityWeight);
  dlg.SetValue(1021, d.cycleTarget);
  dlg.SetValue(1024, d.cycleWeight);
  if (runDialog(dlg) != QDialog::Accepted) return;
  // The main dialog's fields are taken over before ShowFields rewrites them. If one of them is
  // refused, the values entered in the form are dropped as well.
  if (!TakeControls()) return;
  m_session.SetDefaults(dlg.Value(1019), dlg.Value(1022), dlg.Value(1020), dlg.Value(1023),
                        dlg.Value(1021), dlg.Value(1024));
  ShowFields();
}
