#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kvtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

// Whole file as bytes; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, std::string_view bytes);

// Every live process whose current folder lies in `folder` (a program a test starts runs in its
// own folder; an ended one that waits to be reaped has no folder and is not counted).
std::vector<int> processesIn(const std::filesystem::path& folder);
// processesIn, asked again until it is empty or `ms` have passed: a group ended by a kill is
// reaped by the system a moment later.
std::vector<int> processesLeftIn(const std::filesystem::path& folder, int ms = 1000);

// The folder of the shipped test fixtures (tests/fixtures).
std::filesystem::path fixturesDir();

}  // namespace kvtest
