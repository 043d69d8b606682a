#pragma once
// The product of a small dense matrix (a few rows by a few dozen columns) with a long strip
// of samples, as the equivalent forces take it block by block: D = A X, where A has `rows` rows
// of `depth` values (row-major), X has `depth` rows of `columns` samples and D `rows` rows, the
// rows of X and D each `stride` values apart.
//
// Each value is summed from 0 over the depth in order, every product rounded before it is
// added (no fused multiply-add). For a number of columns that is a multiple of four these are
// the values of the matrix library's general product with the program's build settings, to
// the bit (its other column counts take paths with other orders of the sums at the end of the
// strip), without its packing of the strip into panels, which cost as much as the products.
#include <cstddef>

void SmallProduct(const double* a, int rows, int depth, const double* x, std::ptrdiff_t xStride, double* d,
                  std::ptrdiff_t dStride, std::ptrdiff_t columns);
