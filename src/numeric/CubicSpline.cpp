/*
 * Builds a cubic spline by first finding the slope at every point and then turning each interval's
 * two values and two slopes into polynomial coefficients. The slopes come from a tridiagonal
 * system whose inner rows make the second derivative continuous and whose first and last rows
 * carry the end conditions. Evaluation looks up the interval of t and works from its left point; a
 * default-constructed spline has no points and yields 0.
 */
#include "numeric/CubicSpline.h"

#include <algorithm>
#include <stdexcept>

namespace kv {

namespace {

// Solves a tridiagonal system in place (sub a, diagonal b, super c, right side r -> solution).
// The systems built below never need pivoting: the interior rows are diagonally dominant and
// eliminating a not-a-knot end row leaves a positive pivot.
void solveTridiagonal(std::vector<double>& a, std::vector<double>& b, std::vector<double>& c,
                      std::vector<double>& r) {
  // Forward elimination, then back substitution. b and r are overwritten; a[0] and c[n - 1] are
  // never read, so the end rows may leave them at 0.
  const std::size_t n = b.size();
  for (std::size_t i = 1; i < n; ++i) {
    const double w = a[i] / b[i - 1];
    b[i] -= w * c[i - 1];
    r[i] -= w * r[i - 1];
  }
  r[n - 1] /= b[n - 1];
  // The test decrements first, so the unsigned index runs from n - 2 down to 0 without wrapping.
  for (std::size_t i = n - 1; i-- > 0;) r[i] = (r[i] - c[i] * r[i + 1]) / b[i];
}

}  // namespace

CubicSpline::CubicSpline(std::vector<double> x, std::vector<double> y, SplineEnd left,
                         SplineEnd right)
    : m_x(std::move(x)) {
  const std::size_t n = m_x.size();
  if (n < 2 || y.size() != n) throw std::invalid_argument("spline needs two or more points");
  // Written as a negated comparison so that a NaN abscissa is refused too.
  for (std::size_t i = 1; i < n; ++i)
    if (!(m_x[i] > m_x[i - 1])) throw std::invalid_argument("spline abscissae must rise");

  std::vector<double> dx(n - 1), m(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    dx[i] = m_x[i + 1] - m_x[i];
    m[i] = (y[i + 1] - y[i]) / dx[i];
  }

  // With two points a not-a-knot end has nothing to join: the line through them.
  if (n == 2) {
    if (left.kind == SplineEnd::Kind::NotAKnot) left = SplineEnd::firstDerivative(m[0]);
    if (right.kind == SplineEnd::Kind::NotAKnot) right = SplineEnd::firstDerivative(m[0]);
  }

  std::vector<double> s(n);  // first derivatives at the points
  // Handled apart because the general system is singular here: its two end rows and the middle row
  // are linearly dependent.
  if (n == 3 && left.kind == SplineEnd::Kind::NotAKnot &&
      right.kind == SplineEnd::Kind::NotAKnot) {
    // Both conditions make the two pieces one polynomial: the parabola through the points.
    const double c = (m[1] - m[0]) / (m_x[2] - m_x[0]);
    // For (0,0), (1,1), (3,9) the chord slopes are 1 and 4, c = 3 / 3 = 1, and the slopes become
    // 0, 2 and 6, those of x².
    s[0] = m[0] - c * dx[0];
    s[1] = m[0] + c * dx[0];
    s[2] = m[0] + c * (dx[0] + 2.0 * dx[1]);
  } else {
    std::vector<double> a(n, 0.0), b(n, 0.0), c(n, 0.0);
    // Each row equates the second derivatives of the pieces meeting at point i. With unit spacing
    // it reads s[i-1] + 4 s[i] + s[i+1] = 3 (m[i-1] + m[i]).
    for (std::size_t i = 1; i + 1 < n; ++i) {
      a[i] = dx[i];
      b[i] = 2.0 * (dx[i - 1] + dx[i]);
      c[i] = dx[i - 1];
      s[i] = 3.0 * (dx[i] * m[i - 1] + dx[i - 1] * m[i]);
    }
    switch (left.kind) {
      case SplineEnd::Kind::NotAKnot: {
        const double d = m_x[2] - m_x[0];
        // The condition itself involves three slopes; the third has been eliminated with the row
        // of the second point, which keeps the system tridiagonal. The right end mirrors this.
        b[0] = dx[1];
        c[0] = d;
        s[0] = ((dx[0] + 2.0 * d) * dx[1] * m[0] + dx[0] * dx[0] * m[1]) / d;
        break;
      }
      case SplineEnd::Kind::FirstDerivative:
        b[0] = 1.0;
        s[0] = left.value;
        break;
      case SplineEnd::Kind::SecondDerivative:
        b[0] = 2.0;
        c[0] = 1.0;
        s[0] = 3.0 * m[0] - 0.5 * left.value * dx[0];
        break;
    }
    const std::size_t e = n - 1;
    switch (right.kind) {
      case SplineEnd::Kind::NotAKnot: {
        const double d = m_x[e] - m_x[e - 2];
        a[e] = d;
        b[e] = dx[e - 2];
        s[e] = (dx[e - 1] * dx[e - 1] * m[e - 2] + (2.0 * d + dx[e - 1]) * dx[e - 2] * m[e - 1]) / d;
        break;
      }
      case SplineEnd::Kind::FirstDerivative:
        b[e] = 1.0;
        s[e] = right.value;
        break;
      case SplineEnd::Kind::SecondDerivative:
        a[e] = 1.0;
        b[e] = 2.0;
        s[e] = 3.0 * m[e - 1] + 0.5 * right.value * dx[e - 1];
        break;
    }
    solveTridiagonal(a, b, c, s);
  }

  // One piece per interval, so the last ordinate needs no constant term of its own.
  m_c0.assign(y.begin(), y.end() - 1);
  m_c1.resize(n - 1);
  m_c2.resize(n - 1);
  m_c3.resize(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // These coefficients match value and slope at both ends of the interval. For x² on [1,3], m =
    // 4 and the slopes 2 and 6 give t = 0, hence 2, 1 and 0 for the three higher coefficients.
    const double t = (s[i] + s[i + 1] - 2.0 * m[i]) / dx[i];
    m_c1[i] = s[i];
    m_c2[i] = (m[i] - s[i]) / dx[i] - t;
    m_c3[i] = t / dx[i];
  }
}

std::size_t CubicSpline::interval(double t) const {
  auto it = std::upper_bound(m_x.begin(), m_x.end(), t);
  // A t on a point belongs to the piece starting there, and values outside go to the end pieces.
  // With points 0, 1, 3: t = 1 gives 1, t = 3 gives 2 clamped to 1, t = -5 gives 0.
  std::size_t i = it == m_x.begin() ? 0 : static_cast<std::size_t>(it - m_x.begin()) - 1;
  return std::min(i, m_x.size() - 2);
}

double CubicSpline::operator()(double t) const {
  if (m_x.empty()) return 0.0;
  const std::size_t i = interval(t);
  const double h = t - m_x[i];
  return m_c0[i] + h * (m_c1[i] + h * (m_c2[i] + h * m_c3[i]));
}

double CubicSpline::derivative(double t, int order) const {
  if (m_x.empty()) return 0.0;
  const std::size_t i = interval(t);
  const double h = t - m_x[i];
  switch (order) {
    case 0: return (*this)(t);
    case 1: return m_c1[i] + h * (2.0 * m_c2[i] + 3.0 * h * m_c3[i]);
    case 2: return 2.0 * m_c2[i] + 6.0 * h * m_c3[i];
    // Constant within a piece and free to jump at a point, where the piece to the right counts.
    case 3: return 6.0 * m_c3[i];
    default: return 0.0;
  }
}

// t needs no order, and out may be the same array, since each value is read before its place is
// written.
void CubicSpline::evaluate(const double* t, double* out, std::size_t n) const {
  for (std::size_t k = 0; k < n; ++k) out[k] = (*this)(t[k]);
}

}  // namespace kv
