#pragma once
// Four vectors of four doubles turned round in registers: the processing kernels that keep four
// channels in the lanes of one vector read and write each channel's consecutive samples with
// one vector access, instead of one element at a time.
#include <cstdint>

namespace kv {

using Double4 = double __attribute__((vector_size(32)));

// a[j] lane l becomes t[l] lane j; only moves, no value changes.
inline __attribute__((always_inline)) void transpose4(const Double4* a, Double4* t) {
  using Index = std::int64_t __attribute__((vector_size(32)));
  const Double4 lo01 = __builtin_shuffle(a[0], a[1], Index{0, 4, 2, 6});
  const Double4 hi01 = __builtin_shuffle(a[0], a[1], Index{1, 5, 3, 7});
  const Double4 lo23 = __builtin_shuffle(a[2], a[3], Index{0, 4, 2, 6});
  const Double4 hi23 = __builtin_shuffle(a[2], a[3], Index{1, 5, 3, 7});
  t[0] = __builtin_shuffle(lo01, lo23, Index{0, 1, 4, 5});
  t[1] = __builtin_shuffle(hi01, hi23, Index{0, 1, 4, 5});
  t[2] = __builtin_shuffle(lo01, lo23, Index{2, 3, 6, 7});
  t[3] = __builtin_shuffle(hi01, hi23, Index{2, 3, 6, 7});
}

}  // namespace kv
