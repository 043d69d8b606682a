#pragma once
// Built-in planning knowledge (FFTW "wisdom") for the transforms the long runs spend their
// time in: the single-precision ones of the FIR filter's block lengths and the double ones of
// the FFT band filter's. FFTW_ESTIMATE guesses a plan from operation counts; its guess runs
// slower than the plan FFTW finds by timing the candidates (for the long float blocks a fifth
// to a third, for the double blocks of 4096 about a tenth). Timing them at run time would take
// seconds per length and make the plan (and so the last bits of every output) depend on how
// busy the machine was; wisdom timed once and kept here gives the timed plans with the same
// bits on every run.
//
// The wisdom was made on one processor with one FFTW build (tools/make-fft-wisdom.cpp says
// how). It is taken only where both are the same; anywhere else the transforms keep the
// estimated plans, so a wisdom from elsewhere can never give a plan this machine does not run
// best or at all.
#include <fftw3.h>

#include <cstddef>
#include <string>

namespace kv::fftwisdom {

// The float plans of RealFftFloat for length n, made with the planner flags `rigour` on arrays
// as FloatFftBuffer gives them: the forward transform from a real array into a separate
// spectrum (keeping its input), the backward one in place. Shared with the wisdom generator so
// that its wisdom is for exactly these problems. The caller holds the float planner's lock.
void PlanFloat(std::size_t n, unsigned rigour, fftwf_plan& toFreq, fftwf_plan& toTime);

// The double plans of RealFft for length n on its arrays (both from fftw_malloc): the forward
// transform from `time` into the separate spectrum `freq`, the backward one from `freq` into
// `time`. The same calls make the wisdom and the program's plans, so that the wisdom is for
// exactly these problems. The caller holds the double planner's lock.
fftw_plan PlanDoubleForward(std::size_t n, unsigned rigour, double* time, fftw_complex* freq);
fftw_plan PlanDoubleBackward(std::size_t n, unsigned rigour, fftw_complex* freq, double* time);

// The processor as far as FFTW's choice of plans depends on it: vendor, family, model and
// stepping, brand and the vector units FFTW's codelets use. Empty where it cannot be asked.
std::string ProcessorSignature();

// Once per process, before the first plan of its precision (the caller holds that
// precision's planner lock): the built-in wisdom, when this is the processor and the FFTW
// build it was made with. True when it was taken.
bool ImportFloatWisdomOnce();
bool ImportDoubleWisdomOnce();

}  // namespace kv::fftwisdom
