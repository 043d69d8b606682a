/*
 * Turns the results of a computation into ranges, scales and sheet points. AdoptWaterfall fills a
 * WaterfallDisplay, the key and dialog functions alter it, ComputeWaterfallScales derives the
 * scales of one drawing from it, and the mapping functions use both. The scales are a snapshot, to
 * be computed again when the display, the block count or the plot area changes.
 */
#include "core/frequency/WaterfallDisplay.h"

#include <algorithm>
#include <cmath>

#include "core/frequency/Waterfall.h"

void AdoptWaterfall(WaterfallDisplay& d, const CWaterPlot& w) {
  const unsigned lines = w.BlockSize() / 2;
  const double df = w.LineSpacing();
  if (d.autoScale || d.firstLine == 0 || d.lastLine == 0) {
    d.firstLine = 1;
    // One past the last line with data, 513 for N = 1024; ComputeWaterfallScales caps it at the
    // half block.
    d.lastLine = static_cast<int>(lines) + 1;
    d.fmin = 0.0;
    d.fmax = df * lines;
  }
  d.ampMin = w.MinAmplitude();
  d.ampMax = w.MaxAmplitude();
  d.logMin = w.LogMin();
  d.logMax = w.LogMax();
  // The pictures are scaled by the first information record.
  d.pictureMax = w.Infos().empty() ? w.MaxAmplitude() : w.Infos().front().maximum;
  // Kept scale values stay; otherwise every block widens the range (its first widening starts
  // from the empty range 0 .. 1e20, so the range is that of the blocks).
  const bool haveRange = d.xMax != 0.0 || d.xMin != 0.0;
  if (d.autoScale || !haveRange) {
    for (const WaterfallBlock& b : w.Blocks()) {
      d.xMax = std::max(d.xMax, b.x);
      d.xMin = std::min(d.xMin, b.x);
    }
  }
  d.computed = true;
}

bool AddWaterfallOrder(WaterfallDisplay& d, float order) {
  if (d.orders.size() >= kMaxWaterfallOrders) return false;
  d.orders.push_back(order);
  return true;
}

WaterfallScales ComputeWaterfallScales(const WaterfallDisplay& d, std::size_t blockCount,
                                       unsigned halfBlock, int W, int plotHeight, int H) {
  WaterfallScales s;
  s.W = W;
  s.plotHeight = plotHeight;
  s.H = H;
  const double count = static_cast<double>(std::max<std::size_t>(blockCount, 1));
  // W = 20000 with 10 blocks gives a slant of 1000 per block, so the last spectrum starts at 9000
  // and 11000 units remain for its lines.
  s.dx = std::max(0.0, std::floor(W / (2.0 * count))) + d.userShift;
  s.dy = std::max(0.0, (plotHeight - H) / count);
  const int nl = std::min(d.lastLine, static_cast<int>(halfBlock)) - d.firstLine;
  // A range of no lines or a slant wider than the plot would divide by nothing; one line per
  // unit then keeps every point finite.
  auto perUnit = [&](double width) {
    if (nl <= 0 || !(width > 0.0)) return 1.0f;
    return static_cast<float>(nl / width);
  };
  s.lambda = perUnit(W - s.dx * (count - 1.0));
  if (d.mode == 1) {
    // 600 units stay free at bottom and top. A plot height of 11200 and speeds from 1000 to 3000
    // give 5 units per speed unit, so MapCampbellPoint puts 3000 at 10600. An empty x range ends
    // in one of the two fallbacks below.
    s.cs = (plotHeight - 1200) / (d.xMax - d.xMin);
    if (!(s.cs > 0.0)) s.cs = 0.1;
    if (s.cs > 1e11) s.cs = 9.9e9;
    s.lambda = perUnit(W);
  }
  s.as = (H - 1200) / (d.ampMax - d.ampMin);
  // The negated comparison also catches NaN; H = 0 in Campbell mode gives a negative scale and
  // lands here too.
  if (!(s.as > 0.0) || !std::isfinite(s.as)) s.as = 0.1;
  s.logMax = d.logMax > 0.0 ? d.logMax : 1e-7;
  s.logMin = d.logMin > 0.0 ? d.logMin : 1e-8;
  s.al = (H - 600) / (std::log10(s.logMax) - std::log10(s.logMin));
  if (!(s.al > 0.0) || !std::isfinite(s.al)) s.al = 0.1;
  return s;
}

namespace {
int Floor(double v) {
  // Converting NaN, infinity or a value outside int's range to int is undefined, hence the 0 and
  // the clamp before the cast.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::floor(v), -2.0e9, 2.0e9));
}
}  // namespace

WaterfallPoint MapWaterfallPoint(const WaterfallScales& s, const WaterfallDisplay& d, int line,
                                 int block, double amplitude) {
  WaterfallPoint p;
  p.x = Floor((line - 1) / static_cast<double>(s.lambda) + block * s.dx);
  if (d.logarithmic) {
    // Amplitudes at or below the logarithmic minimum lie on the band's floor.
    const double a = std::max(amplitude, s.logMin);
    p.y = std::min(Floor((std::log10(a) - std::log10(s.logMin)) * s.al + 600 + block * s.dy),
                   Floor(block * s.dy + s.H - 600));
  } else {
    p.y = std::min(Floor((amplitude - d.ampMin) * s.as + 600 + block * s.dy), Floor(s.H + block * s.dy));
  }
  return p;
}

WaterfallPoint MapCampbellPoint(const WaterfallScales& s, const WaterfallDisplay& d, int line,
                                double x) {
  return {Floor((line - 1) / static_cast<double>(s.lambda)), Floor((x - d.xMin) * s.cs + 600)};
}

int CampbellClass(double amplitude, double pictureMax, int passes) {
  if (!(pictureMax > 0.0)) return 0;
  // For 200 passes and pictureMax = 10, amplitude 5 falls into pass 100; amplitude 10 would give
  // 200 and is clamped to 199, the last pass.
  const int c = Floor(amplitude * passes / pictureMax);
  return std::clamp(c, 0, passes - 1);
}

WaterfallOrderLine ComputeOrderLine(const WaterfallDisplay& d, double order, double df) {
  WaterfallOrderLine o;
  if (!(order > 0.0) || !(df > 0.0)) return o;
  // Order 2 at a top speed of 3000 per minute is 100 Hz. With df = 1, l is 102 and v is 101, so
  // the line ends just beyond the top speed at 3030 while the label sits at 3000.
  const int l = Floor((order * d.xMax / 60.0 + df) / df + 1.0);
  const int v = Floor(order * d.xMax / 60.0 / df + 1.0);
  o.fromLine = 1;
  o.fromSpeed = (d.firstLine - 1) * df * 60.0 / order;
  o.toLine = l - d.firstLine + 1;
  o.toSpeed = (l - 1) * df * 60.0 / order;
  o.labelLine = v - d.firstLine + 1;
  o.labelSpeed = (v - 1) * df * 60.0 / order;
  return o;
}

void ShiftWaterfall(WaterfallDisplay& d, int key, int W, std::size_t blockCount) {
  const double dd = W / (2.0 * static_cast<double>(std::max<std::size_t>(blockCount, 1)));
  // A step is a fifth of the automatic shift, 200 for W = 20000 and 10 blocks. Return assigns
  // instead of adding, so earlier key steps are lost.
  if (key < 0) d.userShift -= std::max(dd, 1.0) / 5.0;
  else if (key > 0) d.userShift += std::max(dd, 1.0) / 5.0;
  else d.userShift = -std::max(dd, 0.0);
}

void ApplyWaterfallScale(WaterfallDisplay& d, const WaterfallScaleInput& in, double df,
                         unsigned blockSize) {
  const unsigned lines = blockSize / 2;
  const double top = df * lines;
  auto clampTo = [&](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, top) : 0.0; };
  d.fmin = in.fmin > top ? top - df : clampTo(in.fmin);
  d.fmax = clampTo(in.fmax);
  if (df > 0.0) {
    d.firstLine = std::max(1, Floor(d.fmin / df) + 1);
    const int last = Floor(d.fmax / df);
    d.lastLine = last > static_cast<int>(lines) ? static_cast<int>(lines) : last + 1;
  }
  d.xMax = in.xMax;
  d.xMin = in.xMin;
  d.ampMax = in.ampMax;
  d.ampMin = in.ampMin;
  if (d.logarithmic) {
    if (in.ampMax > 0.0 && in.ampMax != std::floor(in.ampMax))
      d.logMax = std::pow(10.0, std::trunc(std::log10(in.ampMax) + 1.0));
    if (in.ampMin > 0.0 && in.ampMin != std::floor(in.ampMin))
      d.logMin = std::pow(10.0, std::trunc(std::log10(in.ampMin) - 1.0));
  }
  d.depth = static_cast<float>(std::pow(10.0, in.depthDb / 20.0));
  // Without keep, the next AdoptWaterfall replaces the frequency range and may widen the x range;
  // it replaces the amplitude bounds in either case.
  d.autoScale = !in.keep;
}
