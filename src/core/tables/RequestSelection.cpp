/*
 * Lays a flat list of records out as grid cells and turns the selected cells back into record
 * numbers. Both directions use record = row * columns + column, so the grid must be one that
 * BuildGrid filled with the same column count. SelectionOrder turns the result of Chosen into the
 * form that Preselect replays.
 */
#include "core/tables/RequestSelection.h"

#include <algorithm>

#include "platform/Format.h"

CRequestSelection::CRequestSelection(std::vector<std::string> recordNames, int columns)
    : m_names(std::move(recordNames)), m_columns(std::max(1, columns)) {}

// Rounds up: 7 records in 3 columns give (7 + 2) / 3 = 3 rows.
int CRequestSelection::Rows() const { return (RecordCount() + m_columns - 1) / m_columns; }

void CRequestSelection::BuildGrid(CChannelGrid& grid) const {
  grid.Ordered = true;
  grid.FixedTitles = true;
  grid.TitleLayoutKind = CChannelGrid::kSlanted;
  if (m_names.empty()) return;
  for (int c = 1; c <= m_columns; ++c) grid.AddColumn(kv::format(". /%i", c));
  for (int r = 0; r < Rows(); ++r) grid.AddRow(m_names[static_cast<std::size_t>(r * m_columns)]);
  // Cells past the last record stand for no channel.
  for (int i = RecordCount(); i < Rows() * m_columns; ++i) grid.DisableCell(i / m_columns, i % m_columns);
}

void CRequestSelection::Preselect(CChannelGrid& grid, const std::vector<unsigned>* order) const {
  if (!order || static_cast<int>(order->size()) != RecordCount()) return;
  const unsigned largest = order->empty() ? 0 : *std::max_element(order->begin(), order->end());
  // Inverts the order so that cells are selected by place: {2, 0, 1} becomes {2, 0}, record 2
  // first and then record 0. Places nobody holds stay -1 and are skipped.
  std::vector<int> byPlace(largest, -1);
  for (int i = 0; i < RecordCount(); ++i) {
    const unsigned place = (*order)[static_cast<std::size_t>(i)];
    if (place > 0) byPlace[place - 1] = i;
  }
  for (int i : byPlace)
    if (i >= 0) grid.SelectCell(i / m_columns, i % m_columns);
}

void CRequestSelection::SelectAll(CChannelGrid& grid) const {
  for (int i = 0; i < RecordCount(); ++i) grid.SelectCell(i / m_columns, i % m_columns);
}

void CRequestSelection::ClearAll(CChannelGrid& grid) const {
  for (int i = 0; i < RecordCount(); ++i) grid.DeselectCell(i / m_columns, i % m_columns);
}

std::vector<int> CRequestSelection::Chosen(const CChannelGrid& grid) const {
  std::vector<int> out;
  const auto& rows = grid.GetSelectedRows();
  const auto& columns = grid.GetSelectedColumns();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int record = static_cast<int>(rows[i]) * m_columns + static_cast<int>(columns[i]);
    if (record < RecordCount()) out.push_back(record);
  }
  return out;
}

std::vector<unsigned> CRequestSelection::SelectionOrder(const std::vector<int>& chosen) const {
  std::vector<unsigned> order(static_cast<std::size_t>(RecordCount()), 0);
  // The indices must lie within the records. Chosen {2, 0} of three records gives {2, 0, 1}.
  for (std::size_t i = 0; i < chosen.size(); ++i) order[static_cast<std::size_t>(chosen[i])] = static_cast<unsigned>(i + 1);
  return order;
}
