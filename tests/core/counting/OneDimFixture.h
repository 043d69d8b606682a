#pragma once
// Small counting results for the counting plots' tests: rainflow (400) and time-at-level
// (501, 502, 503) files with chosen cells, written through the result writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../processing/ProcessingFixture.h"
#include "core/dataio/RPCFile.h"
#include "core/general/MainClassInfo.h"

namespace onedimtest {

// Stored cell index -> count, one map per counted matrix. Cell indices are those the file
// stores: from + to * (n + 1) for 400; class for 501; speed + torque * (n + 1) for 502;
// a + e * (b + e * c) for 503 (e = n + 1).
using Cells = std::map<std::size_t, std::uint64_t>;

struct Range {
  double lower = -100, upper = 100;
};

// Writes `name` in `folder` (and its source "SRC_<name>.RMS"): `matrices` counted matrices of
// the type's dimension, the axes' ranges taken from `ranges` per source channel (repeated when
// shorter), sample rate `rate`.
inline void writeResult(const std::filesystem::path& folder, const std::string& name, int type, int n,
                        const std::vector<Cells>& matrices, std::vector<Range> ranges = {},
                        double rate = 100.0) {
  const int dim = type == 502 ? 2 : type == 503 ? 3 : 1;
  const int sources = dim * static_cast<int>(matrices.size());
  proctest::SignalSpec spec;
  spec.channels = sources;
  spec.samples = 100;
  spec.rate = rate;
  const std::string sourceName = "SRC_" + name + ".RMS";
  proctest::writeSignal(folder, sourceName, spec, [](std::uint64_t s, int c) { return c * 1.0 * s; });
  std::unique_ptr<CInputfile> source(OpenInputFile(CFilename((folder / sourceName).string()), FT_LURAN));
  ASSERT_TRUE(source);
  if (ranges.empty()) ranges.push_back(Range{});
  std::vector<CMainClassInfo> classRanges(static_cast<std::size_t>(sources));
  for (std::size_t i = 0; i < classRanges.size(); ++i) {
    const Range& r = ranges[i % ranges.size()];
    classRanges[i].Lower = r.lower;
    classRanges[i].Upper = r.upper;
    classRanges[i].ClassCount = n;
  }
  std::vector<std::vector<int>> axes(static_cast<std::size_t>(dim), std::vector<int>{0});
  for (int m = 0; m < static_cast<int>(matrices.size()); ++m)
    for (int k = 0; k < dim; ++k) axes[static_cast<std::size_t>(k)].push_back(m * dim + k + 1);
  CRPCFile f(CFilename((folder / name).string()));
  ASSERT_TRUE(f.Open(proctest::kCreate, false));
  ASSERT_TRUE(f.WriteResultHeader(1, 100, n, source.get(), &axes, &classRanges, "Rainflow", type));
  ASSERT_TRUE(f.ReadHeader(0));
  std::vector<std::uint64_t> cells(static_cast<std::size_t>(f.CellCount()), 0);
  for (std::size_t c = 0; c < matrices.size(); ++c) {
    std::fill(cells.begin(), cells.end(), 0);
    for (auto [at, count] : matrices[c]) cells.at(at) = count;
    f.WriteCountMatrix(static_cast<int>(c + 1), 0, nullptr, nullptr, cells.data());
  }
  // The reader expects room for one matrix per channel of the header.
  std::fill(cells.begin(), cells.end(), 0);
  for (int c = static_cast<int>(matrices.size()) + 1; c <= f.GetChannelCount(); ++c)
    f.WriteCountMatrix(c, 0, nullptr, nullptr, cells.data());
  f.Close();
  source->Close();
}

// Replaces the FILE_TYPE text of a written result (an older layout of the same size or shorter).
inline void setFileType(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  std::string bytes = kvtest::readBytes(file);
  const std::size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos);
  std::string value = to;
  value.resize(from.size(), '\0');
  bytes.replace(at, from.size(), value);
  kvtest::writeBytes(file, bytes);
}

}  // namespace onedimtest
