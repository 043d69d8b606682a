#pragma once
// A folder's files with their bytes, to show that a run left the folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/TempDir.h"

namespace kvtest {

// Every file of a folder (not its subfolders) with its bytes.
inline std::map<std::string, std::string> folderContents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().filename().string()] = readBytes(e.path());
  return files;
}

// Fails for every file added, removed or changed since `before`.
inline void expectFolderAsBefore(const std::map<std::string, std::string>& before, const std::filesystem::path& folder) {
  const auto after = folderContents(folder);
  for (const auto& [name, bytes] : after) {
    const auto was = before.find(name);
    if (was == before.end())
      ADD_FAILURE() << "new file " << name;
    else if (was->second != bytes)
      ADD_FAILURE() << name << " changed: " << was->second.size() << " bytes before, " << bytes.size() << " now";
  }
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) ADD_FAILURE() << name << " is gone";
}

}  // namespace kvtest
