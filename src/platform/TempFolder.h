#pragma once
// A folder of this process's own in the shared temporary folder: made by mkdtemp under a name
// nobody could have prepared (new, mode 0700, never an existing folder or a link), so that no
// other user of the machine can plant a file or a link where the program writes.
#include <filesystem>
#include <string_view>

namespace kv {

// "<temporary folder>/<prefix>XXXXXX", made; empty when it cannot be made.
std::filesystem::path makePrivateTempFolder(std::string_view prefix);

}  // namespace kv
