/*
 * Delegates to GSL's Gaussian functions, settling the inverse's end points before GSL is asked.
 */
#include "numeric/NormalDistribution.h"

#include <gsl/gsl_cdf.h>

#include <cmath>
#include <limits>

namespace kv {

double normalCdf(double z) { return gsl_cdf_ugaussian_P(z); }

double inverseNormalCdf(double p) {
  // The negated test also catches a NaN p.
  if (!(p >= 0.0 && p <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
  if (p == 0.0) return -std::numeric_limits<double>::infinity();
  if (p == 1.0) return std::numeric_limits<double>::infinity();
  return gsl_cdf_ugaussian_Pinv(p);
}

}  // namespace kv
