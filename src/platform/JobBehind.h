#pragma once
// One job at a time on a second thread, in the order given: a run hands its output blocks to
// it and reads and computes the next block meanwhile. Run waits for the job before and starts
// the next; Finish waits and passes on the job's exception. The destructor waits too and drops
// the exception (it also runs while another one is on its way).
//
// The thread is started by the first Run and serves every later job until the object dies: a
// run hands over a job per block, and starting a thread for each costs more than a small
// block's work.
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
      m_changed.wait(lock, [&] { return !m_pending; });
      m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
  }

  template <class Job>
  void Run(Job&& job) {
    Finish();
    if (!m_thread.joinable()) m_thread = std::thread([this] { loop(); });
    {
      std::lock_guard lock(m_mutex);
      m_job = std::forward<Job>(job);
      m_pending = true;
    }
    m_changed.notify_all();
  }

  void Finish() {
    std::exception_ptr error;
    {
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [&] { return !m_pending; });
      error = std::exchange(m_error, nullptr);
    }
    if (error) std::rethrow_exception(error);
  }

 private:
  void loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_changed.wait(lock, [&] { return m_stop || m_pending; });
      if (m_pending) {
        std::function<void()> job = std::move(m_job);
        lock.unlock();
        std::exception_ptr error;
        try {
          job();
        } catch (...) {
          error = std::current_exception();
        }
        job = nullptr;  // what the job holds goes before the caller hears it is done
        lock.lock();
        m_error = error;
        m_pending = false;
        m_changed.notify_all();
      } else if (m_stop) {
        return;
      }
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::function<void()> m_job;
  bool m_pending = false;
  bool m_stop = false;
  std::exception_ptr m_error;
  std::thread m_thread;  // last: it stops before the members it uses go
};

}  // namespace kv
