#pragma once
// CDatenverarbeitung: the common interface of the evaluations of one time-history file
// (rainflow counting with damage, statistics, time at level).
//
// A caller creates an evaluation for one input file and one sample range, optionally switches
// on extra outputs, calls ProcessChannel once (or CountTransitions / EvaluateSensitiveEdit),
// then, for evaluations that write after the run, WriteResults, WriteReport, GetState and
// GetResult per channel, and deletes it. The caller owns the input file, the result files, the
// settings records, the progress window, the log and the arrays of `damages` and
// `accumulation`; the evaluation owns only what it opens itself.
//
// Channel lists are unsigned channel numbers whose element 0 is a placeholder: channels are
// taken from index 1 to size - 1, and per-channel result arrays are indexed by list index - 1.
#include <cstdint>
#include <string>
#include <vector>

class CAbort;
class CReportFile;

// The arguments of one run, in the order every evaluation receives them.
struct CEvaluationArgs {
  std::uint64_t First = 1;          // first sample position (from 1)
  std::uint64_t Last = 1;           // last sample position, included
  int OutputFlags = 0;              // which result files (each evaluation defines its bits)
  CAbort* Progress = nullptr;       // progress and cancel, or none
  CReportFile* Log = nullptr;       // the analysis log
  int Options = 0;                  // 0x2 per-cycle log lines, 0x4 turning-point read errors
  std::string Name1;                // handed to the result-file headers
  std::string Name2;
  double* Damages = nullptr;        // one per listed channel, or none
  std::vector<std::uint64_t>** Accumulation = nullptr;  // one matrix per listed channel, or none
  double Weight = 1.0;              // applied when results are accumulated
};

class CDatenverarbeitung {
 public:
  CDatenverarbeitung() = default;
  virtual ~CDatenverarbeitung() = default;
  CDatenverarbeitung(const CDatenverarbeitung&) = delete;
  CDatenverarbeitung& operator=(const CDatenverarbeitung&) = delete;

  // Per-channel values of the last run (list index from 1); 0.0 where an evaluation has none.
  virtual double GetMeanValue(int listIndex) = 0;
  virtual double GetRmsValue(int listIndex) = 0;
  // The main run over every listed channel: 0 done, nonzero stopped (nothing to evaluate, an
  // output did not open, a read failure, an overflow, cancelled).
  virtual int ProcessChannel(const CEvaluationArgs& args) = 0;
  // Alternative runs over the first eight arguments (Damages, Accumulation and Weight unused).
  virtual int CountTransitions(const CEvaluationArgs& args) = 0;
  virtual int EvaluateSensitiveEdit(const CEvaluationArgs& args) = 0;
  // Result files and report under `path` after a run.
  virtual void WriteResults(std::string path, int option) = 0;
  virtual void WriteReport(std::string path, int option) = 0;
  // A per-channel result of the last run; evaluations without one leave `out` untouched.
  virtual void GetResult(int listIndex, void*& out) = 0;
  virtual int GetState() = 0;
};
