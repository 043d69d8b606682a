#pragma once
// CFlexDauer: dialog 245, the window of the endurance monitor inside the main frame's pane
// "Flextest Dauerlauf". It shows the monitor's state (file table, passes and hours done,
// progress bars, current file, last activity) and hands the person's buttons to the monitor
// (flex::CFlexMonitor), which does the work. What the monitor's threads want shown arrives
// here through queued signals carrying values; only the window's own thread touches a widget.
#include <QPointer>
#include "gui/framework/Document.h"
#include <QWidget>
#include <functional>
#include <memory>

#include "core/flextest/FlexMonitor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class CKolvarDoc;

namespace kvgui {

class CGridDlg;

class CFlexDauer : public QWidget {
  Q_OBJECT
 public:
  explicit CFlexDauer(QWidget* pane = nullptr);
  ~CFlexDauer() override;

  flex::CFlexMonitor& Monitor() { return *m_monitor; }
  // Takes the project and sets up a run (the project view's command and the settings).
  int StartMonitoring(const CKolvarDoc& project, bool checkReferences);
  void ResetTrendPlot() { m_trendPlot = nullptr; }
  Document* TrendPlot() const { return m_trendPlot; }
  Document* ComparePlot() const { return m_comparePlot; }

  // How documents are opened and closed (the application's; none in the tests).
  std::function<Document*(const QString&)> openDocument;
  std::function<void(Document*)> closeDocument;
  // Opens a file as a time plot (the application's time-plot template; none in the tests).
  std::function<Document*(const QString&)> openTimePlot;
  // The rig statistics file "STR-Datei lesen" reads; the file dialog unless a test sets it.
  std::function<QString()> chooseStrFile;
  // The rig's trend file "Trenddatei festlegen" takes; the file dialog unless a test sets it.
  std::function<QString()> chooseTrendFile;

  // The controls, for the tests.
  QPushButton* button(int id) const;
  QLabel* label(int id) const;
  CGridDlg& FileGrid() const { return *m_grid; }
  QProgressBar* progress(int id) const;
  QPlainTextEdit* LogWindow() const { return m_logWindow; }
  QTimer* Timer() const { return m_timer; }
  QCheckBox* damageEachEntry() const { return m_eachEntry; }
  QLineEdit* simulationField() const;

 signals:
  // Carried from any thread to the window's own.
  void fileStatus(QString text, int barMax, int barPos, double presentSeconds, int row);
  void activity(QString last, QString since);
  void grid(std::vector<flex::FileRow> rows);
  void errorBox(QString text);
  void timerWanted(int ms);
  void passes(flex::PassesView view);
  void readProgress(int percent);
  void damageTime(QString text);
  void passStarted();
  void passFinished(bool evaluated, QString trendPlot, QString damageFile);
  void logLine(QString line);
  void simulationFile(QString text);
  void simulationChanged(int state);

 public slots:
  void OnTimer();
  void ToggleMonitoring();
  void OnShowLogFile();
  void OnCancel();

 private:
  class Host;
  void Fill();
  void ShowGrid(const std::vector<flex::FileRow>& rows);
  void ShowRunning(bool running);
  void OnPassFinished(bool evaluated, const QString& trend, const QString& damage);
  void OnLogWindowClosed();
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

  QWidget* m_pane;
  std::unique_ptr<Host> m_host;
  std::unique_ptr<flex::CFlexMonitor> m_monitor;
  CGridDlg* m_grid = nullptr;
  QWidget* m_gridPlace = nullptr;
  QTimer* m_timer = nullptr;
  QCheckBox* m_eachEntry = nullptr;
  QLineEdit* m_saveEach = nullptr;
  QPlainTextEdit* m_logWindow = nullptr;
  void OnCompareReference();
  QPointer<Document> m_trendPlot, m_damageDoc, m_comparePlot;
  QString m_savedMainTitle;
  bool m_mainTitleSaved = false;
  bool m_waiting = false;  // waiting for a pass to end, the events going on
};

}  // namespace kvgui
