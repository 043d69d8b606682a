#pragma once
// Long FIR filters as FFT convolution in overlap-save form, in single precision (the channels
// are floats in memory and the transforms are nearly all of a run's time).
//
// FirKernel holds the spectrum of the taps for one block length; it is made once per distinct
// filter and shared read-only by every channel and worker using it. A zero-phase kernel is the
// taps applied forwards and then backwards, done as one convolution with their autocorrelation
// g(m) = sum_k h[k] h[k + m], |m| < L: its spectrum is |H|², real when g is placed around index
// 0, so the two passes become one with no lag and the amplitude response squared.
//
// FirConvolver is one channel's running state over a sequence of inputs X(0), X(1), ...: each
// block of Advance() new outputs costs one forward and one backward transform. Inputs are
// fetched and outputs emitted in increasing order, and input i + L - 1 (the sample at output
// i's position) is always fetched before output i is emitted, so a caller may write each output
// over its sample. A block's transforms run in a FirScratch, which holds nothing from one block
// to the next: one per worker serves every channel the worker filters, so the memory a run
// touches grows with the workers, not with the channels.
#include <algorithm>
#include <atomic>
#include <complex>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "numeric/RealFftFloat.h"
#include "platform/LargeMemory.h"

class FirScratch;

class FirKernel {
 public:
  // `expected`: about how many outputs one run will make (bounds the block length).
  FirKernel(const float* h, std::size_t taps, bool zeroPhase, std::uint64_t expected);
  // The same made in two parts later, from any threads: the float transforms' plans
  // (MakePlans) and the taps' spectrum (MakeSpectrum). Until then Convolve reads a block's
  // inputs and waits for the plans before its forward transform and for the spectrum before
  // the product, so the blocks' first steps and the kernel are made side by side.
  struct Later {};
  FirKernel(const float* h, std::size_t taps, bool zeroPhase, std::uint64_t expected, Later);
  void MakePlans();
  void MakeSpectrum();

  // The block length and span a kernel of these taps will have, before it is made.
  static std::size_t BlockLengthFor(std::size_t taps, bool zeroPhase, std::uint64_t expected);
  static std::size_t SpanFor(std::size_t taps, bool zeroPhase) {
    return zeroPhase ? 2 * std::max<std::size_t>(taps, 1) - 1 : std::max<std::size_t>(taps, 1);
  }

  std::size_t Taps() const { return m_taps; }
  bool ZeroPhase() const { return m_zeroPhase; }
  // Inputs one output depends on: L causal, 2L - 1 zero phase.
  std::size_t Span() const { return m_span; }
  std::size_t BlockLength() const { return m_block; }
  std::size_t Bins() const { return m_block / 2 + 1; }
  std::size_t Advance() const { return m_block - m_span + 1; }
  const kv::RealFftFloat& Fft() const {
    m_plans.Wait();
    return *m_fft;
  }

  // The block's spectrum times the taps' (scaled by 1/M), in place.
  void Multiply(std::complex<float>* x) const;

  // One block of n outputs: fill(k, in) puts its k inputs into `in`; the outputs, in the
  // scratch (fitted to this kernel), stay valid until its next use. The kernel is only read, so
  // blocks in different scratches may be computed at the same time.
  template <class Fill>
  const float* Convolve(FirScratch& scratch, Fill&& fill, std::size_t n) const;
  // Convolve in two halves: Transform reads the block's inputs and leaves their spectrum in the
  // scratch, Finish makes the outputs from it. A block transformed before the taps' spectrum is
  // made (SpectrumReady) can wait in its scratch while others are transformed.
  template <class Fill>
  void Transform(FirScratch& scratch, Fill&& fill, std::size_t n) const;
  const float* Finish(FirScratch& scratch) const;
  bool SpectrumReady() const { return m_spectrumMade.Done(); }
  // Both parts made, neither failed: the kernel can serve any later run of its taps.
  bool Made() const { return m_plans.Made() && m_spectrumMade.Made(); }

 private:
  // A part made once, waited for by the blocks needing it; a part that failed passes its error
  // on to every block.
  class Part {
   public:
    bool Done() const { return m_done.load(std::memory_order_acquire); }
    bool Made() const { return Done() && !m_error; }
    void Wait() const {
      if (m_done.load(std::memory_order_acquire)) return rethrow();
      std::unique_lock lock(m_m);
      m_cv.wait(lock, [&] { return m_done.load(std::memory_order_relaxed); });
      rethrow();
    }
    template <class Make>
    void Run(Make&& make) {
      std::exception_ptr error;
      try {
        make();
      } catch (...) {
        error = std::current_exception();
      }
      {
        std::lock_guard lock(m_m);
        m_error = error;
        m_done.store(true, std::memory_order_release);
      }
      m_cv.notify_all();
    }

   private:
    void rethrow() const {
      if (m_error) std::rethrow_exception(m_error);
    }
    mutable std::mutex m_m;
    mutable std::condition_variable m_cv;
    std::atomic<bool> m_done{false};
    std::exception_ptr m_error;
  };

  std::size_t m_taps, m_span, m_block;
  bool m_zeroPhase;
  std::vector<float> m_h;  // the taps, until the spectrum is made
  Part m_plans, m_spectrumMade;
  std::unique_ptr<kv::RealFftFloat> m_fft;
  // Causal: the complex spectrum of the taps. Zero phase: |H|², real (m_real).
  kv::FloatFftBuffer<std::complex<float>> m_spectrum;
  kv::FloatFftBuffer<float> m_real;
};

// Kernels of finished runs, kept for the next run of the same taps (the same filter run again,
// the next file of the same rate): their plans and the taps' spectrum cost a long filter's run
// on all workers about a third of its time, most of it before the first block can be finished.
// A kernel is only read once made, so runs at the same time may share one. The latest few are
// kept, within a bound on their memory; the shelf is never destroyed, as it must not outlive
// the transform planner at exit.
class FirKernelShelf {
 public:
  static FirKernelShelf& instance();
  // The kernel of exactly these taps, kind and block length, or null.
  std::shared_ptr<const FirKernel> take(const std::vector<float>& taps, bool zeroPhase, std::size_t block);
  // Kept only when made; the oldest kernels leave for it when the bound is reached.
  void keep(const std::vector<float>& taps, std::shared_ptr<const FirKernel> kernel);
  // Drops every kept kernel (a run under way keeps those it holds).
  void clear();

 private:
  struct Entry {
    std::vector<float> taps;
    std::shared_ptr<const FirKernel> kernel;
    std::size_t bytes;
  };
  std::mutex m_mutex;
  std::vector<Entry> m_entries;  // oldest first
};

// The transform memory of one block: its inputs and its spectrum (the outputs come back in the
// spectrum's place).
class FirScratch {
 public:
  // Room for the kernel's blocks (kept when already large enough).
  void Fit(const FirKernel& kernel);
  float* In() const { return m_in.data(); }
  std::complex<float>* Freq() const { return m_freq.data(); }

 private:
  kv::LargeArray<float> m_in;
  kv::LargeArray<std::complex<float>> m_freq;
};

class FirConvolver {
 public:
  explicit FirConvolver(const FirKernel& kernel) : m_k(kernel) {}

  const FirKernel& Kernel() const { return m_k; }

  // A new sequence of `outputs` outputs from outputs + Span() - 1 inputs, where
  //   causal:     Y(i) = sum_k h[k] X(i + L - 1 - k)        (Y(i) at the place of X(i + L - 1)),
  //   zero phase: Y(i) = sum_m g(m) X(i + L - 1 + m).
  void Begin(std::uint64_t outputs) {
    m_outputs = outputs;
    m_done = 0;
  }
  std::uint64_t Done() const { return m_done; }
  bool Finished() const { return m_done >= m_outputs; }

  // The next block: up to Advance() outputs from inputs X(Done()) on. fetch(i0, n, dst)
  // delivers X(i0 .. i0 + n - 1) as floats; emit(i0, n, y) receives Y(i0 .. i0 + n - 1), valid
  // until the scratch (fitted to the kernel) is used again. False when there was nothing left.
  template <class Fetch, class Emit>
  bool Step(FirScratch& scratch, Fetch&& fetch, Emit&& emit) {
    std::uint64_t i0 = 0;
    std::size_t b = 0;
    if (!Plan(i0, b)) return false;
    emit(i0, b, m_k.Convolve(scratch, [&](std::size_t n, float* in) { fetch(i0, n, in); }, b));
    return true;
  }

  // Step in two halves, so that several blocks of one sequence can be transformed at the same
  // time: Plan claims the next block (its first output i0 and its n outputs) and moves on;
  // the kernel's Convolve computes it later, from any thread.
  bool Plan(std::uint64_t& i0, std::size_t& n) {
    if (m_done >= m_outputs) return false;
    i0 = m_done;
    n = static_cast<std::size_t>(std::min<std::uint64_t>(m_k.Advance(), m_outputs - m_done));
    m_done += n;
    return true;
  }

 private:
  const FirKernel& m_k;
  std::uint64_t m_outputs = 0, m_done = 0;
};

template <class Fill>
const float* FirKernel::Convolve(FirScratch& scratch, Fill&& fill, std::size_t n) const {
  Transform(scratch, std::forward<Fill>(fill), n);
  return Finish(scratch);
}

template <class Fill>
void FirKernel::Transform(FirScratch& scratch, Fill&& fill, std::size_t n) const {
  const std::size_t M = BlockLength(), keep = Span() - 1;
  float* in = scratch.In();
  fill(keep + n, in);
  std::fill(in + keep + n, in + M, 0.0f);
  Fft().forward(in, scratch.Freq());
}

inline const float* FirKernel::Finish(FirScratch& scratch) const {
  const std::size_t keep = Span() - 1;
  Multiply(scratch.Freq());
  const float* y = Fft().backward(scratch.Freq());
  // Causal: the valid outputs of the circular convolution start after the taps' span; zero
  // phase: g sits around index 0, so they start half a span (L - 1) in.
  return y + (ZeroPhase() ? Taps() - 1 : keep);
}
