// The baseline of the reading benchmarks: every byte of a file through plain read() calls into
// one reused buffer (1 MiB in the programs), the least work that still gets the bytes into the
// program. A buffer that held the whole file would make the baseline pay for page faults and
// cache misses that no real read has.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kvbench {

inline std::uint64_t ReadRaw(const std::filesystem::path& path, std::vector<char>& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::uint64_t total = 0;
  if (fd < 0) return 0;
  for (ssize_t r; (r = ::read(fd, buffer.data(), buffer.size())) > 0;) {
    total += static_cast<std::uint64_t>(r);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  ::close(fd);
  return total;
}

}  // namespace kvbench
