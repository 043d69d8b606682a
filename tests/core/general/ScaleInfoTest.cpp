#include "core/general/ScaleInfo.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CScaleInfo> Record(double xMax, double xMin, double yMax, double yMin) {
  auto r = std::make_unique<CScaleInfo>();
  r->xMax = xMax;
  r->xMin = xMin;
  r->yMax = yMax;
  r->yMin = yMin;
  return r;
}

TEST(ScaleInfoMerge, SingleRecordIsCopied) {
  std::vector<std::unique_ptr<CScaleInfo>> list;
  list.push_back(Record(3, -2, 7, 1));
  list[0]->xAuto = 0;
  list[0]->xLogMax = 100;
  list[0]->y2LogMin = -4;
  const CScaleInfo m = MergeScaleInfos(list);
  EXPECT_EQ(m.xAuto, 0);
  EXPECT_EQ(m.xMax, 3);
  EXPECT_EQ(m.xMin, -2);
  EXPECT_EQ(m.yMax, 7);
  EXPECT_EQ(m.yMin, 1);
  EXPECT_EQ(m.xLogMax, 100);
  EXPECT_EQ(m.y2LogMin, -4);
}

// The merged range must cover every curve: maxima take the largest, minima the smallest value
// (taking the larger minimum would cut the lowest curve off the axis).
TEST(ScaleInfoMerge, RangesCoverEveryRecordAndLogXComesFromTheFirst) {
  std::vector<std::unique_ptr<CScaleInfo>> list;
  list.push_back(Record(10, -5, 1, -1));
  list.push_back(Record(20, 0, 4, -8));
  list.push_back(nullptr);
  list[0]->xLogMax = 1000, list[0]->xLogMin = 0.1;
  list[1]->xLogMax = 5000, list[1]->xLogMin = 0.001;
  list[0]->yAuto = 0, list[1]->yAuto = 1;
  list[0]->xAuto = 0, list[1]->xAuto = 0;
  list[1]->yLogMin = -30, list[1]->y2Min = -3, list[1]->y2Max = 9;
  const CScaleInfo m = MergeScaleInfos(list);
  EXPECT_EQ(m.xMax, 20);
  EXPECT_EQ(m.xMin, -5);
  EXPECT_EQ(m.yMax, 4);
  EXPECT_EQ(m.yMin, -8);
  EXPECT_EQ(m.yLogMin, -30);
  EXPECT_EQ(m.y2Min, -3);
  EXPECT_EQ(m.y2Max, 9);
  EXPECT_EQ(m.xLogMax, 1000);
  EXPECT_EQ(m.xLogMin, 0.1);
  EXPECT_EQ(m.yAuto, 1);
  EXPECT_EQ(m.xAuto, 0);
}

}  // namespace
