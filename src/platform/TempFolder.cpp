/*
 * Builds a name pattern in the temporary folder and has mkdtemp create it, giving an empty path if
 * either step fails.
 */
#include "platform/TempFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace kv {

std::filesystem::path makePrivateTempFolder(std::string_view prefix) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return {};
  // mkdtemp has replaced the six X in place, so this is now the real name.
  return pattern;
}

}  // namespace kv
