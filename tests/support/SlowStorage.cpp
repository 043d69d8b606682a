/*
 * Puts its own pread in front of the system's and makes reads under one folder wait. The real read
 * comes first, and the wait follows from the bytes it gave, so failed and empty reads cost
 * nothing. Folder, rate and count belong to the whole process: a second SlowStorage replaces the
 * first one's settings.
 */
#include "support/SlowStorage.h"

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

namespace {

// Set before the reads begin and cleared after they end: a plain buffer, so that a forked
// child finds it as its parent left it.
char g_folder[4096] = {};
std::atomic<double> g_rate{0.0};
std::atomic<std::uint64_t> g_bytes{0};

using PreadFn = ssize_t (*)(int, void*, size_t, off_t);

PreadFn realPread() {
  // RTLD_NEXT finds the definition after this one; a direct call would come back here without end.
  static const PreadFn real = reinterpret_cast<PreadFn>(::dlsym(RTLD_NEXT, "pread"));
  return real;
}

bool underFolder(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  const std::size_t length = std::strlen(g_folder);
  return length > 0 && std::strncmp(target, g_folder, length) == 0;
}

}  // namespace

extern "C" ssize_t pread(int fd, void* buffer, size_t bytes, off_t offset) {
  const ssize_t got = realPread()(fd, buffer, bytes, offset);
  const double rate = g_rate.load();
  if (got > 0 && rate > 0.0 && underFolder(fd)) {
    g_bytes.fetch_add(static_cast<std::uint64_t>(got));
    const double seconds = static_cast<double>(got) / rate;
    // 3,000,000 bytes at 2,000,000 a second give 1.5 s: 1 s and 500,000,000 ns.
    timespec t{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
    // A signal ends the sleep early and leaves the rest in t, which is then slept too.
    while (::nanosleep(&t, &t) != 0) {
    }
  }
  return got;
}

namespace kvtest {

SlowStorage::SlowStorage(const std::filesystem::path& folder, double bytesPerSecond) {
  std::error_code ec;
  // The closing slash keeps /tmp/a from matching /tmp/ab.
  const std::string path = std::filesystem::weakly_canonical(folder, ec).string() + "/";
  std::snprintf(g_folder, sizeof g_folder, "%s", path.c_str());
  g_bytes.store(0);
  g_rate.store(bytesPerSecond);
}

SlowStorage::~SlowStorage() {
  g_rate.store(0.0);
  g_folder[0] = '\0';
}

std::uint64_t SlowStorage::BytesRead() { return g_bytes.load(); }

}  // namespace kvtest
