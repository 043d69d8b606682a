#pragma once
// CMBS: the solver interface of the drive iteration, with what an adapter reaches of the dialog
// (ViContext), the run state the pages and the adapters share (ViRunState), the polling of a
// running solver (SolverPoll) and the adapter factory.
//
// Calling order of a run, all on the user-interface thread: ReadRunSettings (which calls the
// adapter's WriteDriveToModel, which calls CheckDriveChannels first); when that succeeded
// SetOutputFiles (which ends with StartSolver) and the page's poll starts; every due poll calls
// FetchResults until the run has ended. ReadModelChannels and UpdateChannelLists run on the
// settings page's worker; they fill lists the worker hands back, never the pages' own.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/XXMLFile.h"
#include "core/iteration/SolverProcess.h"
#include "core/iteration/ViConfig.h"

class CInputfile;
namespace kv {
class Clock;
class ProgressSink;
class UserReport;
}  // namespace kv

namespace kv::vi {

struct RemoteEndpoint;

// The adapters write a run's drive into a copy of the model beside it, named with this suffix
// before the extension ("car.adm" runs as "car_drive.adm"), and never into the configured model.
inline constexpr const char* kDriveModelSuffix = "_drive";

// The run state of the white-noise page that the adapters share with the pages.
struct ViRunState {
  CFilename m_ConfigFile;  // configuration of the run
  CFilename m_WorkDir;     // its folder
  CFilename m_DriveFile;
  int m_nKindOfDrive = 0;  // 0 all channels in one run, 1 one run per channel
  bool m_bIterationRun = false;
  bool m_bRunning = false;
  // The last run ended with its results collected and the configuration saved; false after a
  // failure it told (the iteration's loop then ends instead of writing on).
  bool m_bRunOk = false;
  bool m_bParallelRuns = false;
  std::vector<std::string> m_RunInputs;
  std::vector<std::string> m_RunLogs;
  std::vector<std::string> m_RunResults;
  std::vector<std::string> m_RunCommandFiles;
  int m_nTimerId = 0;
  int m_nFirstTick = 0;
};

// What pages and adapters reach of the iteration dialog.
class ViContext {
 public:
  virtual ~ViContext() = default;
  virtual ViConfig& Config() = 0;
  virtual ViRunState& RunState() = 0;
  virtual kv::UserReport& Report() = 0;
  virtual void SetModified(bool modified) = 0;
  virtual void UpdateInfo() = 0;
  virtual void ShowProgress(int lower, int upper, int position) = 0;
  virtual void StepProgress(int delta) = 0;
  virtual void HideProgress() = 0;
  virtual void SetProgressText(std::string_view text) = 0;
  // Saves the configuration to its file (the adapters do after fetching results).
  virtual bool SaveConfiguration() = 0;
  // The white-noise page's "Simuliere" button and its tray icon.
  virtual void EnableSimulateButton(bool enable) = 0;
  virtual void ShowTrayRunning() = 0;
  virtual void ShowTrayFinished(bool ok) = 0;
  // Stops the poll of the page that started the run.
  virtual void StopPolling() = 0;
  // The white-noise response file the FRF page is to take.
  virtual void SetNoiseResponseFile(const std::string& name) { (void)name; }
  // A response file is about to be written anew: a time plot that shows it is closed, so that
  // no window shows the file's old samples.
  virtual void CloseTimePlotOf(const std::string& file) { (void)file; }
  // The expanded inverse the FRF page made, for the iteration page.
  virtual void SetExpandedInverseFile(const std::string& name) { (void)name; }
  // One line of the run log (the page puts the date in front and writes only while a run log
  // is open).
  virtual void WriteLogLine(std::string_view /*line*/) {}
  // A text of the user profile's section "Virtual_Iteration" (site settings of the adapters).
  virtual std::string ProfileText(std::string_view /*key*/, std::string_view fallback) {
    return std::string(fallback);
  }
  // Runs one client of the remote host to its end (a copy, a look at a remote file, the kill of
  // a remote run), or a local copy of a model or drive; `text` says what it does. `client` is handed the surface it asks for a cancel; it returns the
  // client's status. The dialog runs it on a worker with its progress window and "Abbrechen",
  // so the window stays responsive; without a window it runs here and is never cancelled.
  virtual int RunRemoteClient(std::string_view text, const std::function<int(kv::ProgressSink&)>& client);
};

// The candidate lists a model file gives for the channel pages.
struct ModelChannelLists {
  std::vector<std::string> lines;  // "id name unit", one per candidate
  std::vector<std::string> driveIds;
  std::vector<std::string> responseIds;
  std::vector<ViChannel> driveHeaders;
  std::vector<ViChannel> responseHeaders;
};

class CMBS {
 public:
  CMBS(ViContext& context, int solverIndex);
  virtual ~CMBS();
  CMBS(const CMBS&) = delete;
  CMBS& operator=(const CMBS&) = delete;

  virtual void PrepareModelInput(int runIndex, int sampleCount) = 0;
  virtual bool ReadModelChannels(CFilename modelFile, std::vector<std::string>* channels) = 0;
  virtual bool UpdateChannelLists(std::vector<std::string>* driveIds,
                                  std::vector<std::string>* responseIds,
                                  std::vector<ViChannel>* driveHeaders,
                                  std::vector<ViChannel>* responseHeaders,
                                  std::vector<std::string>* channels) = 0;
  virtual bool ReadRunSettings(CFilename configFile, CFilename driveFile, int kindOfDrive) = 0;
  virtual bool WriteDriveToModel(CInputfile* drive, CXXMLFile* config, int kindOfDrive) = 0;
  virtual void SetOutputFiles(CFilename configFile) = 0;
  virtual void StartSolver(CFilename configFile) = 0;
  virtual bool IsSolverFinished(CFilename logFile) = 0;
  virtual bool FetchResults() = 0;

  // Refuses a drive whose channels share a spline identifier (other than 0) or a name; the
  // progress bar advances once per channel but the last.
  bool CheckDriveChannels(CInputfile* drive);

  // The worker's part of reading a model: both steps into a fresh record, which the UI thread
  // then takes over. False when the model is not one of this solver's.
  bool ReadModelLists(const CFilename& modelFile, ModelChannelLists& out);

  int SolverIndex() const { return m_nSolver; }

  // Ends the solver programs this adapter started and drops those not yet started: "Abbrechen"
  // and every new start call it, so no earlier run writes into the files of the next.
  virtual void StopSolver();
  // A wait the adapter asked for before its next poll (ms, 0 none), taken once: the waits for
  // result files run on the poll's clock instead of blocking the window.
  int TakeRetryRequest() {
    const int r = m_retryMs;
    m_retryMs = 0;
    return r;
  }
  // Whether the solver process this adapter started is still alive; StopSolver ends it.
  virtual bool SolverProcessRunning() const;
  // True once after the started solver (or remote client) has ended: the page polls at once
  // instead of waiting out its interval, so the wait follows the solver.
  virtual bool TakeSolverExit();

  // A copy or another client of the remote host is under way (its wait lets the window's events
  // go on): the pages' timers leave the adapter alone, and a press asks the client to stop
  // instead of stopping the run under the adapter's feet.
  bool WaitingForClient() const { return m_waitingForClient; }
  void CancelClientWait() { m_cancelClient.store(true); }
  // True once after a cancelled client ended the run (a page then shows no failure of its own);
  // a page takes it before each start, so an old cancel never silences a new failure.
  bool TakeClientCancel() {
    const bool c = m_clientCancelled;
    m_clientCancelled = false;
    return c;
  }

 protected:
  // How the runs of the current start stand, from their logs and the started process.
  enum class RunCheck { Running, Finished, Died };
  // Finished when every log of m_RunLogs holds an end text and the started process has ended
  // (or has not ended for kExitPolls polls since: a solver hanging after its work); Died when
  // the started process has ended although a log still lacks it (a crash or a refused start
  // would otherwise leave the run waiting for ever). A solver writes its end text before it
  // exits, and the loop's next run would find it still running and refuse to start.
  RunCheck CheckRuns();
  static constexpr int kExitPolls = 15;  // five minutes at the poll's 20 s
  // Ends the run on the pages: poll stopped, button back, running flag cleared, tray state.
  void EndRun(bool ok);
  // The message of a solver that ended without its end text.
  void ReportSolverDied();
  // Starts the solver program of this run and marks the run as in progress.
  bool StartProcess(const std::vector<std::string>& argv, const std::filesystem::path& folder);

  // The remote host operations over OpenSSH (RemoteHost.cpp): key authentication only, argument
  // vectors, each with one run-log line. The copies wait for their end within a timeout and
  // check the exit status; a fetch tells an absent remote file from a failed connection.
  // ExecuteRemote returns at once with the started client in m_process, so the next poll sees
  // its exit status.
  // Cancelled: the person cancelled the client, which ended the run as "Abbrechen" does (its
  // solvers stopped, no message); nothing of a cancelled fetch is left in the local file.
  enum class RemoteResult { Done, Absent, Failed, Cancelled };
  RemoteResult CopyToRemote(const std::string& user, const std::string& host,
                            const std::filesystem::path& workingDirectory,
                            const std::string& localFile, const std::string& remotePath);
  RemoteResult CopyFromRemote(const std::string& user, const std::string& host,
                              const std::filesystem::path& workingDirectory,
                              const std::string& remoteFile, const std::string& localFile);
  // With a `groupFile` (a remote path) the command's process group is recorded there while it
  // runs, and StopSolver ends that group on the host.
  bool ExecuteRemote(const std::string& user, const std::string& host,
                     const std::filesystem::path& workingDirectory, const std::string& command,
                     const std::string& groupFile = "");
  // Ends the process groups of the remote commands started for this run; each kill waits as a
  // copy does (a host that does not answer keeps no window waiting), and its cancel ends the
  // waits for the kills, not the stop.
  void StopRemoteRuns();
  // A local copy of a model or a drive, waited for as a remote client is (on a worker, with the
  // window's "Abbrechen" once it lasts). `to` is written as "<to>.part" and renamed when the
  // copy is complete, so a cancel or a failure leaves it as it was; a cancel ends the run as a
  // cancelled client does (Cancelled, no message). Failed with the cause in `ec`.
  RemoteResult CopyLocal(const std::string& from, const std::string& to, std::error_code& ec);
  // A piece of the adapter's own work whose time grows with the drive (the drive written into
  // the model), waited for as a client is: on a worker, with the window's "Abbrechen" once it
  // lasts; a cancel ends the run as a cancelled client does. The job's status, or
  // kClientCancelled after a cancel.
  int RunOwnWork(const std::string& text, const std::function<int(kv::ProgressSink&)>& job);
  // The endpoint of a client of this run: its options from the profile, and the socket of the
  // run's shared connection (made with the first remote client of the run).
  RemoteEndpoint Endpoint(const std::string& user, const std::string& host);
  // Ends the run's shared connections and removes their socket folder; every end of a run
  // (EndRun, StopSolver) and the adapter's end call it.
  void CloseSharedConnections();

  ViContext* m_pTabCtrl;
  const int m_nSolver;
  std::string m_strUser;
  std::string m_strHost;
  CFilename m_RemoteModelPath;
  CFilename m_ModelFile;
  int m_nDataFormat = 1;
  CXXMLFile m_Config;
  int m_nDriveChannels = 0;
  int m_bFetching = 0;
  int m_nDriveSamples = 0;
  double m_dDriveDuration = 0.0;
  int m_nStartsLeft = 0;
  int m_nStarts = 0;
  std::unique_ptr<SolverProcess> m_process;
  int m_retryMs = 0;
  int m_exitPolls = 0;  // polls that found every log finished but the process still running
  bool m_exitTaken = true;  // the end of m_process was handed to the poll (or none was started)
  // The remote commands of the run whose process groups a stop ends.
  struct RemoteGroup {
    std::string user, host, file, clientConfig;
  };
  std::vector<RemoteGroup> m_remoteGroups;
  // Set by an adapter's destructor before it stops its solver: the window that would show a
  // wait is going, so what the stop waits for is left behind (LeaveTheStopBehind).
  bool m_ending = false;
  // The kills of the remote runs and the ends of the shared connections, started on a thread of
  // their own that nobody waits for: an adapter that goes never holds its caller (the GUI
  // thread, as a solver is chosen anew or the window closes) for a host that does not answer.
  void LeaveTheStopBehind();

 private:
  // Waits for a client through the context, so that the window stays responsive; a cancel
  // ends the run.
  int waitForClient(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                    std::chrono::milliseconds timeout, const std::string& text);
  // The one wait of the adapter's clients and copies: `job` through the context, the page's
  // button counting as the window's "Abbrechen"; with `cancelEndsRun` a cancelled job ends the
  // run. kClientCancelled after a cancel.
  int waitThroughContext(const std::string& text, bool cancelEndsRun,
                         const std::function<int(kv::ProgressSink&)>& job);
  void cancelledByClient();
  bool m_waitingForClient = false;
  std::atomic<bool> m_cancelClient{false};
  bool m_clientCancelled = false;
  std::filesystem::path m_socketFolder;  // the private folder of the shared connections' sockets
  struct SharedHost {
    std::string user, host, clientConfig;
    bool operator==(const SharedHost&) const = default;
  };
  std::vector<SharedHost> m_sharedHosts;
};

// The message an adapter shows when it cannot create or open a file it writes; `cause` is one
// of CFileException's causes.
std::string FileOpenFailureText(const std::string& file, int cause);
void ReportFileOpenFailure(kv::UserReport& report, const std::string& file, int cause);

// The page's poll of a running solver over a clock: the first poll after 30 s (20 s for
// MotionSolve), then every 20 s. The page's timer asks Due() as often as it likes.
class SolverPoll {
 public:
  explicit SolverPoll(const kv::Clock& clock) : m_clock(clock) {}
  void Start(int solverIndex);
  void Stop() { m_active = false; }
  bool Active() const { return m_active; }
  // True once per elapsed interval; the first true switches to the 20 s interval.
  bool Due();
  int IntervalSeconds() const { return m_interval; }
  // The next poll comes `ms` after now; the interval after it stays as it was.
  void RetryIn(int ms);

 private:
  const kv::Clock& m_clock;
  bool m_active = false;
  int m_interval = 0;
  std::uint64_t m_next = 0;  // tick (ms) of the next poll
};

// One poll of a run: the poll stops and the page is restored when the run is no longer in
// progress; otherwise the adapter fetches. Returns what FetchResults returned (true without it).
bool PollRun(SolverPoll& poll, CMBS* adapter, ViContext& context);

// The adapter factory: indices 0 to 6 are served by the makers the adapters register (they come
// with their own code); any other index, or one without a maker, gives no adapter.
using AdapterMaker = std::function<std::unique_ptr<CMBS>(ViContext&, int solverIndex)>;
void RegisterSolverAdapter(int solverIndex, AdapterMaker maker);
std::shared_ptr<CMBS> CreateSolverAdapter(ViContext& context, int solverIndex);
// Registers `maker` unless the index has one; the built-in adapters (SolverAdapters.cpp) come in
// this way the first time the factory is asked.
void RegisterSolverAdapterIfAbsent(int solverIndex, AdapterMaker maker);
void RegisterBuiltInSolverAdapters();

}  // namespace kv::vi
