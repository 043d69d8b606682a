/*
 * Checks the defaults of a channel's data type record and how UpdateScale turns full scale,
 * preload, raw range and bit mask into a scale and an offset.
 */
#include <gtest/gtest.h>

#include "core/general/DS_Typ.h"

TEST(DSTyp, DefaultsDescribeA16BitFullRange) {
  DS_Typ d;
  EXPECT_DOUBLE_EQ(d.fullScale, 65536.0);
  EXPECT_DOUBLE_EQ(d.preLoad, 0.0);
  EXPECT_DOUBLE_EQ(d.scale, 1.0);
  EXPECT_EQ(d.rawMax, 32767);
  EXPECT_EQ(d.rawMin, -32768);
  EXPECT_EQ(d.bitMask, 0xFFFFu);
  EXPECT_EQ(d.storageCode, 0);
  d.UpdateScale();  // no data type yet: unit scale
  EXPECT_DOUBLE_EQ(d.scale, 1.0);
  EXPECT_DOUBLE_EQ(d.offset, 0.0);
}

TEST(DSTyp, UpdateScaleFromFullScaleAndPreLoad) {
  // For integer storage the expected scale is fullScale / (mask + 1), so a mask of 0x0FFF gives 20
  // / 4096 although the raw range spans 16 bits. A raw range starting at 0 moves the offset down
  // by half the range: 5 - 32768 * 20 / 65536 = 5 - 10 = -5. Float storage ignores full scale and
  // preload and keeps scale 1 and offset 0.
  struct Case {
    std::int32_t storage;
    std::int64_t rawMin, rawMax;
    std::uint64_t mask;
    double fullScale, preLoad;
    double scale, offset;
  } cases[] = {
      {DS_STORE_INT16, -32768, 32767, 0xFFFF, 20.0, 0.0, 20.0 / 65536, 0.0},
      {DS_STORE_INT16, 0, 65535, 0xFFFF, 20.0, 5.0, 20.0 / 65536, 5.0 - 32768 * 20.0 / 65536},
      {DS_STORE_INT16, -32768, 32767, 0x0FFF, 20.0, 0.0, 20.0 / 4096, 0.0},
      {DS_STORE_INT32, -2147483648LL, 2147483647LL, 0xFFFFFFFF, 10.0, 1.0, 10.0 / 4294967296.0, 1.0},
      {DS_STORE_FLOAT32, -32768, 32767, 0xFFFF, 20.0, 3.0, 1.0, 0.0},
      {DS_STORE_FLOAT64, -32768, 32767, 0xFFFF, 20.0, 3.0, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    DS_Typ d;
    d.storageCode = c.storage;
    d.rawMin = c.rawMin;
    d.rawMax = c.rawMax;
    d.bitMask = c.mask;
    d.fullScale = c.fullScale;
    d.preLoad = c.preLoad;
    d.UpdateScale();
    EXPECT_DOUBLE_EQ(d.scale, c.scale) << c.storage << " mask " << c.mask;
    EXPECT_DOUBLE_EQ(d.offset, c.offset) << c.storage << " mask " << c.mask;
  }
  // 20 / 65536 exactly, and -5.0 for the unsigned case
  EXPECT_EQ(20.0 / 65536, 0.00030517578125);
  EXPECT_EQ(5.0 - 32768 * 20.0 / 65536, -5.0);
}
