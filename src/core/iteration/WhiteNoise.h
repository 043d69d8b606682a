#pragma once
// The white-noise description of the drive iteration: per drive channel a spectral shape of
// frequency bands and the largest amplitude of its time signal, with the rules of the shape
// table (a band starts where the one before ends), the signal length and the block suggestion.
#include <array>
#include <string>
#include <string_view>
#include <vector>

// One frequency band of a channel shape; a band whose upper limit is 0 takes no part.
struct Cwhite_noise_fa {
  double from = 0.0;
  double to = 0.0;
  std::string kind = "1/f";
  double amplitude = 1.0;
  bool operator==(const Cwhite_noise_fa&) const = default;
};

// The shape of one drive channel: 15 bands at construction (a configuration may add more; the
// table edits the first 15) and the largest absolute value of the channel's time signal.
struct Cwhite_noise_channel {
  static constexpr int kBands = 15;
  Cwhite_noise_channel() : bands(kBands) {}
  std::vector<Cwhite_noise_fa> bands;
  double scaleFactor = 1.0;
  bool operator==(const Cwhite_noise_channel&) const = default;
};

namespace kv::vi {

// The seven kind texts in the order of the table's list.
inline constexpr std::array<std::string_view, 7> kShapeKinds = {"1/f", "1/f^2", "1/f^3", "|",
                                                                "-",   "A",     "\\"};

// The list entry of a kind text; the tests run in this order, so "1/f^2" gives 1 although it
// also holds "1/f". Unknown texts give 0.
int KindIndex(std::string_view kind);

// Resizes the shapes to n (0 counts as 1) and only then reads them: the list is never empty
// afterwards, whatever it held before.
void SetNumberOfChannels(std::vector<Cwhite_noise_channel>& shapes, int n);

// The signal length text: "---" without a rate or for an unknown drive mode; else
// (R + 1) · B · L / rate seconds, times the channel count for the sequential drive, "%.1f sec".
// Repeats outside 0..1 are the caller's to refuse (RepeatsValid).
std::string SignalLengthText(double blocks, double repeats, double blockSize, double rate,
                             int kindOfDrive, int channelCount);
bool RepeatsValid(double repeats);
inline constexpr const char* kRepeatsMessage = "Anzahl der Repeats darf nur 0 oder 1 sein!";

// A block count below 2 becomes 2.
int CheckBlockCount(int blocks);

// The suggested number of blocks for the shapes: from the highest band limit, the rate, block
// size and repeats; 1 when the block size is 0 or the repeats are negative.
double SuggestBlockCount(const std::vector<Cwhite_noise_channel>& shapes, double rate,
                         double blockSize, double repeats, int kindOfDrive);

// The shape table of one channel as the user edits it: rows 1..15, "Von" and "Bis" per row.
// An edit of "Bis" in `row` (1-based) clamps it to the Nyquist frequency, lifts a value at or
// below "Von" to "Von" + df, starts the next band at it and clears every band after that.
struct ShapeTable {
  std::array<double, Cwhite_noise_channel::kBands> from{};
  std::array<double, Cwhite_noise_channel::kBands> to{};
};
void EditUpperLimit(ShapeTable& table, int row, double typed, double rate, int blockSize);

}  // namespace kv::vi
