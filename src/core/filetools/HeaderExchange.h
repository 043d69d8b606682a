#pragma once
// Giving an RPC III file the channels' SIM.ID texts of another: the target is copied beside
// itself under its name with "_MH." before the extension, and the copy takes the source's
// SIM.IDs. The target itself is never changed.
#include <filesystem>

#include "core/general/Filename.h"

namespace kv {
class UserReport;
}

// The copy's file name (no folder): run1.tim gives run1_MH.tim, a name without extension ends
// in "_MH.".
CFilename MakeExchangeName(const CFilename& target);

// The copy's full path: beside the target.
std::filesystem::path ExchangeCopyPath(const CFilename& target);

// Copies the target (never over an existing file), then the SIM.IDs into the copy. Each failure
// is reported (a copy that exists already, a copy that cannot be made, files that cannot be read
// or are of different types) and false returned; a copy made by this call is removed again when
// the SIM.IDs cannot be taken over. True when the copy holds the source's SIM.IDs (or needed
// none, as CopyHeaderInformation decides).
bool ExchangeHeaderInformation(const CFilename& target, const CFilename& source,
                               kv::UserReport* report = nullptr);
