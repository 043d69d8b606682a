#pragma once
// The half cycle of largest range per channel of one time history that is shorter than a
// given number of samples: the turning points confirmed by a hysteresis of a fraction of the
// channel's range, as the turning-point follower (CCycles) finds them from sample 1, with its
// start direction and the lowering of the hysteresis while no half cycle qualifies.
//
// The walk of every channel is a state machine fed sample by sample, so all channels share one
// pass over the file in blocks, gone through channel by channel on the calling thread: a sample
// costs a comparison or two, less than handing every block to the workers (measured: more
// time, real and CPU, with the workers than without); a channel that must start
// again (no swing beyond its hysteresis, or no qualifying half cycle) takes part in a further
// pass alone. With AVX-512 the float rows of eight channels are walked side by side, a channel
// per vector lane, to the same bits.
#include <cstdint>
#include <functional>
#include <vector>

class CInputfile;

struct CMaxAmpChannel {
  bool found = false;           // a half cycle qualified
  double range = 0.0;           // its peak minus valley
  double maximum = 0.0;         // its peak
  double minimum = 0.0;         // its valley
  std::uint32_t position = 0;   // (valley index + peak index) / 2
  double hysteresisUsed = 0.0;  // the hysteresis the channel started with
  double channelMaximum = 0.0;  // extremes of the channel over the range
  double channelMinimum = 0.0;
  double speed = 0.0;           // the speed channel's value at the position
};

// The vector units the passes over float rows may use, widest first: a search takes the widest
// the processor has, but none wider than its `vectors` (the narrower ones give the same bits;
// asked for by comparisons of the forms).
enum class CMaxAmpVectors { Avx512, Avx2, Plain };

struct CMaxAmpSearch {
  std::uint64_t first = 1, last = 0;  // the record's sample range
  std::uint64_t maxLength = 0;        // M: a half cycle must span fewer samples
  double hysteresisFraction = 0.2;    // of (maximum - minimum)
  int speedChannel = 1;               // no result of its own
  CMaxAmpVectors vectors = CMaxAmpVectors::Avx512;
};

// Per channel 1..N (index = channel number; entry 0 and the speed channel stay empty).
// `progress(done, total)` after each block returns the cancel state; a cancel ends the search
// and sets `cancelled`.
std::vector<CMaxAmpChannel> FindMaxAmplitudes(CInputfile& in, const CMaxAmpSearch& search,
                                              const std::function<int(std::uint64_t, std::uint64_t)>& progress,
                                              int& cancelled);
