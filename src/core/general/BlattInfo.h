#pragma once
// CBlattInfo: the sheet of a plot document, in 1/100 mm: margins, page and plot area, and the
// scale of the device it was last laid out for. The plot page layout fills it at every drawing.
#include <cstdint>

class CBlattInfo {
 public:
  CBlattInfo() = default;
  virtual ~CBlattInfo() = default;

  std::int32_t Reserved[4] = {0, 0, 0, 0};  // top, bottom, left and right margin
  std::int32_t SheetWidth = 21000;          // page width
  std::int32_t SheetHeight = 29700;         // page height
  float MarginA = 25.0f;                    // x scale: 1/100 mm per device pixel
  float MarginB = 25.0f;                    // y scale
  std::int32_t Reserved5 = 0;               // the landscape logo position
  std::int32_t LandscapeWidth = 29700;      // plot height
  std::int32_t LandscapeHeight = 21000;     // plot width
  std::int32_t Reserved6 = 0;               // print field

  // The same fields by their meaning on a plot sheet.
  std::int32_t& Top() { return Reserved[0]; }
  std::int32_t& Bottom() { return Reserved[1]; }
  std::int32_t& Left() { return Reserved[2]; }
  std::int32_t& Right() { return Reserved[3]; }
  std::int32_t Top() const { return Reserved[0]; }
  std::int32_t Bottom() const { return Reserved[1]; }
  std::int32_t Left() const { return Reserved[2]; }
  std::int32_t Right() const { return Reserved[3]; }
  std::int32_t& PageWidth() { return SheetWidth; }
  std::int32_t& PageHeight() { return SheetHeight; }
  std::int32_t PageWidth() const { return SheetWidth; }
  std::int32_t PageHeight() const { return SheetHeight; }
  float& XScale() { return MarginA; }
  float& YScale() { return MarginB; }
  float XScale() const { return MarginA; }
  float YScale() const { return MarginB; }
  std::int32_t& LogoValue() { return Reserved5; }
  std::int32_t LogoValue() const { return Reserved5; }
  std::int32_t& PlotHeight() { return LandscapeWidth; }
  std::int32_t& PlotWidth() { return LandscapeHeight; }
  std::int32_t PlotHeight() const { return LandscapeWidth; }
  std::int32_t PlotWidth() const { return LandscapeHeight; }
  std::int32_t& PrintField() { return Reserved6; }
};
