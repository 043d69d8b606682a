#pragma once
// The development test bench's measurements: counting many values into tenth classes, and a
// series of timed arithmetic loops whose durations (whole seconds) are shown to the developer.
// Nothing here is stored; the time a run takes is the measurement.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

// The number of timed loops and their labels, in the order the message lists them.
inline constexpr std::size_t kArithmeticLoopCount = 13;

// Counts the values into the ten classes (-inf, 0.1], (0.1, 0.2], ..., (0.9, 1.0]. Values above 1
// (and NaN) are not counted.
std::array<std::uint64_t, 10> CountTenthClasses(std::span<const double> values);

// `n` values in [0, 1]: pseudo-random integers 0..32767 divided by 32767.
std::vector<double> RandomUnitValues(std::size_t n, unsigned seed = 1);

// The bench's class count: ten million such values counted.
std::array<std::uint64_t, 10> RunClassCountBench(std::size_t n = 10'000'000);

struct ArithmeticBenchSizes {
  long floatIterations = 5'000'000;  // of twenty chained operations each
  long intIterations = 50'000'000;   // of one operation each
};

struct ArithmeticTimings {
  std::time_t start = 0;
  std::time_t end = 0;
  std::array<std::int64_t, kArithmeticLoopCount> seconds{};
};

// Runs the thirteen loops, each timed with the clock in whole seconds.
ArithmeticTimings RunArithmeticTimings(const ArithmeticBenchSizes& sizes = {});

// "Startzeit: hh:mm:ss", a line "label hh mm ss" per loop, then "Endzeit: hh:mm:ss" (local time).
std::string ArithmeticTimingMessage(const ArithmeticTimings& t);
