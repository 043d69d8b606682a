/*
 * Shows the lower and upper limit of each channel in a table and writes the edited values back to
 * a limits file. onInitDialog has to run first: it sets m_path and m_limits, and table row i
 * always stands for m_limits[i - 1]. TakeTable moves the cells back into these records, OnApply
 * calls it and then writes the file, and OK takes the same path.
 */
#include "gui/counting/DamageLimitDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>

#include "core/documents/KolvarDoc.h"
#include "gui/counting/ClassPages.h"
#include "gui/framework/QtText.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

using kvgui::text::T;

CSchadLimit::CSchadLimit(CKolvarDoc& doc, QWidget* parent) : kvgui::DialogBase(1575, parent), m_doc(doc) {
  setWindowTitle(T("Limit für Schädigungsüberwachung"));
  m_placeholder = new QWidget;
  kvgui::SetControlId(m_placeholder, kvgui::CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(420, 240);
  body()->addWidget(m_placeholder, 1);
  auto* row = new QHBoxLayout;
  m_apply = new QPushButton(T("Übernehmen"));
  row->addWidget(m_apply);
  row->addStretch(1);
  body()->addLayout(row);
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbrechen"));
  connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
}

CSchadLimit::~CSchadLimit() = default;

QPushButton* CSchadLimit::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CSchadLimit::onInitDialog() {
  const kvcount::FirstFileInfo first = kvcount::ReadFirstFile(m_doc, false);
  if (!first.ok) return false;
  m_path = DamageLimitPath(first.path);
  ReadDamageLimits(m_path, first.names, m_limits);
  // The table is created on the placeholder once; a later run of onInitDialog just sets up the
  // grid again.
  if (!m_table.IsCreated()) m_table.CreateOnControl(m_placeholder, this);
  const int n = static_cast<int>(m_limits.size());
  // One row more than there are channels, because row 0 holds the captions: 3 channels give 4
  // rows.
  m_table.InitGrid(n + 1, 4, 1, 2);
  m_table.SetItemText(0, 0, "KNr.");
  m_table.SetItemText(0, 1, "Kanalbezeichnung");
  m_table.SetItemText(0, 2, "Lower Limit");
  m_table.SetItemText(0, 3, "Upper Limit");
  for (int i = 1; i <= n; ++i) {
    const CDamageLimit& l = m_limits[static_cast<std::size_t>(i - 1)];
    m_table.SetItemInt(i, 0, i, "%d");
    m_table.SetItemText(i, 1, l.channel);
    m_table.SetItemDouble(i, 2, l.lower, "%.3g");
    m_table.SetItemDouble(i, 3, l.upper, "%.3g");
  }
  m_table.Grid->AutoSize();
  m_table.MoveToControl(m_placeholder);
  return true;
}

// Goes down the rows and stops at the first cell that is no number, naming its channel. Rows above
// it are by then taken into m_limits, but OnApply writes nothing after a false.
bool CSchadLimit::TakeTable() {
  for (int i = 1; i <= static_cast<int>(m_limits.size()); ++i) {
    CDamageLimit& l = m_limits[static_cast<std::size_t>(i - 1)];
    // Both cells are read into locals first, so a row with one bad cell leaves its record as it
    // was.
    double lower = 0.0, upper = 0.0;
    if (!m_table.GetItemNumber(i, 2, lower) || !m_table.GetItemNumber(i, 3, upper)) {
      kv::userReport().show(kv::format("%s: %s", l.channel.c_str(), T("Bitte eine Zahl eingeben.").toStdString().c_str()),
                            kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
    l.lower = lower;
    l.upper = upper;
  }
  return true;
}

bool CSchadLimit::OnApply() {
  if (!TakeTable()) return false;
  if (!WriteDamageLimits(m_path, m_limits)) {
    kv::userReport().show(std::string(m_path) + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  return true;
}

// OK keeps what the table shows, as "Übernehmen" does; a refusal keeps the dialog open.
bool CSchadLimit::onOK() { return OnApply(); }
