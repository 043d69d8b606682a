#pragma once
// What a run of this program that was cut short (the process killed, the machine without power)
// leaves beside its outputs, and how the next run in the folder clears it.
//
// Every output goes through a temporary file beside it that is renamed into place when it is
// complete, a replaced output is kept under a link of its own until the run ends, and the batch
// works on a copy of the statistics database. Each of these names carries the id of the process
// that made it:
//   .<name>.kvkeep-<pid>-<n>      the kept earlier version of an output (OutputSet)
//   .<name>.kvrun-<pid>[-journal] the batch's copy of a database and its journal
//   .<name>.kvtmp-<pid>-<xxxxxx>  a data or text file being written (ownedTemporaryPattern)
//   <name>.tmp<pid>_<n>           a file being written (AtomicFileWriter, result texts)
//   <name>.~<pid>.tmp             a workbook or archive being written
//   KOLVAR-diagnose-<pid>.RAI     the diagnosis's counting of one file after another
// A leftover is one whose process no longer runs, or runs but began after the file was last
// changed (it took the id of one that ended). A temporary of a process that runs and began
// before, a second instance of the program at work in the same folder or this process itself,
// is never one. On a network file system the ids may be of processes of another machine: there
// nothing is taken for a leftover.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class UserReport;

// The id of the process whose temporary the name is, by the patterns above; 0 for any other.
int runLeftoverOwner(std::string_view fileName);

// Whether process `pid` may have made a file last changed at `changedNs` (nanoseconds since
// the epoch): it runs (a zombie does not) and began no later than that.
bool processMayOwn(int pid, std::int64_t changedNs);

// The names of the leftovers in `folder` (not below it), sorted; none on a network file system.
std::vector<std::string> findRunLeftovers(const std::filesystem::path& folder);
// Removes them; the names removed, sorted.
std::vector<std::string> removeRunLeftovers(const std::filesystem::path& folder);

// Removes the leftovers of `folder` and, when there were any, says once that an earlier run in
// the folder was cut short, naming what was removed. The names removed.
std::vector<std::string> clearCutShortRun(const std::filesystem::path& folder, UserReport& report);

// The mkstemp(3) pattern of a temporary beside `target` that names this process as its owner:
// "<folder>/.<name>.kvtmp-<pid>-XXXXXX".
std::string ownedTemporaryPattern(const std::filesystem::path& target);

}  // namespace kv
