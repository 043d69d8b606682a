#include "gui/mixing/MixingCollective.h"

#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/mixing/CollectiveProject.h"
#include "gui/counting/CollectiveDialogs.h"
#include "gui/framework/ProgressWindows.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvmixing {

namespace {

CollectiveHooks& hooks() {
  static CollectiveHooks h;
  return h;
}

// Without the program's documents the project is written and nothing opened.
class FileOnlyHost final : public CDocumentHost {
 public:
  bool OpenDocumentFile(const CFilename&) override { return false; }
  CKolvarDoc* NewProjectDocument(ProjectKind) override { return nullptr; }
  bool SaveDocument(CKolvarDoc&, const CFilename&) override { return false; }
  void CloseDocument(CKolvarDoc&) override {}
};

// One run of the collectives dialog; false when it could not set itself up.
bool runDialog(CKolvarDoc& doc, QWidget* parent) {
  CColl_top dialog(doc, true, nullptr, parent);
  if (dialog.doModal() == QDialog::Accepted) {
    kvgui::AbortWindow window(parent);
    window.show();
    CAbort progress(window, kv::userReport());
    progress.SetStatusText(kv::LoadString(35399));
    window.close();
  }
  // A dialog that cannot set up its pages leaves its OK button disabled.
  return dialog.okButton()->isEnabled();
}

}  // namespace

void SetCollectiveHooks(CollectiveHooks h) { hooks() = std::move(h); }

CFilename MakeCollective(const std::vector<CInputfileinfo>& records, const std::vector<unsigned>& listed,
                         const std::vector<unsigned>& repeats, bool repeatsAsFactor, const CFilename& project,
                         bool countFirst, bool run, QWidget* parent) {
  FileOnlyHost fileOnly;
  CDocumentHost* host = run && hooks().host ? hooks().host() : nullptr;
  CKolvarDoc* doc = nullptr;
  const CFilename path = kv::mixing::WriteCollectiveProject(records, listed, repeats, repeatsAsFactor, project,
                                                            host ? *host : fileOnly, kv::userReport(), &doc);
  // A project that was written but could not be opened leaves nothing to evaluate.
  if (path.empty() || !doc || !run) return path;
  if (repeatsAsFactor) {
    std::size_t next = 0;
    for (unsigned f : repeats) {
      if (f == 0) continue;
      if (next < doc->m_files.size()) doc->m_files[next].Factor = static_cast<double>(f);
      ++next;
    }
  }
  if (runDialog(*doc, parent) || !countFirst || !hooks().count) return path;
  if (hooks().count(*doc) > 0) runDialog(*doc, parent);
  return path;
}

}  // namespace kvmixing
