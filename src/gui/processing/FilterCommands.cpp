/*
 * Each command builds its record on the stack over the document, hands it to a modal dialog by
 * reference and runs it once the dialog has been accepted and closed; a cancelled dialog drops the
 * record without a run. The record is declared before its dialog, so it outlives it.
 */
#include "gui/processing/FilterCommands.h"

#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/processing/EinfuegDialog.h"
#include "gui/processing/FIRFilterDialog.h"
#include "gui/processing/FiltersiDialog.h"
#include "gui/processing/StoerungDia.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

// Runs `run` with a progress window that shows string 35399 first.
template <class Run>
void withProgress(QWidget* parent, Run&& run) {
  // Window and CAbort live as long as this call, so `run` must not keep the reference it gets. The
  // CAbort is built on the window and goes first at the end.
  AbortWindow window(parent);
  window.show();
  CAbort progress(window);
  progress.SetStatusText(kv::LoadString(35399));
  run(progress);
}

}  // namespace

bool RunFilterDialog(CKolvarDoc& doc, CDocumentHost* host, const std::string& filterFile,
                     const std::string& rangeFile, bool openResults, QWidget* parent) {
  CFiltersi cmd(doc, kv::userReport());
  cmd.SetDocumentHost(host);
  CFiltersiDialog dlg(cmd, parent);
  // Has to come before doModal, because onInitDialog acts on the preset. Without a filter file the
  // range file and openResults are not passed on.
  if (!filterFile.empty()) dlg.Preset(filterFile, rangeFile, openResults);
  if (dlg.doModal() != QDialog::Accepted) return false;
  int done = 0;
  withProgress(parent, [&](CAbort& p) { done = cmd.RunFftFilter(p); });
  // False thus stands for a cancelled dialog as well as for a run that returned 0.
  return done != 0;
}

void RunFirFilterCommand(CKolvarDoc& doc, CDocumentHost* host, QWidget* parent) {
  FIRFilter cmd(doc, kv::userReport());
  cmd.SetDocumentHost(host);
  FIRFilterDialog dlg(cmd, parent);
  if (dlg.doModal() != QDialog::Accepted) return;
  withProgress(parent, [&](CAbort& p) { cmd.FilterFiles(p); });
}

void RunFaultRepairCommand(CKolvarDoc& doc, bool project, QWidget* parent) {
  CStoerung cmd(doc, kv::userReport());
  const QString title = QString::fromStdString(doc.m_title);
  std::unique_ptr<CStoerungDia> dlg = project ? std::make_unique<CProjektStoerung>(cmd, title, parent)
                                              : std::make_unique<CStoerungDia>(cmd, title, parent);
  if (dlg->doModal() != QDialog::Accepted) return;
  withProgress(parent, [&](CAbort& p) { cmd.ProcessFiles(p); });
}

void RunPointInsertionCommand(CKolvarDoc& doc, bool project, CDocumentHost* host, QWidget* parent) {
  CEinfueg cmd(doc, kv::userReport());
  cmd.SetDocumentHost(host);
  const QString title = QString::fromStdString(doc.m_title);
  // The cast to the base pointer gives both branches of the conditional a common type.
  std::unique_ptr<CEinfuegDialog> dlg = project ? std::unique_ptr<CEinfuegDialog>(std::make_unique<CProjektEinfueg>(cmd, title, parent))
                                                : std::make_unique<CSingleEinfueg>(cmd, title, parent);
  if (dlg->doModal() != QDialog::Accepted) return;
  withProgress(parent, [&](CAbort& p) { cmd.ProcessFiles(p); });
}

}  // namespace kvgui
