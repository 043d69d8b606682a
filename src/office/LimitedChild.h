#pragma once
// A piece of work that must not run in the program's own process (a library that malformed
// input makes write outside its buffers): it runs in a forked child with a limit of time and of
// memory and sends its result back through a pipe.
#include <functional>
#include <string>

namespace kv::office {

struct ChildLimits {
  int seconds = 30;                                // processor time and the parent's wait
  unsigned long long memoryBytes = 512ull << 20;   // address space beyond what the child inherits
  std::size_t outputBytes = std::size_t{1} << 30;  // what the parent takes from the pipe
  // Asked by the waiting parent a few times a second; true stops the child (Cancelled).
  std::function<bool()> cancelled;
};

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
