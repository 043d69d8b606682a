/*
 * Runs the mixing page: a large table of the listed files, their repeat limits and channel
 * damages, a small result table, and the commands that compute, log and export a mix. A command
 * first takes what it needs from the cells into m_model, lets the model compute, and then has
 * RefreshTables draw the model again. Cells are addressed by offsets from the number of listed
 * files, so the table must be redrawn after that number changes and before it is read again.
 * m_ready holds back table access until Create has built the grids, and m_filling keeps the page's
 * own writes from being taken for user input.
 */
#include "gui/mixing/AbmischTab.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <ctime>

#include "core/tables/Grid.h"
#include "gui/framework/QtText.h"
#include "core/mixing/CollectiveProject.h"
#include "core/mixing/MixingFiles.h"
#include "core/mixing/MixingOverview.h"
#include "gui/mixing/FileCompareTabDlg.h"
#include "gui/mixing/MixingCollective.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Format.h"
#include "platform/UserReport.h"

using kvgui::text::T;
using namespace kv::mixing;

namespace {

// Fills the empty row n + 2 between the channel check boxes and the damage rows.
constexpr GridColour kSeparator = GridRGB(99, 99, 99);
// Marks the ratio cells of the channels with the smallest and the largest ratio.
constexpr GridColour kMarked = GridRGB(180, 0, 0);

unsigned asCount(long v) { return static_cast<unsigned>(v); }

}  // namespace

// The channel count is one less than the entries of m_channels, the same count RunMixingCommand
// checks against its limit: 13 entries give 12 channel columns. The grids are not built here but
// in Create, when the model has its file list.
CAbmischTab::CAbmischTab(CKolvarDoc& doc, CFileCompareTabDlg* comparison, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_comparison(comparison),
      m_model(doc.m_files, static_cast<int>(doc.m_channels.size()) - 1) {
  setObjectName("383");
  const kvmixing::PageTopRow row = kvmixing::MakePageTopRow(m_model.ChannelCount(), m_model.minMaxOption, QSize(330, 250));
  QHBoxLayout* top = row.layout;
  m_channels = row.channels;
  m_channels->setReadOnly(true);
  m_divisor = row.divisor;
  m_lower = row.lower;
  m_upper = row.upper;
  m_minMax = row.minMax;

  m_mainPlace = row.mainPlace;
  m_resultPlace = row.resultPlace;

  // Inside the constructor this lambda hides the member button(int). Auto-default is off because
  // Qt would otherwise let Enter press such a button in a dialog.
  auto button = [this](int id, const char* text, bool enabled = true) {
    QPushButton* b = kvgui::MakeDialogButton(this, id, T(text));
    b->setAutoDefault(false);
    b->setEnabled(enabled);
    return b;
  };
  auto* targets = new QGroupBox(T("Zielschädigungswerte"));
  auto* tl = new QVBoxLayout(targets);
  tl->addWidget(button(1180, "Lade Ziel-Schädigungswerte"));
  tl->addWidget(button(1185, "Speichern  Ziel-Schädigungswerte"));
  m_targetLabel = new QLabel(T("Dateiname"));
  kvgui::SetControlId(m_targetLabel, 223);
  tl->addWidget(m_targetLabel);
  auto* selection = new QGroupBox(T("Kanalauswahl"));
  auto* sl = new QVBoxLayout(selection);
  sl->addWidget(button(1187, "Laden der ausgewählten Kanäle "));
  sl->addWidget(button(1188, "Speichern der ausgewählten Kanäle "));
  auto* output = new QGroupBox(T("Ausgabe"));
  auto* ol = new QVBoxLayout(output);
  ol->addWidget(button(1219, "Kollektivberechnung"));
  ol->addWidget(button(1190, "Zusammenfassung in Excel"));
  auto* analysis = new QGroupBox(T("Analyse"));
  auto* al = new QVBoxLayout(analysis);
  m_damageButton = button(1179, "Berechne Schädigung");
  m_hideButton = button(1191, "Nicht verwendete Dateien ausblenden");
  m_dropButton = button(1192, "Datei mit niedrigster Schädigung \nnicht vewenden");
  // Starts disabled; loading a target file or editing a target cell enables it. Hiding unused
  // files and dropping a file run the same computation without this button.
  m_mixButton = button(1181, "Berechne Abmischung", false);
  for (QPushButton* b : {m_damageButton, m_hideButton, m_dropButton, m_mixButton}) al->addWidget(b);
  auto* logBox = new QGroupBox(T("Logfile-Option"));
  auto* ll = new QGridLayout(logBox);
  ll->addWidget(new QLabel(T("Version:")), 0, 0);
  m_version = new QLineEdit;
  kvgui::SetControlId(m_version, 1189);
  m_version->setMaximumWidth(60);
  ll->addWidget(m_version, 0, 1);
  ll->addWidget(new QLabel("/"), 0, 2);
  m_versions = new QLabel("0");
  kvgui::SetControlId(m_versions, 224);
  ll->addWidget(m_versions, 0, 3);
  m_loadLog = button(1193, "Lade Log-File");
  ll->addWidget(m_loadLog, 1, 0, 1, 4);
  auto* overview = new QGroupBox(T("Ergebnisübersicht"));
  auto* ovl = new QVBoxLayout(overview);
  ovl->addWidget(m_resultPlace);

  // The overview beside two columns of command groups, all kept at the bottom edge.
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(overview, 1);
  auto* groups = new QGridLayout;
  groups->addWidget(targets, 0, 0);
  groups->addWidget(selection, 1, 0);
  groups->addWidget(output, 2, 0);
  groups->addWidget(analysis, 0, 1, 2, 1);
  groups->addWidget(logBox, 2, 1);
  bottom->addLayout(groups);
  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addWidget(m_mainPlace, 1);
  box->addLayout(bottom);

  connect(m_damageButton, &QPushButton::clicked, this, &CAbmischTab::OnComputeDamage);
  connect(m_mixButton, &QPushButton::clicked, this, &CAbmischTab::OnComputeMixing);
  connect(m_hideButton, &QPushButton::clicked, this, &CAbmischTab::OnHideUnusedFiles);
  connect(m_dropButton, &QPushButton::clicked, this, &CAbmischTab::OnDropLowestDamageFile);
  connect(m_loadLog, &QPushButton::clicked, this, &CAbmischTab::OnLoadLogFile);
  const std::pair<int, void (CAbmischTab::*)()> files[] = {
      {1180, &CAbmischTab::ReadTargetDamageFile}, {1185, &CAbmischTab::WriteTargetDamageFile},
      {1187, &CAbmischTab::LoadChannelSelection}, {1188, &CAbmischTab::SaveChannelSelection},
      {1219, &CAbmischTab::OnCollectiveCalculation}, {1190, &CAbmischTab::WriteOverviewWorkbook}};
  // Here this->button is the member that finds a button by its id, not the lambda above. The
  // handler is copied into each connection, so it outlives the local array.
  for (const auto& [id, f] : files)
    connect(this->button(id), &QPushButton::clicked, this, [this, f = f] { (this->*f)(); });
  // Qt sends clicked for a user's click but not for setChecked, so SyncOptionBox can set the box
  // without writing back to the model.
  connect(m_minMax, &QCheckBox::clicked, this, [this](bool on) { m_model.minMaxOption = on; });
  // Qt sends textChanged for setText as well, so code that sets the divisor also runs
  // onDivisorChanged unless m_filling is set.
  connect(m_divisor, &QLineEdit::textChanged, this, [this] { onDivisorChanged(); });
  connect(&m_table, &kvgui::CGridDlg::gridNotify, this, &CAbmischTab::onGridNotify);
  // The fit may switch the option off; the box follows within a second.
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &CAbmischTab::SyncOptionBox);
  timer->start(1000);
}

void CAbmischTab::SyncOptionBox() { m_minMax->setChecked(m_model.minMaxOption); }

// Needs the model's file list and channel names, which CreatePages sets beforehand. The layout is
// activated first so that the two place widgets have their geometry when the grids are put on
// them. m_ready must be set before RefreshTables, which otherwise returns at once. With 3 files
// and 4 channels the table has 9 rows and 11 columns.
void CAbmischTab::Create() {
  if (layout()) layout()->activate();
  m_table.CreateOnControl(m_mainPlace, this);
  m_table.InitGrid(static_cast<int>(m_model.ListedCount()) + 6, m_model.ChannelCount() + 7, 1, 2);
  m_results.CreateOnControl(m_resultPlace, this);
  m_results.InitGrid(11, 2, 1, 1);
  m_ready = true;
  RefreshTables();
  CountLogVersions();
}

// The check row follows the file rows: with 3 files it is row 4, and channel 0 is in column 5. The
// row comes from the model's present count, so the table must have been drawn for that same count.
void CAbmischTab::ReadChannelChecks() {
  if (!m_ready) return;
  const int row = static_cast<int>(m_model.ListedCount()) + 1;
  for (int k = 0; k < m_model.ChannelCount(); ++k) m_model.SetUseFlag(k, m_table.Grid->GetCheck(row, k + 5));
}

void CAbmischTab::WriteChannelChecks() {
  if (!m_ready) return;
  const int row = static_cast<int>(m_model.ListedCount()) + 1;
  for (int k = 0; k < m_model.ChannelCount(); ++k) m_table.Grid->SetCheck(row, k + 5, m_model.UseFlag(k));
}

// Redraws everything from the model and overwrites typed values that were not read before. With n
// files and c channels, rows 1 to n are files, n + 1 the check boxes, n + 2 the separator, n + 3
// the targets, n + 4 the computed damages and n + 5 their ratio. Columns 0 to 4 hold number, name,
// minimum, maximum and actual repeats; the channels start at 5, followed by the sum and the share.
void CAbmischTab::RefreshTables() {
  if (!m_ready) return;
  // Setting cells must not reach onGridNotify as edits: it would read a half-filled table back
  // into the model.
  m_filling = true;
  const int n = static_cast<int>(m_model.ListedCount()), c = m_model.ChannelCount();
  // A different file count moves all rows below the files. The table shrinks to its header before
  // it grows again, so that check cells, colours and edit rights do not stay behind at their old
  // row numbers.
  if (m_table.GetRowCount() != n + 6) {
    m_table.SetRows(1, 1);
    m_table.SetRows(n + 6, 1);
  }
  auto& t = m_table;
  const auto& sums = m_model.sums;
  t.SetItemText(0, 2, T("Min. Whg.:").toStdString());
  t.SetItemText(0, 3, T("Max. Whg.:").toStdString());
  t.SetItemText(0, 4, T("Ist Whg.:").toStdString());
  t.SetItemText(0, c + 5, T("Summenschäd.").toStdString());
  t.SetItemText(0, c + 6, T("Rel. Schäd.").toStdString());
  t.SetItemText(n + 1, 4, T("Kanal Verwend.").toStdString());
  t.SetItemText(n + 3, 4, T("Soll Schaed.:").toStdString());
  t.SetItemText(n + 4, 4, T("Ist Schaed.:").toStdString());
  t.SetItemText(n + 5, 4, T("Verhältnis").toStdString());
  // sums holds one entry per listed file, then the target sum at n and the mixed sum at n + 1.
  const double targetSum = sums[static_cast<std::size_t>(n)], mixedSum = sums[static_cast<std::size_t>(n) + 1];
  for (int i = 0; i < n; ++i) {
    const std::size_t ui = static_cast<std::size_t>(i);
    // i is the position in the list, p the file's index in the project. Records goes by p, whereas
    // limits, actual repeats, damages and sums go by i. With a file list of 0 and 2, the second
    // row shows number 3 and the name of record 2.
    const unsigned p = m_model.FileList()[ui];
    t.SetItemText(1 + i, 0, kv::format("%i", p + 1));
    t.SetItemText(1 + i, 1, m_model.Records()[p].FileName);
    t.SetItemText(1 + i, 2, kv::format("%u", m_model.MinRepeats(ui)));
    t.SetItemText(1 + i, 3, kv::format("%u", m_model.MaxRepeats(ui)));
    t.SetItemText(1 + i, 4, kv::format("%u", m_model.actual[ui]));
    for (int k = 0; k < c; ++k) t.SetItemText(1 + i, k + 5, kv::format("%.4e", m_model.Damage(ui, k)));
    const bool any = sums[ui] > 0.0;
    t.SetItemText(1 + i, c + 5, any ? kv::format("%.4e", sums[ui]) : "");
    // The file's share of the mixed sum: 0.2 of 0.8 gives 25.0%. It stays blank for a file without
    // damage and when the mixed sum is 0, which would be a division by zero.
    t.SetItemText(1 + i, c + 6, any && mixedSum != 0.0 ? kv::format("%.1f%%", sums[ui] / mixedSum * 100.0) : "");
  }
  t.SetItemText(n + 3, c + 5, kv::format("%.4e", targetSum));
  t.SetItemText(n + 4, c + 5, kv::format("%.4e", mixedSum));
  // Mixed over target: 0.9 against 1.2 shows 0.750. A target sum of 0 has no ratio and shows NV.
  t.SetItemText(n + 5, c + 5, targetSum == 0.0 ? "NV" : kv::format("%.3f", mixedSum / targetSum));
  const auto& names = m_model.ChannelNames();
  for (int k = 0; k < c; ++k) {
    t.SetItemText(0, k + 5, static_cast<std::size_t>(k) < names.size() ? names[static_cast<std::size_t>(k)]
                                                                      : kv::format("%i", k + 1));
    t.Grid->SetCellType(n + 1, k + 5, kCellCheck);
    // The box alone takes the click: no text editor opens over it with its "FALSE".
    t.SetRangeEditable(n + 1, k + 5, n + 1, k + 5, false);
    t.Grid->SetCheck(n + 1, k + 5, m_model.UseFlag(k));
    t.SetItemText(n + 3, k + 5, m_model.TargetText(k));
    t.SetItemText(n + 4, k + 5, kv::format("%.6e", m_model.mixed[static_cast<std::size_t>(k)]));
    t.SetItemText(n + 5, k + 5, m_model.RatioText(k));
    // Clears the mark of an earlier result; the extremes are marked anew after the loop.
    t.Grid->SetItemBkColour(n + 5, k + 5, kGridDefaultColour);
  }
  // An extreme left at -1 marks no cell.
  int smallest = -1, largest = -1;
  m_model.RatioExtremes(smallest, largest);
  for (int k : {smallest, largest})
    if (k >= 0) {
      t.Grid->SetItemState(n + 5, k + 5, t.Grid->GetItemState(0, 0) | 8u);
      t.Grid->SetItemBkColour(n + 5, k + 5, kMarked);
    }
  for (int col = 0; col < c + 7; ++col) t.Grid->SetItemBkColour(n + 2, col, kSeparator);
  t.Grid->AutoSize();
  // Locking whole columns comes first, and the input ranges are opened after it; in the other
  // order the lock would close them again. Repeat limits and actual repeats of the file rows and
  // the targets can then be typed.
  for (int col = 0; col < c + 7; ++col) t.SetColumnEditable(col, false);
  if (n > 0) t.SetRangeEditable(1, 2, n, 4, true);
  if (c > 0) {
    t.SetRangeEditable(n + 1, 5, n + 1, c + 4, true);
    t.SetRangeEditable(n + 3, 5, n + 3, c + 4, true);
  }
  t.UpdateCellControls();
  t.Grid->update();

  // A loaded version shows its own coverage and time sum until the next computation.
  if (m_model.restoredTimeSum < 0.0 && m_comparison)
    m_model.coverage = m_comparison->comparison().GetCoverage(m_model.UsedFileFlags());
  // The coverage must be set before the texts are made. The first nine texts belong to the labels
  // in the same order, and the tenth goes to the separate row 10, so a new label has to keep both
  // lists in step.
  const auto texts = m_model.ResultTexts();
  const char* labels[] = {"Errechn. Zeit in h:", "verw. Dateien", "Min", "Max", "Mean", "Std. Abw.:",
                          "Abdeckung EW %", "Bestimmt. Mass:", "verw. Kanäle"};
  m_results.SetItemText(0, 0, T("Ergebnis").toStdString());
  m_results.SetItemText(0, 1, T("Wert").toStdString());
  for (int r = 0; r < 9; ++r) {
    m_results.SetItemText(r + 1, 0, T(labels[r]).toStdString());
    m_results.SetItemText(r + 1, 1, texts[static_cast<std::size_t>(r)]);
  }
  m_results.SetItemText(10, 0, T("Zeitsumme (Einzeldateien)").toStdString());
  m_results.SetItemText(10, 1, texts[9]);
  m_results.Grid->AutoSize();
  m_results.Grid->SetColumnWidth(0, 200);
  m_results.Grid->update();
  m_filling = false;
}

// Takes the repeat limits and the targets from the cells. The actual repeats in column 4 are not
// included; handlers that need them read them separately.
void CAbmischTab::readTable() {
  const int n = static_cast<int>(m_model.ListedCount());
  for (int i = 0; i < n; ++i) {
    m_model.SetMinRepeats(static_cast<std::size_t>(i), asCount(m_table.GetItemLong(1 + i, 2)));
    m_model.SetMaxRepeats(static_cast<std::size_t>(i), asCount(m_table.GetItemLong(1 + i, 3)));
  }
  for (int k = 0; k < m_model.ChannelCount(); ++k)
    m_model.targets[static_cast<std::size_t>(k)] = m_table.GetItemDouble(n + 3, k + 5);
}

// The time limits reach the model only here, when a mix is computed, not while they are typed.
void CAbmischTab::readTimes() {
  m_model.lowerHours = static_cast<int>(kvmixing::LeadingInt(m_lower->text()));
  m_model.upperHours = static_cast<int>(kvmixing::LeadingInt(m_upper->text()));
}

// Computes the damages for the repeats typed in column 4, without searching for a better mix.
// Channel flags are read first because the check for files and channels depends on them.
void CAbmischTab::OnComputeDamage() {
  ReadChannelChecks();
  if (!kvmixing::HasFilesAndChannels(m_model)) return;
  readTable();
  for (std::size_t i = 0; i < m_model.ListedCount(); ++i)
    m_model.actual[i] = asCount(m_table.GetItemLong(static_cast<int>(i) + 1, 4));
  m_model.ComputeDamage();
  // A negative value means that no loaded log version is shown, so RefreshTables works out the
  // coverage again.
  m_model.restoredTimeSum = -1.0;
  RefreshTables();
}

void CAbmischTab::showError(const std::string& text) {
  kv::userReport().show(text, T("Fehler! ").toStdString(), kv::MsgIcon::Error);
}

// Reads all input, lets the model search for repeats and reports the outcome. The table must match
// the model's file list on entry, since limits and targets are read by row.
void CAbmischTab::OnComputeMixing() {
  ReadChannelChecks();
  if (!kvmixing::HasFilesAndChannels(m_model)) return;
  readTimes();
  readTable();
  m_model.minMaxOption = m_minMax->isChecked();
  const long g = kvmixing::LeadingInt(m_divisor->text());
  if (!m_model.ApplyDivisor(static_cast<int>(g))) m_divisor->setText("1");
  int zero = 0;
  // Passed to the model, which calls it when it needs a decision about the limits. No is the
  // preset answer, so calculating without limits takes a deliberate Yes.
  auto ask = [] {
    return kv::userReport().show(
               T("Schädigungsgrenzen 0.1 - 10 zu eng!\nNeue Berechnung ohne Grenzen durchführen?").toStdString(),
               T("INFORMATION").toStdString(), kv::MsgIcon::Question, kv::MsgButtons::YesNo,
               kv::MsgAnswer::No) == kv::MsgAnswer::Yes;
  };
  // Lets the model ask for the coverage of a set of files; without a comparison page it is 0.
  auto coverage = [this](const std::vector<int>& set) {
    return m_comparison ? m_comparison->comparison().GetCoverage(set) : 0.0;
  };
  // A file the comparison could not count has no damages: it is left out of the fit.
  if (m_comparison) m_model.SetFilesWithDamage(m_comparison->comparison().counted);
  const MixingOutcome outcome = m_model.ComputeMixing(ask, coverage, &zero);
  // The model's values go back into the fields, so the page shows the limits and the option as
  // they stand after the computation.
  m_lower->setText(QString::number(m_model.lowerHours));
  m_upper->setText(QString::number(m_model.upperHours));
  SyncOptionBox();
  if (outcome != MixingOutcome::TooManyZeroTargets && !m_model.LeftOut().empty())
    kv::userReport().show(T("Ohne Schädigungswerte, nicht in der Abmischung:").toStdString() + "\n" +
                              m_model.LeftOutNames(),
                          T("INFORMATION").toStdString(), kv::MsgIcon::Information);
  switch (outcome) {
    // Returns before the log is written, so this attempt leaves no record, unlike the other
    // outcomes. The count in the message was filled in by ComputeMixing.
    case MixingOutcome::TooManyZeroTargets:
      showError(kv::format(T("%i Kanäle haben Zielschädigung 0\nBerechnung wird abgebrochen!").toStdString().c_str(), zero));
      return;
    // Only a solution redraws the tables; in the other cases the cells stay as they were.
    case MixingOutcome::Solved:
      m_model.restoredTimeSum = -1.0;
      RefreshTables();
      break;
    case MixingOutcome::BandDeclined:
      // The person answered the question; the previous results stay.
      break;
    default:
      showError(T("Keine Lösung gefunden!\nÜberprüfen sie die Einstellungen!").toStdString());
      break;
  }
  // A computation that found no solution is logged as well, so the log shows every attempt
  // with its settings; the record carries the results the page still shows.
  std::string error;
  if (!WriteLogRecord(m_doc.m_projectPath, logHeader(), RecordOf(m_model, std::time(nullptr)), error))
    showError(error);
  CountLogVersions();
}

// Typed repeats go into the model before files are hidden. The redraw must come before the
// computation: going from 3 files to 2 moves the target row from 6 to 5, and row 5 of the old
// table is the separator.
void CAbmischTab::OnHideUnusedFiles() {
  readTable();
  for (std::size_t i = 0; i < m_model.ListedCount(); ++i)
    m_model.actual[i] = asCount(m_table.GetItemLong(static_cast<int>(i) + 1, 4));
  m_model.HideUnusedFiles();
  RefreshTables();
  OnComputeMixing();
}

// When the model drops no file, nothing is redrawn or computed. Otherwise the redraw precedes the
// computation for the same reason as in OnHideUnusedFiles.
void CAbmischTab::OnDropLowestDamageFile() {
  readTable();
  if (!m_model.DropLowestDamageFile()) return;
  RefreshTables();
  OnComputeMixing();
}

// Names every file of the project, not only the listed ones, because a record is read back against
// the project's file count. The channel names are cut or filled with empty names to match the
// channel count.
kv::mixing::MixLogHeader CAbmischTab::logHeader() const {
  MixLogHeader h;
  h.projectPath = m_doc.m_projectPath;
  for (const CInputfileinfo& r : m_model.Records()) h.fileNames.push_back(r.FileName);
  h.channelNames = m_model.ChannelNames();
  h.channelNames.resize(static_cast<std::size_t>(m_model.ChannelCount()));
  return h;
}

int CAbmischTab::CountLogVersions() {
  // The namespace is needed: the member function of the same name would hide the one that counts
  // in the file.
  const int n = kv::mixing::CountLogVersions(LogPath());
  m_versions->setText(QString::number(n));
  return n;
}

// Restores a logged version into the model and the page. Unsaved limits and targets in the table
// are replaced.
void CAbmischTab::OnLoadLogFile() {
  std::string error;
  if (!PrepareLogFile(m_doc.m_projectPath, logHeader(), error)) {
    showError(error);
    return;
  }
  long k = kvmixing::LeadingInt(m_version->text());
  const int count = CountLogVersions();
  if (count == 0) {
    showError(T("Die Logdatei enthält keine Version").toStdString());
    return;
  }
  // A number outside the log selects the last version: with 5 versions, both 0 and 9 load version
  // 5, and the field shows it.
  if (k > count || k < 1) {
    k = count;
    m_version->setText(QString::number(k));
  }
  // Read into a local record, so a failed read leaves the model as it was.
  MixLogRecord r;
  if (!ReadLogRecord(LogPath(), static_cast<int>(k), m_model.ProjectFileCount(), m_model.ChannelCount(), r,
                     error)) {
    showError(error);
    return;
  }
  RestoreRecord(m_model, r);
  // The table still shows the values from before the load. Without the flag, setting the divisor
  // would run onDivisorChanged, whose readTable would overwrite the restored limits and targets
  // with them.
  m_filling = true;
  m_divisor->setText(QString::number(m_model.divisor));
  m_filling = false;
  m_lower->setText(QString::number(m_model.lowerHours));
  m_upper->setText(QString::number(m_model.upperHours));
  SyncOptionBox();
  RefreshTables();
  CountLogVersions();
}

// Applies a new divisor to the repeat limits at once. m_filling keeps it out while a log version
// is being restored.
void CAbmischTab::onDivisorChanged() {
  if (!m_ready || m_filling) return;
  const long g = kvmixing::LeadingInt(m_divisor->text());
  if (g < 1 || g > 10000) {
    // Accepts 1 to 10000. Setting the text calls this method again with 1, and that inner call
    // does the work, so the outer one just returns.
    m_divisor->setText("1");
    return;
  }
  // Limits and targets typed so far go into the model first, so that the divisor is applied to
  // them and not to older values.
  readTable();
  m_model.ApplyDivisor(static_cast<int>(g));
  // Only the two limit columns are rewritten; the flag keeps these writes from coming back through
  // onGridNotify.
  m_filling = true;
  for (std::size_t i = 0; i < m_model.ListedCount(); ++i) {
    m_table.SetItemText(static_cast<int>(i) + 1, 2, kv::format("%u", m_model.MinRepeats(i)));
    m_table.SetItemText(static_cast<int>(i) + 1, 3, kv::format("%u", m_model.MaxRepeats(i)));
  }
  m_table.UpdateCellControls();
  m_filling = false;
}

// Keeps the model in step with edited limits and check boxes. A changed target also enables the
// mix button. Edited actual repeats are not taken over here but by the commands that use them.
void CAbmischTab::onGridNotify(int, int code, CCellID cell, QWidget*) {
  if (m_filling || code != kGridCellModified) return;
  const int n = static_cast<int>(m_model.ListedCount()), c = m_model.ChannelCount();
  if (cell.row == n + 3 && cell.col >= 5 && cell.col <= c + 5) m_mixButton->setEnabled(true);
  if (cell.col == 2 || cell.col == 3) readTable();
  if (cell.row == n + 1) ReadChannelChecks();
}

// The grids lie over their place widgets and are moved along by hand. Before Create there are no
// grids to move, although Qt may already send resize events.
void CAbmischTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!m_ready) return;
  m_table.MoveToControl(m_mainPlace);
  m_results.MoveToControl(m_resultPlace);
}

// Accepting the event stops Qt from passing it on to the parent, where Escape would close the
// dialog and Enter could press a default button. CAbmischDialog uses it for its own keys too.
bool SwallowEnterEscape(QKeyEvent* event) {
  const int key = event->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
  event->accept();
  return true;
}

void CAbmischTab::keyPressEvent(QKeyEvent* event) {
  if (!SwallowEnterEscape(event)) QWidget::keyPressEvent(event);
}

// Searches the child widgets by object name, which is the id as text; null when there is no such
// button.
QPushButton* CAbmischTab::button(int id) const { return findChild<QPushButton*>(QString::number(id)); }

void CAbmischTab::ReadTargetDamageFile() {
  readTable();
  const int c = m_model.ChannelCount();
  std::vector<int> flags(static_cast<std::size_t>(c));
  for (int k = 0; k < c; ++k) flags[static_cast<std::size_t>(k)] = m_model.UseFlag(k) ? 1 : 0;
  // The targets are handed over directly, the use flags as a copy that goes back to the model only
  // after a successful load.
  const kvmixing::TargetLoad r = kvmixing::LoadTargetFile(this, chooseFile, c, m_targetFile, m_model.targets, flags);
  if (r == kvmixing::TargetLoad::Loaded) {
    for (int k = 0; k < c; ++k) m_model.SetUseFlag(k, flags[static_cast<std::size_t>(k)] != 0);
    kvmixing::ShowFileName(m_targetLabel, QString::fromStdString(m_targetFile));
    m_model.targetsLoaded = true;
    m_mixButton->setEnabled(true);
  }
  // A refused file still leads to a new computation and redraw; the remaining outcomes leave the
  // page alone.
  if (r != kvmixing::TargetLoad::Loaded && r != kvmixing::TargetLoad::Refused) return;
  m_model.ComputeMixedDamage();
  RefreshTables();
}

void CAbmischTab::WriteTargetDamageFile() {
  // Targets typed since the last computation are saved as well.
  readTable();
  kvmixing::SaveTargetFile(this, chooseFile, m_doc.m_projectPath, m_targetFile, m_model.targets);
}

void CAbmischTab::SaveChannelSelection() {
  ReadChannelChecks();
  std::vector<int> flags(static_cast<std::size_t>(m_model.ChannelCount()));
  for (int k = 0; k < m_model.ChannelCount(); ++k) flags[static_cast<std::size_t>(k)] = m_model.UseFlag(k) ? 1 : 0;
  const std::string text = ChannelListText(flags);
  const QString path = kvmixing::ChooseFile(this, chooseFile, true, "Kanalauswahl-Datei (*.txt);;Alle Dateien (*)", {},
                                            QString::fromStdString(DefaultSelectionFileName(m_doc.m_projectPath)));
  if (path.isEmpty()) return;
  if (!WriteTextFile(path.toStdString(), text)) {
    kvmixing::ShowPageError(path.toStdString() + kv::LoadString(35402));
    return;
  }
  // Remembered only once the file is written. LoadChannelSelection applies this list when its file
  // choice is cancelled.
  kv::Profile::user().writeString("Last_used", "used_mixing", text);
}

void CAbmischTab::LoadChannelSelection() {
  std::string text = kv::Profile::user().getString("Last_used", "used_mixing", "1");
  const QString path =
      kvmixing::ChooseFile(this, chooseFile, false, "Kanalauswahl-Datei (*.txt);;Alle Dateien (*)", {}, {});
  // A file that cannot be read is passed over; cancel applies the list saved last.
  if (!path.isEmpty() && !ReadFirstLine(path.toStdString(), text)) return;
  // Starts from cleared flags rather than the present selection, so the list replaces the
  // selection instead of adding to it.
  std::vector<int> flags(static_cast<std::size_t>(m_model.ChannelCount()));
  ApplyChannelList(text, flags);
  for (int k = 0; k < m_model.ChannelCount(); ++k) m_model.SetUseFlag(k, flags[static_cast<std::size_t>(k)] != 0);
  WriteChannelChecks();
  RefreshTables();
}

// Builds the collective from the repeats shown in column 4, including typed ones that were not
// computed. At least one file needs a repeat: 0, 0, 2 goes on, while all zeros end here without a
// message.
void CAbmischTab::OnCollectiveCalculation() {
  for (std::size_t i = 0; i < m_model.ListedCount(); ++i)
    m_model.actual[i] = LeadingCount(m_table.GetItemText(static_cast<int>(i) + 1, 4));
  bool any = false;
  for (unsigned a : m_model.actual) any = any || a >= 1;
  if (!any) return;
  // When openCollective is set, it receives the path and the repeats afterwards, and
  // MakeCollective gets false for the matching flag; otherwise MakeCollective gets true.
  const CFilename path = kvmixing::MakeCollective(m_model.Records(), m_model.FileList(), m_model.actual, true,
                                                  m_doc.m_projectPath, true, !openCollective, this);
  if (!path.empty() && openCollective) openCollective(path, m_model.actual);
}

void CAbmischTab::WriteOverviewWorkbook() {
  // With no result there is nothing to show.
  if (m_model.results.empty()) return;
  // The namespace selects the function that writes the workbook; the bare name would find this
  // member.
  kv::mixing::WriteOverviewWorkbook(m_model.results, m_doc.m_projectPath);
}
