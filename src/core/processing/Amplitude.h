#pragma once
// Amplitude counting by classes of a reference channel: the range of the reference channel is
// cut into the document's counting classes, and for every class the run records, for every
// other channel of the document's channel list, the largest and the smallest value that the
// channel takes while the reference lies in that class. One tab-separated ".AMP" table per
// input file, beside the input.
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/Filename.h"

class CAbort;
class CKolvarDoc;
namespace kv {
class UserReport;
}

struct CAmplitudeSettings {
  enum Kind : std::int16_t { kMaximum = 1, kMinimum = 2, kHalfRange = 3 };
  int referenceChannel = 1;  // a channel number of the document's channel list
  std::int16_t kind = kMaximum;
};

struct CAmplitudeResult {
  int cancelled = 0;
  std::vector<CFilename> written;  // the ".AMP" tables, in file order
  std::vector<CFilename> skipped;  // inputs that could not be read or tables not written
};

// The classes of one reference range: n classes of width (upper - lower) / n from the lower
// limit; values outside fall into the first or the last class.
struct CAmplitudeClasses {
  CAmplitudeClasses(double lower, double upper, int n);
  int ClassOf(double v) const;
  double lower, width;
  int n;
};

// The table of one file: per class and column (the channel-list entries other than the
// reference) the largest and the smallest value.
class CAmplitudeTable {
 public:
  CAmplitudeTable(const CAmplitudeClasses& classes, int columns);
  // Takes samples [0, count) of the reference and of every column.
  void Add(const double* reference, const std::vector<const double*>& columns,
           std::size_t count);
  // The table's text; `names` one per column, `preLoad` added to the printed class bounds,
  // which come from the limits in single precision.
  std::string Text(const std::vector<std::string>& names, double lower, double upper,
                   double preLoad, std::int16_t kind) const;

 private:
  CAmplitudeClasses m_classes;
  int m_columns;
  std::vector<double> m_max, m_min;
  std::vector<std::uint64_t> m_hits;  // samples per cell: an empty cell has none
};

// Runs the counting over every file of the document. Messages go to `report`; a file that
// cannot be read or a table that cannot be written is reported and listed as skipped.
CAmplitudeResult RunAmplitudeCounting(const CKolvarDoc& doc, const CAmplitudeSettings& settings,
                                      CAbort& progress, kv::UserReport& report);
