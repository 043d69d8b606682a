#include "gui/shell/FileToolCommands.h"

#include "core/documents/KolvarDoc.h"
#include "gui/filetools/DumpRPC.h"
#include "gui/framework/DocTemplate.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/KolvarApp.h"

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

}  // namespace

void RegisterFileToolCommands(kvgui::CommandTarget& view, QWidget* parent,
                              std::function<CDataDocument*()> document, bool project) {
  if (!project)
    view.onCommand(32943, [document, parent] {
      if (CDataDocument* d = document(); d && !d->data().m_files.empty())
        RunDumpRpc(FirstFilePath(d->data()), parent, OpenTextDocument);
    });
}

void RegisterFrameFileToolCommands(kvgui::CommandTarget& frame) {
  QWidget* parent = dynamic_cast<QWidget*>(&frame);
  frame.onCommand(32943, [parent] { RunDumpRpcChoosingFile(parent, OpenTextDocument); });
}
