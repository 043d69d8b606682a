/*
 * Keeps a CFunktion record and its channel table in step: fillTable writes the record's channels
 * into the grid, readRow and ReadChannelTable bring them back. Two flags hold the handlers off
 * while the dialog changes its own controls, m_initialised until the first fill is done and
 * m_notify during each fill. Before saving or starting, takeFields and ReadChannelTable must both
 * run, since some fields reach the record in no other way when typed.
 */
#include "gui/processing/FunktionDialog.h"

#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdlib>

#include "gui/processing/DialogParts.h"
#include "gui/dialogs/FolderPicker.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/CLocale.h"

namespace kvgui {

namespace {
// Follows the order of the headings in onInitDialog, eleven columns in both. A new column needs
// its place here, a heading there and the larger grid size.
enum Column { kNumber = 0, kName, kUnit, kRange, kKind, kOffset, kAmplitude, kStart, kEnd, kPhase, kSweep };
// The lists are read by position, so their entries show in the program's language.
constexpr const char* kKinds[] = {"Sinus", "Dreieck", "Rechteck", "Sägezahn steigend", "Sägezahn fallend"};
constexpr const char* kSweeps[] = {"kein", "lin", "log"};
// The position in this list is the format index given to the record, so the order matters. Unlike
// the two lists above, these entries are shown untranslated.
constexpr const char* kFormats[] = {"Luran", "RPCIII DRV", "RPCIII RSP"};

double ToDouble(const QLineEdit* e) { return kv::strtodC(S(e->text()).c_str(), nullptr); }

// An empty folder stays empty; a slash added to it would turn it into the root directory.
// "C:/Daten" becomes "C:/Daten/", and a folder already ending in either kind of slash is left as
// it is.
QString WithSeparator(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith('/') && !folder.endsWith('\\')) folder += '/';
  return folder;
}
}  // namespace

CFunktionDialog::CFunktionDialog(CFunktion& command, QWidget* parent)
    : DialogBase(1564, parent), m_cmd(command) {
  setWindowTitle("Funktionsgenerator");
  auto* top = new QGridLayout;
  // A field takes two grid columns, caption and control, so a second field in the same row starts
  // at column 2 and column 4 is left for the button.
  auto addField = [&](int row, int column, const QString& caption, QWidget* w, int id) {
    SetControlId(w, id);
    top->addWidget(new QLabel(caption, this), row, column);
    top->addWidget(w, row, column + 1);
  };
  m_duration = new QLineEdit(this);
  m_duration->setValidator(new QDoubleValidator(0.0, 10000000.0, 6, m_duration));
  addField(0, 0, "Dateilänge in [sec]", m_duration, 324);
  m_rate = new QLineEdit(this);
  m_rate->setValidator(new QDoubleValidator(0.00001, 10000000.0, 6, m_rate));
  addField(1, 0, "Abtastrate [Hz]", m_rate, 566);
  m_count = new QSpinBox(this);
  m_count->setRange(1, 32000);
  addField(2, 0, "Kanalanzahl", m_count, 1027);
  m_format = new QComboBox(this);
  for (const char* f : kFormats) m_format->addItem(f);
  addField(0, 2, "&Dateiformat:", m_format, 334);
  m_result = new QLineEdit(this);
  addField(1, 2, "Ergebnis-Datei:", m_result, 161);
  m_function = new QLineEdit(this);
  addField(2, 2, "Funktions-Datei:", m_function, 266);
  auto* pick = MakeDialogButton(this, 571, "Datei auswählen");
  top->addWidget(pick, 1, 4);
  body()->addLayout(top);

  auto* folders = new QGridLayout;
  m_resultFolder = new QLineEdit(this);
  SetControlId(m_resultFolder, 1163);
  m_functionFolder = new QLineEdit(this);
  SetControlId(m_functionFolder, 1166);
  auto* resultBrowse = MakeDialogButton(this, 665, "..");
  auto* functionBrowse = MakeDialogButton(this, 1167, "..");
  folders->addWidget(new QLabel("Ergebnis-Verzeichnis:", this), 0, 0);
  folders->addWidget(m_resultFolder, 0, 1);
  folders->addWidget(resultBrowse, 0, 2);
  folders->addWidget(new QLabel("Funktions-Verzeichnis:", this), 1, 0);
  folders->addWidget(m_functionFolder, 1, 1);
  folders->addWidget(functionBrowse, 1, 2);
  m_load = MakeDialogButton(this, 272, "&Laden");
  m_save = MakeDialogButton(this, 273, "&Speichern");
  folders->addWidget(m_load, 0, 3);
  folders->addWidget(m_save, 1, 3);
  body()->addLayout(folders);

  m_placeholder = MakeTablePlaceholder(this, 760, 180);
  body()->addWidget(m_placeholder, 1);
  buttons()->button(QDialogButtonBox::Ok)->setText("Start Berechnung");
  buttons()->button(QDialogButtonBox::Cancel)->setText("Abbrechen");

  connect(m_count, &QSpinBox::valueChanged, this, [this](int n) {
    if (!m_initialised) return;
    // Typed cells are saved while the record still has its old count. SetChannelCount and
    // fillTable then rebuild the table from the record, and cells not read by then would be lost.
    ReadChannelTable();
    m_cmd.SetChannelCount(n);
    fillTable();
  });
  connect(m_result, &QLineEdit::textChanged, this, [this](const QString& text) {
    m_cmd.SetResultName(S(text));
    // The function file's name follows the result name until the record calls it fixed. Setting
    // the text also runs the handler below.
    if (!m_cmd.FunctionNameFixed()) m_function->setText(Q(m_cmd.FunctionFileName()));
  });
  connect(m_function, &QLineEdit::textChanged, this,
          [this](const QString& text) { m_cmd.SetFunctionFileName(S(text)); });
  connect(m_format, &QComboBox::currentIndexChanged, this, [this](int index) {
    // onInitDialog selects the format while the result field is still empty; without the flag that
    // would put an empty result name into the record. An index below 0 means that nothing is
    // selected.
    if (!m_initialised || index < 0) return;
    // The record gets the present name before the format changes, and the field is then refilled
    // with the name the record gives for the new format.
    m_cmd.SetResultName(S(m_result->text()));
    m_cmd.SetFormatIndex(index);
    m_result->setText(Q(m_cmd.ResultName()));
  });
  connect(pick, &QPushButton::clicked, this, [this] { chooseResultFile(); });
  connect(resultBrowse, &QPushButton::clicked, this, [this] { chooseFolder(true); });
  connect(functionBrowse, &QPushButton::clicked, this, [this] { chooseFolder(false); });
  connect(m_save, &QPushButton::clicked, this, [this] {
    takeFields();
    ReadChannelTable();
    m_cmd.SaveFunctionFile();
  });
  connect(m_load, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), Q(m_cmd.m_functionFolder), kvgui::text::T("Funktions-Datei (*.FUN *.fun);;Alle Dateien (*)"),
        nullptr, QFileDialog::ReadOnly);
    if (!path.isEmpty()) LoadFunctionFile(path);
  });
  connect(&m_table, &CGridDlg::gridNotify, this, [this](int, int code, CCellID cell, QWidget*) {
    // Without m_notify, writing one cell in fillTable could trigger readRow, which would store the
    // row's other, still old cells over the channel being shown.
    if (code != 0x300 || !m_notify) return;
    // Row 0 is the heading and has no channel; the upper bound keeps readRow within the record's
    // channels.
    if (cell.row >= 1 && cell.row <= m_cmd.ChannelCount()) readRow(cell.row);
  });
}

bool CFunktionDialog::onInitDialog() {
  m_duration->setText(Q(kv::format("%g", m_cmd.m_duration)));
  m_rate->setText(Q(kv::format("%g", m_cmd.m_rate)));
  m_cmd.InitFormatFromProfile();
  // The change handler ignores this, as m_initialised is still false. The names are put into their
  // fields at the end, after the table exists.
  m_format->setCurrentIndex(m_cmd.FormatIndex());
  m_resultFolder->setText(Q(m_cmd.m_resultFolder));
  m_functionFolder->setText(Q(m_cmd.m_functionFolder));
  m_table.CreateOnControl(m_placeholder, this);
  m_table.InitGrid(1, 11, 1, 1);
  const int headings[] = {35700, 35702, 35628, 35703, 4037, 4038, 1565, 4039, 4040, 4041, 4042};
  for (int c = 0; c < 11; ++c) m_table.SetItemText(0, c, kv::LoadString(headings[c]));
  {
    // The box is brought to the record's count, not the other way round, so its handler stays
    // silent. The box starts at 1, hence the lower bound for a record without channels.
    QSignalBlocker block(m_count);
    m_count->setValue(std::max(1, m_cmd.ChannelCount()));
  }
  fillTable();
  m_initialised = true;
  m_result->setText(Q(m_cmd.ResultName()));
  m_function->setText(Q(m_cmd.FunctionFileName()));
  return true;
}

// Rebuilds the whole grid from the record, so unsaved cell edits must be read beforehand. Row r
// shows m_channels[r - 1]: with 3 channels there are 4 rows, and row 3 shows entry 2.
void CFunktionDialog::fillTable() {
  m_notify = false;
  const int n = m_cmd.ChannelCount();
  m_table.SetRows(n + 1, 1);
  m_table.SetColumnType(kKind, kCellList);
  m_table.SetColumnType(kSweep, kCellList);
  // The lists are emptied first because this method runs again after each change of the count and
  // each loaded file; otherwise the entries would pile up.
  m_table.ResetColumnList(kKind);
  m_table.ResetColumnList(kSweep);
  for (const char* k : kKinds) m_table.AddColumnListItem(kKind, S(kvgui::text::T(k)));
  for (const char* s : kSweeps) m_table.AddColumnListItem(kSweep, S(kvgui::text::T(s)));
  CGrid& g = *m_table.Grid;
  for (int r = 1; r <= n; ++r) {
    const CFunktioninfo& c = m_cmd.m_channels[static_cast<std::size_t>(r - 1)];
    m_table.SetItemText(r, kNumber, c.number);
    m_table.SetItemText(r, kName, c.name);
    m_table.SetItemText(r, kUnit, c.unit);
    m_table.SetItemDouble(r, kRange, c.range, "%.5f");
    m_table.SetItemDouble(r, kOffset, c.offset, "%.5f");
    m_table.SetItemDouble(r, kAmplitude, c.amplitude, "%.5f");
    m_table.SetItemDouble(r, kStart, c.start, "%.5f");
    m_table.SetItemDouble(r, kEnd, c.end, "%.5f");
    m_table.SetItemDouble(r, kPhase, c.phase, "%.5f");
    g.SetComboCurSel(r, kKind, c.kind);
    g.SetComboCurSel(r, kSweep, c.sweep);
  }
  g.AutoSize();
  // Room for the drop-downs, which the text widths do not account for.
  g.SetColumnWidth(kKind, std::max(g.GetColumnWidth(kKind), 150));
  g.SetColumnWidth(kSweep, std::max(g.GetColumnWidth(kSweep), 70));
  m_table.Grid->viewport()->update();
  // Set back last, so that edits by the user reach readRow again. A return added further up would
  // have to do this as well.
  m_notify = true;
}

// Needs a row from 1 to the channel count. The number column is not read back, so c.number keeps
// the record's value. A list cell without a selection gives a negative position, which becomes 0:
// "Sinus" for the kind, "kein" for the sweep.
void CFunktionDialog::readRow(int r) {
  CFunktioninfo& c = m_cmd.m_channels[static_cast<std::size_t>(r - 1)];
  const CGrid& g = *m_table.Grid;
  c.name = m_table.GetItemText(r, kName);
  c.unit = m_table.GetItemText(r, kUnit);
  c.range = m_table.GetItemDouble(r, kRange);
  c.kind = std::max(0, g.GetComboCurSel(r, kKind));
  c.offset = m_table.GetItemDouble(r, kOffset);
  c.amplitude = m_table.GetItemDouble(r, kAmplitude);
  c.start = m_table.GetItemDouble(r, kStart);
  c.end = m_table.GetItemDouble(r, kEnd);
  c.phase = m_table.GetItemDouble(r, kPhase);
  c.sweep = std::max(0, g.GetComboCurSel(r, kSweep));
}

void CFunktionDialog::ReadChannelTable() {
  // The smaller count wins, because record and grid may differ between a change of the record and
  // the next fillTable. With 5 channels and 4 grid rows, 3 rows are read.
  const int n = std::min(m_cmd.ChannelCount(), m_table.GetRowCount() - 1);
  for (int r = 1; r <= n; ++r) readRow(r);
}

// On failure it returns before any field or the table is refreshed. On success the record is the
// source, and everything below copies from it to the controls.
bool CFunktionDialog::LoadFunctionFile(const QString& path) {
  if (!m_cmd.LoadFunctionFile(CFilename(S(path)))) return false;
  m_functionFolder->setText(Q(m_cmd.m_functionFolder));
  {
    QSignalBlocker block(m_function);
    m_function->setText(Q(m_cmd.FunctionFileName()));
  }
  {
    // Essential here: the count handler would first call ReadChannelTable and write the old table
    // over the channels just loaded.
    QSignalBlocker block(m_count);
    m_count->setValue(std::max(1, m_cmd.ChannelCount()));
  }
  fillTable();
  return true;
}

// Duration, rate and result folder have no change handler, so what is typed there arrives in the
// record here. The folder gets its closing slash, as the folder buttons give it.
void CFunktionDialog::takeFields() {
  m_cmd.m_duration = ToDouble(m_duration);
  m_cmd.m_rate = ToDouble(m_rate);
  m_cmd.m_resultFolder = CFilename(S(WithSeparator(m_resultFolder->text())));
  m_cmd.SetResultName(S(m_result->text()));
  m_cmd.SetFunctionFileName(S(m_function->text()));
}

void CFunktionDialog::chooseResultFile() {
  const QString ext = Q(m_cmd.Extension());
  const QString filter = Q(kv::LoadString(4094)) + " (*" + ext + ")";
  const QString path = QFileDialog::getSaveFileName(this, QString(), Q(m_cmd.m_resultFolder), filter);
  if (path.isEmpty()) return;
  // The chosen path is split: "/daten/lauf.drv" gives the folder "/daten/" and the name
  // "lauf.drv". Setting the name runs the result field's handler, which passes it to the record,
  // while the folder has to be stored directly.
  const QFileInfo info(path);
  const QString folder = WithSeparator(info.absolutePath());
  m_cmd.m_resultFolder = CFilename(S(folder));
  kv::Profile::user().writeString("Last_used", "Path", S(folder));
  m_resultFolder->setText(folder);
  m_result->setText(info.fileName());
}

void CFunktionDialog::chooseFolder(bool result) {
  QLineEdit* edit = result ? m_resultFolder : m_functionFolder;
  CSBDestination picker(this, kIdsTargetFolder);
  picker.SetInitialSelection(edit->text());
  if (!picker.SelectFolder()) return;
  const QString folder = WithSeparator(picker.GetSelectedFolder());
  // Reached after a confirmed choice, so a cancel keeps field, profile and record as they were.
  // The result folder shares its "Path" entry with chooseResultFile; the function folder has its
  // own.
  kv::Profile::user().writeString("Last_used", result ? "Path" : "FunctionPath", S(folder));
  edit->setText(folder);
  if (result)
    m_cmd.m_resultFolder = CFilename(S(folder));
  else
    m_cmd.m_functionFolder = CFilename(S(folder));
}

// AcceptStart has the last word, and it needs the finished record, so fields and table are taken
// over first.
bool CFunktionDialog::onOK() {
  takeFields();
  ReadChannelTable();
  return m_cmd.AcceptStart();
}

}  // namespace kvgui
