/*
 * Turns the values of a plot's curves into lines on the sheet. The curve routines save the
 * painter, clip it to a panel, store the scales in the curves' CPlotInformation records, let the
 * document's ValueToPoint turn values into sheet units and SheetToDevice turn those into device
 * points, and restore the painter. Time and envelope curves use the points stored in the document,
 * with time curves falling back to the file's samples, while the XY kinds read samples from the
 * files in blocks. The scales left in the records are shared state: DrawMarks depends on those of
 * curve 0.
 */
#include "gui/timeplot/TPlotCurves.h"

#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/dataio/Inputfile.h"
#include "gui/framework/Painter.h"
#include "gui/framework/PlotPainting.h"

namespace kvgui {

namespace {

constexpr std::uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// Throws for an index without a record, so that a curve routine stops before it touches the
// painter or any scale.
CPlotInformation& Record(CTPlotDoc& doc, int i) {
  if (i < 0 || i >= static_cast<int>(doc.m_plotInfos.size()) || !doc.m_plotInfos[i])
    throw std::invalid_argument("curve without a range record");
  return *doc.m_plotInfos[i];
}

QPen SheetPen(const CBlattInfo& sheet, std::uint32_t colour, int width) {
  QPen pen(Painter::colour(colour));
  // XScale() is sheet units per device unit: a width of 15 at a scale of 10 gives a pen of 1.5.
  // Width 0 is Qt's cosmetic pen, one pixel at every scale.
  pen.setWidthF(width > 0 ? width / sheet.XScale() : 0);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Clips to the curve panel: the strip rectangle under the panel's top origin.
void ClipToPanel(QPainter& q, CTPlotDoc& doc, int panel) {
  const StripRect r = doc.GetStripRect();
  const SheetPoint o = doc.GetStripOrigin(panel, 0);
  const QPointF a = SheetToDevice(doc.m_sheet, o, r.left, r.top);
  const QPointF b = SheetToDevice(doc.m_sheet, o, r.right, r.bottom);
  q.setClipRect(QRectF(a, b).normalized(), Qt::IntersectClip);
}

// The painter of markers under a strip origin.
Painter MarkerPainter(QPainter& q, const CBlattInfo& sheet, SheetPoint o) {
  // The offset is what SheetToDevice gives for sheet point (0, 0), which ties the markers to the
  // same origin as the curve's line.
  return Painter(q, 2540.0 / sheet.XScale(), 2540.0 / sheet.YScale(),
                 QPointF(-o.x / sheet.XScale(), o.y / sheet.YScale()));
}

// The samples first..first+count-1 of a channel in blocks (fewer at the file's end).
std::vector<double> ReadSamples(CInputfile& file, int channel, std::uint64_t first, std::uint64_t count) {
  // `first` counts from 1. The buffer is sized for the full request and cut to what was read, so
  // callers must go by size() and not by the count they asked for.
  std::vector<double> values(static_cast<std::size_t>(count));
  if (count == 0) return values;
  const std::uint64_t got = file.ReadChannelPhysical(channel, first, count, values.data());
  values.resize(static_cast<std::size_t>(got));
  return values;
}

// A range of zero, a negative range, a NaN or a panel without room all end at 0.1, so the scale
// stays positive. A height of 6000 over a range of 20 gives 300 sheet units per value unit; a
// height of -50 would give -2.5 and becomes 0.1.
double PositiveScale(double h, double range) {
  const double s = range > 0 ? h / range : 0;
  return s > 0 ? s : 0.1f;
}

// The vertical room of a curve panel.
int PanelRoom(CTPlotDoc& doc) {
  // The overlay kinds 2 and 4 use the full height, kind 8 shares it among the channels of one
  // file, and the rest among all curves. With a height of 12000 and an offset of 500, three
  // stacked curves get 12000 / 3 - 1000 = 3000 each, and so do six curves from two files in kind
  // 8.
  const int ph = doc.m_sheet.PlotHeight(), d = doc.m_stripOffset;
  const int curves = std::max(doc.GetCurveCount(), 1);
  const std::uint32_t kind = doc.m_layoutMode;
  if (kind == 2 || kind == 4) return ph - 2 * d;
  if (kind == 8) {
    const int perFile = doc.GetFileCount() > 0 ? std::max(curves / doc.GetFileCount(), 1) : 1;
    return ph / perFile - 2 * d;
  }
  return ph / curves - 2 * d;
}

// Seconds across the plot width: the span of the reduced load, or the shown range scaled to
// the curve's rate.
double ShownSpan(const CTPlotDoc& doc, const CPlotInformation& r) {
  // The result is a divisor of the plot width, so an empty span becomes 1. Unreduced, a range of
  // 10 with a rate ratio of 2 gives 5.
  double span = doc.m_bReduced && doc.m_dTimeSpan > 0 ? doc.m_dTimeSpan : doc.m_endTime - doc.m_startTime;
  if (!doc.m_bReduced && r.m_rateRatio > 0) span /= r.m_rateRatio;
  return span > 0 ? span : 1.0;
}

// Whether stored point k of curve i is drawn in the mark colour: inside the spike shown, or at
// a sample inside a cut range.
bool PointMarked(CTPlotDoc& doc, const CPlotInformation& r, std::size_t k) {
  if (doc.m_bSpikeMode) {
    // Sample positions become point indexes counted from m_nIndexFrom, signed because a spike may
    // begin before the first point. With m_nIndexFrom 101, search position 110 and found position
    // 113, the range is 10 to 13 and points 10, 11 and 12 are marked.
    const long long from = static_cast<long long>(doc.m_spikeSearchPos) - static_cast<long long>(doc.m_nIndexFrom) + 1;
    const long long to = static_cast<long long>(doc.m_spikeFoundPos) - static_cast<long long>(doc.m_nIndexFrom) + 1;
    return static_cast<long long>(k) >= from && static_cast<long long>(k) < to;
  }
  if (doc.m_cutRanges.empty() || !doc.m_currentFile) return false;
  const double rate = doc.m_currentFile->GetSampleRate(-1);
  // The sample that point k stands for, at half a sample factor per point. At rate 100, start time
  // 2, factor 10 and k = 4 it is 200 + 20 + 0.5 = 220.5, which lies in a cut range from 200 to
  // 230; both ends of a range count as inside.
  const double s = rate * doc.m_startTime + static_cast<double>(r.m_sampleFactor / 2) * static_cast<double>(k) + 0.5;
  for (const CCutInfo& c : doc.m_cutRanges)
    if (static_cast<double>(c.start) <= s && static_cast<double>(c.end) >= s) return true;
  return false;
}

// Points of a curve: the stored ones, or, for a curve loaded without points, the samples of the
// shown range at their times.
std::vector<CPlot::Point> CurvePoints(CTPlotDoc& doc, int i) {
  std::vector<CPlot::Point> points;
  if (i < static_cast<int>(doc.m_plots.size()) && doc.m_plots[i]) {
    for (const auto& p : doc.m_plots[i]->m_points)
      if (p) points.push_back(*p);
    if (!points.empty()) return points;
  }
  CInputfile* file = doc.GetCurveFile(i);
  const int c = doc.SelectCurveChannel(i);
  const double rate = file->GetSampleRate(c);
  if (!(rate > 0)) return points;
  // Samples count from 1, so sample s lies at time (s - 1) / rate. At rate 100 the range 1.0 to
  // 2.0 gives samples 101 to 201; the added 1.5 rounds the end to the nearest sample, and the
  // file's sample count caps it.
  const std::uint64_t first = static_cast<std::uint64_t>(rate * doc.m_startTime + 1);
  const std::uint64_t last =
      std::min<std::uint64_t>(static_cast<std::uint64_t>(rate * doc.m_endTime + 1.5), file->GetSampleCount(c));
  // The numbers are unsigned: without this test a start beyond the end of the file would make the
  // count below wrap to a huge value.
  if (last < first) return points;
  const std::vector<double> v = ReadSamples(*file, c, first, last - first + 1);
  points.reserve(v.size());
  // Placed at their times, as the stored points of a reduced load are.
  for (std::size_t k = 0; k < v.size(); ++k)
    points.push_back({static_cast<float>((first + k - 1) / rate), static_cast<float>(v[k])});
  return points;
}

}  // namespace

QPointF SheetToDevice(const CBlattInfo& sheet, SheetPoint o, int x, int y) {
  return {(static_cast<double>(x) - o.x) / sheet.XScale(), (static_cast<double>(o.y) - y) / sheet.YScale()};
}

void DrawTimeCurve(QPainter& q, CTPlotDoc& doc, int i, const CurveStyle& style) {
  CPlotInformation& r = Record(doc, i);
  const std::uint32_t kind = doc.m_layoutMode;
  q.save();
  ClipToPanel(q, doc, i);
  // The scales must be in the record before the loop below maps points. They stay there after
  // drawing, where DrawMarks picks up the x scale of curve 0.
  r.m_yScale = PositiveScale(PanelRoom(doc), doc.GetValueRange(i));
  r.m_xOffset = 0;
  r.m_xScale = doc.m_sheet.PlotWidth() / ShownSpan(doc, r);
  const std::vector<CPlot::Point> points = CurvePoints(doc, i);
  // PointMarked takes its sample rate from m_currentFile, so this curve's file is set before the
  // points are walked.
  doc.m_currentFile = doc.GetCurveFile(i);
  const SheetPoint o = doc.GetStripOrigin(i, 1);
  // Curves of one file share the file's colour when the same channels of several files are shown.
  const int colourIndex = kind == 8 ? doc.GetCurveFileNumber(i) - 1 : i;
  const std::uint32_t colour = kind == 64 ? style.markColour : style.colour(colourIndex);
  const QPen curvePen = SheetPen(doc.m_sheet, colour, style.penWidth);
  const QPen markPen = SheetPen(doc.m_sheet, style.markColour, style.penWidth);

  // One polyline per run of points in one pen.
  QPolygonF run;
  bool runMarked = false;
  const auto flush = [&] {
    if (run.size() >= 2) {
      q.setPen(runMarked ? markPen : curvePen);
      q.drawPolyline(run);
    }
  };
  Painter markers = MarkerPainter(q, doc.m_sheet, o);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const SheetPoint s = doc.ValueToPoint(points[k].time, points[k].value, i);
    const QPointF dp = SheetToDevice(doc.m_sheet, o, s.x, s.y);
    const bool marked = k > 0 && PointMarked(doc, r, k);
    // A new run starts at the last point of the old one, so the line has no gap and the segment
    // leading to a point takes that point's colour. With points 3 and 4 of 0 to 5 marked, the runs
    // are 0-1-2, 2-3-4 and 4-5, the middle one in the mark pen.
    if (k > 0 && marked != runMarked) {
      flush();
      const QPointF last = run.isEmpty() ? dp : run.back();
      run.clear();
      run << last;
      runMarked = marked;
    }
    run << dp;
    if (style.showPoints) {
      q.setPen(curvePen);
      DrawMarker(markers, doc.m_standard, s.x, s.y, static_cast<unsigned>(i % 4));
    }
  }
  flush();
  q.restore();
  // After restore() the clip to panel 0 is gone, so the mark lines can run down the whole plot
  // height across all panels.
  if (i == 0) DrawMarks(q, doc, style);
}

void DrawMarks(QPainter& q, CTPlotDoc& doc, const CurveStyle& style) {
  // Needs the x scale that DrawTimeCurve has stored in record 0, so it must run after curve 0 is
  // drawn.
  if (doc.m_marks.empty() || doc.m_plotInfos.empty()) return;
  const CPlotInformation& r = *doc.m_plotInfos[0];
  const SheetPoint o = doc.GetStripOrigin(0, 0);
  Painter p = MarkerPainter(q, doc.m_sheet, o);
  p.setPen(style.markColour, style.penWidth);
  p.setFont(QStringLiteral("Liberation Sans"), -300);
  p.setTextAlign(kTextLeft);
  const int pw = doc.m_sheet.PlotWidth(), ph = doc.m_sheet.PlotHeight();
  for (std::size_t j = 0; j < doc.m_marks.size(); ++j) {
    const CMarkInfo& m = doc.m_marks[j];
    // A mark without texts is labelled with its number from 1. One with only a first text "A"
    // reads "A;".
    const std::string label = m.first.empty() && m.second.empty() ? std::to_string(j + 1) : m.first + ";" + m.second;
    // A mark holds display points from the start of the range shown when it was set; it is
    // drawn where that point lies at the present scale.
    const double x = static_cast<double>(m.position) * r.m_sampleStep * r.m_xScale;
    // Position 50 with a step of 0.02 and a scale of 1000 lands at x = 1000. Marks at or beyond
    // the right edge are left out, and so is a NaN.
    if (!(x < pw)) continue;
    const int X = static_cast<int>(x);
    p.line(X, 0, X, -ph);
    p.text(X, -600, QString::fromStdString(label));
  }
}

void DrawEnvelopeCurve(QPainter& q, CTPlotDoc& doc, int i, const CurveStyle& style) {
  CPlotInformation& r = Record(doc, i);
  q.save();
  ClipToPanel(q, doc, i);
  const int curves = std::max(doc.GetCurveCount(), 1);
  // The same room as PanelRoom gives a stacked panel, so these curves line up with the last curve,
  // which DrawTimeCurve draws.
  r.m_yScale = PositiveScale(doc.m_sheet.PlotHeight() / curves - 2 * doc.m_stripOffset, doc.GetValueRange(i));
  r.m_xOffset = 0;
  r.m_xScale = doc.m_sheet.PlotWidth() / ShownSpan(doc, r);
  const SheetPoint o = doc.GetStripOrigin(i, 1);
  // A missing point is kept as an empty one here, where CurvePoints drops it: dropping it would
  // shift every later pair by one and mix the values of two blocks.
  std::vector<CPlot::Point> points;
  if (i < static_cast<int>(doc.m_plots.size()) && doc.m_plots[i])
    for (const auto& p : doc.m_plots[i]->m_points) points.push_back(p ? *p : CPlot::Point{});
  const std::size_t n = std::max<std::size_t>(2, points.size());
  Painter markers = MarkerPainter(q, doc.m_sheet, o);
  for (int pass = 0; pass < 3; ++pass) {
    const std::uint32_t colour = pass == 0 ? kRed : pass == 1 ? kGreen : kBlue;
    q.setPen(SheetPen(doc.m_sheet, colour, 20));
    QPolygonF line;
    for (std::size_t j = 0; j < n; j += 2) {
      const double a = j < points.size() ? points[j].value : 0.0;
      const double b = j + 1 < points.size() ? points[j + 1].value : 0.0;
      // A stored pair of 8 and 2 gives 8 in the first pass, 2 in the second and 3 in the third.
      const double v = pass == 0 ? std::max(a, b) : pass == 1 ? std::min(a, b) : std::fabs(a - b) / 2;
      // A block sits at the time of its first stored point.
      const double t = j < points.size() ? points[j].time : doc.m_startTime;
      const SheetPoint s = doc.ValueToPoint(t, v, i);
      line << SheetToDevice(doc.m_sheet, o, s.x, s.y);
      if (style.showPoints) DrawMarker(markers, doc.m_standard, s.x, s.y, static_cast<unsigned>(i));
    }
    q.drawPolyline(line);
  }
  q.restore();
}

namespace {

// One y curve against an x curve over the shown range of the x channel, points closer than six
// units to the last drawn one left out.
void DrawXYLine(QPainter& q, CTPlotDoc& doc, int xCurve, int yCurve, int scaleCurve,
                const CurveStyle& style, unsigned markerType, std::uint32_t colour) {
  // Samples pair by position: the k-th x sample from fx goes with the k-th y sample from fy, each
  // start taken at its own channel's rate. The number of pairs comes from the x channel; at rate
  // 100 the range 2 to 5 gives fx = 201 and n = 301.
  CInputfile* xf = doc.GetCurveFile(xCurve);
  const int xc = doc.SelectCurveChannel(xCurve);
  CInputfile* yf = doc.GetCurveFile(yCurve);
  const int yc = doc.SelectCurveChannel(yCurve);
  const double rx = xf->GetSampleRate(xc), ry = yf->GetSampleRate(yc);
  if (!(rx > 0) || !(ry > 0)) return;
  const std::uint64_t n = static_cast<std::uint64_t>(rx * (doc.m_endTime - doc.m_startTime)) + 1;
  const std::uint64_t fx = static_cast<std::uint64_t>(rx * doc.m_startTime) + 1;
  const std::uint64_t fy = static_cast<std::uint64_t>(ry * doc.m_startTime) + 1;
  const SheetPoint o = doc.GetStripOrigin(0, 1);
  q.setPen(SheetPen(doc.m_sheet, colour, style.penWidth));
  Painter markers = MarkerPainter(q, doc.m_sheet, o);
  QPolygonF line;
  SheetPoint last{};
  constexpr std::uint64_t kBlock = 1 << 15;
  // Blocks of 32768 samples bound the memory for long ranges; `line` and `last` carry over, so a
  // block border leaves no gap.
  for (std::uint64_t at = 0; at < n; at += kBlock) {
    const std::uint64_t want = std::min(kBlock, n - at);
    const std::vector<double> xs = ReadSamples(*xf, xc, fx + at, want);
    const std::vector<double> ys = ReadSamples(*yf, yc, fy + at, want);
    const std::size_t got = std::min(xs.size(), ys.size());
    for (std::size_t k = 0; k < got; ++k) {
      const SheetPoint s = doc.ValueToPoint(static_cast<float>(xs[k]), static_cast<float>(ys[k]), scaleCurve);
      // The very first sample is kept whatever its place, since `last` holds no drawn point yet.
      // Both distances must be small for a skip: a step of 5 in x and 6 in y is drawn.
      if (at + k > 0 && std::abs(s.x - last.x) <= 5 && std::abs(s.y - last.y) <= 5) continue;
      last = s;
      if (style.showPoints) DrawMarker(markers, doc.m_standard, s.x, s.y, markerType);
      if (style.connectPoints) line << SheetToDevice(doc.m_sheet, o, s.x, s.y);
    }
    // A short block means that one of the files has ended, so later blocks would hold no pairs.
    if (got < want) break;
  }
  if (line.size() >= 2) q.drawPolyline(line);
}

// The fitted polynomials of the XY plot: computed once per load (the count tells), drawn as 200
// points over the x curve's data range.
bool DrawApproximations(QPainter& q, CTPlotDoc& doc, const CurveStyle& style) {
  const int count = doc.GetCurveCount();
  CInputfile* xf = doc.GetCurveFile(0);
  const int xc = doc.SelectCurveChannel(0);
  const double rx = xf->GetSampleRate(xc);
  const double from = doc.m_startTime, to = doc.m_endTime;
  // A fit needs at least two x samples. At rate 100 a range of 0.005 gives 0 + 1 = 1 and returns
  // false before anything is fitted or drawn.
  if (static_cast<long long>(rx * (to - from)) + 1 < 2) return false;
  const std::uint64_t first = static_cast<std::uint64_t>(rx * from) + 1;
  const std::uint64_t last = static_cast<std::uint64_t>(rx * to) + 1;
  for (int m = 1; m < count; ++m) {
    CInputfile* yf = doc.GetCurveFile(m);
    const int yc = doc.SelectCurveChannel(m);
    // The count serves as a cache flag: three curves need two fits, and at a count of 2 later
    // draws reuse the coefficients. Whoever changes the curves must set it back to 0, as
    // CTPlotView::OnChannelSelection does.
    if (doc.m_nApproxCount < count - 1) {
      doc.ApproximateCurve(first, last, *xf, xc, *yf, yc, m - 1);
      ++doc.m_nApproxCount;
    }
    if (doc.m_bDamping) doc.AnalyseDamping(first, last, *xf, xc, *yf, yc);
  }
  const CPlotInformation& r0 = *doc.m_plotInfos[0];
  // A data minimum above the data maximum means no usable data range, and the record's m_min and
  // m_max are taken.
  const double lo = r0.m_dataMin <= r0.m_dataMax ? r0.m_dataMin : r0.m_min;
  const double hi = r0.m_dataMin <= r0.m_dataMax ? r0.m_dataMax : r0.m_max;
  const SheetPoint o = doc.GetStripOrigin(0, 1);
  q.setPen(SheetPen(doc.m_sheet, style.colour(0), 100));
  for (int c = 0; c < doc.m_nApproxCount && c + 1 < count; ++c) {
    QPolygonF line;
    // Dividing by 199 puts the first and the last of the 200 points exactly on the two ends. Fit c
    // belongs to curve c + 1, as curve 0 is the x curve.
    for (int t = 0; t < 200; ++t) {
      const float x = static_cast<float>(lo + t * (hi - lo) / 199);
      const float y = static_cast<float>(doc.EvalApproximation(x, c));
      const SheetPoint s = doc.ValueToPoint(x, y, c + 1);
      line << SheetToDevice(doc.m_sheet, o, s.x, s.y);
    }
    q.drawPolyline(line);
  }
  return true;
}

}  // namespace

bool DrawXYCurves(QPainter& q, CTPlotDoc& doc, const CurveStyle& style) {
  const int count = doc.GetCurveCount();
  if (count < 2) return true;
  q.save();
  ClipToPanel(q, doc, count);
  CPlotInformation& r0 = Record(doc, 0);
  r0.m_xScale = PositiveScale(doc.m_sheet.PlotWidth(), doc.GetTimeRange(0));
  for (int m = 1; m < count; ++m) {
    CPlotInformation& rm = Record(doc, m);
    // The y curves all take their scale from the same GetValueRange(count), not from their own
    // range, so they can be compared on one axis.
    rm.m_yScale = PositiveScale(doc.m_sheet.PlotHeight() - 2 * doc.m_stripOffset, doc.GetValueRange(count));
    DrawXYLine(q, doc, 0, m, m, style, static_cast<unsigned>(count), style.colour(m));
  }
  bool drawn = true;
  if (doc.m_bApproximation) drawn = DrawApproximations(q, doc, style);
  q.restore();
  return drawn;
}

void DrawXYPairCurves(QPainter& q, CTPlotDoc& doc, const CurveStyle& style) {
  const int count = doc.GetCurveCount();
  if (count < 2) return;
  q.save();
  ClipToPanel(q, doc, count);
  // Record 0 holds the x and the y scale for all pairs, which is why DrawXYLine gets 0 as its
  // scale curve below.
  CPlotInformation& r0 = Record(doc, 0);
  r0.m_xScale = PositiveScale(doc.m_sheet.PlotWidth(), doc.GetTimeRange(0));
  r0.m_yScale = PositiveScale(doc.m_sheet.PlotHeight() - 2 * doc.m_stripOffset, doc.GetValueRange(0));
  for (int pair = 0; pair < count / 2; ++pair)
    DrawXYLine(q, doc, 2 * pair, 2 * pair + 1, 0, style, static_cast<unsigned>(count), style.colour(2 * pair + 1));
  q.restore();
}

}  // namespace kvgui
