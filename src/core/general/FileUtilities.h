#pragma once
// Small operations on files, texts and raw values that many callers share. None keeps state;
// file errors become return values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/ProcessRun.h"

// What the file system tells about a file. Times are seconds since 1970 (UTC); the creation
// time is the file's birth time where the file system records one, else its modification time.
struct FileStatus {
  std::int64_t creationTime = 0;
  std::int64_t modificationTime = 0;
  std::int64_t accessTime = 0;
  std::uint64_t size = 0;
  bool readOnly = false;
};

// Length in bytes of a regular file; 0 when it is missing (or is no regular file). The status
// is filled only when the file exists.
std::uint64_t GetFileLength(const CFilename& path, FileStatus* status = nullptr);

// Moves folder + name into folder + "archiv" + separator + name (the archive folder must
// exist). 1 when moved, else 0; a file of that name already in the archive is never replaced.
int MoveToArchive(const CFilename& folder, const CFilename& name);

// Removes folder + the file-name part of `name` when that file exists; 1 after a removal.
int DeleteFileIfExists(const CFilename& folder, const CFilename& name);

// Starts `file` with the parameters (split into arguments as a Windows command line is, never
// through a shell) in `folder` and waits for it to end. Returns the program's exit status, or
// -1 when it could not be started or was ended (with its process group) when `timeLimit` had
// passed.
int ShellExecuteAndWait(const CFilename& file, std::string_view parameters, const CFilename& folder,
                        std::chrono::milliseconds timeLimit = kDefaultProgramTimeLimit);

// Reads a tab-separated status table whose first line is a header. The number of rows taken is
// the number of reference lines (lines holding "REF", at most ten; at least one row when the
// table has any line); each row is split into `columns` numbers. Returns the number of rows.
int ReadStatusTable(const std::vector<std::string>& lines, std::vector<std::vector<double>>& rows,
                    int columns);

std::string TrimTrailingBlanks(std::string_view text);
// True when every character of the text is one of `set` (an empty text gives true).
bool ContainsOnly(std::string_view text, std::string_view set);
// "JAN" .. "DEC" for 1..12 of the low byte; three blanks for anything else.
std::string GetMonthAbbrev(int month);
// The family a file-format code belongs to: 100 (LURAN, raw recordings), 600, 700, else 300.
int GetFormatFamily(int formatCode);
void ReverseBytes(void* buffer, std::size_t count);
// A VAX single-precision number (first word: sign, exponent, high fraction) as IEEE single.
float VaxFloatToIeee(std::uint16_t first, std::uint16_t second);
// a mod b; 0 when b is 0.
std::uint64_t Mod64(std::uint64_t a, std::uint64_t b);
bool ArraysEqual(const std::int32_t* a, const std::int32_t* b, std::size_t count);
std::size_t CountPositive(const std::int32_t* a, std::size_t count);
