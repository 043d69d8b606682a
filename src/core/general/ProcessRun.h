#pragma once
// Starting external programs: always with an argument vector, never through a shell or a
// script assembled from text, so that no file name or parameter can turn into a command.
//
// Every start has a time limit: a program that hangs (a converter waiting for a dialog nobody
// sees, a client whose host went silent) must never hold its caller for good. A program runs
// in a process group of its own, so that ending it at its limit or on a cancel ends what it
// started as well.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kv {
class ProgressSink;
}

struct ProcessResult {
  bool started = false;    // false: the program could not be started (see error)
  int exitStatus = -1;     // its exit code; 128 + signal number when a signal ended it
  int error = 0;           // errno of a failed start
  bool timedOut = false;   // its time limit passed: it was ended with its process group
  bool cancelled = false;  // the sink asked to cancel: it was ended with its process group
  bool ended() const { return started && !timedOut && !cancelled; }
};

// Runs `program` (searched on PATH when it holds no '/') with the arguments in `workingDir`
// (the current folder when empty) and waits for it to end, at most `timeLimit`. With a
// `cancel` sink, its processEvents is asked at every look at the program (from the calling
// thread, a few times a second at least) and a request ends the program.
// What a start without a limit of its own waits at most.
inline constexpr std::chrono::minutes kDefaultProgramTimeLimit{10};

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds timeLimit,
                         const std::filesystem::path& workingDir = {},
                         kv::ProgressSink* cancel = nullptr);

// Splits a parameter text into arguments the way Windows programs split their command line:
// blanks and tabs separate, double quotes group (a quote inside is written \"), backslashes are
// literal unless they precede a quote. No other character has a meaning.
std::vector<std::string> SplitCommandLine(std::string_view text);
