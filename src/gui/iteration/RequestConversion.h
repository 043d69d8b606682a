#pragma once
// Command 33159 "Konvertierung von MKS-Ausgabe Dateien": solver request files turned into
// time-history files next to them, the channels and format of each chosen in the request
// channel dialog, every converted file opened in a time plot.
#include <functional>
#include <string>
#include <vector>

#include "core/general/Filename.h"

class QWidget;

namespace kvgui {
class CChanSelReq;
}

struct RequestConversionHooks {
  // The files to convert; empty: the user cancelled. Default: the open-file dialog.
  std::function<std::vector<std::string>(QWidget* parent)> pickFiles;
  // Shows one converted file (the main window opens a time plot).
  std::function<void(const CFilename& file)> open;
  // Runs the channel dialog; tests answer it. Default: its modal run.
  std::function<int(kvgui::CChanSelReq& dialog)> runDialog;
};

// True when every file was read, chosen and converted.
bool RunRequestConversionCommand(QWidget* parent, const RequestConversionHooks& hooks);
