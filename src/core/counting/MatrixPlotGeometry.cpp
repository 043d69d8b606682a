/*
 * Converts between matrix cells and plot coordinates, with all sizes fixed in the constructor; one
 * line height is kept free at both the top and the bottom of a panel.
 */
#include "core/counting/MatrixPlotGeometry.h"

#include <algorithm>
#include <cmath>

MatrixPlotGeometry::MatrixPlotGeometry(int plotWidth, int plotHeight, int lineHeight, int classes,
                                       int leftMargin, int topMargin)
    : W(plotWidth), H(plotHeight), s(lineHeight), n(std::max(1, classes)), left(leftMargin), top(topMargin) {
  m_cellWidth = static_cast<float>(W) / static_cast<float>(n);
  m_cellHeight = static_cast<float>(H - 2 * s) / static_cast<float>(n);
  // PointToCell divides by this height, so it must not be 0.
  if (m_cellHeight <= 0.0f) m_cellHeight = 0.1f;
  if (m_cellHeight > 1e11f) m_cellHeight = 9.9e9f;
}

MatrixPoint MatrixPlotGeometry::PanelOrigin(int panel) const { return {-left, panel * (H + 1000) + top}; }

MatrixPoint MatrixPlotGeometry::CellToPoint(double i, double j) const {
  return {static_cast<int>((i - 0.5) * m_cellWidth) + W / (2 * n),
          static_cast<int>((j - 0.5) * m_cellHeight) + H / (2 * n) + s};
}

// Reverses CellToPoint: with W = 1000 and n = 10, cell 3 lies at x = 300, and (300 - 50) / 100 + 1
// = 3.5 truncates to 3, half a cell away from either neighbour.
MatrixPoint MatrixPlotGeometry::PointToCell(int x, int y) const {
  const float dx = static_cast<float>(x - W / (2 * n));
  const float dy = static_cast<float>(y - H / (2 * n) - s);
  return {static_cast<int>(static_cast<double>(dx) / m_cellWidth + 1.0),
          static_cast<int>(static_cast<double>(dy) / m_cellHeight + 1.0)};
}

MatrixCellRect MatrixPlotGeometry::CellRect(int x, int y) const {
  const int e = W / (2 * n);
  const int f = (H - 2 * s) / (2 * n);
  return {x - e + 20, y + f - 20, x + e - 20, y - f + 20};
}
