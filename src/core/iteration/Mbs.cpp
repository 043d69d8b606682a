/*
 * Starts a solver, judges its progress from log files and process state, and resets the run state
 * when it ends. PollRun is called again and again: it asks SolverPoll whether the deadline has
 * passed and only then lets the adapter fetch results. The adapter can move that deadline when its
 * process has ended or when it asks for a wait. The context's running flag links both sides:
 * StartProcess sets it, EndRun clears it, and PollRun stops polling once it is off. Adapters are
 * made per solver index from a mutex-guarded table of makers.
 */
#include "core/iteration/Mbs.h"

#include <array>
#include <cstdlib>
#include <map>
#include <mutex>

#include "core/dataio/File.h"
#include "core/dataio/Inputfile.h"
#include "core/iteration/SolverSettings.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kv::vi {

namespace {

// The leading decimal integer of a simulation identifier (blanks and a sign allowed), 0 when it
// does not begin with a number.
long splineId(const std::string& simId) { return std::strtol(simId.c_str(), nullptr, 10); }

std::mutex g_makersMutex;
// The static is built at the first call, so makers can be registered even during static
// initialisation of other files. Call it only with g_makersMutex held.
std::map<int, AdapterMaker>& makers() {
  static std::map<int, AdapterMaker> m;
  return m;
}

}  // namespace

// Only the address of the context is kept, so the context must outlive the adapter.
CMBS::CMBS(ViContext& context, int solverIndex) : m_pTabCtrl(&context), m_nSolver(solverIndex) {}

CMBS::~CMBS() {
  // The runs on a host end with the adapter that started them, as its local solver does.
  m_ending = true;
  LeaveTheStopBehind();
}

// Channels count from 1, each pair is compared once, and the first clash ends the check.
// Identifiers without a leading non-zero number are exempt, so two channels with "x" pass where
// two with "12" fail; empty names are exempt too. m_nDriveChannels is set even when the check
// fails.
bool CMBS::CheckDriveChannels(CInputfile* drive) {
  const int n = drive->GetChannelCount();
  m_nDriveChannels = n;
  kv::UserReport& report = m_pTabCtrl->Report();
  for (int i = 1; i < n; ++i) {
    const std::string idI = drive->GetChannelSimId(i);
    const std::string nameI = drive->GetChannelName(i);
    for (int j = i + 1; j <= n; ++j) {
      if (idI == drive->GetChannelSimId(j) && splineId(idI) != 0) {
        report.show(kv::format(kv::LoadString(39603).c_str(),
                               static_cast<int>(splineId(idI))),
                    "Parameterfehler", kv::MsgIcon::Error);
        return false;
      }
      if (!nameI.empty() && nameI == drive->GetChannelName(j)) {
        report.show(kv::format(kv::LoadString(39604).c_str(),
                               nameI.c_str()),
                    "Parameterfehler", kv::MsgIcon::Error);
        return false;
      }
    }
    m_pTabCtrl->StepProgress(1);
  }
  return true;
}

bool CMBS::ReadModelLists(const CFilename& modelFile, ModelChannelLists& out) {
  if (!ReadModelChannels(modelFile, &out.lines)) return false;
  return UpdateChannelLists(&out.driveIds, &out.responseIds, &out.driveHeaders,
                            &out.responseHeaders, &out.lines);
}

// Finished needs complete logs and an ended process, but a lingering process is waited for during
// at most kExitPolls polls. Without a local process, incomplete logs just mean Running, so Died
// can only follow a process that has ended. An empty log list counts as complete.
CMBS::RunCheck CMBS::CheckRuns() {
  const ViRunState& run = m_pTabCtrl->RunState();
  bool all = true;
  for (const std::string& log : run.m_RunLogs)
    if (!IsSolverFinished(CFilename(log))) {
      all = false;
      break;
    }
  if (all) {
    if (m_process && m_process->Running() && m_exitPolls < kExitPolls) {
      ++m_exitPolls;
      return RunCheck::Running;
    }
    return RunCheck::Finished;
  }
  // A log may still be written after its process ended: look once more before giving up.
  if (m_process && !m_process->Running()) {
    for (const std::string& log : run.m_RunLogs)
      if (!IsSolverFinished(CFilename(log))) return RunCheck::Died;
    return RunCheck::Finished;
  }
  return RunCheck::Running;
}

void CMBS::EndRun(bool ok) {
  // The remote groups have ended with their commands; a group id is never used after that.
  m_remoteGroups.clear();
  CloseSharedConnections();
  m_pTabCtrl->StopPolling();
  ViRunState& run = m_pTabCtrl->RunState();
  run.m_nTimerId = 0;
  m_pTabCtrl->EnableSimulateButton(true);
  run.m_bRunning = false;
  run.m_bRunOk = ok;
  m_pTabCtrl->ShowTrayFinished(ok);
}

void CMBS::ReportSolverDied() {
  const ViRunState& run = m_pTabCtrl->RunState();
  std::string logs;
  for (const std::string& l : run.m_RunLogs) logs += "\n" + l;
  const int status = m_process ? m_process->ExitStatus() : -1;
  m_pTabCtrl->Report().show(
      kv::format(kv::LoadString(39889).c_str(), status) +
          logs,
      "Fehler! ", kv::MsgIcon::Error);
}

bool CMBS::SolverProcessRunning() const { return m_process && m_process->Running(); }

// True once per started process; StartProcess arms it again. Without the latch, PollRun would pull
// the deadline to now on each tick after the exit, and the poll interval would lose its effect.
bool CMBS::TakeSolverExit() {
  if (m_exitTaken || !m_process || m_process->Running()) return false;
  m_exitTaken = true;
  return true;
}

bool CMBS::StartProcess(const std::vector<std::string>& argv, const std::filesystem::path& folder) {
  m_process = NewSolverProcess();
  m_exitPolls = 0;
  m_exitTaken = false;
  // The run flags change only after a successful start, so a failed one leaves them as they were
  // and m_process null.
  if (!m_process->Start(argv, folder)) {
    m_process.reset();
    return false;
  }
  m_pTabCtrl->RunState().m_bRunning = true;
  m_pTabCtrl->RunState().m_bRunOk = false;
  m_pTabCtrl->ShowTrayRunning();
  return true;
}

int CMBS::RunOwnWork(const std::string& text, const std::function<int(kv::ProgressSink&)>& job) {
  return waitThroughContext(text, true, job);
}

void CMBS::StopSolver() {
  if (m_process && m_process->Running()) m_process->Kill();
  m_process.reset();
  StopRemoteRuns();
  CloseSharedConnections();
}

std::string FileOpenFailureText(const std::string& file, int cause) {
  static const std::map<int, int> texts = {
      {CFileException::fileNotFound, 39890},
      {CFileException::badPath, 39891},
      {CFileException::tooManyOpenFiles, 39892},
      {CFileException::accessDenied, 39893},
      {CFileException::hardIO, 39894},
      {CFileException::sharingViolation, 39895},
      {CFileException::diskFull, 39896},
      {CFileException::endOfFile, 39897},
  };
  const auto it = texts.find(cause);
  // An unlisted cause leaves the text after "Cause: " empty.
  return file + kv::LoadString(39876) + "\nCause: " + (it == texts.end() ? std::string() : kv::LoadString(it->second));
}

void ReportFileOpenFailure(kv::UserReport& report, const std::string& file, int cause) {
  report.show(FileOpenFailureText(file, cause), "Fehler! ", kv::MsgIcon::Error);
}

void SolverPoll::Start(int solverIndex) {
  m_interval = FirstPollSeconds(solverIndex);
  // The cast comes first so that the product is formed in 64 bits. A first interval of 20 s
  // started at tick 1000 gives 21000.
  m_next = m_clock.tickMs() + static_cast<std::uint64_t>(m_interval) * 1000;
  m_active = true;
}

// A true answer uses up the deadline. The next one counts from now, so a late tick leads to one
// poll, not several in a row.
bool SolverPoll::Due() {
  if (!m_active) return false;
  const std::uint64_t now = m_clock.tickMs();
  if (now < m_next) return false;
  m_interval = kPollSeconds;
  m_next = now + static_cast<std::uint64_t>(m_interval) * 1000;
  return true;
}

// Moves the deadline but not m_interval. A wait of 0 or less makes the next Due() true, since a
// deadline equal to now has passed.
void SolverPoll::RetryIn(int ms) {
  if (!m_active) return;
  m_next = m_clock.tickMs() + static_cast<std::uint64_t>(ms > 0 ? ms : 0);
}

// False comes only from FetchResults; a tick that is not due, or that finds no run and stops the
// poll, returns true.
bool PollRun(SolverPoll& poll, CMBS* adapter, ViContext& context) {
  // A tick that comes while the adapter waits for a copy would step into the middle of it.
  if (adapter && adapter->WaitingForClient()) return true;
  // The adapter's pace: an ended solver is polled at once, a wait it asked for (also one asked
  // for when it started) replaces the interval.
  if (adapter && poll.Active()) {
    if (adapter->TakeSolverExit())
      poll.RetryIn(0);
    else if (const int wait = adapter->TakeRetryRequest(); wait > 0)
      poll.RetryIn(wait);
  }
  if (!poll.Due()) return true;
  if (!context.RunState().m_bRunning || !adapter) {
    poll.Stop();
    context.RunState().m_nTimerId = 0;
    context.EnableSimulateButton(true);
    return true;
  }
  const bool fetched = adapter->FetchResults();
  // A wait requested during the fetch replaces the deadline Due() has just set; if the fetch
  // stopped the poll, RetryIn ignores it.
  if (const int wait = adapter->TakeRetryRequest(); wait > 0) poll.RetryIn(wait);
  return fetched;
}

void RegisterSolverAdapter(int solverIndex, AdapterMaker maker) {
  std::lock_guard lock(g_makersMutex);
  makers()[solverIndex] = std::move(maker);
}

void RegisterSolverAdapterIfAbsent(int solverIndex, AdapterMaker maker) {
  std::lock_guard lock(g_makersMutex);
  // A maker already registered for this index stays, whereas RegisterSolverAdapter overwrites it.
  makers().try_emplace(solverIndex, std::move(maker));
}

std::shared_ptr<CMBS> CreateSolverAdapter(ViContext& context, int solverIndex) {
  if (solverIndex < 0 || solverIndex >= kSolverCount) return nullptr;
  // Runs before the lock is taken: the register functions lock g_makersMutex themselves, and one
  // thread must not lock a std::mutex twice.
  RegisterBuiltInSolverAdapters();
  AdapterMaker maker;
  {
    std::lock_guard lock(g_makersMutex);
    auto it = makers().find(solverIndex);
    if (it == makers().end()) return nullptr;
    // Copied so that the maker runs after the lock is released and may itself use the registry.
    maker = it->second;
  }
  return std::shared_ptr<CMBS>(maker(context, solverIndex));
}

}  // namespace kv::vi
