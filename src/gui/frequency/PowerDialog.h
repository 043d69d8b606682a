#pragma once
// CPower, the power-spectrum dialog: block size, window, averaging, overlap, output name and the
// spectral-tool output. OK starts the run (core/frequency CPsdRun) on a worker thread and keeps
// the dialog open; the worker's progress arrives through queued calls; "Abbruch" asks the run
// to stop and the dialog closes when the worker has ended: accepted after a complete run,
// rejected after a cancel or a failure.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QThread>
#include <atomic>
#include <exception>
#include <memory>

#include "core/frequency/PowerSpectrum.h"
#include "gui/framework/DialogBase.h"

class CKolvarDoc;

namespace kvgui {

class CPower : public DialogBase {
  Q_OBJECT
 public:
  // The document's file list must not be empty (std::invalid_argument).
  explicit CPower(CKolvarDoc& doc, QWidget* parent = nullptr);
  ~CPower() override;

  QComboBox* blockSizeBox() const { return m_block; }
  QComboBox* windowBox() const { return m_window; }
  QComboBox* averagingBox() const { return m_averaging; }
  QLineEdit* overlapEdit() const { return m_overlap; }
  QLineEdit* outputEdit() const { return m_output; }
  QLineEdit* lineSpacingEdit() const { return m_deltaF; }
  QLineEdit* nyquistEdit() const { return m_nyquist; }
  QCheckBox* spectralBox() const { return m_spectral; }
  QLabel* upperStatus() const { return m_upper; }
  QLabel* lowerStatus() const { return m_lower; }
  QProgressBar* progressBar() const { return m_progress; }
  bool isRunning() const { return m_thread != nullptr; }
  // The settings the last start handed to the run.
  const PsdSettings& settings() const { return m_settings; }
  // The .PSD files the last run completed (full paths).
  const std::vector<CFilename>& Outputs() const { return m_outputs; }

 public slots:
  void reject() override;

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void onBlockSizeChanged();
  void onWorkerEnded();

  CKolvarDoc& m_doc;
  double m_rate = 1.0;
  PsdSettings m_settings;
  std::vector<CFilename> m_outputs;  // written by the worker before it ends
  std::atomic<bool> m_cancel{false};
  int m_result = 0;
  std::exception_ptr m_failure;  // what the worker threw
  QThread* m_thread = nullptr;
  class Observer;
  std::unique_ptr<Observer> m_observer;
  QLineEdit *m_nyquist, *m_deltaF, *m_output, *m_overlap, *m_noise;
  QComboBox *m_block, *m_window, *m_averaging;
  QCheckBox *m_table, *m_spectral;
  QLabel *m_upper, *m_lower;
  QProgressBar* m_progress;
};

}  // namespace kvgui
