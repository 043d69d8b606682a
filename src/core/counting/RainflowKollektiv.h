#pragma once
// Rainflow collectives: the list form of one channel's from-to matrix, one entry per occupied
// cell, walked from the largest cycle range to the smallest.
//
// CRainflowKollektiv keeps every cell as its own entry, ordered by falling range |from - to|
// (among equal ranges the entry added last first). CTreppenkollektiv, the staircase
// collective, orders by falling range and then falling sum from + to, and merges the cells
// (i, j) and (j, i) of one cycle into the entry added first.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>

struct TRainflowKoll {
  std::int32_t from = 0;
  std::int32_t to = 0;
  std::uint64_t count = 0;
};

class CRainflowKollektiv {
 public:
  CRainflowKollektiv() = default;
  virtual ~CRainflowKollektiv() = default;
  CRainflowKollektiv(const CRainflowKollektiv&) = delete;
  CRainflowKollektiv& operator=(const CRainflowKollektiv&) = delete;

  // Takes every non-zero cell of the (n+1) x (n+1) matrix (cell i + j * (n+1) counts cycles
  // from class i to class j), from-class in the outer loop. `lower` and `upper` are the values
  // of class 0 and class n. A negative n stores the limits only. Returns 0.
  virtual int FillFromMatrix(const std::uint64_t* matrix, int n, double lower, double upper);

  // The walk: 0 and the entry, or -1 at the end (outputs untouched).
  virtual int GetFirst(int& from, int& to, std::uint64_t& count);
  virtual int GetNext(int& from, int& to, std::uint64_t& count);
  // The same with class values: index * class width + lower limit.
  virtual int GetFirstValues(double& from, double& to, std::uint64_t& count);
  virtual int GetNextValues(double& from, double& to, std::uint64_t& count);
  virtual std::size_t GetCount() const { return m_entries.size(); }
  // Inserts one entry in the collective's order. Returns 0.
  virtual int AddEntry(int from, int to, std::uint64_t count);

  void RemoveAll();

  // The entry list's archive form: the count (u16, or 0xFFFF and a u32 from 0xFFFF on), then
  // per entry from, to (i32) and count (u64), little-endian.
  void Store(std::string& out) const;
  // Appends the entries read at the tail; false when the data ends inside the list.
  bool Load(std::string_view in, std::size_t& pos);

  double LowerLimit() const { return m_lower; }
  double UpperLimit() const { return m_upper; }
  double ClassWidth() const { return m_width; }

 protected:
  std::list<TRainflowKoll> m_entries;

 private:
  std::list<TRainflowKoll>::const_iterator m_cursor = m_entries.end();
  double m_lower = 0.0;
  double m_upper = 0.0;
  double m_width = 0.0;
};

class CTreppenkollektiv : public CRainflowKollektiv {
 public:
  CTreppenkollektiv() = default;
  ~CTreppenkollektiv() override = default;
  int AddEntry(int from, int to, std::uint64_t count) override;
};
