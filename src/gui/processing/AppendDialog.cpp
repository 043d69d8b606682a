/*
 * Edits the settings and the row table of a CAppend command and runs it. The command's rows hold
 * the data and the grid shows them as text: fillTable copies rows to the grid, readTable copies
 * the edits back. Whatever converts or uses the rows must therefore call readTable first and
 * fillTable afterwards if the dialog stays open. onInitDialog has to create the grid before either
 * is of use.
 */
#include "gui/processing/AppendDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "gui/processing/DialogParts.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

CAppendDialog::CAppendDialog(CAppend& command, kv::ProgressSink* sink, QWidget* parent)
    : DialogBase(1589, parent), m_cmd(command), m_sink(sink) {
  setWindowTitle("File Append");
  auto* names = new QFormLayout;
  m_title = new QLabel(this);
  SetControlId(m_title, 141);
  m_folder = new QLabel(this);
  SetControlId(m_folder, 142);
  names->addRow(m_title);
  names->addRow("Pfad:", m_folder);
  body()->addLayout(names);

  auto* options = new QHBoxLayout;
  auto* display = new QGroupBox("Anzeige", this);
  auto* displayLayout = new QVBoxLayout(display);
  m_seconds = new QRadioButton("in Se&kunden", display);
  m_points = new QRadioButton("in &Punkten", display);
  SetControlId(m_seconds, 128);
  SetControlId(m_points, 129);
  displayLayout->addWidget(m_seconds);
  displayLayout->addWidget(m_points);
  options->addWidget(display);
  auto* joint = new QGroupBox("&Signalübergang", this);
  auto* jointLayout = new QHBoxLayout(joint);
  m_smooth = new QCheckBox("Übergang verwenden", joint);
  SetControlId(m_smooth, 520);
  m_transition = new QLineEdit(joint);
  SetControlId(m_transition, 521);
  // Ten digits are enough for the largest 32-bit value, but the pattern also lets 9999999999
  // through, so onOK still checks the range.
  m_transition->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{1,10}"), m_transition));
  jointLayout->addWidget(m_smooth);
  jointLayout->addWidget(m_transition);
  jointLayout->addWidget(new QLabel("Punkte", joint));
  options->addWidget(joint);
  m_endMarks = new QCheckBox("Trigger setzen bei Dateiende", this);
  SetControlId(m_endMarks, 1117);
  options->addWidget(m_endMarks);
  body()->addLayout(options);

  m_placeholder = MakeTablePlaceholder(this, 480, 180);
  body()->addWidget(m_placeholder, 1);
  auto* result = new QFormLayout;
  m_output = new QLineEdit(this);
  SetControlId(m_output, 161);
  auto* resultLabel = new QLabel("&Ergebnis - Datei:", this);
  SetControlId(resultLabel, 1224);
  resultLabel->setBuddy(m_output);
  result->addRow(resultLabel, m_output);
  body()->addLayout(result);
  buttons()->button(QDialogButtonBox::Ok)->setText("Berechnen");
  buttons()->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
  setMinimumSize(515, 345);

  // Edits are read back before the command changes the unit; without that, fillTable would
  // overwrite what the user has just typed with the old row texts.
  auto redisplay = [this](bool seconds) {
    readTable();
    if (seconds)
      m_cmd.ShowSeconds();
    else
      m_cmd.ShowPoints();
    fillTable();
  };
  // clicked fires only on user action, not on setChecked, so presetting the buttons in
  // onInitDialog does not reach the table before it exists.
  connect(m_seconds, &QRadioButton::clicked, this, [redisplay] { redisplay(true); });
  connect(m_points, &QRadioButton::clicked, this, [redisplay] { redisplay(false); });
  connect(m_endMarks, &QCheckBox::toggled, this, [this](bool on) { m_cmd.m_endMarks = on ? 1 : 0; });
}

// Returns false before filling anything when the command is not ready. Display mode 1 selects
// seconds and 2 points; another value checks neither button.
bool CAppendDialog::onInitDialog() {
  if (!m_cmd.IsReady()) return false;
  m_points->setChecked(m_cmd.m_display == 2);
  m_seconds->setChecked(m_cmd.m_display == 1);
  m_title->clear();
  m_output->setText(Q(m_cmd.OutputName()));
  m_folder->setText(Q(CAbort::ShortenForDisplay(std::string(m_cmd.DataFolder()))));
  m_transition->setText(QString::number(m_cmd.m_transitionPoints));
  m_smooth->setChecked(m_cmd.m_smoothJoints != 0);
  m_endMarks->setChecked(m_cmd.m_endMarks != 0);
  m_table.CreateOnControl(m_placeholder, this);
  fillTable();
  return true;
}

// Grid row 0 holds the headings, so grid row r shows rows[r - 1]. Without rows only the headings
// remain.
void CAppendDialog::fillTable() {
  const auto& rows = m_cmd.m_rows;
  const int n = static_cast<int>(rows.size());
  m_table.InitGrid(n + 1, 5, 1, 2);
  const int headings[] = {35706, 35707, 35708, 35709, 35710};
  for (int c = 0; c < 5; ++c) m_table.SetItemText(0, c, kv::LoadString(headings[c]));
  for (int r = 1; r <= n; ++r) {
    const CAppend::Row& row = rows[static_cast<std::size_t>(r - 1)];
    m_table.SetItemInt(r, 0, r, "%d");
    m_table.SetItemText(r, 1, row.name);
    m_table.SetItemText(r, 2, row.factor);
    m_table.SetItemText(r, 3, row.start);
    m_table.SetItemText(r, 4, row.end);
  }
  m_table.Grid->AutoSize();
  m_table.Grid->ExpandColumnsToFit();
}

// Takes back only factor, start and end; number and name are not read. The loop stops at the
// shorter of rows and grid, so neither is indexed past its end.
void CAppendDialog::readTable() {
  auto& rows = m_cmd.m_rows;
  for (int r = 1; r <= static_cast<int>(rows.size()) && r < m_table.GetRowCount(); ++r) {
    CAppend::Row& row = rows[static_cast<std::size_t>(r - 1)];
    // A factor that reads as a negative whole number, such as -3, is stored as "0"; otherwise the
    // text is kept as typed.
    row.factor = m_table.GetItemLong(r, 2) < 0 ? "0" : m_table.GetItemText(r, 2);
    row.start = m_table.GetItemText(r, 3);
    row.end = m_table.GetItemText(r, 4);
  }
}

// The transition length is checked first, even when smoothing is off, so a bad entry returns
// before the other fields are taken over or the run starts. Empty text fails the conversion. The
// value is parsed in 64 bits so that 4294967296 is refused here instead of wrapping to 0 in the
// 32-bit cast below.
bool CAppendDialog::onOK() {
  bool ok = false;
  const qulonglong points = m_transition->text().toULongLong(&ok);
  if (!ok || points < 2 || points > 4294967295ull) {
    m_transition->setFocus();
    m_transition->selectAll();
    kv::userReport().show("Bitte eine ganze Zahl zwischen 2 und 4294967295 eingeben.",
                          kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  m_cmd.m_transitionPoints = static_cast<std::uint32_t>(points);
  m_cmd.m_smoothJoints = m_smooth->isChecked() ? 1 : 0;
  m_cmd.m_endMarks = m_endMarks->isChecked() ? 1 : 0;
  m_cmd.SetOutputName(S(m_output->text()));
  // The run works on the command's rows, so edits still in the grid must be copied there first.
  readTable();
  const CAppend::Result result =
      RunWithProgress(m_sink, nullptr, [this](CAbort& progress) { return m_cmd.Run(progress); });
  if (result == CAppend::Result::KeepOpen) {
    fillTable();  // the factors as the run read them
    return false;
  }
  if (result == CAppend::Result::Refused) {
    // reject() already ends the dialog as cancelled; returning false keeps this from counting as a
    // successful OK.
    reject();
    return false;
  }
  return true;
}

}  // namespace kvgui
