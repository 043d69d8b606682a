#include "platform/CLocale.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace kv {

locale_t cLocale() {
  // newlocale of "C" cannot fail for want of installed locales; the handle lives as long as
  // the process, since threads may still hold it while static objects are destroyed.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

double strtodC(const char* text, char** end) { return strtod_l(text, end, cLocale()); }

int snprintfC(char* buffer, std::size_t size, const char* format, ...) {
  ScopedCLocale c;
  std::va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  return n;
}

}  // namespace kv
