#pragma once
// The FFT filter's settings dialog "Filtereinstellung": the selected channels one after the
// other, each with up to 15 bands to delete in a table; the block size, a filter file or a
// range file to load, the filter matrix switch and the output name. Start (or the next-channel
// button on the last channel) fills the CFiltersi record; the run is the record's.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "core/processing/Filtersi.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kvgui {

class CFiltersiDialog : public DialogBase {
  Q_OBJECT
 public:
  CFiltersiDialog(CFiltersi& command, QWidget* parent = nullptr);

  // How a file is chosen (filter text, default extension); tests answer without a window.
  std::function<QString(const QString& filter, const QString& extension)> m_chooseFile;
  // A preset run: the filter file (and range file) are loaded and the dialog closes at once.
  void Preset(const std::string& filterFile, const std::string& rangeFile, bool openResults);

  int CurrentChannel() const { return m_current; }
  CGridDlg& table() { return m_table; }
  QLineEdit* outputEdit() const { return m_output; }
  QLineEdit* channelEdit() const { return m_channel; }
  QLineEdit* deltaEdit() const { return m_delta; }
  QComboBox* blockList() const { return m_block; }
  QPushButton* nextButton() const { return m_next; }
  QPushButton* previousButton() const { return m_previous; }
  QPushButton* allButton() const { return m_all; }
  QPushButton* filterFileButton() const { return m_loadFilter; }
  QPushButton* rangeFileButton() const { return m_loadRange; }
  QCheckBox* matrixBox() const { return m_matrix; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void ShowChannel();
  void ApplyGridToFilter(CFilterInfo& record, int firstRow);
  void OnNextChannel();
  void OnPreviousChannel();
  void OnFilterAllChannels();
  void OnLoadFilterFile();
  void OnLoadRangeFile();
  void OnGridEditEnd(CCellID cell);
  void OnBlockSizeChange();
  void Start();

  CFiltersi& m_cmd;
  int m_current = 0;
  bool m_filterFile = false;
  bool m_preset = false;
  std::string m_filterPath, m_rangePath;
  QLineEdit* m_channel;
  QLabel* m_name;
  QLineEdit* m_nyquist;
  QLineEdit* m_delta;
  QComboBox* m_block;
  QComboBox* m_window;
  QLineEdit* m_output;
  QWidget* m_placeholder;
  QPushButton* m_next;
  QPushButton* m_previous;
  QPushButton* m_all;
  QPushButton* m_loadFilter;
  QLabel* m_filterName;
  QPushButton* m_loadRange;
  QLabel* m_rangeName;
  QCheckBox* m_matrix;
  CGridDlg m_table;
};

}  // namespace kvgui
