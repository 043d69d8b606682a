#pragma once

// The processor's vector units, asked once per process, for kernels chosen at run time. Only
// where GCC or clang can name the x86-64 units; other builds compile only the plain forms.
#if defined(__x86_64__) && defined(__GNUC__)
namespace kv {

inline bool ProcessorHasAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

// AVX-512 as the kernels use it: the foundation with its 128- and 256-bit forms (VL), beside
// AVX2, which the kernels' narrower tails take.
inline bool ProcessorHasAvx512() {
  static const bool yes =
      ProcessorHasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  return yes;
}

// AVX-512 as above with its 16-bit word forms (BW), for the kernels that permute words.
inline bool ProcessorHasAvx512Bw() {
  static const bool yes = ProcessorHasAvx512() && __builtin_cpu_supports("avx512bw");
  return yes;
}

}  // namespace kv
#endif
