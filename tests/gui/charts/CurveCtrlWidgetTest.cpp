// The curve control's window, checked by its pixels and driven with the mouse: the curve lies
// where its points say, a click selects it (markers appear) unless the parent refuses, and the
// tooltip shows the point's values.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QToolTip>

#include "../shell/TestScreens.h"
#include "gui/charts/CurveCtrlWidget.h"

namespace {

using kvgui::CurveCtrlWidget;

bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

// A red pixel within one pixel of (x, y).
bool RedNear(const QImage& img, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (IsRed(img.pixel(x + dx, y + dy))) return true;
  return false;
}

int RedCount(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += IsRed(img.pixel(x, y));
  return n;
}

TEST(CurveCtrlWidget, CurveLiesWhereItsPointsSay) {
  CurveCtrlWidget w(nullptr, QRect(0, 0, 420, 320));
  auto& c = w.core();
  c.SetGridPenStyle(0);
  c.SetMargins({70, 20, 20, 50});
  c.AddCurve("a", 255, 0, 1);
  for (int i = 0; i <= 10; ++i) c.AddPoint("a", i, (i % 3) * 10.0);
  c.SetXLabel("Frequenz");
  c.SetYLabel("Wert");
  w.show();
  QImage img = w.grab().toImage();
  // Every point's pixel position (from the last paint) is red, and the line between two
  // points passes through their middle.
  const kvchart::CCurve* a = c.FindCurve("a");
  for (std::size_t i = 0; i < a->m_points.size(); ++i) {
    const auto p = a->m_points[i];
    ASSERT_NE(p.x, -1);
    EXPECT_TRUE(RedNear(img, p.x, p.y)) << i;
    if (i) {
      EXPECT_TRUE(RedNear(img, (p.x + a->m_points[i - 1].x) / 2, (p.y + a->m_points[i - 1].y) / 2)) << i;
    }
  }
  // Nothing red far from the curve: the top-left corner and above the plot area.
  EXPECT_FALSE(IsRed(img.pixel(5, 5)));
  EXPECT_FALSE(RedNear(img, 200, 10));
  // The frame is black at its top-left.
  EXPECT_EQ(img.pixel(69 - 1, 19 - 1) & 0xFFFFFF, 0u);
  const int unselected = RedCount(img);
  kvtest::SaveScreen(&w, "curvectrl-curve");

  // A click on point 4 selects the curve and its markers appear; a refusing parent keeps them off.
  std::vector<int> codes;
  int answer = 1;
  c.notify = [&](const kvchart::NMCURVECTRL& nm) {
    codes.push_back(nm.code);
    return answer;
  };
  const QPoint p4(a->m_points[4].x, a->m_points[4].y);
  QTest::mouseClick(&w, Qt::LeftButton, {}, p4);
  EXPECT_FALSE(a->m_bSelected);
  answer = 0;
  QTest::mouseClick(&w, Qt::LeftButton, {}, p4);
  EXPECT_TRUE(a->m_bSelected);
  EXPECT_EQ(codes, (std::vector<int>{kvchart::CCN_CURVESELECTED, kvchart::CCN_CURVESELECTED}));
  img = w.grab().toImage();
  EXPECT_GT(RedCount(img), unselected + 11 * 20);  // eleven filled circles of radius 4
  QTest::mouseMove(&w, p4);
  EXPECT_TRUE(c.ToolTipActive());
  EXPECT_EQ(c.ToolTipText(), "a[4]: 4.0,10.0");
  kvtest::SaveScreen(&w, "curvectrl-selected");
}

TEST(CurveCtrlWidget, ReplacedControlFillsItsFrame) {
  QWidget frame;
  frame.resize(300, 200);
  CurveCtrlWidget* slot = nullptr;
  kvgui::ReplaceCurveCtrl(slot, &frame);
  CurveCtrlWidget* first = slot;
  first->core().AddCurve("x");
  kvgui::ReplaceCurveCtrl(slot, &frame);
  EXPECT_NE(slot, nullptr);
  EXPECT_EQ(slot->core().GetCurveCount(), 0);
  EXPECT_EQ(frame.findChildren<CurveCtrlWidget*>().size(), 1);
  frame.show();
  EXPECT_EQ(slot->size(), frame.size());
  EXPECT_EQ(slot->objectName(), "99999");
}

}  // namespace
