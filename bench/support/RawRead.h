// The baseline of the reading benchmarks: every byte of a file through plain read() calls into
// one reused buffer (1 MiB in the programs, from a cache line on), the least work that still
// gets the bytes into the program. A buffer that held the whole file would make the baseline pay for page faults and
// cache misses that no real read has.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/dataio/LineStart.h"

namespace kvbench {

// The reads go to the buffer's first cache line on, in whole pages: the system's copy into memory
// 16 bytes past a line takes about three times as long, and where the heap puts a buffer would
// otherwise decide how fast the baseline is (the programs give 1 MiB and a line).
inline std::uint64_t ReadRaw(const std::filesystem::path& path, char* data, std::size_t size) {
  const std::size_t lead = kv::LineLead(data, 1);
  if (size < lead + 4096) return 0;
  char* const start = data + lead;
  const std::size_t piece = (size - lead) / 4096 * 4096;
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::uint64_t total = 0;
  if (fd < 0) return 0;
  for (ssize_t r; (r = ::read(fd, start, piece)) > 0;) {
    total += static_cast<std::uint64_t>(r);
    benchmark::DoNotOptimize(data);
    benchmark::ClobberMemory();
  }
  ::close(fd);
  return total;
}

inline std::uint64_t ReadRaw(const std::filesystem::path& path, std::vector<char>& buffer) {
  return ReadRaw(path, buffer.data(), buffer.size());
}

}  // namespace kvbench
