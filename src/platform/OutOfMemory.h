#pragma once
// The edge of a run that reads a file: memory that runs out there (a large file on a small
// machine) is said with the file's name in the program's language, and the run ends as failed,
// instead of a std::bad_alloc that explains nothing and ends the program.
#include <new>
#include <string_view>

namespace kv {

// Shows "<file>: not enough memory for this file" as an error.
void reportOutOfMemory(std::string_view file);

// Runs `run` and returns its result; a std::bad_alloc is reported for `file` and gives `failed`.
template <typename Run, typename Result>
Result withMemoryReported(std::string_view file, Result failed, Run run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(file);
    return failed;
  }
}

}  // namespace kv
