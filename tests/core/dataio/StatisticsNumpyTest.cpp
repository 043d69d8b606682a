// LURAN statistics against numpy over the same raw bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <cmath>
#include <spawn.h>
#include <sys/wait.h>

#include "LuranBytes.h"
#include "core/dataio/Luran.h"
#include "support/TempDir.h"

// Declared at global scope, outside the anonymous namespace, so that it names the C library's
// variable; posix_spawn takes the child's environment as an explicit argument.
extern char** environ;

using namespace lurantest;

namespace {

// Runs /usr/bin/python3 with the script and returns its standard output (empty on failure).
std::string runPython(const kvtest::TempDir& dir, const std::string& script) {
  const auto scriptPath = dir / "stats.py";
  const auto outPath = dir / "stats.out";
  kvtest::writeBytes(scriptPath, script);
  // argv needs writable char pointers, so the arguments live in local strings that stay alive
  // until the spawn call has returned.
  std::string py = "/usr/bin/python3", s = scriptPath.string(), o = outPath.string();
  char* argv[] = {py.data(), s.data(), o.data(), nullptr};
  pid_t pid;
  // posix_spawn returns its error number directly, 0 on success. The exit code below may be read
  // only after WIFEXITED, and a Python exception, such as a missing numpy, ends with a non-zero
  // code.
  if (posix_spawn(&pid, py.c_str(), nullptr, nullptr, argv, environ) != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return kvtest::readBytes(outPath);
}

TEST(LuranStatistics, SixteenBitFileIsScannedAndMatchesNumpy) {
  if (!std::ifstream("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  kvtest::TempDir dir;
  const int n = 3;
  const std::uint32_t samples = 50000;
  std::vector<Channel> ch(n);
  const float scales[n] = {0.01f, 2.5f, -0.5f};
  const float offsets[n] = {3.0f, -100.0f, 7.25f};
  for (int k = 0; k < n; ++k) {
    ch[k].name = "C";
    ch[k].position = k;
    ch[k].unitsPerStep = n;
    ch[k].samples = samples;
    ch[k].scale = scales[k];
    ch[k].offset = offsets[k];
  }
  kvtest::writeBytes(dir / "N.RMS", header(n, 1, 2 * n, samples, "N.DTA", ch.data(), n));
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> dist(-32768, 32767);
  std::string d;
  // Values are interleaved by step, three per step, 150000 in all; the script's reshape(-1, 3)
  // relies on this order.
  for (std::uint32_t i = 0; i < samples * n; ++i) append(d, static_cast<std::int16_t>(dist(rng)));
  kvtest::writeBytes(dir / "N.DTA", d);

  // Scale and offset pass through float32 first because the header holds floats: 0.01f widened to
  // double is not 0.01. The %.17g format lets each double survive the trip through text.
  const std::string script =
      "import sys, numpy as np\n"
      "raw = np.fromfile('" + (dir / "N.DTA").string() + "', dtype='<i2').reshape(-1, 3).astype(np.float64)\n"
      "scale = np.array([0.01, 2.5, -0.5], dtype=np.float32).astype(np.float64)\n"
      "offset = np.array([3.0, -100.0, 7.25], dtype=np.float32).astype(np.float64)\n"
      "phys = raw * scale + offset\n"
      "with open(sys.argv[1], 'w') as f:\n"
      "    for c in range(3):\n"
      "        f.write('%.17g %.17g %.17g\\n' % (phys[:, c].max(), phys[:, c].min(), phys[:, c].mean()))\n";
  const std::string reference = runPython(dir, script);
  ASSERT_FALSE(reference.empty()) << "numpy reference failed";

  CLuran f(CFilename(dir / "N.RMS"), 100);
  ASSERT_TRUE(f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true));
  ASSERT_TRUE(f.ReadHeader(0));
  // Channels count from 1, so slot 0 stays unused and the arrays hold n + 1 entries.
  double mx[n + 1] = {}, mn[n + 1] = {}, mean[n + 1] = {};
  f.CalcStatistics(mx, mn, mean, 0);
  std::istringstream in(reference);
  for (int c = 1; c <= n; ++c) {
    double rmx, rmn, rmean;
    in >> rmx >> rmn >> rmean;
    EXPECT_DOUBLE_EQ(mx[c], rmx) << c;
    EXPECT_DOUBLE_EQ(mn[c], rmn) << c;
    // Maximum and minimum each come from one value and must agree exactly. The mean depends on the
    // order of summation, hence a tolerance that is relative for means above 1 and absolute below.
    EXPECT_NEAR(mean[c], rmean, 1e-9 * std::max(1.0, std::fabs(rmean))) << c;
  }
}

}  // namespace
