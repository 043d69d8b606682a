/*
 * Edits a caller's list of sample ranges through a table and saves the list when the dialog is
 * accepted. The list m_ranges is the state shared by all steps: FillGrid copies it into the table
 * and GridToRanges copies the cells back, with table row r standing for element r - 1 below one
 * heading row. Adding a range or loading a file changes the list first and then refills the table.
 * Accepting goes the other way: cells into the list, clean-up against the recording's first and
 * last sample, then the file.
 */
#include "gui/processing/Bereich.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "core/processing/Bereich.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace kvgui {

namespace {
using kvgui::text::Q;
// A whole number as typed; false for anything else or a value outside min..max.
bool readNumber(const QLineEdit* e, std::uint64_t min, std::uint64_t& value) {
  // The digit test comes before the conversion because strtoull would accept "-1" and wrap it to a
  // huge number. " 250 " is trimmed and gives 250, while "25a" and an empty field are refused.
  // Only the lower limit is tested here; the recording's limits are passed to CanAddRange.
  const std::string t = e->text().trimmed().toStdString();
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::strtoull(t.c_str(), nullptr, 10);
  return value >= min;
}
// Cuts the extension off, but only if the last dot comes after the last slash of either kind:
// "a.b/rec.dat" gives "a.b/rec", while "a.b/rec" stays whole because its dot belongs to the
// folder.
std::string stem(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/"), dot = path.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}
}  // namespace

// Keeps a reference to `ranges`, so the caller's list must outlive the dialog. Only the controls
// are built here; the table follows in onInitDialog.
CBereich::CBereich(CutList& ranges, const std::string& fileName, std::uint64_t first, std::uint64_t last,
                   float rate, QWidget* parent)
    : DialogBase(1565, parent), m_ranges(ranges), m_file(fileName), m_first(first), m_last(last), m_rate(rate) {
  setWindowTitle("Bereiche definieren");
  m_chooseFile = [this](const QString& initial) {
    return QFileDialog::getOpenFileName(this, QString(), initial, kvgui::text::T("Delete-Datei (*.DEL);;Alle Dateien (*.*)"));
  };
  auto* info = new QFormLayout;
  auto* name = new QLabel(Q(fileName), this);
  SetControlId(name, 110);
  info->addRow("Datei:", name);
  auto* freq = new QLabel(Q(kv::format("%f", static_cast<double>(rate))), this);
  SetControlId(freq, 195);
  info->addRow("Frequenz", freq);
  auto* start = new QLabel(Q(std::to_string(first)), this);
  SetControlId(start, 192);
  info->addRow("Start", start);
  auto* end = new QLabel(Q(std::to_string(last)), this);
  SetControlId(end, 196);
  info->addRow("Ende", end);
  body()->addLayout(info);
  auto* show = new QGroupBox("Anzeige", this);
  auto* showRow = new QHBoxLayout(show);
  auto* seconds = new QRadioButton("in Se&kunden", show);
  auto* points = new QRadioButton("in &Punkten", show);
  SetControlId(seconds, 128);
  SetControlId(points, 129);
  showRow->addWidget(seconds);
  showRow->addWidget(points);
  points->setChecked(true);
  body()->addWidget(show);
  auto* def = new QGroupBox("Definition Messpunkte", this);
  auto* defLayout = new QVBoxLayout(def);
  auto* edits = new QHBoxLayout;
  m_from = new QLineEdit("0", def);
  SetControlId(m_from, 585);
  m_to = new QLineEdit("0", def);
  SetControlId(m_to, 324);
  edits->addWidget(new QLabel("von Punkt", def));
  edits->addWidget(m_from);
  edits->addWidget(new QLabel("bis Punkt", def));
  edits->addWidget(m_to);
  m_add = MakeDialogButton(def, 584, "Hinzufügen");
  edits->addWidget(m_add);
  defLayout->addLayout(edits);
  m_placeholder = new QWidget(def);
  SetControlId(m_placeholder, CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(300, 160);
  defLayout->addWidget(m_placeholder, 1);
  m_load = MakeDialogButton(def, 657, "Datei laden");
  defLayout->addWidget(m_load);
  body()->addWidget(def, 1);
  buttons()->button(QDialogButtonBox::Ok)->setText("&Übernehmen");
  connect(m_add, &QPushButton::clicked, this, &CBereich::OnAddRange);
  connect(m_load, &QPushButton::clicked, this, &CBereich::OnLoadRangeFile);
}

bool CBereich::onInitDialog() {
  // The table has to be put on its placeholder before it is sized and filled. It gets one row more
  // than there are ranges, for the headings.
  m_table.CreateOnControl(m_placeholder, this);
  m_table.InitGrid(static_cast<int>(m_ranges.size()) + 1, 3, 1, 1);
  m_table.SetItemText(0, 0, kv::LoadString(35706));
  m_table.SetItemText(0, 1, kv::LoadString(1556));
  m_table.SetItemText(0, 2, kv::LoadString(1557));
  FillGrid();
  return true;
}

void CBereich::FillGrid() {
  // The row count follows the list each time, so GridToRanges finds a row for each element: three
  // ranges need four rows.
  m_table.SetRows(static_cast<int>(m_ranges.size()) + 1, 1);
  for (std::size_t i = 0; i < m_ranges.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    m_table.SetItemText(r, 0, std::to_string(r));
    m_table.SetItemText(r, 1, std::to_string(m_ranges[i].start));
    m_table.SetItemText(r, 2, std::to_string(m_ranges[i].end));
  }
  m_table.Grid->AutoSize();
}

void CBereich::GridToRanges() {
  // Samples are 64-bit: a long recording's ranges survive the table.
  for (std::size_t i = 0; i < m_ranges.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    // A cell without a leading number becomes 0 and "12x" becomes 12; onOK hands the result to
    // CleanRanges before it is written.
    m_ranges[i].start = std::strtoull(m_table.GetItemText(r, 1).c_str(), nullptr, 10);
    m_ranges[i].end = std::strtoull(m_table.GetItemText(r, 2).c_str(), nullptr, 10);
  }
}

void CBereich::OnAddRange() {
  std::uint64_t from = 0, to = 0;
  // The tests run from left to right, so CanAddRange sees both numbers only after they were read.
  // The smallest pair that reaches it is 1 and 2. A refused pair leaves the list and both edits as
  // they were.
  if (!readNumber(m_from, 1, from) || !readNumber(m_to, 2, to) || !CanAddRange(m_ranges, from, to, m_first, m_last)) {
    kv::userReport().show(kv::LoadString(1572), kv::LoadString(35401), kv::MsgIcon::Error);
    return;
  }
  CCutInfo r;
  r.start = from, r.end = to;
  m_ranges.push_back(r);
  FillGrid();
}

void CBereich::OnLoadRangeFile() {
  // The suggested name is the data file's own with another extension: "rec.dat" proposes
  // "rec.DEL". A cancelled choice comes back empty and changes nothing.
  const QString chosen = m_chooseFile(Q(stem(m_file) + ".DEL"));
  if (chosen.isEmpty()) return;
  // The chosen file by its whole path, wherever the current folder is.
  UpdateCutFile(chosen.toStdString(), m_ranges, true);
  FillGrid();
}

bool CBereich::onOK() {
  // The cells must be read before anything else, since edits made in the table are not yet in the
  // list.
  GridToRanges();
  m_from->setText("1");
  m_to->setText("2");
  // With no ranges the dialog closes itself as rejected and writes no file, so a caller of doModal
  // sees the same result as after a cancel.
  if (m_ranges.empty()) {
    QDialog::reject();
    return false;
  }
  // Cleaning comes before writing, so that the file and the caller's list hold the same ranges.
  // The last argument of UpdateCutFile is false for this save and true for the load in
  // OnLoadRangeFile.
  CleanRanges(m_ranges, m_first, m_last);
  UpdateCutFile(m_file, m_ranges, false);
  return true;
}

}  // namespace kvgui
