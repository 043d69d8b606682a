#pragma once
// Showing the results of a processing command that wrote one output file per input file: for
// a single-file document the one output opens as a document; for a project (or without a
// document) a new project over the outputs is built, saved as a project document of the kind
// the outputs call for, and kept open or closed.
#include <string>
#include <vector>

#include "core/project/ProjectFile.h"
#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

class CDocumentHost;
class CKolvarDoc;
class CProjektNeu;
namespace kv {
class UserReport;
}

// `doc`: the processed document or null; `infix`: what the command added to each output name
// (also the infix of a project saved under a new name); `files`: the document's input records;
// `kind`: "project" forces the project route, any other text lets the document decide;
// `outputPath`: the single output to open, or the project name when no other applies;
// `outputExtension`: when not empty every output name ends with it and carries the input's
// extension; `countingInfix`: the name infix of a counting-result project; `keepOpen`: the new
// project stays open. The unnamed integer is passed by callers and not read.
void OpenProcessingResults(CDocumentHost& host, CKolvarDoc* doc, const std::string& infix,
                           const std::vector<CInputfileinfo>& files, const std::string& kind,
                           const CFilename& outputPath, const std::string& outputExtension,
                           int /*unused*/, const std::string& countingInfix, int keepOpen);
void OpenProcessingResults(CDocumentHost& host, CKolvarDoc* doc, const std::string& infix,
                           const std::vector<CInputfileinfo>& files, const std::string& kind,
                           const CFilename& outputPath, const std::string& outputExtension,
                           int unused, const std::string& countingInfix, int keepOpen,
                           kv::UserReport& report, const FileProbe& probe);

// The counting-result or time-at-level project over the per-file results a batch run wrote
// (`results`: full paths, or names in the document's folder, in file-list order). A project
// document is saved first; the new project is named as the processing results name theirs
// (title without extension + `suffix` + ".PRC") and stays open.
void OpenBatchResultProject(CDocumentHost& host, CKolvarDoc& doc, const std::string& suffix,
                            const std::vector<std::string>& results, kv::UserReport& report,
                            const FileProbe& probe);

// Opens a new time-data project made of the records (their data files in the records' folder)
// and saves it under `projectPath`. Returns the new document (owned by the host), or null when
// the records make no project or the host has no project document (the file is then still
// written). `saved`, when given, tells whether the project file was written.
CKolvarDoc* OpenProject(CDocumentHost& host, std::vector<CInputfileinfo> records, const CFilename& projectPath,
                        bool* saved = nullptr);

// Hands a prepared file list to a project document of any of the three kinds; false when the
// list is empty or the document is no project.
bool TakeProjectFileList(CKolvarDoc& doc, std::vector<CInputfileinfo> files);

// A project's file list changes and nothing else: the document takes the records as it takes a
// new list, and keeps the person's settings: every channel's S-N curve (channels the new files
// add take the first channel's), the class limits and class count of a time-data project (a
// counting-result or frequency project takes those of its new first file), the channel choice
// while the channel count stays, the plotted file. False when the list is empty or the
// document is no project.
bool ChangeProjectFileList(CKolvarDoc& doc, std::vector<CInputfileinfo> files);

// "Ändern..." after the project dialog was confirmed: the document takes the records the choice
// builds (ChangeProjectFileList), the common channel range of the new files, the project's
// folder, title and object text. A choice that leaves no file changes nothing (an empty project
// could be saved but not opened again); false then.
bool ApplyChangedProject(CKolvarDoc& doc, CProjektNeu& choice, kv::UserReport& report);

// The new-project command after its dialog was confirmed: builds the records of the chosen
// files, creates a project document of the kind the files call for, gives it the records, the
// common channel range, the name, folder and object text of the choice, and saves it under the
// project file path. Returns the new document (owned by the host), or null when nothing was
// chosen, the files make no project, or the host has no document of that kind (the project
// file is then still written, so that it opens once the program has that kind).
CKolvarDoc* NewProjectFromChoice(CDocumentHost& host, CProjektNeu& choice);
CKolvarDoc* NewProjectFromChoice(CDocumentHost& host, CProjektNeu& choice, kv::UserReport& report,
                                 const FileProbe& probe);
