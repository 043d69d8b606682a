#include "core/iteration/SolverLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace kv::vi {

bool TailHoldsEndText(std::string_view tail, std::span<const std::string_view> endTexts) {
  std::size_t start = 0;
  while (start <= tail.size()) {
    std::size_t end = tail.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = tail.size();
    const std::string_view line = tail.substr(start, end - start);
    for (std::string_view t : endTexts)
      if (!t.empty() && line.find(t) != std::string_view::npos) return true;
    if (end >= tail.size()) break;
    start = end + 1;
    if (tail[end] == '\r' && start < tail.size() && tail[start] == '\n') ++start;
  }
  return false;
}

bool LogHoldsEndText(const std::filesystem::path& log, std::span<const std::string_view> endTexts) {
  // Opened for reading only; the solver goes on writing beside us.
  const int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // Only up to the length found now: what the solver adds meanwhile waits for the next poll.
  const off_t length = st.st_size;
  const off_t from = length > static_cast<off_t>(kLogTailBytes) ? length - static_cast<off_t>(kLogTailBytes) : 0;
  std::string tail(static_cast<std::size_t>(length - from), '\0');
  std::size_t got = 0;
  while (got < tail.size()) {
    const ssize_t n = ::pread(fd, tail.data() + got, tail.size() - got, from + static_cast<off_t>(got));
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  tail.resize(got);
  return TailHoldsEndText(tail, endTexts);
}

}  // namespace kv::vi
