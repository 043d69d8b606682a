#pragma once
// CSing_Proj: the operations that the single-file view, the project view and the counting-result
// views offer alike, over a data document handed in. Only the parts without a window live here:
// the views show the dialogs and hand the answers on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/general/Filename.h"

class CKolvarDoc;
namespace kv {
class ProgressSink;
class UserReport;
}

namespace CSing_Proj {

// The fatigue evaluation of the iteration monitor: every file counted with damage (flags 10),
// the damage evaluation switched on with the options 162, the batch run by `run` with the
// statistics outputs off for the run. Returns the number of files counted.
int RunFatigueEvaluation(CKolvarDoc& doc, const std::function<void(CKolvarDoc&)>& run);

// The title of a time plot of `fileName`: cut before its first "." (folders ignored), ".PLT"
// appended: MESS.01.RSP -> MESS.PLT.
std::string TimePlotTitle(const CFilename& fileName);

// The backup of a data file: stem + "_BCK" + extension (run1.RMS -> run1_BCK.RMS).
CFilename BackupFileName(const CFilename& path);

// Copies every file of the measurement at `path` (its header and data files) to its backup
// name, replacing an older backup. False after a message when any copy failed (a file is then
// to be left unchanged).
bool BackupMeasurement(const CFilename& path, int formatCode, kv::UserReport& report);

struct CEndsToZeroOutcome {
  int changed = 0;              // files whose ends were pulled to zero
  std::vector<CFilename> skipped;  // files left unchanged (no backup, unreadable, too short)
  CFilename last;               // the last file changed
};

// "Anfang und Ende mit Spline auf 0 ziehen": both ends of the document's selected channels of
// every file faded to zero over `ramp` samples, in place. With `backup` every file of the
// measurement is copied first, and a file whose backup failed is left as it is.
CEndsToZeroOutcome PullEndsToZero(CKolvarDoc& doc, bool backup, std::uint64_t ramp,
                                  kv::UserReport& report, kv::ProgressSink* progress = nullptr);

}  // namespace CSing_Proj
