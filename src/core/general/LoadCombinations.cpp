#include "core/general/LoadCombinations.h"

#include <cstdlib>

namespace {
constexpr int kMaxOrder = 10;

void ExpandOrder(int order, int count, bool produce, const std::vector<std::vector<int>>& signs,
                 int& row, LoadCaseTable& table) {
  const int patterns = 1 << (order - 1);
  std::vector<int> j(static_cast<std::size_t>(order));
  for (int m = 0; m < order; ++m) j[m] = m + 1;
  if (order > count) return;
  for (;;) {
    for (int u = 1; u <= patterns; ++u) {
      ++row;
      if (produce && row < static_cast<int>(table.size())) {
        auto& r = table[static_cast<std::size_t>(row)];
        for (int m = 0; m < order; ++m)
          if (j[m] < static_cast<int>(r.size()))
            r[static_cast<std::size_t>(j[m])] = static_cast<std::int16_t>(order * signs[u][m + 1]);
      }
    }
    // Next combination in lexicographic order.
    int m = order - 1;
    while (m >= 0 && j[m] == count - order + m + 1) --m;
    if (m < 0) break;
    ++j[m];
    for (int q = m + 1; q < order; ++q) j[q] = j[q - 1] + 1;
  }
}
}  // namespace

int GenerateLoadCombinations(int channelCount, int n, const int* flags, int rowCount, int columnCount,
                             LoadCaseTable& table) {
  for (int r = 0; r < rowCount && r < static_cast<int>(table.size()); ++r) {
    auto& row = table[static_cast<std::size_t>(r)];
    for (int c = 0; c < columnCount && c < static_cast<int>(row.size()); ++c) row[c] = 0;
  }
  if (n <= 0 || channelCount <= 0) return 0;
  const int maxOrder = n < kMaxOrder ? n : kMaxOrder;
  // Sign table: entry (k, m) is -1 exactly when bit m - 1 of k - 1 is set; the last column of
  // every order's patterns is therefore +1.
  const int patterns = 1 << (maxOrder - 1);
  std::vector<std::vector<int>> signs(static_cast<std::size_t>(patterns) + 1,
                                      std::vector<int>(static_cast<std::size_t>(maxOrder) + 1, 1));
  for (int k = 1; k <= patterns; ++k)
    for (int m = 1; m <= maxOrder; ++m) signs[k][m] = ((k - 1) >> (m - 1)) & 1 ? -1 : 1;
  int visited = 0;
  for (int order = 1; order <= maxOrder; ++order)
    ExpandOrder(order, channelCount, flags && flags[order] == 1, signs, visited, table);
  // Drop the rows of orders that were not produced.
  const int lastRow = visited < static_cast<int>(table.size()) ? visited : static_cast<int>(table.size()) - 1;
  int kept = 0;
  for (int r = 1; r <= lastRow; ++r) {
    auto& row = table[static_cast<std::size_t>(r)];
    int sum = 0;
    for (int c = 1; c <= channelCount && c < static_cast<int>(row.size()); ++c) sum += std::abs(row[c]);
    if (sum == 0) continue;
    ++kept;
    if (kept != r) {
      auto& dst = table[static_cast<std::size_t>(kept)];
      for (int c = 1; c <= channelCount && c < static_cast<int>(row.size()) && c < static_cast<int>(dst.size()); ++c)
        dst[c] = row[c];
    }
  }
  return kept;
}
