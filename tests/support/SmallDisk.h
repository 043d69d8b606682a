#pragma once
// A small tmpfs a test mounts over one of its folders, to see a run meet a full disk, and the
// filler that takes its free blocks. Only root may mount: a test without it is skipped.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace kvtest {

// A tmpfs of `bytes` over `at`, unmounted again when the test ends, also when it fails.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& at, std::size_t bytes) : m_at(at) {
    if (::geteuid() != 0) return;
    const std::string options = "size=" + std::to_string(bytes);
    m_mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (m_mounted) ::umount2(m_at.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return m_mounted; }

 private:
  std::filesystem::path m_at;
  bool m_mounted = false;
};

// Takes every free block of the disk and gives `left` bytes of it back.
inline bool FillLeaving(const std::filesystem::path& filler, std::size_t left) {
  const int fd = ::open(filler.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  if (fd < 0) return false;
  std::vector<char> block(1 << 12, 'x');
  off_t size = 0;
  for (;;) {
    const ssize_t n = ::write(fd, block.data(), block.size());
    if (n <= 0) break;
    size += n;
  }
  const bool ok = errno == ENOSPC && size >= static_cast<off_t>(left) &&
                  ::ftruncate(fd, size - static_cast<off_t>(left)) == 0;
  ::close(fd);
  return ok;
}

}  // namespace kvtest
