/*
 * Carries values between the axis-scale edits and the plot records. CScaleAxisRange works on its
 * own merged copy, which the caller fetches with GetScaleInfo after Apply. ApplyFrequencyRange
 * turns frequencies into line indices. ShowScaleY and ApplyScaleY branch on the same display modes
 * and have to stay mirror images, since a value shown in decibels is also read back as decibels.
 */
#include "core/documents/AxisScaleRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/general/NumberText.h"
#include "platform/CLocale.h"

std::string FormatScaleValue(double v) {
  char text[64];
  kv::snprintfC(text, sizeof text, "%.5G", v);
  return text;
}

double ParseScaleValue(const std::string& text) { return kv::strtodC(text.c_str(), nullptr); }

// ---- one axis of the counting plot ----

CScaleAxisRange::CScaleAxisRange(const std::vector<std::unique_ptr<CScaleInfo>>& records, bool logarithmic,
                                 bool xAxis)
    : m_logarithmic(logarithmic), m_xAxis(xAxis), m_merged(MergeScaleInfos(records)) {
  // Both pairs are copied once, so Shown keeps giving the ranges of the curves after Apply has
  // changed m_merged.
  const CScaleInfo& m = m_merged;
  m_linMax = xAxis ? m.xMax : m.yMax;
  m_linMin = xAxis ? m.xMin : m.yMin;
  m_logMin = xAxis ? m.xLogMin : m.yLogMin;
  m_logMax = xAxis ? m.xLogMax : m.yLogMax;
}

std::string CScaleAxisRange::Title() const { return m_xAxis ? "Skalierung X-Achse" : "Skalierung Y-Achse"; }

std::pair<double, double> CScaleAxisRange::Shown(bool logarithmic) const {
  return logarithmic ? std::make_pair(m_logMin, m_logMax) : std::make_pair(m_linMin, m_linMax);
}

void CScaleAxisRange::Apply(double maximum, double minimum, bool logarithmic) {
  m_logarithmic = logarithmic;
  CScaleInfo& m = m_merged;
  // The references pick the one pair to overwrite; the pair of the other display keeps its ends.
  double& hi = m_xAxis ? (logarithmic ? m.xLogMax : m.xMax) : (logarithmic ? m.yLogMax : m.yMax);
  double& lo = m_xAxis ? (logarithmic ? m.xLogMin : m.xMin) : (logarithmic ? m.yLogMin : m.yMin);
  hi = maximum;
  lo = minimum;
  (m_xAxis ? m.xAuto : m.yAuto) = maximum == minimum ? 1 : 0;
}

// ---- the frequency range ----

namespace {

// Toward zero, and never below the first line.
std::uint64_t LineIndex(double v) {
  const double t = std::trunc(v);
  if (!(t > 0)) return 0;
  // Just below 2^64 (about 1.845e19): converting a double beyond that to a 64-bit integer is
  // undefined.
  if (t >= 1.8e19) return ~0ull;
  return static_cast<std::uint64_t>(t);
}

}  // namespace

void ApplyFrequencyRange(CMatrixScaleFields& doc, double from, double to, bool logarithmic) {
  const double step = doc.frequencyStep;
  doc.toFrequency = to;
  doc.keptTo = to;
  doc.lastLine = step != 0 ? LineIndex(to / step + 1) : 0;
  // With 1000 lines at a step of 0.5, a from of 600 lies at 1200, so the first line becomes 999
  // and the frequency 499.5.
  if (step != 0 && from / step > doc.lineCount) {
    doc.firstLine = doc.lineCount > 0 ? doc.lineCount - 1 : 0;
    from = static_cast<double>(doc.firstLine) * step;
  } else {
    // A from frequency below two steps would give the line before the first one.
    doc.firstLine = step != 0 ? LineIndex(from / step - 1) : 0;
  }
  doc.fromFrequency = from;
  doc.keptFrom = from;
  doc.logFrequency = logarithmic ? 1 : 0;
}

// ---- the value ranges of the spectrum plot ----

ScaleYEdits ShowScaleY(const CScaleInfo& merged, const CMatrixScaleFields& doc, bool decibel,
                       const kv::Profile& profile) {
  ScaleYEdits e;
  e.text.fill(kDisabledText);
  const auto show = [&e](int edit, double v) {
    e.enabled[static_cast<std::size_t>(edit)] = true;
    e.text[static_cast<std::size_t>(edit)] = FormatScaleValue(v);
  };
  const int mode = doc.displayMode;
  if (mode == 4) {
    show(kRealMax, merged.yMax);
    show(kRealMin, merged.yMin);
    show(kImagMax, merged.y2Max);
    show(kImagMin, merged.y2Min);
  } else if (mode == 8 || mode == 2) {
    if (!decibel) {
      show(kAmpMax, merged.yMax);
      show(kAmpMin, merged.yMin);
    } else {
      const auto db = [&](double v) { return doc.decibelConversion ? ToDecibel(v, doc.valueType, profile) : v; };
      show(kAmpMax, db(merged.yLogMax));
      show(kAmpMin, db(merged.yLogMin));
    }
    if (mode == 8) {
      // The phase range is fixed: ApplyScaleY does not read these two edits.
      show(kPhaseMax, 180.0);
      show(kPhaseMin, -180.0);
    }
  }
  return e;
}

void ApplyScaleY(CScaleInfo& merged, const CMatrixScaleFields& doc, bool decibel,
                 const std::array<std::string, ScaleYEdits::kCount>& text, const kv::Profile& profile) {
  const auto value = [&text](int edit) { return ParseScaleValue(text[static_cast<std::size_t>(edit)]); };
  const int mode = doc.displayMode;
  if (mode == 4) {
    merged.yMax = value(kRealMax);
    merged.yMin = value(kRealMin);
    merged.y2Max = value(kImagMax);
    merged.y2Min = value(kImagMin);
    // Only the real pair decides whether the axis is automatic; the imaginary pair is stored
    // without a test.
    merged.yAuto = merged.yMax == merged.yMin ? 1 : 0;
  } else if ((mode == 8 || mode == 2) && !decibel) {
    merged.yMax = value(kAmpMax);
    merged.yMin = value(kAmpMin);
    merged.yAuto = merged.yMax == merged.yMin ? 1 : 0;
  } else if (mode == 8 || mode == 2) {
    // Undoes the conversion of ShowScaleY, so it needs the same value type and profile.
    const auto lin = [&](double v) { return doc.decibelConversion ? FromDecibel(v, doc.valueType, profile) : v; };
    merged.yLogMax = lin(value(kAmpMax));
    merged.yLogMin = lin(value(kAmpMin));
    merged.yAuto = merged.yLogMax == merged.yLogMin ? 1 : 0;
  }
}
