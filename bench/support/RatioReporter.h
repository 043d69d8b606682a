// The console reporter of the benchmark programs that compare runs with each other: it keeps
// the real and CPU time of every benchmark whose name holds one of the keys. With
// --benchmark_repetitions the median of the repetitions is kept, not whichever run or
// aggregate (a standard deviation, say) came last; or, with Keep::Best, the round of the least
// real time (and that round's CPU time).
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace kvbench {

struct Timing {
  double real = 0.0;  // in the benchmark's unit
  double cpu = 0.0;   // of the thread that ran the benchmark loop
  bool median = false;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  enum class Keep { Median, Best };
  explicit RatioReporter(std::vector<std::string> keys, Keep keep = Keep::Median) : m_keep(keep) {
    for (std::string& k : keys) m_times.emplace_back(std::move(k), Timing{});
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const bool aggregate = r.run_type == Run::RT_Aggregate;
      if (m_keep == Keep::Best) {
        if (aggregate) continue;
        for (auto& [key, t] : m_times)
          if (r.run_name.function_name.find(key) != std::string::npos &&
              (t.real == 0.0 || r.GetAdjustedRealTime() < t.real))
            t = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime(), false};
        continue;
      }
      if (aggregate && r.aggregate_name != "median") continue;
      const std::string name = r.run_name.function_name;
      for (auto& [key, t] : m_times) {
        if (name.find(key) == std::string::npos) continue;
        // Single repetitions come before their median; once the median is there it holds.
        if (!aggregate && t.median) continue;
        t.real = r.GetAdjustedRealTime();
        t.cpu = r.GetAdjustedCPUTime();
        t.median = aggregate;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The times of the benchmark named by `key` (zero when it did not run).
  Timing operator[](const std::string& key) const {
    for (const auto& [k, t] : m_times)
      if (k == key) return t;
    return {};
  }

 private:
  Keep m_keep;
  std::vector<std::pair<std::string, Timing>> m_times;
};

}  // namespace kvbench
