#pragma once
// Event-driven whole-signal nodes: envelopes through the confirmed peaks or valleys of an input
// channel, the half ranges of its half cycles, and the speed from a pulse train. Each node scans
// its channel itself, keeps a list of breakpoints (position, value) ahead of the evaluation and
// returns the straight line between its current two breakpoints at the point number row[0].
#include <cstdint>
#include <vector>

#include "core/formula/ParseKnoten.h"

class CInputfile;

class CHuellkurve : public CParseKnoten {
 public:
  CHuellkurve(double parameter, int channel, CReportFile* log)
      : CParseKnoten(log), m_channel(channel), m_parameter(parameter) {}
  CParseKnoten* Simplify(int) override { return nullptr; }
  void Reset() override {}
  void SetValueRow(double* row) override { m_row = row; }
  bool Emit(CFlatBuilder&) const override { return false; }

  // Continues the scan until a breakpoint at or after `from` exists; the position of
  // breakpoint 2 (the end of the segment evaluated next), or the end position.
  virtual std::uint64_t NextExtremum(std::uint64_t from) = 0;
  // Binds the file, prepares the scan at `from` and fills the first breakpoints.
  virtual std::uint64_t Start(std::uint64_t from, CInputfile* file, void* unused) = 0;

  // The breakpoints not yet passed, from 1 (for tests and the run's diagnostics).
  int Count() const { return m_count; }
  std::uint64_t PositionAt(int i) const { return m_positions[static_cast<std::size_t>(i)]; }
  double ValueAt(int i) const { return pointValue(i); }

 protected:
  // Sample `pos` of the channel times the sign, clamped to 1..end (0 for an empty channel);
  // read in blocks.
  double read(std::uint64_t pos);
  void bind(CInputfile* file);
  void append(double value, std::uint64_t position);
  std::uint64_t secondPosition() const { return m_count >= 2 ? m_positions[2] : m_end; }
  // Line through breakpoints 1 and 2 at x (`fallback` before there are any); passed
  // breakpoints are dropped afterwards.
  long double interpolate(double x, long double fallback);
  // The value a breakpoint stands for.
  virtual double pointValue(int i) const { return m_sign * m_values[static_cast<std::size_t>(i)]; }
  // Moves to the first sample after `from` that differs from it; false when none does.
  void findFirstChange(std::uint64_t from);
  // Walks on while the samples keep rising (or, `falling`, keep falling), plateaus included,
  // leaving m_current at the run's extreme and m_next after it; returns how many samples the
  // last step took (the length of the extreme's plateau).
  std::uint64_t walkRun(bool falling);
  double point() const { return m_row ? m_row[0] : 0.0; }

  int m_direction = 0;
  int m_channel;
  double m_parameter;
  double m_threshold = 0.0;
  std::uint64_t m_position = 0;
  double m_current = 0.0, m_next = 0.0;
  double* m_row = nullptr;
  CInputfile* m_file = nullptr;
  std::uint64_t m_end = 0;
  std::vector<double> m_values{0.0};
  std::vector<std::uint64_t> m_positions{0};
  int m_count = 0;
  double m_sign = 1.0;  // -1: the scan sees the negated signal

 private:
  std::vector<double> m_cache;
  std::uint64_t m_cacheFirst = 0, m_cacheCount = 0;
};

// The upper envelope; the lower one is the same scan over the negated signal.
class CExtremumHuellkurve : public CHuellkurve {
 public:
  long double Evaluate(int angleMode) override;
  std::uint64_t NextExtremum(std::uint64_t from) override;
  std::uint64_t Start(std::uint64_t from, CInputfile* file, void* unused) override;

 protected:
  CExtremumHuellkurve(double parameter, int channel, CReportFile* log, double sign)
      : CHuellkurve(parameter, channel, log) {
    m_sign = sign;
  }

 private:
  double m_lowest = 0.0, m_candidate = 0.0;
  std::uint64_t m_candidatePosition = 0, m_plateau = 0;
  bool m_pending = false;
};

class CMaxHuellkurve final : public CExtremumHuellkurve {
 public:
  CMaxHuellkurve(double parameter, int channel, CReportFile* log)
      : CExtremumHuellkurve(parameter, channel, log, 1.0) {}
};

class CMinHuellkurve final : public CExtremumHuellkurve {
 public:
  CMinHuellkurve(double parameter, int channel, CReportFile* log)
      : CExtremumHuellkurve(parameter, channel, log, -1.0) {}
};

class CMidHuellkurve final : public CHuellkurve {
 public:
  using CHuellkurve::CHuellkurve;
  long double Evaluate(int angleMode) override;
  std::uint64_t NextExtremum(std::uint64_t from) override;
  std::uint64_t Start(std::uint64_t from, CInputfile* file, void* unused) override;

 private:
  double m_peak = 0.0, m_valley = 0.0, m_savedPeak = 0.0, m_savedValley = 0.0;
  std::uint64_t m_peakAt = 0, m_valleyAt = 0, m_savedPeakAt = 0, m_savedValleyAt = 0;
  bool m_peakPending = false, m_valleyPending = false;
};

class CFDCKonvert final : public CHuellkurve {
 public:
  CFDCKonvert(double window, double level, int pulses, int channel, CReportFile* log)
      : CHuellkurve(level, channel, log), m_window(window), m_pulses(pulses) {}
  long double Evaluate(int angleMode) override;
  std::uint64_t NextExtremum(std::uint64_t from) override;
  std::uint64_t Start(std::uint64_t from, CInputfile* file, void* unused) override;

 private:
  // Revolutions per minute of a breakpoint's period.
  double pointValue(int i) const override;
  double m_window;
  std::uint64_t m_step = 1;
  int m_pulses;
  double m_factor = 0.0;
};
