/*
 * Checks the operations on whole measurement files: creating one, comparing channel ranges,
 * finding the extremes of one or many files and zeroing the ends of a signal. Each test writes
 * small LURAN files, describes them by records with a sample range and a file kind, and compares
 * the results with known values or with a plain scan of the same samples. Result vectors are
 * indexed by channel number, so element 0 belongs to no channel. Missing files are tried as well,
 * since the operations treat them differently.
 */
#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "LuranFixture.h"
#include "core/dataio/Inputfile.h"
#include "core/general/Standard.h"
#include "core/services/MeasurementFiles.h"
#include "platform/ProgressSink.h"
#include "support/TempDir.h"

namespace {

using namespace svctest;

TEST(CreateMeasurementFile, DefaultChannelsOfZeros) {
  kvtest::TempDir dir;
  {
    std::unique_ptr<CInputfile> f(CreateMeasurementFile((dir / "new.RMS").string(), 3, 1000, 100, 1));
    ASSERT_TRUE(f);
    f->Close();
  }
  auto f = openLuran(dir / "new.RMS", kRead);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->GetChannelCount(), 3);
  EXPECT_EQ(f->GetSampleCount(), 1000u);
  EXPECT_DOUBLE_EQ(f->GetSampleRate(-1), 1.0);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(f->GetChannelName(c), "Channel_" + std::to_string(c));
    EXPECT_EQ(f->GetChannelUnit(c), "Unit_" + std::to_string(c));
    EXPECT_NEAR(f->GetPhysicalMax(c, true), 10.0, 1e-3);
    EXPECT_NEAR(f->GetPhysicalMin(c, true), -10.0, 1e-3);
  }
  // Filled with ones, so the zeros found afterwards must have come from the file.
  std::vector<double> v(1000, 1.0);
  EXPECT_EQ(f->ReadChannelPhysical(2, 1, 1000, v.data()), 1000u);
  for (double x : v) ASSERT_EQ(x, 0.0);
  // The samples lie in the .DTA file next to the .RMS: 1000 steps of 3 channels at 2 bytes each
  // are 6000 bytes.
  EXPECT_EQ(kvtest::readBytes(dir / "new.DTA").size(), 1000u * 3 * 2);

  std::unique_ptr<CInputfile> empty(CreateMeasurementFile((dir / "empty.RMS").string(), 2, 0, 100, 2));
  ASSERT_TRUE(empty);
  empty->Close();
  EXPECT_EQ(kvtest::readBytes(dir / "empty.DTA").size(), 0u);
  // A folder that does not exist gives a null pointer, not an exception.
  EXPECT_FALSE(CreateMeasurementFile((dir / "no" / "such" / "x.RMS").string(), 1, 1, 100, 1));
}

// A record for a file of four samples. Tests with longer files set their own range afterwards.
CInputfileinfo record(const kvtest::TempDir& dir, const char* name) {
  CInputfileinfo r;
  r.Directory = dir.path().string() + "/";
  r.FileName = name;
  r.FormatCode = 100;
  r.FileKind = 1;
  r.StartSample = 1;
  r.EndSample = 4;
  return r;
}

TEST(GetCommonChannelRange, ComparesToOnePartInTenThousand) {
  kvtest::TempDir dir;
  auto make = [&](const char* name, double range2) {
    writeLuran(dir / name, 2, 4, [](std::uint64_t, int) { return 0.0; }, 1,
               [&](int c) { return c == 2 ? range2 : 5.0; });
  };
  make("a.RMS", 10.0);
  // 0.0005 on 10 is 0.5 parts in ten thousand and counts as equal, so the first file's 10.0 stays.
  // The 0.002 of the next file is 2 parts and counts as different.
  make("b.RMS", 10.0005);
  make("c.RMS", 10.002);
  std::vector<double> ranges{-1, -1, -1};
  EXPECT_EQ(GetCommonChannelRange({record(dir, "a.RMS")}, ranges), 0);
  EXPECT_EQ(ranges, (std::vector<double>{-1, -1, -1}));  // a single file: untouched
  EXPECT_EQ(GetCommonChannelRange({record(dir, "a.RMS"), record(dir, "b.RMS")}, ranges), 0);
  EXPECT_NEAR(ranges[2], 10.0, 1e-4);
  const std::vector<CInputfileinfo> list{record(dir, "a.RMS"), record(dir, "gone.RMS"),
                                         record(dir, "c.RMS")};
  // The missing file in the middle is passed over and does not fail the call. The 1 reports
  // differing ranges, and channel 2 then gets the 10.002 of the last file.
  EXPECT_EQ(GetCommonChannelRange(list, ranges), 1);
  EXPECT_NEAR(ranges[2], 10.002, 1e-4);
  EXPECT_NEAR(ranges[1], 5.0, 1e-4);
  EXPECT_EQ(list.size(), 3u);
}

class Extremes : public ::testing::Test {
 protected:
  Extremes() {
    // Channel 1 has its low point of -5 here and its high point of 8 in the second file, so the
    // full span appears only if both are read. The constant channel 2 tells the files apart by 1
    // and 2.
    writeLuran(dir / "one.RMS", 2, 4, [](std::uint64_t s, int c) { return c == 1 ? (s == 2 ? -5.0 : 3.0) : 1.0; });
    writeLuran(dir / "two.RMS", 2, 4, [](std::uint64_t s, int c) { return c == 1 ? (s == 3 ? 8.0 : -2.0) : 2.0; });
    folder = dir.path().string() + "/";
  }
  kvtest::TempDir dir;
  CFilename folder;
};

TEST_F(Extremes, OverTheFilesOfAProject) {
  std::vector<double> mn, mx;
  auto two = record(dir, "two.RMS");
  two.FileKind = 2;
  EXPECT_EQ(FindChannelExtremes(folder, {record(dir, "one.RMS"), two}, 1, mn, mx), 1);
  EXPECT_FLOAT_EQ(mn[1], -5.0);
  EXPECT_FLOAT_EQ(mx[1], 3.0);  // the second file's kind is not asked for
  // The number selects file kinds by bits: 1 takes the first file alone, while 3 = 1 + 2 also
  // takes the second, whose kind is 2.
  EXPECT_EQ(FindChannelExtremes(folder, {record(dir, "one.RMS"), two}, 3, mn, mx), 1);
  EXPECT_FLOAT_EQ(mn[1], -5.0);
  EXPECT_FLOAT_EQ(mx[1], 8.0);
  EXPECT_FLOAT_EQ(mn[2], 1.0);
  EXPECT_FLOAT_EQ(mx[2], 2.0);
  EXPECT_EQ(FindChannelExtremes(folder, {record(dir, "missing.RMS")}, 1, mn, mx), 0);
}

// Extremes over several read blocks, only within the record's range, the same values as the
// step-by-step scan of the file gives, for 16-bit and float channels.
TEST(ExtremesOverBlocks, AgreeWithTheStepScanWithinTheRange) {
  for (int dataType : {1, 2}) {
    kvtest::TempDir dir;
    const std::uint64_t samples = 20000;
    writeLuran(dir / "long.RMS", 3, samples, [](std::uint64_t s, int c) {
      // Steps 2 and 19999 lie just outside the range 5 to 19995. Reading too far at either end
      // would show as 90 or -90.
      if (s == 2 || s == samples - 1) return c == 1 ? 90.0 : -90.0;  // outside the range below
      // The filler stays between 0 and 6.99, so the single steps 9000 and 17000 alone decide the
      // extremes, far apart in the file.
      if (c == 1) return s == 17000 ? 61.25 : (s == 9000 ? -33.5 : 0.01 * static_cast<double>(s % 700));
      if (c == 2) return -0.003 * static_cast<double>(s % 5000);
      return 4.0;
    }, dataType);
    CInputfileinfo r = record(dir, "long.RMS");
    r.StartSample = 5;
    r.EndSample = samples - 5;
    std::vector<double> mn, mx;
    ASSERT_EQ(FindChannelExtremes(dir.path().string() + "/", {r}, 1, mn, mx), 1);
    auto f = openLuran(dir / "long.RMS", kRead);
    ASSERT_TRUE(f);
    f->AllocateBuffers(nullptr, 0, 0);
    std::vector<double> smn(4), smx(4);
    // The maxima are passed before the minima here, the other way round from
    // FindChannelExtremes().
    ASSERT_EQ(f->ReadMinMax(r.StartSample, r.EndSample, smx.data(), smn.data(), nullptr), 0);
    for (int c = 1; c <= 3; ++c) {
      EXPECT_EQ(mn[c], smn[c]) << dataType << " " << c;
      EXPECT_EQ(mx[c], smx[c]) << dataType << " " << c;
    }
    // The tolerance leaves room for the 16-bit files: limits of ±100 over 65536 levels make steps
    // of about 0.003.
    EXPECT_NEAR(mx[1], 61.25, 0.01);
    EXPECT_NEAR(mn[1], -33.5, 0.01);
    EXPECT_NEAR(mn[2], -0.003 * 4999, 0.01);
    EXPECT_NEAR(mn[3], 4.0, 0.01);
  }
}

// 16-bit LURAN channels get their extremes from the raw values, mapped by scale and offset: the
// same bits as scanning the physical values (first value, then every strictly larger or
// smaller one), for positive and negative scales, offsets of either sign and none, channel
// counts below, at and above one vector register's sixteen, ranges over many read pieces, cut
// at both ends or reaching past the last sample, and a zero scale, which takes the values.
TEST(ExtremesOfRawSteps, AreTheBitsOfTheScannedValues) {
  struct Case {
    int channels;
    std::uint64_t start, end;
    bool zeroScale;
  };
  const std::uint64_t samples = 70000;
  // The third case asks for 50 steps beyond the last sample, and the fourth for the single step
  // 333.
  for (const Case& k : {Case{3, 7, samples - 3, false}, Case{16, 1, samples, false},
                        Case{19, 40000, samples + 50, false}, Case{16, 333, 333, false},
                        Case{5, 2, samples - 1, true}}) {
    SCOPED_TRACE(k.channels * 1000 + static_cast<int>(k.start));
    kvtest::TempDir dir;
    writeLuran(dir / "raw.RMS", k.channels, samples, [&](std::uint64_t s, int c) {
      // A fold of the step number over the range, with lone extremes well inside the file.
      if (s == 51234 + static_cast<std::uint64_t>(c)) return c % 2 ? 99.0 : -99.5;
      // The fold covers -85 to 85, so the lone values 99 and -99.5 lie beyond it. Each channel has
      // its own at a different step.
      return static_cast<double>((s * 2654435761u + static_cast<std::uint64_t>(c) * 40503u) % 17001) * 0.01 - 85.0;
    }, 1);
    {
      auto f = openLuran(dir / "raw.RMS", kReadWrite);
      ASSERT_TRUE(f);
      const double scales[] = {0.0123, -0.37, 1e-3, -2.5};
      const double offsets[] = {-3.0, 12.5, 0.0, -0.0};
      // Only the header is changed and the raw samples stay, so every value read from now on is
      // mapped anew. With a negative scale the largest raw value becomes the smallest result, and
      // a mapping that ignored the sign would swap the two.
      for (int c = 1; c <= k.channels; ++c)
        f->SetChannelScaleOffset(c, k.zeroScale ? 0.0 : scales[c % 4], offsets[c % 4]);
      f->WriteHeader(0, 0);
      f->Close();
    }
    CInputfileinfo r = record(dir, "raw.RMS");
    r.StartSample = k.start;
    r.EndSample = k.end;
    std::vector<double> mn, mx;
    ASSERT_EQ(FindChannelExtremes(dir.path().string() + "/", {r}, 1, mn, mx), 1);
    ASSERT_EQ(mn.size(), static_cast<std::size_t>(k.channels) + 1);
    auto f = openLuran(dir / "raw.RMS", kRead);
    ASSERT_TRUE(f);
    const std::uint64_t last = std::min(k.end, samples);
    for (int c = 1; c <= k.channels; ++c) {
      std::vector<double> v(last - k.start + 1);
      std::vector<double*> outs(static_cast<std::size_t>(k.channels), nullptr);
      // Only channel c gets a destination; the others stay null. This list starts at 0, hence the
      // -1.
      outs[static_cast<std::size_t>(c) - 1] = v.data();
      ASSERT_EQ(f->ReadBlockPhysical(k.start, v.size(), outs.data()), v.size());
      double lo = v[0], hi = v[0];
      for (double x : v) {
        // The strict comparison keeps the first of equal values, which decides between 0.0 and
        // -0.0.
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
      }
      // Compared as bit patterns, because == would take 0.0 and -0.0 for the same.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(mn[c]), std::bit_cast<std::uint64_t>(lo)) << c << " " << mn[c] << " " << lo;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(mx[c]), std::bit_cast<std::uint64_t>(hi)) << c << " " << mx[c] << " " << hi;
      // One step or a zero scale leaves both extremes equal. Everywhere else they must differ, or
      // the comparison above would prove little.
      if (!k.zeroScale && k.end > k.start) {
        EXPECT_LT(lo, hi);
      }
    }
  }
}

TEST_F(Extremes, ScaleValuesOverSeveralLists) {
  CStandard standard;
  kv::ScriptedProgressSink sink;
  std::vector<double> mn, mx;
  EXPECT_EQ(ComputeScaleValues(standard, folder, {{record(dir, "one.RMS")}, {record(dir, "two.RMS")}},
                               mn, mx, sink),
            1);
  // The low value comes from the first list and the high one from the second, so the lists are
  // merged into one result.
  EXPECT_FLOAT_EQ(mn[1], -5.0);
  EXPECT_FLOAT_EQ(mx[1], 8.0);
  EXPECT_EQ(standard.FirstFile, 0);
  EXPECT_EQ(sink.status, "Überprüfe Eingabedateien...");

  std::vector<double> mn2, mx2;
  EXPECT_EQ(ComputeScaleValues(standard, folder,
                               {{record(dir, "one.RMS")}, {record(dir, "missing.RMS")}}, mn2, mx2, sink),
            0);
  EXPECT_FLOAT_EQ(mn2[1], -5.0);  // what was gathered before the missing file
  EXPECT_FLOAT_EQ(mx2[1], 3.0);
}

TEST(ZeroSignalEndsByPath, OpensTheFileItself) {
  kvtest::TempDir dir;
  writeLuran(dir / "p.RMS", 1, 40, [](std::uint64_t, int) { return 3.0; });
  // Eight samples at each end of 40 are concerned, and the 0 in the channel list stands before the
  // real channel 1. Element 20 is sample 21, well clear of both ends, so it keeps its 3.
  EXPECT_EQ(ZeroSignalEnds((dir / "p.RMS").string(), 8, ChannelList{0, 1}), 1);
  auto v = channel(dir / "p.RMS", 1);
  EXPECT_EQ(v[0], 0.0);
  EXPECT_FLOAT_EQ(v[20], 3.0);
  EXPECT_EQ(ZeroSignalEnds((dir / "missing.RMS").string(), 8, ChannelList{0, 1}), 0);
}

}  // namespace
