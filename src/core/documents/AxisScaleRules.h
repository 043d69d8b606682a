#pragma once
// What the axis-scale dialogs of the counting and spectrum plots decide, without their
// windows: the merged record of all curves, the pair of the edited axis by display, the
// frequency range turned into line indices, and the value ranges of a spectrum plot by its
// display mode (decibel values converted both ways when the plot asks for it).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/general/ScaleInfo.h"

namespace kv {
class Profile;
}

// The fields of the frequency plot document (CMatrixPlot, core/plots/MatrixPlot.h, derives
// from this record) that its scale dialogs read and write: the shown frequency range and its
// lines, the line spacing of the first curve's file, the logarithmic frequency axis (log x),
// the decibel display and the display mode.
struct CMatrixScaleFields {
  double fromFrequency = 0, toFrequency = 0;
  std::uint64_t firstLine = 0, lastLine = 0;
  double keptFrom = 0, keptTo = 0;
  unsigned lineCount = 0;
  double frequencyStep = 1;
  int logFrequency = 0;
  int decibel = 0;
  int displayMode = 2;  // 2 amplitude, 4 real and imaginary part, 8 amplitude and phase
  int decibelConversion = 0;
  int valueType = 0;
};

// "%.5G", as the frequency and value edits show numbers.
std::string FormatScaleValue(double v);
// The standard text-to-number conversion of those edits: what cannot be read counts as 0.
double ParseScaleValue(const std::string& text);

// The range of one axis of the one-dimensional counting plot ("Skalierung X-Achse" or
// "Skalierung Y-Achse").
class CScaleAxisRange {
 public:
  CScaleAxisRange(const std::vector<std::unique_ptr<CScaleInfo>>& records, bool logarithmic, bool xAxis);
  std::string Title() const;
  // The (minimum, maximum) the edits show for the display (values typed before are dropped).
  std::pair<double, double> Shown(bool logarithmic) const;
  // OK: the pair of the display goes into the merged record, the axis automatic when equal.
  void Apply(double maximum, double minimum, bool logarithmic);
  CScaleInfo GetScaleInfo() const { return m_merged; }
  bool XAxis() const { return m_xAxis; }
  bool m_logarithmic;

 private:
  bool m_xAxis;
  CScaleInfo m_merged;
  double m_linMax, m_linMin, m_logMin, m_logMax;
};

// OK of the frequency range: the to side gives the last line trunc(to / step + 1); the from
// side the first line trunc(from / step - 1), limited to 0 at the bottom, or the last line of
// the file when the from frequency lies beyond it (the frequency then moved onto that line).
void ApplyFrequencyRange(CMatrixScaleFields& doc, double from, double to, bool logarithmic);

// The eight value edits of the spectrum plot's "Skalierung Y-Achse", in the order real
// minimum, real maximum, imaginary minimum, imaginary maximum, amplitude minimum, amplitude
// maximum, phase minimum, phase maximum.
struct ScaleYEdits {
  static constexpr int kCount = 8;
  std::array<bool, kCount> enabled{};
  std::array<std::string, kCount> text{};
};
enum ScaleYEdit { kRealMin, kRealMax, kImagMin, kImagMax, kAmpMin, kAmpMax, kPhaseMin, kPhaseMax };
inline constexpr const char* kDisabledText = "Disabled";

ScaleYEdits ShowScaleY(const CScaleInfo& merged, const CMatrixScaleFields& doc, bool decibel,
                       const kv::Profile& profile);
// OK: the edits go into the merged record by the display mode; the y axis is automatic when
// the edited pair has equal ends.
void ApplyScaleY(CScaleInfo& merged, const CMatrixScaleFields& doc, bool decibel,
                 const std::array<std::string, ScaleYEdits::kCount>& text, const kv::Profile& profile);
