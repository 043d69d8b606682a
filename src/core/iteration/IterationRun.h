#pragma once
// The iteration page's run control without its window: the names and lamps of iteration n, the
// gains, the drive step, and the loop that runs the solver once per iteration — parameter row,
// files of later iterations removed, drive handed to the solver adapter, its poll on the
// injected clock, then the next drive, the info file, the report and the next run.
//
// The page's values live in the dialog's configuration (desired and expanded names, start
// iteration, number of runs, gains); the working folder is the configuration's folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/iteration/DriveCorrection.h"
#include "core/iteration/IterationReport.h"
#include "core/iteration/Mbs.h"

namespace kv {
class Clock;
}

namespace kv::vi {

// What the run control needs of the page and the dialog around it.
class IterationHost {
 public:
  virtual ~IterationHost() = default;
  virtual ViContext& Context() = 0;
  // The settings page's adapter (null when no solver is chosen).
  virtual CMBS* Adapter() = 0;
  // The settings page still reads its model on its worker.
  virtual bool ModelBeingRead() = 0;
  // Every drive channel a spline and every response a request of the current model.
  virtual bool CheckModelChannels() = 0;
  // Saves the configuration when it was modified; its file name, "" when there is none.
  virtual std::string SaveConfigurationIfModified() = 0;
  virtual void SetSimulateButton(bool enabled, const std::string& caption) = 0;
  // n, the remaining runs or the names changed: the page shows them and its lamps.
  virtual void ShowState() {}
  // A run has ended and its drive step is done: the report and the trend plot take the response.
  virtual void IterationFinished(const std::string& /*response*/, bool /*lastRun*/) {}
};

// The names of iteration n and which of the files exist.
struct IterationFiles {
  std::string newDrive, newResponse, oldDrive, oldResponse, errorFile;
  bool oldDriveExists = false, oldResponseExists = false, newDriveExists = false, newResponseExists = false;
};

class CIterationRun {
 public:
  CIterationRun(IterationHost& host, const kv::Clock& clock);
  ~CIterationRun();

  ViConfig& Config();
  CFilename Folder();
  int Iteration() const { return m_n; }
  void SetIteration(int n) { m_n = n; }
  int RemainingRuns() const { return m_remaining; }
  void SetRemainingRuns(int runs) { m_remaining = runs < 1 ? 1 : runs; }
  int FirstIteration() const { return m_first; }
  bool GainsOnDrives() const { return m_gainsOnDrives; }
  void SetGainsOnDrives(bool onDrives) { m_gainsOnDrives = onDrives; }

  // The names of iteration n from the desired name; 1 when consistent, 0 when the old response
  // of n − 1 is missing (the names are then not taken).
  int RefreshFileNames();
  const IterationFiles& Files() const { return m_files; }

  // Channel counts of the expanded inverse (−1 when it does not open) and gains of that size:
  // missing gains get the default, and gains of another size follow a changed FRF.
  void InitGains();
  int DriveChannels() const { return m_driveChannels; }
  int ResponseChannels() const { return m_responseChannels; }

  // "Erstelle Drive": the drive of iteration n from the files of n − 1 (or the desired file).
  bool CreateDrive();

  // Before a run: files of iterations above n (up to n + 50) removed after a question, or n moved
  // to the last of them; the response of n removed when asked.
  int PrepareNewIteration(bool deleteCurrentResponse);

  // "Simuliere" pressed with the start iteration and the number of runs of the page: starts the
  // runs, or stops the running one.
  void OnSimulate(int startIteration, int runs);
  // Starts a run, or stops the running one (its solver ended).
  void Simulate();
  // The page's timer: polls the adapter when due; a finished run leads to the next drive, the
  // info file, the report and the next run.
  void Tick();
  // A run is under way, or the loop's next run waits for the last one's processes to leave.
  bool Running() const { return m_active || m_nextRunPending; }

  // The report of the iteration: opened for the desired file (when it exists) with the channel
  // counts of the configuration, and handed each finished iteration.
  CIterationReport& Report() { return m_report; }
  bool OpenReport();
  // False (told) when the report's project or evaluation could not be written.
  bool UpdateReport(const std::string& response, bool lastRun);
  // The page's switches "Report in Excel", "Schädigung", "RMS".
  bool excelReport = false, damageTrend = false, rmsTrend = false;
  // The channel names of the last evaluation (index 0 empty), for the trend window.
  std::vector<std::string> trendChannelNames;

 private:
  void stopRun();
  // The drive step, telling through `report`.
  bool createDrive(kv::UserReport& report);
  void startOrStop();
  void tick();
  // After a failure told at an edge: the loop ends, its solver with it.
  void endAfterFailure() noexcept;
  void runFinished();
  void startPendingRun();
  std::string desiredName();
  std::string fileName(int k, const char* ext);

  IterationHost& m_host;
  const kv::Clock& m_clock;
  SolverPoll m_poll;
  CIterationReport m_report;
  IterationFiles m_files;
  int m_n = 0, m_remaining = 1, m_first = 0, m_runCount = 0;
  bool m_gainsOnDrives = true;
  bool m_active = false;  // a run of this page is under way (the adapter stops only its own poll)
  // The loop's next run is due but the last solver's processes are still on their way out: the
  // next ticks look again (up to kNextRunWaitMs on the clock, then the stragglers are ended).
  bool m_nextRunPending = false;
  std::uint64_t m_pendingSince = 0;
  static constexpr std::uint64_t kNextRunWaitMs = 30000;
  int m_driveChannels = -1, m_responseChannels = -1;
};

}  // namespace kv::vi
