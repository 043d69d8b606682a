// The remembered channel choices of the merge and the extract: the extract's one list with its
// trailing blanks and first-use default, and the merge's per-file keys beyond file 127.
#include <gtest/gtest.h>

#include "core/processing/ChannelExtract.h"
#include "platform/Profile.h"

namespace {

class RememberedChannels : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& k : kv::Profile::user().keys("Last_used")) kv::Profile::user().removeKey("Last_used", k);
  }
};

TEST_F(RememberedChannels, ExtractListIsWrittenWithBlanksAndReadBack) {
  // First use: channel 1.
  std::vector<MergeEntry> s = LoadExtractSelection(8);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].channel, 1);
  StoreExtractSelection({{1, 2}, {1, 4}});
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Time Extract", ""), "2 4 ");
  s = LoadExtractSelection(8);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1].channel, 4);
  // Channels beyond the largest count are dropped.
  StoreExtractSelection({{1, 3}, {1, 12}});
  s = LoadExtractSelection(8);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].channel, 3);
}

TEST_F(RememberedChannels, MergeKeepsAKeyForEveryFileOfALargeProject) {
  std::vector<MergeEntry> chosen{{1, 2}, {128, 3}, {200, 1}, {200, 5}};
  StoreMergeSelection(200, chosen);
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Time Merge_128", "-"), "3 ");
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Time Merge_200", "-"), "1 5 ");
  // A file without a chosen channel stores an empty text and starts with channel 1 next time.
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Time Merge_2", "-"), "");
  const std::vector<MergeEntry> back = LoadMergeSelection(200, 8);
  int file2 = 0, file200 = 0;
  for (const MergeEntry& e : back) {
    file2 += e.file == 2 && e.channel == 1;
    file200 += e.file == 200;
  }
  EXPECT_EQ(file2, 1);
  EXPECT_EQ(file200, 2);
}

}  // namespace
