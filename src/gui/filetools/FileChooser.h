#pragma once
// The open- and save-file dialogs of the file tools: the program's "description|pattern|" filter
// texts as name filters of a (non-native) QFileDialog.
#include <QString>
#include <QStringList>

#include <string>

class QWidget;

// "RPC-Datei (*.TIM)|*.TIM|Alle Dateien (*.*)|*.*|" -> {"RPC-Datei (*.TIM)", "Alle Dateien (*)"}:
// each description, with its pattern in brackets when the description names none; "*.*" is
// every file.
QStringList NameFiltersFromBars(const std::string& bars);

// An existing file chosen by the person, or empty on Cancel. `initial` may name a file or a
// folder; `defaultSuffix` is given without "*." or ".".
QString ChooseOpenFile(QWidget* parent, const QString& title, const std::string& bars,
                       const QString& defaultSuffix, const QString& initial = {});
// A file name to write, asking before an existing one is replaced; empty on Cancel.
QString ChooseSaveFile(QWidget* parent, const QString& title, const std::string& bars,
                       const QString& defaultSuffix, const QString& initial = {});
