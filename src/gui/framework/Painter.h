#pragma once
// The one painter of every sheet: logical units of 0.01 mm with y upwards, the same for the
// screen, the printer and picture files. Positions map to device pixels by the device's
// resolution; the logical origin sits at a device point the caller chooses (by default the
// bottom-left corner, so a sheet's positive coordinates are visible).
//
// Two further unit modes serve drawings that were laid out for other mapping modes: device
// pixels with y downwards (a window's client area) and twips (1/1440 inch) with y upwards (the
// printer pages of the charts).
//
// Text follows the old device-context conventions: an alignment of left/right/centre with
// top/bottom/baseline, a font height in logical units (negative: character height), and
// rotation counter-clockwise in degrees.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>

#include <cstdint>

class QImage;
class QPaintDevice;

namespace kvgui {

enum TextAlign : int {
  kTextLeft = 0, kTextRight = 2, kTextCentre = 6,
  kTextTop = 0, kTextBottom = 8, kTextBaseline = 24
};

enum class PainterUnits {
  Hundredths,    // 0.01 mm, y up
  DevicePixels,  // one unit a device pixel, y down
  Twips          // 1/1440 inch, y up
};

class Painter {
 public:
  // Pixels per inch of the device in x and y, and the device point of logical (0, 0).
  Painter(QPainter& p, double dpiX, double dpiY, QPointF origin);
  // For a device whose resolution Qt knows (screen, QImage, QPrinter): origin bottom-left.
  explicit Painter(QPainter& p);
  // In the given units on a device whose resolution Qt knows, logical (0, 0) at `origin`.
  Painter(QPainter& p, PainterUnits units, QPointF origin);

  QPainter& qpainter() { return m_p; }
  void setOrigin(QPointF deviceOrigin) { m_origin = deviceOrigin; }
  QPointF toDevice(double x, double y) const;
  double toDeviceX(double len) const { return len * m_dpiX / m_unitsPerInch; }
  double toDeviceY(double len) const { return len * m_dpiY / m_unitsPerInch; }
  PainterUnits units() const { return m_units; }
  // The logical point of a device point.
  QPointF toLogical(QPointF device) const;

  // Colours as 0x00BBGGRR, as the program stores them.
  static QColor colour(std::uint32_t bgr);
  void setPen(std::uint32_t bgr, int widthLogical = 0, Qt::PenStyle style = Qt::SolidLine);
  void setBrush(std::uint32_t bgr);
  void setNoBrush();

  void moveTo(int x, int y);
  void lineTo(int x, int y);
  void line(int x1, int y1, int x2, int y2);
  QPoint currentPosition() const { return m_current; }
  // Boxes by two corners in any order.
  void rectangle(int x1, int y1, int x2, int y2);
  void ellipse(int x1, int y1, int x2, int y2);
  // A polygon filled by the alternate (even-odd) rule.
  void polygon(const QPoint* points, int count);
  // The part of the ellipse in the box from the radial through (x1, y1) counter-clockwise (as
  // seen on the device) to the radial through (x2, y2); equal radials give the whole ellipse.
  void pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  void fillRect(int x1, int y1, int x2, int y2, std::uint32_t bgr);

  // The text font: face and height in logical units (negative: character height).
  void setFont(const QString& face, int height, int weight = 400, bool italic = false);
  // Height of the current font's characters in logical units.
  int charHeight() const;
  // Turns the text of the current font counter-clockwise by `degrees`.
  void setFontAngle(double degrees) { m_fontAngle = degrees; }
  int textAlign() const { return m_align; }
  void setTextAlign(int align) { m_align = align; }
  void text(int x, int y, const QString& s);
  // A text in its own font, turned by `angle` degrees, in the current alignment.
  void rotatedText(const QString& s, int height, int x, int y, double angle,
                   const QString& face = QStringLiteral("Times New Roman"));

  // A picture stretched into a box (width and height signed, as from a corner), or mapped by
  // its top-left, top-right and bottom-left corners.
  void drawImage(const QImage& img, int left, int top, int width, int height);
  void drawImage(const QImage& img, QPoint topLeft, QPoint topRight, QPoint bottomLeft);

 private:
  void drawTextAt(const QString& s, const QFont& f, int x, int y, double angle);
  QPainter& m_p;
  double m_dpiX, m_dpiY;
  double m_unitsPerInch = 2540.0;
  double m_ySign = -1.0;  // device y per logical y
  PainterUnits m_units = PainterUnits::Hundredths;
  double m_fontAngle = 0;
  QPointF m_origin;
  QPoint m_current;
  QFont m_font;
  int m_fontHeight = -350;
  int m_align = kTextLeft | kTextTop;
};

}  // namespace kvgui
