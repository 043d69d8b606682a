#pragma once
// Cubic interpolating splines through points with strictly rising abscissae.
//
// The end condition of each end is chosen by the caller. Without one, both ends are
// "not-a-knot" (the third derivative is continuous across the second and the last but one
// point), the default of the spline interpolation the program's signal code grew up with;
// "natural" ends have a second derivative of 0.
#include <cstddef>
#include <vector>

namespace kv {

struct SplineEnd {
  enum class Kind { NotAKnot, FirstDerivative, SecondDerivative };
  Kind kind = Kind::NotAKnot;
  double value = 0.0;

  static SplineEnd notAKnot() { return {}; }
  static SplineEnd natural() { return {Kind::SecondDerivative, 0.0}; }
  static SplineEnd firstDerivative(double v) { return {Kind::FirstDerivative, v}; }
  static SplineEnd secondDerivative(double v) { return {Kind::SecondDerivative, v}; }
};

class CubicSpline {
 public:
  CubicSpline() = default;
  // At least two points; throws std::invalid_argument for fewer points, sizes that differ or
  // abscissae that do not rise strictly. Two points give the straight line (three points with
  // two not-a-knot ends the parabola) through them.
  CubicSpline(std::vector<double> x, std::vector<double> y, SplineEnd left = {},
              SplineEnd right = {});

  // Value at t; outside the points the end pieces go on.
  double operator()(double t) const;
  double derivative(double t, int order = 1) const;
  void evaluate(const double* t, double* out, std::size_t n) const;

  std::size_t pointCount() const { return m_x.size(); }

 private:
  std::size_t interval(double t) const;
  std::vector<double> m_x;
  std::vector<double> m_c0, m_c1, m_c2, m_c3;  // per interval, in powers of (t - x_i)
};

}  // namespace kv
