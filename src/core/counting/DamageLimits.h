#pragma once
// The limits of a damage watch: per channel of a data file a lower and an upper limit of the
// relative damage, kept beside the data file in a text file of the same name with the
// extension ".LIM", one line per channel in channel order: the channel name, a tab, the lower
// limit, a tab, the upper limit ("%.3f" each).
#include <string>
#include <vector>

#include "core/general/Filename.h"

struct CDamageLimit {
  std::string channel;
  double lower = 0.8;
  double upper = 1.2;
};

// The limits file of a data file: its name with the extension replaced by ".LIM".
CFilename DamageLimitPath(const CFilename& dataFile);

// One record per channel name, with the defaults; the lines of the file, where it can be read,
// give the limits of the channels in order (a line whose limits are no numbers, or a channel
// beyond the file's lines, keeps the defaults). False when there is no readable file.
bool ReadDamageLimits(const CFilename& path, const std::vector<std::string>& channels,
                      std::vector<CDamageLimit>& limits);

// Writes the file through a temporary file beside it; false when it cannot be written.
bool WriteDamageLimits(const CFilename& path, const std::vector<CDamageLimit>& limits);
