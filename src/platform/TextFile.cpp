#include "platform/TextFile.h"

#include "platform/AtomicFile.h"
#include "platform/Codepage.h"

namespace kv {

TextFileWriter::~TextFileWriter() { close(); }

bool TextFileWriter::open(const std::filesystem::path& file, Mode mode, TextEncoding encoding) {
  close();
  m_encoding = encoding;
  m_lastWasCr = false;
  m_file = std::fopen(file.c_str(), mode == Mode::Create ? "wb" : "ab");
  return m_file != nullptr;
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
      m_lastWasCr = bytes[end - 1] == '\r';
    }
    if (nl == std::string::npos) break;
    if (!m_lastWasCr) out += '\r';
    out += '\n';
    m_lastWasCr = false;
    from = nl + 1;
  }
  return std::fwrite(out.data(), 1, out.size(), m_file) == out.size();
}

bool TextFileWriter::flush() { return m_file && std::fflush(m_file) == 0; }

bool TextFileWriter::close() {
  if (!m_file) return true;
  bool ok = std::fclose(m_file) == 0;
  m_file = nullptr;
  return ok;
}

bool readTextLines(const std::filesystem::path& file, std::vector<std::string>& lines,
                   TextEncoding encoding) {
  std::string bytes;
  if (!readWholeFile(file, bytes)) return false;
  lines.clear();
  std::size_t start = 0;
  auto take = [&](std::size_t end) {
    std::string_view raw(bytes.data() + start, end - start);
    lines.push_back(encoding == TextEncoding::Cp1252 ? cp1252ToUtf8(raw) : std::string(raw));
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      std::size_t end = (i > start && bytes[i - 1] == '\r') ? i - 1 : i;
      take(end);
      start = i + 1;
    }
  }
  if (start < bytes.size()) {
    std::size_t end = bytes.size();
    if (bytes[end - 1] == '\r') --end;
    take(end);
  }
  return true;
}

}  // namespace kv
