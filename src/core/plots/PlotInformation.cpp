#include "core/plots/PlotInformation.h"

#include <cmath>
#include <cstdlib>

double PowerOfTen(int exponent) {
  double result = 1.0, base = 10.0;
  unsigned n = static_cast<unsigned>(std::abs(exponent));
  while (n) {
    if (n & 1u) result *= base;
    base *= base;
    n >>= 1;
  }
  return exponent < 0 ? 1.0 / result : result;
}

bool CPlotInformation::SetLogDecades() {
  const double x = m_min < 0.01 ? 0.01 : m_min;
  const int lowerExponent = static_cast<int>(std::trunc(std::log10(x) - 1.0));
  m_lowerDecade = PowerOfTen(lowerExponent);
  if (!(m_max > 0.0)) {
    // log10 of a value at or below zero is no number; keep a single decade instead.
    m_upperDecade = PowerOfTen(lowerExponent + 1);
    return false;
  }
  m_upperDecade = PowerOfTen(static_cast<int>(std::trunc(std::log10(m_max) + 1.0)));
  return true;
}
