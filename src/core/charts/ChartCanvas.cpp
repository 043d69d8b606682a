/*
 * Turns drawing calls into a list of DrawOp records. Shapes go through add, which copies the
 * current pen, brush, font and text colour, so a later change of state leaves recorded shapes as
 * they were.
 */
#include "core/charts/ChartCanvas.h"

namespace kvchart {

ChartCanvas::ChartCanvas(int width, int height, const ChartFontMetrics& metrics)
    : m_width(width), m_height(height), m_metrics(metrics) {}

// The returned reference holds until the next add, which may reallocate m_ops.
DrawOp& ChartCanvas::add(DrawKind kind) {
  DrawOp& op = m_ops.emplace_back();
  op.kind = kind;
  op.pen = m_pen;
  op.brush = m_brush;
  op.font = m_font;
  op.textColour = m_textColour;
  return op;
}

void ChartCanvas::lineTo(int x, int y) {
  // Reads the old m_current as the start, so it must precede the update below.
  add(DrawKind::Line).pts = {m_current, {x, y}};
  m_current = {x, y};
}

void ChartCanvas::rectangle(int l, int t, int r, int b) {
  add(DrawKind::Rectangle).pts = {{l, t}, {r, b}};
}

void ChartCanvas::ellipse(int l, int t, int r, int b) {
  add(DrawKind::Ellipse).pts = {{l, t}, {r, b}};
}

void ChartCanvas::polygon(const std::vector<ChartPoint>& pts) {
  if (pts.size() < 2) return;
  add(DrawKind::Polygon).pts = pts;
}

void ChartCanvas::pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  add(DrawKind::Pie).pts = {{l, t}, {r, b}, {x1, y1}, {x2, y2}};
}

void ChartCanvas::textOut(int x, int y, std::string_view text) {
  DrawOp& op = add(DrawKind::Text);
  op.pts = {{x, y}};
  op.text = std::string(text);
}

}  // namespace kvchart
