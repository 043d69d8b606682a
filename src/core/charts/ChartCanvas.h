#pragma once
// The device context a chart draws into, as a list of operations.
//
// The chart routines were written for a device context: a current pen, brush, font and text
// colour, shapes by their corners, rectangles and ellipses whose right and bottom edges are
// exclusive, a pie bounded by a box and cut by two radials taken counter-clockwise, polygons
// filled by the alternate rule. ChartCanvas keeps that state and records every shape with the
// objects selected at that moment, so that the layout stays free of any window system: a window
// or a printer plays the list (gui/charts), a test reads it.
//
// Units are the caller's: device pixels with y down for the screen, twips with y up for the
// printer. The text sizes the layout needs come from ChartFontMetrics in the same units.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvchart {

// 0x00BBGGRR, as the program stores colours.
using Colour = std::uint32_t;
constexpr Colour Rgb(int r, int g, int b) {
  return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Colour c) { return c & 0xFF; }
constexpr int GreenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Colour c) { return (c >> 16) & 0xFF; }

struct ChartPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ChartPoint&) const = default;
};

struct ChartPen {
  Colour colour = 0;
  int width = 1;  // logical units; 0 and 1 are the thinnest line
  bool operator==(const ChartPen&) const = default;
};

struct ChartBrush {
  Colour colour = Rgb(255, 255, 255);
  bool operator==(const ChartBrush&) const = default;
};

struct ChartFont {
  std::string face = "System";
  int height = 16;      // > 0: cell height; < 0: character height (logical units)
  int weight = 400;     // 700 bold
  int escapement = 0;   // tenths of a degree, counter-clockwise
  bool fixedPitch = false;
  bool operator==(const ChartFont&) const = default;
};

class ChartFontMetrics {
 public:
  virtual ~ChartFontMetrics() = default;
  virtual int textHeight(const ChartFont& f) const = 0;
  virtual int aveCharWidth(const ChartFont& f) const = 0;
  virtual int maxCharWidth(const ChartFont& f) const = 0;
  virtual int textExtent(const ChartFont& f, std::string_view text) const = 0;
};

enum class DrawKind { Line, Rectangle, Ellipse, Polygon, Pie, Text };

struct DrawOp {
  DrawKind kind = DrawKind::Line;
  // Line: from, to. Rectangle, Ellipse: two corners. Polygon: its points. Pie: the box's two
  // corners, then a point on the start radial and one on the end radial. Text: its reference
  // point (the top-left of the text, turned with the font's escapement).
  std::vector<ChartPoint> pts;
  ChartPen pen;
  ChartBrush brush;
  ChartFont font;
  Colour textColour = 0;
  std::string text;
};

class ChartCanvas {
 public:
  // A surface of width × height (the client rectangle; for the printer the page's, unused).
  ChartCanvas(int width, int height, const ChartFontMetrics& metrics);

  int width() const { return m_width; }
  int height() const { return m_height; }
  const ChartFontMetrics& metrics() const { return m_metrics; }

  ChartPen pen() const { return m_pen; }
  ChartBrush brush() const { return m_brush; }
  const ChartFont& font() const { return m_font; }
  void setPen(const ChartPen& p) { m_pen = p; }
  void setBrush(const ChartBrush& b) { m_brush = b; }
  void setFont(const ChartFont& f) { m_font = f; }
  void setTextColour(Colour c) { m_textColour = c; }

  // Measures of the selected font.
  int textHeight() const { return m_metrics.textHeight(m_font); }
  int aveCharWidth() const { return m_metrics.aveCharWidth(m_font); }
  int maxCharWidth() const { return m_metrics.maxCharWidth(m_font); }

  void moveTo(int x, int y) { m_current = {x, y}; }
  void lineTo(int x, int y);
  void line(int x1, int y1, int x2, int y2) { moveTo(x1, y1), lineTo(x2, y2); }
  void rectangle(int l, int t, int r, int b);
  void ellipse(int l, int t, int r, int b);
  void polygon(const std::vector<ChartPoint>& pts);
  void pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
  void textOut(int x, int y, std::string_view text);

  const std::vector<DrawOp>& ops() const { return m_ops; }

 private:
  DrawOp& add(DrawKind kind);
  int m_width, m_height;
  const ChartFontMetrics& m_metrics;
  ChartPen m_pen;
  ChartBrush m_brush;
  ChartFont m_font;
  Colour m_textColour = 0;
  ChartPoint m_current;
  std::vector<DrawOp> m_ops;
};

// Selects a pen, brush or font for one shape and puts the previous one back.
class PenScope {
 public:
  PenScope(ChartCanvas& dc, const ChartPen& p) : m_dc(dc), m_old(dc.pen()) { dc.setPen(p); }
  ~PenScope() { m_dc.setPen(m_old); }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  ChartCanvas& m_dc;
  ChartPen m_old;
};

class BrushScope {
 public:
  BrushScope(ChartCanvas& dc, const ChartBrush& b) : m_dc(dc), m_old(dc.brush()) { dc.setBrush(b); }
  ~BrushScope() { m_dc.setBrush(m_old); }
  BrushScope(const BrushScope&) = delete;
  BrushScope& operator=(const BrushScope&) = delete;

 private:
  ChartCanvas& m_dc;
  ChartBrush m_old;
};

class FontScope {
 public:
  FontScope(ChartCanvas& dc, const ChartFont& f) : m_dc(dc), m_old(dc.font()) { dc.setFont(f); }
  ~FontScope() { m_dc.setFont(m_old); }
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  ChartCanvas& m_dc;
  ChartFont m_old;
};

}  // namespace kvchart
