#include "office/LimitedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <utility>

namespace kv::office {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The child's address space starts with the parent's (threads' stacks and heaps included), so
// the memory limit counts from there.
void limitChild(const ChildLimits& limits) {
  rlimit cpu{static_cast<rlim_t>(limits.seconds), static_cast<rlim_t>(limits.seconds + 1)};
  ::setrlimit(RLIMIT_CPU, &cpu);
  if (kAddressSanitizer) return;
  unsigned long long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%llu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  if (pages == 0) return;
  const unsigned long long now = pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
  const rlim_t most = static_cast<rlim_t>(now + limits.memoryBytes);
  rlimit memory{most, most};
  ::setrlimit(RLIMIT_AS, &memory);
}

// The child's end of the progress pipe (-1 in every other process) and when it last wrote.
int g_progressFd = -1;
std::chrono::steady_clock::time_point g_lastReport;

}  // namespace

bool ChildMemoryIsLimited() { return !kAddressSanitizer; }

void ReportChildProgress(std::uint64_t done) {
  if (g_progressFd < 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - g_lastReport < std::chrono::milliseconds(50)) return;
  g_lastReport = now;
  // The pipe does not block the work: a report the parent has not yet read makes room for none.
  [[maybe_unused]] const ssize_t n = ::write(g_progressFd, &done, sizeof done);
}

ChildEnd RunLimitedChild(const std::function<bool(std::string& out)>& body, std::string& out,
                         const ChildLimits& limits) {
  out.clear();
  int fds[2];
  if (::pipe(fds) != 0) return ChildEnd::NotStarted;
  int reports[2] = {-1, -1};
  if (limits.progress && ::pipe(reports) != 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return ChildEnd::NotStarted;
  }
  const auto closeReports = [&] {
    for (int& fd : reports)
      if (fd >= 0) ::close(std::exchange(fd, -1));
  };
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    closeReports();
    return ChildEnd::NotStarted;
  }
  if (pid == 0) {
    // Killed when the thread that forked it ends, its process killed included; a parent that
    // died before this line leaves the child to init, which the check after it catches.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(4);
    // A group of its own (set on both sides, whichever runs first), so that stopping it ends
    // whatever the library started too.
    ::setpgid(0, 0);
    ::close(fds[0]);
    if (reports[1] >= 0) {
      ::close(reports[0]);
      ::fcntl(reports[1], F_SETFL, O_NONBLOCK);
      g_progressFd = reports[1];
    }
    limitChild(limits);
    std::string result;
    bool ok = false;
    try {
      ok = body(result);
    } catch (...) {
      ::_exit(3);  // out of memory, most likely
    }
    for (std::size_t at = 0; ok && at < result.size();) {
      const ssize_t n = ::write(fds[1], result.data() + at, result.size() - at);
      if (n <= 0) ::_exit(2);
      at += static_cast<std::size_t>(n);
    }
    ::_exit(ok ? 0 : 1);
  }
  ::setpgid(pid, pid);
  ::close(fds[1]);
  if (reports[1] >= 0) ::close(std::exchange(reports[1], -1));
  // The wait is counted from the start, or from the child's last report when it reports.
  const auto wait = std::chrono::seconds(limits.progress && limits.quietSeconds > 0 ? limits.quietSeconds : limits.seconds);
  auto since = std::chrono::steady_clock::now();
  bool stopped = false, cancelled = false;
  // A parent that can be cancelled looks up at least this often.
  constexpr long long kLookMs = 100;
  for (char buf[65536];;) {
    if (limits.cancelled && limits.cancelled()) {
      cancelled = stopped = true;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(since + wait - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      stopped = true;
      break;
    }
    const long long waitMs = limits.cancelled ? std::min<long long>(left.count(), kLookMs) : left.count();
    pollfd p[2] = {{fds[0], POLLIN, 0}, {reports[0], POLLIN, 0}};  // a negative fd is passed over
    const int ready = ::poll(p, 2, static_cast<int>(waitMs));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0 && waitMs < left.count()) continue;
    if (ready <= 0) {
      stopped = ready == 0;
      break;
    }
    if (p[1].revents != 0) {
      std::uint64_t told[64];
      const ssize_t n = ::read(reports[0], told, sizeof told);
      if (n >= static_cast<ssize_t>(sizeof told[0])) {
        since = std::chrono::steady_clock::now();
        limits.progress(told[static_cast<std::size_t>(n) / sizeof told[0] - 1]);
      } else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        ::close(std::exchange(reports[0], -1));
      }
    }
    if (p[0].revents == 0) continue;
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // A child that sends without end is stopped as one that hangs.
    if (out.size() + static_cast<std::size_t>(n) > limits.outputBytes) {
      stopped = true;
      break;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  closeReports();
  ::close(fds[0]);
  if (stopped && ::kill(-pid, SIGKILL) != 0) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const bool killedForTime = WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU;
  if (cancelled) {
    out.clear();
    return ChildEnd::Cancelled;
  }
  if (stopped || killedForTime) {
    out.clear();
    return ChildEnd::TooLong;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    out.clear();
    return ChildEnd::Failed;
  }
  return ChildEnd::Done;
}

}  // namespace kv::office
