// Colour matrices against closed forms: the working space, the neutral settings, negative,
// saturation, hue rotation and the rebuilding that keeps the matrix from drifting.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/general/ColorMatrix.h"

namespace {

// (r, g, b) through a matrix as the drawing applies it (alpha 1).
std::array<double, 3> Apply(const CColorMatrix& m, std::array<double, 3> c) {
  std::array<double, 3> out{};
  for (int j = 0; j < 3; ++j)
    out[j] = c[0] * m.m[0][j] + c[1] * m.m[1][j] + c[2] * m.m[2][j] + m.m[3][j] + m.m[4][j];
  return out;
}

const std::array<double, 3> kColours[] = {
    {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.25, 0.5, 0.75}, {0.9, 0.3, 0.1}};

double Luminance(const std::array<double, 3>& c) {
  return 0.3086 * c[0] + 0.6094 * c[1] + 0.082 * c[2];
}

}  // namespace

TEST(ColorMatrix, WorkingSpaceMatricesAreInverseAndGreenIsLuminance) {
  for (const auto& c : kColours) {
    const auto w = Apply(RgbToWorkingMatrix(), c);
    EXPECT_NEAR(w[1], Luminance(c), 1e-6);
    for (double v : w) {
      EXPECT_GE(v, -1e-6);  // the shifted colour differences stay inside 0..1
      EXPECT_LE(v, 1 + 1e-6);
    }
    const auto back = Apply(WorkingToRgbMatrix(), w);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(back[j], c[j], 1e-3);
  }
  // The product of the 3 x 3 parts is the identity within 1e-3, in both orders.
  for (int order = 0; order < 2; ++order) {
    CColorMatrix p = order ? RgbToWorkingMatrix() : WorkingToRgbMatrix();
    p.Multiply(order ? &WorkingToRgbMatrix() : &RgbToWorkingMatrix(), CColorMatrix::Append);
    for (int r = 0; r < 5; ++r)
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(p.m[r][k], r == k ? 1.0 : 0.0, 1e-3) << r << k;
  }
}

TEST(ColorMatrix, MultiplyOrderKeepsColumnFourAndRejectsMissingArguments) {
  CColorMatrix a, b;
  a.m[0][1] = 2;  // a maps red into green
  b.m[1][2] = 3;  // b maps green into blue
  a.m[0][4] = 7;  // column 4 is never computed
  CColorMatrix ab = a;
  ab.Multiply(&b, CColorMatrix::Append);  // a then b: red reaches blue
  EXPECT_FLOAT_EQ(ab.m[0][2], 6);
  EXPECT_FLOAT_EQ(ab.m[0][4], 7);
  CColorMatrix ba = a;
  ba.Multiply(&b, CColorMatrix::Prepend);  // b then a: nothing reaches blue from red
  EXPECT_FLOAT_EQ(ba.m[0][2], 0);
  EXPECT_EQ(a.Multiply(nullptr), 2);
  EXPECT_EQ(a.TransformVector(nullptr), 2);

  float v[4] = {0, 1, 0, 1};
  CColorMatrix r;
  r.RotateRed(90);  // green turns into blue
  r.TransformVector(v);
  EXPECT_NEAR(v[1], 0, 1e-6);
  EXPECT_NEAR(v[2], 1, 1e-6);
}

TEST(ColorMatrix, NeutralSettingsGiveExactlyTheWorkingToRgbMatrix) {
  EXPECT_EQ(BuildTintMatrix({}), WorkingToRgbMatrix());
  // Settings changed again and again, then back: the same matrix to the bit.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1, 1);
  CTintSettings s;
  const CColorMatrix before = BuildTintMatrix(s);
  for (int i = 0; i < 200; ++i) {
    CTintSettings t;
    t.contrast = 1 + u(rng);
    t.brightness = u(rng);
    t.saturation = 1 + u(rng);
    t.hue = 180 * u(rng);
    t.tintHue = 180 * u(rng);
    t.tintAmount = u(rng);
    t.negative = i % 2;
    BuildTintMatrix(t);
  }
  s.hue = 40;
  EXPECT_NE(BuildTintMatrix(s), before);
  s.hue = 0;
  EXPECT_EQ(BuildTintMatrix(s), before);
}

TEST(ColorMatrix, AdjustmentsAgainstClosedForms) {
  for (const auto& c : kColours) {
    const auto w = Apply(RgbToWorkingMatrix(), c);
    CTintSettings neg;
    neg.negative = true;
    const auto n = Apply(BuildTintMatrix(neg), w);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(n[j], 1 - c[j], 2e-3);

    CTintSettings grey;
    grey.saturation = 0;
    const auto g = Apply(BuildTintMatrix(grey), w);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(g[j], Luminance(c), 2e-3);

    CTintSettings cb;
    cb.contrast = 2;
    cb.brightness = 0.1f;
    const auto k = Apply(BuildTintMatrix(cb), w);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(k[j], 2 * c[j] + 0.1, 4e-3);

    // The hue rotation keeps the luminance and leaves grey alone; a full turn changes nothing.
    for (float deg : {30.0f, 120.0f, -75.0f}) {
      CColorMatrix h;
      h.RotateHue(deg);
      EXPECT_NEAR(Luminance(Apply(h, c)), Luminance(c), 1e-4) << deg;
    }
    CColorMatrix turn;
    turn.RotateHue(360);
    const auto t = Apply(turn, c);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(t[j], c[j], 1e-4);
  }
  CColorMatrix h;
  h.RotateHue(120);
  // The grey axis is turned by the rounded angle of 35 degrees (not 35.26), so grey moves by a
  // few thousandths.
  const auto grey = Apply(h, {0.4, 0.4, 0.4});
  for (double v : grey) EXPECT_NEAR(v, 0.4, 1e-2);
  // A rotation by 120 degrees moves red towards green on the colour wheel.
  const auto red = Apply(h, {1, 0, 0});
  EXPECT_GT(red[1], red[0]);
}
