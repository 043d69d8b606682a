#pragma once
// What the material tests share: the clock set to a known local time, and small models.
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/material/WerkstoffFile.h"
#include "platform/Clock.h"

namespace mtest {

// Local time is UTC while the object lives, and the clock stands at the given moment, so the
// stamp a write puts into a title set is known in advance.
class StampClock {
 public:
  StampClock(int year, int month, int day, int hour, int minute, int second) {
    const char* tz = std::getenv("TZ");
    m_hadTz = tz != nullptr;
    if (tz) m_tz = tz;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    set(year, month, day, hour, minute, second);
    kv::setClock(&m_clock);
  }
  ~StampClock() {
    kv::setClock(nullptr);
    if (m_hadTz)
      ::setenv("TZ", m_tz.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  void set(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    m_clock.set(static_cast<std::int64_t>(::timegm(&tm)));
  }

 private:
  kv::ManualClock m_clock;
  bool m_hadTz = false;
  std::string m_tz;
};

inline std::string crlf(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

}  // namespace mtest
