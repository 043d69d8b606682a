/*
 * Loads one count matrix of a counting-result file as doubles, with its total and number of filled
 * cells. Types 400 and 501 are read directly; 502 and 503 pass through the caller's integer cube,
 * from which one n x n matrix is unpacked.
 */
#include "core/counting/CountMatrixLoad.h"

#include <algorithm>

#include "core/dataio/Inputfile.h"

// Zeroes the cells even when the size is unchanged, so no counts of an earlier read remain. A
// later call with another size can invalidate the pointer.
std::uint64_t* CountCube::Prepare(std::uint64_t cells) {
  if (m_cells.size() != cells) m_cells.assign(static_cast<std::size_t>(cells), 0);
  else std::fill(m_cells.begin(), m_cells.end(), 0);
  return m_cells.data();
}

bool IsPlottableCountingResult(CInputfile& file) {
  const int type = file.GetMatrixType();
  const int n = file.GetClassCount();
  return (type == 400 || type == 501 || type == 502 || type == 503) && n >= 1 &&
         n <= kMaxPlotClasses;
}

bool ReadShownCountMatrix(CInputfile& file, int channel, int slice, CountCube& cube,
                          ShownCountMatrix& out) {
  // Cleared before the check, so a refused file leaves no earlier matrix behind.
  out = ShownCountMatrix{};
  if (!IsPlottableCountingResult(file)) return false;
  const int n = file.GetClassCount();
  const std::size_t e = static_cast<std::size_t>(n) + 1;
  out.type = file.GetMatrixType();
  out.classCount = n;
  if (out.type == 400 || out.type == 501) {
    out.edge = n + 1;
    // The file hands back its stored cells: (n + 1)^2 of a rainflow matrix, n + 1 of a level
    // vector.
    out.cells.assign(out.type == 400 ? e * e : e, 0.0);
    out.nonEmpty = file.ReadCountMatrixDouble(channel, channel, 0, 0, out.cells.data(), &out.total);
    return true;
  }
  // One less per side than stored: with n = 64, type 502 reads 65 x 65 cells and yields 64 x 64.
  out.edge = n;
  out.cells.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
  std::int64_t nonZero = 0;
  if (out.type == 502) {
    std::uint64_t* cells = cube.Prepare(e * e);
    file.ReadCountMatrix(channel, 0, nullptr, nullptr, cells);
    // For type 502 the return value is the total; for 503 below it is the slice number.
    out.total = static_cast<double>(file.UnpackRainflowMatrix(0, cells, out.cells.data(), &nonZero));
    out.nonEmpty = static_cast<int>(nonZero);
    return true;
  }
  std::uint64_t* cells = cube.Prepare(e * e * e);
  file.ReadCountMatrix(channel, 0, nullptr, nullptr, cells);
  int start = slice >= 0 && slice < n ? slice : 0;
  std::int64_t found = file.UnpackRainflowMatrix(start, cells, out.cells.data(), &nonZero);
  if (found < 0 && start > 0) {
    start = 0;
    found = file.UnpackRainflowMatrix(0, cells, out.cells.data(), &nonZero);
  }
  // An empty cube still succeeds, with zeros and a total of 0.
  if (found < 0) {
    std::fill(out.cells.begin(), out.cells.end(), 0.0);
    out.slice = start;
    return true;
  }
  out.slice = static_cast<int>(found);
  for (double v : out.cells)
    if (v > 0.0) {
      ++out.nonEmpty;
      out.total += v;
    }
  return true;
}
