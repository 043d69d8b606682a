/*
 * Each line goes to one place, chosen under m_lock: the window sink when one is set, otherwise the
 * file if it is open. Lines given to the window are also collected, and BackToFile appends them to
 * the file of the last Begin. Failure text and sink are copied under the lock but called after its
 * release, so a sink that calls back into the log does not block on the mutex.
 */
#include "core/flextest/MonitorLog.h"

#include <cerrno>

#include "platform/Clock.h"

namespace flex {

std::string CMonitorLog::FileNameFor(std::int64_t time) {
  return "flexdauer_" + kv::formatLocalTime(time, "%y_%m_%m_%d_%H_%M_%S") + ".log";
}

std::string CMonitorLog::LinePrefix(std::int64_t time) {
  return kv::formatLocalTime(time, " %d.%m.%Y - %H:%M:%S - ");
}

bool CMonitorLog::Begin(const std::filesystem::path& folder, std::int64_t time) {
  std::string failed;
  FailureSink tell;
  {
    std::lock_guard<std::mutex> g(m_lock);
    // A window still attached from the run before is detached here and its collected lines are
    // dropped, so they cannot end up in the new run's file.
    m_window = nullptr;
    m_windowLines.clear();
    m_path = folder / FileNameFor(time);
    if (m_file.open(m_path, /*empty=*/true)) return true;
    failed = m_file.failureText();
    tell = m_failure;
  }
  if (tell) tell(failed);
  return false;
}

void CMonitorLog::SetFailureSink(FailureSink sink) {
  std::lock_guard<std::mutex> g(m_lock);
  m_failure = std::move(sink);
}

bool CMonitorLog::Close() {
  std::lock_guard<std::mutex> g(m_lock);
  if (!m_file.isOpen()) return false;
  m_file.close();
  return true;
}

bool CMonitorLog::FileOpen() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_file.isOpen();
}

bool CMonitorLog::WindowShown() const {
  std::lock_guard<std::mutex> g(m_lock);
  return static_cast<bool>(m_window);
}

void CMonitorLog::WriteLogLine(const std::string& text, int level) {
  const std::string line = LinePrefix(kv::clock().now()) + text;
  std::string failed;
  FailureSink tell;
  {
    std::lock_guard<std::mutex> g(m_lock);
    if (level > m_level) return;
    if (m_window) {
      // Kept as well as shown, because BackToFile can only write what is collected here.
      m_windowLines += line + "\r\n";
      m_window(line + "\r\n");
    } else if (m_file.isOpen()) {
      // Written line by line: a rig run lasts days, and the log must show what happened before
      // a crash.
      if (m_file.append(line + "\r\n") == kv::RunningLog::Append::FirstFailure) {
        failed = m_file.failureText();
        tell = m_failure;
      }
    }
  }
  if (tell) tell(failed);
}

void CMonitorLog::ShowInWindow(WindowSink sink) {
  std::lock_guard<std::mutex> g(m_lock);
  m_file.close();
  m_windowLines.clear();
  m_window = std::move(sink);
}

void CMonitorLog::BackToFile() {
  std::string failed;
  FailureSink tell;
  {
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_window) return;
    m_window = nullptr;
    // The path is empty until the first Begin, and then there is no file to return to.
    if (m_path.empty()) return;
    // Opened without emptying, so the lines written before the window took over stay in front of
    // the collected ones.
    if (!m_file.open(m_path, /*empty=*/false)) {
      failed = m_file.failureText();
      tell = m_failure;
    } else if (m_file.append(m_windowLines) == kv::RunningLog::Append::FirstFailure) {
      failed = m_file.failureText();
      tell = m_failure;
    }
    m_windowLines.clear();
  }
  if (tell) tell(failed);
}

void CMonitorLog::ForgetWindow() {
  std::lock_guard<std::mutex> g(m_lock);
  m_window = nullptr;
  m_windowLines.clear();
}

}  // namespace flex
