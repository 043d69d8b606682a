#pragma once
// One-dimensional counts derived from a rainflow from-to matrix: the folded triangle of cycles
// between two classes in either direction, range counts and level crossings. The result
// writers derive these from the counted matrix themselves, so every file shows the same
// numbers for the same cycles.
//
// A from-to matrix of class count n has (n+1) x (n+1) cells; the cycle from class f to class t
// is counted in cell f + t * (n+1).
#include <cstdint>

// Folding itself (FoldMatrixSymmetric) is the count-matrix operation of the data-file layer.
#include "core/dataio/CountMatrix.h"

enum : int {
  COUNTS_RANGE = 32,            // out[r] = cycles spanning r classes, r = 1..n
  COUNTS_LEVEL_CROSSING = 256,  // out[k] = cycles crossing class k, k = 0..n-1
};

// Fills out[0..n] for the codes above (other codes leave `out` untouched). With symmetry -1
// the matrix is folded first, so cycles a -> b and b -> a count together; any other selector
// reads the matrix as already folded (cell a + n * b, a <= b). Returns 1.
int ConvertMatrixToCounts(int code, int n, int symmetry, const std::uint64_t* matrix,
                          double* out, double scale = 1.0);
