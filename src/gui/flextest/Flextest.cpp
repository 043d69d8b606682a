/*
 * Lets the person edit the monitoring settings on a working copy of the project's file records and
 * hands them to the core for storing and for the reference passes. The constructor makes the
 * controls and the copy; onInitDialog then fills the pass values and builds the table. Multipliers
 * are edited in the table and pulled back into the copy by ReadMultipliers, while a reference text
 * lives in the record and the table only displays it. Creating the flex file stores first, runs
 * the passes on a worker and then closes without storing again.
 */
#include "gui/flextest/Flextest.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <atomic>
#include <cstdlib>

#include "core/project/ProjektDoc.h"
#include "core/flextest/FlexPreparation.h"
#include "gui/filetools/FileListDialogs.h"
#include "gui/flextest/FlexDauer.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/QtText.h"
#include "gui/grid/GridDlg.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

using text::T;

// strtod takes the longest leading number: "12abc" gives 12, and an empty or non-numeric field
// gives 0 instead of an error.
double editNumber(const QLineEdit* e) { return std::strtod(e->text().toStdString().c_str(), nullptr); }
// Reading stops at the first character that is not a digit, so "1000.7" gives 1000 and an empty
// field 0.
int editInteger(const QLineEdit* e) { return static_cast<int>(std::strtol(e->text().toStdString().c_str(), nullptr, 10)); }

}  // namespace

// The project is kept by reference and the monitor and reporter as plain pointers, so they must
// outlive this window. The table does not exist yet after construction; onInitDialog makes it.
CFlextest::CFlextest(CProjektDoc& project, CFlexDauer* monitor, QWidget* parent, kv::UserReport* report)
    : CMDIDialog(1572, parent), m_project(project), m_monitor(monitor), m_report(report) {
  setWindowTitle(T("Einstellung Schädigungsüberwachung"));
  setSizeGripEnabled(true);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  // Goes straight into the project, not into the working copy, so it holds from construction on,
  // whether or not the settings are stored later.
  m_project.m_damCalc.Flags = 130;
  // Table row r belongs to element r - 1 of this copy, so its order and size must stay fixed while
  // the table is shown.
  m_working = m_project.m_files;

  auto* grid = new QGridLayout;
  body()->addLayout(grid);
  auto addEdit = [&](int id, int row, int col, bool readOnly = false) {
    auto* e = new QLineEdit(this);
    SetControlId(e, id);
    e->setReadOnly(readOnly);
    grid->addWidget(e, row, col);
    return e;
  };
  // Each caption's '&' marks the shortcut to its field, which needs the field as its buddy.
  auto* objectLabel = new QLabel(T("&Objekt:"), this);
  grid->addWidget(objectLabel, 0, 0);
  objectLabel->setBuddy(addEdit(114, 0, 1));
  auto* appendixLabel = new QLabel(T("&Beilage:"), this);
  grid->addWidget(appendixLabel, 0, 2);
  appendixLabel->setBuddy(addEdit(154, 0, 3));
  m_projectLabel = new QLabel(T("Projekt:"), this);
  SetControlId(m_projectLabel, 140);
  grid->addWidget(m_projectLabel, 1, 0, 1, 4);
  auto* files = new QGroupBox(T("&Eingabefiles "), this);
  SetControlId(files, 1240);
  auto* filesLayout = new QVBoxLayout(files);
  // An empty widget that only reserves the space: the table is laid over it and resizeEvent moves
  // the table after it.
  m_place = new QWidget(files);
  SetControlId(m_place, CGridDlg::kGridControlId);
  m_place->setMinimumHeight(140);
  filesLayout->addWidget(m_place);
  grid->addWidget(files, 2, 0, 1, 4);
  grid->setRowStretch(2, 1);
  auto* bottom = new QGroupBox(this);
  SetControlId(bottom, 1238);
  auto* b = new QGridLayout(bottom);
  const struct {
    int label, edit;
    const char* text;
  } values[] = {{954, 771, "Anzahl der Passes:"}, {352, 772, "Dauer je Pass (sec):"}, {259, 773, "Gesamtdauer (h):"}};
  for (int k = 0; k < 3; ++k) {
    auto* l = new QLabel(T(values[k].text), bottom);
    SetControlId(l, values[k].label);
    b->addWidget(l, k, 0);
    auto* e = new QLineEdit(bottom);
    SetControlId(e, values[k].edit);
    // Field 773 is read-only because its value is derived from the other two.
    e->setReadOnly(values[k].edit == 773);
    b->addWidget(e, k, 1);
  }
  b->addWidget(MakeDialogButton(bottom, 774, T("aus Dateien ermitteln")), 1, 2);
  b->addWidget(MakeDialogButton(bottom, 770, T("Flexdatei erstellen")), 2, 2);
  grid->addWidget(bottom, 3, 0, 1, 4);
  QPushButton* ok = buttons()->button(QDialogButtonBox::Ok);
  ok->setText(T("Einstellungen speichern"));
  SetControlId(ok, 1);
  QPushButton* cancel = buttons()->button(QDialogButtonBox::Cancel);
  cancel->setText(T("Dialog schließen"));
  SetControlId(cancel, 2);
  setMinimumSize(677, 305);

  // Both factors of the product are watched but not 773, so writing the total does not call the
  // slot again.
  connect(edit(771), &QLineEdit::textChanged, this, &CFlextest::OnChangePassValues);
  connect(edit(772), &QLineEdit::textChanged, this, &CFlextest::OnChangePassValues);
  connect(button(774), &QPushButton::clicked, this, &CFlextest::OnDurationFromFiles);
  connect(button(770), &QPushButton::clicked, this, &CFlextest::OnCreateFlexFile);
}

// Runs before the QWidget base deletes its children, so the table cannot be deleted twice even if
// it has become one of them. The pointer is still null when the dialog declined to open, which
// delete accepts.
CFlextest::~CFlextest() { delete m_table; }

kv::UserReport& CFlextest::report() const { return m_report ? *m_report : kv::userReport(); }
// Finds a field by its control number as object name; an unknown number gives null. The callers
// here use numbers set in the constructor and do not check.
QLineEdit* CFlextest::edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }
QPushButton* CFlextest::button(int id) const { return findChild<QPushButton*>(QString::number(id)); }

// The question about a running monitor comes before anything is built: after a No the table
// pointer stays null, and table() must not be called.
bool CFlextest::onInitDialog() {
  CenterWindow();
  m_projectLabel->setText(QString::fromStdString(m_project.m_title));
  if (m_monitor) {
    flex::CFlexMonitor& mon = m_monitor->Monitor();
    // The settings take the monitor over; a run that is being watched is not stopped unasked.
    if (mon.m_bTimerRunning &&
        report().show(kv::LoadString(64817),
                      kv::LoadString(35641), kv::MsgIcon::Question, kv::MsgButtons::YesNo,
                      kv::MsgAnswer::No) != kv::MsgAnswer::Yes) {
      m_declined = true;
      return false;
    }
    // Both switches are set before StartMonitoring, so they already apply during that call. The
    // pass values are read after it, from the state it leaves behind.
    mon.m_bReportMissingFlex = false;
    mon.m_bReadTrendOnLoad = false;
    m_monitor->StartMonitoring(m_project, false);
    m_monitor->Timer()->stop();
    edit(772)->setText(QString::fromStdString(kv::format("%.1f", mon.m_PassDuration)));
    // A count below 1 falls back to the default used without a monitor: 0 shows "1000", 250 shows
    // "250".
    edit(771)->setText(mon.m_NumberOfPasses >= 1 ? QString::fromStdString(kv::format("%i", mon.m_NumberOfPasses)) : QString("1000"));
  } else {
    edit(772)->setText("10.0");
    edit(771)->setText("1000");
  }
  // Made once: a second initialisation keeps the table and its connection, so one click cannot run
  // the handler twice.
  if (!m_table) {
    m_table = new CGridDlg;
    m_table->CreateOnControl(m_place, this);
    connect(m_table, &CGridDlg::gridNotify, this, [this](int, int code, CCellID cell, QWidget*) {
      // Filling the table may raise notifications too; the flag drops them until initialisation
      // ends. Row 0 is the heading, so the button in row 1 stands for record 0.
      if (m_initialising || code != kGridCellModified) return;
      if (cell.col == 2 && cell.row >= 1) SelectReferenceFiles(cell.row - 1);
    });
  }
  const int n = static_cast<int>(m_working.size());
  m_table->InitGrid(n + 1, 6, 1, 1);
  const int heads[] = {35700, 35707, 4050, 4048, 35568, 1593};
  for (int c = 0; c < 6; ++c) m_table->SetItemText(0, c, kv::LoadString(heads[c]));
  m_table->SetColumnType(2, kCellButton);
  FillFileTable();
  m_table->Grid->AutoSize();
  // From here on resizeEvent may move the table.
  m_layoutReady = true;
  m_initialising = false;
  // setText signals only a changed text, so the total is computed here once more whatever the
  // fields held before.
  OnChangePassValues();
  return true;
}

void CFlextest::FillFileTable() {
  CGrid& g = m_table->GetGrid();
  for (std::size_t i = 0; i < m_working.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    const CInputfileinfo& rec = m_working[i];
    m_table->SetItemText(r, 0, kv::format("%d", r));
    g.SetItemFormat(r, 0, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    m_table->SetItemText(r, 1, std::string(rec.FileName));
    m_table->SetItemText(r, 2, "...");
    m_table->SetItemText(r, 3, flex::ReferenceDisplayText(rec.Note));
    m_table->SetItemText(r, 4, rec.Description);
    m_table->SetItemText(r, 5, kv::format("%.4g", rec.Factor));
    // The reference text is derived from the record's Note, so it is locked here and changes
    // through the "..." button.
    m_table->SetRangeEditable(r, 3, r, 3, false);
    g.SetItemFgColour(r, 3, 0xFF0000);  // blue as a COLORREF
  }
  // Leaves the records with the factor as the table shows it: 1.23456 is written with four
  // significant digits as 1.235 and read back as that.
  ReadMultipliers();
  m_table->Grid->update();
}

void CFlextest::ReadMultipliers() {
  for (std::size_t i = 0; i < m_working.size(); ++i)
    m_working[i].Factor = m_table->GetItemDouble(static_cast<int>(i) + 1, 5);
}

void CFlextest::SelectReferenceFiles(int index) {
  // The sign is tested first because a negative index would turn into a huge one in the unsigned
  // comparison.
  if (index < 0 || static_cast<std::size_t>(index) >= m_working.size()) return;
  CAddFileDlg dlg(nullptr, m_report);
  // The dialog's own file chooser unless a test put another: an empty one would leave
  // "hinzufügen" without a chooser and the reference unset.
  if (chooseReferenceFile) dlg.chooseFile = chooseReferenceFile;
  // A list that holds only a line feed has no reference: the dialog then opens its chooser.
  const std::string& note = m_working[static_cast<std::size_t>(index)].Note;
  dlg.SetFileList(flex::CountReferences(note) == 0 ? QString() : QString::fromStdString(note));
  // Cancelling leaves the record and its row untouched.
  if (dlg.doModal() != QDialog::Accepted) return;
  CInputfileinfo& rec = m_working[static_cast<std::size_t>(index)];
  rec.Note = dlg.GetFileList().toStdString();
  m_table->SetItemText(index + 1, 3, flex::ReferenceDisplayText(rec.Note));
  m_table->Grid->update();
}

// With 1000 passes of 10.0 seconds the core gets 10000 seconds and makes the text for the field in
// hours.
void CFlextest::OnChangePassValues() {
  edit(773)->setText(QString::fromStdString(flex::TotalDurationText(editNumber(edit(771)) * editNumber(edit(772)))));
}

void CFlextest::OnDurationFromFiles() {
  // The multipliers come from the table as it stands, since an edited cell is not yet in the
  // records.
  std::vector<double> multipliers;
  for (std::size_t i = 0; i < m_working.size(); ++i)
    multipliers.push_back(m_table->GetItemDouble(static_cast<int>(i) + 1, 5));
  const double sum = flex::PassDurationFromFiles(m_working, multipliers, std::string(m_project.m_folder), report());
  // Setting this field fires textChanged, which also brings the total up to date.
  edit(772)->setText(QString::fromStdString(flex::PassDurationText(sum, editInteger(edit(771)))));
  // A relocated reference shows under its new folder.
  for (std::size_t i = 0; i < m_working.size(); ++i)
    m_table->SetItemText(static_cast<int>(i) + 1, 3, flex::ReferenceDisplayText(m_working[i].Note));
  m_table->Grid->update();
}

bool CFlextest::StoreSettings() {
  // Puts the latest table edits into the records before they are checked and stored.
  ReadMultipliers();
  return flex::StoreFlexSettings(m_working, m_project, m_monitor ? &m_monitor->Monitor() : nullptr, report());
}

bool CFlextest::onOK() {
  // Set by OnCreateFlexFile, which has already stored, so that closing does not store a second
  // time.
  if (m_closeWithoutStoring) return true;
  // A failed check keeps the dialog open with the person's edits.
  return !StoreSettings();
}

void CFlextest::OnCreateFlexFile() {
  // The order counts: without a monitor the settings are still stored, and only the passes are
  // skipped.
  if (StoreSettings() || !m_monitor) return;
  // The counting of the reference passes runs on a worker: the window goes on, and one that
  // takes longer than a moment shows its progress window, whose "Abbrechen" stops the passes
  // and leaves the folder as it was.
  std::atomic<kv::ProgressSink*> sink{nullptr};
  flex::ReferencePassRun run;
  run.onWorker = [&](const std::function<void()>& passes) {
    kvgui::runOnWorkerWithCancel(this, kv::LoadString(35641), T("Die Referenzdateien werden gezählt").toStdString(),
                                 300, [&](kv::ProgressSink& s) {
                                   sink = &s;
                                   passes();
                                   // The sink belongs to the worker call, so the pointer is
                                   // withdrawn once the passes end. The variable is atomic because
                                   // the worker writes it while another thread may read it.
                                   sink = nullptr;
                                   return 0;
                                 });
  };
  run.cancelled = [&] {
    // Null outside the passes, which counts as not cancelled; otherwise a true result of
    // processEvents means cancel.
    kv::ProgressSink* s = sink.load();
    return s && s->processEvents();
  };
  const flex::ReferencePassOutcome r = flex::RunReferencePasses(m_project, m_working, m_monitor->Monitor(),
                                                                editInteger(edit(771)), editNumber(edit(772)), report(),
                                                                run);
  // After any other outcome the window stays open, with the settings already stored.
  if (r != flex::ReferencePassOutcome::Done) return;
  m_closeWithoutStoring = true;
  accept();
}

void CFlextest::showEvent(QShowEvent* e) {
  CMDIDialog::showEvent(e);
  // Only a window inside an MDI area is fitted; with any other parent it keeps its place.
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area) return;
  // Centred on the main window as a whole, it reached below the area its children live in.
  const QRect free = area->viewport()->rect();
  // Smaller where the area is smaller, but never below what its controls need.
  const QSize size = sub->size().boundedTo(free.size()).expandedTo(sub->minimumSizeHint());
  // The lower limit is applied last and wins: 900x700 in an area of 800x500 with a minimum of
  // 700x520 becomes 800x520.
  if (size != sub->size()) sub->resize(size);
  QRect r(QPoint(0, 0), sub->size());
  r.moveCenter(free.center());
  // Centring a height of 520 in 500 gives a top of -10; the clamp to 0 keeps the title bar
  // reachable.
  sub->move(std::max(0, r.left()), std::max(0, r.top()));
}

void CFlextest::resizeEvent(QResizeEvent* e) {
  CMDIDialog::resizeEvent(e);
  // Resizes also arrive before onInitDialog has built the table, hence both tests.
  if (m_layoutReady && m_table) m_table->MoveToControl(m_place);
}

}  // namespace kvgui
