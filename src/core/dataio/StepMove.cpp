#include "core/dataio/StepMove.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/dataio/VectorClones.h"

// One loop per channel and block, built for AVX2 too: there nearbyint is one instruction
// instead of a library call per value.
KV_VECTOR_CLONES
void MoveValuesToNearestStep(const double* from, double* v, std::size_t count, double scale, double offset) {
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
