#pragma once
// The overview of a plot ("Zoom" window) without its window: the reduced series of every
// curve over the whole data, the range the plot shows, the mapping of a series onto the
// client area and the decisions of the mouse (which range to load, or a beep). The series are
// built once per set of files and reused for every later zoom or scroll, so that only the
// highlighted range changes then and nothing is read.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CTPlotDoc;

// Maps one series onto the client area: series stacked in bands, a 5 pixel margin at the left
// and the right and 10 pixels at the top. Clients narrower or lower than 11 pixels are laid
// out as 11 pixels, so that no formula divides by zero or a negative size.
struct CZoomScale {
  int top = 0, bottom = 0, zeroY = 0;
  double scale = 0;           // pixels per value unit
  double pointsPerPixel = 0;
  int height = 0, width = 0;
  double maximum = 0, minimum = 0;
  int points = 0, bands = 1, band = 0;
  double fullLength = 0;

  struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
  };

  static constexpr int kMinimumClient = 11;
  int UsableWidth() const;   // width - 10, at least 1
  int UsableHeight() const;  // height - 10, at least 1

  void Layout();
  std::pair<int, int> ValueToPoint(double index, double value) const;
  Rect RangeToRect(std::uint64_t first, std::uint64_t last) const;
  std::uint64_t PixelToIndex(int x) const;
};

// One series of the overview: `values` holds `points` slots of which the first `count` carry
// data (a file shorter than the longest one leaves the rest empty).
struct ZoomSeries {
  std::vector<double> values;
  int count = 0;
  double maximum = 0, minimum = 0;
  std::uint32_t colour = 0;
};

// The spectrum of one curve of a frequency plot as the overview reads it.
struct ZoomSpectrum {
  std::uint64_t lines = 0;
  double rate = 0;  // frequency step of the file's lines
  std::vector<float> re, im;
};

// What a mouse action asks of the owner: nothing, the system beep, or a reload of the index
// range first..last whose first sample starts at `start` (seconds or frequency units).
struct ZoomAction {
  enum Kind { None, Beep, Reload } kind = None;
  std::uint64_t first = 0, last = 0;
};

class CZoomModel {
 public:
  static constexpr std::uint64_t kNoRange = ~0ull;
  static constexpr int kTimeSlots = 4096, kFrequencySlots = 1024;

  // Stored in ascending order; all ones in either makes both all ones.
  void SetRange(std::uint64_t first, std::uint64_t last);
  std::uint64_t RangeFirst() const { return m_first; }
  std::uint64_t RangeLast() const { return m_last; }

  // Series of a time plot from its data files: 4096 slots per curve spanning the longest
  // file's duration on every file. Beyond 4096 samples each pair of slots holds the largest
  // and the smallest value of its stretch; only the stretches of the pairs are read. Files are
  // read once for all of their curves. Skipped (false) while no rebuild is due.
  bool BuildFromFiles(CTPlotDoc& doc);
  // Series of a time plot from its loaded curves (the load covered the whole first file).
  void BuildFromCurves(const CTPlotDoc& doc);
  // Series of a frequency plot: per curve one series for each set flag, in the order real,
  // imaginary, amplitude, phase; 1024 slots spanning the first curve's frequency span.
  bool BuildFromSpectra(const std::vector<ZoomSpectrum>& spectra, bool amplitude, bool phase, bool real,
                        bool imaginary, bool logarithmic, bool decibel);
  void FreeSeries();

  // The range the plot document shows after a load, in samples of its first file.
  static std::pair<std::uint64_t, std::uint64_t> LoadedRange(const CTPlotDoc& doc);

  // The window title for the current range ("Zoom", "Zoom (1.0x)", "Zoom (100.0x)"); updates
  // the zoomed flag and gives the highlighted rectangle (empty when none) for a client.
  std::string Title(int width, int height, CZoomScale::Rect* highlight = nullptr);

  // The mouse: a drag over [left, right] pixels (a width of 1 pixel or less is a click at
  // `left`), and the right button (back to the whole data).
  ZoomAction Release(int left, int right, int width, int height) const;
  ZoomAction RightClick() const;

  // The polyline of series i in a client: moved to the first point, then per pixel column a
  // line to the largest and one to the smallest value of the column.
  std::vector<std::pair<int, int>> SeriesPolyline(int i, int width, int height) const;
  // The zero line of series i, when it lies inside its band and the series is its band's first.
  std::optional<std::pair<std::pair<int, int>, std::pair<int, int>>> ZeroLine(int i, int width,
                                                                             int height) const;
  CZoomScale ScaleOf(int i, int width, int height) const;

  int m_rebuild = 1;
  double m_fullLength = 0;
  int m_zoomed = 0;
  int m_points = 0;
  int m_curves = 1;
  bool m_logarithmic = false;
  std::vector<ZoomSeries> m_series;
  // What the series were built from (file names and curve words); a different set rebuilds.
  std::vector<std::string> m_builtFiles;
  std::vector<std::uint32_t> m_builtCurves;

 private:
  std::uint64_t m_first = 0, m_last = 0;
};
