/*
 * Runs the collective commands on a view's document, by command id. A document without files and
 * an unknown id end without a dialog; the computation also needs RAI files and an accepted dialog
 * before its progress window appears.
 */
#include "gui/shell/CollectiveCommands.h"

#include <memory>

#include "core/project/BatchResultHost.h"
#include "core/general/Abort.h"
#include "gui/counting/CollectiveDialogs.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/shell/KolvarApp.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

void RunCollectiveCommand(int id, CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return;
  CKolvarApp* app = CKolvarApp::instance();
  std::unique_ptr<CGuiDocumentHost> host = app ? std::make_unique<CGuiDocumentHost>(*app) : nullptr;
  // Built on *host and declared after it, so it is destroyed first; without an application both
  // stay null.
  std::unique_ptr<CHostedBatchResults> results =
      host ? std::make_unique<CHostedBatchResults>(*host, kv::userReport()) : nullptr;
  if (id == 32832) {
    CColl_top dialog(doc, true, results.get(), parent);
    dialog.doModal();
    return;
  }
  if (id != 32935) return;
  CKollektiv_Berech dialog(doc, ".RAI", parent);
  if (!dialog.HasRaiFiles() || dialog.doModal() != QDialog::Accepted) return;
  kvgui::AbortWindow window(parent);
  window.show();
  CAbort progress(window, kv::userReport());
  progress.SetStatusText(kv::LoadString(35399));
  dialog.ComputeCollective(&progress);
}
