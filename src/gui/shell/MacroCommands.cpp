/*
 * Runs the macro player and the macro editor as modal dialogs over a macro host that can also
 * write time plots into Word reports. Both commands create a host, pass it through
 * PrepareMacroHost and hand it to their dialog. The player adds a progress window and the batch
 * results only after its dialog was accepted, and then runs the chosen macro.
 */
#include "gui/shell/MacroCommands.h"

#include <memory>

#include "core/project/BatchResultHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/operations/SingProj.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/macro/GuiMacroHost.h"
#include "gui/macro/MacroEdit.h"
#include "gui/macro/MacroPlay.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/SharedOperationCommands.h"
#include "gui/timeplot/TPlotView.h"
#include "platform/UserReport.h"

void PrepareMacroHost(kvgui::CGuiMacroHost& host, QWidget* parent) {
  host.timePlot = [parent](CKolvarDoc& doc, const CMacroTimePlotToWord& step) {
    // The call below takes front() of this list, which needs at least one file; an empty project
    // skips the step.
    if (doc.m_files.empty()) return;
    kv::UserReport& report = kv::userReport();
    kvgui::CTPlotDocument* plot = OpenSharedTimePlot([&](const std::function<CTPlotDoc*()>& newPlot) {
      return CSing_Proj::ShowTimePlot(&doc, doc.m_folder, doc.m_files.front().FileName, step.FileNr, step.Appendix,
                                      step.Object, step.Condition, step.Channels, doc.m_plotRecords, doc.m_files,
                                      static_cast<double>(step.Begin), static_cast<double>(step.End), 0, 0,
                                      CFilename(), 1, 0x800C, newPlot, report);
    }, parent);
    // No report is written when no plot was opened, when it has no view, or when its first view is
    // of another class.
    if (!plot || plot->views().empty()) return;
    if (auto* view = dynamic_cast<kvgui::CTPlotView*>(plot->views().front()))
      view->WriteWordReport(step.WordVorlage, "(((KMDSnr)))", "(((Hebel)))", "(((MSystem)))", "(((Techniker)))");
  };
}

void RunMacroPlayerCommand(CKolvarDoc& doc, QWidget* parent) {
  kvgui::CGuiMacroHost host(parent);
  PrepareMacroHost(host, parent);
  kvgui::CMacroPlay player(host, parent);
  player.ProjectDocument = &doc;
  if (player.exec() != QDialog::Accepted) return;
  kvgui::AbortWindow progress(parent);
  progress.show();
  host.SetProgress(&progress);
  // Declared outside the `if` so that both still exist while RunSelectedMacro runs, since
  // host.results is a plain pointer. The results are built on *documents, which is therefore
  // declared first and destroyed last.
  std::unique_ptr<CGuiDocumentHost> documents;
  std::unique_ptr<CHostedBatchResults> results;
  if (CKolvarApp* app = CKolvarApp::instance()) {
    documents = std::make_unique<CGuiDocumentHost>(*app);
    results = std::make_unique<CHostedBatchResults>(*documents, host.Report());
    host.results = results.get();
  }
  player.RunSelectedMacro();
}

void RunMacroEditorCommand(QWidget* parent, const CKolvarDoc* project) {
  kvgui::CGuiMacroHost host(parent);
  PrepareMacroHost(host, parent);
  kvgui::CMacroEdit editor(host, parent);
  // The project's macro file, as the player's "Makros bearbeiten" hands it in: the editor opens
  // it when it exists, so that a save keeps the macros in it; a project without one starts a
  // new file that is saved under that name.
  if (project) editor.FileName = kvgui::ProjectMacroFileName(*project);
  editor.exec();
}
