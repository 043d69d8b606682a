/*
 * Turns a value range and two end points into the lines, ticks and texts of a plot axis. Both
 * layout functions first let prepare() fix the directions and add the axis and frame lines, then
 * repair the range, place ticks and labels decade by decade or step by step, and add the title
 * last. Positions are distances from the minimum's end, which point() converts to coordinates. The
 * title must follow the labels, because at a skewed angle it takes over the alignment they left in
 * finalAlign.
 */
#include "gui/framework/AxisScale.h"

#include "core/general/NumberText.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/Text.h"

namespace {

constexpr double kTiny = 0.00001;

struct Frame {
  int x1, y1;       // the axis start, the logical origin of the positions below
  int length;       // L
  double cx, cy;    // axis direction
  double ca, sa;    // outward direction of ticks and labels
  int n;            // frame distance
  int h;            // character height
};

int toInt(double v) { return static_cast<int>(v); }

Frame prepare(int x1, int y1, int x2, int y2, int n, double angle, int charHeight,
              AxisLayout& out) {
  Frame f{};
  f.x1 = x1;
  f.y1 = y1;
  f.n = n;
  f.h = charHeight;
  const double dx = x2 - x1, dy = y2 - y1;
  f.length = toInt(std::sqrt(dx * dx + dy * dy));
  if (f.length == 0) f.length = 1;
  // The direction comes out towards +x, or +y for a vertical axis, whatever the order of the ends,
  // so the minimum's end has to be the left or the lower one.
  if (y2 == y1) {
    f.cx = 1;
    f.cy = 0;
  } else if (x2 == x1) {
    f.cx = 0;
    f.cy = 1;
  } else {
    const double theta = std::atan(dy / dx);
    f.cx = std::cos(theta);
    f.cy = std::sin(theta);
  }
  const double rad = angle * M_PI / 180.0;
  f.ca = std::cos(rad);
  f.sa = std::sin(rad);
  // cos(90°) comes out near 6e-17 instead of 0; snapping such remainders gives exact factors at
  // right angles.
  if (std::fabs(f.ca) < kTiny) f.ca = 0;
  if (std::fabs(f.sa) < kTiny) f.sa = 0;

  out.lines.push_back({x1, y1, x2, y2});
  if (n > 0) {
    // The opposite edge lies against the outward direction. With angle 270 (down) and n = 1000, oy
    // is -1000, so the edge is at y1 + 1000, and the end lines run from y1 - 200 to y1 + 1200.
    const int ox = toInt(n * f.ca), oy = toInt(n * f.sa);
    out.lines.push_back({x1 - ox, y1 - oy, x2 - ox, y2 - oy});
    const int ax = toInt(200 * f.ca), ay = toInt(200 * f.sa);
    const int bx = toInt((n + 200) * f.ca), by = toInt((n + 200) * f.sa);
    out.lines.push_back({x1 + ax, y1 + ay, x1 - bx, y1 - by});
    out.lines.push_back({x2 + ax, y2 + ay, x2 - bx, y2 - by});
  }
  return f;
}

// Swaps infinities, NaN and the exact limits DBL_MIN and DBL_MAX for usable numbers. It does not
// put the two ends in order; each caller does that afterwards, before dividing by the range.
void repairRange(double& minimum, double& maximum) {
  const double smallest = DBL_MIN, largest = DBL_MAX;
  if (std::isinf(maximum)) maximum = 1000;
  if (std::isinf(minimum)) minimum = 0.001;
  if (maximum == smallest || maximum == largest) maximum = 1000;
  if (minimum == smallest || minimum == largest) minimum = 0.0001;
  if (std::isnan(minimum)) minimum = 0.0001;
  if (std::isnan(maximum)) maximum = 1000;
}

// A point at distance t along the axis plus k times the outward direction.
void point(const Frame& f, double t, double k, int& x, int& y) {
  x = f.x1 + toInt(t * f.cx) + toInt(k * f.ca);
  y = f.y1 + toInt(t * f.cy) + toInt(k * f.sa);
}

// With a frame the tick runs on past the opposite edge and so doubles as a grid line; without one
// it stops at the axis. Positions off the axis are dropped here, so callers need not clip.
void majorTick(const Frame& f, int t, AxisLayout& out) {
  if (t < 0 || t > f.length) return;
  int ax, ay, bx, by;
  point(f, t, 200, ax, ay);
  point(f, t, f.n > 0 ? -(f.n + 200) : 0, bx, by);
  out.lines.push_back({ax, ay, bx, by});
  out.majorTicks.push_back(t);
}

void minorTick(const Frame& f, int t, bool grid, AxisLayout& out) {
  if (t < 0 || t > f.length) return;
  int ax, ay, bx, by;
  point(f, t, 0, ax, ay);
  point(f, t, 100, bx, by);
  out.lines.push_back({ax, ay, bx, by});
  // With grid, one line runs from the axis to 100 beyond the opposite edge; otherwise just a stub
  // of 100 is drawn outside that edge.
  if (f.n > 0) {
    if (grid) {
      point(f, t, -(f.n + 100), bx, by);
      out.lines.push_back({ax, ay, bx, by});
    } else {
      point(f, t, -f.n, ax, ay);
      point(f, t, -(f.n + 100), bx, by);
      out.lines.push_back({ax, ay, bx, by});
    }
  }
  out.minorTicks.push_back(t);
}

void tickLabel(const Frame& f, int t, const std::string& text, AxisLayout& out) {
  AxisText label;
  if (f.ca == 1)
    label.align = kAlignLeftTop;
  else if (std::fabs(f.sa) == 1)
    label.align = kAlignCentreTop;
  else
    label.align = kAlignRightTop;
  // Moves the text half a character height along the axis to centre it on its tick. The 250
  // outwards leaves 50 clear of the major tick, which is 200 long.
  const double u = t + f.h / 2;
  label.x = f.x1 + toInt(u * f.cx + 250 * f.ca);
  label.y = f.y1 + toInt(u * f.cy + 250 * f.sa);
  label.text = ShortenExponent(text);
  out.finalAlign = label.align;
  out.texts.push_back(std::move(label));
}

void title(const Frame& f, double angle, std::string_view text, int height, double offOut,
           double offSide, AxisLayout& out) {
  AxisText t;
  t.title = true;
  t.height = height;
  t.text = std::string(text);
  const double u = toInt(f.length / 2.0 + 1);
  t.x = f.x1 + toInt(u * f.cx + offOut * f.ca);
  t.y = f.y1 + toInt(u * f.cy + offSide * f.sa);
  const int a = static_cast<int>(std::lround(angle));
  if (angle == a && (a == 90 || a == 270)) {
    t.align = out.finalAlign = kAlignCentreTop;
  } else if (angle == a && (a == 0 || a == 180)) {
    t.align = out.finalAlign = kAlignCentreTop;
    t.angle = 270;
  } else {
    t.align = out.finalAlign;
  }
  out.texts.push_back(std::move(t));
}

}  // namespace

AxisLayout LayoutAxisScale(int x1, int y1, int x2, int y2, double minimum, double maximum,
                           int frameDistance, double labelAngle, std::string_view titleText,
                           std::string_view unit, int charHeight) {
  AxisLayout out;
  const Frame f = prepare(x1, y1, x2, y2, frameDistance, labelAngle, charHeight, out);
  repairRange(minimum, maximum);
  if (!(minimum < maximum)) {
    // An empty or reversed range is opened downwards from the maximum: 50 to 50 becomes 49.5 to
    // 50. For a maximum of 0 the hundredth is 0 too, so the maximum is raised to 0.01 instead.
    minimum = maximum - std::fabs(maximum / 100);
    if (!(minimum < maximum)) maximum = minimum + 0.01;
  }
  const double range = maximum - minimum;
  // Aims at about four steps, rounded to 1, 2 or 5 times a power of ten. For 0 to 100, q = 25, p =
  // 10 and m = 2.5, giving a step of 20.
  const double q = range / 4;
  const double lg = std::log10(std::fabs(q));
  int k = static_cast<int>(lg);
  // The cast truncates towards zero, so negative logarithms need one less: q = 0.03 has lg = -1.52
  // and needs k = -2.
  if (lg < 0) k -= 1;
  const double p = std::pow(10.0, k);
  const double m = std::fabs(q) / p;
  double step = m < 2.1 ? p : (m < 5.1 ? 2 * p : 5 * p);
  while (static_cast<long long>(range / step) > 7) step *= 2;
  // Starts on a multiple of the step at or below the minimum, -40 for a minimum of -30 and a step
  // of 20; ticks ahead of the axis are skipped in the loop.
  double first = (std::trunc(minimum / step) - 1) * step;
  // A full circle gets 45-degree steps; the general rule would give 50.
  if (minimum == -180 && maximum == 180) {
    step = 45;
    first = -180;
  }
  out.step = step;
  const float s = static_cast<float>(f.length * step / (5 * range));
  std::string fmt = "%.3g";
  if (step >= 0.00001 && step <= 10000) fmt = kv::format("%%.%df", GetDecimalPlaces(step));

  // The loop ends after the first tick beyond the axis; the bound guards against a range so
  // narrow that the step does not move the value.
  for (int i = 0; i < 10000; ++i) {
    const double v = first + i * step;
    const int t = toInt((v - minimum) * f.length / range + 0.5);
    if (t >= 0 && t <= f.length) {
      majorTick(f, t, out);
      std::string label = kv::format(fmt.c_str(), v);
      // Holds for each label less than a full step, or exactly one, from the maximum: for 0 to 100
      // in steps of 20, both 80 and 100 carry the unit.
      if (!unit.empty() && v + step >= maximum) label += unit;
      tickLabel(f, t, label, out);
      for (int j = 1; j <= 4; ++j) minorTick(f, t + toInt(j * s), false, out);
    }
    if (t > f.length) break;
  }
  title(f, labelAngle, titleText, std::min(toInt(0.7 * f.h), 650), 1850, f.h + 200, out);
  return out;
}

AxisLayout LayoutAxisScaleDb(int x1, int y1, int x2, int y2, double minimum, double maximum,
                             int frameDistance, double labelAngle, std::string_view titleText,
                             int decibelLabels, int valueType, int labelEveryTick,
                             int charHeight) {
  AxisLayout out;
  const Frame f = prepare(x1, y1, x2, y2, frameDistance, labelAngle, charHeight, out);
  repairRange(minimum, maximum);
  // The logarithm needs positive ends, and the maximum must lie above the minimum or sigma would
  // divide by zero.
  if (minimum <= 0) minimum = 0.00000001;
  if (maximum <= 0) maximum = 10;
  if (!(maximum > minimum)) minimum = maximum / 10;
  const double lmin = std::log10(minimum);
  // Logical units per decade: for 1 to 100 on a length of 10000 it is 5000, so the value 10 sits
  // at 5000.
  const double sigma = f.length / (std::log10(maximum) - lmin);
  auto pos = [&](double v) { return toInt((std::log10(v) - lmin) * sigma + 0.5); };
  const bool fewDecades = maximum / minimum <= 100;
  const bool gridInner = f.n > 0 && (fewDecades || labelEveryTick);
  const bool labelInner = (fewDecades || labelEveryTick) && (decibelLabels || f.n > 0);
  auto valueLabel = [](double v) {
    const int places = GetDecimalPlaces(v);
    if (places > 3 || v > 1000) return kv::format("%.0e", v);
    return kv::format(kv::format("%%.%df", places).c_str(), v);
  };

  // Decades are counted from the minimum, not from powers of ten: 20 to 2000 has major ticks at
  // 20, 200 and 2000. The first pass, at 2, falls off the axis.
  double d = minimum / 10;
  for (int decade = 0; decade < 400; ++decade, d *= 10) {
    const int t = pos(d);
    majorTick(f, t, out);
    if (t >= 0 && t <= f.length)
      tickLabel(f, t,
                decibelLabels ? kv::format("%.1f", ToDecibel(d, valueType)) : valueLabel(d),
                out);
    int last = t;
    const double db0 = ToDecibel(d, valueType), db1 = ToDecibel(10 * d, valueType);
    for (int i = 1; i <= 9; ++i) {
      double v, db = 0;
      if (decibelLabels) {
        // Splits the decade into ten equal decibel steps, so if it spans 20 dB the ticks are 2 dB
        // apart; FromDecibel turns each back into a value for pos().
        db = db0 + (db1 - db0) * i / 10.0;
        v = FromDecibel(db, valueType);
      } else {
        v = (i + 1) * d;
        if (i == 9) break;  // 2d .. 9d
      }
      last = pos(v);
      minorTick(f, last, gridInner, out);
      if (labelInner && last >= 0 && last <= f.length)
        tickLabel(f, last, decibelLabels ? kv::format("%.1f", db) : valueLabel(v), out);
    }
    if (last > f.length) break;
  }
  title(f, labelAngle, titleText, 450, 1650, 850, out);
  return out;
}
