#pragma once
// The windows of the data documents: a time-data project (*.PRJ) drawn as its summary with the
// project menu, and one time-history file drawn as its header display with the single-file
// menus. Their commands start the processing runs of the core documents.
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/Document.h"
#include "gui/shell/CommandLineReceiver.h"
#include "gui/shell/Extrem.h"
#include "gui/shell/SummaryPane.h"

class CKolvarDoc;

class QMenu;
namespace kvgui {
class MainWindow;
}

class CDataDocument : public kvgui::Document {
  Q_OBJECT
 public:
  enum class Kind { Project, SingleFile };
  explicit CDataDocument(Kind kind);
  ~CDataDocument() override;

  bool onNewDocument() override;
  bool onOpenDocument(const QString& path) override;
  bool onSaveDocument(const QString& path) override;
  // A single file never asks to be saved.
  bool saveModified() override;

  Kind kind() const { return m_kind; }
  CKolvarDoc& data() { return *m_doc; }
  const CKolvarDoc& data() const { return *m_doc; }

  // The display of the last diagnosis; the document keeps it until it is closed or replaced.
  CExtrem* diagnosisWindow() const { return m_diagnosis; }
  void setDiagnosisWindow(CExtrem* w);

 private:
  Kind m_kind;
  std::unique_ptr<CKolvarDoc> m_doc;
  QPointer<CExtrem> m_diagnosis;
};

// What the project and single-file views share: the batch with its result display and the
// diagnosis with its window.
class CDataDocView : public CSummaryView {
  Q_OBJECT
 public:
  explicit CDataDocView(kvgui::Document* doc);

  // "Start Datenverarbeitung": the batch over the document, then its results opened (and those
  // the batch marks for printing sent the print request, unless `printMarked` is false).
  void OnStartDataProcessing(bool printMarked = true);
  // A time-signal processing command: its dialog, its run and the results opened.
  void OnProcessingCommand(int id);
  // "Diagnose": the survey over every file, then its window.
  void OnDiagnose();
  // The report option word of the document and the colour printing setting.
  void OnReportSettings();
  // "Daten&konvertierung": dialog 166 over the document's files, then the conversion.
  void OnDataConversion();
  // The header tools: 33094 channel reorder, 32791 header editor, 32863 header generator.
  void OnHeaderTool(int id);
  // "&Formel-Editor": the formula compiler over the document's files, then the run and its
  // results opened. `batchFormulaFile` not empty: the dialog loads it and confirms itself.
  void OnFormulaCompiler(const std::string& batchFormulaFile = {});
  // The result windows a batch has opened, oldest first.
  int OpenResultCount() const;
  // "Klassierung": the counting settings, then the batch over the files they mark and the
  // damage file opened.
  void OnClassification();

  // The printing of results: results the batch marks for printing get the print request; one
  // whose printing the user cancels sends 32838 back, and no further result is printed until
  // the next batch starts.
  void CancelResultPrinting() { m_printingStopped = true; }
  bool ResultPrintingStopped() const { return m_printingStopped; }

 protected:
  CDataDocument* dataDocument() const;
  // The counting dialogs' commands of both data windows.
  void RegisterCountingCommands();
  // The frequency analyses' commands; order cut and order spectra only in a single file's.
  void RegisterFrequencyCommands(bool singleFile);
  // A page stored its values into the document: a project is saved at once.
  void SaveAfterStore();
  // Settings taken into the document by a dialog's OK: a project whose file they change counts
  // as changed, so that closing it or ending the program asks about it.
  void NoteSettingsConfirmed();
  void OpenResults();
  kvgui::Document* OpenResult(const QString& path);
  // Sends an opened result the print request when `print` is set and printing was not stopped.
  void PrintResult(kvgui::Document* result, bool print);

  std::vector<QPointer<kvgui::Document>> m_results;
  bool m_printingStopped = false;
  bool m_printMarked = true;  // the current batch sends print requests
};

class CIterationMonitor;

class CProjektView : public CDataDocView, public CCommandLineReceiver {
  Q_OBJECT
 public:
  explicit CProjektView(kvgui::Document* doc);
  ~CProjektView() override;

  // The command line's runs on a project: "time" plots the first file with the listed channels;
  // "filt" runs the filter with the last filter/cut pair and then closes the program (a filter
  // file that is not there is reported and the program stays open).
  void OnCommandLineRun(int message, std::string& rest) override;

  // The project's own operations (ProjectViewCommands.cpp).
  // "Kopieren..." / "Verschieben...": the project with all its files into a chosen folder; the
  // copy opens and the source closes. CopyOrMoveProject answers 1 when the copy opened, with
  // the sources whose copies were verified in `copied` when given.
  int CopyOrMoveProject(std::vector<std::string>* copied);
  void OnCopyProject();
  void OnMoveProject();
  // "Signalaussteuerung" (.LEV) and "Ausgabe der Kalibrierfaktoren" (.KAL), shown as text.
  void OnSignalLevelReport();
  void OnCalibrationFactors();
  // "E&instellungen...": dialog 107 over the project.
  void OnSettings();
  // "From-To Klassierung" with its fixed switches; switches and file flags come back after it.
  void OnFromToClassification();
  // The iteration monitor: start (33331), restart (35858), the 5-second check, the evaluation.
  void OnIterationWatch();
  void OnIterationWatchUpdate();
  // "Flextest Dauerlaufüberwachung" (33072): the main frame's endurance monitor takes the
  // project (reference check on) and its pane comes forward (EnduranceMonitorCommand.cpp).
  void OnEnduranceMonitor();
  // "Flextest Schädigungsrechnung - Einstellungen" (33071): the settings dialog on the project,
  // modal (EnduranceMonitorCommand.cpp).
  void OnFlexTestSettings();
  void OnIterationTimer();
  void EvaluateIteration();
  bool IterationWatching() const;
  CIterationMonitor* IterationMonitor() const;
  kvgui::Document* FatigueTextDocument() const;
  // Chooses the target folder in place of the folder browser (tests); empty means cancel.
  std::function<QString()> m_chooseTargetFolder;

  // The summary lines as drawn.
  QStringList SummaryLines() const override;
  // "Ändern...": the project file choice over the project's files; on OK the project takes the
  // new files, name and folder, and a renamed project file moves to its new name.
  void OnChangeProject();

  static QList<QMenu*> BuildMenu(kvgui::MainWindow& main);

 private:
  void RegisterProjectOperations();
  struct IterationState;
  std::shared_ptr<IterationState> m_iteration;  // shared_ptr: the type is complete only in its own file
};

class CSingleView : public CDataDocView, public CCommandLineReceiver {
  Q_OBJECT
 public:
  explicit CSingleView(kvgui::Document* doc);

  // "form" from the command line: `rest` is a comma-separated list of files that must all
  // exist, the last of them the formula file; the formula run goes without questions and the
  // program closes after it.
  void OnCommandLineRun(int message, std::string& rest) override;

  // The header display's lines as drawn.
  QStringList HeaderLines() const;
  QStringList SummaryLines() const override { return HeaderLines(); }

  // The menu of the single-file template of resource 4 (LURAN), 7 (RPC III), 15 (DIAdem-style)
  // or 34 (nCode).
  static QList<QMenu*> BuildMenu(kvgui::MainWindow& main, int resource);
};

// At most this many result windows stay open after a batch; the oldest close first.
inline constexpr int kMaxResultWindows = 31;
