#pragma once
// CMixResult: the record of one successful load-mixing computation, kept by the mixing page in
// the order the computations were made.
#include <string>
#include <vector>

class CMixResult {
 public:
  CMixResult() = default;
  virtual ~CMixResult() = default;

  std::vector<unsigned> RepeatCounts;   // per listed file, in list order
  std::vector<std::string> Texts;       // stays empty
  std::vector<unsigned> FileNumbers;    // the listed files' 0-based project numbers
  double TotalTime = 0.0;               // seconds
  double StdDeviation = 0.0;
  double DeterminationMeasure = 0.0;
  double Coverage = 0.0;                // 0 .. 1
  double MinRatio = 0.0;
  double MaxRatio = 0.0;
  double MeanRatio = 0.0;
  int FilesUsed = 0;
  int ChannelsUsed = 0;
};
