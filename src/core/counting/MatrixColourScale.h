#pragma once
// The fourteen colour classes of the matrix plot. The scale is a root scale: with
// x = (v - m) / (M - m) for the smallest positive value m and the largest value M of a matrix,
// class k holds ((k - 1) / 14)^g <= x < (k / 14)^g, g = log10(M / m); the larger the spread of
// the values, the narrower the lower classes. The smallest value is white (class 1), the
// largest purple (class 14).
#include <cstdint>
#include <string>

inline constexpr int kMatrixColourClasses = 14;

// The class 1..14 of value v. A matrix whose positive values are all equal (M = m, the
// formula would divide 0 by 0) puts every occupied cell into the top class, so that it is seen.
int GetColourClass(double v, double largest, double smallest);

// The value at which class k ends: m + (M - m) * (k / 14)^g.
double GetClassLimit(double smallest, double largest, int k);

// The colour of class k as 0x00BBGGRR; white for any value outside 2..14.
std::uint32_t GetClassColour(int k);

// The legend text of a class ending at `limit`: rainflow counts "<=%d cyc."; time-at-level
// values by display mode (1 per cent of the recording, 4 time, 8 overrolls, 16 power) with as
// many decimals as the value needs; times from 3600 s on in hours.
std::string MatrixLegendLabel(int matrixType, int displayMode, double limit, double sampleRate,
                              std::uint64_t sampleCount);

// What the legend of a time-at-level count matrix divides the counts by to show per cent of
// the recording: a hundredth of its sample count, at least 1.
std::uint64_t PercentLegendDivisor(std::uint64_t sampleCount);
