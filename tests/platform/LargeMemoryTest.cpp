// The kept large regions: what was given back is taken again, and regions kept as they are go
// to the system's reclaim only once they have waited long enough, still to be taken again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "platform/LargeMemory.h"

namespace {

using kv::LargeMemory;

TEST(LargeMemory, IdleRegionsAreMarkedFreeOnceAndStillServeTheNextArray) {
  LargeMemory& memory = LargeMemory::instance();
  memory.releaseKept();
  std::size_t bytes = 3 << 20;
  void* p = memory.take(bytes);
  ASSERT_EQ(bytes, LargeMemory::roundUp(3 << 20));
  std::memset(p, 7, bytes);
  memory.give(p, bytes);

  // Given back just now: a run taking it soon finds it as it is.
  EXPECT_EQ(memory.markIdleFree(std::chrono::hours(1)), 0u);
  EXPECT_EQ(memory.markIdleFree(std::chrono::seconds(0)), bytes);
  EXPECT_EQ(memory.markIdleFree(std::chrono::seconds(0)), 0u);  // marked once

  // Marked free, it is still the region the next array of its size gets, and it can be used.
  std::size_t again = 3 << 20;
  void* q = memory.take(again);
  EXPECT_EQ(q, p);
  EXPECT_EQ(again, bytes);
  std::memset(q, 9, again);
  EXPECT_EQ(static_cast<unsigned char*>(q)[again - 1], 9);
  memory.give(q, again);
  // Given back again, it is kept as it is once more.
  EXPECT_EQ(memory.markIdleFree(std::chrono::seconds(0)), again);
  memory.releaseKept();
}

}  // namespace
