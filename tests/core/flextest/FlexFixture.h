#pragma once
// What the monitor's tests (core and window) drop into their folders: rig files made byte by
// byte from the public RPC III layout, and a one-channel counting project over a folder.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <filesystem>
#include <string>
#include <vector>

#include "core/counting/RainflowN.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/dataio/rpc/RpcBytes.h"
#include "core/flextest/FlexMonitor.h"
#include "core/project/ProjektDoc.h"

namespace flextest {

// Timer 1 as the window's event loop runs it: Timer(ms) (re)starts it, 0 stops it; the test's
// own thread is the interface thread and calls OnTimer when Due says so.
struct TimerLoopHost : flex::CFlexMonitorHost {
  using Clock = std::chrono::steady_clock;
  std::mutex lock;
  int armed = 0;
  Clock::time_point due;
  void Timer(int ms) override {
    std::lock_guard<std::mutex> g(lock);
    armed = ms;
    due = Clock::now() + std::chrono::milliseconds(ms);
  }
  bool Due() {
    std::lock_guard<std::mutex> g(lock);
    if (armed <= 0 || Clock::now() < due) return false;
    due = Clock::now() + std::chrono::milliseconds(armed);
    return true;
  }
  int Armed() {
    std::lock_guard<std::mutex> g(lock);
    return armed;
  }
};

// One channel, 256 points per frame, `frames` as the FRAMES value, `written` frames of data
// (12 frames are 7,680 bytes) at 100 samples per second; `amplitude` in counts.
inline std::string RigBytes(const std::string& frames, int written, int seed = 0, double amplitude = 3000.0) {
  const rpctest::Records r = {{"FORMAT", "BINARY"},        {"NUM_HEADER_BLOCKS", "*"},
                              {"NUM_PARAMS", "12"},        {"FILE_TYPE", "TIME_HISTORY"},
                              {"DATA_TYPE", "SHORT_INTEGER"}, {"CHANNELS", "1"},
                              {"DELTA_T", "0.01"},         {"PTS_PER_FRAME", "256"},
                              {"PTS_PER_GROUP", "256"},    {"FRAMES", frames},
                              {"HALF_FRAMES", "0"},        {"SCALE.CHAN_1", "0.01"}};
  const auto n = static_cast<std::uint64_t>(written) * 256;
  return rpctest::header(r) + rpctest::groups<std::int16_t>(1, 256, n, static_cast<std::uint64_t>(written),
                                                            [seed, amplitude](int, std::uint64_t s) {
                                                              return amplitude * std::sin(0.07 * s + seed) *
                                                                     (1.0 + (s % 5) / 5.0);
                                                            });
}

// A project "TEST.PRJ" in `folder` over `names` (RPC III, one channel, 16 classes of
// -70..70), each with a complete reference file of its own in folder/ref (written here).
inline void MakeProject(CProjektDoc& doc, const std::filesystem::path& folder, const std::vector<std::string>& names) {
  std::filesystem::create_directories(folder / "ref");
  doc.m_projectPath = CFilename((folder / "TEST.PRJ").string());
  doc.m_folder = CFilename(folder.string() + "/");
  doc.m_title = "TEST.PRJ";
  doc.m_classCount = 16;
  doc.m_channels = {0, 1};
  CMainClassInfo ci;
  ci.Upper = 70.0;
  ci.Lower = -70.0;
  ci.ClassCount = 16;
  ci.ClassWidth = 140.0 / 16;
  doc.m_classInfos = {ci};
  CMainDamageParams dp;
  dp.ELim = 5.0;
  doc.m_damageParams = {dp};
  doc.m_files.clear();
  int seed = 0;
  for (const std::string& n : names) {
    const std::filesystem::path ref = folder / "ref" / n;
    const std::string bytes = RigBytes("12", 12, seed++);
    FILE* f = std::fopen(ref.string().c_str(), "wb");
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    CInputfileinfo r;
    r.FileName = n;
    r.FormatCode = 300;
    r.ChannelCount = 1;
    r.Note = ref.string() + "\n";
    doc.m_files.push_back(r);
  }
}

// Counts the RPC III file `path` of record `r` directly with the project's classes, as a pass
// counts it, into the result `rai` (parent `parent`) and, when given, the damage file: the
// figure a monitored pass must give. Returns the counting's result; -1 when the file or the
// result cannot be made.
inline int CountDirectly(CProjektDoc& doc, CInputfileinfo r, const std::string& path, const std::string& rai,
                         const std::string& parent, CSchadFile* fat = nullptr) {
  std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(path), 300));
  if (!in) return -1;
  const std::uint64_t n = in->GetSampleCount(-1);
  r.StartSample = 1;
  r.EndSample = r.SampleCount = n;
  in->AllocateBuffers(nullptr, 0, 0);
  CRPCFile out{CFilename(rai)};
  if (!out.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, false)) return -1;
  out.AddParentFile(parent);
  std::vector<unsigned> channels = {0, 1};
  std::vector<std::vector<int>> axes = {{0, 1}};
  if (out.WriteResultHeader(1, n, doc.m_classCount, in.get(), &axes, &doc.m_classInfos, "Rainflow", 400) == 0 ||
      !out.ReadHeader(0))
    return -1;
  CRainflowN rf(static_cast<unsigned>(doc.m_classCount), &out, in.get(), &channels, &doc.m_classInfos,
                doc.m_damageParams, &r, doc.m_appendixText, fat, "Rainflow");
  CEvaluationArgs args;
  args.First = 1;
  args.Last = n;
  args.Name1 = doc.m_objectText;
  args.Name2 = r.Description;
  const int result = rf.ProcessChannel(args);
  in->FreeBuffers();
  out.Close();
  in->Close();
  return result;
}

}  // namespace flextest
