#pragma once
// The iteration monitor of a project without its window: a drive-signal iteration writes one
// set of files per step into the project folder; a watcher thread notes every change of an
// iteration file there, and the window's 5-second timer asks the monitor whether the newest
// response file has grown since the last evaluation.
//
// The watcher is one thread per monitor, blocked in the folder watch (kv::DirectoryWatch);
// Stop() wakes it and joins the thread, so a watcher never outlives
// its monitor, and a restart ends the old watcher before the new one starts. The values the
// thread hands over are read and written under IterationWatchLock().
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/general/Filename.h"
#include "platform/DirectoryWatch.h"

class CProjektDoc;

// The process-wide lock of the values a watcher hands to its window.
std::mutex& IterationWatchLock();

// The response file of step `step` of the iteration whose project starts with `firstFile`:
// "<base>_DES.TIM" gives "<base>_<step>_RFL.TIM", any other name its text without the last four
// characters followed by "_<step>.RSP". The result is in upper case.
std::string IterationResponseName(const std::string& firstFile, int step);

// The step of an iteration file (IterationFileNames) and, in `size`, the length of the response
// file of that step beside `firstFile` in `folder` (0 when it is missing).
int IterationStepAndSize(const CFilename& folder, const std::string& firstFile,
                         const std::string& fileName, std::uint64_t* size);

// Whether a changed file's name is one the watcher passes on: longer than two characters, with
// ".TIM", ".RSP" or ".RFL" (in any case) after its first character.
bool IsIterationFileName(const std::string& name);

class CIterationWatcher {
 public:
  // The step of a changed file of the folder (its name without folder) and the size of its
  // response file; a negative step is no iteration file.
  using StepOf = std::function<int(const std::string& name, std::uint64_t* size)>;

  CIterationWatcher() = default;
  ~CIterationWatcher();
  CIterationWatcher(const CIterationWatcher&) = delete;
  CIterationWatcher& operator=(const CIterationWatcher&) = delete;

  // Watches `folder` (not its subfolders) for files written, created, renamed or removed.
  // A running watch is stopped first. False when the folder cannot be watched.
  bool Start(const CFilename& folder, StepOf stepOf);
  // Ends the watch and waits for the thread; nothing happens when none runs.
  void Stop();
  bool Running() const { return m_thread.joinable(); }
  // The thread has ended on its own (a failed read); the timer then sees no further growth.
  bool Ended() const { return m_ended.load(); }

  // What the thread saw since the last call: true with the step of the last changed iteration
  // file and the size of its response file, when that size is above `above` (unsigned
  // comparison); this clears the pending flag. Otherwise nothing changes.
  bool TakePending(int& step, std::uint64_t& newestSize, std::uint64_t above = 0);
  bool Pending() const;
  std::uint64_t NewestSize() const;
  // The text of an exception that ended the watch (once; empty when none).
  std::string TakeError();

  // Watcher threads alive in the process (for the tests that a watcher ends with its window).
  static int LiveThreads() { return s_live.load(); }

 private:
  void Run(StepOf stepOf);

  std::thread m_thread;
  kv::DirectoryWatch m_watch;
  std::atomic<bool> m_ended{false};
  bool m_pending = false;          // under IterationWatchLock
  int m_step = -1;                 // under IterationWatchLock
  std::uint64_t m_newestSize = 0;  // under IterationWatchLock
  std::string m_error;             // under IterationWatchLock
  static std::atomic<int> s_live;
};

// The monitor's state between the window's commands and timer.
class CIterationMonitor {
 public:
  // The step and the newest response size of the project's first file; the size becomes the
  // last evaluated size. -1 for an empty project or a first file that is no iteration file.
  int FirstFileStep(const CProjektDoc& doc);
  // Starts (or restarts) the watcher on the document's folder.
  bool Watch(CProjektDoc& doc);
  void Stop() { m_watcher.Stop(); }
  bool Watching() const { return m_watcher.Running(); }

  // The timer's check: true when the watcher saw a change and the newest response file has
  // grown beyond the last evaluated size; the size is then taken as evaluated and the
  // document's iteration start index set to the changed file's step.
  bool TimerDue(CProjektDoc& doc);

  std::uint64_t LastEvaluatedSize() const { return m_lastEvaluated; }
  CIterationWatcher& Watcher() { return m_watcher; }

 private:
  CIterationWatcher m_watcher;
  std::uint64_t m_lastEvaluated = 0;
};
