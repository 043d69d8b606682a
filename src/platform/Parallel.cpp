#include "Parallel.h"

#include "platform/SystemInfo.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kv {
namespace {

unsigned defaultWorkers() {
  if (const char* env = std::getenv("KOLVAR_THREADS")) {
    const long v = std::strtol(env, nullptr, 10);
    if (v >= 1 && v <= 1024) return static_cast<unsigned>(v);
  }
  return usableCpuCount();
}

std::atomic<unsigned> g_requested{0};
thread_local bool t_insideRun = false;

class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  // Runs one job; the caller holds runMutex_.
  void run(std::size_t n, const std::function<void(std::size_t)>& fn, unsigned workers) {
    ensureThreads(workers - 1);
    {
      std::lock_guard lock(mutex_);
      fn_ = &fn;
      n_ = n;
      next_.store(0, std::memory_order_relaxed);
      failed_.store(false, std::memory_order_relaxed);
      error_ = nullptr;
      active_ = std::min<std::size_t>(workers - 1, n > 0 ? n - 1 : 0);
      busy_ = 0;
      ++generation_;
    }
    wake_.notify_all();
    work();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });
    fn_ = nullptr;
    if (error_) {
      auto e = error_;
      error_ = nullptr;
      std::rethrow_exception(e);
    }
  }

  std::mutex runMutex_;

 private:
  void ensureThreads(unsigned wanted) {
    while (threads_.size() < wanted) {
      const std::size_t index = threads_.size();
      threads_.emplace_back([this, index] { loop(index); });
    }
  }

  void work() {
    const bool outer = t_insideRun;
    t_insideRun = true;
    for (;;) {
      if (failed_.load(std::memory_order_relaxed)) break;
      const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
      if (i >= n_) break;
      try {
        (*fn_)(i);
      } catch (...) {
        std::lock_guard lock(mutex_);
        if (!error_) error_ = std::current_exception();
        failed_.store(true, std::memory_order_relaxed);
      }
    }
    t_insideRun = outer;
  }

  void loop(std::size_t index) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
      if (index >= active_) continue;  // not needed for this job
      // A worker that wakes when every item is taken has nothing to do, and the caller does
      // not wait for it: on a busy machine a worker can wait milliseconds for a processor,
      // longer than a job of small items. One that joins is counted before it takes an item,
      // so the caller waits for it (the caller takes its own last item first).
      if (next_.load(std::memory_order_relaxed) >= n_ || failed_.load(std::memory_order_relaxed)) continue;
      ++busy_;
      lock.unlock();
      work();
      lock.lock();
      if (--busy_ == 0) done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> threads_;
  const std::function<void(std::size_t)>* fn_ = nullptr;
  std::size_t n_ = 0;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> failed_{false};
  std::exception_ptr error_;
  std::size_t active_ = 0;
  std::size_t busy_ = 0;
  std::uint64_t generation_ = 0;
  bool stop_ = false;
};

Pool& pool() {
  static Pool p;
  return p;
}

void runInline(std::size_t n, const std::function<void(std::size_t)>& fn) {
  for (std::size_t i = 0; i < n; ++i) fn(i);
}

}  // namespace

unsigned workerCount() {
  const unsigned r = g_requested.load(std::memory_order_relaxed);
  return r != 0 ? r : defaultWorkers();
}

void setWorkerCount(unsigned count) { g_requested.store(count, std::memory_order_relaxed); }

void parallelFor(std::size_t n, const std::function<void(std::size_t)>& fn) {
  const unsigned workers = workerCount();
  if (n <= 1 || workers <= 1 || t_insideRun) {
    runInline(n, fn);
    return;
  }
  Pool& p = pool();
  std::unique_lock runLock(p.runMutex_, std::try_to_lock);
  if (!runLock.owns_lock()) {
    runInline(n, fn);
    return;
  }
  p.run(n, fn, workers);
}

}  // namespace kv
