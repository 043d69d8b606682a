#pragma once
// Numbers in files, headers, keys and formulas are written and read with a decimal point,
// whatever locale the process runs in. The desktop framework sets the process locale from the
// environment at start-up, and under a German locale the C library would write "0,01" into a
// binary header and read "0.01" back as 0. Every number that crosses a file goes through these.
#include <cstddef>

#include <locale.h>

namespace kv {

// The "C" locale, made once for the whole process.
locale_t cLocale();

// While alive, the C library's conversions on this thread use the "C" locale; the thread's
// previous locale comes back at the end. Threads do not see each other's choice.
class ScopedCLocale {
 public:
  ScopedCLocale() : m_previous(uselocale(cLocale())) {}
  ~ScopedCLocale() { uselocale(m_previous); }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  locale_t m_previous;
};

// std::strtod and std::snprintf in the "C" locale.
double strtodC(const char* text, char** end);
int snprintfC(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace kv
