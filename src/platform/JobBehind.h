#pragma once
// One job at a time on a second thread, in the order given: a run hands its output blocks to
// it and reads and computes the next block meanwhile. Run waits for the job before and starts
// the next; Finish waits and passes on the job's exception. The destructor waits too and drops
// the exception (it also runs while another one is on its way).
//
// The thread is started by the first Run and serves every later job of the object: a run
// hands over hundreds of blocks, and starting a thread for each cost up to milliseconds on a
// busy machine, on the path of the run itself.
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
  ~JobBehind();

  template <class Job>
  void Run(Job&& job) {
    Finish();
    start(std::function<void()>(std::forward<Job>(job)));
  }

  void Finish();

 private:
  void start(std::function<void()> job);
  void loop();

  std::mutex m_mutex;
  std::condition_variable m_wake, m_done;
  std::function<void()> m_job;
  bool m_busy = false, m_stop = false;
  std::exception_ptr m_error;
  std::thread m_thread;
};

}  // namespace kv
