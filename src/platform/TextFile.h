#pragma once
// Text files as the program exchanges them with other tools: 8-bit Windows-1252 text (or UTF-8
// where a format says so) with CR LF line ends on writing; LF and CR LF both accepted on reading.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class TextEncoding { Cp1252, Utf8 };

class TextFileWriter {
 public:
  // Create writes the file in place; Replace writes a temporary file beside it that close()
  // renames over it only when every write went through (a failed or discarded file leaves the
  // file of that name as it was); Append adds to the end.
  enum class Mode { Create, Append, Replace };
  TextFileWriter() = default;
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  bool open(const std::filesystem::path& file, Mode mode,
            TextEncoding encoding = TextEncoding::Cp1252);
  bool isOpen() const { return m_file != nullptr; }
  // Writes UTF-8 text; every "\n" reaches the file as "\r\n" (a "\r\n" given stays one).
  bool write(std::string_view text);
  bool flush();
  // False when a write or the close failed (a Replace file then does not take the place).
  bool close();
  // Replace: throws the temporary file away; the file of that name stays as it was.
  void discard();
  // Replace: whether close() puts the file on the disk (fsync) before the rename, so that
  // after a power cut the name holds the old bytes or all the new ones (the default). A file
  // that only records what a run did, a log, is renamed without: the rename alone keeps a
  // failed or discarded file from taking the place, and the wait for the disk, longer than
  // many a run's own writing, buys nothing a later run would miss. Kept across open().
  void setSyncBeforeRename(bool sync) { m_syncBeforeRename = sync; }

 private:
  std::FILE* m_file = nullptr;
  std::filesystem::path m_target, m_temporary;  // Replace only
  bool m_syncBeforeRename = true;
  bool m_failed = false;
  TextEncoding m_encoding = TextEncoding::Cp1252;
  bool m_lastWasCr = false;
};

// Reads a text file into lines without their line ends (LF, CR LF or a lone CR at the end),
// converting from the given encoding to UTF-8. False when the file cannot be read.
bool readTextLines(const std::filesystem::path& file, std::vector<std::string>& lines,
                   TextEncoding encoding = TextEncoding::Cp1252);

}  // namespace kv
