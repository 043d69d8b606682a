/*
 * Reads zip archives into memory and writes them back out through minizip. Reading walks the
 * archive's directory in order, inflates the wanted entries chunk by chunk against a per-entry and
 * a running total budget, and gives either the complete list or none of it. Writing builds a
 * temporary file and renames it into place only once the archive has closed without error. The two
 * share no state beyond the entry list that callers pass around and can search by name.
 */
#include "office/ZipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <ctime>
#include <system_error>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/FileFaults.h"

namespace kv::office {

bool readZip(const std::filesystem::path& file, std::vector<ZipEntry>& entries, std::string* error,
             const std::function<bool(const std::string& name)>& wanted, const ZipLimits& limits) {
  entries.clear();
  // Entries already read are dropped too, so a caller never sees a partial list after a false
  // return.
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    entries.clear();
    return false;
  };
  const auto about = [](int id, const std::string& name) {
    return kv::format(kv::LoadString(id).c_str(), name.c_str());
  };
  unzFile zf = kv::failsByInjection(kv::FileOp::Read) ? nullptr : unzOpen64(file.c_str());
  if (!zf) return fail(kv::LoadString(65710));
  // Declared after the null check, so each later return closes an archive that did open.
  struct Closer {
    unzFile zf;
    ~Closer() { unzClose(zf); }
  } closer{zf};
  std::uint64_t total = 0;
  int rc = unzGoToFirstFile(zf);
  for (; rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
    unz_file_info64 info{};
    char name[1024];
    if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      return fail(kv::LoadString(65711));
    ZipEntry e;
    e.name = name;
    // Skipped entries use up none of the total budget.
    if (wanted && !wanted(e.name)) continue;
    // The stated size only refuses early; nothing is reserved by it, since a crafted header
    // states whatever it likes. What inflating gives is counted as it grows, and the read
    // stops at the limits or at the stated size, whichever comes first.
    const std::uint64_t stated = info.uncompressed_size;
    // The subtraction cannot wrap: an entry is held to its stated size, which must fit in the room
    // left, so total stays within totalBytes.
    const std::uint64_t room = std::min(limits.entryBytes, limits.totalBytes - total);
    if (stated > room) return fail(about(65712, e.name));
    if (unzOpenCurrentFile(zf) != UNZ_OK) return fail(about(65713, e.name));
    char buf[65536];
    int n;
    bool over = false;
    while ((n = unzReadCurrentFile(zf, buf, sizeof buf)) > 0) {
      // Tested before appending: with 100000 stated, chunks of 65536 and 34464 fit, and one byte
      // more stops the read.
      if (e.bytes.size() + static_cast<std::size_t>(n) > stated) {
        over = true;
        break;
      }
      e.bytes.append(buf, static_cast<std::size_t>(n));
    }
    const bool closed = unzCloseCurrentFile(zf) == UNZ_OK;  // also the CRC check
    if (over) return fail(about(65714, e.name));
    if (n < 0 || !closed) return fail(about(65715, e.name));
    total += e.bytes.size();
    entries.push_back(std::move(e));
  }
  // The loop also ends on a damaged directory; only the end-of-list code means that every entry
  // was visited.
  if (rc != UNZ_END_OF_LIST_OF_FILE) return fail(kv::LoadString(65711));
  return true;
}

bool writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
  std::filesystem::path tmp = file;
  tmp += ".~" + std::to_string(::getpid()) + ".tmp";
  zipFile zf = zipOpen64(tmp.c_str(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  bool ok = true;
  // The program's clock: the same document gives the same bytes under a fixed clock.
  std::time_t now = static_cast<std::time_t>(kv::clock().now());
  std::tm lt{};
  localtime_r(&now, &lt);
  for (const ZipEntry& e : entries) {
    zip_fileinfo zi{};
    zi.tmz_date.tm_sec = static_cast<uInt>(lt.tm_sec);
    zi.tmz_date.tm_min = static_cast<uInt>(lt.tm_min);
    zi.tmz_date.tm_hour = static_cast<uInt>(lt.tm_hour);
    zi.tmz_date.tm_mday = static_cast<uInt>(lt.tm_mday);
    // Both structures count months from 0, so only the year needs an offset.
    zi.tmz_date.tm_mon = static_cast<uInt>(lt.tm_mon);
    zi.tmz_date.tm_year = static_cast<uInt>(lt.tm_year + 1900);
    if (zipOpenNewFileInZip64(zf, e.name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, e.bytes.size() >= 0xFFFFFFFFu) != ZIP_OK ||
        zipWriteInFileInZip(zf, e.bytes.data(), static_cast<unsigned>(e.bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(zf) != ZIP_OK) {
      ok = false;
      break;
    }
  }
  // Closing writes the central directory and frees the handle, so it runs even after a failed
  // entry and must come before the rename.
  if (zipClose(zf, nullptr) != ZIP_OK || kv::failsByInjection(kv::FileOp::Write)) ok = false;
  std::error_code ec;
  if (ok) kv::renameFile(tmp, file, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

// With duplicate names the first wins; the pointer is into the caller's vector and lasts only
// until that is changed or destroyed.
const ZipEntry* findEntry(const std::vector<ZipEntry>& entries, const std::string& name) {
  for (const ZipEntry& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace kv::office
