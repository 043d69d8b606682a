#pragma once
// The project view's macro commands: 33176 "Makro ausführen" (the player, then the chosen macro
// under a progress window with Cancel) and 33177 "Makroeditor" (the editor on the project's macro
// file when a project is given, as the player's "Makros bearbeiten"; otherwise on a new file).
class CKolvarDoc;
class QWidget;

namespace kvgui {
class CGuiMacroHost;
}

// The host of the program's windows: dialogs owned by `parent`, the time-plot step's plot
// opened from the application's template with its Word report.
void PrepareMacroHost(kvgui::CGuiMacroHost& host, QWidget* parent);
void RunMacroPlayerCommand(CKolvarDoc& doc, QWidget* parent);
void RunMacroEditorCommand(QWidget* parent, const CKolvarDoc* project = nullptr);
