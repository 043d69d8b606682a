#pragma once
// "Auto-Plot": the plan of a page series over many channels. The person chooses the channels
// that take part (table "Kanäle in der Datei", column "Plot"), how many channels a page holds,
// which positions of a page take the channels by turns ("scroll") and which always show the
// same channel, the value-axis range of every channel ("Min", "Max"; equal values: automatic),
// and the output: printer, picture files, or pictures into copies of a Word template at one of
// its keys. The dialog only collects this; the calling view draws and writes the pages.
#include <QDialog>

#include <string>
#include <utility>
#include <vector>

#include "core/timeplot/AutoPlotPlan.h"
#include "core/general/Inputfileinfo.h"
#include "core/tables/ChannelSelModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kv {
class Profile;
}

namespace kvgui {

class CAutoplot : public QDialog {
  Q_OBJECT
 public:
  // `files`: the project's files, whose extremes "Skalierwerte berechnen" takes (none: the
  // button is disabled); `channelNames`: the channels 1..N of the data; `perPlotEditable`: the
  // positions of a page may be changed; `folder`: where the data and the scale-values file
  // "time.scale" lie. The channels chosen last come from the profile ("Last_used"/"Winword").
  CAutoplot(const std::vector<CInputfileinfo>* files, const std::vector<std::string>& channelNames,
            bool perPlotEditable, std::string folder, kv::Profile& profile, QWidget* parent = nullptr);

  // Set before the dialog runs: which of the two check boxes are shown, and the state of
  // "Alle ausgewählten Kanäle je Datei" (read back after OK).
  bool m_bShowSeveralWordFiles = true;
  bool m_bShowAllChannelsPerFile = true;
  bool m_bAllChannelsPerFile = true;
  // How many times the caller runs the pages (once per project file): the page count shown is
  // the series' whole count, as many pages as the report will hold.
  int m_passes = 1;

  // Read after OK.
  bool m_bGraphicsFile = true;
  bool m_bPrinter = false;
  bool m_bWord = false;
  bool m_bSeveralWordFiles = false;
  bool m_bAutoScale = true;  // no channel got a range of its own
  std::vector<double> m_pMin, m_pMax;  // per channel 1..N (entry 0 unused)

  // The number of pages; `perPlot` the positions of a page, `lastPlot` the channels of the
  // last page (0 when it is full).
  int CountPlots(int& perPlot, int& lastPlot);
  // One row of channel numbers per page (0 for an empty position).
  const std::vector<std::vector<int>>& GetChannelTable() const { return m_plan.table; }
  std::string GetTemplatePath() const { return m_word.Template(); }
  std::string GetKey() const { return m_key; }
  std::pair<int, int> GetPictureSize() const { return m_pictureSize; }  // millimetres

  // The widgets a person works with (tests fill them).
  QSpinBox* perPlotBox() const { return m_perPlot; }
  QTableWidget* positionTable() const { return m_positions; }
  QTableWidget* channelTable() const { return m_channels; }
  QLineEdit* templateEdit() const { return m_template; }
  QComboBox* keyBox() const { return m_keys; }
  QCheckBox* severalWordFilesBox() const { return m_several; }
  QCheckBox* allPerFileBox() const { return m_allPerFile; }
  QPushButton* printerButton() const { return m_printer; }
  QPushButton* graphicsButton() const { return m_graphics; }
  QPushButton* wordButton() const { return m_wordButton; }
  QPushButton* computeScalesButton() const { return m_compute; }
  QLineEdit* plotCountEdit() const { return m_plotCount; }
  // The combo box of position r (from 0) of a page.
  QComboBox* positionBox(int r) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildChannelTable();
  void RefreshPlotGrid();
  void RecomputePlots();
  void OnPerPlotChanged(int value);
  void OnChannelCellChanged(int row, int column);
  void LoadTemplate(const std::string& path);
  void Finish(bool graphics, bool printer, bool word);
  void ReadScales();
  void WriteScaleCells(const std::vector<double>& lo, const std::vector<double>& hi, int count);
  void SaveScales();
  void LoadScales();
  void RoundScales();
  void ComputeScales();

  const std::vector<CInputfileinfo>* m_files;
  std::vector<std::string> m_labels;  // "#n name" per channel 1..N
  std::vector<int> m_selected;        // the chosen channels, in order
  std::string m_folder;
  kv::Profile& m_profile;
  bool m_perPlotEditable;
  bool m_initialized = false;
  AutoPlotPlan m_plan;
  CWordTemplateChoice m_word;
  std::string m_key;
  std::pair<int, int> m_pictureSize{0, 0};

  QSpinBox* m_perPlot;
  QTableWidget* m_positions;
  QTableWidget* m_channels;
  QLineEdit* m_plotCount;
  QLineEdit* m_selectedCount;
  QLineEdit* m_template;
  QComboBox* m_keys;
  QCheckBox* m_several;
  QCheckBox* m_allPerFile;
  QPushButton* m_printer;
  QPushButton* m_graphics;
  QPushButton* m_wordButton;
  QPushButton* m_compute;
};

}  // namespace kvgui
