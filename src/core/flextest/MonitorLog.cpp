#include "core/flextest/MonitorLog.h"

#include "platform/Clock.h"

namespace flex {

std::string CMonitorLog::FileNameFor(std::int64_t time) {
  return "flexdauer_" + kv::formatLocalTime(time, "%y_%m_%m_%d_%H_%M_%S") + ".log";
}

std::string CMonitorLog::LinePrefix(std::int64_t time) {
  return kv::formatLocalTime(time, " %d.%m.%Y - %H:%M:%S - ");
}

bool CMonitorLog::Begin(const std::filesystem::path& folder, std::int64_t time) {
  std::lock_guard<std::mutex> g(m_lock);
  if (m_file.is_open()) m_file.close();
  m_window = nullptr;
  m_windowLines.clear();
  m_path = folder / FileNameFor(time);
  m_file.open(m_path, std::ios::binary | std::ios::trunc);
  return m_file.is_open();
}

bool CMonitorLog::Close() {
  std::lock_guard<std::mutex> g(m_lock);
  if (!m_file.is_open()) return false;
  m_file.close();
  return true;
}

bool CMonitorLog::FileOpen() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_file.is_open();
}

bool CMonitorLog::WindowShown() const {
  std::lock_guard<std::mutex> g(m_lock);
  return static_cast<bool>(m_window);
}

void CMonitorLog::WriteLogLine(const std::string& text, int level) {
  const std::string line = LinePrefix(kv::clock().now()) + text;
  std::lock_guard<std::mutex> g(m_lock);
  if (level > m_level) return;
  if (m_window) {
    m_windowLines += line + "\r\n";
    m_window(line + "\r\n");
  } else if (m_file.is_open()) {
    // Flushed line by line: a rig run lasts days, and the log must show what happened before a
    // crash.
    m_file << line << "\r\n";
    m_file.flush();
  }
}

void CMonitorLog::ShowInWindow(WindowSink sink) {
  std::lock_guard<std::mutex> g(m_lock);
  if (m_file.is_open()) m_file.close();
  m_windowLines.clear();
  m_window = std::move(sink);
}

void CMonitorLog::BackToFile() {
  std::lock_guard<std::mutex> g(m_lock);
  if (!m_window) return;
  m_window = nullptr;
  if (m_path.empty()) return;
  m_file.open(m_path, std::ios::binary | std::ios::app);
  if (m_file.is_open()) {
    m_file << m_windowLines;
    m_file.flush();
  }
  m_windowLines.clear();
}

void CMonitorLog::ForgetWindow() {
  std::lock_guard<std::mutex> g(m_lock);
  m_window = nullptr;
  m_windowLines.clear();
}

}  // namespace flex
