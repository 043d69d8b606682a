// A whole sheet through the one painter, and the main window on the example data. With
// KOLVAR_SCREENSHOT_DIR set, both are saved as PNG files for a person to look at.
#include <QImage>
#include <QMdiArea>
#include <QPainter>

#include <cmath>
#include <cstdlib>

#include "core/general/Standard.h"
#include "gui/framework/CompanyLogo.h"
#include "gui/framework/Painter.h"
#include "gui/framework/PlotPainting.h"
#include "ShellFixture.h"

namespace {

void saveShot(const QImage& img, const char* name) {
  if (const char* d = std::getenv("KOLVAR_SCREENSHOT_DIR"))
    img.save(QString::fromLocal8Bit(d) + "/" + name);
}

int inkIn(const QImage& img, QRect r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.pixel(x, y) != qRgb(255, 255, 255)) ++n;
  return n;
}

TEST_F(ShellTest, SheetWithAxesCurveMarkersAndLogo) {
  // An A4 landscape sheet at 100 dpi: 29700 x 21000 units.
  QImage img(1169, 827, QImage::Format_RGB32);
  img.setDotsPerMeterX(3937);
  img.setDotsPerMeterY(3937);
  img.fill(Qt::white);
  QImage logo(700, 100, QImage::Format_RGB32);
  logo.fill(QColor(20, 60, 140));
  const auto logoFile = dir / "logo.png";
  ASSERT_TRUE(logo.save(QString::fromStdString(logoFile.string())));
  kv::Profile::user().writeString("Setting", "Firm Logo", logoFile.string());
  {
    QPainter qp(&img);
    qp.setRenderHint(QPainter::Antialiasing);
    qp.setRenderHint(QPainter::TextAntialiasing);
    kvgui::Painter dc(qp);
    dc.setPen(0);
    dc.setFont("Liberation Sans", -300);
    // Time history: 0..120 s against -800..800 µm/m, with a frame and grid.
    kvgui::DrawAxisScale(dc, 3000, 11500, 27000, 11500, 0, 120, 8000, 270, "Zeit", " s");
    kvgui::DrawAxisScale(dc, 3000, 11500, 3000, 19500, -800, 800, 24000, 180, "Dehnung",
                         QString::fromUtf8(" µm/m"));
    dc.setPen(0xC06000, 20);
    CStandard markers;
    dc.moveTo(3000, 15500);
    for (int i = 0; i <= 600; ++i) {
      const double t = i * 0.2;
      const double v = 420 * std::sin(2 * M_PI * t / 17.0) + 180 * std::sin(2 * M_PI * t / 3.1);
      const int x = 3000 + static_cast<int>(t * 200), y = 15500 + static_cast<int>(v * 5);
      dc.lineTo(x, y);
      if (i % 25 == 0) {
        kvgui::DrawMarker(dc, markers, x, y, 0);
        dc.moveTo(x, y);
      }
    }
    // Spectrum: logarithmic frequency axis 0.1..100 Hz.
    dc.setPen(0);
    kvgui::DrawAxisScaleDb(dc, 3000, 2000, 27000, 2000, 0.1, 100, 7000, 270, "Frequenz [Hz]", 0,
                           0, 0);
    kvgui::DrawAxisScale(dc, 3000, 2000, 3000, 9000, 0, 1, 24000, 180, "PSD", "");
    dc.setTextAlign(kvgui::kTextLeft | kvgui::kTextTop);
    dc.setFont("Liberation Sans", -400, 700);
    dc.text(3000, 20700, "WheelCarrier_Run01");
    EXPECT_TRUE(kvgui::DrawCompanyLogo(dc, 29000, 19800, true));
  }
  saveShot(img, "sheet.png");
  // The logo fills 7000 x 1000 units left of x = 29000, above y = 19800: pixels 866..1141
  // across and 20..59 down.
  EXPECT_EQ(img.pixel(1000, 40), qRgb(20, 60, 140));
  EXPECT_EQ(img.pixel(1000, 63), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(860, 40), qRgb(255, 255, 255));
  // The grid of the time axis crosses the plot at 20 s (x = 7000 units = pixel 276).
  EXPECT_GT(inkIn(img, QRect(275, 200, 3, 40)), 30);
}

TEST_F(ShellTest, MainWindowOnTheExampleData) {
  start();
  for (const char* f : {"WheelCarrier_Run01.STC", "WheelCarrier_Run02.STC"})
    ASSERT_NE(app->OpenDocumentFile(QString(KOLVAR_EXAMPLES) + "/wheel-carrier/" + f), nullptr);
  frame().resize(1280, 800);
  frame().mdiArea()->tileSubWindows();
  QCoreApplication::processEvents();
  const QImage shot = frame().grab().toImage();
  saveShot(shot, "mainwindow.png");
  EXPECT_EQ(frame().mdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(frame().VisibleToolbar(), 242);
}

}  // namespace
