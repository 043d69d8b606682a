// The mixing pages' text files: target-damage and damage-values files byte for byte, what their
// readers accept and refuse, the channel selection list and the collective project's name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/mixing/MixingFiles.h"
#include "support/TempDir.h"

namespace {

using namespace kv::mixing;

// Binary mode keeps each CR and LF as stored, which a byte-for-byte comparison needs. A file that
// can't be opened gives an empty string.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Pins the number format: nine significant digits (1/3 becomes 0.333333333), no trailing zeros,
// and a three-digit exponent with a capital E. A tab follows every value, the last one too, and
// the readers count on it.
TEST(MixingFiles, TargetFileIsByteExact) {
  EXPECT_EQ(TargetDamageText({1.5, 2.25e-7, 0.0, -3.0, 123456789.0, 1.0 / 3.0}),
            "Target Damage + \r\n"
            "SUM  \t1000\t1.5\t2.25E-007\t0\t-3\t123456789\t0.333333333\t\r\n");
}

// Rows follow the order of the file names, each with its own row of the matrix, and the targets
// close the text as the SUM line. That line has the same form as in a target file, so either
// reader can take it.
TEST(MixingFiles, DamageValuesFileIsByteExact) {
  EXPECT_EQ(DamageValuesText({"Kanal A", "B"}, {"RUN1.RSP", "RUN10.RSP"}, {{1e-3, 2.0}, {0.5, 4e-12}},
                             {7.0, 8.5}),
            "Damage values+ \r\n"
            "File \tDummy\tKanal A\tB\t\r\n"
            "RUN1.RSP \t1000\t0.001\t2\t\r\n"
            "RUN10.RSP \t1000\t0.5\t4E-012\t\r\n"
            "SUM  \t1000\t7\t8.5\t\r\n");
}

// The status tells why a text was refused. The label is matched without regard to case, as "sum  "
// shows, but "SUM" directly followed by the tab is refused.
TEST(MixingFiles, TargetLinesAcceptedAndRefused) {
  struct Case {
    const char* text;
    int channels;
    EfaRead status;
    std::vector<double> targets;
  };
  const Case cases[] = {
      {"Target Damage + \r\nSUM  \t1000\t1.5\t2\t\r\n", 2, EfaRead::Read, {1.5, 2}},
      // Surplus values are ignored.
      {"Target Damage + \r\nSUM  \t1000\t1\t2\t3\t\r\n", 2, EfaRead::Read, {1, 2}},
      {"Target Damage + \r\nSUM  \t1000\t1\t\r\n", 2, EfaRead::WrongChannelCount, {9, 9}},
      // Without the trailing tab the count is one short.
      {"Target Damage + \r\nSUM  \t1000\t1\t2\r\n", 2, EfaRead::WrongChannelCount, {9, 9}},
      {"x\r\nsum  \t1000\t4E-003\t5\t\r\n", 2, EfaRead::Read, {4e-3, 5}},
      {"x\r\nSUM\t1000\t1\t2\t\r\n", 2, EfaRead::Unreadable, {9, 9}},
      // A file of three lines is read from its third line whatever its label.
      {"a\r\nb\r\nRUN1 \t1000\t6\t7\t\r\n", 2, EfaRead::Read, {6, 7}},
      {"a\r\nb\r\nc\r\nRUN1 \t1000\t6\t7\t\r\n", 2, EfaRead::Unreadable, {9, 9}},
      {"", 2, EfaRead::Unreadable, {9, 9}},
      {"Target Damage + \r\nSUM  \t1000\t1\t\r\n", 0, EfaRead::NoChannels, {9, 9}},
  };
  for (const Case& c : cases) {
    // Starting from 9 makes an untouched output visible: the cases that expect {9, 9} prove that a
    // refused text leaves the caller's targets as they were.
    std::vector<double> targets = {9, 9};
    std::vector<int> flags = {0, 0};
    EXPECT_EQ(ParseTargetDamageText(c.text, c.channels, targets, flags), c.status) << c.text;
    EXPECT_EQ(targets, c.targets) << c.text;
  }
}

// Reading only ever sets a flag. Channel 2 has target 0 and keeps the 1 it came with, channel 1
// has -1 and stays 0, while 2 and 0.5 raise theirs to 1.
TEST(MixingFiles, OnlyPositiveTargetsSetTheUseFlag) {
  std::vector<double> targets;
  std::vector<int> flags = {0, 1, 0, 0};
  ASSERT_EQ(ParseTargetDamageText("T\r\nSUM  \t1000\t-1\t0\t2\t0.5\t\r\n", 4, targets, flags), EfaRead::Read);
  EXPECT_EQ(flags, (std::vector<int>{0, 1, 1, 1}));
}

TEST(MixingFiles, TargetFileReadFromDiskChecksTheExtension) {
  kvtest::TempDir dir;
  const std::string text = TargetDamageText({1, 2});
  std::vector<double> targets;
  std::vector<int> flags(2, 0);
  for (const char* name : {"t.EFA", "t.efa"}) {
    ASSERT_TRUE(WriteTextFile((dir / name).string(), text));
    EXPECT_EQ(ReadTargetDamageFile((dir / name).string(), 2, targets, flags), EfaRead::Read) << name;
  }
  ASSERT_TRUE(WriteTextFile((dir / "t.MFA").string(), text));
  // The content is a valid target text, so the extension alone decides here. A missing .EFA file
  // gets a different status, NotOpened.
  EXPECT_EQ(ReadTargetDamageFile((dir / "t.MFA").string(), 2, targets, flags), EfaRead::OtherFormat);
  EXPECT_EQ(ReadTargetDamageFile((dir / "none.EFA").string(), 2, targets, flags), EfaRead::NotOpened);
  // Missing folders are not created; the write reports failure through its return value.
  EXPECT_FALSE(WriteTextFile((dir / "no" / "such" / "x.EFA").string(), text));
  // The message names the file without its folder.
  EXPECT_EQ(EfaMessage(EfaRead::WrongChannelCount, (dir / "t.EFA").string()),
            "Datei t.EFA hat die falsche Kanalanzahl");
}

// The result follows the order of the caller's list, not that of the lines in the file. RUN2 has
// no line, so it gets a row of zeros and fileFound false; that flag is what tells it from a file
// whose damages really are 0.
TEST(MixingFiles, DamageValuesGoToTheFileNamedExactly) {
  // RUN1 comes first in the list: a substring test would give it RUN10's line.
  const std::string text = DamageValuesText({"a", "b"}, {"RUN10", "RUN1"}, {{10, 11}, {1, 2}}, {5, 6});
  DamageValues v;
  ASSERT_EQ(ParseDamageValuesText(text, {"RUN1", "RUN10", "RUN2"}, 2, v), EfaRead::Read);
  EXPECT_EQ(v.values[0], (std::vector<double>{1, 2}));
  EXPECT_EQ(v.values[1], (std::vector<double>{10, 11}));
  EXPECT_EQ(v.values[2], (std::vector<double>{0, 0}));
  EXPECT_EQ(v.fileFound, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(v.channelNames, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(v.targetLine);
  EXPECT_EQ(v.targets, (std::vector<double>{5, 6}));
}

TEST(MixingFiles, SurplusDamageFieldsAreIgnored) {
  const std::string text =
      "Damage values+ \r\nFile \tDummy\ta\tb\tc\t\r\n"
      "F1 \t1000\t1\t2\t3\t\r\nSUM  \t1000\t4\t5\t6\t\r\n";
  DamageValues v;
  // Names held from before are replaced by those in the header line, cut to the two channels asked
  // for.
  v.channelNames = {"keep0", "keep1"};
  ASSERT_EQ(ParseDamageValuesText(text, {"F1"}, 2, v), EfaRead::Read);
  // The last channel keeps its own value, not the third field's.
  EXPECT_EQ(v.values[0], (std::vector<double>{1, 2}));
  EXPECT_EQ(v.targets, (std::vector<double>{4, 5}));
  EXPECT_EQ(v.channelNames, (std::vector<std::string>{"a", "b"}));
}

// With zero channels the reader returns before it touches the output: the old target stays and no
// rows are created.
TEST(MixingFiles, DamageValuesWithoutChannelsChangeNothing) {
  DamageValues v;
  v.targets = {3};
  EXPECT_EQ(ParseDamageValuesText("Damage values+ \r\nFile \tDummy\ta\t\r\nF1 \t1000\t1\t\r\n", {"F1"}, 0, v),
            EfaRead::NoChannels);
  EXPECT_EQ(v.targets, (std::vector<double>{3}));
  EXPECT_TRUE(v.values.empty());
}

TEST(MixingFiles, DamageValuesRoundTripThroughDisk) {
  kvtest::TempDir dir;
  const std::vector<std::vector<double>> values = {{1.25e-9, 3.0}, {0.0, 7.5}};
  const std::string path = (dir / "p_damage.EFA").string();
  ASSERT_TRUE(WriteTextFile(path, DamageValuesText({"x", "y"}, {"A.RSP", "B.RSP"}, values, {2, 4})));
  DamageValues v;
  // The names are asked for in the opposite order to the file's lines, so the rows must come back
  // swapped; matching by position would fail here.
  ASSERT_EQ(ReadDamageValuesFile(path, {"B.RSP", "A.RSP"}, 2, v), EfaRead::Read);
  EXPECT_EQ(v.values[0], values[1]);
  EXPECT_EQ(v.values[1], values[0]);
  // The same file is a valid target file as well.
  std::vector<double> targets;
  std::vector<int> flags(2, 0);
  EXPECT_EQ(ReadTargetDamageFile(path, 2, targets, flags), EfaRead::Read);
  EXPECT_EQ(targets, (std::vector<double>{2, 4}));
  EXPECT_EQ(ReadDamageValuesFile((dir / "x.MFA").string(), {"A.RSP"}, 2, v), EfaRead::NotOpened);
}

// The list holds channel numbers counted from 1, each followed by a blank, while the flags are
// indexed from 0: {1, 0, 1, 1} becomes "1 3 4 ".
TEST(MixingFiles, ChannelListTextAndItsReading) {
  EXPECT_EQ(ChannelListText({1, 0, 1, 1}), "1 3 4 ");
  EXPECT_EQ(ChannelListText({0, 0}), "");
  struct Case {
    const char* text;
    std::vector<int> flags;
  };
  const Case cases[] = {
      {"1 3 4 ", {1, 0, 1, 1}},
      {"", {1, 0, 0, 0}},       // an empty list selects channel 1
      {"2 12 ", {0, 1, 0, 0}},  // beyond the channels: ignored
      {"2;3", {1, 0, 0, 0}},    // not a list of numbers: "1"
  };
  for (const Case& c : cases) {
    // All flags start at 1, so the cases also prove that channels not in the list are cleared, not
    // merely that listed ones are set.
    std::vector<int> flags = {1, 1, 1, 1};
    ApplyChannelList(c.text, flags);
    EXPECT_EQ(flags, c.flags) << c.text;
  }
}

TEST(MixingFiles, SelectionFileHoldsTheListWithoutLineEnd) {
  kvtest::TempDir dir;
  const CFilename path = DefaultSelectionFileName(CFilename((dir / "Track.PRJ").string()));
  EXPECT_EQ(std::filesystem::path(std::string(path)).filename(), "Track_sel.txt");
  ASSERT_TRUE(WriteTextFile(path, ChannelListText({1, 0, 1, 1})));
  EXPECT_EQ(slurp(std::string(path)), "1 3 4 ");
  std::string line;
  // The only line ends at the end of the file without a line break and still counts as read,
  // trailing blank included. A missing file gives false.
  ASSERT_TRUE(ReadFirstLine(path, line));
  EXPECT_EQ(line, "1 3 4 ");
  EXPECT_FALSE(ReadFirstLine((dir / "none.txt").string(), line));
}

// The collective project and the damage values file keep the project's folder, whereas the default
// target name comes without one. The extension test ignores case but needs a real extension, so a
// bare "EFA" is refused.
TEST(MixingFiles, DefaultNames) {
  EXPECT_EQ(std::string(CollectiveProjectName(CFilename("/data/p/Track.PRJ"))), "/data/p/Track_KOL.PRJ");
  EXPECT_EQ(std::string(DefaultTargetFileName(CFilename("/data/p/Track.PRJ"))), "Track_Target.EFA");
  EXPECT_EQ(std::string(DefaultDamageValuesFileName(CFilename("/data/p/Track.PRJ"))), "/data/p/Track_damage.EFA");
  EXPECT_TRUE(IsEfaName("x.eFa"));
  EXPECT_FALSE(IsEfaName("x.MFA"));
  EXPECT_FALSE(IsEfaName("EFA"));
}

}  // namespace

#include "core/mixing/MixingOverview.h"

namespace {

// The first column holds the labels and each result adds one column: its repeat counts, then eight
// figures. Time is stored in seconds, so 7200 shows as 2 hours. The ratios are padded to three
// characters, which puts blanks before 2 and 1 but none before 0.5.
TEST(MixingOverview, ColumnsOfTwoResults) {
  CMixResult a;
  a.RepeatCounts = {3, 0, 12};
  a.TotalTime = 7200.0;
  a.StdDeviation = 0.125;
  a.DeterminationMeasure = 1e-7;
  a.MinRatio = 0.5;
  a.MaxRatio = 2.0;
  a.MeanRatio = 1.0;
  a.FilesUsed = 2;
  a.ChannelsUsed = 4;
  CMixResult b = a;
  // Two repeat counts instead of three give b 2 + 8 = 10 cells, against 3 + 8 = 11 for a; a
  // shorter result is not filled up.
  b.RepeatCounts = {1, 1};
  const auto cols = kv::mixing::OverviewColumns({a, b});
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0], (std::vector<std::string>{"File1", "File2", "File3", "Errechn. Zeit in h:", "Std. Abw.:",
                                               "Bestimmt. Mass:", "Min", "Max", "Mean", "verw. Dateien",
                                               "verw. Kanäle"}));
  EXPECT_EQ(cols[1], (std::vector<std::string>{"3", "0", "12", "2.000000 [h]", "0.125", "1e-007", "0.5", "  2", "  1",
                                               "2", "4"}));
  EXPECT_EQ(cols[2].size(), 10u);  // its own two repeat counts
  EXPECT_TRUE(kv::mixing::OverviewColumns({}).empty());
  EXPECT_EQ(kv::mixing::OverviewWorkbookPath("/p/Tracks.PRJ"), "/p/Result_overview.XLSX");
}

}  // namespace
