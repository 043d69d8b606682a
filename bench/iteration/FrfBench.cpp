// The spectral estimation of "Erstelle Inverse" for a white-noise run of 8 drives and 8
// responses (N = 2048, 2,000,000 samples per channel, no repeats): Gxx, Gyy and Gyx averaged
// over the blocks, against scipy.signal.csd (boxcar, nperseg N, noverlap 0, one broadcast call
// each for Gxx, Gyy, Gyx) on the same samples, timed in the same run by /usr/bin/python3.
//
//   kolvar_bench_iteration [--samples=N] [--repeats=K]
//
// Both sides are timed from samples in memory to scaled spectra, best of K runs. The program
// prints both times and the ratio and fails (exit code 1) when ours takes more than twice
// scipy's, or when the two disagree.
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/iteration/FrfEstimation.h"
#include "../support/BenchData.h"
#include "../support/Verdict.h"

extern char** environ;

namespace {

constexpr unsigned kDrives = 8, kResponses = 8, kN = 2048;
constexpr double kRate = 1024.0;

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void writeRows(const std::filesystem::path& p, const std::vector<std::vector<double>>& rows) {
  std::ofstream out(p, std::ios::binary);
  for (const auto& r : rows) out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size() * 8));
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t samples = 2'000'000;
  int repeats = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--samples=", 10) == 0) samples = std::strtoull(argv[i] + 10, nullptr, 10);
    if (std::strncmp(argv[i], "--repeats=", 10) == 0) repeats = std::max(1, std::atoi(argv[i] + 10));
  }
  const std::size_t blocks = samples / kN;

  // White drives, responses that mix them through short filters.
  std::mt19937 gen(17);
  std::normal_distribution<double> dist;
  std::vector<std::vector<double>> x(kDrives, std::vector<double>(samples)), y(kResponses, std::vector<double>(samples, 0.0));
  for (auto& c : x)
    for (double& v : c) v = dist(gen);
  for (unsigned r = 0; r < kResponses; ++r)
    for (unsigned d = 0; d < kDrives; ++d) {
      const double g = 1.0 / (1.0 + std::abs(static_cast<double>(r) - d));
      for (std::size_t s = 1; s < samples; ++s) y[r][s] += g * (x[d][s] + 0.3 * x[d][s - 1]);
    }

  const kvbench::BenchData dir("frf");
  writeRows(dir / "x.bin", x);
  writeRows(dir / "y.bin", y);

  double ours = 1e300;
  kv::vi::NoiseSpectra* kept = nullptr;
  for (int k = 0; k < repeats; ++k) {
    auto* s = new kv::vi::NoiseSpectra(kDrives, kResponses, kN);
    const double t0 = seconds();
    for (std::size_t b = 0; b < blocks; ++b) {
      for (unsigned d = 0; d < kDrives; ++d) std::memcpy(s->DriveBlock()[d], x[d].data() + b * kN, kN * 8);
      for (unsigned r = 0; r < kResponses; ++r) std::memcpy(s->ResponseBlock()[r], y[r].data() + b * kN, kN * 8);
      s->AddBlock();
    }
    s->Scale(kRate);
    ours = std::min(ours, seconds() - t0);
    delete kept;
    kept = s;
  }

  const std::string script = R"(
import sys, time, numpy as np, scipy.signal as ss
d, D, R, N, fs, reps = sys.argv[1], 8, 8, 2048, 1024.0, int(sys.argv[2])
x = np.fromfile(d + '/x.bin').reshape(D, -1); y = np.fromfile(d + '/y.bin').reshape(R, -1)
kw = dict(fs=fs, window='boxcar', nperseg=N, noverlap=0, detrend=False, scaling='density')
best = 1e300
for _ in range(reps):
    t = time.perf_counter()
    _, gxx = ss.csd(x[None, :, :], x[:, None, :], **kw)
    _, gyy = ss.csd(y[None, :, :], y[:, None, :], **kw)
    _, gyx = ss.csd(x[None, :, :], y[:, None, :], **kw)
    best = min(best, time.perf_counter() - t)
np.array([gxx[3, 3, 100], gyy[2, 5, 200], gyx[6, 1, 300]]).astype(np.complex128).tofile(d + '/ref.bin')
print(best)
)";
  const std::string out = (dir / "py.out").string();
  std::string py = "/usr/bin/python3", dash = "-c", s = script, a = dir.Dir().string(), r = std::to_string(repeats);
  char* args[] = {py.data(), dash.data(), s.data(), a.data(), r.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  if (posix_spawn(&pid, py.c_str(), &actions, nullptr, args, environ) != 0) return 2;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  double scipy = 0.0;
  std::ifstream(out) >> scipy;
  std::vector<double> ref(6, 0.0);
  std::ifstream(dir / "ref.bin", std::ios::binary).read(reinterpret_cast<char*>(ref.data()), 48);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !(scipy > 0)) {
    std::fprintf(stderr, "scipy side failed\n");
    return 2;
  }
  // The same numbers on both sides (three sample lines).
  const auto near = [](double a, double b, double scale) { return std::abs(a - b) <= 1e-4 * scale; };
  const double g1 = kept->gxx.re(3, 3)[100], g2 = kept->gyy.re(2, 5)[200], g3 = kept->gyx.im(6, 1)[300];
  const bool same = near(g1, ref[0], std::abs(ref[0])) && near(g2, ref[2], std::abs(ref[2]) + std::abs(ref[3])) &&
                    near(g3, ref[5], std::abs(ref[4]) + std::abs(ref[5]));
  delete kept;
  const double ratio = ours / scipy;
  std::printf("spectra of %u drives x %u responses, N %u, %zu samples (%zu blocks)\n", kDrives, kResponses, kN, samples,
              blocks);
  std::printf("ours  %.3f s\nscipy %.3f s\nresults %s\n", ours, scipy, same ? "agree" : "DIFFER");
  kvbench::Verdict verdict;
  verdict.AtMost("spectra / scipy.signal.csd", ratio, 2.0, 1);
  return same ? verdict.ExitCode() : 1;
}
