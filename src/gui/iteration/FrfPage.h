#pragma once
// CFRF "Übertragungsfunktion": the white-noise drive and response files of the identification,
// the channels taking part, the frequency ranges set to zero in the inverse and the output name;
// "Erstelle Inverse" runs the estimation of core/iteration (ComputeFrf) on them.
//
// As a page of the drive-iteration dialog its settings travel with the configuration and the
// expanded inverse is handed to the iteration page through the dialog. Alone (command 32958 of
// the single-file view) it is an MDI child "FRF" whose last files come from the profile.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "core/iteration/FrfEstimation.h"

class CVI_Dialog;
struct ViConfig;
namespace kv {
class Profile;
class UserReport;
}  // namespace kv

class CFRF : public QWidget {
  Q_OBJECT
 public:
  // With a dialog: the page of its tab control (page flag 1); without: the page alone.
  explicit CFRF(CVI_Dialog* dialog, kv::Profile* profile = nullptr, QWidget* parent = nullptr);

  bool IsPage() const { return m_dialog != nullptr; }
  kv::vi::FrfPage& Page() { return m_page; }

  // Offers the configuration's white-noise drive files (or its response file) for deletion
  // with the reason in front; false when the user keeps one.
  bool DeleteNoiseDriveFiles(const std::string& reason, bool ask);
  void DeleteNoiseResponseFile(const std::string& reason, bool ask);

  // The configuration's part of the page.
  void LoadConfiguration(const ViConfig& config);
  void SaveConfiguration(ViConfig& config);
  // The white-noise response the solver run made (empty: none).
  void SetNoiseResponseFile(const QString& name);
  void SetNoiseResponseFile(const std::string& name) { SetNoiseResponseFile(QString::fromStdString(name)); }
  // Forgets both noise files (a new drive replaces them).
  void ClearNoiseFiles();

  // "Erstelle Inverse".
  bool ComputeFrf();
  // The range grid and the channel it shows.
  void ShowRangeGrid(int index);
  void ReadRangeGrid(int index = -1);
  int CurrentChannel() const { return m_nCurrentChannel; }
  QString ChannelLabel() const { return channelLabel->text(); }

  QLineEdit *driveEdit, *responseEdit, *outputEdit, *nyquist, *deltaF;
  QPushButton *driveButton, *responseButton, *selectDrive, *selectResponse, *createInverse, *closeButton;
  QPushButton *previousChannel, *nextChannel, *allSame;
  QCheckBox *dcCheck, *sequentialDrive;
  QComboBox *windowType, *dynamicRange;
  QTabBar* rangeTabs;
  QLabel* channelLabel;
  QTableWidget* rangeGrid;
  // The file dialog of the two file buttons and the channel selection; tests answer them.
  std::function<QString(const QString& initial, const QString& filter, const QString& extension)> chooseFile;
  std::function<bool(const std::vector<std::string>& names, std::vector<short>& flags)> chooseChannels;

 private:
  kv::UserReport& report() const;
  kv::Profile& profile() const;
  void notifyModified();
  void showFiles();
  void refresh();
  void onChooseFile(bool drive);
  void onNameEdited(bool drive);
  void onSelectChannels(bool drive);
  void onRangeCellChanged(int row, int column);
  void onTabChanged(int tab);
  void setCell(int row, int column, double value);

  CVI_Dialog* m_dialog;
  kv::Profile* m_profile;
  kv::vi::FrfPage m_page;
  int m_nCurrentChannel = -1;
  int m_memo[2] = {-1, -1};
  bool m_showing = false;
};

// Command 32958 "FRF": the page alone as an MDI child.
QWidget* RunFrfCommand(QWidget* parent, kv::Profile* profile = nullptr);
