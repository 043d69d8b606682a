/*
 * Checks the functions that turn a band's kind text into an index, resize a list of shapes, write
 * out the length of a signal, suggest a block count and apply an edited upper limit to a table of
 * bands. Each test builds its own shapes or table, so no state passes between them and they run in
 * any order. Within a test the order matters, because later steps resize or edit what earlier ones
 * left.
 */
#include "core/iteration/WhiteNoise.h"

#include <gtest/gtest.h>

using namespace kv::vi;

TEST(WhiteNoise, KindIndexTriesTheTextsInListOrder) {
  // The text "f^3 and -" carries marks of entries 2 and 4 and must give 2, so the earlier entry of
  // the list wins. Empty and unknown texts fall back to 0, which a caller can't tell from a real
  // "1/f".
  const struct {
    const char* kind;
    int index;
  } cases[] = {{"1/f", 0},  {"1/f^2", 1}, {"1/f^3", 2}, {"|", 3},   {"-", 4},
               {"A", 5},    {"\\", 6},    {"", 0},      {"xyz", 0}, {"f^3 and -", 2}};
  for (const auto& c : cases) EXPECT_EQ(KindIndex(c.kind), c.index) << c.kind;
  for (std::size_t i = 0; i < kShapeKinds.size(); ++i)
    EXPECT_EQ(KindIndex(kShapeKinds[i]), static_cast<int>(i));
}

TEST(WhiteNoise, ResizingAnEmptyListLeavesOneDefaultShape) {
  std::vector<Cwhite_noise_channel> shapes;
  SetNumberOfChannels(shapes, 0);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].bands.size(), 15u);
  EXPECT_EQ(shapes[0].bands[0].kind, "1/f");
  EXPECT_EQ(shapes[0].bands[0].amplitude, 1.0);
  // The 7 marks the first shape: growing to three and shrinking to one must both keep it, while
  // added shapes start with a factor of 1.0.
  shapes[0].scaleFactor = 7;
  SetNumberOfChannels(shapes, 3);
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].scaleFactor, 7);
  EXPECT_EQ(shapes[2].scaleFactor, 1.0);
  SetNumberOfChannels(shapes, 1);
  EXPECT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].scaleFactor, 7);
}

TEST(WhiteNoise, SignalLength) {
  // 10 * 1024 / 512 is 20 seconds. The expected 40.0 is twice that, and with 1 as the fifth
  // argument the last argument, 3, multiplies it to 120.0.
  EXPECT_EQ(SignalLengthText(10, 1, 1024, 512, 0, 3), "40.0 sec");
  EXPECT_EQ(SignalLengthText(10, 1, 1024, 512, 1, 3), "120.0 sec");
  // A rate of 0, or 2 as the fifth argument, gives dashes instead of a number.
  EXPECT_EQ(SignalLengthText(10, 0, 1024, 0, 0, 3), "---");
  EXPECT_EQ(SignalLengthText(10, 0, 1024, 512, 2, 3), "---");
  EXPECT_TRUE(RepeatsValid(0));
  EXPECT_TRUE(RepeatsValid(1));
  EXPECT_FALSE(RepeatsValid(2));
  EXPECT_FALSE(RepeatsValid(-1));
  EXPECT_EQ(CheckBlockCount(1), 2);
  EXPECT_EQ(CheckBlockCount(-5), 2);
  EXPECT_EQ(CheckBlockCount(9), 9);
}

TEST(WhiteNoise, BlockSuggestionRoundsUp) {
  std::vector<Cwhite_noise_channel> shapes(2);
  shapes[1].bands[3].to = 160;
  EXPECT_EQ(SuggestBlockCount(shapes, 512, 1024, 0, 0), 203);  // 202.5 rounded up
  EXPECT_EQ(SuggestBlockCount(shapes, 512, 1024, 0, 1), 102);  // ceil(203 / 2)
  EXPECT_EQ(SuggestBlockCount(shapes, 512, 0, 0, 0), 1);
  EXPECT_EQ(SuggestBlockCount(shapes, 512, 1024, -1, 0), 1);
  EXPECT_EQ(SuggestBlockCount(shapes, 0, 1024, 0, 0), 0);  // no rate: the block check lifts it to 2
}

TEST(WhiteNoise, UpperLimitEditsClampAndClearTheBandsAfter) {
  ShapeTable t;
  // Bands touch and are 5 wide, and each upper limit is above zero, so a row that is not cleared
  // shows up.
  for (int i = 0; i < 15; ++i) {
    t.from[static_cast<std::size_t>(i)] = i * 5.0;
    t.to[static_cast<std::size_t>(i)] = i * 5.0 + 5.0;
  }
  // Rows count from 1, so row 3 is index 2. At a rate of 256 the limit is 128, which replaces 200
  // and becomes the start of the next band.
  EditUpperLimit(t, 3, 200, 256, 1024);  // above Nyquist
  EXPECT_EQ(t.to[2], 128);
  EXPECT_EQ(t.from[3], 128);
  EXPECT_EQ(t.to[3], 0);
  for (int i = 4; i < 15; ++i) {
    EXPECT_EQ(t.from[static_cast<std::size_t>(i)], 0) << i;
    EXPECT_EQ(t.to[static_cast<std::size_t>(i)], 0) << i;
  }
  EXPECT_EQ(t.to[1], 10);  // rows before are untouched

  ShapeTable below;
  below.from[1] = 50;
  // The step df is 256 / 1024 = 0.25, so the 20 typed below 50 becomes 50.25.
  EditUpperLimit(below, 2, 20, 256, 1024);  // below "Von": "Von" + df
  EXPECT_DOUBLE_EQ(below.to[1], 50.25);
  EXPECT_DOUBLE_EQ(below.from[2], 50.25);

  ShapeTable first;
  first.to[1] = 9;
  EditUpperLimit(first, 1, 33, 256, 1024);  // row 1 takes the value as typed
  EXPECT_EQ(first.to[0], 33);
  EXPECT_EQ(first.from[1], 33);
  EXPECT_EQ(first.to[1], 0);
}
