#pragma once
// Windows that the system reads into start at a cache line: its copy from the page cache into
// memory 16 bytes past a line runs at about a third of the speed (measured on x86-64 with
// windows of 256 KiB to 1 MiB), and large heap blocks come 16 bytes past a page.
#include <cstddef>
#include <cstdint>

namespace kv {

constexpr std::size_t kCacheLine = 64;

// How many elements of `elementSize` bytes to pass over from `p` to the next cache line; the
// memory needs that many more elements (at most kCacheLine / elementSize).
inline std::size_t LineLead(const void* p, std::size_t elementSize) {
  const std::size_t past = reinterpret_cast<std::uintptr_t>(p) % kCacheLine;
  return (kCacheLine - past) % kCacheLine / elementSize;
}

}  // namespace kv
