#pragma once
// The counting matrix of one channel of a counting-result file as the matrix viewer shows it:
// class count, the (n + 1) x (n + 1) counts, total cycles and occupied classes. The class
// count comes from the file, so it is checked before anything is sized by it.
#include <cstdint>
#include <string>
#include <vector>

class CInputfile;

class CCountMatrixView {
 public:
  // Reads channel c; false (with `error` set) when the file's class count lies outside
  // 0..kMaxClassCount or its matrices are not from-to matrices of (n + 1)^2 cells.
  bool Read(CInputfile& file, int c);

  // Count of the cycles from class `from` to class `to`, truncated to a whole number.
  std::int64_t Cell(int from, int to) const;

  int classCount = 0;
  std::vector<double> counts;  // index from + to * (n + 1)
  double total = 0.0;
  int occupied = 0;
  std::string error;
};
