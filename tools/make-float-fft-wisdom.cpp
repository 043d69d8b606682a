// Makes src/numeric/FloatFftWisdomData.inc: FFTW's wisdom for the single-precision transforms
// of the FIR filter's block lengths (powers of two from 2^12 to 2^19, the lengths of filters up
// to 65,535 taps zero phase; longer blocks keep estimated plans), timed with FFTW_PATIENT on
// the plans RealFftFloat makes, with the processor and FFTW build it was made on.
//
// Build and run from the repository's top folder, on an otherwise idle core (the timings pick
// the plans; a busy core picks worse ones). The longest length takes some two minutes:
//
//   g++ -std=c++20 -O2 -Isrc tools/make-float-fft-wisdom.cpp src/numeric/FloatFftWisdom.cpp
//       -lfftw3f -o /tmp/make-float-fft-wisdom      (one line)
//   taskset -c 0 /tmp/make-float-fft-wisdom > src/numeric/FloatFftWisdomData.inc
//
// The wisdom applies only on a processor of the same signature with the same FFTW build: made
// elsewhere, the program keeps its estimated plans there. Made here on an AMD EPYC (Zen 4,
// AVX-512) under Debian 12's FFTW 3.3.10, whose codelets go as far as AVX.
#include <fftw3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "numeric/FloatFftWisdom.h"

int main(int argc, char** argv) {
  int lowest = 12, highest = 19;
  if (argc == 3) lowest = std::atoi(argv[1]), highest = std::atoi(argv[2]);
  for (int e = lowest; e <= highest; ++e) {
    fftwf_plan toFreq = nullptr, toTime = nullptr;
    kv::fftwisdom::PlanFloat(std::size_t{1} << e, FFTW_PATIENT, toFreq, toTime);
    if (!toFreq || !toTime) return 1;
    fftwf_destroy_plan(toFreq);
    fftwf_destroy_plan(toTime);
    std::fprintf(stderr, "2^%d planned\n", e);
  }
  char* wisdom = fftwf_export_wisdom_to_string();
  if (!wisdom) return 1;
  const std::time_t now = std::time(nullptr);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", std::gmtime(&now));
  std::printf("// Made by tools/make-float-fft-wisdom.cpp on %s (FFTW_PATIENT, lengths 2^%d to 2^%d).\n", day, lowest,
              highest);
  std::printf("constexpr char kMadeOnProcessor[] = \"%s\";\n", kv::fftwisdom::ProcessorSignature().c_str());
  std::printf("constexpr char kMadeWithFftw[] = \"%s\";\n", fftwf_version);
  std::printf("constexpr char kWisdom[] = R\"(%s)\";\n", wisdom);
  fftwf_free(wisdom);
  return 0;
}
