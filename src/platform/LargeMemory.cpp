#include "platform/LargeMemory.h"

#include <new>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kv {

namespace {
// Two or three arrays for each channel of a large recording.
constexpr std::size_t kMaxKept = 192;

// Regions kept as they are, up to an eighth of the memory: marked free, a region's pages may be
// taken back (this virtual machine's balloon does so within seconds), and are then cleared and
// mapped again on their next touch, and every region marked free stops every thread of the
// process for a flush of its mappings. Beyond this, what is kept is marked free.
std::size_t asIsBudget() {
#ifdef __linux__
  static const std::size_t budget = [] {
    const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0
               ? static_cast<std::size_t>(pages) / 8 * static_cast<std::size_t>(size)
               : std::size_t{0};
  }();
  return budget;
#else
  return 0;
#endif
}
}  // namespace

LargeMemory& LargeMemory::instance() {
  static LargeMemory pool;
  return pool;
}

std::size_t LargeMemory::roundUp(std::size_t bytes) {
  constexpr std::size_t kPage = std::size_t{2} << 20;
  return (bytes + kPage - 1) / kPage * kPage;
}

void* LargeMemory::take(std::size_t& bytes) {
  bytes = roundUp(bytes);
  {
    std::lock_guard lock(m_mutex);
    std::size_t best = m_kept.size();
    for (std::size_t i = 0; i < m_kept.size(); ++i)
      if (m_kept[i].bytes >= bytes && (best == m_kept.size() || m_kept[i].bytes < m_kept[best].bytes)) best = i;
    if (best < m_kept.size()) {
      const Region r = m_kept[best];
      m_kept.erase(m_kept.begin() + static_cast<std::ptrdiff_t>(best));
      if (r.asIs) m_keptAsIs -= r.bytes;
      bytes = r.bytes;
      return r.p;
    }
  }
#ifdef __linux__
  void* m = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  ::madvise(m, bytes, MADV_HUGEPAGE);
  return m;
#else
  return ::operator new(bytes);
#endif
}

void LargeMemory::give(void* p, std::size_t bytes) {
  bool asIs;
  {
    std::lock_guard lock(m_mutex);
    asIs = m_keptAsIs + bytes <= asIsBudget();
    if (asIs) m_keptAsIs += bytes;
  }
#if defined(__linux__) && defined(MADV_FREE)
  // Before the region is listed: once it is, another thread may take it.
  if (!asIs) ::madvise(p, bytes, MADV_FREE);
#endif
  {
    std::lock_guard lock(m_mutex);
    if (m_kept.size() < kMaxKept) {
      m_kept.push_back({p, bytes, asIs, std::chrono::steady_clock::now()});
      return;
    }
    if (asIs) m_keptAsIs -= bytes;
  }
  unmap(p, bytes);
}

void LargeMemory::releaseKept() {
  std::vector<Region> kept;
  {
    std::lock_guard lock(m_mutex);
    kept.swap(m_kept);
    m_keptAsIs = 0;
  }
  for (const Region& r : kept) unmap(r.p, r.bytes);
}

std::size_t LargeMemory::markIdleFree(std::chrono::steady_clock::duration idle) {
  const auto now = std::chrono::steady_clock::now();
  std::size_t marked = 0;
  // Held while marking: a region taken and written before its mark would lose what was written.
  std::lock_guard lock(m_mutex);
  for (Region& r : m_kept) {
    if (!r.asIs || now - r.given < idle) continue;
#if defined(__linux__) && defined(MADV_FREE)
    ::madvise(r.p, r.bytes, MADV_FREE);
#endif
    r.asIs = false;
    m_keptAsIs -= r.bytes;
    marked += r.bytes;
  }
  return marked;
}

LargeMemory::~LargeMemory() { releaseKept(); }

void LargeMemory::unmap(void* p, std::size_t bytes) {
#ifdef __linux__
  ::munmap(p, bytes);
#else
  (void)bytes;
  ::operator delete(p);
#endif
}

}  // namespace kv
