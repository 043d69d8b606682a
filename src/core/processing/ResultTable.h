#pragma once
// The tab-separated result tables of the small evaluations (".AMP", ".DRZ"): written whole
// through a temporary file, so a table is either complete or absent.
#include <string>

#include "core/general/Filename.h"

namespace kv {
class UserReport;
}

// True when the table is in place; otherwise "<path>: konnte Datei nicht öffnen !!" is shown.
bool WriteResultTable(const CFilename& path, const std::string& text, kv::UserReport& report);
