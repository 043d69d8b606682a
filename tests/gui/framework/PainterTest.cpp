// The painter in 0.01 mm with y up, rendered to an image: 254 dots per inch make one pixel
// ten logical units, so positions can be checked pixel by pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "core/general/Standard.h"
#include "gui/framework/Painter.h"
#include "gui/framework/PlotPainting.h"

namespace {

QImage sheet(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setDotsPerMeterX(10000);  // 254 dpi
  img.setDotsPerMeterY(10000);
  return img;
}

bool ink(const QImage& img, int x, int y) { return img.pixel(x, y) != qRgb(255, 255, 255); }

// The bounding box of everything that is not white.
QRect inkBox(const QImage& img) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (ink(img, x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(Painter, LogicalUnitsAndYUp) {
  QImage img = sheet(100, 100);
  {
    QPainter qp(&img);
    kvgui::Painter dc(qp);
    EXPECT_EQ(dc.toDevice(0, 0), QPointF(0, 100));
    EXPECT_EQ(dc.toDevice(250, 100), QPointF(25, 90));
    dc.fillRect(100, 100, 500, 300, 0x0000FF);  // red in 0x00BBGGRR
  }
  // Logical y 100..300 is device rows 70..90 (from the bottom).
  EXPECT_EQ(img.pixel(30, 80), qRgb(255, 0, 0));
  EXPECT_FALSE(ink(img, 30, 60));
  EXPECT_FALSE(ink(img, 30, 95));
  EXPECT_EQ(inkBox(img), QRect(10, 70, 40, 20));
}

TEST(Painter, RotatedTextRunsUpwards) {
  QImage img = sheet(200, 200);
  {
    QPainter qp(&img);
    kvgui::Painter dc(qp);
    dc.setTextAlign(kvgui::kTextLeft | kvgui::kTextBaseline);
    dc.rotatedText("WWWWWW", 150, 1000, 300, 90);
  }
  const QRect box = inkBox(img);
  ASSERT_TRUE(box.isValid());
  EXPECT_GT(box.height(), 2 * box.width());  // turned a quarter
  EXPECT_LE(box.bottom(), 171);              // starts at logical y 300 and grows upwards
  EXPECT_LE(box.right(), 101);               // baseline at x 1000, glyphs to its left
}

TEST(Painter, AxisTicksLandWhereTheLayoutPutsThem) {
  QImage img = sheet(140, 60);
  {
    QPainter qp(&img);
    kvgui::Painter dc(qp);
    dc.setPen(0);
    dc.setFont("Liberation Sans", -150);
    // 0..10 over 1000 units from (200, 300): major ticks every 200 units, 200 units long,
    // outwards downwards (270 degrees).
    kvgui::DrawAxisScale(dc, 200, 300, 1200, 300, 0, 10, 0, 270, "Weg", "mm");
    EXPECT_EQ(dc.textAlign(), kvgui::kTextCentre);
  }
  // Device row of the axis: 60 - 30 = 30; tick ends at logical y 100 -> row 50.
  for (int x : {20, 40, 60, 80, 100, 120}) EXPECT_TRUE(ink(img, x, 40)) << x;
  EXPECT_FALSE(ink(img, 30, 35));  // between ticks (minor ticks are only 100 long)
  EXPECT_TRUE(ink(img, 70, 30));   // the axis line
}

TEST(Painter, MarkersAreSuppressedNearTheLastOne) {
  QImage img = sheet(100, 100);
  CStandard s;
  {
    QPainter qp(&img);
    kvgui::Painter dc(qp);
    dc.setPen(0);
    kvgui::DrawMarker(dc, s, 500, 500, 2);  // plus at (50, 50)
    kvgui::DrawMarker(dc, s, 600, 600, 2);  // too close: nothing
    EXPECT_EQ(dc.currentPosition(), QPoint(500, 500));
  }
  EXPECT_EQ(inkBox(img), QRect(38, 38, 25, 25));
}

TEST(Painter, PixelUnitsGrowDownwards) {
  QImage img = sheet(100, 100);
  {
    QPainter qp(&img);
    kvgui::Painter dc(qp, kvgui::PainterUnits::DevicePixels, QPointF(0, 0));
    EXPECT_EQ(dc.toDevice(10, 20), QPointF(10, 20));
    EXPECT_EQ(dc.toLogical(QPointF(30, 40)), QPointF(30, 40));
    dc.fillRect(10, 20, 30, 25, 0x0000FF);
  }
  EXPECT_EQ(inkBox(img), QRect(10, 20, 20, 5));
}

TEST(Painter, TwipsGrowUpwardsFromTheOrigin) {
  QImage img(200, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setDotsPerMeterX(5669);  // 144 dpi: ten twips a pixel
  img.setDotsPerMeterY(5669);
  {
    QPainter qp(&img);
    kvgui::Painter dc(qp, kvgui::PainterUnits::Twips, QPointF(0, 0));
    EXPECT_EQ(dc.toDevice(1440, -720), QPointF(144, 72));
    EXPECT_EQ(dc.toLogical(QPointF(50, 100)), QPointF(500, -1000));
    dc.fillRect(100, -300, 400, -500, 0x00FF00);
  }
  EXPECT_EQ(inkBox(img), QRect(10, 30, 30, 20));
}

TEST(Painter, PieRunsCounterClockwiseAndPolygonsFillAlternately) {
  QImage img = sheet(100, 100);
  {
    QPainter qp(&img);
    kvgui::Painter dc(qp, kvgui::PainterUnits::DevicePixels, QPointF(0, 0));
    dc.setPen(0xFF0000);
    dc.setBrush(0xFF0000);
    // From 9 o'clock counter-clockwise to 6 o'clock: the lower left quarter.
    dc.pie(10, 10, 90, 90, 10, 50, 50, 90);
  }
  EXPECT_TRUE(ink(img, 30, 70));
  EXPECT_FALSE(ink(img, 70, 70));
  EXPECT_FALSE(ink(img, 30, 30));
  EXPECT_FALSE(ink(img, 70, 30));

  QImage whole = sheet(100, 100);
  {
    QPainter qp(&whole);
    kvgui::Painter dc(qp, kvgui::PainterUnits::DevicePixels, QPointF(0, 0));
    dc.setBrush(0);
    dc.pie(10, 10, 90, 90, 10, 49, 10, 49);  // equal radials: the whole ellipse
  }
  for (QPoint p : {QPoint(30, 30), QPoint(70, 30), QPoint(30, 70), QPoint(70, 70)})
    EXPECT_TRUE(ink(whole, p.x(), p.y())) << p.x() << " " << p.y();

  QImage star = sheet(100, 100);
  {
    QPainter qp(&star);
    kvgui::Painter dc(qp, kvgui::PainterUnits::DevicePixels, QPointF(0, 0));
    dc.setPen(0);
    dc.setBrush(0);
    // A pentagram: its centre is covered twice and stays empty.
    const QPoint pts[] = {{50, 5}, {76, 90}, {7, 37}, {93, 37}, {24, 90}};
    dc.polygon(pts, 5);
  }
  EXPECT_FALSE(ink(star, 50, 50));
  EXPECT_TRUE(ink(star, 50, 20));
}

}  // namespace
