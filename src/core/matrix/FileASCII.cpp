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
  // One pass: the line count and longest line (a carriage return counted), and where the header
  // lines are up to the first empty line (which ends every search).
  bool headersEnded = false;
  for (std::size_t at = 0; at < m_text.size();) {
    const void* nl = std::memchr(m_text.data() + at, '\n', m_text.size() - at);
    const std::size_t lineEnd =
        nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - m_text.data()) : m_text.size();
    const std::size_t next = nl ? lineEnd + 1 : m_text.size();
    m_longest = std::max(m_longest, static_cast<std::int64_t>(lineEnd - at));
    if (nl || lineEnd > at) ++m_lines;
    if (!headersEnded) {
      std::size_t end = lineEnd;
      if (end > at && m_text[end - 1] == '\r') --end;
      if (end == at) {
        headersEnded = true;
      } else if (m_text[at] == '[') {
        m_headers.push_back({at, end, next});
      }
    }
    at = next;
  }
}

void CFileASCII::Close() {
  m_open = false;
  m_headers.clear();
  m_indexed = false;
  m_firstByName.clear();
  m_nextSameName.clear();
  m_found.clear();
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

void CFileASCII::indexHeaders() {
  m_indexed = true;
  constexpr std::size_t kNone = std::string::npos;
  m_nextSameName.assign(m_headers.size(), kNone);
  std::unordered_map<std::string, std::size_t> last;
  for (std::size_t k = 0; k < m_headers.size(); ++k) {
    const Header& h = m_headers[k];
    // A line without "]" is no "[name]" of any name: it is never found.
    const std::size_t close = m_text.find(']', h.begin);
    if (close >= h.end) continue;
    std::string name = m_text.substr(h.begin + 1, close - h.begin - 1);
    std::replace(name.begin(), name.end(), '\t', ' ');
    if (!m_firstByName.try_emplace(name, k).second) m_nextSameName[last[name]] = k;
    last[std::move(name)] = k;
  }
}

bool CFileASCII::isHeader(std::size_t k, std::string_view header) const {
  const Header& h = m_headers[k];
  if (h.end - h.begin < header.size()) return false;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const char c = m_text[h.begin + i];
    if ((c == '\t' ? ' ' : c) != header[i]) return false;
  }
  return true;
}

int CFileASCII::FindSection(std::string_view name) {
  if (SetPosition(0) != 0) return -1;
  // A header is found when "[name]" begins its line, tabs read as blanks. A name is searched
  // once per file; the first few through every header, the others through the index (building
  // it costs more than a few searches, and a file opened for one section needs none).
  constexpr std::size_t kNone = std::string::npos;
  constexpr std::size_t kSearchesBeforeIndex = 4;
  auto memo = m_found.find(std::string(name));
  if (memo == m_found.end()) {
    std::size_t found = kNone;
    const std::string header = "[" + std::string(name) + "]";
    if (m_found.size() < kSearchesBeforeIndex) {
      for (std::size_t k = 0; k < m_headers.size() && found == kNone; ++k)
        if (isHeader(k, header)) found = k;
    } else {
      if (!m_indexed) indexHeaders();
      // A header's text up to its first "]" is the name up to the name's own first "]".
      const auto first = m_firstByName.find(std::string(name.substr(0, name.find(']'))));
      for (std::size_t k = first == m_firstByName.end() ? kNone : first->second;
           k != kNone && found == kNone; k = m_nextSameName[k])
        if (isHeader(k, header)) found = k;
    }
    memo = m_found.emplace(std::string(name), found).first;
  }
  if (memo->second == kNone) return -1;
  m_pos = m_headers[memo->second].next;
  return 0;
}

std::string CFileASCII::FirstSection() {
  SetPosition(0);
  return NextSection();
}

std::string CFileASCII::NextSection() {
  // The lines are looked at where they lie (ReadLine's rules: a carriage return before the line
  // feed dropped, an empty line or the end stops), trimmed of blanks and tabs; only the name
  // found is copied, with its tabs read as blanks.
  std::string_view line;
  int r = -1;
  auto next = [&] {
    line = {};
    r = -1;
    if (!m_open || m_pos >= m_text.size()) return;
    std::size_t end = m_text.find('\n', m_pos);
    const std::size_t after = end == std::string::npos ? m_text.size() : end + 1;
    if (end == std::string::npos) end = m_text.size();
    if (end > m_pos && m_text[end - 1] == '\r') --end;
    r = end > m_pos ? 0 : -1;
    std::size_t a = m_pos, b = end;
    while (a < b && (m_text[a] == ' ' || m_text[a] == '\t')) ++a;
    while (b > a && (m_text[b - 1] == ' ' || m_text[b - 1] == '\t')) --b;
    line = std::string_view(m_text).substr(a, b - a);
    m_pos = after;
  };
  next();
  while ((line.empty() || line.front() != '[') && r == 0) {
    if (!line.empty() && line.back() == ']') break;
    next();
  }
  if (r != 0) {
    m_errorFlag = 1;
    return {};
  }
  std::size_t a = 0, b = line.size();
  while (a < b && line[a] == '[') ++a;
  while (b > a && line[b - 1] == ']') --b;
  std::string name(line.substr(a, b - a));
  std::replace(name.begin(), name.end(), '\t', ' ');
  return name;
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
