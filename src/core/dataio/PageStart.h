#pragma once
// Memory that the system reads a file's bytes into starts at a page: the system's copy out of
// its file cache into memory 16 bytes past a page was measured 3.8 times slower than into a page
// on one virtual machine (640 MB on one thread, 290 against 77 ms) and 2-8 % slower on another,
// and large heap blocks come 16 bytes past a page. The buffers are `kPageSize` bytes larger
// than they hold and the reads begin at the first page within them.
#include <cstddef>
#include <cstdint>

namespace kv {

// The page of x86-64 Linux; a system of larger pages loses only the alignment, not a byte.
constexpr std::size_t kPageSize = 4096;

// How many elements of `elementSize` bytes to pass over from `p` to the next page; the memory
// needs that many more elements (at most kPageSize / elementSize).
inline std::size_t PageLead(const void* p, std::size_t elementSize) {
  const std::size_t past = reinterpret_cast<std::uintptr_t>(p) % kPageSize;
  return (kPageSize - past) % kPageSize / elementSize;
}

}  // namespace kv
