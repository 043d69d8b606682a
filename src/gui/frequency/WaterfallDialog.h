/*
 * Keeps the form's widgets beside plain members that hold the results. Most getters return what
 * onOK() last stored, but begin() and end() already follow the dialog while it is open, because
 * changing the file or the unit writes m_begin and m_end.
 */
#pragma once
// CWATER, "Campbell bzw. Waterfall-Darstellung": file, range (seconds or points), channel, speed
// channel with its step, block size or block length, window, display mode and the header texts
// of a waterfall or Campbell analysis. OK stores the choices; the computation is core's
// CWaterPlot.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <vector>

#include "core/general/Inputfileinfo.h"
#include "gui/framework/DialogBase.h"

namespace kvgui {

class CWATER : public DialogBase {
  Q_OBJECT
 public:
  CWATER(std::vector<CInputfileinfo> files, CFilename directory, std::string beilage, std::string objekt,
         QWidget* parent = nullptr);

  // False when the file list was empty or its first file could not be opened.
  bool isFileValid() const { return m_valid; }
  // Results after OK.
  int fileIndex() const { return m_fileIndex; }
  // Counts from 1.
  int channel() const { return m_channel; }
  // 0 stands for time, 1 and up for a channel of the file.
  int speedChannel() const { return m_speedChannel; }
  // Sample numbers counted from 1, whichever unit the person typed in.
  std::int64_t begin() const { return m_begin; }
  std::int64_t end() const { return m_end; }
  unsigned blockSize() const { return m_blockSize; }
  // The value stored behind the entry, such as "Hanning", not its translated label.
  const std::string& window() const { return m_window; }
  // 1 for Campbell, 2 for Waterfall.
  int displayMode() const { return m_displayMode; }
  // The text as typed, or "not defined" while time is the speed channel.
  const std::string& speedStepText() const { return m_speedStep; }
  const std::string& beilage() const { return m_beilageText; }
  const std::string& objekt() const { return m_objektText; }
  const std::string& section() const { return m_sectionText; }

  QComboBox* fileBox() const { return m_file; }
  QComboBox* channelBox() const { return m_channelBox; }
  QComboBox* speedBox() const { return m_speed; }
  QComboBox* blockSizeBox() const { return m_block; }
  QComboBox* windowBox() const { return m_windowBox; }
  QLineEdit* beginEdit() const { return m_beginEdit; }
  QLineEdit* endEdit() const { return m_endEdit; }
  QLineEdit* blockLengthEdit() const { return m_length; }
  QLineEdit* stepEdit() const { return m_step; }
  QRadioButton* secondsButton() const { return m_seconds; }
  QRadioButton* pointsButton() const { return m_points; }
  QRadioButton* campbellButton() const { return m_campbell; }
  QRadioButton* waterfallButton() const { return m_waterfall; }
  QPushButton* enterButton() const { return m_enter; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  double rate() const;
  void showRange();
  bool readRange();
  void fileChanged();

  std::vector<CInputfileinfo> m_files;
  bool m_valid = false;
  // Starts at 1.0 so that rate() has a nonzero divisor before a file has been read.
  double m_firstRate = 1.0;
  // The unit in which the two range edits are currently written; change it only together with
  // their text.
  bool m_inSeconds = true;
  int m_fileIndex = 0, m_channel = 1, m_speedChannel = 0, m_displayMode = 1;
  std::int64_t m_begin = 1, m_end = 1;
  unsigned m_blockSize = 1024;
  std::string m_window, m_speedStep = "not defined", m_beilageText, m_objektText, m_sectionText;
  // The constructor creates the widgets with the dialog as parent, so Qt deletes them and no
  // destructor is needed.
  QComboBox *m_file, *m_channelBox, *m_speed, *m_block, *m_windowBox;
  QLineEdit *m_beginEdit, *m_endEdit, *m_length, *m_step, *m_beilage, *m_objekt, *m_section;
  QRadioButton *m_seconds, *m_points, *m_campbell, *m_waterfall;
  QPushButton* m_enter;
};

}  // namespace kvgui
