#pragma once
// CPlotDialog ("Zeitplot Einstellungen"): before a time or matrix plot opens, the user chooses
// the file of the document, its channels and their order, the time range in seconds or samples,
// three header texts and how the y axes are scaled. The dialog reads the chosen file itself
// to list its channels and ranges; the caller's cells receive the choices on OK.
#include <memory>
#include <string>
#include <vector>

#include "core/plots/PlotSetup.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/ScaleInfo.h"
#include "gui/framework/DialogBase.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class CInputfile;

namespace kvgui {

class CPlotDialog : public DialogBase {
  Q_OBJECT
 public:
  CPlotDialog(std::vector<std::unique_ptr<CScaleInfo>>* scales, const std::vector<CInputfileinfo>* files,
              CFilename folder, std::string* fileName, std::string* text1, std::string* text2,
              std::string* text3, int* flag1, int* flag2, std::vector<unsigned>* selection, int* ready,
              QWidget* parent = nullptr);
  ~CPlotDialog() override;

  int m_fileIndex = 0;      // set before DoModal, read after
  QString m_caption;        // empty: "Zeitplot Einstellungen"
  int m_scalingMethod = 1;  // 1 automatic, 2 full scale, 3 scale values
  const PlotRange& range() const { return m_range; }
  bool isMatrix() const { return m_matrix; }

  // The controls, for the callers' tests.
  QComboBox* fileCombo() const { return m_files; }
  QLineEdit* startEdit() const { return m_start; }
  QLineEdit* endEdit() const { return m_end; }
  QRadioButton* secondsRadio() const { return m_seconds; }
  QRadioButton* pointsRadio() const { return m_points; }
  QListWidget* overviewList() const { return m_overview; }
  QListWidget* displayList() const { return m_display; }
  QPushButton* addButton() const { return m_add; }
  QPushButton* removeButton() const { return m_remove; }
  QPushButton* upButton() const { return m_up; }
  QPushButton* downButton() const { return m_down; }
  QRadioButton* scalingRadio(int method) const { return m_scaling[method - 1]; }
  QPushButton* scaleButton() const { return m_scaleButton; }

  bool ReadRange();

 protected:
  bool onInitDialog() override;
  bool onOK() override;
  // Runs the scale dialog over the displayed channels; tests replace it.
  virtual bool RunScaleDialog(const CInputfileinfo& file, const std::vector<CChannelInfo*>& channels,
                              const std::vector<CScaleInfo*>& scales);

 private:
  bool ReadChannels(const CInputfileinfo& record);
  std::unique_ptr<CInputfile> OpenRecord(const CInputfileinfo& record) const;
  void ShowRange();
  void OnAdd();
  void OnRemove();
  void MoveDisplayEntry(int delta);
  void OnOverviewSelChange();
  void OnFileChange();
  void OnUnitChange(bool seconds);
  void OnScaling();
  void BuildScales(int method);
  std::vector<unsigned> DisplayedChannels() const;
  void FillOverview();
  QString EntryText(const CChannelInfo& c) const;

  std::vector<std::unique_ptr<CScaleInfo>>* m_scales;
  const std::vector<CInputfileinfo>* m_fileList;
  CFilename m_folder;
  std::string *m_fileName, *m_text1, *m_text2, *m_text3;
  int *m_flag1, *m_flag2;
  std::vector<unsigned>* m_selection;
  int* m_ready;
  std::vector<CChannelInfo> m_channels;
  std::vector<std::string> m_names;
  bool m_matrix = false;
  PlotRange m_range;

  QComboBox* m_files;
  QLineEdit *m_start, *m_end, *m_beilage, *m_objekt, *m_section;
  QRadioButton *m_seconds, *m_points;
  QRadioButton* m_scaling[3];
  QPushButton* m_scaleButton;
  QListWidget *m_overview, *m_display;
  QPushButton *m_add, *m_remove, *m_up, *m_down;
};

}  // namespace kvgui
