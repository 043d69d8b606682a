#pragma once
// The one road of every workbook the program writes. The office writers put the new workbook
// into a temporary file beside the target and rename it over the old one, so a failed save
// leaves the old file as it was; nothing deletes the old file first. Before that, the target is
// looked at here: a workbook held open by a spreadsheet program (LibreOffice's ".~lock.NAME#"
// beside it, or a lock on the file) is reported as open, a file the user may not write is
// refused and never replaced, and callers that ask before replacing a file ask here.
#include <filesystem>
#include <string>

#include "core/services/Excel_Test.h"

namespace kv {
class UserReport;
namespace office {
class Workbook;
}
}  // namespace kv

enum class WorkbookTarget {
  Absent,       // no file, or an empty one: written without a question
  Free,         // a workbook nobody holds
  Open,         // held by a spreadsheet program (its lock file, or a lock on the file)
  NotWritable,  // the user may not write it
};

// LibreOffice's lock file of a document: ".~lock." + its name + "#" in the same folder.
std::filesystem::path SpreadsheetLockFile(const std::filesystem::path& target);
WorkbookTarget InspectWorkbookTarget(const std::filesystem::path& target);

struct WorkbookSaveOptions {
  // Ask "Datei %s existiert! Überschreiben?" before a workbook is replaced.
  bool askBeforeReplacing = false;
};

// What the target needs before it may be written: Retry/Cancel while it is open elsewhere or
// may not be written (Cancel: nothing is written), then the question when asked for.
// kWorkbookSaved: go on and write.
SaveWorkbookResult ConfirmWorkbookTarget(const std::filesystem::path& target, kv::UserReport& report,
                                         const WorkbookSaveOptions& options = {});

// ConfirmWorkbookTarget, then the workbook's own save. `error` gets the writer's reason when it
// failed, or why nothing was written.
SaveWorkbookResult SaveWorkbookFile(const kv::office::Workbook& book, const std::filesystem::path& target,
                                    kv::UserReport& report, const WorkbookSaveOptions& options = {},
                                    std::string* error = nullptr);
