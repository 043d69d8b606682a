// The FlexTest file to the byte, its older forms, and a failed write that leaves the old file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/flextest/FlexFile.h"
#include "support/TempDir.h"

namespace {

using namespace flex;

FlexSettings sample() {
  FlexSettings s;
  s.trendFile = "/rig/trend.DAT";
  s.filterFile = "/rig/low.FIL";
  s.filterDefined = true;
  s.numberOfPasses = 250;
  s.passDuration = 12.5;
  s.saveEachXth = 5;
  s.lastDamagePass = 40000;
  s.channelNotes = {"", "axle left", "axle right"};
  return s;
}

TEST(FlexFile, VersionOneOneToTheByte) {
  const std::string text = FlexText("/rig/", "/cwd/", sample(), {"/ref/a.rsp\n/ref/b.rsp", ""});
  EXPECT_EQ(text,
            "FLEX VERS 1.1\r\n"
            "/rig/!Path\r\n"
            "/rig/trend.DAT!Trendfile\r\n"
            "/rig/low.FIL!Filterfile\r\n"
            "250!Number of Passes\r\n"
            "12.500000!Duration of one Pass\r\n"
            "5!Save each x-th file\r\n"
            "40000!PassNo of last damage calculation\r\n"
            "/ref/a.rsp /ref/b.rsp !Reference file #0\r\n"
            " !Reference file #1\r\n"
            "axle left !#1\r\n"
            "axle right !#2\r\n");
  // An empty folder is the current one; a filter that is not defined leaves only its tag.
  FlexSettings s = sample();
  s.filterDefined = false;
  const std::string other = FlexText("", "/cwd/", s, {});
  EXPECT_NE(other.find("\r\n/cwd/!Path\r\n"), std::string::npos);
  EXPECT_NE(other.find("\r\n!Filterfile\r\n"), std::string::npos);
}

TEST(FlexFile, ReadsBackWhatItWrote) {
  FlexSettings s = sample();
  for (int round = 0; round < 3; ++round) {
    FlexSettings r;
    ASSERT_EQ(ParseFlexText(FlexText("/rig/", "/", s, {"/ref/a.rsp"}), r), FlexReadResult::Version11);
    EXPECT_EQ(r.trendFile, s.trendFile);
    EXPECT_EQ(r.filterFile, s.filterFile);
    EXPECT_TRUE(r.filterDefined);
    EXPECT_EQ(r.numberOfPasses, 250);
    EXPECT_DOUBLE_EQ(r.passDuration, 12.5);
    EXPECT_EQ(r.saveEachXth, 5);
    EXPECT_EQ(r.lastDamagePass, 40000);
    EXPECT_EQ(r.channelNotes, s.channelNotes);  // notes survive every round unchanged
    s = r;
  }
  // The trend passes of earlier tests follow the notes, where a reader of the notes stops.
  s.trendPassesBefore = 6;
  const std::string text = FlexText("/rig/", "/", s, {"/ref/a.rsp"});
  EXPECT_NE(text.find("axle right !#2\r\n6!Trend passes of earlier tests\r\n"), std::string::npos) << text;
  FlexSettings r;
  ASSERT_EQ(ParseFlexText(text, r), FlexReadResult::Version11);
  EXPECT_EQ(r.trendPassesBefore, 6);
  EXPECT_EQ(r.channelNotes, s.channelNotes);
  // A file without the line: none, whatever was held before.
  ASSERT_EQ(ParseFlexText(FlexText("/rig/", "/", sample(), {}), r), FlexReadResult::Version11);
  EXPECT_EQ(r.trendPassesBefore, 0);
}

TEST(FlexFile, OlderFormsAndOddValues) {
  struct Case {
    const char* text;
    FlexReadResult result;
    int passes, saveEach, lastPass;
    bool filter;
    const char* note1;
  } cases[] = {
      // Lower-case version line; a filter tag alone is no filter; x = 0 is taken as 1.
      {"flex vers 1.1\n/p!Path\n!Trendfile\n!Filterfile\n7!Number of Passes\n2!Duration\n0!Save\n3!PassNo\nn !#1\n",
       FlexReadResult::Version11, 7, 1, 3, false, "n"},
      // Line 8 already a reference line (before the pass line existed): pass kept, notes read.
      {"FLEX VERS 1.1\n/p!Path\n!T\nabc!F\n7!N\n2!D\n4!S\nC:\\ref.rsp !Reference file #0\nx !Reference file #1\nnote !#1\n",
       FlexReadResult::Version11, 7, 4, 99, false, "note"},
      // A line without "!" has an empty value: no trend or filter file, no number.
      {"FLEX VERS 1.1\n/p\n/rig/trend.DAT\n/rig/filter.FIL\n25\n", FlexReadResult::Version11, 0, 1, 0, false, ""},
      {"OLD FORMAT\n55!passes\n3.5!duration\n", FlexReadResult::OlderFormat, 55, 10, 99, false, ""},
  };
  for (const Case& c : cases) {
    FlexSettings s;
    s.lastDamagePass = 99;
    s.saveEachXth = 10;
    std::string backup;
    EXPECT_EQ(ParseFlexText(c.text, s, &backup), c.result) << c.text;
    EXPECT_EQ(s.numberOfPasses, c.passes) << c.text;
    EXPECT_EQ(s.saveEachXth, c.saveEach) << c.text;
    EXPECT_EQ(s.lastDamagePass, c.lastPass) << c.text;
    EXPECT_EQ(s.filterDefined, c.filter) << c.text;
    EXPECT_EQ(s.trendFile, "") << c.text;
    EXPECT_EQ(s.channelNotes.size() > 1 ? s.channelNotes[1] : std::string(), c.note1) << c.text;
    if (c.result == FlexReadResult::OlderFormat) {
      EXPECT_EQ(backup, "OLD FORMAT\r\n55!passes\r\n3.5!duration\r\n");
    }
  }
}

TEST(FlexFile, AnOlderFileIsBackedUpBeforeReading) {
  kvtest::TempDir dir;
  const auto file = dir / "Test.FLEX";
  kvtest::writeBytes(file, "v0\n12!n\n1.5!d\n");
  FlexSettings s;
  EXPECT_EQ(ReadFlexFile(file, s), FlexReadResult::OlderFormat);
  EXPECT_EQ(kvtest::readBytes(dir / "Test.FLEX_SAV"), "v0\r\n12!n\r\n1.5!d\r\n");
  EXPECT_EQ(s.numberOfPasses, 12);
  EXPECT_EQ(ReadFlexFile(dir / "missing.FLEX", s), FlexReadResult::Missing);
  EXPECT_EQ(FlexFilePath("/a/Test.PRJ"), std::filesystem::path("/a/Test.FLEX"));
}

TEST(FlexFile, AFailedWriteLeavesTheOldFileWhole) {
  kvtest::TempDir dir;
  const auto file = dir / "Test.FLEX";
  const std::string old = FlexText("/rig/", "/", sample(), {});
  kvtest::writeBytes(file, old);
  // A child limited to files of 64 bytes cannot write the new text (the write fails with
  // EFBIG); it reports whether the writer said so.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{64, 64};
    setrlimit(RLIMIT_FSIZE, &lim);
    FlexSettings s = sample();
    s.numberOfPasses = 999;
    _exit(WriteFlexFile(file, "/rig/", s, {"/ref/a.rsp"}) ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as written";
  EXPECT_EQ(kvtest::readBytes(file), old);
  EXPECT_TRUE(WriteFlexFile(file, "/rig/", sample(), {}));
}

}  // namespace
