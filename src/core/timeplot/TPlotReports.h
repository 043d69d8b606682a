#pragma once
// The page series of the time plot and its reports, without windows: which table row of which
// file each page shows and in what order, where the series steps to the next project file and
// where a report document begins and ends; the curves and scale records of a page, its title,
// the names of template copies; the channel-comparison table; and the key values and file name
// of the calibration sheet.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CScaleInfo;

// Passes of a series: the project's files, but one pass when the plot holds two or more open
// files per file-name group (the files are shown side by side then, not one after another).
// `groupCounter` is the number of file-name groups less one.
int AutoPlotPassCount(int projectFiles, int openFiles, int groupCounter);

// One step of a series, in order.
struct AutoPlotStep {
  enum Kind {
    Page,         // print or save the page of table row `row`; pass `pass` is shown
    NextFile,     // load the next project file
    OpenReport,   // a new report document from template copy `copy` (1, 2, ...)
    CloseReport,  // the report document is finished: shown and let go
  } kind = Page;
  int row = 0;   // Page: the table row, from 0
  int pass = 0;  // Page: the pass (file) shown, from 0
  int copy = 0;  // OpenReport: the number of the template copy
  // Page: the title comes from the document's first file name (per-file order) or from
  // project file `pass` (per-row order).
  bool titleFromProject = false;
  bool operator==(const AutoPlotStep&) const = default;
};

struct AutoPlotSettings {
  int rows = 0;                    // table rows: pages per pass
  int passes = 1;                  // AutoPlotPassCount
  bool perFileOrder = true;        // passes outer, rows inner
  bool severalReports = false;     // a report document per pass (or per row)
  bool reportOutput = false;       // pages go into a report document
};

// The steps of a series. With one report for the whole series the caller opens it before the
// first step (replicated rows x passes times) and closes it after the last.
std::vector<AutoPlotStep> AutoPlotSchedule(const AutoPlotSettings& s);

// The curves of a page for table row `row` (entries from 1; the row ends at its first entry
// below 1, after at most `perPlot` entries): (channel << 16) | file for every open file 1..files
// and every channel of the row, files outer.
std::vector<std::uint32_t> AutoPlotPageCurves(const std::vector<int>& row, int perPlot, int files);
// Scale record j of the page set for channel row[j]: manual from the stored range unless its
// minimum equals its maximum (or no ranges are kept: empty arrays).
void SetAutoPlotScales(std::vector<std::unique_ptr<CScaleInfo>>& scales, const std::vector<int>& row,
                       int perPlot, const std::vector<double>& scaleMin, const std::vector<double>& scaleMax);
// The page title: the source path cut at its last "." with ".PLT" appended, without the folders.
std::string AutoPlotPageTitle(const std::string& source);
// The subtitle of a page: the recording's title, else its file name without the folder.
std::string AutoPlotPageSubtitle(const std::string& title, const std::string& fileName);
// The n-th copy of a template: "C:\t\report.dot", 2 -> "C:\t\report_2.dot".
std::string TemplateCopyName(const std::string& templatePath, int n);

// The channel-comparison table: one row per stored group, as wide as the widest group or the
// document's former width when that is larger (rows padded with 0).
struct PlotChannelTable {
  int perPlot = 0;
  std::vector<std::vector<int>> rows;
};
PlotChannelTable ChannelComparisonTable(const std::vector<std::vector<int>>& groups, int previousPerPlot);

// What the calibration sheet tells of the curves: per curve its channel's name, unit and
// hardware text (curve 0 is the reference the others are related to).
struct CalibrationCurve {
  std::string name, unit, hardware;
};
// The values of the sheet's keys ("#+filename+#" ... "#+name+#", the picture key left out);
// `coefficients` are the approximation rows (ten powers each), `texts` the four texts of the
// dialog (load cell, lever arm, measuring system, technician), `date` the day's "%d.%m.%Y".
std::map<std::string, std::string> CalibrationKeyValues(const std::string& firstFileName,
                                                        const std::vector<CalibrationCurve>& curves,
                                                        const std::vector<std::array<double, 10>>& coefficients,
                                                        const std::string& date,
                                                        const std::array<std::string, 4>& texts);
// Where the filled sheet is saved: the template path up to its last ".", "_", the first
// curve's channel name and ".docx".
std::string CalibrationReportName(const std::string& templatePath, const std::string& firstChannel);
