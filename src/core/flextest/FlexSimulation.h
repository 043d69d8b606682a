#pragma once
// CFlexSimulation: a stand-in for the test rig. Pass after pass it adds one entry to the rig's
// trend file and rewrites every monitored data file block by block, slowly, from a saved copy
// of it ("_sim" before the extension), so the monitor's folder watch, copy and fatigue pass see
// the same file activity as from a real rig.
//
// One worker thread at most: a start while a stopped thread still runs waits for it to end,
// and every wait of the thread (the pause between blocks, the hold of the first file) ends at
// once when it is told to stop. The destructor stops and joins it, so whatever the thread
// reports to cannot be gone while it runs.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace flex {

struct SimulationTiming {
  int fileMs = 10000;   // writing one file takes about this long, whatever its size
  int holdMs = 20000;   // the first file stays open this long after its last block
  int blockBytes = 2048;
};

// The saved copy of a data file: "_sim" before the extension of its name (run.rsp gives
// run_sim.rsp; a name without extension gets "_sim" appended).
std::string SimulationCopyName(const std::string& path);
// The pause after each block of a copy of `length` bytes: fileMs divided by the number of
// whole blocks, a copy shorter than one block counting as one block.
int SimulationBlockPause(std::uint64_t length, const SimulationTiming& t);

class CFlexSimulation {
 public:
  // What the thread does is told through `fileShown` (the listed name of the file being
  // written); it is called on the simulation's thread.
  using FileShown = std::function<void(const std::string&)>;

  CFlexSimulation() = default;
  ~CFlexSimulation() { Stop(); }
  CFlexSimulation(const CFlexSimulation&) = delete;
  CFlexSimulation& operator=(const CFlexSimulation&) = delete;

  void SetTiming(const SimulationTiming& t) { m_timing = t; }
  const SimulationTiming& Timing() const { return m_timing; }

  // Starts a simulation over `files` (names as listed; relative ones lie in `folder`) and the
  // trend file `trend` (relative to `folder` too). An earlier thread is stopped and joined first.
  // `ended`, when given, is called on the simulation's thread as it ends.
  void Start(const std::string& folder, std::vector<std::string> files, std::string trend, FileShown fileShown,
             std::function<void()> ended = {});
  // Tells the thread to stop; its waits end at once. Does not wait for it.
  void RequestStop();
  // Tells the thread to stop once the pass it writes is complete (every file of the pass written
  // and the hold of the first one over): the rig's trend entry of that pass then has its files,
  // and a monitor never waits for the rest of a file that will not come. Does not wait.
  void RequestStopAfterPass();
  // Stopping after the pass being written: the flag is cleared and the thread still runs.
  bool Finishing() const { return m_running && !m_wanted; }
  // Tells the thread to stop and waits until it has ended.
  void Stop();
  // The simulation flag: set from a start until a stop, until a data file could not be opened
  // or until a write failed (a trend file that cannot be opened ends the thread but leaves the
  // flag set).
  bool Wanted() const { return m_wanted; }
  void ClearWanted() { m_wanted = false; }
  // Whether the thread is still running.
  bool Running() const { return m_running; }
  // Completed passes of the current thread (for a person watching and for the tests).
  int PassesWritten() const { return m_passes; }
  // Why the last thread ended by itself, empty when it did not fail: a trend entry or data
  // file the disk did not take, a saved copy that could not be read, or whatever else it met
  // (the file and the cause). The thread then clears the simulation flag; the program goes on.
  std::string Failure() const;

 private:
  void run(std::stop_token stop, std::string folder, std::vector<std::string> files, std::string trend,
           FileShown fileShown);
  // Waits `ms`; true when told to stop meanwhile.
  bool pause(std::stop_token& stop, int ms);
  // Ends the simulation with the text of its failure.
  void fail(std::string text);

  SimulationTiming m_timing;
  std::atomic<bool> m_wanted{false}, m_running{false};
  std::atomic<int> m_passes{0};
  mutable std::mutex m_failureLock;
  std::string m_failure;
  std::mutex m_startLock;
  std::mutex m_waitLock;
  std::condition_variable_any m_waitCv;
  std::jthread m_thread;
};

}  // namespace flex
