#pragma once
// CFlexMonitor: the endurance monitor of a test rig without its window. It takes a project,
// watches the folder into which the rig rewrites the project's files, copies each finished
// pass of a file under its pass-numbered name, counts the passes done from the rig's trend
// file, and once every file has a new pass runs a fatigue pass (rainflow counting and damage
// into "<title>.FAT", test status report, "_rel.RMS" trend) and thins out old pass files.
//
// Threads: one folder-watch thread per monitoring run, one copy thread per copy, and the
// fatigue pass on a thread of its own when started through StartFatiguePass. They share the
// per-file tables and flags below as atomics; nothing they do touches a window: what is to be
// shown goes to the host as values (the window's host hands them on through queued signals).
// A closing monitor wakes every wait and joins every thread before it goes.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/flextest/FlexFile.h"
#include "core/flextest/FlexRules.h"
#include "core/flextest/FlexSimulation.h"
#include "core/flextest/MonitorLog.h"
#include "core/general/Inputfileinfo.h"
#include "platform/DirectoryWatch.h"
#include "platform/UserReport.h"

class CKolvarDoc;

namespace flex {

// A rig file as the monitor saw it: its stamp (last write and length), its length, and whether
// its header's frames are all there.
struct FileLook {
  std::int64_t stamp = 0;
  std::uint64_t length = 0;
  bool whole = false;
};

// What the simulated rig is doing, for the caption of its button.
enum class SimulationState { Idle, Running, Finishing };

// One row of the file table.
struct FileRow {
  std::string name;
  double refDuration = -1.0, curDuration = -1.0;
  int passNo = PASS_NONE;
  int repeat = 0;
  bool current = false, newFile = false;
};

// What the monitor shows and asks. Calls marked "any thread" come from the watch, copy and
// pass threads as well; an implementation only hands their values on.
class CFlexMonitorHost {
 public:
  virtual ~CFlexMonitorHost() = default;
  // Any thread.
  virtual void FileStatus(const FileStatusView& /*view*/, int /*row*/) {}
  virtual void Activity(const std::string& /*lastActivity*/, const std::string& /*sinceDamage*/) {}
  virtual void Grid(const std::vector<FileRow>& /*rows*/) {}
  virtual void ErrorBox(const std::string& /*text*/) {}  // closes itself after 5 s
  virtual void Timer(int /*ms*/) {}                      // (re)starts timer 1; 0 stops it
  virtual void Passes(const PassesView& /*view*/) {}
  virtual void ReadProgress(int /*percent*/) {}
  virtual void DamageTime(const std::string& /*text*/) {}
  // A pass that shows its results begins: the trend plot of the pass before goes.
  virtual void PassStarted() {}
  virtual void PassFinished(bool /*evaluated*/, const std::string& /*trendPlot*/, const std::string& /*damageFile*/) {}
  // The filter dialog over the document's files; the pass waits for it. True when it ran.
  virtual bool RunFilter(CKolvarDoc& /*doc*/, const std::string& /*filterFile*/) { return false; }
  // Any thread: an OK box (the pass waits for it).
  virtual void Message(const std::string& /*text*/, const std::string& /*caption*/) {}
  // Any thread: the listed name of the file the simulation writes, or "keine Simu".
  virtual void SimulationFile(const std::string& /*text*/) {}
  // Any thread: the simulation started, stops after the pass it writes, or ended.
  virtual void SimulationChanged(SimulationState /*state*/) {}
  // Any thread: a question of the code a pass calls (the data-file layer, the status table);
  // the pass waits for the answer. The default takes the request's default button.
  virtual kv::MsgAnswer Ask(const kv::MessageRequest& request) { return request.defaultAnswer; }
  // Interface thread: waits until `done` gives true without stopping what the interface
  // thread must do meanwhile (a window keeps its events running, so a box the pass waits for
  // is answered). The default polls.
  virtual void WaitUntil(const std::function<bool()>& done);
  // Interface thread.
  virtual void StartEnabled(bool /*enabled*/) {}
  virtual void RunPrepared() {}
  virtual void RunningChanged(bool /*running*/) {}
};

class CFlexMonitor {
 public:
  explicit CFlexMonitor(CFlexMonitorHost* host = nullptr);
  ~CFlexMonitor();
  CFlexMonitor(const CFlexMonitor&) = delete;
  CFlexMonitor& operator=(const CFlexMonitor&) = delete;

  void SetHost(CFlexMonitorHost* host) { m_host = host ? host : &m_noHost; }

  // The tick of timer 1: 10,000 ms; the tests shorten it.
  static constexpr int kTickMs = 10000;
  void SetTickInterval(int ms) { m_tickMs = ms > 0 ? ms : kTickMs; }
  int TickInterval() const { return m_tickMs; }
  // A pass file whose copy holds the whole pass is stored once the rig has closed it, or, where
  // no close can be seen (a scanned folder, a rig that keeps the file open), once it has stayed
  // the same this long: the two seconds within which the watch takes changes for one.
  static constexpr int kSettleMs = 2000;
  void SetSettleTime(int ms) { m_settleMs = ms > 0 ? ms : kSettleMs; }

  // Takes the project and sets up a run; the threads of an earlier run end first.
  int StartMonitoring(const CKolvarDoc& project, bool checkReferences);
  void ToggleMonitoring();
  // The 10-second tick.
  void OnTimer();
  int CheckDataFiles();
  void RunDamagePassNow();
  void RunFatiguePassFor(double passDuration, bool usePassNames, bool updateDisplay, bool forced);
  // The pass on its own thread; false (nothing started) while one runs.
  bool StartFatiguePass(bool usePassNames, bool updateDisplay, std::function<void()> after = {});
  void runFatiguePass(bool usePassNames, bool updateDisplay);
  void thinOutPassFiles();
  void UpdateFileGrid();
  std::vector<FileRow> FileRows() const;
  int FindNewestFile() const;
  int CloseReport();
  void SetClosing();
  // Ends every thread of the run (closing flag raised, waits woken, a running pass asked to
  // stop and waited for through the host, threads joined).
  void StopThreads();
  // Asks a running pass to stop before it commits anything; it ends as not evaluated.
  void RequestPassStop();
  bool PassRunning() const { return m_passRunning; }
  // A cancel of whoever runs the passes (the progress window of the reference passes), asked
  // while a pass counts; a pass it stops ends as not evaluated. Set and cleared while no pass
  // runs.
  void SetPassCancel(std::function<bool()> cancelled) { m_passCancel = std::move(cancelled); }
  // Copy threads held (running, or ended and not yet joined); finished ones are joined as
  // the next copy starts and at every tick, so this stays bounded by the files being copied.
  std::size_t CopyThreadCount();
  // Test seam: called at each step of a pass's commit ("damage file", "status table",
  // "flex file"); false stops the pass right there, as the program's end would.
  void SetCommitProbe(std::function<bool(const std::string&)> probe) { m_commitProbe = std::move(probe); }
  // Test seam: called by a copy after each cycle's bytes, with the file's index and the bytes
  // its working copy holds, before it looks at the file again (a rig may write meanwhile).
  void SetCopyProbe(std::function<void(int, std::uint64_t)> probe) { m_copyProbe = std::move(probe); }

  int readFlexFile();
  // The monitor's values as FlexTest settings.
  FlexSettings CurrentSettings() const;
  int writeFlexFile(const std::string& folder, const std::string& trend, const std::string& filter,
                    int passes, double passDuration, int saveEachXth);
  void WriteLogLine(const std::string& text, int level) { m_log.WriteLogLine(text, level); }
  int ReadTrendFile(const std::string& path);
  // "Define Trendfile": takes `path` as the test's trend file, reads it and writes the FlexTest
  // file. The file the test's FlexTest file names keeps its count: the test goes on. Another
  // one: a test under way goes on after the pass it evaluated last; a new test (no pass
  // evaluated) begins at pass 1 after the entries the file holds, an earlier test's.
  void DefineTrendFile(const std::string& path);
  // A new test ("Flexdatei erstellen"): the entries its trend file holds are an earlier test's.
  void BeginTestOnTrendFile();
  // The trend file as the watch thread reads it while the window may choose another.
  std::string TrendFile() const;
  void SetTrendFile(std::string path);
  void FindCurrentPasses();
  bool CheckReferenceFiles();
  void ShowFileStatus(const std::string& file, std::uint64_t present, std::uint64_t planned, double rate,
                      std::int64_t lastWrite);

  // One change record of the folder, with the file's last-write time (the watch thread's
  // work; public for the tests that drive it with chosen times).
  // `closedAfterWrite`: the writer had closed the file by this change (the watch can tell).
  void HandleChange(const std::string& name, int action, std::int64_t lastWrite, bool closedAfterWrite = false);
  // The copy of one pass of file `index` named `name` (as on disk).
  // `passOfFile`: the pass the file's bytes belong to while it is the file seen as `fileThen`
  // (a copy put off); otherwise the passes done as the copy starts.
  int copyFileThread(int index, std::string name, int passOfFile = -1, FileLook fileThen = {});
  // Replaces how a copy is started (the tests record instead of copying).
  void SetCopyStarter(std::function<void(int, const std::string&)> starter) { m_copyStarter = std::move(starter); }
  // The watch mode (the tests force the scan).
  void SetWatchMode(kv::DirectoryWatch::Mode mode, int scanMs = 2000) { m_watchMode = mode; m_scanMs = scanMs; }

  // Button "Start Simulation": starts the simulation over the monitored files and the trend
  // file; pressed while it runs, the simulation stops once the pass it writes is complete
  // (a press while it is finishing that pass changes nothing).
  void OnStartSimulation();
  // Stops a running simulation after its pass ("Stoppe Überwachung"); false when none ran.
  bool StopSimulationAfterPass();
  CFlexSimulation& Simulation() { return m_simulation; }

  CMonitorLog& Log() { return m_log; }
  std::filesystem::path FlexPath() const;
  std::string ProjectName() const { return m_projectName; }
  std::size_t FileCount() const { return m_Files.size(); }
  static std::string ReferencePath(const std::string& referenceText);
  // Where a pass reads a listed file: an absolute name as it is, any other in the project
  // folder. Its counting result lies beside it: the same with the last "." made "_".
  std::string DataPath(const std::string& name) const;
  std::string ResultBase(const std::string& name) const;
  // Takes another list of the same files (the reference files of a reference pass, or the
  // project's own again); false, nothing taken, when its length differs from the run's.
  bool TakeFileList(const std::vector<CInputfileinfo>& files);

  // ---- state (per file: index in m_Files) --------------------------------------------------
  std::vector<CInputfileinfo> m_Files;
  std::vector<std::string> m_FilePaths;
  std::unique_ptr<std::atomic<int>[]> m_PassNo, m_NewFileFlag, m_CopyFlag, m_Repeat;
  // Per file: the newest pass whose copy was stored, and a copy that could not start (a pass
  // ran, or no thread could be made) and is started as soon as it can.
  std::unique_ptr<std::atomic<int>[]> m_CopiedPass, m_PendingCopy;
  std::unique_ptr<std::atomic<double>[]> m_RefDuration, m_CurDuration;

  std::unique_ptr<CKolvarDoc> m_pProject;
  std::string m_ProjectFolder;  // ends with "/"
  std::string m_TrendFile, m_FilterFile;  // the trend file written only through SetTrendFile while a run is on
  std::string m_TestTrendFile;  // the trend file as the FlexTest file names it
  std::atomic<bool> m_bFilterDefined{false};
  int m_NumberOfPasses = 1000;
  double m_PassDuration = 10.0;
  int m_SaveEachXth = 10;
  std::atomic<int> m_LastDamagePass{0};
  std::atomic<int> m_PassesDone{0};  // this test's passes: the trend file's after m_TrendPassesBefore
  std::atomic<int> m_TrendPassesBefore{0};
  std::vector<std::string> m_ChannelNotes;

  // m_bTimerRunning: monitoring is on (the person's start). The tick stops timer 1 while it
  // works and the pass while it runs; every way out of either arms it again while this is set.
  std::atomic<bool> m_bStarted{false}, m_bTimerRunning{false}, m_bClosing{false}, m_bBusy{false};
  std::atomic<bool> m_ForcedPass{true}, m_DamageEachTrendEntry{false}, m_bNewTrendEntries{false};
  std::atomic<std::uint64_t> m_TrendFileSize{0};
  std::atomic<int> m_CurrentFile{-1};
  std::atomic<bool> m_BenchStopped{false};
  std::atomic<std::int64_t> m_StopTime{0}, m_LastDamageTime{0};
  bool m_bReportMissingFlex = true, m_bReadTrendOnLoad = true;
  std::string m_DamageTimeText = "Schad. Zeit";  // text of static 598

 private:
  void InitRun();
  void watchDirectory();
  // A copy put off: the pass the trend counted when the rig began the file, and the file as
  // it was seen last then.
  struct PendingFile {
    int pass = -1;
    FileLook look;
  };
  void StartCopy(int index, const std::string& name, const PendingFile* pending = nullptr);
  // The passes the trend file counts for this test, read now.
  int TrendPassesNow();
  // Joins the copy threads that ended (as a copy starts, at every tick).
  void ReapCopyThreads();
  // Starts the copies that were put off (after a pass, at a tick).
  void StartPendingCopies();
  void PostponeCopy(int index, const std::string& name, const char* why);
  // The pass's work after its due test; false when it was not evaluated.
  bool evaluatePass(bool usePassNames, bool updateDisplay, bool forced, int passesDone);
  // Moves the staged status table and its trends into the project folder and saves the last
  // evaluated pass in the FlexTest file; false when a step failed or the probe stopped it.
  bool commitStaged(const std::string& stage, int evaluatedPass, bool forced);
  // Waits up to `ms` for a change of file `index` after `seen` or for closing; true when
  // closing.
  bool WaitForChange(int index, unsigned& seen, int ms);
  void RestartTimer();
  void PassEndFailed(bool clearCurrent);
  bool PassStopWanted() const;

  CFlexMonitorHost m_noHost;
  CFlexMonitorHost* m_host;
  CMonitorLog m_log;
  std::string m_projectName;

  // Watch thread state.
  std::string m_ChangedFile, m_HandledFile;
  std::int64_t m_LastChangeTime = 0;
  std::int64_t m_lastQueried = 0;
  bool m_timeFlag = false;
  std::mutex m_recordLock;  // one change record at a time
  mutable std::mutex m_trendLock;
  std::mutex m_trendNowLock;  // the count TrendPassesNow read last
  std::string m_trendNowPath;
  std::uint64_t m_trendNowLength = 0;
  int m_trendNowCount = 0;
  kv::DirectoryWatch m_watch;
  kv::DirectoryWatch::Mode m_watchMode = kv::DirectoryWatch::Mode::Automatic;
  int m_scanMs = 2000;
  std::jthread m_watchThread;

  std::function<void(int, const std::string&)> m_copyStarter;
  std::function<bool(const std::string&)> m_commitProbe;
  std::function<void(int, std::uint64_t)> m_copyProbe;
  bool m_probeStopped = false;
  std::mutex m_threadsLock;
  struct CopyThread {
    std::shared_ptr<std::atomic<bool>> done;
    std::jthread thread;
  };
  std::vector<CopyThread> m_copyThreads;
  std::vector<std::string> m_pendingNames;  // under m_threadsLock
  std::vector<PendingFile> m_pendingFiles;  // under m_threadsLock
  std::jthread m_passThread;
  std::atomic<bool> m_passRunning{false}, m_stopPass{false};
  std::function<bool()> m_passCancel;
  std::mutex m_trendReadLock;
  int m_tickMs = kTickMs;
  int m_settleMs = kSettleMs;

  std::mutex m_waitLock;
  std::condition_variable m_waitCv;
  std::unique_ptr<std::atomic<unsigned>[]> m_changes;  // change events per file
  std::unique_ptr<std::atomic<std::int64_t>[]> m_copiedStamp;  // the data file as its last copy saw it
  std::unique_ptr<std::atomic<std::int64_t>[]> m_closedStamp;  // the data file as its writer last closed it
  bool m_channelBoxShown = false;
  std::set<std::string> m_archiveFailuresTold;  // pass files whose failed archiving was told (pass thread)
  CFlexSimulation m_simulation;
};

}  // namespace flex
