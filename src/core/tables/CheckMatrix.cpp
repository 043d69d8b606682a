/*
 * Keeps the order in which boxes are ticked as a flat list of packed entries, and works out how
 * wide the box matrix is and how far it scrolls. The order functions hold no state: the caller
 * owns the vector, and adding, removing and finding a box all go through the same Entry packing.
 * Both layout factories share layoutFor and differ in the minimum sizes and the divisor they pass.
 */
#include "core/tables/CheckMatrix.h"

#include <algorithm>

void CTickOrder::Clicked(std::vector<std::uint32_t>& order, int file, int channel, bool ticked) {
  const std::uint32_t e = Entry(file, channel);
  if (ticked)
    order.push_back(e);
  else
    order.erase(std::remove(order.begin(), order.end(), e), order.end());
}

void CTickOrder::SelectAll(std::vector<std::uint32_t>& order, const std::vector<int>& channelCounts) {
  order.clear();
  for (int f = 0; f < static_cast<int>(channelCounts.size()); ++f)
    for (int c = 0; c < channelCounts[static_cast<std::size_t>(f)]; ++c) order.push_back(Entry(f, c));
}

int CTickOrder::Place(const std::vector<std::uint32_t>& order, int file, int channel) {
  const auto it = std::find(order.begin(), order.end(), Entry(file, channel));
  return it == order.end() ? 0 : static_cast<int>(it - order.begin()) + 1;
}

int CTickOrder::CountTicked(const TickMatrix& ticks) {
  int n = 0;
  for (const auto& row : ticks) n += static_cast<int>(std::count_if(row.begin(), row.end(), [](std::uint16_t v) { return v != 0; }));
  return n;
}

namespace {

CCheckMatrixLayout layoutFor(int labelWidth, int labelHeight, int minimumRow, int columnWidth, int columns,
                             int divisor, int okWidth, int screenWidth) {
  CCheckMatrixLayout l;
  l.labelWidth = labelWidth;
  l.rowHeight = std::max(minimumRow, labelHeight);
  l.columnWidth = columnWidth;
  // The row of buttons can outweigh the boxes: label 100, ten columns of 20 and okWidth 60 give
  // max(325, 350) = 350.
  l.neededWidth = std::max(labelWidth + columnWidth * columns + 25, 5 * okWidth + 50);
  const int room = screenWidth - 80;
  if (l.neededWidth > room) {
    l.scrolls = true;
    const int quotient = (l.neededWidth - room) / divisor;
    // Rounded up so the last position reaches the far edge: 300 pixels too many with divisor 20
    // give 15 + 1 = 16, and OffsetAt(20) is 304.
    l.scrollStep = quotient > 0 ? quotient + 1 : 2;
  }
  return l;
}

}  // namespace

CCheckMatrixLayout CCheckMatrixLayout::ForChannels(int labelWidth, int labelHeight, int columns, bool showOrder,
                                                   int okWidth, int screenWidth) {
  return layoutFor(labelWidth, labelHeight, 25, showOrder ? 35 : 26, columns, 19, okWidth, screenWidth);
}

CCheckMatrixLayout CCheckMatrixLayout::ForMatrix(int labelWidth, int labelHeight, int rows, int columns, int okWidth,
                                                 int screenWidth) {
  CCheckMatrixLayout l = layoutFor(labelWidth, labelHeight, 20, 20, columns, 20, okWidth, screenWidth);
  if (rows > 5 || columns > 5) l.separators = (columns - 1) / 5 + (rows - 1) / 5;
  return l;
}
