#pragma once
// Memory for the large arrays of long runs (turning points, filter rings and blocks), kept from
// one array to the next and from one run to the next. Pages fresh from the system are cleared
// and mapped one by one on their first touch, which in a virtual machine costs as much as the
// run's own work on them: regions are whole huge pages (the system maps each with one entry
// where it can), and a region given back is kept for the next array that fits it: as it is, up
// to an eighth of the memory, beyond that marked free to the system (reclaimed under memory
// pressure, else used again as it is).
#include <chrono>
#include <cstddef>
#include <mutex>
#include <vector>

namespace kv {

class LargeMemory {
 public:
  static LargeMemory& instance();
  // Regions of whole huge pages, so that one fits arrays of slightly different sizes.
  static std::size_t roundUp(std::size_t bytes);
  // A region of at least `bytes` (rounded up, and set to the region's size); its content is
  // undefined. Throws std::bad_alloc.
  void* take(std::size_t& bytes);
  void give(void* p, std::size_t bytes);
  // Returns the kept regions to the system.
  void releaseKept();
  // Marks free the regions kept as they are that were given back at least `idle` ago, so that
  // what the last run of a series left goes back to the system's reclaim while the program
  // waits, and what the next run of a series takes at once stays as it is. Returns the bytes
  // marked.
  std::size_t markIdleFree(std::chrono::steady_clock::duration idle);
  ~LargeMemory();

 private:
  LargeMemory() = default;
  struct Region {
    void* p;
    std::size_t bytes;
    bool asIs;  // not marked free
    std::chrono::steady_clock::time_point given;
  };
  static void unmap(void* p, std::size_t bytes);
  std::mutex m_mutex;
  std::vector<Region> m_kept;
  std::size_t m_keptAsIs = 0;  // bytes of the regions kept as they are
};

// A large array from the memory above; its content is undefined until written. size() is the
// region's capacity in elements, at least the count asked for.
template <typename T>
class LargeArray {
 public:
  LargeArray() = default;
  explicit LargeArray(std::size_t count) { allocate(count); }
  LargeArray(const LargeArray&) = delete;
  LargeArray& operator=(const LargeArray&) = delete;
  LargeArray(LargeArray&& o) noexcept : m_p(o.m_p), m_bytes(o.m_bytes) { o.m_p = nullptr, o.m_bytes = 0; }
  LargeArray& operator=(LargeArray&& o) noexcept {
    if (this != &o) {
      release();
      m_p = o.m_p;
      m_bytes = o.m_bytes;
      o.m_p = nullptr;
      o.m_bytes = 0;
    }
    return *this;
  }
  ~LargeArray() { release(); }

  void allocate(std::size_t count) {
    release();
    m_bytes = count * sizeof(T);
    m_p = static_cast<T*>(LargeMemory::instance().take(m_bytes));
  }
  void release() {
    if (!m_p) return;
    LargeMemory::instance().give(m_p, m_bytes);
    m_p = nullptr;
    m_bytes = 0;
  }
  T* get() const { return m_p; }
  T* data() const { return m_p; }
  std::size_t size() const { return m_bytes / sizeof(T); }
  T& operator[](std::size_t i) const { return m_p[i]; }

 private:
  T* m_p = nullptr;
  std::size_t m_bytes = 0;
};

}  // namespace kv
