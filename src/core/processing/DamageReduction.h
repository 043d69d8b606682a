#pragma once
// Damage-based data reduction in the time domain: a time history is shortened by leaving out
// the windows of equal length that contribute little damage. The window damages come from the
// window-damage file (one step per window, one channel per evaluated channel); a window may be
// left out when in no channel with damage its share of the channel's total exceeds the
// threshold. From a threshold follow the remaining file length and the retained damage (the
// smallest over the channels); the threshold can be searched for a target damage or length.
// The result is the cut list of the windows left out (each run of them one range, keeping a
// transition at both ends), written as the ".DEL" cut file and, without those ranges, as the
// reduced "_RF" file.
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/CutFile.h"
#include "core/general/Filename.h"

class CAbort;
class CInputfile;
namespace kv {
class UserReport;
}

class CWindowDamageReduction {
 public:
  // damages[i][j]: the damage of window i + 1 in channel j + 1; totals[j]: channel j + 1's
  // total damage.
  CWindowDamageReduction(std::vector<std::vector<double>> damages, std::vector<double> totals,
                         std::uint64_t windowLength);
  // The windows of an open window-damage file, read as physical values; `totals` indexed 1..N
  // (entry 0 unused).
  static CWindowDamageReduction FromFile(CInputfile& windowFile, const std::vector<double>& totals,
                                         std::uint64_t windowLength);

  std::size_t WindowCount() const { return m_damages.size(); }
  std::uint64_t WindowLength() const { return m_length; }
  // Marks the windows that may be left out at threshold t (percent); returns their number.
  std::size_t CountDeletableWindows(double t);
  const std::vector<bool>& Marks() const { return m_marks; }
  // Percent of the file the marked windows make up, and what is left.
  double DeletedShare() const;
  double RemainingLength() const { return 100.0 - DeletedShare(); }
  // The smallest share of its total damage a channel keeps in the unmarked windows, percent.
  double GetRetainedDamage() const;

  struct Step {
    double threshold = 0.0;
    double retained = 100.0;
    double remaining = 100.0;
    bool impossible = false;  // the threshold passed 100 % before the target was reached
  };
  // The largest threshold whose retained damage is still above the target (percent).
  Step SearchForDamage(double targetDamage);
  // The largest threshold that leaves out no more than 100 - the target length.
  Step SearchForLength(double targetLength);
  Step Evaluate(double threshold);
  // "Threshold\tFile length\tMin. damage" and one line per threshold step until 99 % of the
  // file would be left out; false when the file cannot be written. `last` gets the last step.
  bool WriteInfoTable(const CFilename& path, Step& last) const;
  // The ranges of the marked windows with `transition` samples kept at both ends of each; ranges
  // no longer than 2 x transition, or reversed, are dropped.
  CutList BuildCutList(std::uint64_t transition) const;

 private:
  double startThreshold() const;
  void mark(double t, std::vector<bool>& marks) const;
  double deleted(const std::vector<bool>& marks) const;
  double retained(const std::vector<bool>& marks) const;
  Step search(double step, bool forDamage, double target);

  std::vector<std::vector<double>> m_damages;
  std::vector<double> m_totals;
  std::uint64_t m_length;
  std::vector<bool> m_marks;
};

// The reduced file's name: the source's name without its extension + "_RF" + the extension
// (".RMS" for the default time-history format, code 100); folders keep their dots.
CFilename ReductionResultName(const CFilename& source, int formatCode);
// The threshold table beside the source: its name without the extension + ".INFO".
CFilename ReductionInfoName(const CFilename& source);
// The cut file of a result: its name without the extension + ".DEL".
CFilename ReductionCutFileName(const CFilename& result);

// The source without the ranges, into `result`, with the transition smoothed over `transition`
// samples when it is not 0. The cut file is written as well. 1 when the reduced file was
// written; 0 after a message (source unreadable, output refused) or a cancel.
int WriteReducedFile(const CFilename& source, const CutList& ranges, const CFilename& result,
                     std::uint64_t transition, CAbort& progress, kv::UserReport& report);
