// The zoom steps of the picture view: the table's limits and the factor that fits a rectangle.
#include <gtest/gtest.h>

#include "gui/pictures/ZoomTable.h"

TEST(ZoomTable, StepsLimitsAndRefusedTables) {
  CZoomTable t;
  ASSERT_EQ(t.Count(), 13);
  const float expected[] = {0.125f, 1.0f / 6, 0.25f, 1.0f / 3, 0.5f, 2.0f / 3, 1.0f,
                            1.5f,   2.0f,     3.0f,  4.0f,     6.0f, 8.0f};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(t.Step(i), expected[i]) << i;
  EXPECT_EQ(t.IndexOf(1.0f), 6);
  EXPECT_EQ(t.NextLarger(8.0f), -1);
  EXPECT_EQ(t.NextSmaller(0.125f), -1);
  EXPECT_EQ(t.NextLarger(1.2f), 7);
  EXPECT_EQ(t.NextSmaller(1.2f), 6);
  EXPECT_EQ(t.NextLarger(1.0f), 7) << "from a step, the next one";
  EXPECT_EQ(CZoomTable::Clamp(25), 20);
  EXPECT_EQ(CZoomTable::Clamp(0.01f), 0.05f);

  const float same[] = {0.5f, 0.5f, 2.0f}, down[] = {2.0f, 1.0f}, low[] = {0.04f, 1.0f},
              high[] = {1.0f, 21.0f}, ok[] = {0.5f, 1.0f, 2.0f};
  EXPECT_FALSE(t.SetZoomTable(same, 3));
  EXPECT_FALSE(t.SetZoomTable(down, 2));
  EXPECT_FALSE(t.SetZoomTable(low, 2));
  EXPECT_FALSE(t.SetZoomTable(high, 2));
  EXPECT_FALSE(t.SetZoomTable(ok, 0));
  EXPECT_FALSE(t.SetZoomTable(nullptr, 3));
  EXPECT_EQ(t.Count(), 13) << "a refused table changes nothing";
  EXPECT_TRUE(t.SetZoomTable(ok, 3));
  EXPECT_EQ(t.IndexOf(1.0f), 1);
}

TEST(ZoomTable, FactorForARectangle) {
  // A 400 x 300 client without bars; bars 16 wide.
  CZoomClient c{400, 300, false, false, 16, 16};
  // A wide picture: the width decides, and since it is lower than the client the vertical bar
  // will not be needed.
  EXPECT_FLOAT_EQ(ZoomFactorForRect(800, 100, c), 399.0f / 800);
  // A tall picture: the height decides; the horizontal bar's room comes back.
  EXPECT_FLOAT_EQ(ZoomFactorForRect(100, 800, c), 299.0f / 800);
  c.hasVerticalBar = c.hasHorizontalBar = true;
  EXPECT_FLOAT_EQ(ZoomFactorForRect(100, 800, c), 315.0f / 800);
}
