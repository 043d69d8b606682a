/*
 * Writes text through a stdio stream with CR LF line ends and reads files back as lines. For
 * Replace, open creates a temporary file and close renames it over the target; a non-empty
 * m_temporary is what tells close and discard that there is one. A failed write is remembered in
 * m_failed until close, which then removes the temporary file instead of renaming it.
 */
#include "platform/TextFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/RunLeftovers.h"

namespace kv {

TextFileWriter::~TextFileWriter() { close(); }

bool TextFileWriter::open(const std::filesystem::path& file, Mode mode, TextEncoding encoding) {
  close();
  m_encoding = encoding;
  m_lastWasCr = false;
  m_failed = false;
  if (mode != Mode::Replace) {
    m_file = std::fopen(file.c_str(), mode == Mode::Create ? "wb" : "ab");
    return m_file != nullptr;
  }
  // A file the user may not write is not replaced behind its back through a writable folder,
  // nor is a folder of that name.
  struct stat old {};
  if (::stat(file.c_str(), &old) == 0 && (S_ISDIR(old.st_mode) || ::access(file.c_str(), W_OK) != 0)) return false;
  // A rename works only within one file system, hence a temporary file beside the target.
  std::string pattern = ownedTemporaryPattern(file);
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  // The replaced file's permissions, or those a new file gets.
  static const mode_t created = [] {
    // The mask can be read only by setting it, so it is set and put back at once. It belongs to
    // the whole process, and the static keeps this to a single time. A mask of 022 gives 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  // mkstemp creates its file with mode 0600, so the permissions have to be set explicitly.
  struct stat st {};
  ::fchmod(fd, ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : created);
  m_file = ::fdopen(fd, "wb");
  if (!m_file) {
    ::close(fd);
    ::unlink(pattern.c_str());
    return false;
  }
  // Stored only once the stream exists. A name left over from a failed open would make close
  // rename after a later Create or Append.
  m_target = file;
  m_temporary = pattern;
  return true;
}

bool TextFileWriter::write(std::string_view text) {
  if (!m_file) return false;
  std::string bytes = m_encoding == TextEncoding::Cp1252 ? utf8ToCp1252(text) : std::string(text);
  std::string out;
  out.reserve(bytes.size() + 8);
  // From line end to line end: the text between is copied whole.
  std::size_t from = 0;
  while (from < bytes.size()) {
    const std::size_t nl = bytes.find('\n', from);
    const std::size_t end = nl == std::string::npos ? bytes.size() : nl;
    if (end > from) {
      out.append(bytes, from, end - from);
      // The flag outlives the call: "a\r" in one write and "\n" in the next still give one CR LF.
      m_lastWasCr = bytes[end - 1] == '\r';
    }
    if (nl == std::string::npos) break;
    if (!m_lastWasCr) out += '\r';
    out += '\n';
    // In "a\n\n" the second line end has no text before it; with the flag cleared it gets a CR of
    // its own.
    m_lastWasCr = false;
    from = nl + 1;
  }
  const bool written = std::fwrite(out.data(), 1, out.size(), m_file) == out.size();
  if (!written) m_failed = true;
  return written;
}

bool TextFileWriter::flush() { return m_file && std::fflush(m_file) == 0; }

bool TextFileWriter::close() {
  if (!m_file) return true;
  // Buffered bytes may meet a full disk only here. The flush also has to come before fsync, which
  // covers only what has left the stdio buffer.
  bool ok = !m_failed && std::fflush(m_file) == 0;
  // A file that takes the place of another is on the disk before the rename, unless its owner
  // said it need not be.
  if (ok && !m_temporary.empty() && m_syncBeforeRename && ::fsync(::fileno(m_file)) != 0) ok = false;
  // The stream is closed even after a failure, to release it, and before the rename, so that an
  // error on closing still keeps the file from taking the place.
  if (std::fclose(m_file) != 0) ok = false;
  m_file = nullptr;
  if (!m_temporary.empty()) {
    if (ok && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(m_temporary.c_str());
    m_temporary.clear();
  }
  m_failed = false;
  return ok;
}

// With Create or Append there is no temporary file, and what was written stays in the file.
void TextFileWriter::discard() {
  if (!m_file) return;
  std::fclose(m_file);
  m_file = nullptr;
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_temporary.clear();
  m_failed = false;
}

bool readTextLines(const std::filesystem::path& file, std::vector<std::string>& lines,
                   TextEncoding encoding) {
  std::string bytes;
  if (!readWholeFile(file, bytes)) return false;
  // Cleared only after the read succeeded; on failure the caller keeps the old lines.
  lines.clear();
  std::size_t start = 0;
  // Takes the bytes from start up to end, so start may be moved on only after the call.
  auto take = [&](std::size_t end) {
    std::string_view raw(bytes.data() + start, end - start);
    lines.push_back(encoding == TextEncoding::Cp1252 ? cp1252ToUtf8(raw) : std::string(raw));
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      // The test against start keeps the look back inside the current line, and inside the buffer
      // when the file begins with a line feed.
      std::size_t end = (i > start && bytes[i - 1] == '\r') ? i - 1 : i;
      take(end);
      start = i + 1;
    }
  }
  // Text after the last line feed is a line too, but a final line feed opens none: "a\nb" and
  // "a\nb\n" both give two lines.
  if (start < bytes.size()) {
    std::size_t end = bytes.size();
    if (bytes[end - 1] == '\r') --end;
    take(end);
  }
  return true;
}

}  // namespace kv
