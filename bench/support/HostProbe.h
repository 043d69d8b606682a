// How much of its processors the machine gives a run on all workers: the same fixed arithmetic
// (no memory traffic) on one thread alone, then on as many threads as workers at once, each
// the best of a few rounds. On a machine of its own every thread takes the one thread's time;
// a virtual machine whose host is busy takes processors away from a run that keeps several
// busy, and a speed-up of one worker against all then falls with it, whatever the code does.
// The programs that judge such a speed-up print this beside it, measured before and after
// their benchmarks, so that a reader can tell the host's share from the code's; it judges
// nothing.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace kvbench {

class HostProbe {
 public:
  // The slowest of `threads` threads running at once against one thread alone (1.0: nothing
  // taken away).
  static double Slowdown(unsigned threads) {
    if (threads < 2) return 1.0;
    double alone = 1e300, together = 1e300;
    for (int round = 0; round < 3; ++round) {
      alone = std::min(alone, work());
      together = std::min(together, timeTogether(threads));
    }
    return alone > 0.0 ? together / alone : 0.0;
  }

  static void Print(const char* when, unsigned threads) {
    if (threads < 2) return;
    std::printf("host check %s: %u threads of fixed arithmetic at once take %.2f x one alone "
                "(1.00: the host takes nothing away)\n",
                when, threads, Slowdown(threads));
    std::fflush(stdout);
  }

 private:
  // About 20 ms of dependent multiplications and additions on one core.
  static double work() {
    const auto t0 = std::chrono::steady_clock::now();
    std::uint64_t x = 88172645463325252ull;
    for (std::uint64_t k = 0; k < 40'000'000; ++k) x = x * 6364136223846793005ull + 1442695040888963407ull;
    static std::atomic<std::uint64_t> sink{0};
    sink.fetch_xor(x, std::memory_order_relaxed);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  static double timeTogether(unsigned threads) {
    std::atomic<unsigned> ready{0};
    std::atomic<bool> go{false};
    std::vector<double> took(threads, 0.0);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
      pool.emplace_back([&, t] {
        ready.fetch_add(1);
        while (!go.load()) std::this_thread::yield();
        took[t] = work();
      });
    while (ready.load() < threads) std::this_thread::yield();
    go.store(true);
    for (auto& p : pool) p.join();
    return *std::max_element(took.begin(), took.end());
  }
};

}  // namespace kvbench
