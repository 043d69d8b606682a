#pragma once
// One job at a time on a second thread, in the order given: a run hands its output blocks to
// it and reads and computes the next block meanwhile. Run waits for the job before and starts
// the next; Finish waits and passes on the job's exception. The destructor waits too and drops
// the exception (it also runs while another one is on its way).
#include <future>
#include <utility>

namespace kv {

class JobBehind {
 public:
  JobBehind() = default;
  JobBehind(const JobBehind&) = delete;
  JobBehind& operator=(const JobBehind&) = delete;
  ~JobBehind() {
    if (m_job.valid()) m_job.wait();
  }

  template <class Job>
  void Run(Job&& job) {
    Finish();
    m_job = std::async(std::launch::async, std::forward<Job>(job));
  }

  void Finish() {
    if (m_job.valid()) m_job.get();
  }

 private:
  std::future<void> m_job;
};

}  // namespace kv
