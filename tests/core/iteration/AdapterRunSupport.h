#pragma once
// What the adapter run tests share: the dialog stand-in of the run tests, RPC III
// drive files written from values, configuration files with the keys a run reads, and the poll
// loop of the pages.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/RPCFile.h"
#include "core/general/ConfigXml.h"
#include "RunFiles.h"
#include "core/iteration/Mbs.h"
#include "platform/UserReport.h"

namespace kvtest {

using RunContext = runfiles::RunContext;

// An RPC III time history of float channels with names and simulation identifiers (frames of 16
// samples; `halfFrame` declares the last one a half frame).
inline void WriteDrive(const std::filesystem::path& path, double rate,
                       const std::vector<std::string>& names, const std::vector<std::string>& simIds,
                       const std::vector<std::vector<double>>& values, bool halfFrame = false) {
  auto f = std::make_unique<CRPCFile>(CFilename(path.string()));
  f->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, false);
  CInputfile::HEADER templ;
  templ.fileTypeText = "TIME_HISTORY";
  templ.timeTypeText = "DRIVE";
  templ.pointsPerFrame = 16;
  templ.pointsPerGroup = 16;
  templ.channels.resize(2);
  templ.channels[1].storageCode = 2;
  const int n = static_cast<int>(values.size());
  const std::uint64_t samples = n ? values.front().size() : 0;
  f->InitNewFile(0, &templ, n, samples, FT_RPC, 0, 2);
  DS_Typ channel;
  for (int c = 1; c <= n; ++c) {
    f->InitChannel(c, &channel, 0, 0);
    f->SetChannelScaleNoOffset(c, 1.0);
    f->SetChannelName(c, names[static_cast<std::size_t>(c - 1)]);
    f->SetChannelSimId(c, simIds[static_cast<std::size_t>(c - 1)]);
  }
  f->SetSampleRate(rate);
  if (halfFrame) f->SetHalfFrames(1);  // the last frame is a half one
  f->WriteHeader(nullptr, nullptr);
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<const double*> in;
  for (const auto& v : values) in.push_back(v.data());
  if (samples) f->WriteSteps(1, samples, in.data(), 0);
  f->FreeBuffers();
  f->Close();
}

// The physical values of every channel of a time history; empty when it cannot be read.
inline std::vector<std::vector<double>> ReadChannels(const std::filesystem::path& path) {
  kv::ScriptedUserReport quiet;
  std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(path.string()), 0, quiet));
  if (!f) return {};
  f->AllocateBuffers(nullptr, 0, 0);
  const std::uint64_t n = f->GetSampleCount(-1);
  std::vector<std::vector<double>> out(static_cast<std::size_t>(f->GetChannelCount()),
                                       std::vector<double>(n));
  std::vector<double*> p;
  for (auto& v : out) p.push_back(v.data());
  if (n) f->ReadBlockPhysical(1, n, p.data());
  f->FreeBuffers();
  f->Close();
  return out;
}

// A configuration file holding the given values ("Element\\Key" below the Config element).
inline bool WriteConfig(const std::filesystem::path& file,
                        const std::vector<std::pair<std::string, std::string>>& values) {
  CXXMLFile doc;
  WriteConfigXmlHeader(&doc, 0);
  for (const auto& [key, value] : values) {
    const std::size_t sep = key.rfind('\\');
    doc.SetValue("KOLVAR-Lab\\VirtuelleIteration\\Config\\" + key.substr(0, sep),
                 key.substr(sep + 1), value);
  }
  kv::ScriptedUserReport quiet;
  return SaveConfigXml(&doc, CFilename(file.string()), &quiet);
}

// Changes values of an existing configuration file: {element path, key, value}.
struct ConfigEdit {
  std::string path, key, value;
};
inline void EditConfig(const std::filesystem::path& file, const std::vector<ConfigEdit>& edits) {
  CXXMLFile doc;
  kv::ScriptedUserReport quiet;
  LoadConfigXml(&doc, CFilename(file.string()), &quiet);
  for (const ConfigEdit& e : edits) doc.SetValue(e.path, e.key, e.value);
  SaveConfigXml(&doc, CFilename(file.string()), &quiet);
}

// The pages' poll: every tick calls FetchResults until the run is no longer in progress; the
// solvers run in real time, so each tick gives them a moment.
inline void PollUntilEnded(kv::vi::CMBS& adapter, RunContext& context, int maxTicks = 1500) {
  for (int i = 0; i < maxTicks && context.run.m_bRunning; ++i) {
    adapter.FetchResults();
    if (context.run.m_bRunning) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace kvtest
