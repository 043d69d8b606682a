#pragma once
// The mixing page "Strecken Abmischung": the listed files with their damage per channel and
// their repeat limits and counts, the targets and channel checks, the mixed damage and ratios,
// the result overview, the fit ("Berechne Abmischung") and the versions of the mixing log.
#include <QWidget>

#include "core/documents/KolvarDoc.h"
#include "core/mixing/MixingLog.h"
#include "core/mixing/MixingModel.h"
#include "gui/grid/GridDlg.h"
#include "gui/mixing/MixingPageFiles.h"

class CFileCompareTabDlg;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// Enter and Escape close neither the load-mixing window nor a page: true (the key taken) for
// those keys.
bool SwallowEnterEscape(QKeyEvent* event);

class CAbmischTab : public QWidget {
  Q_OBJECT
 public:
  CAbmischTab(CKolvarDoc& doc, CFileCompareTabDlg* comparison, QWidget* parent = nullptr);

  kv::mixing::CMixingModel& model() { return m_model; }
  // Builds the tables; called once the comparison has handed its data over.
  void Create();
  void RefreshTables();
  // The check row to the shared channel-use flags and back.
  void ReadChannelChecks();
  void WriteChannelChecks();
  // Counts the log's versions and shows the count.
  int CountLogVersions();

  void OnComputeDamage();
  void OnComputeMixing();
  void OnHideUnusedFiles();
  void OnDropLowestDamageFile();
  void OnLoadLogFile();
  void ReadTargetDamageFile();
  void WriteTargetDamageFile();
  void SaveChannelSelection();
  void LoadChannelSelection();
  void OnCollectiveCalculation();
  // "Zusammenfassung in Excel": the results as Result_overview.XLSX beside the project.
  void WriteOverviewWorkbook();

  // File dialogs (save, filter, folder, default name) -> path; empty: cancelled.
  kvmixing::FileChooser chooseFile;
  // Opens the collective project and runs the collectives with the repeat counts as factors.
  std::function<void(const CFilename& project, const std::vector<unsigned>& factors)> openCollective;
  const CFilename& targetFile() const { return m_targetFile; }
  QLabel* targetLabel() const { return m_targetLabel; }
  QPushButton* button(int id) const;

  CFilename LogPath() const { return kv::mixing::MixLogPath(m_doc.m_projectPath); }
  kvgui::CGridDlg& table() { return m_table; }
  kvgui::CGridDlg& results() { return m_results; }
  QLineEdit* divisorEdit() const { return m_divisor; }
  QLineEdit* lowerTimeEdit() const { return m_lower; }
  QLineEdit* upperTimeEdit() const { return m_upper; }
  QLineEdit* versionEdit() const { return m_version; }
  QLabel* versionCount() const { return m_versions; }
  QCheckBox* minMaxBox() const { return m_minMax; }
  QPushButton* mixingButton() const { return m_mixButton; }
  QPushButton* damageButton() const { return m_damageButton; }
  QPushButton* hideButton() const { return m_hideButton; }
  QPushButton* dropButton() const { return m_dropButton; }
  QPushButton* loadLogButton() const { return m_loadLog; }
  // Sets the min-max check box from the option, as the page's timer does every second.
  void SyncOptionBox();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void readTable();
  void readTimes();
  void onGridNotify(int id, int code, CCellID cell, QWidget*);
  void onDivisorChanged();
  kv::mixing::MixLogHeader logHeader() const;
  void showError(const std::string& text);

  CKolvarDoc& m_doc;
  CFileCompareTabDlg* m_comparison;
  kv::mixing::CMixingModel m_model;
  kvgui::CGridDlg m_table, m_results;
  QWidget* m_mainPlace;
  QWidget* m_resultPlace;
  QLineEdit* m_channels;
  QLineEdit* m_divisor;
  QLineEdit* m_lower;
  QLineEdit* m_upper;
  QCheckBox* m_minMax;
  QPushButton* m_damageButton;
  QPushButton* m_hideButton;
  QPushButton* m_dropButton;
  QPushButton* m_mixButton;
  QLineEdit* m_version;
  QLabel* m_versions;
  QPushButton* m_loadLog;
  QLabel* m_targetLabel;
  CFilename m_targetFile;
  bool m_ready = false;
  bool m_filling = false;
};
