/*
 * Guards file operations with checks and tells the user when one fails. Functions with an int
 * result give 1 for going on and 0 for stopping. The copy first looks for reasons to leave the
 * target alone, then for room, and leaves the decision to the user when neither settles it. The
 * folder test finds out by creating a file, and its errno value selects the text of the cause.
 */
#include "core/general/FileChecks.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/general/FileUtilities.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

bool FilesHaveSameContent(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  char ba[65536], bb[65536];
  // Compares block by block. Two equal files of 70000 bytes match over 65536 and then 4464 bytes,
  // and the third read yields 0 bytes from both, which ends the loop with true.
  for (;;) {
    fa.read(ba, sizeof ba);
    fb.read(bb, sizeof bb);
    if (fa.gcount() != fb.gcount()) return false;
    if (fa.gcount() == 0) return true;
    if (std::char_traits<char>::compare(ba, bb, static_cast<std::size_t>(fa.gcount())) != 0)
      return false;
  }
}

namespace {

// 0 means that no text fits the error; the caller then reports an empty cause.
int causeStringId(int err) {
  switch (err) {
    case ENOENT: return 35632;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 35633;
    case EMFILE:
    case ENFILE: return 35634;
    case EACCES:
    case EPERM:
    case EROFS: return 35635;
    case EIO: return 35636;
    case ETXTBSY:
    case EBUSY: return 35631;
    case ENOSPC:
    case EDQUOT: return 35637;
    default: return 0;
  }
}

}  // namespace

int CopyFileChecked(const CFilename& source, const CFilename& target) {
  const std::filesystem::path from = source.ToPath(), to = target.ToPath();
  std::error_code ec;
  // The error_code form returns false instead of throwing for a missing path. A folder is refused
  // here too.
  if (!std::filesystem::is_regular_file(from, ec)) {
    kv::userReport().show(source + kv::LoadString(35402), kv::LoadString(35401),
                          kv::MsgIcon::Error);
    return 0;
  }
  const std::uint64_t size = GetFileLength(source);
  const bool targetExists = std::filesystem::exists(to, ec);
  // The lengths are compared first, so the contents are read only when they could be equal.
  if (targetExists && GetFileLength(target) == size && FilesHaveSameContent(from, to)) return 1;

  std::filesystem::path folder = to.parent_path();
  // A bare file name has no parent path, and the space query needs an existing folder.
  if (folder.empty()) folder = ".";
  const std::filesystem::space_info space = std::filesystem::space(folder, ec);
  // If the free space can't be found out it counts as 0, which no size is below, so the user is
  // asked.
  const std::uint64_t available = ec ? 0 : space.available;
  if (size < available) {
    if (targetExists && GetFileLength(target) > 0) return 1;
    if (kv::copyFile(from, to, std::filesystem::copy_options::none, ec) && !ec)
      return 1;
  }
  const kv::MsgAnswer a = kv::userReport().show(kv::LoadString(145), "WARNING",
                                                kv::MsgIcon::Question, kv::MsgButtons::YesNo);
  // Yes returns 1 although nothing was copied at this point, so a caller can't take 1 as proof
  // that the target holds the source's bytes.
  return a == kv::MsgAnswer::Yes ? 1 : 0;
}

int CheckDirectoryWritable(std::string* errorText, const CFilename& folder) {
  CFilename dir = folder;
  if (!dir.empty() && !dir.EndsWith('\\') && !dir.EndsWith('/')) dir += '\\';
  std::string pattern = CFilename(dir + "kolvar-write-test.XXXXXX").ToPath().string();
  // mkstemp replaces the six X in place, so `pattern` then holds the real name that unlink needs.
  int fd = ::mkstemp(pattern.data());
  if (fd >= 0) {
    ::close(fd);
    ::unlink(pattern.c_str());
    return 1;
  }
  // Saved at once, because the calls that follow may change errno.
  const int err = errno;
  const int id = causeStringId(err);
  const std::string cause = id ? kv::LoadString(id) : std::string();
  if (errorText) *errorText = cause;
  kv::userReport().show(kv::LoadString(332) + cause, kv::LoadString(35401), kv::MsgIcon::Error);
  return 0;
}

int CopyProjectInfo(std::vector<CInputfileinfo>* source, std::vector<CInputfileinfo>* destination,
                    int deleteSource) {
  if (!source || !destination) {
    kv::userReport().show("Could not copy Project-Info", "INFORMATION", kv::MsgIcon::Warning);
    return 0;
  }
  // Destination records beyond the source's length stay: 3 records copied over 5 leave the last
  // two as they were.
  for (std::size_t i = 0; i < source->size(); ++i) {
    if (i < destination->size())
      (*destination)[i] = (*source)[i];
    else
      destination->push_back((*source)[i]);
  }
  if (deleteSource) source->clear();
  return 1;
}
