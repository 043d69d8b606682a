#pragma once
// Copying and moving a time-data project into another folder: the project file, its listing,
// and for every file record the data file, its further component files (the data part of a
// two-file format) and its ".INF" side file.
//
// Stored names come from project files, which may have been written by anyone: a name that is
// absolute or climbs out of the project folder ("..") is never copied, and so never deleted by
// a move. A move deletes only sources whose copy was read back equal.
#include <functional>
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

namespace kv {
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
  bool done = false;                  // false: refused before anything was copied
  CFilename targetProject;            // the copied project file
  std::vector<std::string> copied;    // full source paths whose copies were verified
  std::vector<std::string> refused;   // stored names that are not inside the project folder
};

// Whether a stored name stays inside the folder it is relative to: not empty, not absolute (no
// leading separator, no drive), no ".." part.
bool IsSafeRelativeName(const std::string& name);

// Copies every file of the project that exists to the target, overwriting files of the same
// names (through a temporary file and a rename). A record in a subfolder is copied only when
// that subfolder exists in the target. A target folder that is the project folder itself is
// refused with a message (every copy would land on its own source).
CProjectCopyResult CopyProject(const CProjectCopySettings& settings, kv::UserReport& report,
                               const ComponentLister& components = DefaultComponentLister());

// Deletes the given sources in order; failures are passed over. Returns the number deleted.
int DeleteCopiedSources(const std::vector<std::string>& copied);
