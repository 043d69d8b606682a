#pragma once
// CFile: the binary file object the data-file classes are built on, with the open flags, causes
// and exception of the desktop framework the file formats were designed around, over POSIX
// file descriptors.
//
// A file opened with modeCreate (without modeNoTruncate) over an existing file is written to a
// temporary file beside the target and renamed over it when it is closed, so a failed write
// never leaves a half-written original; Abort() throws the temporary file away, and so does the
// destructor of a file that was created but never closed.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

#include "core/general/Filename.h"

// Files named by other tools differ in case from the names derived here ("run.rms" for
// "run.RMS"). The existing file of the path's folder whose name equals the path's name without
// regard to case; the path itself when it exists or when there is no such file.
std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& path);

// Whether writing `output` would replace `input` or a file that belongs to it (a LURAN header's
// ".DTA" data file, on either side): the same file as the file system sees it (one inode,
// through links and ".."), or names that differ only in case, since inputs are looked up
// without regard to case. A run refuses such an output before it writes anything.
bool WouldReplaceInput(const std::filesystem::path& output, const std::filesystem::path& input);
// The text of that refusal, naming both files.
std::string ReplacesInputText(const std::string& output, const std::string& input);

class CFileException : public std::exception {
 public:
  enum Cause {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };
  CFileException() = default;
  CFileException(int cause, int osError, std::string fileName);
  const char* what() const noexcept override { return m_message.c_str(); }

  // The cause of an errno value.
  static int CauseFromErrno(int error);
  // The program's text of a cause ("\nFestplatte voll!"), empty for a cause without one.
  static std::string CauseText(int cause);

  int m_cause = none;
  int m_lOsError = 0;
  std::string m_strFileName;

 private:
  std::string m_message;
};

// Whether a caught failure is the disk failing to give a file's bytes (not a file of another
// format): a reader that refuses files passes it on, so the run ends with the file and the cause
// told at its edge instead of reading on without the file.
inline bool IsDiskReadFailure(const std::exception& e) {
  const auto* f = dynamic_cast<const CFileException*>(&e);
  return f && f->m_cause == CFileException::hardIO;
}

class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,  // on writing, "\n" becomes "\r\n"
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // False with the cause in `error` (when given) on failure; never throws. A file to be read or
  // changed that is missing under its exact name is looked for without regard to case.
  virtual bool Open(const CFilename& path, unsigned flags, CFileException* error = nullptr);
  virtual std::uint64_t Seek(std::int64_t offset, int from);
  std::uint64_t SeekToBegin() { return Seek(0, begin); }
  std::uint64_t SeekToEnd() { return Seek(0, end); }
  virtual std::uint64_t GetPosition() const;
  virtual std::uint64_t GetLength() const;
  virtual void SetLength(std::uint64_t length);
  // Bytes read (fewer at the end of the file); read errors throw CFileException.
  virtual std::size_t Read(void* buffer, std::size_t count);
  // Bytes read at `offset` without moving the file position (fewer at the end of the file);
  // several threads may read at once. Read errors throw CFileException.
  std::size_t ReadAt(void* buffer, std::size_t count, std::uint64_t offset) const;
  // One piece of memory that a scattered read fills.
  struct Piece {
    void* data;
    std::size_t size;
  };
  // Bytes read into the pieces one after the other, as Read would into one buffer (fewer at
  // the end of the file), in few system calls: the file's bytes go straight to where the
  // caller keeps them. Read errors throw CFileException.
  std::size_t ReadScattered(const Piece* pieces, std::size_t count);
  // The same from `offset` on, positionally (preadv): neither the file position nor any other
  // state of the object is touched, so several threads may read at once.
  std::size_t ReadScatteredAt(const Piece* pieces, std::size_t count, std::uint64_t offset) const;
  // Writes everything or throws CFileException (disk full, I/O error).
  virtual void Write(const void* buffer, std::size_t count);
  // One piece of memory that a gathered write takes.
  struct WritePiece {
    const void* data;
    std::size_t size;
  };
  // The pieces one after the other, as Write would write one buffer holding them all, in few
  // system calls (writev): the bytes go to the file from where the caller keeps them, with no
  // copy in between. Failures throw as Write's do.
  void WriteGathered(const WritePiece* pieces, std::size_t count);
  virtual void Flush();
  // Closes the file; a file created over an existing one replaces it now.
  virtual void Close();
  // Closes without reporting errors; a file being created is thrown away.
  virtual void Abort();

  bool IsOpen() const { return m_fd >= 0; }
  const CFilename& GetFilePath() const { return m_strFileName; }
  virtual void SetFilePath(const CFilename& path) { m_strFileName = path; }
  unsigned GetOpenFlags() const { return m_flags; }

 private:
  [[noreturn]] void throwErrno(int error) const;
  template <typename Part>
  std::size_t readFully(void* buffer, std::size_t count, Part part) const;
  void finish(bool commit);

  int m_fd = -1;
  unsigned m_flags = 0;
  CFilename m_strFileName;
  std::filesystem::path m_target;     // the file the name stands for
  std::filesystem::path m_temporary;  // non-empty while a replacement is being written
};
