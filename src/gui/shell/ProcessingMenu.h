#pragma once
// The time-signal processing commands of the data-document windows: each opens its dialog over
// the window's document, runs the command under a progress window on OK and opens the results
// through the running application.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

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

// The channel grid of the merge and extract commands (one column per file; `list` holds the
// packed choice before and, on OK, after) and their output path (`choose` or the save dialog).
bool ChooseMergeChannels(const std::vector<std::string>& paths, const std::vector<unsigned>& counts,
                         std::vector<std::uint32_t>& list, QWidget* parent);
std::string ChooseMergeOutput(const std::string& proposal, QWidget* parent, const OutputChooser& choose);
// The paths (folder + name) and channel counts (at least 1) of the document's files; returns
// the largest count.
int MergeInputs(const CKolvarDoc& doc, std::vector<std::string>& paths, std::vector<unsigned>& counts);

// "Merge" of the application: time files picked in an open-file dialog (`pick` replaces it in
// tests), a warning when their rates differ, the channels chosen per file, the output path
// asked for with the proposal, the merge written and shown as a time plot.
using FilePicker = std::function<std::vector<std::string>()>;
void MergeTimeFiles(QWidget* parent, const FilePicker& pick = {}, const OutputChooser& choose = {});
// "Time-Add" of the application: the picked files, trimmed, empty ones dropped; the addition
// itself is not done with them.
std::vector<std::string> AddTimeFiles(QWidget* parent, const FilePicker& pick = {});
