#pragma once
// C1DimPlot: the document of the one-dimensional counting plot. It shows the spectra of the
// count matrices in counting results (rainflow from-to matrices and time-at-level matrices):
// one curve per counted channel and display kind, with its damage and axis ranges, and the S-N
// curve and a five-level block program as extra curves. The curves themselves are derived in
// core/counting (OneDimCurves.h); this document holds the files, the selection and the state of
// the view's commands.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/counting/CountMatrixLoad.h"
#include "core/counting/OneDimCurves.h"
#include "core/plots/MyPlotDoc.h"
#include "core/general/MainDamageParams.h"

class CKolvarDoc;
namespace kv {
class UserReport;
}

// What a new one-dimensional plot of counting results starts from: the results (full paths,
// in project order; the first is shown, all of them are the file group), their file records
// (whose descriptions head the page when the plot steps through the files), the three header
// texts and the channel (group) shown.
struct CountingPlotSource {
  std::vector<std::string> files;
  std::vector<CInputfileinfo> records;
  std::string header1, header2, header3;
  int channel = 1;
};

// A plot of one channel of the counting result at `path`, as the explorer opens it: the
// result's record and the header texts of its counting document. Nothing when the file cannot
// be read (the reader says why), and nothing after "Es ist keine 2 dim. Klassierdatei!" unless
// it holds rainflow or two-axis time-at-level matrices.
std::optional<CountingPlotSource> ReadCountingChannelSource(const std::string& path, int channel,
                                                             kv::UserReport& report);
// The files, records and header texts of a counting-result document (a result or a project).
CountingPlotSource CountingPlotSourceOf(const CKolvarDoc& doc);

class C1DimPlot : public CMyPlotDoc {
 public:
  explicit C1DimPlot(kv::Profile* profile = nullptr);
  ~C1DimPlot() override;
  std::string ClassName() const override { return "C1DimPlot"; }

  // Range getters over all curves (the index is not used). The x axis holds the values, the y
  // axis the class values. Cumulative damage shown alone is scaled in percent of the first
  // curve's damage.
  double GetMaxX(int i) override;
  double GetMinX(int i) override;
  double GetMaxY(int i) override;
  double GetMinY(int i) override;

  // Opens the file names not yet open (a file that cannot be opened or is no counting result the
  // plot takes is left out).
  void OpenCountFiles();
  void CloseCountFiles();
  // (Re)derives every curve from the files, the curve pairs and the display selection.
  void LoadCountFile();

  // File Open of a counting result: the file as the only curve, range counts shown. False when
  // it cannot be read as a counting result of at most 512 classes.
  bool OpenCountingResult(const std::string& path);
  // Adds a counting result (or the files of a result list) to the plot: 0 when it cannot be
  // read, 2 otherwise (also after the message about a wrong format or matrix type).
  int OpenRainflowFile(const std::string& path, kv::UserReport& report);
  // A channel of a counting result joins the plot as a further curve (the file is added unless
  // the plot holds it; a curve it shows already is not added twice). False when the file cannot
  // be read, or after the message when it is no result of the plot's kind.
  bool AddCountingChannel(const std::string& path, int channel, kv::UserReport& report);

  // Stores the plot's settings record under `path`. Never over the counting file the plot came
  // from (false, nothing written); false also when the file cannot be written.
  bool StoreSettings(const std::string& path) const;

  // The damage panel lines and the legend lines as the view draws them.
  std::vector<std::string> DamagePanelLines();
  std::vector<std::string> LegendLines();
  // Per curve pair the damage of its range spectrum (or time-at-level damage), as the panel.
  struct PanelDamage {
    double damage = 0, pos = 0, neg = 0;
  };
  PanelDamage PanelDamageOf(int curve);

  // Steps the channel of every curve by +1 or -1, wrapping at the file's channel count (half of
  // it for two-axis, a third for three-axis time-at-level results).
  void StepChannel(int step);
  // Next or previous file of the project's file group; false when the group has one file.
  bool StepFile(int step);
  // Builds the five-level block program from the damage of the last derived curve.
  void BuildBlockProgramCurve();

  // Curve i's open file made current, or null when its file could not be opened (such a
  // curve is passed over instead of failing the whole plot).
  CInputfile* selectCurve(int i, int* channel = nullptr);

  // Matrix type of the first open file, 0 when none.
  int ResultType() const { return m_resultType; }
  int ClassCount() const { return m_classCount; }

  // State of the view's commands.
  CMainDamageParams m_damageParams;
  std::uint32_t m_display = kShowRangeCounts;
  int m_drawMode = kStyleBars;
  bool m_logX = true, m_logY = false;
  std::uint16_t m_minerMode = 2;
  int m_cumulative = 0, m_cumulativeSplit = 0;
  int m_sliceIndex = 0;
  double m_refDamage = 0.0;
  double m_curveDamage = 0.0, m_damagePos = 0.0, m_damageNeg = 0.0;
  std::vector<double> m_curveDamageClasses;  // damage per class of the last derived curve
  int m_blockLevels = 0;
  bool m_blockProgram = false;
  std::array<double, 100> m_blockCycles{}, m_blockRanges{};
  // One entry per curve info, in drawing order; the extra curves at the end.
  std::vector<OneDimCurve> m_curveInfos;
  std::vector<std::uint32_t> m_colours;
  // Scale records the batch output collects, copied into the user scales per plot.
  std::vector<std::unique_ptr<CScaleInfo>> m_outputRecords;
  // Project file groups: one list of names per imported result list.
  std::vector<std::vector<std::string>> m_fileGroups;
  int m_selectedFile = 0;
  std::string m_sourcePath;  // the counting result that File Open showed
  int m_loadCount = 0;       // number of loads (one curve record each)

 private:
  void applyUserScales();
  int openResultList(const std::string& path, kv::UserReport& report);
  // 1 when the counting result at `path` may join the plot (its channel count in `channels`),
  // 0 when it cannot be read, 2 after the message about a wrong format or matrix type.
  int checkAddedResult(const std::string& path, kv::UserReport& report, int* channels);
  void addChannelsOfFirstFile(int fileChannels);
  CountCube m_cube;
  int m_resultType = 0;
  int m_classCount = 0;
};
