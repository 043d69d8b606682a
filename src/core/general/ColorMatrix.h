#pragma once
// CColorMatrix: a 5 x 5 single-float colour matrix (red, green, blue, alpha and the constant
// column), as the picture colouring applies it while drawing. A new matrix is the identity.
//
// A colour is the row vector (r, g, b, a, 1) with components in 0..1 and the result is that
// vector times the matrix, so row 4 holds the offsets. Every operation that combines takes an
// order: Append applies the new operation after the matrix, Prepend before it. The
// operations return 0, or 2 for a missing argument.
#include <array>

class CColorMatrix {
 public:
  enum Order { Prepend = 0, Append = 1 };

  CColorMatrix() { Reset(); }

  int Reset();
  // Append: this = this x other; prepend: this = other x this. Only the first four columns of
  // the product are computed; column 4 of this matrix stays as it was.
  int Multiply(const CColorMatrix* other, int order = Append);
  // v = (r, g, b, a): v[j] becomes m[4][j] + sum over i of v[i] x m[i][j].
  int TransformVector(float* v) const;

  int Scale(float r, float g, float b, float a, int order = Append);
  int ScaleColour(float s, int order = Append) { return Scale(s, s, s, 1, order); }
  int Translate(float r, float g, float b, float a, int order = Append);
  int TranslateColour(float t, int order = Append) { return Translate(t, t, t, 0, order); }
  // Rotations in the plane of the two other channels, angles in degrees.
  int RotateRed(float degrees, int order = Append);
  int RotateGreen(float degrees, int order = Append);
  int RotateBlue(float degrees, int order = Append);
  int ShearBlue(float redFactor, float greenFactor, int order = Append);
  // Saturation about the luminance weights 0.3086, 0.6094, 0.082 (0 gives grey levels).
  int SetSaturation(float s, int order = Append);
  // A hue rotation that keeps the luminance; always appends.
  int RotateHue(float degrees);
  // A colour tint of the given hue and amount (-1..1).
  int Tint(float hueDegrees, float amount);

  bool operator==(const CColorMatrix& o) const { return m == o.m; }

  std::array<std::array<float, 5>, 5> m;

 private:
  int MultiplyByFour(bool diagonal, float r, float g, float b, float a, int order);
  int RotatePlane(int i, int j, float degrees, int order);
};

// The working colour space of pictures: green holds the luminance (weights 0.3086, 0.6094,
// 0.082), red and blue the two colour differences shifted by 0.5.
const CColorMatrix& RgbToWorkingMatrix();
const CColorMatrix& WorkingToRgbMatrix();

// The adjustments of the tint pane, as values (not slider positions).
struct CTintSettings {
  float contrast = 1.0f;     // 0.2 .. 4
  float brightness = 0.0f;   // -1 .. 1
  float saturation = 1.0f;   // 0 .. 3
  float hue = 0.0f;          // degrees, -180 .. 180
  float gamma = 1.0f;        // 0.2 .. 4
  float tintHue = 0.0f;      // degrees
  float tintAmount = 0.0f;   // -1 .. 1
  bool negative = false;
};

// The drawing matrix of a picture kept in the working space: working-to-RGB followed by the
// adjustments. Always rebuilt from the start, so moving a control back restores the matrix.
CColorMatrix BuildTintMatrix(const CTintSettings& s);
