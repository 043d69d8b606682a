// The end of every benchmark program: each ratio it is judged by, printed with its limit and the
// number of workers it ran on, and exit code 1 when a ratio misses its limit (2 stays for input
// that could not be made). A ratio that was not measured (a --benchmark_filter left it out)
// is named and judged by nothing, so a partial run does not fail for what it did not run.
#pragma once

#include <cstdio>
#include <string>

namespace kvbench {

class Verdict {
 public:
  // A cost against a baseline: the ratio must not exceed the limit.
  void AtMost(const std::string& what, double ratio, double limit, unsigned workers) {
    judge(what, ratio, limit, workers, true);
  }
  // A speed-up: the ratio must reach the limit.
  void AtLeast(const std::string& what, double ratio, double limit, unsigned workers) {
    judge(what, ratio, limit, workers, false);
  }
  // A speed-up that reaches its limit, or a time on several workers within its limit of the
  // floor measured on as many workers: the second lets a run pass whose one-worker side got
  // faster while the run on all workers already stands at what the host allows, which the
  // speed-up alone would count against it.
  void SpreadOrFloor(const std::string& what, double speedUp, double speedUpLimit,
                     double overFloor, double floorLimit, unsigned workers) {
    if (!(speedUp > 0.0) || speedUp > 1e300) {
      judge(what, speedUp, speedUpLimit, workers, false);
      return;
    }
    const bool spread = speedUp >= speedUpLimit;
    const bool floor = overFloor > 0.0 && overFloor <= floorLimit;
    if (!spread && !floor) m_failed = true;
    std::printf("%s: ratio %.2f (limit >= %.2f, %u worker%s), or on %u workers %.2f x their "
                "floor there (limit <= %.2f) %s\n",
                what.c_str(), speedUp, speedUpLimit, workers, workers == 1 ? "" : "s", workers,
                overFloor, floorLimit, spread || floor ? "ok" : "FAILED");
    std::fflush(stdout);
  }
  // What the program timed gave the same result as a reference computed in the same run.
  void Checked(const std::string& what, bool same) {
    if (!same) m_failed = true;
    std::printf("%s: %s\n", what.c_str(), same ? "checked, the same" : "FAILED, not the same");
    std::fflush(stdout);
  }
  bool Failed() const { return m_failed; }
  int ExitCode() const { return m_failed ? 1 : 0; }

 private:
  void judge(const std::string& what, double ratio, double limit, unsigned workers, bool atMost) {
    // NaN and infinity come from a baseline of zero: not a measurement.
    if (!(ratio > 0.0) || ratio > 1e300) {
      std::printf("%s: not measured (limit %s %.2f, %u worker%s)\n", what.c_str(),
                  atMost ? "<=" : ">=", limit, workers, workers == 1 ? "" : "s");
      return;
    }
    const bool ok = atMost ? ratio <= limit : ratio >= limit;
    if (!ok) m_failed = true;
    std::printf("%s: ratio %.2f (limit %s %.2f, %u worker%s) %s\n", what.c_str(), ratio,
                atMost ? "<=" : ">=", limit, workers, workers == 1 ? "" : "s",
                ok ? "ok" : "FAILED");
    std::fflush(stdout);
  }

  bool m_failed = false;
};

}  // namespace kvbench
