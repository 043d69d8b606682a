/*
 * Opens the counting dialogs for a document and starts the runs that follow them. The callers'
 * callbacks are tied to the pages' signals by TellStored, so a page can report stored values while
 * its dialog is still open. The runs themselves are done elsewhere, in RunClassification and
 * CRpmAtMaxAmp.
 */
#include "gui/shell/CountingCommands.h"

#include <memory>

#include "core/batch/BatchAnalysis.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/processing/RpmAtMaxAmp.h"
#include "core/project/ProjectFile.h"
#include "gui/framework/Document.h"
#include "gui/counting/ClassDialogs.h"
#include "gui/counting/ReductionDialogs.h"
#include "gui/counting/SnCurveWindow.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/KolvarApp.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// The page is also the connection's context, so the connection ends with it. A null page or an
// empty callback connects nothing, and the callback is captured as a copy.
template <class Page>
void TellStored(Page* page, const std::function<void()>& stored) {
  if (page && stored) QObject::connect(page, &Page::documentStored, page, [stored] { stored(); });
}

}  // namespace

void MarkChangedIfFileDiffers(kvgui::Document& window, const CKolvarDoc& doc, ProjectKind kind) {
  // Only ever sets the mark: a window already counted as changed stays so when the file matches.
  if (ProjectDiffersFromFile(doc, CFilename(window.pathName().toStdString()), kind)) window.setModified(true);
}

bool OpenClassLimitsDialog(CKolvarDoc& doc, bool readOnly, QWidget* parent) {
  CClassInfo dialog(doc, parent);
  dialog.readOnly = readOnly;
  return dialog.doModal() == QDialog::Accepted;
}

void OpenSnCurveWindow(CKolvarDoc& doc, const std::function<void()>& stored,
                       const std::function<void()>& confirmed) {
  auto* window = new CClassSNWindow(doc);
  TellStored(&window->page(), stored);
  // The window outlives this call, so the lambda must hold its own copy of the callback, not the
  // reference.
  if (confirmed) QObject::connect(window, &CClassSNWindow::valuesConfirmed, window, [confirmed] { confirmed(); });
  window->CreateAsMDIChild();
}

int RunClassificationCommand(CKolvarDoc& doc, const std::function<void()>& stored,
                             const std::function<void(CKolvarDoc&)>& run, QWidget* parent,
                             const std::function<void()>& confirmed) {
  CClass_top dialog(doc, kv::Profile::user(), parent);
  TellStored(dialog.tabs().limits, stored);
  TellStored(dialog.tabs().sn, stored);
  // -1 keeps a cancelled dialog apart from a run that counted 0 files.
  if (dialog.doModal() != QDialog::Accepted) return -1;
  // Before the run: a run that stops before it saves the project leaves it counted as changed.
  if (confirmed) confirmed();
  return RunClassification(doc, run);
}

void RunAmplitudeCountingCommand(CKolvarDoc& doc, const std::function<void()>& stored, QWidget* parent) {
  CClass_spec_top dialog(doc, parent);
  TellStored(&dialog.limits(), stored);
  dialog.doModal();
}

void RunSpeedAtMaxAmplitudeCommand(CKolvarDoc& doc, QWidget* parent) {
  CKolvarApp* app = CKolvarApp::instance();
  std::unique_ptr<CGuiDocumentHost> host = app ? std::make_unique<CGuiDocumentHost>(*app) : nullptr;
  kvgui::AbortWindow window(parent);
  CRpmAtMaxAmp run(doc, window, kv::userReport());
  // The source is set before Run and shows the abort window only once the settings dialog was
  // accepted; a cancelled one returns false with the window still hidden.
  run.SetSettingsSource([&doc, &window, parent](CMaxAmpSettings& settings, CInputfile* first) {
    if (!MaxAmpDialogSource(doc, parent)(settings, first)) return false;
    window.show();
    return true;
  });
  // The host stays owned here and, being declared before run, outlives it; the pointer is null
  // without an application.
  run.SetDocumentHost(host.get());
  run.Run();
}

void ShowCountMatrixCommand(const CKolvarDoc& doc, QWidget* parent) {
  CRainEdit dialog(doc, parent);
  dialog.doModal();
}
