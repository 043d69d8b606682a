#include "platform/Parallel.h"

#include <sched.h>

#include <cstdlib>
#include <thread>

#include "platform/JobBehind.h"
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

struct WorkerCountGuard {
  ~WorkerCountGuard() { kv::setWorkerCount(0); }
};

TEST(ParallelFor, EveryItemRunsExactlyOnceForAnyWorkerCount) {
  WorkerCountGuard guard;
  for (unsigned workers : {1u, 2u, 3u, 8u}) {
    kv::setWorkerCount(workers);
    EXPECT_EQ(kv::workerCount(), workers);
    for (std::size_t n : {0u, 1u, 2u, 7u, 1000u}) {
      std::vector<std::atomic<int>> hits(n);
      // Many short runs in a row: a worker that wakes late must not miss or repeat a job.
      for (int round = 0; round < 50; ++round)
        kv::parallelFor(n, [&](std::size_t i) { hits[i].fetch_add(1); });
      for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(hits[i].load(), 50) << workers << " " << i;
    }
  }
}

TEST(ParallelFor, NestedRunsAndExceptionsComeBackToTheCaller) {
  WorkerCountGuard guard;
  kv::setWorkerCount(4);
  std::vector<long> sums(16);
  kv::parallelFor(16, [&](std::size_t i) {
    std::vector<long> inner(10);
    kv::parallelFor(10, [&](std::size_t j) { inner[j] = static_cast<long>(i * j); });
    sums[i] = std::accumulate(inner.begin(), inner.end(), 0L);
  });
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(sums[i], static_cast<long>(45 * i));

  EXPECT_THROW(kv::parallelFor(100,
                               [](std::size_t i) {
                                 if (i == 37) throw std::runtime_error("item 37");
                               }),
               std::runtime_error);
  // The pool is usable after a failed run.
  std::atomic<int> count{0};
  kv::parallelFor(100, [&](std::size_t) { ++count; });
  EXPECT_EQ(count.load(), 100);
}

TEST(ParallelFor, DefaultWorkersFollowTheProcessorsTheProcessMayUse) {
  WorkerCountGuard guard;
  kv::setWorkerCount(0);
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(kv::usableCpuCount(), static_cast<unsigned>(CPU_COUNT(&all)));
  int firstCpu = 0;
  while (!CPU_ISSET(firstCpu, &all)) ++firstCpu;
  // A thread pinned to one processor, as taskset pins a process, gets one worker by default,
  // however many cores the machine has.
  unsigned pinned = 0, workers = 0;
  std::thread t([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(firstCpu, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) return;
    pinned = kv::usableCpuCount();
    workers = kv::workerCount();
  });
  t.join();
  EXPECT_EQ(pinned, 1u);
  if (!std::getenv("KOLVAR_THREADS")) {
    EXPECT_EQ(workers, 1u);
  }
}

TEST(JobBehind, JobsRunInOrderOnOneThreadAndFinishPassesOnTheError) {
  std::vector<int> seen;
  std::thread::id first;
  bool sameThread = true;
  {
    kv::JobBehind job;
    for (int k = 0; k < 50; ++k)
      job.Run([&, k] {
        if (k == 0) first = std::this_thread::get_id();
        sameThread = sameThread && std::this_thread::get_id() == first;
        seen.push_back(k);
      });
    job.Finish();
    EXPECT_NE(first, std::this_thread::get_id());
    job.Run([] { throw std::runtime_error("write failed"); });
    EXPECT_THROW(job.Finish(), std::runtime_error);
    job.Finish();  // the error is passed on once
    // A failed job does not stop the next one; the destructor waits for the last.
    job.Run([&] { seen.push_back(50); });
  }
  ASSERT_EQ(seen.size(), 51u);
  for (int k = 0; k <= 50; ++k) EXPECT_EQ(seen[static_cast<std::size_t>(k)], k);
  EXPECT_TRUE(sameThread);
  kv::JobBehind unused;  // never started: nothing to wait for
  unused.Finish();
}

}  // namespace
