/*
 * Asks the system for the host name, the user and the usable processors, each with an answer for
 * the case that the call fails: an empty name, the USER variable, or the hardware thread count.
 */
#include "platform/SystemInfo.h"

#include <pwd.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>

namespace kv {

std::string computerName() {
  char buf[256] = {};
  // The last byte of the zeroed buffer is held back, so the name is terminated even if gethostname
  // cuts it off without a zero.
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
}

std::string userName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit; the fixed size serves then.
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd pw{};
  passwd* result = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, and only the null result shows that.
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && pw.pw_name)
    return pw.pw_name;
  if (const char* u = std::getenv("USER")) return u;
  return {};
}

unsigned usableCpuCount() {
  // The kernel refuses a set smaller than its own CPU count, so grow the set until it fits.
  for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (!set) break;
    const std::size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    const int rc = ::sched_getaffinity(0, size, set);
    const int count = rc == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (rc == 0) return count > 0 ? static_cast<unsigned>(count) : 1u;
    // EINVAL is the answer to a set that is too small, so 1024 is followed by 2048 and so on;
    // another error will not go away with size.
    if (errno != EINVAL) break;
  }
  const unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1u : hw;
}

}  // namespace kv
