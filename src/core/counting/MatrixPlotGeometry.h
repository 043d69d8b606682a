#pragma once
// Where the cells of a matrix plot lie on the sheet (0.01 mm, y upwards inside a panel). The
// plot area is W x H with the text line height s kept free above and below; n classes share
// it, so a cell is W / n wide and (H - 2 s) / n high, and the centre of cell (i, j) lies at
// i cell widths across and j cell heights up. Panel 1 holds the count matrix, panel 2 the
// damage matrix below it.
struct MatrixPoint {
  int x = 0, y = 0;
  bool operator==(const MatrixPoint&) const = default;
};

struct MatrixCellRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // top > bottom (y upwards)
};

class MatrixPlotGeometry {
 public:
  // Plot width and height, text line height, class count; the sheet's left and top margins.
  MatrixPlotGeometry(int plotWidth, int plotHeight, int lineHeight, int classes, int left, int top);

  float CellWidth() const { return m_cellWidth; }
  float CellHeight() const { return m_cellHeight; }
  // The sheet point (x right, y down from the sheet's top-left corner, negative) that the
  // panel's origin maps to: panel k starts k (H + 1000) below the top margin.
  MatrixPoint PanelOrigin(int panel) const;
  // Panel point of the centre of cell (i, j).
  MatrixPoint CellToPoint(double i, double j) const;
  // The cell under a panel point (not limited to 0..n).
  MatrixPoint PointToCell(int x, int y) const;
  // The filled rectangle of the cell centred at (x, y): 20 units inside its share.
  MatrixCellRect CellRect(int x, int y) const;

  int W, H, s, n, left, top;

 private:
  float m_cellWidth, m_cellHeight;
};
