#pragma once
// Copying and moving a time-data project into another folder: the project file, its listing,
// and for every file record the data file, its further component files (the data part of a
// two-file format) and its ".INF" side file.
//
// Stored names come from project files, which may have been written by anyone: a name that is
// absolute or climbs out of the project folder ("..") is never copied, and so never deleted by
// a move. A move deletes only sources whose copy was read back equal.
//
// The copy is whole or nothing: a file of the project that exists and cannot be copied, or a
// cancel, takes every copy made back out of the target, and the files of the same names that
// were there before are put back.
#include <functional>
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

namespace kv {
class ProgressSink;
class UserReport;
}

// The component files of a data file beyond the file itself, as its header names them; by
// default read through the input-file factory.
using ComponentLister = std::function<std::vector<std::string>(const CFilename& path, int format)>;
ComponentLister DefaultComponentLister();

struct CProjectCopySettings {
  CFilename projectFile;   // the saved project file (full path)
  CFilename sourceFolder;  // the project folder: record names are relative to it
  CFilename targetFolder;  // the chosen folder, existing
  std::vector<CInputfileinfo> files;
};

struct CProjectCopyResult {
  bool done = false;                  // false: refused, cancelled or failed; the target is as it was
  bool cancelled = false;             // the sink asked to cancel
  std::string failed;                 // the copy that could not be made (target path), when one failed
  CFilename targetProject;            // the copied project file
  std::vector<std::string> copied;    // full source paths whose copies were verified
  std::vector<std::string> refused;   // stored names that are not inside the project folder
};

// Whether a stored name stays inside the folder it is relative to: not empty, not absolute (no
// leading separator, no drive), no ".." part.
bool IsSafeRelativeName(const std::string& name);

// Copies every file of the project that exists to the target, overwriting files of the same
// names (through a temporary file, read back equal to its source before it takes the name). A
// record in a subfolder is copied only when that subfolder exists in the target. A target folder
// that is the project folder itself is refused with a message (every copy would land on its own
// source); a copy that fails is told with its file, after the target was put back as it was.
// With a `progress` sink the copy tells its bar (bytes copied and read back, of all) and the file
// it is at, and asks for a cancel between pieces of a file.
CProjectCopyResult CopyProject(const CProjectCopySettings& settings, kv::UserReport& report,
                               const ComponentLister& components = DefaultComponentLister(),
                               kv::ProgressSink* progress = nullptr);

// Deletes the given sources in order; failures are passed over. With a `progress` sink the bar
// follows the files, and a cancel asked between two files stops there (the sources not reached
// stay). Returns the number deleted.
int DeleteCopiedSources(const std::vector<std::string>& copied, kv::ProgressSink* progress = nullptr);
