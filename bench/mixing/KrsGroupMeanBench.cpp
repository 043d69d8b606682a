// The results-file page's group means on results files of 1,000,000 analysed nodes, one with
// its rows in ascending label order and one in shuffled order, five stored quantities with
// "Damage" behind an unselected and a derived one, and eight groups covering every node: the
// whole ReadGroupDamage (open, labels, descriptions, column, means) against reading the damage
// column alone through HDF5's C interface (open, one-column hyperslab, close), for each file in
// one run.
//
//   kolvar_bench_krs_groups [--rows=N] [benchmark options]
//
// The program prints the best rounds of both for each file and their ratios and fails (exit
// code 1) above 1.3, or when a group's mean differs from a plain mean over its nodes computed
// here from the same rows (shuffled rows the reader has to bring into order first; ascending
// ones it may take as they come).
#include <benchmark/benchmark.h>
#include <hdf5.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "../support/Interleave.h"
#include "../support/BenchData.h"
#include "../support/Hdf5RawColumn.h"
#include "../support/RatioReporter.h"
#include "../support/Verdict.h"
#include "core/mixing/KrsGroupReader.h"
#include "platform/Parallel.h"

namespace {

constexpr int kGroups = 8;
constexpr hsize_t kStoredColumns = 5;
constexpr hsize_t kDamageColumn = 2;  // third stored column
hsize_t g_rows = 1'000'000;
// The two files: rows in ascending label order, and shuffled.
enum Order { kAscending = 0, kShuffled = 1 };
const char* const kOrderNames[] = {"ascending", "shuffled"};
std::string g_path[2];
// Each file's rows as written (labels, damage) for the plain means.
std::vector<int> g_labels[2];
std::vector<float> g_damage[2];

hid_t intData(hid_t loc, const char* name, const std::vector<int>& v) {
  hsize_t n = v.size();
  hid_t space = H5Screate_simple(1, &n, nullptr);
  hid_t ds = H5Dcreate2(loc, name, H5T_NATIVE_INT, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  if (n) H5Dwrite(ds, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data());
  H5Sclose(space);
  return ds;
}

void nameAttribute(hid_t loc, const std::string& text) {
  hid_t type = H5Tcopy(H5T_C_S1);
  H5Tset_size(type, text.size() + 1);
  hid_t space = H5Screate(H5S_SCALAR);
  hid_t a = H5Acreate2(loc, "NAME", type, space, H5P_DEFAULT, H5P_DEFAULT);
  H5Awrite(a, type, text.c_str());
  H5Aclose(a);
  H5Sclose(space);
  H5Tclose(type);
}

void makeFile(Order order) {
  hid_t file = H5Fcreate(g_path[order].c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  H5Gclose(H5Gcreate2(file, "/Structure", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  hid_t groups = H5Gcreate2(file, "/Structure/Groups", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  std::vector<int> labels(g_rows);
  std::iota(labels.begin(), labels.end(), 0);
  std::mt19937 rng(11);
  if (order == kShuffled) std::shuffle(labels.begin(), labels.end(), rng);
  // Groups 1..8 take every eighth label; group 9 is the analysed one.
  for (int g = 0; g <= kGroups; ++g) {
    char id[16];
    std::snprintf(id, sizeof id, "%012d", g + 1);
    hid_t grp = H5Gcreate2(groups, id, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    nameAttribute(grp, g < kGroups ? "LAB " + std::to_string(g) : std::string("analysis"));
    std::vector<int> members;
    if (g < kGroups)
      for (int l = g; l < static_cast<int>(g_rows); l += kGroups) members.push_back(l);
    H5Dclose(intData(grp, "NODES", g < kGroups ? members : labels));
    H5Gclose(grp);
  }
  hid_t results = H5Gcreate2(file, "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Lcreate_hard(file, "/Structure/Groups/000000000009", results, "analysisGroup", H5P_DEFAULT, H5P_DEFAULT);
  std::vector<float> values(g_rows * kStoredColumns);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>((i * 7919) % 1000) * 1e-6f;
  g_labels[order] = labels;
  g_damage[order].resize(g_rows);
  for (std::size_t r = 0; r < g_rows; ++r) g_damage[order][r] = values[r * kStoredColumns + kDamageColumn];
  hsize_t d[2] = {g_rows, kStoredColumns};
  hid_t space = H5Screate_simple(2, d, nullptr);
  hid_t ds = H5Dcreate2(results, "Set000", H5T_NATIVE_FLOAT, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Dwrite(ds, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
  H5Dclose(ds);
  H5Sclose(space);
  // Quantities: unused, derived, stored, stored, Damage (stored), stored, stored.
  const std::vector<int> flags = {0, 2, 1, 1, 1, 1, 1};
  const char* names[] = {"Unused", "Inverse(Damage)", "A", "B", "Damage", "C", "D"};
  const int width = 16;
  std::vector<char> packed(flags.size() * width, '\0');
  for (std::size_t q = 0; q < flags.size(); ++q) std::snprintf(packed.data() + q * width, width, "%s", names[q]);
  hsize_t n = flags.size();
  space = H5Screate_simple(1, &n, nullptr);
  hid_t type = H5Tcopy(H5T_C_S1);
  H5Tset_size(type, width);
  ds = H5Dcreate2(results, "RESULT_DESCRIPTIONS", type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, packed.data());
  H5Dclose(ds);
  H5Tclose(type);
  H5Sclose(space);
  H5Dclose(intData(results, "RESULT_SELECTIONS", flags));
  H5Gclose(results);
  H5Gclose(groups);
  H5Fclose(file);
}

void BM_RawDamageColumn(benchmark::State& state, Order order) {
  std::vector<float> column(g_rows);
  for (auto _ : state) {
    kvbench::ReadRawColumn(g_path[order], g_rows, kDamageColumn, column);
    benchmark::DoNotOptimize(column.data());
  }
}

// The results-file page over the one file, its groups chosen ("LAB 0".."LAB 7", in file order).
struct Page {
  std::vector<CInputfileinfo> records{1};
  const std::vector<unsigned> listed = {0};
  int channels = 0;
  std::vector<std::vector<double>> damage{1};
  std::vector<double> targets;
  std::vector<std::string> names;
  kv::mixing::CAbmischungKrsReader reader{&records, &listed, &channels, &damage, &targets, &names};
  bool Choose(Order order) {
    records[0].FileName = "BENCH.rsp";
    return reader.SelectGroups(g_path[order], [](auto&) { return true; }) == 1 && channels == kGroups;
  }
};

void BM_GroupMeans(benchmark::State& state, Order order) {
  Page page;
  if (!page.Choose(order)) {
    state.SkipWithError("the groups could not be chosen");
    return;
  }
  std::vector<double> out(kGroups);
  for (auto _ : state) {
    if (!page.reader.ReadGroupDamage(g_path[order], out)) {
      state.SkipWithError("the group means failed");
      return;
    }
    benchmark::DoNotOptimize(out.data());
  }
}

// Group g's nodes are the labels g, g + 8, ...: the mean of their non-zero damage, found row by
// row without any order.
bool MeansArePlain(Order order) {
  std::vector<double> sum(kGroups, 0.0);
  std::vector<long long> count(kGroups, 0);
  const std::vector<int>& labels = g_labels[order];
  const std::vector<float>& damage = g_damage[order];
  for (std::size_t r = 0; r < labels.size(); ++r) {
    if (damage[r] == 0.0f) continue;
    const auto g = static_cast<std::size_t>(labels[r] % kGroups);
    sum[g] += damage[r];
    ++count[g];
  }
  Page page;
  std::vector<double> out(kGroups, 0.0);
  if (!page.Choose(order) || !page.reader.ReadGroupDamage(g_path[order], out)) {
    std::printf("the group means could not be read\n");
    return false;
  }
  bool ok = true;
  for (std::size_t g = 0; g < static_cast<std::size_t>(kGroups); ++g) {
    const double plain = count[g] ? sum[g] / static_cast<double>(count[g]) : 0.0;
    if (std::abs(out[g] - plain) > 1e-9 * std::abs(plain)) {
      std::printf("group %zu: mean %.9g, plain mean over its nodes %.9g\n", g, out[g], plain);
      ok = false;
    }
  }
  return ok;
}

// Both sides take some 11 ms a pass. Measured as two spells of two seconds one after the
// other, the ratio followed whatever the host did in each spell (0.82-1.39 for the same
// build): each side runs seven rounds of 0.3 s, the rounds of all four shuffled among each
// other, and is judged by its best round.
constexpr int kRounds = 7;
BENCHMARK_CAPTURE(BM_RawDamageColumn, ascending, kAscending)
    ->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(kRounds)->UseRealTime();
BENCHMARK_CAPTURE(BM_GroupMeans, ascending, kAscending)
    ->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(kRounds)->UseRealTime();
BENCHMARK_CAPTURE(BM_RawDamageColumn, shuffled, kShuffled)
    ->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(kRounds)->UseRealTime();
BENCHMARK_CAPTURE(BM_GroupMeans, shuffled, kShuffled)
    ->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(kRounds)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rows=", 7) == 0)
      g_rows = std::strtoull(argv[i] + 7, nullptr, 10);
    else
      args.push_back(argv[i]);
  }
  kvbench::InterleaveRounds(args);
  int n = static_cast<int>(args.size());
  const kvbench::BenchData dir("krs-groups");
  kvbench::Verdict verdict;
  for (const Order order : {kAscending, kShuffled}) {
    g_path[order] = (dir / (std::string("BENCH_") + kOrderNames[order] + ".krs")).string();
    makeFile(order);
    verdict.Checked(std::string("group means of the ") + kOrderNames[order] + " rows against plain means over their nodes",
                    MeansArePlain(order));
  }
  benchmark::Initialize(&n, args.data());
  kvbench::RatioReporter reporter({"BM_RawDamageColumn/ascending", "BM_GroupMeans/ascending",
                                   "BM_RawDamageColumn/shuffled", "BM_GroupMeans/shuffled"},
                                  kvbench::RatioReporter::Keep::Best);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const Order order : {kAscending, kShuffled}) {
    const std::string name = kOrderNames[order];
    const double raw = reporter["BM_RawDamageColumn/" + name].real, ours = reporter["BM_GroupMeans/" + name].real;
    std::printf("%s rows, best of %d interleaved rounds: damage column alone %.1f ms, group means %.1f ms\n",
                name.c_str(), kRounds, raw, ours);
    // Shuffled rows are indexed by label on the workers, then each group's walk looks its
    // nodes up, one group per worker.
    verdict.AtMost("group means / damage column alone, " + name + " rows", raw > 0.0 ? ours / raw : 0.0, 1.3,
                   kv::workerCount());
  }
  return verdict.ExitCode();
}
