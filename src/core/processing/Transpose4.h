#pragma once
// Four vectors of four doubles turned round in registers: the processing kernels that keep four
// channels in the lanes of one vector read and write each channel's consecutive samples with
// one vector access, instead of one element at a time.
#include <cstdint>

namespace kv {

using Double4 = double __attribute__((vector_size(32)));

// Two vectors' lanes picked by constant indices (0-3 from x, 4-7 from y): GCC's and clang's
// names for the same built-in.
#if defined(__clang__)
#define KV_SHUFFLE4(x, y, i0, i1, i2, i3) __builtin_shufflevector(x, y, i0, i1, i2, i3)
#else
#define KV_SHUFFLE4(x, y, i0, i1, i2, i3) \
  __builtin_shuffle(x, y, (std::int64_t __attribute__((vector_size(32)))){i0, i1, i2, i3})
#endif

// a[j] lane l becomes t[l] lane j; only moves, no value changes.
inline __attribute__((always_inline)) void transpose4(const Double4* a, Double4* t) {
  const Double4 lo01 = KV_SHUFFLE4(a[0], a[1], 0, 4, 2, 6);
  const Double4 hi01 = KV_SHUFFLE4(a[0], a[1], 1, 5, 3, 7);
  const Double4 lo23 = KV_SHUFFLE4(a[2], a[3], 0, 4, 2, 6);
  const Double4 hi23 = KV_SHUFFLE4(a[2], a[3], 1, 5, 3, 7);
  t[0] = KV_SHUFFLE4(lo01, lo23, 0, 1, 4, 5);
  t[1] = KV_SHUFFLE4(hi01, hi23, 0, 1, 4, 5);
  t[2] = KV_SHUFFLE4(lo01, lo23, 2, 3, 6, 7);
  t[3] = KV_SHUFFLE4(hi01, hi23, 2, 3, 6, 7);
}

#undef KV_SHUFFLE4

}  // namespace kv
