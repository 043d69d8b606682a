// The first open of a large results file as "Lade Target" makes it: the example results file at
// three hundred times its size (a whole vehicle's structure of 18 M nodes with coordinates and
// 18,000 analysed nodes, 324 MB, written by the build's own make-example-results), its groups
// and its target damages read through the results-file reader, the probe that reads the file
// whole in a child included; against h5py (Debian's /usr/bin/python3) opening the same file and
// reading every dataset of it whole, as many bytes as the probe reads, timed inside Python.
//
//   kolvar_bench_krs_first_open [--scale=N] [--rounds=K]
//
// Each round opens a fresh copy of the file (a new file, so the probe's answer of an earlier
// round does not count), ours and h5py's each once, both from the page cache, the side that
// goes first alternating; the median round of each side is judged. The program prints both and
// their ratio and fails (exit code 1) above 1.0, or when the groups or the targets read are not
// those of the file.
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/BenchData.h"
#include "../support/Verdict.h"
#include "core/mixing/KrsGroupReader.h"

extern char** environ;

namespace {

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs /usr/bin/python3 -c `script` with `args`, its standard output into `out`; its exit status.
int python(const std::string& script, std::vector<std::string> args, const std::string& out) {
  std::vector<std::string> argv = {"/usr/bin/python3", "-c", script};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One file of the example results at `scale`, written by the build's writer.
const char* kWrite = R"(
import sys, importlib.machinery
m = importlib.machinery.SourceFileLoader('make_example_results', sys.argv[1]).load_module()
m.set_scale(int(sys.argv[3]))
m.write(sys.argv[2], m.lap_damage(1))
)";

// h5py's first open: every dataset of the file read whole, timed from the open to the close.
const char* kRead = R"(
import sys, time, h5py
t = time.perf_counter()
n = 0
with h5py.File(sys.argv[1], 'r') as f:
    def read(name, obj):
        global n
        if isinstance(obj, h5py.Dataset):
            n += obj[()].nbytes
    f.visititems(read)
print(time.perf_counter() - t, n)
)";

void readThrough(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
  }
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 300, rounds = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--scale=", 8) == 0) scale = std::max(1, std::atoi(argv[i] + 8));
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
  }
  const kvbench::BenchData dir("krs_first_open");
  const std::string made = (dir / "made.krs").string(), out = (dir / "py.out").string();
  if (python(kWrite, {KOLVAR_MAKE_RESULTS, made, std::to_string(scale)}, out) != 0) {
    std::fprintf(stderr, "the results file could not be written\n");
    return 2;
  }
  const auto bytes = std::filesystem::file_size(made);

  // The page's reader over a project of one recording, named as its results file.
  std::vector<CInputfileinfo> records(1);
  records[0].FileName = "made.RMS";
  std::vector<unsigned> listed = {0};
  int channels = 0;
  std::vector<std::vector<double>> damage;
  std::vector<double> targets;
  std::vector<std::string> names;
  kv::mixing::CAbmischungKrsReader reader(&records, &listed, &channels, &damage, &targets, &names);

  std::vector<double> ours, theirs;
  bool right = true;
  for (int round = 0; round < rounds; ++round) {
    const std::string copy = (dir / ("round" + std::to_string(round) + ".krs")).string();
    std::filesystem::copy_file(made, copy, std::filesystem::copy_options::overwrite_existing);
    readThrough(copy);
    const auto measureOurs = [&] {
      const double t0 = seconds();
      std::vector<kv::mixing::KrsGroupEntry> list;
      const int read = reader.ReadGroupList(copy, list);
      const int chosen = read == 1 ? reader.ChooseGroups(std::move(list), [](auto&) { return true; }) : 0;
      targets.assign(static_cast<std::size_t>(std::max(channels, 0)), 0.0);
      const int loaded = chosen == 1 ? reader.LoadTargetDamage(copy) : 0;
      ours.push_back(seconds() - t0);
      // The three preselected groups of the example, each with its damage.
      right = right && loaded == 1 && names == std::vector<std::string>{"Achsschenkel LAB", "Querlenker LAB", "Federbein ZDL"} &&
              std::all_of(targets.begin(), targets.end(), [](double d) { return d > 0.0; });
    };
    const auto measureTheirs = [&] {
      if (python(kRead, {copy}, out) != 0) {
        theirs.push_back(0.0);
        return;
      }
      double t = 0.0;
      unsigned long long n = 0;
      std::ifstream(out) >> t >> n;
      theirs.push_back(t);
      right = right && n > bytes / 2;
    };
    if (round % 2 == 0) {
      measureOurs();
      measureTheirs();
    } else {
      measureTheirs();
      measureOurs();
    }
    std::filesystem::remove(copy);
    std::printf("round %d: first open %.3f s, h5py %.3f s\n", round + 1, ours.back(), theirs.back());
  }
  const double a = median(ours), b = median(theirs);
  std::printf("results file of %.0f MB (scale %d), %d rounds\n", static_cast<double>(bytes) / 1e6, scale, rounds);
  std::printf("first open (probe, groups, targets) %.3f s\nh5py reading every dataset  %.3f s\nresults %s\n", a, b,
              right ? "as written" : "WRONG");
  kvbench::Verdict verdict;
  verdict.AtMost("first open / h5py reading every dataset", b > 0.0 ? a / b : 0.0, 1.0, 1);
  return right ? verdict.ExitCode() : 1;
}
