/*
 * Shows one check box per channel in a table and writes the ticks back into the caller's vector.
 * DoModal() builds the table from the names, setBoxes() sets the ticks from the marks, and
 * accept() hands the ticks to ApplyDigitalChoice(). m_marks is a reference, so the vector must
 * outlive the dialog.
 */
#include "gui/grid/DigitChanSelDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dataio/Inputfile.h"
#include "core/tables/DigitalMarks.h"
#include "platform/Format.h"

namespace kvgui {

namespace {

// Channels count from 1, so channel k ends up at index k - 1.
std::vector<std::string> namesOf(const CInputfile& file, int channels) {
  std::vector<std::string> names;
  for (int k = 1; k <= channels; ++k) names.push_back(file.GetChannelName(k));
  return names;
}

}  // namespace

// Copies the names at once, so the file is not used after construction.
CDigitChanSelDlg::CDigitChanSelDlg(std::vector<int>& marks, const CInputfile& file, int channels, int,
                                   QWidget* parent)
    : CDigitChanSelDlg(marks, namesOf(file, channels), parent) {}

CDigitChanSelDlg::CDigitChanSelDlg(std::vector<int>& marks, std::vector<std::string> channelNames, QWidget* parent)
    : QDialog(parent), m_marks(marks), m_names(std::move(channelNames)),
      m_suggestions(new QCheckBox(QString::fromUtf8("Vorschläge anzeigen"), this)), m_placeholder(new QWidget(this)),
      m_ok(new QPushButton("OK", this)), m_cancel(new QPushButton("Cancel", this)) {
  setWindowTitle(QString::fromUtf8("Kanalselektion für digitale Kanäle"));
  SetControlId(m_suggestions, 1271);
  SetControlId(m_placeholder, CGridDlg::kGridControlId);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_suggestions);
  layout->addWidget(m_placeholder, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_ok);
  buttons->addStretch(1);
  buttons->addWidget(m_cancel);
  layout->addLayout(buttons);
  m_ok->setDefault(true);
  setMinimumSize(240, 410);
  resize(478, 416);  // 319 x 192 dialog units
  setSizeGripEnabled(true);
  connect(m_ok, &QPushButton::clicked, this, &CDigitChanSelDlg::accept);
  connect(m_cancel, &QPushButton::clicked, this, &CDigitChanSelDlg::reject);
  connect(m_suggestions, &QCheckBox::clicked, this, [this] {
    // The flag starts true and build() checks the box, so flipping it keeps both in step. Ticks
    // set by hand are replaced by setBoxes().
    m_showSuggestions = !m_showSuggestions;
    setBoxes();
    m_table.UpdateCellControls();
  });
}

int CDigitChanSelDlg::DoModal() {
  build();
  return exec();
}

void CDigitChanSelDlg::build() {
  const int n = static_cast<int>(m_names.size());
  m_table.CreateOnControl(m_placeholder, this);
  // Row 0 holds the headings, so channel k sits in row k and three channels need four rows.
  m_table.InitGrid(n + 1, 3, 1, 2);
  m_table.SetColumnType(2, kCellCheck);
  m_table.SetItemText(0, 0, "KNr.");
  m_table.SetItemText(0, 1, "Kanalbezeichnung");
  m_table.SetItemText(0, 2, "Auswahl");
  for (int i = 1; i <= n; ++i) {
    m_table.SetItemText(i, 0, kv::format("%03i", i));
    m_table.SetItemText(i, 1, m_names[static_cast<std::size_t>(i - 1)]);
  }
  setBoxes();
  m_table.Grid->AutoSize();
  m_table.Grid->FitColumnToWidth(1);
  // setChecked() emits no clicked(), so the handler does not flip m_showSuggestions.
  m_suggestions->setChecked(true);
}

void CDigitChanSelDlg::setBoxes() {
  for (int i = 1; i < m_table.GetRowCount(); ++i) {
    // Channels beyond the end of the vector count as mark 0: with three marks, entries 1 and 2 are
    // used and channel 3 gets 0.
    const int mark = i < static_cast<int>(m_marks.size()) ? m_marks[static_cast<std::size_t>(i)] : 0;
    m_table.Grid->SetCheck(i, 2, DigitalBoxTicked(mark, m_showSuggestions), true);
  }
}

void CDigitChanSelDlg::accept() {
  // Indexed like the marks, by channel number; entry 0 belongs to the heading row and stays false.
  std::vector<bool> ticked(static_cast<std::size_t>(m_table.GetRowCount()), false);
  // The ticks are gathered before the dialog closes, and the caller's marks change only after
  // that, so Cancel never reaches them.
  for (int i = 1; i < m_table.GetRowCount(); ++i) ticked[static_cast<std::size_t>(i)] = m_table.Grid->GetCheck(i, 2);
  QDialog::accept();
  ApplyDigitalChoice(m_marks, ticked);
}

}  // namespace kvgui
