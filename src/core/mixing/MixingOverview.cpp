/*
 * Turns a list of mixing results into a table of texts and puts it into a new Excel workbook
 * beside the project file. The table is built first, as one column of labels and then one column
 * per result, without touching Excel. The writer then sends it cell by cell and saves last, so a
 * failed start ends the run before anything is built.
 */
#include "core/mixing/MixingOverview.h"

#include <filesystem>

#include "core/services/Excel_Test.h"
#include "platform/Format.h"
#include "platform/UserReport.h"
#include "platform/StringTable.h"

namespace kv::mixing {

std::vector<std::vector<std::string>> OverviewColumns(const std::vector<CMixResult>& results) {
  if (results.empty()) return {};
  std::vector<std::vector<std::string>> columns;
  std::vector<std::string> labels;
  // The first result alone sets the number of "File" rows. Values stand beside their labels only
  // while the other results have as many repeat counts: with 3 counts the total time is in row 4.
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

int WriteOverviewWorkbook(const std::vector<CMixResult>& results, const std::string& projectPath) {
  CExcel_Test xl;
  if (!xl.StartExcel()) return 0;
  xl.SetVisible(1);
  const std::string path = OverviewWorkbookPath(projectPath);
  xl.NewWorkbook(1);
  xl.SelectSheet(1, "Overview");
  const auto columns = OverviewColumns(results);
  // Sheet rows and columns count from 1, so columns[2][0] goes to row 1, column 3.
  for (std::size_t c = 0; c < columns.size(); ++c)
    for (std::size_t r = 0; r < columns[c].size(); ++r)
      xl.WriteCellText(static_cast<int>(r) + 1, static_cast<int>(c) + 1, columns[c][r], 0, 0);
  xl.SetVisible(1);
  // The old overview is replaced without a question, and only by the complete new one.
  return xl.SaveWorkbookAs(path, false) == kWorkbookSaved ? 1 : 0;
}

}  // namespace kv::mixing
