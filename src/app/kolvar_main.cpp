// kolvar: the program with its user interface.
//
//   kolvar [--open FILE...] [FILE -SWITCH [OPTIONS]...]
//
// --open names documents to open at start, as a desktop's "open with" does; everything else
// on the command line is a file name and the program's switches. A command line that converts
// ("-tcon", "-datkonv") converts before any window opens and ends; without a display its
// messages go to stderr.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/filetools/CommandLine.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/QtUserReport.h"
#include "gui/framework/RunEdge.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/UiLanguage.h"
#include "platform/UserReport.h"

namespace {

// QApplication sets the process locale from the environment; numbers in files and headers
// must keep their decimal point, so the C library's number conversions go back to "C". The
// window texts that follow the user's locale take it from QLocale, which reads the environment.
void keepNumbersInTheCLocale() { std::setlocale(LC_NUMERIC, "C"); }

bool haveDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments after --open are documents; the others form the old-style command line.
  std::vector<std::string> open, switches;
  bool inOpen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--open") {
      inOpen = true;
      continue;
    }
    if (inOpen && (a.empty() || a[0] != '-')) {
      open.push_back(a);
      continue;
    }
    inOpen = false;
    switches.push_back(a);
  }
  const std::string commandLine = JoinArguments(switches);

  if (CommandLineConverts(commandLine)) {
    if (!haveDisplay()) {
      // No window, but the messages on stderr speak the program's language.
      QCoreApplication core(argc, argv);
      keepNumbersInTheCLocale();
      CUiLanguage language(QCoreApplication::applicationFilePath().toStdString());
      language.detectUiLanguage();
      return ConvertFromCommandLine(commandLine);
    }
    QApplication qtApp(argc, argv);
    keepNumbersInTheCLocale();
    QApplication::setApplicationName("KOLVAR-Lab");
    QApplication::setOrganizationName("ZDL");
    kvgui::QtUserReport report;
    kv::setUserReport(&report);
    int rc;
    {
      kvgui::AbortWindow progress;
      progress.show();
      rc = ConvertFromCommandLine(commandLine, &progress);
    }
    kv::setUserReport(nullptr);
    return rc;
  }

  // What no run caught is told and logged by the event loop's dispatch, and the program goes on.
  kvgui::GuardedApplication qtApp(argc, argv);
  keepNumbersInTheCLocale();
  QApplication::setApplicationName("KOLVAR-Lab");
  QApplication::setOrganizationName("ZDL");
  CKolvarApp app(QApplication::applicationFilePath().toStdString());
  app.SetCommandLine(commandLine);
  if (!app.InitInstance()) return 1;
  if (app.ExitRequested() >= 0) {
    app.ExitInstance();
    return app.ExitRequested();
  }
  for (const std::string& f : open) app.OpenDocumentFile(QFileInfo(QString::fromStdString(f)).absoluteFilePath());
  const int rc = QApplication::exec();
  const int exitRc = app.ExitInstance();
  return rc != 0 ? rc : exitRc;
}
