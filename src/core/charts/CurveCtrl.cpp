/*
 * Keeps a set of curves, lays them out as a CurvePicture and lets the mouse select curves and edit
 * their points. A curve holds three parallel arrays, x values, y values and pixel positions,
 * sorted by ascending x; code that inserts, erases or swaps must treat all three alike. Layout
 * sets the plot rectangle, maps the values to pixels and then builds the paths. The mouse handlers
 * test against those pixels, so they depend on the latest Layout. Changes made by the mouse are
 * reported through NotifyParent, where a nonzero answer refuses most of them.
 */
#include "core/charts/CurveCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/charts/Graph.h"
#include "platform/CLocale.h"
#include "platform/Format.h"

namespace kvchart {

namespace {

constexpr int kHitRadius = 4;
// Marks a point that has no place in the current view; WalkCurve uses it to find where the line
// enters and leaves.
constexpr ChartPoint kNoPosition{-1, -1};

// The comparison is strict: an offset of (3, 2) gives 13 < 16 and hits, while (4, 0) gives 16 and
// misses.
bool Near(ChartPoint a, ChartPoint p) {
  const std::int64_t dx = a.x - p.x, dy = a.y - p.y;
  return dx * dx + dy * dy < kHitRadius * kHitRadius;
}

// The value at x on the straight line through (x0, y0) and (x1, y1).
double Interpolate(double x0, double y0, double x1, double y1, double x) {
  // With x0 equal to x1 the result is not finite; WalkCurve tests for that before it uses the
  // value.
  return y0 + (y1 - y0) / (x1 - x0) * (x - x0);
}

}  // namespace

// Finds the first point to the right of p, then tries that point, its left neighbour and the
// segment between them. A hit on a point sets k to its index; a hit on the segment returns true
// with k left at -1, which callers use to tell the two apart. The search relies on pixel x
// ascending.
bool CCurve::HitTest(ChartPoint p, int& k) const {
  k = -1;
  const int n = static_cast<int>(m_points.size());
  if (n == 0) return false;
  int i = 0;
  while (i < n && m_points[i].x <= p.x) ++i;
  // No segment spans p here, so just the nearest end point can be hit.
  if (i == 0 || i == n) {
    const int only = i == 0 ? 0 : n - 1;
    if (Near(m_points[only], p)) {
      k = only;
      return true;
    }
    return false;
  }
  if (Near(m_points[i], p)) {
    k = i;
    return true;
  }
  if (Near(m_points[i - 1], p)) {
    k = i - 1;
    return true;
  }
  // The search gives a.x <= p.x < b.x, so dx is at least 1.
  const ChartPoint a = m_points[i - 1], b = m_points[i];
  const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
  if (std::llabs(dx) >= kHitRadius) {
    // The vertical distance of p from the line through a and b.
    const double cross = static_cast<double>(static_cast<std::int64_t>(a.y) * b.x -
                                             static_cast<std::int64_t>(a.x) * b.y);
    // Example: a = (0, 0), b = (10, 10), p = (5, 8) give 0 + 5 - 8 = -3, a hit. Because the
    // distance is truncated first, 3.9 still counts as 3.
    const double e = std::trunc(cross / static_cast<double>(dx) +
                                static_cast<double>(b.y - a.y) / static_cast<double>(dx) * p.x - p.y);
    return std::fabs(e) < kHitRadius;
  }
  // On a segment under 4 pixels wide the vertical distance grows too fast to be useful, so p hits
  // when its y lies strictly between the two ends.
  return (p.y > b.y && p.y < a.y) || (p.y > a.y && p.y < b.y);
}

CCurveCtrl::CCurveCtrl() = default;
CCurveCtrl::~CCurveCtrl() { RemoveAllCurves(); }

int CCurveCtrl::SetXDivisions(int n) {
  m_nXDivisions = std::max(n, 1);
  return m_nXDivisions;
}

// Raised to 1 as the x divisions are: the grid and the labels divide by it.
int CCurveCtrl::SetYDivisions(int n) {
  m_nYDivisions = std::max(n, 1);
  return m_nYDivisions;
}

// Editing works on selected curves, so without one the mode is forced off, and the result is then
// the number of curves instead of the mode.
int CCurveCtrl::SetEditMode(bool on) {
  if (m_curves.empty() || GetSelectedCount() == 0) {
    m_bEditMode = false;
    return static_cast<int>(m_curves.size());
  }
  m_bEditMode = on;
  return on ? 1 : 0;
}

// Names identify curves, so an empty or already used name gives -1. A returned index shifts down
// when an earlier curve is removed.
int CCurveCtrl::AddCurve(const std::string& name, Colour colour, int penStyle, int penWidth) {
  if (name.empty() || FindCurve(name)) return -1;
  auto c = std::make_unique<CCurve>();
  c->m_strName = name;
  c->m_crColor = colour;
  c->m_nPenStyle = penStyle;
  c->m_nPenWidth = penWidth;
  m_nZoomStep = 0;
  m_curves.push_back(std::move(c));
  return static_cast<int>(m_curves.size()) - 1;
}

bool CCurveCtrl::AddCurve(const std::string& name, const std::vector<double>& x,
                          const std::vector<double>& y) {
  const int index = AddCurve(name, 0, 0, 1);
  if (index < 0 || x.size() != y.size()) return false;
  CCurve* c = m_curves[index].get();
  c->m_dX = x;
  c->m_dY = y;
  // Pixel positions are unknown until the next Layout, but the array must have its full length
  // already because SortPointsByX swaps in it.
  c->m_points.assign(x.size(), kNoPosition);
  for (double v : x) {
    m_dDataXMax = std::max(m_dDataXMax, v);
    m_dDataXMin = std::min(m_dDataXMin, v);
  }
  SortPointsByX(c);
  if (!y.empty()) {
    ExtendYRange(*std::max_element(y.begin(), y.end()), true);
    ExtendYRange(*std::min_element(y.begin(), y.end()), false);
  }
  // Adding data returns the view to the full x range of the data.
  m_dXMin = m_dDataXMin;
  m_dXMax = m_dDataXMax;
  return true;
}

bool CCurveCtrl::AddPoint(const std::string& name, double x, double y) {
  if (name.empty()) return false;
  CCurve* c = FindCurve(name);
  if (!c) return false;
  return AddPointToCurve(c, x, y);
}

bool CCurveCtrl::AddPointToCurve(CCurve* curve, double x, double y) {
  if (!curve) return false;
  InsertPoint(curve, x, y, kNoPosition);
  // Two independent tests, since the first point after an empty RecalcRanges has to set both ends.
  if (x >= m_dDataXMax) m_dDataXMax = x;
  if (x <= m_dDataXMin) m_dDataXMin = x;
  ExtendYRange(y, true);
  ExtendYRange(y, false);
  m_dXMin = m_dDataXMin;
  m_dXMax = m_dDataXMax;
  return true;
}

// Searches from the end, so appending in ascending order takes one comparison. A point with an
// equal x goes in front of the existing ones: 2 inserted into {1, 2, 2, 3} lands at index 1. The
// index is returned so that a refused insertion can be erased again.
int CCurveCtrl::InsertPoint(CCurve* curve, double x, double y, ChartPoint pixel) {
  if (!curve) return -1;
  int k = static_cast<int>(curve->m_dX.size()) - 1;
  while (k >= 0 && !(curve->m_dX[k] < x)) --k;
  const int at = k + 1;
  curve->m_dX.insert(curve->m_dX.begin() + at, x);
  curve->m_dY.insert(curve->m_dY.begin() + at, y);
  curve->m_points.insert(curve->m_points.begin() + at, pixel);
  return at;
}

void CCurveCtrl::RemoveAllCurves() {
  m_curves.clear();
  // m_pDragCurve does not own its curve and would dangle after the clear.
  m_pDragCurve = nullptr;
  m_nDragIndex = -1;
  m_bEditMode = false;
}

bool CCurveCtrl::RemoveCurve(int index) {
  if (index < 0 || index >= GetCurveCount()) return false;
  // Must come before the erase, which destroys the curve the drag pointer refers to.
  if (m_pDragCurve == m_curves[index].get()) m_pDragCurve = nullptr, m_nDragIndex = -1;
  m_curves.erase(m_curves.begin() + index);
  if (GetSelectedCount() == 0) m_bEditMode = false;
  return true;
}

// An unknown name passes through as a null curve and index -1, which the overload by index turns
// into false.
bool CCurveCtrl::RemoveCurve(const std::string& name) { return RemoveCurve(GetCurveIndex(FindCurve(name))); }

CCurve* CCurveCtrl::GetCurve(int index) const {
  return index >= 0 && index < GetCurveCount() ? m_curves[index].get() : nullptr;
}

int CCurveCtrl::GetCurveIndex(const CCurve* curve) const {
  for (int i = 0; i < GetCurveCount(); ++i)
    if (m_curves[i].get() == curve) return i;
  return -1;
}

CCurve* CCurveCtrl::FindCurve(const std::string& name) const {
  for (const auto& c : m_curves)
    if (c->m_strName == name) return c.get();
  return nullptr;
}

int CCurveCtrl::GetSelectedCount() const {
  return static_cast<int>(std::count_if(m_curves.begin(), m_curves.end(),
                                        [](const auto& c) { return c->m_bSelected; }));
}

// A selection sort that swaps x, y and pixel together to keep each point whole. It is not stable:
// equal x values may change their order. The number of comparisons grows with the square of the
// point count.
void CCurveCtrl::SortPointsByX(CCurve* c) {
  if (!c) return;
  const std::size_t n = c->m_dX.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::size_t m = i;
    for (std::size_t j = i + 1; j < n; ++j)
      if (c->m_dX[j] < c->m_dX[m]) m = j;
    if (m != i) {
      std::swap(c->m_dX[i], c->m_dX[m]);
      std::swap(c->m_dY[i], c->m_dY[m]);
      std::swap(c->m_points[i], c->m_points[m]);
    }
  }
}

// Moves the view by a tenth of its width, provided the new near end stays inside the data, so the
// view cannot leave the data behind. A view of 0 to 10 becomes 1 to 11.
void CCurveCtrl::StepX(bool forward) {
  const double step = (m_dXMax - m_dXMin) / 10;
  if (forward && m_dXMin + step < m_dDataXMax) m_dXMin += step, m_dXMax += step;
  if (!forward && m_dXMax - step > m_dDataXMin) m_dXMin -= step, m_dXMax -= step;
  Repaint();
}

// As StepX, by a whole view width. With data up to 25, a view of 0 to 10 goes to 10 to 20, then 20
// to 30, and stops there because 30 is not below 25.
void CCurveCtrl::PageX(bool forward) {
  const double step = m_dXMax - m_dXMin;
  if (forward && m_dXMin + step < m_dDataXMax) m_dXMin += step, m_dXMax += step;
  if (!forward && m_dXMax - step > m_dDataXMin) m_dXMin -= step, m_dXMax -= step;
  Repaint();
}

// Moves the right end of the view and leaves the left one. For data from 0 to 100, step 1 puts it
// at 75, step 3 at 25 and step -1 at 125. Steps stay within -3 to 3, since step 4 would put the
// right end on the data minimum; beyond that the call returns false and changes nothing.
bool CCurveCtrl::ZoomX(bool in) {
  m_nZoomStep += in ? 1 : -1;
  if (m_nZoomStep >= 4 || m_nZoomStep <= -4) {
    m_nZoomStep = m_nZoomStep > 0 ? 3 : -3;
    return false;
  }
  m_dXMax = m_dDataXMax - (m_dDataXMax - m_dDataXMin) * 0.25 * m_nZoomStep;
  Repaint();
  return true;
}

void CCurveCtrl::MirrorX(CCurve* curve, double c) {
  if (!curve) return;
  for (double& x : curve->m_dX) x = 2 * c - x;
  // Mirroring reverses the order of x (with c = 5, 2 becomes 8), and hit testing and drawing need
  // it ascending.
  SortPointsByX(curve);
  RecalcRanges();
}

void CCurveCtrl::MirrorY(CCurve* curve, double c) {
  if (!curve) return;
  // The x values are untouched, so no sorting is needed.
  for (double& y : curve->m_dY) y = 2 * c - y;
  RecalcRanges();
}

void CCurveCtrl::MoveRight(CCurve* curve, double d) {
  if (!curve) return;
  // A common shift keeps the points in order, so they need no sorting.
  for (double& x : curve->m_dX) x += d, m_dDataXMax = std::max(m_dDataXMax, x);
  RecalcRanges();
}

void CCurveCtrl::MoveLeft(CCurve* curve, double d) {
  if (!curve) return;
  for (double& x : curve->m_dX) x -= d, m_dDataXMin = std::min(m_dDataXMin, x);
  RecalcRanges();
}

// Rebuilds data range and view from the points of all curves, hidden ones included, so a stepped
// or zoomed view is reset. Without points the x ends stay inverted, which ValueToPoint rejects and
// the next added point replaces.
void CCurveCtrl::RecalcRanges() {
  double xlo = kHuge, xhi = -kHuge, ylo = kHuge, yhi = -kHuge;
  for (const auto& c : m_curves) {
    for (double x : c->m_dX) xlo = std::min(xlo, x), xhi = std::max(xhi, x);
    for (double y : c->m_dY) ylo = std::min(ylo, y), yhi = std::max(yhi, y);
  }
  m_dDataXMin = m_dXMin = xlo;
  m_dDataXMax = m_dXMax = xhi;
  m_dYMin = kHuge;
  m_dYMax = -kHuge;
  if (ylo <= yhi) {
    ExtendYRange(ylo, false);
    ExtendYRange(yhi, true);
  }
  m_nZoomStep = 0;
  Repaint();
}

// Widens the y range to hold v plus a margin of a tenth of the power of ten given by the digits of
// v rounded to an integer. Example: 250 has three digits, so g = 100, the margin is 10 and the
// upper end becomes about 260. For 0.3 the text is "0", g = 1 and the margin 0.1. The range is not
// narrowed here.
void CCurveCtrl::ExtendYRange(double v, bool upper) {
  const int n = static_cast<int>(kv::format("%.0f", std::fabs(v)).size()) - 1;
  const double g = kv::strtodC(kv::format("%.0f", std::pow(10.0, n)).c_str(), nullptr);
  const double m = g * 0.1;
  // 0.1f is slightly more than 0.1, so the stored end lies just beyond the tested one and the same
  // v does not move it again.
  const double margin = g * static_cast<double>(0.1f);
  if (upper) {
    if (v + m > m_dYMax) m_dYMax = v + margin;
  } else {
    if (v - m < m_dYMin) m_dYMin = v - margin;
  }
}

bool CCurveCtrl::ValueToPoint(double x, double y, ChartPoint& p) const {
  // Set first, because UpdatePoints ignores the result and relies on p being marked when the
  // mapping fails.
  p = kNoPosition;
  if (x < m_dXMin || m_dXMax < m_dXMin || x > m_dXMax || y < m_dYMin || m_dYMax <= m_dYMin) return false;
  // A NaN passes every comparison above, so it needs its own test.
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  p = MapUnchecked(x, y);
  return true;
}

// The caller must ensure a nonempty y range, which is divided by here; an x range of zero width
// maps to the left edge. Adding 0.5 rounds to the nearest pixel: a quarter of a plot from 50 to
// 250 gives 50.5, cut to 50, so x = 100. The y pixel counts up from the bottom.
ChartPoint CCurveCtrl::MapUnchecked(double x, double y) const {
  const double fx = m_dXMax == m_dXMin ? 0.0 : (x - m_dXMin) / (m_dXMax - m_dXMin);
  const double fy = (y - m_dYMin) / (m_dYMax - m_dYMin);
  return {m_rcPlot.left + Trunc(fx * (m_rcPlot.right - m_rcPlot.left) + 0.5),
          m_rcPlot.bottom - Trunc(fy * (m_rcPlot.bottom - m_rcPlot.top) + 0.5)};
}

// The inverse of the mapping for pixels inside the plot. Right and bottom edges are exclusive, so
// a pixel that passes also proves that the width and height divided by are not zero. On false, x
// and y are left untouched.
bool CCurveCtrl::PointToValue(ChartPoint p, double& x, double& y) const {
  if (m_curves.empty()) return false;
  const CurveRect& r = m_rcPlot;
  if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return false;
  x = m_dXMin + static_cast<double>(p.x - r.left) / (r.right - r.left) * (m_dXMax - m_dXMin);
  y = m_dYMax - static_cast<double>(p.y - r.top) / (r.bottom - r.top) * (m_dYMax - m_dYMin);
  return true;
}

void CCurveCtrl::UpdatePoints() {
  for (auto& c : m_curves) {
    const std::size_t n = c->m_dX.size();
    c->m_points.resize(n);
    for (std::size_t i = 0; i < n; ++i) ValueToPoint(c->m_dX[i], c->m_dY[i], c->m_points[i]);
  }
}

// Builds the visible part of one curve from the positions that UpdatePoints has just stored.
// Leading points without a position are skipped, and the first one after the line has started ends
// it.
void CCurveCtrl::WalkCurve(const CCurve& c, CurvePath& path) const {
  const int d = c.m_nPenWidth + 3;
  path.marker = d;
  const std::size_t n = c.m_points.size();
  if (n == 1) {
    // A single point has no line, so it becomes a square: pen width 1 gives d = 4 and a square
    // reaching 2 pixels to each side.
    const int a = d / 2;
    const ChartPoint p = c.m_points[0];
    path.square = true;
    path.squareRect = {p.x - a, p.y - a, p.x + a, p.y + a};
    return;
  }
  const bool markers = c.m_bSelected || m_bShowMarkers;
  // Two extra places for the entry and exit points at the ends of the view.
  path.line.reserve(n + 2);
  bool started = false;
  for (std::size_t j = 0; j < n; ++j) {
    const ChartPoint p = c.m_points[j];
    if (p == kNoPosition) {
      if (!started) continue;
      // The line leaves at the upper x end on the segment to the first point without a position.
      const double y1 = Interpolate(c.m_dX[j - 1], c.m_dY[j - 1], c.m_dX[j], c.m_dY[j], m_dXMax);
      // Two points with the same x give no finite value, and the line then ends at its last mapped
      // point.
      if (std::isfinite(y1)) path.line.push_back(MapUnchecked(m_dXMax, y1));
      break;
    }
    if (!started) {
      started = true;
      if (j > 0) {
        // It enters at the lower x end on the segment from the point before.
        if (std::fabs(c.m_dX[j] - c.m_dX[j - 1]) <= kTiny) {
          path.line.push_back({m_rcPlot.left, p.y});
        } else {
          // Example: from (0, 0) to (10, 10) with the view starting at 4, the line enters at y =
          // 4.
          const double y0 = Interpolate(c.m_dX[j - 1], c.m_dY[j - 1], c.m_dX[j], c.m_dY[j], m_dXMin);
          if (std::isfinite(y0)) path.line.push_back(MapUnchecked(m_dXMin, y0));
        }
      }
    }
    path.line.push_back(p);
    if (markers) path.markers.push_back(p);
  }
}

ChartFont CCurveCtrl::LabelFont() {
  ChartFont f;
  f.face = "MS Sans Serif";
  f.height = -11;
  return f;
}

ChartFont CCurveCtrl::CaptionFont() {
  ChartFont f;
  f.face = "MS Sans Serif";
  f.height = -15;
  f.weight = 800;
  // A quarter turn, so the caption runs upwards.
  f.escapement = 900;
  return f;
}

// Computes everything to be painted and also refreshes state the mouse handlers use. The order
// matters: m_rcPlot comes first because the mapping reads it, and UpdatePoints must run before
// WalkCurve.
CurvePicture CCurveCtrl::Layout(int width, int height, const ChartFontMetrics& metrics) {
  CurvePicture pic;
  pic.client = {0, 0, width, height};
  pic.background = m_crBackground;
  pic.text = m_crText;
  pic.grid = m_crGrid;
  pic.gridPenStyle = m_nGridPenStyle;
  CurveRect r{-1, -1, width, height};
  m_rcPlot = {r.left + m_rcMargins.left, r.top + m_rcMargins.top, r.right - m_rcMargins.right,
              r.bottom - m_rcMargins.bottom};
  const CurveRect rc = m_rcPlot;
  pic.plot = rc;
  pic.frame = {rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1};
  const int ph = rc.bottom - rc.top, pw = rc.right - rc.left;
  const ChartFont label = LabelFont();

  // Starts at 1 and stops before the last division, so no grid line falls on the edges of the
  // plot.
  for (int i = 1; i < m_nYDivisions; ++i) {
    const int y = rc.top + ph * i / m_nYDivisions;
    pic.gridLines.push_back({{rc.left, y}, {rc.right, y}});
  }
  pic.captionFont = CaptionFont();
  const int cw = metrics.textExtent(pic.captionFont, m_strYLabel);
  // The text runs upwards from its reference point, so that point lies half the text length below
  // the middle: ph = 200 and cw = 80 start it 140 below the top and end it at 60.
  pic.yCaption = {m_strYLabel, rc.left - 60, rc.top + (ph + cw) / 2};
  if (!m_curves.empty()) {
    const double s = (m_dYMax - m_dYMin) / m_nYDivisions;
    if (std::fabs(s) > kTiny) {
      const int h = metrics.textHeight(label);
      for (int i = 0; i <= m_nYDivisions; ++i) {
        const double v = std::trunc((s * i + m_dYMin) * 100 + 0.5) / 100;
        const std::string text = kv::format("%.2f", v);
        const int w = metrics.textExtent(label, text);
        // When the labels would not all fit, the odd ones are left out. Example: ten divisions
        // with h = 12 need 132 pixels, so a height of 100 keeps 0, 2, 4 and so on.
        if ((m_nYDivisions + 1) * h <= ph || i % 2 == 0)
          pic.yLabels.push_back({text, rc.left - w - 2, rc.bottom - ph * i / m_nYDivisions - h / 2});
      }
    }
  }

  for (int i = 1; i < m_nXDivisions; ++i) {
    const int x = rc.left + pw * i / m_nXDivisions;
    pic.gridLines.push_back({{x, rc.bottom}, {x, rc.top}});
  }
  const int xh = metrics.textHeight(label);
  pic.xCaption = m_strXLabel;
  pic.xCaptionRect = {rc.left, rc.bottom + xh + 15, rc.right, rc.bottom + 2 * xh + 15};
  if (!m_curves.empty()) {
    const double s = (m_dXMax - m_dXMin) / m_nXDivisions;
    if (std::fabs(s) > kTiny) {
      for (int i = 0; i <= m_nXDivisions; ++i) {
        // Cut to one decimal, not rounded: 2.57 is shown as 2.5.
        const double v = std::trunc((s * i + m_dXMin) * 10) / 10;
        const std::string text = kv::format("%.1f", v);
        const int w = metrics.textExtent(label, text);
        // The width is that of the label at hand, so a short label may be kept where a longer one
        // of the same axis is left out.
        if ((m_nXDivisions + 1) * w <= pw || i % 2 == 0)
          pic.xLabels.push_back({text, rc.left + pw * i / m_nXDivisions - w / 2, rc.bottom + xh / 2});
      }
    }
  }

  UpdatePoints();
  for (const auto& c : m_curves) {
    if (!c->m_bVisible || c->m_points.empty()) continue;
    CurvePath path;
    path.colour = c->m_crColor;
    path.penStyle = c->m_nPenStyle;
    path.penWidth = c->m_nPenWidth;
    WalkCurve(*c, path);
    pic.curves.push_back(std::move(path));
  }

  const ChartPoint m = m_mouse;
  if (m_hasMouse && m.x >= rc.left && m.x < rc.right && m.y >= rc.top && m.y < rc.bottom) {
    if (m_bCrosshair) {
      pic.crosshair = true;
      pic.crossV = {{m.x, rc.top}, {m.x, rc.bottom}};
      pic.crossH = {{rc.left, m.y}, {rc.right, m.y}};
    }
    double x = 0, y = 0;
    // Fails without curves, so an empty chart shows no position text.
    if (PointToValue(m, x, y)) {
      const std::string text = kv::format("%.1f, %.1f", std::trunc(x * 10) / 10, std::trunc(y * 10) / 10);
      pic.position = CurveText{text, rc.right - metrics.textExtent(label, text),
                               rc.top - metrics.textHeight(label) - 2};
    }
  }
  return pic;
}

// Works on a picture that Layout has filled, as it reads m_rcPlot and replaces the horizontal grid
// lines and the y labels.
void CCurveCtrl::DrawYAxisLog(CurvePicture& pic, const ChartFontMetrics& metrics) {
  const CurveRect rc = m_rcPlot;
  const int ph = rc.bottom - rc.top;
  // A non-positive end has no logarithm: it counts as 0 (decades 0.001 and 1).
  const double lower = m_dYMin > 0 ? std::pow(10.0, std::trunc(std::log10(m_dYMin) - 1)) : 0.001;
  const double upper = m_dYMax > 0 ? std::pow(10.0, std::trunc(std::log10(m_dYMax) + 1)) : 1.0;
  // Example: a range of 50 to 500 gives lower = 1 and upper = 1000, so log10 of the ratio is 3 and
  // m_nDecades is 4.
  m_nDecades = std::max(1, static_cast<int>(std::trunc(std::log10(upper / lower))) + 1);
  // Lines with equal y at both ends are the horizontal ones; the vertical x grid stays.
  std::erase_if(pic.gridLines, [](const CurveLine& l) { return l.from.y == l.to.y; });
  for (int i = 1; i < m_nDecades; ++i) {
    const int y = rc.top + ph * i / m_nDecades;
    pic.gridLines.push_back({{rc.left, y}, {rc.right, y}});
  }
  pic.yLabels.clear();
  if (m_curves.empty()) return;
  const ChartFont label = LabelFont();
  const int h = metrics.textHeight(label);
  const double s = (m_dYMax - m_dYMin) / m_nYDivisions;
  for (int i = 0; i <= m_nDecades; ++i) {
    const double v = std::trunc((lower + i * s) * 100 + 0.5) / 100;
    const std::string text = kv::format("%.2f", v);
    const int w = metrics.textExtent(label, text);
    if ((m_nDecades + 1) * h <= ph || i % 2 == 0)
      pic.yLabels.push_back({text, rc.left - w - 2, rc.bottom - ph * i / m_nDecades - h / 2});
  }
}

int CCurveCtrl::NotifyParent(int code, CCurve* curve, int index, double x, double y) {
  // Without a listener the answer is 0, which callers read as consent.
  if (!notify) return 0;
  NMCURVECTRL nm;
  nm.id = m_id;
  nm.code = code;
  nm.pCurve = curve;
  nm.nIndex = index;
  nm.dX = x;
  nm.dY = y;
  return notify(nm);
}

// The curve added first wins where several lie under p.
CCurve* CCurveCtrl::HitCurve(ChartPoint p, int& k) const {
  for (const auto& c : m_curves)
    if (c->HitTest(p, k)) return c.get();
  k = -1;
  return nullptr;
}

void CCurveCtrl::ErasePoint(CCurve* c, int k) {
  c->m_dX.erase(c->m_dX.begin() + k);
  c->m_dY.erase(c->m_dY.begin() + k);
  if (k < static_cast<int>(c->m_points.size())) c->m_points.erase(c->m_points.begin() + k);
}

// Outside edit mode a click selects: with Shift or Control it toggles the curve under it,
// otherwise it replaces the selection. In edit mode, on a selected curve, it starts dragging a
// point or inserts one into the line. A change is made before the parent is told, so the parent
// sees the new state, and is undone if the answer is nonzero.
void CCurveCtrl::OnLButtonDown(unsigned keys, ChartPoint p) {
  m_toolTipActive = false;
  m_mouse = p;
  m_hasMouse = true;
  int k = -1;
  CCurve* hit = HitCurve(p, k);
  double x = 0, y = 0;
  bool inside = false;
  if (hit && k >= 0) {
    // A hit on a point reports its stored values, free of pixel rounding; a hit on the line has to
    // derive them from the mouse position.
    x = hit->m_dX[k], y = hit->m_dY[k];
  } else if (hit) {
    inside = PointToValue(p, x, y);
    if (!inside) x = y = 0;
  }
  if (!m_bEditMode) {
    const bool extend = keys & (kCurveShift | kCurveControl);
    if (extend) {
      if (hit) {
        hit->m_bSelected = !hit->m_bSelected;
        const int code = hit->m_bSelected ? CCN_CURVESELECTED : CCN_CURVEDESELECTED;
        if (NotifyParent(code, hit, GetCurveIndex(hit), x, y) != 0) hit->m_bSelected = !hit->m_bSelected;
      }
    } else {
      for (auto& c : m_curves) c->m_bSelected = false;
      if (!hit) {
        NotifyParent(CCN_SELECTIONCLEARED, nullptr, -1, 0, 0);
      } else {
        hit->m_bSelected = true;
        if (NotifyParent(CCN_CURVESELECTED, hit, GetCurveIndex(hit), x, y) != 0) hit->m_bSelected = false;
      }
    }
  } else if (hit && hit->m_bSelected) {
    if (k >= 0) {
      m_nDragIndex = k;
      m_pDragCurve = hit;
      m_sizingCursor = true;
      // Kept so that OnLButtonUp can restore the point if the parent refuses the move.
      m_dDragSavedX = hit->m_dX[k];
      m_dDragSavedY = hit->m_dY[k];
    } else {
      // A click beside the plot area has no values to give the new point: refused.
      if (inside) {
        const int at = InsertPoint(hit, x, y, p);
        if (NotifyParent(CCN_POINTINSERTED, hit, at, x, y) != 0) ErasePoint(hit, at);
      }
      m_pDragCurve = nullptr;
      m_nDragIndex = -1;
    }
  }
  Repaint();
}

void CCurveCtrl::OnMouseMove(unsigned, ChartPoint p) {
  m_mouse = p;
  m_hasMouse = true;
  if (m_bEditMode && Dragging()) {
    m_sizingCursor = true;
    double x = 0, y = 0;
    // Outside the plot the dragged point keeps its last value. Only y follows the mouse, so the
    // ascending order of x cannot break during a drag.
    if (PointToValue(p, x, y)) {
      m_pDragCurve->m_points[m_nDragIndex].y = p.y;
      m_pDragCurve->m_dY[m_nDragIndex] = y;
    }
  } else {
    m_sizingCursor = false;
    int k = -1;
    CCurve* hit = HitCurve(p, k);
    if (hit && k >= 0 && hit->m_bSelected) {
      if (m_bEditMode) m_sizingCursor = true;
      m_toolTipText = kv::format("%s[%d]: %.1f,%.1f", hit->m_strName.c_str(), k, hit->m_dX[k], hit->m_dY[k]);
      m_toolTipActive = true;
    }
  }
  Repaint();
}

void CCurveCtrl::OnLButtonUp(unsigned, ChartPoint) {
  if (!Dragging()) return;
  CCurve* c = m_pDragCurve;
  const int k = m_nDragIndex;
  if (NotifyParent(CCN_POINTMOVED, c, k, c->m_dX[k], c->m_dY[k]) != 0) {
    c->m_dX[k] = m_dDragSavedX;
    c->m_dY[k] = m_dDragSavedY;
  } else {
    // The y range grows on release, not during the drag, which keeps the scale steady under the
    // mouse.
    ExtendYRange(c->m_dY[k], true);
    ExtendYRange(c->m_dY[k], false);
  }
  m_sizingCursor = false;
  m_pDragCurve = nullptr;
  m_nDragIndex = -1;
  Repaint();
}

void CCurveCtrl::OnRButtonDown(unsigned, ChartPoint p) {
  if (!m_bEditMode) return;
  int k = -1;
  CCurve* hit = HitCurve(p, k);
  if (!hit || !hit->m_bSelected || k < 0) return;
  // Asks before erasing, unlike an insertion, so the parent can still read the point and a refusal
  // needs no undo.
  if (NotifyParent(CCN_POINTDELETING, hit, k, hit->m_dX[k], hit->m_dY[k]) == 0) {
    ErasePoint(hit, k);
    // A curve without points is removed as a whole; hit is invalid afterwards and must not be
    // used.
    if (hit->m_dX.empty()) RemoveCurve(GetCurveIndex(hit));
  }
  Repaint();
}

}  // namespace kvchart
