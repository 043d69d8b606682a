#pragma once
// Writing a file so that a failure never leaves a half-written original: the bytes go to a
// temporary file beside the target, which is flushed and then renamed over it.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

// Returns false (and leaves the old file untouched) when the file cannot be written.
[[nodiscard]] bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Reads a whole file into `out`; false when it cannot be opened or read.
bool readWholeFile(const std::filesystem::path& file, std::string& out);

// The streaming form, for files too large to be held in memory: the bytes written go into a
// new temporary file in the target's folder; Commit flushes it to the disk and renames it over
// the target in one step. Until then the target is untouched, and a writer destroyed without
// a successful Commit removes its temporary file.
class AtomicFileWriter {
 public:
  // `mode`: the permission bits of the new file (before the umask).
  explicit AtomicFileWriter(std::filesystem::path target, mode_t mode = 0644);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Whether the temporary file exists and every write so far went through.
  bool ok() const { return m_fd >= 0 && m_error.empty(); }
  // Why the writer failed (the system's text), empty while it has not.
  const std::string& error() const { return m_error; }
  const std::filesystem::path& temporary() const { return m_tmp; }

  bool write(const void* data, std::size_t count);
  [[nodiscard]] bool commit();

 private:
  void fail(const char* what);

  std::filesystem::path m_target, m_tmp;
  int m_fd = -1;
  std::uint64_t m_written = 0;  // bytes in the temporary file
  std::uint64_t m_started = 0;  // bytes whose way to the disk has been started
  bool m_committed = false;
  std::string m_error;
};

}  // namespace kv
