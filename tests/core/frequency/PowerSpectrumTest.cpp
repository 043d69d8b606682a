// The power-spectrum run over files: the matrix elements against a density formed here from a
// direct DFT (window, padding, one-sided scaling, element placement), the transfer functions,
// the text outputs, naming, cancel and failures, and the independence of the worker count.
#include "core/frequency/PowerSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <map>
#include <numbers>
#include <random>

#include "../processing/ProcessingFixture.h"
#include "core/general/ReportFile.h"
#include "platform/Parallel.h"
#include "platform/TextFile.h"

using namespace proctest;

namespace {

using C = std::complex<double>;
using V = std::vector<double>;
namespace fs = std::filesystem;

// Header value of an RPC III key in the raw bytes of a file.
std::string headerValue(const std::string& bytes, const std::string& key) {
  for (std::size_t p = 0; p + 128 <= bytes.size() && p < 512 * 64; p += 128)
    if (std::string(bytes.data() + p, strnlen(bytes.data() + p, 32)) == key)
      return std::string(bytes.data() + p + 32, strnlen(bytes.data() + p + 32, 96));
  return {};
}

// Element (row, col) of a MATRIX_STORE 2 file, read from its place in the bytes.
std::vector<C> element(const std::string& bytes, int row, int col) {
  const int blocks = std::stoi(headerValue(bytes, "NUM_HEADER_BLOCKS"));
  const int lines = std::stoi(headerValue(bytes, "LINES"));
  const int rows = std::stoi(headerValue(bytes, "ROWS"));
  const std::size_t e = static_cast<std::size_t>((col - 1) * rows + (row - 1));
  const std::size_t at = 512 * static_cast<std::size_t>(blocks) + e * lines * 8;
  std::vector<C> v(lines);
  for (int k = 0; k < lines; ++k) {
    float re, im;
    std::memcpy(&re, bytes.data() + at + 8 * k, 4);
    std::memcpy(&im, bytes.data() + at + 8 * k + 4, 4);
    v[k] = C(re, im);
  }
  return v;
}

// The density of channels r and c formed directly: blocks of n with step n − v, a short block
// padded (held last value for the mean, zeros for the peak hold), the Hanning taper, an O(N²)
// DFT, Σ X_r·conj(X_c) (or the block with the largest modulus), divided by N·B·fs/2 and DC by
// twice that.
std::vector<C> referenceDensity(const std::vector<V>& x, int r, int c, unsigned n, unsigned v, double fs,
                                bool hann, bool mean) {
  const std::size_t T = x[0].size(), h = n - v;
  const std::size_t B = T / h + (T % h ? 1 : 0);
  std::vector<C> sum(n / 2, 0.0);
  std::vector<double> top(n / 2, 0.0);
  for (std::size_t b = 0; b < B; ++b) {
    std::vector<C> X[2];
    for (int s = 0; s < 2; ++s) {
      const V& src = x[s == 0 ? r : c];
      V block(n);
      const std::size_t count = std::min<std::size_t>(n, T - b * h);
      for (std::size_t i = 0; i < n; ++i)
        block[i] = i < count ? src[b * h + i] : (mean ? src[b * h + count - 1] : 0.0);
      if (hann)
        for (std::size_t i = 0; i < n; ++i) block[i] *= 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * i / (n - 1)));
      X[s].assign(n / 2, 0.0);
      for (std::size_t k = 0; k < n / 2; ++k)
        for (std::size_t j = 0; j < n; ++j) X[s][k] += block[j] * std::polar(1.0, -2.0 * std::numbers::pi * (j * k % n) / n);
    }
    for (std::size_t k = 0; k < n / 2; ++k) {
      const C p = X[0][k] * std::conj(X[1][k]);
      if (mean) sum[k] += p;
      else if (std::abs(p) > top[k]) top[k] = std::abs(p), sum[k] = p;
    }
  }
  const double D = mean ? n * double(B) * fs / 2.0 : n * fs / 2.0;
  for (std::size_t k = 0; k < n / 2; ++k) sum[k] /= k == 0 ? 2.0 * D : D;
  return sum;
}

class PowerSpectrumTest : public RunTest {
 protected:
  // Three channels: noise, a filtered copy of it with an offset, and a sine.
  std::vector<V> writeInput(const std::string& name, std::uint64_t samples, double rate = 256.0) {
    std::mt19937 gen(static_cast<unsigned>(samples));
    std::normal_distribution<double> d;
    std::vector<V> x(3, V(samples));
    for (std::uint64_t s = 0; s < samples; ++s) {
      x[0][s] = d(gen);
      x[1][s] = 0.5 + 0.7 * x[0][s] + (s ? 0.3 * x[0][s - 1] : 0.0);
      x[2][s] = 2.0 * std::sin(2.0 * std::numbers::pi * 10.3 * s / rate);
    }
    SignalSpec spec;
    spec.code = FT_RPC;
    spec.channels = 3;
    spec.samples = samples;
    spec.rate = rate;
    writeSignal(dir.path(), name, spec, [&](std::uint64_t s, int c) { return x[c - 1][s - 1]; });
    m_lengths[name] = samples;
    return x;
  }
  std::map<std::string, std::uint64_t> m_lengths{{"missing.rsp", 100}};
  // The records name their range as a document does once it has read the files.
  PsdJob job(std::vector<std::string> names, std::vector<unsigned> channels = {0, 1, 2}) {
    PsdJob j;
    j.dataDirectory = CFilename(dir.path().string() + "/");
    for (const std::string& n : names) {
      CInputfileinfo r = record(n, FT_RPC, 1, m_lengths.at(n));
      r.SampleRate = 256.0;
      j.files.push_back(r);
    }
    j.channels = std::move(channels);
    return j;
  }
  std::atomic<bool> cancel{false};
};

TEST(PsdBlocks, CountWithRestAndOverlap) {
  struct Case { std::uint64_t samples; unsigned n, v; std::uint64_t blocks; };
  for (const Case& c : {Case{2048, 1024, 0, 2}, {2049, 1024, 0, 3}, {2048, 1024, 512, 4}, {1, 256, 0, 1},
                        {0, 256, 0, 0}, {100, 256, 255, 100}})
    EXPECT_EQ(PsdBlockCount(c.samples, c.n, c.v), c.blocks) << c.samples << " " << c.n << " " << c.v;
}

// Overlap and a short last block, for the mean (held last value) and the peak hold (zeros).
TEST_F(PowerSpectrumTest, MatrixElementsMatchDirectDensity) {
  const std::vector<V> x = writeInput("in.rsp", 64 * 3 + 17);
  for (const char* averaging : {"Mean", "Peak Hold"}) {
    PsdSettings s;
    s.window = "Hanning";
    s.averaging = averaging;
    s.blockSize = 64;
    s.overlap = 16;
    s.outputName = "out.PSD";
    CPsdRun run(s, job({"in.rsp"}, {0, 1, 2}), cancel);
    ASSERT_EQ(run.ComputePsd(), 1) << averaging;
    const std::string psd = kvtest::readBytes(dir.path() / "out.PSD");
    const std::string trn = kvtest::readBytes(dir.path() / "out.TRN");
    EXPECT_EQ(headerValue(psd, "LINES"), "32");
    EXPECT_EQ(headerValue(psd, "ROWS"), "2");
    EXPECT_EQ(headerValue(psd, "MATRIX_TYPE"), "8");
    EXPECT_EQ(headerValue(psd, "WINDOWTYPE"), "Hanning");
    EXPECT_EQ(headerValue(psd, "NUM_BLOCKS"), "5");
    EXPECT_EQ(headerValue(trn, "MATRIX_TYPE"), "3");
    const bool mean = std::string(averaging) == "Mean";
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 2; ++c) {
        const std::vector<C> want = referenceDensity(x, r - 1, c - 1, 64, 16, 256.0, true, mean);
        const std::vector<C> got = element(psd, r, c);
        const std::vector<C> g = element(trn, r, c);
        const std::vector<C> auto_c = referenceDensity(x, c - 1, c - 1, 64, 16, 256.0, true, mean);
        for (int k = 0; k < 32; ++k) {
          EXPECT_NEAR(std::abs(got[k] - want[k]), 0.0, 1e-5 * (1e-3 + std::abs(want[k]))) << averaging << r << c << k;
          const C t = want[k] / std::abs(auto_c[k]);
          EXPECT_NEAR(std::abs(g[k] - t), 0.0, 1e-4 * (1.0 + std::abs(t))) << averaging << r << c << k;
        }
      }
  }
}

TEST_F(PowerSpectrumTest, ParsevalAndSelfTransferOverAFile) {
  const std::vector<V> x = writeInput("in.rsp", 256 * 8);
  PsdSettings s;
  s.blockSize = 256;
  s.outputName = "p.PSD";
  CPsdRun run(s, job({"in.rsp"}, {0, 2}), cancel);
  ASSERT_EQ(run.ComputePsd(), 1);
  const std::string psd = kvtest::readBytes(dir.path() / "p.PSD");
  const std::vector<C> g = element(psd, 1, 1);
  double sum = 0.0, meanSquare = 0.0, nyquist = 0.0;
  for (const C& v : g) sum += v.real() * 256.0 / 256;  // df = fs / N = 1 Hz
  for (std::size_t b = 0; b < 8; ++b) {
    double q = 0.0;
    for (std::size_t j = 0; j < 256; ++j) q += (j % 2 ? -1.0 : 1.0) * x[1][b * 256 + j];
    nyquist += q * q / (256.0 * 256.0) / 8.0;
  }
  for (double v : x[1]) meanSquare += v * v / x[1].size();
  EXPECT_NEAR(sum + nyquist, meanSquare, 1e-5 * meanSquare);
  for (const C& t : element(kvtest::readBytes(dir.path() / "p.TRN"), 1, 1)) {
    EXPECT_NEAR(t.real(), 1.0, 1e-6);
    EXPECT_EQ(t.imag(), 0.0);
  }
}

TEST_F(PowerSpectrumTest, TextOutputs) {
  writeInput("in.rsp", 512);
  PsdSettings s;
  s.blockSize = 256;
  s.outputName = "t.xyz";
  s.writeCsv = true;
  s.writeTable = true;
  CPsdRun run(s, job({"in.rsp"}, {0, 1, 2, 3}), cancel);
  ASSERT_EQ(run.ComputePsd(), 1);
  EXPECT_EQ(run.OutputName(), "t.PSD");
  std::vector<std::string> csv, eps;
  ASSERT_TRUE(kv::readTextLines(dir.path() / "t.CSV", csv));
  ASSERT_EQ(csv.size(), 129u);
  EXPECT_EQ(csv[0], "$Frequ, PSD1_1, PSD2_2, PSD3_3, crossPSD_real_1_2, crossPSD_imag_1_2, "
                    "crossPSD_real_2_3, crossPSD_imag_2_3, crossPSD_real_1_3, crossPSD_imag_1_3");
  const std::string line = csv[11];  // line k = 10 at 10 Hz
  EXPECT_EQ(line.substr(0, 4), "10, ");
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 9);
  for (std::size_t p = 0, q; p != std::string::npos; p = q == std::string::npos ? q : q + 2) {
    q = line.find(", ", p);
    EXPECT_LE(line.substr(p, q == std::string::npos ? q : q - p).size(), 12u);
  }
  ASSERT_TRUE(kv::readTextLines(dir.path() / "t.EPS", eps));
  ASSERT_EQ(eps.size(), 3u + 128u);
  EXPECT_EQ(eps[0], "t.PSD");
  EXPECT_EQ(eps[1].substr(0, 30), "Frequenz\t(Ch1/Ch1)\tPHASE\t(Ch1/");
  EXPECT_EQ(eps[2].substr(0, 15), "\t[kN/kN]\t\t[kN/k");
  EXPECT_EQ(std::count(eps[5].begin(), eps[5].end(), '\t'), 1 + 2 * 9);
  // Single channel: the header keeps the auto column's separator.
  CPsdRun one(s, job({"in.rsp"}, {0, 3}), cancel);
  ASSERT_EQ(one.ComputePsd(), 1);
  ASSERT_TRUE(kv::readTextLines(dir.path() / "t.CSV", csv));
  EXPECT_EQ(csv[0], "$Frequ, PSD1_1, ");
  EXPECT_EQ(std::count(csv[3].begin(), csv[3].end(), ','), 1);
}

TEST_F(PowerSpectrumTest, EveryFileOfAProjectGetsItsOwnNames) {
  writeInput("a.rsp", 300);
  writeInput("b.rsp", 600);
  PsdSettings s;
  s.blockSize = 256;
  s.outputName = "ignored.PSD";
  CPsdRun run(s, job({"a.rsp", "b.rsp"}), cancel);
  ASSERT_EQ(run.ComputePsd(), 1);
  ASSERT_EQ(run.Outputs().size(), 2u);
  for (const char* f : {"a.PSD", "a.TRN", "b.PSD", "b.TRN"}) EXPECT_TRUE(fs::exists(dir.path() / f)) << f;
  EXPECT_FALSE(fs::exists(dir.path() / "ignored.PSD"));
  EXPECT_EQ(headerValue(kvtest::readBytes(dir.path() / "b.PSD"), "NUM_BLOCKS"), "3");
}

// A cancel during the second file: the first stays complete, the second leaves nothing that
// could pass for a result.
TEST_F(PowerSpectrumTest, CancelLeavesNoPartialFiles) {
  writeInput("a.rsp", 1024);
  writeInput("b.rsp", 1024);
  struct Canceller : PsdObserver {
    std::atomic<bool>* flag;
    void statusLines(const std::string& upper, const std::string&) override {
      if (upper.find("Datei 2 von 2") != std::string::npos) *flag = true;
    }
    void progressRange(int) override {}
    void progressPosition(int) override {}
  } canceller;
  canceller.flag = &cancel;
  PsdSettings s;
  s.blockSize = 256;
  s.writeCsv = true;
  CPsdRun run(s, job({"a.rsp", "b.rsp"}), cancel, &canceller);
  EXPECT_EQ(run.ComputePsd(), 0);
  EXPECT_TRUE(fs::exists(dir.path() / "a.PSD"));
  EXPECT_TRUE(fs::exists(dir.path() / "a.CSV"));
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string n = e.path().filename().string();
    EXPECT_TRUE(n.rfind("b.", 0) != 0 || n == "b.rsp") << n;
    EXPECT_EQ(n.find(".part"), std::string::npos) << n;
  }
  // Cancelled while the matrices are written: also nothing.
  struct LateCanceller : PsdObserver {
    std::atomic<bool>* flag;
    void statusLines(const std::string&, const std::string& lower) override {
      if (lower.find("Schreibe TRN") != std::string::npos) *flag = true;
    }
    void progressRange(int) override {}
    void progressPosition(int) override {}
  } late;
  late.flag = &cancel;
  cancel = false;
  s.outputName = "late.PSD";
  CPsdRun run2(s, job({"a.rsp"}), cancel, &late);
  EXPECT_EQ(run2.ComputePsd(), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "late.PSD"));
  EXPECT_FALSE(fs::exists(dir.path() / "late.PSD.part"));
  EXPECT_FALSE(fs::exists(dir.path() / "late.TRN.part"));
}

// A run over an earlier result (a different input under the same output name) leaves the new
// outputs whole under their names and no temporary file beside them.
TEST_F(PowerSpectrumTest, ARunOverAnEarlierResultReplacesIt) {
  writeInput("a.rsp", 3000);
  writeInput("b.rsp", 1024);
  PsdSettings s;
  s.blockSize = 256;
  s.writeCsv = true;
  auto runOn = [&](const char* input, const char* output) {
    s.outputName = output;
    CPsdRun run(s, job({input}), cancel);
    EXPECT_EQ(run.ComputePsd(), 1);
  };
  runOn("b.rsp", "fresh.PSD");
  runOn("a.rsp", "r.PSD");
  runOn("b.rsp", "r.PSD");
  for (const char* ext : {".PSD", ".TRN", ".CSV"}) {
    SCOPED_TRACE(ext);
    const std::string got = kvtest::readBytes(dir.path() / (std::string("r") + ext));
    const std::string want = kvtest::readBytes(dir.path() / (std::string("fresh") + ext));
    ASSERT_FALSE(want.empty());
    if (std::string(ext) == ".CSV") {
      EXPECT_EQ(got, want);
      continue;
    }
    const std::size_t header = 512 * std::stoul(headerValue(want, "NUM_HEADER_BLOCKS"));
    EXPECT_EQ(got.substr(header), want.substr(header));
  }
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string n = e.path().filename().string();
    EXPECT_EQ(n.find(".part"), std::string::npos) << n;
  }
}

TEST_F(PowerSpectrumTest, FailuresEndTheRunAsCancelled) {
  writeInput("a.rsp", 512);
  PsdSettings s;
  s.blockSize = 256;
  {
    CPsdRun run(s, job({"missing.rsp"}), cancel);
    EXPECT_EQ(run.ComputePsd(), 0);
    EXPECT_TRUE(cancel.load());
    EXPECT_FALSE(report.requests().empty());
  }
  cancel = false;
  {
    CReportFile log;
    s.outputName = "no/such/dir/x.PSD";
    CPsdRun run(s, job({"a.rsp"}), cancel, nullptr, &log);
    EXPECT_EQ(run.ComputePsd(), 0);
    EXPECT_TRUE(cancel.load());
  }
  cancel = false;
  {
    s.outputName = "c.PSD";
    CPsdRun run(s, job({"a.rsp"}, {0, 9}), cancel);  // the file has 3 channels
    EXPECT_EQ(run.ComputePsd(), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "c.PSD"));
  }
}

TEST_F(PowerSpectrumTest, SameBytesForAnyWorkerCount) {
  writeInput("a.rsp", 5000);
  PsdSettings s;
  s.window = "Hamming";
  s.blockSize = 64;  // 105 blocks: several chunks, added in order whoever ran them
  s.overlap = 16;
  std::string bytes[2];
  for (unsigned w : {1u, 4u}) {
    kv::setWorkerCount(w);
    s.outputName = "w" + std::to_string(w) + ".PSD";
    CPsdRun run(s, job({"a.rsp"}, {0, 1, 2, 3}), cancel);
    ASSERT_EQ(run.ComputePsd(), 1);
    bytes[w == 1 ? 0 : 1] = kvtest::readBytes(dir.path() / s.outputName);
  }
  kv::setWorkerCount(0);
  const std::size_t header = 512 * std::stoul(headerValue(bytes[0], "NUM_HEADER_BLOCKS"));
  EXPECT_EQ(bytes[0].substr(header), bytes[1].substr(header));
}

// One channel is split over the workers by runs of 32 blocks, summed in a fixed order: every
// length around those runs' edges (one block short of a run, exactly a run, one block over, a
// short last block) gives the bytes of one worker, and so does a signal that holds still across
// every edge, where a run taken at the wrong offset would still give plausible spectra.
TEST_F(PowerSpectrumTest, OneChannelSplitOverTheWorkersGivesTheBytesOfOne) {
  constexpr std::uint64_t kStep = 48, kRun = 32 * kStep;  // blocks of 64 with an overlap of 16
  for (std::uint64_t samples : {kRun - kStep, kRun, kRun + 1, kRun + kStep, 5 * kRun - 1, 5 * kRun, 5 * kRun + 17,
                                11 * kRun + kStep}) {
    SCOPED_TRACE(samples);
    SignalSpec spec;
    spec.code = FT_RPC;
    spec.samples = samples;
    spec.rate = 256.0;
    writeSignal(dir.path(), "one.rsp", spec, [](std::uint64_t t, int) {
      const std::uint64_t m = t % kRun;
      if (m < 20 || m > kRun - 20) return 3.0;
      return std::sin(0.37 * static_cast<double>(t)) + 0.01 * static_cast<double>((t * 7919u) % 17);
    });
    m_lengths["one.rsp"] = samples;
    PsdSettings s;
    s.window = "Hanning";
    s.blockSize = 64;
    s.overlap = 16;
    std::string one;
    for (unsigned w : {1u, 2u, 5u}) {
      kv::setWorkerCount(w);
      s.outputName = "one" + std::to_string(w) + ".PSD";
      CPsdRun run(s, job({"one.rsp"}, {0, 1}), cancel);
      ASSERT_EQ(run.ComputePsd(), 1);
      const std::string bytes = kvtest::readBytes(dir.path() / s.outputName);
      const std::size_t header = 512 * std::stoul(headerValue(bytes, "NUM_HEADER_BLOCKS"));
      if (w == 1) one = bytes.substr(header);
      else EXPECT_TRUE(bytes.substr(header) == one) << w << " workers";
    }
  }
  kv::setWorkerCount(0);
}

// An RPC III float file is read as its floats, a LURAN file of the same floats as doubles: the
// two roads give the same bytes, over lengths that end inside a group of blocks, on a chunk's
// edge and a sample past it, for the mean (the held last sample) and the peak hold.
TEST_F(PowerSpectrumTest, FloatFileReadAsFloatsGivesTheBytesOfTheDoubles) {
  constexpr std::uint64_t kStep = 48, kRun = 32 * kStep;  // blocks of 64 with an overlap of 16
  const auto value = [](std::uint64_t t, int c) {
    return std::sin(0.37 * static_cast<double>(t) + c) + 0.01 * static_cast<double>((t * 7919u) % 17);
  };
  for (std::uint64_t samples : {std::uint64_t{1}, 3 * kStep + 5, kRun, kRun + 1, 3 * kRun + 17}) {
    SCOPED_TRACE(samples);
    SignalSpec spec;
    spec.channels = 2;
    spec.samples = samples;
    spec.rate = 256.0;
    spec.code = FT_RPC;
    writeSignal(dir.path(), "f.rsp", spec, value);
    spec.code = FT_LURAN;
    writeSignal(dir.path(), "F.RMS", spec, value);
    for (const char* averaging : {"Mean", "Peak Hold"}) {
      SCOPED_TRACE(averaging);
      PsdSettings s;
      s.window = "Hanning";
      s.averaging = averaging;
      s.blockSize = 64;
      s.overlap = 16;
      std::string body[2];
      for (int k = 0; k < 2; ++k) {
        PsdJob j;
        j.dataDirectory = CFilename(dir.path().string() + "/");
        CInputfileinfo r = record(k == 0 ? "f.rsp" : "F.RMS", k == 0 ? FT_RPC : FT_LURAN, 1, samples);
        r.SampleRate = 256.0;
        j.files = {r};
        j.channels = {0, 2, 1};
        s.outputName = k == 0 ? "viaFloats.PSD" : "viaDoubles.PSD";
        kv::setWorkerCount(3);
        CPsdRun run(s, j, cancel);
        ASSERT_EQ(run.ComputePsd(), 1);
        const std::string bytes = kvtest::readBytes(dir.path() / s.outputName);
        body[k] = bytes.substr(512 * std::stoul(headerValue(bytes, "NUM_HEADER_BLOCKS")));
      }
      EXPECT_FALSE(body[0].empty());
      EXPECT_TRUE(body[0] == body[1]);
    }
  }
  kv::setWorkerCount(0);
}

// The output files are made while the workers already sum the first blocks: when they cannot be
// made, the workers leave off, the run ends as cancelled and leaves no file behind; an order
// spectrum that cannot be made skips its input only, and the next input is summed in full.
TEST_F(PowerSpectrumTest, OutputsThatCannotBeMadeStopTheWorkers) {
  writeInput("long.rsp", 40000);
  writeInput("next.rsp", 40000);
  kv::setWorkerCount(4);
  {
    PsdSettings s;
    s.blockSize = 64;  // 625 blocks: many chunks in flight
    s.outputName = "no/such/dir/x.PSD";
    CPsdRun run(s, job({"long.rsp"}), cancel);
    EXPECT_EQ(run.ComputePsd(), 0);
    EXPECT_TRUE(cancel.load());
    EXPECT_TRUE(run.Outputs().empty());
  }
  cancel = false;
  {
    fs::create_directory(dir.path() / "long_ord1_50.PSD.part");
    CPsdRun run(OrderSpectraSettings(), job({"long.rsp", "next.rsp"}, {0, 1}), cancel);
    EXPECT_EQ(run.ComputePsd(), 1);
    EXPECT_FALSE(cancel.load());
    EXPECT_EQ(run.Outputs().size(), 3u);
    EXPECT_FALSE(fs::exists(dir.path() / "long_ord1_0.PSD"));
    const std::string bytes = kvtest::readBytes(dir.path() / "next_ord1_0.PSD");
    EXPECT_EQ(headerValue(bytes, "NUM_BLOCKS"), "40");
  }
  kv::setWorkerCount(0);
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.is_regular_file()) {
      EXPECT_NE(e.path().extension(), ".part") << e.path();
    }
}

// Workers are kept from one run to the next of the same shape: runs of other block lengths,
// channel selections and sample kinds in between leave a run's bytes as they were the first time.
TEST_F(PowerSpectrumTest, RunsInBetweenLeaveTheBytesOfARun) {
  writeInput("a.rsp", 9000);
  SignalSpec spec;
  spec.code = FT_LURAN;
  spec.channels = 3;
  spec.samples = 9000;
  spec.rate = 256.0;
  writeSignal(dir.path(), "A.RMS", spec, [](std::uint64_t t, int c) { return std::cos(0.11 * static_cast<double>(t) * c); });
  struct Case {
    const char* file;
    int code;
    unsigned n;
    std::vector<unsigned> channels;
    const char* window = "Hanning";
  };
  // The Hamming run has the block length of the first: the weights a run keeps for the next
  // serve only the same window.
  const std::vector<Case> cases = {{"a.rsp", FT_RPC, 64, {0, 2}},      {"a.rsp", FT_RPC, 128, {0, 1, 2, 3}},
                                   {"A.RMS", FT_LURAN, 64, {0, 2}},    {"a.rsp", FT_RPC, 64, {0, 1, 3}},
                                   {"a.rsp", FT_RPC, 64, {0, 2}, "Hamming"}, {"a.rsp", FT_RPC, 64, {0, 2}}};
  kv::setWorkerCount(3);
  std::vector<std::string> bodies;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    PsdSettings s;
    s.window = cases[k].window;
    s.blockSize = cases[k].n;
    s.outputName = "run" + std::to_string(k) + ".PSD";
    PsdJob j;
    j.dataDirectory = CFilename(dir.path().string() + "/");
    CInputfileinfo r = record(cases[k].file, cases[k].code, 1, 9000);
    r.SampleRate = 256.0;
    j.files = {r};
    j.channels = cases[k].channels;
    CPsdRun run(s, j, cancel);
    ASSERT_EQ(run.ComputePsd(), 1) << k;
    const std::string bytes = kvtest::readBytes(dir.path() / s.outputName);
    bodies.push_back(bytes.substr(512 * std::stoul(headerValue(bytes, "NUM_HEADER_BLOCKS"))));
  }
  kv::setWorkerCount(0);
  EXPECT_TRUE(bodies.front() == bodies.back());
  EXPECT_FALSE(bodies[0] == bodies[2]);
  EXPECT_FALSE(bodies[0] == bodies[4]);
}

// One selected channel is summed straight from each block's transform, a channel among others
// through line ranges of kept spectra: its auto spectrum is the same to the bit either way, for
// the float and the double reading, the mean and the peak hold, block lengths whose line count
// is and is not a multiple of four, and lengths with a short last block or a chunk edge.
TEST_F(PowerSpectrumTest, OneChannelAloneGivesItsAutoSpectrumAmongOthers) {
  constexpr std::uint64_t kRun = 32 * 48;
  const auto value = [](std::uint64_t t, int c) {
    return 40.0 * std::sin(0.37 * static_cast<double>(t) + c) + 0.01 * static_cast<double>((t * 7919u) % 17);
  };
  for (const int code : {FT_RPC, FT_LURAN})
    for (const std::uint64_t samples : {std::uint64_t{5}, 3 * std::uint64_t{48} + 5, kRun + 1, 3 * kRun + 17}) {
      SCOPED_TRACE(samples);
      const std::string name = code == FT_RPC ? "alone.rsp" : "ALONE.RMS";
      SignalSpec spec;
      spec.code = code;
      spec.channels = 2;
      spec.samples = samples;
      spec.rate = 256.0;
      writeSignal(dir.path(), name, spec, value);
      for (const unsigned n : {64u, 70u})
        for (const char* averaging : {"Mean", "Peak Hold"}) {
          SCOPED_TRACE(std::string(averaging) + ", N = " + std::to_string(n));
          PsdSettings s;
          s.window = "Hanning";
          s.averaging = averaging;
          s.blockSize = n;
          s.overlap = 16;
          PsdJob j;
          j.dataDirectory = CFilename(dir.path().string() + "/");
          CInputfileinfo r = record(name, code, 1, samples);
          r.SampleRate = 256.0;
          j.files = {r};
          kv::setWorkerCount(3);
          j.channels = {0, 2};
          CPsdRun alone(s, j, cancel);
          ASSERT_EQ(alone.ComputePsd(), 1);
          j.channels = {0, 1, 2};
          CPsdRun among(s, j, cancel);
          ASSERT_EQ(among.ComputePsd(), 1);
          const SpectralMatrix& a = alone.Spectra();
          const SpectralMatrix& b = among.Spectra();
          const std::size_t bytes = (n / 2) * sizeof(float);
          EXPECT_EQ(std::memcmp(a.re(0, 0), b.re(1, 1), bytes), 0);
          EXPECT_EQ(std::memcmp(a.im(0, 0), b.im(1, 1), bytes), 0);
          EXPECT_GT(a.re(0, 0)[1], 0.0f);
        }
    }
  kv::setWorkerCount(0);
}

}  // namespace

namespace {

// Order spectra: every order's file holds the spectra (unwindowed blocks of 1024), named after
// each input; an input whose files cannot be made is skipped and the others are written.
TEST_F(PowerSpectrumTest, OrderSpectraFilesPerOrderAndInput) {
  const std::vector<V> x = writeInput("a.rsp", 1500);
  writeInput("b.rsp", 1100);
  fs::create_directory(dir.path() / "b_ord1_50.PSD.part");  // a name that cannot be created
  const PsdSettings s = OrderSpectraSettings();
  CPsdRun run(s, job({"a.rsp", "b.rsp"}, {0, 1, 2, 3}), cancel);
  EXPECT_EQ(run.ComputePsd(), 1);
  EXPECT_FALSE(cancel.load());
  EXPECT_EQ(run.Outputs().size(), 3u);
  for (const char* f : {"a_ord1_0.PSD", "a_ord1_50.PSD", "a_ord2_0.PSD"}) {
    const std::string bytes = kvtest::readBytes(dir.path() / f);
    ASSERT_FALSE(bytes.empty()) << f;
    EXPECT_EQ(headerValue(bytes, "ROWS"), "3");
    EXPECT_EQ(headerValue(bytes, "NUM_BLOCKS"), "2");
    const std::vector<C> got = element(bytes, 1, 2);
    const std::vector<C> want = referenceDensity(x, 0, 1, 1024, 0, 256.0, false, true);
    for (int k = 0; k < 512; k += 37) EXPECT_NEAR(std::abs(got[k] - want[k]), 0.0, 1e-5 * (1e-3 + std::abs(want[k]))) << f << k;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "a.TRN"));
  EXPECT_FALSE(fs::exists(dir.path() / "b_ord1_0.PSD"));
  EXPECT_FALSE(fs::exists(dir.path() / "b_ord1_0.PSD.part"));
}

}  // namespace
