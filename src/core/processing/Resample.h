#pragma once
// CResample: raises the sample rate by inserting points between every two neighbouring samples.
// Each interval becomes a cubic Hermite segment through its two samples whose end slopes come
// from the neighbouring samples: 0 at a peak, valley or plateau, the central difference in a
// monotone run, so extremes keep their height and gain no overshoot. The number of points is
// fixed, or chosen per interval from the local step against each channel's slope limit.
#include "core/processing/ProcessingCommand.h"

class CResample : public CProcessingCommand {
 public:
  // Reads the whole first input once for every channel's largest step between neighbours.
  CResample(CKolvarDoc& doc, kv::UserReport& report);

  int m_points = 99;
  int m_minPoints = 1;
  int m_variablePoints = 0;
  // Per channel 1..N the largest allowed slope in units per second (the table's column);
  // proposed as the first input's largest step times its rate.
  std::vector<double> m_slopeLimits;

  // The right end slope at y1 of the window y0, y1, y2 (per sample interval); `previous` is
  // kept where the window decides nothing.
  static double EndSlope(double y0, double y1, double y2, double previous);
  // The cubic on [0, 1] through y0 and y1 with end slopes m0 and m1, at t.
  static double Hermite(double y0, double y1, double m0, double m1, double t);
  // Points of one interval: fixed, or the largest over the channels of step / limit + 0.5
  // within the minimum and 1000 (an interval without a step needs none beyond the minimum).
  int PointsFor(const std::vector<double>& steps, double rate) const;

  // False when cancelled.
  bool ProcessFiles(CAbort& progress);

 private:
  int ResampleFile(CInputfile& in, CInputfile& out, std::uint64_t first, std::uint64_t last,
                   const std::vector<int>& list, CAbort& progress, std::uint64_t& written);
};
