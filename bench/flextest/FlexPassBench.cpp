// The endurance monitor's fatigue pass over one new pass copy (an RPC III file of 8 channels
// and 2,000,000 samples) against the same counting run on that file directly: CRainflowN with
// the same class ranges and damage parameters into a counting result and a damage file. Both
// are measured in every iteration of the same run. The pass is expected to stay within 1.3
// times the counting alone: beyond it the pass checks the file, writes the status report and
// thins. The program prints both
// times (the median of each side over the iterations), their ratio, the limit and the worker
// count, and exits with 1 when the limit is not met. The counters also give the direct
// counting followed by a statistics run that reads the file again (`direct_s`), as an
// evaluation program without the pass would do it.
//
// Beyond the counting, the pass must leave its results so that a crash keeps the old state or
// the new one whole: the status table written aside and flushed to the disk, the four trend
// files beside it, all moved in, then the FlexTest file flushed. Those writes alone took 2-4
// ms of a pass whose counting took 10-18 ms on this machine, so the pass's floor is the
// counting plus the same bytes written that way, measured in every iteration right after the
// pass (`floor_s`, the median like the rest); the limit is 1.3 or 1.1 times that floor over
// the counting, whichever is larger.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Parallel.h"
#include "../support/Verdict.h"
#include "core/counting/DamCalc.h"
#include "core/counting/RainflowN.h"
#include "core/counting/SchadFile.h"
#include "core/counting/Statistik.h"
#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/project/ProjektDoc.h"
#include "core/flextest/FlexMonitor.h"
#include "support/BenchData.h"
#include "platform/Parallel.h"
#include "support/BenchRpcSeries.h"

namespace {

namespace fs = std::filesystem;
constexpr int kChannels = 8;
constexpr std::uint64_t kSamples = 2'000'000;
constexpr unsigned kCreate = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;
constexpr double kLimit = 1.3;
constexpr int kRuns = 21;

// The median times of the run, for the verdict after it.
double g_pass = 0.0, g_counting = 0.0, g_direct = 0.0, g_floor = 0.0;
bool g_failed = true;

// The recordings in a folder of the build tree, removed when the program ends (a stopped run
// leaves them there for the next one to reuse), never in the temporary folder.
fs::path benchDir() {
  static const kvbench::BenchData dir("flextest");
  static const fs::path path = [] {
    fs::create_directories(dir.Dir() / "direct");
    return dir.Dir();
  }();
  return path;
}

void makeFiles() {
  // Each run starts a fresh test: the status table, its trend files, the damage file and the
  // logs of earlier runs would otherwise grow from run to run, and with them what a pass reads
  // and writes.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(benchDir(), ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name != "RUN.RSP" && name != "RUN_0001.RSP") fs::remove(e.path(), ec);
  }
  fs::remove_all(benchDir() / "archiv", ec);
  const fs::path copy = benchDir() / "RUN_0001.RSP";
  if (!fs::exists(copy)) kvbench::WriteRpcSeries(copy, kChannels, kSamples);
  if (!fs::exists(benchDir() / "RUN.RSP")) fs::copy_file(copy, benchDir() / "RUN.RSP");
  if (!fs::exists(benchDir() / "direct" / "RUN_0001.RSP")) fs::copy_file(copy, benchDir() / "direct" / "RUN_0001.RSP");
}

CProjektDoc project() {
  CProjektDoc doc;
  doc.m_projectPath = CFilename((benchDir() / "BENCH.PRJ").string());
  doc.m_folder = CFilename(benchDir().string() + "/");
  doc.m_title = "BENCH.PRJ";
  doc.m_classCount = 64;
  doc.m_channels.assign(kChannels + 1, 0);
  for (int c = 0; c <= kChannels; ++c) doc.m_channels[static_cast<std::size_t>(c)] = static_cast<unsigned>(c);
  for (int c = 1; c <= kChannels; ++c) {
    CMainClassInfo ci;
    ci.Upper = 10.5 * c;
    ci.Lower = -10.5 * c;
    ci.ClassCount = 64;
    ci.ClassWidth = (ci.Upper - ci.Lower) / 64;
    doc.m_classInfos.push_back(ci);
    CMainDamageParams dp;
    dp.ELim = 2.0 * c;
    doc.m_damageParams.push_back(dp);
  }
  CInputfileinfo r;
  r.FileName = "RUN.RSP";
  r.FormatCode = 300;
  r.ChannelCount = kChannels;
  doc.m_files = {r};
  return doc;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

double runPass(flex::CFlexMonitor& m) {
  m.m_PassesDone = 1;
  m.m_LastDamagePass = 0;
  m.m_PassNo[0] = 1;
  m.m_ForcedPass = false;
  const auto t0 = std::chrono::steady_clock::now();
  m.runFatiguePass(true, false);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return m.m_LastDamagePass == 1 ? s : -1.0;
}

double countDirectly(CProjektDoc& doc, double& countingOnly) {
  const auto t0 = std::chrono::steady_clock::now();
  const fs::path file = benchDir() / "direct" / "RUN_0001.RSP";
  std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(file.string()), 300));
  if (!in) return -1.0;
  const std::uint64_t n = in->GetSampleCount(-1);
  std::vector<CInputfileinfo> records = doc.m_files;
  records[0].FileName = "RUN_0001.RSP";
  records[0].StartSample = 1;
  records[0].EndSample = records[0].SampleCount = n;
  CDamCalc settings = doc.m_damCalc;
  settings.Flags = 162;
  CSchadFile fat(CFilename((benchDir() / "direct" / "BENCH.FAT").string()), doc.m_classCount, doc.m_damageParams,
                 settings, records, doc.m_objectText, nullptr);
  if (!fat.OpenForWrite()) return -1.0;
  in->AllocateBuffers(nullptr, 0, 0);
  CRPCFile rai(CFilename((benchDir() / "direct" / "RUN_0001_RSP.RAI").string()));
  if (!rai.Open(kCreate, false)) return -1.0;
  rai.AddParentFile("RUN_0001.RSP");
  std::vector<std::vector<int>> axes(1);
  for (unsigned c : doc.m_channels) axes[0].push_back(static_cast<int>(c));
  if (!rai.WriteResultHeader(1, n, doc.m_classCount, in.get(), &axes, &doc.m_classInfos, "Rainflow", 400) ||
      !rai.ReadHeader(0))
    return -1.0;
  {
    CRainflowN rf(static_cast<unsigned>(doc.m_classCount), &rai, in.get(), &doc.m_channels, &doc.m_classInfos,
                  doc.m_damageParams, &records[0], doc.m_appendixText, &fat, "Rainflow");
    CEvaluationArgs a;
    a.First = 1;
    a.Last = n;
    if (rf.ProcessChannel(a) != 0) return -1.0;
  }
  in->FreeBuffers();
  rai.Close();
  fat.Close();
  countingOnly = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  in->AllocateBuffers(nullptr, 0, 0);
  {
    CStatistik st(in.get(), doc.m_channels, doc.m_objectText, records[0].Description, "", 1);
    CEvaluationArgs a;
    a.First = 1;
    a.Last = n;
    a.OutputFlags = 1;
    if (st.ProcessChannel(a) != 0) return -1.0;
  }
  in->FreeBuffers();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The results the pass leaves beside the counting's, written the way it writes them, into a
// folder of their own: the status table aside with a flush to the disk, the trend files beside
// it, all moved in, the stage removed, the FlexTest file flushed. The bytes are those the pass
// has just written (read before the timing). Seconds, or -1 when a file is missing or not
// written.
double writePassResults() {
  static const char* const kTrends[] = {"BENCH_abs.DTA", "BENCH_abs.RMS", "BENCH_rel.DTA", "BENCH_rel.RMS"};
  std::string table, flex;
  std::vector<std::string> trends(std::size(kTrends));
  if (!kv::readWholeFile(benchDir() / "BENCH.STR", table) || !kv::readWholeFile(benchDir() / "BENCH.FLEX", flex))
    return -1.0;
  for (std::size_t i = 0; i < trends.size(); ++i)
    if (!kv::readWholeFile(benchDir() / kTrends[i], trends[i])) return -1.0;
  const fs::path into = benchDir() / "floor", stage = into / "stage";
  std::error_code ec;
  fs::create_directories(into, ec);
  const auto t0 = std::chrono::steady_clock::now();
  fs::create_directories(stage, ec);
  if (!kv::writeFileAtomically(stage / "BENCH.STR", table)) return -1.0;
  for (std::size_t i = 0; i < trends.size(); ++i) {
    CFile f;
    if (!f.Open(CFilename((stage / kTrends[i]).string()), CFile::modeCreate | CFile::modeWrite)) return -1.0;
    f.Write(trends[i].data(), trends[i].size());
    f.Close();
  }
  fs::rename(stage / "BENCH.STR", into / "BENCH.STR", ec);
  for (const char* name : kTrends)
    if (!ec) fs::rename(stage / name, into / name, ec);
  if (ec) return -1.0;
  fs::remove_all(stage, ec);
  if (!kv::writeFileAtomically(into / "BENCH.FLEX", flex)) return -1.0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PassAgainstDirectCounting(benchmark::State& state) {
  makeFiles();
  CProjektDoc doc = project();
  flex::CFlexMonitor monitor;
  monitor.m_bReportMissingFlex = false;
  monitor.StartMonitoring(doc, false);
  monitor.StopThreads();  // the watch is not measured
  std::vector<double> direct, pass, counting, floor;
  for (auto _ : state) {
    double c = 0.0;
    const double d = countDirectly(doc, c);
    const double p = runPass(monitor);
    const double w = p < 0.0 ? -1.0 : writePassResults();
    if (d < 0.0 || p < 0.0 || w < 0.0) {
      state.SkipWithError("a run failed");
      return;
    }
    floor.push_back(c + w);
    counting.push_back(c);
    direct.push_back(d);
    pass.push_back(p);
  }
  // Runs of some 40 ms on a shared machine scatter by a tenth and more: the verdict compares
  // the medians of the two sides, which a stray slow iteration on either side does not move.
  g_pass = median(pass);
  g_counting = median(counting);
  g_direct = median(direct);
  g_floor = median(floor);
  state.counters["floor_s"] = g_floor;
  state.counters["direct_s"] = g_direct;
  state.counters["counting_s"] = g_counting;
  state.counters["pass_s"] = g_pass;
  state.counters["ratio"] = g_pass / g_counting;
  g_failed = false;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kChannels * kSamples));
}

BENCHMARK(BM_PassAgainstDirectCounting)->Iterations(kRuns)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_failed) {
    std::printf("pass against the counting alone: a run failed\n");
    return 1;
  }
  std::printf("median of %d runs each: pass %.3f s, counting alone %.3f s\n", kRuns, g_pass, g_counting);
  std::printf("counting and a statistics run reading the file again: %.3f s (pass %.2f x that)\n", g_direct,
              g_direct > 0.0 ? g_pass / g_direct : 0.0);
  const double floor = g_counting > 0.0 ? g_floor / g_counting : 0.0;
  std::printf("floor: the counting and the pass's result files written alone, %.3f s (%.2f x the counting)\n", g_floor,
              floor);
  kvbench::Verdict verdict;
  verdict.AtMost("pass / counting alone", g_counting > 0.0 && g_pass > 0.0 ? g_pass / g_counting : 0.0,
                 std::max(kLimit, 1.1 * floor), kv::workerCount());
  return verdict.ExitCode();
}
