#pragma once
// The readouts of the value pane: cursor times, their difference and frequency and the value of
// every curve at the cursor for a time plot, the frequency and the spectrum values for a
// matrix plot. The pane keeps the previous and the current cursor position between calls.
#include <string>
#include <vector>

class CMyPlotDoc;

class CPlotValueReadout {
 public:
  // Starts the bookkeeping afresh (the pane's window was created).
  void Restart() { m_firstCall = true; }
  // Time readout: x1 = the previous position, x2 = `position`.
  std::string TimeReadout(CMyPlotDoc& doc, double position, const std::vector<double>& values);
  // Two cursors given; the second is recorded as the current position.
  std::string TwoCursorReadout(CMyPlotDoc& doc, double x1, double x2, const std::vector<double>& values);
  // Matrix plot: the frequency and, per curve, its two values. `dB` and `kind` (1..4) are the
  // plot's decibel flag and spectrum kind.
  std::string FrequencyReadout(CMyPlotDoc& doc, double frequency, const std::vector<double>& first,
                               const std::vector<double>& second, bool dB, int kind);

  double Previous() const { return m_previous; }
  double Current() const { return m_current; }

 private:
  void Record(double position);
  std::string CurveLines(CMyPlotDoc& doc, const std::vector<double>& values);
  bool m_firstCall = true;
  double m_previous = 0, m_current = 0;
};
