#include "gui/shell/FileToolCommands.h"

#include <algorithm>

#include "core/documents/KolvarDoc.h"
#include "gui/filetools/DeleteDialogs.h"
#include "gui/filetools/DumpDataDialog.h"
#include "gui/filetools/DumpRPC.h"
#include "gui/filetools/ExchangeHeaderDia.h"
#include "gui/filetools/GpsDialogs.h"
#include "gui/filetools/LuranDialogs.h"
#include "gui/framework/DocTemplate.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"
#include "gui/explorer/DirTreeCtrl.h"

namespace {

// A written text list in the program's text window.
void OpenTextDocument(const CFilename& path) {
  CKolvarApp* app = CKolvarApp::instance();
  if (!app) return;
  if (kvgui::DocTemplate* t = app->docTemplate(CKolvarApp::kTextTemplate))
    t->openDocumentFile(QString::fromStdString(path));
}

// The document's data directory followed by the name of its first file.
CFilename FirstFilePath(const CKolvarDoc& doc) {
  if (doc.m_files.empty()) return {};
  const CInputfileinfo& r = doc.m_files.front();
  return r.Directory.empty() ? CFilename(doc.m_folder + r.FileName) : r.GetPath();
}

// The explorer tree of the main frame, when there is one.
CDirTreeCtrl* ExplorerTree() {
  CKolvarApp* app = CKolvarApp::instance();
  CMainFrame* frame = app ? app->MainFrame() : nullptr;
  return frame && frame->ExplorerBar() ? &frame->ExplorerBar()->Pane().GetTreeCtrl() : nullptr;
}

// "Ergebnisdateien löschen": the explorer does not watch the folder while files go.
void RunResultFileDeletion() {
  CDelete dialog;
  dialog.stopWatching = [] {
    if (CDirTreeCtrl* tree = ExplorerTree()) tree->StopWatching();
  };
  dialog.resumeWatching = [](const QString& folder) {
    if (CDirTreeCtrl* tree = ExplorerTree()) tree->ResumeWatching(folder);
  };
  dialog.folderChosen = [](const QString& folder) {
    if (CKolvarApp* app = CKolvarApp::instance()) app->ChangeWorkingDirectory(folder);
  };
  dialog.doModal();
}

// "Header-Information (SIM.ID) übernehmen": the target opens as a single file afterwards.
void RunHeaderExchange() {
  CExchangeHeaderDia dialog;
  dialog.openTarget = [](const CFilename& path) {
    // The application picks the single-file window of the file's format.
    if (CKolvarApp* app = CKolvarApp::instance()) app->OpenDocumentFile(QString::fromStdString(path));
  };
  dialog.doModal();
}

}  // namespace

void RegisterFileToolCommands(kvgui::CommandTarget& view, QWidget* parent,
                              std::function<CDataDocument*()> document, bool project) {
  view.onCommand(33198, [] { RunResultFileDeletion(); });
  view.onCommand(33252, [] { RunHeaderExchange(); });
  view.onCommand(32885, [document, parent] {
    if (CDataDocument* d = document()) RunLuranDescription(d->data(), parent);
  });
  if (project)
    view.onUpdate(32885, [document](kvgui::CommandState& s) {
      // The description is edited in every file at once, so a project must be LURAN throughout.
      const CDataDocument* d = document();
      s.enabled = d && std::all_of(d->data().m_files.begin(), d->data().m_files.end(),
                                   [](const CInputfileinfo& r) { return r.FormatCode == 100; });
    });
  view.onCommand(33250, [document, parent] {
    if (CDataDocument* d = document()) RunGpsExport(d->data(), parent);
  });
  if (!project)
    view.onCommand(33095, [document, parent] {
      if (CDataDocument* d = document()) RunDataDump(d->data(), parent);
    });
  if (!project)
    view.onCommand(32943, [document, parent] {
      if (CDataDocument* d = document(); d && !d->data().m_files.empty())
        RunDumpRpc(FirstFilePath(d->data()), parent, OpenTextDocument);
    });
}

void RegisterFrameFileToolCommands(kvgui::CommandTarget& frame) {
  QWidget* parent = dynamic_cast<QWidget*>(&frame);
  frame.onCommand(32943, [parent] { RunDumpRpcChoosingFile(parent, OpenTextDocument); });
  frame.onCommand(33198, [] { RunResultFileDeletion(); });
  frame.onCommand(33252, [] { RunHeaderExchange(); });
}
