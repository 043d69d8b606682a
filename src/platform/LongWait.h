#pragma once
// A wait of unknown length for something outside the program (a converter, a copy to a slow
// disk, a host that may not answer). Core code hands the wait here; the GUI installs a runner
// that does it on a worker while the windows go on, with a progress window and its Cancel once
// the wait lasts (a short one shows nothing). Without an installed runner (tests, the command
// line, any thread but the GUI's) the job runs on the calling thread and is never cancelled.
#include <functional>
#include <string_view>

namespace kv {

class ProgressSink;

// The job asks its sink's processEvents (from its own thread) whether the person cancelled and
// returns a status of its own, which the runner hands back.
using LongWaitJob = std::function<int(ProgressSink&)>;
using LongWaitRunner =
    std::function<int(std::string_view caption, std::string_view status, const LongWaitJob& job)>;

// Installs the runner (none: the job runs where it is called); returns the one it replaces.
LongWaitRunner setLongWaitRunner(LongWaitRunner runner);

int runLongWait(std::string_view caption, std::string_view status, const LongWaitJob& job);

}  // namespace kv
