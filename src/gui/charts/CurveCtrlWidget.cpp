/*
 * Connects a curve control's core to a Qt widget. Mouse events are translated to the core's key
 * flags and points, and the core's state afterwards decides the cursor and the tooltip. When the
 * core asks for a repaint, the widget schedules one, and PaintCurveCtrl then has the core lay out
 * a picture for the current size and draws it. The widget keeps no picture between paints, so what
 * is shown follows the core alone.
 */
#include "gui/charts/CurveCtrlWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include "gui/charts/ChartPlayer.h"
#include "gui/framework/Painter.h"

namespace kvgui {

namespace {

// Takes the pen style numbers of GDI; 0 and any number outside 1 to 5 give a solid line.
Qt::PenStyle PenStyleOf(int gdi) {
  switch (gdi) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

QColor C(kvchart::Colour c) { return Painter::colour(c); }

QPen PenOf(kvchart::Colour c, int width = 1, int style = 0) {
  QPen pen(C(c));
  // Width 0 is Qt's cosmetic pen, which stays one pixel wide under any transformation.
  pen.setWidth(width <= 1 ? 0 : width);
  pen.setStyle(PenStyleOf(style));
  return pen;
}

unsigned KeysOf(const QMouseEvent* e) {
  unsigned k = 0;
  if (e->modifiers() & Qt::ShiftModifier) k |= kvchart::kCurveShift;
  if (e->modifiers() & Qt::ControlModifier) k |= kvchart::kCurveControl;
  return k;
}

kvchart::ChartPoint PointOf(const QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  return {p.x(), p.y()};
}

void TextAt(QPainter& p, const kvchart::CurveText& t) {
  // The large rectangle only gives the text room: aligned left and top, it starts exactly at the
  // given point.
  p.drawText(QRect(t.x, t.y, 4000, 4000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
             QString::fromStdString(t.text));
}

}  // namespace

// Draws from back to front: background, edge, frame, grid, captions and labels, curves, then the
// crosshair and the position text, which must stay visible above the curves.
void PaintCurveCtrl(kvchart::CCurveCtrl& ctrl, QPainter& p, int width, int height) {
  const QtChartMetrics metrics(1.0);
  const kvchart::CurvePicture pic = ctrl.Layout(width, height, metrics);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(0, 0, width, height), C(pic.background));
  // The etched edge along the left and top, one pixel outside the client area and one inside.
  p.setPen(QColor(128, 128, 128));
  p.drawLine(-1, -1, width, -1), p.drawLine(-1, -1, -1, height);
  p.setPen(Qt::white);
  p.drawLine(0, 0, width, 0), p.drawLine(0, 0, 0, height);

  const kvchart::CurveRect f = pic.frame;
  p.setPen(PenOf(pic.text));
  p.setBrush(C(pic.background));
  // Qt's outline reaches one pixel beyond the given size, hence the 1 taken off: a frame from 70
  // to 300 gets width 229 and covers columns 70 to 299. It is filled, so the grid has to come
  // after it.
  p.drawRect(f.left, f.top, f.right - f.left - 1, f.bottom - f.top - 1);
  p.setBrush(Qt::NoBrush);
  p.setPen(PenOf(pic.grid, 1, pic.gridPenStyle));
  for (const auto& l : pic.gridLines) p.drawLine(l.from.x, l.from.y, l.to.x, l.to.y);

  p.setPen(C(pic.text));
  p.save();
  p.setFont(ChartQFont(pic.captionFont, 1.0));
  // Moving the origin to the caption's point first makes the rotation turn about that point, and
  // the text then runs upwards from it. The restore below also drops the caption font.
  p.translate(pic.yCaption.x, pic.yCaption.y);
  p.rotate(-90);
  p.drawText(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
             QString::fromStdString(pic.yCaption.text));
  p.restore();
  // This font stays selected for the x caption, all labels and the position text at the end.
  p.setFont(ChartQFont(kvchart::CCurveCtrl::LabelFont(), 1.0));
  const kvchart::CurveRect xr = pic.xCaptionRect;
  p.drawText(QRect(xr.left, xr.top, xr.right - xr.left, xr.bottom - xr.top),
             Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(pic.xCaption));
  for (const auto& t : pic.yLabels) TextAt(p, t);
  for (const auto& t : pic.xLabels) TextAt(p, t);

  std::vector<QPoint> line;
  for (const auto& c : pic.curves) {
    p.setPen(PenOf(c.colour, c.penWidth, c.penStyle));
    p.setBrush(C(c.colour));
    // A square curve is just its filled rectangle; it gets neither a line nor markers.
    if (c.square) {
      const kvchart::CurveRect r = c.squareRect;
      p.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), C(c.colour));
      continue;
    }
    line.resize(c.line.size());
    for (std::size_t i = 0; i < c.line.size(); ++i) line[i] = QPoint(c.line[i].x, c.line[i].y);
    // A single point makes no line and shows only through its marker.
    if (line.size() > 1) p.drawPolyline(line.data(), static_cast<int>(line.size()));
    const int d = c.marker;
    // The marker value is a radius: 3 at (50, 40) gives a 6 by 6 box starting at (47, 37).
    for (const auto& m : c.markers) p.drawEllipse(QRect(m.x - d, m.y - d, 2 * d, 2 * d));
  }
  p.setBrush(Qt::NoBrush);
  if (pic.crosshair) {
    p.setPen(PenOf(pic.text));
    p.drawLine(pic.crossV.from.x, pic.crossV.from.y, pic.crossV.to.x, pic.crossV.to.y);
    p.drawLine(pic.crossH.from.x, pic.crossH.from.y, pic.crossH.to.x, pic.crossH.to.y);
  }
  if (pic.position) {
    p.setPen(C(pic.text));
    TextAt(p, *pic.position);
  }
}

CurveCtrlWidget::CurveCtrlWidget(QWidget* parent, const QRect& rect) : QWidget(parent) {
  setObjectName("99999");
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt reports moves only while a button is held, and the core would not see the
  // pointer hovering.
  setMouseTracking(true);
  setFocusPolicy(Qt::TabFocus);
  if (!rect.isNull()) setGeometry(rect);
  // The callback may hold this pointer because the core is a member and goes with the widget.
  // Since update() only schedules a paint, the core can ask for it in the middle of a change.
  m_core.repaint = [this] { update(); };
}

void CurveCtrlWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintCurveCtrl(m_core, p, width(), height());
}

// Must run after the core has handled the event, as it reads the cursor and tooltip state that the
// event may have changed.
void CurveCtrlWidget::afterMouse(QMouseEvent* event) {
  setCursor(m_core.SizingCursor() ? Qt::SizeVerCursor : Qt::ArrowCursor);
  if (m_core.ToolTipActive())
    QToolTip::showText(event->globalPosition().toPoint(), QString::fromStdString(m_core.ToolTipText()), this);
  else
    QToolTip::hideText();
}

void CurveCtrlWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    m_core.OnLButtonDown(KeysOf(event), PointOf(event));
  else if (event->button() == Qt::RightButton)
    m_core.OnRButtonDown(KeysOf(event), PointOf(event));
  afterMouse(event);
}

void CurveCtrlWidget::mouseMoveEvent(QMouseEvent* event) {
  m_core.OnMouseMove(KeysOf(event), PointOf(event));
  afterMouse(event);
}

void CurveCtrlWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_core.OnLButtonUp(KeysOf(event), PointOf(event));
  setCursor(m_core.SizingCursor() ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void CurveCtrlWidget::leaveEvent(QEvent*) {
  m_core.OnMouseLeave();
  update();
}

// Destroys the old control at once, so pointers to it and references to its core are invalid
// afterwards. The slot is updated in place and may be null on entry. Settings made on the old core
// are not carried over; the caller applies them again.
CurveCtrlWidget* ReplaceCurveCtrl(CurveCtrlWidget*& slot, QWidget* frame) {
  delete slot;
  slot = new CurveCtrlWidget(frame, QRect(QPoint(0, 0), frame->size()));
  // The frame's layout keeps the control on the whole frame when the dialog is resized.
  if (!frame->layout()) {
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(0, 0, 0, 0);
  }
  frame->layout()->addWidget(slot);
  // A child created after its parent became visible stays hidden until it is shown.
  slot->show();
  return slot;
}

}  // namespace kvgui
