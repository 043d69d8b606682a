/*
 * Shows a window of kRows rows over a channel list counted from 1 and carries the rows back into
 * the CStoerung record. Scrolling first calls StoreRows, which writes the visible rows to the
 * channels from m_top on, and then ShowRows, which loads the next window and moves m_top. That
 * order matters: with m_top changed first, one channel's values would land in another. m_showing
 * silences the scroll handler while the code itself moves the bar.
 */
#include "gui/processing/StoerungDia.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <cstdlib>

#include "gui/grid/GridDlg.h"
#include "platform/Format.h"
#include "gui/framework/QtText.h"
#include "platform/CLocale.h"

namespace kvgui {

namespace {
using kvgui::text::Q;
// A text kept to a width: cut, or padded with blanks.
std::string fitted(const QString& text, std::size_t width) {
  // The width counts UTF-8 bytes. "Nm" at width 8 becomes "Nm" followed by six blanks.
  std::string s = text.toStdString().substr(0, width);
  s.resize(width, ' ');
  return s;
}
// The first index is the table column, the second the visible row; the last list belongs to the
// tick boxes. kIds[4][0], for example, is the slope field of the first row.
constexpr int kIds[6][CStoerungDia::kRows] = {{164, 165, 166, 167, 147}, {168, 169, 170, 171, 148},
                                              {172, 173, 174, 175, 149}, {180, 181, 182, 183, 151},
                                              {619, 177, 178, 179, 150}, {439, 440, 441, 442, 443}};
}  // namespace

CStoerungDia::CStoerungDia(CStoerung& command, const QString& title, QWidget* parent)
    : DialogBase(1573, parent), m_cmd(command) {
  setWindowTitle(Q("Störung entfernen"));
  auto* form = new QFormLayout;
  m_title = new QLabel(title, this);
  SetControlId(m_title, 141);
  form->addRow(Q("Dateiname:"), m_title);
  m_output = new QLineEdit(this);
  SetControlId(m_output, 161);
  form->addRow(Q("Ausg.datei:"), m_output);
  body()->addLayout(form);

  auto* table = new QHBoxLayout;
  auto* grid = new QGridLayout;
  const char* heads[] = {"Nr", "Kanalbezeichnung", "FullScale", "Einheit", "erl. Steigung", "Auswahl"};
  for (int c = 0; c < 6; ++c) grid->addWidget(new QLabel(Q(heads[c]), this), 0, c);
  for (int r = 0; r < kRows; ++r) {
    // Pointers to the member arrays let one loop create and store all five text fields of a row.
    // Their order must match the headings and the first five lists of kIds.
    QLineEdit** cols[] = {m_number, m_name, m_scale, m_unit, m_slope};
    for (int c = 0; c < 5; ++c) {
      auto* e = new QLineEdit(this);
      SetControlId(e, kIds[c][r]);
      grid->addWidget(e, r + 1, c);
      cols[c][r] = e;
    }
    m_number[r]->setMaximumWidth(40);
    m_select[r] = new QCheckBox(this);
    SetControlId(m_select[r], kIds[5][r]);
    grid->addWidget(m_select[r], r + 1, 5);
  }
  table->addLayout(grid, 1);
  m_scroll = new QScrollBar(Qt::Vertical, this);
  SetControlId(m_scroll, 184);
  m_scroll->setPageStep(kRows);
  table->addWidget(m_scroll);
  body()->addLayout(table);
  buttons()->button(QDialogButtonBox::Ok)->setText(Q("Start Berechnung"));
  connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) {
    if (m_showing) return;
    StoreRows();
    ShowRows(v);
  });
}

// Slot 0 of the list is not counted. An empty list gives -1, which makes the row loops do nothing
// and marks every row unused.
int CStoerungDia::ChannelCount() const { return static_cast<int>(m_cmd.Channels().size()) - 1; }

bool CStoerungDia::onInitDialog() {
  if (!m_cmd.IsReady()) return false;
  m_output->setText(Q(m_cmd.OutputName()));
  m_output->setEnabled(false);
  SetupRows();
  ShowRows(1);
  return true;
}

void CStoerungDia::SetupRows() {
  const int n = ChannelCount();
  for (int r = 0; r < kRows; ++r) {
    const bool used = r < n;
    for (QLineEdit* e : {m_number[r], m_name[r], m_scale[r], m_unit[r], m_slope[r]}) {
      // The text fields are for display even in used rows; the tick box is the part the user can
      // change.
      e->setEnabled(false);
      if (!used) e->clear();
    }
    m_select[r]->setEnabled(used);
    if (!used) m_select[r]->setChecked(false);
  }
  // Changing the range can move the bar's value and fire valueChanged. Unguarded, that would store
  // the still empty fields over the first channels.
  m_showing = true;
  // The value is the channel in the top row. Twelve channels give 1 to 8, so the last window shows
  // 8 to 12; three channels give 1 to 1.
  m_scroll->setRange(1, std::max(1, n - kRows + 1));
  m_scroll->setValue(1);
  m_showing = false;
  m_scroll->setVisible(n > kRows);
}

void CStoerungDia::ShowRows(int top) {
  const int n = ChannelCount();
  const auto& ch = m_cmd.Channels();
  for (int r = 0; r < std::min(n, kRows); ++r) {
    const std::size_t c = static_cast<std::size_t>(top + r);
    if (c >= ch.size()) break;
    m_number[r]->setText(Q(ch[c].number));
    m_name[r]->setText(Q(ch[c].name));
    // The field shows ten times the stored scale and StoreRows divides by ten again: 0.5 appears
    // as "5.000" and returns as 0.5.
    m_scale[r]->setText(Q(kv::format("%.3f", 10.0 * ch[c].scale)));
    m_slope[r]->setText(Q(kv::format("%.3f", 10.0 * ch[c].scale)));
    m_unit[r]->setText(Q(ch[c].unit));
    m_select[r]->setChecked(m_cmd.IsSelected(static_cast<int>(c)));
  }
  m_top = top;
  m_showing = true;
  m_scroll->setValue(top);
  m_showing = false;
}

void CStoerungDia::StoreRows() {
  const int n = ChannelCount();
  auto& ch = m_cmd.Channels();
  for (int r = 0; r < std::min(n, kRows); ++r) {
    const std::size_t c = static_cast<std::size_t>(m_top + r);
    if (c >= ch.size()) break;
    ch[c].name = fitted(m_name[r]->text(), 20);
    ch[c].scale = kv::strtodC(m_scale[r]->text().toStdString().c_str(), nullptr) / 10.0;
    ch[c].unit = fitted(m_unit[r]->text(), 8);
    // The slopes are a separate vector that may be shorter than the channel list, hence a bounds
    // check of its own.
    if (c < m_cmd.m_slopes.size()) m_cmd.m_slopes[c] = kv::strtodC(m_slope[r]->text().toStdString().c_str(), nullptr);
    m_cmd.Selection()[c] = m_select[r]->isChecked() ? 1 : 0;
  }
}

bool CStoerungDia::onOK() {
  // Storing the visible window is enough, as rows scrolled out of view were stored when they left
  // it.
  StoreRows();
  return true;
}

}  // namespace kvgui
