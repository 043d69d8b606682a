#pragma once
// The count matrix that a counting plot shows for one counted channel of a counting result:
// the from-to matrix of a rainflow result (type 400), the level vector of a one-axis
// time-at-level result (501), the two-axis dwell matrix (502), or one slice of the three-axis
// dwell matrix (503). The one- and the three-dimensional counting plots read through here, so
// that both size their buffers from the file's own class count and agree on the cell strides.
//
// Shapes of `ShownCountMatrix::cells` for a class count n:
//  - 400: (n + 1) x (n + 1) cells, cell from + to * (n + 1) (the file's order);
//  - 501: n + 1 values, index = class;
//  - 502, 503: n x n cells, row = class of the second axis, column = class of the first (the
//    overflow class n of the counting is left out, as the file's unpacking does).
#include <cstdint>
#include <vector>

class CInputfile;

// Plots keep class-indexed vectors of at most this many classes (indices 0..512).
inline constexpr int kMaxPlotClasses = 512;

// The three-axis matrix of a type 503 file: (n + 1)^3 cells for the file's class count,
// allocated on first use and cleared completely before every read.
class CountCube {
 public:
  std::uint64_t* Prepare(std::uint64_t cells);
  std::size_t size() const { return m_cells.size(); }

 private:
  std::vector<std::uint64_t> m_cells;
};

struct ShownCountMatrix {
  int type = 0;
  int classCount = 0;
  int edge = 0;  // cells per row: n + 1 (400, 501) or n (502, 503)
  std::vector<double> cells;
  int nonEmpty = 0;
  double total = 0.0;
  int slice = 0;  // the slice shown of a type 503 matrix
};

// Whether the plots take a counting result of this header: a known matrix type and 1..512
// classes.
bool IsPlottableCountingResult(CInputfile& file);

// Reads the matrix of counted channel `channel`. For type 503 `slice` is where the search for a
// non-empty slice starts; at or beyond the class count (or finding none) it restarts at 0.
// False, with `out` empty, for a file the plots do not take.
bool ReadShownCountMatrix(CInputfile& file, int channel, int slice, CountCube& cube,
                          ShownCountMatrix& out);
