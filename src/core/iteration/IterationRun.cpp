#include "core/iteration/IterationRun.h"

#include <filesystem>

#include "core/dataio/RPCFile.h"
#include "core/general/Globals.h"
#include "core/iteration/IterationNames.h"
#include "core/iteration/IterationTable.h"
#include "core/iteration/SimulateRun.h"
#include "core/iteration/ViPaths.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/RunFailure.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kv::vi {

namespace {

// The button's captions in the program's language ("Simuliere", "Abbrechen").
std::string SimulateCaption() { return kv::LoadString(kSimulateText); }
std::string CancelCaption() { return kv::LoadString(kAbortText); }

void removeIfExists(const CFilename& folder, const std::string& name) {
  const CFilename path = FindIterationFile(folder, name);
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::remove(path.ToPath(), ec);  // a file that cannot be removed is skipped
}

std::vector<short> flags(const std::vector<std::uint16_t>& used) {
  return std::vector<short>(used.begin(), used.end());
}

}  // namespace

CIterationRun::CIterationRun(IterationHost& host, const kv::Clock& clock)
    : m_host(host), m_clock(clock), m_poll(clock) {}

CIterationRun::~CIterationRun() = default;

ViConfig& CIterationRun::Config() { return m_host.Context().Config(); }

CFilename CIterationRun::Folder() { return Config().configFolder; }

std::string CIterationRun::desiredName() {
  // Typed with the configuration's folder or without one, the desired file and the names of
  // its iterations are the same: relative to the folder, so that each resolves once.
  return RelativeOrFull(Folder(), Config().files.desiredFile);
}

std::string CIterationRun::fileName(int k, const char* ext) {
  const std::string desired = desiredName();
  return desired.empty() ? std::string() : IterationFileName(desired, k, ext);
}

int CIterationRun::RefreshFileNames() {
  const CFilename folder = Folder();
  IterationFiles f;
  f.newDrive = fileName(m_n, ".DRV");
  f.newResponse = fileName(m_n, ".RSP");
  if (m_n >= 1) {
    f.oldDrive = fileName(m_n - 1, ".DRV");
    f.oldResponse = fileName(m_n - 1, ".RSP");
    f.errorFile = fileName(m_n - 1, ".ERR");
    f.oldDriveExists = IterationFileExists(folder, f.oldDrive);
    f.oldResponseExists = IterationFileExists(folder, f.oldResponse);
    if (!f.oldResponseExists) {
      // No names of another iteration may stay behind: a drive step would take them.
      m_files = IterationFiles();
      m_files.oldDriveExists = f.oldDriveExists;
      m_host.ShowState();
      return 0;
    }
  }
  f.newDriveExists = IterationFileExists(folder, f.newDrive);
  f.newResponseExists = IterationFileExists(folder, f.newResponse);
  m_files = f;
  m_host.ShowState();
  return 1;
}

void CIterationRun::InitGains() {
  m_driveChannels = m_responseChannels = -1;
  const std::string expanded = Config().files.expandedMatrixIt;
  if (!expanded.empty()) {
    // Only the counts are taken here; a file that does not open is told by the step that needs
    // its values, once.
    kv::ScriptedUserReport quiet;
    kv::ThreadUserReport scope(quiet);
    CRPCFile f(ResolveInFolder(Folder(), CFilename(expanded)));
    if (f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, false)) {
      if (f.ReadHeader(0)) {
        m_driveChannels = f.GetRows();
        m_responseChannels = f.GetColumns();
      }
      f.Close();
    }
  }
  // Gains of another size than the FRF's counts would be read past their end by the drive
  // step: they follow the counts, new channels with the default gain.
  ViIterPart& iter = Config().iter;
  if (m_driveChannels > 0) iter.driveGains.resize(static_cast<std::size_t>(m_driveChannels), kDefaultGain);
  if (m_responseChannels > 0) iter.responseGains.resize(static_cast<std::size_t>(m_responseChannels), kDefaultGain);
}

bool CIterationRun::CreateDrive() { return createDrive(m_host.Context().Report()); }

bool CIterationRun::createDrive(kv::UserReport& report) {
  ViContext& context = m_host.Context();
  ViConfig& config = Config();
  InitGains();
  if (m_n >= 1 && m_files.oldDrive.empty()) {
    report.show("Alte Drive-Datei nicht vorhanden", "Fehler! ", kv::MsgIcon::Error);
    if (m_n > 0) --m_n;
    for (int i = 0; i < 50 && m_n > 0 && RefreshFileNames() == 0; ++i) --m_n;
    m_host.ShowState();
    return false;
  }
  DriveStepSettings s;
  s.folder = Folder();
  s.expanded = config.files.expandedMatrixIt;
  s.desired = desiredName();
  s.n = m_n;
  s.dataFormat = config.floating ? 2 : 1;
  s.templateDrive = ResolveStoredName(s.folder, config.files.driveDefinition);
  s.newDrive = m_files.newDrive.empty() ? fileName(m_n, ".DRV") : m_files.newDrive;
  s.oldDrive = m_files.oldDrive;
  s.oldResponse = m_files.oldResponse;
  s.errorFile = m_files.errorFile;
  s.gains.onDrives = m_gainsOnDrives;
  s.gains.drive = config.iter.driveGains;
  s.gains.response = config.iter.responseGains;
  context.ShowProgress(0, 200, 0);
  context.SetProgressText("Berechne Extremwerte");
  bool writing = false;
  bool ok = false;
  // A file the step could not write or read ends the step with the file and the cause told;
  // the drive it was writing is thrown away, the one of that name before stays.
  kv::runTellingFailure(report, [&] {
    ok = CreateIterationDrive(s, report, [&](int, int position) {
      if (position > 100 && !writing) {
        writing = true;
        context.SetProgressText("Schreibe Daten");
      }
      context.ShowProgress(0, 200, position);
    });
  });
  context.HideProgress();
  RefreshFileNames();
  return ok;
}

int CIterationRun::PrepareNewIteration(bool deleteCurrentResponse) {
  const CFilename folder = Folder();
  int last = m_n;
  for (int k = m_n + 50; k >= m_n; --k)
    if (IterationFileExists(folder, fileName(k, ".DRV"))) {
      last = k;
      break;
    }
  if (last > m_n) {
    const kv::MsgAnswer a = m_host.Context().Report().show(
        kv::format(kv::LoadString(39785).c_str(), m_n, last), "INFORMATION",
        kv::MsgIcon::Information, kv::MsgButtons::YesNo);
    if (a == kv::MsgAnswer::No) {
      m_n = last;
      RefreshFileNames();
    } else {
      for (int k = last; k >= m_n; --k) {
        if (k > m_n) removeIfExists(folder, fileName(k, ".DRV"));
        removeIfExists(folder, fileName(k, ".RSP"));
        removeIfExists(folder, fileName(k, ".ERR"));
      }
    }
  }
  if (deleteCurrentResponse) removeIfExists(folder, fileName(m_n, ".RSP"));
  RefreshFileNames();
  return 1;
}

void CIterationRun::stopRun() {
  ViContext& context = m_host.Context();
  ViRunState& run = context.RunState();
  m_active = false;
  m_nextRunPending = false;
  m_poll.Stop();
  run.m_nTimerId = 0;
  // The solver must not go on writing the files a restart would work on.
  if (CMBS* adapter = m_host.Adapter()) adapter->StopSolver();
  run.m_bRunning = false;
  run.m_bIterationRun = false;
  context.EnableSimulateButton(true);
  m_host.SetSimulateButton(true, SimulateCaption());
}

void CIterationRun::OnSimulate(int startIteration, int runs) {
  if (!Running() && !m_host.Context().RunState().m_bRunning) {
    m_first = startIteration;
    m_runCount = runs;
    m_n = startIteration;
    SetRemainingRuns(runs);
  }
  Simulate();
}

void CIterationRun::Simulate() {
  // The start's edge: what it throws (a file of the run that could not be written) is told,
  // and the page is back where a run can be started again, with no solver left running.
  if (!kv::runTellingFailure(m_host.Context().Report(), [&] { startOrStop(); })) endAfterFailure();
}

void CIterationRun::endAfterFailure() noexcept {
  try {
    stopRun();
    m_host.Context().HideProgress();
    m_host.ShowState();
  } catch (...) {
    // Putting the page back cannot fail in a way worth a second message.
  }
}

void CIterationRun::startOrStop() {
  ViContext& context = m_host.Context();
  ViRunState& run = context.RunState();
  CMBS* adapter = m_host.Adapter();
  if (adapter && adapter->WaitingForClient()) {
    // A press during a copy stops the copy, which ends the run; the page's state follows at
    // the next tick.
    adapter->CancelClientWait();
    return;
  }
  // A press while a run is under way (or the loop's next one is due) stops it; nothing of the
  // stopped run is recorded.
  if (m_active || m_nextRunPending || run.m_bRunning) {
    stopRun();
    return;
  }
  if (adapter && adapter->SolverProcessRunning()) {
    context.Report().show(kv::LoadString(39942), kv::LoadString(35401), kv::MsgIcon::Error);
    return;
  }
  run.m_bIterationRun = true;
  InitGains();
  const std::string configFile = m_host.SaveConfigurationIfModified();
  run.m_ConfigFile = CFilename(configFile);
  if (configFile.empty()) {
    run.m_bIterationRun = false;
    return;
  }
  if (m_host.ModelBeingRead()) {
    context.Report().show("Modelldatei wird noch gelesen...bitte warten.", GetProgramTitle());
    run.m_bIterationRun = false;
    return;
  }
  if (!m_host.CheckModelChannels()) {
    context.Report().show("Spline IDs stimmen nicht überein,\n bitte überprüfen!", GetProgramTitle());
    run.m_bIterationRun = false;
    return;
  }
  PrepareNewIteration(true);
  // The row is that of the iteration the solver really runs (the question above may move n).
  ViConfig& config = Config();
  const std::vector<double>& acting = m_gainsOnDrives ? config.iter.driveGains : config.iter.responseGains;
  StoreIterationParameters(Folder(), desiredName(),
                           MakeParameterRow(m_n, m_driveChannels, flags(config.frf.driveUsed), m_responseChannels,
                                            flags(config.frf.responseUsed), m_gainsOnDrives, acting,
                                            config.files.expandedMatrixIt),
                           context.Report());
  context.EnableSimulateButton(false);
  m_host.SetSimulateButton(true, CancelCaption());
  const CFilename drive = JoinKeepCase(Folder(), CFilename(m_files.newDrive));
  // An iteration drive holds every channel at once: the white-noise page's drive mode (one run
  // per channel) belongs to the identification and never to an iteration run.
  run.m_nKindOfDrive = 0;
  if (adapter) adapter->TakeClientCancel();
  // The adapter tells through the dialog's report, which is the thread's: a file it could not
  // write is told there with its name, and the run's own message would only repeat it.
  kv::CountingUserReport told(context.Report());
  bool prepared = false;
  {
    kv::ThreadUserReport scope(told);
    prepared = adapter && adapter->ReadRunSettings(CFilename(configFile), drive, 0);
  }
  if (!prepared) {
    // A copy the person cancelled has said all there is to say.
    if ((!adapter || !adapter->TakeClientCancel()) && told.count() == 0)
      context.Report().show("Fehler beim Erstellen der Solver-Eingangs- bzw. Konfigurationsdatei(en)", GetProgramTitle());
    run.m_bRunning = false;
    run.m_bIterationRun = false;
    context.EnableSimulateButton(true);
    m_host.SetSimulateButton(true, SimulateCaption());
    context.HideProgress();
    return;
  }
  adapter->SetOutputFiles(CFilename(configFile));
  m_poll.Start(adapter->SolverIndex());
  run.m_nTimerId = 2;
  m_active = true;
  context.HideProgress();
}

void CIterationRun::Tick() {
  // The timer's edge: a failure of the run's end (the response, the next drive, the info file,
  // the report) is told once and ends the loop; the next press starts clean.
  if (!kv::runTellingFailure(m_host.Context().Report(), [&] { tick(); })) endAfterFailure();
}

void CIterationRun::tick() {
  // A tick during a copy would step into the middle of the adapter's work.
  if (CMBS* adapter = m_host.Adapter(); adapter && adapter->WaitingForClient()) return;
  if (m_nextRunPending) {
    startPendingRun();
    return;
  }
  if (!m_active) return;
  ViContext& context = m_host.Context();
  if (!context.RunState().m_bRunning) {
    runFinished();
    return;
  }
  // The adapter's own pace: a solver that has ended is polled at once, a wait it asks for
  // replaces the interval.
  PollRun(m_poll, m_host.Adapter(), context);
}

void CIterationRun::runFinished() {
  ViContext& context = m_host.Context();
  ViRunState& run = context.RunState();
  m_active = false;
  m_poll.Stop();
  run.m_nTimerId = 0;
  m_host.SetSimulateButton(true, SimulateCaption());
  RefreshFileNames();
  const std::string response = m_files.newResponse;
  if (!m_files.newResponseExists || !run.m_bRunOk) {
    // The solver run failed and the adapter said why: the loop ends there, without a drive
    // step on a response that does not exist (or whose run could not be recorded).
    run.m_bIterationRun = false;
    m_host.ShowState();
    return;
  }
  ++m_n;
  RefreshFileNames();
  kv::CountingUserReport told(context.Report());
  bool created = false;
  {
    kv::ThreadUserReport scope(told);
    created = createDrive(told);
  }
  if (!created) {
    // Without the next drive the report would record a run that has no successor and the next
    // run would start on a drive that does not exist. The step has told why, naming its file.
    run.m_bIterationRun = false;
    if (told.count() == 0) context.Report().show(kv::LoadString(39941), kv::LoadString(35401), kv::MsgIcon::Error);
    m_host.ShowState();
    return;
  }
  const bool lastRun = m_remaining <= 1;
  // The info file and the report record the iteration; one that cannot be written has told
  // why and ends the loop, which would only meet the same disk again.
  if (!WriteIterationInfo(Folder(), desiredName(), context.Report()) || !UpdateReport(response, lastRun)) {
    run.m_bIterationRun = false;
    m_host.ShowState();
    return;
  }
  m_host.IterationFinished(response, lastRun);
  if (!lastRun) {
    --m_remaining;
    m_host.ShowState();
    // The results are collected once the solver has written them; its processes may still be
    // on their way out. The loop's next run waits for them at its next ticks instead of
    // refusing as a second press by the user would (which ended the loop in the middle on a
    // busy machine) or holding up the window.
    m_nextRunPending = true;
    m_pendingSince = m_clock.tickMs();
    m_host.SetSimulateButton(true, CancelCaption());
    startPendingRun();
  } else {
    run.m_bIterationRun = false;
    m_host.ShowState();
  }
}

void CIterationRun::startPendingRun() {
  CMBS* adapter = m_host.Adapter();
  if (adapter && adapter->SolverProcessRunning()) {
    if (m_clock.tickMs() - m_pendingSince < kNextRunWaitMs) return;
    // A solver that has written its results and still does not leave is ended: its run is
    // over, and the next must not find it.
    adapter->StopSolver();
  }
  m_nextRunPending = false;
  Simulate();
}

bool CIterationRun::OpenReport() {
  ViConfig& c = Config();
  const std::string desired = desiredName();
  if (!m_report.SetDesiredFile(Folder(), desired)) return false;
  return m_report.OpenReportProject(desired, Folder(),
                                    {static_cast<int>(c.drives.size()), static_cast<int>(c.responses.size())},
                                    m_host.Context().Report());
}

bool CIterationRun::UpdateReport(const std::string& response, bool lastRun) {
  ViConfig& c = Config();
  if (!m_report.ProjectOpen() && !OpenReport() && m_report.Active()) return false;
  m_report.BeginIteration(m_n);
  if (!m_report.AddResponseFile(response, m_host.Context().Report())) return false;
  m_report.AddIterationSettings(c.files.expandedMatrixIt, m_gainsOnDrives ? 1 : 0);
  m_report.AddGains(c.iter.driveGains, c.iter.responseGains);
  m_report.excelReport = excelReport;
  m_report.damageTrend = damageTrend;
  m_report.rmsTrend = rmsTrend;
  m_report.startIteration = m_first;
  if (!excelReport && !damageTrend && !rmsTrend) return true;
  auto used = [](const std::vector<std::uint16_t>& flags) {
    int n = 0;
    for (std::uint16_t f : flags) n += f == 1 ? 1 : 0;
    return n;
  };
  m_report.usedInputs = used(c.frf.driveUsed);
  m_report.usedOutputs = used(c.frf.responseUsed);
  m_report.outputUsed = flags(c.frf.responseUsed);
  return !m_report.ProjectOpen() || m_report.EvaluateIterationDamage(lastRun, trendChannelNames, m_host.Context().Report());
}

}  // namespace kv::vi
