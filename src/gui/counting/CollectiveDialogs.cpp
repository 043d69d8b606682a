/*
 * Lets a person give a factor to each RAI file of a document, checks the factors and starts the
 * composition of a collective from them. CollectiveProjectOf copies the document into a project,
 * FindCollectiveFiles lists the files, and the typed factors stay as text in m_files until
 * ParseFactorText accepts them. CKollektiv_Berech shows the files in a few scrolling rows, while
 * CKollektiv_Einstellung is a table page hosted by CColl_top beside the evaluation and S-N pages,
 * or alone by CKollektiv. The page needs its calls in the order Prepare, OnInitDialog,
 * StoreFactors, ComputeCollective. Both ways end in the global ComputeCollective, which gets the
 * project, the file list and an optional log.
 */
#include "gui/counting/CollectiveDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include <filesystem>

#include "core/dataio/InputFactory.h"
#include "core/project/BatchResultHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/DataExchange.h"
#include "core/general/FileChecks.h"
#include "core/general/ReportFile.h"
#include "core/services/MeasurementFiles.h"
#include "gui/counting/RowScrollBar.h"
#include "gui/framework/ProgressWindows.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;
QString S(int id) { return QString::fromStdString(kv::LoadString(id)); }
using kvgui::text::Q;

void error(int id) {
  QApplication::beep();
  kv::userReport().show(kv::LoadString(id), kv::LoadString(35401), kv::MsgIcon::Error);
}

// True means that there is nothing to work with, and the message has then been shown already.
// Callers negate the result, and each call with an empty list shows the message again.
bool noRaiFiles(const CCollectiveFiles& files) {
  if (!files.raiNames.empty()) return false;
  kv::userReport().show(kv::LoadString(35452), kv::LoadString(35401), kv::MsgIcon::Error);
  return true;
}

// The analysis log of a run, opened as the run starts so that a dialog left with Cancel does
// not empty the previous one.
std::unique_ptr<CReportFile> openRunLog(const CCollectiveProject& project) {
  // A null log stands for logging switched off. The callers pass the null pointer on to the run
  // and skip CloseRunLog.
  if (!project.logging) return nullptr;
  auto log = std::make_unique<CReportFile>();
  log->OpenLog(CollectiveLogPath(project), 1);
  return log;
}

// The composition of the settings page under a progress window; only a composed result opens
// (a failed or cancelled run has said why).
CCollectiveOutcome RunPageComposition(QWidget* parent, CKollektiv_Einstellung& page, CBatchResultHost* host) {
  CCollectiveOutcome outcome;
  {
    // The order of declaration matters: progress refers to window and is destroyed before it. The
    // block ends before the result document is opened, so the progress window is gone by then.
    kvgui::AbortWindow window(parent);
    window.show();
    CAbort progress(window, kv::userReport());
    progress.SetStatusText(kv::LoadString(35399));
    outcome = page.ComputeCollective(&progress, host);
  }
  if (outcome.status == CCollectiveOutcome::Done && host) host->OpenResultDocument(outcome.resultPath);
  return outcome;
}

}  // namespace

// Takes a snapshot: later changes to the document do not reach the project. A page that stays open
// while others store into the document has to call this again, as
// CKollektiv_Einstellung::ComputeCollective does.
CCollectiveProject CollectiveProjectOf(const CKolvarDoc& doc) {
  CCollectiveProject p;
  p.folder = doc.m_folder;
  p.title = doc.m_title;
  p.records = doc.m_files;
  p.damageParams = doc.m_damageParams;
  p.damCalc = doc.m_damCalc;
  p.header1 = doc.m_objectText;
  p.header2 = doc.m_appendixText;
  p.switches = doc.m_switches;
  // Guarantees at least five switches, so indexes 0 to 4 exist even for a document with a shorter
  // list. Three stored switches become five with two zeros at the end, and a longer list keeps its
  // length.
  p.switches.resize(std::max<std::size_t>(p.switches.size(), 5), 0);
  // Bit 0 of the report flags decides whether openRunLog creates a log.
  p.logging = (doc.m_reportFlags & 1) != 0;
  return p;
}

// ---- CKollektiv_Berech -----------------------------------------------------------------------

CKollektiv_Berech::CKollektiv_Berech(CKolvarDoc& doc, const std::string& extension,
                                     QWidget* parent)
    : kvgui::DialogBase(1553, parent), m_doc(doc), m_project(CollectiveProjectOf(doc)) {
  setWindowTitle(T("Kollektiv - Berechnung"));
  // The search runs in the constructor, so HasRaiFiles can be asked before the dialog is opened.
  m_files = FindCollectiveFiles(m_project, extension, CollectiveKind::Computation);

  auto* input = new QGroupBox(T("Dateien:"));
  auto* inputGrid = new QGridLayout(input);
  m_title = new QLabel(T("Datname"));
  kvgui::SetControlId(m_title, 141);
  m_folder = new QLabel(T("Pfad"));
  kvgui::SetControlId(m_folder, 142);
  inputGrid->addWidget(new QLabel(T("Eingabedatei:")), 0, 0);
  inputGrid->addWidget(m_title, 0, 1, 1, 3);
  inputGrid->addWidget(new QLabel(T("Dateipfad:")), 1, 0);
  inputGrid->addWidget(m_folder, 1, 1, 1, 3);
  m_all = new QLineEdit("1");
  kvgui::SetControlId(m_all, 464);
  m_enter = new QPushButton(T("Eingabe"));
  kvgui::SetControlId(m_enter, 465);
  // Without this, Return in one of the edits could press this button and overwrite every factor.
  m_enter->setAutoDefault(false);
  inputGrid->addWidget(new QLabel(T("Multiplikator für alle Dateien")), 2, 0);
  inputGrid->addWidget(m_all, 2, 1);
  inputGrid->addWidget(m_enter, 2, 2);
  body()->addWidget(input);

  auto* rows = new QGroupBox(T("&Vorhandene Dateien:"));
  auto* rowGrid = new QGridLayout(rows);
  rowGrid->addWidget(new QLabel(T("Nr")), 0, 0);
  rowGrid->addWidget(new QLabel(T("Dateiname:")), 0, 1);
  rowGrid->addWidget(new QLabel(T("Multiplikator:")), 0, 3);
  // The control numbers of a row are not consecutive, so each column has its own table, indexed by
  // the row from the top.
  constexpr int numberIds[kRows] = {164, 165, 166, 167, 147};
  constexpr int nameIds[kRows] = {297, 298, 299, 300, 301};
  constexpr int factorIds[kRows] = {271, 227, 228, 230, 229};
  constexpr int checkIds[kRows] = {439, 440, 441, 442, 443};
  for (int r = 0; r < kRows; ++r) {
    auto* number = new QLineEdit;
    number->setReadOnly(true);
    number->setEnabled(false);
    number->setMaximumWidth(40);
    kvgui::SetControlId(number, numberIds[r]);
    auto* name = new QLineEdit;
    name->setReadOnly(true);
    name->setEnabled(false);
    kvgui::SetControlId(name, nameIds[r]);
    auto* factor = new QLineEdit;
    kvgui::SetControlId(factor, factorIds[r]);
    auto* check = new QCheckBox;
    kvgui::SetControlId(check, checkIds[r]);
    rowGrid->addWidget(number, r + 1, 0);
    rowGrid->addWidget(name, r + 1, 1);
    rowGrid->addWidget(new QLabel("*"), r + 1, 2);
    rowGrid->addWidget(factor, r + 1, 3);
    rowGrid->addWidget(check, r + 1, 4);
    m_number[static_cast<std::size_t>(r)] = number;
    m_name[static_cast<std::size_t>(r)] = name;
    m_factor[static_cast<std::size_t>(r)] = factor;
    m_check[static_cast<std::size_t>(r)] = check;
    // A factor is kept as soon as its edit loses the focus.
    connect(factor, &QLineEdit::editingFinished, this, [this] { StoreVisibleFactors(); });
  }
  m_scroll = new QScrollBar(Qt::Vertical);
  kvgui::SetControlId(m_scroll, 184);
  rowGrid->addWidget(m_scroll, 1, 5, kRows, 1);
  rowGrid->setColumnStretch(1, 1);
  body()->addWidget(rows, 1);

  auto* result = new QHBoxLayout;
  auto* resultLabel = new QLabel(T("&Ergebnis - Datei:"));
  result->addWidget(resultLabel);
  m_result = new QLineEdit;
  kvgui::SetControlId(m_result, 161);
  resultLabel->setBuddy(m_result);
  result->addWidget(m_result, 1);
  m_fileBox = new QComboBox;
  kvgui::SetControlId(m_fileBox, 328);
  result->addWidget(m_fileBox);
  body()->addLayout(result);

  buttons()->button(QDialogButtonBox::Ok)->setText(T("Berechnen"));
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbrechen"));
  connect(m_enter, &QPushButton::clicked, this, &CKollektiv_Berech::OnSetAllFactors);
  // The factors shown are kept before the rows move.
  connect(m_scroll, &QScrollBar::actionTriggered, this, [this](int) { StoreVisibleFactors(); });
  // ShowRows moves the scroll bar itself, which emits this signal again. The m_showing test stops
  // that second call.
  connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) {
    if (!m_showing) ShowRows(v);
  });
  setMinimumSize(470, 380);
}

CKollektiv_Berech::~CKollektiv_Berech() = default;

QPushButton* CKollektiv_Berech::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CKollektiv_Berech::HasRaiFiles() { return !noRaiFiles(m_files); }

// The number of rows in use: with 3 files it is 3, with 8 files it is kRows, which is 5. The rows
// below it stay disabled.
int CKollektiv_Berech::visibleRows() const {
  return std::min<int>(static_cast<int>(m_files.raiNames.size()), kRows);
}

bool CKollektiv_Berech::onInitDialog() {
  const int K = static_cast<int>(m_files.raiNames.size());
  m_title->setText(Q(m_doc.m_title));
  m_result->setText(Q(m_files.resultName));
  m_folder->setText(Q(CAbort::ShortenForDisplay(std::string(m_doc.m_folder))));
  SetUpRowScrollBar(*m_scroll, K, kRows);
  // Runs only when there are fewer files than rows. With 3 files, rows 3 and 4 (counted from 0)
  // are disabled, and since ShowRows stops at visibleRows it does not enable them again.
  for (int r = K; r < kRows; ++r) {
    m_number[static_cast<std::size_t>(r)]->clear();
    m_name[static_cast<std::size_t>(r)]->setEnabled(false);
    m_factor[static_cast<std::size_t>(r)]->setEnabled(false);
    m_check[static_cast<std::size_t>(r)]->setEnabled(false);
  }
  // The file box lists the RAI files for reference; every file's factor stays editable.
  QStringList names;
  for (const std::string& n : m_files.raiNames) names << Q(n);
  // Only the box is sorted. Its index therefore need not match the index of the same file in
  // raiNames, so it must not be used to find a factor.
  names.sort();
  m_fileBox->addItems(names);
  if (K > 0) m_fileBox->setCurrentIndex(K - 1);
  ShowRows(1);
  return true;
}

// Shows the files from number first on, where first counts from 1 like the scroll bar. With first
// = 3, the top row gets index 3 + 0 - 1 = 2 and the number 3. Edits not yet kept are overwritten,
// so StoreVisibleFactors has to run before the rows move.
void CKollektiv_Berech::ShowRows(int first) {
  m_showing = true;
  for (int r = 0; r < visibleRows(); ++r) {
    const std::size_t q = static_cast<std::size_t>(first + r - 1);
    if (q >= m_files.raiNames.size()) break;
    m_number[static_cast<std::size_t>(r)]->setText(QString::number(first + r));
    m_name[static_cast<std::size_t>(r)]->setText(Q(m_files.raiNames[q]));
    m_factor[static_cast<std::size_t>(r)]->setEnabled(true);
    m_check[static_cast<std::size_t>(r)]->setEnabled(true);
    m_factor[static_cast<std::size_t>(r)]->setText(Q(m_files.factorTexts[q]));
  }
  // StoreVisibleFactors uses m_first to find which files the edits belong to, so it has to change
  // together with the texts shown.
  m_first = first;
  // Has to happen while m_showing is still set, because a changed value calls the slot of the
  // scroll bar at once.
  m_scroll->setValue(first);
  m_showing = false;
}

// Copies the edits back into the file list at the position given by m_first. The text is taken
// unchecked, so a half-typed factor survives scrolling, and onOK checks the whole list later.
void CKollektiv_Berech::StoreVisibleFactors() {
  // While ShowRows is filling, the edits can hold texts of both the old and the new position, and
  // storing them would give factors to the wrong files.
  if (m_showing) return;
  for (int r = 0; r < visibleRows(); ++r) {
    const std::size_t q = static_cast<std::size_t>(m_first + r - 1);
    if (q < m_files.factorTexts.size())
      m_files.factorTexts[q] = m_factor[static_cast<std::size_t>(r)]->text().toStdString();
  }
}

// Gives one factor to all files, including those scrolled out of view. The text is kept as typed
// and the parsed number only serves as a check. An invalid text leaves all factors as they were.
void CKollektiv_Berech::OnSetAllFactors() {
  const std::string text = m_all->text().toStdString();
  double v = 0.0;
  if (!ParseFactorText(text, v)) {
    error(35453);
  } else {
    for (std::string& f : m_files.factorTexts) f = text;
  }
  ShowRows(1);
}

// Checks every factor, not just the visible ones. The first bad one is brought into view and the
// dialog stays open.
bool CKollektiv_Berech::onOK() {
  StoreVisibleFactors();
  const int K = static_cast<int>(m_files.factorTexts.size());
  for (int i = 0; i < K; ++i) {
    double v = 0.0;
    if (!ParseFactorText(m_files.factorTexts[static_cast<std::size_t>(i)], v)) {
      error(35453);
      // Scrolls to the bad file, but no further than the last full set of rows. With 8 files and
      // file 7 bad, min(7, max(1, 8 - 4)) gives 4, so files 4 to 8 are shown. With 3 files the
      // inner maximum gives 1.
      ShowRows(std::min(i + 1, std::max(1, K - (kRows - 1))));
      return false;
    }
  }
  m_files.resultName = m_result->text().toStdString();
  // The common multiplier has to be a number from 0 to 1e12 for the dialog to close, even if it
  // was not applied to the files.
  const FieldValue<double> all = ReadRealField(m_all->text().toStdString());
  std::string message = all ? CheckRealRange(*all.value, 0.0, 1e12, kFloatFieldDigits) : all.message;
  if (!message.empty()) {
    kv::userReport().show(message, windowTitle().toStdString(), kv::MsgIcon::Warning);
    m_all->setFocus();
    return false;
  }
  return true;
}

CCollectiveOutcome CKollektiv_Berech::ComputeCollective(CAbort* progress) {
  std::unique_ptr<CReportFile> log = openRunLog(m_project);
  CCollectiveOutcome out = ::ComputeCollective(m_project, m_files, CollectiveKind::Computation, progress,
                                               log.get(), kv::userReport());
  if (log) static_cast<void>(CloseRunLog(*log, kv::userReport()));  // a failure is told there
  return out;
}

// ---- CKollektiv_Einstellung ------------------------------------------------------------------

CKollektiv_Einstellung::CKollektiv_Einstellung(QWidget* parent) : QWidget(parent) {
  kvgui::SetControlId(this, 1614);
  auto* layout = new QVBoxLayout(this);
  auto* result = new QHBoxLayout;
  auto* label = new QLabel(T("&Ergebnis - Datei:"));
  kvgui::SetControlId(label, 1220);
  m_result = new QLineEdit;
  kvgui::SetControlId(m_result, 161);
  label->setBuddy(m_result);
  result->addWidget(label);
  result->addWidget(m_result, 1);
  layout->addLayout(result);
  m_placeholder = new QWidget;
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(300, 200);
  layout->addWidget(m_placeholder, 1);
}

CKollektiv_Einstellung::~CKollektiv_Einstellung() = default;

// Makes the page's copies and searches the files. On false a message has been shown and the hosts
// disable their OK button; m_rangesDiffer tells differing channel ranges from an empty file list.
bool CKollektiv_Einstellung::Prepare(CKolvarDoc& doc, const std::string& extension) {
  m_doc = &doc;
  m_project = CollectiveProjectOf(doc);
  m_rangesDiffer = false;
  // The range check below reads the first record, so an empty list has to leave here.
  if (m_project.records.empty()) return !noRaiFiles(m_files);
  // The channel ranges of the files, or of their counting results, must agree.
  std::vector<CInputfileinfo> check = m_project.records;
  const int code = check.front().FormatCode;
  // Works on the copy in check, so the project's records keep their own names and format codes.
  // The format of the first record decides for all: if it calls for counting results, each name
  // gets the extension .RAI, so that "a.dat" is looked up as "a.RAI".
  for (CInputfileinfo& r : check) {
    r.Directory = m_project.folder;
    if (code != FT_LURAN && code <= 900) {
      r.FileName = CFilename(WithoutExtension(std::string(r.FileName.GetFileName())) + ".RAI");
      r.FormatCode = FT_RPC_RESULT;
    }
  }
  // One element more than there are channels, and at least one element even if the channel count
  // is zero or negative.
  std::vector<double> ranges(static_cast<std::size_t>(std::max(0, check.front().ChannelCount)) + 1, 0.0);
  if (GetCommonChannelRange(check, ranges) != 0) {
    QApplication::beep();
    kv::userReport().show(kv::LoadString(4232), kv::LoadString(35401), kv::MsgIcon::Error);
    m_rangesDiffer = true;
    return false;
  }
  m_files = FindCollectiveFiles(m_project, extension, CollectiveKind::Page);
  m_result->setText(Q(m_files.resultName));
  return HasRaiFiles();
}

bool CKollektiv_Einstellung::HasRaiFiles() { return !noRaiFiles(m_files); }

// Needs a successful Prepare, since the table is sized from its file list. The table is created
// once, so a second call only sizes and fills it again.
void CKollektiv_Einstellung::OnInitDialog() {
  m_result->setText(Q(m_files.resultName));
  if (!m_table.IsCreated()) m_table.CreateOnControl(m_placeholder, this);
  const int K = static_cast<int>(m_files.raiNames.size());
  // Row 0 holds the headings, so file i of the list, counted from 0, is in table row i + 1.
  // StoreFactors relies on the same shift.
  m_table.InitGrid(K + 1, 3, 1, 2);
  m_table.SetItemText(0, 0, kv::LoadString(35706));
  m_table.SetItemText(0, 1, kv::LoadString(35707));
  m_table.SetItemText(0, 2, kv::LoadString(35708));
  FillGrid();
  m_initialised = true;
}

void CKollektiv_Einstellung::FillGrid() {
  const int K = static_cast<int>(m_files.raiNames.size());
  for (int i = 1; i <= K; ++i) {
    m_table.SetItemInt(i, 0, i, "%d");
    m_table.SetItemText(i, 1, m_files.raiNames[static_cast<std::size_t>(i - 1)]);
    m_table.SetItemText(i, 2, m_files.factorTexts[static_cast<std::size_t>(i - 1)]);
  }
  fitColumns();
}

// Sizes the columns to their contents, lays the table over its placeholder and lets column 1, the
// file names, take up the difference in width. The table must have been created before.
void CKollektiv_Einstellung::fitColumns() {
  m_table.Grid->AutoSize();
  m_table.MoveToControl(m_placeholder);
  if (m_table.Grid->GetVirtualWidth() > m_placeholder->width())
    m_table.Grid->AdjustColumnToWidth(1);
  else
    m_table.Grid->FitColumnToWidth(1);
}

void CKollektiv_Einstellung::typeFactor(int row, const QString& text) {
  m_table.SetItemText(row, 2, text.toStdString());
}

void CKollektiv_Einstellung::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The layout can resize the page before OnInitDialog has created the table, and fitColumns would
  // then have no grid to work on.
  if (m_initialised) fitColumns();
}

// Takes the factors from the table and writes them as numbers into the project's records, which
// ComputeCollective carries into the run. False means that a message was shown and no run should
// start.
bool CKollektiv_Einstellung::StoreFactors() {
  const std::size_t K = m_files.raiNames.size();
  for (std::size_t i = 0; i < K; ++i)
    m_files.factorTexts[i] = m_table.GetItemText(static_cast<int>(i) + 1, 2);
  double sum = 0.0;
  for (std::size_t i = 0; i < K; ++i) {
    double v = 0.0;
    if (!ParseFactorText(m_files.factorTexts[i], v)) {
      error(35453);
      return false;
    }
    sum += v;
    // The file list can have gaps compared with the records, so its own index list leads to the
    // record. With records = {0, 2}, the factor of the second file goes to record 2. Without an
    // entry the position itself is used, and an index outside the records is skipped.
    const int record = i < m_files.records.size() ? m_files.records[i] : static_cast<int>(i);
    if (record >= 0 && static_cast<std::size_t>(record) < m_project.records.size())
      m_project.records[static_cast<std::size_t>(record)].Factor = v;
  }
  m_files.resultName = m_result->text().toStdString();
  // Nothing to compose: say why instead of leaving the person with no result.
  if (sum == 0.0) {
    error(39405);
    return false;
  }
  // Asked only after the records have received their factors.
  if (Incomplete()) {
    error(39406);
    return false;
  }
  return true;
}

// Refreshes the project from the document, runs the composition and opens the damage result if one
// was written. The collective itself is opened by RunPageComposition after this returns.
CCollectiveOutcome CKollektiv_Einstellung::ComputeCollective(CAbort* progress, CBatchResultHost* host) {
  if (m_doc) {
    // The evaluation and S-N pages have stored into the document since Prepare; the records
    // stay the page's copies.
    std::vector<CInputfileinfo> records = std::move(m_project.records);
    // The records are moved out first because they hold the factors set by StoreFactors; the fresh
    // snapshot would replace them with the document's records.
    m_project = CollectiveProjectOf(*m_doc);
    m_project.records = std::move(records);
  }
  std::unique_ptr<CReportFile> log = openRunLog(m_project);
  CCollectiveOutcome out = ::ComputeCollective(m_project, m_files, CollectiveKind::Page, progress,
                                               log.get(), kv::userReport());
  if (log) static_cast<void>(CloseRunLog(*log, kv::userReport()));  // a failure is told there
  // Releases the log before the host opens a document.
  log.reset();
  // A path alone does not prove that a file was written, so its existence is tested too.
  if (host && !out.damagePath.empty() && std::filesystem::exists(out.damagePath.ToPath()))
    host->OpenResultDocument(out.damagePath);
  return out;
}

// ---- CCollTabCtrl, CColl_top -----------------------------------------------------------------

CCollTabCtrl::CCollTabCtrl(QWidget* parent)
    : CKolVarLabTabCtrl(parent),
      settings(new CKollektiv_Einstellung),
      evaluation(new CClassAuswert),
      sn(new CClassSN) {
  kvgui::SetControlId(this, 653);
}

bool CCollTabCtrl::SetupPages(CKolvarDoc& doc, bool) {
  addTab(settings, S(1547));
  addTab(evaluation, S(35572));
  addTab(sn, S(1548));
  setCurrentIndex(0);
  // Comes before the other two pages are filled: if the files cannot be used, the tabs are there
  // but the evaluation and S-N pages stay without a document.
  if (!settings->Prepare(doc, "")) return false;
  evaluation->Init(doc, true);
  sn->InitFromDocument(doc);
  // Gives the evaluation page access to the S-N page beside it.
  evaluation->SetSnPage(sn);
  return true;
}

CColl_top::CColl_top(CKolvarDoc& doc, bool threePages, CBatchResultHost* host, QWidget* parent)
    : kvgui::DialogBase(1613, parent), m_doc(doc), m_threePages(threePages), m_host(host) {
  setWindowTitle(T("Kollektivbearbeitung"));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(T("Datei:")));
  m_file = new QLabel(T("Dateiname"));
  kvgui::SetControlId(m_file, 110);
  row->addWidget(m_file, 1);
  body()->addLayout(row);
  m_tabs = new CCollTabCtrl;
  body()->addWidget(m_tabs, 1);
  buttons()->button(QDialogButtonBox::Ok)->setText(T("Starte Berechnung"));
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  setMinimumSize(722, 507);
}

QPushButton* CColl_top::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CColl_top::onInitDialog() {
  m_file->setText(DocumentFileText(m_doc));
  if (!m_tabs->SetupPages(m_doc, m_threePages)) {
    okButton()->setEnabled(false);
    return false;
  }
  // Brings the layout up to date first, because OnInitDialog fits the columns to the width of the
  // placeholder.
  if (layout()) layout()->activate();
  m_tabs->settings->OnInitDialog();
  return true;
}

// Stores the evaluation and S-N pages into the document before the run, since the settings page
// reads the document again when it computes. An invalid channel list or factor keeps the dialog
// open, while a folder that fails the write check closes it as cancelled.
bool CColl_top::onOK() {
  if (!CheckDirectoryWritable(nullptr, m_doc.m_folder)) {
    reject();
    return false;
  }
  if (!m_tabs->evaluation->StoreSettings()) return false;
  const std::vector<unsigned>& flags = m_tabs->evaluation->Flags();
  // The list may grow to take all flags but is not shortened, so switches beyond the page's flags
  // keep their values.
  m_doc.m_switches.resize(std::max(m_doc.m_switches.size(), flags.size()), 0);
  for (std::size_t i = 0; i < flags.size(); ++i) m_doc.m_switches[i] = flags[i];
  m_tabs->sn->StoreValues();
  // The stored pages are what the run works with.
  CKollektiv_Einstellung& page = *m_tabs->settings;
  if (!page.StoreFactors()) return false;
  m_outcome = RunPageComposition(this, page, m_host);
  // The dialog closes whatever the run returned; m_outcome tells whether it was done, failed or
  // cancelled.
  return true;
}

// ---- CKollektiv ------------------------------------------------------------------------------

CKollektiv::CKollektiv(CKolvarDoc& doc, CBatchResultHost* host, QWidget* parent)
    : kvgui::DialogBase(1540, parent), m_doc(doc), m_host(host) {
  setWindowTitle(T("Kollektiv - Bearbeitung"));
  m_page = new CKollektiv_Einstellung;
  body()->addWidget(m_page, 1);
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  setMinimumSize(480, 360);
}

QPushButton* CKollektiv::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CKollektiv::onInitDialog() {
  if (!m_page->Prepare(m_doc, "")) {
    okButton()->setEnabled(false);
    return false;
  }
  m_page->OnInitDialog();
  return true;
}

void CKollektiv::showEvent(QShowEvent* event) {
  kvgui::DialogBase::showEvent(event);
  // Only a shown dialog has laid its table out: the columns fit the table's width then.
  m_page->fitColumns();
}

// The page stands alone here, so nothing is stored into the document and the run uses the
// evaluation and S-N settings already there.
bool CKollektiv::onOK() {
  if (!CheckDirectoryWritable(nullptr, m_doc.m_folder)) {
    reject();
    return false;
  }
  if (!m_page->StoreFactors()) return false;
  // The factors as typed, each followed by a blank: what the next such dialog offers again.
  std::string repeats;
  // Factors "1" and "2.5" give "1 2.5 ", in the order of the file list. They are written before
  // the run, so a cancelled or failed run keeps them as well.
  for (const std::string& f : m_page->Files().factorTexts) repeats += f + " ";
  kv::Profile::user().writeString("Last_used", "Repeats_Rainflow", repeats);
  m_outcome = RunPageComposition(this, *m_page, m_host);
  return true;
}
