// The user pages' own channels: a new count keeps what remains, and the refusal by zero
// targets counts every channel on those pages.
#include <gtest/gtest.h>

#include "core/mixing/MixingModel.h"
#include "core/mixing/UserChannels.h"

namespace {

using namespace kv::mixing;

TEST(UserChannels, NewCountKeepsTheChannelsThatRemain) {
  CUserChannels u(2, 2);
  u.InitChannelNames();
  u.useFlags = {0, 1};
  u.damage = {{1, 2}, {3, 4}};
  u.Resize(4, true);
  EXPECT_EQ(u.names, (std::vector<std::string>{"Channel 1", "Channel 2", "Channel_03", "Channel_04"}));
  EXPECT_EQ(u.useFlags, (std::vector<int>{0, 1, 1, 1}));
  EXPECT_EQ(u.damage[1], (std::vector<double>{3, 4, 0, 0}));
  // A single channel is always used; surplus names stay for a later count.
  u.Resize(1, true);
  EXPECT_EQ(u.useFlags, (std::vector<int>{1}));
  EXPECT_EQ(u.damage[0], (std::vector<double>{1}));
  EXPECT_EQ(u.names.size(), 4u);
  // The results-file page names its channels after the groups itself.
  CUserChannels g(1, 0);
  g.Resize(2, false);
  EXPECT_TRUE(g.names.empty());
}

TEST(UserChannels, TypedCounts) {
  struct Case {
    const char* text;
    int count;
  };
  for (const Case& c : {Case{"12", 12}, Case{"3x", 3}, Case{"0", 1}, Case{"-2", 1}, Case{"abc", 1}, Case{"", 1},
                        Case{"99999", 2000}})
    EXPECT_EQ(ParseChannelCount(c.text), c.count) << c.text;
}

TEST(UserChannels, ZeroTargetsOfAllChannelsRefuse) {
  std::vector<CInputfileinfo> records(2);
  for (auto& r : records) {
    r.SampleRate = 100;
    r.SampleCount = 360000;
  }
  std::vector<std::vector<double>> damage = {{1, 1, 1}, {2, 1, 1}};
  std::vector<int> flags = {0, 1, 1};
  CMixingModel m(records, 3);
  m.SetDamageMatrix(&damage);
  m.SetChannelUseFlags(&flags);
  m.targets = {0, 0, 1};
  int zero = -1;
  // The mixing page counts the used channel's zero target only: one of three is not too many.
  EXPECT_NE(m.ComputeMixing({}, {}, &zero), MixingOutcome::TooManyZeroTargets);
  EXPECT_EQ(zero, 1);
  m.zeroTargetsOfAllChannels = true;
  EXPECT_EQ(m.ComputeMixing({}, {}, &zero), MixingOutcome::TooManyZeroTargets);
  EXPECT_EQ(zero, 2);
}

}  // namespace
