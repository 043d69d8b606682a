/*
 * Runs jobs on one worker thread that the first start creates and later ones reuse. start fills
 * m_job and sets m_busy, loop runs the job unlocked and clears the flag, and Finish and the
 * destructor wait for that.
 */
#include "platform/JobBehind.h"

namespace kv {

JobBehind::~JobBehind() {
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return !m_busy; });
  // Set only once idle, because loop checks m_stop first and would drop a waiting job.
  m_stop = true;
  lock.unlock();
  m_wake.notify_one();
  if (m_thread.joinable()) m_thread.join();
}

void JobBehind::Finish() {
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return !m_busy; });
  if (m_error) {
    std::exception_ptr e = m_error;
    // Cleared before rethrowing, so each error is reported once.
    m_error = nullptr;
    std::rethrow_exception(e);
  }
}

void JobBehind::start(std::function<void()> job) {
  {
    std::lock_guard lock(m_mutex);
    m_job = std::move(job);
    m_busy = true;
  }
  if (!m_thread.joinable()) {
    try {
      m_thread = std::thread([this] { loop(); });
    } catch (...) {
      std::lock_guard lock(m_mutex);
      m_job = nullptr;
      // Without this reset, a later Finish would wait forever.
      m_busy = false;
      throw;
    }
  }
  m_wake.notify_one();
}

void JobBehind::loop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || m_job; });
    if (m_stop) return;
    std::function<void()> job = std::move(m_job);
    m_job = nullptr;
    lock.unlock();
    std::exception_ptr error;
    try {
      job();
    } catch (...) {
      error = std::current_exception();
    }
    // The job's captures go before the caller learns it has finished.
    job = nullptr;
    lock.lock();
    m_error = error;
    m_busy = false;
    m_done.notify_all();
  }
}

}  // namespace kv
