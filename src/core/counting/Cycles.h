#pragma once
// CCycles: follows the turning points (peaks and valleys) of single channels of one open time
// history, each confirmed by a hysteresis, and hands out peak-valley pairs with their places.
// It also carries the two repair steps of the angle channel of VIVI recordings.
//
// Sample indices count from 1. Values are read through a window of one channel at a time, so a
// walk along a channel reads the file in blocks although the operations ask for single values.
// The file is not owned; its creator opens it and deletes it.
#include <cstdint>
#include <string>
#include <vector>

class CInputfile;

// The hysteresis after a walk that found no swing beyond h in a range of the given swing:
// lowered by the factor 0.8 until it lies below the swing (a walk with any value in between
// would find nothing either), or 0 when nothing can be found.
double LowerHysteresis(double h, double swing);

class CCycles {
 public:
  // Direction of a channel: no turning point known yet, the last one was a valley (the signal
  // rises), or it was a peak (the signal falls).
  enum : std::int16_t { kUnknown = -1, kRising = 0, kFalling = 1 };

  CCycles(CInputfile* file, double hysteresis, std::uint64_t endIndex);
  virtual ~CCycles();
  CCycles(const CCycles&) = delete;
  CCycles& operator=(const CCycles&) = delete;

  // Index of the first turning point at or after `start` (no hysteresis): the earlier of the
  // range's minimum and maximum before both have moved. Sets the channel's direction.
  std::uint64_t FindFirstTurningPoint(int c, std::uint64_t start, double& lastValue,
                                      std::int16_t& direction);
  // Peak minus valley of the next two turning points confirmed by h; 0 without a direction.
  double NextTurningPair(int c, double h, std::uint64_t start, std::uint64_t& nextStart,
                         std::uint64_t& valleyIndex, double& valley, std::uint64_t& peakIndex,
                         double& peak);
  // Peak minus valley of the next half cycle confirmed by h, toggling the direction; at the
  // end of the range 0 with every place and value 0 and `secondIndex` the index reached.
  double NextRange(int c, double h, std::uint64_t start, std::uint64_t& secondIndex,
                   std::uint64_t& valleyIndex, double& valley, std::uint64_t& peakIndex,
                   double& peak);
  // The first turning point from sample 1 and the channel's direction. When the range holds
  // no swing larger than the hysteresis, the hysteresis is lowered by the factor 0.8 until one
  // fits; a walk that could not find one is not repeated (a constant channel ends at once).
  // Covers the first 2^32 - 1 samples.
  std::uint64_t FindStartDirection(int c, std::uint64_t maxDistance);

  // VIVI angle repair: rewrites channel 16 between the indices from the course of the
  // reference counter on channel 8; 1 when rewritten, 0 when the gap was implausible.
  int RepairAngleGap(std::uint64_t from, std::uint64_t to);
  // Checks the angle at q and, when it is wrong, re-interpolates channel 16 between the turning
  // points around p and r; s and t delimit the matching half cycle of the reference channel.
  void RepairHalfTurn(std::uint64_t p, std::uint64_t q, std::uint64_t r, std::uint64_t s,
                      std::uint64_t t);

  double Hysteresis() const { return m_hysteresis; }
  void SetHysteresis(double h) { m_hysteresis = h; }
  std::int16_t Direction(int c) const;
  void SetDirection(int c, std::int16_t direction);
  std::uint64_t EndIndex() const { return m_end; }
  // The diagnostic lines of RepairHalfTurn; the caller decides where they go.
  const std::string& LogText() const { return m_log; }

 private:
  double value(int c, std::uint64_t index);
  void invalidate() { m_windowChannel = 0; }

  std::uint64_t m_end;
  double m_hysteresis;
  CInputfile* m_file;
  std::vector<std::int16_t> m_direction;  // index = channel number
  std::string m_log;
  // The window of one channel's values.
  int m_windowChannel = 0;
  std::uint64_t m_windowFirst = 0;
  std::uint64_t m_windowCount = 0;
  std::vector<double> m_window;
};
