#pragma once
// One job at a time on a second thread, in the order given: a run hands its output blocks to
// it and reads and computes the next block meanwhile. Run waits for the job before and starts
// the next; Finish waits and passes on the job's exception. The destructor waits too and drops
// the exception (it also runs while another one is on its way).
//
// The thread is started by the first Run and serves every later one: a run of many blocks
// would otherwise start a thread per block.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace kv {

class JobBehind {
 public:
  JobBehind() = default;
  JobBehind(const JobBehind&) = delete;
  JobBehind& operator=(const JobBehind&) = delete;
  ~JobBehind() {
    if (!m_thread.joinable()) return;
    {
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [this] { return !m_job; });
      m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
  }

  template <class Job>
  void Run(Job&& job) {
    Finish();
    if (!m_thread.joinable()) m_thread = std::thread([this] { serve(); });
    {
      std::lock_guard lock(m_mutex);
      m_job = std::function<void()>(std::forward<Job>(job));
    }
    m_changed.notify_all();
  }

  void Finish() {
    std::exception_ptr error;
    {
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [this] { return !m_job; });
      error = std::exchange(m_error, nullptr);
    }
    if (error) std::rethrow_exception(error);
  }

 private:
  void serve() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_changed.wait(lock, [this] { return m_stop || m_job; });
      if (!m_job) return;  // stopped with nothing left to do
      lock.unlock();
      std::exception_ptr error;
      try {
        m_job();
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      m_error = error;
      m_job = nullptr;
      m_changed.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::function<void()> m_job;  // the job running or about to run; empty when none
  std::exception_ptr m_error;
  bool m_stop = false;
  std::thread m_thread;
};

}  // namespace kv
