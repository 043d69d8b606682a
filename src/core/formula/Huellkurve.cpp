/*
 * Turns one input channel into a line through breakpoints, found by scanning the samples only as
 * far ahead as the evaluation needs. Start binds the file, finds the first change or pulse and
 * makes the first breakpoints; NextExtremum continues from the stored m_position, m_current and
 * m_direction; Evaluate interpolates and drops what it has passed. Evaluation therefore has to go
 * through rising point numbers, and going back takes a new Start. The envelopes and half ranges
 * share walkRun, while the pulse scan compares samples with a level.
 */
#include "core/formula/Huellkurve.h"

#include <algorithm>
#include <cmath>

#include "core/dataio/Inputfile.h"

namespace {
constexpr std::uint64_t kCacheBlock = 8192;
}

// Slot 0 of both lists is a placeholder, so breakpoints count from 1 and m_count is the list size
// less one. A cache count of 0 makes the next read load from the new file.
void CHuellkurve::bind(CInputfile* file) {
  m_file = file;
  m_end = file ? file->GetSampleCount(-1) : 0;
  m_cacheCount = 0;
  m_values.assign(1, 0.0);
  m_positions.assign(1, 0);
  m_count = 0;
}

double CHuellkurve::read(std::uint64_t pos) {
  if (!m_file || m_end == 0) return 0.0;
  pos = std::clamp<std::uint64_t>(pos, 1, m_end);
  // A block begins at the requested sample, so a forward scan loads once per 8192 samples, while a
  // step back before the block loads again. Near the end the block is shorter: with 10000 samples,
  // a load at 8193 asks for 1808.
  if (pos < m_cacheFirst || pos >= m_cacheFirst + m_cacheCount) {
    m_cache.resize(kCacheBlock);
    m_cacheFirst = pos;
    m_cacheCount = m_file->ReadChannelPhysical(m_channel, pos, std::min(kCacheBlock, m_end - pos + 1),
                                               m_cache.data());
    if (m_cacheCount == 0) return 0.0;
  }
  return m_sign * m_cache[pos - m_cacheFirst];
}

void CHuellkurve::append(double value, std::uint64_t position) {
  m_values.push_back(value);
  m_positions.push_back(position);
  m_count = static_cast<int>(m_values.size()) - 1;
}

// Between breakpoints (1, 5) and (11, 10), x = 3 gives 5 + 5 / 10 * 2 = 6. Two breakpoints at one
// position give the first value instead of a division by zero. The result is computed before
// anything is dropped, so at x = 11 it is still the end of this segment.
long double CHuellkurve::interpolate(double x, long double fallback) {
  auto value = [this](int i) { return static_cast<long double>(pointValue(i)); };
  if (m_count < 2) return m_count == 1 ? value(1) : fallback;
  const double p1 = static_cast<double>(m_positions[1]);
  const double p2 = static_cast<double>(m_positions[2]);
  const long double v1 = value(1), v2 = value(2);
  const long double v = p2 != p1 ? v1 + (v2 - v1) / (p2 - p1) * (x - p1) : v1;
  // Passed breakpoints go. When that leaves one, the scan goes on at once, so the next
  // evaluation has its segment whoever calls it.
  const double t = std::trunc(x);
  while (m_count > 1 && t >= static_cast<double>(m_positions[2])) {
    m_values.erase(m_values.begin() + 1);
    m_positions.erase(m_positions.begin() + 1);
    --m_count;
  }
  // The upper bound keeps the conversion to 64 bits defined, since 2^64 is about 1.845e19.
  if (m_count < 2 && t >= 0 && t < 1.8e19) NextExtremum(static_cast<std::uint64_t>(t) + 1);
  return v;
}

void CHuellkurve::findFirstChange(std::uint64_t from) {
  m_position = from;
  m_next = read(from);
  double v = m_next;
  // A channel that stays constant to its end stops there.
  while (m_position < m_end) {
    ++m_position;
    v = read(m_position);
    if (v != m_next) break;
  }
  // Direction 1 means falling and 0 rising; a constant channel ends as rising with m_position at
  // the end.
  m_direction = v < m_next ? 1 : 0;
  m_current = v;
}

// ---- Upper and lower envelope ----------------------------------------------------------------

std::uint64_t CExtremumHuellkurve::Start(std::uint64_t from, CInputfile* file, void*) {
  m_threshold = m_parameter;
  m_pending = false;
  bind(file);
  from = std::clamp<std::uint64_t>(from, 1, std::max<std::uint64_t>(m_end, 1));
  m_lowest = m_candidate = read(from);
  findFirstChange(from);
  const std::uint64_t r = NextExtremum(from);
  // The first peak is doubled at the start position, so the envelope is flat up to that peak.
  // Without a confirmed peak the line runs through the channel's last two samples.
  if (m_count > 0) {
    m_values.insert(m_values.begin() + 1, m_values[1]);
    m_positions.insert(m_positions.begin() + 1, from);
    ++m_count;
  } else {
    append(read(m_end - 1), m_end > 1 ? m_end - 1 : 1);
    append(read(m_end), m_end);
  }
  // One step back makes the next scan read the sample it stopped at once more before it goes on.
  if (m_position > 0) --m_position;
  return r;
}

// For the rising samples 1, 2, 3, 3, 1 the walk ends with m_current 3, m_next 1, m_position 5 and
// returns 2, the two samples at 3. m_position is thus one past the extreme, unless the channel
// ended first.
std::uint64_t CHuellkurve::walkRun(bool falling) {
  std::uint64_t k = 0;
  do {
    k = 0;
    do {
      m_current = m_next;
      ++m_position;
      m_next = read(m_position);
      ++k;
    } while (m_next == m_current && m_position < m_end);
  } while ((falling ? m_next <= m_current : m_next >= m_current) && m_position < m_end);
  return k;
}

std::uint64_t CExtremumHuellkurve::NextExtremum(std::uint64_t from) {
  const double h = m_threshold;
  m_next = m_current;
  m_pending = false;
  m_plateau = 0;
  for (;;) {
    if (m_count >= 2 && m_positions[static_cast<std::size_t>(m_count)] >= from && !m_pending) break;
    if (m_position >= m_end) break;
    if (m_direction == 0) {
      const std::uint64_t k = walkRun(false);
      m_direction = 1;
      // A peak becomes the candidate once it is more than h above the last low, and while one is
      // pending any higher peak replaces it. With h = 2 and a low of 0, the peak 5 is taken; a
      // fall to 4 does not confirm it, a rise to 6 replaces it, and a fall to 3 confirms 6.
      if ((m_lowest + h < m_current || m_pending) && m_candidate < m_current) {
        m_candidate = m_current;
        m_candidatePosition = m_position;
        m_plateau = k;
        m_pending = true;
        m_lowest = m_current;
      }
    } else {
      do {
        m_current = m_next;
        ++m_position;
        m_next = read(m_position);
      } while (m_next <= m_current && m_position < m_end);
      m_direction = 0;
      if (m_pending && m_candidate - h > m_current) {
        // Each sample of the plateau gets its own breakpoint: with position 5 and plateau 2 they
        // are 3 and 4, so the envelope stays flat across it.
        for (std::uint64_t j = 1; j <= m_plateau; ++j)
          append(m_candidate, m_candidatePosition - m_plateau + j - 1);
        m_lowest = m_current;
        m_pending = false;
        // Set far down so that the next peak is not measured against the one just confirmed.
        m_candidate = -2147483648.0;
      }
      if (m_lowest > m_current) m_lowest = m_current;
    }
    // The last confirmed value is held to the channel's end; a candidate still pending there is
    // not added.
    if (m_position == m_end && m_count > 0) append(m_values[static_cast<std::size_t>(m_count)], m_end);
    m_current = m_next;
  }
  return secondPosition();
}

long double CExtremumHuellkurve::Evaluate(int) { return interpolate(point(), point()); }

// ---- Half ranges -----------------------------------------------------------------------------

std::uint64_t CMidHuellkurve::Start(std::uint64_t from, CInputfile* file, void*) {
  m_threshold = m_parameter;
  bind(file);
  from = std::clamp<std::uint64_t>(from, 1, std::max<std::uint64_t>(m_end, 1));
  findFirstChange(from);
  m_peak = m_valley = m_current;
  m_peakAt = m_valleyAt = m_position;
  m_peakPending = m_valleyPending = false;
  // The first changed sample stands in for the opposite extreme of the first half cycle, and the
  // pending flag says which kind of extreme will complete it.
  if (m_direction == 1) {
    m_savedPeak = m_current;
    m_savedPeakAt = m_position;
    m_valleyPending = true;
  } else {
    m_savedValley = m_current;
    m_savedValleyAt = m_position;
    m_peakPending = true;
  }
  const std::uint64_t r = NextExtremum(from);
  if (m_count == 0) {
    append(read(m_end - 1), m_end > 1 ? m_end - 1 : 1);
    append(read(m_end), m_end);
  } else if (m_count >= 2) {
    m_values[1] = m_values[2];
    m_positions[1] = from;
  } else {
    m_positions[1] = from;
    append(m_values[1], m_end);
  }
  if (m_position > 0) --m_position;
  return r;
}

std::uint64_t CMidHuellkurve::NextExtremum(std::uint64_t from) {
  const double h = m_threshold;
  m_next = m_current;
  // Signed arithmetic, because a - k may fall below 0. For a = 10, k = 1, b = 20 the middle is 30
  // / 2 = 15; the result is never below 1.
  auto middle = [](std::uint64_t a, std::uint64_t k, std::uint64_t b) {
    const std::int64_t s = static_cast<std::int64_t>(a) - static_cast<std::int64_t>(k) +
                           static_cast<std::int64_t>(b) + 1;
    return static_cast<std::uint64_t>(std::max<std::int64_t>(s / 2, 1));
  };
  for (;;) {
    if (m_count >= 2 && m_positions[static_cast<std::size_t>(m_count)] >= from) break;
    if (m_position >= m_end) break;
    const bool falling = m_direction == 1;
    const std::uint64_t k = walkRun(falling);
    if (falling) {
      m_direction = 0;
      // A fall of more than h confirms the peak. It adds a breakpoint only if a valley was
      // confirmed since the last peak, so peaks and valleys alternate: valley 2 and peak 10 give
      // the half range 4.
      if (m_peak - h > m_current) {
        if (m_peakPending) append((m_peak - m_savedValley) / 2, middle(m_savedValleyAt, k, m_peakAt));
        m_valley = m_current;
        m_valleyAt = m_position;
        m_savedPeak = m_peak;
        m_savedPeakAt = m_peakAt;
        m_valleyPending = true;
        m_peakPending = false;
      }
      if (m_valley > m_current) {
        m_valley = m_current;
        m_valleyAt = m_position - 1;
      }
    } else {
      m_direction = 1;
      if (m_valley + h < m_current) {
        if (m_valleyPending) append((m_savedPeak - m_valley) / 2, middle(m_savedPeakAt, k, m_valleyAt));
        m_peak = m_current;
        m_peakAt = m_position;
        m_savedValley = m_valley;
        m_savedValleyAt = m_valleyAt;
        m_peakPending = true;
        m_valleyPending = false;
      }
      if (m_peak < m_current) {
        m_peak = m_current;
        m_peakAt = m_position - 1;
      }
    }
    if (m_position == m_end && m_count > 0) append(m_values[static_cast<std::size_t>(m_count)], m_end);
    m_current = m_next;
  }
  return secondPosition();
}

long double CMidHuellkurve::Evaluate(int) { return interpolate(point(), point()); }

// ---- Speed from pulses -----------------------------------------------------------------------

std::uint64_t CFDCKonvert::Start(std::uint64_t from, CInputfile* file, void*) {
  bind(file);
  const double rate = file ? file->GetSampleRate(-1) : 0.0;
  const double w = rate * m_window;
  // At least one sample, also for a window that is not finite; the upper limit keeps the
  // conversion to an integer defined.
  m_step = (w < 1.0 || !std::isfinite(w)) ? 1 : static_cast<std::uint64_t>(std::min(w, 1e15));
  m_threshold = m_parameter / 3.0;
  // Divided by a period in samples this gives the speed: at 1000 samples per second and 2 pulses
  // per revolution, a period of 50 gives 30000 / 50 = 600.
  m_factor = rate * 60.0 / m_pulses;
  from = std::clamp<std::uint64_t>(from, 1, std::max<std::uint64_t>(m_end, 1));
  m_position = from;
  while (m_position < m_end && read(m_position) < m_threshold) ++m_position;
  // Slot 0 holds the first rising edge, from which the first period is measured. That period is
  // used for both first breakpoints, so the speed is constant up to the second edge.
  m_positions[0] = m_position;
  while (m_position < m_end && read(m_position) >= m_threshold) ++m_position;
  while (m_position < m_end && read(m_position) < m_threshold) ++m_position;
  const double period = static_cast<double>(m_position - m_positions[0]);
  append(period, from);
  append(period, m_position);
  return secondPosition();
}

std::uint64_t CFDCKonvert::NextExtremum(std::uint64_t from) {
  for (;;) {
    if (m_count >= 2 && m_positions[static_cast<std::size_t>(m_count)] >= from) break;
    if (m_position >= m_end) break;
    while (m_position < m_end && read(m_position) >= m_threshold) ++m_position;
    while (m_position < m_end && read(m_position) < m_threshold) ++m_position;
    const std::size_t last = static_cast<std::size_t>(m_count);
    // The period is the distance from the breakpoint before. At the channel's end there is no
    // further edge, so the last period is repeated there.
    if (m_position < m_end)
      append(static_cast<double>(m_position - m_positions[last]), m_position);
    else
      append(m_values[last], m_end);
    // The search for the next edge resumes only m_step samples after this one.
    m_position += m_step;
  }
  return secondPosition();
}

double CFDCKonvert::pointValue(int i) const {
  // A stretch without a second pulse has no period; its speed is 0.
  const double period = m_values[static_cast<std::size_t>(i)];
  return period > 0 ? m_factor / period : 0.0;
}

long double CFDCKonvert::Evaluate(int) { return interpolate(point(), 0.0L); }
