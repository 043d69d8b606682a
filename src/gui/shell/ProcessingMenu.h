#pragma once
// The time-signal processing commands of the data-document windows: each opens its dialog over
// the window's document, runs the command under a progress window on OK and opens the results
// through the running application.
#include <functional>
#include <span>
#include <string>

class CKolvarDoc;
class QWidget;

// The commands served here, of the single-file and of the project window.
std::span<const int> SingleFileProcessingCommands();
std::span<const int> ProjectProcessingCommands();

// Runs command `id` over `doc`; false for a command that is not one of these.
bool RunProcessingCommand(int id, CKolvarDoc& doc, bool singleFile, QWidget* parent);

// "Funktionsgenerator" of the application: the generator's dialog, the run, and the new file
// opened.
void RunFunctionGenerator(QWidget* parent);

// "Merge" of a project: the channels chosen per file (remembered per file), the output path
// asked for with the proposal, then the merge of several files or the extract of one. `choose`
// replaces the save dialog (tests); it returns "" when the person cancels.
using OutputChooser = std::function<std::string(const std::string& proposal)>;
void RunProjectMerge(CKolvarDoc& doc, QWidget* parent, const OutputChooser& choose = {});
