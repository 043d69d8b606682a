#include "core/counting/HeaderInformation.h"

#include <gtest/gtest.h>

#include <memory>

// The defaults are what every dialog that builds these records relies on for "not known".
TEST(CHeaderInformation, StartsWithTheNeutralHeaderAndCopiesIndependently) {
  CHeaderInformation h;
  EXPECT_EQ(h.scale, 1.0);
  EXPECT_EQ(h.simId, "0");
  EXPECT_TRUE(h.numberText.empty() && h.name.empty() && h.text3.empty() && h.unit.empty());
  EXPECT_EQ(h.offset + h.halfRange + h.physicalMin + h.centre + h.further1 + h.further2, 0.0);
  EXPECT_EQ(h.mapNumber, 0);
  EXPECT_EQ(h.storageType, 0);

  h.name = "Fz";
  h.unit = "kN";
  h.further1 = 2.5;
  CHeaderInformation copy = h;
  h.name = "Fx";
  h.unit = "N";
  EXPECT_EQ(copy.name, "Fz");
  EXPECT_EQ(copy.unit, "kN");
  EXPECT_EQ(copy.further1, 2.5);

  // Owners keep them behind base pointers and delete them there.
  std::unique_ptr<CChannelInfo> base = std::make_unique<CHeaderInformation>();
  EXPECT_NE(dynamic_cast<CHeaderInformation*>(base.get()), nullptr);
}
