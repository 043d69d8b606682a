#include "core/iteration/SimulateRun.h"

#include <ctime>

#include "core/general/ConfigXml.h"
#include "core/general/XXMLFile.h"
#include "core/iteration/ViPaths.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/StringTable.h"

namespace kv::vi {

namespace {

constexpr const char* kFilenames = "KOLVAR-Lab\\VirtuelleIteration\\Config\\Filenames";

bool listed(const std::vector<std::string>& list, const std::string& key) {
  for (const std::string& s : list)
    if (kv::iequals(s, key)) return true;
  return false;
}

}  // namespace

bool CheckModelChannels(const ViConfig& config, bool binaryDrive, int solverIndex,
                        const std::vector<std::string>& splineIds,
                        const std::vector<std::string>& requestIds, kv::UserReport& report) {
  if (binaryDrive || (solverIndex != 0 && solverIndex != 1)) return true;
  for (const ViChannel& d : config.drives)
    if (!listed(splineIds, "SPLINE/" + d.id)) {
      report.show("Falsche SPLINE ID", "", kv::MsgIcon::None);
      return false;
    }
  for (const ViChannel& r : config.responses) {
    const auto slash = r.id.find('/');
    const long long component = slash == std::string::npos ? 0 : kv::parseInt(r.id.substr(slash + 1));
    const std::string id = r.id.substr(0, slash);
    if (component < 1 || component > 6 || !listed(requestIds, "REQUEST/" + id)) {
      report.show(kv::LoadString(39605) + r.id, "", kv::MsgIcon::None);
      return false;
    }
  }
  return true;
}

std::string LogLinePrefix(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, " %d.%m.%Y - %H:%M:%S - ", &local);
  return buffer;
}

SimulateRun::SimulateRun(ViContext& context, const kv::Clock& clock,
                         std::function<void(bool, unsigned)> setButton)
    : m_context(context), m_clock(clock), m_setButton(std::move(setButton)), m_poll(clock) {}

bool SimulateRun::OpenLog(const std::filesystem::path& file) {
  m_logPath = file;
  if (m_log.open(file, false)) return true;
  // Told once for this log: the run goes on, its lines are not written.
  tellLogFailure();
  return false;
}

void SimulateRun::tellLogFailure() {
  m_context.Report().show(m_log.failureText(), kv::LoadString(35401), kv::MsgIcon::Error);
}

std::filesystem::path RunLogPath(const ViConfig& config) {
  if (config.configFile.empty()) return {};
  const std::filesystem::path file = config.configFile.ToPath();
  return file.parent_path() / (file.stem().string() + "_run.log");
}

void SimulateRun::WriteRunLogLine(const ViConfig& config, const std::string& text) {
  const std::filesystem::path path = RunLogPath(config);
  if (path.empty()) return;
  // A log that could not be begun is not tried again at each line, nor told again.
  if (m_logPath != path) OpenLog(path);
  WriteLogLine(text);
}

void SimulateRun::WriteLogLine(const std::string& text) {
  if (!m_log.isOpen()) return;
  // A line the disk does not take is kept and written with the next; the failure is told
  // once until a line goes through again.
  if (m_log.append(LogLinePrefix(m_clock.now()) + text + "\n") == kv::RunningLog::Append::FirstFailure)
    tellLogFailure();
}

SimulateRun::Pressed SimulateRun::Press(CMBS* adapter, const SimulateRequest& request) {
  ViRunState& run = m_context.RunState();
  kv::UserReport& report = m_context.Report();
  if (adapter && adapter->WaitingForClient()) {
    // "Abbrechen" during a copy: the copy stops, and with it the run.
    adapter->CancelClientWait();
    return Pressed::Aborted;
  }
  run.m_bIterationRun = false;
  run.m_bParallelRuns = request.parallelRuns;

  if (run.m_bRunning) {
    // "Abbrechen": the solver is ended too, so its output cannot mix with the next run's.
    m_poll.Stop();
    run.m_nTimerId = 0;
    if (adapter) adapter->StopSolver();
    m_context.ShowTrayFinished(false);
    run.m_bRunning = false;
    m_setButton(true, kSimulateText);
    return Pressed::Aborted;
  }

  if (request.configFile.empty()) return Pressed::NotStarted;
  run.m_ConfigFile = request.configFile;
  CXXMLFile config;
  if (!LoadConfigXml(&config, request.configFile, &report)) return Pressed::NotStarted;
  run.m_WorkDir = FolderOf(request.configFile);
  const ViConfig& c = m_context.Config();
  if (c.files.whiteNoiseDrive.empty()) {
    report.show(kv::LoadString(64815),
                "", kv::MsgIcon::None);
    return Pressed::NotStarted;
  }
  if (request.modelBeingRead) {
    report.show("Modelldatei wird noch gelesen...bitte warten.", "", kv::MsgIcon::None);
    return Pressed::NotStarted;
  }
  const int solver = adapter ? adapter->SolverIndex() : c.solverIndex;
  static const ModelChannelLists none;
  const ModelChannelLists& model = request.model ? *request.model : none;
  if (!CheckModelChannels(c, request.binaryDrive, solver, model.driveIds, model.responseIds, report)) {
    report.show("Spline IDs stimmen nicht überein,\n bitte überprüfen!", "", kv::MsgIcon::None);
    return Pressed::NotStarted;
  }
  run.m_bRunning = false;
  m_setButton(true, kSimulateText);

  CFilename drive = ResolveStoredName(run.m_WorkDir, kv::trim(config.GetValue(kFilenames, "WhiteNoiseDriveFile")));
  run.m_nKindOfDrive = request.kindOfDrive;
  if (request.kindOfDrive == 1) {
    // A text-reading solver gets the drive with all channels side by side (".seq") and runs
    // them one by one; a solver that reads the binary drive gets the sequential drive with the
    // channels end to end (".WDR") and runs once. The name is found whatever case the
    // generator gave it.
    const std::string ext = drive.GetExtension();
    if (request.binaryDrive ? kv::iequals(ext, "seq") : kv::iequals(ext, "wdr")) {
      drive.SetExtension(request.binaryDrive ? "WDR" : "SEQ");
      drive = ResolveInFolder(FolderOf(drive), CFilename(drive.ToPath().filename().string()));
    }
  }
  run.m_DriveFile = drive;

  Pressed result = Pressed::StartFailed;
  if (adapter) adapter->TakeClientCancel();
  if (adapter && adapter->ReadRunSettings(request.configFile, drive, request.kindOfDrive)) {
    m_setButton(true, kAbortText);
    adapter->SetOutputFiles(request.configFile);
    if (run.m_bRunning) {
      m_poll.Start(adapter->SolverIndex());
      run.m_nTimerId = 1;
      run.m_nFirstTick = 1;
      result = Pressed::Started;
    } else {
      // The start failed and was reported: there is nothing to poll for.
      m_setButton(true, kSimulateText);
    }
  } else if (!adapter || !adapter->TakeClientCancel()) {
    report.show("Fehler beim Aufruf der vituellen Simulation", "", kv::MsgIcon::None);
  }
  m_context.HideProgress();
  return result;
}

void SimulateRun::Tick(CMBS* adapter) {
  if (!m_poll.Active()) return;
  if (adapter && adapter->WaitingForClient()) return;
  ViRunState& run = m_context.RunState();
  PollRun(m_poll, adapter, m_context);
  if (!run.m_bRunning) {
    m_poll.Stop();
    run.m_nTimerId = 0;
    m_setButton(true, kSimulateText);
  }
}

}  // namespace kv::vi
