/*
 * Checks how a solver's request file is read: first the fixed-column helpers on hand-written
 * lines, then ReadReqFile on whole files that reqText builds and each test writes to its own
 * temporary folder. The reader gives back a channel list and a time base, and messages go to a
 * scripted report that the tests inspect afterwards. Records come from the file's header, while
 * point count and rate come from its time lines.
 */
#include "core/iteration/RequestFile.h"

#include <gtest/gtest.h>

#include "platform/Format.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace kv::vi;

namespace {

// A request file as a solver writes it, line by line with the chosen line end; `steps` time
// lines "t" with R value lines each.
std::string reqText(const std::vector<std::pair<std::string, std::string>>& requests,
                    const std::vector<std::string>& times, const std::string& eol) {
  // The count line decides how many id and name pairs follow and how many value lines belong to
  // one time line.
  std::string s = "Title one" + eol + "Title two" + eol + kv::format("%5d", static_cast<int>(requests.size())) + eol;
  for (const auto& [id, name] : requests) s += kv::format("%12s", id.c_str()) + eol + name + eol;
  for (const std::string& t : times) {
    s += " " + t + eol;
    for (std::size_t r = 0; r < requests.size(); ++r)
      s += "   1.00000E+00  2.00000E+00" + eol;
  }
  return s;
}

std::vector<std::string> hundredTimes(bool comma) {
  std::vector<std::string> t;
  for (int k = 0; k < 100; ++k) {
    std::string v = kv::format("%.2f", k * 0.01);
    if (comma) v[v.find('.')] = ',';
    t.push_back(v);
  }
  return t;
}

}  // namespace

// Offsets count from zero: component 2 starts at 13 * 2 - 11 = 15. Component 4 would start at 41,
// past the 40 characters of this line, hence its 0.
TEST(RequestFile, ComponentsAreTwelveCharactersFromThirteenCMinusEleven) {
  // Written by hand to the byte: blank, then per component a blank and 12 characters.
  const std::string line = "   1.00000E+00 -2.50000E-01  3.00000E+02";
  EXPECT_DOUBLE_EQ(ReqComponent(line, 1), 1.0);
  EXPECT_DOUBLE_EQ(ReqComponent(line, 2), -0.25);
  EXPECT_DOUBLE_EQ(ReqComponent(line, 3), 300.0);
  EXPECT_DOUBLE_EQ(ReqComponent(line, 4), 0.0) << "a short line gives 0";
  EXPECT_EQ(ReqCount("   12 rest"), 12);
  EXPECT_EQ(ReqCount("  abc"), 0);
  EXPECT_EQ(ReqId("        1001"), 1001);
  // The first character alone decides: a line with text after a leading blank counts as blank, an
  // empty line does not.
  EXPECT_TRUE(ReqIsBlankLine(" x"));
  EXPECT_FALSE(ReqIsBlankLine("x"));
  EXPECT_FALSE(ReqIsBlankLine(""));
}

// A request gives six records, so two give 12 whatever the number of steps. The rate follows from
// the spacing of the times: 0.5 s gives 2 Hz, and a single step has no spacing and gives 0. A step
// cut off in its values still counts as a point.
TEST(RequestFile, ReadsRecordsAndTimeBase) {
  const struct {
    const char* what;
    std::string text;
    std::size_t records;
    double points, rate;
  } cases[] = {
      {"LF", reqText({{"1001", "wheel_fz"}, {"1002", "body acc"}}, hundredTimes(false), "\n"), 12, 100, 100},
      {"CR LF", reqText({{"1001", "wheel_fz"}, {"1002", "body acc"}}, hundredTimes(false), "\r\n"), 12, 100, 100},
      // A solver under a German locale writes decimal commas; read as points, not as whole numbers.
      {"decimal comma", reqText({{"1001", "wheel_fz"}, {"1002", "body acc"}}, hundredTimes(true), "\n"), 12, 100, 100},
      {"one step", reqText({{"7", "a"}}, {"0.00"}, "\n"), 6, 1, 0},
      {"ends within a step",
       reqText({{"7", "a"}, {"8", "b"}}, {"0.00", "0.50"}, "\n") + " 1.00\n   1.0\n", 12, 3, 2},
      {"no number in the count line", "t1\nt2\n  abc\n 0.00\n 0.01\n 0.02\n", 0, 3, 100},
  };
  for (const auto& c : cases) {
    kvtest::TempDir dir;
    kvtest::writeBytes(dir / "run.req", c.text);
    kv::ScriptedUserReport report;
    std::vector<ViChannel> list(3);  // an earlier file's records are dropped
    ReqTimeBase base;
    ASSERT_TRUE(ReadReqFile((dir / "run.req").string(), list, base, report)) << c.what;
    EXPECT_EQ(list.size(), c.records) << c.what;
    EXPECT_DOUBLE_EQ(base.pointCount, c.points) << c.what;
    EXPECT_NEAR(base.sampleRate, c.rate, 1e-9) << c.what;
    // The cut file and the one without a count are read without a message too.
    EXPECT_TRUE(report.texts().empty()) << c.what;
  }
}

// Trailing blanks, tabs and the CR are cut from the name, while the blank inside "body acc" stays.
TEST(RequestFile, RecordsCarryTheRequestNameAndIdPerComponent) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "run.req", reqText({{"1001", "wheel_fz \t "}, {"1002", "body acc"}}, {"0.0"}, "\r\n"));
  kv::ScriptedUserReport report;
  std::vector<ViChannel> list;
  ReqTimeBase base;
  ASSERT_TRUE(ReadReqFile((dir / "run.req").string(), list, base, report));
  ASSERT_EQ(list.size(), 12u);
  for (int c = 1; c <= 6; ++c) {
    EXPECT_EQ(list[c - 1].id, kv::format("1001/%d", c));
    EXPECT_EQ(list[c - 1].name, "wheel_fz");
    EXPECT_EQ(list[c - 1].idNumber, 1001);
    // The second request follows the six records of the first, so its component 1 is at index 6.
    EXPECT_EQ(list[5 + c].id, kv::format("1002/%d", c));
    EXPECT_EQ(list[5 + c].name, "body acc");
    EXPECT_TRUE(list[5 + c].unit.empty());
    EXPECT_DOUBLE_EQ(list[5 + c].scale, 1.0);
  }
}

TEST(RequestFile, AMissingFileIsReportedAsAnIoError) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  std::vector<ViChannel> list;
  ReqTimeBase base;
  EXPECT_FALSE(ReadReqFile((dir / "none.req").string(), list, base, report));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0].rfind("I/O-Error in REQFile: ", 0), 0u);
}
