#pragma once
// Where a finished workbook or report goes when its maker asks to show it: the program once left
// it open in the office program. The GUI installs a viewer that opens the file with the desktop's
// program for it; without one (tests, the command line) nothing is shown.
#include <functional>
#include <string>

using OfficeViewer = std::function<void(const std::string& path)>;

void SetOfficeViewer(OfficeViewer viewer);
// Hands the file to the installed viewer, if any.
void ShowOfficeFile(const std::string& path);
