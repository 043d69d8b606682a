// The box animation without a window: which slots move which corners, the locks, the box's
// corners, and the playback clock that must never step outside the file.
#include <gtest/gtest.h>

#include "core/counting/BoxAnimation.h"

TEST(BoxAnimation, SlotsMoveTheirCornersAndLocksKeepTheBox) {
  AnimationSettings s;
  s.AssignSlot(1, 1);   // X1
  s.AssignSlot(9, 2);   // Y1
  s.AssignSlot(10, 3);  // Y2
  s.AssignSlot(14, 4);  // Y6
  s.AssignSlot(17, 5);  // Z1
  s.AssignSlot(18, 6);  // Z2
  s.AssignSlot(24, 7);  // Z8 moves nothing
  s.AssignSlot(0, 8);   // "-" assigns nothing
  s.AssignSlot(25, 8);
  EXPECT_EQ(s.z[7], 7);
  EXPECT_EQ(s.x[1], 0);
  const double row[] = {99, 10, 1, 2, 3, 4, 5, 6, 7};
  const BoxOffsets o = OffsetsForStep(s, row, 8, {});
  EXPECT_EQ(o.z, (std::array<double, 8>{10, 10, 10, 10, 10, 10, 10, 10}));
  EXPECT_EQ(o.x, (std::array<double, 8>{1, 2, 2, 1, 2, 3, 3, 2}));
  EXPECT_EQ(o.y, (std::array<double, 8>{4, 5, 5, 4, 4, 5, 5, 4}));
  // A channel beyond the file reads 0, not past the row.
  AnimationSettings far;
  far.AssignSlot(1, 40);
  EXPECT_EQ(OffsetsForStep(far, row, 8, {}).z[0], 0.0);

  // All three locks: the corners of the entered box, width across, height up, length deep.
  const auto c = BoxCorners(70, 120, 50, OffsetsForStep(s, row, 8, {true, true, true}));
  EXPECT_DOUBLE_EQ(c[0].x, 35);
  EXPECT_DOUBLE_EQ(c[0].y, 25);
  EXPECT_DOUBLE_EQ(c[0].z, 60);
  EXPECT_DOUBLE_EQ(c[6].x, -35);
  EXPECT_DOUBLE_EQ(c[6].y, -25);
  EXPECT_DOUBLE_EQ(c[6].z, -60);
  for (const auto& edge : kBoxEdges) {
    // Each edge joins corners that differ in exactly one coordinate.
    const BoxPoint& a = c[static_cast<std::size_t>(edge[0])];
    const BoxPoint& b = c[static_cast<std::size_t>(edge[1])];
    EXPECT_EQ((a.x != b.x) + (a.y != b.y) + (a.z != b.z), 1);
  }
}

TEST(BoxAnimation, PlaybackStaysWithinTheFile) {
  // The record claims 1000 steps, the file holds 300: the clock runs over the file's.
  PlaybackClock clock(1000, 300);
  EXPECT_EQ(clock.Steps(), 300);
  clock.SetPosition(5000);
  EXPECT_EQ(clock.Step(), 300);
  clock.SetPosition(-3);
  EXPECT_EQ(clock.Step(), 1);

  // The slowest slider speed and then "Langsamer": the speed stays positive, playback moves.
  clock.SetSpeed(SpeedForSlider(1, clock.Speed()));
  EXPECT_DOUBLE_EQ(clock.Speed(), 0.1);
  clock.Slower();
  EXPECT_GT(clock.Speed(), 0.0);
  clock.SetSpeed(SpeedForSlider(3, clock.Speed()));
  clock.Slower();
  EXPECT_GT(clock.Speed(), 0.0);
  EXPECT_DOUBLE_EQ(SpeedForSlider(11, 2.5), 2.5);

  // "Schneller" stops only after passing the top: from 96 to 101, then no further.
  clock.SetSpeed(96);
  clock.Faster();
  EXPECT_DOUBLE_EQ(clock.Speed(), 101);
  clock.Faster();
  EXPECT_DOUBLE_EQ(clock.Speed(), 101);

  // Playback wraps to step 1 on reaching the end and never reads outside 1..300.
  clock.SetSpeed(SpeedForSlider(10, 1.0));
  clock.SetPosition(1);
  for (int frame = 0; frame < 200; ++frame) {
    const std::int64_t step = clock.Advance();
    ASSERT_GE(step, 1);
    ASSERT_LE(step, 300);
  }
  clock.SetPosition(295);
  EXPECT_EQ(clock.Advance(), 1);
}
