/*
 * Shows and edits the settings of a channel conversion held in a CKonvertierung that the caller
 * owns and that outlives the dialog. The constructor opens the input and the log, onInitDialog
 * fills the controls, and the destructor closes the input. While the dialog is open the grid holds
 * the newest names, units, formulas and ranges, so handlers that change the channels call ReadGrid
 * first and FillGrid afterwards. Batch mode takes the same path without the person: load the
 * formula file, confirm, close. The two derived classes differ in the default formula file name.
 */
#include "gui/formula/KonvertierungDlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <filesystem>

#include "core/formula/FormulaFile.h"
#include "core/formula/RosetteFormulas.h"
#include "core/general/FileUtilities.h"
#include "core/general/ReportFile.h"
#include "gui/formula/FormelEditorDlg.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A label whose "&" letter moves the focus to its field.
QLabel* label(const char* text, QWidget* buddy, QWidget* parent) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setBuddy(buddy);
  return l;
}
std::string s(const QString& t) { return t.toStdString(); }

// "Formel-Datei (*.FML)|*.fml|Alle Dateien (*.*)|*.*|" as a Qt filter.
QString fileFilter(const std::string& bars) {
  // The example becomes "Formel-Datei (*.fml *.FML);;Alle Dateien (* *)".
  const auto parts = kv::split(bars, '|');
  QStringList filters;
  // Steps through pairs of name and pattern; the empty piece after the last bar has no partner and
  // ends the loop.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) continue;
    QString pattern = q(parts[i + 1]);
    // To Qt "*.*" matches only names with a point, "*" matches every name.
    if (pattern == "*.*") pattern = "*";
    // Both spellings are listed because file names can be case-sensitive. The old pattern in the
    // caption is cut off at its parenthesis.
    filters << q(parts[i]).section('(', 0, 0).trimmed() + " (" + pattern + " " + pattern.toUpper() + ")";
  }
  return filters.join(";;");
}

}  // namespace

CKonvertierungDlg::CKonvertierungDlg(CKonvertierung& k, const CFormulaDocumentInfo& doc, QWidget* parent)
    : DialogBase(1539, parent), m_k(k), m_doc(doc) {
  setWindowTitle(q(kv::LoadString(35521)));
  // The mode is reset here, so SetBatch has an effect only after construction.
  m_k.AngleMode = 1;
  m_k.Batch = 0;
  m_k.RangesDiffer = doc.RangesDiffer;
  // A failed opening does not stop the construction; onInitDialog sees the flag and refuses to
  // open.
  m_valid = m_k.OpenInput();
  if (m_valid && doc.WriteLog && !m_k.Files.empty()) {
    m_log = std::make_unique<CReportFile>();
    const CFilename first = m_k.Files.front().GetFilename();
    m_log->OpenLog(CFilename(m_k.DataDirectory + std::string(first.RemoveExtension(false)) + ".LOG"), 1);
    // A log that could not be opened is dropped, so the conversion gets null instead of a dead
    // log.
    if (!m_log->IsLogging()) m_log.reset();
  }
  // Only borrowed: the dialog owns the log, so the destructor and EndLog take the pointer back
  // before the log goes.
  m_k.Log = m_log.get();

  // Head: document, output file, channel counts, which channels are written.
  auto* head = new QGridLayout;
  m_title = new QLabel(this);
  m_output = new QLineEdit(this);
  m_inputCount = new QLabel(this);
  m_outputCount = new QLabel(this);
  head->addWidget(new QLabel(QString::fromUtf8("Datei:"), this), 0, 0);
  head->addWidget(m_title, 0, 1);
  head->addWidget(label("&Ausg.datei:", m_output, this), 1, 0);
  head->addWidget(m_output, 1, 1);
  head->addWidget(new QLabel(QString::fromUtf8("Eingabekanäle:"), this), 0, 2);
  head->addWidget(m_inputCount, 0, 3);
  head->addWidget(new QLabel(QString::fromUtf8("Ausgabekanäle:"), this), 1, 2);
  head->addWidget(m_outputCount, 1, 3);
  m_all = new QRadioButton(QString::fromUtf8("neue und alte Kanäle"), this);
  m_changed = new QRadioButton(QString::fromUtf8("neue/geänderte Kanäle"), this);
  auto* written = new QButtonGroup(this);
  written->addButton(m_all);
  written->addButton(m_changed);
  head->addWidget(m_all, 0, 4);
  head->addWidget(m_changed, 1, 4);
  body()->addLayout(head);

  // Formula file, angle unit, rosette.
  auto* middle = new QHBoxLayout;
  auto* fileBox = new QGroupBox(QString::fromUtf8("Formel"), this);
  auto* fileLayout = new QGridLayout(fileBox);
  m_formulaFile = new QLineEdit(fileBox);
  auto* load = new QPushButton(QString::fromUtf8("&Laden"), fileBox);
  auto* save = new QPushButton(QString::fromUtf8("&Speichern"), fileBox);
  // None of these buttons may become the default, or Enter in a field would press it instead of
  // OK.
  load->setAutoDefault(false);
  save->setAutoDefault(false);
  fileLayout->addWidget(label("&Dateiname:", m_formulaFile, fileBox), 0, 0);
  fileLayout->addWidget(m_formulaFile, 0, 1, 1, 2);
  fileLayout->addWidget(load, 1, 1);
  fileLayout->addWidget(save, 1, 2);
  auto* angleBox = new QGroupBox(QString::fromUtf8("Winkelangaben in"), fileBox);
  auto* angleLayout = new QHBoxLayout(angleBox);
  m_degrees = new QRadioButton(QString::fromUtf8("Grad"), angleBox);
  m_radians = new QRadioButton(QString::fromUtf8("Radiant"), angleBox);
  angleLayout->addWidget(m_degrees);
  angleLayout->addWidget(m_radians);
  fileLayout->addWidget(angleBox, 2, 0, 1, 3);
  middle->addWidget(fileBox);

  auto* rosette = new QGroupBox(QString::fromUtf8("&Rosettenauswertung:"), this);
  auto* rl = new QGridLayout(rosette);
  for (int i = 0; i < 3; ++i) {
    auto* box = new QComboBox(rosette);
    box->setEditable(true);
    // A typed text must not become a new entry, since onGaugeEdited accepts just the numbers in
    // the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    m_gauges.push_back(box);
    rl->addWidget(new QLabel(QString("CH%1:").arg(i + 1), rosette), 0, 2 * i);
    rl->addWidget(box, 0, 2 * i + 1);
    connect(box, &QComboBox::editTextChanged, this, [this, box] { onGaugeEdited(box); });
  }
  m_modulus = new QLineEdit(rosette);
  m_poisson = new QLineEdit(rosette);
  m_modulus->setMaximumWidth(70);
  m_poisson->setMaximumWidth(70);
  rl->addWidget(label("&E-Modul [N/m^2]:", m_modulus, rosette), 1, 0, 1, 2);
  rl->addWidget(m_modulus, 1, 2);
  rl->addWidget(new QLabel(QString::fromUtf8("*E+05"), rosette), 1, 3);
  rl->addWidget(label("&Querdehnungszahl:", m_poisson, rosette), 2, 0, 1, 2);
  rl->addWidget(m_poisson, 2, 2);
  m_rect = new QRadioButton(QString::fromUtf8("0°/45°/90°"), rosette);
  m_delta = new QRadioButton(QString::fromUtf8("0°/60°/120°"), rosette);
  rl->addWidget(m_rect, 1, 4, 1, 2);
  rl->addWidget(m_delta, 2, 4, 1, 2);
  auto* enter = new QPushButton(QString::fromUtf8("Enter"), rosette);
  enter->setAutoDefault(false);
  rl->addWidget(enter, 3, 4, 1, 2);
  middle->addWidget(rosette, 1);
  body()->addLayout(middle);

  // Kept hidden, as the dialog has always had it: the input's format family.
  m_format = new QComboBox(this);
  m_format->addItems({QStringLiteral("Luran"), QStringLiteral("RPC III")});
  kvgui::SetControlId(m_format, 334);
  m_format->hide();

  // The channel table grows with the dialog.
  auto* channels = new QGroupBox(QString::fromUtf8("&Kanäle:"), this);
  auto* cl = new QVBoxLayout(channels);
  m_placeholder = new QWidget(channels);
  m_placeholder->setMinimumSize(540, 180);
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  cl->addWidget(m_placeholder, 1);
  body()->addWidget(channels, 1);

  auto* foot = new QHBoxLayout;
  m_newChannel = new QPushButton(QString::fromUtf8("neuer Kanal"), this);
  m_maxFullScale = new QPushButton(QString::fromUtf8("Verwende max. FullScale"), this);
  m_newChannel->setAutoDefault(false);
  m_maxFullScale->setAutoDefault(false);
  foot->addWidget(m_newChannel);
  foot->addWidget(m_maxFullScale);
  foot->addStretch(1);
  body()->addLayout(foot);
  okButton()->setText(QString::fromUtf8("Bearbeitung"));
  setMinimumSize(580, 410);
  resize(780, 540);

  connect(load, &QPushButton::clicked, this, &CKonvertierungDlg::OnLoad);
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(enter, &QPushButton::clicked, this, &CKonvertierungDlg::OnRosette);
  connect(m_newChannel, &QPushButton::clicked, this, &CKonvertierungDlg::OnNewChannel);
  connect(m_maxFullScale, &QPushButton::clicked, this, &CKonvertierungDlg::OnUseMaxFullScale);
  // One connection is enough: the two buttons exclude each other, so choosing radians also toggles
  // this one.
  connect(m_degrees, &QRadioButton::toggled, this, [this] { m_k.AngleMode = m_degrees->isChecked() ? 1 : 0; });
  connect(&m_table, &kvgui::CGridDlg::gridNotify, this, [this](int, int code, CCellID cell, QWidget*) {
    if (code == kGridCellModified) OnGridCellNotify(cell.row, cell.col);
  });
  // Held in a replaceable function; the folder is read when the chooser opens, not when it is set
  // here.
  ChooseFormulaFile = [this] {
    return QFileDialog::getOpenFileName(this, QString(), q(m_k.DataDirectory), fileFilter(kv::LoadString(35434)));
  };
}

CKonvertierungDlg::~CKonvertierungDlg() {
  m_k.CloseInput();
  // The conversion lives on after the dialog, so it must not keep a pointer to the log that dies
  // with it. A log set by someone else is left alone.
  if (m_k.Log == m_log.get()) m_k.Log = nullptr;
}

// Having no log counts as success, so a second call returns true.
bool CKonvertierungDlg::EndLog() {
  if (!m_log) return true;
  // Detached before closing, so that nothing writes to a log that is being closed.
  if (m_k.Log == m_log.get()) m_k.Log = nullptr;
  const bool closed = CloseRunLog(*m_log, kv::userReport());
  m_log.reset();
  return closed;
}

QPushButton* CKonvertierungDlg::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

void CKonvertierungDlg::SetBatch(const std::string& formulaFile) {
  m_k.Batch = 1;
  m_k.FormulaFileName = formulaFile;
}

bool CKonvertierungDlg::onInitDialog() {
  if (!m_valid) return false;
  // Keeps the notifications of the filling from opening the formula editor.
  m_busy = true;
  m_output->setText(q(m_k.DefaultOutputName()));
  // One name cannot serve several inputs, so the field is open only for a single file.
  m_output->setEnabled(m_k.Files.size() <= 1);
  m_poisson->setText("0.3");
  m_modulus->setText("2.06");
  m_title->setText(q(kv::toUpper(m_doc.Title)));
  ShowOutputCount();
  for (QComboBox* box : m_gauges) {
    // Filling the list changes the edit text, which would run onGaugeEdited in the middle of it.
    const QSignalBlocker block(box);
    box->clear();
    for (int i = 1; i <= m_k.InputChannelCount; ++i) box->addItem(QString::number(i));
    box->setCurrentIndex(-1);
  }
  const int code = m_k.InputFormatCode;
  // Codes 100 and 600 select the first entry, 300 and 310 the second, and any other code none.
  m_format->setCurrentIndex(code == 100 || code == 600 ? 0 : code == 300 || code == 310 ? 1 : -1);
  m_rect->setChecked(true);
  m_all->setChecked(true);
  m_inputCount->setText(QString::number(m_k.InputChannelCount));
  m_degrees->setChecked(m_k.AngleMode == 1);
  m_radians->setChecked(m_k.AngleMode != 1);
  m_maxFullScale->setEnabled(m_k.RangesDiffer);
  m_table.CreateOnControl(m_placeholder, this);
  // One row more than there are channels, for the headings: 8 channels give 9 rows.
  m_table.InitGrid(m_k.OutputChannelCount() + 1, 6, 1, 1);
  const int headings[] = {35700, 35702, 35628, 1567, 1566, 35703};
  for (int c = 0; c < 6; ++c) m_table.SetItemText(0, c, kv::LoadString(headings[c]));
  m_table.SetColumnType(4, kCellButton);
  FillGrid();
  if (!m_k.FormulaFileName.empty() && m_k.Batch) {
    m_formulaFile->setText(QFileInfo(q(m_k.FormulaFileName)).fileName());
  } else {
    // Built from the output name or the title, so the output field has to be filled before this
    // point.
    m_formulaFile->setText(q(defaultFormulaFile()));
  }
  m_busy = false;
  // Batch is tested again after loading because the load can end it. The closing is queued since
  // the dialog is still being initialised, and it calls QDialog::accept directly because onOK has
  // already run.
  if (m_k.Batch) {
    OnLoad();
    // A formula file that could not be read ends batch mode: the dialog waits like any other.
    if (m_k.Batch && onOK()) QMetaObject::invokeMethod(this, [this] { QDialog::accept(); }, Qt::QueuedConnection);
  }
  return true;
}

void CKonvertierungDlg::ShowOutputCount() { m_outputCount->setText(QString::number(m_k.OutputChannelCount())); }

void CKonvertierungDlg::FillGrid() {
  // The earlier state is restored rather than cleared: onInitDialog calls this while busy and must
  // stay so afterwards.
  const bool wasBusy = m_busy;
  m_busy = true;
  const int n = m_k.OutputChannelCount();
  if (m_table.GetRowCount() != n + 1) m_table.SetRows(n + 1, 1);
  for (int i = 1; i <= n; ++i) {
    // Row i shows element i - 1 of both Channels and Formulas, which therefore need the same
    // length.
    const CFormulaChannelRow& row = m_k.Channels[static_cast<std::size_t>(i - 1)];
    m_table.SetItemText(i, 0, row.SourceChannel);
    m_table.SetItemText(i, 1, row.Name);
    m_table.SetItemText(i, 2, row.Unit);
    m_table.SetItemText(i, 3, m_k.Formulas[static_cast<std::size_t>(i - 1)]);
    m_table.SetItemText(i, 4, "...");
    // Above this limit the cell shows the word "float" and is locked; ReadGrid recognises the word
    // and keeps the stored range.
    if (row.FullScale > 1e11) {
      // A channel of real values without a finite range.
      m_table.SetItemText(i, 5, "float");
      m_table.SetRangeEditable(i, 5, i, 5, false);
    } else {
      m_table.SetItemDouble(i, 5, row.FullScale, "%.5f");
    }
  }
  m_table.SetColumnType(4, kCellButton);
  m_table.GetGrid().AutoSize();
  m_table.GetGrid().FitColumnToWidth(3);
  m_busy = wasBusy;
}

// Brings the edits back into the conversion. It must run before a step that ends in FillGrid,
// which would otherwise overwrite them with the old values.
void CKonvertierungDlg::ReadGrid() {
  // Both bounds are checked, so a grid with fewer rows than channels is read only as far as it
  // goes.
  for (int r = 0; r < m_k.OutputChannelCount() && r + 1 < m_table.GetRowCount(); ++r) {
    CFormulaChannelRow& row = m_k.Channels[static_cast<std::size_t>(r)];
    row.Name = m_table.GetItemText(r + 1, 1);
    row.Unit = m_table.GetItemText(r + 1, 2);
    m_k.Formulas[static_cast<std::size_t>(r)] = m_table.GetItemText(r + 1, 3);
    // Reading "float" as a number would destroy the stored range.
    if (m_table.GetItemText(r + 1, 5) != "float") row.FullScale = m_table.GetItemDouble(r + 1, 5);
  }
}

void CKonvertierungDlg::OnNewChannel() {
  // Saves what was typed so far; the grid is filled anew below.
  ReadGrid();
  m_k.OnNewChannel();
  ShowOutputCount();
  FillGrid();
}

void CKonvertierungDlg::OnLoad() {
  // In batch mode the name comes from SetBatch and no chooser opens.
  if (!m_k.Batch) {
    const QString path = ChooseFormulaFile ? ChooseFormulaFile() : QString();
    // An empty path means the person cancelled; name and grid stay as they are.
    if (path.isEmpty()) return;
    m_k.FormulaFileName = s(path);
    m_formulaFile->setText(QFileInfo(path).fileName());
  }
  // After a failed load the grid is left alone, so the edits in it remain.
  if (!LoadFormulaFile(m_k, m_k.Input())) return;
  m_degrees->setChecked(m_k.AngleMode == 1);
  // Needed beside the line above: Qt does not uncheck the checked button of an exclusive pair
  // directly, so the change from degrees to radians happens by checking the other one.
  m_radians->setChecked(m_k.AngleMode != 1);
  ShowOutputCount();
  FillGrid();
}

int CKonvertierungDlg::OnSave() {
  // Another typed name replaces the whole path: after loading "D:/x/a.fml", typing "b.fml" leaves
  // just "b.fml".
  const std::string typed = s(m_formulaFile->text());
  // A name chosen by "&Laden" keeps its folder.
  if (std::filesystem::path(m_k.FormulaFileName).filename().string() != typed) m_k.FormulaFileName = typed;
  ReadGrid();
  // onOK takes 0 as failure and keeps the dialog open.
  return SaveFormulaFile(m_k);
}

void CKonvertierungDlg::OnRosette() {
  ReadGrid();
  CRosetteInput in;
  // Each gauge text is either a listed channel number or empty, as onGaugeEdited clears the rest.
  // Poisson's ratio and modulus are passed on as typed.
  in.A = s(m_gauges[0]->currentText());
  in.B = s(m_gauges[1]->currentText());
  in.C = s(m_gauges[2]->currentText());
  in.Poisson = s(m_poisson->text());
  in.Modulus = s(m_modulus->text());
  in.Rectangular = m_rect->isChecked();
  makeRosetteFormulas(m_k, in);
  // The angle mode and the number of channels are shown anew, since building the formulas works on
  // the conversion itself.
  m_degrees->setChecked(m_k.AngleMode == 1);
  m_radians->setChecked(m_k.AngleMode != 1);
  ShowOutputCount();
  FillGrid();
}

void CKonvertierungDlg::OnUseMaxFullScale() {
  // Repeats the condition that disables the button, for calls that do not come from it.
  if (!m_k.RangesDiffer) return;
  ReadGrid();
  m_k.UseMaxFullScale(m_doc.Maxima);
  FillGrid();
}

void CKonvertierungDlg::onGaugeEdited(QComboBox* box) {
  // A gauge field keeps only a text that is one of its channel numbers.
  const QString typed = box->currentText().trimmed();
  // Setting the text below would signal another edit and call this method again.
  const QSignalBlocker block(box);
  // With 4 channels "4" is found at index 3 and stays, while "7" gives -1 and the field is
  // emptied.
  const int index = box->findText(typed);
  box->setCurrentIndex(index);
  if (index < 0) box->setEditText(QString());
}

void CKonvertierungDlg::OnGridCellNotify(int row, int column) {
  // Reacts only to the "..." column of a channel row, and not while the grid is being filled.
  if (m_busy || column != 4 || row < 1 || row > m_k.OutputChannelCount()) return;
  CFormelEditorDlg editor(this);
  editor.SetTableFolder(q(m_k.DataDirectory));
  // Packs both counts into one number, inputs in the upper 16 bits and outputs in the lower: 8
  // inputs and 10 outputs give 0x0008000A.
  editor.SetChannelLimits((static_cast<std::uint32_t>(m_k.InputChannelCount) << 16) |
                          (static_cast<std::uint32_t>(m_k.OutputChannelCount()) & 0xFFFFu));
  // Taken from the grid, not from the conversion, so the editor starts with the latest typed text.
  editor.SetFormula(q(m_table.GetItemText(row, 3)));
  if (editor.doModal() != QDialog::Accepted) return;
  // The result goes only into the grid; the next ReadGrid carries it into the conversion.
  m_table.SetItemText(row, 3, s(editor.GetFormula()));
  m_table.GetGrid().AutoSize();
  m_table.GetGrid().FitColumnToWidth(3);
}

bool CKonvertierungDlg::onOK() {
  m_k.AngleMode = m_degrees->isChecked() ? 1 : 0;
  ReadGrid();
  // Asked before saving, so refusing to overwrite the output also leaves the formula file
  // unwritten.
  if (!confirmOutput()) return false;
  // Batch mode has just read its formula file and does not write it back.
  if (!m_k.Batch && !OnSave()) return false;
  m_k.ChangedOnly = m_all->isChecked() ? 0 : 1;
  if (!m_k.ConfirmSettings()) {
    // The grid is filled from the conversion again, so the person goes on with the values it now
    // holds.
    FillGrid();
    return false;
  }
  return true;
}

bool CSingleKonvertierung::confirmOutput() {
  std::string name = s(outputName()->text());
  // An RPC III output keeps its family's extension.
  const std::size_t rms = name.find(".RMS");
  // Only upper-case ".RMS" is found, and everything from it on is replaced: "TEST.RMS" becomes
  // "TEST.RSP".
  if (GetFormatFamily(m_k.InputFormatCode) == 300 && rms != std::string::npos) name = name.substr(0, rms) + ".RSP";
  m_k.OutputFileName = name;
  std::error_code ec;
  const std::string path = m_k.DataDirectory + name;
  // Asks only when a file with content would be overwritten, and never in batch mode. The error
  // code keeps the calls from throwing; a size that cannot be read comes back as the largest value
  // and so leads to the question too.
  if (!m_k.Batch && std::filesystem::exists(CFilename(path).ToPath(), ec) &&
      std::filesystem::file_size(CFilename(path).ToPath(), ec) > 0) {
    // No and Cancel both keep the dialog open.
    if (kv::userReport().show(path + kv::LoadString(35412), kv::LoadString(35411), kv::MsgIcon::Question,
                              kv::MsgButtons::YesNoCancel) != kv::MsgAnswer::Yes)
      return false;
  }
  return true;
}

std::string CSingleKonvertierung::defaultFormulaFile() const {
  return std::string(CFilename(s(outputName()->text())).RemoveExtension(false)) + ".FML";
}

std::string CProjektKonvertierung::defaultFormulaFile() const {
  // "Bridge.v2.prj" gives "BRIDGE.V2.FML", as only the part after the last point is replaced;
  // "Bridge" gives "BRIDGE.FML".
  std::string title = kv::toUpper(m_doc.Title);
  if (title.find('.') == std::string::npos) title += ".";
  return title.substr(0, title.rfind('.')) + ".FML";
}
