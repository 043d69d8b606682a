#pragma once
// Pure helpers of the plot views: rounding an axis range to a readable grid, building axis
// titles from channel names and units, and choosing the picture encoder for a file name.
#include <string>
#include <vector>

#include "core/general/Filename.h"

// Rounds [minimum, maximum] outwards to a grid of 1, 2 or 5 times a power of ten with about
// nine steps; `lower` and `upper` receive the new limits (a maximum of exactly 0 leaves `upper`
// as it was). Returns the number of steps between them. Equal bounds are given a grid from
// their magnitude (1 for 0) instead of a step of 0.
int NiceAxisRange(double minimum, double maximum, double& lower, double& upper);

// Adds the channel's name as a new line of the name title and "[unit]" as a new line of the
// unit title, unless the title's last line already is that text; an empty title becomes it.
// The name is appended to `names` when given.
void AppendChannelTitle(const std::string& name, const std::string& unit, std::string& nameTitle,
                        std::string& unitTitle, std::vector<std::string>* names = nullptr);

// The same for a channel pair of an x/y plot: "first - second" and "[unit1] - [unit2]".
void MergeAxisTitles(const std::string& name1, const std::string& unit1, const std::string& name2,
                     const std::string& unit2, std::string& nameTitle, std::string& unitTitle);

// The picture type a file name asks for: "image/bmp", "image/gif", "image/jpeg", "image/png",
// "image/tiff" for BMP, GIF, JPG, PNG, TIF (in any case); any other extension comes back
// upper-cased as it is, matching no encoder.
std::string ImageMimeType(const CFilename& fileName);
// Index of the first encoder whose MIME type is the one the file name asks for, or -1.
int FindImageEncoder(const CFilename& fileName, const std::vector<std::string>& encoderMimeTypes);
