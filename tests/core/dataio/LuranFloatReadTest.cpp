// The block read of LURAN files as floats against the doubles: within float rounding of them,
// and the same floats however the blocks fall (the vector blocks of eight steps by eight
// channels, of sixteen steps by sixteen channels, and the single steps around them compute
// alike), for channel counts around the groups of eight and sixteen and lengths around the
// blocks of eight and sixteen steps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BlockReads.h"
#include "OpenModes.h"
#include "core/dataio/Luran.h"
#include "support/TempDir.h"

namespace {

// The raw 16-bit value of channel c (0-based) at step s (0-based): the whole range, with runs
// of one value.
double rawSample(int c, std::uint64_t s) {
  return s % 11 < 3 ? 100.0 * c
                    : static_cast<double>(static_cast<std::int64_t>((s * 7919 + c * 104729) % 65536) - 32768);
}

// A 16-bit file of `n` channels whose samples are rawSample's; with `offsets` every channel
// has an offset (and a scale of its own, both times `scaleFactor`) beside its scale.
void writeFile(const std::filesystem::path& path, int n, std::uint64_t samples, bool offsets = false,
               double scaleFactor = 1.0) {
  CLuran f(CFilename(path), 100);
  ASSERT_TRUE(f.Open(dataiotest::kCreate, true));
  f.InitNewFile(0, nullptr, n, samples, 0, 0, 1);
  DS_Typ templ;
  f.InitChannel(0, &templ);
  for (int k = 1; k <= n; ++k) {
    f.InitChannel(k, f.Channel(0));
    f.SetChannelDataType(k, 1);
    f.SetChannelFullScale(k, -3.7 * k, 3.7 * k + 0.3);
    if (offsets)
      f.SetChannelScaleOffset(k, (3.7e-4 * k + 1.3e-5) * scaleFactor, (0.37 * k - 2.9) * scaleFactor);
  }
  f.SetSampleRate(1000.0, -1);
  f.PrepareLayout();
  f.WriteHeader(0, 0);
  f.AllocateBuffers(nullptr, 0, 0);
  std::vector<std::vector<double>> raw(static_cast<std::size_t>(n), std::vector<double>(samples));
  for (int c = 0; c < n; ++c)
    for (std::uint64_t s = 0; s < samples; ++s)
      raw[c][s] = rawSample(c, s);
  std::vector<double> step(static_cast<std::size_t>(n) + 1);
  for (std::uint64_t s = 0; s < samples; ++s) {
    for (int c = 1; c <= n; ++c) step[c] = raw[c - 1][s];
    ASSERT_TRUE(f.WriteStep(s + 1, step.data()));
  }
  f.FreeBuffers();
  f.Close();
}

}  // namespace

TEST(LuranFloatRead, FloatsFollowTheDoublesWhateverTheBlocks) {
  const struct {
    int channels;
    std::uint64_t samples;
  } cases[] = {{1, 9}, {7, 15}, {8, 8}, {8, 17}, {9, 40}, {16, 1000}, {17, 263}, {24, 20000}, {32, 1037}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.channels) + " channels, " + std::to_string(k.samples) + " samples");
    kvtest::TempDir dir;
    writeFile(dir / "F.RMS", k.channels, k.samples);
    CLuran f(CFilename(dir / "F.RMS"), 100);
    ASSERT_TRUE(f.Open(dataiotest::kRead, true) && f.ReadHeader(0));
    f.AllocateBuffers(nullptr, 0, 0);
    const auto doubles = dataiotest::readInBlocks<double>(f, 1, 4096);
    const auto whole = dataiotest::readInBlocks<float>(f, 1, 4096);
    for (int c = 0; c < k.channels; ++c) {
      const double scale = f.Channel(c + 1)->scale;
      std::size_t wrong = 0;
      for (std::uint64_t s = 0; s < k.samples; ++s) {
        const double want = doubles[c][s];
        const double raw = (want - f.Channel(c + 1)->offset) / scale;
        const double bound =
            std::ldexp(std::fabs(raw * scale) + std::fabs(want) + std::fabs(f.Channel(c + 1)->offset), -22);
        if (!(std::fabs(static_cast<double>(whole[c][s]) - want) <= bound) && wrong++ < 3)
          ADD_FAILURE() << "channel " << c + 1 << " sample " << s + 1 << ": double " << want << ", float "
                        << whole[c][s];
      }
      EXPECT_EQ(wrong, 0u) << "channel " << c + 1;
    }
    for (std::uint64_t block : {1u, 3u, 8u, 13u}) {
      const auto pieces = dataiotest::readInBlocks<float>(f, 1, block);
      for (int c = 0; c < k.channels; ++c)
        EXPECT_EQ(std::memcmp(pieces[c].data(), whole[c].data(), whole[c].size() * sizeof(float)), 0)
            << "channel " << c + 1 << ", blocks of " << block;
    }
  }
}

// Every float is the single-precision product and sum of its raw value with the channel's scale
// and offset (not zero, so that a fused multiply-add would show), rounded after each, whichever of the vector groups of
// eight channels or the single steps around them made it, and in the right channel. Scales
// so small that a 65536th of them is no longer exact in single precision are read alike.
TEST(LuranFloatRead, FloatsAreTheRoundedProductAndSumOfTheRawValues) {
  const struct {
    int channels;
    std::uint64_t samples;
    double scaleFactor;
  } cases[] = {{3, 21, 1.0},   {8, 64, 1.0},   {15, 99, 1.0},    {16, 4100, 1.0},
               {24, 517, 1.0}, {33, 300, 1.0}, {16, 300, 1e-32}, {8, 64, 1e30},
               {32, 4133, 1.0}, {48, 271, 1e-32}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.channels << " channels, " << k.samples << " samples, scales times "
                                    << k.scaleFactor);
    kvtest::TempDir dir;
    writeFile(dir / "F.RMS", k.channels, k.samples, true, k.scaleFactor);
    CLuran f(CFilename(dir / "F.RMS"), 100);
    ASSERT_TRUE(f.Open(dataiotest::kRead, true) && f.ReadHeader(0));
    f.AllocateBuffers(nullptr, 0, 0);
    ASSERT_NE(f.Channel(1)->offset, 0.0);
    for (std::uint64_t block : {4096u, 29u}) {
      const auto got = dataiotest::readInBlocks<float>(f, 1, block);
      for (int c = 0; c < k.channels; ++c) {
        // volatile: each operation rounded to float on its own, as the reader must.
        volatile float scale = static_cast<float>(f.Channel(c + 1)->scale);
        volatile float offset = static_cast<float>(f.Channel(c + 1)->offset);
        std::size_t wrong = 0;
        for (std::uint64_t s = 0; s < k.samples; ++s) {
          volatile float product = static_cast<float>(rawSample(c, s)) * scale;
          const float want = product + offset;
          if (std::memcmp(&want, &got[c][s], sizeof(float)) != 0 && wrong++ < 3)
            ADD_FAILURE() << "channel " << c + 1 << " sample " << s + 1 << ": " << got[c][s] << ", not "
                          << want << " (blocks of " << block << ")";
        }
        EXPECT_EQ(wrong, 0u) << "channel " << c + 1 << ", blocks of " << block;
      }
    }
  }
}

// A run of block reads, each going on where the last window ended, reads wider windows than a
// single read does: the values stay those of the file whatever the blocks and wherever the run
// starts (at the file's start, or after a single step read left a window in the middle), and a
// step written inside a wide window, beyond what a window of the ordinary capacity would hold,
// is read back as written.
TEST(LuranFloatRead, RunsOfBlockReadsThroughTheWiderWindows) {
  constexpr int kChannels = 16;
  constexpr std::uint64_t kSamples = 90000;  // a few windows of either width
  kvtest::TempDir dir;
  writeFile(dir / "F.RMS", kChannels, kSamples, true);
  CLuran f(CFilename(dir / "F.RMS"), 100);
  ASSERT_TRUE(f.Open(dataiotest::kRead, true) && f.ReadHeader(0));
  f.AllocateBuffers(nullptr, 0, 0);
  ASSERT_LT(f.WindowCapacity() * 3, kSamples);
  const auto want = [&](int c, std::uint64_t s) {
    return rawSample(c, s) * f.Channel(c + 1)->scale + f.Channel(c + 1)->offset;
  };
  const struct {
    std::uint64_t first, block;
  } runs[] = {{1, 4096}, {1, 5000}, {1, 1}, {20000, 4096}, {kSamples - 3, 4096}};
  for (const auto& r : runs) {
    SCOPED_TRACE(testing::Message() << "from " << r.first << " in blocks of " << r.block);
    // A single step read first leaves a window of the ordinary capacity somewhere else.
    f.ReadStep(r.first > 1 ? r.first / 2 : kSamples / 2, nullptr, 0);
    const auto doubles = dataiotest::readInBlocks<double>(f, r.first, r.block);
    const auto floats = dataiotest::readInBlocks<float>(f, r.first, r.block);
    for (int c = 0; c < kChannels; ++c) {
      std::size_t wrong = 0;
      for (std::uint64_t s = r.first - 1; s < kSamples; ++s) {
        volatile float product = static_cast<float>(rawSample(c, s)) * static_cast<float>(f.Channel(c + 1)->scale);
        const float single = product + static_cast<float>(f.Channel(c + 1)->offset);
        if ((doubles[c][s] != want(c, s) || std::memcmp(&floats[c][s], &single, sizeof(float)) != 0) && wrong++ < 3)
          ADD_FAILURE() << "channel " << c + 1 << " sample " << s + 1 << ": " << doubles[c][s] << " and "
                        << floats[c][s] << ", not " << want(c, s) << " and " << single;
      }
      EXPECT_EQ(wrong, 0u) << "channel " << c + 1;
    }
  }
}

TEST(LuranFloatRead, AStepWrittenInsideAWideWindowIsReadBack) {
  constexpr int kChannels = 16;
  constexpr std::uint64_t kSamples = 90000;
  kvtest::TempDir dir;
  writeFile(dir / "F.RMS", kChannels, kSamples);
  CLuran f(CFilename(dir / "F.RMS"), 100);
  ASSERT_TRUE(f.Open(CFile::modeReadWrite | CFile::typeBinary, true) && f.ReadHeader(0));
  f.AllocateBuffers(nullptr, 0, 0);
  const std::uint64_t capacity = f.WindowCapacity();
  std::vector<std::vector<float>> values(kChannels, std::vector<float>(4096));
  std::vector<float*> outs(kChannels);
  for (int c = 0; c < kChannels; ++c) outs[c] = values[c].data();
  // Through the first window to the start of the second, which is a wide one.
  for (std::uint64_t s = 1; s <= capacity + 1; s += f.ReadBlockPhysicalFloat(s, 4096, outs.data())) {
  }
  const std::uint64_t target = 2 * capacity + 7;  // in the wide window, past an ordinary one
  std::vector<double> step(kChannels + 1);
  for (int c = 1; c <= kChannels; ++c) step[c] = 1234.0 + c;
  ASSERT_TRUE(f.WriteStep(target, step.data()));
  ASSERT_EQ(f.ReadBlockPhysicalFloat(target, 1, outs.data()), 1u);
  for (int c = 0; c < kChannels; ++c)
    EXPECT_EQ(values[c][0], static_cast<float>(1234.0 + c + 1) * static_cast<float>(f.Channel(c + 1)->scale) +
                             static_cast<float>(f.Channel(c + 1)->offset))
        << "channel " << c + 1;
}

// A write cut short (here by the process's file size limit) leaves the file's position
// somewhere inside what it meant to write. A read of the steps it began at must still read
// them where they are, and not from wherever the failed write stopped.
TEST(LuranFloatRead, AReadAfterAFailedWriteReadsWhereItsStepsAre) {
  constexpr int kChannels = 2;
  constexpr std::uint64_t kSamples = 2000;
  kvtest::TempDir dir;
  writeFile(dir / "F.RMS", kChannels, kSamples);
  CLuran f(CFilename(dir / "F.RMS"), 100);
  ASSERT_TRUE(f.Open(CFile::modeReadWrite | CFile::typeBinary, true) && f.ReadHeader(0));
  f.AllocateBuffers(nullptr, 0, 0);
  // The raw values the file holds, written again over themselves.
  std::vector<std::vector<double>> raw(kChannels, std::vector<double>(kSamples));
  std::vector<const double*> rows(kChannels, nullptr);
  for (int c = 0; c < kChannels; ++c) {
    for (std::uint64_t s = 0; s < kSamples; ++s)
      raw[c][s] = rawSample(c, s) * f.Channel(c + 1)->scale + f.Channel(c + 1)->offset;
    rows[c] = raw[c].data();
  }
  f.WriteSteps(901, 100, rows.data(), 900);  // ends where the next write begins
  const std::uint64_t stepBytes = 2 * kChannels;
  const auto dataSize = std::filesystem::file_size(dir / "F.DTA");
  const auto limitAt = dataSize - (kSamples - 1050) * stepBytes;  // inside step 1050
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit low = old;
  low.rlim_cur = static_cast<rlim_t>(limitAt);
  void (*oldHandler)(int) = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
  bool threw = false;
  try {
    f.WriteSteps(1001, 100, rows.data(), 1000);
  } catch (const std::exception&) {
    threw = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(threw) << "the write past the limit fails";
  std::vector<std::vector<float>> got(kChannels, std::vector<float>(10)), want = got;
  std::vector<float*> outs{got[0].data(), got[1].data()};
  ASSERT_EQ(f.ReadBlockPhysicalFloat(1001, 10, outs.data()), 10u);
  CLuran fresh(CFilename(dir / "F.RMS"), 100);
  ASSERT_TRUE(fresh.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) && fresh.ReadHeader(0));
  fresh.AllocateBuffers(nullptr, 0, 0);
  std::vector<float*> wantOuts{want[0].data(), want[1].data()};
  ASSERT_EQ(fresh.ReadBlockPhysicalFloat(1001, 10, wantOuts.data()), 10u);
  EXPECT_EQ(got, want);
  for (std::uint64_t j = 0; j < 10; ++j)
    EXPECT_FLOAT_EQ(want[1][j], static_cast<float>(raw[1][1000 + j])) << "step " << 1001 + j;
}
