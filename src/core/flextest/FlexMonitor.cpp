#include "core/flextest/FlexMonitor.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/counting/RainflowN.h"
#include "core/counting/SchadFile.h"
#include "core/counting/TestStatusReport.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/FileUtilities.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"
#include "platform/RunFailure.h"

namespace flex {

namespace {

constexpr unsigned kReadShared = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kCreateExclusive =
    CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;
constexpr std::uint64_t kMinimumCopyStart = 2560;
constexpr std::size_t kCopyBlock = 262144;

// Worker threads tell what fails in the monitor log; the data-file layer's own boxes would
// stop them and reach the person from a thread that owns no window.
class QuietReport final : public kv::UserReport {
 public:
  kv::MsgAnswer ask(const kv::MessageRequest& r) override { return r.defaultAnswer; }
};

bool lastWriteTime(const std::string& path, std::int64_t& t) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  t = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  return true;
}

// What a copy saw of the file it stored: its last write (ns) and length.
std::int64_t stampOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec +
         static_cast<std::int64_t>(st.st_size) * 1000003;
}

// What a file was like when it was looked at: its stamp, its length and whether its header's
// frames are all there.
FileLook lookAt(const std::string& path) {
  FileLook l;
  l.stamp = stampOf(path);
  l.length = GetFileLength(CFilename(path));
  if (std::unique_ptr<CInputfile> in(CreateInputFile(CFilename(path), 0));
      in && in->Open(kReadShared, false) && in->ReadHeader(0)) {
    const Frames f = ParseFrames(in->GetHeaderValue("FRAMES"));
    l.whole = !f.onHold && in->GetSampleCount(-1) >= static_cast<std::uint64_t>(std::max<std::int64_t>(f.planned, 0)) *
                                                         static_cast<std::uint64_t>(std::max(in->Header().pointsPerFrame, 0));
    in->Close();
  }
  return l;
}

// Whether the file seen as `now` is the one seen as `then`, written on: not shorter, and not
// changed after it was whole (the rig begins a file anew for its next pass).
bool continues(const FileLook& then, const FileLook& now) {
  return now.length >= then.length && !(then.whole && now.stamp != then.stamp);
}

bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string stemOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string extOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

// Folder part with its separator ("/" or "\"); empty when there is none.
std::string folderOf(const std::string& path) {
  const std::size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::unique_ptr<CInputfile> openForStatus(const std::string& path) {
  std::unique_ptr<CInputfile> in(CreateInputFile(CFilename(path), 0));
  if (!in) return nullptr;
  if (!in->Open(kReadShared, false) || !in->ReadHeader(0)) return nullptr;
  return in;
}

// The pass's questions go to the host, which asks on the interface thread or, once the window
// is going or the pass is to stop, takes the default answer: a pass never waits for a thread
// that waits for it.
class HostReport final : public kv::UserReport {
 public:
  explicit HostReport(CFlexMonitorHost*& host) : m_host(host) {}
  kv::MsgAnswer ask(const kv::MessageRequest& r) override { return m_host->Ask(r); }

 private:
  CFlexMonitorHost*& m_host;
};

// The pass's progress: nothing shown; a stop request of the monitor is its cancel.
class StopSink final : public kv::ProgressSink {
 public:
  explicit StopSink(std::function<bool()> stop) : m_stop(std::move(stop)) {}
  bool processEvents() override { return m_stop(); }

 private:
  std::function<bool()> m_stop;
};

// Answers the cancel question of the progress with Yes: the stop was asked for already.
class YesReport final : public kv::UserReport {
 public:
  kv::MsgAnswer ask(const kv::MessageRequest&) override { return kv::MsgAnswer::Yes; }
};

// The status table and its trend files, staged aside and moved in together.
constexpr const char* kStageFolder = ".flexcommit";

// A file operation of the pass copy that failed, with the file and the cause (an errno).
std::filesystem::filesystem_error fileError(const char* what, const std::string& path, int error) {
  return std::filesystem::filesystem_error(what, std::filesystem::path(path),
                                           std::error_code(error, std::generic_category()));
}
// Its text, as the person is told it.
std::string fileFailure(const char* what, const std::string& path, int error) {
  return kv::failureText(std::make_exception_ptr(fileError(what, path, error)));
}

}  // namespace

void CFlexMonitorHost::WaitUntil(const std::function<bool()>& done) {
  while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

CFlexMonitor::CFlexMonitor(CFlexMonitorHost* host) : m_host(host ? host : &m_noHost) {
  // A log line the disk does not take is told once, in the box that closes itself: a rig run
  // goes on unattended, and the lines are written once the disk takes them again.
  m_log.SetFailureSink([this](const std::string& text) { m_host->ErrorBox(text); });
}

CFlexMonitor::~CFlexMonitor() {
  m_simulation.Stop();
  StopThreads();
  m_log.Close();
}

std::string CFlexMonitor::ReferencePath(const std::string& text) {
  std::size_t a = 0;
  while (a < text.size() && (text[a] == '\n' || text[a] == '\r')) ++a;
  std::size_t b = text.find('\n', a);
  std::string p = text.substr(a, b == std::string::npos ? std::string::npos : b - a);
  if (!p.empty() && p.back() == '\r') p.pop_back();
  return p;
}

std::filesystem::path CFlexMonitor::FlexPath() const {
  if (!m_pProject) return {};
  return FlexFilePath(m_pProject->m_projectPath.ToPath());
}

// ---- start, stop, the tick -----------------------------------------------------------------

int CFlexMonitor::StartMonitoring(const CKolvarDoc& project, bool checkReferences) {
  // At most one watch thread serves a monitor: the old run's threads end first.
  StopThreads();
  m_Files = project.m_files;
  m_pProject = std::make_unique<CKolvarDoc>(project);
  // The working copy starts its class count and switches afresh; a pass must count as the
  // project itself does.
  m_pProject->m_classCount = project.m_classCount;
  m_pProject->m_switches = project.m_switches;
  const std::filesystem::path projectFile = m_pProject->m_projectPath.ToPath();
  std::string folder = projectFile.has_parent_path() ? projectFile.parent_path().string()
                                                    : std::string(m_pProject->m_folder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  m_ProjectFolder = folder;
  m_projectName = projectFile.stem().string();

  const std::size_t n = m_Files.size();
  // Sized by the file list: a project of any length fits.
  m_PassNo.reset(new std::atomic<int>[n]);
  m_NewFileFlag.reset(new std::atomic<int>[n]);
  m_CopyFlag.reset(new std::atomic<int>[n]);
  m_Repeat.reset(new std::atomic<int>[n]);
  m_RefDuration.reset(new std::atomic<double>[n]);
  m_CurDuration.reset(new std::atomic<double>[n]);
  m_changes.reset(new std::atomic<unsigned>[n]);
  m_CopiedPass.reset(new std::atomic<int>[n]);
  m_PendingCopy.reset(new std::atomic<int>[n]);
  m_copiedStamp.reset(new std::atomic<std::int64_t>[n]);
  m_closedStamp.reset(new std::atomic<std::int64_t>[n]);
  {
    std::lock_guard<std::mutex> g(m_threadsLock);
    m_pendingNames.assign(n, std::string());
    m_pendingFiles.assign(n, PendingFile{});
  }
  for (std::size_t i = 0; i < n; ++i) {
    m_CopiedPass[i] = -1;
    m_PendingCopy[i] = 0;
    m_copiedStamp[i] = 0;
    m_closedStamp[i] = 0;
    m_NewFileFlag[i] = 0;
    m_CopyFlag[i] = 0;
    m_PassNo[i] = PASS_NONE;
    m_Repeat[i] = 0;
    m_RefDuration[i] = -1.0;
    m_CurDuration[i] = -1.0;
    m_changes[i] = 0;
  }
  m_CurrentFile = -1;
  m_channelBoxShown = false;
  m_archiveFailuresTold.clear();
  m_stopPass = false;
  if (checkReferences) CheckReferenceFiles();
  m_bClosing = false;
  if (!m_bStarted || !m_log.FileOpen()) m_log.Begin(m_ProjectFolder.empty() ? "." : m_ProjectFolder, kv::clock().now());
  m_DamageEachTrendEntry = true;
  m_bNewTrendEntries = false;
  m_LastDamageTime = 0;
  m_log.ForgetWindow();
  m_log.SetLevel(5);
  m_bStarted = true;
  m_host->Timer(0);
  m_bTimerRunning = false;
  m_bBusy = false;
  InitRun();
  return 1;
}

void CFlexMonitor::InitRun() {
  m_host->ReadProgress(0);
  readFlexFile();
  m_FilePaths.clear();
  for (const CInputfileinfo& r : m_Files) m_FilePaths.push_back(r.FileName);
  m_host->RunPrepared();
  UpdateFileGrid();
  if (m_watch.Open(m_ProjectFolder.empty() ? "." : m_ProjectFolder, m_watchMode, m_scanMs))
    m_watchThread = std::jthread([this] { watchDirectory(); });
  else
    WriteLogLine("get_active_file:: folder " + m_ProjectFolder + " cannot be watched", 1);
}

std::string CFlexMonitor::DataPath(const std::string& name) const {
  return std::filesystem::path(name).is_absolute() ? name : m_ProjectFolder + NamePart(name);
}

std::string CFlexMonitor::ResultBase(const std::string& name) const {
  // Only the name's own "." counts: a dot in a folder name is no extension.
  const std::string folder = std::filesystem::path(name).is_absolute() ? folderOf(name) : m_ProjectFolder;
  return folder + ResultBaseName(NamePart(name));
}

bool CFlexMonitor::TakeFileList(const std::vector<CInputfileinfo>& files) {
  // The per-file tables are sized by the list the run began with; the watch may be using them.
  // The watch reads the names under the record lock: the list changes under it too.
  std::lock_guard<std::mutex> g(m_recordLock);
  if (files.size() != m_Files.size()) return false;
  m_Files = files;
  return true;
}

void CFlexMonitor::OnStartSimulation() {
  if (m_simulation.Finishing()) {
    // The pass being written is finished first; a second thread must not begin meanwhile.
    WriteLogLine("Simulation:: stopping after the current pass -> press ignored", 1);
    return;
  }
  if (m_simulation.Wanted()) {
    if (StopSimulationAfterPass()) return;
    // The thread ended without clearing the flag (its trend file could not be opened): the
    // press only clears it.
    m_simulation.ClearWanted();
    m_host->SimulationFile("keine Simu");
    m_host->SimulationChanged(SimulationState::Idle);
    return;
  }
  // The simulated rig writes into the watched folder, as the rig would.
  m_simulation.Start(
      m_ProjectFolder, m_FilePaths, TrendFile(), [this](const std::string& name) { m_host->SimulationFile(name); },
      [this] {
        // A simulated rig the disk stopped is told, as a log line that fails is: in the box
        // that closes itself, since the monitor runs unattended.
        if (const std::string failure = m_simulation.Failure(); !failure.empty()) {
          WriteLogLine("Simulation:: " + failure, 1);
          m_host->ErrorBox(failure);
        }
        WriteLogLine("Simulation:: ended", 1);
        m_host->SimulationFile("keine Simu");
        m_host->SimulationChanged(SimulationState::Idle);
      });
  WriteLogLine("Simulation:: started", 1);
  m_host->SimulationChanged(SimulationState::Running);
}

bool CFlexMonitor::StopSimulationAfterPass() {
  if (!m_simulation.Wanted() || !m_simulation.Running()) return false;
  m_simulation.RequestStopAfterPass();
  WriteLogLine("Simulation:: stops after the current pass", 1);
  m_host->SimulationChanged(SimulationState::Finishing);
  return true;
}

void CFlexMonitor::SetClosing() {
  m_bClosing = true;
  m_watch.Wake();
  std::lock_guard<std::mutex> g(m_waitLock);
  m_waitCv.notify_all();
}

void CFlexMonitor::RequestPassStop() { m_stopPass = true; }

bool CFlexMonitor::PassStopWanted() const { return m_stopPass || (m_passCancel && m_passCancel()); }

void CFlexMonitor::StopThreads() {
  SetClosing();
  // A pass may wait for a box on the interface thread, which is here: the host waits in its
  // own way (a window keeps its events running) instead of joining at once.
  if (m_passRunning) {
    RequestPassStop();
    m_host->WaitUntil([this] { return !m_passRunning.load(); });
  }
  if (m_watchThread.joinable()) m_watchThread.join();
  m_watch.Close();
  std::vector<CopyThread> copies;
  {
    std::lock_guard<std::mutex> g(m_threadsLock);
    copies.swap(m_copyThreads);
  }
  for (auto& t : copies)
    if (t.thread.joinable()) t.thread.join();
  if (m_passThread.joinable()) m_passThread.join();
  m_stopPass = false;
}

std::size_t CFlexMonitor::CopyThreadCount() {
  std::lock_guard<std::mutex> g(m_threadsLock);
  return m_copyThreads.size();
}

void CFlexMonitor::ToggleMonitoring() {
  if (!m_bTimerRunning) {
    m_host->Timer(m_tickMs);
    m_bTimerRunning = true;
    WriteLogLine("Start Monitoring", 1);
    // The files the rig finished while monitoring was stopped are copied now.
    StartPendingCopies();
  } else {
    m_host->Timer(0);
    m_bTimerRunning = false;
    WriteLogLine("Stop Monitoring", 1);
    // The simulated rig is part of the run being stopped; it ends with a complete pass.
    StopSimulationAfterPass();
  }
  m_host->RunningChanged(m_bTimerRunning);
}

void CFlexMonitor::OnTimer() {
  m_host->Timer(0);
  UpdateFileGrid();
  bool started = false;
  if (CheckDataFiles() == 1 && !m_passRunning) {
    m_ForcedPass = false;
    // The pass arms the tick again on every way out.
    started = StartFatiguePass(true, true);
  }
  if (!started) {
    // A copy that found every file ready raised the busy flag for this tick; no pass runs.
    if (!m_passRunning) m_bBusy = false;
    RestartTimer();
  }
  ReadTrendFile(TrendFile());
  ReapCopyThreads();
  StartPendingCopies();
}

int CFlexMonitor::CheckDataFiles() {
  m_BenchStopped = false;
  int due = 1;
  const std::size_t n = m_Files.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (m_PassNo[i] == PASS_NONE) due = 0;
    if (m_NewFileFlag[i] == 0 && !m_DamageEachTrendEntry) due = 0;
    if (n == 1 && m_NewFileFlag[i] == 0) due = 0;
    WriteLogLine(kv::format("Check_Datafile:: File %02i Pass %05i repeat %02i New file Flag %i Damage calc flag %i ",
                            static_cast<int>(i) + 1, m_PassNo[i].load(), m_Repeat[i].load(),
                            m_NewFileFlag[i].load(), due),
                 4);
  }
  WriteLogLine(kv::format("Check_Datafile:: Fatigue calculation flag  - %i ", due), 1);
  return due;
}

std::vector<FileRow> CFlexMonitor::FileRows() const {
  std::vector<FileRow> rows;
  for (std::size_t i = 0; i < m_Files.size(); ++i) {
    FileRow r;
    r.name = m_Files[i].FileName;
    r.refDuration = m_RefDuration[i];
    r.curDuration = m_CurDuration[i];
    r.passNo = m_PassNo[i];
    r.repeat = m_Repeat[i];
    r.current = static_cast<int>(i) == m_CurrentFile;
    r.newFile = m_NewFileFlag[i] == 1;
    rows.push_back(std::move(r));
  }
  return rows;
}

void CFlexMonitor::UpdateFileGrid() { m_host->Grid(FileRows()); }

int CFlexMonitor::FindNewestFile() const {
  if (m_Files.empty()) return -1;
  int choice = 0;
  std::int64_t best = 0;
  lastWriteTime(m_ProjectFolder + m_Files[0].FileName, best);
  for (std::size_t i = 1; i < m_Files.size(); ++i) {
    std::int64_t t = 0;
    if (lastWriteTime(m_ProjectFolder + m_Files[i].FileName, t) && t > best) {
      best = t;
      choice = static_cast<int>(i);
    }
  }
  return choice;
}

int CFlexMonitor::CloseReport() {
  if (!m_log.FileOpen()) return 0;
  m_bClosing = true;
  WriteLogLine("Destroy Flextest-Watch - Close Report", 5);
  StopThreads();
  m_log.Close();
  m_Files.clear();
  m_bStarted = false;
  return 1;
}

// ---- FlexTest file ------------------------------------------------------------------------

FlexSettings CFlexMonitor::CurrentSettings() const {
  FlexSettings s;
  s.trendFile = m_TrendFile;
  s.filterFile = m_FilterFile;
  s.filterDefined = m_bFilterDefined;
  s.numberOfPasses = m_NumberOfPasses;
  s.passDuration = m_PassDuration;
  s.saveEachXth = m_SaveEachXth;
  s.lastDamagePass = m_LastDamagePass;
  s.channelNotes = m_ChannelNotes;
  s.trendPassesBefore = m_TrendPassesBefore;
  return s;
}

int CFlexMonitor::readFlexFile() {
  FlexSettings s = CurrentSettings();
  const FlexReadResult r = ReadFlexFile(FlexPath(), s);
  if (r == FlexReadResult::Missing) {
    // No FlexTest file: a new test (a project just made, or one whose earlier outputs were
    // deleted to prepare it afresh). Nothing of the test monitored before may carry over: its
    // last evaluated pass would turn the new test's first passes away, its filter and notes
    // are not this test's, and its trend count is not this test's either.
    m_LastDamagePass = 0;
    m_FilterFile.clear();
    m_bFilterDefined = false;
    m_ChannelNotes.clear();
    m_PassesDone = 0;
    m_TrendPassesBefore = 0;
    m_TestTrendFile.clear();
    SetTrendFile({});
    m_TrendFileSize = 0;
    if (m_bReportMissingFlex) {
      m_host->Message("FLexdatei existiert nicht!!", "");
      m_host->StartEnabled(false);
      return 0;
    }
  } else {
    m_host->StartEnabled(true);
    SetTrendFile(s.trendFile);
    m_FilterFile = s.filterFile;
    m_bFilterDefined = s.filterDefined;
    m_NumberOfPasses = s.numberOfPasses;
    m_PassDuration = s.passDuration;
    m_SaveEachXth = s.saveEachXth;
    m_LastDamagePass = s.lastDamagePass;
    m_ChannelNotes = s.channelNotes;
    m_TrendPassesBefore = s.trendPassesBefore;
    m_TestTrendFile = s.trendFile;
  }
  if (!m_ProjectFolder.empty() && !m_TrendFile.empty() && m_bReadTrendOnLoad) {
    if (ReadTrendFile(m_TrendFile) == 0) SetTrendFile({});
  } else {
    SetTrendFile({});
  }
  return 1;
}

int CFlexMonitor::writeFlexFile(const std::string& folder, const std::string& trend, const std::string& filter,
                                int passes, double passDuration, int saveEachXth) {
  FlexSettings s = CurrentSettings();
  s.trendFile = trend;
  s.filterFile = filter;
  s.numberOfPasses = passes;
  s.passDuration = passDuration;
  s.saveEachXth = saveEachXth;
  std::vector<std::string> refs;
  for (const CInputfileinfo& r : m_Files) refs.push_back(r.Note);
  if (!WriteFlexFile(FlexPath(), folder, s, refs)) {
    m_host->Message("Could not open \n" + FlexPath().string(), "Error");
    return 0;
  }
  m_TestTrendFile = trend;
  return 1;
}

void CFlexMonitor::DefineTrendFile(const std::string& path) {
  // The test's own trend file (as its FlexTest file names it) keeps its count: the test goes on.
  if (path != m_TestTrendFile) {
    int entries = 0;
    {
      std::ifstream in(path, std::ios::binary);
      if (in) entries = CountTrendPasses(in).passes;
    }
    const int last = m_LastDamagePass;
    int before = entries;
    if (last > 0) {
      // A test under way goes on: the file's next entry is the pass after the one evaluated last.
      before = std::max(0, entries - last);
    }
    // Otherwise a new test (no pass evaluated): it begins at pass 1, after the entries the file
    // holds, which are an earlier test's.
    m_TrendPassesBefore = before;
    WriteLogLine(kv::format("Trendfile %s: %d entries, the test's passes follow entry %d", path.c_str(), entries, before), 1);
  }
  SetTrendFile(path);
  m_TrendFileSize = 0;
  ReadTrendFile(path);
  writeFlexFile(m_ProjectFolder, path, m_FilterFile, m_NumberOfPasses, m_PassDuration, m_SaveEachXth);
}

void CFlexMonitor::BeginTestOnTrendFile() {
  int entries = 0;
  const std::string path = TrendFile();
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    if (in) entries = CountTrendPasses(in).passes;
  }
  m_TrendPassesBefore = entries;
  m_PassesDone = 0;
  m_TrendFileSize = 0;
}

// ---- trend and reference files ------------------------------------------------------------

std::string CFlexMonitor::TrendFile() const {
  std::lock_guard<std::mutex> g(m_trendLock);
  return m_TrendFile;
}

void CFlexMonitor::SetTrendFile(std::string path) {
  std::lock_guard<std::mutex> g(m_trendLock);
  // Another trend file of the same length is counted all the same.
  if (path != m_TrendFile) m_TrendFileSize = 0;
  m_TrendFile = std::move(path);
}

int CFlexMonitor::ReadTrendFile(const std::string& path) {
  // While a pass runs (on its own thread) neither the count nor the passes of the files may
  // change under it; the size is not stored, so the next call reads the file.
  if (m_bBusy) return 1;
  // The tick and the watch both read it.
  std::lock_guard<std::mutex> serial(m_trendReadLock);
  const std::uint64_t length = GetFileLength(CFilename(path));
  if (length == m_TrendFileSize) {
    FindCurrentPasses();
    return 1;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  m_TrendFileSize = length;
  int shown = -1;
  const std::function<void(std::uint64_t)> progress = [&](std::uint64_t read) {
    const int pct = length ? static_cast<int>(static_cast<double>(read) / static_cast<double>(length) * 100.0) : 0;
    if (pct != shown) m_host->ReadProgress(shown = pct);
  };
  const TrendCount c = CountTrendPasses(in, &progress);
  m_host->ReadProgress(100);
  m_host->ReadProgress(0);
  // The entries an earlier test left in the file are not this test's passes.
  const int own = std::max(0, c.passes - m_TrendPassesBefore.load());
  m_bNewTrendEntries = own > m_PassesDone;
  m_PassesDone = own;
  m_host->Passes(PassesFor(m_PassesDone, m_NumberOfPasses, m_PassDuration));
  return 1;
}

void CFlexMonitor::FindCurrentPasses() {
  QuietReport quiet;
  kv::ThreadUserReport scope(quiet);
  const int done = m_PassesDone;
  for (std::size_t i = 0; i < m_Files.size(); ++i) {
    // A copy stored while the folder is searched has set the file's pass itself, newer than
    // what the search found: that stays.
    int seen = m_PassNo[i];
    for (int p = done; p >= std::max(done - 20, 0); --p) {
      const std::string copy = m_ProjectFolder + PassFileName(m_Files[i].FileName, p);
      if (!exists(copy)) continue;
      std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(copy), m_Files[i].FormatCode));
      if (!in) break;
      const double rate = in->GetSampleRate(-1);
      const double duration = static_cast<double>(in->GetSampleCount(-1)) / rate;
      in->Close();
      if (duration == m_RefDuration[i]) {
        m_CurDuration[i] = duration;
        m_PassNo[i].compare_exchange_strong(seen, p);
        if (p > m_CopiedPass[i]) m_CopiedPass[i] = p;
        break;
      }
    }
  }
}

bool CFlexMonitor::CheckReferenceFiles() {
  for (CInputfileinfo& r : m_Files) {
    const std::string ref = ReferencePath(r.Note);
    if (ref.size() < 5) {
      m_host->Message(kv::format(kv::LoadString(39847).c_str(), NamePart(r.FileName).c_str()), "");
      return false;
    }
    const std::string folder = folderOf(ref);
    if (!exists(ref) && !folder.empty() && folder != m_ProjectFolder)
      r.Note = kv::replaceAll(r.Note, folder, m_ProjectFolder);
  }
  for (std::size_t i = 0; i < m_Files.size(); ++i) {
    m_CurDuration[i] = -1.0;
    const std::string ref = ReferencePath(m_Files[i].Note);
    if (!exists(ref)) {
      m_host->Message(kv::format(kv::LoadString(39848).c_str(), NamePart(m_Files[i].FileName).c_str()), "");
      m_host->StartEnabled(false);
      return false;
    }
    std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(ref), m_Files[i].FormatCode));
    if (!in) return false;
    m_RefDuration[i] = static_cast<double>(in->GetSampleCount(-1)) / in->GetSampleRate(-1);
    in->Close();
  }
  return true;
}

void CFlexMonitor::ShowFileStatus(const std::string& file, std::uint64_t present, std::uint64_t planned,
                                  double rate, std::int64_t lastWrite) {
  if (m_bClosing) return;
  const std::int64_t now = kv::clock().now();
  // The stop time is written before the flag is raised and read only while it is set.
  const bool stopped = m_BenchStopped;
  const FileStatusView v = FileStatusFor(file, present, planned, rate, now - lastWrite, stopped ? m_StopTime.load() : -1);
  m_host->FileStatus(v, m_CurrentFile);
  if (stopped) m_BenchStopped = false;
}

// ---- directory watch ----------------------------------------------------------------------

void CFlexMonitor::watchDirectory() {
  QuietReport quiet;
  kv::ThreadUserReport scope(quiet);
  WriteLogLine(kv::format("Watch-Thread ID %u started", static_cast<unsigned>(syscall(SYS_gettid))), 1);
  std::vector<kv::DirectoryEvent> events;
  for (;;) {
    events.clear();
    if (m_watch.Read(events) != kv::DirectoryWatch::Result::Events || m_bClosing) break;
    // Every record of the batch is handled, however many it holds.
    for (const kv::DirectoryEvent& e : events) {
      if (m_bClosing) break;
      std::int64_t t = m_lastQueried;
      if (lastWriteTime(m_ProjectFolder + e.name, t)) m_lastQueried = t;
      std::lock_guard<std::mutex> g(m_recordLock);
      try {
        HandleChange(e.name, static_cast<int>(e.action), t, e.closedAfterWrite);
      } catch (const std::exception& ex) {
        // One file's trouble must not end the watch: the next change is handled as usual.
        WriteLogLine(std::string("get_active_file::get_active_file failed ") + ex.what(), 1);
      }
    }
  }
}

void CFlexMonitor::HandleChange(const std::string& name, int action, std::int64_t t, bool closedAfterWrite) {
  if (name.empty() || IsExcludedName(name)) return;
  const std::string actionText = ActionText(action);
  WriteLogLine("get_active_file:: Current File : " + name + actionText, 1);
  // Names are compared without case (the rig may write RUN01.RSP for Run01.rsp) and kept as
  // they are on disk.
  int i = -1;
  for (std::size_t k = 0; k < m_Files.size(); ++k)
    if (kv::iequals(NamePart(m_Files[k].FileName), name)) {
      i = static_cast<int>(k);
      break;
    }
  if (i < 0) return;
  // The file as its writer left it: a copy holding exactly these bytes has the finished file.
  if (closedAfterWrite) m_closedStamp[i] = stampOf(m_ProjectFolder + name);
  {
    std::lock_guard<std::mutex> g(m_waitLock);
    ++m_changes[i];
    m_waitCv.notify_all();
  }
  const std::int64_t now = kv::clock().now();
  const std::string since = m_DamageTimeText.find("not") != std::string::npos
                                ? std::string()
                                : (m_LastDamageTime == 0 ? std::string("- sec")
                                                         : kv::format("%lld sec", static_cast<long long>(now - m_LastDamageTime)));
  m_host->Activity(kv::formatLocalTime(now, "%d/%m/%Y - %H:%M:%S\n"), since);

  const std::int64_t d = t - m_LastChangeTime;
  if (d == 1 || d == 2) {
    m_LastChangeTime = t;
    WriteLogLine(kv::format("get_active_file:: Change of time <= 2 seconds (%i [sec]) bei File %s!!!!!!!",
                            static_cast<int>(d), name.c_str()),
                 1);
  }
  const bool sameName = kv::iequals(name, m_ChangedFile);
  if (sameName && t == m_LastChangeTime) {
    if (m_timeFlag) {
      WriteLogLine("get_active_file:: Time-Flag was set", 1);
      ++m_Repeat[i];
    }
    m_timeFlag = false;
  } else if (sameName) {
    m_LastChangeTime = t;
    WriteLogLine("get_active_file:: Current File (Time): " + name + kv::format(" File-No. %i ", i) + actionText, 1);
    m_timeFlag = true;
  } else {
    m_LastChangeTime = t;
    WriteLogLine("get_active_file:: Current File (new) : " + name + kv::format(" File-No. %i ", i) + actionText, 1);
    m_Repeat[i] = 1;
    m_timeFlag = false;
  }
  m_CurrentFile = i;
  m_ChangedFile = name;
  m_PassNo[i] = m_PassesDone.load();

  if (std::unique_ptr<CInputfile> in = openForStatus(m_ProjectFolder + name)) {
    const Frames f = ParseFrames(in->GetHeaderValue("FRAMES"));
    if (!f.onHold) {
      const std::uint64_t planned =
          static_cast<std::uint64_t>(std::max<std::int64_t>(f.planned, 0)) *
          static_cast<std::uint64_t>(std::max(in->Header().pointsPerFrame, 0));
      ShowFileStatus(name, in->GetSampleCount(-1), planned, in->GetSampleRate(-1), t);
    }
    in->Close();
  }

  if (!kv::iequals(name, m_HandledFile) || m_CopyFlag[i] == 0) {
    m_HandledFile = m_ChangedFile;
    std::string text;
    if (m_bTimerRunning && !m_bBusy && !m_timeFlag && m_copiedStamp[i] != 0 &&
        stampOf(m_ProjectFolder + name) == m_copiedStamp[i]) {
      // The change was the stored copy's own file as it was copied: nothing new to copy.
      text = "get_active_file:: Show status: " + name + kv::format(" File-No. %i", i);
    } else if (m_bTimerRunning && !m_bBusy && !m_timeFlag) {
      ReadTrendFile(TrendFile());
      StartCopy(i, name);
      text = "get_active_file:: File copy started: " + name + kv::format(" File-No. %i", i);
    } else if (m_bTimerRunning && m_bBusy && !m_timeFlag) {
      // The rig may not touch the file again this pass: the copy waits for the pass's end
      // instead of being lost.
      PostponeCopy(i, name, "fatigue calculation running");
      text = "get_active_file:: Show status: " + name + kv::format(" File-No. %i", i);
    } else if (!m_bTimerRunning && m_bStarted && !m_timeFlag) {
      // Monitoring is stopped while the rig (or the simulation) finishes its pass: the copy
      // is made when monitoring starts again, so the pass is evaluated, not lost.
      PostponeCopy(i, name, "monitoring stopped");
      text = "get_active_file:: Show status: " + name + kv::format(" File-No. %i", i);
    } else {
      text = "get_active_file:: Show status: " + name + kv::format(" File-No. %i", i);
    }
    WriteLogLine(text, 1);
  }
}

void CFlexMonitor::StartCopy(int index, const std::string& name, const PendingFile* pending) {
  if (m_copyStarter) {
    m_copyStarter(index, name);
    return;
  }
  ReapCopyThreads();
  {
    std::lock_guard<std::mutex> g(m_threadsLock);
    try {
      auto done = std::make_shared<std::atomic<bool>>(false);
      // The index and the name go with the thread: the watch may have moved on when it starts.
      const PendingFile put = pending ? *pending : PendingFile{};
      m_copyThreads.push_back({done, std::jthread([this, index, name, put, done] {
                                 copyFileThread(index, name, put.pass, put.look);
                                 // A change that came while this copy ran gets its copy now.
                                 if (m_PendingCopy[index] != 0) StartPendingCopies();
                                 *done = true;
                               })});
    } catch (const std::system_error& e) {
      // No thread now (the system is short of them): tried again at the next change or tick.
      if (index >= 0 && static_cast<std::size_t>(index) < m_pendingNames.size()) {
        m_PendingCopy[index] = 1;
        m_pendingNames[static_cast<std::size_t>(index)] = name;
      }
      WriteLogLine(kv::format("Copy_Thread:: copy of %s could not start (%s) -> tried again", name.c_str(), e.what()), 1);
    }
  }
}

void CFlexMonitor::ReapCopyThreads() {
  std::vector<CopyThread> ended;
  {
    std::lock_guard<std::mutex> g(m_threadsLock);
    // Threads that ended are joined now: over weeks of passes they would pile up otherwise.
    for (auto it = m_copyThreads.begin(); it != m_copyThreads.end();)
      if (*it->done) {
        ended.push_back(std::move(*it));
        it = m_copyThreads.erase(it);
      } else {
        ++it;
      }
  }
  for (CopyThread& t : ended) t.thread.join();
}

void CFlexMonitor::PostponeCopy(int index, const std::string& name, const char* why) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_Files.size()) return;
  {
    std::lock_guard<std::mutex> g(m_threadsLock);
    m_pendingNames[static_cast<std::size_t>(index)] = name;
  }
  // What the rig writes belongs to the pass its trend counted when it began to write it: a
  // copy started later, when the trend may count the next pass, takes that pass while the file
  // is the one written on since. A file put off for the first time, or begun anew since, takes
  // the trend's count now.
  const FileLook now = lookAt(m_ProjectFolder + NamePart(name));
  const int count = TrendPassesNow();
  {
    std::lock_guard<std::mutex> g(m_threadsLock);
    PendingFile& p = m_pendingFiles[static_cast<std::size_t>(index)];
    if (m_PendingCopy[index] == 0 || !continues(p.look, now)) p.pass = count;
    p.look = now;
  }
  m_PendingCopy[index] = 1;
  WriteLogLine(kv::format("Copy_Thread:: copy of %s put off (%s) -> started after it", name.c_str(), why), 1);
}

int CFlexMonitor::TrendPassesNow() {
  // Read afresh, also while a pass holds the monitor's own count still; counted again only
  // when the file's length changed (it is asked at every change while copies are put off).
  const std::string path = TrendFile();
  if (path.empty()) return m_PassesDone;
  const std::uint64_t length = GetFileLength(CFilename(path));
  std::lock_guard<std::mutex> g(m_trendNowLock);
  if (path != m_trendNowPath || length != m_trendNowLength) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return m_PassesDone;
    m_trendNowCount = CountTrendPasses(in).passes;
    m_trendNowPath = path;
    m_trendNowLength = length;
  }
  return std::max(0, m_trendNowCount - m_TrendPassesBefore.load());
}

void CFlexMonitor::StartPendingCopies() {
  if (m_bClosing || m_bBusy || !m_bTimerRunning || !m_PendingCopy) return;
  for (std::size_t i = 0; i < m_Files.size(); ++i) {
    if (m_PendingCopy[i] == 0 || m_CopyFlag[i] != 0) continue;
    std::string name;
    PendingFile pending;
    {
      std::lock_guard<std::mutex> g(m_threadsLock);
      name = m_pendingNames[i];
      pending = m_pendingFiles[i];
    }
    m_PendingCopy[i] = 0;
    // Nothing written since the last stored copy (the change was that copy's own file
    // growing): no second copy of the same bytes.
    if (m_copiedStamp[i] != 0 && stampOf(m_ProjectFolder + NamePart(name)) == m_copiedStamp[i]) continue;
    ReadTrendFile(TrendFile());
    StartCopy(static_cast<int>(i), name, &pending);
    WriteLogLine("get_active_file:: File copy started: " + name + kv::format(" File-No. %i", static_cast<int>(i)), 1);
  }
}

bool CFlexMonitor::WaitForChange(int index, unsigned& seen, int ms) {
  std::unique_lock<std::mutex> g(m_waitLock);
  m_waitCv.wait_for(g, std::chrono::milliseconds(ms),
                    [&] { return m_bClosing.load() || m_changes[index] != seen; });
  seen = m_changes[index];
  return m_bClosing;
}

// ---- copy thread --------------------------------------------------------------------------

int CFlexMonitor::copyFileThread(int i, std::string name, int passOfFile, FileLook fileThen) {
  QuietReport quiet;
  kv::ThreadUserReport scope(quiet);
  int pass = m_PassesDone;
  if (i < 0 || static_cast<std::size_t>(i) >= m_Files.size()) return 0;
  if (m_bBusy) {
    WriteLogLine("Copy_Thread:: Fatigue calculation activ -> Cancel Copy Thread", 1);
    PostponeCopy(i, name, "fatigue calculation running");
    return 2;
  }
  int expected = 0;
  if (!m_CopyFlag[i].compare_exchange_strong(expected, 1)) {
    WriteLogLine(kv::format("Copy_Thread:: Copy of file %i aready started -> Cancel 2nd Copy Thread!!!", i), 1);
    // The running copy may be of the pass before, ending as the rig begins the next: this
    // change gets its copy once that one has ended.
    PostponeCopy(i, name, "a copy of the file running");
    return 1;
  }
  struct ClearFlag {
    std::atomic<int>& flag;
    ~ClearFlag() { flag = 0; }
  } clear{m_CopyFlag[i]};

  try {
    const std::string data = m_ProjectFolder + NamePart(name);
    std::int64_t lastWrite = 0;
    lastWriteTime(data, lastWrite);
    unsigned seen = m_changes[i];
    for (;;) {
      const std::uint64_t length = GetFileLength(CFilename(data));
      if (length >= kMinimumCopyStart) break;
      WriteLogLine(kv::format("Copy_Thread:: File %s too small (%llu Bytes) or not available", data.c_str(),
                              static_cast<unsigned long long>(length)),
                   3);
      if (WaitForChange(i, seen, 1000)) return 3;
    }
    // The file as the copy found it: when it is whole already and changes before the copy has
    // taken it, the rig has written it again, maybe for its next pass.
    const std::int64_t startStamp = stampOf(data);
    // A copy put off takes the pass of the file as it was then, while this is that file written
    // on; a file begun anew since is of the pass the trend counts now.
    if (passOfFile >= 0) pass = continues(fileThen, lookAt(data)) ? passOfFile : TrendPassesNow();
    std::unique_ptr<CInputfile> in = openForStatus(data);
    if (!in) {
      WriteLogLine("Copy_Thread:: Could not open file " + data + " Terminate Copy Thread", 1);
      return 4;
    }
    // The copies carry the project's name of the file, whatever case the rig writes it in: the
    // pass looks for them under that name.
    const std::string recordName = NamePart(m_Files[i].FileName);
    const std::string working = m_ProjectFolder + PassFileName(recordName, pass, "_last");
    const std::string target = m_ProjectFolder + PassFileName(recordName, pass);
    FILE* out = kv::failsByInjection(kv::FileOp::Write) ? nullptr : std::fopen(working.c_str(), "w+b");
    if (!out) {
      const std::string cause = fileFailure("create", working, errno);
      in->Close();
      m_host->ErrorBox(cause);
      WriteLogLine("Copy_Thread:: New file " + working + " could not be created! Cancel copy: " + cause, 1);
      return 5;
    }
    struct CloseFile {
      FILE*& f;
      ~CloseFile() {
        if (f) std::fclose(f);
      }
    } closeOut{out};
    m_NewFileFlag[i] = 0;
    Frames frames = ParseFrames(in->GetHeaderValue("FRAMES"));
    if (frames.onHold) {
      in->Close();
      WriteLogLine("Copy_Thread:: Test bench on hold", 1);
      return 6;
    }
    const std::uint64_t planned = static_cast<std::uint64_t>(std::max<std::int64_t>(frames.planned, 0)) *
                                  static_cast<std::uint64_t>(std::max(in->Header().pointsPerFrame, 0));
    const bool startWhole = in->GetSampleCount(-1) >= planned;
    const double rate = in->GetSampleRate(-1);
    std::vector<char> buffer(kCopyBlock);
    std::ifstream src(data, std::ios::binary);
    std::uint64_t copied = 0;
    // What is stored is the file as the rig finished it. Whether the copy holds the whole pass
    // is told by the bytes it took, never by the file's header read after them: the rig may
    // have written more in between, and a copy stored then would lack it. `whole`: the copy
    // holds exactly the file's bytes as they were at `wholeStamp`, the planned samples among
    // them, and the file has stayed so since `wholeSince`.
    using Steady = std::chrono::steady_clock;
    bool whole = false;
    std::int64_t wholeStamp = 0;
    Steady::time_point wholeSince;
    bool stoppedByClosing = false;
    for (;;) {
      if (m_bClosing) {
        stoppedByClosing = true;
        break;
      }
      const std::int64_t before = stampOf(data);
      const std::uint64_t length = GetFileLength(CFilename(data));
      if (length < copied) {
        // The rig began the file anew: the whole pass it held is the pass; a part of one is no
        // pass, and what the rig writes now gets a copy of its own.
        if (whole) break;
        in->Close();
        WriteLogLine("Copy_Thread:: File " + data + " begun anew -> no copy of the broken pass", 1);
        PostponeCopy(i, name, "the file was begun anew");
        return 8;
      }
      if (!whole && startWhole && before != startStamp) {
        // Whole when the copy began, and written again before the copy had it: the new bytes
        // may be of the rig's next pass, which gets a copy of its own.
        in->Close();
        WriteLogLine("Copy_Thread:: File " + data + " written again before it was copied -> copied anew", 1);
        PostponeCopy(i, name, "the file was written again");
        return 8;
      }
      if (whole && before != wholeStamp) {
        // Written to again after it was whole. When the rig has entered its next pass meanwhile,
        // the whole file the copy holds was its last of this pass; otherwise the rig puts this
        // pass's file right (its header, before it closes the file), and as which bytes changed
        // cannot be told, the copy begins afresh.
        if (TrendPassesNow() > pass) break;
        whole = false;
        copied = 0;
        if (kv::failsByInjection(kv::FileOp::Write) || std::fflush(out) != 0 || ftruncate(fileno(out), 0) != 0)
          throw fileError("empty", working, errno);
        std::rewind(out);
      }
      // What was added since the last cycle, in blocks, up to the length just measured.
      src.clear();
      src.seekg(static_cast<std::streamoff>(copied));
      while (copied < length) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length - copied));
        if (kv::failsByInjection(kv::FileOp::Read)) throw fileError("read", data, errno);
        src.read(buffer.data(), static_cast<std::streamsize>(want));
        if (src.bad()) throw fileError("read", data, EIO);
        const std::streamsize got = src.gcount();
        if (got <= 0) break;
        if (kv::failsByInjection(kv::FileOp::Write) ||
            std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), out) != static_cast<std::size_t>(got))
          throw fileError("write", working, errno);
        copied += static_cast<std::uint64_t>(got);
        if (!src) break;
      }
      if (m_copyProbe) m_copyProbe(i, copied);
      in->ReadHeader(0);
      const std::uint64_t samples = in->GetSampleCount(-1);
      ShowFileStatus(data, samples, planned, rate, lastWrite);
      m_CurDuration[i] = rate > 0.0 ? static_cast<double>(samples) / rate : 0.0;
      frames = ParseFrames(in->GetHeaderValue("FRAMES"));
      if (frames.onHold) {
        in->Close();
        m_StopTime = kv::clock().now();
        m_BenchStopped = true;
        return 7;
      }
      // The header read tells of the copied bytes only when nothing was written while they were
      // copied and it was read.
      if (!whole && copied == length && samples >= planned && stampOf(data) == before) {
        whole = true;
        wholeStamp = before;
        wholeSince = Steady::now();
      }
      int waitMs = 200;
      if (whole) {
        if (m_closedStamp[i] == wholeStamp) break;
        const auto left = std::chrono::milliseconds(m_settleMs) -
                          std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - wholeSince);
        if (left.count() <= 0) break;
        waitMs = static_cast<int>(std::min<std::int64_t>(waitMs, left.count()));
      }
      // Woken early by a change of the file (its close among them) or by closing.
      if (WaitForChange(i, seen, waitMs)) {
        stoppedByClosing = true;
        break;
      }
    }
    in->Close();
    // A copy whose last bytes the disk did not take is no pass copy, whatever its read-back finds
    // in the cache.
    int closeError = kv::injectedFileError(kv::FileOp::Write);
    if (closeError == 0 && std::fflush(out) != 0) closeError = errno;
    if (std::fclose(out) != 0 && closeError == 0) closeError = errno;
    out = nullptr;
    if (stoppedByClosing || m_bClosing) return 9;
    if (closeError != 0) throw fileError("close", working, closeError);
    // Its own bytes must hold the whole pass: that is what the pass counts.
    std::uint64_t held = 0;
    if (std::unique_ptr<CInputfile> check = openForStatus(working)) {
      held = check->GetSampleCount(-1);
      check->Close();
    }
    if (held < planned) {
      WriteLogLine(kv::format("Copy_Thread:: %s holds %llu of %llu samples -> no pass copy", working.c_str(),
                              static_cast<unsigned long long>(held), static_cast<unsigned long long>(planned)),
                   1);
      return 8;
    }
    const std::int64_t stamp = wholeStamp;
    // The pass copy appears under its name complete or not at all.
    WriteLogLine("Copy file " + working + " to " + target, 3);
    const std::string temporary = target + ".part";
    std::error_code ec;
    kv::copyFile(working, temporary, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) kv::renameFile(temporary, target, ec);
    if (ec) {
      const std::string cause = fileFailure("copy", target, ec.value());
      std::filesystem::remove(temporary, ec);
      WriteLogLine("copy_file::failed " + cause, 1);
      m_host->ErrorBox(cause);
      return 10;
    }
    m_PassNo[i] = pass;
    if (pass > m_CopiedPass[i]) m_CopiedPass[i] = pass;
    m_copiedStamp[i] = stamp;
    m_NewFileFlag[i] = 1;
    WriteLogLine(kv::format("Copy_Thread:: File No %i Copy finished! ", i), 1);
    bool all = true;
    for (std::size_t k = 0; k < m_Files.size(); ++k) all = all && m_NewFileFlag[k] == 1;
    if (all) {
      WriteLogLine("Copy_Thread:: All files ready -> Carry out fatigue calculation!", 1);
      // Only while monitoring runs: a person who stopped it does not get the pass started.
      if (m_bTimerRunning && !m_bClosing) {
        m_bBusy = true;
        m_host->Timer(std::min(100, m_tickMs));
      }
    } else {
      WriteLogLine("Copy_Thread:: Files missing -> No damage calculation", 1);
    }
    WriteLogLine("Copy_Thread:: COPY finished -> Delete Copyflag!!", 1);
    UpdateFileGrid();
    return 0;
  } catch (...) {
    // Told once in the box that closes itself, as the monitor's other failures are: the rig
    // runs unattended, and monitoring goes on with the next change of the file.
    const std::string cause = kv::failureText(std::current_exception());
    WriteLogLine("copy_file::failed " + cause, 1);
    m_host->ErrorBox(cause);
    return 11;
  }
}

// ---- fatigue pass -------------------------------------------------------------------------

void CFlexMonitor::RestartTimer() {
  // While monitoring is on the tick always comes again; stopped, it stays stopped.
  if (m_bTimerRunning && !m_bClosing) m_host->Timer(m_tickMs);
}

void CFlexMonitor::PassEndFailed(bool clearCurrent) {
  const int c = m_CurrentFile;
  if (clearCurrent && c >= 0 && static_cast<std::size_t>(c) < m_Files.size()) m_NewFileFlag[c] = 0;
  m_ForcedPass = true;
  m_bBusy = false;
  RestartTimer();
}

void CFlexMonitor::RunDamagePassNow() {
  if (m_passRunning) return;
  m_ForcedPass = true;
  auto kept = std::make_shared<std::vector<int>>();
  for (std::size_t i = 0; i < m_Files.size(); ++i) kept->push_back(m_NewFileFlag[i]);
  StartFatiguePass(false, true, [this, kept] {
    for (std::size_t i = 0; i < kept->size() && i < m_Files.size(); ++i) m_NewFileFlag[i] = (*kept)[i];
    UpdateFileGrid();
  });
}

void CFlexMonitor::RunFatiguePassFor(double passDuration, bool usePassNames, bool updateDisplay, bool forced) {
  m_PassDuration = passDuration;
  m_ForcedPass = forced;
  runFatiguePass(usePassNames, updateDisplay);
}

bool CFlexMonitor::StartFatiguePass(bool usePassNames, bool updateDisplay, std::function<void()> after) {
  bool expected = false;
  if (!m_passRunning.compare_exchange_strong(expected, true)) return false;
  if (m_passThread.joinable()) m_passThread.join();
  m_bBusy = true;
  m_passThread = std::jthread([this, usePassNames, updateDisplay, after = std::move(after)] {
    runFatiguePass(usePassNames, updateDisplay);
    if (after) after();
    m_passRunning = false;
  });
  return true;
}

void CFlexMonitor::runFatiguePass(bool usePassNames, bool updateDisplay) {
  // What the pass calls asks through the host, never from this thread directly.
  HostReport report(m_host);
  kv::ThreadUserReport scope(report);
  if (!m_pProject) {
    m_bBusy = false;
    RestartTimer();
    return;
  }
  const bool forced = m_ForcedPass;
  // Read once: the watch reads the trend file again as soon as the busy flag drops, before
  // the pass has done its bookkeeping.
  const int passesDone = m_PassesDone;
  if (!usePassNames && passesDone <= m_LastDamagePass && !forced) {
    WriteLogLine("Fatigue calculation:: No new pass -> return", 1);
    m_bBusy = false;
    RestartTimer();
    return;
  }
  m_host->Timer(0);
  m_bBusy = true;
  // The pass's edge: a failure no step caught (a disk that filled during the test) is told and
  // logged, the pass ends as not evaluated, and the monitor goes on at its next tick.
  bool evaluated = false;
  if (!kv::runTellingFailure(report, [&] { evaluated = evaluatePass(usePassNames, updateDisplay, forced, passesDone); })) {
    std::error_code ec;
    std::filesystem::remove_all(m_ProjectFolder + kStageFolder, ec);
    WriteLogLine("Fatigue calculation:: Pass failed -> results and pass files kept", 1);
    PassEndFailed(true);
    m_host->PassFinished(false, {}, {});
  }
  if (evaluated) {
    m_ForcedPass = true;
    m_bBusy = false;
    RestartTimer();
  }
  // Copies put off while the pass held the monitor, on every way out (a pass that finds
  // nothing to do runs at every tick and would starve them otherwise).
  StartPendingCopies();
}

bool CFlexMonitor::evaluatePass(bool usePassNames, bool updateDisplay, bool forced, int passesDone) {
  CKolvarDoc& doc = *m_pProject;
  std::vector<CInputfileinfo> files = m_Files;

  // The pass evaluated: a forced one takes the files under their own names and the trend
  // count; a timer-driven one the oldest pass after the last evaluated one of which every file
  // has its copy. Copies appear complete or not at all, so what is in the folder is what was
  // copied. The copies can lag the trend count (the rig enters its next pass as it begins it),
  // and a pass may be missing a file (its copy failed): it is named in the log and passed over
  // once a later pass is complete, never evaluated under another pass's number.
  const bool passNames = usePassNames && !forced;
  int evaluatedPass = passesDone;
  if (passNames) {
    constexpr int kLookBack = 100;
    const int from = std::max(m_LastDamagePass + 1, passesDone - kLookBack);
    int chosen = -1;
    std::vector<std::string> incomplete;
    for (int q = std::max(from, 0); q <= passesDone && chosen < 0; ++q) {
      std::string missing;
      bool any = false;
      for (const CInputfileinfo& r : files) {
        if (exists(DataPath(PassFileName(r.FileName, q)))) any = true;
        else if (missing.empty()) missing = PassFileName(NamePart(r.FileName), q);
      }
      if (missing.empty()) chosen = q;
      else if (any) incomplete.push_back(kv::format("Fatigue calculation:: Pass %d not evaluated: %s missing", q, missing.c_str()));
      // A pass the rig ran while nothing watched (the program was not running) has no copy;
      // pass 0 is the time before the rig's first entry.
      else if (q > 0) incomplete.push_back(kv::format("Fatigue calculation:: Pass %d not evaluated: none of its files was copied", q));
    }
    if (chosen < 0) {
      WriteLogLine("Fatigue calculation:: No new pass -> return", 1);
      m_bBusy = false;
      RestartTimer();
      return false;
    }
    for (const std::string& line : incomplete) WriteLogLine(line, 1);
    evaluatedPass = chosen;
  }
  WriteLogLine("Fatiuge calculation:: Start calcuation", 1);
  if (updateDisplay) m_host->PassStarted();
  if (passNames) WriteLogLine(kv::format("Fatigue calculation:: Pass %d", evaluatedPass), 1);

  // A pass that does not end evaluated names itself, keeps its pass copies and the
  // bookkeeping for the next one.
  // A file the pass could not write or read is told once, naming it, where what failed said
  // nothing itself; a stop or a cancel is not told.
  std::string told;
  kv::CountingUserReport said(kv::userReport());
  kv::ThreadUserReport sayScope(said);
  auto notEvaluated = [&](const std::string& why) {
    if (!told.empty() && said.count() == 0) said.show(told, kv::LoadString(35401), kv::MsgIcon::Error);
    WriteLogLine(kv::format("Fatigue calculation:: Pass %d not evaluated: ", evaluatedPass) + why, 1);
    WriteLogLine("Fatigue calculation:: Pass not evaluated -> results and pass files kept", 1);
    if (updateDisplay) UpdateFileGrid();
    PassEndFailed(true);
    m_host->PassFinished(false, {}, {});
    return false;
  };

  // File check: every file is looked at, also after an error.
  std::vector<int> state(files.size(), 0);
  std::string unreadable;
  for (std::size_t i = 0; i < files.size(); ++i) {
    CInputfileinfo& r = files[i];
    doc.m_damCalc.Flags = 162;
    if (passNames) r.FileName = PassFileName(r.FileName, evaluatedPass);
    const std::string path = DataPath(r.FileName);
    std::unique_ptr<CInputfile> in;
    if (exists(path)) in.reset(OpenInputFile(CFilename(path), 300));
    if (!in) {
      WriteLogLine("Fatigue Calculation:: Error could not open file " + std::string(r.FileName), 1);
      if (unreadable.empty()) unreadable = NamePart(r.FileName);
      continue;
    }
    const std::uint64_t n = in->GetSampleCount(-1);
    r.EndSample = n ? n : 1;
    r.SampleCount = n;
    in->Close();
    state[i] = 2;
  }
  if (!unreadable.empty()) {
    if (passNames) {
      // A copy that cannot be read now is tried again at the next tick; once a later pass has
      // all its copies, this one is named and passed over instead of blocking the test.
      bool later = false;
      for (int q = evaluatedPass + 1; q <= m_PassesDone && !later; ++q) {
        later = true;
        for (const CInputfileinfo& r : m_Files) later = later && exists(DataPath(PassFileName(r.FileName, q)));
      }
      if (later) {
        WriteLogLine(kv::format("Fatigue calculation:: Pass %d not evaluated: %s cannot be read", evaluatedPass,
                                unreadable.c_str()),
                     1);
        m_LastDamagePass = evaluatedPass;
        writeFlexFile(m_ProjectFolder, TrendFile(), m_FilterFile, m_NumberOfPasses, m_PassDuration, m_SaveEachXth);
      }
    }
    if (updateDisplay) UpdateFileGrid();
    PassEndFailed(true);
    return false;
  }

  if (m_bFilterDefined) {
    std::swap(doc.m_files, files);
    bool filtered = false;
    try {
      filtered = m_host->RunFilter(doc, m_FilterFile);
    } catch (...) {
      std::swap(doc.m_files, files);
      throw;
    }
    std::swap(doc.m_files, files);
    // A filter that did not run (cancelled, or it failed) leaves the filtered files of an
    // earlier pass, which must not be counted as this one's.
    if (!filtered) return notEvaluated("the filter did not run");
    for (CInputfileinfo& r : files) r.FileName = stemOf(r.FileName) + "F" + extOf(r.FileName);
  }

  std::string title = doc.m_title.empty() ? m_projectName : doc.m_title;
  const std::string fatName = stemOf(NamePart(title)) + ".FAT";
  auto fat = std::make_unique<CSchadFile>(CFilename(m_ProjectFolder + fatName), doc.m_classCount, doc.m_damageParams,
                                          doc.m_damCalc, files, doc.m_objectText, nullptr);
  if (!fat->OpenForWrite()) {
    WriteLogLine("Fatigue Calculation:: Error could not open file " + fatName, 1);
    if (updateDisplay) UpdateFileGrid();
    PassEndFailed(true);
    return false;
  }
  StopSink sink([this] { return PassStopWanted(); });
  YesReport yes;
  CAbort progress(sink, yes);
  progress.SetStatisticsCount(0);
  progress.SetCountingCount(static_cast<int>(files.size()));
  progress.SetTaskCount(0);
  progress.SetStatusText("");
  progress.SetPercent(0);
  std::vector<double> durations(files.size() + 1, 0.0);
  const int projectChannels = doc.m_channels.empty() ? 0 : static_cast<int>(doc.m_channels.size()) - 1;

  std::string failure;
  int N = 0;
  for (std::size_t i = 0; i < files.size() && failure.empty(); ++i) {
    CInputfileinfo& r = files[i];
    r.StartSample = 1;
    r.EndSample = 2;
    progress.SetCountingCount(static_cast<int>(files.size() - i));
    if (PassStopWanted()) {
      failure = "stopped";
      break;
    }
    try {
      std::unique_ptr<CInputfile> in;
      if (state[i] != 0) in.reset(OpenInputFile(CFilename(DataPath(r.FileName)), r.FormatCode));
      if (!in) {
        failure = std::string(r.FileName) + " cannot be opened";
        break;
      }
      const std::uint64_t n = std::max<std::uint64_t>(in->GetSampleCount(-1), 2);
      r.EndSample = r.SampleCount = n;
      N = in->GetChannelCount();
      if (N != projectChannels) {
        in->Close();
        // Once per run in a box; the ticks after it find the pass due again and only log.
        if (!m_channelBoxShown) {
          m_channelBoxShown = true;
          m_host->Message(kv::LoadString(1651), "");
        } else {
          WriteLogLine(kv::format("Fatigue calculation:: %s has %d channels, the project %d", std::string(r.FileName).c_str(),
                                  N, projectChannels),
                       1);
        }
        // The flags stay: the next tick finds the pass due again.
        m_bBusy = false;
        RestartTimer();
        return false;
      }
      std::vector<unsigned> channels(static_cast<std::size_t>(N) + 1, 0);
      for (int c = 1; c <= N; ++c) channels[static_cast<std::size_t>(c)] = static_cast<unsigned>(c);
      const std::string base = ResultBaseName(NamePart(r.FileName));
      in->ReadHeader(0);
      in->AllocateBuffers(nullptr, 0, 0);
      auto rai = std::make_unique<CRPCFile>(CFilename(ResultBase(r.FileName) + ".RAI"));
      if (!rai->Open(kCreateExclusive, false)) throw std::runtime_error("cannot create " + base + ".RAI");
      rai->AddParentFile(std::string(r.FileName));
      const double rate = in->GetSampleRate(-1);
      durations[i + 1] = static_cast<double>(n - 1) / rate;
      std::vector<std::vector<int>> axes(1);
      for (unsigned c : channels) axes[0].push_back(static_cast<int>(c));
      if (rai->WriteResultHeader(1, n, doc.m_classCount, in.get(), &axes, &doc.m_classInfos, "Rainflow", 400) == 0 ||
          !rai->ReadHeader(0)) {
        rai->Abort();
        in->FreeBuffers();
        in->Close();
        if (updateDisplay) UpdateFileGrid();
        PassEndFailed(true);
        return false;
      }
      // The pass counts only: no statistics are computed here, as nothing of the pass shows or
      // writes them (the status report and its trend come from the damage file), and taking
      // them from the counting's read cost a third of the counting's processor time. What the
      // user saw of the statistics run stays: its phase in the progress dialog after the
      // counting, where a cancel ends the pass.
      int counted = 0;
      {
        CRainflowN rf(static_cast<unsigned>(doc.m_classCount), rai.get(), in.get(), &channels, &doc.m_classInfos,
                      doc.m_damageParams, &r, doc.m_appendixText, fat.get(), "Rainflow");
        CEvaluationArgs a;
        a.First = 1;
        a.Last = n;
        a.OutputFlags = static_cast<int>(doc.m_switches.size() > 2 ? doc.m_switches[2] : 0);
        a.Progress = &progress;
        a.Name1 = doc.m_objectText;
        a.Name2 = r.Description;
        counted = rf.ProcessChannel(a);
      }
      in->FreeBuffers();
      // Any failure of the counting fails the pass, not only a cancel: damage summed from a
      // part of a file would go into the totals as if it were the whole.
      if (counted != 0) {
        failure = progress.IsCancelled() ? std::string("stopped")
                                         : kv::format("counting of %s returned %d", std::string(r.FileName).c_str(), counted);
        rai->Abort();
        in->Close();
        break;
      }
      progress.DecrementCounters(2);
      progress.SetStatusText("");
      progress.Restart(35511, 0xFF0000);
      progress.BeginFilePair(in->GetMainPath(), CFilename(" "));
      if (progress.SetPercent(100) != 0) failure = "stopped";
      WriteLogLine("Fatigue calculation:: " + kv::format("InputDatei %s Outputdateiname %s",
                                                         std::string(r.FileName).c_str(), base.c_str()),
                   1);
      rai->Close();
      in->Close();
    } catch (const std::exception& e) {
      // The pass ends as failed; the damage file and its trend keep their last results.
      failure = "evaluation of " + std::string(r.FileName) + " failed: " + e.what();
      if (told.empty()) told = e.what();
    }
  }

  WriteLogLine("Fatigue calculation:: All files finished!", 1);
  if (failure.empty() && PassStopWanted()) failure = "stopped";
  // The status table and its trends are written aside and moved in only after the damage
  // file, so that what a crash leaves is either the old state or the new damage file with
  // the old table: the FlexTest file still names the pass before, and the next start
  // evaluates this one again, once.
  const std::string stage = m_ProjectFolder + kStageFolder + "/";
  std::string table;
  if (failure.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(stage, ec);
    std::filesystem::create_directories(stage, ec);
    const std::string tableName = stemOf(fatName) + ".STR";
    std::string old;
    if (kv::readWholeFile(m_ProjectFolder + tableName, old)) {
      // One row per pass number: a timer pass replaces the row its cut-short commit left, and
      // a forced pass run on a pass already booked replaces that pass's row, so sums over the
      // table and its trends count each pass once. Rows of pass 0 are the reference passes'.
      if (evaluatedPass != 0 && (passNames || evaluatedPass > 0)) {
        old = WithoutStatusRow(old, evaluatedPass);
      } else if ((passNames || updateDisplay) && !m_Files.empty()) {
        // Pass 0, before the rig's first trend entry (the button, or the copies of what the rig
        // wrote before it): its row replaces the one such a pass left; the rows of the
        // reference passes (one per reference file of a file, the first of them "REF") stay.
        const std::string& list = m_Files[0].Note;
        const int references = list.size() < 2 ? 0 : static_cast<int>(std::count(list.begin() + 1, list.end(), '\n'));
        old = WithoutStatusRow(old, 0, std::max(references - 1, 0));
      }
      if (!kv::writeFileAtomically(stage + tableName, old)) {
        failure = "the status table cannot be staged";
        told = kv::format(kv::LoadString(62141).c_str(), (m_ProjectFolder + tableName).c_str());
      }
    } else if (std::filesystem::exists(m_ProjectFolder + tableName, ec)) {
      // A table that is there but cannot be read is never begun anew: its rows would be lost.
      failure = "the status table cannot be read";
      told = m_ProjectFolder + tableName + kv::LoadString(35402);
    }
    if (failure.empty()) {
      try {
        WriteLogLine("Fatigue calculation:: Write result to Flex-file!", 1);
        fat->SetChannelNotes(&m_ChannelNotes);
        table = WriteTestStatusReport(*fat, m_ProjectFolder, evaluatedPass, evaluatedPass, m_NumberOfPasses,
                                      m_PassDuration, durations.data(), stage + tableName);
        if (table.empty()) {
          failure = "the status table cannot be written";
          told = kv::format(kv::LoadString(62141).c_str(), (m_ProjectFolder + stemOf(fatName) + ".STR").c_str());
        } else if (!fat->Close()) {
          failure = "the damage file cannot be written";
          told = kv::format(kv::LoadString(62141).c_str(), (m_ProjectFolder + fatName).c_str());
        }
      } catch (const std::exception& e) {
        failure = std::string("write result failed: ") + e.what();
        told = e.what();
      }
    }
  }
  // An unclosed damage file leaves the old one in place.
  fat.reset();
  WriteLogLine("Fatigue calculation:: Write result finished!", 1);
  if (!failure.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(stage, ec);
    return notEvaluated(failure);
  }
  if (m_commitProbe && !m_commitProbe("damage file")) return false;
  m_probeStopped = false;
  if (!commitStaged(stage, evaluatedPass, passNames)) {
    if (m_probeStopped) return false;
    // What could not be moved in stays out: the next pass stages it again.
    std::error_code ec;
    std::filesystem::remove_all(stage, ec);
    told = kv::format(kv::LoadString(62141).c_str(), (m_ProjectFolder + stemOf(fatName) + ".STR").c_str());
    return notEvaluated("the status table cannot be moved in");
  }

  const std::string trend = m_ProjectFolder + stemOf(fatName) + "_rel.RMS";
  const bool showTrend = GetFileLength(CFilename(trend)) > 200;
  // The evaluated files' flags are cleared while the pass still holds the monitor: once it is
  // free, a copy of the next pass may finish and set its flag, which must stay.
  if (!forced)
    for (std::size_t i = 0; i < files.size() && i < m_Files.size(); ++i)
      if (!passNames || m_CopiedPass[i] <= evaluatedPass) m_NewFileFlag[i] = 0;
  if (usePassNames) {
    m_bBusy = false;
    RestartTimer();
  }
  if (updateDisplay) UpdateFileGrid();
  m_LastDamageTime = kv::clock().now();
  if (updateDisplay) {
    m_DamageTimeText = kv::formatLocalTime(m_LastDamageTime, "%d.%m.%y - %H:%M:%S\n");
    m_host->DamageTime(m_DamageTimeText);
  }
  m_ForcedPass = forced;
  thinOutPassFiles();
  // Shown only by a pass that shows its results: the reference passes of the settings delete
  // their trend files before a window could open them.
  if (updateDisplay) m_host->PassFinished(true, showTrend ? trend : std::string(), m_ProjectFolder + fatName);
  return true;
}

bool CFlexMonitor::commitStaged(const std::string& stage, int evaluatedPass, bool bookkeeping) {
  std::error_code ec;
  std::vector<std::filesystem::path> staged;
  for (const auto& e : std::filesystem::directory_iterator(stage, ec))
    if (e.is_regular_file(ec)) staged.push_back(e.path());
  // The table first, then each trend's data before its header.
  std::sort(staged.begin(), staged.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
    auto rank = [](const std::filesystem::path& p) {
      const std::string x = kv::toUpper(p.extension().string());
      return x == ".STR" ? 0 : x == ".DTA" ? 1 : 2;
    };
    return rank(a) != rank(b) ? rank(a) < rank(b) : a.filename() < b.filename();
  });
  for (const std::filesystem::path& p : staged) {
    kv::renameFile(p, m_ProjectFolder + p.filename().string(), ec);
    if (ec) {
      WriteLogLine("Fatigue calculation:: " + p.filename().string() + " cannot be moved in: " + ec.message(), 1);
      return false;
    }
    if (m_commitProbe && !m_commitProbe("status table")) return !(m_probeStopped = true);
  }
  std::filesystem::remove_all(stage, ec);
  if (!bookkeeping) return true;
  // With the table: the pass is evaluated once the FlexTest file says so.
  const int before = m_LastDamagePass;
  m_LastDamagePass = evaluatedPass;
  if (!writeFlexFile(m_ProjectFolder, TrendFile(), m_FilterFile, m_NumberOfPasses, m_PassDuration, m_SaveEachXth)) {
    m_LastDamagePass = before;
    return false;
  }
  if (m_commitProbe && !m_commitProbe("flex file")) return !(m_probeStopped = true);
  return true;
}

void CFlexMonitor::thinOutPassFiles() {
  if (m_ForcedPass) return;
  std::vector<std::string> names;
  std::vector<int> passes;
  for (std::size_t i = 0; i < m_Files.size(); ++i) {
    names.push_back(NamePart(m_Files[i].FileName));
    passes.push_back(m_PassNo[i]);
  }
  const CFilename folder(m_ProjectFolder);
  const int evaluated = m_LastDamagePass;
  for (const ThinStep& s : PlanThinning(names, passes, m_SaveEachXth, m_bFilterDefined)) {
    // A pass not evaluated yet keeps its files, however far the rig is ahead.
    if (s.pass > evaluated) continue;
    if (s.kind == ThinStep::Delete) {
      WriteLogLine("Delete File " + m_ProjectFolder + s.name, 3);
      DeleteFileIfExists(folder, CFilename(s.name));
    } else {
      std::error_code ec;
      const std::string archive = m_ProjectFolder + "archiv/";
      std::filesystem::create_directories(archive, ec);
      WriteLogLine("Rename File " + m_ProjectFolder + s.name, 3);
      // A pass file that does not exist (a pass not reached, or moved already) is no failure.
      if (exists(m_ProjectFolder + s.name) && !MoveToArchive(folder, CFilename(s.name))) {
        const int error = errno;
        const std::string why = exists(archive + s.name) ? std::string("a file of that name lies in the archive")
                                                        : std::string(std::strerror(error));
        WriteLogLine("Fatigue calculation:: " + s.name + " could not be moved into the archive: " + why, 1);
        // Told once per file and run: the next passes try the move again.
        if (m_archiveFailuresTold.insert(s.name).second)
          m_host->Message(kv::format(kv::LoadString(39976).c_str(), (m_ProjectFolder + s.name).c_str(), archive.c_str()),
                          kv::LoadString(35401));
      }
    }
  }
}

}  // namespace flex
