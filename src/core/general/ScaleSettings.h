#pragma once
// The scale settings file ("class.scale", "time.scale"): one pair of numbers per channel under
// the header "Scale-Setting Vers. 1.0", lines "Nr 01;<first>;<second>" with five decimals.
#include <filesystem>

// 1 when written, 0 when the file cannot be created.
int WriteScaleSettings(const std::filesystem::path& file, const double* first, const double* second, int count);
// The number of entries read into first[0..] and second[0..] (at most `max`); 0 when the file
// cannot be opened.
int ReadScaleSettings(const std::filesystem::path& file, double* first, double* second, int max);
