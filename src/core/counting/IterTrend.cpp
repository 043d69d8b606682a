/*
 * Divides each step's channel values by those of the first step and turns a channel's last
 * quotient into a colour. Init has to run before the other members are read: it sizes the vectors
 * they index, and channel numbers, counted from 1, must lie within that size.
 */
#include "core/counting/IterTrend.h"

#include <algorithm>
#include <cmath>

#include "core/general/ChannelCombinations.h"
#include "platform/Format.h"

void CIterTrendData::Init(const std::vector<std::vector<double>>& values,
                          const std::vector<std::string>& names, std::string_view shown) {
  m_steps = static_cast<int>(values.size());
  const std::size_t n = values.empty() ? 0 : values.front().size();
  m_reference.assign(n, 0.0);
  m_largest.assign(n, 0.0);
  m_names.assign(n, {});
  // Row 0 stays 0, as the reference is not divided by itself; readers start at step 1.
  m_ratios.assign(values.size(), std::vector<double>(n, 0.0));
  for (std::size_t c = 0; c < n; ++c) {
    m_reference[c] = values[0][c];
    m_names[c] = c + 1 < names.size() ? names[c + 1] : kv::format("channel_%d", static_cast<int>(c + 1));
  }
  for (std::size_t s = 1; s < values.size(); ++s)
    for (std::size_t c = 0; c < n; ++c) {
      // A row shorter than the first counts as 0 for the channels it lacks.
      const double v = c < values[s].size() ? values[s][c] : 0.0;
      const double r = m_reference[c] > 0.0 ? v / m_reference[c] : 0.0;
      m_ratios[s][c] = r;
      m_largest[c] = std::max(m_largest[c], r);
    }
  m_shown.assign(n, false);
  std::vector<int> list(n + 1, 0);
  const int count = ParseChannelList(shown, list, static_cast<int>(n), true);
  for (int i = 0; i < count; ++i)
    if (list[static_cast<std::size_t>(i)] >= 1 && static_cast<std::size_t>(list[static_cast<std::size_t>(i)]) <= n)
      m_shown[static_cast<std::size_t>(list[static_cast<std::size_t>(i)] - 1)] = true;
}

double CIterTrendData::Ratio(int step, int channel) const {
  return m_ratios[static_cast<std::size_t>(step)][idx(channel)];
}

double CIterTrendData::CurrentRatio(int channel) const {
  return m_steps > 1 ? Ratio(m_steps - 1, channel) : 0.0;
}

std::string CIterTrendData::ShownText() const {
  std::string out;
  for (std::size_t c = 0; c < m_shown.size(); ++c)
    if (m_shown[c]) out += kv::format("%d ", static_cast<int>(c + 1));
  return out;
}

std::uint32_t CIterTrendData::RampColour(double x, double lo, double hi) {
  // 512 steps: the first 256 raise red up to yellow, the rest take green away. Between 1 and 2.5,
  // x = 1.75 gives t = 256, full yellow. An x below lo stays green; the negated test below sends
  // NaN to red.
  const double t = std::trunc((x - lo) / ((hi - lo) / 512.0));
  auto rgb = [](int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16;
  };
  if (!(t < 512.0)) return rgb(255, 0, 0);
  if (t < 256.0) return rgb(static_cast<int>(std::max(0.0, t)), 255, 0);
  return rgb(255, 511 - static_cast<int>(t), 0);
}

std::uint32_t CIterTrendData::CurrentColour(int channel) const {
  double x = CurrentRatio(channel);
  // A ratio of 0 (no reference, or a value of 0) becomes huge before the reciprocal is considered,
  // so it ends in red in both modes and is never divided by.
  if (x == 0.0) x = 9.9e99;
  if (ratioMode == 1 && x < 1.0) x = 1.0 / x;
  const double lo = ratioMode == 1 ? 1.0 : 0.0, hi = ratioMode == 1 ? 2.5 : 0.75;
  return x <= hi ? RampColour(x, lo, hi) : 0x0000FF;
}

std::vector<std::pair<double, double>> CIterTrendData::Curve(int channel) const {
  std::vector<std::pair<double, double>> out;
  for (int j = 1; j < m_steps; ++j) out.emplace_back(j + firstX - 1.0, Ratio(j, channel));
  return out;
}
