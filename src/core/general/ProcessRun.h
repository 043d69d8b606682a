#pragma once
// Starting external programs: always with an argument vector, never through a shell or a
// script assembled from text, so that no file name or parameter can turn into a command.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct ProcessResult {
  bool started = false;  // false: the program could not be started (see error)
  int exitStatus = -1;   // its exit code; 128 + signal number when a signal ended it
  int error = 0;         // errno of a failed start
};

// Runs `program` (searched on PATH when it holds no '/') with the arguments in `workingDir`
// (the current folder when empty) and waits for it to end.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingDir = {});

// Splits a parameter text into arguments the way Windows programs split their command line:
// blanks and tabs separate, double quotes group (a quote inside is written \"), backslashes are
// literal unless they precede a quote. No other character has a meaning.
std::vector<std::string> SplitCommandLine(std::string_view text);
