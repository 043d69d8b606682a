#pragma once
// Writing a file so that a failure never leaves a half-written original: the bytes go to a
// temporary file beside the target, which is flushed and then renamed over it.
#include <filesystem>
#include <string_view>

namespace kv {

// Returns false (and leaves the old file untouched) when the file cannot be written.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Reads a whole file into `out`; false when it cannot be opened or read.
bool readWholeFile(const std::filesystem::path& file, std::string& out);

}  // namespace kv
