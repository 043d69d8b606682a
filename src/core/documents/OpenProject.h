#pragma once
// OpenProject: a new project file over prepared file records (their factors kept), as the tools
// that turn a selection of files into a project of its own write it.
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

class CKolvarDoc;

namespace kv {
class UserReport;
}

// Builds a time-data project from `records` and writes it under `path` (kind "project"; other
// kinds are refused). A project of that name is replaced only when the person answers Yes to
// "Altes Projekt %s überschreiben?". `doc` is not used: the project is always built anew.
// Returns non-zero when the file was written.
int OpenProject(CKolvarDoc* doc, const std::vector<CInputfileinfo>& records, const std::string& kind,
                const CFilename& path, kv::UserReport& report);
