// The waterfall computation: block layouts (time, mean speed, run-up crossings including the
// last), the amplitude of a sine whatever the window, the scratch records, unique scratch names
// and their removal, and a data file that cannot be read.
#include "core/frequency/Waterfall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "../processing/ProcessingFixture.h"

using namespace proctest;

namespace {

constexpr double kRate = 1024.0;

class WaterfallTest : public RunTest {
 protected:
  // Channel 1: A·sin at line 64 of a 1024 block (64 Hz) plus 0.5; channel 2: the speed in rpm.
  void writeInput(std::uint64_t samples, const std::function<double(std::uint64_t)>& rpm) {
    SignalSpec spec;
    spec.code = FT_RPC;
    spec.channels = 2;
    spec.samples = samples;
    spec.rate = kRate;
    writeSignal(dir.path(), "w.rsp", spec, [&](std::uint64_t s, int c) {
      return c == 1 ? 0.5 + 3.0 * std::sin(2.0 * std::numbers::pi * 64.0 * static_cast<double>(s - 1) / kRate)
                    : rpm(s);
    });
  }
  CFilename folder() const { return CFilename(dir.path().string() + "/"); }
};

TEST_F(WaterfallTest, TimeBlocksAndSineAmplitudeForEveryWindow) {
  writeInput(10000, [](std::uint64_t) { return 0.0; });
  for (const char* window : {"Rectange", "Hanning", "Hamming"}) {
    CWaterPlot w(folder(), "w.rsp");
    w.m_window = window;
    ASSERT_TRUE(w.WriteWatFile(report));
    ASSERT_TRUE(w.ComputeWaterfall(1, 10000, report));
    ASSERT_EQ(w.Blocks().size(), 9u);
    EXPECT_EQ(w.Blocks()[0].position, 512);
    EXPECT_EQ(w.Blocks()[8].position, 8 * 1024 + 512);
    EXPECT_DOUBLE_EQ(w.Blocks()[0].x, 512.0 / kRate);
    EXPECT_DOUBLE_EQ(w.FirstBlockTime(), 512.0 / kRate);
    EXPECT_DOUBLE_EQ(w.LastBlockTime(), (9 * 1024 - 512) / kRate);
    EXPECT_DOUBLE_EQ(w.LineSpacing(), 1.0);
    for (std::size_t i : {0u, 8u}) {
      const std::vector<double> r = w.ReadRecord(i);
      ASSERT_EQ(r.size(), 512u);
      EXPECT_NEAR(r[64], 3.0, 1e-4) << window;
      EXPECT_NEAR(r[0], 0.5, 1e-4) << window;
      if (std::string(window) == "Rectange") {
        EXPECT_LT(r[100], 1e-4);
      }
    }
    EXPECT_NEAR(w.MaxAmplitude(), 3.0, 1e-4);
    // Records lie at i·(N/2)·8, single-precision values stored as doubles.
    const std::string bytes = kvtest::readBytes(w.ScratchPath().ToPath());
    ASSERT_EQ(bytes.size(), 9u * 512u * 8u);
    double v;
    std::memcpy(&v, bytes.data() + (3 * 512 + 64) * 8, 8);
    EXPECT_EQ(v, static_cast<double>(static_cast<float>(v)));
    EXPECT_NEAR(v, 3.0, 1e-4);
  }
}

TEST_F(WaterfallTest, RunUpTakesEveryCrossing) {
  // 1000 -> 3000 rpm over 40000 samples; Δ = 100.
  writeInput(40000, [](std::uint64_t s) { return 1000.0 + 2000.0 * static_cast<double>(s - 1) / 40000.0; });
  CWaterPlot w(folder(), "w.rsp");
  w.m_speedChannel = 2;
  w.m_speedStep = true;
  ASSERT_TRUE(w.WriteWatFile(report));
  ASSERT_TRUE(w.ComputeWaterfall(1, 40000, report));
  const auto& b = w.Blocks();
  ASSERT_GE(b.size(), 2u);
  EXPECT_EQ(b[0].position, 512);
  // Crossings at every multiple of 100 from 1100 up to the last mean that still fits.
  const double lastMean = 1000.0 + 2000.0 * (40000 - 512 - 1 - 511.5) / 40000.0;
  const std::size_t crossings = static_cast<std::size_t>(std::floor(lastMean / 100.0)) - 10;
  EXPECT_EQ(b.size(), crossings + 1);
  for (std::size_t i = 1; i < b.size(); ++i) {
    EXPECT_GE(b[i].x, 1000.0 + 100.0 * i) << i;
    EXPECT_LT(b[i].x, 1000.0 + 100.0 * i + 0.1) << i;
  }
  // A falling speed has only its first block.
  writeInput(8000, [](std::uint64_t s) { return 3000.0 - static_cast<double>(s); });
  CWaterPlot f(folder(), "w.rsp");
  f.m_speedChannel = 2;
  f.m_speedStep = true;
  ASSERT_TRUE(f.WriteWatFile(report));
  ASSERT_TRUE(f.ComputeWaterfall(1, 8000, report));
  EXPECT_EQ(f.Blocks().size(), 1u);
  // Mean speed of equal blocks without a step.
  CWaterPlot m(folder(), "w.rsp");
  m.m_speedChannel = 2;
  ASSERT_TRUE(m.WriteWatFile(report));
  ASSERT_TRUE(m.ComputeWaterfall(1, 8000, report));
  ASSERT_EQ(m.Blocks().size(), 7u);
  EXPECT_NEAR(m.Blocks()[0].x, 3000.0 - 512.5, 1e-3);
}

TEST_F(WaterfallTest, ScratchFilesAreUniqueAndRemoved) {
  writeInput(2048, [](std::uint64_t) { return 0.0; });
  CFilename first, second;
  {
    CWaterPlot a(folder(), "w.rsp"), b(folder(), "w.rsp");  // same second, same file
    ASSERT_TRUE(a.WriteWatFile(report));
    ASSERT_TRUE(b.WriteWatFile(report));
    first = a.ScratchPath();
    second = b.ScratchPath();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.GetExtension(false), "WAT");
    // A range shorter than one block is one block of its length.
    b.m_blockSize = 4096;
    ASSERT_TRUE(b.ComputeWaterfall(1, 2000, report));
    EXPECT_EQ(b.BlockSize(), 2000u);
    EXPECT_EQ(b.Blocks().size(), 1u);
  }
  EXPECT_FALSE(std::filesystem::exists(first.ToPath()));
  EXPECT_FALSE(std::filesystem::exists(second.ToPath()));

  CWaterPlot bad(CFilename(dir.path().string() + "/no/such/dir/"), "w.rsp");
  EXPECT_FALSE(bad.WriteWatFile(report));
  EXPECT_FALSE(bad.ComputeWaterfall(1, 100, report));
  CWaterPlot missing(folder(), "missing.rsp");
  ASSERT_TRUE(missing.WriteWatFile(report));
  EXPECT_FALSE(missing.ComputeWaterfall(1, 100, report));
}

}  // namespace
