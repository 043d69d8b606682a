/*
 * Edits the point count, its variable form and the slope limits of a command through references to
 * the command's own fields. A changed count is written through at once and redraws the slope
 * column; onOK() takes the other values and then asks the optional accept callback. The two
 * derived dialogs supply the fields, the rate and, for the ramp, a callback. Table row, channel
 * and limit share one index that starts at 1.
 */
#include "gui/processing/PointsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "gui/processing/DialogParts.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

namespace kvgui {

namespace {
// Text without a leading number gives 0, so an emptied field counts as 0.
int ToInt(const QLineEdit* e) { return static_cast<int>(std::strtol(S(e->text()).c_str(), nullptr, 10)); }
}  // namespace

CPointsDialog::CPointsDialog(int resourceId, const QString& caption, Settings settings,
                             bool rateEdit, QWidget* parent)
    : DialogBase(resourceId, parent), m_set(std::move(settings)) {
  setWindowTitle(caption);
  auto* form = new QFormLayout;
  m_rate = new QLabel(this);
  SetControlId(m_rate, 1022);
  form->addRow("Originalfrequenz", m_rate);
  if (rateEdit) {
    m_rateEdit = new QLineEdit(this);
    m_rateEdit->setReadOnly(true);
    // sampleRateEdit() looks this edit up under the name 339, so both places must change together.
    SetControlId(m_rateEdit, 339);
    form->addRow("Abtastrate [Hz]", m_rateEdit);
  }
  m_points = new QLineEdit(this);
  SetControlId(m_points, 1023);
  m_points->setValidator(new QIntValidator(0, 1000, m_points));
  form->addRow("Punkte einfügen:", m_points);
  m_variable = new QCheckBox("Variable Punkteanzahl verwenden", this);
  SetControlId(m_variable, 1033);
  form->addRow(m_variable);
  m_minimum = new QLineEdit(this);
  SetControlId(m_minimum, 1164);
  m_minimum->setValidator(new QIntValidator(0, 1000, m_minimum));
  form->addRow("Min. Punkte:", m_minimum);
  m_output = new QLineEdit(this);
  SetControlId(m_output, 1032);
  form->addRow("Ausgabedatei:", m_output);
  body()->addLayout(form);
  m_placeholder = MakeTablePlaceholder(this, 420, 140);
  body()->addWidget(m_placeholder, 1);
  buttons()->button(QDialogButtonBox::Cancel)->setText("Abbruch");

  connect(m_variable, &QCheckBox::toggled, this, [this](bool on) {
    m_points->setEnabled(!on);
    m_minimum->setEnabled(on);
  });
  // A new points count brings back the proposed slopes.
  connect(m_points, &QLineEdit::textChanged, this, [this] {
    // Runs on every change of the text: deleting 5 and typing 8 takes the count through 0 and
    // redraws the column twice. Slopes typed since the last OK are lost, as only onOK() reads
    // them.
    const int p = ToInt(m_points);
    if (p == m_set.points) return;
    m_set.points = p;
    showLimits();
  });
}

bool CPointsDialog::onInitDialog() {
  if (!m_set.cmd.IsReady()) return false;
  const QString rate = Q(kv::format("%f", m_set.rate));
  m_rate->setText(rate);
  if (m_rateEdit) m_rateEdit->setText(rate);
  {
    // The handler redraws the table, which is not created until further down.
    QSignalBlocker block(m_points);
    m_points->setText(QString::number(m_set.points));
  }
  m_minimum->setText(QString::number(m_set.minimum));
  m_variable->setChecked(m_set.variable != 0);
  // Set by hand, since a box that is already unchecked sends no toggle.
  m_points->setEnabled(m_set.variable == 0);
  m_minimum->setEnabled(m_set.variable != 0);
  m_output->setText(Q(m_set.cmd.OutputName()));
  m_output->setEnabled(m_set.cmd.OutputNameEditable());

  const auto& rows = m_set.cmd.Channels();
  const int n = static_cast<int>(rows.size()) - 1;
  m_table.CreateOnControl(m_placeholder, this);
  m_table.InitGrid(n + 1, 4, 1, 1);
  const int headings[] = {35706, 35702, 35628, 35761};
  for (int c = 0; c < 4; ++c) m_table.SetItemText(0, c, kv::LoadString(headings[c]));
  for (int r = 1; r <= n; ++r) {
    m_table.SetItemInt(r, 0, r, "%i");
    m_table.SetItemText(r, 1, rows[static_cast<std::size_t>(r)].name);
    m_table.SetItemText(r, 2, rows[static_cast<std::size_t>(r)].unit);
  }
  m_table.SetColumnEditable(1, false);
  m_table.SetColumnEditable(2, false);
  showLimits();
  return true;
}

// The shorter of limits and table rows ends the loop, and entry 0 is skipped because row 0 holds
// the headings.
void CPointsDialog::showLimits() {
  const auto& limits = m_set.limits;
  for (int r = 1; r < static_cast<int>(limits.size()) && r < m_table.GetRowCount(); ++r)
    m_table.SetItemDouble(r, 3, limits[static_cast<std::size_t>(r)], "%f");
  m_table.Grid->AutoSize();
  m_table.Grid->viewport()->update();
}

// The values are in the command's fields before accept() runs and stay there if it refuses; the
// output name is set only after it agrees.
bool CPointsDialog::onOK() {
  m_set.points = ToInt(m_points);
  m_set.minimum = ToInt(m_minimum);
  m_set.variable = m_variable->isChecked() ? 1 : 0;
  auto& limits = m_set.limits;
  for (int r = 1; r < static_cast<int>(limits.size()) && r < m_table.GetRowCount(); ++r)
    limits[static_cast<std::size_t>(r)] = m_table.GetItemDouble(r, 3);
  if (m_set.accept && !m_set.accept()) return false;
  m_set.cmd.SetOutputName(S(m_output->text()));
  return true;
}

// The record must outlive the dialog, which keeps references to its fields; only the rate is
// copied. The empty last entry means that OK makes no check.
CResampleDialog::CResampleDialog(CResample& c, QWidget* parent)
    : CPointsDialog(345, "Resample Data",
                    Settings{c, c.m_points, c.m_minPoints, c.m_variablePoints, c.m_slopeLimits,
                             c.FirstRecordRate(), {}},
                    false, parent) {}

CRampeDialog::CRampeDialog(CRampe& c, QWidget* parent)
    : CPointsDialog(4240, "Datenpunkte mit Rampe verbinden",
                    Settings{c, c.m_points, c.m_minPoints, c.m_variablePoints, c.m_slopeLimits,
                             c.InputRate(), [&c] { return c.AcceptLimits(); }},
                    true, parent) {}

}  // namespace kvgui
