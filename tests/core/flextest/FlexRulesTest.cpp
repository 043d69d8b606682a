// The monitor's rules without threads: names and texts of passes, the frame header of a rig
// file, the counting of a trend file, the status of the file being written and the thinning
// plan, each as a table of cases.
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/flextest/FlexRules.h"

namespace {

using namespace flex;

TEST(FlexRules, PassNamesAndTimeTexts) {
  struct Case {
    int pass;
    const char* suffix;
  } suffixes[] = {{7, "_0007"}, {12345, "_12345"}, {-3, "_-003"}, {0, "_0000"}, {PASS_NONE, "_61444"}};
  for (const Case& c : suffixes) EXPECT_EQ(FormatPassSuffix(c.pass), c.suffix) << c.pass;
  EXPECT_EQ(PassFileName("RUN01.RSP", 7), "RUN01_0007.RSP");
  EXPECT_EQ(PassFileName("RUN01.RSP", 7, "_last"), "RUN01_0007_last.RSP");
  EXPECT_EQ(PassFileName("/rig/Run01.rsp", 7, "F"), "Run01_0007F.rsp");
  EXPECT_EQ(PassFileName("RUN01", 7, "_last"), "RUN01_0007_last");
  EXPECT_EQ(ResultBaseName("RUN01_0007.RSP"), "RUN01_0007_RSP");
  EXPECT_EQ(ResultBaseName("RUN01"), "RUN01");
  struct Time {
    double s;
    const char* text;
  } times[] = {{59.9, "00:59"}, {3725, "62:05"}, {200, "03:20"}, {600, "10:00"}, {0, "00:00"},
               {4.17e90, "–"}, {-1e300, "–"}};
  for (const Time& t : times) EXPECT_EQ(FormatMinSec(t.s), t.text) << t.s;
}

TEST(FlexRules, ExcludedNamesAndActionTexts) {
  for (const char* n : {"a.log", "X.FML", "run_RSP.rai", "b.Eko", "TEST.PRJ", "flexdauer_1.log.txt"})
    EXPECT_TRUE(IsExcludedName(n)) << n;
  for (const char* n : {"RUN01.RSP", "LOGBOOK.RSP", "trend.dat"}) EXPECT_FALSE(IsExcludedName(n)) << n;
  EXPECT_STREQ(ActionText(3), " The file was modified. Change of time stamp or attributes ");
  EXPECT_STREQ(ActionText(5), " The file was renamed and this is the new name ");
  EXPECT_STREQ(ActionText(9), "");
}

TEST(FlexRules, FramesOnHoldAndPlanned) {
  struct Case {
    const char* value;
    bool hold;
    long long planned;
  } cases[] = {{"10:12", true, 12}, {":12", true, 12}, {"12:12", false, 12},
               {"12:10", false, 10}, {"12", false, 12}, {"", false, 0}};
  for (const Case& c : cases) {
    const Frames f = ParseFrames(c.value);
    EXPECT_EQ(f.onHold, c.hold) << c.value;
    EXPECT_EQ(f.planned, c.planned) << c.value;
  }
}

TEST(FlexRules, TrendFileCountsPassesAfterItsHeading) {
  struct Case {
    const char* text;
    int passes;
  } cases[] = {
      {"head\nSTATISTISCHE AUSWERTUNG\nskip1\nskip2\np1\np2\np3\n", 3},
      {"statical values\nskip\nskip\n*first star counts\nx*later star does not\nok\n", 2},
      {"Statistische\r\nskip\r\nskip\r\na\r\nb\r\n", 2},
      {"no heading at all\na\nb\n", 0},
      {"STATICAL\nonly one skipped line\n", 0},
      {"STATICAL\ns\ns\n\n", 1},  // an empty line is a pass like any other
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    EXPECT_EQ(CountTrendPasses(in).passes, c.passes) << c.text;
  }
}

TEST(FlexRules, StatusOfTheFileBeingWritten) {
  // 120,000 planned samples at 200/s, 40,000 present, written 5 s ago.
  FileStatusView v = FileStatusFor("/rig/RUN01.RSP", 40000, 120000, 200.0, 5);
  EXPECT_EQ(v.text, "RUN01.RSP\n03:20 von 10:00 [min]");
  EXPECT_EQ(v.barMaximum, 600);
  EXPECT_EQ(v.barPosition, 200);
  // Exactly 1.1 durations is still the running text; 2.5 durations are 3 repeats.
  EXPECT_EQ(FileStatusFor("A", 0, 1000, 100.0, 11).text, "A\n00:00 von 00:10 [min]");
  EXPECT_EQ(FileStatusFor("A", 500, 1000, 100.0, 25).text, "A\nNo of repeats 3\n5.0 von 10.0 [sec] ");
  EXPECT_EQ(FileStatusFor("A", 500, 1000, 100.0, -30).text, "A\n00:05 von 00:10 [min]");
  // A rate that makes the duration vanish: the repeat count stops at its largest value.
  EXPECT_EQ(FileStatusFor("A", 1, 1, 1e300, 1000000).text.rfind("A\nNo of repeats 9223372036854775807\n", 0), 0u);
  // No rate or no planned length: no duration, no infinity or NaN in the text.
  for (const FileStatusView& z : {FileStatusFor("A", 500, 0, 100.0, 3), FileStatusFor("A", 500, 1000, 0.0, 3)}) {
    EXPECT_EQ(z.text.find("inf"), std::string::npos) << z.text;
    EXPECT_EQ(z.text.find("nan"), std::string::npos) << z.text;
    EXPECT_NE(z.text.find("–"), std::string::npos) << z.text;
    EXPECT_EQ(z.barMaximum, 0);
  }
  EXPECT_NE(FileStatusFor("A", 0, 1000, 100.0, 1, 1000000).text.find(" Prüfstand steht seit "), std::string::npos);
}

TEST(FlexRules, PassesDoneOfTheTarget) {
  PassesView v = PassesFor(150, 100, 36.0);
  EXPECT_EQ(v.passes, "150 von 100");
  EXPECT_EQ(v.hours, "1.50 [h] von 1.00 [h]");
  EXPECT_EQ(v.percent, "150.00 %");
  EXPECT_EQ(v.barMaximum, 200);
  EXPECT_EQ(v.barPosition, 150);
  // Counts from the rig's files far beyond the target keep the bar inside what it can hold.
  const PassesView far = PassesFor(std::numeric_limits<int>::max(), 1, 1.0);
  EXPECT_EQ(far.barMaximum, std::numeric_limits<int>::max());
  EXPECT_EQ(far.barPosition, std::numeric_limits<int>::max());
  const PassesView none = PassesFor(3, 0, 10.0);
  EXPECT_EQ(none.percent.find("inf"), std::string::npos);
  EXPECT_EQ(none.percent, "– %");
}

std::vector<std::string> named(const std::vector<ThinStep>& plan, ThinStep::Kind kind) {
  std::vector<std::string> out;
  for (const ThinStep& s : plan)
    if (s.kind == kind) out.push_back(s.name);
  return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(FlexRules, ThinningKeepsEveryXthPassInTheArchive) {
  const auto plan = PlanThinning({"RUN.RSP"}, {20}, 5, false);
  const auto archived = named(plan, ThinStep::Archive);
  EXPECT_EQ(archived, (std::vector<std::string>{"RUN_0015.RSP", "RUN_0010.RSP"}));
  const auto deleted = named(plan, ThinStep::Delete);
  for (int p : {17, 16, 14, 13, 12, 11, 9, 8}) {
    const std::string s = FormatPassSuffix(p);
    EXPECT_TRUE(has(deleted, "RUN" + s + ".RSP")) << p;
    EXPECT_TRUE(has(deleted, "RUN" + s + "_RSP.RAI")) << p;
    EXPECT_TRUE(has(deleted, "RUN" + s + "_last.RSP")) << p;
    EXPECT_TRUE(has(deleted, "RUN" + s + "_last_RSP.EKO")) << p;
  }
  for (int p : {20, 19, 18, 15, 10, 7})
    EXPECT_FALSE(has(deleted, "RUN" + FormatPassSuffix(p) + ".RSP")) << p;
  EXPECT_FALSE(has(deleted, "RUN_0017F.RSP"));

  // With the filter the filtered copies and their results go instead of the copy's results.
  const auto filtered = named(PlanThinning({"RUN.RSP"}, {20}, 5, true), ThinStep::Delete);
  EXPECT_TRUE(has(filtered, "RUN_0017F.FIL"));
  EXPECT_TRUE(has(filtered, "RUN_0017F.RSP"));
  EXPECT_TRUE(has(filtered, "RUN_0017F_RSP.RAI"));
  EXPECT_FALSE(has(filtered, "RUN_0017_RSP.RAI"));
}

TEST(FlexRules, ThinningWithoutASaveIntervalArchivesAndNeverDivides) {
  // A save interval of 0 or less is taken as 1: every old pass is archived, none deleted.
  for (int x : {0, -4, 1}) {
    const auto plan = PlanThinning({"RUN.RSP"}, {20}, x, false);
    EXPECT_EQ(named(plan, ThinStep::Archive).size(), 10u) << x;
    EXPECT_FALSE(has(named(plan, ThinStep::Delete), "RUN_0012.RSP")) << x;
  }
  // Early passes: nothing at or below pass 0 is deleted; pass 0 and negative multiples are
  // tried for the archive.
  const auto early = PlanThinning({"RUN.RSP"}, {5}, 5, false);
  EXPECT_EQ(named(early, ThinStep::Archive), (std::vector<std::string>{"RUN_0000.RSP", "RUN_-005.RSP"}));
  EXPECT_TRUE(has(named(early, ThinStep::Delete), "RUN_0002.RSP"));
  EXPECT_FALSE(has(named(early, ThinStep::Delete), "RUN_-001.RSP"));
}

// The row of a pass whose commit was cut short is taken out before the pass is evaluated
// again; the header, the reference rows and every other row stay as they were.
TEST(FlexRules, AStatusRowOfOnePassIsTakenOut) {
  const std::string table = "Date\tTime\tPasses\tRuntime\tF1\t\t\r\n"
                            "01-JAN-27\t10:00:00\tREF\t0.0\t1e-05\t\r\n"
                            "01-JAN-27\t10:01:00\t7\t0.1\t2e-05\t\r\n"
                            "01-JAN-27\t10:02:00\t 8 \t0.1\t3e-05\t\r\n"
                            "01-JAN-27\t10:03:00\t80\t0.1\t4e-05\t\r\n"
                            "a line of its own\r\n";
  struct Case {
    int pass;
    std::vector<std::string> gone;
  } cases[] = {{8, {"3e-05"}}, {7, {"2e-05"}}, {0, {}}, {9, {}}};
  for (const Case& c : cases) {
    const std::string out = WithoutStatusRow(table, c.pass);
    for (const char* kept : {"Date\tTime", "REF", "a line of its own"})
      EXPECT_NE(out.find(kept), std::string::npos) << c.pass << " " << kept;
    for (const char* v : {"1e-05", "2e-05", "3e-05", "4e-05"}) {
      const bool gone = std::find(c.gone.begin(), c.gone.end(), v) != c.gone.end();
      EXPECT_EQ(out.find(v) == std::string::npos, gone) << c.pass << " " << v;
    }
    EXPECT_EQ(WithoutStatusRow(out, c.pass), out);
  }
}

}  // namespace
