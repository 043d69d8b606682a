#pragma once
// The file names of one drive iteration. Both the first-drive dialog and the iteration page
// name their files by one rule, so that the page finds the drive the dialog wrote: base = the
// desired name up to its last "." (the whole name when it has none), then base + "_" + n +
// extension. Names are kept as plain names beside the desired file; they are joined to the
// dialog's folder only when a file is opened, case kept, and an existing file is found without
// regard to case.
#include <string>

#include "core/general/Filename.h"

namespace kv::vi {

// The desired name up to its last "." (after the last folder separator), or the whole name.
std::string IterationBase(const std::string& desired);

// base + "_" + n + extension (extension with its dot, e.g. ".DRV").
std::string IterationFileName(const std::string& desired, int n, const std::string& extension);

// base + suffix, for the files that belong to the whole iteration ("_info.txt", ".db",
// "_report.PRJ").
std::string IterationSideFile(const std::string& desired, const std::string& suffix);

// The number after the last "_" of a drive name without its extension ("%i"); "0" when none.
std::string IterationNumberText(const std::string& name);
// That number plus one.
std::string NextIterationNumberText(const std::string& name);

// folder + name when that file exists with a non-zero length, or the file of that folder whose
// name differs only in case; empty when neither exists.
CFilename FindIterationFile(const CFilename& folder, const std::string& name);
// Whether FindIterationFile finds the file.
bool IterationFileExists(const CFilename& folder, const std::string& name);

}  // namespace kv::vi
