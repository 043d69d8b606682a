#pragma once
// The one painter of every sheet: logical units of 0.01 mm with y upwards, the same for the
// screen, the printer and picture files. Positions map to device pixels by the device's
// resolution; the logical origin sits at a device point the caller chooses (by default the
// bottom-left corner, so a sheet's positive coordinates are visible).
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

class Painter {
 public:
  // Pixels per inch of the device in x and y, and the device point of logical (0, 0).
  Painter(QPainter& p, double dpiX, double dpiY, QPointF origin);
  // For a device whose resolution Qt knows (screen, QImage, QPrinter): origin bottom-left.
  explicit Painter(QPainter& p);

  QPainter& qpainter() { return m_p; }
  void setOrigin(QPointF deviceOrigin) { m_origin = deviceOrigin; }
  QPointF toDevice(double x, double y) const;
  double toDeviceX(double len) const { return len * m_dpiX / 2540.0; }
  double toDeviceY(double len) const { return len * m_dpiY / 2540.0; }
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
  void fillRect(int x1, int y1, int x2, int y2, std::uint32_t bgr);

  // The text font: face and height in logical units (negative: character height).
  void setFont(const QString& face, int height, int weight = 400, bool italic = false);
  // Height of the current font's characters in logical units.
  int charHeight() const;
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
  QPointF m_origin;
  QPoint m_current;
  QFont m_font;
  int m_fontHeight = -350;
  int m_align = kTextLeft | kTextTop;
};

}  // namespace kvgui
