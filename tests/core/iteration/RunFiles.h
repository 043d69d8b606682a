#pragma once
// The files of a solver run for the collection and adapter tests: a saved configuration with
// its response layout, a drive file, and reading a written time history back.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/iteration/Mbs.h"
#include "core/iteration/Responses.h"
#include "core/iteration/ViConfig.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"

namespace runfiles {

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
