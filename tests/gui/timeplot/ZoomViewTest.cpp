// The "Zoom" overview beside a time plot, used as a person does: it follows the plot's loads,
// a drag in it loads the dragged range, a click moves the shown range, the right button
// returns to the whole file, and its highlighted range is inverted in its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

#include "../../core/plots/PlotFakes.h"
#include "TestScreens.h"
#include "core/timeplot/TPlotDoc.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/timeplot/ZoomView.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace kvgui;

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Drag(QWidget* w, QPoint from, QPoint to) {
  Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

struct ZoomViewFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  CTPlotDocument* document = nullptr;
  std::unique_ptr<CTPlotView> view;
  CTPlotDoc* plot = nullptr;

  void SetUp() override {
    auto doc = std::make_unique<CTPlotDoc>(&profile);
    plot = doc.get();
    // 100001 samples at 1000 Hz: a slow sine on channel 1, a ramp on channel 2.
    plot->AddOpenFile(plottest::MakeFile(2, 100001, 1000.0, [](int c, std::uint64_t k) {
      return c == 1 ? std::sin(k * 2e-4) * 50.0 : k * 1e-3;
    }));
    plot->SetFileNames({(dir / "run1.RSP").string()});
    plot->AddFileChannel(1, 1);
    plot->AddFileChannel(1, 2);
    plot->m_curveColours = {0x0000FF, 0xFF0000};
    document = new CTPlotDocument(std::move(doc));
    view = std::make_unique<CTPlotView>(document);
    view->resize(700, 500);
    ASSERT_TRUE(plot->LoadChannels(0, 1e9, 0));
    plot->m_updateAllViews();
  }
  void TearDown() override {
    view.reset();
    delete document;
  }
  CZoomView* Zoom() const { return document->zoomWindow(); }
};

// The first column and the value of the background in the grabbed picture.
QRgb Pixel(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

TEST_F(ZoomViewFixture, FollowsTheLoadsAndReloadsWhatTheMousePicks) {
  CZoomView* z = Zoom();
  ASSERT_NE(z, nullptr);
  EXPECT_TRUE(z->windowFlags() & Qt::Tool);
  z->resize(310, 210);
  QApplication::processEvents();
  EXPECT_EQ(z->windowTitle(), "Zoom (1.0x)");
  ASSERT_EQ(z->model().m_series.size(), 2u);  // from the loaded curves: they cover the file
  const int points = z->model().m_points;
  EXPECT_EQ(points, static_cast<int>(plot->m_plots[0]->m_points.size()));
  kvtest::SaveScreen(z, "zoom-view-whole");

  // Whole data shown: neither a click nor the right button can change it.
  const double end = plot->m_endTime;
  Mouse(z, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  Mouse(z, QEvent::MouseButtonRelease, {100, 100}, Qt::LeftButton, Qt::NoButton);
  Mouse(z, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(z->m_beeps, 2);
  EXPECT_EQ(plot->m_endTime, end);

  // A drag over pixels 50..150 loads samples 15001..48334.
  Drag(z, {50, 60}, {150, 120});
  EXPECT_EQ(plot->m_nIndexFrom, 15001u);
  EXPECT_NEAR(plot->m_startTime, 15.0, 1e-9);
  EXPECT_NEAR(plot->m_endTime, 48.333, 1e-9);
  EXPECT_EQ(z->model().RangeFirst(), 15001u);
  EXPECT_EQ(z->model().RangeLast(), 48334u);
  EXPECT_EQ(z->windowTitle(), "Zoom (3.0x)");
  // The series stay those of the whole file; the zoom only moves the highlight.
  EXPECT_EQ(z->model().m_points, points);

  // The shown range is inverted: inside it the background turns to its complement.
  const QImage img = z->grab().toImage();
  kvtest::SaveScreen(z, "zoom-view-zoomed");
  const QRgb background = Pixel(img, 2, 2);
  EXPECT_EQ(Pixel(img, 100, 2), (~background) & 0xFFFFFF);
  EXPECT_EQ(Pixel(img, 40, 2), background);
  EXPECT_EQ(Pixel(img, 160, 2), background);
  // A curve is drawn in each band.
  int coloured = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 160; x < 300; ++x)
      if (Pixel(img, x, y) == 0xFF0000 || Pixel(img, x, y) == 0x0000FF) ++coloured;
  EXPECT_GT(coloured, 100);

  // A click near the left edge moves the shown range to the start, its length kept.
  Mouse(z, QEvent::MouseButtonPress, {6, 100}, Qt::LeftButton, Qt::LeftButton);
  Mouse(z, QEvent::MouseButtonRelease, {6, 100}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(z->model().RangeFirst(), 1u);
  EXPECT_EQ(z->model().RangeLast(), 1u + 48334u - 15001u);

  // The right button returns to the whole file.
  Mouse(z, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(z->model().RangeFirst(), 1u);
  EXPECT_EQ(z->model().RangeLast(), 100001u);
  EXPECT_EQ(z->windowTitle(), "Zoom (1.0x)");
}

TEST_F(ZoomViewFixture, ClosingIsRememberedAndOtherKindsHaveNone) {
  CZoomView* z = Zoom();
  ASSERT_NE(z, nullptr);
  z->setGeometry(40, 50, 320, 220);
  z->close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Zoom(), nullptr);
  EXPECT_EQ(profile.getInt("ZoomView", "left", -1), 40);
  EXPECT_EQ(profile.getInt("ZoomView", "right", -1), 360);
  view.reset();
  delete document;
  document = nullptr;
  EXPECT_EQ(profile.getInt("Last_used", "ShowZoomView", 7), 0);

  // The next plot opens without it; with the window back, an overlay plot drops it on load.
  SetUp();
  EXPECT_EQ(Zoom(), nullptr);
  document->createZoomWindow();
  ASSERT_NE(Zoom(), nullptr);
  EXPECT_EQ(Zoom()->geometry(), QRect(40, 50, 320, 220));
  plot->m_layoutMode = kKindOverlay;
  plot->m_updateAllViews();
  EXPECT_EQ(Zoom(), nullptr);
  document->createZoomWindow();
  view.reset();
  delete document;
  document = nullptr;
  EXPECT_EQ(profile.getInt("Last_used", "ShowZoomView", 7), 1);
}

}  // namespace
