#pragma once
// CStoerung: fault repair. Every file of the document is copied to an output, and in the
// selected channels of the copy every short disturbance that CSpike::FindFault reports is
// replaced by the straight line between the samples that frame it. The copy is repaired in
// place, so channels that are not selected keep their bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/processing/ProcessingCommand.h"
#include "core/processing/Spike.h"

class CStoerung : public CProcessingCommand {
 public:
  static constexpr const char* kSuffix = "_CO";

  CStoerung(CKolvarDoc& doc, kv::UserReport& report);

  // Allowed slope per channel (1..N) as typed in the table; the repair does not use it.
  std::vector<double> m_slopes;

  // The run: false when a copy failed or could not be opened, or the run was cancelled.
  bool ProcessFiles(CAbort& progress);

  // Writes the straight line from (first, v1) to (last, v2) into channel c of a file open for
  // reading and writing. The ends are put in order; they keep their own values, equal ends
  // change nothing, the last end is limited to the file and a first end of 0 is read as 1.
  static void InterpolateRange(CInputfile& file, int c, std::uint64_t first, std::uint64_t last,
                               double v1, double v2);

 private:
  // Repairs the selected channels of one open copy; false after a cancel.
  bool RepairFile(CAbort& progress, CInputfile& file);
  bool CopyInput(const CInputfileinfo& record, const CFilename& output);
};
