/*
 * Checks how the end of a solver run is recognised from its log: an end text must occur, in its
 * exact case, in the last part of the file. One test goes through files on disk, the other passes
 * the tail directly as a string.
 */
#include "core/iteration/SolverLog.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"

using namespace kv::vi;

namespace {
// Cuts at exactly n bytes, even inside a line, so that a case can set the distance of the end text
// from the end of the file.
std::string filler(std::size_t n) {
  std::string s;
  while (s.size() < n) s += "  integrating step ....\r\n";
  return s.substr(0, n);
}
}  // namespace

TEST(SolverLog, EndTextInTheTail) {
  kvtest::TempDir dir;
  const std::string motion = "TRANSIENT SIMULATION COMPLETED";
  // The cut case fixes the tail at 300 bytes: 25 left of the 30-byte end text, its LF and 274 of
  // filler.
  const struct {
    const char* what;
    std::string bytes;
    bool finished;
  } cases[] = {
      {"end text in the last line", filler(1000) + motion + "\r\n", true},
      {"short log read whole", filler(60) + motion + "\n", true},
      {"400 bytes before the end", filler(500) + motion + "\n" + filler(400), false},
      {"after an empty line, at line start", filler(1000) + "\r\n\r\n" + motion + "\r\n", true},
      {"after an empty LF line", filler(1000) + "\n\n" + motion, true},
      {"old Mac line ends", filler(1000) + "\r\r" + motion + "\r", true},
      {"lower case is no end text", filler(1000) + "transient simulation completed\n", false},
      // The tail begins 5 bytes into the end text: its rest is read, the text is not found.
      {"cut by the start of the tail", filler(1000) + motion + "\n" + filler(274), false},
      {"empty file", "", false},
  };
  for (const auto& c : cases) {
    const auto path = dir / "run.log";
    kvtest::writeBytes(path, c.bytes);
    EXPECT_EQ(LogHoldsEndText(path, kMotionSolveEndTexts), c.finished) << c.what;
  }
  // A log that does not exist yet counts as not finished.
  EXPECT_FALSE(LogHoldsEndText(dir / "not-yet.log", kMotionSolveEndTexts));
  EXPECT_FALSE(LogHoldsEndText(dir.path(), kMotionSolveEndTexts));  // a folder
}

TEST(SolverLog, AnyOfTheAdamsAndSimpackTextsEndsTheRun) {
  for (const char* t : {"CPU time =", "CPU time used", "Finished -----"}) {
    EXPECT_TRUE(TailHoldsEndText(filler(100) + " " + t + " 12.5 s\n", kAdamsSimpackEndTexts)) << t;
    EXPECT_FALSE(TailHoldsEndText(filler(100) + " " + t + "\n", kMotionSolveEndTexts)) << t;
  }
  EXPECT_FALSE(TailHoldsEndText("cpu time used\n", kAdamsSimpackEndTexts));
}
