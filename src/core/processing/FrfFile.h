#pragma once
// The frequency weighting that the editor keeps and its ".frf" file: up to 1024 pairs of
// frequency (Hz) and amplitude factor, ended by the first frequency -1, and the display mode of
// the two axes. The editor keeps amplitudes; with the power switch its table shows and reads
// their squares. The FIR filter's own reader (FirDesign.h) takes the same files.
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct FreqWeighting {
  static constexpr int kPairs = 1024;
  static constexpr double kTopFrequency = 9999;  // excluded

  FreqWeighting() { Reset(); }
  // Every frequency and amplitude -1 and the three switches off.
  void Reset();
  // The number of pairs before the first frequency -1.
  int Count() const;

  std::array<double, kPairs> freq;
  std::array<double, kPairs> ampl;
  bool power = false;
  bool logX = false;
  bool logY = false;
};

// The file's text, lines ending with CR LF.
std::string FrfFileText(const FreqWeighting& w);
// Writes the file through a temporary file renamed over the target; false with the system's
// reason when it cannot be created or written (an existing file then stays as it was).
bool WriteFrfFile(const std::filesystem::path& path, const FreqWeighting& w, std::string& error);

// Reads the lines of a file into a weighting the caller has reset: the line after the one
// holding "x:" is taken as the y line, "lin" in them (case-sensitive) makes an axis linear, and
// every line after the first holding "Freq:" is one pair ("f TAB a"; no TAB: (0, a)). A file
// of more than 1024 pairs keeps the first 1024: the result is false then, else true.
bool ParseFrfLines(const std::vector<std::string>& lines, FreqWeighting& w);
// The same from a file; `truncated` says that pairs were left out. False when it cannot be read.
bool ReadFrfFile(const std::filesystem::path& path, FreqWeighting& w, bool& truncated);

// The pairs made ascending: duplicates of an earlier frequency and frequencies outside
// 0 .. 9999 (9999 excluded) are dropped; every place after them is -1.
void SortFrfPairs(FreqWeighting& w);

// The editor's table: one row of (frequency text, value text) per entry whose frequency is at
// least 0 ("%.5g"; the value squared with the power switch), at most `rows`.
std::vector<std::pair<std::string, std::string>> FrfTableRows(const FreqWeighting& w, int rows);
// The table read back into the pairs: rows with both cells filled and both numbers at least 0
// (the square root of the value with the power switch), then sorted as SortFrfPairs does.
void ReadFrfTable(const std::vector<std::pair<std::string, std::string>>& rows, FreqWeighting& w);

// The preview's points, passed through single precision: log10 of the frequency with logX (a
// zero gives 0.000001), the amplitude, its square with power, log10 of either with logY.
std::vector<std::pair<double, double>> FrfPreviewPoints(const FreqWeighting& w);
