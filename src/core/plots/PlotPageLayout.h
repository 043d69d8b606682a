#pragma once
// The sheet of every plot: where margins, page, plot area, header texts and annotations lie on
// the 1/100 mm sheet (y negative downwards) for a given device. These functions only compute;
// the views paint what they place. The device is described by its resolution and whether it is
// a printer, and text extents come from the caller's font measure, so that the same layout
// serves the screen, pictures and the printer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/general/BlattInfo.h"
#include "core/general/GraphText3.h"
#include "core/general/PictureGeometry.h"

class CMyPlotDoc;

struct PlotDevice {
  bool isPrinter = false;
  double horzSizeMm = 0, vertSizeMm = 0;  // size of the drawing surface in millimetres
  int horzRes = 0, vertRes = 0;           // the same in device pixels
  double logPixelsX = 96, logPixelsY = 96;
  int clientWidth = 0, clientHeight = 0;  // the view's client area in pixels (screen)
};

// Extents of texts in the current font, in sheet units.
class PlotTextMeasure {
 public:
  virtual ~PlotTextMeasure() = default;
  virtual int TextWidth(const std::string& text) const = 0;
  virtual int TextHeight() const = 0;
};

// Fills the sheet for a drawing. `orientation` other than 1 or 2 is set to 2. `paper` is the
// paper (GetPaperSize, 1/10 mm) used for a fixed-size picture without a size of its own.
// Returns whether the legend texts are drawn right-aligned (always, as the file text is built).
bool LayoutPlotPage(const PlotDevice& device, const PlotTextMeasure& font, CBlattInfo& sheet,
                    std::uint32_t flags, int& orientation, CMyPlotDoc& doc, int pictureWidth,
                    int pictureHeight, CSizeI paper);

// The legend texts of a plot: channel names with units (layout mode bit 0x2 only) and the
// names of the plotted files.
std::string BuildChannelLegend(CMyPlotDoc& doc);
std::string BuildFileLegend(CMyPlotDoc& doc);

// Places the four header items (0 date and time, 1 to 3 the header texts), creating those
// missing. `font` measures the header font (Arial, -450); `now` is the time text. Every item
// gets the header font turned by its own angle.
void LayoutPlotHeaderTexts(const PlotTextMeasure& font, std::vector<std::unique_ptr<CGraphText3>>& texts,
                           int pageWidth, int pageHeight, int logoValue, int orientation,
                           const std::string& header1, const std::string& header2,
                           const std::string& header3, bool logoAvailable, const std::string& now);

// The time text of header item 0: "%d-%m-%y/%H:%M:%S ".
std::string HeaderTimeText(std::int64_t secondsSinceEpoch);

// The first text item drawn: 1 with the header texts shown, 3 with the measured section, else 4.
int FirstDrawnTextItem(std::uint32_t flags);

struct SheetPoint {
  int x = 0, y = 0;
  bool operator==(const SheetPoint&) const = default;
};

// Where item `index` is drawn (relative places on the plot area, the measured-section shift).
SheetPoint TextItemDrawPosition(const CBlattInfo& sheet, const CGraphText3& item, int index,
                                std::uint32_t flags, int orientation);

// Item 3 in landscape when wider than the space: the part before the last blank within the
// first k characters and the rest (at most k characters), k = available * length / width.
struct TextSplit {
  std::string first, second;
};
TextSplit SplitLongHeaderText(const std::string& text, int textWidth, int available);

// The first item whose place lies within 500 units of the device point (the lower edges
// belong to the square, the upper do not), or -1.
int HitTestAnnotation(int deviceX, int deviceY, const CBlattInfo& sheet,
                      const std::vector<std::unique_ptr<CGraphText3>>& texts);

// A new annotation at a device point: its absolute place, and its place relative to the plot
// area where the point lies right of the left margin (x) or below the top margin (y).
void PlaceNewAnnotation(int deviceX, int deviceY, const CBlattInfo& sheet, CGraphText3& item);
