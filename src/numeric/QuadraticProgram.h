#pragma once
// A small dense convex quadratic programme and its solution:
//
//   minimise 0.5 x'Hx + b'x   with   lower <= x <= upper   and   rowLower <= A x <= rowUpper
//
// The solver behind it (ALGLIB's dense interior-point method) is this file's affair alone, so it
// can be replaced without touching the callers.
#include <cstddef>
#include <vector>

namespace kv {

struct QuadraticProgram {
  std::size_t n = 0;              // variables
  std::vector<double> h;          // n * n, row-major, symmetric
  std::vector<double> b;          // n
  std::vector<double> lower;      // n
  std::vector<double> upper;      // n
  std::vector<double> rows;       // m * n, row-major
  std::vector<double> rowLower;   // m (-infinity where there is no lower bound)
  std::vector<double> rowUpper;   // m (+infinity where there is no upper bound)
  // How far a returned point may lie outside a bound or row, relative to the larger of 1, the
  // bound and the sum of the row's terms taken by their magnitude.
  double feasibilityTolerance = 1e-6;
  std::size_t RowCount() const { return rowLower.size(); }
};

enum class QpStatus { Solved, Infeasible, Failed };

struct QpSolution {
  QpStatus status = QpStatus::Failed;
  int solverCode = 0;             // the solver's own termination code
  std::vector<double> x;          // n values when solved
  double violation = 0.0;         // the largest relative violation of the returned point
};

// The largest violation of the box and the rows by x, each relative as the tolerance is.
double ProgramViolation(const QuadraticProgram& problem, const std::vector<double>& x);

// Solves the programme. Inconsistent sizes give Failed; a box with lower > upper gives
// Infeasible without calling the solver. The solver's word alone is not taken: a point it
// returns as a solution is accepted only when it meets every bound and row within the
// tolerance, and is reported Infeasible otherwise (an interior-point method can end with
// success on a programme that has no feasible point).
QpSolution SolveQuadraticProgram(const QuadraticProgram& problem);

}  // namespace kv
