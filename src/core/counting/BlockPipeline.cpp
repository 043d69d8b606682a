#include "core/counting/BlockPipeline.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "core/dataio/Inputfile.h"
#include "platform/Parallel.h"

namespace {

// One worker's block buffers, made when it takes its first block.
struct WorkerBuffers {
  std::vector<std::vector<double>> data;
  std::vector<double*> out;
  std::vector<double> previous;
  std::vector<unsigned char> scratch;  // positional reads only
};

// The read lock. A worker waits for it about as long as one block takes to read, and putting
// it to sleep and waking it again costs about as much, above all on virtual machines, so a
// waiter first spins for a while; on a busy machine, where the holder may have lost its core,
// it then sleeps until the lock is given back.
class ReadLock {
 public:
  void lock() {
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (unsigned spins = 1;; ++spins) {
      if (!m_held.load(std::memory_order_relaxed) && !m_held.exchange(true)) return;
      pause();
      if (spins % 64 == 0 && std::chrono::steady_clock::now() > until) break;
    }
    m_sleepers.fetch_add(1);
    while (m_held.exchange(true)) m_held.wait(true);
    m_sleepers.fetch_sub(1);
  }
  void unlock() {
    m_held.store(false);
    if (m_sleepers.load() > 0) m_held.notify_one();
  }

 private:
  static constexpr std::chrono::microseconds kSpinTime{200};
  static void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  std::atomic<bool> m_held{false};
  std::atomic<int> m_sleepers{0};
};

// Blocks of the first group of a run with several workers.
constexpr std::uint64_t kFirstGroup = 32;

}  // namespace

bool RunBlocks(CInputfile& file, const CBlockRunSetup& setup,
               const std::function<void(const CBlockView&)>& work,
               const std::function<void(std::uint64_t from, std::uint64_t to)>& fold,
               const std::function<bool(std::uint64_t samplesDone)>& progress) {
  if (setup.last < setup.first || setup.blockSize == 0) return false;
  const std::uint64_t total = setup.last - setup.first + 1;
  const std::uint64_t B = setup.blockSize;
  const std::uint64_t blocks = total / B + (total % B != 0);
  const std::size_t C = setup.channels.size();
  const unsigned W = std::max(1u, setup.workers);
  const std::uint64_t group = std::max<std::size_t>(1, setup.groupBlocks);

  std::vector<WorkerBuffers> buffers(W);
  std::vector<double> last(C, 0.0);  // the last sample of the block read before, per channel
  ReadLock readLock;
  std::uint64_t next = 0;  // the next block to read; guarded by readLock
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> done{0};
  std::mutex faultLock;
  std::exception_ptr fault;
  std::uint64_t faultBlock = std::numeric_limits<std::uint64_t>::max();
  const std::thread::id caller = std::this_thread::get_id();
  std::uint64_t reported = 0;
  bool cancelled = false;
  // Time spent reading (under the lock) and working, for the worker count of later groups.
  std::int64_t readNs = 0;
  std::atomic<std::int64_t> workNs{0};
  unsigned active = W;
  const bool concurrent = W > 1 && file.ReadsBlocksConcurrently();
  std::atomic<std::uint64_t> nextShared{0};

  auto report = [&] {
    const std::uint64_t d = done.load();
    if (d == reported) return;
    reported = d;
    if (progress && progress(d)) {
      cancelled = true;
      stop.store(true);
    }
  };
  auto fail = [&](std::uint64_t b) {
    std::lock_guard guard(faultLock);
    if (b < faultBlock) {
      faultBlock = b;
      fault = std::current_exception();
    }
    stop.store(true);
  };

  // The first group is short: on it the worker count of the others is measured.
  for (std::uint64_t g0 = 0, g1 = 0; g0 < blocks && !stop.load(); g0 = g1) {
    g1 = std::min(blocks, g0 + (g0 == 0 && W > 1 ? std::min<std::uint64_t>(group, kFirstGroup) : group));
    std::uint64_t groupNext = g0;  // where this group's hand-out ended
    // A block's work and its share of the progress, the same for both ways of reading; false
    // when the work failed, which stops the run. Blocks end in any order; the fold takes the
    // group once all have ended.
    auto workOn = [&](CBlockView& v, unsigned w, WorkerBuffers& buf) {
      v.worker = w;
      v.slot = static_cast<std::size_t>(v.index - g0);
      v.data = buf.out.data();
      v.previous = buf.previous.data();
      try {
        const auto t0 = std::chrono::steady_clock::now();
        work(v);
        workNs.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now() - t0)
                             .count());
      } catch (...) {
        fail(v.index);
        return false;
      }
      done.fetch_add(v.count);
      if (std::this_thread::get_id() == caller) report();
      return true;
    };
    // With positional reads a worker takes a block number alone and reads it (and the sample
    // before it, for `previous`) at the same time as the others: the one serial reader was the
    // bound of the run on few cores.
    auto concurrentLoop = [&](std::size_t item) {
      const unsigned w = static_cast<unsigned>(item);
      WorkerBuffers& buf = buffers[w];
      for (;;) {
        if (stop.load()) return;
        const std::uint64_t b = nextShared.fetch_add(1);
        if (b >= g1) return;
        CBlockView v{};
        try {
          if (buf.out.empty()) {
            buf.data.resize(C);
            buf.out.assign(C, nullptr);
            buf.previous.assign(C, 0.0);
            // One sample in front of the block: the previous block's last.
            for (std::size_t c = 0; c < C; ++c)
              if (setup.channels[c]) buf.data[c].assign(B + 1, 0.0);
          }
          v.index = b;
          v.first = setup.first + b * B;
          v.count = std::min<std::uint64_t>(B, setup.last - v.first + 1);
          const std::uint64_t lead = b == 0 ? 0 : 1;
          for (std::size_t c = 0; c < C; ++c)
            if (setup.channels[c]) buf.out[c] = buf.data[c].data() + (1 - lead);
          const std::uint64_t got =
              file.ReadBlockPhysicalAt(v.first - lead, v.count + lead, buf.out.data(), buf.scratch);
          for (std::size_t c = 0; c < C; ++c) {
            if (!setup.channels[c]) continue;
            double* x = buf.data[c].data() + 1;
            buf.out[c] = x;
            // Beyond the end of the file: nothing there.
            if (got < v.count + lead)
              std::fill(x + (got > lead ? got - lead : 0), x + v.count, 0.0);
            buf.previous[c] = lead ? (got > 0 ? x[-1] : 0.0) : x[0];
          }
        } catch (...) {
          fail(b);
          return;
        }
        if (!workOn(v, w, buf)) return;
      }
    };
    auto loop = [&](std::size_t item) {
      const unsigned w = static_cast<unsigned>(item);
      WorkerBuffers& buf = buffers[w];
      for (;;) {
        CBlockView v{};
        {
          std::lock_guard guard(readLock);
          if (stop.load() || next >= g1) return;
          const std::uint64_t b = next++;
          groupNext = next;
          try {
            if (buf.out.empty()) {
              buf.data.resize(C);
              buf.out.assign(C, nullptr);
              buf.previous.assign(C, 0.0);
              for (std::size_t c = 0; c < C; ++c)
                if (setup.channels[c]) {
                  buf.data[c].assign(B, 0.0);
                  buf.out[c] = buf.data[c].data();
                }
            }
            v.index = b;
            v.first = setup.first + b * B;
            v.count = std::min<std::uint64_t>(B, setup.last - v.first + 1);
            const auto t0 = std::chrono::steady_clock::now();
            const std::uint64_t got = file.ReadBlockPhysical(v.first, v.count, buf.out.data());
            readNs += std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now() - t0)
                          .count();
            for (std::size_t c = 0; c < C; ++c) {
              double* x = buf.out[c];
              if (!x) continue;
              // Beyond the end of the file: nothing there.
              if (got < v.count) std::fill(x + got, x + v.count, 0.0);
              buf.previous[c] = b == 0 ? x[0] : last[c];
              last[c] = x[v.count - 1];
            }
          } catch (...) {
            fail(b);
            return;
          }
        }
        if (!workOn(v, w, buf)) return;
      }
    };
    if (concurrent) {
      nextShared.store(g0);
      kv::parallelFor(W, concurrentLoop);
      groupNext = std::min(g1, nextShared.load());
      next = groupNext;
    } else if (active == 1) {
      loop(0);
    } else {
      kv::parallelFor(active, loop);
    }
    // Workers beyond what keeps the reading busy only wait for the read lock: the next groups
    // use one for reading, as many as the work takes per block read, and two more.
    if (!concurrent && readNs > 0 && W > 1) {
      const double perRead = static_cast<double>(workNs.load()) / static_cast<double>(readNs);
      active = static_cast<unsigned>(
          std::clamp(std::ceil(perRead) + 3.0, 2.0, static_cast<double>(W)));
    }
    if (fold && groupNext > g0 && !fault) fold(g0, groupNext);
    if (fault) break;
    if (!cancelled) report();
  }
  if (fault) std::rethrow_exception(fault);
  // Workers may have finished blocks after the cancel was seen; show what was worked on.
  if (cancelled && done.load() != reported && progress) progress(done.load());
  return cancelled;
}
