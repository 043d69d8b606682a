#pragma once
// CColorMatrix: a 5 x 5 single-float colour matrix (red, green, blue, alpha and the constant
// column), as the picture colouring applies it while drawing. A new matrix is the identity.
#include <array>

class CColorMatrix {
 public:
  CColorMatrix() {
    for (auto& row : m) row.fill(0.0f);
    for (int i = 0; i < 5; ++i) m[i][i] = 1.0f;
  }
  std::array<std::array<float, 5>, 5> m;
};
