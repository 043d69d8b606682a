#pragma once
// The program's file-type lists ("Text (*.TXT)|*.TXT|Alle Dateien (*.*)|*.*|") as the filter of a
// Qt file dialog. Patterns are matched in both cases, as the names come from Windows folders.
#include <QString>

#include <string>

namespace kvgui {

QString BarFilterToQt(const std::string& bars);

}  // namespace kvgui
