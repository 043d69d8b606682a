// How much of its processors the machine gives a run on all workers: the same fixed arithmetic
// (no memory traffic) on one thread alone, then on as many threads as workers at once, each
// the best of a few rounds. On a machine of its own every thread takes the one thread's time;
// a virtual machine whose host is busy takes processors away from a run that keeps several
// busy, and a speed-up of one worker against all then falls with it, whatever the code does.
// The programs that judge such a speed-up print this beside it, measured before and after
// their benchmarks, so that a reader can tell the host's share from the code's; it judges
// nothing.
//
// The second check hands memory just written on one processor to a thread on another, for
// every pair of the processors the run may use: a ring of four 1 MiB windows, one thread
// copying into them, the other loading every line. On a machine of its own every pair takes
// about the same time. On a virtual machine whose processors lie on parts of the host far
// apart, which it does not show, some pairs take many times as long (13 to 21 times on the
// machine these benchmarks were tuned on, changing as the host moves its processors), and a
// run whose workers hand blocks to each other is as fast as the pairs its threads got.
//
// The third copies 64 MiB of memory of its own on one thread alone, then on as many threads
// at once: the arithmetic check cannot see a host whose memory is shared with other machines.
// Here it read 1.00-1.04 while the copies of five threads took 1.5 to 2.6 times one thread's,
// and the work of a run that streams memory (a file's read, the turning points written) can
// then not spread to five workers whatever the code does.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <sched.h>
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
    PrintCopies(when, threads);
    PrintHandoffs(when);
  }

  // The slowest of `threads` threads each copying memory of its own at once against one thread
  // alone, each the best of three rounds.
  static void PrintCopies(const char* when, unsigned threads) {
    constexpr std::size_t kBytes = std::size_t{64} << 20;
    std::vector<std::vector<char>> from(threads, std::vector<char>(kBytes, 1));
    std::vector<std::vector<char>> to(threads, std::vector<char>(kBytes, 0));
    const auto copy = [&](unsigned t) {
      const auto t0 = std::chrono::steady_clock::now();
      std::memcpy(to[t].data(), from[t].data(), kBytes);
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    double alone = 1e300, together = 1e300;
    for (int round = 0; round < 3; ++round) {
      alone = std::min(alone, copy(0));
      together = std::min(together, timeTogether(threads, copy));
    }
    std::printf("host check %s: %u threads copying 64 MiB each at once take %.2f x one alone "
                "(1.00: the memory keeps up with every thread)\n",
                when, threads, alone > 0.0 ? together / alone : 0.0);
  }

  // The pairs' times of a handoff of 32 MiB, printed as the fastest, the slowest and how many
  // take over twice the fastest (up to the first eight processors the run may use).
  static void PrintHandoffs(const char* when) {
    std::vector<int> cpus;
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
      for (int c = 0; c < CPU_SETSIZE && cpus.size() < 8; ++c)
        if (CPU_ISSET(c, &set)) cpus.push_back(c);
    if (cpus.size() < 2) return;
    std::vector<double> times;
    for (std::size_t a = 0; a < cpus.size(); ++a)
      for (std::size_t b = a + 1; b < cpus.size(); ++b) times.push_back(handoff(cpus[a], cpus[b]));
    const double fastest = *std::min_element(times.begin(), times.end());
    const double slowest = *std::max_element(times.begin(), times.end());
    const auto far = std::count_if(times.begin(), times.end(), [&](double t) { return t > 2.0 * fastest; });
    std::printf("host check %s: 32 MiB handed from one processor to another: fastest pair %.1f ms, "
                "slowest %.1f ms (%.1f x); %d of %zu pairs over twice the fastest (0: every pair "
                "as near as the next)\n",
                when, fastest * 1e3, slowest * 1e3, fastest > 0.0 ? slowest / fastest : 0.0,
                static_cast<int>(far), times.size());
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
  static void pin(int cpu) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pthread_setaffinity_np(pthread_self(), sizeof one, &one);
  }

  // Seconds for the thread on `to` to load 32 MiB that the thread on `from` copies into a ring
  // of four 1 MiB windows, the first two windows not counted. The threads wait on each other
  // by looking, not asleep: the time is the memory's, not the scheduler's.
  static double handoff(int from, int to) {
    constexpr std::size_t kWindow = 1 << 20, kSlots = 4, kWindows = 34, kWarm = 2;
    std::vector<char> source(kWindow, 1);
    std::vector<std::vector<char>> ring(kSlots, std::vector<char>(kWindow, 0));
    std::atomic<std::size_t> written{0}, taken{0};
    std::thread producer([&] {
      pin(from);
      for (std::size_t w = 0; w < kWindows; ++w) {
        while (w >= taken.load(std::memory_order_acquire) + kSlots) std::this_thread::yield();
        std::memcpy(ring[w % kSlots].data(), source.data(), kWindow);
        written.store(w + 1, std::memory_order_release);
      }
    });
    double seconds = 0.0;
    std::thread consumer([&] {
      pin(to);
      std::uint64_t sum = 0;
      std::chrono::steady_clock::time_point start;
      for (std::size_t w = 0; w < kWindows; ++w) {
        if (w == kWarm) start = std::chrono::steady_clock::now();
        while (written.load(std::memory_order_acquire) <= w) std::this_thread::yield();
        const char* p = ring[w % kSlots].data();
        for (std::size_t k = 0; k < kWindow; k += 64) sum += static_cast<unsigned char>(p[k]);
        taken.store(w + 1, std::memory_order_release);
      }
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      static std::atomic<std::uint64_t> sink{0};
      sink.fetch_add(sum, std::memory_order_relaxed);
    });
    producer.join();
    consumer.join();
    return seconds;
  }

  static double timeTogether(unsigned threads) {
    return timeTogether(threads, [](unsigned) { return work(); });
  }
  // The slowest of `threads` threads each running job(t) at once, started together.
  template <typename Job>
  static double timeTogether(unsigned threads, const Job& job) {
    std::atomic<unsigned> ready{0};
    std::atomic<bool> go{false};
    std::vector<double> took(threads, 0.0);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
      pool.emplace_back([&, t] {
        ready.fetch_add(1);
        while (!go.load()) std::this_thread::yield();
        took[t] = job(t);
      });
    while (ready.load() < threads) std::this_thread::yield();
    go.store(true);
    for (auto& p : pool) p.join();
    return *std::max_element(took.begin(), took.end());
  }
};

}  // namespace kvbench
