#pragma once
// CBlattInfo: the sheet sizes of a plot document, in 1/100 mm (an A4 sheet).
#include <cstdint>

class CBlattInfo {
 public:
  CBlattInfo() = default;
  virtual ~CBlattInfo() = default;

  std::int32_t Reserved[4] = {0, 0, 0, 0};
  std::int32_t SheetWidth = 21000;   // portrait
  std::int32_t SheetHeight = 29700;
  float MarginA = 25.0f;
  float MarginB = 25.0f;
  std::int32_t Reserved5 = 0;
  std::int32_t LandscapeWidth = 29700;
  std::int32_t LandscapeHeight = 21000;
  std::int32_t Reserved6 = 0;
};
