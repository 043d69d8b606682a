// The limits file of the damage watch: read in channel order with defaults, written to the byte.
#include <gtest/gtest.h>

#include "core/counting/DamageLimits.h"
#include "support/TempDir.h"

TEST(DamageLimits, LinesGiveTheChannelsLimitsInOrderAndTheRestKeepTheDefaults) {
  kvtest::TempDir dir;
  const CFilename data((dir / "RUN.RSP").string());
  const CFilename path = DamageLimitPath(data);
  EXPECT_EQ(std::string(path), (dir / "RUN.LIM").string());
  const std::vector<std::string> channels = {"Fx", "Fy", "Fz", "Mx"};
  std::vector<CDamageLimit> limits;
  EXPECT_FALSE(ReadDamageLimits(path, channels, limits));  // no file yet: the defaults
  ASSERT_EQ(limits.size(), 4u);
  EXPECT_EQ(limits[3].channel, "Mx");
  EXPECT_EQ(limits[3].lower, 0.8);
  EXPECT_EQ(limits[3].upper, 1.2);

  // LF or CR LF; a line whose limits are no numbers, or a short one, keeps the defaults; a
  // name in the file is not the channel's (the data file names them).
  kvtest::writeBytes(path.ToPath(), "old\t0.500\t1.500\r\nFy\tabc\t2\nFz\t0.7\n");
  EXPECT_TRUE(ReadDamageLimits(path, channels, limits));
  const double expected[][2] = {{0.5, 1.5}, {0.8, 1.2}, {0.8, 1.2}, {0.8, 1.2}};
  for (std::size_t c = 0; c < 4; ++c) {
    EXPECT_EQ(limits[c].channel, channels[c]);
    EXPECT_EQ(limits[c].lower, expected[c][0]) << c;
    EXPECT_EQ(limits[c].upper, expected[c][1]) << c;
  }

  limits[2].upper = 1.23456;
  limits[0].channel = "Kraft ä";
  ASSERT_TRUE(WriteDamageLimits(path, limits));
  EXPECT_EQ(kvtest::readBytes(path.ToPath()),
            "Kraft \xe4\t0.500\t1.500\r\nFy\t0.800\t1.200\r\nFz\t0.800\t1.235\r\nMx\t0.800\t1.200\r\n");
}
