// The per-group damage read of load mixing on a results file of 2,000,000 nodes and 20 stored
// quantities: open read-only, the analysis group's nodes and the "Damage" column of set 0
// through the results-file object, against HDF5's own hyperslab read of the same column from
// the same file, in one run.
//
//   kolvar_bench_krs [--nodes=N] [benchmark options]
//
// The file is written once into a folder of the build tree and removed at the end; both benchmarks read
// it from the page cache. The program prints the ratio of the two means and fails (exit code 1)
// when the object's read takes more than 1.5 times the raw read.
#include <benchmark/benchmark.h>
#include <hdf5.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/BenchData.h"
#include "../support/Hdf5RawColumn.h"
#include "../support/RatioReporter.h"
#include "../support/Verdict.h"
#include "core/krs/Hdf5KrsWriter.h"

namespace {

constexpr int kStored = 20;
hsize_t g_nodes = 2'000'000;
std::string g_path;

void writeInput() {
  hid_t file = H5Fcreate(g_path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  hid_t groups = H5Gcreate2(file, "/Structure", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Gclose(groups);
  groups = H5Gcreate2(file, "/Structure/Groups", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  hid_t group = H5Gcreate2(groups, "000000000001", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  std::vector<int> nodes(g_nodes);
  for (hsize_t i = 0; i < g_nodes; ++i) nodes[i] = static_cast<int>(i);
  hid_t space = H5Screate_simple(1, &g_nodes, nullptr);
  hid_t ds = H5Dcreate2(group, "NODES", H5T_NATIVE_INT, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Dwrite(ds, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, nodes.data());
  H5Dclose(ds);
  H5Sclose(space);
  hid_t results = H5Gcreate2(file, "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Lcreate_hard(file, "/Structure/Groups/000000000001", results, "analysisGroup", H5P_DEFAULT,
                 H5P_DEFAULT);
  std::vector<float> values(g_nodes * kStored);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i % 977) * 1e-3f;
  hsize_t d[2] = {g_nodes, kStored};
  space = H5Screate_simple(2, d, nullptr);
  ds = H5Dcreate2(results, "Set000", H5T_NATIVE_FLOAT, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Dwrite(ds, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
  H5Dclose(ds);
  H5Sclose(space);
  // 21 quantities: 20 stored, one derived; "Damage" is quantity 0.
  std::vector<int> flags(kStored + 1, 1);
  flags[2] = 2;
  const int width = 16;
  std::vector<char> packed((kStored + 1) * width, '\0');
  for (int q = 0; q <= kStored; ++q)
    std::snprintf(packed.data() + q * width, width, q == 0 ? " Damage" : " Quantity %d", q);
  hsize_t n = flags.size();
  space = H5Screate_simple(1, &n, nullptr);
  hid_t type = H5Tcopy(H5T_C_S1);
  H5Tset_size(type, width);
  ds = H5Dcreate2(results, "RESULT_DESCRIPTIONS", type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, packed.data());
  H5Dclose(ds);
  H5Tclose(type);
  ds = H5Dcreate2(results, "RESULT_SELECTIONS", H5T_NATIVE_INT, space, H5P_DEFAULT, H5P_DEFAULT,
                  H5P_DEFAULT);
  H5Dwrite(ds, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, flags.data());
  H5Dclose(ds);
  H5Sclose(space);
  H5Gclose(results);
  H5Gclose(group);
  H5Gclose(groups);
  H5Fclose(file);
}

void BM_RawColumn(benchmark::State& state) {
  std::vector<float> column(g_nodes);
  for (auto _ : state) {
    kvbench::ReadRawColumn(g_path, g_nodes, 0, column);
    benchmark::DoNotOptimize(column.data());
  }
}

void BM_DamageRead(benchmark::State& state) {
  for (auto _ : state) {
    kv::krs::Hdf5KrsWriter w(g_path, false, false);
    std::vector<int> nodes;
    std::vector<float> damage;
    if (w.getOpenError() != 0 || !w.hasResults() || w.readAnalysisGroupNodes(nodes) == 0 ||
        w.readResultColumn(0, 0, 1.0f, damage) != static_cast<int>(nodes.size())) {
      state.SkipWithError("the damage read failed");
      return;
    }
    benchmark::DoNotOptimize(damage.data());
  }
}

BENCHMARK(BM_RawColumn)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_DamageRead)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--nodes=", 8) == 0)
      g_nodes = std::strtoull(argv[i] + 8, nullptr, 10);
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  const kvbench::BenchData dir("krs");
  g_path = (dir / "BENCH.KRS").string();
  writeInput();
  benchmark::Initialize(&n, args.data());
  kvbench::RatioReporter reporter({"BM_RawColumn", "BM_DamageRead"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double raw = reporter["BM_RawColumn"].real, ours = reporter["BM_DamageRead"].real;
  std::printf("raw column %.1f ms, damage read %.1f ms\n", raw, ours);
  kvbench::Verdict verdict;
  verdict.AtMost("damage read / raw column", raw > 0.0 ? ours / raw : 0.0, 1.5, 1);
  return verdict.ExitCode();
}
