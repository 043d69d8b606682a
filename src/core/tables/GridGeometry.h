#pragma once
// Points, sizes and rectangles of the table control's client area, the scroll-bar codes and the
// small rules of placement that need no table: whether a title tip is needed and how rows are
// spread over printed pages.
//
// A cell rectangle is inclusive: a cell of width w at x covers x .. x + w - 1; its grid lines
// lie on its last pixel column and row.
#include <utility>
#include <vector>

struct CGridPoint {
  int x = 0;
  int y = 0;
  bool operator==(const CGridPoint&) const = default;
};

struct CGridSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const CGridSize&) const = default;
};

struct CGridRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CGridRect&) const = default;
  // As an inclusive cell rectangle.
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool Contains(CGridPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

// Scroll requests, with the numbers of the old scroll messages.
enum GridScrollCode : int {
  SB_LINEUP = 0, SB_LINELEFT = 0,
  SB_LINEDOWN = 1, SB_LINERIGHT = 1,
  SB_PAGEUP = 2, SB_PAGELEFT = 2,
  SB_PAGEDOWN = 3, SB_PAGERIGHT = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6, SB_LEFT = 6,
  SB_BOTTOM = 7, SB_RIGHT = 7,
};

// One scroll bar of the grid: position, page and maximum in pixels.
struct CGridScrollBar {
  int pos = 0;
  int page = 0;
  int max = 0;
  bool operator==(const CGridScrollBar&) const = default;
};

// Whether a title tip has to show a text: the title rectangle's left and right edge, the x
// offset of the text, and the measured text (with its blanks) and the font's overhang.
bool TitleTipNeeded(int titleLeft, int titleRight, int xOffset, int textWidth, int overhang);

// Spreads rows of the given heights over pages of the given height: each page is the range
// (first, last) of indices into `heights`. Rows follow each other until the next one would end
// below the page; a row taller than a page stands on a page of its own (and is printed
// clipped). No rows give no pages.
std::vector<std::pair<int, int>> PaginateRows(const std::vector<int>& heights, int pageHeight);
