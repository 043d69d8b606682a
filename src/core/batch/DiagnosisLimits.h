#pragma once
// The limit check of the diagnosis window: per criterion a lower and an upper limit and whether
// it takes part ("Verwendet"); a value violates a criterion when it lies above the upper or
// below the lower limit (equal values and NaN pass). A file violating any used criterion is
// marked; the first check after opening shows the highest-numbered used criterion with a
// violation, later checks keep the criterion the person chose.
#include <vector>

#include "core/batch/ExtremesWorkbook.h"

struct DiagnosisLimits {
  int criteria = 0;                  // K: criteria 1 .. K are listed
  std::vector<double> lower, upper;  // [criterion]
  std::vector<bool> used;            // [criterion]
  std::vector<bool> fileMarked;      // [file 1 .. N]
  int current = 1;
  bool follow = true;

  // The defaults for K criteria: the limits span 0 and every value of the criterion; used are
  // crest (0 .. 10), range utilisation (upper 95) and slope crest (0 .. 40).
  static DiagnosisLimits Defaults(const ExtremesValues& values, int K);
  bool Violates(int k, double value) const { return k >= 1 && k < static_cast<int>(used.size()) && (value > upper[k] || value < lower[k]); }
  // Marks the files, and while following makes the last used criterion with a violation the
  // current one; following ends here.
  void Refresh(const ExtremesValues& values);
  // A limit typed into the table: that criterion becomes the current one.
  void SetLower(int k, double v);
  void SetUpper(int k, double v);
};
