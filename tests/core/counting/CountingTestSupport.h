#pragma once
// Helpers of the counting tests: matrices by cell, expected texts as lines, and an outside
// reader (Debian's python3) started with an argument vector.
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace cttest {

// An (n+1) x (n+1) from-to matrix with the given cells (from, to, count).
struct Cell {
  int from, to;
  std::uint64_t count;
};
inline std::vector<std::uint64_t> matrix(int n, std::initializer_list<Cell> cells) {
  std::vector<std::uint64_t> m(static_cast<std::size_t>(n + 1) * (n + 1), 0);
  for (const Cell& c : cells) m[c.from + static_cast<std::size_t>(n + 1) * c.to] += c.count;
  return m;
}

// The bytes of a text file written with CR LF line ends.
inline std::string crlf(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// Runs /usr/bin/python3 with the arguments, stdout into `out`; false when it cannot run or
// exits with an error.
inline bool runPython(const std::vector<std::string>& args, const std::filesystem::path& out) {
  if (::access("/usr/bin/python3", X_OK) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) ::_exit(127);
    ::dup2(fd, 1);
    std::vector<char*> argv;
    static char python[] = "/usr/bin/python3";
    argv.push_back(python);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(python, argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace cttest
