#pragma once
// The clock: calendar time in whole seconds since 1970 and a millisecond tick for throttling.
// Tests replace it with a ManualClock so that times in files are known in advance.
#include <cstdint>
#include <string>

namespace kv {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t now() const = 0;      // seconds since 1 January 1970, UTC
  virtual std::uint64_t tickMs() const = 0;  // a monotonic millisecond count
};

class SystemClock final : public Clock {
 public:
  std::int64_t now() const override;
  std::uint64_t tickMs() const override;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t now = 0, std::uint64_t tick = 0) : m_now(now), m_tick(tick) {}
  std::int64_t now() const override { return m_now; }
  std::uint64_t tickMs() const override { return m_tick; }
  void set(std::int64_t now) { m_now = now; }
  void advance(std::int64_t seconds) { m_now += seconds; m_tick += static_cast<std::uint64_t>(seconds) * 1000; }
  void advanceTick(std::uint64_t ms) { m_tick += ms; }

 private:
  std::int64_t m_now;
  std::uint64_t m_tick;
};

// The process-wide clock; setClock(nullptr) returns to the system clock.
const Clock& clock();
void setClock(const Clock* clock);

// strftime of a calendar time in local time.
std::string formatLocalTime(std::int64_t seconds, const char* strftimeFormat);

}  // namespace kv
