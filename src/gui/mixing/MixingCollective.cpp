#include "gui/mixing/MixingCollective.h"

#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "gui/counting/CollectiveDialogs.h"
#include "gui/framework/ProgressWindows.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvmixing {

namespace {
DocumentOpener& opener() {
  static DocumentOpener o;
  return o;
}
}  // namespace

void SetCollectiveDocumentOpener(DocumentOpener o) { opener() = std::move(o); }

void RunCollectives(const CFilename& project, const std::vector<unsigned>& factors, QWidget* parent) {
  if (!opener()) return;
  CKolvarDoc* doc = opener()(project);
  // A project that was written but cannot be opened leaves nothing to evaluate.
  if (!doc) return;
  std::size_t next = 0;
  for (unsigned f : factors) {
    if (f == 0) continue;
    if (next < doc->m_files.size()) doc->m_files[next].Factor = static_cast<double>(f);
    ++next;
  }
  CColl_top dialog(*doc, true, nullptr, parent);
  if (dialog.doModal() == QDialog::Accepted) {
    kvgui::AbortWindow window(parent);
    window.show();
    CAbort progress(window, kv::userReport());
    progress.SetStatusText(kv::LoadString(35399));
    window.close();
  }
}

}  // namespace kvmixing
