/*
 * Looks up and checks zoom factors in one sorted list of steps, which lets each search stop at its
 * first hit, and separately works out the factor that fits a rectangle into a window.
 */
#include "gui/pictures/ZoomTable.h"

#include <algorithm>
#include <cstdlib>

CZoomTable::CZoomTable()
    : m_steps{0.125f, 1.0f / 6, 0.25f, 1.0f / 3, 0.5f, 2.0f / 3, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f,
              6.0f, 8.0f} {}

bool CZoomTable::SetZoomTable(const float* factors, int count) {
  if (!factors || count <= 0) return false;
  if (factors[0] < kMinZoom || factors[count - 1] > kMaxZoom) return false;
  // Strict order lets the two limit checks above cover the steps in between; the negated test also
  // refuses a NaN here.
  for (int i = 1; i < count; ++i)
    if (!(factors[i] > factors[i - 1])) return false;
  m_steps.assign(factors, factors + count);
  return true;
}

int CZoomTable::IndexOf(float factor) const {
  for (int i = 0; i < Count(); ++i)
    if (m_steps[static_cast<std::size_t>(i)] == factor) return i;
  return -1;
}

int CZoomTable::NextLarger(float factor) const {
  for (int i = 0; i < Count(); ++i)
    if (m_steps[static_cast<std::size_t>(i)] > factor) return i;
  return -1;
}

int CZoomTable::NextSmaller(float factor) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (m_steps[static_cast<std::size_t>(i)] < factor) return i;
  return -1;
}

float CZoomTable::Clamp(float factor) { return std::clamp(factor, kMinZoom, kMaxZoom); }

float ZoomFactorForRect(int rectWidth, int rectHeight, const CZoomClient& client) {
  int cw = client.width, ch = client.height;
  if (!client.hasVerticalBar) cw -= client.verticalBarWidth;
  if (!client.hasHorizontalBar) ch -= client.horizontalBarHeight;
  const long long rw = std::max(1, std::abs(rectWidth));
  const long long rh = std::max(1, std::abs(rectHeight));
  if (rw * ch < rh * cw) {
    // Relatively taller: the height decides; a narrower rectangle needs no horizontal bar.
    if (rw < cw) ch += client.horizontalBarHeight;
    return static_cast<float>(ch - 1) / static_cast<float>(rh);
  }
  // Example: 400 x 100 in an 800 x 600 client, no bars shown, bars 16 thick: 784 x 584 is left,
  // the width decides, 100 < 584 gives the 16 back, and the result is 799 / 400 = 1.9975, one
  // pixel short of the edge.
  if (rh < ch) cw += client.verticalBarWidth;
  return static_cast<float>(cw - 1) / static_cast<float>(rw);
}
