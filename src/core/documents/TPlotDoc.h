#pragma once
// The time plot: its curve objects and the half of its document that maps samples to the
// sheet — range getters by layout mode, value <-> sheet point, strips, sample positions of the
// loaded range, the approximation polynomials and the phase and amplitude ratio of two
// channels. Loading the curves of a range reads each channel block by block and keeps the
// smallest and the largest value of every pixel column, so that a recording of millions of
// samples becomes a curve of a few thousand points that still shows every peak.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/documents/MyPlotDoc.h"
#include "core/documents/PlotPageLayout.h"

class CInputfile;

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
  void DeleteContents();

  double m_startTime = 0, m_endTime = 0;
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
};
