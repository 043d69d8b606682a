/*
 * Checks how channels are picked for a multiaxial run and how the whole command behaves on one
 * file. A selection is loaded from the profile as ticked flags, reduced to an order and a number
 * of combinations, and on acceptance stored again and split into selected and unselected lists.
 * Those lists, each with a leading 0, have the form the command takes. The command tests then run
 * combining, counting and report in one call and look at the files and progress captions it
 * leaves.
 */
#include "core/counting/MultiaxialSelection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "MultiaxialTestSupport.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

namespace {

using namespace mxtest;

// The directory must be declared first, because the profile's path is built from it.
struct Stored {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
};

TEST(MultiSelection, TakesTheLastSelectionFromTheProfileAtMost24) {
  struct Case {
    const char* stored;  // null: no entry
    int channels;
    std::vector<int> ticked;
  };
  std::vector<int> first24;
  std::string upTo30;
  for (int i = 1; i <= 30; ++i) {
    if (i <= 24) first24.push_back(i);
    upTo30 += std::to_string(i) + " ";
  }
  // Without an entry channel 1 is ticked. A stored channel beyond the file's count is dropped, as
  // 9 is with four channels, and of thirty stored channels the first 24 remain. The last case
  // points into upTo30, which must not change from here on.
  const std::vector<Case> cases = {
      {nullptr, 4, {1}}, {"", 4, {1}}, {"2 4 ", 4, {2, 4}}, {"3 9 ", 4, {3}}, {upTo30.c_str(), 30, first24},
  };
  for (const Case& c : cases) {
    Stored s;
    if (c.stored) s.profile.writeString("Last_used", "Select_Multi", c.stored);
    CMultiSelection sel(c.channels);
    sel.LoadFromProfile(s.profile);
    std::vector<int> ticked;
    for (int i = 1; i <= c.channels; ++i)
      if (sel.flags[static_cast<std::size_t>(i)]) ticked.push_back(i);
    EXPECT_EQ(ticked, c.ticked) << (c.stored ? c.stored : "(none)");
  }
}

TEST(MultiSelection, OkListsTheChannelsStoresThemAndCapsTheOrder) {
  Stored s;
  CMultiSelection sel(6);
  sel.flags[2] = sel.flags[5] = 1;
  EXPECT_EQ(sel.UpdateCombinationCount(), 2u);
  EXPECT_EQ(sel.order, 2);  // order 3 with two ticked channels
  // Two single channels plus the pair with equal and with opposite signs make 4.
  EXPECT_EQ(sel.combinations, 4u);
  EXPECT_TRUE(sel.Accept(s.profile));
  EXPECT_EQ(s.profile.getString("Last_used", "Select_Multi"), "2 5 ");
  EXPECT_EQ(sel.selected, (std::vector<int>{0, 2, 5}));
  EXPECT_EQ(sel.unselected, (std::vector<int>{0, 1, 3, 4, 6}));
  // The count leaves out the leading 0 of the list: channels 1, 3, 4 and 6.
  EXPECT_EQ(sel.unselectedCount, 4);

  sel.flags[2] = sel.flags[5] = 0;
  EXPECT_FALSE(sel.Accept(s.profile));  // nothing ticked: order 0 is refused
  EXPECT_EQ(sel.order, 0);
}

TEST(MultiSelection, HeadersComeFromTheFirstFile) {
  kvtest::TempDir dir;
  svctest::writeLuran(dir / "h.RMS", 3, 10, [](std::uint64_t, int) { return 0.0; }, 1,
                      [](int c) { return 1000.0 * c; });
  auto f = svctest::openLuran(dir / "h.RMS", svctest::kRead);
  ASSERT_TRUE(f);
  const std::vector<CHeaderInformation> list = BuildHeaderList(*f, 3);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].numberText, "3");
  EXPECT_EQ(list[2].name, "Ch3");
  EXPECT_EQ(list[2].unit, "kN");
  // The list counts from 0, so entry 2 is channel 3, whose range was written as 1000 * 3.
  EXPECT_NEAR(list[2].halfRange, 3000.0, 0.1);
  EXPECT_EQ(list[2].simId, "0");
}

TEST(MultiaxialRainflowCommand, OneFileRunsEveryStepIntoItsDamageFile) {
  Project pr;
  pr.addFile("one.RMS", 3, 800, [](std::uint64_t s, int c) { return 500.0 * std::sin(s * 0.1 * c); });
  // Channels 1 and 3 are combined at order 2; the final 1 keeps the unselected channel 2 in the
  // combined file.
  EXPECT_EQ(RunMultiaxialRainflow(pr.p, pr.progress, {0, 1, 3}, {0, 2}, 2, 1), 1);
  EXPECT_TRUE(std::filesystem::exists(pr.path("one_MULTI.RAI")));
  const std::vector<std::string> lines = textLines(pr.path("one.MFA"));
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[2], "Dimensions:\t 2");
  EXPECT_EQ(lines[3], "Combinations:\t 4");
  auto combined = svctest::openLuran(pr.path("one_MULTI.RMS"), svctest::kRead);
  ASSERT_TRUE(combined);
  EXPECT_EQ(combined->GetChannelCount(), 5);  // four combinations and channel 2 kept
}

// The combined files are written under the program's numbered caption, in its language.
TEST(MultiaxialRainflowCommand, TheCombinationsStepIsCaptionedInTheProgramsLanguage) {
  // The override belongs to no object and would reach later tests, so it is removed right after
  // the run.
  kv::SetStringOverride(35585, "Computing combinations");
  Project pr;
  pr.addFile("one.RMS", 3, 800, [](std::uint64_t s, int c) { return 500.0 * std::sin(s * 0.1 * c); });
  EXPECT_EQ(RunMultiaxialRainflow(pr.p, pr.progress, {0, 1, 3}, {0, 2}, 2, 1), 1);
  kv::RemoveStringOverride(35585);
  EXPECT_NE(std::find(pr.sink.captions.begin(), pr.sink.captions.end(), "Computing combinations"), pr.sink.captions.end());
  // The writing of the combined files is no exception.
  EXPECT_EQ(std::find(pr.sink.captions.begin(), pr.sink.captions.end(), "Berechne Kombinationen"), pr.sink.captions.end());
}

}  // namespace
