#pragma once
// Pass trend files as time histories: one step per pass of a test run, in the default format,
// either with the trend values as they are ("_abs.RMS") or relative to the band of the
// reference records ("_rel.RMS").
#include <string>
#include <vector>

#include "core/general/Filename.h"

// Writes trend file X.ext into X_rel.RMS (mode 1) or X_abs.RMS (any other mode). Without
// channel names the channel count and names come from the trend file's header; with names,
// their number is the channel count. An existing output with the same channel count is reused.
// Returns the output's path, or an empty name when the trend file cannot be read or the output
// cannot be made.
CFilename WriteRmsPassFiles(const CFilename& trendFile, const std::vector<std::string>* channelNames,
                            int mode);
