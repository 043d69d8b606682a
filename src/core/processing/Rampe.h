#pragma once
// CRampe: connects the samples of a time history by ramps. Between every two consecutive
// samples P points are inserted, so the output runs at (P + 1) times the input's rate; each
// channel's ramp is as steep as its slope limit allows: the previous value is held, and the
// step to the next value is spread over as many output intervals as the limit needs.
#include "core/processing/ProcessingCommand.h"

class CRampe : public CProcessingCommand {
 public:
  // Reads the first input once (opened for reading only) for each channel's steepest step.
  CRampe(CKolvarDoc& doc, kv::UserReport& report);

  int m_points = 99;
  int m_minPoints = 1;
  int m_variablePoints = 0;
  // Per channel 1..N the allowed slope in units per second (the table's column); proposed as
  // the first input's steepest step times its rate.
  std::vector<double> m_slopeLimits;
  double InputRate() const { return m_inputRate; }

  // The OK rule: a slope limit of 0 or below cannot be ramped; a message and false.
  bool AcceptLimits();
  // The P + 1 output values of one pair: position 0 is `previous`, position P + 1 would be
  // `next`. The ramp takes the fewest output intervals whose slope stays within the limit
  // (units per second at the output rate `outputRate`), at most all P + 1.
  static void RampSegment(double previous, double next, double limit, int points,
                          double outputRate, double* out);

  void ProcessFiles(CAbort& progress);

 private:
  double m_inputRate = 1.0;
};
