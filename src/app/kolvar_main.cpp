// kolvar: the program with its user interface.
//
//   kolvar [--open FILE...] [old-style command line]
//
// --open names documents to open at start, as a desktop's "open with" does; everything else
// on the command line belongs to the program's conversion switches.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "gui/shell/KolvarApp.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("KOLVAR-Lab");
  QApplication::setOrganizationName("ZDL");

  QStringList open;
  const QStringList args = QApplication::arguments();
  bool inOpen = false;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--open") {
      inOpen = true;
      continue;
    }
    if (inOpen && !args[i].startsWith('-')) open << QFileInfo(args[i]).absoluteFilePath();
    else inOpen = false;
  }

  CKolvarApp app(QApplication::applicationFilePath().toStdString());
  if (!app.InitInstance()) return 1;
  for (const QString& f : open) app.OpenDocumentFile(f);
  const int rc = QApplication::exec();
  const int exitRc = app.ExitInstance();
  return rc != 0 ? rc : exitRc;
}
