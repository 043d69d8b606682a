#pragma once
// The iteration page of the drive-iteration dialog, the first-drive dialog and the gain dialog.
// The windows only show and take the user's entries; the drive step, the names and the solver
// loop are core/iteration's (CIterationRun), the page being its host.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/iteration/IterationRun.h"
#include "core/iteration/ViConfig.h"
#include "gui/counting/IterTrendDlg.h"
#include "gui/grid/GridDlg.h"
#include "platform/Clock.h"

class CVI_Dialog;
namespace kv {
class Profile;
}

// The file choices of the first drive and of the page: one file dialog each, the name returned
// without folder; the choice is remembered in the profile section "Last_used" only when the
// chosen file reads as a measurement file.
struct FirstDriveBrowse {
  // (filter, default extension, initial name) -> chosen full path or "" (tests answer it).
  std::function<QString(const QString& filter, const QString& extension, const QString& initial)> chooseFile;
  kv::Profile* profile = nullptr;
  QString BrowseExpandedFile();
  QString BrowseResponseFile();
  QString BrowseOldDriveFile();
  QString BrowseNewDriveFile();
  QString BrowseDesiredFile();  // "" on Cancel
  QString folder;               // the working folder; a chosen file elsewhere is not taken

 private:
  QString browse(int filterId, const char* extensionKey, const char* defaultExtension, const char* fileKey,
                 bool emptyOnCancel);
};

// "Create Initial Drive": the desired response through the expanded inverse into base_0.DRV.
class CFirstDrive : public QDialog {
  Q_OBJECT
 public:
  explicit CFirstDrive(QWidget* parent = nullptr, kv::Profile* profile = nullptr);
  void OnInitDialog();
  void OnExpanded();
  void OnDesired();
  bool OnCreateDrive();
  FirstDriveBrowse browse;
  QLineEdit *output, *expanded, *desired;
  QPushButton *expandedButton, *desiredButton, *create, *cancel;
  QProgressBar* progress;

 private:
  void showOutputName();
};

// "Verstärkungseinstellungen": one gain per channel, edited in place in the caller's array.
class CGaindef : public QDialog {
  Q_OBJECT
 public:
  CGaindef(std::vector<std::string> names, std::vector<double>& gains, QWidget* parent = nullptr);
  void OnInitDialog();
  void OnOK();
  std::vector<double>& GetGains() { return m_gains; }
  kvgui::CGridDlg table;
  QWidget* placeholder;

 private:
  std::vector<std::string> m_names;
  std::vector<double>& m_gains;
};

class CIteration : public QWidget, public kv::vi::IterationHost {
  Q_OBJECT
 public:
  explicit CIteration(CVI_Dialog& dialog);
  ~CIteration() override;
  void Show(const ViConfig& c);
  void Store(ViConfig& c);
  // The expanded inverse the FRF page has just made: the page's field takes its name and the
  // gains follow its channels.
  void TakeExpandedInverse(const std::string& name);

  // IterationHost
  kv::vi::ViContext& Context() override;
  kv::vi::CMBS* Adapter() override;
  bool ModelBeingRead() override;
  bool CheckModelChannels() override;
  std::string SaveConfigurationIfModified() override;
  void SetSimulateButton(bool enabled, const std::string& caption) override;
  void ShowState() override;
  void IterationFinished(const std::string& response, bool lastRun) override;

  kv::vi::CIterationRun& Run() { return *m_run; }
  // The run's clock; tests give a manual one before they press "Simuliere".
  void SetClock(const kv::Clock& clock);

  QLineEdit *expanded, *desired, *oldDrive, *oldResponse, *newDrive, *newResponse;
  QPushButton *expandedButton, *desiredButton, *oldDriveButton, *oldResponseButton, *createDrive, *simulate;
  QPushButton *driveGainsButton, *responseGainsButton;
  QRadioButton *gainsOnDrives, *gainsOnResponses;
  QSpinBox *startIteration, *runs;
  QCheckBox* excelReport;
  QRadioButton *trendDamage, *trendRms, *noMonitoring;
  QLabel *lampOldDrive, *lampOldResponse, *lampNewDrive, *lampNewResponse;
  QProgressBar* progress;
  QTimer* timer;
  FirstDriveBrowse browse;
  // The trend window of the damage or RMS monitoring, made at the first evaluation.
  QPointer<kvgui::CIterTrend> trendWindow;
  // After each run the response is shown in one time plot that opened on the desired file: the
  // application installs the opener (the page has no plot windows of its own). It gets the plot
  // of the last call (null at first or after the plot was closed) and the full paths, and
  // returns the plot it showed the response in.
  std::function<QObject*(QObject* plot, const std::string& desired, const std::string& response)> responsePlot;
  QPointer<QObject> responsePlotDocument;
  std::vector<std::string> plottedResponses;  // the responses that plot shows
  // A file about to be written anew: the page's plot, when it shows the file, is closed.
  void ClosePlotShowing(const std::string& file);
  // The gain dialog; tests answer it without a window (true = OK).
  std::function<bool(CGaindef&)> runGainDialog;

 private:
  void refresh();
  void onChangeStartIteration();
  void editGains(bool drive);
  void takeFields();
  CVI_Dialog& m_dialog;
  kv::SystemClock m_systemClock;
  std::unique_ptr<kv::vi::CIterationRun> m_run;
  bool m_showing = false;
};
