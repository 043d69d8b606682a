/*
 * Gives tests a scratch folder, whole-file reads and writes, and a look through /proc for
 * processes still working in a folder.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace kvtest {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kolvar-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in tmpl, so m_path is taken only afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  m_path = tmpl;
}

TempDir::~TempDir() {
  // With an error code a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::vector<int> processesIn(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<int> found;
  // The cwd links in /proc hold resolved paths, so the folder is resolved too before the text is
  // compared.
  const std::string prefix = fs::weakly_canonical(folder).string();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code cwdError;
    const fs::path cwd = fs::read_symlink(e.path() / "cwd", cwdError);
    // A process that ended since the listing, or whose link may not be read, is passed over.
    if (!cwdError && cwd.string().rfind(prefix, 0) == 0) found.push_back(std::stoi(name));
  }
  return found;
}

std::vector<int> processesLeftIn(const std::filesystem::path& folder, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The first look comes before the clock is checked, so even ms = 0 gives a real answer.
  std::vector<int> left = processesIn(folder);
  while (!left.empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    left = processesIn(folder);
  }
  return left;
}

std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path fixturesDir() {
  // The environment wins over the path built in.
  if (const char* d = std::getenv("KOLVAR_TEST_FIXTURES")) return d;
  return KOLVAR_TEST_FIXTURES_DIR;
}

}  // namespace kvtest
