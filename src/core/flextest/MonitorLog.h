#pragma once
// The log of one monitoring run: lines " %d.%m.%Y - %H:%M:%S - text" with a level from 1 to
// 5, written when the level is at most the log level. The lines go to the run's file, or,
// while the person looks at the log in a window, to that window instead; switching back puts
// every line the window was given after the lines the file held, so no line is lost, doubled
// or mixed with another. Writers on any thread are served one line at a time.
//
// A line the disk does not take is kept and written with the next one; the failure is given
// to the failure sink once per spell (the file and the cause), and monitoring goes on.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "platform/RunningLog.h"

namespace flex {

class CMonitorLog {
 public:
  // Receives one whole line (prefix, text, "\r\n") for the window; called under the log's
  // lock, so it must only hand the line on (for example through a queued signal).
  using WindowSink = std::function<void(const std::string& line)>;
  // Receives the text of a failure to write the file (any thread, outside the log's lock).
  using FailureSink = std::function<void(const std::string& text)>;

  // "flexdauer_" + the time as "%y_%m_%m_%d_%H_%M_%S" (local time; the month twice) + ".log".
  static std::string FileNameFor(std::int64_t time);
  // " %d.%m.%Y - %H:%M:%S - " of the time (local).
  static std::string LinePrefix(std::int64_t time);

  // Starts a new file in `folder` named for `time` (emptied when it exists). False when it
  // cannot be created (given to the failure sink); lines then go nowhere until the next start.
  bool Begin(const std::filesystem::path& folder, std::int64_t time);
  void SetFailureSink(FailureSink sink);
  // Ends the run: false when no file was open (also while the window shows the log).
  bool Close();
  bool FileOpen() const;
  const std::filesystem::path& Path() const { return m_path; }

  void WriteLogLine(const std::string& text, int level);
  void SetLevel(int level) { m_level = level; }
  int Level() const { return m_level; }

  // The window takes over: the file is closed; the window should show its text first.
  void ShowInWindow(WindowSink sink);
  // The window lets go: the file gets the lines the window was given, then takes the next ones.
  void BackToFile();
  // Forgets the window without writing what it was given to the file (a new run began while
  // it was open): the window keeps the old log and gets no further lines.
  void ForgetWindow();
  bool WindowShown() const;

 private:
  mutable std::mutex m_lock;
  std::filesystem::path m_path;
  kv::RunningLog m_file;
  FailureSink m_failure;
  int m_level = 5;
  WindowSink m_window;
  std::string m_windowLines;  // lines given to the window since it took over
};

}  // namespace flex
