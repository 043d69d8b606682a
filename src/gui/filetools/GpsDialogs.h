#pragma once
// Dialog 362 "GPS-Konvertieren" (CGPS_CONVERT): the GPS channels, time source, marker interval,
// output file, track rate and colour of the KML export over a document's files; and dialog 368
// "GPS Kanäle" (CTimeViewGPS): the four position channels a time plot marks GPS positions with.
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "core/filetools/GpsExport.h"
#include "gui/framework/DialogBase.h"

class CInputfile;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;
namespace kv {
class ProgressSink;
class UserReport;
}  // namespace kv

class CGPS_CONVERT : public kvgui::DialogBase {
  Q_OBJECT
 public:
  // Reads the first file's channels and finds the GPS ones; the document must hold a file.
  explicit CGPS_CONVERT(const CKolvarDoc& doc, QWidget* parent = nullptr, kv::UserReport* report = nullptr);

  // Replaceable (a test): the save-file chooser (empty on Cancel), the progress window's run of
  // the export, and what shows a written KML file when 1141 is ticked.
  std::function<QString(QWidget* owner)> chooseOutput;
  std::function<CGpsOutcome(const CGpsExportSettings&)> runExport;
  std::function<void(const QString& path)> showInViewer;

  bool onInitDialog() override;
  QWidget* Control(int id) const;
  // The settings as the controls stand.
  CGpsExportSettings Settings() const;
  const CGpsChannels& Detected() const { return m_detected; }

 protected:
  bool onOK() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void onTimeChanged(int index);

  const CKolvarDoc& m_doc;
  kv::UserReport* m_report;
  CGpsChannels m_detected;
  std::vector<std::string> m_names;  // channel names of the first file
  std::vector<std::pair<int, QWidget*>> m_controls;
  QComboBox *m_lonDeg, *m_lonMin, *m_latDeg, *m_latMin, *m_height, *m_time, *m_date, *m_interval;
  QSlider *m_red, *m_green, *m_blue, *m_alpha;
  QLineEdit *m_output, *m_frequency;
  QCheckBox* m_viewer;
  QWidget* m_swatch;
};

class CTimeViewGPS : public kvgui::DialogBase {
  Q_OBJECT
 public:
  // The file's channel names fill the combos; the four variables give the first selection and
  // take the choice on OK (-1 for none). Channel index k is channel k + 1; N is none.
  CTimeViewGPS(CInputfile& file, int* latDegrees, int* latMinutes, int* lonDegrees, int* lonMinutes,
               QWidget* parent = nullptr, kv::UserReport* report = nullptr);
  bool onInitDialog() override;
  QComboBox* Combo(int id) const;

 protected:
  bool onOK() override;

 private:
  CInputfile& m_file;
  int* m_latDeg;
  int* m_latMin;
  int* m_lonDeg;
  int* m_lonMin;
  kv::UserReport* m_report;
  int m_n = 0;
  QComboBox *m_cLonDeg, *m_cLonMin, *m_cLatDeg, *m_cLatMin;
};

// Command 33250 "GPS-Konvertieren" on a document: the dialog, the export under a progress window.
void RunGpsExport(const CKolvarDoc& doc, QWidget* parent);
