// The diagnosis limit check on a small table of values: defaults, the criterion the first check
// shows, limits that are met exactly, and criteria outside the listed ones.
#include <gtest/gtest.h>

#include <cmath>

#include "core/batch/DiagnosisLimits.h"

namespace {

// Two files of two channels; every criterion 1 unless set.
ExtremesValues SmallTable() {
  ExtremesValues v;
  v.files = 2;
  v.channels = 2;
  v.value.assign(kCritEnd, std::vector<std::vector<double>>(3, std::vector<double>(3, 1.0)));
  v.value[kCritCrest][2][1] = 12.0;       // file 2 over the crest limit of 10
  v.value[kCritSlopeCrest][1][2] = 41.0;  // file 1 over the slope-crest limit of 40
  v.value[kCritRangeUsage][1][1] = 95.0;  // exactly at its limit: passes
  v.value[kCritMin][2][2] = -3.0;
  return v;
}

TEST(DiagnosisLimits, FirstCheckShowsTheLastViolatedCriterionThenKeepsTheChoice) {
  const ExtremesValues v = SmallTable();
  DiagnosisLimits d = DiagnosisLimits::Defaults(v, 9);
  EXPECT_DOUBLE_EQ(d.lower[kCritMin], -3.0);  // spans 0 and the values
  EXPECT_DOUBLE_EQ(d.upper[kCritMin], 1.0);
  EXPECT_DOUBLE_EQ(d.lower[kCritMax], 0.0);
  EXPECT_TRUE(d.used[kCritCrest] && d.used[kCritRangeUsage] && d.used[kCritSlopeCrest]);
  EXPECT_FALSE(d.used[kCritRms]);
  d.Refresh(v);
  EXPECT_EQ(d.current, kCritSlopeCrest);
  EXPECT_TRUE(d.fileMarked[1]);
  EXPECT_TRUE(d.fileMarked[2]);
  EXPECT_FALSE(d.Violates(kCritRangeUsage, 95.0));
  EXPECT_FALSE(d.Violates(kCritCrest, std::nan("")));
  d.current = kCritMin;
  d.Refresh(v);
  EXPECT_EQ(d.current, kCritMin);
  // Raising the limits clears the marks.
  d.SetUpper(kCritCrest, 20.0);
  d.SetUpper(kCritSlopeCrest, 50.0);
  EXPECT_EQ(d.current, kCritSlopeCrest);
  d.Refresh(v);
  EXPECT_FALSE(d.fileMarked[1]);
  EXPECT_FALSE(d.fileMarked[2]);
}

TEST(DiagnosisLimits, OnlyListedCriteriaTakePart) {
  const ExtremesValues v = SmallTable();
  DiagnosisLimits d = DiagnosisLimits::Defaults(v, 4);  // crest (5) and beyond are not listed
  EXPECT_FALSE(d.used[kCritCrest]);
  d.Refresh(v);
  EXPECT_FALSE(d.fileMarked[1]);
  EXPECT_FALSE(d.fileMarked[2]);
  d.SetLower(kCritCrest, 100.0);  // outside the list: ignored
  EXPECT_DOUBLE_EQ(d.lower[kCritCrest], 0.0);
  EXPECT_EQ(d.current, 1);
}

}  // namespace
