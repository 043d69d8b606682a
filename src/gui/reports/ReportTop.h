#pragma once
// CReportTop "Reporting": the tabbed configuration of an automatic report: the settings page
// CReportEinstellungen (channels per plot, files to compare, Word template) and the time-plot
// page CReportTime; "Grundeinstellungen speichern" writes the configuration, reads it back and
// writes a copy beside it (ReportingConfigurationPath: a setting, not a fixed path).
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/timeplot/TPlotDoc.h"
#include "core/tables/ReportSettings.h"
#include "gui/grid/GridDlg.h"
#include "gui/dialogs/XTabCtrl.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kvgui {

class CReportEinstellungen : public QWidget {
  Q_OBJECT
 public:
  explicit CReportEinstellungen(QWidget* parent = nullptr);
  CReportEinstellungenModel& model() { return m_model; }
  CGridDlg& channelTable() { return m_channels; }
  CGridDlg& fileTable() { return m_files; }
  // Asks for data files (multiple) and for a template; tests answer without file dialogs.
  std::function<std::vector<std::string>()> chooseFiles;
  std::function<std::string()> chooseTemplate;
  void loadFiles();
  void removeMarkedFile();
  void chooseWordTemplate();
  QCheckBox* compareBox() const { return m_compare; }
  QLineEdit* templateEdit() const { return m_template; }

 private:
  QWidget *m_channelPlace, *m_filePlace;
  CGridDlg m_channels, m_files;
  CReportEinstellungenModel m_model{m_channels, m_files};
  QLineEdit* m_template;
  QCheckBox* m_compare;
};

class CReportTime : public QWidget {
  Q_OBJECT
 public:
  explicit CReportTime(QWidget* parent = nullptr);
  CReportTimeModel& model() { return m_model; }
  CGridDlg& table() { return m_table; }
  // The time plot the page saves and loads with the configuration ("TPlot").
  CTPlotDoc& plot() { return m_plot; }

 private:
  QWidget* m_place;
  CGridDlg m_table;
  CReportTimeModel m_model{m_table};
  CTPlotDoc m_plot;
};

class CReportTop : public QDialog {
  Q_OBJECT
 public:
  explicit CReportTop(QWidget* parent = nullptr);
  CReportEinstellungen& settingsPage() { return *m_settings; }
  CReportTime& timePage() { return *m_time; }
  CXTabCtrl* tabs() const { return m_tabs; }
  // Button 3: save, load back, and write the "_copy" beside it; false when a step failed.
  bool SaveBaseSettings();
  std::vector<CReportTab*> pages();

 private:
  CXTabCtrl* m_tabs;
  CReportEinstellungen* m_settings;
  CReportTime* m_time;
};

}  // namespace kvgui
