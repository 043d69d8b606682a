// The rules of a tab change between the comparison page and the mixing page.
#include <gtest/gtest.h>

#include "core/mixing/FileComparison.h"
#include "core/mixing/MixingExchange.h"
#include "core/mixing/MixingModel.h"

namespace {

using namespace kv::mixing;

// Both pages work on the one records vector, and the exchange works on both pages, so the
// declaration order matters: members are built top to bottom, and each initialiser uses the ones
// above it. The hooks capture this, so a Pages object has to stay where it was constructed.
struct Pages {
  std::vector<CInputfileinfo> records = std::vector<CInputfileinfo>(3);
  CFileComparison cmp{records, 2};
  CMixingModel mix{records, 2};
  CMixingExchange ex{cmp, mix};
  std::vector<std::string> calls;
  Pages() {
    for (int p = 0; p < 4; ++p)
      ex.SetHooks(p, {[this, p] { calls.push_back("read" + std::to_string(p)); },
                      [this, p] { calls.push_back("write" + std::to_string(p)); }, {}});
    mix.SetChannelUseFlags(&cmp.useFlags);
    mix.SetDamageMatrix(&cmp.Damage());
  }
};

TEST(MixingExchange, FilesLimitsAndFlagsTravelWithTheTab) {
  Pages p;
  p.ex.SwitchTo(kComparisonPage);  // the first switch: an empty list
  EXPECT_TRUE(p.cmp.GetSelectedFiles().empty());
  p.cmp.SetTicked(0, true);
  p.cmp.SetTicked(2, true);
  p.cmp.SetRepeatLimits({2}, {4}, {40});
  p.cmp.necessary = {0, 0, 1};
  // Drops what the first switch and the setup logged, so the next check sees a single tab change:
  // page 0 is read before page 1 is written.
  p.calls.clear();
  p.ex.SwitchTo(kMixingPage);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"read0", "write1"}));
  EXPECT_EQ(p.mix.FileList(), (std::vector<unsigned>{0, 2}));
  // The mixing page counts by position in its file list: position 1 of {0, 2} is record 2, whose
  // minimum was set to 4.
  EXPECT_EQ(p.mix.MinRepeats(1), 4u);
  EXPECT_TRUE(p.mix.DivisorFlagsPresent());
  ASSERT_NE(p.mix.evaluationSettings, nullptr);
  // The mixing page drops file 0; going back unticks it on the comparison page.
  p.mix.SetFileList({2});
  p.ex.SwitchTo(kComparisonPage);
  EXPECT_EQ(p.cmp.ticked, (std::vector<int>{0, 0, 1}));
  // Without a necessary file the divisor flags are cleared.
  p.cmp.necessary = {0, 0, 0};
  p.ex.SwitchTo(kMixingPage);
  EXPECT_FALSE(p.mix.DivisorFlagsPresent());
}

TEST(MixingExchange, RestoredSettingsReachTheComparisonOnce) {
  Pages p;
  p.ex.SwitchTo(kComparisonPage);
  p.ex.SwitchTo(kMixingPage);
  p.mix.restoredSettings = {2, 3, 4, 5, 6, 50};
  p.mix.settingsRestored = true;
  p.ex.SwitchTo(kComparisonPage);
  EXPECT_DOUBLE_EQ(p.cmp.weights[1], 3);
  EXPECT_DOUBLE_EQ(p.cmp.percentage, 50);
  // settingsRestored hands the restored values over for one switch only. A weight edited
  // afterwards, here 9, must survive the next round trip and not fall back to the restored 3.
  p.cmp.weights[1] = 9;
  p.ex.SwitchTo(kMixingPage);
  p.ex.SwitchTo(kComparisonPage);
  EXPECT_DOUBLE_EQ(p.cmp.weights[1], 9);
}

TEST(MixingExchange, CheckRowsAreNotRewrittenFromTheUserPage) {
  Pages p;
  p.ex.SwitchTo(kUserPage);
  p.calls.clear();
  p.ex.SwitchTo(kComparisonPage);
  EXPECT_EQ(p.calls, std::vector<std::string>{});
  p.ex.SwitchTo(kResultsFilePage);
  p.calls.clear();
  p.ex.SwitchTo(kComparisonPage);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"write0"}));
}

}  // namespace
