#pragma once
// The three conversions every window file uses between the program's UTF-8 text and Qt's: a
// translated caption, a text in, a text out. One definition, so that files compiled in one
// batch share it instead of each keeping a copy of its own.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <string>

namespace kvgui::text {
// A caption in the program's own language, through the translation of the running program.
inline QString T(const char* text) { return QCoreApplication::translate("kolvar", text); }
inline QString Q(const std::string& s) { return QString::fromStdString(s); }
// A file-dialog filter of the program's "Name (*.x)|*.x|...|" form as Qt's "Name (*.x);;...":
// the texts at even places name the entries and carry their patterns in parentheses. A name
// spelt in German in the code reads in the program's language.
inline QString QtFileFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList names;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    if (!parts[i].isEmpty()) names << T(parts[i].toUtf8().constData());
  return names.join(";;");
}
inline std::string S(const QString& s) { return s.toStdString(); }
}  // namespace kvgui::text
