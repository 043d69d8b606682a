/*
 * Turns small tab-separated trend texts into RMS files and reads these back channel by channel.
 * Each row gives one sample per value column, and the pass column decides whether the row is a
 * sample, a reference or left out. The last argument selects absolute values or values relative to
 * a reference band, and with it the ending _abs or _rel of the file name.
 */
#include <gtest/gtest.h>

#include "LuranFixture.h"
#include "core/services/PassTrendFiles.h"
#include "platform/Text.h"
#include "support/TempDir.h"

namespace {

using namespace svctest;

// The values start in the fifth column, so this header gives two channels, F1 and F2.
const char* kHeader = "Date\tTime\tPasses\tRuntime\tF1\tF2\r\n";

TEST(PassTrendFiles, AbsoluteStepsPerPass) {
  kvtest::TempDir dir;
  // The pass may repeat but not fall: 1, 3, 3 are kept, and the row with pass 2 after pass 3 is
  // dropped. That leaves three samples.
  kvtest::writeBytes(dir / "trend.txt", std::string(kHeader) +
                                            "d\tt\t1\t0:10\t1.5\t2\r\n"
                                            "d\tt\t3\t0:20\t3.5\t4\r\n"
                                            "d\tt\t3\t0:30\t5.5\t6\r\n"
                                            "d\tt\t2\t0:40\t9\t9\r\n");  // below the last pass
  // Without a list of names the channels are named after the header.
  const CFilename out = WriteRmsPassFiles((dir / "trend.txt").string(), nullptr, 0);
  EXPECT_EQ(out, (dir / "trend_abs.RMS").string());
  auto f = openLuran(dir / "trend_abs.RMS", kRead);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->GetChannelCount(), 2);
  EXPECT_EQ(f->GetChannelName(1), "F1");
  EXPECT_EQ(f->GetChannelName(2), "F2");
  EXPECT_EQ(f->GetSampleCount(), 3u);
  EXPECT_EQ(f->Channel(1)->timeUnit, "Passes");
  EXPECT_EQ(f->Channel(2)->timeUnit, "Passes");
  EXPECT_EQ(channel(dir / "trend_abs.RMS", 1), (std::vector<double>{1.5, 3.5, 5.5}));
  EXPECT_EQ(channel(dir / "trend_abs.RMS", 2), (std::vector<double>{2, 4, 6}));
}

TEST(PassTrendFiles, RelativeToTheReferenceBand) {
  kvtest::TempDir dir;
  // The first record and the ref row span channel A's band, 2 to 4. Values inside it give 1, so 2
  // and 3 become 1.0; above it the maximum divides, 8 / 4 = 2.0; below it the minimum divides, 1 /
  // 2 = 0.5. The ref row is no sample itself, so five rows give four values.
  kvtest::writeBytes(dir / "trend.txt", std::string(kHeader) +
                                            "d\tt\t1\t0\t2\t0\r\n"      // first record: reference
                                            "d\tt\tref12\t0\t4\t0\r\n"  // a reference of pass 1
                                            "d\tt\t2\t0\t3\t-1\r\n"
                                            "d\tt\t3\t0\t8\t0\r\n"
                                            "d\tt\t4\t0\t1\t5\r\n");
  // Given names replace those of the header.
  std::vector<std::string> names{"A", "B"};
  WriteRmsPassFiles((dir / "trend.txt").string(), &names, 1);
  auto f = openLuran(dir / "trend_rel.RMS", kRead);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->GetChannelName(1), "A");
  EXPECT_EQ(channel(dir / "trend_rel.RMS", 1), (std::vector<double>{1.0, 1.0, 2.0, 0.5}));
  // Channel B's band is 0..0: a minimum of 0 sends every value at or below it to 9.99e9.
  auto b = channel(dir / "trend_rel.RMS", 2);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_FLOAT_EQ(b[1], 9.99e9f);
  EXPECT_FLOAT_EQ(b[2], 9.99e9f);
  // The 5 lies above the band of 0 to 0 and gives 9.99e9 too, as there is no maximum to divide by.
  EXPECT_FLOAT_EQ(b[3], 9.99e9f);
}

TEST(PassTrendFiles, ExistingOutputIsReusedWhenItsChannelsMatch) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "trend.txt", std::string(kHeader) + "d\tt\t1\t0\t1\t1\r\nd\tt\t2\t0\t2\t2\r\n");
  WriteRmsPassFiles((dir / "trend.txt").string(), nullptr, 0);
  // Fewer rows than before, with the same channels, so samples left from the first writing would
  // show.
  kvtest::writeBytes(dir / "trend.txt", std::string(kHeader) + "d\tt\t1\t0\t7\t7\r\n");
  WriteRmsPassFiles((dir / "trend.txt").string(), nullptr, 0);
  auto f = openLuran(dir / "trend_abs.RMS", kRead);
  ASSERT_TRUE(f);
  // One sample and not two or three: the reused file is emptied first, neither appended to nor
  // overwritten in part.
  EXPECT_EQ(f->GetSampleCount(), 1u);
  EXPECT_EQ(channel(dir / "trend_abs.RMS", 1), (std::vector<double>{7}));
  EXPECT_EQ(WriteRmsPassFiles((dir / "none.txt").string(), nullptr, 0), "");
}

}  // namespace
