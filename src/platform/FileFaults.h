#pragma once
// The switch through which a test makes one file operation of the program fail as a full disk
// (ENOSPC) or a failing disk (EIO) would, so that every road can be tried against a failure at
// each of its writes and reads. Every write, rename, copy and read of the program passes
// through one of the file layer's own calls (AtomicFileWriter, TextFileWriter, CFile, the
// renames and copies below), and each call counts as one operation, whatever its size.
//
// Off, which is always so outside tests, a call costs one relaxed atomic load: the block reads
// of a long file call this once per block, never per sample.
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace kv {

enum class FileOp {
  Write,  // a file created, written, flushed, closed after writing, renamed or copied
  Read,   // a read of a file
};

namespace filefault {
extern std::atomic<bool> g_armed;
int count(FileOp op) noexcept;
}  // namespace filefault

// The errno the operation in hand is to fail with, 0 for none.
inline int injectedFileError(FileOp op) noexcept {
  if (!filefault::g_armed.load(std::memory_order_relaxed)) [[likely]] return 0;
  return filefault::count(op);
}
// The same for calls that report through errno: true (errno set) when the operation fails.
inline bool failsByInjection(FileOp op) noexcept {
  const int e = injectedFileError(op);
  if (e == 0) return false;
  errno = e;
  return true;
}

// For tests: from now on the `nth` operation of kind `op` (1 = the next) fails; with `sticky`
// every later one of that kind fails too, as on a disk that stays full. Operations of both
// kinds are counted from here. Arming again starts the counts again.
void armFileFault(FileOp op, long nth, bool sticky = false);
// Counts only: nothing fails (how many operations a road makes).
void countFileOperations();
void disarmFileFaults();
// Operations of a kind seen since the switch was armed, and whether a failure was given.
long fileOperationsSeen(FileOp op);
bool fileFaultFired();

// Arms for a scope and disarms at its end, also when a test fails.
class ScopedFileFault {
 public:
  ScopedFileFault(FileOp op, long nth, bool sticky = false) { armFileFault(op, nth, sticky); }
  ~ScopedFileFault() { disarmFileFaults(); }
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;
};

// std::filesystem's rename and copy_file, counted as one write each.
void renameFile(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) noexcept;
bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              std::filesystem::copy_options options, std::error_code& ec);
// rename that never replaces a file: 0, or -1 with errno (EEXIST when the name is taken).
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) noexcept;

}  // namespace kv
