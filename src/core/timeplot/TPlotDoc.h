#pragma once
// The time plot: its curve objects and the half of its document that maps samples to the
// sheet — range getters by layout mode, value <-> sheet point, strips, sample positions of the
// loaded range, the approximation polynomials and the phase and amplitude ratio of two
// channels. Loading the curves of a range reads each channel block by block and keeps the
// smallest and the largest value of every pixel column, so that a recording of millions of
// samples becomes a curve of a few thousand points that still shows every peak.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/plots/MyPlotDoc.h"
#include "core/plots/PlotPageLayout.h"
#include "core/general/CutFile.h"
#include "core/general/MarkInfo.h"

class CInputfile;
class CReportTimeModel;
namespace kv {
class ProgressSink;
}

// One loaded curve: points of (time in seconds, value), kept in single precision.
class CPlot {
 public:
  struct Point {
    float time = 0, value = 0;
  };
  virtual ~CPlot() = default;

  // (time, value) of the point, or (-1.0, 0.0) outside the list or for an empty entry.
  std::pair<double, double> GetPoint(std::int32_t index) const;
  std::pair<double, double> GetPointByIndex(std::int64_t index) const;
  // Sets the value of the first point whose time is not below `time`; nothing when none.
  void SetValueAtTime(double time, double value);

  std::vector<std::optional<Point>> m_points;
};

// The points of channel c over samples first..last (1-based, inclusive) for a curve `columns`
// pixels wide: every sample when the range has at most 2 * columns samples, else the smallest
// and the largest value of each column in the order they occur. Times are (sample - 1) / rate.
void LoadCurveRange(CInputfile& file, int c, std::uint64_t first, std::uint64_t last, int columns,
                    CPlot& plot);

struct StripRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const StripRect&) const = default;
};

struct PhaseAndRatio {
  bool valid = false;  // false: the reference channel does not swing in the range
  double ratio = 0;
  double phase = 0;    // degrees
};

class CTPlotDoc : public CMyPlotDoc {
 public:
  explicit CTPlotDoc(kv::Profile* profile = nullptr);
  ~CTPlotDoc() override;

  std::string ClassName() const override { return "CTPlotDoc"; }

  virtual double GetTimeMax(int i);
  virtual double GetValueMax(int i);
  virtual double GetTimeMin(int i);
  virtual double GetValueMin(int i);
  double GetTimeRange(int i) { return GetTimeMax(i) - GetTimeMin(i); }
  double GetValueRange(int i) { return GetValueMax(i) - GetValueMin(i); }

  void SetOwnerWindow(void* owner) { m_ownerWindow = owner; }
  void* OwnerWindow() const { return m_ownerWindow; }
  // Appends (c << 16 | file) for every channel; an empty list first receives channel 1.
  int AddFileChannels(int file, std::vector<unsigned>& channels);

  SheetPoint ValueToPoint(double time, double value, int curve);
  std::pair<double, double> PointToValue(int deviceX, int deviceY, int curve);
  std::uint64_t XToSample(int deviceX, const CPlotInformation& record, int flag) const;
  StripRect GetStripRect() const;
  SheetPoint GetStripOrigin(int curve, int flag) const;

  std::uint64_t GetFirstSample(int curve, bool flag);
  std::uint64_t GetLastSample(int curve, bool flag);
  std::uint64_t GetMaxSampleCount();
  // 1 / the largest sample rate of the curves; 0 without curves (callers refuse then).
  double GetSmallestSampleStep();

  void CloseAllFiles();

  double EvalApproximation(double x, int set) const;
  PhaseAndRatio ComputePhaseAndRatio(std::uint64_t first, std::uint64_t last, CInputfile& f1,
                                     int c, CInputfile& f2, int d) const;

  bool OnNewDocument();
  bool OnOpenDocument();
  // Drops the loaded curves, their range records and the approximation table; the scale
  // records and colours stay with their curve index.
  void DeleteContents();

  // ---- Loading (TPlotLoad.cpp) ----
  // Opening by the path of a data file: the name goes to the file list, curve 1 of file 1 is
  // loaded over the whole file, reduced, and the title becomes the file name + ".PLT". False
  // (m_bOpenFailed set) when the file cannot be read or holds no samples; for an empty file the
  // person is told "Datenfile oder Referenzfile hat Länge 0 sec.".
  bool OpenByPath(const std::string& path);
  // Hands a further file to the plot: a cut file ("CutFile V1.0"/"CutDatei V1.0") replaces the
  // cut ranges (1); a data file, or a time-data project with as many files as the current
  // group (a new group, its file at m_indexInGroup shown), is added with the channels file 1
  // shows and the plot reloads (2); 0 when nothing was loaded (a path of 3 characters or
  // fewer, an unreadable or empty file, a project that does not fit). The view asks for the
  // path first when it has none.
  int OpenTimeFiles(const std::string& path);
  // A channel dropped on the plot from the explorer: `path` joins the file list once and the
  // channel the curves once, then the selected channels load again over the shown range. A
  // whole file (`wholeFile`) brings the channel of the first curve, or channel 1 when the file
  // has fewer; false (nothing changed) when such a file cannot be read.
  bool AddDroppedChannel(const std::string& path, int channel, bool wholeFile);
  // The file choice of OpenTimeFiles: the filter (string 35604) with the pair that holds the
  // last extension used (profile "Last_used"/"Time_Extension", "*.RMS") moved to the front,
  // and the last file chosen ("Last_used"/"Plot_File"). The view records the chosen extension
  // with RememberTimeExtension.
  std::string TimeFileFilter() const;
  std::string LastPlotFile() const;
  void RememberTimeExtension(const std::string& extension);
  // Opens every listed file that is not open yet; false (the rest left closed) on the first
  // that cannot be opened.
  bool OpenInputFiles();
  // Longest duration in seconds of the curves' channels; 0 when the files cannot be opened.
  double GetMaxDuration();
  // Loads every curve over [from, to] seconds (Appends: call DeleteContents first). Reduced
  // loads keep the two extremes of every block of `step` samples; the step grows by 2 for
  // every further 5999 samples, so a curve never holds more than about 6000 points. False
  // when a file cannot be opened; the shown range is then unchanged.
  bool LoadChannels(double from, double to, double reserved = 0);
  // The same for samples first..last of the first file (0, 0: the whole file; a first of 0
  // means 1; last <= first shows first..first + 1).
  bool LoadChannelsByIndex(std::uint64_t first, std::uint64_t last, double reserved = 0);
  // Step (samples per stored pair) of a reduced load of samples first..last.
  static std::uint64_t ReductionStep(std::uint64_t first, std::uint64_t last);
  // Rate ratio of a curve against curve 0's rate: ratios within 1 % count as 1.0.
  static double SnapRateRatio(double rate, double reference);

  // The zoom history: (from, to) ranges of the shown times, newest last. Bounded: a push onto a
  // full history drops the oldest entry.
  static constexpr int kZoomHistorySize = 124;
  void PushZoom(double from, double to);
  // False (nothing changed) when the history is empty.
  bool PopZoom(double& from, double& to);
  int ZoomCount() const { return static_cast<int>(m_zoomHistory.size()); }
  void ClearZoom() { m_zoomHistory.clear(); }

  // ---- Curves: fit and damping (TPlotFit.cpp) ----
  // Least-squares polynomial of degree m_nApproxDegree through (x value, y value) of samples
  // first..last, only the powers whose m_abApproxTerms flag is on taking part; the
  // coefficients go to row `slot` of m_approximation (0 for powers that take no part).
  void ApproximateCurve(std::uint64_t first, std::uint64_t last, CInputfile& xFile, int xChannel,
                        CInputfile& yFile, int yChannel, int slot);
  // Ratio of the half ranges of y and x and the phase angle in degrees over first..last
  // (the landed ComputePhaseAndRatio), stored in m_fDynamicStiffness and m_fDelta.
  void AnalyseDamping(std::uint64_t first, std::uint64_t last, CInputfile& xFile, int xChannel,
                      CInputfile& yFile, int yChannel);

  // ---- In-place edits of curve 0's file (TPlotEdit.cpp) ----
  // Each leaves that file open for reading again as curve 0's file; the caller reloads.
  // The name of a file's backup: "run1.RMS" -> "run1_BCK.RMS".
  static std::string BackupName(const std::string& path);
  // Offers backups before edits (`question`, Yes/No). True: the edit may go on (No, or Yes and
  // every file of the measurement copied); false: the file could not be reopened, or Yes and a
  // copy failed.
  bool PrepareEdit(const std::string& question);
  // One value of a channel at a sample (1..N; other indices write nothing: false).
  bool WriteMovedPoint(int channel, std::uint64_t index, double value);
  // Samples between the two indices (either order, limited to 1..N) of the channel on the
  // straight line between the two values; mode 0x40000 then smooths the line and its joins
  // with a natural spline through every second sample of a window around it, cut to 1..N.
  // False when nothing was written (equal indices, no sample in the file, no editing access).
  bool DrawLine(int channel, std::uint64_t i1, double v1, std::uint64_t i2, double v2, std::uint32_t mode);
  // Rewrites the file (RPC or LURAN) with the listed channels (all with `all`) shifted so that
  // they are 0 at sample `index`: into a fresh temporary beside it that replaces it only when
  // complete. False, the file unchanged and a message shown, when that fails.
  bool PullToZero(const std::vector<unsigned>& channels, std::uint64_t index, bool all, int reserved = 0);
  // Ramps of `a` samples from 0 at sample 1 and to 0 at sample N for the listed channels; a
  // transition of less than 2 samples or of the file's length or more is refused (false).
  bool PullStartEndToZero(const std::vector<unsigned>& channels, std::uint64_t a, bool all = false,
                          int reserved = 0);

  // ---- Marks, cut ranges, spikes, readout (TPlotMarks.cpp) ----
  // A step spike of curve 0's channel: from `searchPos` the first p where the step to p + 1
  // exceeds `threshold` and one of the next four steps (never past the last sample) exceeds it
  // the other way. True with `start` = p; `searchPos` then holds the sample after the spike.
  // A confidence of 100 % or more is an internal error (false, after a message).
  bool FindStepSpike(double confidence, double threshold, std::uint64_t& searchPos,
                     std::uint64_t& start);
  // XY readout: the sample of first..last - 1 whose (curve 0, curve 1) values lie nearest to
  // (x, y); the earliest of equally near ones. 0 without two curves or samples.
  std::uint64_t NearestXYSample(std::uint64_t first, std::uint64_t last, double x, double y);
  // A cut mark at sample i (time t): opens a range, or closes the last one (the two ends in
  // either order, ranges it covers or that hold t dropped, a range of one sample dropped, the
  // new range moved to its place by start). m_bCutRangeStart says which comes next.
  void AddCutMark(std::uint64_t i, double t);
  // Replaces the cut ranges by the stretches of the shown range of curve 0 that stay within
  // `amplitude` (maximum - minimum) for at least `window` seconds.
  void MarkStaticRanges(double amplitude, double window);
  // Cut marks wherever curve 0's channel becomes positive and where it stops being so.
  void AutoSelect();
  bool m_bCutRangeStart = true;
  bool m_bCutRangesModified = false;

  // The XML form: element `name` of type "TimePlotDoc" holding the curve list as "BaseClass".
  bool WriteXml(CXXMLFile& xml, CXXMLFile::CElementPart* parent, const std::string& name) const;
  bool ReadXml(CXXMLFile& xml, CXXMLFile::CElementPart* parent, const std::string& name);

  // The page series' table (Auto-Plot, channel comparison): per row the channels of a page
  // (ending at the first entry below 1, at most perPlot), the manual value ranges per channel
  // number of the first file (equal ends: automatic; empty: automatic everywhere), and where
  // the pages go.
  struct AutoPlotTable {
    int perPlot = 0;
    std::vector<std::vector<int>> rows;
    std::vector<double> scaleMin, scaleMax;
    bool pictureOutput = false;  // pages saved as pictures, else printed
    bool perFileOrder = true;    // files outer, rows inner
    bool severalReports = false;
  };
  AutoPlotTable m_autoPlot;

  // Curve colours (one per curve, from the colour table by index; kept across loads).
  std::vector<std::uint32_t> m_curveColours;

  std::string m_title;
  // The file names of each project shown side by side (group 0: the names the plot was opened
  // with) and the position, from 1, of the shown file within its group.
  std::vector<std::vector<std::string>> m_fileGroups;
  int m_indexInGroup = 1;
  // Redraw of every view of the document (the framework's update of all views).
  std::function<void()> m_updateAllViews;
  kv::ProgressSink* m_progress = nullptr;  // progress of long loads and edits; none when null

  std::uint64_t m_nIndexFrom = 1, m_nIndexTo = 0;
  std::uint64_t m_fullRangeFirst = 0, m_fullRangeLast = 0;  // set by the view's first drawing
  double m_dSamplesToRead = 0;
  std::uint64_t m_nMaxLoadSamples = 0;
  CutList m_cutRanges;
  std::vector<CMarkInfo> m_marks;
  int m_bShowExtremes = 0;  // the legend shows Max/Min/P-P
  std::uint64_t m_movePointIndex = 0;
  double m_movePointValue = 0;
  bool m_bShowPoints = false;
  bool m_bConnectPoints = true;
  bool m_bIgnoreButtonUp = false;
  bool m_bEvenCurveCount = false;
  bool m_bReduced = true;
  // Both openers that set it choose reduced loading, so a document starts with it on.
  bool m_bReduceWanted = true;
  bool m_bHalfFrames = false;
  bool m_bHalfFrameMode = false;
  bool m_bTimeFlags = false;
  bool m_bSingleSample = false;  // the last load showed one sample interval
  bool m_reduceWarningPending = true;
  int m_nMaxPointCount = 0;
  double m_dTimeSpan = 0;
  bool m_bDamping = false;
  float m_fDynamicStiffness = 0, m_fDelta = 0;
  double m_dRefSampleRate = 0;
  bool m_bMixedRates = false;
  bool m_bSpikeMode = false;
  std::uint64_t m_spikeSearchPos = 0, m_spikeFoundPos = 0;
  bool m_bApproximation = false;
  int m_nApproxCount = 0;
  bool m_bApproxReciprocal = false;
  std::int16_t m_nApproxDegree = 1;
  bool m_abApproxTerms[10] = {true, true, false, false, false, false, false, false, false, false};
  double m_dMaxHalfRange = 0;
  bool m_bOpenFailed = false;
  // Whether the zoom window is refreshed from the loaded curves (the load covered the whole
  // first file) or from the files, and its total length in samples; the view acts on them.
  bool m_zoomFromCurves = false;
  std::uint64_t m_zoomTotalLength = 0;

  double m_startTime = 0, m_endTime = 0;
  // Set by the opener that wants a picture of the plot as soon as it is drawn (the command
  // line's -p); the view writes it once, through its picture output, and clears it.
  int m_pictureSwitch = 0;
  std::vector<std::unique_ptr<CPlot>> m_plots;
  int m_value250 = 250, m_value170 = 170;
  void* m_zoomWindow = nullptr;
  double m_approximation[256][10] = {};
  int m_viewState = 0;
  int m_refuseOpen = 0;
  // Told when the document ends (the plot's end message to its windows and owner).
  std::function<void()> m_onClosed;

 private:
  void* m_ownerWindow = nullptr;
  int CurvesPerFileStrip() const;

  struct CurveLoad;
  bool PrepareLoad();
  std::vector<CurveLoad> StartCurves(double duration);
  void LoadCurves(std::vector<CurveLoad>& loads, double duration);
  std::vector<std::pair<double, double>> m_zoomHistory;
  int EditFileIndex();
  std::unique_ptr<CInputfile> ReopenForEditing();
  bool ReopenForReading(std::unique_ptr<CInputfile> edit, const std::string& path, int type);
  bool EditFailed(std::unique_ptr<CInputfile> edit, const std::exception& e);
  std::string m_editPath;
  int m_editType = 0;
};

// Makes `doc` the time plot that the report's time page writes and reads with its settings
// (element "TPlot"); the page keeps a reference, so `doc` must outlive it.
void AttachTimePlot(CReportTimeModel& page, CTPlotDoc& doc);
