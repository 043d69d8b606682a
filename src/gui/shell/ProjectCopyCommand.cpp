#include "gui/shell/ProjectCopyCommand.h"

#include <algorithm>
#include <filesystem>

#include "core/documents/KolvarDoc.h"
#include "gui/framework/DocTemplate.h"
#include "gui/framework/Document.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/shell/KolvarApp.h"
#include "gui/dialogs/FolderPicker.h"
#include "platform/Format.h"
#include "platform/LongWait.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

std::string CopyPathText(const QString& q) { return q.toUtf8().toStdString(); }

std::string FillCopyFolderName(std::string text, const std::string& name) {
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  return text;
}

}  // namespace

int CopyProjectFromWindow(const CProjectCopyCommand& command, std::vector<std::string>* copied) {
  kvgui::Document* d = command.document;
  CKolvarDoc* doc = command.data;
  if (!d || !doc) return 0;
  QString target;
  if (command.chooseTarget) {
    target = command.chooseTarget();
  } else {
    CSBDestination picker(command.parent, kIdsTargetFolder);
    picker.SetFlags(0x65);
    picker.SetInitialSelection(QString::fromStdString(doc->m_folder));
    if (picker.SelectFolder()) target = picker.GetSelectedFolder();
  }
  if (target.isEmpty()) return 0;
  std::error_code ec;
  const std::filesystem::path dir = CFilename(CopyPathText(target)).ToPath();
  bool madeFolder = false;
  if (!std::filesystem::is_directory(dir, ec)) {
    if (kv::userReport().show(FillCopyFolderName(kv::LoadString(1622), CopyPathText(target)), kv::LoadString(1623),
                              kv::MsgIcon::Question, kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
      return 0;
    madeFolder = std::filesystem::create_directories(dir, ec);
  }
  // A copy that does not stand leaves the target as it was: the folder made for it goes too
  // (only when empty, so nothing else is ever taken with it).
  auto dropMadeFolder = [&] {
    if (madeFolder) std::filesystem::remove(dir, ec);
  };
  // The project file is written first, so that the copy holds the project as it stands. When
  // it cannot be written, a copy would carry the project as it was last saved: nothing is copied.
  if (!d->pathName().isEmpty() && !d->onSaveDocument(d->pathName())) {
    kv::userReport().show(CopyPathText(d->pathName()) + ":\n" + kv::LoadString(39464), kv::LoadString(35401),
                          kv::MsgIcon::Error);
    dropMadeFolder();
    return 0;
  }
  CProjectCopySettings settings;
  settings.projectFile = CFilename(CopyPathText(d->pathName()));
  settings.sourceFolder = doc->m_folder;
  settings.targetFolder = CFilename(dir.string());
  settings.files = doc->m_files;
  // Every file is copied and read back: seconds for a project of many long recordings, so on a
  // worker, with the progress window and its "Abbrechen" once it lasts.
  CProjectCopyResult result;
  const std::string status = kv::format(kv::LoadString(63103).c_str(), dir.string().c_str());
  kvgui::runOnWorkerWithCancel(command.parent, kv::LoadString(copied ? 63105 : 63104), status, kvgui::kWaitWindowAfterMs,
                               [&](kv::ProgressSink& sink) {
                                 result = CopyProject(settings, kv::userReport(), command.components, &sink);
                                 return 0;
                               });
  if (!result.done) {
    dropMadeFolder();
    return 0;
  }
  // Without its project file the copy is no project: the source stays open and, for a move,
  // nothing is deleted.
  const bool projectCopied =
      std::find(result.copied.begin(), result.copied.end(), settings.projectFile.ToPath().string()) !=
      result.copied.end();
  if (!projectCopied) {
    kv::userReport().show(FillCopyFolderName(kv::LoadString(302), result.targetProject), kv::LoadString(35401),
                          kv::MsgIcon::Error);
    return 0;
  }
  CKolvarApp* app = CKolvarApp::instance();
  kvgui::DocTemplate* t = app ? app->docTemplate(command.templateIndex) : nullptr;
  if (!t || !t->openDocumentFile(QString::fromStdString(result.targetProject))) return 0;
  if (copied) *copied = result.copied;
  return 1;
}

void CopyOrMoveProjectAndClose(const CProjectCopyCommand& command, bool move) {
  kvgui::Document* d = command.document;
  std::vector<std::string> copied;
  if (!d || !command.data || !CopyProjectFromWindow(command, move ? &copied : nullptr)) return;
  const std::string source = command.data->m_folder;
  d->setModified(false);
  // The source window goes with its document: nothing of it is used after the close.
  d->closeAllFrames();
  if (!move) return;
  // The sources of a project of many long recordings take their time to delete on a busy disk:
  // on a worker, the window answering, behind the progress window once it lasts. Its Cancel
  // leaves the sources not yet deleted where they are; the copy stands and is open.
  const std::string status = kv::format(kv::LoadString(65862).c_str(), source.c_str());
  kv::runLongWait(kv::LoadString(63105), status, [&](kv::ProgressSink& sink) { return DeleteCopiedSources(copied, &sink); });
}
