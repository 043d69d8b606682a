#pragma once
// The factories of data-file objects by file-type code, and the one rule for output names.
#include <memory>
#include <string>

#include "core/dataio/Inputfile.h"
#include "core/general/Filename.h"

namespace kv {
class UserReport;
}

// A new, unopened object of the format of `code` for `path`; code 0 detects the format first.
// Null when the format is not recognised, not in the table or not available in this build (the
// last is reported to the person). The caller owns the object.
CInputfile* CreateInputFile(const CFilename& path, int code);
// The same, opened for reading with its header read; null on any failure, reported in one
// message: the format's own where it gives the cause, else the factory's.
CInputfile* OpenInputFile(const CFilename& path, int code);
// The same, every message of the call (detection, opening, header) going to `report`.
CInputfile* OpenInputFile(const CFilename& path, int code, kv::UserReport& report);

// An empty object of the target format for folder + name; `name` becomes the file name used
// (without the folder when a folder is given). Codes 100 and 500 give a LURAN object with the
// extension ".RMS". Null (reported) for a format not available in this build.
CInputfile* CreateOutputFile(const CFilename& folder, CFilename& name, int code);

// The output file name for an input: base name of `sourcePath`, "_" + its extension when
// `addSourceExtension`, the infix, and the extension of the target format (the pattern's for
// formats that keep the caller's). A mode above 1 gives the search pattern "*" + infix +
// pattern extension instead.
CFilename MakeOutputFileName(CFilename pattern, int sourceFormat, int targetFormat,
                             std::string sourcePath, std::string infix, int addSourceExtension,
                             int mode);

// The object of a code, constructed with the path, or null when the code has no class here.
// Codes of formats whose classes are not part of this build give null as well; see
// IsKnownFormatCode.
std::unique_ptr<CInputfile> NewFormatObject(int code, const CFilename& path);
// Whether a code names one of the program's formats (100, 300, 310, 500, 600, 700, 10320,
// 10330), available or not.
bool IsKnownFormatCode(int code);
// The message shown for a known format whose class is not available.
void ReportFormatNotAvailable(const CFilename& path, int code);
