#pragma once
// Rate change of time histories by a rational factor L/M. The two rates, rounded to a number of
// decimals, give L and M through their greatest common divisor; every output sample is then
// computed by a polyphase low-pass filter (a Blackman-windowed sinc of K coefficients) from the
// input samples around it, so the up-sampled signal is never built. Channels marked digital
// are not filtered: their levels are held and each run of equal samples is stretched or shrunk
// to the new rate, so steps stay steps.
#include <cstdint>
#include <string>
#include <vector>

#include "core/processing/ProcessingCommand.h"

class CResampler {
 public:
  // Halves away from zero at `decimals` places.
  static double RoundToDecimals(double x, int decimals);
  static std::uint64_t Gcd64(std::uint64_t a, std::uint64_t b);
  // The least common multiple of the rounded rates (whole hertz, truncated), for display.
  static std::uint64_t RateLcm(double a, double b, int decimals);

  // Sets up the filter for S input samples from rate a to rate b; returns the output sample
  // count (0: no output, or cancelled while the coefficients were computed).
  std::uint64_t Init(double& actualRate, int channels, std::uint64_t samples, double a, double b,
                     int decimals, int lengthFactor, CAbort* progress);
  // Filters input samples first..last of the listed channels (list[i] = input channel of output
  // channel i, entry 0 unused) into the output; digital[i] != 0 holds channel i's levels.
  // False when cancelled. Channels are worked on by all cores; the result does not depend on
  // their number.
  bool Process(CInputfile& in, CInputfile& out, std::uint64_t first, std::uint64_t last,
               const std::vector<int>& list, const std::vector<int>& digital, CAbort* progress);

  int L() const { return m_l; }
  int M() const { return m_m; }
  int K() const { return static_cast<int>(m_h.size()); }
  int TapsPerPhase() const { return m_l ? (K() - 1) / m_l : 0; }
  std::uint64_t Lcm() const { return m_lcm; }
  std::uint64_t OutputCount() const { return m_outputCount; }
  // Output steps written by the last Process (all of them unless it was cancelled).
  std::uint64_t Written() const { return m_written; }
  const std::vector<double>& Coefficients() const { return m_h; }

  // The held levels of a digital channel: samples in, output samples out, in order.
  class Hold {
   public:
    Hold(int l, int m, std::uint64_t outputs) : m_l(l), m_m(m), m_outputs(outputs) {}
    // Takes the next input samples; `last` marks the end of the channel's range.
    void Feed(const double* x, std::uint64_t count, bool last, std::vector<double>& emitted);

   private:
    void Emit(std::vector<double>& emitted);
    int m_l, m_m;
    std::uint64_t m_outputs, m_written = 0, m_run = 0;
    double m_level = 0.0, m_carry = 0.0;
  };

 private:
  double m_source = 1.0, m_target = 1.0;
  int m_decimals = 2;
  std::uint64_t m_outputCount = 0, m_lcm = 1, m_written = 0;
  int m_l = 1, m_m = 1, m_p = 1;
  std::vector<double> m_h;
};

// The filtered-resampling command over the files of a document.
class CResampling : public CProcessingCommand {
 public:
  CResampling(CKolvarDoc& doc, kv::UserReport& report);

  double m_rate = 204.8;     // requested
  int m_rateFixed = 1;       // the header states the requested rate, else the actual one
  int m_digitalSignals = 0;
  std::vector<int> m_digital;  // indexed by output channel 1..N: 1 digital
  static constexpr int kDecimals = 2;
  static constexpr int kLengthFactor = 20;

  // The initial request: "Last_used"/"Frequency", 204.8 when it reads as 0.
  static double ProfileRate();
  std::string Suffix() const;
  int ChannelCount() const;
  // The names of the output channels 1..N (entry k - 1 names channel k), for the choice of
  // the digital channels.
  std::vector<std::string> ChannelNames() const;
  // The choice of the digital channels (entry i of the channel-choice marks, 1..N: positive
  // for digital); no channel chosen turns the digital treatment off.
  void SetDigitalChoice(const std::vector<int>& marks);

  // The run; false when a file could not be opened, gave no output or was cancelled.
  bool RunResampling(CAbort& progress);

  // The report table: output name, old and new rate per file.
  std::vector<std::string> m_reportNames, m_reportOld, m_reportNew;
  const CResampler& Engine() const { return m_engine; }

 private:
  std::vector<int> SelectionList(int channels) const;
  CResampler m_engine;
};
