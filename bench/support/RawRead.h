// The baseline of the reading benchmarks: every byte of a file through plain read() calls into
// one reused buffer (1 MiB in the programs, from a page on), the least work that still
// gets the bytes into the program. A buffer that held the whole file would make the baseline pay for page faults and
// cache misses that no real read has.
//
// MapRaw takes the same bytes through a read-only mapping instead, for the figure printed beside
// the judged one: where the page cache holds a file in large folios (ext4 from Linux 6.16, XFS
// earlier) the mapping gets the bytes into registers without the system's copy, about 1.5 times
// as fast as read() on the development machine (6.18). The readers use read(), and a mapped
// road for them was measured and not taken (the conversion then streams the bytes from memory
// itself and ends slower than the copy and the conversion from the cache), so the read() pass
// stays the baseline they are judged by; the mapped figure says how far the copy is from the
// memory's own speed.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/dataio/PageStart.h"
#include "platform/CpuFeatures.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace kvbench {

// The reads go to the buffer's first page on, in whole pages, as the readers' own do (see
// core/dataio/PageStart.h): where the heap puts a buffer would otherwise decide how fast the
// baseline is (the programs give 1 MiB and a page).
inline std::uint64_t ReadRaw(const std::filesystem::path& path, char* data, std::size_t size) {
  const std::size_t lead = kv::PageLead(data, 1);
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

#if defined(__x86_64__) && defined(__GNUC__)
// Every byte loaded, four independent registers so that the loads, not a chain of operations,
// set the pace; the result is kept by a use the compiler cannot see through.
__attribute__((target("avx2"))) inline void TouchAvx2(const unsigned char* p, std::size_t size) {
  __m256i a = _mm256_setzero_si256(), b = a, c = a, d = a;
  for (std::size_t i = 0; i + 128 <= size; i += 128) {
    a = _mm256_or_si256(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)));
    b = _mm256_or_si256(b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32)));
    c = _mm256_or_si256(c, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 64)));
    d = _mm256_or_si256(d, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 96)));
  }
  a = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
  asm volatile("" : : "x"(a));
}
#endif

inline void TouchBytes(const unsigned char* p, std::size_t size) {
  std::size_t done = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (kv::ProcessorHasAvx2()) {
    done = size / 128 * 128;
    TouchAvx2(p, done);
  }
#endif
  unsigned char any = 0;
  for (; done < size; ++done) any |= p[done];
  benchmark::DoNotOptimize(any);
}

// Every byte of a file through a read-only mapping: each 2 MiB mapped in one request
// (MADV_POPULATE_READ, where the system has it) and loaded, then the mapping dropped. Answers
// the bytes, 0 when the file cannot be mapped.
inline std::uint64_t MapRaw(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  struct stat st {};
  const std::size_t size = ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
  void* map = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
  ::close(fd);
  if (map == MAP_FAILED) return 0;
  const auto* p = static_cast<const unsigned char*>(map);
  constexpr std::size_t kPiece = std::size_t{2} << 20;
  for (std::size_t at = 0; at < size; at += kPiece) {
    const std::size_t n = std::min(kPiece, size - at);
#ifdef MADV_POPULATE_READ
    ::madvise(const_cast<unsigned char*>(p) + at, n, MADV_POPULATE_READ);
#endif
    TouchBytes(p + at, n);
  }
  ::munmap(map, size);
  return size;
}

}  // namespace kvbench
