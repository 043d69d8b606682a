#pragma once
// The text file behind every result file of the counting: Windows-1252 with CR LF line ends,
// written to a temporary file beside the target and renamed over it only when the whole file
// has been written. A run that stops before Close, or a write that fails, leaves no file that
// looks complete (and leaves an older file of that name as it was).
#include <filesystem>
#include <string_view>

#include "platform/TextFile.h"

class CResultTextFile {
 public:
  CResultTextFile() = default;
  ~CResultTextFile();
  CResultTextFile(const CResultTextFile&) = delete;
  CResultTextFile& operator=(const CResultTextFile&) = delete;

  // 0 when the file is open for writing, else the errno of the failure.
  int Open(const std::filesystem::path& target);
  bool IsOpen() const { return m_writer.isOpen(); }
  // UTF-8 text; "\n" becomes CR LF. A failed write makes Close fail.
  void Write(std::string_view text);
  // Drops everything written so far; the file goes on from its start.
  void Discard();
  // Puts the written file in place. False (and no file in place) when any write failed.
  [[nodiscard]] bool Close();
  // Drops the temporary file; the target stays as it was.
  void Abandon();
  bool Failed() const { return m_failed; }

 private:
  kv::TextFileWriter m_writer;
  std::filesystem::path m_target;
  std::filesystem::path m_temp;
  bool m_failed = false;
};
