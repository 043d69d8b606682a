#pragma once
// The zoom steps of a zooming view: a strictly increasing table of preferred factors, the
// limits every factor is kept in, and the factor that fits a rectangle into a window.
#include <vector>

class CZoomTable {
 public:
  static constexpr float kMinZoom = 0.05f;
  static constexpr float kMaxZoom = 20.0f;

  // 0.125, 1/6, 0.25, 1/3, 0.5, 2/3, 1, 1.5, 2, 3, 4, 6, 8; step 6 is 1.0.
  CZoomTable();

  // Replaces the table; refused (false, table unchanged) when it is empty, starts below
  // kMinZoom, ends above kMaxZoom or is not strictly increasing.
  bool SetZoomTable(const float* factors, int count);
  const std::vector<float>& Steps() const { return m_steps; }
  int Count() const { return static_cast<int>(m_steps.size()); }
  float Step(int index) const { return m_steps[static_cast<std::size_t>(index)]; }
  // The index of a step equal to the factor, or -1.
  int IndexOf(float factor) const;
  // The next step above or below the factor, or -1 when there is none.
  int NextLarger(float factor) const;
  int NextSmaller(float factor) const;

  static float Clamp(float factor);

 private:
  std::vector<float> m_steps;
};

// The factor that fits a rectangle of rectWidth x rectHeight device units (at zoom 1) into a
// client area. The scroll bars may appear or vanish with the zoom, so the client size is taken
// without the bars that are not shown yet, and a bar's room is given back in the direction in
// which the rectangle will not need it.
struct CZoomClient {
  int width = 0, height = 0;           // the client area now
  bool hasVerticalBar = false, hasHorizontalBar = false;
  int verticalBarWidth = 0, horizontalBarHeight = 0;
};
float ZoomFactorForRect(int rectWidth, int rectHeight, const CZoomClient& client);
