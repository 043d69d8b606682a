// The main of a benchmark program whose benchmarks leave the ratio they are judged by in the
// counter "ratio": runs them, then judges every run's ratio (with repetitions, the median's)
// against the limit on the worker count given, and exits as kvbench::Verdict says.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "Verdict.h"

namespace kvbench {

class RatioCounterReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const bool aggregate = r.run_type == Run::RT_Aggregate;
      if (aggregate && r.aggregate_name != "median") continue;
      const auto ratio = r.counters.find("ratio");
      if (ratio == r.counters.end()) continue;
      const std::string name = r.run_name.str();
      if (m_ratios.find(name) == m_ratios.end()) m_order.push_back(name);
      m_ratios[name] = ratio->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The runs in the order they ran, with their ratios.
  std::vector<std::pair<std::string, double>> Ratios() const {
    std::vector<std::pair<std::string, double>> out;
    for (const std::string& n : m_order) out.emplace_back(n, m_ratios.at(n));
    return out;
  }

 private:
  std::vector<std::string> m_order;
  std::map<std::string, double> m_ratios;
};

inline int RunAndJudgeRatios(int argc, char** argv, const std::string& what, double limit,
                             unsigned workers) {
  benchmark::Initialize(&argc, argv);
  RatioCounterReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Verdict verdict;
  for (const auto& [name, ratio] : reporter.Ratios()) verdict.AtMost(name + ": " + what, ratio, limit, workers);
  return verdict.ExitCode();
}

}  // namespace kvbench
