/*
 * Turns a progress position into pixel bands of one colour each and the pixel where the background
 * begins; it only computes and paints nothing.
 */
#include "gui/dialogs/GradientBar.h"

#include <algorithm>
#include <cstdlib>

namespace {
int Channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
}  // namespace

GradientLayout LayoutGradient(int lower, int upper, int position, int width, std::uint32_t start,
                              std::uint32_t end) {
  GradientLayout out;
  if (width <= 0 || upper <= lower || position <= lower) return out;
  out.empty = false;
  // The bounds become doubles before the subtraction, so a range as wide as int itself does not
  // overflow.
  const double fraction =
      std::min(1.0, (static_cast<double>(position) - lower) / (static_cast<double>(upper) - lower));
  const double x = fraction * width;
  const int d[3] = {Channel(end, 0) - Channel(start, 0), Channel(end, 8) - Channel(start, 8),
                    Channel(end, 16) - Channel(start, 16)};
  int steps = std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])});
  // Equal colours make one band of that colour; it ends where the bar ends.
  if (steps == 0) {
    const int right = std::max(1, static_cast<int>(x));
    out.bands.push_back({0, right, start});
    if (right < width) out.backgroundFrom = right;
    return out;
  }
  // Each step gets an equal share of the width. Start 0, end 4, width 100 and position 30 of 0 to
  // 100 give w = 25 and x = 30: bands 0-25 and 25-50 are made and the background starts at 50.
  const double w = static_cast<double>(width) / steps;
  for (int i = 0; i < steps; ++i) {
    const int left = static_cast<int>(i * w);
    const int right = static_cast<int>((i + 1) * w);
    std::uint32_t colour = 0;
    for (int c = 0; c < 3; ++c) {
      const int v = static_cast<int>(Channel(start, 8 * c) + static_cast<double>(i) * d[c] / steps);
      colour |= static_cast<std::uint32_t>(v & 0xFF) << (8 * c);
    }
    // With more steps than pixels some bands round to no width and are left out.
    if (right > left) out.bands.push_back({left, right, colour});
    if (x < right) {
      if (right < width) out.backgroundFrom = right;
      break;
    }
  }
  return out;
}
