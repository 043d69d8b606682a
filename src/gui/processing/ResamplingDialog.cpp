/*
 * Fills a form from a CResampling record, checks the typed rate and runs the record while the
 * dialog is still open. Opening needs a ready record and resets its rate and digital flag, so
 * values left there earlier do not survive. onOK writes the rate and the fixed flag back, lets
 * askDigitalChannels add the channel choice and only then starts the run. The digital tick takes
 * another path: it reaches the record at once, through the box's toggled signal.
 */
#include "gui/processing/ResamplingDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <cstdlib>

#include "gui/grid/DigitChanSelDlg.h"
#include "gui/processing/DialogParts.h"
#include "gui/dialogs/SimpleGridDlg.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"

namespace kvgui {

CResamplingDlg::CResamplingDlg(CResampling& command, kv::ProgressSink* sink, QWidget* parent)
    : DialogBase(4057, parent), m_cmd(command), m_sink(sink) {
  setWindowTitle("Resampling");
  auto* nameForm = new QFormLayout;
  m_name = new QLineEdit(this);
  m_name->setReadOnly(true);
  SetControlId(m_name, 1012);
  nameForm->addRow("Dateiname:", m_name);
  body()->addLayout(nameForm);

  auto* info = new QGroupBox("Dateiinformationen", this);
  auto* infoForm = new QFormLayout(info);
  m_channels = new QLineEdit(info);
  m_channels->setReadOnly(true);
  SetControlId(m_channels, 1015);
  infoForm->addRow("Kanalanzahl:", m_channels);
  m_source = new QLineEdit(info);
  m_source->setReadOnly(true);
  SetControlId(m_source, 1020);
  infoForm->addRow("Sampling Rate:", m_source);
  body()->addWidget(info);

  auto* settings = new QGroupBox("Resampling Einstellungen", this);
  auto* settingsForm = new QFormLayout(settings);
  m_rate = new QLineEdit(settings);
  SetControlId(m_rate, 1026);
  settingsForm->addRow("Sampling Rate:", m_rate);
  m_fixed = new QCheckBox("Rate fix setzen", settings);
  SetControlId(m_fixed, 1223);
  settingsForm->addRow(m_fixed);
  m_digital = new QCheckBox("digitale Signale", settings);
  SetControlId(m_digital, 1267);
  settingsForm->addRow(m_digital);
  body()->addWidget(settings);

  m_start = buttons()->button(QDialogButtonBox::Ok);
  m_start->setText("Resampling Starten");
  SetControlId(m_start, 1019);
  buttons()->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
  connect(m_digital, &QCheckBox::toggled, this,
          [this](bool on) { m_cmd.m_digitalSignals = on ? 1 : 0; });
}

bool CResamplingDlg::onInitDialog() {
  if (!m_cmd.IsReady()) return false;
  m_cmd.m_rate = CResampling::ProfileRate();
  m_name->setText(Q(m_cmd.FirstInputName()));
  m_channels->setText(QString::number(m_cmd.ChannelCount()));
  m_source->setText(Q(kv::format("%f", m_cmd.FirstRecordRate())));
  m_rate->setText(Q(kv::format("%g", m_cmd.m_rate)));
  m_fixed->setChecked(true);
  m_digital->setChecked(false);
  // A box that is already unticked emits no toggled signal from setChecked(false), so the record's
  // flag has to be cleared directly.
  m_cmd.m_digitalSignals = 0;
  return true;
}

bool CResamplingDlg::askDigitalChannels() {
  const std::vector<std::string> names = m_cmd.ChannelNames();
  // Every channel starts analogue; a tick makes it digital.
  std::vector<int> marks(names.size() + 1, -1);
  // Three names give {0, -1, -1, -1}: one slot more than there are names, with slot 0 set apart
  // from the channel marks.
  marks[0] = 0;
  CDigitChanSelDlg choice(marks, names, this);
  // Leaving here keeps whatever digital choice the record held before, because SetDigitalChoice
  // has not been called yet.
  if (choice.DoModal() != QDialog::Accepted) return false;
  m_cmd.SetDigitalChoice(marks);
  return true;
}

bool CResamplingDlg::onOK() {
  const double rate = kv::strtodC(S(m_rate->text()).c_str(), nullptr);
  // The negated comparison refuses NaN as well as zero and negative rates; rate <= 0.0 would let
  // NaN through.
  if (!(rate > 0.0)) {
    m_rate->setFocus();
    m_rate->selectAll();
    kv::userReport().show("Bitte eine Abtastrate größer als 0 eingeben.", kv::LoadString(35401),
                          kv::MsgIcon::Error);
    return false;
  }
  m_cmd.m_rate = rate;
  m_cmd.m_rateFixed = m_fixed->isChecked() ? 1 : 0;
  // Cancelling the channel selection does not cancel the resampling: the flag is cleared and the
  // run goes on without digital channels.
  if (m_cmd.m_digitalSignals && !askDigitalChannels()) m_cmd.m_digitalSignals = 0;
  const bool result = RunWithProgress(m_sink, parentWidget(),
                                      [this](CAbort& progress) { return m_cmd.RunResampling(progress); });
  // The report is shown only if the grid accepts its columns; the run counts as successful either
  // way.
  if (result) {
    const int rows = static_cast<int>(m_cmd.m_reportNames.size());
    CSimpleGridDlg report(rows, this);
    if (report.SetColumns(m_cmd.m_reportNames, m_cmd.m_reportOld, m_cmd.m_reportNew))
      report.doModal();
    return true;
  }
  // A run that returns false closes the dialog as rejected instead of leaving it open for another
  // try.
  reject();
  return false;
}

}  // namespace kvgui
