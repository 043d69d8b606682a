#include "gui/shell/FrequencyCommands.h"

#include <QApplication>
#include <QFileDialog>

#include <algorithm>
#include <atomic>

#include "core/documents/KolvarDoc.h"
#include "core/frequency/OrderCut.h"
#include "core/frequency/PowerSpectrum.h"
#include "core/general/Abort.h"
#include "gui/framework/Application.h"
#include "platform/Text.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/frequency/OrderCutDialog.h"
#include "gui/frequency/OrderSpectraDialog.h"
#include "gui/frequency/MatrixValueDialog.h"
#include "gui/frequency/PowerDialog.h"
#include "gui/frequency/StatisticsChoiceDialog.h"
#include "gui/frequency/WaterfallDialog.h"
#include "gui/plots/WaterView.h"
#include "gui/shell/KolvarApp.h"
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

kvgui::CWaterDocument* RunWaterfallCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return nullptr;
  kvgui::CWATER dialog(doc.m_files, doc.m_folder, doc.m_appendixText, doc.m_objectText, parent);
  if (!dialog.isFileValid() || dialog.doModal() != QDialog::Accepted) return nullptr;
  CKolvarApp* app = CKolvarApp::instance();
  kvgui::DocTemplate* t = app ? app->docTemplate(CKolvarApp::kWaterfallTemplate) : nullptr;
  auto* wd = t ? qobject_cast<kvgui::CWaterDocument*>(t->openDocumentFile(QString())) : nullptr;
  if (!wd) return nullptr;
  wd->setTitle("Frequency Plot");
  const std::size_t i = static_cast<std::size_t>(std::max(dialog.fileIndex(), 0));
  const CInputfileinfo& file = doc.m_files[std::min(i, doc.m_files.size() - 1)];
  if (!wd->Start(doc.m_folder, file.FileName, kv::userReport())) return wd;
  CMyPlotDoc& plot = wd->plot();
  plot.m_header1 = dialog.beilage();
  plot.m_header2 = dialog.objekt();
  plot.m_header3 = dialog.section();
  CWaterPlot& w = *wd->water();
  w.m_channel = dialog.channel();
  w.m_speedChannel = dialog.speedChannel();
  wd->display().mode = dialog.displayMode();
  w.m_window = dialog.window();
  if (w.m_speedChannel != 0 && dialog.speedStepText() != "not defined") {
    w.m_speedStep = true;
    w.m_delta = static_cast<float>(kv::parseDouble(dialog.speedStepText()));
  }
  w.m_blockSize = dialog.blockSize();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  wd->Compute(dialog.begin(), dialog.end(), kv::userReport());
  QApplication::restoreOverrideCursor();
  wd->updateAllViews(nullptr);
  return wd;
}

bool ChooseStatisticsOutputs(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_switches.size() < 2) doc.m_switches.resize(2, 0);
  kvgui::CSubStatistik dialog(static_cast<int>(doc.m_switches[1]), parent);
  if (dialog.doModal() != QDialog::Accepted) return false;
  int bits = 0;
  dialog.GetSelection(&bits);
  doc.m_switches[1] = static_cast<unsigned>(bits);
  std::string templatePath;
  doc.m_excelTemplateFlag = dialog.GetExcelTemplate(&templatePath);
  doc.m_excelTemplate = templatePath;
  return true;
}

bool RunMatrixEditCommand(QWidget* parent, const std::string& path) {
  std::string file = path;
  if (file.empty())
    file = QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        "Matrix-Dateien (*.PSD *.TRN);;Alle Dateien (*.*)")
               .toStdString();
  if (file.empty()) return false;
  kvgui::CMatrixValue dialog{CFilename(file), parent};
  return dialog.doModal() == QDialog::Accepted;
}
