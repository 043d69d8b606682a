#pragma once
// The filtered-resampling dialog: the first file's name, channel count and rate, the rate
// wanted, "Rate fix setzen" and "digitale Signale". Its start button runs the CResampling
// record itself (after asking for the digital channels when they are wanted), shows the report
// of old and new rates and closes.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/processing/Resampler.h"
#include "gui/framework/DialogBase.h"

namespace kv {
class ProgressSink;
}

namespace kvgui {

class CResamplingDlg : public DialogBase {
  Q_OBJECT
 public:
  // `sink`: where the run's progress goes; without one the dialog shows a progress window.
  CResamplingDlg(CResampling& command, kv::ProgressSink* sink = nullptr, QWidget* parent = nullptr);

  QLineEdit* nameEdit() const { return m_name; }
  QLineEdit* channelsEdit() const { return m_channels; }
  QLineEdit* sourceRateEdit() const { return m_source; }
  QLineEdit* rateEdit() const { return m_rate; }
  QCheckBox* rateFixedBox() const { return m_fixed; }
  QCheckBox* digitalBox() const { return m_digital; }
  QPushButton* startButton() const { return m_start; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  bool askDigitalChannels();

  CResampling& m_cmd;
  kv::ProgressSink* m_sink;
  QLineEdit* m_name;
  QLineEdit* m_channels;
  QLineEdit* m_source;
  QLineEdit* m_rate;
  QCheckBox* m_fixed;
  QCheckBox* m_digital;
  QPushButton* m_start;
};

}  // namespace kvgui
