#pragma once
// Carrying the channels' SIM_ID texts of one RPC III time history over into another.
#include "core/general/Filename.h"

// Opens both files (format detected), and when both are RPC III time histories and the source
// has SIM_IDs that the target's channels lack, gives each target channel the SIM_ID of the
// source channel of the same number (padding the target's header with parent records up to the
// source's record count) and rewrites the target's header. Returns 0 when a file cannot be
// opened or the two are of different formats, else 1 (also when nothing needed to change).
int CopyHeaderInformation(const CFilename& target, const CFilename& source);

class CInputfile;
// The same on two files already open for reading and writing with their headers read.
int CopyHeaderInformation(CInputfile& target, CInputfile& source);
