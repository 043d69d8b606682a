#pragma once
// A piece of work that must not run in the program's own process (a library that malformed
// input makes write outside its buffers): it runs in a forked child with a limit of time and of
// memory and sends its result back through a pipe.
#include <cstdint>
#include <functional>
#include <string>

namespace kv::office {

struct ChildLimits {
  // The child's processor time, and the parent's wait: from the start, or with `progress` from
  // the child's last report (see quietSeconds).
  int seconds = 30;
  unsigned long long memoryBytes = 512ull << 20;   // address space beyond what the child inherits
  std::size_t outputBytes = std::size_t{1} << 30;  // what the parent takes from the pipe
  // Asked by the waiting parent a few times a second; true stops the child (Cancelled).
  std::function<bool()> cancelled;
  // With it, the child's reports (ReportChildProgress) reach the waiting parent, and the wait
  // goes on as long as they come: a child that reads slow storage is not stopped for the time
  // its reads take, one that no longer reports is stopped `quietSeconds` (0: `seconds`) after
  // its last report, and its processor time keeps the limit of `seconds`.
  std::function<void(std::uint64_t)> progress;
  int quietSeconds = 0;
};

// In the body of RunLimitedChild: tells the waiting parent how far the work got (a measure that
// grows), at most a few times a second; elsewhere it does nothing.
void ReportChildProgress(std::uint64_t done);

enum class ChildEnd { Done, Failed, TooLong, NotStarted, Cancelled };

// Runs `body` in the child; its output comes back in `out` when it returned true and exited.
// A child that crashes, exits otherwise or runs out of memory has Failed; one past its time or
// its output limit was stopped (TooLong); one whose caller cancelled was stopped (Cancelled).
// The child dies with the thread that started it, also when that thread's process is killed,
// so that none outlives its parent. Under the address sanitizer, whose shadow memory no
// address-space limit allows, only the time and output limits hold.
// Whether the memory limit holds in this build (not under the address sanitizer).
bool ChildMemoryIsLimited();

ChildEnd RunLimitedChild(const std::function<bool(std::string& out)>& body, std::string& out,
                         const ChildLimits& limits = {});

}  // namespace kv::office
