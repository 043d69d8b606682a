#pragma once
// CShiftSignal: moves channels against each other in time. Channel i of output step o is the
// input's sample first + o - 1 + shift[i]; the output ends where the largest shift reaches the
// end of the range, so every channel has data for every step. Samples are copied, not
// recomputed.
#include "core/processing/ProcessingCommand.h"

class CShiftSignal : public CProcessingCommand {
 public:
  CShiftSignal(CKolvarDoc& doc, kv::UserReport& report);

  // Shifts in samples, indexed 1..N (entry 0 carries no channel).
  std::vector<int> m_shifts;
  // The OK rule: every file's range must hold the shifts (no sample before the file's first,
  // at least one step left); otherwise a message and the dialog stays open.
  bool AcceptShifts();
  int LargestShift() const;

  // False when an input or output could not be opened or the run was cancelled.
  bool ProcessFiles(CAbort& progress);
};
