// "Erstelle Rauschsignal" of the white-noise page: the configuration is saved, the generator of
// core/iteration writes the drive and its matrix files, and the pages show the result.
#include <ctime>

#include "core/general/Globals.h"
#include "core/iteration/NoiseGenerator.h"
#include "gui/framework/Application.h"
#include "gui/iteration/ViDialog.h"
#include "gui/iteration/ViPages.h"

void CVI_white_noise::OnCreateNoise() {
  createNoise->setEnabled(false);
  // The file name comes from the dialog, which saves what the pages hold first.
  if (m_dialog.GetConfigFile().isEmpty()) {
    createNoise->setEnabled(true);
    return;
  }
  // The new drive replaces the noise files the FRF page names; it must not write them back.
  m_dialog.tabs()->frf->ClearNoiseFiles();
  const bool made = kv::vi::GenerateWhiteNoise(m_dialog, GetProgramTitle(),
                                               static_cast<std::uint32_t>(std::time(nullptr)));
  m_dialog.ShowPages();
  createNoise->setEnabled(true);
  // After a refusal Simulate stays as it was; a new drive can be simulated and is shown.
  if (!made) return;
  EnableSimulateButton(true);
  const ViConfig& c = m_dialog.Config();
  const CFilename& shown = c.frf.sequentialDriveFile.empty() ? c.files.whiteNoiseDrive : c.frf.sequentialDriveFile;
  if (kvgui::Application* app = kvgui::Application::instance()) app->openDocumentFile(QString::fromStdString(shown));
}
