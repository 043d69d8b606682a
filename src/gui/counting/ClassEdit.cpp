/*
 * Shows one cell of a from-to matrix and writes an edited cycle count back into a private copy of
 * that matrix. SetMatrices copies the view's data in, SelectCell loads one cell into the current
 * members, and fillControls turns those members into text. OnEnter goes the other way, from the
 * fields through the checks into the members and the count matrix. The owner sees an edit by
 * reading Counts() once changesSaved has been emitted; its own arrays are not touched.
 */
#include "gui/counting/ClassEdit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

#include "core/general/DataExchange.h"
#include "gui/grid/GridDlg.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;
using kvgui::text::Q;

// The limits of the fields as the window takes them.
constexpr int kMaxClassIndex = 128;
constexpr double kMaxCycles = 1e9;

}  // namespace

CClassEdit::CClassEdit(const double* counts, const double* damages, int n, QWidget* owner)
    : QDialog(owner) {
  setWindowTitle(T("Class - Edit"));
  setModal(false);
  auto* g = new QGridLayout(this);
  auto edit = [](int id, bool enabled) {
    auto* e = new QLineEdit;
    kvgui::SetControlId(e, id);
    e->setEnabled(enabled);
    return e;
  };
  // Just the count can be typed into. The other three fields are disabled displays, yet OnEnter
  // parses them again, so their text must stay readable as numbers.
  m_fromEdit = edit(502, false);
  m_toEdit = edit(324, false);
  m_countEdit = edit(222, true);
  m_damageEdit = edit(390, false);
  g->addWidget(new QLabel(T("Von")), 0, 0);
  g->addWidget(m_fromEdit, 0, 1);
  g->addWidget(new QLabel(T("Nach")), 0, 2);
  g->addWidget(m_toEdit, 0, 3);
  g->addWidget(new QLabel(T("LW")), 1, 0);
  g->addWidget(m_countEdit, 1, 1, 1, 3);
  g->addWidget(new QLabel(T("Schädigung [%]")), 2, 0);
  g->addWidget(m_damageEdit, 2, 1, 1, 3);
  m_enter = new QPushButton(T("Enter"));
  kvgui::SetControlId(m_enter, 1);
  m_enter->setDefault(true);
  m_save = new QPushButton(T("Änderungen sichern"));
  kvgui::SetControlId(m_save, 503);
  m_cancel = new QPushButton(T("Abbruch"));
  kvgui::SetControlId(m_cancel, 2);
  g->addWidget(m_enter, 3, 0);
  g->addWidget(m_save, 3, 1, 1, 2);
  g->addWidget(m_cancel, 3, 3);
  g->setColumnStretch(1, 1);
  setMinimumSize(360, 135);
  SetMatrices(counts, damages, n);
  connect(m_enter, &QPushButton::clicked, this, &CClassEdit::OnEnter);
  // The fields are taken over first, and a refused field suppresses the signal, so a receiver
  // reading Counts() finds the typed value already stored.
  connect(m_save, &QPushButton::clicked, this, [this] {
    if (OnEnter()) emit changesSaved();
  });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  fillControls();
}

void CClassEdit::SetMatrices(const double* counts, const double* damages, int n) {
  m_n = std::max(0, n);
  // Indices run from 0 to n inclusive, so n = 2 gives 3 * 3 = 9 cells. A negative n is treated as
  // 0 and still leaves one cell to index.
  const std::size_t cells = static_cast<std::size_t>(m_n + 1) * static_cast<std::size_t>(m_n + 1);
  m_counts.assign(cells, 0.0);
  m_damages.assign(cells, 0.0);
  // A null pointer leaves its matrix at zero; a non-null one must point to at least `cells`
  // doubles.
  if (counts) std::copy(counts, counts + cells, m_counts.begin());
  if (damages) std::copy(damages, damages + cells, m_damages.begin());
  // The new matrix may be smaller than the last one, so the current cell is pulled back inside it.
  // Neither index is ever negative, which makes the upper bound enough.
  m_from = std::min(m_from, m_n);
  m_to = std::min(m_to, m_n);
}

void CClassEdit::SelectCell(int from, int to) {
  m_from = std::clamp(from, 0, m_n);
  m_to = std::clamp(to, 0, m_n);
  // From varies fastest: with m_n = 4, from 2 and to 3 give 2 + 3 * 5 = 17.
  const std::size_t cell =
      static_cast<std::size_t>(m_from) + static_cast<std::size_t>(m_to) * static_cast<std::size_t>(m_n + 1);
  m_count = m_counts[cell];
  m_damage = m_damages[cell];
  fillControls();
}

void CClassEdit::fillControls() {
  m_fromEdit->setText(Q(FieldText(static_cast<long long>(m_from))));
  m_toEdit->setText(Q(FieldText(static_cast<long long>(m_to))));
  m_countEdit->setText(Q(FieldText(m_count, kDoubleFieldDigits)));
  m_damageEdit->setText(Q(FieldText(m_damage, kDoubleFieldDigits)));
}

bool CClassEdit::OnEnter() {
  // Reports the reason, puts the focus on the offending field and returns false, so a check can
  // refuse and leave OnEnter in one statement.
  auto refuse = [this](QLineEdit* e, const std::string& message) {
    kv::userReport().show(message, windowTitle().toStdString(), kv::MsgIcon::Warning);
    e->setFocus();
    return false;
  };
  const FieldValue<int> from = ReadIntField(m_fromEdit->text().toStdString());
  if (!from) return refuse(m_fromEdit, from.message);
  if (auto m = CheckIntRange(*from.value, 0, kMaxClassIndex); !m.empty()) return refuse(m_fromEdit, m);
  const FieldValue<int> to = ReadIntField(m_toEdit->text().toStdString());
  if (!to) return refuse(m_toEdit, to.message);
  if (auto m = CheckIntRange(*to.value, 0, kMaxClassIndex); !m.empty()) return refuse(m_toEdit, m);
  const FieldValue<double> count = ReadRealField(m_countEdit->text().toStdString());
  if (!count) return refuse(m_countEdit, count.message);
  if (auto m = CheckRealRange(*count.value, 0.0, kMaxCycles, kDoubleFieldDigits); !m.empty())
    return refuse(m_countEdit, m);
  const FieldValue<double> damage = ReadRealField(m_damageEdit->text().toStdString());
  if (!damage) return refuse(m_damageEdit, damage.message);
  // An index beyond the matrix cannot be stored either.
  if (*from.value > m_n || *to.value > m_n) return refuse(m_fromEdit, CheckIntRange(std::max(*from.value, *to.value), 0, m_n));
  // Members change from here on, after all checks have passed, so a refusal leaves both the cell
  // and the matrix as they were.
  m_from = *from.value;
  m_to = *to.value;
  m_count = *count.value;
  m_damage = *damage.value;
  // The count goes into the matrix; the damage value is kept in m_damage and m_damages stays
  // unchanged.
  m_counts[static_cast<std::size_t>(m_from) +
           static_cast<std::size_t>(m_to) * static_cast<std::size_t>(m_n + 1)] = m_count;
  return true;
}
