#pragma once
// A rainflow collective typed by hand as load blocks (amplitude, mean value, number of load
// cycles) on a class grid, and its collective file in the layout the load cycle creation reads.
#include <string>
#include <string_view>
#include <vector>

class CBelastungsdaten {
 public:
  double amplitude = 0;  // kept non-negative
  double mean = 0;
  int cycles = 0;
};

// The class grid and where one block lies on it.
struct CLcrBlockGrid {
  int lowerClass = 0, upperClass = 0;
  double amplitude = 0, mean = 0, lowerValue = 0, upperValue = 0;
};

struct CLcrCollectiveInput {
  std::string channelName, unit;  // UTF-8
  int classCount = 64;
  double lower = 0, upper = 0, width = 0;
  std::vector<CBelastungsdaten> blocks{CBelastungsdaten{}};  // the last one is not filled yet

  // Widens the limits to every block with an amplitude and sets the width (upper-lower)/n.
  void FitLimits();
  // The classes and grid values of one block on the current grid.
  CLcrBlockGrid Grid(const CBelastungsdaten& block) const;
  // The collective file's text (LF line ends; written as it stands).
  std::string FileText() const;
};

enum class LcrLoadResult { Ok, TooManyClasses };

// Reads a collective file written by FileText (or of its layout) into blocks; the list ends
// with an empty block. TooManyClasses: a class count of 1024 or more, nothing read.
LcrLoadResult ParseLcrCollective(std::string_view bytes, CLcrCollectiveInput& out);
