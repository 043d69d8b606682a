#include "gui/processing/IntegrateDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/Format.h"
#include "platform/StringTable.h"

namespace kvgui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

CIntegrate2Dialog::CIntegrate2Dialog(CIntegrate2& command, const QString& title, bool singleFile,
                                     QWidget* parent)
    : DialogBase(1593, parent), m_cmd(command), m_single(singleFile) {
  setWindowTitle("Integration - Differentation");
  auto* form = new QFormLayout;
  m_title = new QLabel(title, this);
  SetControlId(m_title, 141);
  form->addRow("Dateiname:", m_title);
  m_output = new QLineEdit(this);
  SetControlId(m_output, 161);
  form->addRow("Ausgabedatei:", m_output);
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

  m_placeholder = new QWidget(this);
  SetControlId(m_placeholder, CGridDlg::kGridControlId);
  m_placeholder->setMinimumSize(460, 160);
  body()->addWidget(m_placeholder, 1);
  setMinimumSize(495, 295);

  auto modeChanged = [this] {
    m_cmd.SetMode(m_integrate->isChecked() ? 1 : 0);
    m_output->setText(Q(m_cmd.OutputName()));
  };
  connect(m_integrate, &QRadioButton::toggled, this, modeChanged);
  connect(m_mean, &QCheckBox::toggled, this, [this](bool on) { m_cmd.m_subtractMean = on ? 1 : 0; });
}

bool CIntegrate2Dialog::onInitDialog() {
  if (!m_cmd.IsReady()) return false;
  m_integrate->setChecked(m_cmd.Mode() == 1);
  m_differentiate->setChecked(m_cmd.Mode() == 0);
  m_mean->setChecked(m_cmd.m_subtractMean != 0);
  m_cmd.SetMode(m_cmd.Mode());
  m_output->setText(Q(m_cmd.OutputName()));
  m_output->setEnabled(m_cmd.OutputNameEditable());
  m_table.CreateOnControl(m_placeholder, this);
  fillTable();
  return true;
}

void CIntegrate2Dialog::fillTable() {
  const auto& rows = m_cmd.Channels();
  const int n = static_cast<int>(rows.size()) - 1;
  m_table.InitGrid(n + 1, 5, 1, 1);
  const int headings[] = {35700, 35702, 35628, 35703, 35705};
  for (int c = 0; c < 5; ++c) m_table.SetItemText(0, c, kv::LoadString(headings[c]));
  m_table.SetColumnType(4, kCellCheck);
  for (int r = 1; r <= n; ++r) {
    const ProcessingChannel& ch = rows[static_cast<std::size_t>(r)];
    m_table.SetItemText(r, 0, ch.number);
    m_table.SetItemText(r, 1, ch.name);
    m_table.SetItemText(r, 2, ch.unit);
    if (ch.halfRange > 1e11)
      m_table.SetItemText(r, 3, "float");
    else
      m_table.SetItemDouble(r, 3, ch.halfRange, "%.3f");
    m_table.SetItemCheck(r, 4, m_cmd.IsSelected(r));
  }
  // The range is shown, not edited.
  if (n >= 1) m_table.SetRangeEditable(1, 3, n, 3, false);
  m_table.Grid->AutoSize();
}

void CIntegrate2Dialog::readTable() {
  auto& rows = m_cmd.Channels();
  auto& selected = m_cmd.Selection();
  for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
    ProcessingChannel& ch = rows[static_cast<std::size_t>(r)];
    ch.name = m_table.GetItemText(r, 1);
    ch.unit = m_table.GetItemText(r, 2);
    if (m_table.GetItemText(r, 3) != "float") ch.halfRange = m_table.GetItemDouble(r, 3);
    if (static_cast<std::size_t>(r) < selected.size()) selected[static_cast<std::size_t>(r)] = m_table.GetItemCheck(r, 4) ? 1 : 0;
  }
}

bool CIntegrate2Dialog::onOK() {
  readTable();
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
