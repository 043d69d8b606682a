/*
 * Shows the channel records of a command through a window of five edit rows and writes the edits
 * back into the same records. showRows() fills the rows and remembers the first channel in
 * m_position; readRows() stores them at that position, so a scroll must read before it shows.
 * Channel indices start at 1, and entry 0 of the records is left alone. The mode goes into the
 * record at once, while the output name and the visible rows wait for onOK().
 */
#include "gui/processing/InkrementDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cstdlib>

#include "core/dataio/Inputfile.h"
#include "gui/processing/DialogParts.h"
#include "platform/Format.h"
#include "platform/CLocale.h"

namespace kvgui {

namespace {
// Each table is indexed by the visible row and needs kRows entries. In four of them the fifth id
// does not continue the run, so the ids cannot be worked out as a first id plus the row.
constexpr int kNumberIds[] = {164, 165, 166, 167, 147};
constexpr int kNameIds[] = {168, 169, 170, 171, 148};
constexpr int kScaleIds[] = {172, 173, 174, 175, 149};
constexpr int kUnitIds[] = {180, 181, 182, 183, 151};
constexpr int kSelectIds[] = {439, 440, 441, 442, 443};
}  // namespace

CInkrementDialog::CInkrementDialog(CInkrement& command, const QString& title, QWidget* parent)
    : DialogBase(1568, parent), m_cmd(command) {
  setWindowTitle("Mittelwert entfernen bzw. Signal zentrieren");
  auto* form = new QFormLayout;
  AddTitleAndOutput(this, form, title, m_title, m_output, "&Ausg.datei:");
  m_format = new QComboBox(this);
  SetControlId(m_format, 334);
  m_format->addItems({"Luran", "RPC III"});
  form->addRow("&Dateiformat:", m_format);
  body()->addLayout(form);

  auto* mode = new QGroupBox("A&uswertung:", this);
  auto* modeLayout = new QHBoxLayout(mode);
  m_mean = new QRadioButton("Mittelwert entfernen", mode);
  m_centreButton = new QRadioButton("Signale zentrieren", mode);
  SetControlId(m_mean, 429);
  SetControlId(m_centreButton, 293);
  modeLayout->addWidget(m_mean);
  modeLayout->addWidget(m_centreButton);
  body()->addWidget(mode);
  connect(m_mean, &QRadioButton::toggled, this, [this](bool on) { m_cmd.m_centre = on ? 0 : 1; });

  auto* rows = new QHBoxLayout;
  auto* grid = new QGridLayout;
  const char* headings[] = {"Nr", "Kanalbezeichnung", "FullScale", "Einheit", "Auswahl"};
  for (int c = 0; c < 5; ++c) grid->addWidget(new QLabel(headings[c], this), 0, c);
  for (int r = 0; r < kRows; ++r) {
    m_number[r] = new QLineEdit(this);
    m_number[r]->setEnabled(false);
    m_number[r]->setMaximumWidth(40);
    m_name[r] = new QLineEdit(this);
    m_name[r]->setMaxLength(19);  // what the header keeps of a name
    m_scale[r] = new QLineEdit(this);
    m_scale[r]->setMaximumWidth(90);
    m_unit[r] = new QLineEdit(this);
    m_unit[r]->setMaxLength(7);
    m_unit[r]->setMaximumWidth(70);
    m_select[r] = new QCheckBox(this);
    SetControlId(m_number[r], kNumberIds[r]);
    SetControlId(m_name[r], kNameIds[r]);
    SetControlId(m_scale[r], kScaleIds[r]);
    SetControlId(m_unit[r], kUnitIds[r]);
    SetControlId(m_select[r], kSelectIds[r]);
    grid->addWidget(m_number[r], r + 1, 0);
    grid->addWidget(m_name[r], r + 1, 1);
    grid->addWidget(m_scale[r], r + 1, 2);
    grid->addWidget(m_unit[r], r + 1, 3);
    grid->addWidget(m_select[r], r + 1, 4, Qt::AlignCenter);
  }
  rows->addLayout(grid, 1);
  m_scroll = new QScrollBar(Qt::Vertical, this);
  SetControlId(m_scroll, 184);
  m_scroll->setSingleStep(1);
  m_scroll->setPageStep(kRows);
  rows->addWidget(m_scroll);
  body()->addLayout(rows);
  buttons()->button(QDialogButtonBox::Ok)->setText("Start Berechnung");
  buttons()->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
  // The bar has already moved here, but m_position still names the old first channel, so
  // readRows() stores the edits where they belong. In the reverse order the new rows would
  // overwrite them.
  connect(m_scroll, &QScrollBar::valueChanged, this, [this](int position) {
    readRows();
    showRows(position);
  });
}

bool CInkrementDialog::onInitDialog() {
  if (!m_cmd.IsReady()) return false;
  m_mean->setChecked(m_cmd.m_centre == 0);
  m_centreButton->setChecked(m_cmd.m_centre != 0);
  // Shown, not read back: the output keeps its input's format.
  const int format = CInkrement::OutputFormat(m_cmd.FirstFormat());
  // The index -1 leaves the box without a choice for any other format.
  m_format->setCurrentIndex(format == FT_LURAN ? 0 : format == FT_RPC ? 1 : -1);
  m_output->setText(Q(m_cmd.OutputName()));
  m_output->setEnabled(m_cmd.OutputNameEditable());
  const int n = channelCount();
  // Rows past the channel count are emptied here, as showRows() and readRows() skip them.
  for (int r = 0; r < kRows; ++r) {
    const bool used = r < n;
    for (QWidget* w : {static_cast<QWidget*>(m_name[r]), static_cast<QWidget*>(m_scale[r]),
                       static_cast<QWidget*>(m_unit[r]), static_cast<QWidget*>(m_select[r])})
      w->setEnabled(used);
    if (!used) {
      for (QLineEdit* e : {m_number[r], m_name[r], m_scale[r], m_unit[r]}) e->clear();
      m_select[r]->setChecked(false);
    }
  }
  m_scroll->setVisible(n > kRows);
  {
    // A new bar stands at 0, so the range would move it to 1 and run readRows(), which would store
    // the still unfilled edits as channels 1 to 5.
    QSignalBlocker block(m_scroll);
    // The last position still fills all five rows: 12 channels give the range 1 to 8, and position
    // 8 shows channels 8 to 12.
    m_scroll->setRange(1, std::max(1, n - (kRows - 1)));
    m_scroll->setValue(1);
  }
  showRows(1);
  return true;
}

void CInkrementDialog::showRows(int position) {
  m_position = position;
  const auto& rows = m_cmd.Channels();
  const int n = channelCount();
  for (int r = 0; r < std::min(n, static_cast<int>(kRows)); ++r) {
    const int c = position + r;
    if (c > n) break;
    const ProcessingChannel& ch = rows[static_cast<std::size_t>(c)];
    m_number[r]->setText(Q(ch.number));
    m_name[r]->setText(Q(ch.name));
    // A scale of 0.5 is shown as 5.000; readRows() divides by ten again.
    m_scale[r]->setText(Q(kv::format("%.3f", ch.scale * 10.0)));
    m_unit[r]->setText(Q(ch.unit));
    m_select[r]->setChecked(m_cmd.IsSelected(c));
  }
}

void CInkrementDialog::readRows() {
  auto& rows = m_cmd.Channels();
  auto& selected = m_cmd.Selection();
  const int n = channelCount();
  for (int r = 0; r < std::min(n, static_cast<int>(kRows)); ++r) {
    const int c = m_position + r;
    if (c > n) break;
    ProcessingChannel& ch = rows[static_cast<std::size_t>(c)];
    ch.name = S(m_name[r]->text());
    ch.scale = kv::strtodC(S(m_scale[r]->text()).c_str(), nullptr) / 10.0;
    ch.unit = S(m_unit[r]->text());
    // The selection list may be shorter than the channel list; a tick beyond its end is not
    // stored.
    if (static_cast<std::size_t>(c) < selected.size())
      selected[static_cast<std::size_t>(c)] = m_select[r]->isChecked() ? 1 : 0;
  }
}

// A refused name returns before the visible rows are read; their edits are taken by the next
// successful OK.
bool CInkrementDialog::onOK() {
  if (m_cmd.OutputNameEditable() && !m_cmd.AcceptOutput(S(m_output->text()))) return false;
  readRows();
  return true;
}

}  // namespace kvgui
