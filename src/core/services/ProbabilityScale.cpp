#include "core/services/ProbabilityScale.h"

#include <cmath>

#include "core/general/NumberText.h"
#include "numeric/NormalDistribution.h"
#include "platform/Format.h"

namespace {

constexpr double kMain[] = {0.0001, 0.001, 0.01, 0.1, 0.2, 0.3, 0.4, 0.5,
                            0.6,    0.7,   0.8,  0.9, 0.99, 0.999, 0.9999};

}  // namespace

double ProbabilityScaleFactor(double axisLength) {
  return axisLength / (kv::inverseNormalCdf(0.9999) - kv::inverseNormalCdf(0.0001));
}

std::vector<ProbabilityTick> ProbabilityScaleTicks(double axisLength, int extraTickLength) {
  std::vector<ProbabilityTick> ticks;
  const double d = ProbabilityScaleFactor(axisLength);
  const double z0 = kv::inverseNormalCdf(0.0001);
  const int extra = extraTickLength > 0 ? extraTickLength : 0;
  auto place = [&](double p, bool main) {
    if (p >= 1.0) return;
    const int pos = static_cast<int>((kv::inverseNormalCdf(p) - z0) * d + 0.5);
    if (pos < 0 || pos > axisLength) return;
    ProbabilityTick t;
    t.probability = p;
    t.position = pos;
    t.main = main;
    t.length = (main ? 200 : 100) + extra;
    if (main) t.label = kv::format("%.*f", GetDecimalPlaces(10.0 * p), p * 100.0);
    ticks.push_back(t);
  };
  const std::size_t n = std::size(kMain);
  for (std::size_t i = 0; i < n; ++i) {
    const double p = kMain[i];
    place(p, true);
    if (i + 1 == n) break;  // none after the last main tick
    const double next = kMain[i + 1];
    int count = 0, divisions = 0;
    if (p < 0.1) {
      count = 8;
      divisions = 9;
    } else if (p <= 0.8) {
      count = 4;
      divisions = 5;
    } else {
      count = 9;
      divisions = 9;
    }
    const double step = (next - p) / divisions;
    for (int k = 1; k <= count; ++k) place(p + k * step, false);
  }
  return ticks;
}
