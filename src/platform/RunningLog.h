#pragma once
// A log that a long run appends to line by line (the rig monitor's, the white-noise
// simulation's run log). A line the disk does not take is kept and written before the next
// one, so that a disk that fills and is emptied again loses nothing; the first failure of a
// spell is given back once, so the owner tells it once and the run goes on. Lines kept while
// the disk stays full are bounded: beyond kKeptLimit bytes the newest are dropped (the failure
// was told already).
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

class RunningLog {
 public:
  static constexpr std::size_t kKeptLimit = 1u << 20;

  RunningLog() = default;
  ~RunningLog();
  RunningLog(const RunningLog&) = delete;
  RunningLog& operator=(const RunningLog&) = delete;

  // Opens `file` for appending (emptied first with `empty`); lines kept from before are
  // dropped. False when it cannot be opened (failureText says why; told by the owner).
  bool open(const std::filesystem::path& file, bool empty);
  void close();
  bool isOpen() const { return m_fd >= 0; }

  enum class Append {
    Written,     // the line and every one kept before it reached the file
    Kept,        // kept for later: the failure of this spell was told already
    FirstFailure // kept for later: the first failure since the last line that went through
  };
  // Appends the bytes of one line (with its line end).
  Append append(std::string_view line);
  // The last failure's text (of open or append): the file and the cause, in the program's
  // language.
  std::string failureText() const;

 private:
  int m_fd = -1;
  std::filesystem::path m_path;
  std::string m_kept;
  bool m_failing = false;
  int m_errno = 0;
};

}  // namespace kv
