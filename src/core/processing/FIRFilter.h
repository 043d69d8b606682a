#pragma once
// FIRFilter: the FIR filter command. One FIRChannel per channel of the document's selection;
// for every file the coefficients are designed for the file's own rate, the file is read in
// blocks, each selected channel is filtered as a stream on all cores (its transform blocks are
// the work items, so that one long channel uses every core too; each block is the one a single
// worker would make, so the result is the same for any worker count), and the filtered samples are written to a
// new file with the suffix "F" while the rest is read and filtered. A few channels of a float RPC
// III file, all filtered, are not read ahead: each block reads its own inputs on its worker. Output channels whose range
// cannot hold the filtered values are widened, and the file is filtered and written again.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/processing/FirDesign.h"
#include "core/processing/ProcessingCommand.h"

// Ranges of at most this many samples are filtered one after the other.
constexpr std::uint64_t kFirRangeLength = 50000000;

// Consecutive ranges of at most `length` samples covering first..last.
std::vector<std::pair<std::uint64_t, std::uint64_t>> FirRanges(std::uint64_t first, std::uint64_t last,
                                                               std::uint64_t length = kFirRangeLength);

// Filters one channel held in memory (d[k - 1] is sample k of `count`) range by range in
// place. Before a range the L samples preceding it are fed in (the first sample where there
// are none), after it the samples following it (the last sample where there are none), so the
// filter's transients stay outside. Without zero phase the filter is causal (the output lags
// by (L - 1) / 2); with zero phase the result is that of filtering forwards and then the
// forward result backwards, which cancels the lag and squares the amplitude response. Every
// written value updates lo and hi.
void FirFilterChannel(float* d, std::uint64_t count, const std::vector<float>& h,
                      const std::vector<std::pair<std::uint64_t, std::uint64_t>>& ranges,
                      bool zeroPhase, double& lo, double& hi);

class FirKernel;
class FirScratch;

// One channel filtered as a stream, as FirFilterChannel filters it in memory: the file's samples
// are fed in order, and the filtered samples of the ranges come out in order as soon as every
// input they depend on has been fed; the stream keeps only the inputs it still needs, so a run
// holds a transform block and a piece per channel instead of whole channels. The kernel (taps
// and zero-phase choice) is shared between channels, and the transforms run in a scratch the
// caller may share between the streams it drains one after the other.
class FirStream {
 public:
  // `piece`: about how many samples one Feed gives (the ring grows for more).
  FirStream(const FirKernel& kernel, std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges,
            std::uint64_t count, std::size_t piece = 65536);
  // The same with the ring in the caller's memory (`capacity` values, kept until the stream
  // ends; a ring that must grow moves into memory of the stream's own).
  FirStream(const FirKernel& kernel, std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges,
            std::uint64_t count, float* ring, std::size_t capacity);
  // Read from the file by the blocks themselves instead of fed: read(t, n, dst) gives samples
  // t .. t + n - 1 (within 1 .. count) from any thread, so every block's inputs are there from
  // the start and the blocks of one channel read their inputs on the workers that compute them.
  // Such a stream is never fed.
  using Source = std::function<void(std::uint64_t, std::size_t, float*)>;
  FirStream(const FirKernel& kernel, std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges,
            std::uint64_t count, Source read);
  ~FirStream();
  FirStream(const FirStream&) = delete;
  FirStream& operator=(const FirStream&) = delete;

  // The file's next n samples (from doubles rounded to float; null: zeros).
  void Feed(const float* x, std::size_t n);
  void Feed(const double* x, std::size_t n);
  // Filters as far as the samples fed allow; emit(t, n, y) receives the filtered samples
  // t .. t + n - 1 (1-based), in order.
  // The values given to emit live in the scratch until its next use.
  template <class Emit>
  void Drain(Emit&& emit, FirScratch& scratch) {
    while (const float* y = Next(m_emitAt, m_emitCount, scratch)) emit(m_emitAt, m_emitCount, y);
  }
  template <class Emit>
  void Drain(Emit&& emit) {
    Drain(std::forward<Emit>(emit), OwnScratch());
  }
  bool Finished() const;
  double lo = 0.0, hi = 0.0;  // of every value emitted

  // Drain in parts, so that the transform blocks of one stream can run on several workers at
  // once with the same results as one after the other: Plan claims the next block whose inputs
  // have all been fed (false when there is none) and gives the samples t .. t + n - 1 it
  // makes; Compute makes them in a scratch, from any thread, and Note takes their extremes into
  // lo and hi. The inputs of the blocks planned stay until Release, which follows their
  // computing; a Feed meanwhile is safe only where Fits (the ring would otherwise move), and
  // may then run while they are computed.
  struct Block {
    std::uint64_t t = 0;  // first output sample (1-based)
    std::size_t n = 0;
    std::uint64_t i0 = 0, s = 0;  // first output of the range's sequence, the range's first sample
  };
  bool Plan(Block& b);
  void Release();
  // Release for blocks computed out of order: the inputs of every block planned from `b` on
  // stay (b planned and not yet computed), those only earlier blocks read may go.
  void ReleaseBefore(const Block& b);
  bool Fits(std::size_t n) const;
  const float* Compute(const Block& b, FirScratch& scratch) const;
  // Compute in two halves (FirKernel::Transform and Finish): a block transformed while Waits
  // (the kernel's spectrum is not made yet) may wait in its scratch and be finished later.
  void Transform(const Block& b, FirScratch& scratch) const;
  const float* Finish(FirScratch& scratch) const;
  bool Waits() const;
  void Note(float bottom, float top) {
    hi = std::max(hi, static_cast<double>(top));
    lo = std::min(lo, static_cast<double>(bottom));
  }
  // How many blocks Plan would give now, counted up to `most`.
  std::size_t Ready(std::size_t most) const;
  // The extremes of n values, for Note.
  static void Extremes(const float* y, std::size_t n, float& bottom, float& top);

 private:
  // The next block of filtered samples, or nullptr when the inputs fed do not reach it.
  const float* Next(std::uint64_t& t, std::size_t& n, FirScratch& scratch);
  FirScratch& OwnScratch();
  template <class T>
  void feed(const T* x, std::size_t n);
  struct State;
  std::unique_ptr<State> m;
  std::uint64_t m_emitAt = 0;
  std::size_t m_emitCount = 0;
};

// Half of the memory the system can still give (MemAvailable of /proc/meminfo), in bytes; 0
// when it cannot be read.
std::uint64_t HalfAvailableMemory();

class FIRFilter : public CProcessingCommand {
 public:
  FIRFilter(CKolvarDoc& doc, kv::UserReport& report);

  // One record per selection position 1..n (m_records[i - 1]).
  std::vector<FIRChannel> m_records;
  bool m_zeroPhase = true;
  // The largest sample rate of the document's files.
  double FsMax() const { return m_fsMax; }
  int LengthRule(double f1) const { return FirLengthRule(m_fsMax, f1); }
  // The input channel of selection position i (1..n).
  int ChannelAt(int i) const { return m_list[static_cast<std::size_t>(i)]; }

  // "FIR_CHANNELS": every record as "Channel<i>", the section rewritten as a whole.
  void StoreProfile() const;
  void LoadProfile();

  // The run; false when it ended early (message, open failure, cancel).
  bool FilterFiles(CAbort& progress);

  // The memory the run may take, in bytes (tests make it small); 0: half of the available.
  std::uint64_t m_memoryLimit = 0;

 private:
  bool FilterFile(CAbort& progress, const CInputfileinfo& r, std::size_t index, bool& stop);

  std::vector<int> m_list{0};  // entry 0 unused
  double m_fsMax = 0.0;
};
