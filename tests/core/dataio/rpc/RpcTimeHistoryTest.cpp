// RPC III time histories: hand-made files of both data types, several groups and half frames,
// bad headers, and round trips through the writer.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "../OpenModes.h"
#include "RpcBytes.h"
#include "core/dataio/PositionalReads.h"
#include "core/dataio/RPCFile.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace rpctest;

namespace {

using dataiotest::kRead;
using dataiotest::kCreate;

// The file object comes back even when opening or reading the header fails, so callers must check
// ok before using it. Buffers are allocated after a good header, as ReadStep and the block reads
// in these tests expect.
std::unique_ptr<CRPCFile> openRpc(const std::filesystem::path& p, bool& ok) {
  auto f = std::make_unique<CRPCFile>(CFilename(p.string()));
  ok = f->Open(kRead, false) && f->ReadHeader(0);
  if (ok) f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

// 2 channels, frames of 4, groups of 8, 3 frames: the second group is padded. Keys in lower
// case and in unusual order, with keys no reader needs.
std::string int16File() {
  Records r = {{"FORMAT", "BINARY"},           {"NUM_HEADER_BLOCKS", "2"},
               {"NUM_PARAMS", "16"},           {"channels", "2"},
               {"FILE_TYPE", "TIME_HISTORY"},  {"DATA_TYPE", "SHORT_INTEGER"},
               {"delta_t", "0.001"},           {"PTS_PER_FRAME", "4"},
               {"PTS_PER_GROUP", "8"},         {"FRAMES", "3"},
               {"half_frames", "0"},           {"SCALE.CHAN_1", "0.5"},
               {"scale.chan_2", "2"},          {"desc.chan_1", "Force"},
               {"UNITS.CHAN_2", "kN"},         {"VENDOR_KEY", "ignored"}};
  // This first build is just to prove the size: 16 records of 128 bytes make 2048 bytes, which is
  // four 512-byte blocks. The block count is then corrected from 2 to 4 and the header built
  // again, so that the data starts where the header says.
  std::string bytes = header(r);
  EXPECT_EQ(bytes.size(), 2048u);
  r[1].second = "4";
  bytes = header(r);
  // Channel 1 holds ten times the sample number and channel 2 its negative, so a value read back
  // tells both its channel and its sample. Sample 9, the first of the second group, holds 90 and
  // -9.
  bytes += groups<std::int16_t>(2, 8, 12, 2, [](int c, std::uint64_t s) { return c == 1 ? 10 * s : -static_cast<int>(s); });
  return bytes;
}

// Blocks from every sample of the file and just past its end.
void expectPositionalReadsMatch(CRPCFile& f, const std::string& label) {
  std::vector<dataiotest::BlockRequest> requests;
  // The sample count is that of the current view, so a file switched to the half-frame view is
  // tested over that shorter range. With 12 samples there are 13 starts and 6 lengths, 78
  // requests; start 13 lies past the end, and length 40 overruns the file from each start.
  for (std::uint64_t first = 1; first <= f.GetSampleCount(-1) + 1; ++first)
    for (std::uint64_t count : {1u, 2u, 5u, 8u, 13u, 40u}) requests.push_back({first, count});
  dataiotest::expectPositionalReadsMatch(f, requests, label);
}

}  // namespace

TEST(RpcTimeHistory, ReadsInt16GroupsWithLowerCaseKeysAndPaddedLastGroup) {
  kvtest::TempDir dir;
  const auto p = dir / "a.rsp";
  kvtest::writeBytes(p, int16File());
  bool ok = false;
  auto f = openRpc(p, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(f->GetFileType(), FT_RPC);
  EXPECT_EQ(f->GetChannelCount(), 2);
  EXPECT_EQ(f->GetSampleCount(-1), 12u);
  // The rate is the inverse of the delta_t record: 1 / 0.001 = 1000.
  EXPECT_DOUBLE_EQ(f->GetSampleRate(-1), 1000.0);
  EXPECT_EQ(f->GetChannelName(1), "Force");
  EXPECT_EQ(f->GetChannelUnit(2), "kN");
  // Samples 8 and 9 lie on either side of the group boundary, and 12 is the last real sample
  // before the padding.
  for (std::uint64_t s : {1u, 8u, 9u, 12u}) {
    // The array is indexed by channel number from 1. These are the stored values, before the SCALE
    // records are applied.
    double* step = f->ReadStep(s);
    EXPECT_EQ(step[1], 10.0 * s) << s;
    EXPECT_EQ(step[2], -static_cast<double>(s)) << s;
  }
  // Stored 90 times the channel 1 scale of 0.5.
  EXPECT_DOUBLE_EQ(f->ReadStepPhysical(9)[1], 45.0);
  EXPECT_DOUBLE_EQ(f->ReadValue(99, 2), -12.0);  // beyond the end: the last sample
  std::vector<double> a(12), b(12);
  double* out[] = {a.data(), b.data()};
  // Samples 2 to 12 are 11 values. The buffers have room for 12 while 20 are asked for, so the
  // read must stop at the end of the file. Unlike ReadStep, the output array counts channels from
  // 0.
  ASSERT_EQ(f->ReadBlockPhysical(2, 20, out), 11u);
  EXPECT_DOUBLE_EQ(a[0], 10.0);      // sample 2 * 10 * 0.5
  EXPECT_DOUBLE_EQ(a[10], 60.0);     // sample 12
  EXPECT_DOUBLE_EQ(b[6], -16.0);     // sample 8 * -1 * 2
  EXPECT_DOUBLE_EQ(b[7], -18.0);     // sample 9, second group
  // Lower-case arguments are not upper-cased by the lookup.
  EXPECT_EQ(f->GetHeaderValue("DELTA_T"), "0.001");
  EXPECT_EQ(f->GetHeaderValue("delta_t"), "");
  expectPositionalReadsMatch(*f, "16-bit");
}

TEST(RpcTimeHistory, ReadsFloatFileWithHalfFrame) {
  kvtest::TempDir dir;
  const auto p = dir / "f.rsp";
  Records r = {{"FORMAT", "BINARY_IEEE_LITTLE_END"}, {"NUM_HEADER_BLOCKS", "1"}, {"NUM_PARAMS", "9"},
               {"FILE_TYPE", "TIME_HISTORY"}, {"DATA_TYPE", "FLOATING_POINT"}, {"CHANNELS", "1"},
               {"PTS_PER_FRAME", "4"}, {"PTS_PER_GROUP", "4"}, {"FRAMES", "2"}};
  const std::string bytes = header(r);
  // Nine records of 128 bytes take 1152 bytes, which the header fills up to three whole blocks of
  // 512. NUM_HEADER_BLOCKS is set to that count before the file is written.
  ASSERT_EQ(bytes.size(), 1536u);
  r[1].second = "3";
  kvtest::writeBytes(p, header(r) + groups<float>(1, 4, 8, 2, [](int, std::uint64_t s) { return s * 0.25; }));
  bool ok = false;
  auto f = openRpc(p, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(f->GetSampleCount(-1), 8u);
  // Sample 7 holds 7 * 0.25 = 1.75, and with no SCALE record the physical value equals the stored
  // one.
  EXPECT_FLOAT_EQ(static_cast<float>(f->ReadStepPhysical(7)[1]), 1.75f);

  const auto q = dir / "h.rsp";
  Records h = r;
  h[1].second = "3";
  h[2].second = "10";
  // The tenth record still fits the three blocks (1280 of 1536 bytes), so the data offset does not
  // change.
  h.push_back({"HALF_FRAMES", "1"});
  kvtest::writeBytes(q, header(h) + groups<float>(1, 4, 8, 2, [](int, std::uint64_t s) { return s * 0.25; }));
  auto g = openRpc(q, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(g->GetHalfFrameCount(), 1);
  // The view leaves out half a frame, two samples, at each end of the eight samples present. View
  // samples 1 to 4 are therefore stored samples 3 to 6, holding 0.75 to 1.5.
  g->SetHalfFrameMode(1);
  EXPECT_EQ(g->GetSampleCount(-1), 4u);
  EXPECT_FLOAT_EQ(static_cast<float>(g->ReadStep(1)[1]), 0.75f);  // sample 4/2 + 1 = 3
  std::vector<double> v(4);
  double* out[] = {v.data()};
  ASSERT_EQ(g->ReadBlockPhysical(1, 4, out), 4u);
  EXPECT_DOUBLE_EQ(v[0], 0.75);
  EXPECT_DOUBLE_EQ(v[3], 1.5);
  // Here f is still in the full view and g in the half-frame view, so the same comparison covers
  // both ways of mapping a sample to its place in the file.
  expectPositionalReadsMatch(*f, "float");
  expectPositionalReadsMatch(*g, "float, half frames");
}

// Blocks read positionally as floats hold the doubles' values narrowed, bit for bit, read by
// several threads at once: from every sample, within a group and across groups, for all
// channels or some, in the half-frame view, and from a file cut inside a group after it was
// opened (the scattered read cannot fill the block). Only float files read so; a 16-bit
// file's floats are rounded from other arithmetic.
TEST(RpcTimeHistory, PositionalFloatReadsHoldTheDoublesValues) {
  kvtest::TempDir dir;
  {
    const auto p = dir / "i.rsp";
    kvtest::writeBytes(p, int16File());
    bool ok = false;
    auto f = openRpc(p, ok);
    ASSERT_TRUE(ok);
    // Concurrent block reads and concurrent float block reads are separate abilities: a 16-bit
    // file offers the first but not the second, so callers must ask for each.
    EXPECT_TRUE(f->ReadsBlocksConcurrently());
    EXPECT_FALSE(f->ReadsFloatBlocksConcurrently());
  }
  // Steps of 0.375 are exact in binary, and the 1000 between channels keeps their values apart. No
  // sample of the three channels comes to -7, the filler used below for places that were not
  // written.
  const auto value = [](int c, std::uint64_t s) { return c * 1000.0 + s * 0.375 - 7.0; };
  Records r = {{"FORMAT", "BINARY_IEEE_LITTLE_END"}, {"NUM_HEADER_BLOCKS", "1"}, {"NUM_PARAMS", "10"},
               {"FILE_TYPE", "TIME_HISTORY"}, {"DATA_TYPE", "FLOATING_POINT"}, {"CHANNELS", "3"},
               {"PTS_PER_FRAME", "4"}, {"PTS_PER_GROUP", "8"}, {"FRAMES", "9"}, {"HALF_FRAMES", "1"}};
  // The header is built once to learn its size, and the block count derived from it is then put in
  // the record. Ten records take three blocks.
  r[1].second = std::to_string(header(r).size() / 512);
  // 36 samples in groups of 8 need five groups, the last one holding just four samples per
  // channel.
  const std::string data = groups<float>(3, 8, 36, 5, value);
  struct Case {
    const char* label;
    std::size_t cutTo;  // data bytes left after opening
    int halfFrames;
  };
  // A group is 3 channels of 8 floats, 96 bytes.
  for (const Case c : {Case{"whole groups", data.size(), 0}, Case{"half frames", data.size(), 1},
                       Case{"cut inside a group", 3 * 96 + 40, 0}}) {
    SCOPED_TRACE(c.label);
    const auto p = dir / "f.rsp";
    const std::string head = header(r);
    kvtest::writeBytes(p, head + data);
    bool ok = false;
    auto f = openRpc(p, ok);
    ASSERT_TRUE(ok);
    // The header has been read by now, so the missing data is met by the block reads and not by
    // the header checks. The cut case keeps 328 bytes: three whole groups, then channel 1's eight
    // floats of the fourth group and the first two of channel 2.
    std::filesystem::resize_file(p, head.size() + c.cutTo);
    f->SetHalfFrameMode(c.halfFrames);
    ASSERT_TRUE(f->ReadsFloatBlocksConcurrently());
    // One request together with its result. Each block is filled by one thread and compared after
    // all threads have ended.
    struct Block {
      std::uint64_t first, count;
      unsigned channels;  // bit c - 1: channel c wanted
      std::uint64_t got = 0;
      std::vector<std::vector<float>> values;
    };
    // The list is complete before any thread starts, because growing it would move the blocks the
    // threads refer to. Masks 7, 2 and 5 ask for all three channels, channel 2 alone, and channels
    // 1 and 3 with a gap between them.
    std::vector<Block> blocks;
    for (std::uint64_t first = 1; first <= f->GetSampleCount(-1) + 1; ++first)
      for (std::uint64_t count : {1u, 2u, 5u, 8u, 9u, 17u, 40u})
        for (unsigned channels : {7u, 2u, 5u}) blocks.push_back({first, count, channels, 0, {}});
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        // The threads share the file object but not the scratch memory. Thread t takes blocks t, t
        // + 4, t + 8 and so on, so no two threads write to the same block and no lock is needed
        // here.
        std::vector<unsigned char> scratch;
        for (std::size_t i = t; i < blocks.size(); i += 4) {
          Block& b = blocks[i];
          // The filler shows which places the read left alone: those beyond the samples delivered
          // and those of channels not asked for.
          b.values.assign(3, std::vector<float>(b.count, -7.0f));
          float* outs[3];
          // A null pointer marks a channel as not wanted. With mask 5, outs[1] is null and the
          // second buffer keeps its filler.
          for (int k = 0; k < 3; ++k) outs[k] = (b.channels >> k & 1) ? b.values[k].data() : nullptr;
          b.got = f->ReadBlockPhysicalFloatAt(b.first, b.count, outs, scratch);
        }
      });
    // The results may be looked at only once every thread has finished writing them.
    for (std::thread& t : threads) t.join();
    std::vector<unsigned char> scratch;
    for (const Block& b : blocks) {
      // The same filler as in the float buffers, so a whole-buffer comparison also proves that
      // both reads leave the same places untouched.
      std::vector<std::vector<double>> want(3, std::vector<double>(b.count, -7.0));
      double* outs[3];
      for (int k = 0; k < 3; ++k) outs[k] = (b.channels >> k & 1) ? want[k].data() : nullptr;
      const std::uint64_t got = f->ReadBlockPhysicalAt(b.first, b.count, outs, scratch);
      ASSERT_EQ(b.got, got) << "from " << b.first << ", " << b.count << ", channels " << b.channels;
      // All b.count places are compared, not just the ones delivered. Comparing bit patterns is
      // stricter than ==, which takes 0.0 and -0.0 as equal and NaN as unequal to itself.
      for (int k = 0; k < 3; ++k)
        for (std::uint64_t j = 0; j < b.count; ++j)
          ASSERT_EQ(std::bit_cast<std::uint32_t>(b.values[k][j]),
                    std::bit_cast<std::uint32_t>(static_cast<float>(want[k][j])))
              << "from " << b.first << ", " << b.count << ", channels " << b.channels << ", channel "
              << k + 1 << ", value " << j;
    }
  }
}

// An edit in the half-frame view lands where that view reads it, half a frame into the data,
// whether the steps follow a new read position or not, and leaves the group held for reading
// as the file has it.
TEST(RpcTimeHistory, EditsInTheHalfFrameViewLandWhereTheyAreRead) {
  kvtest::TempDir dir;
  Records h = {{"FORMAT", "BINARY_IEEE_LITTLE_END"}, {"NUM_HEADER_BLOCKS", "3"}, {"NUM_PARAMS", "10"},
               {"FILE_TYPE", "TIME_HISTORY"}, {"DATA_TYPE", "FLOATING_POINT"}, {"CHANNELS", "1"},
               {"PTS_PER_FRAME", "4"}, {"PTS_PER_GROUP", "4"}, {"FRAMES", "2"}, {"HALF_FRAMES", "1"}};
  const std::string original = header(h) + groups<float>(1, 4, 8, 2, [](int, std::uint64_t s) { return s * 0.25; });
  // The eight floats stand at the end of the file, so the offset of the data follows from the file
  // size.
  const std::size_t data = original.size() - 8 * 4;
  for (const bool positioned : {true, false}) {
    SCOPED_TRACE(positioned ? "after a new read position" : "in sequence");
    const auto p = dir / "h.rsp";
    // Both passes start from the original bytes, so edits of the first cannot hide a failure in
    // the second.
    kvtest::writeBytes(p, original);
    {
      auto f = std::make_unique<CRPCFile>(CFilename(p.string()));
      ASSERT_TRUE(f->Open(CFile::modeReadWrite | CFile::typeBinary, false) && f->ReadHeader(0));
      f->SetHalfFrameMode(1);
      f->AllocateBuffers(nullptr, 0, 0);
      EXPECT_FLOAT_EQ(static_cast<float>(f->ReadStep(1)[1]), 0.75f);  // holds the first group
      if (positioned) f->SetReadPosition(2);
      std::vector<double> step(2);
      // With half a frame of two samples skipped, view steps 2 and 3 are stored samples 4 and 5:
      // the last of the first group and the first of the second. The pair of edits thus crosses a
      // group boundary.
      for (std::uint64_t s : {2u, 3u}) {
        step[1] = 100.0 + static_cast<double>(s);
        ASSERT_TRUE(f->WriteStep(s, step.data()));
      }
      // Step 1 shares its group with the edited step 2. It must still read as 0.75, which would
      // fail if writing had disturbed the group kept for reading.
      EXPECT_FLOAT_EQ(static_cast<float>(f->ReadStep(1)[1]), 0.75f);
      EXPECT_FLOAT_EQ(static_cast<float>(f->ReadStep(2)[1]), 102.0f);
      f->FreeBuffers();
      f->Close();
    }
    const std::string bytes = kvtest::readBytes(p);
    ASSERT_EQ(bytes.size(), original.size());
    // The file is checked from its bytes, so an error made alike by the reader and the writer
    // would still show. Stored 4 and 5 hold the edits 102 and 103; every other sample keeps a
    // quarter of its number.
    for (std::uint64_t stored = 1; stored <= 8; ++stored) {
      const float expected = stored == 4 ? 102.0f : stored == 5 ? 103.0f : static_cast<float>(stored * 0.25);
      EXPECT_FLOAT_EQ(get<float>(bytes, data + (stored - 1) * 4), expected) << "stored sample " << stored;
    }
    // Editing steps must leave the header byte for byte as it was.
    EXPECT_EQ(bytes.substr(0, data), original.substr(0, data));
  }
}

TEST(RpcTimeHistory, ShortDataAreaRecomputesFrames) {
  kvtest::TempDir dir;
  const auto p = dir / "s.rsp";
  Records r = {{"FORMAT", "BINARY"}, {"NUM_HEADER_BLOCKS", "*"}, {"NUM_PARAMS", "8"},
               {"DATA_TYPE", "FLOATING_POINT"}, {"CHANNELS", "2"}, {"PTS_PER_FRAME", "4"},
               {"PTS_PER_GROUP", "4"}, {"FRAMES", "2,40"}};
  // 40 frames stated (text after the comma), 3 present.
  kvtest::writeBytes(p, header(r) + groups<float>(2, 4, 12, 3, [](int c, std::uint64_t s) { return c * 100.0 + s; }));
  bool ok = false;
  auto f = openRpc(p, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(f->GetSampleCount(-1), 12u);
  // Channel 2, sample 12: 2 * 100 + 12. It is the last sample of the third group, the last one
  // present.
  EXPECT_DOUBLE_EQ(f->ReadStep(12)[2], 212.0);
}

TEST(RpcTimeHistory, BadHeadersAreRefusedWithoutCrash) {
  // A header that is sound in every record; each case below changes one record or cuts the file,
  // so a refusal can be put down to that change.
  const Records good = {{"FORMAT", "BINARY"}, {"NUM_HEADER_BLOCKS", "*"}, {"NUM_PARAMS", "8"},
                        {"DATA_TYPE", "SHORT_INTEGER"}, {"CHANNELS", "1"}, {"PTS_PER_FRAME", "4"},
                        {"PTS_PER_GROUP", "4"}, {"FRAMES", "1"}};
  struct Case {
    const char* name;
    // Index into the good records, or -1 to leave them all as they are.
    int record;
    const char* value;
    bool truncate;
  };
  const Case cases[] = {
      {"truncated header", -1, nullptr, true},
      {"header blocks beyond the file", 1, "50", false},
      {"records beyond the file", 2, "400", false},
      {"unknown data type", 3, "PACKED_12BIT", false},
      {"unknown format", 0, "ASCII", false},
      {"channels beyond limits", 4, "100000", false},
      {"negative channels", 4, "-3", false},
      {"zero frame size", 5, "0", false},
      {"zero group size", 6, "0", false},
  };
  for (const Case& c : cases) {
    kvtest::TempDir dir;
    Records r = good;
    if (c.record >= 0) r[static_cast<std::size_t>(c.record)].second = c.value;
    // Eight zero bytes are four 16-bit samples, the one group that the good header describes.
    std::string bytes = header(r) + std::string(8, '\0');
    // 300 bytes end inside the third 128-byte record, so the header cannot be read to its end.
    if (c.truncate) bytes.resize(300);
    kvtest::writeBytes(dir / "bad.rsp", bytes);
    // The report is declared before the scope that installs it, and so is destroyed after it:
    // messages never go to an object that is already gone.
    kv::ScriptedUserReport report;
    kv::ScopedUserReport scope(report);
    CRPCFile f(CFilename((dir / "bad.rsp").string()));
    // Opening succeeds even for a damaged file. The refusal has to come from ReadHeader, along
    // with a message to the user.
    ASSERT_TRUE(f.Open(kRead, false)) << c.name;
    EXPECT_FALSE(f.ReadHeader(0)) << c.name;
    EXPECT_FALSE(report.texts().empty()) << c.name;
  }
}

TEST(RpcTimeHistory, SecondChannelsRecordGrowsTheTable) {
  kvtest::TempDir dir;
  // The description of channel 1 comes before the second CHANNELS record and must survive the
  // growth from one channel to three. SCALE.CHAN_7 names a channel the file does not have, which
  // must not spoil the read. No DATA_TYPE is given, and the values are read as 16-bit integers.
  Records r = {{"FORMAT", "BINARY"}, {"NUM_HEADER_BLOCKS", "*"}, {"NUM_PARAMS", "11"},
               {"CHANNELS", "1"}, {"DESC.CHAN_1", "A"}, {"CHANNELS", "3"}, {"DESC.CHAN_3", "C"},
               {"PTS_PER_FRAME", "2"}, {"PTS_PER_GROUP", "2"}, {"SCALE.CHAN_7", "9"}, {"DESC.CHAN_2", "B"}};
  kvtest::writeBytes(dir / "c.rsp", header(r) + groups<std::int16_t>(3, 2, 2, 1, [](int c, std::uint64_t) { return c; }));
  bool ok = false;
  auto f = openRpc(dir / "c.rsp", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(f->GetChannelCount(), 3);
  EXPECT_EQ(f->GetChannelName(1), "A");
  EXPECT_EQ(f->GetChannelName(3), "C");
  EXPECT_EQ(f->ReadStep(1)[3], 3.0);
}

TEST(RpcTimeHistory, ScaleRecordGivesRoundedFullScale) {
  kvtest::TempDir dir;
  Records r = {{"FORMAT", "BINARY"}, {"NUM_HEADER_BLOCKS", "*"}, {"NUM_PARAMS", "7"},
               {"CHANNELS", "1"}, {"PTS_PER_FRAME", "2"}, {"PTS_PER_GROUP", "2"},
               {"SCALE.CHAN_1", "0.0012345"}};
  kvtest::writeBytes(dir / "k.rsp", header(r) + std::string(4, '\0'));
  bool ok = false;
  auto f = openRpc(dir / "k.rsp", ok);
  ASSERT_TRUE(ok);
  // The full scale is kept rounded to three decimals, but the scale must still be the exact value
  // of its record and not one worked back from the rounded figure.
  EXPECT_DOUBLE_EQ(f->Channel(1)->fullScale, 80.867);
  EXPECT_DOUBLE_EQ(f->GetChannelScale(1), 0.0012345);
}

namespace {

// Creates a file of n channels at 500 samples per second with a scale of 0.01 and leaves it open
// without a header. The caller then calls WriteHeader, AllocateBuffers and WriteStep, in that
// order. Type 1 stores 16-bit integers; type 2 keeps fractions such as 0.5.
std::unique_ptr<CRPCFile> newFile(const std::filesystem::path& p, int n, std::uint64_t samples, int type) {
  auto f = std::make_unique<CRPCFile>(CFilename(p.string()));
  EXPECT_TRUE(f->Open(kCreate, false));
  f->InitNewFile(0, nullptr, n, samples, 0, 0, type);
  DS_Typ templ;
  for (int c = 1; c <= n; ++c) {
    f->InitChannel(c, &templ, 0, 0);
    f->SetChannelScaleNoOffset(c, 0.01);
  }
  f->SetSampleRate(500.0);
  return f;
}

}  // namespace

TEST(RpcTimeHistory, WrittenFileHasPlannedHeaderAndPaddedLastGroup) {
  kvtest::TempDir dir;
  const auto p = dir / "w.rsp";
  {
    auto f = newFile(p, 2, 3000, 1);
    ASSERT_EQ(f->WriteHeader(nullptr, nullptr), 1);
    f->AllocateBuffers(nullptr, 0, 0);
    // One place more than there are channels: index 0 is unused, as in the arrays from ReadStep.
    std::vector<double> step(3);
    for (std::uint64_t s = 1; s <= 3000; ++s) {
      step[1] = static_cast<double>(s);
      // Sample 5 is beyond the 16-bit range and sample 6 lies halfway between two integers. The
      // rest run from -1 to -100, and sample 3000 gives -1, the value expected in the padding.
      step[2] = s == 5 ? 40000.0 : (s == 6 ? -2.5 : -static_cast<double>(s % 100) - 1.0);
      f->WriteStep(s, step.data());
    }
    f->Close();
  }
  const std::string bytes = kvtest::readBytes(p);
  // Records of a 2-channel file without parents: 14 + 2*4 + 3 + 2*2 + DATE, OPERATION, PARENT_1,
  // INT_FULL_SCALE = 33, so 9 blocks of 512 bytes; then two groups of 2 * 2048 int16 values.
  ASSERT_EQ(bytes.size(), 9u * 512 + 2 * 2 * 2048 * 2);
  // Record 33 starts at byte 32 * 128. Finding INT_FULL_SCALE there confirms the count of records
  // worked out above.
  EXPECT_EQ(std::string(bytes.data() + 32 * 128, 8), std::string("INT_FULL", 8));
  const std::size_t data = 9 * 512;
  // Within a group all 2048 values of channel 1 come before those of channel 2, at two bytes each.
  // The second group thus starts 8192 bytes after the first.
  const std::size_t g2 = data + 2 * 2048 * 2;
  // Channel 2 starts 2048 values into the group, and sample 5 is at index 4. The 40000 written
  // there is clamped to the largest 16-bit value.
  EXPECT_EQ(get<std::int16_t>(bytes, data + (2048 + 4) * 2), 32767);
  EXPECT_EQ(get<std::int16_t>(bytes, data + (2048 + 5) * 2), -3);   // -2.5 rounds away from zero
  EXPECT_EQ(get<std::int16_t>(bytes, g2 + (3000 - 2049) * 2), 3000);
  // The last sample is repeated up to 3072, the end of the third frame; from 3073 on the group
  // holds zeros.
  EXPECT_EQ(get<std::int16_t>(bytes, g2 + (3072 - 2049) * 2), 3000);  // up to the frame end
  EXPECT_EQ(get<std::int16_t>(bytes, g2 + (3073 - 2049) * 2), 0);
  EXPECT_EQ(get<std::int16_t>(bytes, g2 + (2048 + 3072 - 2049) * 2), -1);
  EXPECT_EQ(get<std::int16_t>(bytes, g2 + (2048 + 3073 - 2049) * 2), 0);

  bool ok = false;
  auto r = openRpc(p, ok);
  ASSERT_TRUE(ok);
  // The header counts frames, not samples, so the reader gives 3072 where 3000 were written.
  EXPECT_EQ(r->GetSampleCount(-1), 3072u);  // 3 frames of 1024
  EXPECT_EQ(r->GetHeaderValue("FRAMES"), "3");
  EXPECT_EQ(r->GetHeaderValue("PARENT_1"), "");
  EXPECT_NEAR(r->ReadStepPhysical(2999)[1], 29.99, 1e-9);
  EXPECT_DOUBLE_EQ(r->GetSampleRate(-1), 500.0);
}

TEST(RpcTimeHistory, DirectWriteClampsAndRoundsLikeTheBufferedPath) {
  kvtest::TempDir dir;
  const auto p = dir / "d.rsp";
  {
    auto f = newFile(p, 1, 4096, 1);
    f->WriteHeader(nullptr, nullptr);
    f->AllocateBuffers(nullptr, 0, 0);
    std::vector<double> step(2, 1.0);
    // Fills both groups in sequence first, so that the writes below change data already laid down.
    for (std::uint64_t s = 1; s <= 4096; ++s) f->WriteStep(s, step.data());
    // Each pair is a sample number and a value. Sample 3000 lies in the second group, so the clamp
    // at the lower end is also tried away from the start of the data.
    for (auto [s, v] : {std::pair{10.0, 40000.0}, {3000.0, -40000.0}, {11.0, 2.5}}) {
      step[1] = v;
      // Setting the read position before the write is what sends the step to its own place in the
      // file, out of sequence.
      f->SetReadPosition(static_cast<std::uint64_t>(s));
      f->WriteStep(static_cast<std::uint64_t>(s), step.data());
    }
    f->Close();
  }
  const std::string bytes = kvtest::readBytes(p);
  // One channel of 4096 two-byte samples fills the end of the file exactly, with no padding.
  const std::size_t data = bytes.size() - 4096 * 2;
  EXPECT_EQ(get<std::int16_t>(bytes, data + 9 * 2), 32767);
  EXPECT_EQ(get<std::int16_t>(bytes, data + 2999 * 2), -32768);
  EXPECT_EQ(get<std::int16_t>(bytes, data + 10 * 2), 3);
  // Sample 12, next to an edited one, still holds the 1 from the first pass.
  EXPECT_EQ(get<std::int16_t>(bytes, data + 11 * 2), 1);
}

TEST(RpcTimeHistory, HeaderThatOutgrowsItsBlocksMovesTheData) {
  kvtest::TempDir dir;
  const auto p = dir / "g.rsp";
  {
    auto f = newFile(p, 1, 2048, 2);
    f->WriteHeader(nullptr, nullptr);
    f->AllocateBuffers(nullptr, 0, 0);
    std::vector<double> step(2);
    for (std::uint64_t s = 1; s <= 2048; ++s) {
      step[1] = s * 0.5;
      f->WriteStep(s, step.data());
    }
    f->Close();
  }
  {
    bool ok = false;
    auto f = std::make_unique<CRPCFile>(CFilename(p.string()));
    ASSERT_TRUE(f->Open(CFile::modeReadWrite | CFile::typeBinary, false));
    ASSERT_TRUE(f->ReadHeader(0));
    // Twenty parents need at least 19 more records of 128 bytes, over 2400 bytes, which is more
    // than the unused end of a 512-byte block can take. The header must therefore grow into the
    // place where the data was.
    for (int i = 0; i < 20; ++i) f->AddParentFile("C:\\data\\parent" + std::to_string(i) + ".rsp");
    f->WriteHeader(nullptr, nullptr);
    f->Close();
    auto r = openRpc(p, ok);
    ASSERT_TRUE(ok);
    // Parents are numbered from 1 while the loop counts from 0, so the last one is PARENT_20. Its
    // directory is dropped and only the file name kept.
    EXPECT_EQ(r->GetHeaderValue("PARENT_20"), "parent19.rsp");
    // The last and the first sample are both read from the new place, which shows that the data
    // moved as a whole: 2048 * 0.5 = 1024.
    EXPECT_DOUBLE_EQ(r->ReadStep(2048)[1], 1024.0);
    EXPECT_DOUBLE_EQ(r->ReadStep(1)[1], 0.5);
  }
  // No temporary file may remain beside the result.
  EXPECT_FALSE(std::filesystem::exists(dir / "~~RPC.TMP"));
}

TEST(RpcTimeHistory, SourceTextsAreCarriedOverWhenValuesAgree) {
  kvtest::TempDir dir;
  Records r = {{"FORMAT", "BINARY"}, {"NUM_HEADER_BLOCKS", "*"}, {"NUM_PARAMS", "8"},
               {"CHANNELS", "1"}, {"PTS_PER_FRAME", "1024"}, {"PTS_PER_GROUP", "1024"},
               {"DELTA_T", "0.00200000000001"}, {"SCALE.CHAN_1", "0.0100000000"}};
  kvtest::writeBytes(dir / "src.rsp", header(r) + std::string(2048, '\0'));
  bool ok = false;
  auto src = openRpc(dir / "src.rsp", ok);
  ASSERT_TRUE(ok);
  auto f = newFile(dir / "t.rsp", 1, 1024, 1);
  // The new file has a rate of 500 and a scale of 0.01. The source's 0.00200000000001 and
  // 0.0100000000 stand for the same values closely enough, so their spelling is taken over instead
  // of newly formatted numbers.
  f->WriteHeader(src.get(), nullptr);
  EXPECT_EQ(f->GetHeaderValue("DELTA_T"), "0.00200000000001");
  EXPECT_EQ(f->GetHeaderValue("SCALE.CHAN_1"), "0.0100000000");
  // Replacing a key that is not in the header returns 0.
  EXPECT_EQ(f->ReplaceHeaderValue("NOT_THERE", "1"), 0);
}

TEST(RpcHeaderTools, CopyAndValueTransfer) {
  kvtest::TempDir dir;
  Records r = {{"FORMAT", "BINARY"}, {"NUM_HEADER_BLOCKS", "*"}, {"NUM_PARAMS", "8"},
               {"CHANNELS", "1"}, {"PTS_PER_FRAME", "4"}, {"PTS_PER_GROUP", "4"},
               {"DELTA_T", "0.001"}, {"REPEATS", "7"}, {"FRAMES", "1"}};
  r[2].second = "9";
  kvtest::writeBytes(dir / "a.rsp", header(r) + std::string(8, '\0'));
  bool ok = false;
  auto a = openRpc(dir / "a.rsp", ok);
  ASSERT_TRUE(ok);
  // The caller owns the returned file, so the unique_ptr takes it over.
  std::unique_ptr<CRPCFile> copy(CopyRpcHeaderToTemp(a.get(), dir.path()));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetHeaderValue("REPEATS"), "7");
  // The copy is a header without data, as the byte comparison below shows, yet it must still
  // report the four samples of the source.
  EXPECT_EQ(copy->GetSampleCount(1), 4u);
  // Closed before its bytes are read from disk.
  copy->Close();
  EXPECT_EQ(kvtest::readBytes(dir / "Header.tmp"), header(r));

  // DELTA_T goes over for a rate ratio of 1.00001, not for 1.00002; REPEATS always.
  for (auto [value, carried] : {std::pair{"0.00099999", true}, {"0.00099998", false}}) {
    Records t = r;
    t[6].second = value;
    // Differs from the 7 in the source, so finding 7 afterwards proves the transfer.
    t[7].second = "1";
    kvtest::writeBytes(dir / "b.rsp", header(t) + std::string(8, '\0'));
    auto b = std::make_unique<CRPCFile>(CFilename((dir / "b.rsp").string()));
    ASSERT_TRUE(b->Open(CFile::modeReadWrite | CFile::typeBinary, false) && b->ReadHeader(0));
    WriteRpcHeaderKeywords(a.get(), b.get(), nullptr, true);
    EXPECT_EQ(b->GetHeaderValue("DELTA_T"), carried ? "0.001" : value) << value;
    EXPECT_EQ(b->GetHeaderValue("REPEATS"), "7");
  }
}

namespace {

// What a file of 1024-point frames, FRAMES 2 and HALF_FRAMES 1 (3072 samples of one channel,
// sample s holding s) must give: every sample, and in the half-frame view the 2048 samples
// from sample 513 on.
void expectThreeFramesWithHalfFrame(CRPCFile& f, const std::string& label) {
  EXPECT_EQ(f.GetHalfFrameCount(), 1) << label;
  ASSERT_EQ(f.GetSampleCount(-1), 3072u) << label;
  std::vector<double> v(3072);
  double* out[] = {v.data()};
  // More samples are asked for than exist; the buffer has room for exactly the 3072 that may be
  // delivered.
  ASSERT_EQ(f.ReadBlockPhysical(1, 4000, out), 3072u) << label;
  // 2048 and 2049 are the last sample of the first group and the first of the second.
  for (std::uint64_t s : {1u, 2048u, 2049u, 3071u, 3072u}) EXPECT_EQ(v[s - 1], static_cast<double>(s)) << label << " " << s;
  EXPECT_EQ(f.ReadStep(3072)[1], 3072.0) << label;
  // Half a frame, 512 samples, is left out at each end: 3072 - 1024 = 2048 samples, from 513 to
  // 2560.
  f.SetHalfFrameMode(1);
  ASSERT_EQ(f.GetSampleCount(-1), 2048u) << label;
  ASSERT_EQ(f.ReadBlockPhysical(1, 4000, out), 2048u) << label;
  EXPECT_EQ(v[0], 513.0) << label;
  EXPECT_EQ(v[2047], 2560.0) << label;
  // Back to every frame; the channels keep the counts of the half-frame view.
  f.SetHalfFrameMode(0);
  EXPECT_EQ(f.Header().sampleCount, 3072u) << label;
  EXPECT_EQ(f.GetHalfFrameCount(), 1) << label;  // the file still has its half frame
}

}  // namespace

TEST(RpcTimeHistory, HalfFrameFilesDeliverTheirLastFrame) {
  kvtest::TempDir dir;
  // Laid out by hand: FRAMES counts the whole frames only; the data area holds two groups of
  // 2048, the second filled up to sample 3072.
  const Records records = {{"FORMAT", "BINARY"},          {"NUM_HEADER_BLOCKS", "3"},
                           {"NUM_PARAMS", "12"},          {"FILE_TYPE", "TIME_HISTORY"},
                           {"DATA_TYPE", "SHORT_INTEGER"}, {"DELTA_T", "0.01"},
                           {"CHANNELS", "1"},             {"PTS_PER_FRAME", "1024"},
                           {"PTS_PER_GROUP", "2048"},     {"HALF_FRAMES", "1"},
                           {"FRAMES", "2"},               {"SCALE.CHAN_1", "1"}};
  const auto hand = dir / "hand.rsp";
  kvtest::writeBytes(hand, header(records) + groups<std::int16_t>(1, 2048, 3072, 2, [](int, std::uint64_t s) {
                             return static_cast<std::int16_t>(s);
                           }));
  bool ok = false;
  auto a = openRpc(hand, ok);
  ASSERT_TRUE(ok);
  expectThreeFramesWithHalfFrame(*a, "hand-made");

  // Written by our writer from a template with a half frame: FRAMES = frames - HALF_FRAMES.
  const auto written = dir / "written.rsp";
  {
    auto f = std::make_unique<CRPCFile>(CFilename(written.string()));
    ASSERT_TRUE(f->Open(kCreate, false));
    CInputfile::HEADER templ;
    templ.halfFrames = 1;
    templ.fileTypeText = "TIME_HISTORY";
    templ.timeTypeText = "RESPONSE";
    templ.pointsPerFrame = 1024;
    templ.pointsPerGroup = 2048;
    // Channel numbers start at 1, so one channel needs two entries and entry 0 stays unused.
    templ.channels.resize(2);
    templ.channels[1].storageCode = DS_STORE_INT16;
    // 3072 samples are three frames of 1024. With one half frame taken over from the template, the
    // header must state FRAMES as 3 - 1 = 2.
    f->InitNewFile(0, &templ, 1, 3072, FT_RPC, 0, 1);
    DS_Typ channel;
    f->InitChannel(1, &channel, 0, 0);
    f->SetChannelScaleNoOffset(1, 1.0);
    f->SetSampleRate(100.0);
    ASSERT_EQ(f->WriteHeader(nullptr, nullptr), 1);
    f->AllocateBuffers(nullptr, 0, 0);
    std::vector<double> step(2);
    for (std::uint64_t s = 1; s <= 3072; ++s) {
      step[1] = static_cast<double>(s);
      f->WriteStep(s, step.data());
    }
    f->Close();
  }
  auto b = openRpc(written, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(b->GetHeaderValue("FRAMES"), "2");
  EXPECT_EQ(b->GetHeaderValue("HALF_FRAMES"), "1");
  expectThreeFramesWithHalfFrame(*b, "written");
}

// Steps written into an existing file after a new read position land at their own places and
// leave every other step of the file as it was, whether written one by one or as a block, and
// whatever group they start in or run into.
TEST(RpcTimeHistory, StepsAfterANewReadPositionChangeOnlyThemselves) {
  kvtest::TempDir dir;
  constexpr std::uint64_t kSamples = 5000;  // groups of 2048: the third group is partly used
  const auto original = dir / "o.rsp";
  // Stored values stay below 3000 in size, with opposite signs for the two channels, so they fit
  // 16 bits and a mix-up of channels shows.
  auto rawOf = [](int c, std::uint64_t s) { return (c == 1 ? 1.0 : -1.0) * static_cast<double>(s % 3000); };
  {
    auto f = newFile(original, 2, kSamples, 1);
    ASSERT_EQ(f->WriteHeader(nullptr, nullptr), 1);
    f->AllocateBuffers(nullptr, 0, 0);
    std::vector<double> step(3);
    for (std::uint64_t s = 1; s <= kSamples; ++s) {
      step[1] = rawOf(1, s), step[2] = rawOf(2, s);
      f->WriteStep(s, step.data());
    }
    f->Close();
  }
  // Among the cases are the last step of a group (2048), a run across the first boundary (2047 to
  // 2050), a long one from the second group into the third (3000 to 4199, with the boundary after
  // 4096) and the last step of all.
  const struct { std::uint64_t first, count; } cases[] = {
      {1, 1}, {5, 3}, {2048, 1}, {2047, 4}, {3000, 1200}, {4999, 2}, {kSamples, 1}};
  for (const auto& k : cases) {
    for (const bool block : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.first << "+" << k.count << (block ? " block" : " steps"));
      const auto p = dir / "e.rsp";
      // Every run starts from a fresh copy, so each checks its own edits against known contents.
      std::filesystem::copy_file(original, p, std::filesystem::copy_options::overwrite_existing);
      // The new values count from 7000 towards zero. The longest run ends at 7000 - 1199 = 5801,
      // still clear of the original values below 3000, so an edit cannot be taken for old data.
      auto written = [&](int c, std::uint64_t s) { return (c == 1 ? 7000.0 : -7000.0) - static_cast<double>(s - k.first); };
      {
        auto f = std::make_unique<CRPCFile>(CFilename(p.string()));
        ASSERT_TRUE(f->Open(CFile::modeReadWrite | CFile::typeBinary, false) && f->ReadHeader(0));
        f->AllocateBuffers(nullptr, 0, 0);
        f->SetReadPosition(k.first);
        std::vector<std::vector<double>> physical(2, std::vector<double>(k.count));
        // WriteSteps takes physical values, so the stored values are multiplied by the channel
        // scale of 0.01. WriteStep in the other branch takes stored values, and both must leave
        // the same contents.
        for (int c = 1; c <= 2; ++c)
          for (std::uint64_t j = 0; j < k.count; ++j) physical[c - 1][j] = written(c, k.first + j) * 0.01;
        if (block) {
          const double* in[] = {physical[0].data(), physical[1].data()};
          f->WriteSteps(k.first, k.count, in, 0);
        } else {
          std::vector<double> step(3);
          for (std::uint64_t j = 0; j < k.count; ++j) {
            step[1] = written(1, k.first + j), step[2] = written(2, k.first + j);
            f->WriteStep(k.first + j, step.data());
          }
        }
        f->FreeBuffers();
        f->Close();
      }
      bool ok = false;
      auto r = openRpc(p, ok);
      ASSERT_TRUE(ok);
      int wrong = 0;
      // Every step is compared, not just those near the edit. The search ends once five values are
      // wrong, which keeps the output short when a whole group is misplaced.
      for (std::uint64_t s = 1; s <= kSamples && wrong < 5; ++s)
        for (int c = 1; c <= 2; ++c) {
          const bool changed = s >= k.first && s < k.first + k.count;
          const double expected = changed ? written(c, s) : rawOf(c, s);
          if (r->ReadStep(s)[c] != expected) {
            ++wrong;
            ADD_FAILURE() << "step " << s << " channel " << c << ": " << r->ReadStep(s)[c] << ", not " << expected;
          }
        }
    }
  }
}
