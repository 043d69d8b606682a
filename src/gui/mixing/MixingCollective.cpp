#include "gui/mixing/MixingCollective.h"

#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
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

void RunCollectives(const CFilename& project, const std::vector<unsigned>& factors, bool countFirst, QWidget* parent) {
  if (!hooks().open) return;
  CKolvarDoc* doc = hooks().open(project);
  // A project that was written but cannot be opened leaves nothing to evaluate.
  if (!doc) return;
  std::size_t next = 0;
  for (unsigned f : factors) {
    if (f == 0) continue;
    if (next < doc->m_files.size()) doc->m_files[next].Factor = static_cast<double>(f);
    ++next;
  }
  if (runDialog(*doc, parent) || !countFirst || !hooks().count) return;
  if (hooks().count(*doc) > 0) runDialog(*doc, parent);
}

}  // namespace kvmixing
