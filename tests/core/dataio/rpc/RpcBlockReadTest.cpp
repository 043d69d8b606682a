// The block reads of RPC III time histories against the values read step by step: doubles bit
// for bit, floats from float files byte for byte and from 16-bit files within float rounding,
// whatever the blocks' starts and lengths. The files are large enough that whole groups are
// read straight into the caller's memory, and end inside a group, on a group edge, or in a
// data area cut short, or before groups that the header does not count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../BlockReads.h"
#include "../OpenModes.h"
#include "RpcBytes.h"
#include "core/dataio/RPCFile.h"
#include "platform/CLocale.h"
#include "support/TempDir.h"

using namespace rpctest;

namespace {

struct Case {
  const char* label;
  bool isFloat;
  int channels;
  int ppg;
  std::uint64_t samples;    // the samples the header states
  std::uint64_t cutBytes;   // bytes taken off the end of the data area
  bool halfFrames;
  int extraGroups = 0;      // whole groups of other bytes after the stated frames
};

// Values over the whole 16-bit range, different per channel, with runs of equal values at the
// group edges.
double valueAt(int c, std::uint64_t s, int ppg) {
  const std::uint64_t k = (s - 1) % static_cast<std::uint64_t>(ppg);
  if (k < 3 || k + 3 >= static_cast<std::uint64_t>(ppg)) return 1000.0 * c - 5000.0;
  const std::uint64_t mixed = (s * 7919 + static_cast<std::uint64_t>(c) * 104729) % 65536;
  return static_cast<double>(static_cast<std::int64_t>(mixed) - 32768);
}

std::string fileBytes(const Case& k) {
  const int frame = k.ppg / 2;
  const std::uint64_t frames = (k.samples + frame - 1) / frame;
  Records r = {{"FORMAT", "BINARY_IEEE_LITTLE_END"},
               {"NUM_HEADER_BLOCKS", "*"},
               {"NUM_PARAMS", "*"},
               {"FILE_TYPE", "TIME_HISTORY"},
               {"DATA_TYPE", k.isFloat ? "FLOATING_POINT" : "SHORT_INTEGER"},
               {"DELTA_T", "0.001"},
               {"PTS_PER_FRAME", std::to_string(frame)},
               {"PTS_PER_GROUP", std::to_string(k.ppg)},
               {"CHANNELS", std::to_string(k.channels)},
               {"FRAMES", std::to_string(frames)},
               {"HALF_FRAMES", k.halfFrames ? "1" : "0"}};
  // Scales that no float holds exactly, so that the float road's rounding shows.
  for (int c = 1; c <= k.channels; ++c) {
    char scale[32];
    kv::snprintfC(scale, sizeof scale, "%.6f", 0.000305 * c + 0.0013);
    r.push_back({"SCALE.CHAN_" + std::to_string(c), scale});
  }
  for (auto& [key, v] : r)
    if (key == "NUM_PARAMS") v = std::to_string(r.size());
  const std::uint64_t groupCount = (frames * frame + k.ppg - 1) / k.ppg;
  std::string data = k.isFloat
      ? groups<float>(k.channels, k.ppg, k.samples, groupCount,
                      [&](int c, std::uint64_t s) { return valueAt(c, s, k.ppg) * 0.37; })
      : groups<std::int16_t>(k.channels, k.ppg, k.samples, groupCount,
                             [&](int c, std::uint64_t s) { return valueAt(c, s, k.ppg); });
  data.resize(data.size() - k.cutBytes);
  const std::size_t groupBytes = static_cast<std::size_t>(k.channels) * k.ppg * (k.isFloat ? 4 : 2);
  data.append(static_cast<std::size_t>(k.extraGroups) * groupBytes, '\x55');
  return header(r) + data;
}

// Every channel's physical values, step by step: the road every block read must agree with.
std::vector<std::vector<double>> stepByStep(CRPCFile& f) {
  const int n = f.GetChannelCount();
  const std::uint64_t total = f.GetSampleCount(-1);
  std::vector<std::vector<double>> v(static_cast<std::size_t>(n), std::vector<double>(total));
  for (std::uint64_t s = 1; s <= total; ++s) {
    const double* phys = f.ReadStepPhysical(s);
    for (int c = 1; c <= n; ++c) v[c - 1][s - 1] = phys[c];
  }
  return v;
}

// Within the rounding of computing the physical value in single precision.
bool closeAsFloat(float got, double want, double raw, double scale) {
  const double bound = std::ldexp(std::fabs(raw * scale) + std::fabs(want), -22);
  return std::fabs(static_cast<double>(got) - want) <= bound;
}

}  // namespace

TEST(RpcBlockRead, DoublesAndFloatsAgreeWithTheStepsWhateverTheBlocks) {
  const Case cases[] = {
      {"float, 1 channel, ends inside a group", true, 1, 2048, 40000, 0, false},
      {"float, 3 channels, ends on a group edge", true, 3, 1024, 24576, 0, false},
      {"float, 16 channels, data area cut inside a group", true, 16, 512, 12000, 16 * 512 * 4 - 1000, false},
      {"float, 2 channels, half frames", true, 2, 2048, 36000, 0, true},
      {"int16, 1 channel, ends inside a group", false, 1, 2048, 70001, 0, false},
      {"int16, 16 channels, ends on a group edge", false, 16, 1024, 8192, 0, false},
      {"int16, 5 channels, data area cut inside a group", false, 5, 2048, 30000, 700, false},
      {"int16, 2 channels, half frames", false, 2, 1024, 9000, 0, true},
      // Data after the stated frames: the reads end at the header's count, whatever follows.
      {"float, 2 channels, groups beyond the stated frames", true, 2, 1024, 5000, 0, false, 3},
      {"int16, 3 channels, groups beyond the stated frames", false, 3, 512, 1800, 0, true, 40},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    kvtest::TempDir dir;
    const auto p = dir / "b.rsp";
    kvtest::writeBytes(p, fileBytes(k));
    CRPCFile f{CFilename(p.string())};
    ASSERT_TRUE(f.Open(dataiotest::kRead, false) && f.ReadHeader(0));
    f.AllocateBuffers(nullptr, 0, 0);
    if (k.halfFrames) f.SetHalfFrameMode(1);
    const std::uint64_t total = f.GetSampleCount(-1);
    ASSERT_GT(total, 0u);
    const auto want = stepByStep(f);
    // Whole groups at once, groups and a bit, blocks that start inside a group, blocks that
    // start a group of the half-frame view, a single call.
    const std::uint64_t ppg = static_cast<std::uint64_t>(k.ppg);
    const std::pair<std::uint64_t, std::uint64_t> reads[] = {
        {1, 16 * ppg}, {1, 9 * ppg + 3}, {ppg + 1, 32 * ppg}, {5, 8 * ppg},
        {ppg - ppg / 4 + 1, 16 * ppg}, {1, 1000}, {1, total}};
    for (const auto& [first, block] : reads)
      for (bool skipSecond : {false, true}) {
        SCOPED_TRACE("from " + std::to_string(first) + " in blocks of " + std::to_string(block) +
                     (skipSecond ? ", channel 2 left out" : ""));
        const auto doubles = dataiotest::readInBlocks<double>(f, first, block, skipSecond ? 2 : 0);
        const auto floats = dataiotest::readInBlocks<float>(f, first, block, skipSecond ? 2 : 0);
        for (int c = 1; c <= k.channels; ++c) {
          const bool skipped = skipSecond && c == 2;
          const double scale = f.Channel(c)->scale;
          std::size_t wrong = 0;
          for (std::uint64_t s = first; s <= total; ++s) {
            const double w = want[c - 1][s - 1];
            const double d = doubles[c - 1][s - 1];
            const float x = floats[c - 1][s - 1];
            if (skipped) {
              wrong += d != -7.0 || x != -7.0f;
              continue;
            }
            std::uint64_t dBits, wBits;
            std::memcpy(&dBits, &d, 8);
            std::memcpy(&wBits, &w, 8);
            const bool floatOk = k.isFloat ? x == static_cast<float>(w) : closeAsFloat(x, w, w / scale, scale);
            if (dBits != wBits || !floatOk) {
              if (wrong++ < 3)
                ADD_FAILURE() << "channel " << c << " sample " << s << ": step " << w << ", double " << d
                              << ", float " << x;
            }
          }
          EXPECT_EQ(wrong, 0u) << "channel " << c;
        }
      }
  }
}

// The floats from 16-bit files are the same however the blocks fall: a block that starts a
// run of whole groups and one that starts inside a group give the same value for a sample.
TEST(RpcBlockRead, FloatsFromInt16DoNotDependOnTheBlocks) {
  const Case k{"int16, 3 channels", false, 3, 2048, 50000, 0, false};
  kvtest::TempDir dir;
  const auto p = dir / "c.rsp";
  kvtest::writeBytes(p, fileBytes(k));
  CRPCFile f{CFilename(p.string())};
  ASSERT_TRUE(f.Open(dataiotest::kRead, false) && f.ReadHeader(0));
  f.AllocateBuffers(nullptr, 0, 0);
  const auto whole = dataiotest::readInBlocks<float>(f, 1, 16 * 2048);
  for (std::uint64_t block : {1u, 777u, 4096u}) {
    const auto pieces = dataiotest::readInBlocks<float>(f, 1, block);
    for (int c = 0; c < k.channels; ++c)
      EXPECT_EQ(std::memcmp(pieces[c].data(), whole[c].data(), whole[c].size() * sizeof(float)), 0)
          << "channel " << c + 1 << ", blocks of " << block;
  }
}

// The floats from 16-bit files are each raw value times the scale plus the offset in single
// precision, the product rounded before the sum (a fused multiply-add gives other last bits),
// whatever the width the processor converts them in: blocks from the first sample, blocks that
// start inside a group and leave fewer values than a vector holds, scales no float holds and
// offsets that are not zero, one channel and many.
TEST(RpcBlockRead, FloatsFromInt16AreTheRawTimesTheScalePlusTheOffset) {
  auto rounded = [](std::int16_t raw, float scale, float offset) {
    volatile float product = static_cast<float>(raw) * scale;
    return product + offset;
  };
  const Case cases[] = {{"int16, 1 channel", false, 1, 2048, 50003, 0, false},
                        {"int16, 16 channels", false, 16, 1024, 20001, 0, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    kvtest::TempDir dir;
    const auto p = dir / "o.rsp";
    kvtest::writeBytes(p, fileBytes(k));
    CRPCFile f{CFilename(p.string())};
    ASSERT_TRUE(f.Open(dataiotest::kRead, false) && f.ReadHeader(0));
    f.AllocateBuffers(nullptr, 0, 0);
    for (int c = 1; c <= k.channels; ++c)
      f.SetChannelScaleOffset(c, f.Channel(c)->scale, c % 2 ? 0.37 * c - 1.1 : 0.0);
    const std::uint64_t total = f.GetSampleCount(-1);
    const std::pair<std::uint64_t, std::uint64_t> reads[] = {{1, total}, {1, 4096}, {7, 777}, {1000, 13}};
    for (const auto& [first, block] : reads) {
      SCOPED_TRACE("from " + std::to_string(first) + " in blocks of " + std::to_string(block));
      const auto floats = dataiotest::readInBlocks<float>(f, first, block);
      for (int c = 1; c <= k.channels; ++c) {
        const float scale = static_cast<float>(f.Channel(c)->scale);
        const float offset = static_cast<float>(f.Channel(c)->offset);
        std::size_t wrong = 0;
        for (std::uint64_t s = first; s <= total; ++s) {
          // The file's last frame is filled up with zeros.
          const auto raw = static_cast<std::int16_t>(s <= k.samples ? valueAt(c, s, k.ppg) : 0.0);
          const float want = rounded(raw, scale, offset);
          const float got = floats[c - 1][s - 1];
          if (std::memcmp(&got, &want, sizeof want) != 0 && wrong++ < 3)
            ADD_FAILURE() << "channel " << c << " sample " << s << ": " << got << ", want " << want;
        }
        EXPECT_EQ(wrong, 0u) << "channel " << c;
      }
    }
  }
}
