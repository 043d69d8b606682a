// The mixing log: its layout, versions, the companions of other project states, and reading a
// version back.
#include <gtest/gtest.h>

#include <fstream>

#include "core/mixing/MixingLog.h"
#include "core/mixing/MixingModel.h"
#include "support/TempDir.h"

namespace {

using namespace kv::mixing;

// A missing file gives an empty list rather than an error, so a size check on the result also
// shows whether the file was written.
std::vector<std::string> linesOf(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// The channel names are the same in every header, so two project states in these tests differ only
// by their file lists.
MixLogHeader headerOf(const std::string& project, std::vector<std::string> files) {
  return {project, std::move(files), {"Fx", "Fy", "Fz"}};
}

// The divisor doubles as a tag: each write passes a different one, so a version read back can be
// told from the others. The number in file is counted from 1 and must not exceed the project's
// file count, or reading the record is refused.
MixLogRecord recordWith(unsigned file, int divisor) {
  MixLogRecord r;
  r.time = LogTimeText(0);
  r.files = {file, 1};
  r.minimum = {0, 2};
  r.maximum = {999999999u, 40};
  r.channels = {1, 3};
  r.targetTexts = {"1.000000e-02", "2.000000e-02"};
  r.settings = {1, 2, 3, 4, 5, 100};
  r.divisor = divisor;
  r.lowerHours = 2;
  r.upperHours = 30;
  r.option = 1;
  r.ratioTexts = {"0.998", "1.002"};
  r.results = {"3.5", "2", "0.998", "1", "1", "0.002", "100", "0.001", "2", "1200.0 [sec]"};
  return r;
}

TEST(MixingLog, LayoutAndVersions) {
  kvtest::TempDir dir;
  const CFilename project(dir / "Track.PRJ");
  const auto header = headerOf(project, {"a.rms", "b.rms"});
  EXPECT_EQ(std::string(MixLogPath(project)), (dir / "Track_logfile.csv").string());
  EXPECT_EQ(CountLogVersions(MixLogPath(project)), 0);
  std::string error;
  ASSERT_TRUE(WriteLogRecord(project, header, recordWith(2, 5), error)) << error;
  auto lines = linesOf(dir / "Track_logfile.csv");
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], std::string(project));
  EXPECT_EQ(lines[2], "1;2;");
  EXPECT_EQ(lines[3], "a.rms;b.rms;");
  EXPECT_EQ(lines[5], "1;2;3;");
  EXPECT_EQ(lines[6], "Fx;Fy;Fz;");
  // Just the length of the time text is checked here, not its wording.
  EXPECT_EQ(lines[8].size(), 24u);
  EXPECT_EQ(lines[10], "2;2;");
  EXPECT_EQ(lines[11], "2;1;");
  EXPECT_EQ(lines[12], "0;2;");
  EXPECT_EQ(lines[13], "999999999;40;");
  EXPECT_EQ(lines[14], "1;3;");
  EXPECT_EQ(lines[15], "Soll-Schädigung :");
  EXPECT_EQ(lines[16], "1.000000e-02;2.000000e-02;");
  // Settings are written with six decimals, while the divisor, the two hours and the option in the
  // next row are plain integers.
  EXPECT_EQ(lines[17], "1.000000;2.000000;3.000000;4.000000;5.000000;100.000000;");
  EXPECT_EQ(lines[18], "5;2;30;1;");
  EXPECT_EQ(lines[19], "0.998;1.002;");
  EXPECT_EQ(lines[20], "3.5;2;0.998;1;1;0.002;100;0.001;2;1200.0 [sec];");
  // The empty line closes the version and belongs to its 14 lines.
  EXPECT_EQ(lines[21], "");
  ASSERT_TRUE(WriteLogRecord(project, header, recordWith(2, 7), error));
  EXPECT_EQ(CountLogVersions(MixLogPath(project)), 2);
  EXPECT_EQ(linesOf(dir / "Track_logfile.csv").size(), 36u);
}

// The divisors 11, 12 and 13 trace the three writes: at the end the log holds 11 and 13, and
// companion 1 holds 12.
TEST(MixingLog, OtherProjectStatesChangePlacesWithoutMixing) {
  kvtest::TempDir dir;
  const CFilename project(dir / "Track.PRJ");
  const auto two = headerOf(project, {"a.rms", "b.rms"});
  const auto three = headerOf(project, {"a.rms", "b.rms", "c.rms"});
  std::string error;
  ASSERT_TRUE(WriteLogRecord(project, two, recordWith(2, 11), error));
  // A file joins the project: the old versions move into companion 1, the log starts afresh.
  ASSERT_TRUE(WriteLogRecord(project, three, recordWith(3, 12), error));
  EXPECT_EQ(CountLogVersions(MixLogPath(project)), 1);
  EXPECT_EQ(CountLogVersions(MixLogPath(project, 1)), 1);
  EXPECT_EQ(CheckLogHeader(MixLogPath(project, 1), two), 1);
  // It leaves again: the two change places and the new record joins the old ones.
  ASSERT_TRUE(WriteLogRecord(project, two, recordWith(2, 13), error));
  EXPECT_EQ(CheckLogHeader(MixLogPath(project), two), 1);
  EXPECT_EQ(CheckLogHeader(MixLogPath(project, 1), three), 1);
  MixLogRecord r;
  // The numbers after the path are the version, counted from 1, then the file count and the
  // channel count the record is checked against.
  ASSERT_TRUE(ReadLogRecord(MixLogPath(project), 1, 2, 3, r, error)) << error;
  EXPECT_EQ(r.divisor, 11);
  ASSERT_TRUE(ReadLogRecord(MixLogPath(project), 2, 2, 3, r, error)) << error;
  EXPECT_EQ(r.divisor, 13);
  ASSERT_TRUE(ReadLogRecord(MixLogPath(project, 1), 1, 3, 3, r, error)) << error;
  EXPECT_EQ(r.divisor, 12);
  EXPECT_FALSE(std::filesystem::exists(dir / "interfile"));
}

TEST(MixingLog, EndsWhenNoCompanionIsFree) {
  kvtest::TempDir dir;
  const CFilename project(dir / "Track.PRJ");
  std::string error;
  ASSERT_TRUE(WriteLogRecord(project, headerOf(project, {"a.rms"}), recordWith(1, 1), error));
  // Every companion belongs to yet another state.
  for (int k = 1; k <= kMaxNumberedLogs; ++k) {
    // The file exists but its one line matches no header used here, so it is neither free nor a
    // state to change places with.
    std::ofstream out(MixLogPath(project, k).ToPath());
    out << "other\n";
  }
  // Another file list no longer matches the log's header, which makes the write need a companion.
  const auto now = headerOf(project, {"b.rms"});
  EXPECT_FALSE(WriteLogRecord(project, now, recordWith(1, 2), error));
  EXPECT_FALSE(error.empty());
  // Nothing was lost: the log still holds its version.
  EXPECT_EQ(CountLogVersions(MixLogPath(project)), 1);
}

TEST(MixingLog, ReadingChecksVersionAndNumbers) {
  kvtest::TempDir dir;
  const CFilename project(dir / "Track.PRJ");
  std::string error;
  MixLogRecord r;
  EXPECT_FALSE(ReadLogRecord(MixLogPath(project), 1, 2, 3, r, error));
  EXPECT_NE(error.find("keine Version"), std::string::npos);
  const auto header = headerOf(project, {"a.rms", "b.rms"});
  ASSERT_TRUE(WriteLogRecord(project, header, recordWith(2, 5), error));
  // One version exists, so 1 is the only number that can be read; 0, 2 and -1 lie just outside.
  for (int k : {0, 2, -1}) EXPECT_FALSE(ReadLogRecord(MixLogPath(project), k, 2, 3, r, error)) << k;
  // A file number or channel number the project does not have.
  EXPECT_FALSE(ReadLogRecord(MixLogPath(project), 1, 1, 3, r, error));
  // The record names files 2 and 1 and channels 1 and 3, so a project of one file fails on file 2
  // and one of two channels on channel 3.
  EXPECT_FALSE(ReadLogRecord(MixLogPath(project), 1, 2, 2, r, error));
  ASSERT_TRUE(ReadLogRecord(MixLogPath(project), 1, 2, 3, r, error));
  const MixLogRecord w = recordWith(2, 5);
  EXPECT_EQ(r.files, w.files);
  EXPECT_EQ(r.minimum, w.minimum);
  EXPECT_EQ(r.maximum, w.maximum);
  EXPECT_EQ(r.channels, w.channels);
  EXPECT_EQ(r.settings, w.settings);
  EXPECT_EQ(r.results, w.results);
  EXPECT_EQ(r.upperHours, 30);
}

// File and channel numbers count from 0 in the model and from 1 in the record, so the list {2, 0}
// is logged as {3, 1} and comes back as {2, 0}.
TEST(MixingLog, ModelStateRoundTrips) {
  std::vector<CInputfileinfo> records(3);
  for (auto& rec : records) {
    rec.SampleRate = 10;
    rec.SampleCount = 1000;
  }
  std::vector<std::vector<double>> damage{{1, 1}, {1, 1}, {1, 1}};
  std::vector<int> flags{1, 1};
  std::array<double, 6> settings{2, 1, 1, 1, 1, 80};
  CMixingModel m(records, 2);
  m.SetDamageMatrix(&damage);
  m.SetChannelUseFlags(&flags);
  m.evaluationSettings = &settings;
  m.SetFileList({2, 0});
  m.SetRepeatLimits({2, 0}, {1, 0}, {9, 8});
  m.targets = {4, 0};
  m.actual = {3, 1};
  // With every damage 1 and the counts 3 and 1, each channel's mixed damage is 4; against the
  // target 4 the first channel's ratio text is 1.000.
  m.ComputeDamage();
  m.divisor = 3;
  // Set by hand to a value the counts would not give: files of 100 s repeated 3 and 1 times last
  // 400 s, so 7200 can come back only from the record.
  m.totalTime = 7200;
  // The model holds a pointer to this vector, so clearing the flag here takes channel 2 and its
  // ratio out of the record.
  flags[1] = 0;
  const MixLogRecord r = RecordOf(m, 0);
  EXPECT_EQ(r.files, (std::vector<unsigned>{3, 1}));
  EXPECT_EQ(r.channels, (std::vector<unsigned>{1}));
  EXPECT_EQ(r.ratioTexts, (std::vector<std::string>{"1.000"}));
  CMixingModel back(records, 2);
  // The flags start as the reverse of the expected ones, so restoring must both set one and clear
  // one.
  std::vector<int> flags2{0, 1};
  back.SetChannelUseFlags(&flags2);
  RestoreRecord(back, r);
  EXPECT_EQ(back.FileList(), (std::vector<unsigned>{2, 0}));
  // The index is the position in the file list, so 0 means file 2 with its maximum of 9.
  EXPECT_EQ(back.MaxRepeats(0), 9u);
  EXPECT_EQ(flags2, (std::vector<int>{1, 0}));
  EXPECT_EQ(back.restoredSettings, settings);
  EXPECT_EQ(back.divisor, 3);
  EXPECT_NEAR(back.totalTime, 7200.0, 1e-9);
  EXPECT_TRUE(back.TakeSettingsRestored());
  // Taking the mark also clears it, so one restore is reported once.
  EXPECT_FALSE(back.TakeSettingsRestored());
}

}  // namespace
