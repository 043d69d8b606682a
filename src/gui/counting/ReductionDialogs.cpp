/*
 * Builds and runs the modal dialogs that take the settings of the counting evaluations and show a
 * counting matrix. Constructors lay out the controls, onInitDialog() fills them from members and
 * files, and the onOK() overrides copy the entries back and return false to refuse them. The two
 * reduction dialogs share a base that keeps the document's first file open and holds the channel
 * selection: a changed check box runs through onGridNotify() into ApplySelection(), which updates
 * the selection with the profile and refreshes the displayed counts. Results stay in members, to
 * be read by the caller after OK.
 */
#include "gui/counting/ReductionDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cstdlib>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/counting/CountingSettings.h"
#include "core/general/ChannelCombinations.h"
#include "core/general/FileChecks.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"
#include "platform/CLocale.h"

namespace {

using kvgui::text::T;
using kvgui::text::Q;

// Zero-based index of the last of the five table columns. Filling, reading and the notification
// filter all use it, so a moved check column has to be changed here.
constexpr int kCheckColumn = 4;
// tick() emits this code and onGridNotify() tests for it, so a box set by program takes the same
// path as one changed in the table.
constexpr int kCellModified = 0x300;

// The label has no parent here; it gets one, and with it an owner, from the layout that takes it
// in.
QLabel* idLabel(const char* text, int id) {
  auto* l = new QLabel(T(text));
  kvgui::SetControlId(l, id);
  return l;
}

QLineEdit* idEdit(int id) {
  auto* e = new QLineEdit;
  kvgui::SetControlId(e, id);
  return e;
}

// The null end pointer means that callers learn nothing about text left unparsed. They have to
// judge the resulting value, as the onOK() methods do with their checks.
double number(const QLineEdit* e) { return kv::strtodC(e->text().toStdString().c_str(), nullptr); }

void warn(const std::string& text) {
  kv::userReport().show(text, kv::LoadString(35401), kv::MsgIcon::Warning);
}

// Returns null when the document has no files or when creating, opening or reading the header
// fails; the unique_ptr then deletes the half-opened object. On success ownership passes to the
// caller, which has to close and delete the file.
CInputfile* openFirst(const CKolvarDoc& doc) {
  if (doc.m_files.empty()) return nullptr;
  const CInputfileinfo& first = doc.m_files.front();
  // Folder and name are joined without a separator, so m_folder has to bring its own at the end.
  std::unique_ptr<CInputfile> in(
      CreateInputFile(CFilename(doc.m_folder + first.FileName), first.FormatCode));
  // Short-circuit evaluation keeps the order: the header is read only from a file that was created
  // and opened. The sharing flag lets other users keep the file open meanwhile.
  if (!in || !in->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) ||
      !in->ReadHeader(0))
    return nullptr;
  return in.release();
}

}  // namespace

// Declared ahead because onInitDialog() needs it before its definition further down.
static std::uint64_t CountChannelCombinationsFor(const CReductionSelection& s);

// ---- Reduction dialogs -----------------------------------------------------------------------

CReductionDialogBase::CReductionDialogBase(int resourceId, const CKolvarDoc& doc, int order,
                                           kv::Profile& profile, QWidget* parent)
    : kvgui::DialogBase(resourceId, parent), m_profile(profile), m_selection(0, order) {
  // The channel count is known only once the file is open, so the initialiser list starts with a
  // selection of zero channels, and the real one replaces it here. Without a file the dialog is
  // still built completely, with zero channels, and onInitDialog() refuses it.
  m_input.reset(openFirst(doc));
  m_fileError = !m_input;
  m_selection = CReductionSelection(m_input ? m_input->GetChannelCount() : 0, order);
  if (m_input) m_selection.LoadFromProfile(profile);
  m_top = body();
  auto* head = new QGridLayout;
  head->addWidget(new QLabel(T("Datei:")), 0, 0);
  // The file name label has a different control number in the two dialogs: 141 in CPeak_Vall,
  // which passes 202, and 674 in CSchad_Zeit_Dia.
  m_fileName = idLabel("Datname", resourceId == 202 ? 141 : 674);
  if (!doc.m_files.empty()) m_fileName->setText(Q(doc.m_files.front().FileName));
  head->addWidget(m_fileName, 0, 1);
  head->addWidget(new QLabel(T("Kanäle:")), 1, 0);
  m_channelCount = idLabel("kananz", 197);
  head->addWidget(m_channelCount, 1, 1);
  m_top->addLayout(head);
  auto* combos = new QGroupBox(T("Definition der Kombinationen"));
  kvgui::SetControlId(combos, 1238);
  auto* c = new QGridLayout(combos);
  m_linear = new QCheckBox(T("Linear-Kombinationen berechnen"));
  kvgui::SetControlId(m_linear, 533);
  c->addWidget(m_linear, 0, 0, 1, 3);
  c->addWidget(new QLabel(T("Kombinationen")), 1, 0);
  m_order = idEdit(590);
  c->addWidget(m_order, 1, 1);
  m_enter = new QPushButton(T("Enter"));
  kvgui::SetControlId(m_enter, 589);
  // Push buttons in a QDialog are auto-default. Switching that off keeps the Return key from
  // pressing this button instead of OK.
  m_enter->setAutoDefault(false);
  c->addWidget(m_enter, 1, 2);
  c->addWidget(new QLabel(T("Anz. der Kombinationen:")), 2, 0);
  m_combinations = idLabel("idc_anz_kombi", 588);
  c->addWidget(m_combinations, 2, 1);
  m_top->addWidget(combos);
  auto* channels = new QGroupBox(T("K&analauswahl"));
  kvgui::SetControlId(channels, 1239);
  auto* cb = new QVBoxLayout(channels);
  // An empty widget that reserves the table's space in the layout. onInitDialog() creates the grid
  // on it, and fitColumns() moves the grid to it again whenever the size may have changed.
  m_placeholder = new QWidget;
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(220, 120);
  cb->addWidget(m_placeholder);
  m_top->addWidget(channels, 1);
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  // clicked, unlike toggled, is not sent by setChecked(). The setChecked() in onInitDialog()
  // therefore cannot start ApplySelection() before the table exists.
  connect(m_linear, &QCheckBox::clicked, this, [this] { ApplySelection(); });
  // The order field is read first because ApplySelection() ends in showCounts(), which overwrites
  // the field with m_selection.order; the other way round the typed number would be lost.
  connect(m_enter, &QPushButton::clicked, this, [this] {
    takeEntries();
    ApplySelection();
  });
  connect(&m_table, &kvgui::CGridDlg::gridNotify, this, &CReductionDialogBase::onGridNotify);
}

// The file stays open for the whole life of the dialog, as onInitDialog() still takes names, units
// and maxima from it. It is closed here before the unique_ptr deletes it.
CReductionDialogBase::~CReductionDialogBase() {
  if (m_input) m_input->Close();
}

QPushButton* CReductionDialogBase::okButton() const {
  return buttons()->button(QDialogButtonBox::Ok);
}

bool CReductionDialogBase::onInitDialog() {
  // The table lists the first file's channels: without that file there is nothing to choose.
  if (m_fileError) return false;
  m_linear->setChecked(m_selection.linear);
  // Without linear combinations the order is shown as 1, whatever was loaded: a stored order of 3
  // with the box off appears as 1.
  if (!m_selection.linear) m_selection.order = 1;
  m_selection.combinations = CountChannelCombinationsFor(m_selection);
  m_channelCount->setText(QString::number(m_selection.channels));
  // Computes the layout now, so that the placeholder has its real geometry when the grid is
  // created on it.
  if (layout()) layout()->activate();
  m_table.CreateOnControl(m_placeholder, this);
  const int n = m_selection.channels;
  // Row 0 holds the headings and row j channel j, so the row number is also the channel number and
  // the index into marks. Eight channels give nine rows, and marks needs nine elements, of which
  // element 0 is not used here.
  m_table.InitGrid(n + 1, 5, 1, 4);
  m_table.SetColumnType(kCheckColumn, 4);
  const int headings[] = {35700, 35702, 35628, 35703, 35705};
  for (int col = 0; col < 5; ++col) m_table.SetItemText(0, col, kv::LoadString(headings[col]));
  for (int j = 1; j <= n; ++j) {
    m_table.SetItemText(j, 0, kv::format("%i", j));
    m_table.SetItemText(j, 1, m_input->GetChannelName(j));
    m_table.SetItemText(j, 2, m_input->GetChannelUnit(j));
    m_table.SetItemText(j, 3, kv::format("%.8g", m_input->GetPhysicalMax(j)));
    m_table.Grid->SetCheck(j, kCheckColumn, m_selection.marks[static_cast<std::size_t>(j)] == 1);
  }
  m_table.Grid->AutoSize();
  fitColumns();
  showCounts();
  // Set last: until now onGridNotify() ignores notifications. One raised during filling would
  // otherwise read a half-filled table back into marks and drop ticks not yet shown.
  m_ready = true;
  return true;
}

// Called at the end of the filling and again from showEvent(), since the placeholder may get
// another width when the dialog appears. The grid is moved first, then the columns are fitted.
void CReductionDialogBase::fitColumns() {
  // The selection column stays in view: the name column gives way when the table is narrow.
  m_table.MoveToControl(m_placeholder);
  // With a placeholder 220 wide and columns totalling 300, the name and maximum columns are
  // adjusted; with columns totalling 180, the name column is fitted to the width instead.
  if (m_placeholder->width() < m_table.Grid->GetVirtualWidth()) {
    m_table.Grid->AdjustColumnToWidth(1);
    m_table.Grid->AdjustColumnToWidth(3);
  } else {
    m_table.Grid->FitColumnToWidth(1);
  }
  // Comes after the column changes because the controls inside the cells have to follow the new
  // cell positions.
  m_table.UpdateCellControls();
}

// The guard keeps fitColumns() away from a grid that has not been created, as after a failed
// onInitDialog().
void CReductionDialogBase::showEvent(QShowEvent* event) {
  kvgui::DialogBase::showEvent(event);
  if (m_ready) fitColumns();
}

// Overwrites the order field, so an entry that is to count has to be taken with takeEntries()
// before this runs.
void CReductionDialogBase::showCounts() {
  m_order->setText(QString::number(m_selection.order));
  m_combinations->setText(Q(m_selection.CombinationText()));
}

void CReductionDialogBase::takeEntries() {
  m_selection.order = static_cast<int>(ParseIntegerText(m_order->text().toStdString()));
}

// Copies the linear switch and the ticks into the selection and hands it to Apply() with the
// profile. The order field is not read here; m_selection.order is used as it stands. The counts
// are refreshed whatever the result, and a result of 0 makes onOK() refuse.
int CReductionDialogBase::ApplySelection() {
  m_selection.linear = m_linear->isChecked();
  for (int j = 1; j <= m_selection.channels; ++j)
    m_selection.marks[static_cast<std::size_t>(j)] = m_table.Grid->GetCheck(j, kCheckColumn) ? 1 : 0;
  const int r = m_selection.Apply(m_profile);
  showCounts();
  return r;
}

// Changes a box by program and sends the notification itself, so that selection and counts follow
// as they do for a change in the table.
void CReductionDialogBase::tick(int row, bool on) {
  m_table.Grid->SetCheck(row, kCheckColumn, on);
  emit m_table.Grid->notification(kCellModified, CCellID(row, kCheckColumn));
}

// Changes in other columns and other codes are ignored; they do not affect the selection.
void CReductionDialogBase::onGridNotify(int, int code, CCellID cell, QWidget*) {
  if (m_ready && code == kCellModified && cell.col == kCheckColumn) ApplySelection();
}

CPeak_Vall::CPeak_Vall(const CKolvarDoc& doc, int order, kv::Profile& profile, QWidget* parent)
    : CReductionDialogBase(202, doc, order, profile, parent) {
  setWindowTitle(T("Datenreduktion durch Schwingspielreduzierung"));
  auto* suppress = new QGroupBox(T("Unterdrücken von Amplituden"));
  kvgui::SetControlId(suppress, 1240);
  auto* s = new QHBoxLayout(suppress);
  m_percent = idEdit(307);
  s->addWidget(m_percent);
  s->addWidget(new QLabel(T("in % von (Max-Min)")));
  // The base adds heading, combinations and channels in this order, so index 2 places the group
  // just before the channels. Reordering the base layout would move it.
  top()->insertWidget(2, suppress);
  m_each = new QCheckBox(T(" jede Datei individuell berechnen"));
  kvgui::SetControlId(m_each, 1262);
  top()->addWidget(m_each);
  // textEdited reports typing but not setText(), so filling the field in onInitDialog() does not
  // write the shortened display value back into the member.
  connect(m_percent, &QLineEdit::textEdited, this, [this] { suppressionPercent = number(m_percent); });
  setMinimumSize(240, 410);
  resize(470, 520);  // room for the selection column
}

// The base runs first and its refusal is passed on. The two public members are shown as they stand
// now, so a caller can preset them between construction and display.
bool CPeak_Vall::onInitDialog() {
  if (!CReductionDialogBase::onInitDialog()) return false;
  m_percent->setText(QString::number(suppressionPercent));
  m_each->setChecked(eachFileIndividually);
  return true;
}

// Checks the percentage before the channels; an empty message means accepted. The members already
// hold the new entries when OK is refused, so they are valid results only after acceptance.
bool CPeak_Vall::onOK() {
  eachFileIndividually = m_each->isChecked();
  suppressionPercent = number(m_percent);
  const std::string problem = CheckSuppressionPercent(suppressionPercent);
  if (!problem.empty()) {
    warn(problem);
    m_percent->setFocus();
    return false;
  }
  if (!ApplySelection()) return false;
  takeEntries();
  return true;
}

CSchad_Zeit_Dia::CSchad_Zeit_Dia(const CKolvarDoc& doc, int order, kv::Profile& profile,
                                 QWidget* parent)
    : CReductionDialogBase(1579, doc, order, profile, parent) {
  setWindowTitle(T("Schäd. Datenreduktion im Zeitbereich"));
  if (!doc.m_files.empty()) {
    const CInputfileinfo& r = doc.m_files.front();
    // The rate stored in the document wins if it is positive; otherwise the file's rate is taken,
    // and 1.0 when the file could not be opened.
    window.rate = r.SampleRate > 0.0 ? r.SampleRate : (m_input ? m_input->GetSampleRate(-1) : 1.0);
    // An end of 0 stands for the end of the file. Both limits are included: samples 101 to 1000
    // give 1000 - 101 + 1 = 900. The comparison comes first because the values are unsigned and an
    // end before the start would wrap to a huge count.
    const std::uint64_t last = r.EndSample ? r.EndSample : (m_input ? m_input->GetSampleCount() : 0);
    window.samples = last >= r.StartSample ? last - r.StartSample + 1 : 0;
  }
  auto* w = new QGridLayout;
  w->addWidget(new QLabel(T("Fenstergrösse [s]")), 0, 0);
  m_window = idEdit(669);
  w->addWidget(m_window, 0, 1);
  m_apply = new QPushButton(T("Übernehme"));
  kvgui::SetControlId(m_apply, 676);
  m_apply->setAutoDefault(false);
  w->addWidget(m_apply, 0, 2);
  w->addWidget(new QLabel(T("Abtastrate:")), 1, 0);
  m_rate = idLabel("frequ", 339);
  w->addWidget(m_rate, 1, 1);
  w->addWidget(new QLabel(T("Anzahl Fenster:")), 2, 0);
  m_windows = idLabel("", 677);
  w->addWidget(m_windows, 2, 1);
  w->addWidget(new QLabel(T("Datenpunkte/Fenster:")), 3, 0);
  m_points = idLabel("", 678);
  w->addWidget(m_points, 3, 1);
  top()->insertLayout(1, w);
  connect(m_apply, &QPushButton::clicked, this, &CSchad_Zeit_Dia::onApply);
  resize(470, 560);
}

// Writes the window back as well as the derived figures, so a length changed by Correct() becomes
// visible in the entry field.
void CSchad_Zeit_Dia::showWindow() {
  m_window->setText(QString::number(static_cast<double>(window.window)));
  m_windows->setText(Q(kv::format("%lld", static_cast<long long>(window.Windows()))));
  m_points->setText(Q(kv::format("%lld", static_cast<long long>(window.PointsPerWindow()))));
}

bool CSchad_Zeit_Dia::onInitDialog() {
  if (!CReductionDialogBase::onInitDialog()) return false;
  m_rate->setText(Q(kv::format("%f", window.rate)));
  window.Correct();  // silently on opening
  showWindow();
  return true;
}

// Correct() returns true when the entry could not stay as it was; the user is told, then the field
// and both figures show the values now in force.
void CSchad_Zeit_Dia::onApply() {
  window.window = static_cast<float>(number(m_window));
  if (window.Correct()) warn(kv::LoadString(300));
  showWindow();
}

bool CSchad_Zeit_Dia::onOK() {
  if (!ApplySelection()) return false;
  takeEntries();
  // A window typed and not applied is checked as "Übernehme" checks it.
  window.window = static_cast<float>(number(m_window));
  // A corrected window is not accepted at once: it is shown, and OK has to be pressed again, so
  // the evaluation does not start with a length the user has not seen.
  if (window.Correct()) {
    warn(kv::LoadString(300));
    showWindow();
    return false;
  }
  return true;
}

static std::uint64_t CountChannelCombinationsFor(const CReductionSelection& s) {
  // Before the first change the count is that of the channels ticked when the dialog opens,
  // as after any change: all listed channels would show combinations nobody chose.
  int ticked = 0;
  // The second bound protects against a marks list shorter than the channel count plus one.
  for (int c = 1; c <= s.channels && static_cast<std::size_t>(c) < s.marks.size(); ++c)
    ticked += s.marks[static_cast<std::size_t>(c)] == 1 ? 1 : 0;
  // Zero ticks are handled first because std::clamp needs a lower limit not above the upper one.
  // With three channels ticked, an order of 5 counts as 3 and an order of 0 as 1.
  return ticked > 0 ? CountChannelCombinations(ticked, std::clamp(s.order, 1, ticked)) : 0;
}

// ---- Speed at maximum amplitude --------------------------------------------------------------

CMaxAmp::CMaxAmp(const CKolvarDoc& doc, CInputfile* firstFile, QWidget* parent)
    : kvgui::DialogBase(1551, parent), m_doc(doc), m_file(firstFile) {
  setWindowTitle(T("Bestimmung der Drehzahl bei max. Amplitude"));
  // Tested once at construction; without write access to the document's folder onInitDialog()
  // refuses before anything is entered.
  m_writable = CheckDirectoryWritable(nullptr, doc.m_folder) != 0;
  auto* g = new QGridLayout;
  g->addWidget(new QLabel(T("Drehzahl-Kanal:")), 0, 0);
  m_speed = new QComboBox;
  kvgui::SetControlId(m_speed, 447);
  g->addWidget(m_speed, 0, 1, 1, 2);
  g->addWidget(new QLabel(T("Untere Grenzfrequenz:")), 1, 0);
  m_frequency = idEdit(557);
  g->addWidget(m_frequency, 1, 1);
  g->addWidget(new QLabel(T("Hz")), 1, 2);
  g->addWidget(new QLabel(T("Hysterese:")), 2, 0);
  m_hysteresis = idEdit(324);
  g->addWidget(m_hysteresis, 2, 1);
  g->addWidget(new QLabel(T("%")), 2, 2);
  g->addWidget(new QLabel(T("Ausgabefile: *.DRZ")), 3, 0, 1, 3);
  body()->addLayout(g);
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
}

QPushButton* CMaxAmp::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CMaxAmp::onInitDialog() {
  if (!m_writable) return false;
  // Element 0 of m_channels is skipped, so list item i belongs to m_channels[i + 1]; onOK() relies
  // on this shift. A channel the file does not have is still listed, with its number but no name,
  // which keeps the positions aligned.
  for (std::size_t j = 1; j < m_doc.m_channels.size(); ++j) {
    const int c = static_cast<int>(m_doc.m_channels[j]);
    const std::string name = m_file && c <= m_file->GetChannelCount() ? m_file->GetChannelName(c) : "";
    m_speed->addItem(Q(kv::format("%02d-", c) + name));
  }
  m_speed->setCurrentIndex(0);
  m_frequency->setText("2");
  m_hysteresis->setText("20");
  return true;
}

bool CMaxAmp::onOK() {
  const int index = m_speed->currentIndex();
  // Reverses the shift of the list: item 1 gives m_channels[2]. An empty list has index -1 and
  // yields channel 0, which is left to Check().
  m_settings.speedChannel =
      index >= 0 && static_cast<std::size_t>(index) + 1 < m_doc.m_channels.size()
          ? static_cast<int>(m_doc.m_channels[static_cast<std::size_t>(index) + 1])
          : 0;
  m_settings.lowerFrequency = number(m_frequency);
  m_settings.hysteresisPercent = number(m_hysteresis);
  const std::string problem = m_settings.Check();
  if (!problem.empty()) {
    warn(problem);
    return false;
  }
  return true;
}

// The returned function holds the document by reference and the parent as a plain pointer, so both
// have to outlive it. On cancel it returns false and leaves the settings untouched.
CRpmAtMaxAmp::SettingsSource MaxAmpDialogSource(const CKolvarDoc& doc, QWidget* parent) {
  return [&doc, parent](CMaxAmpSettings& settings, CInputfile* first) {
    CMaxAmp dialog(doc, first, parent);
    if (dialog.doModal() != QDialog::Accepted) return false;
    settings = dialog.Settings();
    return true;
  };
}

// ---- Counting matrix viewer ------------------------------------------------------------------

CRainEdit::CRainEdit(const CKolvarDoc& doc, QWidget* parent)
    : kvgui::DialogBase(398, parent), m_doc(doc) {
  setWindowTitle(T("Edit Klassierungsmatrix"));
  auto* row = new QHBoxLayout;
  auto* matrix = new QGroupBox(T("Klassierungsmatrix"));
  auto* mb = new QVBoxLayout(matrix);
  m_title = idLabel("Static", 168);
  mb->addWidget(m_title);
  m_placeholder = new QWidget;
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(360, 260);
  mb->addWidget(m_placeholder, 1);
  auto* figures = new QGridLayout;
  // Labels, field pointers and the control numbers from 1671 run in parallel, and figure() maps
  // the same numbers back: i = 3 is the class width with 1674. A new figure has to be added in all
  // these places.
  const char* labels[] = {"Klassenanzahl:", "belegte Klassen:", "Zyklen gesamt:",
                          "Klassenbreite:", "Klassierbereich:"};
  QLabel** fields[] = {&m_count, &m_occupied, &m_total, &m_width, &m_range};
  for (int i = 0; i < 5; ++i) {
    figures->addWidget(new QLabel(T(labels[i])), i, 0);
    *fields[i] = idLabel("", 1671 + i);
    figures->addWidget(*fields[i], i, 1);
  }
  mb->addLayout(figures);
  row->addWidget(matrix, 1);
  auto* side = new QVBoxLayout;
  m_choose = new QPushButton(T("<< Auswahl Kanal"));
  kvgui::SetControlId(m_choose, 1669);
  m_choose->setAutoDefault(false);
  side->addWidget(m_choose);
  m_list = new QListWidget;
  kvgui::SetControlId(m_list, 1668);
  side->addWidget(m_list, 1);
  row->addLayout(side);
  body()->addLayout(row, 1);
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbrechen"));
  // List rows count from 0, channels from 1. With no row selected currentRow() is -1, which
  // becomes channel 0 and is ignored by ShowChannel().
  connect(m_choose, &QPushButton::clicked, this, [this] { ShowChannel(m_list->currentRow() + 1); });
  setMinimumSize(620, 420);
}

CRainEdit::~CRainEdit() {
  if (m_file) m_file->Close();
}

QLabel* CRainEdit::figure(int id) const {
  switch (id) {
    case 1671: return m_count;
    case 1672: return m_occupied;
    case 1673: return m_total;
    case 1674: return m_width;
    case 1675: return m_range;
    default: return nullptr;
  }
}

bool CRainEdit::onInitDialog() {
  if (m_doc.m_files.empty()) return false;
  const CInputfileinfo& first = m_doc.m_files.front();
  m_file.reset(OpenInputFile(CFilename(m_doc.m_folder + first.FileName), first.FormatCode));
  if (!m_file) return false;
  m_file->AllocateBuffers(nullptr, 0, 0);
  // The class count comes from the file: refuse what the table cannot hold before sizing it.
  if (!m_view.Read(*m_file, 0)) {
    warn(m_view.error);
    return false;
  }
  const int n = m_view.classCount;
  if (layout()) layout()->activate();
  m_table.CreateOnControl(m_placeholder, this);
  // Classes run from 0 to n, which makes n + 1, plus one heading row and column: n = 64 gives a 66
  // by 66 table with class 64 at index 65. ShowChannel() fills these cells, so the sizing has to
  // come first.
  m_table.InitGrid(n + 2, n + 2, 1, 1);
  for (int k = 0; k <= n; ++k) {
    m_table.SetItemText(0, k + 1, kv::format("%i", k));
    m_table.SetItemText(k + 1, 0, kv::format("%i", k));
  }
  for (int c = 1; c <= m_file->GetChannelCount(); ++c) m_list->addItem(Q(m_file->GetChannelName(c)));
  ShowChannel(1);
  return true;
}

// An unknown channel or a missing file leaves the display unchanged. Otherwise the matrix is read
// anew, and the cells, shifted by one for the headings, and the figures are replaced.
void CRainEdit::ShowChannel(int c) {
  if (!m_file || c < 1 || c > m_file->GetChannelCount()) return;
  m_channel = c;
  m_title->setText(Q(kv::format("%03i ", c) + m_file->GetChannelName(c)));
  m_view.Read(*m_file, c);
  const int n = m_view.classCount;
  for (int f = 0; f <= n; ++f)
    for (int t = 0; t <= n; ++t)
      m_table.SetItemText(f + 1, t + 1, kv::format("%lld", static_cast<long long>(m_view.Cell(f, t))));
  m_table.Grid->AutoSizeColumns();
  m_table.MoveToControl(m_placeholder);
  m_table.UpdateCellControls();
  m_count->setText(QString::number(n));
  m_occupied->setText(QString::number(m_view.occupied));
  const double total = m_view.total;
  // Converting a double outside the target's range is undefined in C++. The limit 1.8e19 lies just
  // below 2^64, about 1.845e19; negative, larger and NaN totals are shown as 0.
  m_total->setText(Q(kv::format("%llu", static_cast<unsigned long long>(
                                            total > 0.0 && total < 1.8e19 ? total : 0.0))));
  m_width->setText(Q(kv::format("%f", m_file->GetClassWidth(c))));
  m_range->setText(Q(kv::format("%f / %f", m_file->GetClassLowerLimit(c), m_file->GetClassUpperLimit(c))));
}

// ---- Class count change ----------------------------------------------------------------------

CRedClass::CRedClass(const CKolvarDoc& doc, QWidget* parent) : kvgui::DialogBase(4054, parent) {
  setWindowTitle(T("Änderung der Klassenanzahl"));
  // Both counts start from the first file, so GetNewClassCount() returns the present count until
  // OK changes it.
  m_currentCount = m_newCount = doc.m_files.empty() ? 0 : doc.m_files.front().ClassCount;
  auto* g = new QGridLayout;
  g->addWidget(new QLabel(T("Klassenanzahl ")), 0, 0);
  m_current = idLabel("", 1251);
  g->addWidget(m_current, 0, 1);
  g->addWidget(new QLabel(T("Neue Klassenanzahl ")), 1, 0);
  m_edit = idEdit(1252);
  g->addWidget(m_edit, 1, 1);
  body()->addLayout(g);
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbrechen"));
}

bool CRedClass::onInitDialog() {
  m_current->setText(Q(kv::format("%i", m_currentCount)));
  m_edit->setText(Q(kv::format("%i", m_currentCount)));
  return true;
}

bool CRedClass::onOK() {
  const long long v = ParseIntegerText(m_edit->text().toStdString(), 64);
  // The parsed number is wider than int and is limited before the cast: 3000000000 becomes
  // 2147483647 instead of turning negative.
  m_newCount = static_cast<int>(std::clamp<long long>(v, -2147483647LL - 1, 2147483647LL));
  return true;
}
