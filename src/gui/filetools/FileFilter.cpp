/*
 * Converts a bar-separated filter list into the ";;"-joined form of Qt's file dialogs.
 */
#include "gui/filetools/FileFilter.h"

#include <QStringList>

namespace kvgui {

QString BarFilterToQt(const std::string& bars) {
  const QStringList parts = QString::fromStdString(bars).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) continue;
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      if (p == "*.*") {
        patterns << "*";
        continue;
      }
      patterns << p.toUpper();
      // "*.txt" yields "*.TXT *.txt"; a pattern without letters, such as "*.1", is the same in
      // both cases and is added once.
      if (p.toLower() != p.toUpper()) patterns << p.toLower();
    }
    filters << parts[i].section('(', 0, 0).trimmed() + " (" + patterns.join(' ') + ")";
  }
  return filters.join(";;");
}

}  // namespace kvgui
