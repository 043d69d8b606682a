#pragma once
// A whole file read through the block interface from `first` in blocks of `block` samples, as
// doubles (ReadBlockPhysical) or floats (ReadBlockPhysicalFloat); channel `skip` (1-based, 0:
// none) is left out and keeps the fill value -7. Every block must deliver what it asked for
// up to the end of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/dataio/Inputfile.h"

namespace dataiotest {

template <typename T>
std::vector<std::vector<T>> readInBlocks(CInputfile& f, std::uint64_t first, std::uint64_t block, int skip = 0) {
  const int n = f.GetChannelCount();
  const std::uint64_t total = f.GetSampleCount(-1);
  std::vector<std::vector<T>> v(static_cast<std::size_t>(n), std::vector<T>(total, T(-7)));
  for (std::uint64_t s = first; s <= total;) {
    std::vector<T*> outs(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) outs[c] = c + 1 == skip ? nullptr : v[c].data() + (s - 1);
    std::uint64_t got;
    if constexpr (std::is_same_v<T, float>) got = f.ReadBlockPhysicalFloat(s, block, outs.data());
    else got = f.ReadBlockPhysical(s, block, outs.data());
    EXPECT_EQ(got, std::min(block, total - s + 1)) << "block from " << s;
    if (got == 0) break;
    s += got;
  }
  return v;
}

}  // namespace dataiotest
