#pragma once
// The pages of the drive-iteration dialog. Each page shows a part of the dialog's ViConfig
// (Show) and takes the user's entries back into it (Store); every edit marks the configuration
// modified through the dialog. Pages reach the dialog only through CVI_Dialog's ViContext side.
#include <QCheckBox>
#include <QComboBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/iteration/Mbs.h"
#include "core/iteration/SimulateRun.h"
#include "core/iteration/ViConfig.h"
#include "gui/iteration/FrfPage.h"
#include "gui/iteration/IterationPage.h"

class CVI_Dialog;

// Solver settings: solver, call, batch file, remote access, model, database.
class CVI_Einstellungen : public QWidget {
  Q_OBJECT
 public:
  explicit CVI_Einstellungen(CVI_Dialog& dialog);
  ~CVI_Einstellungen() override;
  void Show(const ViConfig& c);
  void Store(ViConfig& c) const;
  // Selects the solver, replaces the adapter, sets the fields' enable state and (unless the
  // fields come from a loaded file) fills them from the profile.
  void UpdateSolverPage(bool markModified, bool fromProfile = true);
  // Starts reading the model's channels on the worker (ignored while one reads).
  void StartModelReading();
  bool IsReadingModel() const { return m_watcher.isRunning(); }
  void WaitForModelReading() { m_watcher.waitForFinished(); }
  kv::vi::CMBS* Adapter() const { return m_adapter.get(); }

  QComboBox* solver;
  QLineEdit *call, *init, *batchFile, *host, *user, *modelFile, *remoteModel, *database;
  QPushButton *batchButton, *modelButton, *databaseButton;
  QComboBox* shell;
  QLabel* remoteModelLabel;
  // The folder dialog of the database button and the file dialog of the model and batch-file
  // buttons; tests answer them without a window.
  std::function<QString(const QString& start)> chooseFolder;
  std::function<QString(const QString& start, const QString& filter)> chooseFile;

 private:
  void applyEnables(int index);
  void onModelFileChanged();
  void showSettings(const kv::vi::SolverSettings& s);
  CVI_Dialog& m_dialog;
  bool m_showing = false;
  // Shared with the worker, so that a solver change cannot delete the adapter under it.
  std::shared_ptr<kv::vi::CMBS> m_adapter;
  QFutureWatcher<std::shared_ptr<kv::vi::ModelChannelLists>> m_watcher;
  int m_generation = 0;      // counts the solver changes
  int m_readGeneration = 0;  // the solver choice the running reading belongs to
};

// One channel page (drive or response) with its channel table.
class CVI_input : public QWidget {
  Q_OBJECT
 public:
  CVI_input(CVI_Dialog& dialog, bool drive);
  void Refresh(const ViConfig& c);
  void StoreGrid(ViConfig& c) const;
  // The ID column by page and solver: drop-down cells of the model's names for ADAMS and
  // MotionSolve, grey and fixed while a drive file gives the drive channels (ChannelIdColumn.cpp).
  void ConfigureIdColumn(int solverIndex);
  QStringList idChoices;  // the drop-down entries of the ID cells
  QTableWidget* grid;
  QCheckBox* useDriveFile = nullptr;  // drive page only
  QLineEdit* driveFile = nullptr;
  QCheckBox* asciiInput = nullptr;
  QPushButton* driveButton = nullptr;
  // The file dialog of the drive-file button; tests answer it without a window.
  std::function<QString(const QString& start)> chooseDriveFile;

 private:
  void onDriveFileChosen(const QString& path);
  CVI_Dialog& m_dialog;
  bool m_drive;
  bool m_showing = false;
};

// Inputs and outputs: rate, block size, data format, channel counts and the two channel pages.
class CVI_in_out : public QWidget {
  Q_OBJECT
 public:
  explicit CVI_in_out(CVI_Dialog& dialog);
  void Show(const ViConfig& c);
  void Store(ViConfig& c) const;
  QComboBox *sampleRate, *fftSize;
  QCheckBox* floating;
  QSpinBox *driveCount, *responseCount;
  QTabWidget* io;  // the inner tab control
  CVI_input *input, *output;
  // The model's candidates, as the settings page's worker last read them.
  kv::vi::ModelChannelLists modelLists;
  // The ID cells' drop-down entries from the model: spline names after their first '/', and
  // per request the name after its first '/' with "/1" to "/6".
  void FillModelChannelLists();

 private:
  CVI_Dialog& m_dialog;
  bool m_showing = false;
};

// White noise: blocks, repeats, drive mode and the shape table of each drive channel.
class CVI_white_noise : public QWidget {
  Q_OBJECT
 public:
  explicit CVI_white_noise(CVI_Dialog& dialog);
  void Show(const ViConfig& c);
  void Store(ViConfig& c);
  void ReadShapeGrid(ViConfig& c) const;
  void ShowShapeGrid(const ViConfig& c);
  void UpdateSignalLength();
  void EnableSimulateButton(bool enable);
  int CurrentChannel() const { return m_nCurrentChannel; }
  // "Erstelle Rauschsignal": the white-noise drive and its matrix files for the configuration.
  void OnCreateNoise();

  // "Simuliere"/"Abbrechen" and the supervision of a run (WhiteNoiseSimulate.cpp).
  void OnSimulate();
  void OnTimer();  // the poll timer; also called by tests after advancing the clock
  void EnableSimulateButton(bool enable, unsigned textId);
  void ShowTrayRunning();
  void ShowTrayFinished(bool ok);
  void WriteLogLine(const std::string& text);
  bool CheckModelChannels();
  kv::vi::SimulateRun& SimulateRunState();
  QString lastBalloon;  // the balloon last shown, also without a tray

  QLineEdit *blocks, *repeats, *amplitude;
  QRadioButton *drive, *sequential;
  QPushButton *previous, *next, *allSame, *suggest, *createNoise, *simulate;
  QCheckBox* severalLicences;
  // "Mehrere Lizenzen" is offered only without the ASCII input file, and not for MotionSolve.
  void UpdateSeveralRunsOption(bool asciiInput, int solverIndex);
  QLabel *channelLabel, *signalLength;
  QTableWidget* shapeGrid;

 private:
  void goToChannel(int channel);
  void onShapeCellChanged(int row, int column);
  void setUpSimulate();
  CVI_Dialog& m_dialog;
  int m_nCurrentChannel = 1;
  bool m_showing = false;
  std::unique_ptr<kv::vi::SimulateRun> m_simulateRun;
  QTimer* m_pollTimer = nullptr;
  QTimer* m_trayAnimation = nullptr;
  QSystemTrayIcon* m_tray = nullptr;
  int m_trayFrame = 0;
};


// The page tab control: the five pages in their order.
class CVI_TabCtrl : public QTabWidget {
  Q_OBJECT
 public:
  explicit CVI_TabCtrl(CVI_Dialog& dialog);
  CVI_Einstellungen* settings;
  CVI_in_out* inOut;
  CVI_white_noise* whiteNoise;
  CFRF* frf;
  CIteration* iteration;

 private:
  // The page left keeps what was typed into its tables; the page entered shows the record as
  // it is now. A click on the tab already shown does both on that page.
  void switchPage(int index);
  CVI_Dialog& m_dialog;
  int m_current = 0;  // the page shown before a switch
};
