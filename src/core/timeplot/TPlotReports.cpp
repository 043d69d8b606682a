/*
 * Plans a series of plot pages as plain data and builds the texts that go with it. The pass count
 * goes into the settings, the schedule turns these into an ordered list of steps, and the row of
 * each Page step yields that page's curves and scale records. Both of these cut the row by the
 * same rule, so record j belongs to the row's channel j. The path functions only cut and join
 * strings and keep no state.
 */
#include "core/timeplot/TPlotReports.h"

#include <algorithm>

#include "core/general/ScaleInfo.h"
#include "platform/Format.h"

// Integer division decides: 3 open files with groupCounter 1 give 3 / 2 = 1, so every project file
// gets a pass, while 4 files give 2 and a single pass. The lower bound of 1 keeps the divisor from
// being zero at groupCounter -1.
int AutoPlotPassCount(int projectFiles, int openFiles, int groupCounter) {
  const int groups = std::max(1, groupCounter + 1);
  return openFiles / groups >= 2 ? 1 : std::max(0, projectFiles);
}

std::vector<AutoPlotStep> AutoPlotSchedule(const AutoPlotSettings& s) {
  std::vector<AutoPlotStep> out;
  const bool copies = s.severalReports && s.reportOutput;
  auto page = [&](int row, int pass, bool fromProject) {
    AutoPlotStep p;
    p.row = row;
    p.pass = pass;
    p.titleFromProject = fromProject;
    out.push_back(p);
  };
  auto step = [&](AutoPlotStep::Kind kind, int copy = 0) {
    AutoPlotStep p;
    p.kind = kind;
    p.copy = copy;
    out.push_back(p);
  };
  if (s.perFileOrder) {
    for (int i = 0; i < s.passes; ++i) {
      if (copies) step(AutoPlotStep::OpenReport, i + 1);
      for (int r = 0; r < s.rows; ++r) page(r, i, false);
      // A single pass emits neither CloseReport nor NextFile, so a report opened for it is still
      // open when the steps end.
      if (s.passes >= 2) {
        if (copies) step(AutoPlotStep::CloseReport);
        step(AutoPlotStep::NextFile);
      }
    }
  } else {
    // Two rows and two passes give the pages (0,0), (0,1), (1,0), (1,1), each followed by
    // NextFile, the last pass of a row included.
    for (int r = 0; r < s.rows; ++r) {
      if (copies) step(AutoPlotStep::OpenReport, r + 1);
      for (int f = 0; f < s.passes; ++f) {
        page(r, f, true);
        step(AutoPlotStep::NextFile);
      }
      if (s.rows >= 2 && copies) step(AutoPlotStep::CloseReport);
    }
  }
  return out;
}

namespace {

// The row {3, 5, 0, 7} with perPlot 4 counts 2: the 7 behind the gap is not reached.
int leadingChannels(const std::vector<int>& row, int perPlot) {
  int c = 0;
  while (c < perPlot && c < static_cast<int>(row.size()) && row[static_cast<std::size_t>(c)] >= 1) ++c;
  return c;
}

}  // namespace

std::vector<std::uint32_t> AutoPlotPageCurves(const std::vector<int>& row, int perPlot, int files) {
  std::vector<std::uint32_t> curves;
  const int c = leadingChannels(row, perPlot);
  // Row {3, 5} with two files gives 0x30001, 0x50001, 0x30002, 0x50002.
  for (int k = 1; k <= files; ++k)
    for (int j = 0; j < c; ++j)
      curves.push_back((static_cast<std::uint32_t>(row[static_cast<std::size_t>(j)]) << 16) | static_cast<std::uint32_t>(k));
  return curves;
}

void SetAutoPlotScales(std::vector<std::unique_ptr<CScaleInfo>>& scales, const std::vector<int>& row, int perPlot,
                       const std::vector<double>& scaleMin, const std::vector<double>& scaleMax) {
  const int c = leadingChannels(row, perPlot);
  // The list only grows; records beyond the row's channels stay as they are.
  if (static_cast<int>(scales.size()) < c) scales.resize(static_cast<std::size_t>(c));
  for (int j = 0; j < c; ++j) {
    auto& s = scales[static_cast<std::size_t>(j)];
    if (!s) s = std::make_unique<CScaleInfo>();
    // The range arrays are indexed by the channel number itself, without subtracting 1.
    const auto ch = static_cast<std::size_t>(row[static_cast<std::size_t>(j)]);
    const bool kept = ch < scaleMin.size() && ch < scaleMax.size();
    const double lo = kept ? scaleMin[ch] : 0.0, hi = kept ? scaleMax[ch] : 0.0;
    // A channel without a stored range has 0 and 0 here and so falls to automatic scaling too.
    s->yAuto = lo == hi ? 1 : 0;
    s->yMin = lo;
    s->yMax = hi;
  }
}

std::string AutoPlotPageTitle(const std::string& source) {
  const std::size_t dot = source.rfind('.');
  std::string title = (dot == std::string::npos ? source : source.substr(0, dot)) + ".PLT";
  const std::size_t folder = title.find_last_of("\\/");
  return folder == std::string::npos ? title : title.substr(folder + 1);
}

std::string AutoPlotPageSubtitle(const std::string& title, const std::string& fileName) {
  if (!title.empty()) return title;
  const std::size_t folder = fileName.find_last_of("\\/");
  return folder == std::string::npos ? fileName : fileName.substr(folder + 1);
}

std::string TemplateCopyName(const std::string& templatePath, int n) {
  const std::size_t folder = templatePath.find_last_of("\\/");
  const std::size_t dot = templatePath.rfind('.');
  // A dot inside a folder name is no extension: "C:\a.b\report" with n = 2 becomes
  // "C:\a.b\report_2".
  const bool hasExtension = dot != std::string::npos && (folder == std::string::npos || dot > folder);
  const std::string stem = hasExtension ? templatePath.substr(0, dot) : templatePath;
  const std::string extension = hasExtension ? templatePath.substr(dot) : "";
  return stem + kv::format("_%i", n) + extension;
}

PlotChannelTable ChannelComparisonTable(const std::vector<std::vector<int>>& groups, int previousPerPlot) {
  PlotChannelTable t;
  // The final width must be known before the rows are filled, as each group is copied into a row
  // of that size.
  for (const auto& g : groups) t.perPlot = std::max(t.perPlot, static_cast<int>(g.size()));
  t.perPlot = std::max(t.perPlot, previousPerPlot);
  for (const auto& g : groups) {
    std::vector<int> row(static_cast<std::size_t>(t.perPlot), 0);
    std::copy(g.begin(), g.end(), row.begin());
    t.rows.push_back(std::move(row));
  }
  return t;
}

std::map<std::string, std::string> CalibrationKeyValues(const std::string& firstFileName,
                                                        const std::vector<CalibrationCurve>& curves,
                                                        const std::vector<std::array<double, 10>>& coefficients,
                                                        const std::string& date,
                                                        const std::array<std::string, 4>& texts) {
  std::map<std::string, std::string> v;
  const std::size_t folder = firstFileName.find_last_of("\\/");
  v["#+filename+#"] = folder == std::string::npos ? firstFileName : firstFileName.substr(folder + 1);
  std::string names, units, hardware2;
  // Curve 0 appears only as the divisor of the units, for example "mV/kN"; with no curves the loop
  // does not run.
  for (std::size_t i = 1; i < curves.size(); ++i) {
    names += curves[i].name + "\n";
    units += curves[i].unit + "/" + curves[0].unit + "\n";
    hardware2 += curves[i].hardware + " ";
  }
  v["#+channelname+#"] = names;
  v["#+unit+#"] = units;
  v["#+hardware1+#"] = curves.empty() ? "" : curves[0].hardware;
  v["#+hardware2+#"] = hardware2;
  std::string sensitivity;
  // Element 1 is the factor of the first power. A row where it is 0 adds no line; 2.5 adds "2.50".
  for (const auto& row : coefficients)
    if (row[1] != 0.0) sensitivity += kv::format("%.2f", row[1]) + "\n";
  v["#+Sensitivity+#"] = sensitivity;
  v["#+date+#"] = date;
  v["#+loadcell+#"] = texts[0];
  v["#+lever+#"] = texts[1];
  v["#+hardware+#"] = texts[2];
  v["#+name+#"] = texts[3];
  return v;
}

std::string CalibrationReportName(const std::string& templatePath, const std::string& firstChannel) {
  const std::size_t dot = templatePath.rfind('.');
  return (dot == std::string::npos ? templatePath : templatePath.substr(0, dot)) + "_" + firstChannel + ".docx";
}
