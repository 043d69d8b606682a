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
  std::size_t RowCount() const { return rowLower.size(); }
};

enum class QpStatus { Solved, Infeasible, Failed };

struct QpSolution {
  QpStatus status = QpStatus::Failed;
  int solverCode = 0;             // the solver's own termination code
  std::vector<double> x;          // n values when solved
};

// Solves the programme. Inconsistent sizes give Failed; a box with lower > upper gives
// Infeasible without calling the solver.
QpSolution SolveQuadraticProgram(const QuadraticProgram& problem);

}  // namespace kv
