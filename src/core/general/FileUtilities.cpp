#include "core/general/FileUtilities.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include "core/general/ProcessRun.h"
#include "core/general/TextScanners.h"
#include "platform/Text.h"
#include "platform/FileFaults.h"

std::uint64_t GetFileLength(const CFilename& path, FileStatus* status) {
  if (path.empty()) return 0;
  const std::string p = path.ToPath().string();
  struct statx sx{};
  if (statx(AT_FDCWD, p.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return 0;
  if (!S_ISREG(sx.stx_mode)) return 0;
  if (status) {
    status->size = sx.stx_size;
    status->modificationTime = sx.stx_mtime.tv_sec;
    status->accessTime = sx.stx_atime.tv_sec;
    status->creationTime = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
    status->readOnly = (sx.stx_mode & 0222) == 0;
  }
  return sx.stx_size;
}

int MoveToArchive(const CFilename& folder, const CFilename& name) {
  const CFilename from = folder + name;
  CFilename archive = folder + "archiv";
  archive.NormalizeDir();
  // A file of that name already in the archive stays: the move fails, as on Windows, instead
  // of the rename replacing the archived copy.
  const std::filesystem::path to = CFilename(archive + name).ToPath();
  if (kv::renameNoReplace(from.ToPath(), to) == 0) return 1;
  if (errno != EINVAL && errno != ENOSYS) return 0;
  // A file system without the no-replace rename: a hard link never replaces either.
  if (::link(from.ToPath().c_str(), to.c_str()) != 0) return 0;
  std::error_code ec;
  std::filesystem::remove(from.ToPath(), ec);
  return 1;
}

int DeleteFileIfExists(const CFilename& folder, const CFilename& name) {
  const CFilename path = folder + name.GetFileName();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path.ToPath(), ec)) return 0;
  return std::filesystem::remove(path.ToPath(), ec) && !ec ? 1 : 0;
}

int ShellExecuteAndWait(const CFilename& file, std::string_view parameters,
                        const CFilename& folder, std::chrono::milliseconds timeLimit) {
  return RunProgramInFolder(file.ToPath().string(), parameters, folder, timeLimit);
}

int ReadStatusTable(const std::vector<std::string>& lines, std::vector<std::vector<double>>& rows,
                    int columns) {
  int read = 0, references = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    ++read;
    std::string line = kv::toUpper(lines[i]);
    std::size_t b = line.find_first_not_of('\t');
    std::size_t e = line.find_last_not_of('\t');
    line = b == std::string::npos ? std::string() : line.substr(b, e - b + 1);
    if (line.find("REF") != std::string::npos && ++references == 10) break;
  }
  if (read == 0) return 0;
  const std::size_t take = static_cast<std::size_t>(std::max(references, 1));
  int count = 0;
  for (std::size_t i = 1; i < lines.size() && static_cast<std::size_t>(count) < take; ++i) {
    std::vector<std::string> fields = kv::split(lines[i], '\t');
    std::vector<double> row(static_cast<std::size_t>(std::max(columns, 0)), 0.0);
    for (std::size_t c = 0; c < row.size() && c < fields.size(); ++c)
      row[c] = kv::parseDouble(fields[c]);
    rows.push_back(std::move(row));
    ++count;
  }
  return count;
}

std::string TrimTrailingBlanks(std::string_view text) {
  std::size_t e = text.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(text.substr(0, e + 1));
}

bool ContainsOnly(std::string_view text, std::string_view set) {
  return text.find_first_not_of(set) == std::string_view::npos;
}

std::string GetMonthAbbrev(int month) {
  static const char* const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const unsigned m = static_cast<unsigned>(month) & 0xFFu;
  return (m >= 1 && m <= 12) ? names[m - 1] : "   ";
}

int GetFormatFamily(int formatCode) {
  switch (formatCode) {
    case 100:
    case 500: return 100;
    case 600:
    case 700: return formatCode;
    default: return 300;
  }
}

void ReverseBytes(void* buffer, std::size_t count) {
  auto* b = static_cast<unsigned char*>(buffer);
  for (std::size_t i = 0; i < count / 2; ++i) std::swap(b[i], b[count - 1 - i]);
}

float VaxFloatToIeee(std::uint16_t first, std::uint16_t second) {
  const unsigned exponent = (first >> 7) & 0xFFu;
  // A VAX exponent of 0 is zero (or a reserved operand); the plain rebias would wrap it round
  // to a huge number. Exponents 1 and 2 fall below the IEEE normal range.
  if (exponent == 0) return 0.0f;
  if (exponent <= 2) {
    const std::uint32_t fraction = (static_cast<std::uint32_t>(first & 0x7Fu) << 16) | second;
    const double v = std::ldexp(1.0 + fraction / 8388608.0, static_cast<int>(exponent) - 129);
    return static_cast<float>((first & 0x8000u) ? -v : v);
  }
  const std::uint32_t bits = ((static_cast<std::uint32_t>(first) << 16) - 0x01000000u) | second;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::uint64_t Mod64(std::uint64_t a, std::uint64_t b) { return b == 0 ? 0 : a % b; }

bool ArraysEqual(const std::int32_t* a, const std::int32_t* b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

std::size_t CountPositive(const std::int32_t* a, std::size_t count) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (a[i] > 0) ++n;
  return n;
}
