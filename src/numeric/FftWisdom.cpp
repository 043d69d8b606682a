/*
 * Creates FFTW plans for real transforms in single and double precision and imports stored planner
 * wisdom for each. Wisdom is offered to FFTW only when the processor signature and the FFTW
 * version string both equal those recorded with it. Each precision is tried once per process and
 * the outcome is remembered.
 */
#include "numeric/FftWisdom.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

namespace kv::fftwisdom {

namespace {
namespace single {
#include "numeric/FloatFftWisdomData.inc"
}  // namespace single
namespace twofold {
#include "numeric/DoubleFftWisdomData.inc"
}  // namespace twofold

// The wisdom of one precision, taken where it was made on this processor and FFTW build.
bool takeIfMadeHere(const char* madeOn, const char* madeWith, const char* version, const char* wisdom,
                    int (*import)(const char*)) {
  // An empty signature means the processor could not be identified, which counts as a mismatch.
  const std::string processor = ProcessorSignature();
  if (processor.empty() || processor != madeOn || std::strcmp(version, madeWith) != 0) return false;
  // FFTW checks the wisdom against its own configuration too and takes nothing on a mismatch.
  return import(wisdom) != 0;
}
}  // namespace

void PlanFloat(std::size_t n, unsigned rigour, fftwf_plan& toFreq, fftwf_plan& toTime) {
  // The planner may write into the arrays it is given (when it times candidates): arrays of
  // its own, aligned as FloatFftBuffer's (both from fftwf_malloc).
  float* time = fftwf_alloc_real(n);
  // A real transform of n values has n / 2 + 1 complex bins: 5 for n = 8.
  fftwf_complex* freq = fftwf_alloc_complex(n / 2 + 1);
  if (!time || !freq) {
    fftwf_free(time);
    fftwf_free(freq);
    throw std::bad_alloc();
  }
  const int len = static_cast<int>(n);
  toFreq = fftwf_plan_dft_r2c_1d(len, time, freq, rigour);
  // The inverse is planned in place, unlike the forward one: 5 bins hold 10 floats, enough for the
  // 8 results. FFTW's new-array calls need arrays of the same alignment and the same in-place
  // layout as planned.
  toTime = fftwf_plan_dft_c2r_1d(len, freq, reinterpret_cast<float*>(freq), rigour);
  fftwf_free(time);
  fftwf_free(freq);
}

// Plans on the caller's arrays. Any rigour above FFTW_ESTIMATE may overwrite them, so data goes in
// after planning.
fftw_plan PlanDoubleForward(std::size_t n, unsigned rigour, double* time, fftw_complex* freq) {
  return fftw_plan_dft_r2c_1d(static_cast<int>(n), time, freq, rigour);
}

// Running a complex-to-real plan may also destroy freq, unless the flags ask to preserve the
// input.
fftw_plan PlanDoubleBackward(std::size_t n, unsigned rigour, fftw_complex* freq, double* time) {
  return fftw_plan_dft_c2r_1d(static_cast<int>(n), freq, time, rigour);
}

std::string ProcessorSignature() {
#if defined(__x86_64__) && defined(__GNUC__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(0, &a, &b, &c, &d)) return {};
  char vendor[13] = {};
  // CPUID spreads the vendor name over EBX, EDX and ECX in that order; the 13th byte stays zero
  // and ends the string.
  std::memcpy(vendor, &b, 4);
  std::memcpy(vendor + 4, &d, 4);
  std::memcpy(vendor + 8, &c, 4);
  unsigned signature = 0;
  if (__get_cpuid(1, &a, &b, &c, &d)) signature = a;
  char brand[49] = {};
  // The brand text comes from three extended leaves of 16 bytes each, 48 in all plus the
  // terminator. Processors without them leave it empty.
  if (__get_cpuid_max(0x80000000u, nullptr) >= 0x80000004u)
    for (unsigned leaf = 0; leaf < 3; ++leaf) {
      unsigned r[4] = {};
      __get_cpuid(0x80000002u + leaf, &r[0], &r[1], &r[2], &r[3]);
      std::memcpy(brand + 16 * leaf, r, 16);
    }
  char family[16];
  std::snprintf(family, sizeof family, "%08x", signature);
  std::string s = std::string(vendor) + " " + family + " " + brand;
  // Appended in a fixed order, because the signature is compared as a whole string.
  const bool units[] = {__builtin_cpu_supports("sse2") != 0, __builtin_cpu_supports("avx") != 0,
                        __builtin_cpu_supports("fma") != 0, __builtin_cpu_supports("avx2") != 0,
                        __builtin_cpu_supports("avx512f") != 0};
  const char* names[] = {"sse2", "avx", "fma", "avx2", "avx512f"};
  for (std::size_t k = 0; k < std::size(units); ++k)
    if (units[k]) s += std::string(" ") + names[k];
  return s;
#else
  return {};
#endif
}

bool ImportFloatWisdomOnce() {
  // A function-local static is initialised once even when several threads call together; a refusal
  // is kept as well, so later calls never retry.
  static const bool taken = takeIfMadeHere(single::kMadeOnProcessor, single::kMadeWithFftw, fftwf_version,
                                           single::kWisdom, fftwf_import_wisdom_from_string);
  return taken;
}

bool ImportDoubleWisdomOnce() {
  static const bool taken = takeIfMadeHere(twofold::kMadeOnProcessor, twofold::kMadeWithFftw, fftw_version,
                                           twofold::kWisdom, fftw_import_wisdom_from_string);
  return taken;
}

}  // namespace kv::fftwisdom
