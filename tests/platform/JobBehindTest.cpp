#include "platform/JobBehind.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Jobs run one at a time, in order, off the caller's thread; a job's exception reaches the
// next Run or Finish, and the jobs after it still run.
TEST(JobBehind, RunsJobsInOrderOneAtATimeAndPassesOnTheirExceptions) {
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  {
    kv::JobBehind behind;
    for (int i = 0; i < 200; ++i) {
      behind.Run([&, i] {
        if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        order.push_back(i);  // no lock: a second job at the same time would show here
        threads.push_back(std::this_thread::get_id());
      });
    }
    behind.Finish();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    for (std::thread::id id : threads) EXPECT_NE(id, std::this_thread::get_id());

    behind.Run([] { throw std::runtime_error("job failed"); });
    EXPECT_THROW(behind.Finish(), std::runtime_error);
    behind.Finish();  // passed on once
    behind.Run([] { throw std::runtime_error("job failed"); });
    EXPECT_THROW(behind.Run([&] { order.push_back(-1); }), std::runtime_error);
    behind.Run([&] { order.push_back(-2); });
    behind.Finish();
    EXPECT_EQ(order.back(), -2);
    // The destructor waits for a job still running and drops its exception.
    behind.Run([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      order.push_back(-3);
      throw std::runtime_error("dropped");
    });
  }
  EXPECT_EQ(order.back(), -3);
}

}  // namespace
