/*
 * Checks that ConvertOldTrendFile rewrites a trend file in place, swapping the runtime and passes
 * columns and replacing the headings, and keeps the old bytes under the extension .old_str.
 */
#include <gtest/gtest.h>

#include "core/counting/TrendFile.h"
#include "support/TempDir.h"

namespace {

TEST(TrendFile, OldLayoutIsConvertedAndKept) {
  kvtest::TempDir dir;
  const std::string old = "DATUM\tZEIT\tLAUFZEIT\tPASSES\tch1\tKraft\r\n"
                          "d\tt\t12:30\t7\t1.5\t2\r\n"
                          "d2\tt2\t13:00\tREF\t1\t3\r\n";
  kvtest::writeBytes(dir / "trend.txt", old);
  EXPECT_TRUE(ConvertOldTrendFile((dir / "trend.txt").string()));
  EXPECT_EQ(kvtest::readBytes(dir / "trend.txt"),
            "Date\tTime\tPasses\tRuntime\tCH1\tKRAFT\r\n"
            "d\tt\t7\t12:30\t1.5\t2\r\n"
            "d2\tt2\tREF\t13:00\t1\t3\r\n");
  EXPECT_EQ(kvtest::readBytes(dir / "trend.old_str"), old);
}

TEST(TrendFile, CurrentLayoutAndMissingFilesAreLeftAlone) {
  kvtest::TempDir dir;
  const std::string now = "Date\tTime\tPasses\tRuntime\tCH1\r\nd\tt\t7\t12:30\t1.5\r\n";
  kvtest::writeBytes(dir / "trend.txt", now);
  // False means nothing was converted, both for a current layout and for a missing file. Columns
  // are swapped by position, so converting a current file would put runtimes under Passes.
  EXPECT_FALSE(ConvertOldTrendFile((dir / "trend.txt").string()));
  EXPECT_EQ(kvtest::readBytes(dir / "trend.txt"), now);
  EXPECT_FALSE(std::filesystem::exists(dir / "trend.old_str"));
  EXPECT_FALSE(ConvertOldTrendFile((dir / "none.txt").string()));
}

}  // namespace
