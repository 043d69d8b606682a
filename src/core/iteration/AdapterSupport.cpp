#include "core/iteration/AdapterSupport.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/general/ConfigXml.h"
#include "core/general/Globals.h"
#include "core/iteration/Responses.h"
#include "core/iteration/Mbs.h"
#include "platform/AtomicFile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace kv::vi {

namespace {
std::mutex g_hooksMutex;
CollectResponsesFn g_collect;
NoiseResponseFn g_noise;
thread_local int g_lastErrno = 0;
}  // namespace

std::string TrimmedValue(CXXMLFile& config, const char* path, const char* key) {
  return kv::trim(config.GetValue(path, key));
}

std::string FileNamePart(std::string_view path) {
  const std::size_t sep = path.find_last_of("/\\");
  return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string FolderPart(std::string_view path) {
  const std::size_t sep = path.find_last_of("/\\");
  return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

std::string ExtensionPart(std::string_view path) {
  const std::size_t sep = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return {};
  return std::string(path.substr(dot));
}

std::string WithoutExtension(std::string_view path) {
  return std::string(path.substr(0, path.size() - ExtensionPart(path).size()));
}

std::string NormalizedFolder(std::string_view folder) {
  std::string f(folder);
  for (char& c : f)
    if (c == '\\') c = '/';
  const std::size_t b = f.find_first_not_of(" \t/");
  if (b == std::string::npos) return {};
  const std::size_t e = f.find_last_not_of(" \t/");
  f = f.substr(b, e - b + 1);
  return f + "/";
}

DriveSignal ReadDrive(CInputfile& drive) {
  DriveSignal d;
  d.rate = drive.GetSampleRate(-1);
  const int n = drive.GetChannelCount();
  const std::uint64_t samples = drive.GetSampleCount(-1);
  d.values.assign(static_cast<std::size_t>(n), std::vector<double>(samples, 0.0));
  std::vector<double*> out;
  for (int c = 1; c <= n; ++c) {
    d.names.push_back(drive.GetChannelName(c));
    out.push_back(d.values[static_cast<std::size_t>(c - 1)].data());
  }
  if (samples > 0 && n > 0) drive.ReadBlockPhysical(1, samples, out.data());
  return d;
}

void DriveCloser::operator()(CInputfile* f) const {
  if (!f) return;
  f->FreeBuffers();
  f->Close();
  delete f;
}

RunDrive OpenRunDrive(ViContext& context, CXXMLFile& config, const CFilename& configFile,
                      const CFilename& driveFile) {
  kv::UserReport& report = context.Report();
  if (!LoadConfigXml(&config, configFile, &report)) {
    report.show("Konnte XML-Datei nicht öffnen", kv::LoadString(35401), kv::MsgIcon::Error);
    return nullptr;
  }
  ViRunState& run = context.RunState();
  run.m_DriveFile = CFilename(FileNamePart(std::string(driveFile)));
  RunDrive drive(OpenInputFile(
      CFilename(FolderPart(std::string(configFile)) + std::string(run.m_DriveFile)), 300, report));
  if (!drive) {
    report.show("Fehler beim Öffnen der WDR-Datei", "Datei-Fehler", kv::MsgIcon::Error);
    return nullptr;
  }
  drive->AllocateBuffers(nullptr, 0, 0);
  if (drive->GetSampleRate(-1) == 0.0) {
    report.show("Simulation Abgebrochen:\nAbtastrate ist 0", "Parameterfehler", kv::MsgIcon::Error);
    return nullptr;
  }
  return drive;
}

bool BeginDriveWrite(CMBS& adapter, ViContext& context, CInputfile* drive, int steps,
                     bool haveModel) {
  context.ShowProgress(0, steps, 0);
  context.SetProgressText(kv::LoadString(64811));
  context.StepProgress(1);
  if (!haveModel) {
    context.Report().show("Modell-Datei wurde nicht gefunden!", "Datei-Fehler", kv::MsgIcon::Error);
    return false;
  }
  context.StepProgress(1);
  context.SetProgressText(kv::LoadString(64812));
  return adapter.CheckDriveChannels(drive);
}

std::string RemoteShellName(ViContext& context) {
  const int s = context.Config().solver.shell;
  return s >= 0 && s < static_cast<int>(kShellNames.size()) ? std::string(kShellNames[s]) : "sh";
}

bool ReadTextFile(const std::filesystem::path& file, std::string& out) {
  errno = 0;
  if (kv::readWholeFile(file, out)) return true;
  g_lastErrno = errno ? errno : ENOENT;
  return false;
}

bool WriteTextFile(const std::filesystem::path& file, std::string_view bytes) {
  errno = 0;
  if (kv::writeFileAtomically(file, bytes)) return true;
  g_lastErrno = errno ? errno : EACCES;
  return false;
}

std::string LastFileError() { return std::string(std::strerror(g_lastErrno)).substr(0, 255); }

void SetResponseCollection(CollectResponsesFn collect, NoiseResponseFn noise) {
  std::lock_guard lock(g_hooksMutex);
  g_collect = std::move(collect);
  g_noise = std::move(noise);
}

bool CollectRunResponses(ViContext& context, const std::string& requestFile,
                         const std::string& responseFile, const std::string& driveFile,
                         int fileTypeCode, int dataFormat) {
  CollectResponsesFn f;
  {
    std::lock_guard lock(g_hooksMutex);
    f = g_collect;
  }
  if (f) return f(context, requestFile, responseFile, driveFile, fileTypeCode, dataFormat);
  ViRunState& run = context.RunState();
  CollectRequest request;
  request.requestFile = CFilename(requestFile);
  request.outputFile = CFilename(responseFile);
  // A drive named without folder lies beside the configuration.
  request.driveFile = CFilename(driveFile.find('/') == std::string::npos
                                    ? FolderPart(std::string(run.m_ConfigFile)) + driveFile
                                    : driveFile);
  request.formatCode = fileTypeCode;
  request.dataType = dataFormat;
  context.CloseTimePlotOf(responseFile);
  return CollectResponses(run, context.Report(), GetProgramTitle(), request);
}

bool BuildNoiseResponseFile(ViContext& context) {
  NoiseResponseFn f;
  {
    std::lock_guard lock(g_hooksMutex);
    f = g_noise;
  }
  if (f) return f(context);
  CFilename recorded;
  if (!CreateNoiseResponseFile(context.RunState(), context.Report(), GetProgramTitle(), recorded))
    return false;
  RecordNoiseResponse(context, std::string(recorded));
  return true;
}

void RecordNoiseResponse(ViContext& context, const std::string& file) {
  context.Config().files.whiteNoiseResponse = CFilename(file);
  context.SetNoiseResponseFile(file);
}

std::string IterationResponsePath(const ViRunState& run) {
  return FolderPart(std::string(run.m_ConfigFile)) + WithoutExtension(FileNamePart(std::string(run.m_DriveFile))) +
         ".RSP";
}

}  // namespace kv::vi
