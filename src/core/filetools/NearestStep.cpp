#include "core/filetools/NearestStep.h"

#include <bit>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/dataio/Inputfile.h"
#include "core/dataio/VectorClones.h"

namespace {

// One loop per channel and block, built for AVX2 too: there nearbyint is one instruction
// instead of a library call per value.
KV_VECTOR_CLONES
void moveChannel(const double* from, double* v, std::size_t count, double scale, double offset) {
  constexpr std::uint64_t kSign = 0x8000000000000000ULL, kExponent = 0x7FF0000000000000ULL;
  const std::uint64_t halfBits = std::bit_cast<std::uint64_t>(0.5);
  for (std::size_t k = 0; k < count; ++k) {
    const double x = from[k];
    // rint gives nearbyint's value; the selections are made on the bits, so the loop has no
    // branch and runs on whole vectors.
    const double step = std::rint((x - offset) / scale);
    const std::uint64_t b = std::bit_cast<std::uint64_t>(step);
    // Half a step further from zero, so that truncation gives the step itself; 0 stays 0.
    const std::uint64_t nonZero = 0 - static_cast<std::uint64_t>((b & ~kSign) != 0);
    const double half = std::bit_cast<double>(((b & kSign) | halfBits) & nonZero);
    const double moved = offset + (step + half) * scale;
    // Values that give no finite step are left as they are.
    const std::uint64_t finite = 0 - static_cast<std::uint64_t>((b & kExponent) != kExponent);
    v[k] = std::bit_cast<double>((std::bit_cast<std::uint64_t>(moved) & finite) |
                                 (std::bit_cast<std::uint64_t>(x) & ~finite));
  }
}

}  // namespace

ChannelStep StepOfChannel(const CInputfile& output, int c) {
  ChannelStep step;
  if (output.GetFileType() != FT_LURAN) return step;
  const DS_Typ* d = output.Channel(c);
  if (!d || !DS_IsScaledInteger(d->storageCode) || d->scale == 0.0 || !std::isfinite(d->scale)) return step;
  step.move = true;
  step.scale = d->scale;
  step.offset = d->offset;
  return step;
}

void MoveToNearestStep(const ChannelStep& step, double* values, std::size_t count) {
  if (step.move) moveChannel(values, values, count, step.scale, step.offset);
}

void MoveToNearestStep(const ChannelStep& step, const double* from, double* to, std::size_t count) {
  if (step.move) moveChannel(from, to, count, step.scale, step.offset);
  else std::copy(from, from + count, to);
}



void MoveToNearestStep(CInputfile& output, double* const* values, int channels, std::size_t count) {
  for (int c = 1; c <= channels; ++c) MoveToNearestStep(StepOfChannel(output, c), values[c - 1], count);
}
