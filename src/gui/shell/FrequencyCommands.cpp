#include "gui/shell/FrequencyCommands.h"

#include <QApplication>

#include <atomic>

#include "core/documents/KolvarDoc.h"
#include "core/frequency/OrderCut.h"
#include "core/frequency/PowerSpectrum.h"
#include "core/general/Abort.h"
#include "gui/framework/Application.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/frequency/OrderCutDialog.h"
#include "gui/frequency/OrderSpectraDialog.h"
#include "gui/frequency/PowerDialog.h"
#include "platform/UserReport.h"

bool RunPowerSpectrumCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return false;
  kvgui::CPower dialog(doc, parent);
  if (dialog.doModal() != QDialog::Accepted) return false;
  // The spectra are shown at once: every .PSD the run completed opens in a frequency plot.
  if (kvgui::Application* app = kvgui::Application::instance())
    for (const CFilename& psd : dialog.Outputs()) app->openDocumentFile(QString::fromStdString(psd));
  return true;
}

bool RunOrderCutCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return false;
  kvgui::COrdget dialog(doc, parent);
  if (!dialog.isFileValid() || dialog.doModal() != QDialog::Accepted) return false;
  COrderCutRun run(dialog.settings(), dialog.job(), kv::userReport());
  kvgui::AbortWindow window(parent);
  window.show();
  CAbort progress(window);
  progress.SetStatusText("Wavelet");
  return run.ComputeOrderCut(progress) == 1;
}

bool RunOrderSpectraCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return false;
  kvgui::COrdercut dialog(parent);
  dialog.doModal();
  PsdJob job;
  job.dataDirectory = doc.m_folder;
  job.files = doc.m_files;
  job.channels = doc.m_channels;
  std::atomic<bool> cancel{false};
  CPsdRun run(dialog.settings(), job, cancel, nullptr, nullptr, &kv::userReport());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int done = run.ComputePsd();
  QApplication::restoreOverrideCursor();
  return done == 1;
}
