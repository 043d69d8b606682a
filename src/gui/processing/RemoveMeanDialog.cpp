/*
 * Chooses one of four level corrections for a command record and edits its channel table.
 * onModeChanged() serves both the first display and every click: it enables the points field,
 * hands the operation to the record and shows the resulting output name. onOK() settles the name
 * first, then takes the points and the table, and ends with Accept().
 */
#include "gui/processing/RemoveMeanDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "gui/processing/DialogParts.h"

namespace kvgui {

CRemove_MeanDialog::CRemove_MeanDialog(CRemove_Mean& command, const QString& title,
                                       bool singleFile, QWidget* parent)
    : DialogBase(1592, parent), m_cmd(command), m_single(singleFile) {
  setWindowTitle("Mittelwert, Offset entfernen bzw. Signal zentrieren");
  auto* form = new QFormLayout;
  AddTitleAndOutput(this, form, title, m_title, m_output);
  body()->addLayout(form);

  auto* options = new QHBoxLayout;
  auto* mode = new QGroupBox("Auswertung", this);
  auto* modeLayout = new QVBoxLayout(mode);
  m_group = new QButtonGroup(this);
  struct Op {
    CRemove_Mean::Operation op;
    int id;
    const char* text;
  };
  for (const Op& o : {Op{CRemove_Mean::RemoveMean, 429, "Mittelwert entfernen"},
                      Op{CRemove_Mean::Centre, 293, "Signale zentrieren"},
                      Op{CRemove_Mean::RemoveOffset, 294, "Remove Offset"},
                      Op{CRemove_Mean::RemoveDrift, 295, "Remove Drift/Offset"}}) {
    auto* b = new QRadioButton(o.text, mode);
    SetControlId(b, o.id);
    // The operation's value is both the array index and the group id, so the four values must
    // differ and stay within 0 to 3.
    m_ops[o.op] = b;
    m_group->addButton(b, o.op);
    modeLayout->addWidget(b);
  }
  options->addWidget(mode);
  auto* pointsForm = new QFormLayout;
  m_points = new QLineEdit(this);
  SetControlId(m_points, 1664);
  // Nineteen digits always fit the unsigned 64-bit number that onOK() reads; twenty might not.
  m_points->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]{1,19}"), m_points));
  pointsForm->addRow("Anzahl Punkte für Mittelwert", m_points);
  options->addLayout(pointsForm);
  body()->addLayout(options);

  m_placeholder = MakeTablePlaceholder(this, 460, 160);
  body()->addWidget(m_placeholder, 1);
  setMinimumSize(495, 295);
  connect(m_group, &QButtonGroup::idClicked, this, [this](int) { onModeChanged(); });
}

bool CRemove_MeanDialog::onInitDialog() {
  if (!m_cmd.IsReady()) return false;
  m_ops[m_cmd.m_operation]->setChecked(true);
  m_points->setText(QString::number(m_cmd.m_points));
  m_table.CreateOnControl(m_placeholder, this);
  FillChannelTable(m_table, m_cmd, false);
  // setChecked() sends no idClicked, so the first update is called by hand.
  onModeChanged();
  m_output->setEnabled(m_cmd.OutputNameEditable());
  return true;
}

// A name typed earlier is replaced by the record's. With no button checked the id is -1 and is
// raised to 0.
void CRemove_MeanDialog::onModeChanged() {
  const auto op = static_cast<CRemove_Mean::Operation>(std::max(0, m_group->checkedId()));
  m_points->setEnabled(op == CRemove_Mean::RemoveDrift);
  m_cmd.SetOperation(op);
  m_output->setText(Q(m_cmd.OutputName()));
}

bool CRemove_MeanDialog::onOK() {
  if (m_single && !m_cmd.AcceptOutput(S(m_output->text()))) return false;
  // An empty field or 0 keeps the stored count, while 250 replaces it.
  bool ok = false;
  const qulonglong points = m_points->text().toULongLong(&ok);
  // The drift is estimated from at least one point at either end.
  if (ok && points >= 1) m_cmd.m_points = points;
  ReadChannelTable(m_table, m_cmd, false);
  m_cmd.Accept();
  return true;
}

}  // namespace kvgui
