// The comparison page's evaluation of a project of 20 LURAN files of 8 channels and 400,000
// samples each (statistics and rainflow counting with damage of every file, the comparison file
// written, marks, scores and coverages), against the batch analysis ("Start Datenverarbeitung")
// counting the same files with damage. Both run in every iteration of the same run; the
// counters give both times and their ratio (comparison / batch), expected within 1.2: the
// comparison reads each file once for its statistics and once for the counting, and writes no
// counting results.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/batch/BatchAnalysis.h"
#include "core/project/ProjektDoc.h"
#include "../support/JudgeRatios.h"
#include "../support/BenchData.h"
#include "../support/BenchLuranWalk.h"
#include "core/mixing/FileComparison.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"

namespace {

constexpr int kFiles = 20;
constexpr int kChannels = 8;
constexpr std::uint64_t kSamples = 400'000;
constexpr int kClasses = 64;
constexpr double kFullScale = 1000.0;

// The recordings in a folder of the build tree, removed when the program ends (a stopped run
// leaves them there for the next one to reuse), never in the temporary folder.
std::filesystem::path benchDir() {
  static const kvbench::BenchData dir("mixing");
  return dir.Dir();
}

std::string fileName(int i) { return "TRACK" + std::to_string(i + 1) + ".RMS"; }

// The recordings are written once per run (bench/support/BenchLuranWalk.h).
bool writeRecording(int index) {
  return kvbench::WriteLuranWalk(benchDir() / fileName(index), kChannels, kSamples, kFullScale,
                                 23 + static_cast<unsigned>(index));
}

void fillProject(CProjektDoc& doc) {
  doc.OnNewDocument();
  doc.m_folder = CFilename(benchDir().string() + "/");
  doc.m_title = "MIXBENCH.PRJ";
  doc.m_projectPath = CFilename((benchDir() / "MIXBENCH.PRJ").string());
  std::vector<CInputfileinfo> list;
  for (int i = 0; i < kFiles; ++i) {
    CInputfileinfo r;
    r.Directory = doc.m_folder;
    r.FileName = fileName(i);
    r.FormatCode = 100;
    r.FileKind = 2;
    r.ChannelCount = kChannels;
    r.StartSample = 1;
    r.EndSample = r.SampleCount = kSamples;
    r.SampleRate = 1000.0;
    list.push_back(r);
  }
  doc.TakeFileList(list);
  doc.m_standardValues = 0;
  doc.m_channels = {0};
  for (unsigned c = 1; c <= kChannels; ++c) doc.m_channels.push_back(c);
  doc.m_classCount = kClasses;
  doc.m_classInfos.assign(kChannels, CMainClassInfo());
  for (CMainClassInfo& c : doc.m_classInfos) {
    c.AutoRange = 0;
    c.ClassCount = kClasses;
    c.Upper = kFullScale;
    c.Lower = -kFullScale;
    c.ClassWidth = 2 * kFullScale / kClasses;
  }
  doc.m_damageParams.assign(kChannels, CMainDamageParams());
  doc.m_damCalc.Flags = 0x02;
}

double runComparison() {
  CProjektDoc doc;
  fillProject(doc);
  std::error_code ec;
  std::filesystem::remove(kv::mixing::CFileComparison::ComparisonPath(doc).ToPath(), ec);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  const auto t0 = std::chrono::steady_clock::now();
  kv::mixing::CFileComparison c(doc.m_files, kChannels);
  if (!c.LoadComparisonValues(doc, nullptr)) return -1.0;
  c.ChooseCoveringFiles();
  benchmark::DoNotOptimize(c.Damage().data());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double runBatch() {
  CProjektDoc doc;
  fillProject(doc);
  doc.m_switches = {0, 0, 1, 0, 0};  // counting with damage, no further outputs
  kv::NullProgressSink sink;
  kv::ScriptedUserReport report;
  const auto t0 = std::chrono::steady_clock::now();
  RunDataProcessing(doc, sink, report);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return doc.m_runAborted ? -1.0 : s;
}

void BM_ComparisonAgainstBatchCounting(benchmark::State& state) {
  for (int i = 0; i < kFiles; ++i)
    if (!writeRecording(i)) {
      state.SkipWithError("recordings not writable");
      return;
    }
  double comparison = 0.0, batch = 0.0;
  for (auto _ : state) {
    const double b = runBatch();
    const double c = runComparison();
    if (b < 0.0 || c < 0.0) {
      state.SkipWithError("a run failed");
      return;
    }
    batch += b;
    comparison += c;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["comparison_s"] = comparison / n;
  state.counters["batch_s"] = batch / n;
  state.counters["ratio"] = comparison / batch;
}

BENCHMARK(BM_ComparisonAgainstBatchCounting)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return kvbench::RunAndJudgeRatios(argc, argv, "comparison / batch counting", 1.2, kv::workerCount());
}
