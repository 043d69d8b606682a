// The result-quantity descriptors: the table, the main-result words put in (and put in again),
// the copies into caller buffers, and trim.
#include <gtest/gtest.h>

#include "core/krs/ResultQuantity.h"

using kv::krs::CResultQuantityTable;

namespace {

TEST(ResultQuantity, TheTableHoldsSixtyNineDescriptorsInNumberOrder) {
  CResultQuantityTable t;
  const auto& q = t.quantities();
  ASSERT_EQ(q.size(), 69u);
  for (std::size_t i = 0; i < q.size(); ++i) {
    // Descriptor numbers start at 1 while the table's own getShortName takes an index from 0, so
    // the descriptor numbered 10 is read with index 9.
    EXPECT_EQ(q[i].number(), static_cast<int>(i) + 1);
    // Index 53, the descriptor numbered 54, is the one short name of 14 characters; the other 68
    // are exactly 13 long.
    EXPECT_EQ(q[i].getShortName().size(), i == 53 ? 14u : 13u) << i + 1;
  }
  EXPECT_EQ(q[0].getLongName(), "#L#");
  EXPECT_EQ(q[12].getLongName(), "arctan(Mean Stress/Amplitude Stress)");
  EXPECT_EQ(q[68].group(), 9);
  EXPECT_EQ(t.getShortName(9), " Stress Ampl.");
  // Index 69 is one past the last descriptor and has to give an empty text.
  EXPECT_EQ(t.getShortName(69), "");
}

TEST(ResultQuantity, MainResultWordsFollowTheTypeEveryTime) {
  CResultQuantityTable t;
  struct Case {
    int type;
    const char* longName3;
    const char* shortName3;
    const char* shortName1;
  };
  // Run in this order on one table: each call must replace the previous call's words.
  for (const Case& c : {Case{-1, "Inverse(Damage)", "       1/ DAM", "          DAM"},
                        Case{0, "Inverse(Safety Factor A)", "       1/ SF_A", "          SF_A"},
                        Case{-3, "Inverse(Degree of Multiaxiality)", "       1/ DoM", "          DoM"},
                        Case{-7, "Inverse(Damage)", "       1/ DAM", "          DAM"}}) {
    // Types -1 and -7 share their words. With -7 run straight after -3, any "DoM" left over from
    // the call before would show.
    t.setMainResultNames(c.type);
    EXPECT_EQ(t.quantities()[2].getLongName(), c.longName3) << c.type;
    EXPECT_EQ(t.quantities()[2].getShortName(), c.shortName3) << c.type;
    EXPECT_EQ(t.getShortName(0), c.shortName1) << c.type;
    EXPECT_EQ(t.quantities()[1].getLongName(), "Safety Factor B");  // no placeholder
    EXPECT_EQ(t.getShortName(1), "         SF_B");
  }
}

TEST(ResultQuantity, CopiesFillTheCallersBuffersInOrder) {
  CResultQuantityTable t;
  t.setMainResultNames(-1);
  // The buffers start full of 'x', so a copy without its terminator would fail the text
  // comparisons.
  std::vector<std::vector<char>> store(69, std::vector<char>(48, 'x'));
  std::vector<char*> buffers;
  for (auto& b : store) buffers.push_back(b.data());
  EXPECT_EQ(t.copyLongNames(buffers.data(), 48), 69);
  EXPECT_STREQ(buffers[0], "Damage");
  EXPECT_STREQ(buffers[43], "Normal Vector of Critical Cutting Plane X");
  EXPECT_STREQ(buffers[68], "Irregularity");
  EXPECT_EQ(t.copyShortNames(buffers.data(), 8), 69);
  // The size counts the terminator: " Stress Ampl." has 13 characters, and a size of 8 leaves room
  // for the first seven.
  EXPECT_STREQ(buffers[9], " Stress");  // cut to the buffer, terminated
}

TEST(ResultQuantity, TrimRemovesTheSetAtBothEnds) {
  struct Case {
    const char* text;
    const char* set;
    const char* out;
  };
  // A text made up wholly of set characters becomes empty, and blanks between other characters
  // stay, as in "a b".
  for (const Case& c : {Case{"  abc  ", " ", "abc"}, Case{"    ", " ", ""}, Case{"", " ", ""},
                        Case{"abc", " ", "abc"}, Case{"\t a b \n", " \t\n", "a b"},
                        Case{"xxaxx", "x", "a"}})
    EXPECT_EQ(kv::krs::trim(c.text, c.set), c.out) << c.text;
}

}  // namespace
