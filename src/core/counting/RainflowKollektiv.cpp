/*
 * Turns a from-to matrix into a sorted entry list, walks it through one shared cursor, and packs
 * it to or from bytes. FillFromMatrix hands each occupied cell to the virtual AddEntry, so the
 * derived class changes order and merging without its own fill. A walk has to begin with GetFirst
 * or GetFirstValues, which set the cursor that the GetNext calls advance.
 */
#include "core/counting/RainflowKollektiv.h"

#include <cstdlib>
#include <cstring>

namespace {
int rangeOf(int from, int to) { return std::abs(from - to); }
}  // namespace

int CRainflowKollektiv::FillFromMatrix(const std::uint64_t* matrix, int n, double lower,
                                       double upper) {
  m_lower = lower;
  m_upper = upper;
  if (n < 0) return 0;
  // A class count of 0 has no class width; the fill then takes no cell (callers pass n >= 1).
  if (n == 0) return 0;
  m_width = (upper - lower) / n;
  const std::size_t stride = static_cast<std::size_t>(n) + 1;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      // The corner cell (n, n) never becomes an entry, whatever it holds.
      if (i == n && j == n) continue;
      // The from-class runs fastest: with n = 2 the stride is 3, so from 1 to 2 is read at 1 + 3 *
      // 2 = 7.
      const std::uint64_t c = matrix[static_cast<std::size_t>(i) + stride * j];
      if (c) AddEntry(i, j, c);
    }
  return 0;
}

int CRainflowKollektiv::AddEntry(int from, int to, std::uint64_t count) {
  const int r = rangeOf(from, to);
  // Stops at the first entry whose range is not larger, so the new one lands ahead of its equals.
  auto it = m_entries.begin();
  while (it != m_entries.end() && rangeOf(it->from, it->to) > r) ++it;
  m_entries.insert(it, TRainflowKoll{from, to, count});
  return 0;
}

int CTreppenkollektiv::AddEntry(int from, int to, std::uint64_t count) {
  const int r = rangeOf(from, to), s = from + to;
  auto it = m_entries.begin();
  for (; it != m_entries.end(); ++it) {
    const int er = rangeOf(it->from, it->to), es = it->from + it->to;
    if (er < r || (er == r && es <= s)) break;
  }
  // Equal range and equal sum mean the same cell or its mirror: (1, 3) with count 5, then (3, 1)
  // with count 2, leaves (1, 3) with 7.
  if (it != m_entries.end() && rangeOf(it->from, it->to) == r && it->from + it->to == s)
    it->count += count;
  else
    m_entries.insert(it, TRainflowKoll{from, to, count});
  return 0;
}

int CRainflowKollektiv::GetFirst(int& from, int& to, std::uint64_t& count) {
  m_cursor = m_entries.begin();
  return GetNext(from, to, count);
}

int CRainflowKollektiv::GetNext(int& from, int& to, std::uint64_t& count) {
  if (m_cursor == m_entries.end()) return -1;
  from = m_cursor->from;
  to = m_cursor->to;
  count = m_cursor->count;
  ++m_cursor;
  return 0;
}

int CRainflowKollektiv::GetFirstValues(double& from, double& to, std::uint64_t& count) {
  m_cursor = m_entries.begin();
  return GetNextValues(from, to, count);
}

int CRainflowKollektiv::GetNextValues(double& from, double& to, std::uint64_t& count) {
  int f = 0, t = 0;
  if (GetNext(f, t, count) != 0) return -1;
  // With limits -10 and 10 and n = 4 the width is 5, so class 3 gives 3 * 5 - 10 = 5.
  from = f * m_width + m_lower;
  to = t * m_width + m_lower;
  return 0;
}

void CRainflowKollektiv::RemoveAll() {
  m_entries.clear();
  // Clearing invalidates a cursor that stood on an entry; at the end, GetNext returns -1.
  m_cursor = m_entries.end();
}

namespace {
template <typename T>
void put(std::string& out, T v) {
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.append(b, sizeof(T));
}
template <typename T>
bool get(std::string_view in, std::size_t& pos, T& v) {
  // Testing pos first keeps the unsigned subtraction from wrapping.
  if (pos > in.size() || in.size() - pos < sizeof(T)) return false;
  std::memcpy(&v, in.data() + pos, sizeof(T));
  pos += sizeof(T);
  return true;
}
}  // namespace

void CRainflowKollektiv::Store(std::string& out) const {
  const std::size_t n = m_entries.size();
  // 65534 entries still fit the short form; 65535 needs the long one, because that value is the
  // marker.
  if (n < 0xFFFF) {
    put<std::uint16_t>(out, static_cast<std::uint16_t>(n));
  } else {
    put<std::uint16_t>(out, 0xFFFF);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(n));
  }
  for (const TRainflowKoll& e : m_entries) {
    put(out, e.from);
    put(out, e.to);
    put(out, e.count);
  }
}

// Entries are appended in stored order, bypassing AddEntry, so nothing is sorted or merged. On
// false, those already read stay in the list and pos stays advanced. Limits and class width are
// not part of the data.
bool CRainflowKollektiv::Load(std::string_view in, std::size_t& pos) {
  std::uint16_t n16 = 0;
  if (!get(in, pos, n16)) return false;
  std::uint32_t n = n16;
  if (n16 == 0xFFFF && !get(in, pos, n)) return false;
  for (std::uint32_t k = 0; k < n; ++k) {
    TRainflowKoll e;
    if (!get(in, pos, e.from) || !get(in, pos, e.to) || !get(in, pos, e.count)) return false;
    m_entries.push_back(e);
  }
  return true;
}
