// The floor of a run on several workers that reads a file: the same bytes read positionally,
// piece by piece, each piece into a page-aligned buffer of the worker's own and passed over
// there with vector loads (kvbench::TouchBytes), the pieces shared out to `workers` workers of
// the pool. It is the least a run can do that reads the file once and looks at every value:
// the system's copy out of its file cache and one pass over the values from the caches they
// land in. Measured on as many workers as the run, it says how far the host lets such work
// spread, which neither the arithmetic nor the copy check shows alone.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "RawRead.h"
#include "platform/Parallel.h"

namespace kvbench {

// Seconds of the wall clock for bytes [offset, offset + bytes) of `path` in pieces of `piece`
// bytes on `workers` workers (the pool then back at its default); -1 when the file cannot be
// opened or a piece comes back short.
inline double ReadAndPassOnWorkers(const std::filesystem::path& path, std::uint64_t offset,
                                   std::uint64_t bytes, std::size_t piece, unsigned workers) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1.0;
  if (piece == 0) {
    ::close(fd);
    return -1.0;
  }
  const std::size_t pieces = static_cast<std::size_t>((bytes + piece - 1) / piece);
  const std::size_t room = (piece + 4095) / 4096 * 4096;
  kv::setWorkerCount(workers);
  std::atomic<bool> whole{true};
  const auto t0 = std::chrono::steady_clock::now();
  kv::parallelFor(pieces, [&](std::size_t p) {
    struct Free {
      void operator()(unsigned char* b) const { std::free(b); }
    };
    thread_local std::unique_ptr<unsigned char, Free> buffer;
    thread_local std::size_t held = 0;
    if (held < room) {
      buffer.reset(static_cast<unsigned char*>(std::aligned_alloc(4096, room)));
      held = buffer ? room : 0;
    }
    if (!buffer) {
      whole = false;
      return;
    }
    const std::uint64_t at = static_cast<std::uint64_t>(p) * piece;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(piece, bytes - at));
    const ssize_t got = ::pread(fd, buffer.get(), want, static_cast<off_t>(offset + at));
    if (got != static_cast<ssize_t>(want)) {
      whole = false;
      return;
    }
    TouchBytes(buffer.get(), want);
  });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  kv::setWorkerCount(0);
  ::close(fd);
  return whole ? seconds : -1.0;
}

}  // namespace kvbench
