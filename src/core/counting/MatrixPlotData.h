#pragma once
// The matrices that the matrix plot of a counting result shows for one channel group: the
// counts, the damage in per cent of the total damage, for time-at-level results the overrolls,
// the power and the damage split by the sign of the load level; the largest and the smallest
// positive value of each, and the occupied cells ordered by value. The omission of small cells
// works on these and says whether the reduced counts must be written back.
//
// Every matrix holds (n + 1) x (n + 1) cells, cell (x class i, y class j) at i + j * (n + 1):
// the layout in which the counting-result reader hands the matrices over. Every walk over the
// cells, the overrolls, the stored counts and the damage table, uses that stride.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/general/MainDamageParams.h"

class CInputfile;

// The largest class count a matrix plot accepts; a file claiming more is refused.
inline constexpr int kMatrixPlotMaxClasses = 512;

// Omission methods (bits of the omission flags).
inline constexpr int kOmitByDamageShare = 1;
inline constexpr int kOmitByRange = 2;

struct MatrixValueRange {
  double largest = 0.0;
  double smallest = 0.0;  // the smallest positive value; 0 when no cell is positive
};

class CMatrixPlotData {
 public:
  // Sizes every matrix for class count n and clears it; the cube only for type 503.
  void Reset(int n, int type);
  std::size_t Cells() const { return static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1); }
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(n + 1); }
  // The four value ranges from the matrices.
  void ComputeRanges();

  int n = 0;
  int type = 400;
  std::vector<double> counts, damage, damagePos, damageNeg, overroll, power, edited;
  std::vector<std::uint64_t> cube;  // type 503: (n + 1)^3 counts as stored
  std::vector<int> order;           // occupied cells, smallest value first
  int usedCells = 0;
  int slice = 0;                    // type 503: the slice of the first axis shown
  double totalCount = 0.0;
  double damageTotal = 0.0, damageTotalPos = 0.0, damageTotalNeg = 0.0;
  MatrixValueRange countRange, damageRange, overrollRange, powerRange;
};

struct MatrixBuildSettings {
  int matrix = 1;      // the stored matrix: the channel of a rainflow result, else the group
  int rowChannel = 1;  // first-axis channel (as the plot document selected it)
  int colChannel = 1;  // second-axis channel
  bool swapAxes = false;
  int minerRule = 2;
  int omissionFlags = kOmitByDamageShare;
  double omission = 0.0;
  int nextClass = 0;  // type 503: where the search for an occupied slice begins
};

// Reads the matrices of the channel group from the counting result and derives the others.
// False, with `error`, for a class count outside 1..kMatrixPlotMaxClasses or a matrix type
// other than 400 and 501..503; the data are then empty. `omitted` tells whether the omission
// changed the edited counts (which the caller stores). Exceptions of the damage routines
// (missing or invalid S-N parameters) pass through.
bool BuildMatrixPlotData(CInputfile& file, const MatrixBuildSettings& settings,
                         std::span<const CMainDamageParams> params, CMatrixPlotData& data,
                         bool& omitted, std::string* error);

// Damage per cell of `values` (the counts of a rainflow matrix, the overrolls otherwise) into
// data.damage (and its split for time-at-level types); data.edited starts as the counts, so
// that what the omission leaves is what gets stored. Returns the damage sum.
double CalcDamageMatrix(CInputfile& file, int a, int b, int minerRule,
                        std::span<const CMainDamageParams> params, const double* values,
                        CMatrixPlotData& data);

// The indices of all cells with a value > 0, smallest value first; equal values keep the order
// of their cells.
std::vector<int> SortCells(const double* values, std::size_t cells);

// Omits the cells of `order` that the method selects: their value and their edited count
// become 0. By damage share: the smallest cells whose shares add up to less than `omission`;
// by range: the cells at most int(omission) classes off the diagonal. Returns whether the
// omission took place.
bool OmitCells(int flags, double omission, int n, double* values, const std::vector<int>& order,
               double* edited);

// The counts to write back for the edited matrix, in the layout of the file's stored matrix
// ((n + 1)^k cells): the edited counts rounded as stored counts are, for type 503 put into the
// shown slice of the cube with the other slices unchanged.
std::vector<std::uint64_t> EditedCountsToStore(const CMatrixPlotData& data);
