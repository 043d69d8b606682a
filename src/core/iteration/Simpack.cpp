// CSimpack: the SIMPACK adapter (solver indices 2 to 5: V8/V9, local/remote).
//
// A run series has one solver run per input-function file, started one after another: the
// poll that finds run k finished prepares and starts run k + 1. V8 tells its end by removing the
// ".flag" marker, V9 by its end text in the log. Everything remote goes through RemoteHost; a
// copy that fails stops the run with a message instead of being taken for a finished run or
// leaving a stale template behind.
#include "core/iteration/Simpack.h"

#include <filesystem>
#include <memory>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/filetools/TextConv.h"
#include "core/general/ConfigXml.h"
#include "core/general/ProcessRun.h"
#include "core/iteration/AdapterSupport.h"
#include "core/iteration/RemoteHost.h"
#include "core/iteration/SolverLog.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace kv::vi {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileError = "Datei-Fehler";


std::string insertBeforeExtension(const std::string& path, const std::string& text) {
  return WithoutExtension(path) + text + ExtensionPart(path);
}
}  // namespace

CSimpack::CSimpack(ViContext& context, int solverIndex) : CMBS(context, solverIndex) {}

bool CSimpack::Remote() const { return m_nSolver == 3 || m_nSolver == 5; }
bool CSimpack::V9() const { return m_nSolver == 4 || m_nSolver == 5; }

std::string CSimpack::ModelFolder() const { return FolderPart(std::string(m_ModelFile)); }
std::string CSimpack::RemoteFolder() const {
  return FolderPart(std::string(m_RemoteModelPath));
}
std::string CSimpack::LocalDatabase() {
  return ModelFolder() + NormalizedFolder(m_Config.GetValue(kCfgSettings, "DatabaseDirectory"));
}
std::string CSimpack::RemoteDatabase() {
  return RemoteFolder() + NormalizedFolder(m_Config.GetValue(kCfgSettings, "DatabaseDirectory"));
}

void CSimpack::ReadRemoteSettings() {
  m_strHost = TrimmedValue(m_Config, kCfgRemote, "Hostname");
  m_strUser = TrimmedValue(m_Config, kCfgRemote, "Username");
  m_RemoteModelPath = CFilename(TrimmedValue(m_Config, kCfgRemote, "ModelPathOnRemoteSystem"));
}

void CSimpack::Fail(const std::string& text, const std::string& caption) {
  m_pTabCtrl->Report().show(text, caption, kv::MsgIcon::Error);
}

bool CSimpack::Fetch(const std::string& remote, const std::string& local, bool absentIsFailure) {
  const RemoteResult r = CopyFromRemote(m_strUser, m_strHost, ModelFolder(), remote, local);
  if (r == RemoteResult::Done) return true;
  // A cancelled copy has ended the run; the person asked for it, no message.
  if (r == RemoteResult::Cancelled) return false;
  if (absentIsFailure || r == RemoteResult::Failed)
    Fail(kv::LoadString(r == RemoteResult::Absent ? 39955 : 39954) + remote, kFileError);
  return false;
}

bool CSimpack::Send(const std::string& local, const std::string& remote) {
  const RemoteResult r = CopyToRemote(m_strUser, m_strHost, ModelFolder(), local, remote);
  if (r == RemoteResult::Done) return true;
  if (r != RemoteResult::Cancelled) Fail(kv::LoadString(39954) + local, kFileError);
  return false;
}

bool CSimpack::ReadRunSettings(CFilename configFile, CFilename driveFile, int kindOfDrive) {
  kv::UserReport& report = m_pTabCtrl->Report();
  RunDrive drive = OpenRunDrive(*m_pTabCtrl, m_Config, configFile, driveFile);
  if (!drive) return false;
  const std::uint64_t n = drive->GetSampleCount(-1);
  const double rate = drive->GetSampleRate(-1);
  if (Remote()) ReadRemoteSettings();
  m_ModelFile = CFilename(TrimmedValue(m_Config, kCfgFilenames, "ModelFile"));
  if (!WriteDriveToModel(drive.get(), &m_Config, kindOfDrive)) return false;
  m_pTabCtrl->StepProgress(1);
  drive.reset();
  m_pTabCtrl->StepProgress(1);
  m_nDriveSamples = static_cast<int>(n);
  m_dDriveDuration = static_cast<double>(n) / rate;
  m_pTabCtrl->StepProgress(1);
  m_Config.SetValue(kCfgFilenames, "SolverInBatchFile", "");
  if (!SaveConfigXml(&m_Config, configFile, &report)) return false;
  m_pTabCtrl->StepProgress(1);
  return true;
}

bool CSimpack::WriteDriveToModel(CInputfile* drive, CXXMLFile* config, int kindOfDrive) {
  const std::string model = kv::trim(config->GetValue(kCfgFilenames, "ModelFile"));
  const std::string stem = WithoutExtension(model);
  const std::uint64_t n = drive->GetSampleCount(-1);
  const int channels = drive->GetChannelCount();
  m_nDriveChannels = channels;
  if (n == 0) {
    Fail(kv::LoadString(64813), "Parameterfehler");
    return false;
  }
  const int steps = kindOfDrive == 0 ? 4 * channels + 12 : channels * (4 * channels + 5) + 7;
  if (!BeginDriveWrite(*this, *m_pTabCtrl, drive, steps, !stem.empty())) return false;
  const bool sequential = kindOfDrive == 1 && !m_pTabCtrl->RunState().m_bIterationRun;
  const int files = sequential ? channels : 1;
  m_pTabCtrl->StepProgress(1);
  m_pTabCtrl->SetProgressText(kv::LoadString(64814));

  const DriveSignal signal = ReadDrive(*drive);
  const std::string base = FileNamePart(stem);
  const std::string localDb = ModelFolder() +
                              NormalizedFolder(config->GetValue(kCfgSettings, "DatabaseDirectory"));
  std::string inputFiles;
  for (int r = 1; r <= files; ++r) {
    const std::string ending = sequential ? kv::format("_input_ch%d.if2", r) : "_input.if2";
    const std::string file =
        Remote() ? stem + ending : localDb + "input_functions/" + base + ending;
    inputFiles += FileNamePart(file) + (kindOfDrive == 1 ? " * " : "");
    m_pTabCtrl->StepProgress(1);
    if (!WriteTextFile(file, If2Text(signal, sequential ? r : 0))) {
      Fail(kv::LoadString(39600) + LastFileError(), kFileError);
      return false;
    }
    if (Remote()) {
      const std::string pc = insertBeforeExtension(file, "_pc");
      std::error_code ec;
      const RemoteResult copied = CopyLocal(file, pc, ec);
      if (copied == RemoteResult::Cancelled) return false;
      // The copy left from the previous iteration would be sent in its place: the solver
      // would run the wrong drive.
      if (copied != RemoteResult::Done) {
        Fail(kv::format(kv::LoadString(39780).c_str(), file.c_str(), pc.c_str()), kFileError);
        return false;
      }
      if (!Send(pc, RemoteDatabase() + "input_functions/" + FileNamePart(file))) return false;
    }
  }
  while (!inputFiles.empty() && (inputFiles.back() == ' ' || inputFiles.back() == '*'))
    inputFiles.pop_back();
  config->SetValue(kCfgFilenames, "SolverInModelFiles", base + ".sys");
  config->SetValue(kCfgFilenames, "InputFiles", kv::trim(inputFiles));
  return true;
}

void CSimpack::PrepareModelInput(int runIndex, int) {
  m_prepared = false;
  ViRunState& run = m_pTabCtrl->RunState();
  kv::UserReport& report = m_pTabCtrl->Report();
  // An unread configuration (told) leaves the input unprepared.
  if (!LoadConfigXml(&m_Config, run.m_ConfigFile, &report)) return;
  if (runIndex < 0 || runIndex >= static_cast<int>(run.m_RunInputs.size()) ||
      runIndex >= static_cast<int>(run.m_RunResults.size())) {
    Fail(kv::LoadString(39601), kFileError);
    return;
  }
  // The substitution variables. A template that cannot be fetched or read whole is never
  // written: its lines after a read fault would be lost, a stale copy would run the wrong drive.
  const std::string remoteSys = RemoteDatabase() + "mbs_db_ip/Datei_Input.sys";
  const std::string sys =
      Remote() ? ModelFolder() + "Datei_Input_pc.sys" : LocalDatabase() + "mbs_db_ip/Datei_Input.sys";
  if (Remote() && !Fetch(remoteSys, sys, true)) return;
  std::string text;
  if (!ReadTextFile(sys, text)) {
    Fail(kv::LoadString(39956) + sys, "");
    return;
  }
  std::vector<std::string> lines = SplitTextLines(text);
  const SubstitutionValues values{m_nDriveSamples, m_dDriveDuration,
                                  FileNamePart(run.m_RunInputs[static_cast<std::size_t>(runIndex)])};
  if (!EditSubstitutionLines(lines, values)) Fail(sys, "");
  if (!WriteTextFile(sys, JoinCrLf(lines))) {
    Fail(kv::LoadString(39601) + LastFileError(), kFileError);
    return;
  }
  if (Remote() && !Send(sys, remoteSys)) return;

  // The post-processing script's export target.
  const std::string model(m_ModelFile);
  const std::string remoteQs = WithoutExtension(std::string(m_RemoteModelPath)) + ".qs";
  const std::string qs = WithoutExtension(model) + (Remote() ? "_pc.qs" : ".qs");
  if (Remote() && !Fetch(remoteQs, qs, true)) return;
  if (!ReadTextFile(qs, text)) {
    Fail(kv::LoadString(39601) + LastFileError(), kFileError);
    return;
  }
  std::string result = FileNamePart(run.m_RunResults[static_cast<std::size_t>(runIndex)]);
  if (Remote()) result = insertBeforeExtension(result, "_linux");
  lines = SplitTextLines(text);
  EditPostScriptLines(lines, result);
  if (!WriteTextFile(qs, JoinCrLf(lines))) {
    Fail(kv::LoadString(39601) + LastFileError(), kFileError);
    return;
  }
  if (Remote() && !Send(qs, remoteQs)) return;
  m_prepared = true;
}

void CSimpack::SetOutputFiles(CFilename configFile) {
  kv::UserReport& report = m_pTabCtrl->Report();
  // A configuration that could not be read (told) is never saved over with what is missing;
  // the run ends before it starts.
  if (!LoadConfigXml(&m_Config, configFile, &report)) {
    EndRun(false);
    return;
  }
  const std::string inputs = m_Config.GetValue(kCfgFilenames, "InputFiles");
  m_Config.SetValue(kCfgFilenames, "SolverOutREQFiles", SimpackResultNames(inputs));
  if (!SaveConfigXml(&m_Config, configFile, &report)) {
    EndRun(false);
    return;
  }
  ViRunState& run = m_pTabCtrl->RunState();
  run.m_RunInputs.clear();
  run.m_RunLogs.clear();
  run.m_RunResults.clear();
  m_ModelFile = CFilename(TrimmedValue(m_Config, kCfgFilenames, "ModelFile"));
  const SimpackRuns runs = SimpackRunLists(inputs, ModelFolder());
  run.m_RunInputs = runs.inputs;
  run.m_RunResults = runs.results;
  const double samples = (m_Config.GetDouble(kCfgGeneral, "Repeat") + 1) *
                         m_Config.GetDouble(kCfgGeneral, "NumberBlocks") *
                         m_Config.GetDouble(kCfgGeneral, "FFTSize");
  m_nStartsLeft = m_nStarts = static_cast<int>(run.m_RunInputs.size());
  PrepareModelInput(0, static_cast<int>(samples));
  if (!m_prepared) {
    EndRun(false);
    return;
  }
  StartSolver(configFile);
}

void CSimpack::StartSolver(CFilename configFile) {
  if (m_nStartsLeft < 1) return;
  --m_nStartsLeft;
  ViRunState& run = m_pTabCtrl->RunState();
  // Without its configuration the model is unknown: the run ends, told by the reader.
  if (!LoadConfigXml(&m_Config, configFile, &m_pTabCtrl->Report())) {
    EndRun(false);
    return;
  }
  run.m_bRunning = true;
  run.m_bRunOk = false;
  const std::string model = TrimmedValue(m_Config, kCfgFilenames, "ModelFile");
  m_ModelFile = CFilename(model);
  const std::string flag = WithoutExtension(model) + ".flag";
  if (!WriteTextFile(flag, kSimpackFlagText))
    ReportFileOpenFailure(m_pTabCtrl->Report(), flag, CFileException::accessDenied);
  const std::string qsName = FileNamePart(WithoutExtension(model)) + ".qs";
  if (!Remote()) {
    // temp.bat keeps the call as the user sees it; the call itself runs as an argument vector.
    const std::string batch = TrimmedValue(m_Config, kCfgSettings, "SolverBatchFile");
    const std::string script = WithoutExtension(model) + ".qs";
    WriteTextFile(ModelFolder() + "temp.bat", batch + " " + script + "\r\n");
    std::vector<std::string> argv = SplitCommandLine(batch);
    argv.push_back(script);
    if (batch.empty() || !StartProcess(argv, ModelFolder())) {
      Fail(kv::format(kv::LoadString(39930).c_str(), batch.c_str()), kv::LoadString(35401));
      EndRun(false);
      return;
    }
    return;
  }
  ReadRemoteSettings();
  SimpackScript s;
  s.v9 = V9();
  s.shell = RemoteShellName(*m_pTabCtrl);
  s.init = TrimmedValue(m_Config, kCfgSettings, "SolverInit");
  s.remoteFolder = RemoteFolder();
  s.simpackFolder = m_pTabCtrl->ProfileText(kSimpackPathKey, kSimpackPathDefault);
  s.solverCall = TrimmedValue(m_Config, kCfgSettings, "SolverCall");
  s.batchText = m_pTabCtrl->ProfileText("SimpackRemoteSolverbatchfile", "");
  s.scriptName = qsName;
  // This start's result only: the results of the runs before it are fetched at the end.
  const int index = m_nStarts - m_nStartsLeft - 1;
  if (index >= 0 && index < static_cast<int>(run.m_RunResults.size()))
    s.staleFiles.push_back(
        insertBeforeExtension(FileNamePart(run.m_RunResults[static_cast<std::size_t>(index)]), "_linux"));
  const std::string local = ModelFolder() + "runsimulation_pc.sh";
  if (!WriteTextFile(local, SimpackRemoteScriptText(s))) {
    Fail(kv::LoadString(4138), kv::LoadString(35401));
    return;
  }
  const std::string remoteScript = RemoteFolder() + "runsimulation.sh";
  if (!Send(local, remoteScript) ||
      !ExecuteRemote(m_strUser, m_strHost, ModelFolder(), s.shell + " " + ShellQuote(remoteScript),
                     remoteScript + ".pgid")) {
    EndRun(false);
    return;
  }
  m_pTabCtrl->ShowTrayRunning();
}

bool CSimpack::IsSolverFinished(CFilename logFile) {
  return LogHoldsEndText(logFile.ToPath(), kAdamsSimpackEndTexts);
}

CSimpack::Marker CSimpack::TestMarker() {
  const std::string model(m_ModelFile);
  const std::string stem = WithoutExtension(model);
  if (!V9()) {
    std::string local = stem + ".flag";
    if (Remote()) {
      local = stem + "_pc.flag";
      const RemoteResult r = CopyFromRemote(m_strUser, m_strHost, ModelFolder(),
                                            WithoutExtension(std::string(m_RemoteModelPath)) + ".flag",
                                            local);
      if (r == RemoteResult::Failed || r == RemoteResult::Cancelled) return Marker::Unknown;
      if (r == RemoteResult::Absent) return Marker::Finished;
    }
    return fs::exists(local) ? Marker::Running : Marker::Finished;
  }
  // The V9 log of a local run lies in the model's folder, where the solver is started.
  std::string log = ModelFolder() + "spckgui.log";
  if (Remote()) {
    log = ModelFolder() + "runsimulation_out_pc.log";
    const RemoteResult r = CopyFromRemote(m_strUser, m_strHost, ModelFolder(),
                                          RemoteFolder() + kSimpackRemoteLog, log);
    if (r == RemoteResult::Failed || r == RemoteResult::Cancelled) return Marker::Unknown;
    if (r == RemoteResult::Absent) return Marker::Running;
  }
  std::string text;
  if (!ReadTextFile(log, text) || !SimpackV9LogFinished(text)) return Marker::Running;
  std::error_code ec;
  fs::remove(log, ec);
  return Marker::Finished;
}

bool CSimpack::FetchResults() {
  if (m_bFetching) return false;
  m_bFetching = 1;
  const bool ok = Poll();
  m_bFetching = 0;
  return ok;
}

bool CSimpack::Poll() {
  const std::string stem = WithoutExtension(std::string(m_ModelFile));
  Marker m = TestMarker();
  // A copy of the look that was cancelled has ended the run.
  if (!m_pTabCtrl->RunState().m_bRunning) return true;
  // A remote log is read from a copy: the run has ended only when the client that runs the
  // script has too (the script removed the last run's result and truncates its log).
  if (m == Marker::Finished && Remote() && m_process && m_process->Running()) return true;
  if (m != Marker::Finished) {
    if (Remote()) {
      std::error_code ec;
      fs::remove(stem + "_pc.flag", ec);
    }
    // A solver (or ssh) that has ended without its marker saying so will never say so.
    if (m_process && !m_process->Running()) {
      m = TestMarker();
      if (m == Marker::Finished) return Advance();
      const int status = m_process->ExitStatus();
      if (Remote() && status == 255)
        Fail(kv::format(kv::LoadString(39957).c_str(), status), kv::LoadString(35401));
      else
        ReportSolverDied();
      EndRun(false);
    }
    return true;
  }
  return Advance();
}

bool CSimpack::Advance() {
  ViRunState& run = m_pTabCtrl->RunState();
  if (m_nStartsLeft > 0) {
    m_process.reset();
    PrepareModelInput(m_nStarts - m_nStartsLeft, 0);
    if (!m_prepared) {
      EndRun(false);
      return true;
    }
    StartSolver(run.m_ConfigFile);
    return true;
  }
  m_process.reset();
  return Collect();
}

bool CSimpack::Collect() {
  ViRunState& run = m_pTabCtrl->RunState();
  m_pTabCtrl->StopPolling();
  run.m_nTimerId = 0;
  CTextConv conv;
  for (const std::string& result : run.m_RunResults) {
    if (Remote()) {
      const std::string remote =
          RemoteFolder() + insertBeforeExtension(FileNamePart(result), "_linux");
      if (!Fetch(remote, result, true)) {
        EndRun(false);
        return false;
      }
    }
    conv.AddInputFile(result);
  }
  const std::string config(run.m_ConfigFile);
  conv.SetHeaderFile(WithoutExtension(config) + ".rde");
  if (!LoadConfigXml(&m_Config, run.m_ConfigFile, &m_pTabCtrl->Report())) {
    EndRun(false);
    return false;
  }
  m_nDataFormat = static_cast<int>(m_Config.GetDouble(kCfgGeneral, "DataFormat"));
  conv.SetNoTimeColumn(0);
  bool converted = false;
  if (run.m_bIterationRun) {
    const std::string drivePath = FolderPart(config) + std::string(run.m_DriveFile);
    std::unique_ptr<CInputfile> drive(OpenInputFile(CFilename(drivePath), 0, m_pTabCtrl->Report()));
    if (!drive) {
      EndRun(false);
      return false;
    }
    const std::int64_t samples = static_cast<std::int64_t>(drive->GetSampleCount(-1));
    drive->Close();
    // The response lines up sample for sample with the drive, as the other adapters' do: the
    // drive step compares it with the desired file from its first sample (the half-block
    // delay that once called for a shift is gone from the block pass).
    converted = conv.ConvertFiles(300, m_nDataFormat, ".rsp", 0, samples, 0, 0);
  } else {
    converted = conv.ConvertFiles(300, m_nDataFormat, ".rsp", 0, 0, 0, 0);
  }
  if (!converted) {
    Fail("Fehler bei der Textdateikonvertierung", "Solver-Fehler");
    EndRun(false);
    return false;
  }
  if (!run.m_bIterationRun && !conv.ChannelDescriptions().empty() &&
      static_cast<int>(conv.ChannelDescriptions().size()) !=
          static_cast<int>(m_Config.GetDouble(kCfgGeneral, "ChannelsRSP")))
    Fail("Falsche Output-Kanalanzahl", "Solver-Fehler");
  // The converted results carry ".rsp", the response files of every adapter, so the white-noise
  // join finds them on a file system that tells the case of names apart.
  if (run.m_nKindOfDrive == 1 && !run.m_bIterationRun) {
    if (!BuildNoiseResponseFile(*m_pTabCtrl)) {
      EndRun(false);
      return false;
    }
  } else if (!run.m_RunResults.empty()) {
    const std::string converted0 = WithoutExtension(run.m_RunResults.front()) + ".rsp";
    const std::string target =
        run.m_bIterationRun
            ? IterationResponsePath(run)
            : WithoutExtension(config) + ".rsp";
    std::error_code ec;
    m_pTabCtrl->CloseTimePlotOf(target);
    kv::renameFile(converted0, target, ec);
    if (ec) {
      Fail(kv::LoadString(39602) + ec.message().substr(0, 255),
           kFileError);
      EndRun(false);
      return false;
    }
    if (!run.m_bIterationRun) RecordNoiseResponse(*m_pTabCtrl, target);
  }
  EndRun(true);
  if (!m_pTabCtrl->SaveConfiguration()) run.m_bRunOk = false;
  return true;
}

}  // namespace kv::vi
