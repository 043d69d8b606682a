#pragma once
// COrdercut, "OrderCut": the order spectra of a project's files. The dialog only fixes the order
// list (1.0, 1.5, 2.0 on OK); its speed-channel list is shown empty, as the computation does not
// use it. The run is core's CPsdRun with OrderSpectraSettings().
#include <QComboBox>

#include "core/frequency/PowerSpectrum.h"
#include "gui/framework/DialogBase.h"

namespace kvgui {

class COrdercut : public DialogBase {
  Q_OBJECT
 public:
  explicit COrdercut(QWidget* parent = nullptr);
  // The settings for the run; the orders are set by OK.
  const PsdSettings& settings() const { return m_settings; }

 protected:
  bool onOK() override;

 private:
  PsdSettings m_settings;
  QComboBox* m_speed;
};

}  // namespace kvgui
