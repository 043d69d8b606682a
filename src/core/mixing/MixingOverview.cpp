#include "core/mixing/MixingOverview.h"

#include <filesystem>

#include "platform/Format.h"
#include "platform/StringTable.h"

namespace kv::mixing {

std::vector<std::vector<std::string>> OverviewColumns(const std::vector<CMixResult>& results) {
  if (results.empty()) return {};
  std::vector<std::vector<std::string>> columns;
  std::vector<std::string> labels;
  for (std::size_t r = 1; r <= results.front().RepeatCounts.size(); ++r)
    labels.push_back(kv::format("File%i", static_cast<int>(r)));
  for (int id : {4086, 4087, 4088, 4046, 4047, 1634, 4092, 4161}) labels.push_back(kv::LoadString(id));
  columns.push_back(std::move(labels));
  for (const CMixResult& m : results) {
    std::vector<std::string> cells;
    for (unsigned c : m.RepeatCounts) cells.push_back(kv::format("%i", static_cast<int>(c)));
    cells.push_back(kv::format("%f [h]", m.TotalTime / 3600.0));
    for (double v : {m.StdDeviation, m.DeterminationMeasure, m.MinRatio, m.MaxRatio, m.MeanRatio})
      cells.push_back(kv::format("%3g", v));
    cells.push_back(kv::format("%i", m.FilesUsed));
    cells.push_back(kv::format("%i", m.ChannelsUsed));
    columns.push_back(std::move(cells));
  }
  return columns;
}

std::string OverviewWorkbookPath(const std::string& projectPath) {
  return (std::filesystem::path(projectPath).parent_path() / "Result_overview.XLSX").string();
}

}  // namespace kv::mixing
