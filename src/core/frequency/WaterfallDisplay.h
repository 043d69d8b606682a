#pragma once
// What the waterfall and Campbell pictures show of a CWaterPlot's spectra, and where they put
// it: the frequency, amplitude and x ranges, the slant of the waterfall, the Campbell depth and
// order lines, the scales of one drawing and the sheet point of a spectral line. GUI-free, so
// the geometry is tested without a display; the view only paints what lands here.
//
// Lines are 1-based (line L shows spectrum index L - 1), blocks count from 0. Sheet units are
// 0.01 mm with y upwards from the plot's bottom-left corner.
#include <cstddef>
#include <cstdint>
#include <vector>

class CWaterPlot;

inline constexpr std::size_t kMaxWaterfallOrders = 20;

struct WaterfallDisplay {
  int mode = 2;                      // 1 Campbell, 2 waterfall
  std::int64_t begin = 1, end = 1;   // the range of the computation
  int firstLine = 0, lastLine = 0;   // 0: not set yet
  double fmin = 0.0, fmax = 0.0;
  double ampMin = 0.0, ampMax = 0.0;
  double logMin = 0.0, logMax = 0.0;
  double xMin = 1e20, xMax = 0.0;
  bool autoScale = true;             // cleared by "Skalierwerte beibehalten"
  bool logarithmic = false;
  double userShift = 0.0;
  float depth = 31.622776f;          // Campbell: squares below ampMax / depth are left out
  bool hidden = false;
  std::vector<float> orders;         // Campbell order lines, at most kMaxWaterfallOrders
  double pictureMax = 0.0;           // the largest amplitude of the last computation
  bool computed = false;
};

// Takes a finished computation: the amplitude ranges always; the frequency range when
// auto-scaling or when none is set yet; the x range widened by every block's x unless the
// scale is kept and a range exists.
void AdoptWaterfall(WaterfallDisplay& d, const CWaterPlot& w);

// Appends an order line; false (nothing stored) once the list is full.
bool AddWaterfallOrder(WaterfallDisplay& d, float order);

// The scales of one drawing. W and plotHeight are the plot area, H the height of one spectrum
// band (0 in Campbell mode).
struct WaterfallScales {
  int W = 0, plotHeight = 0, H = 0;
  double dx = 0.0, dy = 0.0;
  float lambda = 1.0f;  // spectral lines per sheet unit
  double cs = 0.1;      // Campbell: sheet units per x unit
  double as = 0.1;      // linear amplitude: sheet units per amplitude unit
  double al = 0.1;      // logarithmic amplitude: sheet units per decade
  double logMin = 1e-8, logMax = 1e-7;
};
WaterfallScales ComputeWaterfallScales(const WaterfallDisplay& d, std::size_t blockCount,
                                       unsigned halfBlock, int W, int plotHeight, int H);

struct WaterfallPoint {
  int x = 0, y = 0;
  bool operator==(const WaterfallPoint&) const = default;
};
// Line L of block b with amplitude A in the waterfall (linear or logarithmic by the display).
WaterfallPoint MapWaterfallPoint(const WaterfallScales& s, const WaterfallDisplay& d, int line,
                                 int block, double amplitude);
// Line L at x value `x` (time or speed) in the Campbell diagram.
WaterfallPoint MapCampbellPoint(const WaterfallScales& s, const WaterfallDisplay& d, int line,
                                double x);

// Which pass of the Campbell drawing draws an amplitude: passes draw small amplitudes first so
// that large squares lie on top. `passes` is 200 with hidden lines, else 1.
int CampbellClass(double amplitude, double pictureMax, int passes);

// An order line of the Campbell diagram: from line 1 at its speed to the line where the order
// reaches the top speed, and the line of its label.
struct WaterfallOrderLine {
  int fromLine = 1, toLine = 1, labelLine = 1;
  double fromSpeed = 0.0, toSpeed = 0.0, labelSpeed = 0.0;
};
WaterfallOrderLine ComputeOrderLine(const WaterfallDisplay& d, double order, double df);

// The waterfall slant keys: -1 left, +1 right, 0 Return (cancels the automatic shift).
void ShiftWaterfall(WaterfallDisplay& d, int key, int W, std::size_t blockCount);

// The scale dialog's values as entered, and what OK stores of them.
struct WaterfallScaleInput {
  double fmin = 0.0, fmax = 0.0, xMax = 0.0, xMin = 0.0, ampMax = 0.0, ampMin = 0.0;
  double depthDb = 30.0;
  bool keep = false;  // "Skalierwerte beibehalten"
};
void ApplyWaterfallScale(WaterfallDisplay& d, const WaterfallScaleInput& in, double df,
                         unsigned blockSize);
