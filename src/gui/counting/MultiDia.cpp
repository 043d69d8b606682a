/*
 * Lets the user tick channels of a project's first file and set the order in which they are
 * combined. The constructor opens that file and reads its channel headers, and onInitDialog then
 * loads the stored selection and fills the table from it. After that m_selection holds the state:
 * ticks and the applied order are written into it, its counts are recalculated, and showCounts
 * copies them back to the fields. OK reads the table once more and passes the profile to Accept.
 * If the file cannot be read, m_fileError is set and the table is never created.
 */
#include "gui/counting/MultiDia.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/counting/MultiaxialCounting.h"
#include "core/dataio/InputFactory.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;

constexpr int kCheckColumn = 4;
constexpr int kCellModified = 0x300;

}  // namespace

CMultiDia::CMultiDia(const CMultiaxialProject& project, const QString& title, kv::Profile& profile,
                     QWidget* parent)
    : kvgui::DialogBase(1570, parent),
      m_profile(profile),
      m_title(title),
      m_channels(0),
      m_selection(0) {
  setWindowTitle(T("Multiaxiale Rainflow-Klassierung"));
  // Only the first file supplies channels. An empty project takes the same error path as an
  // unreadable file.
  if (!project.files.empty()) {
    const CInputfileinfo& first = project.files.front();
    m_input.reset(CreateInputFile(CFilename(project.projectDirectory + first.FileName), first.FormatCode));
    // The order matters: the null test guards Open, and the header is read only once Open has
    // succeeded.
    if (!m_input ||
        !m_input->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) ||
        !m_input->ReadHeader(0))
      m_fileError = true;
    // A provisional count from the project; the file's own count replaces it below, or 0 on an
    // error.
    m_channels = first.ChannelCount;
  } else {
    m_fileError = true;
  }
  // A file that cannot be read has no channels to list.
  if (m_fileError) m_channels = 0;
  if (m_input && !m_fileError) m_channels = m_input->GetChannelCount();
  if (!m_fileError) m_headers = BuildHeaderList(*m_input, m_channels);
  // The initialiser list built this with 0 channels, so it is rebuilt now that the count is known.
  m_selection = CMultiSelection(m_channels);

  auto* file = new QGroupBox(T("&Datei:"));
  file->setObjectName("1235");
  auto* fileRow = new QHBoxLayout(file);
  fileRow->addWidget(new QLabel(T("Dateiname:")));
  m_fileName = new QLabel(T("Datname"));
  m_fileName->setObjectName("141");
  fileRow->addWidget(m_fileName, 1);
  body()->addWidget(file);

  auto* evaluation = new QGroupBox(T("A&uswertung:"));
  evaluation->setObjectName("1234");
  auto* grid = new QGridLayout(evaluation);
  m_order = new QSpinBox;
  m_order->setObjectName("497");
  m_order->setRange(1, CMultiSelection::kMaxOrder);
  m_enter = new QPushButton(T("Enter"));
  m_enter->setObjectName("499");
  // Buttons in a Qt dialog are auto-default, so without this the Return key could press this one.
  m_enter->setAutoDefault(false);
  m_combinations = new QLineEdit;
  m_combinations->setObjectName("324");
  m_combinations->setEnabled(false);
  m_selected = new QLineEdit;
  m_selected->setObjectName("498");
  m_selected->setEnabled(false);
  m_keep = new QCheckBox(T("Originalkanäle beibehalten"));
  m_keep->setObjectName("1680");
  grid->addWidget(new QLabel(T("Anz. der Kombinationen")), 0, 0);
  grid->addWidget(m_order, 0, 1);
  grid->addWidget(m_enter, 0, 2);
  grid->addWidget(new QLabel(T("Anz. Kombinat.")), 1, 0);
  grid->addWidget(m_combinations, 1, 1);
  grid->addWidget(new QLabel(T("Kanal Anzahl")), 2, 0);
  grid->addWidget(m_selected, 2, 1);
  grid->addWidget(m_keep, 3, 0, 1, 3);
  body()->addWidget(evaluation);

  auto* channels = new QGroupBox(T("&Kanäle:"));
  channels->setObjectName("749");
  auto* channelBox = new QVBoxLayout(channels);
  m_placeholder = new QWidget;
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(300, 120);
  channelBox->addWidget(m_placeholder);
  body()->addWidget(channels, 1);

  buttons()->button(QDialogButtonBox::Ok)->setText(T("Start Berechnung"));
  setMinimumSize(440, 350);
  connect(m_enter, &QPushButton::clicked, this, &CMultiDia::onEnter);
  // Connected before the table is created, so notifications raised while it is being filled also
  // arrive; m_initialising makes onGridNotify drop them.
  connect(&m_table, &kvgui::CGridDlg::gridNotify, this, &CMultiDia::onGridNotify);
}

CMultiDia::~CMultiDia() {
  if (m_input) m_input->Close();
}

QPushButton* CMultiDia::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CMultiDia::onInitDialog() {
  if (m_fileError) {
    // Nothing to choose from: say so and leave only Cancel.
    okButton()->setEnabled(false);
    m_enter->setEnabled(false);
    m_order->setEnabled(false);
    m_keep->setEnabled(false);
    kv::userReport().show(T("Die erste Datei des Projekts kann nicht gelesen werden.").toStdString(),
                          windowTitle().toStdString(), kv::MsgIcon::Warning);
    return true;
  }
  m_selection.LoadFromProfile(m_profile);
  m_selection.UpdateCombinationCount();
  m_fileName->setText(m_title);
  showCounts();

  // The placeholder gets its real size before the table is laid over it and fitted to it.
  if (layout()) layout()->activate();
  m_table.CreateOnControl(m_placeholder, this);
  const int n = m_channels;
  // One heading row plus one row per channel: 3 channels give 4 rows, with the channels in rows 1
  // to 3.
  m_table.InitGrid(n + 1, 5, 1, 4);
  m_table.SetColumnType(kCheckColumn, 4);
  const int headings[] = {35700, 35702, 35628, 35703, 35705};
  for (int c = 0; c < 5; ++c) m_table.SetItemText(0, c, kv::LoadString(headings[c]));
  for (int j = 1; j <= n; ++j) {
    // Headers count from 0 but rows and flags from 1: row 1 shows m_headers[0] and takes its tick
    // from flags[1].
    const CHeaderInformation& h = m_headers[static_cast<std::size_t>(j - 1)];
    m_table.SetItemText(j, 0, h.numberText);
    m_table.SetItemText(j, 1, h.name);
    m_table.SetItemText(j, 2, h.unit);
    m_table.SetItemText(j, 3, kv::format("%.3f", h.halfRange));
    m_table.Grid->SetCheck(j, kCheckColumn, m_selection.flags[static_cast<std::size_t>(j)] != 0);
  }
  m_table.Grid->AutoSize();
  fitColumns();
  m_keep->setChecked(false);
  // Set only once the table exists. The early return above skips this, so showEvent and
  // resizeEvent leave the table alone after a file error.
  m_layoutReady = true;
  m_initialising = false;
  return true;
}

// Lays the table over the placeholder, then chooses by width: a 420 wide grid on a 300 wide
// placeholder has columns 0 and 1 adjusted, while one that fits, even exactly, has only column 1
// fitted. The cell controls are updated last because the column widths have changed by then.
void CMultiDia::fitColumns() {
  m_table.MoveToControl(m_placeholder);
  if (m_placeholder->width() < m_table.Grid->GetVirtualWidth()) {
    m_table.Grid->AdjustColumnToWidth(0);
    m_table.Grid->AdjustColumnToWidth(1);
  } else {
    m_table.Grid->FitColumnToWidth(1);
  }
  m_table.UpdateCellControls();
}

void CMultiDia::showEvent(QShowEvent* event) {
  kvgui::DialogBase::showEvent(event);
  // The first showing settles the layout; the columns fill the table from then on.
  if (m_layoutReady && !m_fitted) {
    m_fitted = true;
    fitColumns();
  }
}

void CMultiDia::showCounts() {
  // An order below 1 is displayed as 1, but m_selection.order itself keeps its value until onEnter
  // stores a new one.
  m_order->setValue(std::max(1, m_selection.order));
  m_combinations->setText(QString::number(m_selection.combinations));
  m_selected->setText(QString::number(m_selection.selectedCount));
}

// The ticks need no reading here, since onGridNotify has already stored each change.
void CMultiDia::onEnter() {
  m_selection.order = m_order->value();
  m_selection.UpdateCombinationCount();
  showCounts();
}

void CMultiDia::readSelectionFromGrid() {
  m_selection.keepInputChannels = m_keep->isChecked() ? 1 : 0;
  // Channel j sits at flags[j]; flags[0] is not touched.
  for (int j = 1; j <= m_channels; ++j)
    m_selection.flags[static_cast<std::size_t>(j)] = m_table.Grid->GetCheck(j, kCheckColumn) ? 1 : 0;
}

void CMultiDia::onGridNotify(int, int code, CCellID cell, QWidget*) {
  // Other notifications and other columns do not affect the selection.
  if (m_initialising || code != kCellModified || cell.col != kCheckColumn) return;
  readSelectionFromGrid();
  m_selection.UpdateCombinationCount();
  // This also resets the order field: with 3 applied and 5 typed but not entered, ticking a
  // channel brings back the 3.
  showCounts();
}

bool CMultiDia::onOK() {
  // Must come first, because reading the selection needs the table, which does not exist after a
  // file error.
  if (m_fileError) return false;
  readSelectionFromGrid();
  // The last applied order counts: one typed but not applied with "Enter" is replaced.
  if (!m_selection.Accept(m_profile)) {
    showCounts();
    kv::userReport().show(T("Geben Sie eine ganze Zahl zwischen 1 und 90 ein.").toStdString(),
                          windowTitle().toStdString(), kv::MsgIcon::Warning);
    return false;
  }
  showCounts();
  return true;
}

void CMultiDia::resizeEvent(QResizeEvent* event) {
  kvgui::DialogBase::resizeEvent(event);
  // Resize events can arrive before the table exists, hence the test. Only the position follows
  // here; the columns are not refitted.
  if (m_layoutReady) m_table.MoveToControl(m_placeholder);
}
