#pragma once
// Text conversions between the record's UTF-8 strings and the widgets.
#include <QString>

#include <string>

namespace kvgui::vi {
inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
}  // namespace kvgui::vi
