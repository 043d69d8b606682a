#include "gui/shell/SensitiveEditCommands.h"

#include <memory>

#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/processing/SensitiveEditRun.h"
#include "gui/counting/SensitiveEditDialogs.h"
#include "gui/framework/ProgressWindows.h"
#include "platform/UserReport.h"

void RunSensitiveEditCommand(CKolvarDoc& doc, bool damageFit, QWidget* parent) {
  int failed = 0;
  std::unique_ptr<CRSE_Dia> dialog =
      damageFit ? std::make_unique<CSchadmul_Dia>(doc, &failed, parent) : std::make_unique<CRSE_Dia>(doc, &failed, parent);
  if (dialog->doModal() != QDialog::Accepted) return;
  CSensitiveEditSettings settings;
  settings.kind = damageFit ? CSensitiveEditSettings::Kind::DamageFit : CSensitiveEditSettings::Kind::SensitiveEdit;
  for (const CRSEInformation& m : dialog->GetMultiplierList()) settings.multipliers.emplace_back(m.MulMax, m.MulSchad);
  kvgui::AbortWindow window(parent);
  window.show();
  CAbort progress(window);
  RunSensitiveEdit(doc, settings, progress, kv::userReport());
}
