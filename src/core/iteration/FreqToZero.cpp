/*
 * Converts entered frequency ranges into spectral lines and grid texts into ranges, and builds the
 * channel label. The functions keep no state.
 */
#include "core/iteration/FreqToZero.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

namespace kv::vi {

LineRange RangeLines(const CFreqToZero& range, double df, int n) {
  const int top = std::max(0, n / 2 - 1);
  const double lo = std::min(range.from, range.to), hi = std::max(range.from, range.to);
  const auto line = [&](double f) {
    const double v = df > 0 ? std::trunc(f / df) : 0.0;
    // Also catches NaN; the limit is compared before the cast so that large values cannot overflow
    // int.
    if (!(v > 0)) return 0;
    if (v >= top) return top;
    return static_cast<int>(v);
  };
  return {line(lo), line(hi)};
}

std::vector<CFreqToZero> RangesFromGrid(const std::vector<std::pair<std::string, std::string>>& rows) {
  std::vector<CFreqToZero> out;
  const auto number = [](const std::string& t) {
    const double v = kv::parseDouble(kv::replaceAll(kv::trim(t), ",", "."));
    return std::isfinite(v) ? v : 0.0;
  };
  // Written as i + 1 so an empty grid does not wrap below zero.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) out.push_back({number(rows[i].first), number(rows[i].second)});
  return out;
}

double LimitRangeCell(double value, double nyquist) {
  // Negative values and NaN become 0.
  if (!(value > 0)) return 0.0;
  return value > nyquist ? std::max(0.0, nyquist) : value;
}

std::string RangeChannelLabel(int index, int count, const std::vector<short>* usedFlags) {
  std::string label = kv::LoadString(35683);
  if (index < 0 || index >= count) return label + "  ---";
  label += "  " + kv::format("%d / %d", index + 1, count);
  if (usedFlags && index < static_cast<int>(usedFlags->size()))
    label += " - " + kv::LoadString((*usedFlags)[static_cast<std::size_t>(index)] ? 35737 : 35738);
  return label;
}

}  // namespace kv::vi
