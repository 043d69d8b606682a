#pragma once
// Preparing a monitored endurance test: the rig's procedure file (which response files it
// writes, how many channels they have), the new project over placeholder files of those
// names, the rules of the monitoring settings (reference lists, multipliers, total and pass
// durations, the same-number check when storing) and the reference passes that write the
// FlexTest file and leave the counting results of the reference files beside them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/general/Inputfileinfo.h"

class CProjektDoc;
namespace kv {
class UserReport;
}

namespace flex {

class CFlexMonitor;

// ---- the procedure file --------------------------------------------------------------------

struct ProcedureFile {
  std::vector<std::string> names;    // in file order
  std::vector<std::string> refused;  // names that would not lie in the chosen folder
  int channels = 0;
  bool channelsFound = false;        // a "Number of Channels" line was read
};

// A line with ".RSP" (that case) names a file by its text after the last separator ("\" or
// "/"), the rest of the line included; a line with "Number of Channels" gives the count from
// its last ten bytes with the line end: the text after their last "r", read as a decimal
// integer ("Number of Channels          4" gives 4, "Number of Channels: 12" gives 0). A later
// count line wins.
ProcedureFile ParseProcedure(std::string_view text);
// The name a procedure line gives, or empty when it must be refused (empty, "." or "..").
std::string RigFileName(std::string_view line);

// Creates one RPC III placeholder (1024 samples, 16-bit, the channel count) per name in
// `folder`, builds a project over them and saves it as folder/projectName + ".PRJ". A file of
// that name already in the folder is a rig's file: the person is asked, and it is replaced only
// after Yes (else kept and used). Returns the project file's path, or empty after a message.
std::string BuildFlexProject(const std::string& folder, const std::string& projectName,
                             const std::vector<std::string>& names, int channels, kv::UserReport& report);

// ---- the settings --------------------------------------------------------------------------

// The number of line feeds after the first character ("" and "\n" give 0).
int CountReferences(const std::string& list);
// The entries of a list: the texts before each line feed.
std::vector<std::string> ReferenceEntries(const std::string& list);
// "" for an empty list; the list unchanged without a line feed; the file name of a single
// reference; else "<n Referenzdateien ausgewählt>".
std::string ReferenceDisplayText(const std::string& list);
// The list with entry `index` replaced by `path` (the other entries kept).
std::string ReplaceReferenceEntry(const std::string& list, std::size_t index, const std::string& path);
// The number at the start of a text (white space skipped; stops at the first character that
// does not belong to it; 0 when there is none); a comma counts as a decimal point.
double LeadingNumber(const std::string& text);
// "%.3f [h] (%iw %id %ih %im %is)" of `seconds`.
std::string TotalDurationText(double seconds);
// "%.1f [sec]" of sum / passes; "–" when passes is not above 0.
std::string PassDurationText(double sum, int passes);

// The pass duration from the files: a record without references (list of at most 3
// characters) counts its own range / rate × its multiplier; each reference counts its
// duration × the table's multiplier (`multipliers[i]`, which also becomes the record's). A
// reference missing under its path is looked for in `currentFolder`; when found there, that
// entry of the list is replaced. Returns the sum.
double PassDurationFromFiles(std::vector<CInputfileinfo>& records, const std::vector<double>& multipliers,
                             const std::string& currentFolder, kv::UserReport& report);

// Storing: lists without a line feed get one; every record must have as many references as
// the first (else the message, nothing stored, true returned). Then the records go into the
// project, the monitor's closing flag is raised and the project is saved.
bool StoreFlexSettings(std::vector<CInputfileinfo>& working, CProjektDoc& project, CFlexMonitor* monitor,
                       kv::UserReport& report);

// ---- the reference passes ------------------------------------------------------------------

// The outputs of an earlier preparation that exist: of the project (folder + base + ".FLEX",
// ".FAT", ".STR", ".EFA", "_ABS.RMS", "_ABS.DAT", "_REL.RMS", "_REL.DAT", and the trends' data
// "_ABS.DTA", "_REL.DTA") and of each distinct
// reference longer than 3 characters (its result base + ".RAI", ".EKO"), and the pass files of
// the records' data files that the earlier test wrote, in the folder and in its "archiv"
// (IsPassFileOf, passes 0 to EarlierTestsLastPass; the reference files excepted), each once,
// found without regard to case.
std::vector<std::string> EarlierOutputs(const std::string& folder, const std::string& base,
                                        const std::vector<CInputfileinfo>& records);
// The last pass of which the test prepared in the folder (its FlexTest file folder + base +
// ".FLEX") may have written pass files: the larger of the pass its FlexTest file names as
// evaluated last and the passes its trend file counts for it. -1 without a FlexTest file:
// then no file of the folder is known to be a pass file of this program's.
int EarlierTestsLastPass(const std::string& folder, const std::string& base);

enum class ReferencePassOutcome { Declined, ReadError, Done, Cancelled };

// How the reference passes run: `onWorker`, when given, runs the passes (the counting) and
// returns once they have ended, as a window runs them on a worker behind its progress window;
// `cancelled` is asked before each pass and while a pass counts.
struct ReferencePassRun {
  std::function<void(const std::function<void()>& passes)> onWorker;
  std::function<bool()> cancelled;
};

// "Flexdatei erstellen" after the settings were stored: asks before deleting earlier outputs,
// hands the project to the monitor, and for each reference index j gives the monitor the
// records with their j-th reference files, writes the FlexTest file (passes, duration, save
// interval 10) and runs one forced fatigue pass. The project itself is never changed; the
// monitor gets the project's own records and its FlexTest file back on every way out; after
// a reference pass its last damage pass is -1, so the new test's first pass is evaluated.
// The earlier outputs are put aside before the passes and deleted once they have ended; a
// cancel gives them back and deletes what the passes wrote (the FlexTest file among them), so
// the folders are as they were; a log the monitor began for these passes goes too.
ReferencePassOutcome RunReferencePasses(CProjektDoc& project, const std::vector<CInputfileinfo>& working,
                                        CFlexMonitor& monitor, int passes, double passDuration,
                                        kv::UserReport& report, const ReferencePassRun& run = {});

}  // namespace flex
