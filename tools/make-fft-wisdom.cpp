// Makes the built-in FFTW wisdom of src/numeric: for the single-precision transforms of the FIR
// filter's block lengths (FloatFftWisdomData.inc: powers of two from 2^12 to 2^19, the lengths
// of filters up to 65,535 taps zero phase; longer blocks keep estimated plans), or for the
// double transforms of the FFT band filter's block lengths (DoubleFftWisdomData.inc: 2^8 to
// 2^17, every length the filter takes), timed with FFTW_PATIENT on the plans RealFftFloat and
// RealFft make, with the processor and FFTW build it was made on.
//
// Build and run from the repository's top folder, on an otherwise idle core (the timings pick
// the plans; a busy core picks worse ones). The longest length takes some two minutes:
//
//   g++ -std=c++20 -O2 -Isrc tools/make-fft-wisdom.cpp src/numeric/FftWisdom.cpp
//       -lfftw3f -lfftw3 -o /tmp/make-fft-wisdom      (one line)
//   taskset -c 0 /tmp/make-fft-wisdom float > src/numeric/FloatFftWisdomData.inc
//   taskset -c 0 /tmp/make-fft-wisdom double > src/numeric/DoubleFftWisdomData.inc
//
// (a third and fourth argument give other lowest and highest powers of two). The wisdom
// applies only on a processor of the same signature with the same FFTW build: made elsewhere,
// the program keeps its estimated plans there. Made here on an AMD EPYC (Zen 4, AVX-512) under
// Debian 12's FFTW 3.3.10, whose codelets go as far as AVX.
#include <fftw3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "numeric/FftWisdom.h"

namespace {

bool planFloat(std::size_t n) {
  fftwf_plan toFreq = nullptr, toTime = nullptr;
  kv::fftwisdom::PlanFloat(n, FFTW_PATIENT, toFreq, toTime);
  const bool made = toFreq && toTime;
  if (toFreq) fftwf_destroy_plan(toFreq);
  if (toTime) fftwf_destroy_plan(toTime);
  return made;
}

// On arrays as RealFft's own: both from fftw_malloc, the spectrum apart from the samples.
bool planDouble(std::size_t n) {
  double* time = fftw_alloc_real(n);
  fftw_complex* freq = fftw_alloc_complex(n / 2 + 1);
  bool made = false;
  if (time && freq) {
    fftw_plan toFreq = kv::fftwisdom::PlanDoubleForward(n, FFTW_PATIENT, time, freq);
    fftw_plan toTime = kv::fftwisdom::PlanDoubleBackward(n, FFTW_PATIENT, freq, time);
    made = toFreq && toTime;
    if (toFreq) fftw_destroy_plan(toFreq);
    if (toTime) fftw_destroy_plan(toTime);
  }
  fftw_free(time);
  fftw_free(freq);
  return made;
}

}  // namespace

int main(int argc, char** argv) {
  const bool single = argc >= 2 && std::strcmp(argv[1], "float") == 0;
  if (argc < 2 || (!single && std::strcmp(argv[1], "double") != 0)) {
    std::fprintf(stderr, "usage: make-fft-wisdom float|double [lowest highest]\n");
    return 2;
  }
  int lowest = single ? 12 : 8, highest = single ? 19 : 17;
  if (argc == 4) lowest = std::atoi(argv[2]), highest = std::atoi(argv[3]);
  for (int e = lowest; e <= highest; ++e) {
    if (!(single ? planFloat(std::size_t{1} << e) : planDouble(std::size_t{1} << e))) return 1;
    std::fprintf(stderr, "2^%d planned\n", e);
  }
  char* wisdom = single ? fftwf_export_wisdom_to_string() : fftw_export_wisdom_to_string();
  if (!wisdom) return 1;
  const std::time_t now = std::time(nullptr);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", std::gmtime(&now));
  std::printf("// Made by tools/make-fft-wisdom.cpp (%s) on %s (FFTW_PATIENT, lengths 2^%d to 2^%d).\n", argv[1], day,
              lowest, highest);
  std::printf("constexpr char kMadeOnProcessor[] = \"%s\";\n", kv::fftwisdom::ProcessorSignature().c_str());
  std::printf("constexpr char kMadeWithFftw[] = \"%s\";\n", single ? fftwf_version : fftw_version);
  std::printf("constexpr char kWisdom[] = R\"(%s)\";\n", wisdom);
  if (single) fftwf_free(wisdom);
  else fftw_free(wisdom);
  return 0;
}
