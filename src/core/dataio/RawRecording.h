#pragma once
// Raw recordings of a 256-channel multiplexing acquisition layout (16-bit samples after a
// 3072-byte header) are read without converting their samples: a LURAN header written beside
// the recording describes its samples in place, and the recording then opens as a LURAN file
// with the file-type code 500.
//
// Such recordings carry no channel names, so the first header made for a series is kept as a
// cache file (the recording's folder, the first four characters of its name, ".PK"); later
// recordings of the series with the same channel count take names, units and scaling from it.
#include <cstdint>
#include <vector>

#include "core/dataio/File.h"
#include "core/general/Filename.h"

// The 16-bit word at bytes 2..3 that identifies the layout.
constexpr std::uint16_t kRawRecordingMark = 0x0400;

// Order of the active raw channels inside a time step: four passes r = 0..3 over the raw
// channels r, r + 4, ..., r + 252. Returns the raw channel numbers in step order.
std::vector<int> RawRecordingStepOrder(const std::vector<bool>& active);

// The cache file of a recording's series.
CFilename RawRecordingCachePath(const CFilename& recording);

// Writes the LURAN header for the recording open in `recording` (path `path`), closing the file
// and opening it again read-only at the end. Read errors pass as CFileException.
void ConvertRawRecording(CFile& recording, const CFilename& path);
