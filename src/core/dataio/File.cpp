#include "core/dataio/File.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

#include "platform/Format.h"
#include "platform/RunLeftovers.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return path;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string name = path.filename().string();
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (kv::iequals(candidate, name)) return path.has_parent_path() ? it->path() : std::filesystem::path(candidate);
  }
  return path;
}

namespace {

// A path and, for a LURAN header, its data file.
std::vector<std::filesystem::path> withDataFile(const std::filesystem::path& p) {
  std::vector<std::filesystem::path> files{p};
  if (kv::iequals(p.extension().string(), ".RMS")) files.push_back(std::filesystem::path(p).replace_extension(".DTA"));
  return files;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  const std::filesystem::path foundA = FindFileIgnoringCase(a), foundB = FindFileIgnoringCase(b);
  if (std::filesystem::exists(foundA, ec) && std::filesystem::exists(foundB, ec) &&
      std::filesystem::equivalent(foundA, foundB, ec))
    return true;
  const auto normal = [](const std::filesystem::path& p) {
    std::error_code e;
    const std::filesystem::path n = std::filesystem::weakly_canonical(std::filesystem::absolute(p, e), e);
    return (e ? std::filesystem::absolute(p, e).lexically_normal() : n).string();
  };
  return kv::iequals(normal(a), normal(b));
}

}  // namespace

bool WouldReplaceInput(const std::filesystem::path& output, const std::filesystem::path& input) {
  if (output.empty() || input.empty()) return false;
  for (const auto& o : withDataFile(output))
    for (const auto& i : withDataFile(input))
      if (sameFile(o, i)) return true;
  return false;
}

std::string ReplacesInputText(const std::string& output, const std::string& input) {
  return kv::format(kv::LoadString(39900).c_str(), output.c_str(), input.c_str());
}

CFileException::CFileException(int cause, int osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {
  // In the program's language like every other message: the cause's own text where there is
  // one, else the system's.
  const std::string causeText = kv::trim(CauseText(cause));
  m_message = kv::format(kv::LoadString(65708).c_str(), m_strFileName.c_str(), cause,
                         causeText.empty() ? std::strerror(osError) : causeText.c_str());
}

std::string CFileException::CauseText(int cause) {
  switch (cause) {
    case sharingViolation: return kv::LoadString(35631);
    case fileNotFound: return kv::LoadString(35632);
    case badPath: return kv::LoadString(35633);
    case tooManyOpenFiles: return kv::LoadString(35634);
    case accessDenied: return kv::LoadString(35635);
    case hardIO: return kv::LoadString(35636);
    case diskFull: return kv::LoadString(35637);
    case endOfFile: return kv::LoadString(35638);
    default: return {};
  }
}

int CFileException::CauseFromErrno(int error) {
  switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EISDIR: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return accessDenied;
    case EIO: return hardIO;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    case ESPIPE:
    case EINVAL: return badSeek;
    default: return genericException;
  }
}

CFile::~CFile() {
  if (m_fd < 0) return;
  // A replacement that was never closed is unfinished (an exception on its way, most likely):
  // it is thrown away, and the original stays.
  if (!m_temporary.empty()) {
    Abort();
    return;
  }
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; Close has already released the descriptor.
  }
}

namespace {
mode_t creationMode() {
  static const mode_t mode = [] {
    mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}
}  // namespace

bool CFile::Open(const CFilename& path, unsigned flags, CFileException* error) {
  if (m_fd >= 0) Abort();
  m_strFileName = path;
  m_flags = flags;
  m_target = path.ToPath();
  m_temporary.clear();
  int access = O_RDONLY;
  if ((flags & 3) == modeWrite) access = O_WRONLY;
  if ((flags & 3) == modeReadWrite) access = O_RDWR;
  int fd = -1;
  const bool create = (flags & modeCreate) != 0;
  const bool truncate = create && (flags & modeNoTruncate) == 0;
  if (truncate) {
    // The new contents go to a file beside the target, renamed over it on Close; its name
    // says whose it is, so that one left by a run that was killed can be told from one of a
    // run still going on.
    std::string pattern = kv::ownedTemporaryPattern(m_target);
    fd = ::mkstemp(pattern.data());
    if (fd >= 0) {
      struct stat st {};
      mode_t mode = creationMode();
      if (::stat(m_target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
          ::close(fd);
          ::unlink(pattern.c_str());
          fd = -1;
          errno = EISDIR;
        } else {
          mode = st.st_mode & 07777;
        }
      }
      if (fd >= 0) {
        ::fchmod(fd, mode);
        if (access == O_WRONLY) {
          // mkstemp opens read-write; that is harmless for a write-only use.
        }
        m_temporary = pattern;
      }
    }
  } else {
    int oflags = access | O_CLOEXEC;
    if (create) oflags |= O_CREAT;
    if (!create) m_target = FindFileIgnoringCase(m_target);
    fd = ::open(m_target.c_str(), oflags, 0666);
    if (fd >= 0) {
      struct stat st {};
      if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        fd = -1;
        errno = EISDIR;
      }
    }
  }
  if (fd < 0) {
    int e = errno;
    if (error) *error = CFileException(CFileException::CauseFromErrno(e), e, path);
    m_target.clear();
    m_temporary.clear();
    return false;
  }
  m_fd = fd;
  return true;
}

void CFile::throwErrno(int error) const {
  throw CFileException(CFileException::CauseFromErrno(error), error, m_strFileName);
}

std::uint64_t CFile::Seek(std::int64_t offset, int from) {
  if (m_fd < 0) throwErrno(EBADF);
  int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  off_t r = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (r < 0) {
    int e = errno;
    throw CFileException(CFileException::badSeek, e, m_strFileName);
  }
  return static_cast<std::uint64_t>(r);
}

std::uint64_t CFile::GetPosition() const {
  if (m_fd < 0) throwErrno(EBADF);
  off_t r = ::lseek(m_fd, 0, SEEK_CUR);
  if (r < 0) throwErrno(errno);
  return static_cast<std::uint64_t>(r);
}

std::uint64_t CFile::GetLength() const {
  if (m_fd < 0) throwErrno(EBADF);
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) throwErrno(errno);
  return static_cast<std::uint64_t>(st.st_size);
}

void CFile::SetLength(std::uint64_t length) {
  if (m_fd < 0) throwErrno(EBADF);
  if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) throwErrno(errno);
}

// Reads until `count` bytes or the end of the file, through `part` (read or pread).
template <typename Part>
std::size_t CFile::readFully(void* buffer, std::size_t count, Part part) const {
  if (m_fd < 0) throwErrno(EBADF);
  auto* p = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t r = part(p + done, count - done, done);
    if (r < 0) {
      if (errno == EINTR) continue;
      throwErrno(errno);
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return done;
}

std::size_t CFile::Read(void* buffer, std::size_t count) {
  return readFully(buffer, count, [this](char* p, std::size_t n, std::size_t) {
    return ::read(m_fd, p, n);
  });
}

std::size_t CFile::ReadAt(void* buffer, std::size_t count, std::uint64_t offset) const {
  return readFully(buffer, count, [this, offset](char* p, std::size_t n, std::size_t done) {
    return ::pread(m_fd, p, n, static_cast<off_t>(offset + done));
  });
}

namespace {

// Pieces filled (or written out) in order by `read(io, n, done)` (readv, preadv at the offset
// plus what is done, or writev) until they are all done or the file ends: the bytes done, with
// errno in `error` on an error. A handful of pieces stay on the stack: a positional read runs
// once per block on every worker.
template <typename Piece, typename Read>
std::size_t transferPieces(const Piece* pieces, std::size_t count, Read read, int& error) {
  constexpr std::size_t kOnStack = 256;
  iovec local[kOnStack];
  std::vector<iovec> heap;
  iovec* io = local;
  if (count > kOnStack) {
    heap.resize(count);
    io = heap.data();
  }
  // iovec has no const form: the bytes of a write are only read.
  for (std::size_t i = 0; i < count; ++i) io[i] = {const_cast<void*>(pieces[i].data), pieces[i].size};
  std::size_t total = 0, next = 0;
  error = 0;
  while (next < count) {
    const int n = static_cast<int>(std::min<std::size_t>(count - next, IOV_MAX));
    const ssize_t r = read(io + next, n, total);
    if (r < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return total;
    }
    if (r == 0) break;
    total += static_cast<std::size_t>(r);
    // A short read: the pieces filled are passed over, the one filled in part is shortened.
    std::size_t left = static_cast<std::size_t>(r);
    while (next < count && left >= io[next].iov_len) left -= io[next++].iov_len;
    if (left > 0) {
      io[next].iov_base = static_cast<char*>(io[next].iov_base) + left;
      io[next].iov_len -= left;
    }
  }
  return total;
}

}  // namespace

std::size_t CFile::ReadScattered(const Piece* pieces, std::size_t count) {
  if (m_fd < 0) throwErrno(EBADF);
  int error = 0;
  const std::size_t total = transferPieces(
      pieces, count, [&](const iovec* io, int n, std::size_t) { return ::readv(m_fd, io, n); }, error);
  if (error != 0) throwErrno(error);
  return total;
}

std::size_t CFile::ReadScatteredAt(const Piece* pieces, std::size_t count, std::uint64_t offset) const {
  if (m_fd < 0) throwErrno(EBADF);
  int error = 0;
  const std::size_t total = transferPieces(
      pieces, count,
      [&](const iovec* io, int n, std::size_t done) {
        return ::preadv(m_fd, io, n, static_cast<off_t>(offset + done));
      },
      error);
  if (error != 0) throwErrno(error);
  return total;
}

void CFile::Write(const void* buffer, std::size_t count) {
  if (m_fd < 0) throwErrno(EBADF);
  const char* p = static_cast<const char*>(buffer);
  std::string translated;
  if (m_flags & typeText) {
    translated.reserve(count + count / 16);
    for (std::size_t i = 0; i < count; ++i) {
      if (p[i] == '\n') translated.push_back('\r');
      translated.push_back(p[i]);
    }
    p = translated.data();
    count = translated.size();
  }
  std::size_t done = 0;
  while (done < count) {
    ssize_t r = ::write(m_fd, p + done, count - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      throwErrno(errno);
    }
    done += static_cast<std::size_t>(r);
  }
}

void CFile::WriteGathered(const WritePiece* pieces, std::size_t count) {
  if (m_fd < 0) throwErrno(EBADF);
  if (m_flags & typeText) {
    // Line ends are translated piece by piece, as separate writes would.
    for (std::size_t i = 0; i < count; ++i) Write(pieces[i].data, pieces[i].size);
    return;
  }
  std::size_t wanted = 0;
  for (std::size_t i = 0; i < count; ++i) wanted += pieces[i].size;
  int error = 0;
  const std::size_t total = transferPieces(
      pieces, count, [&](const iovec* io, int n, std::size_t) { return ::writev(m_fd, io, n); }, error);
  if (error != 0) throwErrno(error);
  // A write that takes no bytes of a non-empty request leaves no room on the device.
  if (total < wanted) throwErrno(ENOSPC);
}

void CFile::Flush() {
  if (m_fd < 0) return;
  // Data reach the kernel at every Write; nothing is buffered here.
}

void CFile::finish(bool commit) {
  if (m_fd < 0) return;
  int fd = m_fd;
  m_fd = -1;
  int closeError = 0;
  if (m_temporary.empty()) {
    if (::close(fd) != 0) closeError = errno;
  } else {
    std::filesystem::path tmp = m_temporary;
    m_temporary.clear();
    if (commit) {
      // A file that takes the place of an existing one must be on the disk before the rename:
      // after a crash the name then holds the old contents or the new, never a truncated file.
      // A name that nothing holds has nothing to lose, so the file goes there at once, without
      // waiting for the disk (that wait is often longer than the whole write).
      const bool renamed =
          ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) == 0;
      // EEXIST: the name is taken; EINVAL and the like: the file system cannot rename without
      // replacing. The safe order follows in both cases.
      if (!renamed && errno != EEXIST && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        closeError = errno;
      if (!renamed && closeError == 0 && ::fsync(fd) != 0) closeError = errno;
      if (::close(fd) != 0 && closeError == 0) closeError = errno;
      if (!renamed && closeError == 0 && ::rename(tmp.c_str(), m_target.c_str()) != 0)
        closeError = errno;
      // A failed file leaves nothing under either name.
      if (closeError != 0) ::unlink(renamed ? m_target.c_str() : tmp.c_str());
    } else {
      ::close(fd);
      ::unlink(tmp.c_str());
    }
  }
  if (commit && closeError != 0) throwErrno(closeError);
}

void CFile::Close() { finish(true); }

void CFile::Abort() {
  try {
    finish(false);
  } catch (...) {
  }
}
