#pragma once
// CVI_Dialog: the drive-iteration window ("Virtuelle Iteration"), an MDI child with the page
// tab control, a header with the key figures of the configuration, a shared progress bar and
// the buttons that load and save the configuration. It owns the ViConfig the pages show and is
// the ViContext through which pages and solver adapters reach it. Several dialogs live at once,
// each with its own configuration and folder; none changes the process's current folder.
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>

#include "gui/framework/UnsavedWork.h"
#include "core/iteration/Mbs.h"
#include "core/iteration/ViConfig.h"
#include "gui/iteration/ViPages.h"
#include "gui/dialogs/DialogBases.h"

namespace kv {
class Profile;
}

class CVI_Dialog : public CMDIDialog, public kv::vi::ViContext, public kvgui::UnsavedWork {
  Q_OBJECT
 public:
  explicit CVI_Dialog(QWidget* parent = nullptr);
  ~CVI_Dialog() override;

  bool onInitDialog() override;

  // ViContext
  ViConfig& Config() override { return m_config; }
  kv::vi::ViRunState& RunState() override { return m_run; }
  kv::UserReport& Report() override;
  void SetModified(bool modified) override;
  void UpdateInfo() override;
  void ShowProgress(int lower, int upper, int position) override;
  void StepProgress(int delta) override;
  void HideProgress() override;
  void SetProgressText(std::string_view text) override;
  bool SaveConfiguration() override;
  void EnableSimulateButton(bool enable) override;
  void ShowTrayRunning() override;
  void ShowTrayFinished(bool ok) override;
  void StopPolling() override;
  void SetNoiseResponseFile(const std::string& name) override;
  void SetExpandedInverseFile(const std::string& name) override;
  // The expanded inverse the FRF page made last, for the iteration page ("" before).
  const std::string& ExpandedInverseFile() const { return m_expandedInverse; }
  std::string ProfileText(std::string_view key, std::string_view fallback) override;
  // On a worker, so that the window stays responsive; a copy longer than a moment shows its
  // progress window with "Abbrechen".
  int RunRemoteClient(std::string_view text, const std::function<int(kv::ProgressSink&)>& client) override;
  // The run log beside the configuration (the remote commands of both pages' runs).
  void WriteLogLine(std::string_view line) override;
  // Closes the time plots that show the file: the iteration page's own, and every window of the
  // program that shows it, also a plot that lists it among other files.
  void CloseTimePlotOf(const std::string& file) override;

  bool IsModified() const { return m_bModified; }
  bool SetConfigFile(const QString& file);
  bool HasChannelDefinitionFile(bool drive) const;
  // The pages' entries into the record, and the record onto the pages.
  void StorePages();
  void ShowPages();

  // Buttons 805, 862, 863 and the save before work; each returns the file name or "".
  QString LoadConfiguration();
  QString LoadConfigurationFrom(const QString& path);
  QString GetConfigFile();
  QString SaveAs();
  QString SaveConfigurationIfModified(bool ask);
  // Closing through the title bar or at the program's end: modified, the person saves,
  // discards or keeps the window open (false).
  bool MayClose();
  bool askToKeepWork() override { return MayClose(); }
  void closeWithoutAsking() override;

  // The file dialogs; tests answer them without a window. (save, initial name) -> chosen or "".
  std::function<QString(bool save, const QString& initial)> chooseFile;
  void SetProfile(kv::Profile* profile) { m_profile = profile; }
  kv::Profile& Profile() const;

  CVI_TabCtrl* tabs() const { return m_tabs; }
  QLabel *driveCount, *responseCount, *sampleRate, *delta, *resolution, *name, *folder;
  QPushButton *save, *load, *saveAs, *closeButton;
  QProgressBar* progress;
  QLabel* progressText;
  QGroupBox* progressFrame;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  ViConfig m_config;
  kv::vi::ViRunState m_run;
  bool m_bModified = false;
  CVI_TabCtrl* m_tabs = nullptr;
  kv::Profile* m_profile = nullptr;
  QSystemTrayIcon* m_tray = nullptr;
  std::string m_expandedInverse;
};

// Command 33126: one more dialog as an MDI child of the main frame (which opens it inside the
// free part of its MDI area).
CVI_Dialog* RunDriveIterationCommand(QWidget* parent);
