#pragma once
// The one path policy of the drive iteration. Several iteration dialogs live at once, each with
// its own configuration folder, so no name is ever resolved against the process's current
// folder: every stored name is joined to the folder of its own configuration. The case of a
// name is kept as the user or another tool wrote it; an existing file is found without regard
// to case, since configurations come from systems whose names ignore it.
#include <string>
#include <string_view>

#include "core/general/Filename.h"

namespace kv::vi {

// folder + name with one separator between them; the case of both is kept. An empty name gives
// an empty result. A name that is already absolute (starts with '/') is returned as it is.
CFilename JoinKeepCase(const CFilename& folder, const CFilename& name);

// The joined name, replaced by the existing file of that folder whose name differs only in
// case when the name itself does not exist.
CFilename ResolveInFolder(const CFilename& folder, const CFilename& name);

// A stored name of a file that belongs in the configuration folder: relative names are joined
// to the folder; a name from another system with a drive letter or a backslash root keeps only
// its file name, so that it lands in the configuration folder.
CFilename ResolveStoredName(const CFilename& folder, const std::string& stored);

// How a file of the configuration is stored: relative to the folder when it lies inside it,
// else the full path.
std::string RelativeOrFull(const CFilename& folder, const CFilename& path);

// The folder of a path with its trailing separator ("" for a bare name); case kept.
CFilename FolderOf(const CFilename& path);

// Whether two paths name the same file when case is ignored (both without extension when
// `ignoreExtension`).
bool SamePathIgnoringCase(const CFilename& a, const CFilename& b, bool ignoreExtension);

}  // namespace kv::vi
