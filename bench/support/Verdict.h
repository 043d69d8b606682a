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
