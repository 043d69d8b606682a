#pragma once
// Collectives: one counting result composed of the counting results (".RAI") of several files,
// each file's count matrices multiplied by the factor the person gives it (how often that
// piece of load occurs in the service life) and summed channel by channel into a new
// counting-result file; for rainflow matrices the same run fills a damage file.
//
// The run exists in two forms that share every step and differ in a few points
// (CollectiveKind): the computation dialog's ("Kollektiv - Berechnung") and the collective
// editing page's. Both work on CCollectiveProject, the plain record of what the run takes from
// a project document, so the counting library does not depend on the documents.
//
// A run: every RAI header is read and checked against the first before anything is written;
// file passes add trunc(factor x count) of every cell to the collective (products truncated
// before adding); the final pass writes the result file with one parent entry
// "<RAI name> * <factor as typed>" per file. Each file is paired with its project record by
// name, so a project file without a RAI file in between does not shift the records.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/counting/DamCalc.h"
#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"

class CAbort;
class CInputfile;
class CRPCFile;
class CReportFile;
namespace kv {
class UserReport;
}

// What a collective run takes from the project document.
struct CCollectiveProject {
  CFilename folder;                          // the file folder; ends with a separator
  std::string title;                         // the document's title ("TRUCK.PRJ")
  std::vector<CInputfileinfo> records;       // the project's file records
  std::vector<CMainDamageParams> damageParams;
  CDamCalc damCalc = CDamCalc::ForNewDocument();
  std::string header1;                       // first header text (object)
  std::string header2;                       // second header text (output name)
  std::vector<unsigned> switches = std::vector<unsigned>(5, 0);  // evaluation flags
  bool logging = false;                      // the document's logging flag
};

enum class CollectiveKind {
  Computation,  // the computation dialog: damage file "<result>.FAT", log sections per pass
  Page,         // the editing page: damage file with ".FAT" in place of the extension,
                // factors stored in the records, report lines in the log
};

// The RAI files found for a project, with the factor texts shown for them.
struct CCollectiveFiles {
  std::vector<std::string> raiNames;     // without folder, in project order
  std::vector<std::string> factorTexts;  // one per RAI file, as typed or shown
  std::vector<int> records;              // the project record each RAI file belongs to
  std::string extension;                 // ".RAI" or the first record's own extension
  std::string resultName;                // "<title without extension>K<extension>"
  bool incomplete = false;               // a project file has no RAI file
};

// The text before the last "." of a name (a name without "." stays whole).
std::string WithoutExtension(std::string_view name);

// The RAI files of the project's records: for each record its name without the extension plus
// `extension` (a counting-result record, code 10320, names its RAI file itself), kept when that
// file in the project folder is not empty. Computation: an empty extension takes the first
// record's own; factor texts "0". Page: an empty extension gives ".RAI" for time histories
// (codes 100, 300, 600) and the first record's own otherwise; factor texts are the records'
// repetition factors truncated ("%i").
CCollectiveFiles FindCollectiveFiles(const CCollectiveProject& project, std::string extension,
                                     CollectiveKind kind);

// A factor text as a complete decimal number: false when characters remain after the number.
// An empty text is 0.
bool ParseFactorText(std::string_view text, double& value);

// The log of a collective run: "<title without extension>.LOG" in the project folder.
CFilename CollectiveLogPath(const CCollectiveProject& project);

// The damage file of a result: "TRUCKK.RAI.FAT" (computation), "TRUCKK.FAT" (page).
std::string CollectiveDamageName(const std::string& resultName, CollectiveKind kind);

struct CCollectiveOutcome {
  enum Status { Done, Cancelled, Failed };
  Status status = Failed;
  CFilename resultPath;          // written only with Done
  CFilename damagePath;          // empty when no damage file was made
  int filePasses = 0;            // file passes completed
  std::int64_t totalLength = 0;  // T = sum of trunc(factor x evaluated length)
};

// The composition run over `files` (factor texts already checked by the dialog). The page form
// sets the counting mark of the records taking part and stores each factor in its record's
// repetition factor (in `project`, the page's copies). Bad input (a missing or unreadable RAI
// file, a file whose matrix type, channel count or class count differs from the first's, a
// result header that cannot be written) is reported through `report` and leaves no result
// file. The result and the damage file (with its table and workbook) are written together or
// not at all: a failed or cancelled run leaves each as it was. `progress` and `log` may be
// null.
CCollectiveOutcome ComputeCollective(CCollectiveProject& project, const CCollectiveFiles& files,
                                     CollectiveKind kind, CAbort* progress, CReportFile* log,
                                     kv::UserReport& report);

// A counting-result file opened for reading with its header read; null after a message (the
// file layer's for a failed open, "Zähldatei kann nicht gelesen werden" for a bad header).
std::unique_ptr<CRPCFile> OpenCountingResultFile(const CFilename& path, kv::UserReport& report);

// The channel lists and class records of a counting-result file: list j (1..d) holds at
// position g the channel j + d (g - 1); record i - 1 the class range of channel i.
void BuildChannelLists(CInputfile& input, std::vector<CMainClassInfo>& classes,
                       std::vector<std::vector<int>>& lists);
