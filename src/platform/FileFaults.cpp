/*
 * Counts file operations by kind and decides which of them is to fail with a made-up error. Arming
 * resets the counters and sets the plan for one kind; count() then numbers each operation while
 * the switch is on. The rename and copy wrappers ask first and skip the real call when told to
 * fail.
 */
#include "platform/FileFaults.h"

#include <fcntl.h>
#include <stdio.h>

#include <limits>

namespace kv {

namespace filefault {

std::atomic<bool> g_armed{false};

namespace {
struct Plan {
  std::atomic<long> seen{0};
  std::atomic<long> nth{0};  // 0: never
  std::atomic<bool> sticky{false};
};
Plan g_plans[2];
std::atomic<bool> g_fired{false};

Plan& planOf(FileOp op) { return g_plans[op == FileOp::Write ? 0 : 1]; }
}  // namespace

int count(FileOp op) noexcept {
  Plan& p = planOf(op);
  const long n = p.seen.fetch_add(1) + 1;
  const long nth = p.nth.load();
  // With nth = 3, calls 1 and 2 pass and call 3 fails; call 4 passes again unless sticky is set.
  // nth = 0 only counts.
  if (nth <= 0 || n < nth || (n > nth && !p.sticky.load())) return 0;
  g_fired.store(true);
  return op == FileOp::Write ? ENOSPC : EIO;
}

}  // namespace filefault

namespace {
void arm(FileOp op, long nth, bool sticky) {
  using namespace filefault;
  // Switched off first and on last, so an operation that checks the switch in between is neither
  // counted nor failed by a half-set plan.
  g_armed.store(false);
  for (auto& p : g_plans) {
    p.seen.store(0);
    p.nth.store(0);
    p.sticky.store(false);
  }
  g_fired.store(false);
  planOf(op).nth.store(nth);
  planOf(op).sticky.store(sticky);
  g_armed.store(true);
}
}  // namespace

void armFileFault(FileOp op, long nth, bool sticky) { arm(op, nth, sticky); }
void countFileOperations() { arm(FileOp::Write, 0, false); }
// The counts and the fired flag stay readable until the next arming.
void disarmFileFaults() { filefault::g_armed.store(false); }
long fileOperationsSeen(FileOp op) { return filefault::planOf(op).seen.load(); }
bool fileFaultFired() { return filefault::g_fired.load(); }

void renameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) noexcept {
  if (const int e = injectedFileError(FileOp::Write)) {
    ec.assign(e, std::generic_category());
    return;
  }
  std::filesystem::rename(from, to, ec);
}

bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              std::filesystem::copy_options options, std::error_code& ec) {
  if (const int e = injectedFileError(FileOp::Write)) {
    ec.assign(e, std::generic_category());
    return false;
  }
  return std::filesystem::copy_file(from, to, options, ec);
}

int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) noexcept {
  if (failsByInjection(FileOp::Write)) return -1;
  // The kernel checks the name and renames in one step, leaving no gap in which another process
  // could create the target.
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

}  // namespace kv
