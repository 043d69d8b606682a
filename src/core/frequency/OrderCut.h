#pragma once
// The order cut: the part of a measured signal that follows a rotating speed. For an order o
// the component whose instantaneous frequency is o times the shaft frequency is found by
// complex demodulation: the signal is multiplied by e^(−iΦ), Φ being the order's phase
// integrated from the measured speed, smoothed by a Hanning window of one block around every
// sample, and turned back with e^(+iΦ) at that sample. At constant speed this reproduces an
// order sine exactly; "order only" keeps that component, "order removed" subtracts it.
//
// A correlation with a windowed sine whose phase starts at 0 on the centre sample would give
// the quadrature of the order sine (A·cos Φ for A·sin Φ), so that "order removed" would leave
// the order in the signal; the demodulation gives the component in phase.
//
// The run reads the first file of a project, computes every response channel first and then
// writes the result file (a new time history in the input's format, the speed channel
// unchanged). A cancel leaves the channels not yet computed without an order component, and the
// file is written with what was computed.
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

class CAbort;
namespace kv {
class UserReport;
}

struct OrderComponentResult {
  std::size_t half = 0;        // the window reaches this far either side of a centre
  std::size_t firstCentre = 0;
  std::size_t endCentre = 0;   // centres firstCentre .. endCentre−1 were computed
};

// component[p] for the centres p = half .. of a signal of n samples (speed in revolutions per
// second, one per sample; rate in Hz, blockSize the window length, order o). The scan ends after
// the first centre whose order frequency o·speed exceeds rate/2, and at n − half. Samples no
// centre reached are 0.
OrderComponentResult ExtractOrderComponent(const std::vector<double>& signal, const std::vector<double>& speed,
                                           double rate, double order, unsigned blockSize,
                                           std::vector<double>& component);

struct OrderCutSettings {
  int speedChannel = 1;      // channel number of the speed channel (rpm)
  int method = 1;            // 1 "nur Ordnung" (order only), 2 "Ordung herausschneiden" (order removed)
  unsigned blockSize = 1024;
  double order = 1.0;        // 0.01 .. 100
  std::string outputName;    // used when the project holds one file
};

struct OrderCutJob {
  CFilename dataDirectory;             // ends in a separator
  std::vector<CInputfileinfo> files;   // only the first is cut
  std::vector<unsigned> channels;      // entry 0 unused; 1 .. the selected channel numbers
};

// Output name the dialog proposes: with one file its name up to the last '.' + "W.RMS" (formats
// 100 and 500) or "W." + its extension; with several "*W." + the extension.
std::string OrderCutDefaultName(const OrderCutJob& job);

class COrderCutRun {
 public:
  COrderCutRun(OrderCutSettings settings, OrderCutJob job, kv::UserReport& report);
  // 1 when the result file was written (after a cancel too), 0 when not (input or output could
  // not be opened, a speed channel that is not selected).
  int ComputeOrderCut(CAbort& progress);
  // The name of the file written (in the data directory).
  const CFilename& OutputPath() const { return m_outputPath; }

 private:
  OrderCutSettings m_settings;
  OrderCutJob m_job;
  kv::UserReport& m_report;
  CFilename m_outputPath;
};
