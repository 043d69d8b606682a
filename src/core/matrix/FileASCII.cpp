#include "core/matrix/FileASCII.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/AtomicFile.h"

std::string TrimBlanks(std::string_view text) {
  std::size_t a = 0, b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
  return std::string(text.substr(a, b - a));
}

CFileASCII::CFileASCII(const std::string& path) {
  // The whole file at once, and its lines found a line end at a time: a character-wise
  // stream read and count made every open of a matrix file cost a pass per byte.
  if (!kv::readWholeFile(path, m_text)) {
    m_text.clear();
    m_errorFlag = 1;
    return;
  }
  m_open = true;
  for (std::size_t at = 0; at < m_text.size();) {
    const void* nl = std::memchr(m_text.data() + at, '\n', m_text.size() - at);
    const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - m_text.data()) : m_text.size();
    m_longest = std::max(m_longest, static_cast<std::int64_t>(end - at));
    if (nl || end > at) ++m_lines;
    at = end + 1;
  }
  // Where the header lines are, up to the first empty line (which ends every search): a
  // section is found without reading the lines before it again.
  for (std::size_t at = 0; at < m_text.size();) {
    std::size_t end = m_text.find('\n', at);
    const std::size_t next = end == std::string::npos ? m_text.size() : end + 1;
    if (end == std::string::npos) end = m_text.size();
    if (end > at && m_text[end - 1] == '\r') --end;
    if (end == at) break;
    if (m_text[at] == '[') m_headers.push_back({at, end, next});
    at = next;
  }
}

void CFileASCII::Close() {
  m_open = false;
  m_headers.clear();
  m_text.clear();
  m_text.shrink_to_fit();
  m_pos = 0;
}

int CFileASCII::ReadLine(std::string& line) {
  line.clear();
  if (!m_open || m_pos >= m_text.size()) return -1;
  std::size_t end = m_text.find('\n', m_pos);
  const std::size_t next = end == std::string::npos ? m_text.size() : end + 1;
  if (end == std::string::npos) end = m_text.size();
  std::size_t stop = end;
  if (stop > m_pos && m_text[stop - 1] == '\r') --stop;
  line.assign(m_text, m_pos, stop - m_pos);
  std::replace(line.begin(), line.end(), '\t', ' ');
  m_pos = next;
  return line.empty() ? -1 : 0;
}

int CFileASCII::SetPosition(std::int64_t position) {
  if (!m_open || position < 0 || static_cast<std::uint64_t>(position) > m_text.size()) return -1;
  m_pos = static_cast<std::size_t>(position);
  return 0;
}

int CFileASCII::FindSection(std::string_view name) {
  if (SetPosition(0) != 0) return -1;
  const std::string header = "[" + std::string(name) + "]";
  for (const Header& h : m_headers) {
    if (h.end - h.begin < header.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < header.size() && same; ++i) {
      const char c = m_text[h.begin + i];
      same = (c == '\t' ? ' ' : c) == header[i];
    }
    if (same) {
      m_pos = h.next;
      return 0;
    }
  }
  return -1;
}

std::string CFileASCII::FirstSection() {
  SetPosition(0);
  return NextSection();
}

std::string CFileASCII::NextSection() {
  std::string line;
  int r = ReadLine(line);
  line = TrimBlanks(line);
  while ((line.empty() || line.front() != '[') && r == 0) {
    if (!line.empty() && line.back() == ']') break;
    r = ReadLine(line);
    line = TrimBlanks(line);
  }
  if (r != 0) {
    m_errorFlag = 1;
    return {};
  }
  std::size_t a = 0, b = line.size();
  while (a < b && line[a] == '[') ++a;
  while (b > a && line[b - 1] == ']') --b;
  return line.substr(a, b - a);
}

int CFileASCII::FindKey(std::string_view section, std::string_view key) {
  if (FindSection(section) != 0) return -1;
  std::string line;
  for (;;) {
    const std::size_t at = m_pos;
    if (ReadLine(line) != 0) return -1;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return -1;
    std::size_t end = eq;
    while (end > 0 && line[end - 1] == ' ') --end;
    if (std::string_view(line).substr(0, end) == key) {
      m_pos = at;
      return 0;
    }
  }
}

std::string CFileASCII::ReadString(std::string_view section, std::string_view key) {
  if (FindKey(section, key) != 0) return {};
  std::string line;
  ReadLine(line);
  return TrimBlanks(std::string_view(line).substr(line.find('=') + 1));
}

int CFileASCII::ReadInt(std::string_view section, std::string_view key, int& out) {
  const std::string value = ReadString(section, key);
  if (value.empty()) return -1;
  std::size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  long long v = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    v = v * 10 + (value[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  out = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  return 0;
}
