#include <gtest/gtest.h>

#include "core/general/FileUtilities.h"
#include "core/project/IterationFileNames.h"
#include "support/TempDir.h"

namespace {

class IterationFiles : public ::testing::Test {
 protected:
  void make(const char* name, const char* bytes = "data") { kvtest::writeBytes(dir / name, bytes); }
  std::string at(const char* name) const { return (dir / name).string(); }
  kvtest::TempDir dir;
};

TEST_F(IterationFiles, DesiredSignalOfTheRpcFamilyCountsItsResponses) {
  std::int64_t t = -5;
  EXPECT_EQ(IterationFileNames(at("DRIVE.DES"), &t), -1);  // the desired file itself is missing
  EXPECT_EQ(t, -5);
  make("DRIVE.DES");
  EXPECT_EQ(IterationFileNames(at("DRIVE.DES"), &t), -1);  // no response yet
  EXPECT_EQ(t, -5);
  make("DRIVE_0.RSP");
  make("DRIVE_1.RSP");
  make("drive_2.rsp");  // found whatever the case of its name
  make("DRIVE_4.RSP");  // after a gap: not counted
  EXPECT_EQ(IterationFileNames(at("DRIVE.DES"), &t), 2);
  FileStatus st;
  GetFileLength(at("drive_2.rsp"), &st);
  EXPECT_EQ(t, st.creationTime);
  EXPECT_EQ(IterationFileNames(at("drive.des"), nullptr), 2);
}

TEST_F(IterationFiles, StepFilesGiveTheirNumber) {
  make("DRIVE_7.RSP");
  struct Case {
    const char* name;
    int step;
  } cases[] = {
      {"DRIVE_7.RSP", 7},       {"DRIVE_X.RSP", -1},      {"drive_12.rsp", 12},
      {"DRIVE_3_RFL.TIM", 3},   {"DRIVE_3_RSP.TIM", 3},   {"drive_5_rsp.tim", 5},
      {"DRIVE_3_LEFT.RFL", 3},  {"DRIVE_A_LEFT.RFL", -1}, {"DRIVE.TXT", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    std::int64_t t = -5;
    EXPECT_EQ(IterationFileNames(*c.name ? at(c.name) : std::string(), &t), c.step) << c.name;
    if (std::string(c.name) != "DRIVE_7.RSP") {
      EXPECT_EQ(t, -5) << c.name;  // no file found
    }
  }
  std::int64_t t = -5;
  IterationFileNames(at("DRIVE_7.RSP"), &t);
  EXPECT_GT(t, 0);
}

TEST_F(IterationFiles, TextFamilyCountsFromTheFirstNonEmptyReference) {
  make("DRIVE_DES.TIM");
  make("DRIVE_1_RFL.TIM", "x");  // one byte: not yet a reference
  make("DRIVE_2_RFL.TIM");
  make("DRIVE_3_RFL.TIM", "");
  EXPECT_EQ(IterationFileNames(at("DRIVE_DES.TIM"), nullptr), 3);

  kvtest::TempDir other;
  kvtest::writeBytes(other / "RUN_DES.TIM", "d");
  // No reference at all: the first step is 0 and none is found, so the result is -1.
  EXPECT_EQ(IterationFileNames((other / "RUN_DES.TIM").string(), nullptr), -1);
}

}  // namespace
