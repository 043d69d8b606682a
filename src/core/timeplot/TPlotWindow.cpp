/*
 * Computes new time ranges and channel selections from the values passed in, without any state. A
 * window function returns either a step with beep set, whose range stays 0 to 0, or the new range
 * to load. The channel step first finds one step width per file and then moves the curves through
 * WrapChannel.
 */
#include "core/timeplot/TPlotWindow.h"

#include <algorithm>
#include <map>

TimeWindowStep ScrollLeftWindow(double from, double to, double dt) {
  TimeWindowStep s;
  if (from == 0) {
    s.beep = true;
    return s;
  }
  // The window 3 to 5 becomes 1 to 3; 1 to 5 becomes 0 to 1. The lower limit dt keeps the new end
  // from falling too close to 0.
  const double w = to - from;
  s.from = from > w ? from - w : 0.0;
  s.to = std::max(from, dt);
  return s;
}

TimeWindowStep ScrollStartWindow(double from, double to, double dt) {
  TimeWindowStep s;
  if (from == 0) {
    s.beep = true;
    return s;
  }
  const double w = to - from;
  s.from = 0;
  s.to = w > 0 ? w : dt;
  return s;
}

TimeWindowStep ScrollEndWindow(double from, double to, double d, double dt) {
  TimeWindowStep s;
  if (to == d) {
    s.beep = true;
    return s;
  }
  const double w = to - from;
  const double b = d - w;
  // A window without width, or one wider than d, has no valid start and becomes the last dt.
  s.from = (b >= 0 && b < d) ? b : d - dt;
  s.to = d;
  return s;
}

TimeWindowStep DoubleWindow(double from, double to, double d, double dt) {
  TimeWindowStep s;
  if (from == 0 && to == 0) {
    s.beep = true;
    return s;
  }
  // With d = 10 the window 2 to 4 becomes 1 to 5; dt lets an empty window grow.
  const double h = std::max((to - from) * 0.5, dt);
  s.to = std::min(to + h, d);
  s.from = std::max(from - h, 0.0);
  s.wholeFile = s.to == d && s.from == 0;
  return s;
}

TimeWindowStep UnzoomWindow(double from, double to, double d) {
  TimeWindowStep s;
  const double a = d < 0 ? 0.0 : d;
  if (from == 0 && to == a) {
    s.beep = true;
    return s;
  }
  s.from = 0;
  s.to = a;
  return s;
}

unsigned WrapChannel(unsigned c, int s, unsigned n) {
  if (n == 0) return c;
  const long long next = static_cast<long long>(c) + s;
  // The remainder of a negative number is negative in C++, hence the added n: c = 1, s = -1, n = 4
  // gives -1, then 3, then channel 4.
  return static_cast<unsigned>(((next - 1) % static_cast<long long>(n) + n) % n + 1);
}

std::vector<std::uint32_t> StepDefinedChannels(const std::vector<std::uint32_t>& curves, int direction,
                                               const std::function<unsigned(int)>& channelCount) {
  std::vector<std::uint32_t> out = curves;
  if (curves.empty()) return out;
  const int sign = direction > 0 ? 1 : -1;
  std::map<int, int> page;
  int files = 0;
  for (std::uint32_t v : curves) {
    const int f = static_cast<int>(v & 0xFFFF);
    ++page[f];
    files = std::max(files, f);
  }
  std::map<int, int> step;
  for (int f = 1; f <= files; ++f) {
    // Fixed channel 1 followed by 2, 3, 4 of file 1 gives a step of 3, so forward shows 5, 6, 7.
    step[f] = sign * (f == 1 ? page[1] - 1 : page[f]);
    // Channels that are not contiguous move one by one.
    bool first = true;
    unsigned previous = 0;
    for (std::size_t i = 1; i < curves.size(); ++i) {
      if (static_cast<int>(curves[i] & 0xFFFF) != f) continue;
      const unsigned c = curves[i] >> 16;
      // Descending neighbours and repeated channels count as contiguous.
      if (!first && (c > previous + 1 || previous > c + 1)) {
        step[f] = sign;
        break;
      }
      first = false;
      previous = c;
    }
  }
  for (std::size_t i = 1; i < curves.size(); ++i) {
    const int f = static_cast<int>(curves[i] & 0xFFFF);
    const unsigned c = WrapChannel(curves[i] >> 16, step[f], channelCount(f));
    out[i] = c << 16 | static_cast<std::uint32_t>(f);
  }
  return out;
}
