#pragma once
// CSing_Proj: the operations that the single-file view, the project view and the counting-result
// views offer alike, over a data document handed in. Only the parts without a window live here:
// the views show the dialogs and hand the answers on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/ScaleInfo.h"

class CKolvarDoc;
class CTPlotDoc;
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

// The time plot of one file of a list. The record at `recordIndex` of `files` gives the format
// code that opens folder + `fileName`; a file that cannot be read, or holds no samples (then with
// the message "Datenfile oder Referenzfile hat Länge 0 sec."), opens no plot: null. Otherwise
// `newPlot` makes the empty plot document (titled `fileName` cut before its first "." + ".PLT"),
// which receives the file list (and the document's channel list when a document is given),
// every file of the list as the names it steps through with the record as the current one, one
// curve per plot channel, copies of the axis records, the three header texts, the picture
// switch, the picture output value (nonzero: pictures go to `pictureFile`, or to the plot's
// default name when that is empty, without a file dialog), the picture file name and the
// display mode; then the channels load over start..end seconds (end not above start: the whole
// file). The last integer is not used; callers pass their command number.
CTPlotDoc* ShowTimePlot(CKolvarDoc* doc, const CFilename& folder, const std::string& fileName,
                        int recordIndex, const std::string& appendixText, const std::string& objectText,
                        const std::string& sectionText, const std::vector<unsigned>& plotChannels,
                        const std::vector<std::unique_ptr<CScaleInfo>>& plotRecords,
                        const std::vector<CInputfileinfo>& files, double start, double end,
                        int pictureSwitch, int pictureOutput, const CFilename& pictureFile,
                        int displayMode, int unused, const std::function<CTPlotDoc*()>& newPlot,
                        kv::UserReport& report);

}  // namespace CSing_Proj
