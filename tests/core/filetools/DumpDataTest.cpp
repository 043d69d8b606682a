// The data dump's model: the block layout, edits kept as whole steps and written only on
// write-back, and the checks of typed values; files of both formats read back independently.
#include <gtest/gtest.h>

#include <cmath>

#include "FiletoolsFixture.h"
#include "core/documents/KolvarDoc.h"
#include "core/filetools/DumpData.h"

namespace {

// Builds the one-record document from which each test opens a CDumpFile. An edit goes from typed
// text through RawFromText to a raw value, and RecordChange holds it in memory, where Physical
// already shows it. Only WriteBack puts it into the data file, so the tests compare the file
// before and after that call. Points, channels and blocks all count from 1.
CKolvarDoc docFor(const kvtest::TempDir& dir, const char* name, int code) {
  CKolvarDoc doc;
  doc.m_folder = dir.path().string() + "/";
  CInputfileinfo r;
  r.FileName = name;
  r.FormatCode = static_cast<std::int16_t>(code);
  doc.m_files.push_back(r);
  return doc;
}

// Whole numbers from -18 to 18 times the channel number, at most 54 in size for channel 3, which
// fits the range of 100 used by the edit tests.
double dumpWave(std::uint64_t s, int c) { return double(int(s % 37) - 18) * c; }

TEST(DumpData, BlocksOverlapByThreePointsAndEndAtTheLastPoint) {
  struct Case {
    std::uint64_t samples, blocks;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> firstAndRows;  // per block
  };
  // Blocks start at points 1, 999 and 1999. For 2500 samples they cover 1 to 1001, 999 to 2001 and
  // 1999 to 2500. With 1001 samples the second block holds only 999 to 1001, all of them repeated
  // from the first.
  const Case cases[] = {
      {1000, 1, {{1, 1000}}},
      {7, 1, {{1, 7}}},
      {1001, 2, {{1, 1001}, {999, 3}}},
      {2500, 3, {{1, 1001}, {999, 1003}, {1999, 502}}},
  };
  for (const Case& c : cases) {
    kvtest::TempDir dir;
    ftest::writeSeries(dir / "A.RMS", 100, 1, c.samples, dumpWave);
    CDumpFile d;
    // The document is a temporary that ends with this statement while d is used further, so Open
    // must not keep a reference into it.
    ASSERT_TRUE(d.Open(docFor(dir, "A.RMS", 100)));
    ASSERT_EQ(d.Samples(), c.samples);
    EXPECT_EQ(d.BlockCount(), c.blocks) << c.samples;
    for (std::uint64_t b = 1; b <= c.blocks; ++b) {
      EXPECT_EQ(d.BlockFirstPoint(b), c.firstAndRows[b - 1].first) << c.samples << " block " << b;
      EXPECT_EQ(d.BlockRows(b), c.firstAndRows[b - 1].second) << c.samples << " block " << b;
    }
    EXPECT_EQ(d.BlockFirstPoint(c.blocks) + d.BlockRows(c.blocks) - 1, c.samples);
    // A shared point belongs to the later block: point 1001 of 1001 lies in both blocks, and 2 is
    // expected.
    EXPECT_EQ(d.BlockOfPoint(c.samples), c.blocks);
  }
}

TEST(DumpData, EditsAreWrittenOnlyOnWriteBackAsWholeSteps) {
  for (int code : {100, 300}) {
    kvtest::TempDir dir;
    const char* name = code == 100 ? "A.RMS" : "A.RSP";
    ftest::writeSeries(dir / name, code, 3, 2500, dumpWave, 100.0);
    const auto original = ftest::readSeries(dir / name);
    // Format 100 keeps its samples in a separate .DTA file, while format 300 has header and
    // samples in one.
    const std::string rawBefore = kvtest::readBytes(dir / (code == 100 ? "A.DTA" : "A.RSP"));
    const CKolvarDoc doc = docFor(dir, name, code);
    {
      // Cancel: the edits are dropped.
      CDumpFile d;
      ASSERT_TRUE(d.Open(doc));
      // With false the text is a physical value, which RawFromText converts by the channel's
      // scaling; with true it is a raw value.
      d.RecordChange(5, 1, d.RawFromText(1, "50", false));
      for (std::uint64_t p = 100; p < 300; ++p) d.RecordChange(p, 2, 0);
    }
    // Read after d has been destroyed, so this also shows that the destructor does not write
    // pending edits.
    EXPECT_EQ(kvtest::readBytes(dir / (code == 100 ? "A.DTA" : "A.RSP")), rawBefore) << code;

    CDumpFile d;
    ASSERT_TRUE(d.Open(doc));
    d.RecordChange(5, 1, d.RawFromText(1, "50", false));
    d.RecordChange(5, 3, d.RawFromText(3, "-75,5", false));  // the same point: one step
    d.RecordChange(2400, 2, d.RawFromText(2, "12", false));
    for (std::uint64_t p = 1000; p < 1101; ++p) d.RecordChange(p, 1, 0);  // more than 100 steps
    // Steps count points, not values: point 5 is one step for two channels, point 2400 is one, and
    // 1000 to 1100 are 101.
    EXPECT_EQ(d.PendingSteps(), 103u);
    EXPECT_NEAR(d.Physical(5, 1), 50.0, ftest::halfStep(100) * 2);  // the pending value is shown
    ASSERT_TRUE(d.WriteBack());
    EXPECT_FALSE(d.HasPending());
    // Closed before the file is read back, so the check does not depend on a file still held open.
    d.Close();

    const auto after = ftest::readSeries(dir / name);
    const double tol = ftest::halfStep(100.0) * 2;
    for (int c = 1; c <= 3; ++c)
      for (std::uint64_t s = 1; s <= 2500; ++s) {
        // Starts from the values read before the edits, not from dumpWave, so untouched points are
        // compared with what the file really held.
        double expected = original.values[c - 1][s - 1];
        if (s == 5 && c == 1) expected = 50.0;
        if (s == 5 && c == 3) expected = -75.5;
        if (s == 2400 && c == 2) expected = 12.0;
        if (c == 1 && s >= 1000 && s < 1101) expected = 0.0;  // raw 0 on a range symmetric about 0
        ASSERT_NEAR(after.values[c - 1][s - 1], expected, tol) << code << " channel " << c << " point " << s;
      }
  }
}

TEST(DumpData, TypedValuesAreChecked) {
  kvtest::TempDir dir;
  ftest::writeSeries(dir / "A.RMS", 100, 2, 50, dumpWave, 100.0);
  CDumpFile d;
  ASSERT_TRUE(d.Open(docFor(dir, "A.RMS", 100)));
  EXPECT_EQ(d.DataType(), 1);
  EXPECT_TRUE(d.CheckTechnicalValue(1, 0.0).empty());
  EXPECT_TRUE(d.CheckTechnicalValue(1, 99.0).empty());
  // Not zero, but below the smallest normal float, about 1.18e-38; the next value is above the
  // largest, about 3.4e38. Zero itself is accepted.
  EXPECT_FALSE(d.CheckTechnicalValue(1, 1e-40).empty());
  EXPECT_FALSE(d.CheckTechnicalValue(1, 5e38).empty());
  EXPECT_NE(d.CheckTechnicalValue(1, 150.0).find("Messbereich"), std::string::npos);
  // The limits are those of 16 bits, and the sign decides between them: 65535 fits only an
  // unsigned channel, -32768 only a signed one, while 65536 and -32769 fit neither.
  const bool isSigned = d.ChannelSigned(1);
  const std::pair<const char*, bool> raw[] = {{"0", true},     {"abc", false}, {"", false},
                                              {"12x", false},  {"65535", !isSigned}, {"65536", false},
                                              {"-32768", isSigned}, {"-32769", false}};
  for (const auto& [text, ok] : raw) EXPECT_EQ(d.CheckRawText(1, text).empty(), ok) << text;
  // A fraction typed into an integer file is truncated toward zero.
  EXPECT_EQ(d.RawFromText(1, "-12.9", true), -12.0);
}

}  // namespace
