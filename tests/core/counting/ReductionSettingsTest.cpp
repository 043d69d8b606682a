// The reduction dialogs' decisions and the matrix viewer's reading: the shared channel choice,
// the order rules, the corrected time window, the class limits of the load-cycle reduction
// and class counts taken from a file.
#include "core/counting/ReductionSettings.h"

#include <gtest/gtest.h>

#include "core/counting/CountMatrixView.h"
#include "core/dataio/MemoryFormat.h"
#include "core/general/MainClassInfo.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

TEST(ReductionSettingsTest, ChoiceIsSharedThroughTheProfileAndTheOrderFollowsIt) {
  kvtest::TempDir dir;
  kv::Profile profile(dir.path() / "p.ini");
  profile.writeString("Last_used", "Select_PV_Slice", "1 2 5 ");
  CReductionSelection a(4);
  a.LoadFromProfile(profile);
  EXPECT_EQ(a.marks, (std::vector<std::int16_t>{0, 1, 1, 0, 0}));  // 5 is beyond the file
  a.linear = true;
  a.marks[4] = 1;
  EXPECT_EQ(a.Apply(profile), 1);
  EXPECT_EQ(a.selected, (std::vector<unsigned>{0, 1, 2, 4}));
  EXPECT_EQ(a.order, 3);
  EXPECT_EQ(profile.getString("Last_used", "Select_PV_Slice", ""), "1 2 4 ");
  // The other dialog starts from the same choice.
  CReductionSelection b(4, 7);
  b.LoadFromProfile(profile);
  b.linear = true;
  b.Apply(profile);
  EXPECT_EQ(b.order, 3);  // limited to the selected count
  b.order = 0;
  b.Apply(profile);
  EXPECT_EQ(b.order, 1);
  b.order = 3;
  b.linear = false;
  b.Apply(profile);
  EXPECT_EQ(b.order, 1);
  EXPECT_EQ(b.combinations, 3u);
  EXPECT_EQ(b.CombinationText(), "3");
  // Nothing selected: refused, the profile keeps the last choice.
  CReductionSelection none(4);
  EXPECT_EQ(none.Apply(profile), 0);
  EXPECT_EQ(profile.getString("Last_used", "Select_PV_Slice", ""), "1 2 4 ");
}

TEST(ReductionSettingsTest, WindowsOfFewerThanThreeSamplesAreCorrected) {
  for (float w : {0.0f, -1.0f, 0.02f, std::nanf("")}) {
    CReductionWindow win{100.0, 1000, w};
    EXPECT_TRUE(win.Correct()) << w;
    EXPECT_FLOAT_EQ(win.window, 0.0505f);
    EXPECT_EQ(win.PointsPerWindow(), 5);
    EXPECT_EQ(win.Windows(), 198);
  }
  CReductionWindow ok{100.0, 1000, 1.0f};
  EXPECT_FALSE(ok.Correct());
  EXPECT_EQ(ok.PointsPerWindow(), 100);
  EXPECT_EQ(ok.Windows(), 10);
  EXPECT_TRUE(CheckSuppressionPercent(1.0).empty());
  EXPECT_TRUE(CheckSuppressionPercent(0.0).empty());
  EXPECT_FALSE(CheckSuppressionPercent(-0.5).empty());
}

TEST(ReductionSettingsTest, SuppressionPercentWidensTheClassLimitsAroundTheData) {
  // The load-cycle reduction hands its suppression percentage (1.0 by default) to the class
  // limits as scale percent: the limits must still hold the whole range, or the largest
  // cycles would be cut off the slices.
  for (auto [lo, hi] : {std::pair{-50.0, 80.0}, {100.0, 300.0}, {-400.0, -100.0}}) {
    std::vector<CMainClassInfo> infos(1);
    infos[0].EmptyMarginPercent = 10.0;
    const double minima[] = {0, lo}, maxima[] = {0, hi};
    SetClassLimitsWithMargin(64, infos, minima, maxima, 1.0f);
    EXPECT_LE(infos[0].Lower, lo) << lo << " " << hi;
    EXPECT_GE(infos[0].Upper, hi) << lo << " " << hi;
    EXPECT_LT(infos[0].Upper - infos[0].Lower, 2.0 * (hi - lo));
  }
}

namespace {

// A counting-result file in memory with a class count of the test's choosing.
class ResultWithCount : public CMemoryFormat {
 public:
  explicit ResultWithCount(int n) : CMemoryFormat(2, {{0.0, 0.0}}, 2) { Header().classCount = n; }
  int ReadCountMatrixDouble(int c, int, int, int, double* values, double* sum) override {
    const int e = GetClassCount() + 1;
    for (int i = 0; i < e * e; ++i) values[i] = i == 3 + 5 * e ? 2.9 * c : 0.0;
    *sum = 2.9 * c;
    return 1;
  }
};

}  // namespace

TEST(ReductionSettingsTest, MatrixViewerRefusesClassCountsItCannotHold) {
  for (int n : {513, 100000, -1, 2147483647}) {
    ResultWithCount file(n);
    CCountMatrixView view;
    EXPECT_FALSE(view.Read(file, 1)) << n;
    EXPECT_TRUE(view.counts.empty());
    EXPECT_FALSE(view.error.empty());
  }
  ResultWithCount file(64);
  CCountMatrixView view;
  ASSERT_TRUE(view.Read(file, 2));
  EXPECT_EQ(view.counts.size(), 65u * 65u);
  EXPECT_EQ(view.Cell(3, 5), 5);  // 5.8 truncated
  EXPECT_EQ(view.Cell(5, 3), 0);
  EXPECT_EQ(view.Cell(65, 0), 0);
  EXPECT_EQ(view.occupied, 1);
  ResultWithCount empty(0);
  ASSERT_TRUE(view.Read(empty, 1));
  EXPECT_EQ(view.counts.size(), 1u);
}
