#pragma once
// The geometry of a progress bar filled with a colour gradient: bands of one colour each, from
// the start colour at the left to the end colour at the right, one band per step of the
// largest channel difference, drawn up to the end of the band that holds the filled extent.
#include <cstdint>
#include <vector>

struct GradientBand {
  int left;   // first pixel
  int right;  // one past the last pixel
  std::uint32_t colour;  // 0x00BBGGRR
};

struct GradientLayout {
  bool empty = true;        // nothing filled: the whole bar shows the empty colour
  std::vector<GradientBand> bands;
  int backgroundFrom = -1;  // the background fills from here to the right edge; -1 none
};

// The filled extent is (position - lower) / (upper - lower) of the width: empty at the lower
// bound and below, full at the upper bound and above.
GradientLayout LayoutGradient(int lower, int upper, int position, int width, std::uint32_t start,
                              std::uint32_t end);
