/*
 * Plays a chart's list of drawing operations through a painter and measures fonts in the chart's
 * own units. A chart is first laid out on a canvas, which is given the metrics for its text sizes,
 * and only then are the collected operations replayed by PlayChart. Layout and painting must use
 * the same unit: pixels for DrawChart, twips for PrintChart. Both take font heights from
 * ChartFontCharHeight, so text is drawn at the height it was measured with.
 */
#include "gui/charts/ChartPlayer.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/charts/Graph.h"

namespace kvgui {

namespace {

// Of a cell height, the share that is the character height of the common faces.
constexpr double kCharShareOfCell = 0.87;

}  // namespace

// A negative height is already a character height and only loses its sign. A positive one is a
// cell height and is reduced: 16 gives 13.92, rounded to 14. Zero ends up as 1.
int ChartFontCharHeight(const kvchart::ChartFont& f) {
  if (f.height < 0) return -f.height;
  return std::max(1, static_cast<int>(std::lround(f.height * kCharShareOfCell)));
}

QFont ChartQFont(const kvchart::ChartFont& f, double pixelsPerUnit) {
  QFont q(QString::fromStdString(f.face));
  // Qt accepts only pixel sizes above zero, hence the lower limit of 1 for tiny scales.
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(ChartFontCharHeight(f) * pixelsPerUnit))));
  q.setWeight(f.weight >= 700 ? QFont::Bold : QFont::Normal);
  q.setFixedPitch(f.fixedPitch);
  return q;
}

// Measures the font at its rounded pixel size and divides back to chart units, so the rounding is
// part of the result: 21 pixels at 0.5 pixels per unit are 42 units.
int QtChartMetrics::textHeight(const kvchart::ChartFont& f) const {
  return static_cast<int>(std::lround(QFontMetricsF(ChartQFont(f, m_pixelsPerUnit)).height() /
                                      m_pixelsPerUnit));
}

int QtChartMetrics::aveCharWidth(const kvchart::ChartFont& f) const {
  return static_cast<int>(std::lround(
      QFontMetricsF(ChartQFont(f, m_pixelsPerUnit)).averageCharWidth() / m_pixelsPerUnit));
}

int QtChartMetrics::maxCharWidth(const kvchart::ChartFont& f) const {
  return static_cast<int>(
      std::lround(QFontMetricsF(ChartQFont(f, m_pixelsPerUnit)).maxWidth() / m_pixelsPerUnit));
}

int QtChartMetrics::textExtent(const kvchart::ChartFont& f, std::string_view text) const {
  // The length is passed along because a string_view need not end in a null character.
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return static_cast<int>(std::lround(
      QFontMetricsF(ChartQFont(f, m_pixelsPerUnit)).horizontalAdvance(s) / m_pixelsPerUnit));
}

namespace {

// A box by two corners in any order; on the screen its right and bottom edges are not part of it.
struct Box {
  int l, t, r, b;
};

// Sorts the corners, then takes one pixel off the right and bottom on the screen: (30, 5) and (10,
// 25) become 10, 5, 29, 24. The max keeps a box without width or height from turning inside out.
Box ShapeBox(const Painter& painter, kvchart::ChartPoint a, kvchart::ChartPoint c) {
  Box box{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
  if (painter.units() == PainterUnits::DevicePixels) {
    box.r = std::max(box.l, box.r - 1);
    box.b = std::max(box.t, box.b - 1);
  }
  return box;
}

void SelectPen(Painter& painter, const kvchart::ChartPen& pen) {
  // Widths 0 and 1 are the thinnest line the device draws.
  painter.setPen(pen.colour, pen.width > 1 ? pen.width : 0);
}

}  // namespace

// Operations are painted in list order, so later ones cover earlier ones. Each case sets the pen,
// brush or font it needs and relies on nothing left by the one before.
void PlayChart(const std::vector<kvchart::DrawOp>& ops, Painter& painter) {
  using kvchart::DrawKind;
  for (const kvchart::DrawOp& op : ops) {
    switch (op.kind) {
      case DrawKind::Line:
        SelectPen(painter, op.pen);
        painter.line(op.pts[0].x, op.pts[0].y, op.pts[1].x, op.pts[1].y);
        break;
      case DrawKind::Rectangle:
      case DrawKind::Ellipse: {
        SelectPen(painter, op.pen);
        painter.setBrush(op.brush.colour);
        const Box b = ShapeBox(painter, op.pts[0], op.pts[1]);
        if (op.kind == DrawKind::Rectangle)
          painter.rectangle(b.l, b.t, b.r, b.b);
        else
          painter.ellipse(b.l, b.t, b.r, b.b);
        break;
      }
      case DrawKind::Polygon: {
        SelectPen(painter, op.pen);
        painter.setBrush(op.brush.colour);
        std::vector<QPoint> pts;
        pts.reserve(op.pts.size());
        for (const auto& p : op.pts) pts.emplace_back(p.x, p.y);
        painter.polygon(pts.data(), static_cast<int>(pts.size()));
        break;
      }
      case DrawKind::Pie: {
        SelectPen(painter, op.pen);
        painter.setBrush(op.brush.colour);
        const Box b = ShapeBox(painter, op.pts[0], op.pts[1]);
        // Only the two corners are sorted and shrunk; the third and fourth points go through
        // unchanged and in their order.
        painter.pie(b.l, b.t, b.r, b.b, op.pts[2].x, op.pts[2].y, op.pts[3].x, op.pts[3].y);
        break;
      }
      case DrawKind::Text:
        painter.setPen(op.textColour);
        // The minus sign marks the value as a character height, so it is not taken for a cell
        // height.
        painter.setFont(QString::fromStdString(op.font.face), -ChartFontCharHeight(op.font),
                        op.font.weight);
        // The escapement counts tenths of a degree: 900 turns the text by 90 degrees.
        painter.setFontAngle(op.font.escapement / 10.0);
        painter.setTextAlign(kTextLeft | kTextTop);
        painter.text(op.pts[0].x, op.pts[0].y, QString::fromStdString(op.text));
        break;
    }
  }
  // Leaves the painter upright for whatever is drawn next, as the last text may have been turned.
  painter.setFontAngle(0);
}

void DrawChart(CGraph& graph, QPaintDevice& device) {
  QtChartMetrics metrics(1.0);
  kvchart::ChartCanvas canvas(device.width(), device.height(), metrics);
  graph.DrawGraph(canvas);
  QPainter q(&device);
  Painter painter(q, PainterUnits::DevicePixels, QPointF(0, 0));
  PlayChart(canvas.ops(), painter);
}

int PrintChart(CGraph& graph, QPaintDevice& device) {
  // An inch has 1440 twips, so 600 dpi gives about 0.417 pixels per twip.
  const double pixelsPerTwip = device.logicalDpiY() / 1440.0;
  QtChartMetrics metrics(pixelsPerTwip);
  kvchart::ChartCanvas canvas(static_cast<int>(device.width() / pixelsPerTwip),
                              static_cast<int>(device.height() / pixelsPerTwip), metrics);
  // The pies label their slices in the font the page starts with: 10 points, where a screen's
  // 16-unit system font would shrink to less than a point.
  kvchart::ChartFont pageFont;
  pageFont.face = "Arial";
  // 200 twips are 10 points, at 20 twips to the point. The font must be set before PrintGraph lays
  // out the page.
  pageFont.height = -200;
  canvas.setFont(pageFont);
  const int bottom = graph.PrintGraph(canvas);
  QPainter q(&device);
  Painter painter(q, PainterUnits::Twips, QPointF(0, 0));
  PlayChart(canvas.ops(), painter);
  return bottom;
}

}  // namespace kvgui
