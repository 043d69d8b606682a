#include <gtest/gtest.h>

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
  std::vector<double> v(1000, 1.0);
  EXPECT_EQ(f->ReadChannelPhysical(2, 1, 1000, v.data()), 1000u);
  for (double x : v) ASSERT_EQ(x, 0.0);
  EXPECT_EQ(kvtest::readBytes(dir / "new.DTA").size(), 1000u * 3 * 2);

  std::unique_ptr<CInputfile> empty(CreateMeasurementFile((dir / "empty.RMS").string(), 2, 0, 100, 2));
  ASSERT_TRUE(empty);
  empty->Close();
  EXPECT_EQ(kvtest::readBytes(dir / "empty.DTA").size(), 0u);
  EXPECT_FALSE(CreateMeasurementFile((dir / "no" / "such" / "x.RMS").string(), 1, 1, 100, 1));
}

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
  make("b.RMS", 10.0005);
  make("c.RMS", 10.002);
  std::vector<double> ranges{-1, -1, -1};
  EXPECT_EQ(GetCommonChannelRange({record(dir, "a.RMS")}, ranges), 0);
  EXPECT_EQ(ranges, (std::vector<double>{-1, -1, -1}));  // a single file: untouched
  EXPECT_EQ(GetCommonChannelRange({record(dir, "a.RMS"), record(dir, "b.RMS")}, ranges), 0);
  EXPECT_NEAR(ranges[2], 10.0, 1e-4);
  const std::vector<CInputfileinfo> list{record(dir, "a.RMS"), record(dir, "gone.RMS"),
                                         record(dir, "c.RMS")};
  EXPECT_EQ(GetCommonChannelRange(list, ranges), 1);
  EXPECT_NEAR(ranges[2], 10.002, 1e-4);
  EXPECT_NEAR(ranges[1], 5.0, 1e-4);
  EXPECT_EQ(list.size(), 3u);
}

class Extremes : public ::testing::Test {
 protected:
  Extremes() {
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
      if (s == 2 || s == samples - 1) return c == 1 ? 90.0 : -90.0;  // outside the range below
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
    ASSERT_EQ(f->ReadMinMax(r.StartSample, r.EndSample, smx.data(), smn.data(), nullptr), 0);
    for (int c = 1; c <= 3; ++c) {
      EXPECT_EQ(mn[c], smn[c]) << dataType << " " << c;
      EXPECT_EQ(mx[c], smx[c]) << dataType << " " << c;
    }
    EXPECT_NEAR(mx[1], 61.25, 0.01);
    EXPECT_NEAR(mn[1], -33.5, 0.01);
    EXPECT_NEAR(mn[2], -0.003 * 4999, 0.01);
    EXPECT_NEAR(mn[3], 4.0, 0.01);
  }
}

TEST_F(Extremes, ScaleValuesOverSeveralLists) {
  CStandard standard;
  kv::ScriptedProgressSink sink;
  std::vector<double> mn, mx;
  EXPECT_EQ(ComputeScaleValues(standard, folder, {{record(dir, "one.RMS")}, {record(dir, "two.RMS")}},
                               mn, mx, sink),
            1);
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
  EXPECT_EQ(ZeroSignalEnds((dir / "p.RMS").string(), 8, ChannelList{0, 1}), 1);
  auto v = channel(dir / "p.RMS", 1);
  EXPECT_EQ(v[0], 0.0);
  EXPECT_FLOAT_EQ(v[20], 3.0);
  EXPECT_EQ(ZeroSignalEnds((dir / "missing.RMS").string(), 8, ChannelList{0, 1}), 0);
}

}  // namespace
