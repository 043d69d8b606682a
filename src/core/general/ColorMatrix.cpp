#include "core/general/ColorMatrix.h"

#include <cmath>
#include <mutex>

#include "core/general/Globals.h"

namespace {

constexpr float kLumR = 0.3086f;
constexpr float kLumG = 0.6094f;
constexpr float kLumB = 0.082f;

CColorMatrix FromRows(const float (&rows)[5][5]) {
  CColorMatrix c;
  for (int r = 0; r < 5; ++r)
    for (int k = 0; k < 5; ++k) c.m[r][k] = rows[r][k];
  return c;
}

// The two fixed matrices of the luminance-keeping hue rotation: turn the grey axis onto the
// blue axis and shear the luminance plane flat (pre), and back (post). Built once per run.
void PrepareHueMatrices() {
  static std::once_flag once;
  std::call_once(once, [] {
    CColorMatrix& pre = g_HueMatrix1;
    CColorMatrix& post = g_HueMatrix2;
    pre.Reset();
    post.Reset();
    pre.RotateRed(45.0f, CColorMatrix::Prepend);
    pre.RotateGreen(-35.0f, CColorMatrix::Append);
    float lum[4] = {kLumR, kLumG, kLumB, 1.0f};
    pre.TransformVector(lum);
    const float shearRed = lum[0] / lum[2];
    const float shearGreen = lum[1] / lum[2];
    pre.ShearBlue(shearRed, shearGreen, CColorMatrix::Append);
    post.ShearBlue(-shearRed, -shearGreen, CColorMatrix::Prepend);
    post.RotateGreen(35.0f, CColorMatrix::Append);
    post.RotateRed(-45.0f, CColorMatrix::Append);
  });
}

}  // namespace

int CColorMatrix::Reset() {
  for (auto& row : m) row.fill(0.0f);
  for (int i = 0; i < 5; ++i) m[i][i] = 1.0f;
  return 0;
}

int CColorMatrix::Multiply(const CColorMatrix* other, int order) {
  if (!other) return 2;
  const auto& a = order == Append ? m : other->m;
  const auto& b = order == Append ? other->m : m;
  std::array<std::array<float, 5>, 5> product = m;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 5; ++k) sum += a[r][k] * b[k][c];
      product[r][c] = sum;
    }
  m = product;
  return 0;
}

int CColorMatrix::TransformVector(float* v) const {
  if (!v) return 2;
  float out[4];
  for (int j = 0; j < 4; ++j) {
    float sum = m[4][j];
    for (int i = 0; i < 4; ++i) sum += v[i] * m[i][j];
    out[j] = sum;
  }
  for (int j = 0; j < 4; ++j) v[j] = out[j];
  return 0;
}

// The identity with (r, g, b, a) on the diagonal (a scaling) or in row 4 (a translation).
int CColorMatrix::MultiplyByFour(bool diagonal, float r, float g, float b, float a, int order) {
  CColorMatrix t;
  const float v[4] = {r, g, b, a};
  for (int k = 0; k < 4; ++k) (diagonal ? t.m[k][k] : t.m[4][k]) = v[k];
  return Multiply(&t, order);
}

int CColorMatrix::Scale(float r, float g, float b, float a, int order) {
  return MultiplyByFour(true, r, g, b, a, order);
}

int CColorMatrix::Translate(float r, float g, float b, float a, int order) {
  return MultiplyByFour(false, r, g, b, a, order);
}

// A rotation in the plane of channels i and j: m[i][i] = m[j][j] = c, m[i][j] = s,
// m[j][i] = -s.
int CColorMatrix::RotatePlane(int i, int j, float degrees, int order) {
  const float phi = degrees * g_fDegToRad;
  const float c = std::cos(phi), s = std::sin(phi);
  CColorMatrix r;
  r.m[i][i] = r.m[j][j] = c;
  r.m[i][j] = s;
  r.m[j][i] = -s;
  return Multiply(&r, order);
}

int CColorMatrix::RotateRed(float degrees, int order) { return RotatePlane(1, 2, degrees, order); }
int CColorMatrix::RotateGreen(float degrees, int order) { return RotatePlane(2, 0, degrees, order); }
int CColorMatrix::RotateBlue(float degrees, int order) { return RotatePlane(0, 1, degrees, order); }

int CColorMatrix::ShearBlue(float redFactor, float greenFactor, int order) {
  CColorMatrix s;
  s.m[0][2] = redFactor;
  s.m[1][2] = greenFactor;
  return Multiply(&s, order);
}

int CColorMatrix::SetSaturation(float s, int order) {
  const float t = 1.0f - s;
  CColorMatrix sat;
  const float w[3] = {kLumR, kLumG, kLumB};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) sat.m[r][c] = t * w[r] + (r == c ? s : 0.0f);
  return Multiply(&sat, order);
}

int CColorMatrix::RotateHue(float degrees) {
  PrepareHueMatrices();
  Multiply(&g_HueMatrix1, Append);
  RotateBlue(degrees, Append);
  return Multiply(&g_HueMatrix2, Append);
}

int CColorMatrix::Tint(float hueDegrees, float amount) {
  RotateHue(hueDegrees);
  Scale(1.0f, 1.0f, 1.0f + amount, 1.0f, Append);
  return RotateHue(-hueDegrees);
}

const CColorMatrix& RgbToWorkingMatrix() {
  // The blue colour difference is 0.5 (b - Y) / (1 - 0.082): its green weight is
  // 0.5 x 0.6094 / 0.918 = 0.3319, so that grey has no colour difference and this matrix is
  // the inverse of the one below.
  static const CColorMatrix c = FromRows({{0.5f, 0.3086f, -0.1681f, 0, 0},
                                          {-0.4407f, 0.6094f, -0.3319f, 0, 0},
                                          {-0.0593f, 0.082f, 0.5f, 0, 0},
                                          {0, 0, 0, 1, 0},
                                          {0.5f, 0, 0.5f, 0, 1}});
  return c;
}

const CColorMatrix& WorkingToRgbMatrix() {
  static const CColorMatrix c = FromRows({{1.383f, -0.7002f, 0, 0, 0},
                                          {1, 1, 1, 0, 0},
                                          {0, -0.247f, 1.836f, 0, 0},
                                          {0, 0, 0, 1, 0},
                                          {-0.6914f, 0.4736f, -0.918f, 0, 1}});
  return c;
}

CColorMatrix BuildTintMatrix(const CTintSettings& s) {
  CColorMatrix c = WorkingToRgbMatrix();
  if (s.negative) {
    c.ScaleColour(-1.0f, CColorMatrix::Append);
    c.TranslateColour(1.0f, CColorMatrix::Append);
  }
  c.ScaleColour(s.contrast, CColorMatrix::Append);
  c.TranslateColour(s.brightness, CColorMatrix::Append);
  c.SetSaturation(s.saturation, CColorMatrix::Append);
  // A hue rotation by 0 and a tint of amount 0 are the identity only up to rounding of the
  // fixed hue matrices; leaving them out keeps the neutral settings exact.
  if (s.hue != 0.0f) c.RotateHue(s.hue);
  if (s.tintAmount != 0.0f) c.Tint(s.tintHue, s.tintAmount);
  return c;
}
