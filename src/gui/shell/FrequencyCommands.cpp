/*
 * Runs the frequency analyses a data window offers: a modal dialog collects the settings, and only
 * after OK does a run or a new window follow. The order cut and the waterfall compute on the
 * calling thread. The order spectra compute on a worker, which reports through a progress sink and
 * learns of Cancel through a shared atomic flag. Results open through the application object, and
 * without one the order cut and the spectra still count as done.
 */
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
#include "gui/framework/QtText.h"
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
#include "gui/timeplot/TPlotView.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

bool RunPowerSpectrumCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return false;
  kvgui::CPower dialog(doc, parent);
  if (dialog.doModal() != QDialog::Accepted) return false;
  // The spectra are shown at once: every .PSD the run completed opens in a frequency plot.
  if (kvgui::Application* app = kvgui::Application::instance())
    for (const CFilename& psd : dialog.Outputs()) app->openDocumentFile(QString::fromStdString(psd));
  // True says that the run was accepted; a spectrum that fails to open does not change it.
  return true;
}

bool RunOrderCutCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return false;
  kvgui::COrdget dialog(doc, parent);
  // The validity check comes first, so a dialog that found no usable file is never shown.
  if (!dialog.isFileValid() || dialog.doModal() != QDialog::Accepted) return false;
  COrderCutRun run(dialog.settings(), dialog.job(), kv::userReport());
  bool written = false;
  {
    // The inner block destroys the progress window before the time plot opens; the result flag
    // lives outside it because it is needed afterwards.
    kvgui::AbortWindow window(parent);
    window.show();
    CAbort progress(window);
    progress.SetStatusText("Wavelet");
    written = run.ComputeOrderCut(progress) == 1;
  }
  // The result of a one-file run is shown in a time plot, every curve in one strip.
  if (written && dialog.job().files.size() == 1)
    if (CKolvarApp* app = CKolvarApp::instance())
      if (kvgui::DocTemplate* t = app->docTemplate(CKolvarApp::kTimePlotTemplate))
        if (auto* plot = qobject_cast<kvgui::CTPlotDocument*>(t->openDocumentFile(QString::fromStdString(run.OutputPath()), true))) {
          // The mode is set after the document has opened, so the views must be updated to take it
          // up.
          plot->tplot().m_layoutMode = 2;
          plot->updateAllViews(nullptr);
        }
  return written;
}

namespace {

// The order spectra's progress, reported on the worker thread and shown through a queued sink:
// the file lines, the bar, the files still to do. A Cancel of the window ends the run at the
// next report.
class OrderSpectraProgress final : public PsdObserver {
 public:
  OrderSpectraProgress(kv::ProgressSink& sink, std::atomic<bool>& cancel, int files)
      : m_sink(sink), m_cancel(cancel), m_left(files) {}
  void statusLines(const std::string& upper, const std::string& lower) override {
    // A changed upper line counts as the next file. The counter shows the value before the
    // decrement, so three files give 3, 2, 1; the lower limit keeps further changes at 0.
    if (upper != m_upper) {
      m_upper = upper;
      m_sink.setCounter(kv::ProgressCounter::Task, kv::format("%i", std::max(0, m_left--)));
    }
    m_sink.setFileLines(upper, lower);
    poll();
  }
  void progressRange(int maximum) override {
    m_maximum = maximum;
    // No real percentage is -1, so the call below reports 0% even when the previous range also
    // stood at 0.
    m_percent = -1;
    progressPosition(0);
  }
  void progressPosition(int position) override {
    // The product is formed in 64 bits, since position times 100 overflows an int above about 21
    // million. The division truncates: 50 of 400 gives 12. An empty range gives 0 instead of
    // dividing by zero.
    const int p = m_maximum > 0 ? static_cast<int>(static_cast<long long>(position) * 100 / m_maximum) : 0;
    // The bar is sent only when the whole percentage changes, which spares the sink repeated
    // reports; Cancel is still polled on every call.
    if (p != m_percent) m_sink.setBar(p, kv::format("%i%%", p));
    m_percent = p;
    poll();
  }

 private:
  void poll() {
    // The flag is only ever set here, so a Cancel seen once holds for the rest of the run.
    if (m_sink.processEvents()) m_cancel = true;
  }
  kv::ProgressSink& m_sink;
  std::atomic<bool>& m_cancel;
  int m_left;
  int m_maximum = 0, m_percent = -1;
  std::string m_upper;
};

}  // namespace

int RunOrderSpectra(CKolvarDoc& doc, const PsdSettings& settings, kvgui::AbortWindow& window,
                    std::vector<CFilename>* outputs) {
  PsdJob job;
  job.dataDirectory = doc.m_folder;
  job.files = doc.m_files;
  job.channels = doc.m_channels;
  std::atomic<bool> cancel{false};
  int done = 0;
  window.setCaption(kv::LoadString(35533));
  window.setBarColour(0x400080);  // red 128, green 0, blue 64
  window.setStatusText("");
  window.show();
  // The worker uses the job, the flag and the result by reference, so these locals must outlive
  // it: the code relies on this call returning only when the work has ended.
  kvgui::runOnWorker(window, [&](kv::ProgressSink& sink) {
    OrderSpectraProgress progress(sink, cancel, static_cast<int>(job.files.size()));
    CPsdRun run(settings, job, cancel, &progress, nullptr, &kv::userReport());
    done = run.ComputePsd();
    // Copied whatever the result, so the caller also gets the files completed before a Cancel or
    // failure.
    if (outputs) *outputs = run.Outputs();
  });
  window.hide();
  return done;
}

bool RunOrderSpectraCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return false;
  kvgui::COrdercut dialog(parent);
  if (dialog.doModal() != QDialog::Accepted) return false;
  kvgui::AbortWindow window(parent);
  std::vector<CFilename> outputs;
  // Anything but a complete run ends here, and spectra already completed are then not opened.
  if (RunOrderSpectra(doc, dialog.settings(), window, &outputs) != 1) return false;
  // The last spectrum file written is shown at once.
  if (kvgui::Application* app = kvgui::Application::instance(); app && !outputs.empty())
    app->openDocumentFile(QString::fromStdString(outputs.back()));
  return true;
}

kvgui::CWaterDocument* RunWaterfallCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return nullptr;
  kvgui::CWATER dialog(doc.m_files, doc.m_folder, doc.m_appendixText, doc.m_objectText, parent);
  if (!dialog.isFileValid() || dialog.doModal() != QDialog::Accepted) return nullptr;
  CKolvarApp* app = CKolvarApp::instance();
  kvgui::DocTemplate* t = app ? app->docTemplate(CKolvarApp::kWaterfallTemplate) : nullptr;
  // An empty path asks the template for a new document instead of a file.
  auto* wd = t ? qobject_cast<kvgui::CWaterDocument*>(t->openDocumentFile(QString())) : nullptr;
  if (!wd) return nullptr;
  wd->setTitle("Frequency Plot");
  const std::size_t i = static_cast<std::size_t>(std::max(dialog.fileIndex(), 0));
  // The index is clamped at both ends: with three files, -1 becomes 0 and 7 becomes 2. The list is
  // known not to be empty, so size minus one cannot wrap.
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
  // A speed step needs both a speed channel and a defined step; otherwise the plot keeps the
  // values it already had.
  if (w.m_speedChannel != 0 && dialog.speedStepText() != "not defined") {
    w.m_speedStep = true;
    w.m_delta = static_cast<float>(kv::parseDouble(dialog.speedStepText()));
  }
  w.m_blockSize = dialog.blockSize();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Channels, window, step and block size must all be in the plot by now, because the spectra are
  // computed from them.
  wd->Compute(dialog.begin(), dialog.end(), kv::userReport());
  QApplication::restoreOverrideCursor();
  wd->updateAllViews(nullptr);
  return wd;
}

bool ChooseStatisticsOutputs(CKolvarDoc& doc, QWidget* parent) {
  // Index 1 must exist before it is read. Existing words are kept and new ones are 0; the list
  // stays enlarged even after Cancel.
  if (doc.m_switches.size() < 2) doc.m_switches.resize(2, 0);
  kvgui::CSubStatistik dialog(static_cast<int>(doc.m_switches[1]), parent);
  if (dialog.doModal() != QDialog::Accepted) return false;
  int bits = 0;
  dialog.GetSelection(&bits);
  doc.m_switches[1] = static_cast<unsigned>(bits);
  std::string templatePath;
  doc.m_excelTemplateFlag = dialog.GetExcelTemplate(&templatePath);
  // The path is stored whatever the flag says, so it replaces the one from an earlier choice.
  doc.m_excelTemplate = templatePath;
  return true;
}

bool RunMatrixEditCommand(QWidget* parent, const std::string& path) {
  std::string file = path;
  if (file.empty())
    file = QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        kvgui::text::T("Matrix-Dateien (*.PSD *.TRN)") + ";;" + kvgui::text::T("Alle Dateien (*.*)"))
               .toStdString();
  // Still empty means that the file dialog was cancelled.
  if (file.empty()) return false;
  kvgui::CMatrixValue dialog{CFilename(file), parent};
  return dialog.doModal() == QDialog::Accepted;
}
