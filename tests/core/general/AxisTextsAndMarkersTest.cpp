// The axis labels' number texts and marker placement, checked against values worked out by hand.
#include <gtest/gtest.h>

#include "core/general/NumberText.h"
#include "core/general/Standard.h"

namespace {

TEST(AxisTexts, DecimalsAndExponents) {
  EXPECT_EQ(GetDecimalPlaces(0), 1);
  EXPECT_EQ(GetDecimalPlaces(20), 1);
  EXPECT_EQ(GetDecimalPlaces(0.5), 2);
  EXPECT_EQ(GetDecimalPlaces(0.05), 3);
  EXPECT_EQ(GetDecimalPlaces(2.5), 2);
  EXPECT_EQ(ShortenExponent("1.5E+003"), "1.5E+03");
  EXPECT_EQ(ShortenExponent("2e-010"), "2e-10");
  EXPECT_EQ(ShortenExponent("12.5"), "12.5");
}

TEST(Marker, CloseMarkersAreSuppressed) {
  CStandard s;
  EXPECT_FALSE(s.PlaceMarker(100, 100));  // near the initial (0, 0)
  EXPECT_TRUE(s.PlaceMarker(1000, 1000));
  // This point is 200 and 100 units from the last placed marker, which is too close. A refusal
  // must not move MarkerX and MarkerY, since the next distance is measured from them.
  EXPECT_FALSE(s.PlaceMarker(1200, 1100));
  EXPECT_EQ(s.MarkerX, 1000);
  EXPECT_EQ(s.MarkerY, 1000);
  EXPECT_TRUE(s.PlaceMarker(1300, 1000));
}

TEST(Marker, Shapes) {
  using P = MarkerPrimitive;
  EXPECT_EQ(CStandard::MarkerShape(2, 0, 0),
            (std::vector<P>{{P::Line, -120, 0, 120, 0}, {P::Line, 0, -120, 0, 120}}));
  // With a half size of 120, centre 10 gives the edges -110 and 130.
  EXPECT_EQ(CStandard::MarkerShape(1, 10, 10)[1], (P{P::Rectangle, -110, 130, 130, -110}));
  EXPECT_EQ(CStandard::MarkerShape(7, 0, 0), (std::vector<P>{{P::Ellipse, -120, 120, 120, -120}}));
}

}  // namespace
