#pragma once
// The linear plant of the demonstration solver and of the drive-iteration example that was
// made for it. Response j answers drive i through a short FIR filter h(j, i):
//   y_j[k] = sum_i sum_m h(j, i, m) x_i[k - m]
// Two drives and two responses couple through the table below; further ones (a model of the
// user's own) each answer their own drive unchanged. Both the solver and the example's
// desired response are computed here, so the iteration's target is reachable exactly.
#include <cstddef>
#include <vector>

namespace demoplant {

inline constexpr int kTaps = 3;
inline constexpr double kFir[2][2][kTaps] = {{{1.0, 0.5, 0.25}, {0.3, 0.15, 0.0}},
                                             {{-0.2, 0.1, 0.0}, {0.8, 0.4, -0.2}}};

inline double Tap(std::size_t j, std::size_t i, int m) {
  if (j < 2 && i < 2) return kFir[j][i][m];
  return (i == j && m == 0) ? 1.0 : 0.0;
}

// The responses of `requests` outputs to the drives (drives[i][k], every drive equally long).
inline std::vector<std::vector<double>> Respond(const std::vector<std::vector<double>>& drives,
                                                std::size_t requests) {
  const std::size_t points = drives.empty() ? 0 : drives[0].size();
  std::vector<std::vector<double>> y(requests, std::vector<double>(points, 0.0));
  for (std::size_t j = 0; j < requests; ++j)
    for (std::size_t i = 0; i < drives.size(); ++i)
      for (int m = 0; m < kTaps; ++m) {
        const double h = Tap(j, i, m);
        if (h == 0.0) continue;
        for (std::size_t k = static_cast<std::size_t>(m); k < points && k < drives[i].size(); ++k)
          y[j][k] += h * drives[i][k - static_cast<std::size_t>(m)];
      }
  return y;
}

}  // namespace demoplant
