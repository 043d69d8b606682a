#pragma once
// The three conversions every window file uses between the program's UTF-8 text and Qt's: a
// translated caption, a text in, a text out. One definition, so that files compiled in one
// batch share it instead of each keeping a copy of its own.
#include <QCoreApplication>
#include <QString>
#include <string>

namespace kvgui::text {
// A caption in the program's own language, through the translation of the running program.
inline QString T(const char* text) { return QCoreApplication::translate("kolvar", text); }
inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
}  // namespace kvgui::text
