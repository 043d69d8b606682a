/*
 * Maps a matrix value to a colour class, and a class to its limit, colour and legend text.
 * GetColourClass and GetClassLimit take their exponent from the same helper, so the limits in a
 * legend fit the colours of the cells. Nothing is kept between calls: the caller hands both the
 * same largest and smallest value, but in opposite order.
 */
#include "core/counting/MatrixColourScale.h"

#include <algorithm>
#include <cmath>

#include "core/general/NumberText.h"
#include "platform/Format.h"

namespace {

double spreadExponent(double largest, double smallest) {
  const double m = std::max(smallest, 1e-20);
  const double ratio = largest / m;
  return ratio < 1.0 ? 0.0 : std::log10(ratio);
}

}  // namespace

int GetColourClass(double v, double largest, double smallest) {
  const double g = spreadExponent(largest, smallest);
  if (!(largest > smallest) || !(g > 0.0)) return kMatrixColourClasses;
  const double x = std::clamp((v - smallest) / (largest - smallest), 0.0, 1.0);
  // This is 14 times the g-th root of x, plus 1: for values from 1 to 1000, g is 3, so v = 126 has
  // x near 0.125 and falls into class 8. At x = 1 it gives 15, which the clamp brings back to 14.
  const double c = std::floor(std::pow(std::pow(14.0, g) * x, 1.0 / g) + 1.0);
  if (!std::isfinite(c)) return kMatrixColourClasses;
  return static_cast<int>(std::clamp(c, 1.0, 14.0));
}

double GetClassLimit(double smallest, double largest, int k) {
  const double g = spreadExponent(largest, smallest);
  return smallest + (largest - smallest) * std::pow(k / 14.0, g);
}

std::uint32_t GetClassColour(int k) {
  struct Rgb {
    std::uint32_t r, g, b;
  };
  static constexpr Rgb kColours[15] = {
      {255, 255, 255}, {255, 255, 255}, {191, 191, 255}, {127, 127, 255}, {0, 0, 255},
      {0, 127, 127},   {0, 255, 0},     {191, 255, 76},  {255, 255, 102}, {255, 191, 76},
      {255, 127, 51},  {255, 64, 25},   {255, 0, 0},     {229, 0, 51},    {153, 0, 204}};
  const Rgb c = k >= 1 && k <= 14 ? kColours[k] : kColours[0];
  return c.r | (c.g << 8) | (c.b << 16);
}

std::uint64_t PercentLegendDivisor(std::uint64_t sampleCount) { return std::max<std::uint64_t>(1, sampleCount / 100); }

std::string MatrixLegendLabel(int matrixType, int displayMode, double limit, double sampleRate,
                              std::uint64_t sampleCount) {
  if (matrixType == 400) return kv::format("<=%d cyc.", static_cast<int>(std::floor(limit + 0.1)));
  auto decimals = [](double v, const char* suffix) {
    // The number of decimals is written into a second format string, such as "<= %.2f [ovr]", so
    // the suffix is formatted too and "%%" prints one percent sign.
    const std::string format = "<= %." + kv::format("%df", GetDecimalPlaces(v)) + suffix;
    return kv::format(format.c_str(), v);
  };
  switch (displayMode) {
    case 8: return decimals(limit, " [ovr]");
    case 16: return decimals(limit, " [KW]");
    case 4: {
      const double seconds = limit / (sampleRate > 0.0 ? sampleRate : 1.0);
      return seconds >= 3600.0 ? decimals(seconds / 3600.0, " [h]") : decimals(seconds, " [sec]");
    }
    default: return decimals(limit / static_cast<double>(PercentLegendDivisor(sampleCount)), "%%");
  }
}
