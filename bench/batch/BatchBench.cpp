// The batch analysis ("Start Datenverarbeitung") over a project of 20 LURAN files of 16
// channels and 1,000,000 samples each, rainflow counting with damage and the combined result,
// against counting the same files directly with CRainflowN, one file after the other, with the
// same outputs (per-file counting result, FEST file, damage file). Both are measured in every
// iteration of the same run; the counters give both times and their ratio (batch / direct).
// The batch is expected to stay within 1.5 times the direct counting: it opens and reads every
// file once for the counting and adds only its pre-pass over the headers, the combined matrices
// and the damage report.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/counting/DamCalc.h"
#include "core/counting/RainflowN.h"
#include "core/counting/SchadFile.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Luran.h"
#include "core/dataio/RPCFile.h"
#include "core/batch/BatchAnalysis.h"
#include "core/project/ProjektDoc.h"
#include "../support/JudgeRatios.h"
#include "../support/BenchData.h"
#include "../support/BenchLuranWalk.h"
#include "core/general/DS_Typ.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"

namespace {

constexpr int kFiles = 20;
constexpr int kChannels = 16;
constexpr std::uint64_t kSamples = 1'000'000;
constexpr int kClasses = 64;
constexpr double kFullScale = 1000.0;
constexpr unsigned kCountingWord = 1 | RF_OUT_RAINFLOW | RF_OUT_FIXED;
constexpr unsigned kCreate =
    CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;

// The recordings in a folder of the build tree, removed when the program ends (a stopped run
// leaves them there for the next one to reuse), never in the temporary folder.
std::filesystem::path benchDir() {
  static const kvbench::BenchData dir("batch");
  return dir.Dir();
}

std::string fileName(int i) { return "RUN" + std::to_string(i + 1) + ".RMS"; }

// The recordings are written once per run (bench/support/BenchLuranWalk.h).
bool writeRecording(int index) {
  return kvbench::WriteLuranWalk(benchDir() / fileName(index), kChannels, kSamples, kFullScale,
                                 11 + static_cast<unsigned>(index));
}

std::vector<CMainClassInfo> fixedClasses() {
  std::vector<CMainClassInfo> classes(kChannels);
  for (CMainClassInfo& c : classes) {
    c.AutoRange = 0;
    c.ClassCount = kClasses;
    c.Upper = kFullScale;
    c.Lower = -kFullScale;
    c.ClassWidth = 2 * kFullScale / kClasses;
  }
  return classes;
}

std::vector<CInputfileinfo> records() {
  std::vector<CInputfileinfo> list;
  for (int i = 0; i < kFiles; ++i) {
    CInputfileinfo r;
    r.Directory = CFilename(benchDir().string() + "/");
    r.FileName = fileName(i);
    r.FormatCode = 100;
    r.FileKind = 2;
    r.ChannelCount = kChannels;
    r.StartSample = 1;
    r.EndSample = r.SampleCount = kSamples;
    r.SampleRate = 1000.0;
    list.push_back(r);
  }
  return list;
}

// Counting every file directly, as the rainflow benchmark does: open, count, write the result.
double countDirectly() {
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<CMainClassInfo> classes = fixedClasses();
  std::vector<CMainDamageParams> damage(kChannels, CMainDamageParams());
  std::vector<CInputfileinfo> list = records();
  CDamCalc settings;
  settings.Flags = 0x02;
  CSchadFile damageFile(CFilename((benchDir() / "DIRECT.FAT").string()), kClasses, damage,
                        settings, list, "Bench", nullptr);
  damageFile.OpenForWrite();
  std::vector<unsigned> channels{0};
  for (unsigned c = 1; c <= kChannels; ++c) channels.push_back(c);
  std::vector<std::vector<int>> axes(1);
  for (unsigned c : channels) axes[0].push_back(static_cast<int>(c));
  for (int i = 0; i < kFiles; ++i) {
    std::unique_ptr<CInputfile> f(OpenInputFile(CFilename((benchDir() / fileName(i)).string()), 100));
    if (!f) return -1.0;
    f->AllocateBuffers(nullptr, 0, 0);
    CRPCFile rai(CFilename((benchDir() / ("DIRECT" + std::to_string(i + 1) + ".RAI")).string()));
    if (!rai.Open(kCreate, false) ||
        rai.WriteResultHeader(1, kSamples, kClasses, f.get(), &axes, &classes, "Rainflow", 400) == 0 ||
        !rai.ReadHeader(0))
      return -1.0;
    std::vector<double> damages(kChannels, 0.0);
    {
      CRainflowN rf(kClasses, &rai, f.get(), &channels, &classes, damage, &list[i], "Bench",
                    &damageFile, "Rainflow");
      CEvaluationArgs a;
      a.First = 1;
      a.Last = kSamples;
      a.OutputFlags = static_cast<int>(kCountingWord);
      a.Damages = damages.data();
      if (rf.ProcessChannel(a) != 0) return -1.0;
    }
    benchmark::DoNotOptimize(damages.data());
    f->FreeBuffers();
    rai.FreeBuffers();
    rai.Close();
    f->Close();
  }
  damageFile.Close();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double runBatch(bool rangesFromData) {
  CProjektDoc doc;
  doc.OnNewDocument();
  doc.m_folder = CFilename(benchDir().string() + "/");
  doc.m_title = "BENCH.PRJ";
  doc.TakeFileList(records());
  doc.m_standardValues = 0;
  doc.m_channels = {0};
  for (unsigned c = 1; c <= kChannels; ++c) doc.m_channels.push_back(c);
  doc.m_classCount = kClasses;
  doc.m_classInfos = fixedClasses();
  if (rangesFromData) doc.m_classInfos.front().AutoRange = 1;
  doc.m_damageParams.assign(kChannels, CMainDamageParams());
  doc.m_damCalc.Flags = 0x02;
  doc.m_switches = {0, 0, kCountingWord, 0, 0};
  kv::NullProgressSink sink;
  kv::ScriptedUserReport report;
  const auto t0 = std::chrono::steady_clock::now();
  RunDataProcessing(doc, sink, report);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return doc.m_runAborted ? -1.0 : s;
}

void BM_BatchAgainstDirectCounting(benchmark::State& state) {
  for (int i = 0; i < kFiles; ++i)
    if (!writeRecording(i)) {
      state.SkipWithError("recordings not writable");
      return;
    }
  const bool rangesFromData = state.range(0) != 0;
  double direct = 0.0, batch = 0.0;
  for (auto _ : state) {
    const double d = countDirectly();
    const double b = runBatch(rangesFromData);
    if (d < 0.0 || b < 0.0) {
      state.SkipWithError("a run failed");
      return;
    }
    direct += d;
    batch += b;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["direct_s"] = direct / n;
  state.counters["batch_s"] = batch / n;
  state.counters["ratio"] = batch / direct;
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(kFiles * kChannels * kSamples));
}

// 0: fixed class ranges; 1: the ranges derived from the files' extremes first.
BENCHMARK(BM_BatchAgainstDirectCounting)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return kvbench::RunAndJudgeRatios(argc, argv, "batch / direct counting", 1.5, kv::workerCount());
}
