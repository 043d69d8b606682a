#pragma once
// The rules of the range dialog: which typed range may be added, and how the ranges are made
// usable before they are written as the data file's range file (".DEL"). Sample numbers are
// 64-bit, as in the range file.
#include <cstdint>

#include "core/general/CutFile.h"

// A new range [from, to] is refused when its ends are equal, when it reaches outside the
// file's first..last sample, or when an end lies inside an existing range (from in [s, e),
// to in (s, e]). A range typed backwards is accepted; OK turns it round.
bool CanAddRange(const CutList& ranges, std::uint64_t from, std::uint64_t to, std::uint64_t first,
                 std::uint64_t last);

// What OK does to the ranges before they are written: a range of one sample becomes two (at
// the file's last sample the one before it is taken), reversed ends are swapped, and every
// range is kept inside first..last.
void CleanRanges(CutList& ranges, std::uint64_t first, std::uint64_t last);
