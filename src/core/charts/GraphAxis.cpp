// The axes of the 2-D and 3-D charts: axis lines, ticks, value and category labels, grid lines
// and the two axis titles.
#include <algorithm>

#include "core/charts/Graph.h"

using namespace kvchart;

namespace {

// `escapement` is in tenths of a degree, as in the callers' 10 * m_xTickAngle and the 900 of the
// turned title.
ChartFont AxisFont(int height, int escapement = 0, bool fixedPitch = false) {
  ChartFont f;
  f.face = "Arial";
  f.height = height;
  f.weight = 700;
  f.escapement = escapement;
  f.fixedPitch = fixedPitch;
  return f;
}

// The box of the 3-D charts in the current pen: back walls d to the right and d up, the front
// axes reaching `ext` beyond the origin. `up` is -1 on the screen, +1 on paper.
void DepthBox(ChartCanvas& dc, int xA, int yA, int W, int H, int d, int ext, int up) {
  // On the screen with the origin at (100,400), W = 300, H = 200 and d = 40, the upper right
  // corner of the back wall comes out at (440,160).
  dc.line(xA + d, yA + up * d, xA + d, yA + up * (d + H));
  dc.line(xA + d, yA + up * d, xA + d + W, yA + up * d);
  dc.line(xA, yA - up * ext, xA, yA + up * H);
  dc.line(xA - ext, yA, xA + W, yA);
  dc.line(xA, yA, xA + d, yA + up * d);
  dc.line(xA, yA + up * H, xA + d, yA + up * (H + d));
  dc.line(xA + W, yA, xA + W + d, yA + up * d);
  // The lineTo below goes on from the end of this line to close the right edge of the back wall,
  // so the two calls must stay together.
  dc.line(xA + d, yA + up * (d + H), xA + d + W, yA + up * (d + H));
  dc.lineTo(xA + d + W, yA + up * d);
}

constexpr Colour kGrid = Rgb(128, 128, 128);
constexpr Colour kMinorGrid = Rgb(225, 225, 225);

}  // namespace

// Besides drawing, this sets layout that others read: the last tick positions and, for the 3-D
// types, the depth and the shortened axis lengths.
void CGraph::DrawAxis(ChartCanvas& dc) {
  dc.setTextColour(0);
  const int xA = m_xApexPoint, yA = m_yApexPoint;
  const int n = m_numTicks, N = SeriesCount();
  const int fy = m_yTickFontSize, fx = m_xTickFontSize;
  const int titleHeight = AxisTitleHeight();
  const ChartFont titleFont = AxisFont(titleHeight);
  const ChartFont turnedTitle = AxisFont(titleHeight, 900);
  const ChartFont yLabelFont = AxisFont(fy);
  // The angle member is in whole degrees and the font wants tenths, so 45 becomes 450.
  const ChartFont xLabelFont = AxisFont(fx, m_xTickAngle ? 10 * m_xTickAngle : 0);
  const ChartPen gridPen{kGrid, m_lineWidth};

  // The font is selected for this one piece of text only, so labels of different fonts can follow
  // each other in any order.
  auto label = [&](const ChartFont& f, int x, int y, const std::string& text) {
    FontScope scope(dc, f);
    dc.textOut(x, y, text);
  };
  // Flat text is centred by moving it left 4 pixels per character, 24 for six characters. Angles
  // above 179 start right beside the tick. The other angles start lower by m_xAxisLabelLength
  // characters, which leaves the turned text room to rise towards the axis.
  auto categoryLabel = [&](int x, int yB, const std::string& text) {
    if (m_xTickAngle == 0)
      label(xLabelFont, x - 4 * TextLength(text), yB + 8, text);
    else if (m_xTickAngle > 179)
      label(xLabelFont, x + 2, yB + 8, text);
    else
      label(xLabelFont, x - 8, yB + 8 + m_xAxisLabelLength * dc.metrics().aveCharWidth(xLabelFont),
            text);
  };

  if (m_graphType == 30 || m_graphType == 31 || m_graphType == 320) {
    int W = m_xAxisWidth, H = m_yAxisHeight;
    // With H = 400 and a ratio of 0.1 the depth is 40, leaving a front wall 360 high; the width
    // loses the same 40.
    const int d = Trunc(H * m_depthRatio);
    m_depth = d;
    W -= d;
    H -= d;
    // The shortened lengths go back into the members, so the series drawn afterwards use the front
    // wall. A second call without setting the lengths anew would take the depth off again.
    m_xAxisWidth = W;
    m_yAxisHeight = H;
    const int d5 = Trunc(0.2 * d);
    if (m_graphAlignment) {
      DepthBox(dc, xA, yA, W, H, d, d5, -1);

      const int tw = dc.metrics().aveCharWidth(turnedTitle);
      // The title runs upwards from its starting point, so it starts half its length below the
      // middle of the axis: 10 characters of width 6 begin 30 pixels lower.
      label(turnedTitle, 10, yA - H / 2 + TextLength(m_yAxisLabel) * tw / 2, m_yAxisLabel);
      label(titleFont, xA + W / 2 - (TextLength(m_xAxisLabel) / 2) * dc.metrics().aveCharWidth(titleFont),
            m_maxHeight - 11, m_xAxisLabel);

      if (n > 0) {
        // The step stays fractional and only each position is cut, so the error does not add up: H
        // = 100 with 8 ticks gives 12, 25, 37 and so on to 100.
        const double s = static_cast<double>(H) / n;
        for (int i = 1; i <= n; ++i) {
          const int y = yA - Trunc(i * s);
          dc.line(xA - d5, y, xA, y);
          {
            PenScope pen(dc, gridPen);
            // The line into the depth is drawn with or without grid lines; the lineTo below only
            // carries it on across the back wall from the point reached here.
            dc.line(xA, y, xA + d, y - d);
            if (m_gridLines) dc.lineTo(xA + d + W, y - d);
          }
          // Counting starts at 1, so the minimum itself gets no label: with a minimum of 10 and a
          // step of 5 the first one reads 15.
          const std::string text = ValueLabel(m_tickSpace * i + m_minTick);
          // Right alignment is estimated at half the font height per character: at height 12,
          // "150" starts 18 + 10 = 28 pixels left of the axis.
          label(yLabelFont, xA - TextLength(text) * (fy / 2) - 10, y - 6, text);
          m_lastYTickPos = y;
          // The sum of two cut halves gives the middle of the step: for i = 2 and s = 25 it is 25
          // + 12 = 37, between the ticks at 25 and 50.
          const int yh = yA - Trunc(i * s / 2) - Trunc((i - 1) * s / 2);
          dc.line(xA - d5, yh, xA, yh);
          // This pen lasts to the end of the loop body, so the next main tick is drawn with the
          // caller's pen again.
          PenScope pen(dc, ChartPen{kMinorGrid, m_lineWidth});
          dc.line(xA, yh, xA + d, yh - d);
          if (m_gridLines) dc.lineTo(xA + d + W, yh - d);
        }
      }
      if (N > 0) {
        // With W = 310 and 4 categories the slot is 77 and the last boundary lies at 308; the
        // remainder stays empty on the right.
        const int slot = W / N;
        for (int j = 1; j <= N; ++j) {
          // The tick marks the right edge of the slot, while the label goes to its middle half a
          // slot back.
          const int x = xA + slot * j;
          dc.line(x, yA + d5, x, yA);
          dc.lineTo(x + d, yA - d);
          const int xc = x - slot / 2;
          categoryLabel(xc, yA, m_graphSeries[j - 1]->m_seriesLabel);
          m_lastXTickPos = xc;
        }
      }
    } else {
      // Categories up the front vertical axis, values along the front horizontal one.
      DepthBox(dc, xA, yA, W, H, d, d5, -1);
      const int tw = dc.metrics().aveCharWidth(titleFont);
      if (N > 0) {
        const int slot = H / N;
        for (int j = 1; j <= N; ++j) {
          const int y = yA - slot * j;
          dc.line(xA - d5, y, xA, y);
          dc.lineTo(xA + d, y - d);
          // The fixed-pitch font gives the category labels equal character widths, which suits the
          // one common starting x below.
          FontScope f(dc, AxisFont(fy, 0, true));
          dc.textOut(xA - m_xAxisLabelLength * tw - 5, y - dc.metrics().textHeight(titleFont) / 2,
                     m_graphSeries[j - 1]->m_seriesLabel);
          m_lastYTickPos = y;
        }
      }
      if (n > 0) {
        // HorizontalBars3D takes the same 10 pixels off its scale; the two must change together.
        const double s = (W - 10.0) / n;
        for (int i = 1; i <= n; ++i) {
          const int x = xA + Trunc(i * s);
          // Ends on the axis at (x, yA), where the lineTo in the grid pen takes over; a line drawn
          // in between would shift the start of the grid line.
          dc.line(x, yA + d5, x, yA);
          {
            PenScope pen(dc, gridPen);
            dc.lineTo(x + d, yA - d);
            if (m_gridLines) dc.lineTo(x + d, yA - d - H);
          }
          const std::string text = ValueLabel(m_tickSpace * i + m_minTick);
          label(xLabelFont, x - TextLength(text) * dc.metrics().aveCharWidth(xLabelFont) / 2, yA + 8, text);
          m_lastXTickPos = x;
          // The minor tick at the half step, as on the vertical value axis.
          const int xh = xA + Trunc(i * s / 2) + Trunc((i - 1) * s / 2);
          // Must end at yA like the main tick, because the minor line into the depth starts from
          // there.
          dc.line(xh, yA + d5, xh, yA);
          PenScope pen(dc, ChartPen{kMinorGrid, m_lineWidth});
          dc.lineTo(xh + d, yA - d);
          if (m_gridLines) dc.lineTo(xh + d, yA - d - H);
        }
      }
    }
    return;
  }

  const int W = m_xAxisWidth, H = m_yAxisHeight;
  const int q = m_graphQuadType;
  // In quadrants 2 and 4 the origin sits in the middle of the horizontal axis, in 3 and 4 in the
  // middle of the vertical one; in quadrant 1 it is the lower left corner.
  const bool halfX = q == 2 || q == 4, halfY = q == 3 || q == 4;
  {
    // The heavy pen is confined to the two axis lines; the ticks after this block are drawn in the
    // caller's pen.
    PenScope axisPen(dc, ChartPen{0, 2});
    if (halfY)
      dc.line(xA, yA + H / 2, xA, yA - H / 2);
    else
      dc.line(xA, yA, xA, yA - H);
    if (halfX)
      dc.line(xA - W / 2, yA, xA + W / 2, yA);
    else
      dc.line(xA, yA, xA + W, yA);
  }

  if (!m_graphAlignment) {
    // Values along the horizontal axis, categories up the vertical one; each title centred on
    // its axis as the quadrant lays it.
    const int tw = dc.metrics().aveCharWidth(turnedTitle);
    label(turnedTitle, 10, (halfY ? yA : yA - H / 2) + TextLength(m_xAxisLabel) * tw / 2, m_xAxisLabel);
    // The titles change places with the values: m_yAxisLabel stands under the horizontal axis
    // here.
    label(titleFont,
          (halfX ? xA : xA + W / 2) - (TextLength(m_yAxisLabel) / 2) * dc.metrics().aveCharWidth(titleFont),
          m_maxHeight - 11, m_yAxisLabel);
    HorizontalTicks(dc, false, W, H);
    return;
  }

  // Titles.
  {
    const int tw = dc.metrics().aveCharWidth(turnedTitle);
    const int len = TextLength(m_yAxisLabel);
    label(turnedTitle, 10, halfY ? yA + len * tw / 2 : yA - H / 2 + len * tw / 2, m_yAxisLabel);
    const int uw = dc.metrics().aveCharWidth(titleFont);
    const int xlen = TextLength(m_xAxisLabel);
    label(titleFont, halfX ? xA - (xlen / 2) * uw : xA + W / 2 - (xlen / 2) * uw, m_maxHeight - 11,
          m_xAxisLabel);
  }

  // Value ticks.
  if (n > 0) {
    // The 10 pixels held back match the scale of the vertical bars in DrawBarSeries, so that bar
    // tops and ticks agree.
    const double s = (H - 10.0) / n;
    const int gridLeft = halfX ? xA - W / 2 : xA, gridRight = halfX ? xA + W / 2 : xA + W;
    // When the origin is in the middle, the value labels move out to the left end of the axis,
    // clear of the bars left of the centre.
    const int columnShift = halfX ? W / 2 : 0;
    // Each call overwrites m_lastYTickPos, so the member ends up at the tick drawn last, which in
    // quadrant 3 is the lowest.
    auto tick = [&](int y, double value) {
      dc.line(xA - 3, y, xA + 3, y);
      if (m_gridLines) {
        PenScope pen(dc, gridPen);
        dc.line(gridLeft, y, gridRight, y);
      }
      const std::string text = ValueLabel(value);
      label(yLabelFont, xA - columnShift - TextLength(text) * (fy / 2) - 10, y - 6, text);
      m_lastYTickPos = y;
    };
    auto zero = [&] { label(yLabelFont, xA - columnShift - fy / 2 - 10, yA - 6, "0"); };
    // Quadrant 3 is walked from the top down. With a range of -50 to 50, a step of 10, n = 10 and
    // H = 210, i = 0 puts 50 at yA - 100, i = 5 puts 0 on the axis and i = 10 puts -50 at yA +
    // 100.
    if (q == 3) {
      for (int i = 0; i <= n; ++i) {
        const int y = Trunc(yA - H / 2 + 5 + s * i);
        tick(y, i <= n / 2 ? m_maxTick - m_tickSpace * i : (n - i) * m_tickSpace + m_minTick);
        if (i == n / 2) zero();
      }
    } else if (q == 4) {
      for (int i = 1; i <= n / 2; ++i) tick(Trunc(yA - s * i), m_tickSpace * i + m_minTick);
      zero();
      for (int i = n / 2 + 1; i <= n; ++i)
        tick(Trunc(yA - H / 2 + s * i), (n - i) * m_tickSpace + m_minTick);
    } else {
      for (int i = 1; i <= n; ++i) tick(Trunc(yA - s * i), m_tickSpace * i + m_minTick);
      if (q == 2) zero();
    }
  }

  // The scatter chart has values on both axes, so it leaves before the category labels.
  if (m_graphType == 3) {
    ScatterXTicks(dc, false, W, xLabelFont);
    return;
  }

  if (N > 0) {
    const int slot = W / N;
    // The ticks stay on the axis line, but the labels go below the lower end of a halved vertical
    // axis, clear of the bars hanging down.
    const int yB = halfY ? yA + H / 2 : yA;
    for (int j = 1; j <= N; ++j) {
      int x = xA + slot * j - slot / 2;
      // An odd count has its middle category put exactly on the axis, since rounding could miss
      // it: with W = 320 and 3 categories the slot is 106 and the formula alone gives xA - 1.
      if (halfX) x = (N % 2 == 1 && j == N / 2 + 1) ? xA : xA - W / 2 + slot * j - slot / 2;
      dc.line(x, yA - 3, x, yA + 3);
      categoryLabel(x, yB, m_graphSeries[j - 1]->m_seriesLabel);
      m_lastXTickPos = x;
    }
  }
}

void CGraph::PrintAxis(ChartCanvas& dc) {
  // These two types leave before anything is drawn or any layout member is changed.
  if (m_graphType == 2 || m_graphType == 32) return;
  dc.setTextColour(0);
  const int xA = m_xApexPoint, yA = m_yApexPoint;
  const int n = m_numTicks, N = SeriesCount();
  const int fy = m_yTickFontSize, fx = m_xTickFontSize;
  const int h = AxisTitleHeight();
  // Font heights on paper are twenty times the screen's.
  const ChartFont titleFont = AxisFont(20 * h);
  const ChartFont turnedTitle = AxisFont(20 * h, 2700);
  const ChartFont yLabelFont = AxisFont(20 * fy);
  // With y growing upwards the turn is counted the other way round: 45 degrees become 3150 instead
  // of 450.
  const ChartFont xLabelFont = AxisFont(20 * fx, m_xTickAngle ? 3600 - 10 * m_xTickAngle : 0);
  const ChartPen gridPen{kGrid, m_lineWidth};

  auto label = [&](const ChartFont& f, int x, int y, const std::string& text) {
    FontScope scope(dc, f);
    dc.textOut(x, y, text);
  };
  // The same three cases as on the screen, but here subtracting from yA moves a label below the
  // axis.
  auto categoryLabel = [&](int x, const std::string& text) {
    if (m_xTickAngle == 0)
      label(xLabelFont, x - (TextLength(text) / 2) * fx * 10, yA - 160, text);
    else if (m_xTickAngle > 179)
      label(xLabelFont, x + 10 * fx, yA - 160, text);
    else
      label(xLabelFont, x - 10 * fx,
            yA - 10 * fx - m_xAxisLabelLength * dc.metrics().aveCharWidth(xLabelFont), text);
  };
  // For a font size of 8, "150" starts (3 * 4 * 5 + 50) * 4 = 440 units left of the axis. The 120
  // added to y raises the text, as y grows upwards.
  auto valueLabel = [&](int y, double value) {
    const std::string text = ValueLabel(value);
    label(yLabelFont, xA - (TextLength(text) * (fy / 2) * 5 + 50) * 4, y + 120, text);
  };
  // Takes the width as a parameter because the 3-D branch must centre the title on the shortened
  // axis.
  auto titles = [&](int W) {
    const int len = TextLength(m_yAxisLabel);
    label(turnedTitle, m_printLeft + 10,
          m_printTop - dc.metrics().textHeight(turnedTitle) * (len / 2) - m_maxHeight / 2,
          m_yAxisLabel);
    label(titleFont,
          xA + W / 2 - (TextLength(m_xAxisLabel) / 2) * dc.metrics().aveCharWidth(titleFont),
          m_printBottom + dc.metrics().textHeight(turnedTitle) + 50, m_xAxisLabel);
  };

  if (m_graphType == 30 || m_graphType == 31 || m_graphType == 320) {
    int W = m_xAxisWidth, H = m_yAxisHeight;
    // The depth is a twentieth of the value axis, whichever way that runs: 200 for a length of
    // 4000. m_depthRatio plays no part on paper.
    const int d = Trunc(0.05 * (m_graphAlignment ? H : W));
    // The screen and the printer share this member, so it holds the depth of the device whose axes
    // were laid out last.
    m_depth = d;
    W -= d;
    H -= d;
    // As in DrawAxis the members keep the shortened lengths, so they must be set anew before the
    // axes are laid out again.
    m_xAxisWidth = W;
    m_yAxisHeight = H;
    const int e = Trunc(0.5 * d);
    DepthBox(dc, xA, yA, W, H, d, e, 1);
    titles(W);
    if (m_graphAlignment) {
      if (n > 0) {
        const double s = static_cast<double>(H) / n;
        for (int i = 1; i <= n; ++i) {
          const int y = yA + Trunc(i * s);
          dc.line(xA - e, y, xA, y);
          // Unlike on the screen, the line into the depth is left out together with the grid line.
          if (m_gridLines) {
            PenScope pen(dc, gridPen);
            dc.line(xA, y, xA + d, y + d);
            dc.lineTo(xA + d + W, y + d);
          }
          valueLabel(y, m_tickSpace * i + m_minTick);
          m_printLastYTickPos = y;
          // Again the sum of two cut halves, here added because paper counts upwards.
          const int yh = yA + Trunc(i * s / 2) + Trunc((i - 1) * s / 2);
          dc.line(xA - e, yh, xA, yh);
          if (m_gridLines) {
            PenScope pen(dc, ChartPen{kMinorGrid, m_lineWidth});
            dc.line(xA, yh, xA + d, yh + d);
            dc.lineTo(xA + d + W, yh + d);
          }
        }
      }
      if (N > 0) {
        const int slot = W / N;
        for (int j = 1; j <= N; ++j) {
          const int x = xA + slot * j;
          dc.line(x, yA - e, x, yA);
          // Goes on from the axis end of the tick just drawn, as do the other lineTo calls after a
          // tick.
          dc.lineTo(x + d, yA + d);
          const int xc = x - slot / 2;
          categoryLabel(xc, m_graphSeries[j - 1]->m_seriesLabel);
          m_printLastXTickPos = xc;
        }
      }
    } else {
      if (N > 0) {
        const int slot = (H - 50) / N;
        for (int j = 1; j <= N; ++j) {
          const int y = yA + slot * j;
          dc.line(xA - e, y, xA, y);
          dc.lineTo(xA + d, y + d);
          label(AxisFont(20 * fy, 0, true), xA - m_xAxisLabelLength * dc.metrics().aveCharWidth(titleFont) - 50,
                y + dc.metrics().textHeight(titleFont) / 2, m_graphSeries[j - 1]->m_seriesLabel);
          m_printLastYTickPos = y;
        }
      }
      if (n > 0) {
        // HorizontalBars3D holds back the same 200 units on paper, which keeps bar ends and ticks
        // on one scale.
        const double s = (W - 200.0) / n;
        for (int i = 1; i <= n; ++i) {
          const int x = xA + Trunc(i * s);
          dc.line(x, yA - e, x, yA);
          if (m_gridLines) {
            PenScope pen(dc, gridPen);
            dc.lineTo(x + d, yA + d);
            dc.lineTo(x + d, yA + d + H);
          }
          const std::string text = ValueLabel(m_tickSpace * i + m_minTick);
          label(xLabelFont, x - TextLength(text) * dc.metrics().aveCharWidth(xLabelFont) / 2, yA - 160, text);
          m_printLastXTickPos = x;
          const int xh = xA + Trunc(i * s / 2) + Trunc((i - 1) * s / 2);
          dc.line(xh, yA - e, xh, yA);
          if (m_gridLines) {
            PenScope pen(dc, ChartPen{kMinorGrid, m_lineWidth});
            dc.lineTo(xh + d, yA + d);
            dc.lineTo(xh + d, yA + d + H);
          }
        }
      }
    }
    return;
  }

  // Paper always has the origin at the lower left; the quadrant type is not consulted.
  const int W = m_xAxisWidth, H = m_yAxisHeight;
  dc.line(xA, yA, xA, yA + H);
  dc.line(xA, yA, xA + W, yA);
  titles(W);

  if (!m_graphAlignment) {
    HorizontalTicks(dc, true, W, H);
    return;
  }

  if (n > 0) {
    // PrintBarSeries holds back the same 100 units for its vertical bars.
    const double s = (H - 100.0) / n;
    for (int i = 1; i <= n; ++i) {
      const int y = yA + Trunc(s * i);
      // The tick reaches 60 units to each side, twenty times the 3 pixels of the screen.
      dc.line(xA - 60, y, xA + 60, y);
      if (m_gridLines) {
        PenScope pen(dc, gridPen);
        dc.line(xA, y, xA + W, y);
      }
      valueLabel(y, m_tickSpace * i + m_minTick);
      m_printLastYTickPos = y;
    }
  }

  if (m_graphType == 3) {
    ScatterXTicks(dc, true, W, xLabelFont);
    return;
  }

  if (N > 0) {
    const int slot = W / N;
    for (int j = 1; j <= N; ++j) {
      const int x = xA + slot * j - slot / 2;
      dc.line(x, yA - 60, x, yA + 60);
      categoryLabel(x, m_graphSeries[j - 1]->m_seriesLabel);
      m_printLastXTickPos = x;
    }
  }
}

// Values along the horizontal axis and categories up the vertical one (the scatter chart: values
// up the vertical one too). On paper y grows upwards and the measures are the printer's.
void CGraph::HorizontalTicks(ChartCanvas& dc, bool printer, int W, int H) {
  const int xA = m_xApexPoint, yA = m_yApexPoint;
  const int n = m_numTicks, N = SeriesCount();
  // Vertical steps are multiplied by this sign, so one formula climbs the axis on both devices.
  const int up = printer ? 1 : -1;
  const int scale = printer ? 20 : 1;
  const int tick = printer ? 60 : 3;
  const int fy = m_yTickFontSize;
  const ChartFont titleFont = AxisFont(scale * AxisTitleHeight());
  const ChartFont yLabelFont = AxisFont(scale * fy);
  const ChartFont xLabelFont =
      AxisFont(scale * m_xTickFontSize,
               m_xTickAngle ? (printer ? 3600 - 10 * m_xTickAngle : 10 * m_xTickAngle) : 0);
  // The references pick the device's own pair of members once, so the loops below can store
  // positions without asking again.
  int& lastY = printer ? m_printLastYTickPos : m_lastYTickPos;
  int& lastX = printer ? m_printLastXTickPos : m_lastXTickPos;
  // The printer draws every chart as quadrant 1.
  const int q = printer ? 1 : m_graphQuadType;
  // Since q is 1 for the printer, both flags are false on paper, and the branches they select need
  // only screen measures.
  const bool halfX = q == 2 || q == 4, halfY = q == 3 || q == 4;
  auto label = [&](const ChartFont& f, int x, int y, const std::string& text) {
    FontScope scope(dc, f);
    dc.textOut(x, y, text);
  };

  if (m_graphType == 3) {
    if (n > 0)
      for (int i = 1; i <= n; ++i) {
        // The fractional step is multiplied before cutting, so the last tick lies H - 10 from the
        // origin on the screen and H - 100 on paper.
        const int y = yA + up * Trunc((H - (printer ? 100.0 : 10.0)) / n * i);
        dc.line(xA - tick, y, xA + tick, y);
        const std::string text = ValueLabel(m_tickSpace * i);
        if (printer)
          label(yLabelFont, xA - (TextLength(text) * (fy / 2) * 5 + 50) * 4, y + 120, text);
        else
          label(yLabelFont, xA - TextLength(text) * (fy / 2) - 10, y - 6, text);
        lastY = y;
      }
  } else if (N > 0) {
    const int slot = (printer ? H - 50 : H) / N;
    // With H = 200 and 3 categories the slot is 66. On a halved axis the first category lies at yA
    // + 67, and the middle one is set to yA where the formula would give yA + 1.
    for (int j = 1; j <= N; ++j) {
      // A vertical axis halved by the quadrant holds the categories from its bottom end, the
      // middle one of an odd count on the horizontal axis.
      const int y = !halfY                           ? yA + up * (slot * j - slot / 2)
                    : (N % 2 == 1 && j == N / 2 + 1) ? yA
                                                     : yA + H / 2 - slot * j + slot / 2;
      dc.line(xA - tick, y, xA + tick, y);
      // The sign moves the label up the page by half a text height on either device, which centres
      // it on its tick.
      label(AxisFont(scale * fy, 0, true),
            xA - m_xAxisLabelLength * dc.metrics().aveCharWidth(titleFont) - (printer ? 50 : 5),
            y + up * dc.metrics().textHeight(titleFont) / 2, m_graphSeries[j - 1]->m_seriesLabel);
      lastY = y;
    }
  }
  if (n > 0 && halfX) {
    // A horizontal axis halved by the quadrant carries the whole scale from its left end, the
    // minimum there, with "0" written under the middle.
    const double step = (W - 10.0) / n;
    // Starts at 0 because the minimum has a place of its own here. With W = 310 and n = 10 the
    // step is 30, so the ticks run from xA - 150 through xA at i = 5 to xA + 150.
    for (int i = 0; i <= n; ++i) {
      const int x = Trunc(xA - W / 2 + 5 + step * i);
      dc.line(x, yA - tick, x, yA + tick);
      if (m_gridLines) {
        PenScope pen(dc, ChartPen{kGrid, m_lineWidth});
        // The grid line covers the whole height of the chart, on both sides of the axis if the
        // vertical one is halved.
        dc.line(x, halfY ? yA + H / 2 : yA, x, halfY ? yA - H / 2 : yA - H);
      }
      const std::string text = ValueLabel(m_tickSpace * i + m_minTick);
      label(xLabelFont, x - TextLength(text) * dc.metrics().aveCharWidth(xLabelFont) / 2,
            (halfY ? yA + H / 2 : yA) + 8, text);
      lastX = x;
    }
    label(xLabelFont, xA - dc.metrics().aveCharWidth(xLabelFont) / 2, (halfY ? yA + H / 2 : yA) + 8, "0");
  } else if (n > 0) {
    // The first tick lies one step from the origin, which itself carries no label.
    const double step = (W - (printer ? 200.0 : 10.0)) / n;
    for (int i = 1; i <= n; ++i) {
      const int x = xA + Trunc(i * step);
      dc.line(x, yA - tick, x, yA + tick);
      if (m_gridLines) {
        PenScope pen(dc, ChartPen{kGrid, m_lineWidth});
        dc.line(x, halfY ? yA + H / 2 : yA, x, halfY ? yA - H / 2 : yA + up * H);
      }
      const std::string text = ValueLabel(m_tickSpace * i + m_minTick);
      label(xLabelFont, x - TextLength(text) * dc.metrics().aveCharWidth(xLabelFont) / 2,
            printer ? yA - 160 : yA + 8, text);
      lastX = x;
    }
  }
}

// The scatter chart's x axis carries values: multiples of the tick step, without the minimum.
void CGraph::ScatterXTicks(ChartCanvas& dc, bool printer, int W, const ChartFont& labelFont) {
  const int n = m_numTicks;
  // Must come before the step is computed, which divides by n.
  if (n <= 0) return;
  const int xA = m_xApexPoint, yA = m_yApexPoint;
  const int tick = printer ? 60 : 3;
  // The step is a whole number here: W = 400 on the screen with 6 ticks gives 63, so the last tick
  // lies at 378.
  const int k = (W - (printer ? 200 : 20)) / n;
  const int w = dc.metrics().aveCharWidth(labelFont);
  // All labels share one font, so it is selected once for the whole loop.
  FontScope font(dc, labelFont);
  for (int i = 1; i <= n; ++i) {
    const int x = xA + k * i;
    dc.line(x, yA - tick, x, yA + tick);
    const std::string text = ValueLabel(m_tickSpace * i);
    dc.textOut(x - TextLength(text) * w / 2, printer ? yA - 160 : yA + 8, text);
    (printer ? m_printLastXTickPos : m_lastXTickPos) = x;
  }
}
