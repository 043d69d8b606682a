#pragma once
// COneDimOutputDlg "Auto-Plot": the channels of the counting plot to put out one group after
// another, the number of channels per plot, the order (every plot of a file first) and where the
// pictures go.
#include <QDialog>

#include <string>
#include <vector>

#include "gui/plots/OneDimView.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace kvgui {

class COneDimOutputDlg : public QDialog {
  Q_OBJECT
 public:
  COneDimOutputDlg(const std::vector<std::string>& channelNames, const QString& folder,
                   QWidget* parent = nullptr);
  OneDimOutputSettings Settings() const;

  QListWidget* channelList() const { return m_channels; }
  QSpinBox* perPlotBox() const { return m_perPlot; }
  QCheckBox* allPerFileBox() const { return m_allPerFile; }
  QCheckBox* picturesBox() const { return m_pictures; }
  QLineEdit* folderEdit() const { return m_folder; }
  QCheckBox* wordBox() const { return m_word; }
  QCheckBox* severalWordFilesBox() const { return m_severalWord; }
  QLineEdit* templateEdit() const { return m_template; }
  QLineEdit* keyEdit() const { return m_key; }

 private:
  QListWidget* m_channels;
  QSpinBox* m_perPlot;
  QCheckBox* m_allPerFile;
  QCheckBox* m_pictures;
  QLineEdit* m_folder;
  QCheckBox* m_word;
  QCheckBox* m_severalWord;
  QLineEdit* m_template;
  QLineEdit* m_key;
};

}  // namespace kvgui
