#include "office/LimitedChild.h"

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

}  // namespace

bool ChildMemoryIsLimited() { return !kAddressSanitizer; }

ChildEnd RunLimitedChild(const std::function<bool(std::string& out)>& body, std::string& out,
                         const ChildLimits& limits) {
  out.clear();
  int fds[2];
  if (::pipe(fds) != 0) return ChildEnd::NotStarted;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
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
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
  bool stopped = false, cancelled = false;
  // A parent that can be cancelled looks up at least this often.
  constexpr long long kLookMs = 100;
  for (char buf[65536];;) {
    if (limits.cancelled && limits.cancelled()) {
      cancelled = stopped = true;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      stopped = true;
      break;
    }
    const long long wait = limits.cancelled ? std::min<long long>(left.count(), kLookMs) : left.count();
    pollfd p{fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(wait));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0 && wait < left.count()) continue;
    if (ready <= 0) {
      stopped = ready == 0;
      break;
    }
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
