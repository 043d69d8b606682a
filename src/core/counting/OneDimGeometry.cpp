/*
 * Maps curve values to whole plot units and builds the polylines to draw. MakeOneDimAxes comes
 * first, since its scales are used by ValueToPoint, through which every point of every polyline
 * passes. The curve functions differ in which corners they hand over and in how they replace zeros
 * that a logarithmic axis can't show. All functions work on their arguments alone.
 */
#include "core/counting/OneDimGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Zero and negative values get the logarithm -300 instead of an infinity or NaN that would spread
// through the scaling.
double SafeLog(double v) { return std::log10(v > 0.0 ? v : 1e-300); }

int Cut(double v) {
  // NaN fails v > 0 and ends up at the negative limit; both limits fit an int.
  if (!std::isfinite(v)) return v > 0 ? 2000000000 : -2000000000;
  // Rounding to float before the cut absorbs tiny errors: 2.99999999 becomes 3 and not 2.
  return static_cast<int>(std::clamp(std::trunc(static_cast<double>(static_cast<float>(v))), -2e9, 2e9));
}

}  // namespace

OneDimAxes MakeOneDimAxes(bool logX, bool logY, double minX, double maxX, double minY, double maxY,
                          int width, int height, int offset) {
  OneDimAxes a;
  a.logX = logX;
  a.logY = logY;
  a.minX = minX;
  a.maxX = maxX;
  a.minY = minY;
  a.maxY = maxY;
  a.offset = offset;
  const double rx = maxX - minX;
  a.scaleX = rx != 0.0 ? width / rx : width;
  // The logarithmic scale is units per decade: 1 to 1000 on a width of 9000 gives 3000. A range
  // without a logarithm leaves lx at 0, and the whole width is then one decade.
  const double lx = minX > 0.0 && maxX > 0.0 ? std::log10(maxX) - std::log10(minX) : 0.0;
  a.scaleLogX = lx > 0.0 ? width / lx : width;
  // The offset is kept free at the top and at the bottom: a height of 10000 with offset 500 leaves
  // 9000.
  const double h = static_cast<double>(height) - 2.0 * offset;
  const double ry = maxY - minY;
  a.scaleY = ry != 0.0 ? h / ry : 0.0;
  // The negated test also replaces a negative or NaN scale, which would turn the plot over or lose
  // it.
  if (!(a.scaleY > 0.0)) a.scaleY = 0.1;
  const double ly = minY > 0.0 && maxY > 0.0 ? std::log10(maxY) - std::log10(minY) : 0.0;
  a.scaleLogY = ly > 0.0 ? h / ly : h;
  return a;
}

OneDimPoint ValueToPoint(const OneDimAxes& a, double x, double y) {
  OneDimPoint p;
  if (a.logX) {
    // Written as a negation so that NaN is moved to the axis minimum too. The linear branch does
    // not limit x.
    if (!(x > a.minX)) x = a.minX;
    p.x = Cut((SafeLog(x) - SafeLog(a.minX)) * a.scaleLogX);
  } else {
    p.x = Cut((x - a.minX) * a.scaleX);
  }
  if (a.logY) {
    const double v = a.minY < y ? y : a.minY;
    p.y = Cut((SafeLog(v) - SafeLog(a.maxY)) * a.scaleLogY) - a.offset;
  } else {
    // Measured from the maximum, so the top is 0 and lower values are negative. With maxY 100,
    // scale 90 and offset 500, y = 40 gives -5400 - 500 = -5900.
    p.y = Cut((y - a.maxY) * a.scaleY) - a.offset;
  }
  return p;
}

namespace {

double At(const std::vector<double>& v, int j) {
  return j >= 0 && j < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(j)] : 0.0;
}

}  // namespace

std::vector<OneDimPolyline> OneDimStylePolylines(const OneDimAxes& a, int style, const OneDimCurve& c) {
  std::vector<OneDimPolyline> out;
  const int first = std::max(0, c.firstPoint);
  // The shorter of the two vectors limits the last class; if either is empty, last is -1 and
  // nothing is drawn.
  const int last = std::min(c.lastPoint, static_cast<int>(std::min(c.values.size(), c.classValues.size())) - 1);
  if (last < first) return out;
  const double h = c.halfHeight;
  auto value = [&](int j, double floor) {
    const double v = At(c.values, j);
    return a.logX && v < floor ? floor : v;
  };
  // The style must be a single one, not a sum of several. The points style yields no polyline
  // here; its positions come from OneDimMarkerPoints.
  if (style == kStyleLine) {
    OneDimPolyline line;
    for (int j = first; j <= last; ++j) line.push_back(ValueToPoint(a, value(j, 1e-12), At(c.classValues, j)));
    out.push_back(std::move(line));
  } else if (style == kStyleBars) {
    for (int j = first; j <= last; ++j) {
      const double v = value(j, 1e-12), y = At(c.classValues, j);
      // Four corners, left open along the axis. On a logarithmic axis ValueToPoint moves the 0 to
      // the axis minimum.
      out.push_back({ValueToPoint(a, 0, y - h), ValueToPoint(a, v, y - h), ValueToPoint(a, v, y + h),
                     ValueToPoint(a, 0, y + h)});
    }
  } else if (style == kStyleEnvelope) {
    const double axis = a.logX ? 1e-8 : 0.0;
    OneDimPolyline line;
    line.push_back(ValueToPoint(a, axis, At(c.classValues, first) - h));
    // The outline closes at the last class that holds something: with classes 1 to 5 and nothing
    // in 4 and 5, its final point is the upper edge of class 3. If all are empty it closes at the
    // first class.
    int lastNonZero = first;
    for (int j = first; j <= last; ++j) {
      const double raw = At(c.values, j);
      const double v = a.logX && raw == 0.0 ? 1e-8 : value(j, 1e-8);
      if (raw != 0.0) lastNonZero = j;
      line.push_back(ValueToPoint(a, v, At(c.classValues, j) - h));
      line.push_back(ValueToPoint(a, v, At(c.classValues, j) + h));
    }
    line.push_back(ValueToPoint(a, axis, At(c.classValues, lastNonZero) + h));
    out.push_back(std::move(line));
  }
  return out;
}

std::vector<OneDimPoint> OneDimMarkerPoints(const OneDimAxes& a, const OneDimCurve& c) {
  std::vector<OneDimPoint> out;
  const int first = std::max(0, c.firstPoint);
  const int last = std::min(c.lastPoint, static_cast<int>(std::min(c.values.size(), c.classValues.size())) - 1);
  for (int j = first; j <= last; ++j) {
    double v = At(c.values, j);
    if (a.logX && v < 1e-12) v = 1e-12;
    out.push_back(ValueToPoint(a, v, At(c.classValues, j)));
  }
  return out;
}

OneDimPolyline SnCurvePolyline(const OneDimAxes& a, const CMainDamageParams& p, std::uint16_t minerMode) {
  OneDimPolyline out;
  // Both parameters are divisors in s below, so without positive values there is no curve.
  if (!(p.k > 0.0) || !(p.LC > 0.0)) return out;
  // With ELim 100, LC 1e6 and k 5, n = 10 gives 100 / (1e-5)^(1/5) = 1000; at n = LC the result is
  // ELim for any k.
  auto s = [&](double n, double k) { return p.ELim / std::pow(n / p.LC, 1.0 / k); };
  out.push_back(ValueToPoint(a, 1e-8, s(1e-8, p.k)));
  // Rules 1 and 4 follow the slope k up to the knee, rule 2 up to the axis end. Any other value
  // leaves the bound at 0, and the loop adds no points.
  double upper = 0.0;
  if (minerMode == 1 || minerMode == 4) upper = p.LC;
  else if (minerMode == 2) upper = a.maxX;
  double lastN = 1e-8;
  for (int i = 1; i <= 40; ++i) {
    const double n = std::pow(10.0, i) * 1e-8;
    if (!(n < upper)) break;
    // Nine points per decade keep the curve smooth where an axis is linear.
    for (int m = 1; m <= 9; ++m)
      if (m * n < upper) {
        out.push_back(ValueToPoint(a, m * n, s(m * n, p.k)));
        lastN = m * n;
      }
  }
  if (minerMode == 4 && a.maxX > lastN) {
    // Below the knee the modified rule goes on with the flatter slope 2k - 1.
    const double k2 = 2.0 * p.k - 1.0;
    for (int i = 0; i <= 40; ++i) {
      // The second part starts at LC, where both slopes give ELim, so they join without a step.
      // For k = 5 the slope here is 9.
      const double n = p.LC * std::pow(10.0, i);
      if (!(n < a.maxX)) break;
      for (int m = 1; m <= 9; ++m)
        if (m * n < a.maxX && m * n > lastN) out.push_back(ValueToPoint(a, m * n, s(m * n, k2)));
    }
    out.push_back(ValueToPoint(a, a.maxX, s(a.maxX, k2)));
  } else if (minerMode == 2) {
    // The elementary rule has no knee: the line ends on its own slope at the axis end.
    out.push_back(ValueToPoint(a, a.maxX, s(a.maxX, p.k)));
  } else {
    out.push_back(ValueToPoint(a, a.maxX, p.ELim));
  }
  return out;
}

std::vector<OneDimPolyline> BlockProgramPolylines(const OneDimAxes& a, int style, const OneDimCurve& c) {
  std::vector<OneDimPolyline> out;
  const std::size_t levels = std::min(c.values.size(), c.classValues.size());
  const double h = c.halfHeight;
  // The points style draws the same boxes as bars and lines do. Levels count from 0, and
  // firstPoint and lastPoint are not used.
  if (style == kStyleBars || style == kStyleLine || style == kStylePoints) {
    for (std::size_t l = 0; l < levels; ++l) {
      double v = c.values[l];
      if (a.logX && v < 1e-12) v = 1e-12;
      const double y = c.classValues[l];
      out.push_back({ValueToPoint(a, 0, y - h), ValueToPoint(a, v, y - h), ValueToPoint(a, v, y + h),
                     ValueToPoint(a, 0, y + h)});
    }
  } else if (style == kStyleEnvelope && levels > 0) {
    const double axis = a.logX ? 1e-8 : 0.0;
    OneDimPolyline line{ValueToPoint(a, axis, c.classValues[0] - h)};
    for (std::size_t l = 0; l < levels; ++l) {
      double v = c.values[l];
      if (a.logX && v < 1e-8) v = 1e-8;
      line.push_back(ValueToPoint(a, v, c.classValues[l] - h));
      line.push_back(ValueToPoint(a, v, c.classValues[l] + h));
    }
    // Unlike the envelope of a counted curve, this one closes at the last level even if that level
    // has no cycles.
    line.push_back(ValueToPoint(a, axis, c.classValues[levels - 1] + h));
    out.push_back(std::move(line));
  }
  return out;
}
