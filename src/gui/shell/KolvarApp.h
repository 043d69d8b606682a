#pragma once
// CKolvarApp: the single application object. It starts the program (profile, language,
// templates, recent files, last folder, main frame), opens every document, follows the
// working folder, and at exit removes the stored settings when the user asked for a reset or
// changed the language.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "gui/framework/Application.h"
#include "gui/shell/UiLanguage.h"

class CMainFrame;
namespace kvgui {
class LongWaitWindows;
class QtUserReport;
}

class CKolvarApp : public kvgui::Application {
 public:
  // Positions in the template list that other parts of the program pick templates by.
  enum TemplatePosition {
    kProjectTemplate = 0, kTextTemplate = 1, kLuranTemplate = 2, kTimePlotTemplate = 3,
    kMatrixTemplate = 4, kRpcTemplate = 5, kWaterfallTemplate = 6, kThreeDimTemplate = 7,
    kCountingTemplate = 8, kCountingProjectTemplate = 9, kOneDimTemplate = 11,
    kDiadagoTemplate = 12, kGraphicTemplate = 13, kFrequencyProjectTemplate = 14, kChartTemplate = 15,
    kTabbedTemplate = 16,
    kNCodeTemplate = 17
  };

  explicit CKolvarApp(std::filesystem::path programFile);
  ~CKolvarApp() override;
  static CKolvarApp* instance();

  // "Kolvar  LAB " and the version: the main window's title and the first line of reports.
  static QString GetProgramTitle();
  // The application name of message-box captions and the "%1" of texts.
  static QString AppName();

  bool InitInstance();
  int ExitInstance();

  // The program's command line (file name and switches), handed to processCommandLine at the
  // end of InitInstance when it is not empty.
  void SetCommandLine(std::string line) { m_commandLine = std::move(line); }
  virtual void processCommandLine();
  // The exit status a conversion of the command line ended the program with, or 2 for a
  // start-up value that was refused; -1 while none.
  int ExitRequested() const { return m_exitRequested; }
  void RequestExit(int status) { m_exitRequested = status; }

  kvgui::Document* openDocumentFile(const QString& path) override;
  // A results file is refused (no text window) with a word on where it is read.
  kvgui::Document* OpenDocumentFile(const QString& path);
  // The format code of a data file, 0 when it cannot be opened or is of no known format; may
  // replace the path by the name the detection settled on.
  static int DetectFileFormat(QString& path);
  // Where format detection comes from: the data-file layer installs its detector here.
  using FormatDetector = std::function<int(std::string& path)>;
  static void SetFormatDetector(FormatDetector detector);

  // Makes `dir` the program's working folder: remembered as the last used folder and shown in
  // the explorer pane. Calls are coalesced and carried out on the GUI thread.
  void ChangeWorkingDirectory(QString dir);
  void FollowDirectory(const QString& dir);
  const QString& WorkingDirectory() const { return m_workingDirectory; }
  const QString& PendingDirectory() const { return m_pendingDirectory; }
  bool FollowPending() const { return m_followScheduled; }

  CUiLanguage& Language() { return m_language; }
  CMainFrame* MainFrame() const;
  void RequestSettingsReset() { m_resetRequested = true; }
  bool ResetRequested() const { return m_resetRequested; }
  // Selects a language from the language menu, tells the user and closes the main frame.
  void SelectUiLanguage(int command);

  int m_applicationLook = 1659;
  int m_explorerVisible = 1;
  bool m_logoAvailable = false;
  QString m_helpFile;
  std::uint16_t m_languageId = CUiLanguage::kOwnLanguage;

 private:
  void RegisterTemplates();
  void RegisterCommands();
  void OnFileOpen();
  void OnNewProject();
  // 32907 and 33319: the text conversion (its files opened as a new project) and the Excel import.
  void OnConvertTextFiles();
  void OnConvertExcelFile();
  void OnResetSettings();
  // About box, frequency display, colour table and the announcing entries (AppInfoCommands.cpp).
  void RegisterInfoCommands();
  void OnFrequencyDisplay();
  // The development popup's tests over their files of the profile section "Development".
  void OnTextDocumentTest();
  void OnMethodTest();
  void OnSpeedTest();

  std::filesystem::path m_programFile;
  CUiLanguage m_language;
  QString m_pendingDirectory;
  QString m_workingDirectory;
  bool m_followScheduled = false;
  // The follow-up runs in this object's name: it goes with the application, and so does a
  // follow-up still pending then.
  QObject m_followContext;
  bool m_resetRequested = false;
  std::unique_ptr<kvgui::QtUserReport> m_report;
  std::unique_ptr<kvgui::LongWaitWindows> m_longWaits;
  QPointer<CMainFrame> m_mainFrame;
  std::string m_commandLine;
  int m_exitRequested = -1;
};
