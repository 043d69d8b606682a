/*
 * Walks a channel for turning points and swings larger than a hysteresis, and rewrites faulty
 * stretches of channel 16 in the file itself. All reading goes through value(), which keeps one
 * window of samples shared by every method. NextTurningPair and NextRange follow the direction
 * kept per channel, so FindStartDirection, FindFirstTurningPoint or SetDirection has to run before
 * them; with an unknown direction they return 0. The repair methods change the file's steps and
 * therefore renew its buffers afterwards.
 */
#include "core/counting/Cycles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/dataio/Inputfile.h"
#include "platform/Format.h"

namespace {

constexpr std::uint64_t kWindow = 16384;
constexpr int kAngleChannel = 16;
constexpr int kReferenceChannel = 8;

}  // namespace

CCycles::CCycles(CInputfile* file, double hysteresis, std::uint64_t endIndex)
    : m_end(endIndex), m_hysteresis(hysteresis), m_file(file) {
  m_file->ReadHeader(0);
  // One slot more than there are channels, so that channel numbers from 1 index the table
  // directly.
  m_direction.assign(static_cast<std::size_t>(std::max(0, m_file->GetChannelCount())) + 1,
                     kUnknown);
}

CCycles::~CCycles() = default;

std::int16_t CCycles::Direction(int c) const {
  if (c < 0 || static_cast<std::size_t>(c) >= m_direction.size()) return kUnknown;
  return m_direction[static_cast<std::size_t>(c)];
}

void CCycles::SetDirection(int c, std::int16_t direction) {
  if (c >= 0 && static_cast<std::size_t>(c) < m_direction.size()) m_direction[c] = direction;
}

double CCycles::value(int c, std::uint64_t index) {
  // Testing index >= m_windowFirst first keeps the unsigned subtraction from wrapping.
  if (c == m_windowChannel && index >= m_windowFirst && index - m_windowFirst < m_windowCount)
    return m_window[index - m_windowFirst];
  m_window.resize(kWindow);
  m_windowChannel = c;
  // The window begins at the requested index, so forward walks are served from it, while a step
  // back before its start reads the file again.
  m_windowFirst = index;
  m_windowCount = m_file->ReadChannelPhysical(c, index, kWindow, m_window.data());
  if (m_windowCount == 0) {
    // Past the channel's end the format decides what a single read gives.
    m_windowChannel = 0;
    return m_file->ReadValuePhysical(index, c);
  }
  return m_window[0];
}

std::uint64_t CCycles::FindFirstTurningPoint(int c, std::uint64_t start, double& lastValue,
                                             std::int16_t& direction) {
  double v = value(c, start);
  double minimum = v, maximum = v;
  std::uint64_t minIndex = start, maxIndex = start;
  bool newMin = false, newMax = false;
  // Runs until both a lower and a higher value than the start have been seen, or to the end. For
  // 5, 6, 4 the maximum comes first, so the channel falls and the index of 6 is returned.
  for (std::uint64_t i = start + 1; i < m_end && !(newMin && newMax); ++i) {
    v = value(c, i);
    // Among equal values the minimum keeps the first place and the maximum takes the last.
    if (v < minimum) minimum = v, minIndex = i, newMin = true;
    if (v >= maximum) maximum = v, maxIndex = i, newMax = true;
  }
  lastValue = v;
  const bool rising = minIndex < maxIndex;
  direction = rising ? kRising : kFalling;
  SetDirection(c, direction);
  return rising ? minIndex : maxIndex;
}

double CCycles::NextTurningPair(int c, double h, std::uint64_t start, std::uint64_t& nextStart,
                                std::uint64_t& valleyIndex, double& valley,
                                std::uint64_t& peakIndex, double& peak) {
  // An index still equal to m_end afterwards means that no new extreme was met before the end.
  valleyIndex = peakIndex = m_end;
  const std::int16_t dir = Direction(c);
  if (dir == kUnknown) return 0.0;
  double a = 0.0, b = 0.0;
  std::uint64_t lastRead = start;
  // The valley search may read the sample at the end index, the peak search stops before it.
  auto valleySearch = [&](std::uint64_t from) {
    a = b = value(c, from);
    double w = a;
    for (std::uint64_t i = from;;) {
      // a is the lowest value so far, b the value at the start and w the current one. With h = 3
      // the samples 10, 4, 8 end the search at 8: it lies 4 above the low, and the low lies 6
      // below the start.
      if (w - a >= h && b - a >= h) break;
      if (i > m_end) break;
      w = value(c, i);
      lastRead = i;
      if (w < a) a = w, valleyIndex = i;
      ++i;
    }
    return valleyIndex;
  };
  auto peakSearch = [&](std::uint64_t from) {
    a = b = value(c, from);
    double w = a;
    for (std::uint64_t i = from;;) {
      if (b - a >= h && b - w >= h) break;
      if (i >= m_end) break;
      w = value(c, i);
      lastRead = i;
      // Equal values move the peak on to the last of them, whereas the valley search keeps the
      // first.
      if (w >= b) b = w, peakIndex = i;
      ++i;
    }
    return peakIndex;
  };
  if (dir == kRising) {
    valleySearch(peakSearch(start));
    // The valley search starts with A = B = the peak, so B is still the peak.
  } else {
    peakSearch(valleySearch(start));
  }
  // This is the sample that confirmed the second extreme, or the last one read before the end, not
  // the extreme itself.
  nextStart = lastRead;
  valley = a;
  peak = b;
  return b - a;
}

double CCycles::NextRange(int c, double h, std::uint64_t start, std::uint64_t& secondIndex,
                          std::uint64_t& valleyIndex, double& valley, std::uint64_t& peakIndex,
                          double& peak) {
  valleyIndex = peakIndex = 0;
  valley = peak = 0.0;
  const std::int16_t dir = Direction(c);
  if (dir == kUnknown) {
    // Nothing to follow: the caller's walk ends here instead of standing still.
    secondIndex = m_end;
    return 0.0;
  }
  const bool rising = dir == kRising;
  std::uint64_t i = start;
  double e1 = value(c, i);
  std::uint64_t i1 = i;
  // First the extreme the signal turns from: confirmed by a value h beyond it.
  bool turned = false;
  while (i < m_end) {
    const double v = value(c, ++i);
    // Rising with h = 2 over 5, 3, 6, 9, 6: the 6 lies more than 2 above 3 and confirms the
    // valley, the last 6 lies more than 2 below 9 and confirms the peak, and the range is 6.
    if (rising ? v > e1 + h : v < e1 - h) {
      turned = true;
      break;
    }
    if (rising ? v < e1 : v > e1) e1 = v, i1 = i;
  }
  if (!turned) {
    // The end came before a confirmation: the range is 0, and the returned index lets the caller's
    // walk stop.
    secondIndex = i;
    return 0.0;
  }
  double e2 = value(c, i);
  std::uint64_t i2 = i;
  turned = false;
  while (i < m_end) {
    const double v = value(c, ++i);
    if (rising ? v < e2 - h : v > e2 + h) {
      turned = true;
      break;
    }
    if (rising ? v > e2 : v < e2) e2 = v, i2 = i;
  }
  if (!turned) {
    secondIndex = i;
    return 0.0;
  }
  // Flipped only after a complete range. The next call starts at the second extreme and follows
  // the signal back from there.
  SetDirection(c, rising ? kFalling : kRising);
  secondIndex = i2;
  if (e1 <= e2) {
    valley = e1, valleyIndex = i1, peak = e2, peakIndex = i2;
  } else {
    valley = e2, valleyIndex = i2, peak = e1, peakIndex = i1;
  }
  return peak - valley;
}

double LowerHysteresis(double h, double swing) {
  // A constant channel has nothing to find; and 0.8 times the smallest subnormal number
  // rounds back to itself, so the lowering ends at the smallest normal one.
  if (!(swing > 0.0)) return 0.0;
  // Lowers at least once and then until h is below the swing: 10 with a swing of 3 goes through 8,
  // 6.4, 5.12, 4.096 and 3.2768 to about 2.62.
  do {
    h *= 0.8;
  } while (h >= std::numeric_limits<double>::min() && h >= swing);
  return h >= std::numeric_limits<double>::min() ? h : 0.0;
}

std::uint64_t CCycles::FindStartDirection(int c, std::uint64_t maxDistance) {
  const std::uint64_t end =
      std::min<std::uint64_t>(m_end, std::numeric_limits<std::uint32_t>::max());
  for (;;) {
    const double h = m_hysteresis;
    std::uint64_t i = 1;
    double minimum = value(c, 1), maximum = minimum;
    std::uint64_t minIndex = 1, maxIndex = 1;
    bool rose = false, fell = false;
    while (i < end) {
      const double u = value(c, ++i);
      if (u > minimum + h) {
        rose = true;
        break;
      }
      if (u < maximum - h) {
        fell = true;
        break;
      }
      if (u < minimum) minimum = u, minIndex = i;
      if (u > maximum) maximum = u, maxIndex = i;
    }
    // If the extreme lies more than maxDistance samples before the sample that confirmed the
    // swing, the walk starts at the confirming sample instead.
    if ((fell && i - maxIndex > maxDistance) || (rose && i - minIndex > maxDistance))
      minIndex = maxIndex = i;
    if (fell) {
      SetDirection(c, kFalling);
      return maxIndex;
    }
    if (rose) {
      SetDirection(c, kRising);
      return minIndex;
    }
    // No swing beyond h: a walk with a hysteresis at or above the range's own swing cannot
    // find one either, so those walks are skipped and only the first lowered hysteresis that
    // can succeed walks the channel again. A constant channel thus ends without re-reading.
    m_hysteresis = LowerHysteresis(m_hysteresis, maximum - minimum);
    if (!(m_hysteresis > 0.0)) return i;
  }
}

int CCycles::RepairAngleGap(std::uint64_t from, std::uint64_t to) {
  const int n = m_file->GetChannelCount();
  if (n < kAngleChannel || to <= from) return 0;
  // sums[j] is how far the reference channel has counted down between from and from + j.
  std::vector<double> sums(static_cast<std::size_t>(to - from) + 1, 0.0);
  double previous = value(kReferenceChannel, from);
  for (std::uint64_t k = from + 1; k <= to; ++k) {
    const double current = value(kReferenceChannel, k);
    double d = previous - current;
    if (current - previous > 15000.0) d += 23040.0;  // the counter wrapped from 0 to the top
    sums[k - from] = sums[k - from - 1] + d;
    previous = current;
  }
  const double total = sums.back();
  const double base = value(kAngleChannel, from);
  // The end angle is ambiguous by whole multiples of 23040, so the one near the reference's travel
  // is chosen. A base of 1000, an end of 5000 and a total of 27000 give 50080 first, then 27040,
  // only 40 away.
  double gap = value(kAngleChannel, to) - base + 46080.0;
  if (gap - total > 17280.0)
    gap -= 23040.0;
  else if (total - gap > 17280.0)
    gap += 23040.0;
  // Nothing is written if the two still disagree or the travel is too short; this also keeps the
  // divisor below away from 0.
  if (std::fabs(total - gap) > 5760.0 || total < 3000.0) return 0;
  std::vector<double> step(static_cast<std::size_t>(n) + 1);
  for (std::uint64_t j = 0; j <= to - from; ++j) {
    // Spreads the gap in proportion to the reference's travel, so that sample j gets the share
    // sums[j] / total.
    float x = std::trunc(static_cast<float>(sums[j]) * static_cast<float>(gap) /
                         static_cast<float>(total));
    // Rounds to the nearest multiple of 32: 50 becomes 64.
    x = 32.0f * std::trunc(x / 32.0f + 0.5f);
    // The whole step is read and written back, so only channel 16 changes.
    m_file->ReadStepPhysical(from + j, step.data());
    step[kAngleChannel] = static_cast<double>(static_cast<std::int64_t>(x) % 23040) + base;
    m_file->WriteStepPhysical(from + j, step.data());
  }
  m_file->FreeBuffers();
  m_file->AllocateBuffers(nullptr, 0, 0);
  m_file->InvalidateFrameCache();
  invalidate();
  return 1;
}

void CCycles::RepairHalfTurn(std::uint64_t p, std::uint64_t q, std::uint64_t r, std::uint64_t s,
                             std::uint64_t t) {
  const int n = m_file->GetChannelCount();
  if (n < kAngleChannel) return;
  const double e = value(kAngleChannel, q);
  if (e > 600.0) return;
  m_log += "Fehler gefunden bei " + std::to_string(q) + " - WERT bei 180 Grad  " +
           kv::format("%f", (e - 2.0) * 0.015625) + "\n";
  std::uint64_t largest = 0;
  for (int c = 1; c <= n; ++c) largest = std::max(largest, m_file->GetSampleCount(c));
  auto window = [&](std::uint64_t centre, std::uint64_t& lo, std::uint64_t& hi) {
    // Up to 15 samples either side, kept within 1..largest; the test also stops the unsigned
    // subtraction from wrapping.
    lo = centre > 15 ? centre - 15 : 1;
    hi = std::min(centre + 15, largest);
  };
  std::uint64_t lo = 0, hi = 0;
  window(p, lo, hi);
  double w = value(kAngleChannel, lo);
  for (std::uint64_t i = lo + 1; i <= hi; ++i) {
    const double v = value(kAngleChannel, i);
    // A fall of more than 11520 between neighbours marks the jump; p becomes the last sample
    // before it, and w holds that sample's value.
    if (w - v > 11520.0) {
      p = i - 1;
      break;
    }
    w = v;
  }
  window(r, lo, hi);
  double f = 2.0;
  for (std::uint64_t i = lo + 1; i <= hi; ++i) {
    const double v = value(kAngleChannel, i);
    if (v > 450.0) {
      f = v;
      r = i;
      break;
    }
  }
  // Signed, because r may lie before p after the searches.
  const std::int64_t span = static_cast<std::int64_t>(r) - static_cast<std::int64_t>(p);
  const std::int64_t other = static_cast<std::int64_t>(t) - static_cast<std::int64_t>(s);
  if (std::llabs(other - span) > 5 || span > 90 || other > 90)
    m_log += "Mögliches Problem bei Punkt " + std::to_string(p) + "\n";
  // Must come before the slope, which divides by span.
  if (span <= 0) return;
  const float wf = static_cast<float>(w), ff = static_cast<float>(f);
  // For w = 9000 and f = 1000 the advance is 31040; for w = 20000 it is 27080.
  float advance = wf < 10000.0f ? wf + 23040.0f - ff : 46080.0f - wf + ff;
  advance = std::fmod(advance, 46080.0f);
  const float slope = advance / (static_cast<float>(span) * 32.0f);
  const float start = (wf - 2.0f) * 0.03125f;
  std::vector<double> step(static_cast<std::size_t>(n) + 1);
  for (std::uint64_t m = p + 1; m <= r; ++m) {
    m_file->ReadStepPhysical(m, step.data());
    const float x = std::trunc(static_cast<float>(m - p) * slope + 0.5f);
    const float a = std::fmod(x + start, 720.0f);
    // Undoes the scaling of start, which subtracts 2 and divides by 32: 351 is stored as 11234.
    step[kAngleChannel] = std::trunc(a * 32.0f + 2.0f);
    m_file->WriteStepPhysical(m, step.data());
    // The next read must see the value just written.
    m_file->FreeBuffers();
    m_file->AllocateBuffers(nullptr, 0, 0);
    m_file->InvalidateFrameCache();
  }
  invalidate();
}
