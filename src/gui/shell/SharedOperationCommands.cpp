#include "gui/shell/SharedOperationCommands.h"

#include <QMetaObject>
#include <QMessageBox>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/counting/MultiaxialCounting.h"
#include "core/counting/MultiaxialSelection.h"
#include "core/dataio/File.h"
#include "core/operations/CommandLineRuns.h"
#include "core/project/CountingTransforms.h"
#include "core/filetools/ExcelConversion.h"
#include "core/documents/KolvarDoc.h"
#include "core/operations/MeasuredDataRepair.h"
#include "core/project/ProjektDoc.h"
#include "core/project/ProcessingResults.h"
#include "core/operations/SingProj.h"
#include "core/general/Abort.h"
#include "core/general/FileChecks.h"
#include "core/processing/ChannelExtract.h"
#include "core/processing/LoadCycleReduction.h"
#include "gui/counting/DamageReductionDialog.h"
#include "gui/processing/FilterCommands.h"
#include "gui/counting/MultiDia.h"
#include "gui/counting/ReductionDialogs.h"
#include "gui/framework/CommandRouter.h"
#include "gui/framework/DocTemplate.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/ProcessingMenu.h"
#include "gui/timeplot/PlotDialog.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// The infix of the multiaxial project's members: the combined files are written "_MULTI"
// (MakeMultiFileName), and on a file system that tells cases apart the project must name them
// as written.
const char* const kMultiaxialInfix = "_MULTI";

std::unique_ptr<CGuiDocumentHost> SharedOpsHost() {
  CKolvarApp* app = CKolvarApp::instance();
  return app ? std::make_unique<CGuiDocumentHost>(*app) : nullptr;
}

void SharedOpsOpenTimePlot(const CFilename& path) {
  CKolvarApp* app = CKolvarApp::instance();
  if (!app) return;
  if (kvgui::DocTemplate* t = app->docTemplate(CKolvarApp::kTimePlotTemplate))
    t->openDocumentFile(QString::fromStdString(path));
}

}  // namespace

CSharedOperationHooks& SharedOperationHooks() {
  static CSharedOperationHooks hooks;
  return hooks;
}

void RunExcelConversionCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return;
  kvgui::ProgressBarWindow window(parent);
  window.setWindowTitle(QString::fromStdString(kv::LoadString(35577)));
  window.show();
  ConvertToExcel(doc, window, kv::userReport());
}

void RunEndsToZeroCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return;
  const bool backup = kv::userReport().show(kv::LoadString(144), kv::LoadString(35464), kv::MsgIcon::Question,
                                            kv::MsgButtons::YesNo) == kv::MsgAnswer::Yes;
  CAnfang dialog(parent);
  if (dialog.doModal() != QDialog::Accepted) return;
  CSing_Proj::CEndsToZeroOutcome out;
  {
    kvgui::AbortWindow window(parent);
    window.show();
    out = CSing_Proj::PullEndsToZero(doc, backup, std::max<std::uint32_t>(2, dialog.m_nPoints), kv::userReport(),
                                     &window);
  }
  if (doc.m_files.size() == 1 && out.changed == 1) SharedOpsOpenTimePlot(out.last);
}

void RunChannelExtractCommand(CKolvarDoc& doc, bool project, QWidget* parent) {
  if (doc.m_files.empty()) return;
  std::vector<unsigned> counts;
  std::vector<std::string> paths;
  const int largest = MergeInputs(doc, paths, counts);
  // Only the first file's channels are offered and cut out.
  const int first = static_cast<int>(counts.front());
  std::vector<std::uint32_t> list;
  for (const MergeEntry& e : LoadExtractSelection(largest))
    if (e.channel <= first) list.push_back(e.Packed());
  const bool chosen = SharedOperationHooks().chooseChannels
                          ? SharedOperationHooks().chooseChannels(list)
                          : ChooseMergeChannels({paths.front()}, {counts.front()}, list, parent);
  if (!chosen) return;
  std::vector<MergeEntry> selection;
  for (std::uint32_t v : list) selection.push_back(MergeEntry::Unpack(v));
  // A single file remembers the choice before the run, a project only after one.
  if (!project) StoreExtractSelection(selection);
  CMerge merge(doc, selection, kv::userReport());
  if (!merge.IsReady()) return;
  const std::string output = ChooseMergeOutput(merge.OutputProposal(), parent, SharedOperationHooks().chooseOutput);
  if (output.empty()) return;
  const std::unique_ptr<CGuiDocumentHost> host = SharedOpsHost();
  merge.SetDocumentHost(host.get());
  bool written = false;
  {
    kvgui::AbortWindow window(parent);
    window.show();
    CAbort progress(window);
    written = merge.Run(0, CFilename(output), progress);
  }
  merge.SetDocumentHost(nullptr);
  if (project && written) StoreExtractSelection(selection);
}

void RunMultiaxialRainflowCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty() || !CheckDirectoryWritable(nullptr, doc.m_folder)) return;
  const CMultiaxialProject project = MultiaxialProjectOf(doc);
  CMultiDia dialog(project, QString::fromStdString(doc.m_title), kv::Profile::user(), parent);
  if (dialog.doModal() != QDialog::Accepted) return;
  const CMultiSelection& s = dialog.Selection();
  int written = 0;
  {
    kvgui::AbortWindow window(parent);
    window.show();
    CAbort progress(window);
    written = RunMultiaxialRainflow(project, progress, s.selected, s.unselected, s.order, s.keepInputChannels);
  }
  // Only a complete run is shown: a project over files that were never written would not open.
  if (written != 1) return;
  if (const std::unique_ptr<CGuiDocumentHost> host = SharedOpsHost())
    OpenProcessingResults(*host, &doc, kMultiaxialInfix, doc.m_files, "time", CFilename(), "", 0, "", 1);
}

void RunRepairCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return;
  kvgui::AbortWindow window(parent);
  window.show();
  CAbort progress(window);
  RepairMeasuredData(doc, progress, kv::userReport());
}

void RunLoadCycleReductionCommand(CKolvarDoc& doc, int mode, QWidget* parent) {
  if (doc.m_files.empty()) return;
  const int n = static_cast<int>(doc.m_channels.size()) - 1;
  const int preset = std::max(1, std::min(n, 3));
  CLoadCycleReduction settings;
  settings.mode = mode;
  const auto take = [&settings](const CReductionSelection& s) {
    settings.linear = s.linear;
    settings.order = s.order;
    settings.channels.assign(1, 0);
    for (std::size_t k = 1; k < s.selected.size(); ++k) settings.channels.push_back(static_cast<int>(s.selected[k]));
  };
  if (mode == 0) {
    CPeak_Vall dialog(doc, preset, kv::Profile::user(), parent);
    if (dialog.doModal() != QDialog::Accepted) return;
    take(dialog.Selection());
    settings.suppressionPercent = dialog.suppressionPercent;
    settings.eachFile = dialog.eachFileIndividually;
  } else {
    CSchad_Zeit_Dia dialog(doc, preset, kv::Profile::user(), parent);
    if (dialog.doModal() != QDialog::Accepted) return;
    take(dialog.Selection());
    settings.windowSeconds = dialog.window.window;
    const int format = doc.m_files.front().FormatCode;
    settings.reduction = [format, parent](const CDamageReductionRequest& r) -> std::string {
      if (!r.combinedFile || !r.totals) return {};
      Cschad_teilw reduce(*r.combinedFile, format, r.sourcePath, r.windowLength, *r.totals, parent);
      reduce.SetTimePlotOpener([](const CFilename& source, const CFilename& extra) -> QObject* {
        CKolvarApp* app = CKolvarApp::instance();
        kvgui::DocTemplate* t = app ? app->docTemplate(CKolvarApp::kTimePlotTemplate) : nullptr;
        auto* plot = t ? qobject_cast<kvgui::CTPlotDocument*>(t->openDocumentFile(QString::fromStdString(source))) : nullptr;
        if (plot && !extra.empty()) plot->tplot().OpenTimeFiles(extra);
        return plot;
      });
      reduce.doModal();
      return reduce.ResultName();
    };
  }
  CLoadCycleOutcome out;
  {
    kvgui::AbortWindow window(parent);
    window.show();
    CAbort progress(window);
    out = ReduceLoadCycles(doc, settings, progress);
  }
  // Only what was written is shown.
  if (doc.m_files.size() == 1) {
    const CFilename result = mode == 1 ? out.result : (out.outputs.empty() ? CFilename() : CFilename(doc.m_folder + out.outputs.front()));
    if (!result.empty() && std::filesystem::exists(result.ToPath())) SharedOpsOpenTimePlot(result);
    return;
  }
  if (mode == 0 && !out.done.empty())
    if (const std::unique_ptr<CGuiDocumentHost> host = SharedOpsHost())
      OpenProcessingResults(*host, &doc, out.suffix, out.done, "file", CFilename(), "", 0, "", 1);
}

void RunMeanStressCommand(CKolvarDoc& doc, QWidget*) {
  if (doc.m_files.empty()) return;
  const std::unique_ptr<CGuiDocumentHost> host = SharedOpsHost();
  ApplyMeanStressSensitivity(doc, host.get(), kv::userReport());
}

void RunClassReductionCommand(CKolvarDoc& doc, bool project, QWidget* parent) {
  if (doc.m_files.empty()) return;
  CRedClass dialog(doc, parent);
  if (dialog.doModal() != QDialog::Accepted) return;
  const std::unique_ptr<CGuiDocumentHost> host = SharedOpsHost();
  if (!project) {
    ReduceClassCount(doc, dialog.GetNewClassCount(), host.get(), kv::userReport());
    return;
  }
  kvgui::ProgressBarWindow window(parent);
  window.setWindowTitle(QString::fromStdString(kv::LoadString(35577)));
  window.show();
  ReduceClassCount(doc, dialog.GetNewClassCount(), host.get(), kv::userReport(), &window);
}

kvgui::CTPlotDocument* OpenSharedTimePlot(const SharedTimePlotRun& run, QWidget* parent) {
  CKolvarApp* app = CKolvarApp::instance();
  kvgui::DocTemplate* t = app ? app->docTemplate(CKolvarApp::kTimePlotTemplate) : nullptr;
  if (!t) return nullptr;
  // The progress window is shown while the channels load.
  kvgui::ProgressBarWindow progress(parent);
  kvgui::CTPlotDocument* made = nullptr;
  CTPlotDoc* plot = run([&]() -> CTPlotDoc* {
    made = qobject_cast<kvgui::CTPlotDocument*>(t->openDocumentFile(QString(), true));
    if (!made) return nullptr;
    progress.show();
    made->tplot().m_progress = &progress;
    return &made->tplot();
  });
  if (!made) return nullptr;
  made->tplot().m_progress = nullptr;
  if (!plot) {
    made->closeAllFrames();
    return nullptr;
  }
  made->setTitle(QString::fromStdString(plot->m_title));
  made->updateAllViews(nullptr);
  return made;
}

namespace {

// A start-up value that is refused ends the program with the status of a wrong command line,
// as the conversions' switches do, and no plot opens.
void EndForWrongCommandLine(bool refused) {
  if (!refused) return;
  if (CKolvarApp* app = CKolvarApp::instance()) app->RequestExit(2);
}

}  // namespace

void RunCommandLineTimePlotCommand(CKolvarDoc& doc, std::string& rest, QWidget* parent) {
  const std::string text = rest;
  rest.clear();
  kv::UserReport& report = kv::userReport();
  bool refused = false;
  OpenSharedTimePlot([&](const std::function<CTPlotDoc*()>& newPlot) {
    return RunCommandLineTimePlot(doc, text, newPlot, report, &refused);
  }, parent);
  EndForWrongCommandLine(refused);
}

void RunProjectCommandLineTimePlotCommand(CProjektDoc& doc, std::string& rest, QWidget* parent) {
  const std::string text = rest;
  rest.clear();
  kv::UserReport& report = kv::userReport();
  bool refused = false;
  OpenSharedTimePlot([&](const std::function<CTPlotDoc*()>& newPlot) {
    return RunProjectCommandLineTimePlot(doc, text, newPlot, report, &refused);
  }, parent);
  EndForWrongCommandLine(refused);
}

kvgui::CTPlotDocument* RunTimePlotDialogCommand(CKolvarDoc& doc, std::vector<unsigned>& plotChannels, bool project,
                                                QWidget* parent) {
  std::string path, appendix = doc.m_appendixText, object = doc.m_objectText, section;
  int flag1 = 1, flag2 = 1, ready = 0;
  std::vector<unsigned> channels;
  kvgui::CPlotDialog dialog(&doc.m_plotRecords, &doc.m_files, doc.m_folder, &path, &appendix, &object, &section,
                            &flag1, &flag2, &channels, &ready, parent);
  if (ready != 1) return nullptr;
  if (project) dialog.m_fileIndex = doc.m_selectedPlotFile;
  channels = plotChannels;
  if (dialog.doModal() != QDialog::Accepted) return nullptr;
  // A project plots the file chosen in the dialog; a single file its only one.
  const int index = project ? dialog.m_fileIndex : 0;
  if (index < 0 || index >= static_cast<int>(doc.m_files.size())) return nullptr;
  if (project) doc.m_selectedPlotFile = index;
  doc.m_appendixText = appendix;
  doc.m_objectText = object;
  doc.m_files[static_cast<std::size_t>(index)].Description = section;
  plotChannels = channels;
  const PlotRange& range = dialog.range();
  kv::UserReport& report = kv::userReport();
  return OpenSharedTimePlot([&](const std::function<CTPlotDoc*()>& newPlot) {
    return CSing_Proj::ShowTimePlot(&doc, doc.m_folder, path, index, appendix, object, section, channels,
                                    doc.m_plotRecords, doc.m_files, range.startTime, range.endTime, 0, 0, CFilename(),
                                    1, 32780, newPlot, report);
  }, parent);
}

bool RunCommandLineFilter(CKolvarDoc& doc, std::string& rest, QWidget* parent) {
  const std::string text = rest;
  rest.clear();
  const CFilterRequest r = ParseFilterRun(text, [](const std::string& n) {
    std::error_code ec;
    return !n.empty() && std::filesystem::is_regular_file(FindFileIgnoringCase(n), ec);
  });
  // Without any name the filter dialog opens as from the menu.
  if (!r.missing.empty()) {
    kv::userReport().show(kv::LoadString(35590), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  if (doc.m_files.empty()) return false;
  const std::unique_ptr<CGuiDocumentHost> host = SharedOpsHost();
  const std::string filter = r.filterFile.empty() ? std::string() : FindFileIgnoringCase(r.filterFile).string();
  kvgui::RunFilterDialog(doc, host.get(), filter, r.filterFile.empty() ? std::string() : r.secondFile, true, parent);
  return true;
}

void RegisterSharedOperationCommands(kvgui::CommandTarget& view, QWidget* parent,
                                     std::function<CKolvarDoc*()> document, bool project) {
  const auto on = [&view, document](int id, std::function<void(CKolvarDoc&)> run) {
    view.onCommand(id, [document, run] {
      if (CKolvarDoc* d = document()) run(*d);
    });
  };
  on(33342, [parent](CKolvarDoc& d) { RunExcelConversionCommand(d, parent); });
  on(33344, [parent](CKolvarDoc& d) { RunEndsToZeroCommand(d, parent); });
  on(33058, [parent, project](CKolvarDoc& d) { RunChannelExtractCommand(d, project, parent); });
  on(32939, [parent](CKolvarDoc& d) { RunMultiaxialRainflowCommand(d, parent); });
  on(32923, [parent](CKolvarDoc& d) { RunLoadCycleReductionCommand(d, 0, parent); });
  on(33087, [parent](CKolvarDoc& d) { RunLoadCycleReductionCommand(d, 1, parent); });
  if (!project) on(32919, [parent](CKolvarDoc& d) { RunRepairCommand(d, parent); });
}

void RegisterCountingTransformCommands(kvgui::CommandTarget& view, QWidget* parent,
                                       std::function<CKolvarDoc*()> document, bool project) {
  view.onCommand(33337, [document, parent] {
    if (CKolvarDoc* d = document()) RunMeanStressCommand(*d, parent);
  });
  view.onCommand(33261, [document, parent, project] {
    if (CKolvarDoc* d = document()) RunClassReductionCommand(*d, project, parent);
  });
}
