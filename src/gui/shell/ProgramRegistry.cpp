/*
 * Reads and writes single string values in one ini file shared by the whole machine. Both
 * directions first locate that file by walking the configuration folders in order, then test this
 * user's access to it, and only then open it as a profile. Nothing is cached, so each call
 * searches again and sees a file added in the meantime.
 */
#include "gui/shell/ProgramRegistry.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/Profile.h"
#include "platform/Text.h"

namespace {

constexpr const char* kSection = "KOLVAR-Lab";

std::vector<std::filesystem::path> ConfigDirs() {
  const char* env = std::getenv("XDG_CONFIG_DIRS");
  // Unset and empty variables both fall back to the default.
  std::string dirs = env && *env ? env : "/etc/xdg";
  std::vector<std::filesystem::path> out;
  for (const std::string& d : kv::split(dirs, ':'))
    if (!d.empty() && d.front() == '/') out.emplace_back(d);  // relative entries are invalid
  return out;
}

}  // namespace

std::filesystem::path ProgramRegistryFile() {
  const auto dirs = ConfigDirs();
  std::error_code ec;
  for (const auto& d : dirs) {
    auto f = d / "KOLVAR-Lab" / "system.ini";
    // With the error code passed in, a folder that can't be examined counts as holding no file
    // instead of throwing, and the search goes on.
    if (std::filesystem::is_regular_file(f, ec)) return f;
  }
  return {};
}

int ReadProgramRegistryString(std::string_view name, std::string& out) {
  out.clear();
  const auto file = ProgramRegistryFile();
  if (file.empty() || ::access(file.c_str(), R_OK) != 0) return kRegistryNoKey;
  kv::Profile store(file);
  if (!store.hasKey(kSection, name)) return kRegistryNoValue;
  out = store.getString(kSection, name);
  return kRegistryOk;
}

int WriteProgramRegistryString(std::string_view name, std::string_view text) {
  // Like the key it stands for, the file must exist already and be open to this user.
  const auto file = ProgramRegistryFile();
  if (file.empty() || ::access(file.c_str(), W_OK) != 0) return kRegistryNoKey;
  kv::Profile store(file);
  return store.writeString(kSection, name, text) ? kRegistryOk : kRegistryNoValue;
}
