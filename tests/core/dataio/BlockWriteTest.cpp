// The block writers of RPC III and LURAN files against steps written one at a time: the same
// physical values written either way give the same file bytes and the same overflow record.
// The one-at-a-time form below is the reference (PhysicalToRaw per value with clipping, then
// WriteStep), kept here so that the block path can never drift from it unnoticed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "OpenModes.h"
#include "LuranBytes.h"
#include "core/dataio/Luran.h"
#include "core/dataio/RPCFile.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace {

using dataiotest::kCreate;

template <typename T>
void writeStepByStep(CInputfile& f, std::uint64_t first, std::uint64_t count, const T* const* in,
                     std::uint64_t start) {
  const int n = f.GetChannelCount();
  std::vector<double> step(static_cast<std::size_t>(n) + 1, 0.0);
  for (std::uint64_t k = 0; k < count; ++k) {
    for (int c = 1; c <= n; ++c) step[c] = f.PhysicalToRaw(c, in[c - 1][start + k], true);
    f.WriteStep(first + k, step.data());
  }
}

// Values of every kind a writer meets: in range, exactly half a raw step (the rounding
// boundary, both signs), past the clip limits, infinite and NaN. `step` is the channel's raw
// step; float files take them as they are.
std::vector<double> samples(std::uint64_t count, int c, double step) {
  std::vector<double> v(static_cast<std::size_t>(count));
  for (std::uint64_t j = 0; j < count; ++j) {
    const double x = static_cast<double>(j);
    double y = 25000.0 * step * std::sin(0.0021 * x * c + c);
    switch ((j * 7 + static_cast<std::uint64_t>(c)) % 23) {
      case 0: y = (static_cast<double>(j % 300) + 0.5) * step; break;
      case 1: y = -(static_cast<double>(j % 300) + 0.5) * step; break;
      case 2: y = 40000.0 * step; break;  // clipped
      case 3: y = -1e30; break;
      case 4: y = std::numeric_limits<double>::infinity(); break;
      case 5: y = std::numeric_limits<double>::quiet_NaN(); break;
      case 6: y = -0.0; break;
      default: break;
    }
    v[static_cast<std::size_t>(j)] = y;
  }
  return v;
}

struct Data {
  std::vector<std::vector<double>> d;
  std::vector<std::vector<float>> f;
  std::vector<const double*> dp;
  std::vector<const float*> fp;
  Data(int n, std::uint64_t count, const std::vector<double>& steps) {
    for (int c = 1; c <= n; ++c) {
      d.push_back(samples(count, c, steps[static_cast<std::size_t>(c - 1)]));
      f.emplace_back(d.back().begin(), d.back().end());
    }
    for (int c = 0; c < n; ++c) {
      dp.push_back(d[static_cast<std::size_t>(c)].data());
      fp.push_back(f[static_cast<std::size_t>(c)].data());
    }
  }
};

// One write of a case: `first` steps from input position `start`; a read position set before
// it makes the first step go in place.
struct Write {
  std::uint64_t first, count, start;
  bool setReadPosition = false;
};

// Runs the writes with overflow tracking on, through the block writers or the reference, and
// closes the file; returns the overflow record.
std::pair<bool, int> writeAll(CInputfile& f, const std::vector<Write>& writes, const Data& data,
                              bool block, bool floatInput) {
  f.EnableOverflowTracking(true);
  for (const Write& w : writes) {
    if (w.setReadPosition) f.SetReadPosition(w.first);
    if (block && floatInput) f.WriteStepsFloat(w.first, w.count, data.fp.data(), w.start);
    else if (block) f.WriteSteps(w.first, w.count, data.dp.data(), w.start);
    else if (floatInput) writeStepByStep(f, w.first, w.count, data.fp.data(), w.start);
    else writeStepByStep(f, w.first, w.count, data.dp.data(), w.start);
  }
  const std::pair<bool, int> overflow{f.HasOverflow(), f.OverflowChannel()};
  f.FreeBuffers();
  f.Close();
  return overflow;
}

struct RpcCase {
  const char* name;
  int dataType;                 // 1: 16-bit, 2: float
  std::vector<double> scales;   // one per channel; 0 is allowed
  std::uint64_t samples;
  int pointsPerFrame, pointsPerGroup;
  std::vector<Write> writes;
  bool floatInput;
};

std::unique_ptr<CRPCFile> newRpc(const std::filesystem::path& p, const RpcCase& k) {
  auto f = std::make_unique<CRPCFile>(CFilename(p.string()));
  EXPECT_TRUE(f->Open(kCreate, false));
  CInputfile::HEADER templ;
  templ.fileTypeText = "TIME_HISTORY";
  templ.timeTypeText = "RESPONSE";
  templ.pointsPerFrame = k.pointsPerFrame;
  templ.pointsPerGroup = k.pointsPerGroup;
  templ.channels.resize(2);
  templ.channels[1].storageCode = k.dataType;
  const int n = static_cast<int>(k.scales.size());
  f->InitNewFile(0, &templ, n, k.samples, FT_RPC, 0, k.dataType);
  DS_Typ channel;
  for (int c = 1; c <= n; ++c) {
    f->InitChannel(c, &channel, 0, 0);
    f->SetChannelScaleNoOffset(c, k.scales[static_cast<std::size_t>(c - 1)]);
  }
  f->SetSampleRate(100.0);
  EXPECT_EQ(f->WriteHeader(nullptr, nullptr), 1);
  f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

class BlockWrite : public ::testing::Test {
 protected:
  void SetUp() override { kv::setClock(&clock); }  // the header's DATE is the same in both files
  void TearDown() override { kv::setClock(nullptr); }
  kv::ManualClock clock{1797413400};
  kvtest::TempDir dir;
};

// Writes of a 20000-step file that start and end around group ends (2048 steps a group).
const std::vector<Write> kAroundGroupEnds = {{1, 2047, 0},       {2048, 2, 2047},    {2050, 2048, 2049},
                                             {4098, 2047, 4097}, {6145, 2048, 6144}, {8193, 4097, 8192},
                                             {12290, 7711, 12289}};

TEST_F(BlockWrite, RpcBlocksGiveTheBytesOfSingleSteps) {
  const std::vector<RpcCase> cases = {
      // Odd block lengths across several groups; the file ends inside a group and a frame.
      {"int16", 1, {0.01, 0.003, 1.0}, 5000, 1024, 2048, {{1, 1, 0}, {2, 7, 1}, {9, 2047, 8}, {2056, 2945, 2055}}, false},
      {"int16 from floats", 1, {0.01, 0.25}, 5000, 1024, 2048, {{1, 5000, 0}}, true},
      {"float", 2, {1.0, 1.0}, 4096, 1024, 2048, {{1, 4096, 0}}, false},
      {"float from floats", 2, {1.0, 1.0, 1.0, 1.0}, 6001, 1024, 2048, {{1, 3000, 0}, {3001, 3001, 3000}}, true},
      // Blocks of more groups than go out in one write (1 MB), the file ending inside a group.
      {"long float blocks", 2, {1.0, 1.0}, 300001, 1024, 2048, {{1, 170000, 0}, {170001, 130001, 170000}}, true},
      // Less than one group; a channel whose scale is 0.
      {"short", 1, {0.5, 0.0}, 100, 1024, 2048, {{1, 100, 0}}, false},
      // Small frames and groups, five channels, a block that ends on a group end.
      {"small groups", 1, {0.1, 0.2, 0.3, 0.4, 0.5}, 3000, 256, 512, {{1, 1536, 0}, {1537, 1464, 1536}}, false},
      // Steps out of order, a block starting in the middle of a group, a read position set
      // before a block (its first step is written in place) and a step written twice.
      {"out of order", 1, {0.01, 0.02}, 5000, 1024, 2048,
       {{3000, 2001, 2999}, {1, 2999, 0}, {3000, 50, 10, true}, {4095, 3, 100}}, false},
      {"index 0", 2, {1.0}, 300, 1024, 2048, {{0, 301, 0}}, false},
      // Blocks that start and end one step either side of group ends, of exactly one group and
      // of two groups and a step, the file written in several calls: whole groups go to the
      // file past the group buffer, the steps around them through it.
      {"float groups around their ends", 2, {1.0}, 20000, 1024, 2048, kAroundGroupEnds, true},
      {"float from doubles around group ends", 2, {1.0, 1.0}, 20000, 1024, 2048, kAroundGroupEnds, false},
      {"int16 groups around their ends", 1, {0.01, 0.5, 0.003}, 20000, 1024, 2048, kAroundGroupEnds, true},
      // More pieces (channels times groups) than one gathered write takes before its 1 MB.
      {"many channels, small groups", 2, std::vector<double>(20, 1.0), 30000, 128, 128,
       {{1, 12345, 0}, {12346, 17655, 12345}}, true},
      // A 16-bit run of more than 1 MB in one call.
      {"long int16 run", 1, {0.02}, 600000, 1024, 2048, {{1, 600000, 0}}, true},
      // Whole groups written past the group buffer, then steps out of order that build on it.
      {"float out of order", 2, {1.0, 1.0}, 9000, 1024, 2048,
       {{1, 6200, 0}, {3000, 50, 10}, {6201, 2000, 6200}, {100, 3, 7, true}, {8201, 800, 8200}}, true},
  };
  for (const RpcCase& k : cases) {
    SCOPED_TRACE(k.name);
    const int n = static_cast<int>(k.scales.size());
    std::vector<double> steps = k.scales;
    for (double& s : steps) s = s == 0.0 ? 1.0 : s;
    const Data data(n, k.samples + 1, steps);
    auto run = [&](const char* name, bool block) {
      auto f = newRpc(dir / name, k);
      return writeAll(*f, k.writes, data, block, k.floatInput);
    };
    const auto one = run("one.rsp", false);
    const auto all = run("all.rsp", true);
    const std::string expected = kvtest::readBytes(dir / "one.rsp");
    EXPECT_GT(expected.size(), k.samples * static_cast<std::uint64_t>(n) * 2);
    EXPECT_TRUE(expected == kvtest::readBytes(dir / "all.rsp"));
    EXPECT_EQ(one, all);
    EXPECT_EQ(one.first, k.dataType == 1);
  }
}

// The overflow channel is that of the last step outside the range, whichever channel that is.
TEST_F(BlockWrite, RpcOverflowRecordsTheLastOverflowingStep) {
  RpcCase k{"overflow", 1, {1.0, 1.0, 1.0}, 4000, 1024, 2048, {}, false};
  std::vector<std::vector<double>> v(3, std::vector<double>(4000, 0.0));
  v[2][10] = 1e6;     // channel 3 early
  v[0][3000] = -1e6;  // channel 1 in a later group
  v[1][500] = 1e6;
  const double* in[] = {v[0].data(), v[1].data(), v[2].data()};
  auto f = newRpc(dir / "o.rsp", k);
  f->EnableOverflowTracking(true);
  f->WriteSteps(1, 4000, in, 0);
  EXPECT_TRUE(f->HasOverflow());
  EXPECT_EQ(f->OverflowChannel(), 1);
  f->EnableOverflowTracking(true);
  f->WriteSteps(1, 2000, in, 0);
  EXPECT_EQ(f->OverflowChannel(), 2);
  f->EnableOverflowTracking(false);
  f->WriteSteps(1, 4000, in, 0);
  EXPECT_FALSE(f->HasOverflow());
}

std::unique_ptr<CLuran> newLuran(const std::filesystem::path& path, std::uint64_t count,
                                 const std::vector<int>& types) {
  auto f = std::make_unique<CLuran>(CFilename(path), 100);
  EXPECT_TRUE(f->Open(kCreate, true));
  const int n = static_cast<int>(types.size());
  f->InitNewFile(0, nullptr, n, count, 0, 0, 1);
  DS_Typ templ;
  f->InitChannel(0, &templ);
  for (int c = 1; c <= n; ++c) {
    f->InitChannel(c, f->Channel(0));
    f->SetChannelName(c, "Ch" + std::to_string(c));
    f->SetChannelDataType(c, types[static_cast<std::size_t>(c - 1)]);
  }
  return f;
}

TEST_F(BlockWrite, LuranBlocksGiveTheBytesOfSingleSteps) {
  struct Case {
    const char* name;
    std::vector<int> types;  // SetChannelDataType codes: 1 signed 16-bit, 2 float, 4 unsigned, 16 32-bit
    std::uint64_t samples;
    std::vector<Write> writes;
    bool floatInput;
  };
  // More than one write buffer (about 512 KB of steps) in the long cases.
  const std::vector<Case> cases = {
      {"16-bit", {1, 1, 1}, 100000, {{1, 3, 0}, {4, 99997, 3}}, false},
      {"mixed", {1, 2, 16, 4}, 70001, {{1, 70001, 0}}, false},
      {"mixed from floats", {16, 1, 2}, 70001, {{1, 35000, 0}, {35001, 35001, 35000}}, true},
      {"out of order", {1, 2}, 1000, {{501, 500, 500}, {1, 500, 0}, {200, 5, 7}}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const int n = static_cast<int>(k.types.size());
    const Data data(n, k.samples + 1, std::vector<double>(static_cast<std::size_t>(n), 20.0 / 65536));
    auto run = [&](const char* name, bool block) {
      auto f = newLuran(dir / (std::string(name) + ".RMS"), k.samples, k.types);
      for (int c = 1; c <= n; ++c)
        if (k.types[static_cast<std::size_t>(c - 1)] == 1) f->SetChannelFullScale(c, -10, 10);
      f->PrepareLayout();
      f->WriteHeader(0, 0);
      f->AllocateBuffers(nullptr, 0, 0);
      return writeAll(*f, k.writes, data, block, k.floatInput);
    };
    const auto one = run("ONE", false);
    const auto all = run("ALL", true);
    const std::string expected = kvtest::readBytes(dir / "ONE.DTA");
    EXPECT_GT(expected.size(), 0u);
    EXPECT_TRUE(expected == kvtest::readBytes(dir / "ALL.DTA"));
    EXPECT_EQ(one, all);
    EXPECT_TRUE(one.first);
  }
}

// Channels that share a 16-bit word through their masks, and a shifted one: each stores its
// whole word, the later channel over the earlier, in either path.
TEST_F(BlockWrite, LuranSharedAndShiftedWordsMatchSingleSteps) {
  using namespace lurantest;
  const std::uint32_t count = 40000;
  Channel ch[3];
  ch[0].name = "A";
  ch[0].mask = 0x0FFF;
  ch[0].unitsPerStep = 2;
  ch[1].name = "B";
  ch[1].bits = -16;
  ch[1].mask = 0xFFF0;
  ch[1].unitsPerStep = 2;
  ch[2].name = "C";
  ch[2].mask = 0xFF00;
  ch[2].position = 1;
  ch[2].unitsPerStep = 2;
  for (Channel& c : ch) {
    c.samples = count;
    c.scale = 0.01f;
  }
  const Data data(3, count, {0.01, 0.01, 0.01});
  auto run = [&](const char* name, bool block) {
    const std::string base = name;
    kvtest::writeBytes(dir / (base + ".RMS"), header(3, 1, 4, count, base + ".DTA", ch, 3));
    kvtest::writeBytes(dir / (base + ".DTA"), std::string(std::size_t{count} * 4, '\0'));
    CLuran f(CFilename(dir / (base + ".RMS")), 100);
    EXPECT_TRUE(f.Open(CFile::modeReadWrite | CFile::typeBinary, true));
    EXPECT_TRUE(f.ReadHeader(0));
    f.AllocateBuffers(nullptr, 0, 0);
    EXPECT_EQ(f.Channel(2)->bitShift, 4);
    if (block) f.WriteSteps(1, count, data.dp.data(), 0);
    else writeStepByStep(f, 1, count, data.dp.data(), 0);
    f.FreeBuffers();
    f.Close();
    return kvtest::readBytes(dir / (base + ".DTA"));
  };
  const std::string one = run("ONE", false);
  EXPECT_EQ(one.size(), std::size_t{count} * 4);
  EXPECT_TRUE(one == run("ALL", true));
}

}  // namespace
