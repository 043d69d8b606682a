/*
 * Runs a mixing page on which the damage of each listed file and channel stands in an editable
 * grid, whether typed in, loaded from a damage values file or, when the page is built for results
 * files, read from .krs files. Most handlers first read the grid back into m_channels and m_model,
 * let the model compute, and then call RefreshTables, which writes the grid anew from that state.
 * Damage rows and the with-damage flags are indexed by a file's position among the document's
 * records, while grid rows follow the model's file list. Create has to run before the grids are
 * used, and m_ready guards the calls that can come earlier. On the results page the order is
 * target file, groups, target damage, then single files, because choosing groups empties every
 * damage row.
 */
#include "gui/mixing/AbmischTabUser.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "core/general/Abort.h"
#include "core/krs/Hdf5Access.h"
#include "core/mixing/CollectiveProject.h"
#include "core/mixing/MixingFiles.h"
#include "core/mixing/MixingOverview.h"
#include "core/tables/Grid.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/QtText.h"
#include "gui/mixing/AbmischTab.h"
#include "gui/mixing/KolvarGroupDlg.h"
#include "gui/mixing/MixingCollective.h"
#include "gui/mixing/MixingPageFiles.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

using kvgui::text::T;
using namespace kv::mixing;

namespace {

constexpr GridColour kUserPageSeparator = GridRGB(99, 99, 99);
constexpr const char* kLastUsed = "Last_used";

std::string loaded(int id) { return kv::LoadString(id); }

}  // namespace

// The initialiser of m_model reads m_channels.channels, and members are initialised in the order
// of their declaration, so m_channels has to stay declared before m_model. The stored count is
// clamped to 0..2000: a stored 5000 starts the page with 2000 channels, a stored -3 with none.
CAbmischTab_User::CAbmischTab_User(CKolvarDoc& doc, bool resultsFile, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_resultsFile(resultsFile),
      m_channels(doc.m_files.size(),
                 static_cast<int>(std::clamp<std::int64_t>(kv::Profile::user().getInt(kLastUsed, "user_channels", 1), 0, 2000))),
      m_model(doc.m_files, m_channels.channels) {
  setObjectName(resultsFile ? "4241" : "4058");
  // Damage and use flags are handed over by address: ReadDamageTable and ReadChannelChecks write
  // into m_channels and the model computes with the same rows, without a further call.
  m_model.SetDamageMatrix(&m_channels.damage);
  m_model.SetChannelUseFlags(&m_channels.useFlags);
  m_model.zeroTargetsOfAllChannels = true;
  // The reader gets the address of m_groupCount, and afterGroupsChosen takes the new channel count
  // from it. On the page without results files no reader is made, which is why the .krs methods
  // test m_reader first.
  m_groupCount = m_channels.channels;
  if (resultsFile)
    m_reader = std::make_unique<CAbmischungKrsReader>(&m_model.Records(), &m_model.FileList(), &m_groupCount,
                                                      &m_channels.damage, &m_model.targets, &m_channels.names);

  const kvmixing::PageTopRow row = kvmixing::MakePageTopRow(m_channels.channels, m_model.minMaxOption, QSize(300, 230));
  QHBoxLayout* top = row.layout;
  m_channelEdit = row.channels;
  // With results files the channel count is the number of chosen groups, so it can't be typed;
  // OnChannelCountChanged returns early for the same reason.
  m_channelEdit->setEnabled(!resultsFile);
  m_divisor = row.divisor;
  m_lower = row.lower;
  m_upper = row.upper;
  m_minMax = row.minMax;

  m_mainPlace = row.mainPlace;
  m_resultPlace = row.resultPlace;

  // The id given here is what button(id) searches for later, so it must be unique on the page.
  // Auto-default is switched off so that Enter in a field doesn't press a button.
  auto makeButton = [this](int id, const char* text, bool enabled = true) {
    QPushButton* b = kvgui::MakeDialogButton(this, id, T(text));
    b->setAutoDefault(false);
    b->setEnabled(enabled);
    return b;
  };
  auto group = [](const char* title, int id) {
    auto* g = new QGroupBox(T(title));
    kvgui::SetControlId(g, id);
    return g;
  };
  auto* targets = group("Zielschädigungswerte", 1221);
  auto* tl = new QVBoxLayout(targets);
  tl->addWidget(makeButton(1180, "Lade Ziel-Schädigungswerte"));
  tl->addWidget(makeButton(1185, "Speichern  Ziel-Schädigungswerte"));
  m_targetLabel = new QLabel;
  kvgui::SetControlId(m_targetLabel, 1250);
  tl->addWidget(m_targetLabel);
  auto* damage = group("Schädigungswerte", 1224);
  auto* dl = new QVBoxLayout(damage);
  dl->addWidget(makeButton(1189, "Lade Schädigungswerte"));
  dl->addWidget(makeButton(1191, "Speichern  Schädigungswerte"));
  m_damageLabel = new QLabel;
  kvgui::SetControlId(m_damageLabel, 224);
  dl->addWidget(m_damageLabel);
  auto* selection = group("Kanalauswahl", 1222);
  auto* sl = new QVBoxLayout(selection);
  sl->addWidget(makeButton(1187, "Laden der ausgewählten Kanäle "));
  sl->addWidget(makeButton(1188, "Speichern der ausgewählten Kanäle "));
  auto* output = group("Ausgabe", 1223);
  auto* ol = new QVBoxLayout(output);
  ol->addWidget(makeButton(1219, "Kollektivberechnung"));
  ol->addWidget(makeButton(1190, "Zusammenfassung in Excel"));
  auto* analysis = group("Analyse", 512);
  auto* al = new QVBoxLayout(analysis);
  al->addWidget(makeButton(1179, "Berechne Schädigung"));
  // Starts disabled because a fit needs targets or damage to work on. It is enabled by a loaded
  // target file, a loaded damage values file, an edit in the target row or a loaded .krs target.
  al->addWidget(makeButton(1181, "Berechne Abmischung", false));
  auto* overview = new QGroupBox(T("Ergebnisübersicht:"));
  kvgui::SetControlId(overview, 1220);
  auto* ovl = new QVBoxLayout(overview);
  ovl->addWidget(m_resultPlace);

  auto* groups = new QGridLayout;
  groups->addWidget(targets, 0, 0);
  groups->addWidget(damage, 1, 0);
  groups->addWidget(selection, 0, 1);
  groups->addWidget(output, 1, 1);
  groups->addWidget(analysis, 0, 2);
  if (resultsFile) {
    auto* krs = group("KOLVAR-Schädigungswerte", 1718);
    auto* kl = new QVBoxLayout(krs);
    kl->addWidget(makeButton(1198, "Lade Target"));
    kl->addWidget(makeButton(1199, "Lade Einzeldateien"));
    kl->addWidget(makeButton(1717, "Ändere Gruppen"));
    m_lookedFor = new QLabel;
    m_lookedFor->setWordWrap(true);
    m_lookedFor->setMaximumWidth(260);
    kl->addWidget(m_lookedFor);
    // As many lines as groups and files: a box of a few lines that scrolls, shown when it has any.
    m_coverage = new QPlainTextEdit;
    m_coverage->setReadOnly(true);
    m_coverage->setMaximumWidth(260);
    // Five text lines plus 12 pixels: with a line spacing of 16 the box is 92 pixels high, however
    // many lines it holds.
    m_coverage->setFixedHeight(m_coverage->fontMetrics().lineSpacing() * 5 + 12);
    m_coverage->setVisible(false);
    kl->addWidget(m_coverage);
    groups->addWidget(krs, 1, 2);
  }
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(overview, 1);
  bottom->addLayout(groups);
  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addWidget(m_mainPlace, 1);
  box->addLayout(bottom);

  // Looks the button up by id, so it can run only after the buttons exist. The three .krs ids are
  // connected under the same condition under which their buttons are made; elsewhere the lookup
  // would give null.
  auto on = [this](int id, void (CAbmischTab_User::*f)()) {
    connect(button(id), &QPushButton::clicked, this, [this, f] { (this->*f)(); });
  };
  on(1179, &CAbmischTab_User::OnComputeDamage);
  on(1181, &CAbmischTab_User::OnComputeMixing);
  on(1180, &CAbmischTab_User::ReadTargetDamageFile);
  on(1185, &CAbmischTab_User::WriteTargetDamageFile);
  on(1189, &CAbmischTab_User::ReadDamageValuesFile);
  on(1191, &CAbmischTab_User::WriteDamageValuesFile);
  on(1187, &CAbmischTab_User::LoadChannelSelection);
  on(1188, &CAbmischTab_User::SaveChannelSelection);
  on(1219, &CAbmischTab_User::OnCollectiveCalculation);
  on(1190, &CAbmischTab_User::WriteOverviewWorkbook);
  if (resultsFile) {
    on(1198, &CAbmischTab_User::OnLoadKrsTarget);
    on(1199, &CAbmischTab_User::OnLoadKrsFiles);
    on(1717, &CAbmischTab_User::OnChangeKrsGroups);
  }
  // A count is taken when the person has finished typing it (Enter or leaving the field), so a
  // first digit of "12" does not throw away the channels beyond 1 on the way.
  connect(m_channelEdit, &QLineEdit::editingFinished, this, &CAbmischTab_User::OnChannelCountChanged);
  // QCheckBox::clicked comes from the person, not from setChecked, so the timer below can copy the
  // model's option into the box every second without writing it back into the model.
  connect(m_minMax, &QCheckBox::clicked, this, [this](bool v) { m_model.minMaxOption = v; });
  connect(&m_table, &kvgui::CGridDlg::gridNotify, this, &CAbmischTab_User::onGridNotify);
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, [this] { m_minMax->setChecked(m_model.minMaxOption); });
  timer->start(1000);
}

// The next page starts with this count. Both kinds of page use the same key, so the page destroyed
// last decides it.
CAbmischTab_User::~CAbmischTab_User() {
  kv::Profile::user().writeInt(kLastUsed, "user_channels", m_channels.channels);
}

// Null when the page has no such button, as for 1198, 1199 and 1717 on the page without results
// files.
QPushButton* CAbmischTab_User::button(int id) const {
  return findChild<QPushButton*>(QString::number(id));
}

void CAbmischTab_User::InitChannelNames() { m_channels.InitChannelNames(); }

// Fixes the grid's shape, on which the row and column sums in the other methods rest. Rows:
// header, n files, channel checks (n+1), separator (n+2), targets (n+3), mixed damage (n+4),
// ratios (n+5). Columns: number, name, three repeat columns, c channels from column 5, row sum in
// c+5. With 3 files and 4 channels that is 9 rows by 10 columns, the checks in row 4, the targets
// in row 6 and the sums in column 9.
void CAbmischTab_User::initTable() {
  const int n = static_cast<int>(m_model.ListedCount()), c = m_channels.channels;
  // Emptied first: cells of the old shape (check boxes, separator colours) must not stay behind.
  if (m_table.GetRowCount() > 1) {
    m_table.SetRows(1, 1);
    m_table.SetColumns(2, 2);
  }
  m_table.InitGrid(n + 6, c + 6, 1, 2);
}

// The layout is activated first so that the two place widgets have their sizes when the grids are
// put on them. The file list must be set before initTable, which takes the row count from it, and
// m_ready must be true before RefreshTables, which otherwise returns at once.
void CAbmischTab_User::Create(const std::vector<unsigned>& files) {
  if (layout()) layout()->activate();
  m_model.SetFileList(files);
  m_table.CreateOnControl(m_mainPlace, this);
  initTable();
  m_results.CreateOnControl(m_resultPlace, this);
  m_results.InitGrid(9, 2, 1, 1);
  m_ready = true;
  ResizeChannelData(m_channels.channels);
  RefreshTables();
  m_filesSet = true;
}

// Changes the channel count in the page's data, the model, the group count and the names together;
// changing one alone would leave loops running over arrays of another length. The grid isn't
// reshaped here: the callers do that, or RefreshTables when it sees a different size.
void CAbmischTab_User::ResizeChannelData(int channels) {
  m_channels.Resize(channels, !m_resultsFile);
  m_model.SetChannelCount(m_channels.channels);
  m_groupCount = m_channels.channels;
  m_model.SetChannelNames(m_channels.names);
}

void CAbmischTab_User::OnChannelCountChanged() {
  if (m_resultsFile) return;
  const int c = ParseChannelCount(m_channelEdit->text().toStdString());
  m_channelEdit->setText(QString::number(c));
  // The three reads must come before ResizeChannelData: they find their cells through
  // m_channels.channels, and the grid still has the old number of columns.
  if (c != m_channels.channels) {
    // What was typed into the table so far stays with the channels that remain.
    ReadChannelChecks();
    readTable();
    ReadDamageTable();
    ResizeChannelData(c);
    initTable();
  }
  RefreshTables();
}

void CAbmischTab_User::ReadChannelChecks() {
  if (!m_ready) return;
  const int row = static_cast<int>(m_model.ListedCount()) + 1;
  // The column test stops the loop when the grid has fewer columns than the channel count needs;
  // flags beyond it keep their value.
  for (int k = 0; k < m_channels.channels && k + 5 < m_table.Grid->GetColumnCount(); ++k)
    m_channels.useFlags[static_cast<std::size_t>(k)] = m_table.Grid->GetCheck(row, k + 5) ? 1 : 0;
}

void CAbmischTab_User::ReadDamageTable() {
  // A cell still showing its stored value keeps that value: read back, the shown digits would
  // round away what a file gave.
  const int n = static_cast<int>(m_model.ListedCount());
  for (int i = 0; i < n; ++i) {
    // i is the grid row, p the record. With a file list of {4, 7} the second file stands in grid
    // row 2, shows the number 8 and has its damage in damage[7].
    const unsigned p = m_model.FileList()[static_cast<std::size_t>(i)];
    for (int k = 0; k < m_channels.channels; ++k) {
      double& v = m_channels.damage[p][static_cast<std::size_t>(k)];
      // The format must stay the same as the one RefreshTables writes, or untouched cells would
      // look edited. A stored 0.000123456 shows as 1.2346e-04; as long as the cell holds that text
      // the full value stays. Typing 2e-4 makes the texts differ, so the new number is stored and
      // the file is marked as having damage.
      if (m_table.GetItemText(1 + i, 5 + k) != kv::format("%.4e", v)) {
        v = m_table.GetItemDouble(1 + i, 5 + k);
        setWithDamage(p);  // typed by the person
      }
    }
  }
}

// Takes over the repeat limits and the targets. A target cell that still shows TargetText keeps
// its stored value, so the rounding of the display doesn't creep in. The damage cells and the
// actual counts have their own readers, since not every caller wants them.
void CAbmischTab_User::readTable() {
  const int n = static_cast<int>(m_model.ListedCount());
  for (int i = 0; i < n; ++i) {
    m_model.SetMinRepeats(static_cast<std::size_t>(i), static_cast<unsigned>(m_table.GetItemLong(1 + i, 2)));
    m_model.SetMaxRepeats(static_cast<std::size_t>(i), static_cast<unsigned>(m_table.GetItemLong(1 + i, 3)));
  }
  for (int k = 0; k < m_channels.channels; ++k)
    if (m_table.GetItemText(n + 3, k + 5) != m_model.TargetText(k))
      m_model.targets[static_cast<std::size_t>(k)] = m_table.GetItemDouble(n + 3, k + 5);
}

// Called where the counts in column 4 are an input, for the damage computation and the collective.
// OnComputeMixing doesn't read them.
void CAbmischTab_User::readActual() {
  for (std::size_t i = 0; i < m_model.ListedCount(); ++i)
    m_model.actual[i] = LeadingCount(m_table.GetItemText(static_cast<int>(i) + 1, 4));
}

// Lists the names under which the files are looked for, separated by commas in list order, with
// the results folder as tooltip. OnLoadKrsFiles reuses this text in its message, so it must be up
// to date there.
void CAbmischTab_User::updateLookedFor() {
  if (!m_lookedFor || !m_reader) return;
  std::string names;
  for (unsigned p : m_model.FileList())
    if (p < m_model.Records().size()) names += (names.empty() ? "" : ", ") + KrsNameOf(m_model.Records()[p]);
  const std::string folder = m_reader->ResultsFolder();
  // The caption with the names behind it.
  m_lookedFor->setText(QString::fromStdString(kv::LoadString(64416) + names));
  m_lookedFor->setToolTip(QString::fromStdString(folder));
}

void CAbmischTab_User::showCoverage(const std::vector<KrsGroupCoverage>& loaded) {
  if (!m_coverage || !m_reader) return;
  // What the last target and the last files left out, on the page; what this load left out also
  // in the project's log.
  LogCoverage(m_doc, loaded);
  std::vector<KrsGroupCoverage> all = m_reader->TargetCoverage();
  all.insert(all.end(), m_reader->FileCoverage().begin(), m_reader->FileCoverage().end());
  const std::string text = CoverageText(all, true);
  m_coverage->setPlainText(QString::fromStdString(text));
  m_coverage->setToolTip(QString::fromStdString(CoverageText(all)));
  m_coverage->setVisible(!text.empty());
}

// Overwrites every cell from the stored state, so whatever was typed must have been read before
// the call. m_filling is set meanwhile so that onGridNotify doesn't take these writes for edits
// and read a half-filled grid back; each path after setting it has to reach the reset at the end.
void CAbmischTab_User::RefreshTables() {
  if (!m_ready) return;
  updateLookedFor();
  m_filling = true;
  const int n = static_cast<int>(m_model.ListedCount()), c = m_channels.channels;
  if (m_table.GetRowCount() != n + 6 || m_table.Grid->GetColumnCount() != c + 6) initTable();
  m_model.SetChannelNames(m_channels.names);
  auto& t = m_table;
  // Holds the n file sums first, then the sum for the target row at index n and the one for the
  // mixed damage at n+1. With 3 files, sums[3] goes into row 6 and sums[4] into row 7. A file sum
  // of 0 is shown as an empty cell.
  const auto& sums = m_model.sums;
  t.SetItemText(0, 2, T("Min. Whg.:").toStdString());
  t.SetItemText(0, 3, T("Max. Whg.:").toStdString());
  t.SetItemText(0, 4, T("Ist Whg.:").toStdString());
  t.SetItemText(0, c + 5, T("Summenschäd.").toStdString());
  t.SetItemText(n + 1, 4, T("Kanal Verwend.").toStdString());
  t.SetItemText(n + 3, 4, T("Soll Schaed.:").toStdString());
  t.SetItemText(n + 4, 4, T("Ist Schaed.:").toStdString());
  t.SetItemText(n + 5, 4, T("Verhältnis").toStdString());
  for (int i = 0; i < n; ++i) {
    const std::size_t ui = static_cast<std::size_t>(i);
    const unsigned p = m_model.FileList()[ui];
    const CInputfileinfo& r = m_model.Records()[p];
    t.SetItemText(1 + i, 0, kv::format("%u", p + 1));
    t.SetItemText(1 + i, 1, m_resultsFile ? KrsNameOf(r) : std::string(r.FileName));
    t.SetItemText(1 + i, 2, kv::format("%u", m_model.MinRepeats(ui)));
    t.SetItemText(1 + i, 3, kv::format("%u", m_model.MaxRepeats(ui)));
    t.SetItemText(1 + i, 4, kv::format("%u", m_model.actual[ui]));
    for (int k = 0; k < c; ++k)
      t.SetItemText(1 + i, k + 5, m_filesSet ? kv::format("%.4e", m_channels.damage[p][static_cast<std::size_t>(k)]) : "0");
    t.SetItemText(1 + i, c + 5, sums[ui] > 0.0 ? kv::format("%.4e", sums[ui]) : "");
  }
  t.SetItemText(n + 3, c + 5, kv::format("%.4e", sums[static_cast<std::size_t>(n)]));
  t.SetItemText(n + 4, c + 5, kv::format("%.4e", sums[static_cast<std::size_t>(n) + 1]));
  for (int k = 0; k < c; ++k) {
    const std::size_t uk = static_cast<std::size_t>(k);
    // A channel beyond the end of the name list is headed by its number counted from 1: without a
    // name, channel index 2 in column 7 shows 3.
    t.SetItemText(0, k + 5, uk < m_channels.names.size() ? m_channels.names[uk] : kv::format("%i", k + 1));
    t.Grid->SetCellType(n + 1, k + 5, kCellCheck);
    // The box alone takes the click: no text editor opens over it with its "FALSE".
    t.SetRangeEditable(n + 1, k + 5, n + 1, k + 5, false);
    t.Grid->SetCheck(n + 1, k + 5, m_channels.useFlags[uk] != 0);
    t.SetItemText(n + 3, k + 5, m_model.TargetText(k));
    t.SetItemText(n + 4, k + 5, kv::format("%.6e", m_model.mixed[uk]));
    t.SetItemText(n + 5, k + 5, m_model.RatioText(k));
  }
  for (int col = 0; col < c + 6; ++col) t.Grid->SetItemBkColour(n + 2, col, kUserPageSeparator);
  t.Grid->AutoSize();
  // All columns are locked first and the input ranges opened afterwards; the other order would
  // lock them again. Without files or channels a range would end before it starts, such as rows 1
  // to 0, so it is skipped. The row sums, the mixed damage and the ratios stay locked because they
  // are computed.
  for (int col = 0; col < c + 6; ++col) t.SetColumnEditable(col, false);
  if (n > 0) t.SetRangeEditable(1, 2, n, 4, true);
  if (c > 0) {
    if (n > 0) t.SetRangeEditable(1, 5, n, c + 4, true);
    t.SetRangeEditable(n + 1, 5, n + 1, c + 4, true);
    t.SetRangeEditable(n + 3, 5, n + 3, c + 4, true);
  }
  t.UpdateCellControls();
  t.Grid->ScrollToBottom();
  t.Grid->update();

  // The mixing page's overview in this page's order: time, deviation, measure, ratios, counts.
  const auto texts = m_model.ResultTexts();
  const char* labels[] = {"Errechn. Zeit in h:", "Std. Abw.:", "Bestimmt. Mass:", "Min", "Max", "Mean",
                          "verw. Dateien", "verw. Kanäle"};
  // Indices into ResultTexts, in step with labels: the second line, the standard deviation, takes
  // texts[5], and texts[6] isn't shown on this page. A new line needs an entry in both arrays, a
  // higher loop limit and one more row in the InitGrid call of Create.
  const int order[] = {0, 5, 7, 2, 3, 4, 1, 8};
  m_results.SetItemText(0, 0, T("Ergebnis").toStdString());
  m_results.SetItemText(0, 1, T("Wert").toStdString());
  for (int r = 0; r < 8; ++r) {
    m_results.SetItemText(r + 1, 0, T(labels[r]).toStdString());
    m_results.SetItemText(r + 1, 1, texts[static_cast<std::size_t>(order[r])]);
  }
  m_results.Grid->AutoSize();
  m_results.Grid->update();
  m_filling = false;
}

// The checks are read before the guard, so that it judges the boxes as they stand now. The damage
// cells aren't read here: onGridNotify takes them over as they are edited.
void CAbmischTab_User::OnComputeDamage() {
  ReadChannelChecks();
  if (!kvmixing::HasFilesAndChannels(m_model)) return;
  readTable();
  readActual();
  m_model.ComputeDamage();
  RefreshTables();
}

// Gathers all inputs from the page, runs the fit and reports its outcome. Only a solved fit
// reaches RefreshTables; after any other end the grid goes on showing what it showed before.
void CAbmischTab_User::OnComputeMixing() {
  ReadChannelChecks();
  if (!kvmixing::HasFilesAndChannels(m_model)) return;
  readTable();
  ReadDamageTable();
  // On the results page a fit needs at least one listed file with damage, and the flags tell the
  // model which files have some. The size test counts a record beyond the end of m_withDamage as
  // one without damage, which covers the time before the first load. The other page passes no
  // flags.
  if (m_resultsFile) {
    bool any = false;
    for (unsigned p : m_model.FileList()) any = any || (p < m_withDamage.size() && m_withDamage[p]);
    if (!any) {
      showPlain(loaded(64408));
      return;
    }
    m_model.SetFilesWithDamage(m_withDamage);
  }
  // strtol gives 0 for an empty field or one that starts with no number, and stops at the first
  // character that isn't a digit, so "12 h" gives 12.
  m_model.lowerHours = static_cast<int>(std::strtol(m_lower->text().toStdString().c_str(), nullptr, 10));
  m_model.upperHours = static_cast<int>(std::strtol(m_upper->text().toStdString().c_str(), nullptr, 10));
  m_model.minMaxOption = m_minMax->isChecked();
  // A refused divisor doesn't stop the fit; the field is set to 1 and the computation goes on.
  if (!m_model.ApplyDivisor(static_cast<int>(std::strtol(m_divisor->text().toStdString().c_str(), nullptr, 10))))
    m_divisor->setText("1");
  int zero = 0;
  auto ask = [] {
    return kv::userReport().show(
               T("Schädigungsgrenzen 0.1 - 10 zu eng!\nNeue Berechnung ohne Grenzen durchführen?").toStdString(),
               T("INFORMATION").toStdString(), kv::MsgIcon::Question, kv::MsgButtons::YesNo,
               kv::MsgAnswer::No) == kv::MsgAnswer::Yes;
  };
  // The model asks its question through the callback while it computes. Time limits and option are
  // written back before the outcome is looked at, so the fields show the model's values after a
  // failed fit too.
  const MixingOutcome outcome = m_model.ComputeMixing(ask, {}, &zero);
  m_lower->setText(QString::number(m_model.lowerHours));
  m_upper->setText(QString::number(m_model.upperHours));
  m_minMax->setChecked(m_model.minMaxOption);
  if (outcome == MixingOutcome::TooManyZeroTargets) {
    showError(kv::format(T("%i Kanäle haben Zielschädigung 0\nBerechnung wird abgebrochen!").toStdString().c_str(), zero));
    return;
  }
  // Comes before the test for a solution, so the files left out are named whether or not the fit
  // succeeded. After too many zero targets this point isn't reached.
  if (!m_model.LeftOut().empty())
    showPlain(T("Ohne Schädigungswerte, nicht in der Abmischung:").toStdString() + "\n" + m_model.LeftOutNames());
  if (outcome != MixingOutcome::Solved) {
    showError(T("Keine Lösung gefunden!\nÜberprüfen sie die Einstellungen!").toStdString());
    return;
  }
  RefreshTables();
}

// Grows the flags to one per record, the new ones false; a position beyond the records is ignored.
// Flags are only set here: afterGroupsChosen clears them and OnLoadKrsFiles replaces them.
void CAbmischTab_User::setWithDamage(unsigned p) {
  if (m_withDamage.size() < m_model.Records().size()) m_withDamage.resize(m_model.Records().size(), false);
  if (p < m_withDamage.size()) m_withDamage[p] = true;
}

void CAbmischTab_User::showError(const std::string& text, bool information) {
  kvmixing::ShowPageError(text, information);
}

void CAbmischTab_User::showPlain(const std::string& text) {
  kv::userReport().show(text, "", kv::MsgIcon::None);
}

// The grid is read first because the refresh at the end would otherwise overwrite repeat limits
// and targets just typed. A refused file also leads to a recomputation and a refresh, but doesn't
// enable the fit; other results leave the page as it is.
void CAbmischTab_User::ReadTargetDamageFile() {
  readTable();
  const kvmixing::TargetLoad r =
      kvmixing::LoadTargetFile(this, chooseFile, m_channels.channels, m_targetFile, m_model.targets, m_channels.useFlags);
  if (r == kvmixing::TargetLoad::Loaded) {
    kvmixing::ShowFileName(m_targetLabel, QString::fromStdString(m_targetFile));
    m_model.targetsLoaded = true;
    button(1181)->setEnabled(true);
  }
  if (r != kvmixing::TargetLoad::Loaded && r != kvmixing::TargetLoad::Refused) return;
  m_model.ComputeMixedDamage();
  RefreshTables();
}

void CAbmischTab_User::WriteTargetDamageFile() {
  readTable();
  kvmixing::SaveTargetFile(this, chooseFile, m_doc.m_projectPath, m_targetFile, m_model.targets);
}

std::vector<std::string> CAbmischTab_User::listedNames() const {
  std::vector<std::string> names;
  for (unsigned p : m_model.FileList()) names.push_back(m_model.Records()[p].FileName);
  return names;
}

void CAbmischTab_User::WriteDamageValuesFile() {
  const QString path = kvmixing::ChooseFile(this, chooseFile, true, kvmixing::EfaSaveFilter(), {},
                                            QString::fromStdString(DefaultDamageValuesFileName(m_doc.m_projectPath)));
  if (path.isEmpty()) return;
  m_damageFile = CFilename(path.toStdString());
  readTable();
  ReadDamageTable();
  std::vector<std::vector<double>> values;
  for (unsigned p : m_model.FileList()) values.push_back(m_channels.damage[p]);
  std::vector<std::string> names = m_channels.names;
  // Works on a copy, so that each channel column has a name entry, if need be an empty one,
  // without changing the page's own list. The rows in values and the names from listedNames both
  // follow the file list and must stay in the same order.
  names.resize(static_cast<std::size_t>(m_channels.channels));
  if (!WriteTextFile(m_damageFile, DamageValuesText(names, listedNames(), values, m_model.targets)))
    showError(m_damageFile + loaded(35402));
}

void CAbmischTab_User::ReadDamageValuesFile() {
  const QString path = kvmixing::ChooseFile(this, chooseFile, false, kvmixing::EfaOpenFilter(),
                                            kvmixing::RememberedFolder("DamagePath"), {});
  if (path.isEmpty()) return;
  m_damageFile = CFilename(path.toStdString());
  kvmixing::RememberFolder("DamagePath", m_damageFile);
  // The file is read into a copy of the present names, targets and damage rows, and the copy is
  // taken over only after a successful read. Row i of v belongs to the i-th listed file, hence the
  // way through FileList when it is copied back.
  DamageValues v;
  v.channelNames = m_channels.names;
  v.targets = m_model.targets;
  for (unsigned p : m_model.FileList()) v.values.push_back(m_channels.damage[p]);
  // The qualified name is needed: inside the class the member of the same name hides the function
  // from the namespace.
  if (kv::mixing::ReadDamageValuesFile(m_damageFile, listedNames(), m_channels.channels, v) != EfaRead::Read) return;
  m_channels.names = v.channelNames;
  for (std::size_t i = 0; i < m_model.FileList().size(); ++i) m_channels.damage[m_model.FileList()[i]] = v.values[i];
  m_model.targets = v.targets;
  kvmixing::ShowFileName(m_damageLabel, path);
  for (unsigned p : m_model.FileList()) setWithDamage(p);
  button(1181)->setEnabled(true);
  m_model.ComputeMixedDamage();
  RefreshTables();
}

void CAbmischTab_User::SaveChannelSelection() {
  ReadChannelChecks();
  kv::Profile::user().writeString(kLastUsed, "used_mixing_channels_user", ChannelListText(m_channels.useFlags));
}

void CAbmischTab_User::LoadChannelSelection() {
  // Before any selection was saved the list "1" is applied.
  ApplyChannelList(kv::Profile::user().getString(kLastUsed, "used_mixing_channels_user", "1"), m_channels.useFlags);
  RefreshTables();
}

// Needs at least one file with a count of 1 or more: counts 0, 0, 3 go on, while all zeros end
// here without a message. If openCollective is set, the new project is handed to it with an empty
// list of factors.
void CAbmischTab_User::OnCollectiveCalculation() {
  readActual();
  bool any = false;
  for (unsigned a : m_model.actual) any = any || a >= 1;
  if (!any) return;
  // The user pages keep each file's own factor.
  const CFilename path = kvmixing::MakeCollective(m_model.Records(), m_model.FileList(), m_model.actual, false,
                                                  m_doc.m_projectPath, false, !openCollective, this);
  if (!path.empty() && openCollective) openCollective(path, {}, false);
}

// Makes the chosen groups the page's channels. Clearing the flags along with the damage makes
// OnComputeMixing refuse a fit until files are loaded or values typed. initTable only shapes the
// grid, so the callers must refresh it afterwards.
void CAbmischTab_User::afterGroupsChosen() {
  m_channelEdit->setText(QString::number(m_groupCount));
  m_channelEdit->setEnabled(false);
  ResizeChannelData(m_groupCount);
  // The rows held the damage of the groups chosen before: none of it may reach a fit of the
  // new groups, so they are emptied until "Lade Einzeldateien" fills them again.
  for (auto& row : m_channels.damage) std::fill(row.begin(), row.end(), 0.0);
  std::fill(m_model.targets.begin(), m_model.targets.end(), 0.0);
  std::fill(m_model.mixed.begin(), m_model.mixed.end(), 0.0);
  m_withDamage.assign(m_model.Records().size(), false);
  if (m_reader) m_reader->ClearFileCoverage();
  initTable();
}

// Gives back the result of read, which the callers take as 1 for success and 0 for failure, or 2
// after a cancel. The cancel wins even if read returned 1, so a partly read file isn't taken for a
// complete one.
int CAbmischTab_User::readOnWorker(int button, const std::string& path, const std::function<int()>& read) {
  // The open of a results file reads it whole in a child first, which takes as long as its
  // storage needs: on a worker, behind the progress window with its bar and "Abbrechen", heard
  // inside the file. The window takes the input meanwhile, so nothing the person does touches
  // what the worker writes.
  const std::string caption = QString(this->button(button)->text()).remove('&').toStdString();
  const std::string status = kv::format(loaded(65860).c_str(), path.c_str());
  m_readCancelled = false;
  return kvgui::runOnWorkerWithCancel(this, caption, status, kvgui::kWaitWindowAfterMs, [&](kv::ProgressSink& sink) {
    // The watch has to exist before read starts and is asked for a cancel after it. It passes the
    // progress on to the bar, so 40 is shown as "40 %".
    kv::krs::Hdf5ReadWatch watch([&sink] { return sink.processEvents(); },
                                 [&sink](int p) { sink.setBar(p, std::to_string(p) + " %"); });
    const int r = read();
    m_readCancelled = watch.stopped();
    return m_readCancelled ? 2 : r;
  });
}

// Reads the group list on the worker, but offers the choice only after that has returned, since
// the dialog belongs to the window's thread. A failed or cancelled read is passed on unchanged. If
// chooseGroups is set, it replaces the dialog.
int CAbmischTab_User::selectGroups(int button) {
  const std::string file = m_reader->GroupFileName(m_resultsFolder);
  std::vector<KrsGroupEntry> list;
  const int read = readOnWorker(button, file, [&] { return m_reader->ReadGroupList(file, list); });
  if (read != 1) return read;
  // Groups the file holds but that could not be read are named before the others are offered.
  const std::vector<kv::krs::KrsSkippedGroup>& skipped = m_reader->SkippedGroups();
  if (!skipped.empty()) showPlain(loaded(38) + "\n" + kv::mixing::SkippedGroupsText(skipped));
  return m_reader->ChooseGroups(std::move(list), [this](std::vector<KrsGroupEntry>& groups) {
    if (chooseGroups) return chooseGroups(groups);
    CAbmischungKolvarGroupDlg dialog(groups, this);
    return dialog.exec() == QDialog::Accepted;
  });
}

int CAbmischTab_User::loadTargetOnWorker(int button) {
  return readOnWorker(button, m_targetResults, [&] { return m_reader->LoadTargetDamage(m_targetResults); });
}

// Returns 1 only when groups were chosen, so the caller needs a single test before it loads the
// target. Path and folder are set before selectGroups because that method finds the group file
// through m_resultsFolder.
int CAbmischTab_User::SelectKrsFolder() {
  // Before a target was chosen the dialog starts in the project's folder, where the results
  // files usually lie beside the measured ones.
  const std::string start = m_resultsFolder.empty() ? std::string(m_doc.m_folder) : m_resultsFolder;
  const QString path =
      kvmixing::ChooseFile(this, chooseFile, false, "Kolvar-Dateien (*.krs *.KRS)", QString::fromStdString(start), {});
  if (path.isEmpty()) return 0;
  // A read the person cancels changes nothing, the chosen target and its folder included.
  const CFilename before = m_targetResults;
  const std::string beforeFolder = m_resultsFolder;
  m_targetResults = CFilename(path.toStdString());
  m_resultsFolder = FolderOf(m_targetResults);
  switch (selectGroups(1198)) {
    case 1:
      afterGroupsChosen();
      return 1;
    case 0:
      showPlain(loaded(38));
      return 0;
    default:
      // A result other than 0 and 1 doesn't tell by itself whether the read was cancelled, so the
      // flag decides whether the former target and folder come back.
      if (m_readCancelled) {
        m_targetResults = before;
        m_resultsFolder = beforeFolder;
      }
      return 0;
  }
}

void CAbmischTab_User::OnLoadKrsTarget() {
  // Once SelectKrsFolder has succeeded, the old damage and targets are already zeroed. That is why
  // the refresh below runs for each result of the load, including a cancelled one.
  if (!m_reader || !SelectKrsFolder()) return;
  const int r = loadTargetOnWorker(1198);
  if (r == 1) {
    m_model.targetsLoaded = true;
    for (int id : {1181, 1199, 1717}) button(id)->setEnabled(true);
  } else if (r == 0) {
    showPlain(loaded(17));
  }
  // Cancelled: the targets stay empty and nothing is said.
  showCoverage(m_reader->TargetCoverage());
  RefreshTables();
}

void CAbmischTab_User::OnLoadKrsFiles() {
  if (!m_reader) return;
  // The files are looked for in the target file's folder: without one, the target is chosen
  // first, as "Lade Target" does.
  if (m_reader->ResultsFolder().empty()) {
    OnLoadKrsTarget();
    // OnLoadKrsTarget returns nothing, so the folder is tested again to see whether a target was
    // chosen. If not, the message names the files that would have been looked for.
    if (m_reader->ResultsFolder().empty()) {
      updateLookedFor();
      showPlain(loaded(37) + "\n" + m_lookedFor->text().toStdString());
      return;
    }
  }
  // Filled by the worker through references and used after the progress window is gone, so they
  // are declared outside its block. The block closes the window before any message opens.
  std::vector<KrsFailedFile> failed;
  std::vector<bool> read;
  int ok = 0;
  {
    // The files are read on a worker: the window goes on, its Cancel is heard inside a file
    // too. The window takes the input meanwhile, so nothing the person does touches the rows
    // the worker writes.
    kvgui::AbortWindow window(this);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    kvgui::runOnWorker(window, [&](kv::ProgressSink& sink) {
      CAbort progress(sink, kv::userReport());
      ok = m_reader->LoadFileDamages(&progress, &failed, &read);
    });
    window.close();
  }
  // A cancelled load keeps the files read before the Cancel; the others have no damages.
  m_withDamage = read;
  if (ok == 0) showPlain(loaded(37) + (failed.empty() ? std::string() : "\n" + FailedFilesText(failed)));
  showCoverage(m_reader->FileCoverage());
  m_model.ComputeMixedDamage();
  RefreshTables();
}

// afterGroupsChosen has zeroed the targets, so the target file is read again for the new groups.
// The single files aren't: their rows stay at zero until they are loaded again. A cancelled choice
// returns before anything is changed.
void CAbmischTab_User::OnChangeKrsGroups() {
  if (!m_reader) return;
  const int r = selectGroups(1717);
  if (r == 0) {
    showPlain(loaded(38));
    return;
  }
  if (r != 1) return;
  afterGroupsChosen();
  loadTargetOnWorker(1717);
  showCoverage(m_reader->TargetCoverage());
  RefreshTables();
}

// Takes an edit over as soon as it is made, by the place of the cell. With 3 files a change in row
// 4 reads the checks, one in rows 1 to 3 from column 5 on reads the damage, and one in row 6
// enables the fit, while the target itself is read later by readTable.
void CAbmischTab_User::onGridNotify(int, int code, CCellID cell, QWidget*) {
  if (m_filling || code != kGridCellModified) return;
  const int n = static_cast<int>(m_model.ListedCount()), c = m_channels.channels;
  if (cell.row == n + 3 && cell.col >= 5 && cell.col <= c + 5) button(1181)->setEnabled(true);
  if (cell.col == 2 || cell.col == 3) readTable();
  if (cell.row == n + 1) ReadChannelChecks();
  if (cell.row >= 1 && cell.row <= n && cell.col >= 5) ReadDamageTable();
}

// The grids lie over their place widgets and don't follow the layout by themselves, so they are
// moved after each resize. Before Create they haven't been put there yet.
void CAbmischTab_User::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!m_ready) return;
  m_table.MoveToControl(m_mainPlace);
  m_results.MoveToControl(m_resultPlace);
}

void CAbmischTab_User::keyPressEvent(QKeyEvent* event) {
  if (!SwallowEnterEscape(event)) QWidget::keyPressEvent(event);
}

void CAbmischTab_User::WriteOverviewWorkbook() {
  // With no result there is nothing to show.
  if (m_model.results.empty()) return;
  // Qualified because the member of the same name would otherwise be found first, and it takes no
  // arguments.
  kv::mixing::WriteOverviewWorkbook(m_model.results, m_doc.m_projectPath);
}
