/*
 * Checks how a sample count and position convert between two sample rates, and how the .INF file
 * next to a data file is copied. The rate test runs a table of plain number cases. The copy test
 * works on real files in a temporary directory, where later steps use files written by earlier
 * ones.
 */
#include <gtest/gtest.h>

#include "core/general/SignalUtilities.h"
#include "support/TempDir.h"

namespace {

TEST(RescaleSampleCount, BetweenRates) {
  struct Case {
    std::uint64_t count, index;
    double r1, r2;
    std::uint64_t newCount, newIndex;
    // Time from the last new sample to the last old one: 1000 samples at 100 end at 999/100 =
    // 9.99, the 300 samples at 30 end at 299/30.
    double remainder;
  } cases[] = {
      {1001, 200, 100, 50, 501, 102, 0.0},
      {1001, 200, 100, 100, 1001, 200, 0.0},  // equal rates: copied
      {1000, 10, 100, 30, 300, 5, 9.99 - 299.0 / 30.0},
      {1, 1, 100, 10, 1, 2, 0.0},
      {1001, 200, 0, 50, 1001, 200, 0.0},     // no rate: nothing to convert
  };
  for (const Case& c : cases) {
    RescaledCount r = RescaleSampleCount(c.count, c.index, c.r1, c.r2);
    EXPECT_EQ(r.count, c.newCount) << c.count << " " << c.r1 << "->" << c.r2;
    EXPECT_EQ(r.index, c.newIndex) << c.count << " " << c.r1 << "->" << c.r2;
    EXPECT_NEAR(r.remainder, c.remainder, 1e-12);
  }
}

TEST(CopyInfSidecar, CopiesTheInformationFileUnchanged) {
  kvtest::TempDir dir;
  const std::string in = (dir / "in.RMS").string(), out = (dir / "out.DAT").string();
  CopyInfSidecar(in, out);  // no side file: nothing happens
  EXPECT_FALSE(std::filesystem::exists(dir / "out.INF"));
  // The lone byte E4 is not valid UTF-8, so a copy that converts the text would show up.
  kvtest::writeBytes(dir / "in.INF", "Objekt\r\nBeschreibung \xE4");
  CopyInfSidecar(in, out);
  EXPECT_EQ(kvtest::readBytes(dir / "out.INF"), "Objekt\r\nBeschreibung \xE4");
  CopyInfSidecar(in, " ");  // the same side file: nothing to copy
  CopyInfSidecar(in, in);
  EXPECT_EQ(kvtest::readBytes(dir / "in.INF"), "Objekt\r\nBeschreibung \xE4");
  // A side file without content is not copied.
  kvtest::writeBytes(dir / "empty.INF", "");
  CopyInfSidecar((dir / "empty.RMS").string(), (dir / "e2.RMS").string());
  EXPECT_FALSE(std::filesystem::exists(dir / "e2.INF"));
}

}  // namespace
