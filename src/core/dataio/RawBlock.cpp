// Block conversion of physical values to raw values (see RawBlock.h).
#include "core/dataio/RawBlock.h"

#include <cstring>

#include "core/dataio/Inputfile.h"
#include "core/dataio/VectorClones.h"

namespace kv::dataio {

namespace {

// The limits in the order std::clamp applies them, so that NaN passes through and the result
// is that of PhysicalToRaw for every input, a range with lower above upper included.
template <typename T>
inline __attribute__((always_inline)) void scaledRawBody(const T* __restrict values,
                                                         double* __restrict raw,
                                                         std::size_t count, double offset,
                                                         double scale, double lower,
                                                         double upper) {
  // An empty block writes nothing. The __restrict qualifiers promise that values and raw don't
  // overlap, which lets the loop run on whole vectors.
  for (std::size_t j = 0; j < count; ++j) {
    const double r = (static_cast<double>(values[j]) - offset) / scale;
    // With lower 10 and upper 5, r = 7 first becomes 10 and then 5, so the upper limit wins. Both
    // tests are false for NaN, which is why it comes out unchanged.
    const double a = r < lower ? lower : r;
    raw[j] = upper < a ? upper : a;
  }
}

// The body is forced inline so that it is compiled with the instruction set of each clone; an
// ordinary call would leave the clones sharing one build of the loop.
KV_VECTOR_CLONES void scaledRaw(const double* values, double* raw, std::size_t count,
                                double offset, double scale, double lower, double upper) {
  scaledRawBody(values, raw, count, offset, scale, lower, upper);
}

KV_VECTOR_CLONES void scaledRaw(const float* values, double* raw, std::size_t count,
                                double offset, double scale, double lower, double upper) {
  scaledRawBody(values, raw, count, offset, scale, lower, upper);
}

KV_VECTOR_CLONES void plainRaw(const float* __restrict values, double* __restrict raw,
                               std::size_t count) {
  for (std::size_t j = 0; j < count; ++j) raw[j] = static_cast<double>(values[j]);
}

// The blocks must be identical or disjoint: memcpy allows no overlap, and identical ones already
// hold the result.
void plainRaw(const double* values, double* raw, std::size_t count) {
  if (values != raw) std::memcpy(raw, values, count * sizeof(double));
}

template <typename T>
void convertBlock(const RawConversion& k, const T* values, double* raw, std::size_t count) {
  if (!k.scaled) {
    plainRaw(values, raw, count);
  } else if (k.scale != 0.0) {
    scaledRaw(values, raw, count, k.offset, k.scale, k.lower, k.upper);
  } else {
    // A zero scale can't be divided by, so the raw value 0 is limited once and fills the block.
    // Limits of 5 and 10 give 5 for each sample, NaN included.
    const double a = 0.0 < k.lower ? k.lower : 0.0;
    const double r = k.upper < a ? k.upper : a;
    for (std::size_t j = 0; j < count; ++j) raw[j] = r;
  }
}

template <typename T>
std::size_t lastOverflowOf(const RawConversion& k, const T* values, std::size_t count) {
  // Without scaling the limits are still 0 and 0, and testing against them would report nearly
  // every sample.
  if (!k.scaled) return count;
  // Scanning from the end makes the first hit the last overflow. The decrement inside the test
  // keeps the unsigned index from wrapping when count is 0.
  for (std::size_t j = count; j-- > 0;) {
    const double r = k.scale != 0.0 ? (static_cast<double>(values[j]) - k.offset) / k.scale : 0.0;
    // NaN fails both comparisons and so is not reported as an overflow.
    if (r > k.upper || r < k.lower) return j;
  }
  return count;
}

}  // namespace

RawConversion RawConversion::of(const CInputfile& file, int c) {
  RawConversion k;
  const DS_Typ* d = file.Channel(c);
  if (!d || c > file.GetChannelCount() || !CInputfile::StoresRawValues(d->storageCode)) return k;
  k.scaled = true;
  k.offset = d->offset;
  k.scale = d->scale;
  k.lower = static_cast<double>(file.GetRawLower(c));
  k.upper = static_cast<double>(file.GetRawUpper(c));
  return k;
}

void RawConversion::convert(const double* values, double* raw, std::size_t count) const {
  convertBlock(*this, values, raw, count);
}

void RawConversion::convert(const float* values, double* raw, std::size_t count) const {
  convertBlock(*this, values, raw, count);
}

std::size_t RawConversion::lastOverflow(const double* values, std::size_t count) const {
  return lastOverflowOf(*this, values, count);
}

std::size_t RawConversion::lastOverflow(const float* values, std::size_t count) const {
  return lastOverflowOf(*this, values, count);
}

void InitChannelFromRecord(CInputfile& file, int c, const DS_Typ& record) {
  file.InitChannel(c, &record, 0, 0);
  // The channel is looked up after InitChannel, because the test needs the storage type the file
  // settled on, not the one in the record.
  const DS_Typ* d = file.Channel(c);
  if (d && record.storageCode == DS_STORE_INT16 && record.isSigned &&
      d->storageCode == DS_STORE_INT16 && !d->isSigned)
    file.SetChannelDataType(c, DS_STORE_INT16);
}

}  // namespace kv::dataio

