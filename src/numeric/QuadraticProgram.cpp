/*
 * Hands a dense convex programme to ALGLIB's interior-point solver and checks the answer
 * independently. SolveQuadraticProgram turns away wrong sizes and crossed bounds first, loads
 * objective, box, rows and scale into one solver state, optimises, then measures the returned
 * point with ProgramViolation. A point is handed out only when that measure is within the
 * programme's tolerance. Errors thrown by ALGLIB end as a status, not as an exception.
 */
#include "numeric/QuadraticProgram.h"

#include <libalglib/optimization.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace kv {

double ProgramViolation(const QuadraticProgram& p, const std::vector<double>& x) {
  const std::size_t n = p.n;
  if (x.size() != n) return INFINITY;
  double worst = 0.0;
  // Dividing by the magnitude forgives rounding where large terms cancel: terms of 1e6 and
  // -999999.5 against an upper bound of 0 leave 0.5 too much, but 0.5 / 1999999.5 is only about
  // 2.5e-7.
  auto judge = [&worst](double value, double lower, double upper, double magnitude) {
    double v = 0.0;
    if (std::isfinite(lower) && value < lower) v = (lower - value) / std::max({1.0, std::fabs(lower), magnitude});
    if (std::isfinite(upper) && value > upper) v = (value - upper) / std::max({1.0, std::fabs(upper), magnitude});
    // NaN fails both comparisons above and would otherwise count as no violation.
    if (!std::isfinite(value)) v = INFINITY;
    worst = std::max(worst, v);
  };
  for (std::size_t i = 0; i < n; ++i) judge(x[i], p.lower[i], p.upper[i], std::fabs(x[i]));
  for (std::size_t r = 0; r < p.RowCount(); ++r) {
    double value = 0.0, magnitude = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      const double t = p.rows[r * n + j] * x[j];
      value += t;
      magnitude += std::fabs(t);
    }
    judge(value, p.rowLower[r], p.rowUpper[r], magnitude);
  }
  return worst;
}

QpSolution SolveQuadraticProgram(const QuadraticProgram& p) {
  QpSolution out;
  const std::size_t n = p.n;
  const std::size_t m = p.RowCount();
  // RowCount() is the size of rowLower, so the other row arrays are measured against it; out still
  // holds its default Failed.
  if (n == 0 || p.h.size() != n * n || p.b.size() != n || p.lower.size() != n ||
      p.upper.size() != n || p.rows.size() != m * n || p.rowUpper.size() != m)
    return out;
  for (std::size_t i = 0; i < n; ++i)
    if (p.lower[i] > p.upper[i]) {
      out.status = QpStatus::Infeasible;
      return out;
    }
  for (std::size_t r = 0; r < m; ++r)
    if (p.rowLower[r] > p.rowUpper[r]) {
      out.status = QpStatus::Infeasible;
      return out;
    }
  try {
    const auto an = static_cast<alglib::ae_int_t>(n);
    alglib::minqpstate state;
    alglib::minqpcreate(an, state);
    alglib::real_2d_array h;
    h.setcontent(an, an, p.h.data());
    alglib::minqpsetquadraticterm(state, h, true);
    alglib::real_1d_array b;
    b.setcontent(an, p.b.data());
    alglib::minqpsetlinearterm(state, b);
    alglib::real_1d_array lo, hi;
    lo.setcontent(an, p.lower.data());
    hi.setcontent(an, p.upper.data());
    alglib::minqpsetbc(state, lo, hi);
    if (m > 0) {
      alglib::real_2d_array a;
      a.setcontent(static_cast<alglib::ae_int_t>(m), an, p.rows.data());
      alglib::real_1d_array al, au;
      al.setcontent(static_cast<alglib::ae_int_t>(m), p.rowLower.data());
      au.setcontent(static_cast<alglib::ae_int_t>(m), p.rowUpper.data());
      alglib::minqpsetlc2dense(state, a, al, au, static_cast<alglib::ae_int_t>(m));
    }
    // The automatic scaling takes the diagonal of H, which is zero for a variable the objective
    // does not weigh; the scale comes from the diagonal where it has one and from the box.
    alglib::real_1d_array s;
    s.setlength(an);
    for (std::size_t i = 0; i < n; ++i) {
      const double d = p.h[i * n + i];
      // A diagonal of 4 gives 0.5, which an upper bound of 0.1 then lowers to 0.1; a zero diagonal
      // starts from 1.
      double scale = d > 0.0 ? 1.0 / std::sqrt(d) : 1.0;
      if (std::isfinite(p.upper[i]) && p.upper[i] > 0.0 && p.upper[i] < scale) scale = p.upper[i];
      // An infinite diagonal gives 1 / sqrt(d) = 0, which cannot serve as a scale.
      if (!(scale > 0.0) || !std::isfinite(scale)) scale = 1.0;
      s[static_cast<alglib::ae_int_t>(i)] = scale;
    }
    alglib::minqpsetscale(state, s);
    alglib::minqpsetalgodenseipm(state, 1e-12);
    alglib::minqpoptimize(state);
    alglib::real_1d_array x;
    alglib::minqpreport rep;
    alglib::minqpresults(state, x, rep);
    out.solverCode = static_cast<int>(rep.terminationtype);
    if (rep.terminationtype > 0) {
      std::vector<double> point(x.getcontent(), x.getcontent() + n);
      // Recorded before the verdict, so a rejected point still reports how far off it was while x
      // stays empty.
      out.violation = ProgramViolation(p, point);
      if (out.violation <= p.feasibilityTolerance) {
        out.status = QpStatus::Solved;
        out.x = std::move(point);
      } else {
        out.status = QpStatus::Infeasible;
      }
    } else if (rep.terminationtype == -2 || rep.terminationtype == -3) {
      out.status = QpStatus::Infeasible;
    }
  } catch (const alglib::ap_error&) {
    // ap_error does not derive from std::exception, so it needs a handler of its own.
    out.status = QpStatus::Failed;
  } catch (const std::exception&) {
    out.status = QpStatus::Failed;
  }
  return out;
}

}  // namespace kv
