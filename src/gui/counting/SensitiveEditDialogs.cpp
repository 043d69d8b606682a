/*
 * Edits two multipliers per channel through five reused rows of edits. The constructor reads
 * number, name and unit of each channel from the document's first file into m_rows and builds the
 * controls; onInitDialog then fills them. m_rows holds the values, and the edits are only a window
 * on it that starts at the 1-based position m_first. When the user scrolls, SaveRows copies the
 * edits back before ShowRows loads the new position. onOK saves the rows on view once more and
 * builds the list the caller reads.
 */
#include "gui/counting/SensitiveEditDialogs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "gui/counting/RowScrollBar.h"
#include "gui/grid/GridDlg.h"
#include "platform/Format.h"
#include "gui/framework/QtText.h"
#include "platform/CLocale.h"

namespace {

using kvgui::text::T;

// A multiplier as the edit holds it: at most 19 characters, no number gives 0.
double multiplier(const QString& text) {
  const std::string s = text.left(19).toStdString();
  return kv::strtodC(s.c_str(), nullptr);
}

}  // namespace

CRSE_Dia::CRSE_Dia(CKolvarDoc& doc, int* failed, QWidget* parent, int resourceId)
    : kvgui::DialogBase(resourceId, parent), m_doc(doc) {
  setWindowTitle(T("Rainflow Sensitive Editing"));
  // Starts as failed, so that no files, no reader, a failed open and an unreadable header all
  // leave it set.
  m_failed = true;
  if (!doc.m_files.empty()) {
    const CInputfileinfo& r = doc.m_files.front();
    std::unique_ptr<CInputfile> in(CreateInputFile(CFilename(doc.m_folder + r.FileName), r.FormatCode));
    if (in && in->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) &&
        in->ReadHeader(0)) {
      // Channels count from 1, so channel c lands in m_rows[c - 1]. Both multipliers keep the Row
      // default of 1.0.
      for (int c = 1; c <= in->GetChannelCount(); ++c)
        m_rows.push_back({kv::format("%d", c), in->GetChannelName(c, 0), in->GetChannelUnit(c, 0)});
      m_failed = false;
      in->Close();
    }
  }
  if (failed) *failed = m_failed ? 1 : 0;

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel(T("Datei:")));
  m_file = new QLabel;
  kvgui::SetControlId(m_file, 110);
  fileRow->addWidget(m_file, 1);
  body()->addLayout(fileRow);
  auto* grid = new QGridLayout;
  const char* captions[5] = {"Nr", "Kanalbezeichnung", "Mul.Max", "Mul.Schad", "Einheit"};
  // Indexed by column, then row, like m_edits: ids[2][1] = 173 is Mul.Max in the second row. The
  // fifth row has its own run, 147 to 151, so its ids do not follow from the fourth.
  constexpr int ids[5][kRows] = {{164, 165, 166, 167, 147},
                                 {168, 169, 170, 171, 148},
                                 {172, 173, 174, 175, 149},
                                 {176, 177, 178, 179, 150},
                                 {180, 181, 182, 183, 151}};
  for (int col = 0; col < 5; ++col) {
    grid->addWidget(new QLabel(T(captions[col])), 0, col);
    for (int r = 0; r < kRows; ++r) {
      auto* e = new QLineEdit;
      kvgui::SetControlId(e, ids[col][r]);
      // Number, name and unit come from the file and are display only; SaveRows reads back just
      // columns 2 and 3.
      if (col == 0 || col == 1 || col == 4) e->setEnabled(false);
      if (col == 0) e->setMaximumWidth(40);
      grid->addWidget(e, r + 1, col);
      m_edits[static_cast<std::size_t>(col)][static_cast<std::size_t>(r)] = e;
    }
  }
  grid->setColumnStretch(1, 1);
  m_scroll = new QScrollBar(Qt::Vertical);
  kvgui::SetControlId(m_scroll, 184);
  grid->addWidget(m_scroll, 1, 5, kRows, 1);
  body()->addLayout(grid);
  buttons()->button(QDialogButtonBox::Ok)->setText(T("&Starte Bearbeitung"));
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbrechen"));
  // The rows shown are saved before they move.
  connect(m_scroll, &QScrollBar::actionTriggered, this, [this](int) { SaveRows(); });
  // Qt emits actionTriggered before the value changes, so SaveRows still works with the old
  // m_first. The m_showing test ignores the change that ShowRows itself makes to the bar.
  connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) {
    if (!m_showing) ShowRows(v);
  });
}

QPushButton* CRSE_Dia::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

int CRSE_Dia::visibleRows() const { return std::min<int>(static_cast<int>(m_rows.size()), kRows); }

bool CRSE_Dia::onInitDialog() {
  if (m_failed) return false;
  m_file->setText(QString::fromStdString(m_doc.m_title));
  const int n = static_cast<int>(m_rows.size());
  // With 8 channels the range is 1 to 4, and position 4 shows channels 4 to 8.
  SetUpRowScrollBar(*m_scroll, n, kRows);
  // Rows without a channel are blocked for input; their number edit is disabled already.
  for (int r = n; r < kRows; ++r) {
    cell(0, r)->clear();
    for (int col = 1; col < 5; ++col) cell(col, r)->setEnabled(false);
  }
  // Called explicitly, because the bar emits valueChanged only when its value really changes.
  ShowRows(1);
  return true;
}

void CRSE_Dia::ShowRows(int first) {
  m_showing = true;
  for (int k = 0; k < visibleRows(); ++k) {
    const std::size_t i = static_cast<std::size_t>(first + k - 1);
    if (i >= m_rows.size()) break;
    const Row& row = m_rows[i];
    cell(0, k)->setText(QString::fromStdString(row.number));
    cell(1, k)->setText(QString::fromStdString(row.name));
    cell(2, k)->setText(QString::fromStdString(kv::format("%.8g", row.mulMax)));
    cell(3, k)->setText(QString::fromStdString(kv::format("%.8g", row.mulSchad)));
    cell(4, k)->setText(QString::fromStdString(row.unit));
  }
  // SaveRows finds its records through m_first, so it has to name the rows now in the edits.
  m_first = first;
  m_scroll->setValue(first);
  m_showing = false;
}

void CRSE_Dia::SaveRows() {
  if (m_showing) return;
  for (int k = 0; k < visibleRows(); ++k) {
    const std::size_t i = static_cast<std::size_t>(m_first + k - 1);
    if (i >= m_rows.size()) break;
    m_rows[i].mulMax = multiplier(cell(2, k)->text());
    m_rows[i].mulSchad = multiplier(cell(3, k)->text());
  }
}

bool CRSE_Dia::onOK() {
  // Text typed since the last scroll exists only in the edits until this call.
  SaveRows();
  m_list.clear();
  for (const Row& r : m_rows) m_list.push_back({r.mulMax, r.mulSchad});
  return true;
}
