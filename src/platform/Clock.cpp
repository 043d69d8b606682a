/*
 * Supplies the process-wide time source and local-time text. Callers reach the current clock
 * through one atomic pointer that starts at the system clock, so a replacement counts from their
 * next clock() call.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace kv {
namespace {
const SystemClock kSystemClock;
std::atomic<const Clock*> gClock{&kSystemClock};
}  // namespace

std::int64_t SystemClock::now() const {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::uint64_t SystemClock::tickMs() const {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

const Clock& clock() { return *gClock.load(); }
// Only the pointer is stored, so a replacement must outlive its use here; null puts kSystemClock
// back.
void setClock(const Clock* c) { gClock.store(c ? c : &kSystemClock); }

std::string formatLocalTime(std::int64_t seconds, const char* strftimeFormat) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[256];
  // strftime returns 0 when the text needs more than 255 characters, and the result is then empty.
  std::size_t n = std::strftime(buf, sizeof buf, strftimeFormat, &tm);
  return std::string(buf, n);
}

}  // namespace kv
