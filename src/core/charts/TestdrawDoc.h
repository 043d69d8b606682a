#pragma once
// The chart document (".sga"): the iteration-history chart over a tab-separated iteration
// report, the ten demonstration charts and the min/max chart of the chart dialog. GUI-free: the
// window (gui/charts) builds its chart here and draws it.
//
// A ".sga" file names its report: one line, the report's path, relative to the ".sga" file's
// folder or absolute. An empty one asks for the report (the window does), and saving writes
// that line.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/charts/Graph.h"

namespace kv {
class Profile;
}

// The report read: one name per channel (column), the values of every step relative to the
// reference row (line 3), which is dropped, and each step's row name.
struct IterationReport {
  std::vector<std::string> rowNames;
  std::vector<std::string> channelNames;
  std::vector<std::vector<double>> values;  // [step][channel]
};

// Line 1 ignored, line 2 the header, line 3 the reference; the columns are the TABs of line 3
// after its first two fields; rows 1 for up to 3 lines, 2 for 4 or 5, L - 3 from 6 on.
IterationReport ParseIterationReport(const std::vector<std::string>& lines);
// False when the file cannot be read.
bool ReadIterationReport(const std::filesystem::path& path, IterationReport& report);
// "<path>: konnte Datei nicht öffnen !!", the message of a report that cannot be read.
std::string ReportOpenError(const std::string& path);

// The report a ".sga" names: its first line, relative to the ".sga" file's folder when not
// absolute; empty when the file names none.
std::string SgaReportPath(const std::filesystem::path& sga, const std::string& content);
// The ".sga" text naming `report` (stored relative to the ".sga" folder when it lies in it).
std::string SgaText(const std::filesystem::path& sga, const std::string& report);

class CTestdrawDoc {
 public:
  // Replaces the data: the first `seriesCount` rows and names, the first `channelCount` names.
  bool SetChartData(const std::vector<std::string>& rowNames, const std::vector<std::string>& channelNames,
                    const std::vector<std::vector<double>>& values, int seriesCount, int channelCount);
  void Take(const IterationReport& r);

  std::vector<std::string> m_seriesLabels;
  std::vector<std::string> m_channelNames;
  std::vector<std::vector<double>> m_values;
  int m_seriesCount = 0;
  int m_channelCount = 0;
  std::string m_reportPath;  // the report the ".sga" names
};

// The iteration-history chart ("Säule"): a bar chart "Iterations-Verlauf" of the channels chosen under
// "Last_used"/"Graph_plot", y from 0 to 110 % of the largest value (0 .. 1 when there is none).
// Values that are not finite (a reference of 0) are left out; `leftOut` counts them.
std::unique_ptr<CGraph> IterationHistoryChart(const CTestdrawDoc& doc, const kv::Profile& profile, int& leftOut);
// The demonstration chart of a drawing command (33335, 35819, 35823, 35824, 35825, 35827,
// 35828, 35829, 35831, 35832); null for another command.
std::unique_ptr<CGraph> DemonstrationChart(int command);
// The min/max bar chart of five channels of the chart dialog.
std::unique_ptr<CGraph> MinMaxChart();
// The chart's rectangle on the printed page (twips).
void SetChartPrintArea(CGraph& graph);
