#include "gui/shell/KolvarApp.h"

#include "gui/mixing/MixingPageFiles.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QTimer>

#include "core/dataio/Inputfile.h"
#include "core/dataio/TestInputFormat.h"
#include "core/general/Globals.h"
#include "gui/shell/ProgramRegistry.h"
#include "core/services/OfficeShow.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/Document.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/QtUserReport.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/SplashWnd1.h"
#include "platform/OutOfMemory.h"
#include "platform/Profile.h"
#include "platform/RunLeftovers.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

CKolvarApp* g_theApp = nullptr;

CKolvarApp::FormatDetector& detector() {
  static CKolvarApp::FormatDetector d;
  return d;
}

using kvgui::text::T;

// The folder part of a path, up to and including its last separator; empty without one.
QString folderOf(const QString& path) {
  const int slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

}  // namespace

CKolvarApp::CKolvarApp(std::filesystem::path programFile)
    : m_programFile(std::move(programFile)), m_language(m_programFile) {
  g_theApp = this;
  // The core's writers head their files with the application's own title.
  SetProgramTitle(GetProgramTitle().toStdString());
}

CKolvarApp::~CKolvarApp() {
  // The frame and its views go before the documents and templates.
  delete m_mainFrame.data();
  if (m_report) kv::setUserReport(nullptr);
  if (g_theApp == this) g_theApp = nullptr;
}

CKolvarApp* CKolvarApp::instance() { return g_theApp; }

QString CKolvarApp::GetProgramTitle() { return QString("Kolvar  LAB ") + g_pszVersion; }

QString CKolvarApp::AppName() { return QString::fromStdString(kv::LoadString(57344)); }

CMainFrame* CKolvarApp::MainFrame() const { return m_mainFrame; }

bool CKolvarApp::InitInstance() {
  // The profile: kv::Profile::user() is the store that the registry key of the current user
  // was; the program's own values lie directly in it, the window layout in "Settings".
  // The language of the user interface.
  m_language.detectUiLanguage();
  if (m_language.currentLanguage() != 0) m_languageId = m_language.currentLanguage();
  // Message boxes of every layer are Qt message boxes from now on.
  m_report = std::make_unique<kvgui::QtUserReport>();
  kv::setUserReport(m_report.get());
  // Waits for outside programs and slow copies that core hands over run on a worker behind a
  // progress window with Cancel.
  m_longWaits = std::make_unique<kvgui::LongWaitWindows>();
  // A workbook or report its maker shows opens in the desktop's program for it (the office
  // program was once left open on it). Not on a display-less run: nothing could show it there.
  if (QGuiApplication::platformName() != QLatin1String("offscreen"))
    SetOfficeViewer([](const std::string& path) {
      QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    });
  // The numerics library, the context-menu, keyboard and tooltip managers, sockets, OLE, the
  // ActiveX container, RichEdit and GDI+ of the Windows program have no counterpart to start:
  // numerics are plain libraries (Eigen, FFTW, GSL), menus, shortcuts, tooltips and rich text
  // are Qt's own, pictures load through Qt's image readers, and Office output writes files.
  // The splash window is shown by the main frame when it is created.
  CSplashWnd1::SetEnabled(true);
  // The recent files (eight entries).
  loadRecentFiles(8);
  // The last used folder becomes the working folder (a drive root of three characters or
  // less is not taken). The process's own current directory is never changed.
  const QString last =
      QString::fromStdString(kv::Profile::user().getString("Last_used", "Path", ""));
  if (last.size() > 3) m_workingDirectory = last;
  // The document templates in their fixed order.
  RegisterTemplates();
  RegisterCommands();
  // File types are not registered with a shell: the desktop opens files by starting the
  // program with --open and their names.
  // The main frame, maximised, with the program's title.
  m_mainFrame = new CMainFrame(this);
  if (!m_mainFrame->Create()) {
    kv::userReport().show("Load Mainfraim failed", AppName().toStdString(), kv::MsgIcon::None);
    delete m_mainFrame.data();
    return false;
  }
  m_report->setParentWidget(m_mainFrame);
  m_mainFrame->setAcceptDrops(true);
  QApplication::setWindowIcon(QIcon(CSplashWnd1::Icon()));
  m_mainFrame->setWindowTitle(GetProgramTitle());
  // Without a window manager "maximised" is only a wish; the frame then takes the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    m_mainFrame->setGeometry(screen->availableGeometry());
  m_mainFrame->showMaximized();
  // The help file: the environment variable KOLVAR_HELPFILE, else the machine-wide value
  // "HelpFile", else the program's own help in the folder "help" beside it.
  if (const char* env = std::getenv("KOLVAR_HELPFILE")) {
    m_helpFile = QString::fromLocal8Bit(env);
  } else {
    std::string path;
    ReadProgramRegistryString("HelpFile", path);
    m_helpFile = QString::fromStdString(path);
  }
  if (m_helpFile.isEmpty()) {
    // The page in the program's language: German "index_de.html" while the program speaks
    // German (its own texts, no translation loaded), else the English "index.html"; a missing
    // German page leaves the English one.
    const std::filesystem::path help = m_programFile.parent_path() / "help";
    std::error_code ec;
    const bool german = !m_language.satelliteLoaded() && std::filesystem::is_regular_file(help / "index_de.html", ec);
    m_helpFile = QString::fromStdString((help / (german ? "index_de.html" : "index.html")).string());
  }
  m_mainFrame->ShowStandardToolbar();
  // A run in the working folder that was killed left its temporaries there: they go, and the
  // person is told once the window is up.
  if (!m_workingDirectory.isEmpty()) {
    const std::string folder = m_workingDirectory.toStdString();
    QTimer::singleShot(0, m_mainFrame, [folder] { kv::clearCutShortRun(folder, kv::userReport()); });
  }
  if (!m_commandLine.empty()) processCommandLine();
  return true;
}

int CKolvarApp::ExitInstance() {
  kv::Profile& p = kv::Profile::user();
  if (m_resetRequested) {
    for (const std::string& s : p.sections()) p.removeSection(s);
  } else if (m_language.languageChanged()) {
    // The stored window layout holds texts of the old language.
    p.removeSection("Settings");
  }
  // The framework's exit keeps the recent-file list, also after a reset.
  saveRecentFiles();
  SetOfficeViewer(nullptr);
  m_longWaits.reset();
  kv::setUserReport(nullptr);
  return 0;
}

void CKolvarApp::SetFormatDetector(FormatDetector d) { detector() = std::move(d); }

int CKolvarApp::DetectFileFormat(QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    kv::userReport().show(path.toStdString() + kv::LoadString(35402), kv::LoadString(35401),
                          kv::MsgIcon::Error);
    return 0;
  }
  f.close();
  if (!detector()) {
    // Without a detector of its own the program asks the data layer, which knows every format
    // by its contents (a .TRN is a matrix file, not a text). A file it does not know is no
    // error here: it opens as text.
    class Quiet final : public kv::UserReport {
     public:
      kv::MsgAnswer ask(const kv::MessageRequest& r) override { return r.defaultAnswer; }
    } quiet;
    kv::ThreadUserReport scope(quiet);
    CTestInputFormat test;
    return test.CheckOpen(CFilename(path.toStdString())) ? test.TestFormat(false) : 0;
  }
  std::string p = path.toStdString();
  const int code = detector()(p);
  path = QString::fromStdString(p);
  return code;
}

kvgui::Document* CKolvarApp::openDocumentFile(const QString& givenPath) {
  QString path = givenPath;
  kvgui::DocTemplate* best = nullptr;
  int bestConfidence = kvgui::DocTemplate::NoAttempt;
  for (std::size_t i = 0; i < templateCount(); ++i) {
    kvgui::DocTemplate* t = docTemplate(i);
    kvgui::Document* open = nullptr;
    const int c = t->matchDocType(path, open);
    if (c == kvgui::DocTemplate::YesAlreadyOpen) {
      if (!open->views().empty())
        if (auto* frame = open->views().front()->frame()) frame->setFocus();
      if (m_mainFrame) m_mainFrame->ActivateDocument(open);
      return open;
    }
    if (c > bestConfidence) {
      bestConfidence = c;
      best = t;
      if (c == kvgui::DocTemplate::YesAttempt) break;
    }
  }
  if (!best) return nullptr;
  const QString folder = folderOf(path);
  if (bestConfidence == kvgui::DocTemplate::MaybeForeign) {
    if (!folder.isEmpty()) ChangeWorkingDirectory(folder);
    const int code = DetectFileFormat(path);
    std::size_t pos = kTextTemplate;
    switch (code) {
      case 100: case 500: pos = kLuranTemplate; break;
      case 300: case 310: pos = kRpcTemplate; break;
      case 10320: pos = kCountingTemplate; break;
      case 10330: pos = kMatrixTemplate; break;
      case 600: pos = kDiadagoTemplate; break;
      default: break;
    }
    best = docTemplate(pos);
  } else {
    if (!folder.isEmpty()) {
      ChangeWorkingDirectory(folder);
      kv::Profile::user().writeString("Last_used", "Path", folder.toStdString());
    }
  }
  if (!best->isAvailable()) {
    // The document class of this type comes with its own part of the program.
    const QString text =
        T("%1\nDateien dieses Typs (%2) können in dieser Version noch nicht geöffnet werden.")
            .arg(path, best->getDocString(kvgui::DocTemplate::FilterName));
    kv::userReport().show(text.toStdString(), AppName().toStdString(), kv::MsgIcon::Information);
    return nullptr;
  }
  return best->openDocumentFile(path, true);
}

void CKolvarApp::ChangeWorkingDirectory(QString dir) {
  m_pendingDirectory = std::move(dir);
  if (m_pendingDirectory == m_workingDirectory || m_followScheduled) return;
  // The latest folder asked for is followed once the GUI thread is free; calls in between only
  // replace it.
  m_followScheduled = true;
  QTimer::singleShot(0, &m_followContext, [this] {
    m_followScheduled = false;
    FollowDirectory(m_pendingDirectory);
  });
}

void CKolvarApp::FollowDirectory(const QString& dir) {
  const QString shown = m_mainFrame ? m_mainFrame->ExplorerPath() : m_workingDirectory;
  if (dir.isEmpty() || dir == shown) return;
  kv::Profile::user().writeString("Last_used", "Path", dir.toStdString());
  m_workingDirectory = dir;
  if (m_mainFrame) m_mainFrame->SelectExplorerFolder(dir);
}

void CKolvarApp::SelectUiLanguage(int command) {
  if (!m_language.selectUiLanguage(command)) return;
  // The text comes from the language now loaded.
  const QString text = QString::fromStdString(kv::LoadString(4251)).replace("%1", AppName());
  kv::userReport().show(text.toStdString(), AppName().toStdString(), kv::MsgIcon::Information);
  if (m_mainFrame) m_mainFrame->close();
}

void CKolvarApp::RegisterCommands() {
  onCommand(32767, [this] { OnFileOpen(); });
  onCommand(32774, [this] { OnNewProject(); });
  // "Neu" of the chart document's menu and toolbar: a new, empty chart document (the only kind
  // whose menu offers the command).
  onCommand(57600, [this] {
    if (kvgui::DocTemplate* t = docTemplate(kChartTemplate)) t->openDocumentFile(QString());
  });
  onCommand(57665, [this] {
    if (m_mainFrame) m_mainFrame->close();
  });
  onCommandRange(57616, 57631, [this](int id) {
    const int i = id - 57616;
    if (i < recentFiles().size()) openDocumentFile(recentFiles()[i]);
  });
  onUpdateRange(57616, 57631, [this](int id, kvgui::CommandState& s) {
    s.enabled = id - 57616 < recentFiles().size();
  });
  onCommand(35857, [this] { OnResetSettings(); });
  onCommand(32907, [this] { OnConvertTextFiles(); });
  onCommand(33319, [this] { OnConvertExcelFile(); });
  RegisterInfoCommands();
}

kvgui::Document* CKolvarApp::OpenDocumentFile(const QString& path) {
  if (kvmixing::RefuseResultsFile(path)) return nullptr;
  // A file too large for this machine's memory is said with its name; the program stays up.
  return kv::withMemoryReported(path.toStdString(), static_cast<kvgui::Document*>(nullptr),
                                [&] { return openDocumentFile(path); });
}

void CKolvarApp::OnFileOpen() {
  QStringList filters;
  for (std::size_t i = 0; i < templateCount(); ++i) {
    const QString f = T(docTemplate(i)->fileDialogFilter().toUtf8().constData());
    if (!f.isEmpty() && !filters.contains(f)) filters << f;
  }
  filters << T("Alle Dateien (*)");
  const QStringList files = QFileDialog::getOpenFileNames(
      m_mainFrame, T("Oeffnen"), m_workingDirectory, filters.join(";;"));
  for (const QString& f : files)
    OpenDocumentFile(QDir::toNativeSeparators(f));
}

void CKolvarApp::OnResetSettings() {
  const char* text =
      "All customizations and changes to\nsettings will be removed.\n(All registry entries will "
      "be removed.)\n\nTo do this Kolvar-LAB must close.\n\nDo you want to continue?";
  if (kv::userReport().show(text, AppName().toStdString(), kv::MsgIcon::Error,
                            kv::MsgButtons::YesNo, kv::MsgAnswer::No) != kv::MsgAnswer::Yes)
    return;
  m_resetRequested = true;
  if (m_mainFrame) m_mainFrame->close();
}
