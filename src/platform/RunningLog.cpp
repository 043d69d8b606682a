/*
 * Appends lines through a raw descriptor, with m_kept as the single queue: append adds the new
 * line at its end and writes from its front, so what is kept reaches the file in order. m_errno
 * holds the cause that failureText reports, and m_failing marks a spell of failures, which ends
 * when the queue has been written out or the log is opened again.
 */
#include "platform/RunningLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/FileFaults.h"
#include "platform/RunFailure.h"

namespace kv {

RunningLog::~RunningLog() { close(); }

bool RunningLog::open(const std::filesystem::path& file, bool empty) {
  close();
  m_path = file;
  m_kept.clear();
  m_failing = false;
  m_errno = injectedFileError(FileOp::Write);
  if (m_errno != 0) return false;
  m_fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (empty ? O_TRUNC : 0), 0666);
  if (m_fd < 0) m_errno = errno;
  return m_fd >= 0;
}

void RunningLog::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

RunningLog::Append RunningLog::append(std::string_view line) {
  // A line is taken whole or not at all, so the limit never leaves half a line in the queue.
  if (m_kept.size() + line.size() <= kKeptLimit) m_kept.append(line);
  if (m_fd < 0) return Append::Kept;
  int error = injectedFileError(FileOp::Write);
  // A write may take part of what it is given: what went stays gone from the kept lines, so
  // that no line reaches the file twice.
  while (error == 0 && !m_kept.empty()) {
    const ssize_t n = ::write(m_fd, m_kept.data(), m_kept.size());
    // A write interrupted by a signal (EINTR) matches no branch here, so the loop tries the same
    // bytes again.
    if (n > 0) {
      m_kept.erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR) {
      error = errno;
    } else if (n == 0) {
      // A result of 0 sets no errno; EIO stands in for it and ends the loop.
      error = EIO;
    }
  }
  if (error == 0) {
    m_failing = false;
    return Append::Written;
  }
  m_errno = error;
  if (m_failing) return Append::Kept;
  m_failing = true;
  return Append::FirstFailure;
}

std::string RunningLog::failureText() const {
  const std::filesystem::filesystem_error e("write", m_path, std::error_code(m_errno, std::generic_category()));
  return kv::failureText(std::make_exception_ptr(e));
}

}  // namespace kv
