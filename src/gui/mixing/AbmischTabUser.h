#pragma once
// The user pages of the load-mixing window: "Anwender Eingabe" (channels and damage values typed
// in or read from a damage-values file) and "Abmischung KOLVAR-Lab" (channels are calculation
// groups of finite-element results files, damage their group means). Both run the mixing page's
// fit on their own channels, targets and damage matrix, and keep targets, damage values and
// channel selections in files or the profile; the collective project is made from their mix.
#include <QWidget>
#include <functional>
#include <memory>

#include "core/documents/KolvarDoc.h"
#include "core/mixing/KrsGroupReader.h"
#include "core/mixing/MixingModel.h"
#include "core/mixing/UserChannels.h"
#include "gui/grid/GridDlg.h"
#include "gui/mixing/MixingPageFiles.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;

class CAbmischTab_User : public QWidget {
  Q_OBJECT
 public:
  CAbmischTab_User(CKolvarDoc& doc, bool resultsFile, QWidget* parent = nullptr);
  ~CAbmischTab_User() override;

  // File dialogs: (save, filter, folder, default name) -> the chosen path, empty on cancel.
  kvmixing::FileChooser chooseFile;
  // Dialog 410 over the groups; true when the person accepted.
  std::function<bool(std::vector<kv::mixing::KrsGroupEntry>&)> chooseGroups;
  // Opens the written collective project and runs the collectives on it; `factors` are the
  // repeat counts to set as factor F (empty on the user pages).
  std::function<void(const CFilename& project, const std::vector<unsigned>& factors, bool countFirst)> openCollective;

  bool isResultsFilePage() const { return m_resultsFile; }
  kv::mixing::CMixingModel& model() { return m_model; }
  kv::mixing::CUserChannels& channels() { return m_channels; }
  kv::mixing::CAbmischungKrsReader* reader() { return m_reader.get(); }

  // Builds the tables; the first file list comes with it.
  void Create(const std::vector<unsigned>& files);
  void InitChannelNames();
  // The per-channel arrays for the current channel count (the channels that remain keep their data).
  void ResizeChannelData(int channels);
  void RefreshTables();
  void ReadChannelChecks();
  void ReadDamageTable();

  void OnChannelCountChanged();
  void OnComputeDamage();
  void OnComputeMixing();
  void ReadTargetDamageFile();
  void WriteTargetDamageFile();
  void ReadDamageValuesFile();
  void WriteDamageValuesFile();
  void SaveChannelSelection();
  void LoadChannelSelection();
  void OnCollectiveCalculation();
  // "Zusammenfassung in Excel": the results as Result_overview.XLSX beside the project.
  void WriteOverviewWorkbook();
  int SelectKrsFolder();
  void OnLoadKrsTarget();
  void OnLoadKrsFiles();
  void OnChangeKrsGroups();

  const CFilename& targetFile() const { return m_targetFile; }
  const CFilename& damageFile() const { return m_damageFile; }
  kvgui::CGridDlg& table() { return m_table; }
  kvgui::CGridDlg& results() { return m_results; }
  QLineEdit* channelCountEdit() const { return m_channelEdit; }
  QLineEdit* divisorEdit() const { return m_divisor; }
  QLineEdit* lowerTimeEdit() const { return m_lower; }
  QLineEdit* upperTimeEdit() const { return m_upper; }
  QLabel* targetLabel() const { return m_targetLabel; }
  QLabel* damageLabel() const { return m_damageLabel; }
  // The results-file page: which results files "Lade Einzeldateien" looks for.
  QLabel* lookedForLabel() const { return m_lookedFor; }
  // The groups of the last loads whose nodes lack analysis rows, named for the person.
  QPlainTextEdit* coverageView() const { return m_coverage; }
  QPushButton* button(int id) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void updateLookedFor();
  // Names the groups of the last loads with nodes without analysis rows on the page, and those
  // of this load (`loaded`) in the project's log.
  void showCoverage(const std::vector<kv::mixing::KrsGroupCoverage>& loaded);
  // The group dialog over the group file of the results folder (SelectGroups' result), the
  // file read on a worker under the window of `button`.
  int selectGroups(int button);
  // `read` of the results file at `path` on a worker behind the progress window of `button`,
  // its Cancel heard inside the file: what `read` returned, 2 when the person cancelled.
  int readOnWorker(int button, const std::string& path, const std::function<int()>& read);
  // LoadTargetDamage of the page's target results file so (its result, 2 when cancelled).
  int loadTargetOnWorker(int button);
  bool m_readCancelled = false;  // the last readOnWorker was cancelled
  void readTable();
  void readActual();
  void onGridNotify(int id, int code, CCellID cell, QWidget*);
  void showError(const std::string& text, bool information = false);
  void showPlain(const std::string& text);
  std::vector<std::string> listedNames() const;
  void afterGroupsChosen();
  void initTable();

  CKolvarDoc& m_doc;
  const bool m_resultsFile;
  kv::mixing::CUserChannels m_channels;
  kv::mixing::CMixingModel m_model;
  int m_groupCount = 0;
  std::unique_ptr<kv::mixing::CAbmischungKrsReader> m_reader;
  CFilename m_targetFile, m_damageFile;
  std::string m_resultsFolder;
  CFilename m_targetResults;
  bool m_filesSet = false;

  kvgui::CGridDlg m_table, m_results;
  QWidget* m_mainPlace;
  QWidget* m_resultPlace;
  QLineEdit* m_channelEdit;
  QLineEdit* m_divisor;
  QLineEdit* m_lower;
  QLineEdit* m_upper;
  QCheckBox* m_minMax;
  QLabel* m_targetLabel;
  QLabel* m_damageLabel;
  QLabel* m_lookedFor = nullptr;
  QPlainTextEdit* m_coverage = nullptr;
  // The results-file page: the listed files' damage rows belong to the chosen groups (loaded
  // since the last choice of groups, or typed or read from a damage-values file).
  // Per project file: its row holds damages for the current groups (read from its results
  // file, typed, or from a damage-values file). Files without are left out of the fit.
  std::vector<bool> m_withDamage;
  void setWithDamage(unsigned projectFile);
  bool m_ready = false;
  bool m_filling = false;
};
