#pragma once
// What both mixing pages do with their target files: the dialogs, the remembered folder and the
// messages around the readers and writers of core/mixing.
#include <QSize>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/general/Filename.h"

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

#include "core/mixing/MixingModel.h"

class QLabel;

namespace kvmixing {

// The top row both mixing pages share: "Kanalanzahl:", "Gem Teiler:", "Zielzeit min:",
// "Zielzeit max:" and the min-max option.
struct PageTopRow {
  QHBoxLayout* layout;
  QLineEdit* channels;
  QLineEdit* divisor;
  QLineEdit* lower;
  QLineEdit* upper;
  QCheckBox* minMax;
  QWidget* mainPlace;    // 683, the main table's placeholder
  QWidget* resultPlace;  // 684, the result table's placeholder
};
PageTopRow MakePageTopRow(int channels, bool minMax, QSize resultSize);

// (save, filter, folder, default name) -> the chosen path, empty on cancel.
using FileChooser = std::function<QString(bool save, const QString& filter, const QString& folder, const QString& name)>;

// The chooser when given, else the standard open or save dialog.
QString ChooseFile(QWidget* owner, const FileChooser& chooser, bool save, const QString& filter,
                   const QString& folder, const QString& name);
// A profile folder of "Last_used" that exists, else the home folder.
QString RememberedFolder(const char* key);
void RememberFolder(const char* key, const std::string& path);
// Standard filters: the EFA open filter and the save filter.
QString EfaOpenFilter();
QString EfaSaveFilter();

enum class TargetLoad { Cancelled, Passed, Loaded, Refused };

// "Lade Ziel-Schädigungswerte": the chosen file becomes `file`; on Loaded the targets and the
// use flags of channels with a target above 0 are set. Refusals are told to the person. The
// page renews its sums and tables for Loaded and Refused (a wrong channel count).
TargetLoad LoadTargetFile(QWidget* owner, const FileChooser& chooser, int channels, CFilename& file,
                          std::vector<double>& targets, std::vector<int>& useFlags);
// "Speichern  Ziel-Schädigungswerte" under the project's default name; a file that cannot be
// written is told.
void SaveTargetFile(QWidget* owner, const FileChooser& chooser, const CFilename& project, CFilename& file,
                    const std::vector<double>& targets);
// A file the page works with, shown by its name (the narrow label would cut a path off, and the
// folder is the project's or one the person chose); the whole path is the label's tip.
void ShowFileName(QLabel* label, const QString& path);
// The error box of the pages: caption "Fehler! " (or "INFORMATION").
void ShowPageError(const std::string& text, bool information = false);

// Before a damage or mixing computation: true when the page lists files and uses channels;
// otherwise says what is to be ticked and returns false.
bool HasFilesAndChannels(const kv::mixing::CMixingModel& model);

// A results file (*.krs, or HDF5 bytes) handed to the program's file opening: it is no text
// to be shown, so the person is told where it is read, and true is returned (nothing opened).
bool RefuseResultsFile(const QString& path);

// The leading decimal integer of a text ("50%" is 50); 0 when it does not begin with one.
long LeadingInt(const QString& text);

}  // namespace kvmixing
