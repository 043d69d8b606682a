/*
 * Pins the shared constants to exact values, so that an accidental change of a title, path or
 * matrix fails here.
 */
#include "core/general/Globals.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Globals, VersionTitleAndColourConstants) {
  EXPECT_STREQ(g_pszVersion, "3.10");
  EXPECT_EQ(GetProgramTitle(), "Kolvar  LAB 3.10");
  // Compared without tolerance: the constant must round to this very float.
  EXPECT_EQ(g_fPi, 3.1415927f);
  EXPECT_EQ(g_fDegToRad, 0.017453292f);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      EXPECT_EQ(g_HueMatrix1.m[r][c], r == c ? 1.0f : 0.0f);
      EXPECT_EQ(CColorMatrix().m[r][c], r == c ? 1.0f : 0.0f);
    }
  EXPECT_STREQ(KRS_RESULTS_CRITICAL_RAINFLOW, "/Results/Critical/Rainflow/");
  EXPECT_STREQ(KRS_NOT_ANALYSED_FILTERED, "Not Analysed (filtered)");
}

}  // namespace
