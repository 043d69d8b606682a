#pragma once
// Hand-made counting results for the collective tests: a small time history as the template
// of their headers, and rainflow or time-at-level results with chosen cells.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../processing/ProcessingFixture.h"
#include "core/dataio/RPCFile.h"
#include "core/general/MainClassInfo.h"

namespace colltest {

// One channel's stored cells: (from, to) -> count (time at level: (class, 0)).
using Cells = std::map<std::pair<int, int>, std::uint64_t>;

// "SRC.RMS": two channels, 100 samples, the template of every written result's header.
inline void writeSource(const std::filesystem::path& folder, const std::string& name = "SRC.RMS") {
  proctest::SignalSpec spec;
  spec.channels = 2;
  spec.samples = 100;
  proctest::writeSignal(folder, name, spec, [](std::uint64_t s, int c) { return c * 1.0 * s; });
}

// A rainflow (400) or one-axis time-at-level (501) result of `channels` channels and n classes;
// `means` holds the (mean, rms) of each channel of a time-at-level result.
inline void writeRai(const std::filesystem::path& folder, const std::string& name, int type, int n,
                     const std::vector<Cells>& channels,
                     const std::vector<std::pair<double, double>>& means = {}) {
  std::unique_ptr<CInputfile> source(OpenInputFile(CFilename((folder / "SRC.RMS").string()), FT_LURAN));
  ASSERT_TRUE(source);
  std::vector<CMainClassInfo> ranges(channels.size());
  for (auto& r : ranges) r.Lower = -100, r.Upper = 100, r.ClassCount = n;
  CRPCFile f(CFilename((folder / name).string()));
  ASSERT_TRUE(f.Open(proctest::kCreate, false));
  std::vector<std::vector<int>> axes = {{0}};
  for (std::size_t c = 1; c <= channels.size(); ++c) axes[0].push_back(static_cast<int>(c));
  for (std::size_t c = 0; c < means.size(); ++c)
    f.AddTimeAtLevelInfo(static_cast<int>(c + 1), means[c].first, means[c].second);
  ASSERT_TRUE(f.WriteResultHeader(1, 100, n, source.get(), &axes, &ranges, "Rainflow", type));
  ASSERT_TRUE(f.ReadHeader(0));
  std::vector<std::uint64_t> cells(static_cast<std::size_t>(f.CellCount()), 0);
  for (std::size_t c = 0; c < channels.size(); ++c) {
    std::fill(cells.begin(), cells.end(), 0);
    for (auto [at, count] : channels[c])
      cells[static_cast<std::size_t>(at.first + at.second * (type == 400 ? n + 1 : 0))] = count;
    f.WriteCountMatrix(static_cast<int>(c + 1), 0, nullptr, nullptr, cells.data());
  }
  f.Close();
  source->Close();
}

}  // namespace colltest
