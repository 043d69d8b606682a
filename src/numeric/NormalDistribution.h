#pragma once
// The standard normal distribution: its distribution function and its inverse.
namespace kv {

// Φ(z).
double normalCdf(double z);
// z with Φ(z) = p; -inf for p = 0, +inf for p = 1, NaN outside [0, 1].
double inverseNormalCdf(double p);

}  // namespace kv
