#pragma once
// CPlotInformation: the range record of one curve or axis of a plot. The plot documents fill
// the value range per curve; the axis code of the views reads it through the documents' range
// getters, and the scale settings of the user are copied over it.
#include <cstdint>

class CPlotInformation {
 public:
  CPlotInformation() = default;
  virtual ~CPlotInformation() = default;

  // Lower decade = 10^trunc(log10(min) - 1) with the minimum raised to 0.01 when it is below,
  // upper decade = 10^trunc(log10(max) + 1). A maximum that is not positive has no logarithm:
  // the upper decade is then one decade above the lower one, and the result is false so that
  // the caller can tell the user.
  bool SetLogDecades();

  std::int32_t m_valid = 1;
  double m_reserved1 = 0, m_reserved2 = 0;

  // x axis
  double m_xMax = 0, m_xMin = 0;
  double m_xLogMax = 1000.0, m_xLogMin = 1e-8;

  // limits
  double m_limitLow1 = -999999999.999, m_limitHigh1 = 999999999.999;
  double m_limitLow2 = -999999999.999, m_limitHigh2 = 999999999.999;

  // the curve's value range: what the range getters read
  double m_max = 0, m_min = 0;

  // further y-axis values
  double m_yAxis1 = 0, m_yAxis2 = 0;
  double m_upperDecade = 0, m_lowerDecade = 0;
  double m_yAxis3 = 0, m_yAxis4 = 0;

  double m_xOffset = 0, m_reserved3 = 0;
  double m_xScale = 1.0;  // sheet units per x unit
  double m_xDerived = 0, m_reserved4 = 0;
  double m_yScale = 1.0;  // sheet units per y unit
  double m_yDerived1 = 0, m_yDerived2 = 0;
  std::int32_t m_flag = 1;
  double m_factor1 = 1.0, m_factor2 = 1.0, m_reserved5 = 0;

  // time plot: sample step (s), sample factor, first and last sample of the loaded range
  double m_sampleStep = 0;
  std::int32_t m_sampleFactor = 0;
  std::uint64_t m_firstSample = 0, m_lastSample = 0;

  // time plot: the extremes the load found (before any scale or margin is applied), the rate
  // of the curve against curve 0 (1.0 within 1 %), the most points any curve of the load
  // keeps, and the part of a sample by which an index range misses this curve's rate
  double m_dataMax = -999999999.999, m_dataMin = 999999999.999;
  double m_rateRatio = 1.0;
  std::int32_t m_maxPointCount = 0;
  double m_subSampleOffset = 0;
};

// 10 raised to a whole power by repeated squaring; a negative power gives the reciprocal.
double PowerOfTen(int exponent);
