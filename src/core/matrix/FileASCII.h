#pragma once
// CFileASCII: reads line-oriented text files divided into sections ("[NAME]" header lines)
// holding "key=value" lines, in the manner of an initialisation file. The file is read once
// into memory and walked sequentially; positions are byte offsets into it, so a search that
// has to look ahead can go back.
//
// A line is the text up to the next line feed, a carriage return before it dropped and every
// tab read as a blank; lines have no length limit. An empty line counts as the end of the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CFileASCII {
 public:
  CFileASCII() = default;
  // Opens and reads the file; GetError() is 1 when that failed.
  explicit CFileASCII(const std::string& path);
  CFileASCII(const CFileASCII&) = delete;
  CFileASCII& operator=(const CFileASCII&) = delete;
  ~CFileASCII() = default;

  // 0 when at least one character was read into `line`, -1 at an empty line or the end.
  int ReadLine(std::string& line);
  // Moves to a byte position; 0, or -1 without a file or outside it.
  int SetPosition(std::int64_t position);
  std::int64_t Position() const { return static_cast<std::int64_t>(m_pos); }
  int GetError() const { return m_errorFlag; }
  // 0 when the line "[name]" starts a line (the reader then stands after it), else -1.
  int FindSection(std::string_view name);
  std::string FirstSection();
  // The name of the next header line; at an empty line or the end the error is set and the
  // result is empty.
  std::string NextSection();
  // 0 with the reader at the start of the key's line, -1 when the section or key is missing.
  int FindKey(std::string_view section, std::string_view key);
  // The key's value trimmed; empty when the section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key);
  // -1 when the value is empty (out unchanged); else 0 and the value's leading decimal integer
  // (0 when it does not begin with one; saturated at the int range).
  int ReadInt(std::string_view section, std::string_view key, int& out);

  // The number of lines of the file and the length of its longest line: what sizes read from
  // the file are checked against.
  std::int64_t LineCount() const { return m_lines; }
  std::int64_t LongestLine() const { return m_longest; }
  std::int64_t Size() const { return static_cast<std::int64_t>(m_text.size()); }

 protected:
  void Close();
  int m_errorFlag = 0;
  bool m_open = false;

 private:
  std::string m_text;
  std::size_t m_pos = 0;
  std::int64_t m_lines = 0;
  std::int64_t m_longest = 0;
  struct Header {
    std::size_t begin, end, next;  // the line's text and the start of the line after it
  };
  std::vector<Header> m_headers;
  // The header lines by their text between "[" and the first "]" (tabs as blanks): the first
  // such header and, per header, the next one with the same text; and the answers given so far.
  // With it a section is found without comparing it against every header of the file, which
  // made reading every section quadratic in their number.
  void indexHeaders();
  // Whether header `k` begins with `header` ("[name]"), tabs read as blanks.
  bool isHeader(std::size_t k, std::string_view header) const;
  bool m_indexed = false;
  std::unordered_map<std::string, std::size_t> m_firstByName;
  std::vector<std::size_t> m_nextSameName;
  std::unordered_map<std::string, std::size_t> m_found;  // the header's index, or npos
};

// Blanks (and tabs) removed at both ends.
std::string TrimBlanks(std::string_view text);
