#pragma once
// CRequestSelection: the channel choice of one solver request file. The caller's records are
// laid out row by row (record r * columns + c is request r, component c); the person selects
// cells, and the order of selecting is the order of the converted channels. The grid has
// ceil(n / columns) rows; the cells of the last row beyond the records are unavailable.
//
// After OK the caller keeps only copies of the chosen records in choosing order
// (KeepChosenRecords); the selection order gives every record its 1-based place (0: not chosen)
// and preselects the next file that has as many records.
#include <memory>
#include <string>
#include <vector>

#include "core/tables/ChannelGrid.h"

class CRequestSelection {
 public:
  // The output formats.
  static constexpr int kRpc = 300;
  static constexpr int kLuran = 100;
  // 100 stays 100; any other value becomes 300.
  static int NormalizeFormat(int format) { return format == kLuran ? kLuran : kRpc; }

  // `rowNames`: the title of each request's row, taken from the second description text of
  // its first record (one per record; only every columns-th is used).
  CRequestSelection(std::vector<std::string> recordNames, int columns);
  int RecordCount() const { return static_cast<int>(m_names.size()); }
  int Columns() const { return m_columns; }
  int Rows() const;

  // Titles ". /1" ... and the request rows; ordered, fixed titles, slanted titles.
  void BuildGrid(CChannelGrid& grid) const;
  // Reproduces a stored order when it has one entry per record; otherwise nothing.
  void Preselect(CChannelGrid& grid, const std::vector<unsigned>* order) const;
  void SelectAll(CChannelGrid& grid) const;
  void ClearAll(CChannelGrid& grid) const;
  // The chosen records' indices in choosing order.
  std::vector<int> Chosen(const CChannelGrid& grid) const;
  // One entry per record: its 1-based place among the chosen, 0 when not chosen.
  std::vector<unsigned> SelectionOrder(const std::vector<int>& chosen) const;

 private:
  std::vector<std::string> m_names;
  int m_columns;
};

// Replaces the records by whole copies of the chosen ones, in the chosen order. False, and the
// records unchanged, when an index lies outside them.
template <class Record>
bool KeepChosenRecords(std::vector<std::unique_ptr<Record>>& records, const std::vector<int>& chosen) {
  for (int i : chosen)
    if (i < 0 || i >= static_cast<int>(records.size())) return false;
  std::vector<std::unique_ptr<Record>> copies;
  copies.reserve(chosen.size());
  for (int i : chosen) copies.push_back(std::make_unique<Record>(*records[static_cast<std::size_t>(i)]));
  records = std::move(copies);
  return true;
}
