// The small files beside the data: cut files and scale settings.
#include <gtest/gtest.h>

#include "core/general/CutFile.h"
#include "core/general/ScaleSettings.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// The last argument chooses the direction: false writes the list, true reads it. The caller passes
// the data file's path, and the cut file lies beside it with the extension DEL.
TEST(CutFile, WritesSortedRangesAndReadsThemBack) {
  kvtest::TempDir dir;
  const std::string data = (dir / "run12.RMS").string();
  CutList ranges(3);
  ranges[0].start = 4000, ranges[0].end = 4711;
  ranges[1].start = 100, ranges[1].end = 250;
  // Values beyond 32 bits, up to the largest 64-bit number, must survive the trip through text.
  ranges[2].start = 5000000000ull, ranges[2].end = 18446744073709551615ull;
  ASSERT_TRUE(UpdateCutFile(data, ranges, false));
  EXPECT_EQ(ranges[0].start, 100u);  // the caller's list is sorted too
  EXPECT_EQ(ranges[1].start, 4000u);
  EXPECT_EQ(kvtest::readBytes(dir / "run12.DEL"),
            "CutFile V1.0\r\n100;250\r\n4000;4711\r\n5000000000;18446744073709551615\r\n");

  CutList back(1);  // reading appends
  ASSERT_TRUE(UpdateCutFile((dir / "run12.DEL").string(), back, true));
  // One entry was there and three were read, so the file's first range sits at index 1.
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[1].start, 100u);
  EXPECT_EQ(back[3].start, 5000000000ull);
  EXPECT_EQ(back[3].end, 18446744073709551615ull);
}

TEST(CutFile, OlderHeaderLooseLinesAndMissingFile) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "a.DEL", "CutDatei V1.0\n 12;34\n77\n\n5;x9\n");
  EXPECT_TRUE(IsCutFileHeader("CutDatei V1.0"));
  EXPECT_TRUE(IsCutFileHeader("CutFile V1.0"));
  EXPECT_FALSE(IsCutFileHeader("Scale-Setting Vers. 1.0"));
  CutList r;
  ASSERT_TRUE(UpdateCutFile((dir / "a.dat").string(), r, true));
  // Each line after the header gives a range, even the blank one. In "5;x9" the end is 0 because
  // x9 does not begin with a digit.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].start, 12u);
  EXPECT_EQ(r[0].end, 34u);
  EXPECT_EQ(r[1].start, 0u);  // no ";": the whole line is the end
  EXPECT_EQ(r[1].end, 77u);
  EXPECT_EQ(r[2].end, 0u);
  EXPECT_EQ(r[3].end, 0u);

  kvtest::writeBytes(dir / "h.DEL", "CutFile V1.0\r\n");
  CutList empty;
  // A header alone is a valid file without ranges, which differs from a missing file, where the
  // call returns false.
  EXPECT_TRUE(UpdateCutFile((dir / "h.RMS").string(), empty, true));
  EXPECT_TRUE(empty.empty());

  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  const std::string missing = (dir / "none.RMS").string();
  EXPECT_FALSE(UpdateCutFile(missing, r, true));
  // A failed read leaves the ranges already in the list untouched.
  EXPECT_EQ(r.size(), 4u);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Konnte Datei nicht öffnen (" + (dir / "none.DEL").string() + ")");
  EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
}

TEST(ScaleSettings, WriteAndReadPairs) {
  kvtest::TempDir dir;
  const double lower[] = {-100, 0.5, 3};
  const double upper[] = {100, 2.25, 4};
  // The count of 2 rules, so the third pair of the arrays is not written.
  ASSERT_EQ(WriteScaleSettings(dir / "class.scale", lower, upper, 2), 1);
  EXPECT_EQ(kvtest::readBytes(dir / "class.scale"),
            "Scale-Setting Vers. 1.0\r\nNr 01;-100.00000;100.00000\r\nNr 02;0.50000;2.25000\r\n");
  // The nines show which elements a read touches: with room for one pair, a[1] must still be 9.
  double a[5] = {9, 9, 9, 9, 9}, b[5] = {9, 9, 9, 9, 9};
  EXPECT_EQ(ReadScaleSettings(dir / "class.scale", a, b, 1), 1);
  EXPECT_EQ(a[0], -100);
  EXPECT_EQ(a[1], 9);
  EXPECT_EQ(ReadScaleSettings(dir / "class.scale", a, b, 5), 2);
  EXPECT_EQ(b[1], 2.25);

  kvtest::writeBytes(dir / "t.scale", "anything\nNr 100;1.5;2.5\nno separator\n");
  // The first line is skipped whatever it says, and pairs are stored by position, so "Nr 100"
  // lands at index 0. A line without separators still counts and stores zeros.
  EXPECT_EQ(ReadScaleSettings(dir / "t.scale", a, b, 5), 2);
  EXPECT_EQ(a[0], 1.5);
  EXPECT_EQ(b[0], 2.5);
  EXPECT_EQ(a[1], 0);
  EXPECT_EQ(b[1], 0);
  kvtest::writeBytes(dir / "h.scale", "Scale-Setting Vers. 1.0\n");
  // A file with no pairs and a missing file both give 0, so the result cannot tell them apart.
  EXPECT_EQ(ReadScaleSettings(dir / "h.scale", a, b, 5), 0);
  EXPECT_EQ(ReadScaleSettings(dir / "missing.scale", a, b, 5), 0);
  // Entry 100 keeps its three digits.
  std::vector<double> many(100, 1.0);
  ASSERT_EQ(WriteScaleSettings(dir / "m.scale", many.data(), many.data(), 100), 1);
  EXPECT_NE(kvtest::readBytes(dir / "m.scale").find("\r\nNr 100;1.00000;1.00000\r\n"), std::string::npos);
}

}  // namespace
