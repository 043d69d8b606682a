#pragma once
// Linear convolution through the FFT: z_k = sum_j x_j · y_(k-j), k = 0 .. nx + ny - 2.
#include <vector>

namespace kv {

// Empty when either input is empty.
std::vector<double> convolve(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace kv
