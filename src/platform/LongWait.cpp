/*
 * Holds one process-wide runner and passes each wait to it, or calls the job directly with a
 * NullProgressSink when the runner is empty.
 */
#include "platform/LongWait.h"

#include <utility>

#include "platform/ProgressSink.h"

namespace kv {

namespace {
LongWaitRunner& installed() {
  static LongWaitRunner runner;
  return runner;
}
}  // namespace

// Passing an empty runner uninstalls the current one.
LongWaitRunner setLongWaitRunner(LongWaitRunner runner) { return std::exchange(installed(), std::move(runner)); }

int runLongWait(std::string_view caption, std::string_view status, const LongWaitJob& job) {
  if (const LongWaitRunner& runner = installed()) return runner(caption, status, job);
  NullProgressSink none;
  return job(none);
}

}  // namespace kv
