#pragma once
// Measured-data files as a whole: a new zero-filled time history with default channels, the
// common channel range of a project's files, the extremes of a project's channels, and the
// fade-in/fade-out of a file by its path.
#include <cstdint>
#include <vector>

#include "core/general/ChannelSelection.h"
#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

class CAbort;
class CInputfile;
class CStandard;
namespace kv {
class ProgressSink;
}

// Creates the file (format code of the input-file factory, data type 1 for 16-bit integers, 2
// for floats) with `channels` channels "Channel_<c>" in "Unit_<c>" of range -10..10, `samples`
// zero samples and the rate 1.0, and returns it still open (owned by the caller); null when
// it cannot be created.
CInputfile* CreateMeasurementFile(const CFilename& path, int channels, std::uint64_t samples,
                                  int formatCode, int dataType);

// Compares the channels' ranges (the larger magnitude of the physical limits) of the records'
// files: ranges[c] receives the largest one. Returns 1 when they differ by more than 1 part in
// 10000, else 0; nothing is done for fewer than two records. Files that cannot be opened are
// left out; the list itself is never changed.
int GetCommonChannelRange(const std::vector<CInputfileinfo>& records, std::vector<double>& ranges);

// Per channel the smallest minimum and largest maximum over the records' sample ranges, for the
// records whose FileKind shares a bit with `kindMask` (index = channel number). Returns 1, or 0
// as soon as a file cannot be opened (the arrays then hold what was gathered so far).
int FindChannelExtremes(const CFilename& folder, const std::vector<CInputfileinfo>& records,
                        int kindMask, std::vector<double>& minima, std::vector<double>& maxima,
                        CAbort* progress = nullptr);

// The same over several lists, for the axis scales of plots: counting-result and matrix files
// give their class limits. Uses and clears the utility object's first-file flag.
int ComputeScaleValues(CStandard& standard, const CFilename& folder,
                       const std::vector<std::vector<CInputfileinfo>>& lists,
                       std::vector<double>& minima, std::vector<double>& maxima,
                       kv::ProgressSink& progress);

// Opens the file by its path and fades the listed channels in and out (ZeroSignalEnds on the
// open file). Returns 0 when the file cannot be opened or is too short.
int ZeroSignalEnds(const CFilename& path, std::uint64_t ramp, const ChannelList& channels,
                   kv::ProgressSink* progress = nullptr);
