#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "platform/FileFaults.h"

namespace kv {

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target, mode_t mode)
    : m_target(std::move(target)) {
  // A file the user write-protected is refused, not replaced through its writable folder; nor
  // is a folder of that name.
  struct stat old {};
  if (::stat(m_target.c_str(), &old) == 0 && (S_ISDIR(old.st_mode) || ::access(m_target.c_str(), W_OK) != 0)) {
    m_error = std::strerror(S_ISDIR(old.st_mode) ? EISDIR : EACCES);
    return;
  }
  if (failsByInjection(FileOp::Write)) {
    m_error = std::strerror(errno);
    return;
  }
  std::random_device rd;
  // O_EXCL: a file that happens to carry the name is never reused or truncated.
  for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
    m_tmp = m_target;
    m_tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(rd() & 0xFFFFFF);
    m_fd = ::open(m_tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (m_fd < 0 && errno != EEXIST) break;
  }
  if (m_fd < 0) {
    m_error = std::strerror(errno);
    m_tmp.clear();
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (m_fd >= 0) ::close(m_fd);
  if (!m_committed && !m_tmp.empty()) ::unlink(m_tmp.c_str());
}

void AtomicFileWriter::fail(const char* what) {
  if (m_error.empty()) m_error = std::string(what) + ": " + std::strerror(errno);
}

bool AtomicFileWriter::write(const void* data, std::size_t count) {
  if (!ok()) return false;
  if (failsByInjection(FileOp::Write)) {
    fail("write");
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (count > 0) {
    const ssize_t n = ::write(m_fd, p, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("write");
      return false;
    }
    p += n;
    count -= static_cast<std::size_t>(n);
    m_written += static_cast<std::uint64_t>(n);
  }
#ifdef SYNC_FILE_RANGE_WRITE
  // A large file is sent on its way to the disk while the rest is still being made, so that
  // the flush of commit() waits for its tail only. Only a start: commit's fsync still decides.
  constexpr std::uint64_t kStartEvery = 8u << 20;
  if (m_written - m_started >= kStartEvery) {
    ::sync_file_range(m_fd, static_cast<off_t>(m_started), static_cast<off_t>(m_written - m_started),
                      SYNC_FILE_RANGE_WRITE);
    m_started = m_written;
  }
#endif
  return true;
}

bool AtomicFileWriter::commit() {
  if (!ok()) return false;
  // The data reach the disk before the name does: after a crash the target holds either the
  // old bytes or all the new ones.
  if (failsByInjection(FileOp::Write) || ::fsync(m_fd) != 0) fail("fsync");
  if (::close(m_fd) != 0) fail("close");
  m_fd = -1;
  if (!m_error.empty()) return false;
  // Freeing the blocks of a large replaced file takes the filesystem a good part of the time
  // its writing took (about 100 ms for 300 MB on ext4). Holding the old file open across the
  // rename lets a thread of its own free it, so the caller does not wait for it.
  int old = ::open(m_target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (old >= 0) {
    struct stat st {};
    constexpr off_t kFreeBehindFrom = 16 << 20;
    if (::fstat(old, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size < kFreeBehindFrom) {
      ::close(old);
      old = -1;
    }
  }
  if (failsByInjection(FileOp::Write) || std::rename(m_tmp.c_str(), m_target.c_str()) != 0) {
    fail("rename");
    if (old >= 0) ::close(old);
    return false;
  }
  m_committed = true;
  if (old >= 0) {
    try {
      std::thread([old] { ::close(old); }).detach();
    } catch (const std::system_error&) {
      ::close(old);
    }
  }
  return true;
}

bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  std::error_code ec;
  const std::filesystem::path dir = target.parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  AtomicFileWriter out(target);
  return out.write(bytes.data(), bytes.size()) && out.commit();
}

bool readWholeFile(const std::filesystem::path& file, std::string& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;  // a folder "opens" too
  if (failsByInjection(FileOp::Read)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(out.data(), size)) return false;
  return true;
}

}  // namespace kv
