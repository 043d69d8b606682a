#pragma once
// Count matrix and spectrum operations: folding from-to matrices, range-pair and level-crossing
// spectra, cumulation, block programs, re-classing and the zero-mean transformation of the
// matrices that rainflow counting produces.
//
// Cell layouts for a class count n (class indices 0..n):
//  - square from-to matrix: (n + 1) x (n + 1) cells; a cycle from class `from` to class `to` is
//    counted in cell from + to * (n + 1), that is row `to`, column `from` of a row-major
//    matrix. CRPCFile writes and reads counting results in exactly this order.
//  - folded matrix: rows hi = 0..n of n cells, cell (hi, lo) at hi * n + lo, holding both
//    directions of each class pair with the larger index as row; cell (n, n) does not exist.
//    Buffers for folded output hold (n + 1) * (n + 1) cells (they are cleared that far).
//  - rotated folded matrix: the folded matrix turned by 180 degrees, cell (hi, lo) at
//    (n - hi) * n + (n - 1 - lo).
//  - spectra: n + 1 values, index = class index (range spectra: range in classes).
#include <cstdint>
#include <span>

#include "core/general/MainDamageParams.h"

class CInputfile;

// Adds 1 at from + to * (n + 1) unless from equals to or the matrix is null.
void IncrementTransitionCell(int n, std::uint16_t from, std::uint16_t to, std::uint32_t* matrix);

// mode -1 folds the square matrix; any other mode leaves the output cleared.
void FoldMatrixSymmetric(int mode, const std::uint64_t* square, std::uint64_t* folded, int n);
void FoldMatrixSymmetricDouble(int mode, const double* square, double* folded, int n);

// Spectrum types.
enum KV_SpectrumType : int {
  SPEC_SCALED = 2,
  SPEC_REVOLUTIONS = 4,
  SPEC_RANGE = 32,
  SPEC_RANGE_PLAIN = 64,
  SPEC_LEVEL_CROSSING = 256,
  SPEC_RANGE_ALT = 4096,
};

// layout: -1 square input (folded first), 0 rotated folded input, other folded input.
// cumulate: 0 none, 1 from the top, 2 two-sided (revolutions). Returns 1, or 0 when type 4 has
// no file.
int BuildSpectrumFromMatrix(int type, int n, int layout, const double* input, double* out,
                            int cumulate, double factor, int firstChannel, int secondChannel,
                            CInputfile* file);
// The 64-bit twin for range counts (32, 64, 4096) and level crossings (256); never cumulates.
int BuildSpectrumFromMatrix64(int type, int n, int layout, const std::uint64_t* input, double* out,
                              double factor);

// Time-at-level matrix (n x n sample counts, row i = class of the second channel, column j =
// class of the first) into revolutions and, when `power` is given, power in kW. `stride` is the
// number of cells per row of all three matrices (0: n); the matrices as the counting-result
// reader delivers them have n + 1, of which the overflow class n is left out.
int ConvertDwellMatrixToRevolutions(int firstChannel, int secondChannel, int n, const double* dwell,
                                    double* revolutions, double* power, CInputfile* file,
                                    int stride = 0);

// Copies values[0..n] to out and cumulates upward (flag set) or downward; returns their sum.
double CumulateSpectrum(int n, const double* values, double* out, bool upward);

// Removes one row and/or one column (-1: none) of a rows x columns matrix in place.
void DeleteMatrixRowColumn(double* matrix, int rows, int columns, int row, int column);

// Block program of m levels from a damage spectrum (n + 1 values of channel c); cycles and
// amplitudes (m values each) lowest level first. Returns 1.
int BuildBlockProgram(int c, std::uint16_t minerFlags, const double* damage, CInputfile* file,
                      const CMainDamageParams& params, int levels, double* cycles,
                      double* amplitudes);

// Re-classes a square matrix of the file's class count into b classes (b below it); the larger
// class value of each cell becomes the row. upper and lower receive the limits used.
void ReduceMatrixClasses(double* matrix, int c, std::span<const CMainDamageParams> params,
                         CInputfile* file, int b, double* upper, double* lower);

// Replaces each cycle by the symmetric cycle of the same (or mean-stress equivalent) amplitude.
void TransformMatrixToZeroMean(double* matrix, int c, std::span<const CMainDamageParams> params,
                               CInputfile* file, double upper, double lower);
