#pragma once
// CGraphText3: one text drawn on a plot sheet, a header text or a user's annotation. Its place
// is either absolute (sheet units, y negative downwards) or relative to the plot area (a
// fraction of its width and height; 0 means the absolute value applies).
#include <cstdint>
#include <string>

#include "core/general/NumberText.h"

class CGraphText3 {
 public:
  virtual ~CGraphText3() = default;

  std::uint32_t m_colour = 0;  // 0x00BBGGRR
  std::string m_text;
  std::int32_t m_angle = 0;    // tenths of a degree
  std::int32_t m_x = 0, m_y = 0;
  float m_relX = 0.0f, m_relY = 0.0f;
  std::int32_t m_values1[4] = {0, 0, 0, 0};
  LogFontDesc m_font;
  std::int32_t m_values2[4] = {0, 0, 0, 0};  // kept for the waterfall plot's file format
};
