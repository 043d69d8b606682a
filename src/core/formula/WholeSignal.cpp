#include "core/formula/WholeSignal.h"

#include <charconv>
#include <string>

#include "core/dataio/File.h"
#include "core/formula/FlatFormula.h"
#include "core/general/Filename.h"
#include "platform/AtomicFile.h"

namespace {

// A number that ends at the end of the text or at a blank (what follows a blank is a comment).
bool tableNumber(std::string_view s, float& out) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::size_t end = i;
  while (end < s.size() && s[end] != ' ') ++end;
  std::string_view number = s.substr(i, end - i);
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  if (number.empty()) return false;
  double v = 0.0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), v,
                                 std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != number.data() + number.size()) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

int CLinearTable::Read(const CFilename& path) {
  // Table names come upper-cased from the formula; the file is found whatever its case.
  const std::filesystem::path found = FindFileIgnoringCase(path.ToPath());
  std::string bytes;
  std::error_code ec;
  if (found.empty() || !std::filesystem::is_regular_file(found, ec)) return 35455;
  // A table is a few lines of numbers; a file far larger than the longest table is not one.
  if (std::filesystem::file_size(found, ec) > 50 * kMaxPoints) return 35447;
  if (!kv::readWholeFile(found, bytes)) return 35455;
  return ReadText(bytes);
}

int CLinearTable::ReadText(std::string_view bytes) {
  m_x.clear();
  m_y.clear();
  m_slope.clear();
  std::size_t pos = 0;
  bool stoppedEarly = false;
  while (pos < bytes.size()) {
    // Lines are read in pieces of at most 49 characters; each piece counts as a line.
    std::size_t end = pos;
    while (end < bytes.size() && end - pos < 49 && bytes[end] != '\n') ++end;
    const bool newline = end < bytes.size() && bytes[end] == '\n' && end - pos < 49;
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + (newline ? 1 : 0);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t semi = line.find(';');
    if (line.empty() || semi == std::string_view::npos) {
      stoppedEarly = true;
      break;
    }
    float x = 0, y = 0;
    if (!tableNumber(line.substr(0, semi), x) || !tableNumber(line.substr(semi + 1), y))
      return 35447;
    if (m_x.size() >= kMaxPoints) return 35447;
    m_x.push_back(x);
    m_y.push_back(y);
  }
  if (stoppedEarly && m_x.empty()) return 35447;
  // Equal x values would give an infinite slope inside the table.
  for (std::size_t i = 0; i + 1 < m_x.size(); ++i)
    if (m_x[i] == m_x[i + 1]) return 35447;
  m_slope.assign(m_x.size(), 0.0f);
  for (std::size_t i = 0; i + 1 < m_x.size(); ++i)
    m_slope[i] = (m_y[i] - m_y[i + 1]) / (m_x[i] - m_x[i + 1]);
  return 0;
}

long double CLinearTable::Map(long double v) const {
  const std::size_t n = m_x.size();
  // The last point below v, searched from the end as the points stand in the file.
  std::size_t i = n;
  while (i > 0 && !(m_x[i - 1] < v)) --i;
  if (i == 0 || i == n) return v;
  const std::size_t k = i - 1;
  return (v - m_x[k]) * m_slope[k] + m_y[k];
}

CParseKnoten* CLinearisierung::Simplify(int angleMode) {
  FoldChild(m_expression, angleMode);
  return nullptr;
}

bool CLinearisierung::Emit(CFlatBuilder& b) const {
  if (!m_expression->Emit(b)) return false;
  b.Linear(&m_table);
  return true;
}

CParseKnoten* CIntegrate::Simplify(int angleMode) {
  FoldChild(m_expression, angleMode);
  return nullptr;
}

long double CIntegrate::Evaluate(int angleMode) {
  m_sum = static_cast<double>(m_expression->Evaluate(angleMode) * m_dt + m_sum);
  return m_sum;
}

void CIntegrate::Reset() {
  m_sum = 0.0;
  m_expression->Reset();
}

CParseKnoten* CDifferentate::Simplify(int angleMode) {
  FoldChild(m_expression, angleMode);
  return nullptr;
}

long double CDifferentate::Evaluate(int angleMode) {
  const long double v = m_expression->Evaluate(angleMode);
  const long double r = (v - m_previous) / m_dt;
  m_previous = static_cast<double>(v);
  return r;
}

void CDifferentate::Reset() {
  m_previous = m_start;
  m_expression->Reset();
}
