#pragma once
// Built-in planning knowledge (FFTW "wisdom") for the single-precision transforms of the FIR
// filter's block lengths. FFTW_ESTIMATE guesses a plan from operation counts; for the long
// blocks its guess runs a fifth to a third slower than the plan FFTW finds by timing the
// candidates. Timing them at run time would take seconds per length and make the plan (and so
// the last bits of every output) depend on how busy the machine was; wisdom timed once and
// kept here gives the timed plans with the same bits on every run.
//
// The wisdom was made on one processor with one FFTW build (tools/make-float-fft-wisdom.cpp
// says how). It is taken only where both are the same; anywhere else the transforms keep the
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

// The processor as far as FFTW's choice of plans depends on it: vendor, family, model and
// stepping, brand and the vector units FFTW's codelets use. Empty where it cannot be asked.
std::string ProcessorSignature();

// Once per process, before the first float plan (the caller holds the float planner's lock):
// the built-in wisdom, when this is the processor and the FFTW build it was made with.
// True when it was taken.
bool ImportFloatWisdomOnce();

}  // namespace kv::fftwisdom
