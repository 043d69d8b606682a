/*
 * Turns drawing calls in logical units into QPainter calls in device pixels. Positions go through
 * toDevice, which scales by resolution over units per inch, flips y where the mode asks for it and
 * adds the origin; lengths go through toDeviceX or toDeviceY alone. Current position, font, font
 * angle and alignment are kept here rather than in the QPainter, while pen and brush are set on it
 * directly. The texts share drawTextAt, which applies the alignment and rotation in force at the
 * time of the call.
 */
#include "gui/framework/Painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPolygonF>
#include <QPaintDevice>
#include <QTransform>

#include <cmath>

namespace kvgui {

// The default unit members apply here: 2540 units an inch, y upwards. setFont comes in the body
// because it needs the resolution: height 350 at 96 dpi is 350 * 96 / 2540 = 13.2, so 13 pixels.
Painter::Painter(QPainter& p, double dpiX, double dpiY, QPointF origin)
    : m_p(p), m_dpiX(dpiX), m_dpiY(dpiY), m_origin(origin) {
  setFont(QStringLiteral("Arial"), -350);
}

Painter::Painter(QPainter& p)
    : Painter(p, p.device()->logicalDpiX(), p.device()->logicalDpiY(),
              QPointF(0, p.device()->height())) {}

Painter::Painter(QPainter& p, PainterUnits units, QPointF origin)
    : m_p(p), m_dpiX(p.device()->logicalDpiX()), m_dpiY(p.device()->logicalDpiY()),
      m_origin(origin) {
  // The scale must be settled before setFont below, which turns the height into pixels at once and
  // does not redo it later.
  m_units = units;
  if (units == PainterUnits::DevicePixels) {
    // Equal resolution and units per inch make the scale exactly 1, so a logical length is the
    // same number of pixels on any device.
    m_dpiX = m_dpiY = m_unitsPerInch = 1.0;
    m_ySign = 1.0;
  } else if (units == PainterUnits::Twips) {
    m_unitsPerInch = 1440.0;
  }
  setFont(QStringLiteral("Arial"), units == PainterUnits::Hundredths ? -350 : -16);
}

// With 96 dpi, hundredths and the origin at (0, 1000), logical (2540, 2540) is one inch right and
// one inch up: device (96, 904).
QPointF Painter::toDevice(double x, double y) const {
  return {m_origin.x() + toDeviceX(x), m_origin.y() + m_ySign * toDeviceY(y)};
}

QPointF Painter::toLogical(QPointF d) const {
  return {(d.x() - m_origin.x()) * m_unitsPerInch / m_dpiX,
          m_ySign * (d.y() - m_origin.y()) * m_unitsPerInch / m_dpiY};
}

// The lowest byte is red, so 0x000000FF gives pure red; the top byte is ignored.
QColor Painter::colour(std::uint32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void Painter::setPen(std::uint32_t bgr, int widthLogical, Qt::PenStyle style) {
  QPen pen(colour(bgr));
  pen.setStyle(style);
  // Width 0 is the thinnest line the device draws.
  pen.setWidthF(widthLogical > 0 ? toDeviceX(widthLogical) : 0);
  m_p.setPen(pen);
}

void Painter::setBrush(std::uint32_t bgr) { m_p.setBrush(colour(bgr)); }
void Painter::setNoBrush() { m_p.setBrush(Qt::NoBrush); }

void Painter::moveTo(int x, int y) { m_current = {x, y}; }

// The current position is kept in logical units, so a setOrigin between two calls also shifts the
// start of the next line.
void Painter::lineTo(int x, int y) {
  m_p.drawLine(toDevice(m_current.x(), m_current.y()), toDevice(x, y));
  m_current = {x, y};
}

void Painter::line(int x1, int y1, int x2, int y2) {
  m_p.drawLine(toDevice(x1, y1), toDevice(x2, y2));
}

// With y upwards the first corner may land below the second, which gives a negative height;
// normalized() puts the corners in order.
void Painter::rectangle(int x1, int y1, int x2, int y2) {
  m_p.drawRect(QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized());
}

void Painter::ellipse(int x1, int y1, int x2, int y2) {
  m_p.drawEllipse(QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized());
}

void Painter::polygon(const QPoint* points, int count) {
  QPolygonF poly;
  poly.reserve(count);
  for (int i = 0; i < count; ++i) poly << toDevice(points[i].x(), points[i].y());
  m_p.drawPolygon(poly, Qt::OddEvenFill);
}

void Painter::pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  const QRectF box = QRectF(toDevice(left, top), toDevice(right, bottom)).normalized();
  const QPointF c = box.center();
  // Angles as the device shows them: counter-clockwise from 3 o'clock, device y down.
  auto angle = [&](int x, int y) {
    const QPointF d = toDevice(x, y);
    return std::atan2(c.y() - d.y(), d.x() - c.x()) * 180.0 / M_PI;
  };
  // Only the direction of each radial counts, not its length. The loop brings the span above 0:
  // from 170 to -170 degrees the difference is -340, which becomes 20. Equal radials give 0, which
  // becomes 360.
  const double start = angle(x1, y1);
  double span = angle(x2, y2) - start;
  while (span <= 0) span += 360.0;
  if (span >= 360.0 - 1e-9) span = 360.0;
  // Qt takes both angles in sixteenths of a degree, so a quarter circle is 1440.
  m_p.drawPie(box, static_cast<int>(std::lround(start * 16)),
              static_cast<int>(std::lround(span * 16)));
}

void Painter::fillRect(int x1, int y1, int x2, int y2, std::uint32_t bgr) {
  m_p.fillRect(QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized(), colour(bgr));
}

void Painter::setFont(const QString& face, int height, int weight, bool italic) {
  m_fontHeight = height;
  m_font = QFont(face);
  // The sign of the height does not affect the size. At least 1 pixel is kept, since Qt does not
  // accept a pixel size of 0.
  const int px = std::max(1, static_cast<int>(std::lround(toDeviceY(std::abs(height)))));
  m_font.setPixelSize(px);
  m_font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
  m_font.setItalic(italic);
}

int Painter::charHeight() const {
  const QFontMetricsF fm(m_font, m_p.device());
  return static_cast<int>(std::lround(fm.height() * 2540.0 / m_dpiY));
}

void Painter::drawTextAt(const QString& s, const QFont& f, int x, int y, double angle) {
  const QFontMetricsF fm(f, m_p.device());
  double dx = 0;
  // Centre (6) contains the bit of right (2), and baseline (24) that of bottom (8), so the masked
  // value is compared as a whole instead of testing single bits.
  const int h = m_align & 6;
  if (h == kTextCentre)
    dx = -fm.horizontalAdvance(s) / 2;
  else if (h == kTextRight)
    dx = -fm.horizontalAdvance(s);
  double dy = fm.ascent();  // top: the text hangs below the point
  const int v = m_align & 24;
  if (v == kTextBaseline)
    dy = 0;
  else if (v == kTextBottom)
    dy = -fm.descent();
  m_p.save();
  m_p.setFont(f);
  // Moving first and rotating second makes (x, y) the pivot, and the alignment offsets turn with
  // the text. Qt rotates clockwise for positive angles, hence the minus sign.
  m_p.translate(toDevice(x, y));
  m_p.rotate(-angle);
  m_p.drawText(QPointF(dx, dy), s);
  m_p.restore();
}

void Painter::text(int x, int y, const QString& s) { drawTextAt(s, m_font, x, y, m_fontAngle); }

void Painter::rotatedText(const QString& s, int height, int x, int y, double angle,
                          const QString& face) {
  QFont f(face);
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(toDeviceY(std::abs(height))))));
  drawTextAt(s, f, x, y, angle);
}

void Painter::drawImage(const QImage& img, int left, int top, int width, int height) {
  m_p.drawImage(QRectF(toDevice(left, top), toDevice(left + width, top + height)).normalized(),
                img);
}

void Painter::drawImage(const QImage& img, QPoint tl, QPoint tr, QPoint bl) {
  const QPointF a = toDevice(tl.x(), tl.y()), b = toDevice(tr.x(), tr.y()),
                c = toDevice(bl.x(), bl.y());
  // The affine map that takes the picture's corners to a, b and c.
  const double w = img.width(), hgt = img.height();
  // Picture point (w, 0) lands on b and (0, hgt) on c; the fourth corner follows as b + c - a. The
  // picture must not be empty, as its width and height are divisors.
  QTransform t((b.x() - a.x()) / w, (b.y() - a.y()) / w, (c.x() - a.x()) / hgt,
               (c.y() - a.y()) / hgt, a.x(), a.y());
  m_p.save();
  m_p.setTransform(t, true);
  m_p.drawImage(QPointF(0, 0), img);
  m_p.restore();
}

}  // namespace kvgui
