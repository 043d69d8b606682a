// The load cycle creation run as its dialog drives it: inputs of every kind, repeated runs, the
// choices that clear each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/counting/LoadCycleFiles.h"
#include "core/counting/LoadCycleInput.h"
#include "core/counting/LoadCycleRun.h"

namespace {

// Gives each test a directory of its own, named after the running test, and removes it with its
// contents afterwards. The sessions write their result files there too, next to the input.
class LoadCycleRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("kolvar_lccrun_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::filesystem::path Put(const std::string& name, const std::string& text) {
    const auto p = m_dir / name;
    // Binary mode keeps the line ends exactly as given. The stream is a temporary, so it is closed
    // at the end of this statement and the file is complete before its path is handed out.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  static std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Builds a collective of four filled blocks (amplitude, mean, cycles) and an empty last one on a
  // grid of 640 / 32 = 20 per class. FitLimits comes before FileText, since the text is written
  // from the fitted grid.
  std::filesystem::path RainflowInput() {
    CLcrCollectiveInput in;
    in.classCount = 32;
    in.lower = -320;
    in.upper = 320;
    in.channelName = "Kraft";
    in.unit = "N";
    in.blocks = {{300, 0, 1}, {200, 40, 12}, {100, -20, 150}, {40, 10, 9000}, {}};
    in.FitLimits();
    return Put("BLOCKS.fko", in.FileText());
  }
  // A level crossing dataset in fixed columns: 11 blanks, the count in 10 characters, then the
  // lower and upper limit. Twelve classes need thirteen rows, c = 0 to 12, and the counts rise to
  // 60 and fall again symmetrically.
  std::filesystem::path LevelCrossingInput() {
    std::string s = "   227\nx\nx\nWeg\nmm\nx\nx\nClasses    12\nInterval                  0.01      20.0\n";
    const int counts[13] = {0, 2, 6, 14, 30, 50, 60, 50, 30, 14, 6, 2, 0};
    for (int c = 0; c <= 12; ++c) {
      char line[80];
      std::snprintf(line, sizeof line, "%11s%-10d%-10g%g\n", "", counts[c], -6.0 + c, -5.0 + c);
      s += line;
    }
    return Put("LEVEL.txt", s);
  }

  std::filesystem::path m_dir;
};

}  // namespace

TEST_F(LoadCycleRunTest, NothingLoadedAsksForAFile) {
  CLcrSession s;
  EXPECT_FALSE(s.Run());
  s.LoadInputFile(Put("x.txt", "no marker\n"));
  EXPECT_TRUE(s.data.inputKind.empty());
  EXPECT_FALSE(s.Run());
}

TEST_F(LoadCycleRunTest, RainflowRunTwiceGivesTheSameResult) {
  CLcrSession s;
  s.LoadInputFile(RainflowInput());
  ASSERT_EQ(s.data.inputKind, "RAI");
  EXPECT_EQ(s.fields.unplaced, -1);
  EXPECT_EQ(s.fields.resultName, "BLOCKS_LCC.TXT");
  s.fields.kolvar = 1;
  s.TransformMethodClicked(2);
  ASSERT_TRUE(s.Run());
  // Sequence and fields are copied because the next Run writes its results into the same session
  // objects. Comparing with a reference would compare the second run with itself.
  const std::vector<int> sequence = s.data.sequence;
  const CLcrFields one = s.fields;
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.fields.damage, one.damage);
  EXPECT_EQ(s.fields.irregularity, one.irregularity);
  EXPECT_EQ(s.fields.cycles, 1 + 12 + 150 + 9000);
  // The table is read again, so the sequence is the same; the dialog's time fields, which the
  // first run settled, may change the header's timing but not the cycles.
  EXPECT_TRUE(s.data.sequence == sequence);
  EXPECT_EQ(Slurp(s.ResultPath()).rfind("LOAD-CYCLE-CREATION\r\nDatentyp:           RAI\r\n", 0), 0u);
  EXPECT_GT(s.fields.damage, 0);
  // The damage of a long table is its own, not multiplied by the search's count scale.
  EXPECT_GT(s.sigma, 1);
  // Recomputes the damage without the session: the file is read afresh, the same method and
  // parameters are set, the mean stress is transformed and the rows are summed with factor 1. The
  // transformation must come before the damage, as the sum works on the changed table.
  CLCRDaten check;
  ASSERT_GT(ReadLcrInputFile(check, s.fields.inputPath), 0);
  check.methodKolvar = 1;
  check.sensitivityM = s.data.sensitivityM;
  check.enduranceGiven = s.data.enduranceGiven;
  check.TransformMeanStress();
  EXPECT_EQ(check.CalcDamage(1), s.fields.damage);
}

TEST_F(LoadCycleRunTest, LevelCrossingRunsDoNotDrift) {
  CLcrSession s;
  s.LoadInputFile(LevelCrossingInput());
  ASSERT_EQ(s.data.inputKind, "LC1");
  EXPECT_GT(s.data.damageUpper, 0);
  EXPECT_GE(s.data.damageUpper, s.data.damageLower);
  // A mean amplitude of 0 becomes half a class width.
  s.fields.meanAmplitude = 0;
  s.fields.schuetz = 1;
  s.TransformMethodClicked(0);
  ASSERT_TRUE(s.Run());
  EXPECT_DOUBLE_EQ(s.fields.meanAmplitude, RoundSignificant(s.data.classWidth / 2, 3));
  // The offset is taken after the first run, because a run may move it. If a second run started
  // from the moved value instead of the file's, offset and damage would drift with each start.
  const double offset = s.data.classOffset;
  const CLcrFields one = s.fields;
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.data.classOffset, offset);
  EXPECT_EQ(s.fields.damage, one.damage);
  EXPECT_EQ(s.fields.cycles, one.cycles);
}

TEST_F(LoadCycleRunTest, TimeAtLevelRunBuildsAHistory) {
  std::string t = "Druck\nTime[s]\n\tDruck [bar]\t0\t0\n";
  const double dwell[] = {0, 0.5, 2, 4, 6, 6, 4, 2, 0.5, 0};
  for (int c = 1; c < 10; ++c) t += std::to_string(10 * c) + "\t" + std::to_string(dwell[c]) + "\n";
  CLcrSession s;
  s.LoadInputFile(Put("DWELL.txt", t + "\n"));
  ASSERT_EQ(s.data.inputKind, "VWD");
  EXPECT_EQ(s.fields.channelName, "Druck");
  EXPECT_EQ(s.fields.unit, "bar");
  EXPECT_DOUBLE_EQ(s.fields.meanFrequency, 1.2);
  EXPECT_TRUE(s.enables.timeFactor);
  s.fields.sampleRate = 50;
  ASSERT_TRUE(s.Run());
  EXPECT_GT(s.fields.cycles, 0);
  EXPECT_GT(s.fields.damage, 0);
  const std::string bytes = Slurp(s.ResultPath());
  EXPECT_EQ(bytes.rfind("LOAD-CYCLE-CREATION\r\nDatentyp:           VWD\r\n", 0), 0u);
  // A second run starts from the offset of the file again.
  const double offset = s.data.classOffset;
  const int cycles = s.fields.cycles;
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.data.classOffset, offset);
  EXPECT_EQ(s.fields.cycles, cycles);
}

TEST_F(LoadCycleRunTest, AfterAParameterSearchTheNextStartAsksForAFile) {
  CLcrSession s;
  s.LoadInputFile(LevelCrossingInput());
  ASSERT_EQ(s.data.inputKind, "LC1");
  // The target lies midway between the damage bounds found on loading, so it is inside the range
  // the search can work in. The second argument is the damage weight; being non-zero, it makes Run
  // search for parameters.
  s.SetDefaults((s.data.damageLower + s.data.damageUpper) / 2, 1, 0, 1, 0, 0.5);
  s.fields.meanAmplitude = 2;
  ASSERT_TRUE(s.Run());
  // The search leaves DONE as the input kind. That is no kind Run accepts, so the next start fails
  // until a file is loaded again.
  EXPECT_EQ(s.data.inputKind, "DONE");
  EXPECT_TRUE(s.fitted);
  EXPECT_GT(s.fields.cycles, 0);
  EXPECT_FALSE(s.Run());
}

TEST_F(LoadCycleRunTest, ChoicesThatClearEachOther) {
  CLcrSession s;
  s.LoadInputFile(RainflowInput());
  s.fields.schuetz = 1;
  s.TransformMethodClicked(0);
  EXPECT_FALSE(s.enables.sensitivityMd);
  // A target is put in by hand to show that choosing another transformation method takes it back
  // to 0, together with the box of the method chosen before.
  s.data.damageTarget = 3;
  s.fields.modHaigh = 1;
  s.TransformMethodClicked(1);
  EXPECT_EQ(s.fields.schuetz, 0);
  EXPECT_EQ(s.data.methodModHaigh, 1);
  EXPECT_EQ(s.data.damageTarget, 0);
  EXPECT_TRUE(s.enables.sensitivityMd);
  // Targets with a damage weight of 0 leave the transformation boxes; any other clears them.
  s.SetDefaults(1, 0, 0, 1, 0, 0.5);
  EXPECT_EQ(s.fields.modHaigh, 1);
  s.SetDefaults(1, 2, 0, 1, 0, 0.5);
  EXPECT_EQ(s.fields.modHaigh, 0);
  // Negative damage parameters take their defaults.
  s.SetDamageParams(-1, 0.3, -0.1, -1, -1);
  EXPECT_EQ(s.data.snEndurance, 1000);
  EXPECT_EQ(s.data.kneeCycles, 1e7);
  EXPECT_EQ(s.data.slope, 5);
  EXPECT_EQ(s.fields.enduranceGiven, 1);
  // A new file resets the irregularity method.
  s.SetIrregularityMethod(kLcrLoadRatio);
  EXPECT_EQ(s.data.irregularityMethod, kLcrLoadRatio);
  s.LoadInputFile(RainflowInput());
  EXPECT_EQ(s.data.irregularityMethod, kLcrZeroCrossings);
  EXPECT_EQ(s.fields.irregularityMethod, kLcrZeroCrossings);
}
