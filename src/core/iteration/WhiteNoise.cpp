/*
 * Holds the arithmetic behind the white-noise page: kind lookup, signal length, block suggestion
 * and the edit of a band's upper limit. The functions share no state and work on what the caller
 * passes in.
 */
#include "core/iteration/WhiteNoise.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"

namespace kv::vi {

int KindIndex(std::string_view kind) {
  const auto has = [&](std::string_view t) { return kind.find(t) != std::string_view::npos; };
  if (has("f^2")) return 1;
  if (has("f^3")) return 2;
  if (has("1/f")) return 0;
  if (has("|")) return 3;
  if (has("-")) return 4;
  if (has("A")) return 5;
  if (has("\\")) return 6;
  return 0;
}

void SetNumberOfChannels(std::vector<Cwhite_noise_channel>& shapes, int n) {
  shapes.resize(static_cast<std::size_t>(std::max(1, n)));
}

bool RepeatsValid(double repeats) { return repeats >= 0.0 && repeats <= 1.0; }

std::string SignalLengthText(double blocks, double repeats, double blockSize, double rate,
                             int kindOfDrive, int channelCount) {
  if (rate == 0.0) return "---";
  // Two blocks of 1024 values with one repeat at rate 512 give 2 * 2 * 1024 / 512 = "8.0 sec";
  // mode 1 with three channels gives "24.0 sec".
  const double seconds = (repeats + 1.0) * blocks * blockSize / rate;
  if (kindOfDrive == 0) return kv::format("%.1f sec", seconds);
  if (kindOfDrive == 1) return kv::format("%.1f sec", seconds * channelCount);
  return "---";
}

int CheckBlockCount(int blocks) { return blocks < 2 ? 2 : blocks; }

double SuggestBlockCount(const std::vector<Cwhite_noise_channel>& shapes, double rate,
                         double blockSize, double repeats, int kindOfDrive) {
  double fmax = 0.0;
  for (const Cwhite_noise_channel& c : shapes)
    for (const Cwhite_noise_fa& b : c.bands) fmax = std::max({fmax, b.from, b.to});
  double x = std::min(fmax, rate);
  // Without a band limit the rate itself stands in, since log2 of 0 is not finite.
  if (x == 0.0) x = rate;
  if (blockSize == 0.0 || repeats < 0.0) return 1.0;
  const double k = static_cast<double>(shapes.size());
  // Before rounding, each doubling of x multiplies the result by 1.5. One shape with x = 40, rate
  // and block size 1024 and no repeats gives 90.
  double s = std::ceil(90.0 * k * std::pow(1.5, std::log2(x / 40.0)) * rate / blockSize /
                       (repeats + 1.0));
  if (kindOfDrive == 1 && k > 0) s = std::ceil(s / k);
  // A rate of 0 leaves nothing to suggest from; the formula would give a NaN.
  if (!std::isfinite(s)) return 1.0;
  return s;
}

void EditUpperLimit(ShapeTable& table, int row, double typed, double rate, int blockSize) {
  constexpr int kRows = Cwhite_noise_channel::kBands;
  if (row < 1 || row > kRows) return;
  const std::size_t r = static_cast<std::size_t>(row - 1);
  if (row == 1) {
    table.to[0] = typed;
    if (kRows > 1) {
      table.from[1] = typed;
      table.to[1] = 0.0;
    }
  } else {
    const double df = blockSize > 0 ? rate / blockSize : 0.0;
    const double nyquist = rate / 2.0;
    double from = table.from[r];
    if (from >= nyquist) from = nyquist - df;
    if (from < 0.0) from = 0.0;
    double to = typed;
    if (to >= nyquist) to = nyquist;
    if (to < 0.0) to = 0.0;
    // At rate 1000 and block size 100, a start of 600 is taken as 490; a typed 450 lies below it
    // and becomes 500. A typed 0 stays 0 and switches the band off.
    if (to <= from && to != 0.0) to = from + df;
    table.to[r] = to;
    if (row < kRows) {
      table.from[r + 1] = to;
      table.to[r + 1] = 0.0;
    }
  }
  // The next row already has its start, so clearing begins one row further down.
  for (std::size_t i = r + 2; i < static_cast<std::size_t>(kRows); ++i) {
    table.from[i] = 0.0;
    table.to[i] = 0.0;
  }
}

}  // namespace kv::vi
