#pragma once
// Text conversions between the record's UTF-8 strings and the widgets, and the quiet showing
// of values on a page.
#include <QString>

#include <string>

namespace kvgui::vi {
inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

// Runs `f` with the page's change handlers quiet (showing values is no user edit).
template <class F>
void quietly(bool& flag, F f) {
  const bool before = flag;
  flag = true;
  f();
  flag = before;
}
}  // namespace kvgui::vi
