/*
 * Lets the user choose between integration and differentiation and edit the channel table of a
 * command record. Mode and mean removal go into the record as soon as they change, and a mode
 * change also fetches the output name anew. The table and the name are taken in onOK(), before the
 * record's Accept().
 */
#include "gui/processing/IntegrateDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "gui/processing/DialogParts.h"

namespace kvgui {

CIntegrate2Dialog::CIntegrate2Dialog(CIntegrate2& command, const QString& title, bool singleFile,
                                     QWidget* parent)
    : DialogBase(1593, parent), m_cmd(command), m_single(singleFile) {
  setWindowTitle("Integration - Differentation");
  auto* form = new QFormLayout;
  AddTitleAndOutput(this, form, title, m_title, m_output);
  body()->addLayout(form);

  auto* options = new QHBoxLayout;
  auto* mode = new QGroupBox("Berechnung", this);
  auto* modeLayout = new QVBoxLayout(mode);
  m_integrate = new QRadioButton("Integrieren", mode);
  m_differentiate = new QRadioButton("Differenzieren", mode);
  SetControlId(m_integrate, 436);
  SetControlId(m_differentiate, 437);
  modeLayout->addWidget(m_integrate);
  modeLayout->addWidget(m_differentiate);
  options->addWidget(mode);
  m_mean = new QCheckBox("Mittelwert subtrahieren", this);
  SetControlId(m_mean, 438);
  options->addWidget(m_mean);
  body()->addLayout(options);

  m_placeholder = MakeTablePlaceholder(this, 460, 160);
  body()->addWidget(m_placeholder, 1);
  setMinimumSize(495, 295);

  auto modeChanged = [this] {
    m_cmd.SetMode(m_integrate->isChecked() ? 1 : 0);
    m_output->setText(Q(m_cmd.OutputName()));
  };
  // One connection serves both buttons, as they exclude each other. A name typed before the switch
  // is replaced.
  connect(m_integrate, &QRadioButton::toggled, this, modeChanged);
  connect(m_mean, &QCheckBox::toggled, this, [this](bool on) { m_cmd.m_subtractMean = on ? 1 : 0; });
}

bool CIntegrate2Dialog::onInitDialog() {
  if (!m_cmd.IsReady()) return false;
  m_integrate->setChecked(m_cmd.Mode() == 1);
  m_differentiate->setChecked(m_cmd.Mode() == 0);
  m_mean->setChecked(m_cmd.m_subtractMean != 0);
  // With mode 0 a fresh integrate button does not toggle, so SetMode() is called here for either
  // mode.
  m_cmd.SetMode(m_cmd.Mode());
  m_output->setText(Q(m_cmd.OutputName()));
  m_output->setEnabled(m_cmd.OutputNameEditable());
  m_table.CreateOnControl(m_placeholder, this);
  FillChannelTable(m_table, m_cmd, true);
  return true;
}

// The table is stored first, so its edits are in the record even when the name is refused. The
// variant for several files sets the name built by RpcOutputName() without asking AcceptOutput().
bool CIntegrate2Dialog::onOK() {
  ReadChannelTable(m_table, m_cmd, true);
  const std::string name = m_output->text().toStdString();
  if (m_single) {
    if (!m_cmd.AcceptOutput(name)) return false;
  } else {
    m_cmd.SetOutputName(CIntegrate2::RpcOutputName(name, m_cmd.FirstFamily()));
  }
  m_cmd.Accept();
  return true;
}

}  // namespace kvgui
