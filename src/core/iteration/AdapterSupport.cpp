#include "core/iteration/AdapterSupport.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include "core/dataio/Inputfile.h"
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
  context.Report().show(kv::LoadString(39951) + requestFile, kv::LoadString(35401),
                        kv::MsgIcon::Error);
  return false;
}

bool BuildNoiseResponseFile(ViContext& context) {
  NoiseResponseFn f;
  {
    std::lock_guard lock(g_hooksMutex);
    f = g_noise;
  }
  if (f) return f(context);
  context.Report().show(kv::LoadString(39952), kv::LoadString(35401), kv::MsgIcon::Error);
  return false;
}

}  // namespace kv::vi
