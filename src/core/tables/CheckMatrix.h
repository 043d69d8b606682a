#pragma once
// The check-box matrix selectors without their windows: the ticking order of channels per
// file (entries channel << 16 | file, both from 1) and the layout of a matrix of boxes that
// scrolls sideways when it is wider than the screen.
#include <cstdint>
#include <vector>

// Ticks per file: ticks[file][channel] (both from 0), 1 ticked, 0 not.
using TickMatrix = std::vector<std::vector<std::uint16_t>>;

class CTickOrder {
 public:
  // The entry of file a, channel b (both from 0).
  static std::uint32_t Entry(int file, int channel) {
    return static_cast<std::uint32_t>(channel + 1) << 16 | static_cast<std::uint32_t>(file + 1);
  }
  // A box became ticked (appended) or unticked (every equal entry removed).
  static void Clicked(std::vector<std::uint32_t>& order, int file, int channel, bool ticked);
  // Every box of every file, file by file, channel by channel.
  static void SelectAll(std::vector<std::uint32_t>& order, const std::vector<int>& channelCounts);
  // The 1-based place of the box in the order; 0 when it is not listed.
  static int Place(const std::vector<std::uint32_t>& order, int file, int channel);
  static int CountTicked(const TickMatrix& ticks);
};

struct CCheckMatrixLayout {
  int labelWidth = 0, rowHeight = 0, columnWidth = 0;
  int neededWidth = 0;
  bool scrolls = false;  // a scroll bar 15 pixels high along the bottom
  int scrollStep = 0;    // pixels per scroll position (positions 1..20)
  int separators = 0;    // grey frames after every fifth row and column (matrix selector)

  // The channel selector: files in rows, channel numbers in columns.
  static CCheckMatrixLayout ForChannels(int labelWidth, int labelHeight, int columns, bool showOrder,
                                        int okWidth, int screenWidth);
  // The matrix selector: rows x columns.
  static CCheckMatrixLayout ForMatrix(int labelWidth, int labelHeight, int rows, int columns, int okWidth,
                                      int screenWidth);
  // The offset of scroll position p (1..20).
  int OffsetAt(int position) const { return (position - 1) * scrollStep; }
};
