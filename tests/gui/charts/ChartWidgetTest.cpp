// The charts on the screen and on paper, checked by their pixels: every bar, slice, box and
// point lies where the data say, in its group colour. One picture per chart type goes to
// test-screens/.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "../shell/TestScreens.h"
#include "core/charts/Graph.h"
#include "gui/charts/ChartPlayer.h"
#include "gui/charts/ChartWidget.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using kvchart::Rgb;

namespace {

constexpr kvchart::Colour kGroup0 = Rgb(0, 192, 0);
constexpr kvchart::Colour kGroup1 = Rgb(20, 100, 240);
constexpr kvchart::Colour kGroup2 = Rgb(230, 150, 40);

QRgb Q(kvchart::Colour c) { return qRgb(kvchart::RedOf(c), kvchart::GreenOf(c), kvchart::BlueOf(c)); }

// Three categories of two groups on a scale of 0 to 100.
std::unique_ptr<CGraph> SampleChart(int type) {
  auto g = std::make_unique<CGraph>(type);
  g->SetGraphTitle("Typ " + std::to_string(type));
  g->SetXAxisLabel("Kanal");
  g->SetYAxisLabel("Wert");
  if (type == 4)
    g->SetTickLimits(0, 10, 1);
  else
    g->SetTickLimits(0, 100, 10);
  const double values[3][2] = {{30, 60}, {80, 20}, {50, 45}};
  // A pie keeps three label widths free beside it: one pie of three slices shows best.
  const bool pie = type == 2 || type == 32;
  for (int k = 0; k < (pie ? 1 : 3); ++k) {
    auto s = std::make_unique<CGraphSeries>();
    s->SetLabel("ch" + std::to_string(k + 1));
    if (type == 3) {
      s->SetData(20 + 30 * k, values[k][0]);  // x from the group number
    } else if (type == 4) {
      // The boxes count in ticks: 1 .. 5 above the origin for the first series.
      for (double v : {1.0 + k, 2.0 + k, 3.0 + k, 4.0 + k, 5.0 + k}) s->SetData(s->GetDataCount(), v);
    } else if (pie) {
      s->SetData(0, 30), s->SetData(1, 60), s->SetData(2, 90);
    } else {
      s->SetData(0, values[k][0]);
      s->SetData(1, values[k][1]);
    }
    g->AddSeries(std::move(s));
  }
  g->AddDataColor(0, kGroup0);
  g->AddDataColor(1, kGroup1);
  g->AddDataColor(2, kGroup2);
  if (type != 4) {
    g->SetLegend(0, "min");
    g->SetLegend(1, "max");
  }
  return g;
}

QImage Screen(CGraph& g, const QString& name, QSize size = {560, 380}) {
  kvgui::ChartWidget w;
  w.resize(size);
  w.setGraph(&g);
  QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (!name.isEmpty()) img.save(kvtest::ScreenPath(name));
  return img;
}

int Count(const QImage& img, QRgb c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == c;
  return n;
}

}  // namespace

TEST(ChartWidget, MinMaxBarsAndLegendInTheirColours) {
  auto g = std::make_unique<CGraph>(0);
  g->SetGraphTitle("Min-Max");
  g->SetXAxisLabel("Kanal");
  g->SetYAxisLabel("Extremwert");
  g->SetTickLimits(-300, 300, 50);
  const double v[5][2] = {{-150, 202}, {-19, 230}, {-199, 240}, {-99, 140}, {-199, 140}};
  for (int i = 0; i < 5; ++i) {
    auto s = std::make_unique<CGraphSeries>();
    s->SetLabel("ch" + std::to_string(i + 1));
    s->SetData(0, v[i][0]);
    s->SetData(1, v[i][1]);
    g->AddSeries(std::move(s));
  }
  g->AddDataColor(0, Rgb(0, 192, 0));
  g->AddDataColor(1, Rgb(142, 255, 255));
  g->SetLegend(0, "min");
  g->SetLegend(1, "max");
  const QImage img = Screen(*g, "chart-min-max", {620, 420});
  ASSERT_EQ(g->m_graphQuadType, 3);

  const int x0 = g->m_xApexPoint, y0 = g->m_yApexPoint, W = g->m_xAxisWidth, H = g->m_yAxisHeight;
  const int slot = W / 5, b = static_cast<int>(slot * 0.6 / 2);
  const double s = (H - 10) / 600.0;
  for (int k = 1; k <= 5; ++k) {
    const int c = x0 + k * slot - slot / 2;
    for (int grp = 0; grp < 2; ++grp) {
      // Measured from the middle axis line, where the labels put 0; minima hang below it.
      int h = static_cast<int>(v[k - 1][grp] * s);
      h = std::clamp(h, -H / 2, H / 2);
      const int left = c - b + grp * b;
      const QRgb colour = Q(g->GroupColour(grp));
      const int dir = h > 0 ? 1 : -1;
      EXPECT_EQ(img.pixel(left + b / 2, y0 - h + 2 * dir), colour) << k << " " << grp;
      EXPECT_EQ(img.pixel(left + b / 2, y0 - 3 * dir), colour) << k << " " << grp;
      EXPECT_NE(img.pixel(left + b / 2, y0 - h - 2 * dir), colour) << "end of " << k << " " << grp;
      EXPECT_NE(img.pixel(left + b / 2, y0 + 3 * dir), colour) << "other side " << k << " " << grp;
      if (grp == 1) {
        // The right edge is not part of the bar: the next pixel is the background.
        EXPECT_EQ(img.pixel(left + b - 1, y0 - 5), qRgb(0, 0, 0)) << k;
        EXPECT_EQ(img.pixel(left + b, y0 - 5), qRgb(255, 255, 255)) << k;
      } else {
        EXPECT_EQ(img.pixel(left - 1, y0 + 5), qRgb(255, 255, 255)) << k;
      }
    }
  }

  // The legend rows' swatches.
  const int right = g->m_maxWidth - 5, left = right - g->m_legendWidth;
  const int top = g->m_maxHeight / 2 - (18 * 2 + 26) / 2;
  for (int row = 0; row < 2; ++row)
    EXPECT_EQ(img.pixel(left + 28 + 5, top + 25 + 18 * row + 6), Q(g->GroupColour(row))) << row;
}

TEST(ChartWidget, EveryTypeDrawsItsShapesInPlace) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  for (int type : {0, 1, 2, 3, 4, 20, 21, 30, 31, 32, 320}) {
    auto g = SampleChart(type);
    if (type == 30 || type == 31 || type == 320 || type == 32) g->Set3DDepthRatio(0.1);
    const QImage img = Screen(*g, QString("chart-type-%1").arg(type));
    const int x0 = g->m_xApexPoint, y0 = g->m_yApexPoint, W = g->m_xAxisWidth, H = g->m_yAxisHeight;
    const int slot = W / 3;
    const double s10 = (H - 10) / 100.0;
    SCOPED_TRACE(type);
    switch (type) {
      case 1: {  // markers at the category centres
        for (int k = 1; k <= 3; ++k) {
          const double v = k == 1 ? 30 : k == 2 ? 80 : 50;
          EXPECT_EQ(img.pixel(x0 + k * slot - slot / 2, y0 - static_cast<int>(v * s10)), Q(kGroup0))
              << k;
        }
        break;
      }
      case 2: {  // 30, 60 and 90 of 180: from 9 o'clock down to 60, on to 180, round to 360
        const kvgui::QtChartMetrics metrics(1.0);
        const kvchart::ChartFont canvasFont;  // the canvas' default font measures the labels
        const int w = metrics.maxCharWidth(canvasFont) + 10;
        const int r = (std::min(W, H) - 3 * w) / 3;
        ASSERT_GT(r, 40);
        const int left = x0 + W / 2 - r, cy = (H + 60) / 2, cx = left + r;
        // Angles as the slices count them: 0 at 9 o'clock, 90 at the bottom.
        auto at = [&](double deg, double frac) {
          const double rad = deg * M_PI / 180;
          return QPoint(static_cast<int>(cx - frac * r * std::cos(rad)),
                        static_cast<int>(cy + frac * r * std::sin(rad)));
        };
        const std::pair<double, kvchart::Colour> probes[] = {
            {10, kGroup0}, {50, kGroup0}, {70, kGroup1}, {170, kGroup1}, {190, kGroup2}, {350, kGroup2}};
        for (auto [deg, colour] : probes) EXPECT_EQ(img.pixel(at(deg, 0.5)), Q(colour)) << deg;
        EXPECT_EQ(img.pixel(cx, cy - r - 3), qRgb(255, 255, 255));
        EXPECT_EQ(img.pixel(left - 3, cy + 5), qRgb(255, 255, 255));
        break;
      }
      case 3: {  // the point of the first series at group 20, value 30
        const double xs = (g->m_lastXTickPos - x0) / 100.0, ys = (y0 - g->m_lastYTickPos) / 100.0;
        EXPECT_EQ(img.pixel(x0 + static_cast<int>(20 * xs), y0 - static_cast<int>(30 * ys)),
                  qRgb(0, 0, 0));
        EXPECT_GT(Count(img, qRgb(0, 0, 0)), 60);
        break;
      }
      case 4: {  // the first box: 1..5, Q1 1.5, median 3, Q3 4.5; 10 ticks
        const double s = (H - 10) / 10.0;
        const int ck = slot + x0 - slot / 2;
        EXPECT_EQ(img.pixel(ck - 5, y0 - static_cast<int>(2 * s)), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(ck - 5, y0 - static_cast<int>(3 * s)), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(ck - 5, y0 - static_cast<int>(1.2 * s)), qRgb(255, 255, 255));
        EXPECT_EQ(img.pixel(ck, y0 - static_cast<int>(1.2 * s)), qRgb(0, 0, 0));  // the whisker
        EXPECT_EQ(img.pixel(ck - static_cast<int>(slot * 0.4) - 3, y0 - static_cast<int>(2 * s)),
                  qRgb(255, 255, 255));
        break;
      }
      case 0:
      case 20: {  // group 1 of category 1: beside group 0, or on top of it
        const int c = x0 + slot - slot / 2;
        if (type == 0) {
          const int b = static_cast<int>(slot * 0.6 / 2);
          EXPECT_EQ(img.pixel(c - b + b / 2, y0 - 10), Q(kGroup0));
          EXPECT_EQ(img.pixel(c + b / 2, y0 - static_cast<int>(50 * s10)), Q(kGroup1));
          EXPECT_NE(img.pixel(c - b + b / 2, y0 - static_cast<int>(50 * s10)), Q(kGroup0));
        } else {
          EXPECT_EQ(img.pixel(c, y0 - static_cast<int>(15 * s10)), Q(kGroup0));
          EXPECT_EQ(img.pixel(c, y0 - static_cast<int>(60 * s10)), Q(kGroup1));
        }
        break;
      }
      case 30:
      case 320: {  // the front face in the colour, the side face darker
        const double s = H / 100.0;
        const int c = x0 + slot - slot / 2;
        const int b = type == 30 ? static_cast<int>(slot * 0.8 / 2) : static_cast<int>(slot * 0.8);
        const int left = type == 30 ? c - b : c - b / 2;
        EXPECT_EQ(img.pixel(left + b / 2, y0 - static_cast<int>(15 * s)), Q(kGroup0));
        if (type == 30) {
          // The side face of the cluster's last bar: group 1 from 60 down.
          const int right = left + 2 * b;
          EXPECT_EQ(img.pixel(right + g->m_depth / 2, y0 - static_cast<int>(30 * s)),
                    Q(kvchart::Shade(kGroup1, -35)));
        }
        EXPECT_GT(Count(img, Q(kvchart::Shade(kGroup1, 35))), 20);
        break;
      }
      case 21:
        EXPECT_GT(Count(img, Q(kGroup0)), 100);
        EXPECT_GT(Count(img, Q(kGroup1)), 100);
        break;
      case 31:
        EXPECT_GT(Count(img, Q(kvchart::Shade(kGroup0, 35))) +
                      Count(img, Q(kvchart::Shade(kGroup0, -55))), 100);
        break;
      case 32:
        EXPECT_GT(Count(img, Q(kGroup0)), 500);
        EXPECT_GT(Count(img, Q(kvchart::Shade(kGroup1, -35))), 50);
        break;
    }
  }
  EXPECT_TRUE(report.texts().empty());
}

namespace {

// A page of 8.5 × 11 inches at 144 dots per inch: ten twips a pixel.
QImage Page() {
  QImage img(1224, 1584, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setDotsPerMeterX(5669);
  img.setDotsPerMeterY(5669);
  return img;
}

}  // namespace

TEST(ChartPrint, BarsGrowUpwardsOnPaper) {
  auto g = SampleChart(0);
  g->SetPrintArea(-720, -15120, 720, 10800, -720);
  QImage page = Page();
  EXPECT_EQ(kvgui::PrintChart(*g, page), -6570);
  page.save(kvtest::ScreenPath("chart-print-bars"));
  const int x0 = g->m_xApexPoint, y0 = g->m_yApexPoint, W = g->m_xAxisWidth, H = g->m_yAxisHeight;
  ASSERT_LT(y0, 0);
  const int slot = W / 3, b = static_cast<int>(slot * 0.6 / 2);
  const double s = (H - 100) / 100.0;
  for (int k = 1; k <= 3; ++k) {
    const int c = x0 + k * slot - slot / 2;
    const double v = k == 1 ? 30 : k == 2 ? 80 : 50;
    const int h = static_cast<int>(v * s);
    const int px = (c - b + b / 2) / 10;
    // Twips y up: the bar runs from the axis row up the page.
    EXPECT_EQ(page.pixel(px, -(y0 + h / 2) / 10), Q(kGroup0)) << k;
    EXPECT_EQ(page.pixel(px, -(y0 + h + 40) / 10), qRgb(255, 255, 255)) << k;
    EXPECT_NE(page.pixel(px, -(y0 - h / 2) / 10), Q(kGroup0)) << k;
  }
  // The chart stays inside its print area.
  for (int y = 0; y < 60; ++y) EXPECT_EQ(page.pixel(600, y), qRgb(255, 255, 255)) << y;
  for (int y = 660; y < page.height(); ++y) ASSERT_EQ(page.pixel(600, y), qRgb(255, 255, 255)) << y;
}

TEST(ChartPrint, EveryTypePrintsIntoAPdf) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  for (int type : {0, 2, 4, 30, 32}) {
    auto g = SampleChart(type);
    const QString file = QString::fromStdString((dir / ("chart-" + std::to_string(type) + ".pdf")).string());
    {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(file);
      g->SetPrintArea(-720, -15120, 720, 10800, -720);
      kvgui::PrintChart(*g, printer);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << type;
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF")) << type;
    EXPECT_GT(bytes.size(), 2000) << type;
  }
  // And each into a page image, where the shapes are visible.
  for (int type : {1, 2, 3, 4, 20, 21, 30, 31, 32, 320}) {
    auto g = SampleChart(type);
    g->SetPrintArea(-720, -15120, 720, 10800, -720);
    QImage page = Page();
    kvgui::PrintChart(*g, page);
    if (type == 2 || type == 32) page.save(kvtest::ScreenPath(QString("chart-print-type-%1").arg(type)));
    const int ink = type == 3 || type == 4
                        ? Count(page, qRgb(0, 0, 0))
                        : Count(page, Q(kGroup0)) + Count(page, Q(kvchart::Shade(kGroup0, 35)));
    EXPECT_GT(ink, 100) << type;
  }
  EXPECT_TRUE(report.texts().empty());
}
