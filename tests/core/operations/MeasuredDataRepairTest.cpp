// The repair of VIVI recordings: what counts as a drop of the angle, the range rebuilt around
// it, and the checks and the backup before the recording is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "../documents/SyntheticLuran.h"
#include "core/documents/KolvarDoc.h"
#include "core/operations/MeasuredDataRepair.h"
#include "core/general/Abort.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Binary mode keeps the bytes unaltered for exact comparison. A file that can't be opened yields
// an empty string.
std::string RepairBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(MeasuredDataRepair, WhatCountsAsADrop) {
  struct Case {
    double previous, value;
    bool drop;
  };
  // The pairs sit on the edges of three limits. A fall of 64 is no drop and 65 is one; a fall of
  // 11500 is one and 11501 is not; and 600 to 450 falls by 150 but is no drop, while 449 is, so
  // the new value must also lie below 450.
  for (const Case& c : {Case{500, 436, false}, Case{500, 435, true}, Case{11900, 400, true},
                        Case{11901, 400, false}, Case{600, 450, false}, Case{600, 449, true}}) {
    SCOPED_TRACE(testing::Message() << c.previous << " -> " << c.value);
    EXPECT_EQ(IsAngleDrop(c.previous, c.value), c.drop);
  }
}

TEST(MeasuredDataRepair, TheRangeAroundADrop) {
  // Values by position; every other position reads 500.
  struct Case {
    const char* what;
    std::map<std::uint64_t, double> values;
    std::uint64_t p, last;
    CRepairRange expected;
  };
  // A high value at 4 gives start 5, one past it, and the recovered value at 15 is itself the end.
  // Without a recovery the end is last - 1, here 40 - 1 = 39. In the first case the start, 13,
  // lies above the end, 11.
  const Case cases[] = {
      {"high right after the drop, recovery two later", {{11, 12000}, {12, 2000}}, 10, 100, {13, 11}},
      {"high value back at 4, recovery at 15", {{4, 10000}, {15, 1000}}, 10, 100, {5, 15}},
      {"no high value before: from position 1", {{15, 1000}}, 10, 100, {1, 15}},
      {"never recovers: up to the end - 1", {{4, 10000}}, 10, 40, {5, 39}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Positions missing from the map read 500, which counts neither as a high value nor as a
    // recovery, so only the listed positions shape the range.
    const CRepairRange r = AngleDropRange(c.p, c.last, [&](std::uint64_t k) {
      const auto it = c.values.find(k);
      return it != c.values.end() ? it->second : 500.0;
    });
    EXPECT_EQ(r.start, c.expected.start);
    EXPECT_EQ(r.end, c.expected.end);
  }
}

class MeasuredDataRepairRun : public ::testing::Test {
 protected:
  void SetUp() override { doc.m_folder = CFilename(dir.path().string() + "/"); }
  void AddRecording(int channels) {
    // A failed ASSERT here leaves only this helper, not the test that called it; the test would go
    // on without the recording in the document.
    ASSERT_TRUE(doctest::WriteLuran(dir.path() / "VIVI.RMS", channels, 600, 100.0, 30000.0,
                                    [](int c, std::uint64_t k) {
                                      // Channel 16 runs from 12000 to 12049 in steps of one and
                                      // has a single 100 at sample 300. With 15 channels this
                                      // branch is never reached.
                                      if (c == 16) return k == 300 ? 100.0 : 12000.0 + static_cast<double>(k % 50);
                                      return 1000.0 * std::sin(0.2 * static_cast<double>(k) + c);
                                    },
                                    [](int) { return 2; }));
    CInputfileinfo r;
    r.FileName = "VIVI.RMS";
    r.FormatCode = 100;
    r.StartSample = 1;
    r.EndSample = 600;
    doc.m_files.push_back(r);
  }
  kvtest::TempDir dir;
  CKolvarDoc doc;
  kv::ScriptedUserReport report;
  kv::NullProgressSink sink;
  // Holds references to the sink and the report, so it must be declared after both; members are
  // built in this order and destroyed in reverse.
  CAbort progress{sink, report};
};

TEST_F(MeasuredDataRepairRun, FewerThanSixteenChannelsAreRefusedAndLeftAlone) {
  AddRecording(15);
  const std::string before = RepairBytes(dir.path() / "VIVI.DTA");
  const CRepairOutcome out = RepairMeasuredData(doc, progress, report);
  EXPECT_FALSE(out.ran);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find("16"), std::string::npos);
  // A refusal must leave no trace: the data bytes are the same as before and no backup was made.
  EXPECT_EQ(RepairBytes(dir.path() / "VIVI.DTA"), before);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "VIVI_BCK.DTA"));
}

TEST_F(MeasuredDataRepairRun, AMissingFileIsReported) {
  CInputfileinfo r;
  r.FileName = "GONE.RMS";
  r.FormatCode = 100;
  doc.m_files.push_back(r);
  EXPECT_FALSE(RepairMeasuredData(doc, progress, report).ran);
  EXPECT_FALSE(report.texts().empty());
}

TEST_F(MeasuredDataRepairRun, TheRecordingIsBackedUpBeforeItIsRepaired) {
  AddRecording(16);
  // Both files are read before the run, since the backups must match the bytes from before the
  // repair, not those left after it.
  const std::string header = RepairBytes(dir.path() / "VIVI.RMS");
  const std::string data = RepairBytes(dir.path() / "VIVI.DTA");
  const CRepairOutcome out = RepairMeasuredData(doc, progress, report);
  EXPECT_TRUE(out.ran);
  EXPECT_EQ(RepairBytes(dir.path() / "VIVI_BCK.RMS"), header);
  EXPECT_EQ(RepairBytes(dir.path() / "VIVI_BCK.DTA"), data);
}

}  // namespace
