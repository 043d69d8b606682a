#pragma once
// The files of a solver run for the collection and adapter tests: a saved configuration with
// its response layout, a drive file, and reading a written time history back.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/iteration/Mbs.h"
#include "core/iteration/Responses.h"
#include "core/iteration/ViConfig.h"
#include "platform/ProgressSink.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace runfiles {

// The dialog as an adapter sees it, with what the run tests look at.
class RunContext final : public kv::vi::ViContext {
 public:
  ViConfig config;
  kv::vi::ViRunState run;
  kv::ScriptedUserReport report;
  int saves = 0, trayRunning = 0, trayOk = 0, trayFailed = 0, buttonOn = 0;
  std::string noiseResponse;
  ViConfig& Config() override { return config; }
  kv::vi::ViRunState& RunState() override { return run; }
  kv::UserReport& Report() override { return report; }
  void SetModified(bool) override {}
  void UpdateInfo() override {}
  void ShowProgress(int, int, int) override {}
  void StepProgress(int) override {}
  void HideProgress() override {}
  void SetProgressText(std::string_view) override {}
  bool SaveConfiguration() override { return ++saves, true; }
  void EnableSimulateButton(bool) override { ++buttonOn; }
  void ShowTrayRunning() override { ++trayRunning; }
  void ShowTrayFinished(bool ok) override { ++(ok ? trayOk : trayFailed); }
  void StopPolling() override {}
  void SetNoiseResponseFile(const std::string& name) override { noiseResponse = name; }
  std::vector<std::string> closedPlots;  // the response files announced before their writing
  void CloseTimePlotOf(const std::string& file) override { closedPlots.push_back(file); }
  // The run log and the profile's site settings of the remote adapters.
  std::vector<std::string> log;
  std::map<std::string, std::string> profile;
  void WriteLogLine(std::string_view line) override { log.emplace_back(line); }
  std::string ProfileText(std::string_view key, std::string_view fallback) override {
    const auto it = profile.find(std::string(key));
    return it == profile.end() ? std::string(fallback) : it->second;
  }
  // The remote clients waited for, by their texts; a client that `cancelWhen` picks is cancelled
  // at its first look, as "Abbrechen" in the copy's window would be.
  // `whileClient` is what the person does while a client runs (a press of a page's button).
  std::vector<std::string> clientTexts;
  std::function<bool(const std::string&)> cancelWhen;
  std::function<void(const std::string&)> whileClient;
  int cancelledClients = 0;
  int RunRemoteClient(std::string_view text, const std::function<int(kv::ProgressSink&)>& client) override {
    clientTexts.emplace_back(text);
    if (whileClient) whileClient(clientTexts.back());
    kv::ScriptedProgressSink sink;
    if (cancelWhen && cancelWhen(clientTexts.back())) {
      sink.cancelAtEvent(1);
      ++cancelledClients;
    }
    return client(sink);
  }
};

// The process id the stand-in MotionSolve writes into its log, once it is there (0 if never).
inline int SolverPidFromLog(const std::filesystem::path& log) {
  for (int i = 0; i < 400; ++i) {
    const std::string text = kvtest::readBytes(log);
    const std::size_t at = text.find(" pid ");
    if (at != std::string::npos && text.find('\n', at) != std::string::npos)
      return std::atoi(text.c_str() + at + 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

// A configuration in `folder`: response layout from `responses` (rate, block size), the model
// file, the solver call and float samples.
inline ViConfig SaveRunConfig(const std::filesystem::path& folder, const std::string& name,
                              const std::vector<ViChannel>& drives,
                              const std::vector<ViChannel>& responses, const std::string& rate,
                              const std::string& blockSize, const std::string& model,
                              const std::string& call, kv::UserReport& report,
                              bool floating = true) {
  ViConfig c;
  c.sampleRate = rate;
  c.fftSize = blockSize;
  c.floating = floating;
  c.drives = drives;
  c.responses = responses;
  c.solverIndex = 6;
  c.solver.call = call;
  c.files.model = model;
  c.shapes.resize(drives.size());
  kv::Profile profile{folder / "profile.ini"};
  if (!kv::vi::SaveViConfiguration(c, (folder / name).string(), report, profile, "KOLVAR-Lab"))
    return {};
  return c;
}

// An RPC III drive with float samples; columns[c][k] is sample k + 1 of channel c + 1.
inline bool WriteDrive(const std::filesystem::path& file, const std::vector<std::string>& simIds,
                       const std::vector<std::vector<double>>& columns, double rate,
                       int pointsPerFrame, int dataType = 2) {
  kv::vi::TimeHistoryLayout l;
  for (std::size_t c = 0; c < simIds.size(); ++c) {
    double peak = 1.0;
    for (double v : columns[c]) peak = std::max(peak, std::fabs(v));
    l.channels.push_back({"Drive_" + std::to_string(c + 1), "N", simIds[c], static_cast<int>(c + 1), peak});
  }
  l.samples = columns.empty() ? 0 : columns[0].size();
  l.rate = rate;
  l.dataType = dataType;
  l.pointsPerFrame = pointsPerFrame;
  l.operation = "test drive";
  std::vector<const double*> rows;
  for (const auto& col : columns) rows.push_back(col.data());
  return kv::vi::WriteTimeHistory(file.string(), 300, l, rows.data());
}

// Every channel's physical samples of a time history, and its header.
struct ReadBack {
  std::unique_ptr<CInputfile> file;
  std::vector<std::vector<double>> samples;  // [channel - 1][sample - 1]
};
inline ReadBack ReadTimeHistory(const std::filesystem::path& path) {
  ReadBack r;
  kv::ScriptedUserReport quiet;
  r.file.reset(OpenInputFile(path.string(), 0, quiet));
  if (!r.file) return r;
  const int n = r.file->GetChannelCount();
  const std::uint64_t s = r.file->GetSampleCount(-1);
  r.samples.assign(static_cast<std::size_t>(n), std::vector<double>(s, 0.0));
  std::vector<double*> rows;
  for (auto& v : r.samples) rows.push_back(v.data());
  r.file->AllocateBuffers(nullptr, 0, 0);
  if (s > 0) r.file->ReadBlockPhysical(1, s, rows.data());
  return r;
}

}  // namespace runfiles
