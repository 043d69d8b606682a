#pragma once
// CComp_Plot "Vergleich von Dateien": two measurements (each a data file or a project), a Word
// template, the channels and, for each kind of output, the template key it goes to; OK writes
// the comparison report: the time plots of both files of every pair and the statistics texts of
// every chosen channel, into one report made from the template (template stem + "_1.docx").
// The pairing, names and texts are core/operations' FileCompare.h.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "core/macro/FileCompare.h"
#include "core/general/Key_for_Word.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kv {
class Profile;
}

namespace kvgui {

class CComp_Plot : public QDialog {
  Q_OBJECT
 public:
  explicit CComp_Plot(QWidget* parent = nullptr, kv::Profile* profile = nullptr);

  // The choosers; tests replace them. A file chooser returns the path or empty (cancelled); the
  // channel chooser gets the channel count and the channels chosen before and returns the new
  // choice, or false when cancelled.
  std::function<QString(const QString& filter, const QString& folder)> chooseFile;
  std::function<QString(const QString& folder)> chooseTemplate;
  std::function<bool(int channelCount, std::vector<int>& channels)> chooseChannels;

  void OnBrowseFile1();
  void OnBrowseFile2();
  void OnBrowseTemplate();
  void OnSelectChannels();
  // OK: the report; the dialog closes when it has been written or there was nothing to write.
  void CompareStatisticsReport();

  const CFileCompareSelection& Selection() const { return m_selection; }
  const std::string& ReportPath() const { return m_reportPath; }

  // The six key lists in their order: time plots, spectra, rainflow, level crossings, range
  // counts, statistics.
  QComboBox* keyList(int kind) const { return m_keyLists[static_cast<std::size_t>(kind)]; }
  QLineEdit* file1Edit() const { return m_file1; }
  QLineEdit* file2Edit() const { return m_file2; }
  QLineEdit* templateEdit() const { return m_template; }
  QLineEdit* channelEdit() const { return m_channels; }
  QPushButton* file1Button() const { return m_browse1; }
  QPushButton* file2Button() const { return m_browse2; }
  QPushButton* templateButton() const { return m_browseTemplate; }
  QPushButton* channelButton() const { return m_browseChannels; }
  QPushButton* okButton() const { return m_ok; }

 private:
  void BrowseFile(bool first);
  void FillKeyLists(const std::vector<CKey_for_Word>& keys);
  bool RunTimePlots(CMyWord& word, const std::string& key);
  // The range counts (as cumulative damage) or level crossings of both counting results
  // ("<stem>_<ext>.RAI" beside each data file) of every pair.
  bool RunCountingPlots(CMyWord& word, const std::string& key, bool levelCrossings);
  // The auto spectra of both spectrum files ("<stem>_<ext>.PSD" beside each data file) of every
  // pair, one picture per channel.
  bool RunSpectra(CMyWord& word, const std::string& key);
  // The rainflow matrix of the first counting result of every pair, one picture per channel.
  bool RunRainflowMatrices(CMyWord& word, const std::string& key);

  kv::Profile& m_profile;
  CFileCompareSelection m_selection;
  std::string m_templatePath;
  std::string m_reportPath;
  QLineEdit* m_file1;
  QLineEdit* m_file2;
  QLineEdit* m_template;
  QLineEdit* m_channels;
  QPushButton* m_browse1;
  QPushButton* m_browse2;
  QPushButton* m_browseTemplate;
  QPushButton* m_browseChannels;
  QPushButton* m_ok;
  std::vector<QComboBox*> m_keyLists;
};

}  // namespace kvgui
