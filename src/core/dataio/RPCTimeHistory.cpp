// RPC III time histories: samples in group blocks (per group, each channel's PTS_PER_GROUP values
// one after the other), reading and writing steps, the block reader, half frames, 16-bit
// scaling, new files and the header writer with its carrying over of source values.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <type_traits>
#include <vector>
// Built where the AVX2 clones are (VectorClones.h): GCC on x86-64, where the attribute below
// keeps the products rounded before they are added.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_THREAD__) && !defined(KOLVAR_PLAIN_KERNELS)
#define KV_RPC_AVX512 1
#include <immintrin.h>
#endif

#include "core/dataio/PageStart.h"
#include "core/dataio/RPCFile.h"
#include "core/dataio/RawBlock.h"
#include "core/dataio/VectorClones.h"
#include "core/general/KeepParams.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "platform/CpuFeatures.h"

namespace {

constexpr std::int32_t kEmptyMarker = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kCopyPiece = 20480;
// The block reader asks the system for about this many bytes at once: large enough for few
// system calls, small enough to stay in the caches while the values are converted. Half as
// much made the system's copy dearer per byte: a one-channel float file read in blocks of
// 4096 took 1.62-1.65 raw reads of 1 MiB with windows of 512 KiB, 1.35-1.41 with 1 MiB.
constexpr std::uint64_t kReadBudget = 1024u << 10;
// The positional float reader keeps its channel map on the stack up to this many channels.
constexpr int kMaxStraightChannels = 256;

// 16-bit storage: clamped to the int16 range, rounded half away from zero.
std::int16_t toInt16(double v) {
  if (!(v == v)) return 0;
  v = std::clamp(v, -32768.0, 32767.0);
  return static_cast<std::int16_t>(std::lround(v));
}

std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) { return b == 0 ? 0 : (a + b - 1) / b; }

// The held window's groups start at the first page of its memory (see PageStart.h); its
// vector holds kPageSize bytes more than the groups.
template <typename T>
T* heldStart(std::vector<T>& held) {
  return held.data() + kv::PageLead(held.data(), sizeof(T));
}

// Scratch memory for `bytes` bytes read by the system, from its first page on.
unsigned char* pageStartOf(std::vector<unsigned char>& scratch, std::size_t bytes) {
  if (scratch.size() < bytes + kv::kPageSize) scratch.resize(bytes + kv::kPageSize);
  return scratch.data() + kv::PageLead(scratch.data(), 1);
}

}  // namespace

// ---- Layout ----------------------------------------------------------------------------------

std::uint64_t CRPCFile::groupBytes() const { return m_blockLength * m_stepSize; }

std::size_t CRPCFile::bufferIndex(int c, std::uint64_t s) const {
  const std::uint64_t ppg = static_cast<std::uint64_t>(m_header.pointsPerGroup);
  const int order = m_channelOrder[static_cast<std::size_t>(c)];
  return static_cast<std::size_t>(ppg * static_cast<std::uint64_t>(order - 1) + (s - 1) % ppg + 1);
}

std::uint64_t CRPCFile::clampIndex(std::uint64_t s) const {
  if (s > m_sampleLimit) s = m_sampleLimit;
  if (s == 0) s = 1;
  return s;
}

// Every caller of the file object may have moved its position, so it is asked, not remembered.
void CRPCFile::seekIfNeeded(std::uint64_t position) {
  if (GetPosition() != position) Seek(static_cast<std::int64_t>(position), begin);
}

bool CRPCFile::loadGroup(std::uint64_t g) {
  if (m_cachedGroup == static_cast<std::int64_t>(g)) return true;
  const std::uint64_t bytes = groupBytes();
  seekIfNeeded(headerEnd() + g * bytes);
  const std::size_t got = m_samples->ReadFrom(*this, static_cast<std::size_t>(bytes), 1);
  if (got < bytes) {
    // A file that ends inside its last group reads as zeros there.
    std::memset(static_cast<char*>(m_samples->ElementPtr(1)) + got, 0,
                static_cast<std::size_t>(bytes - got));
  }
  m_cachedGroup = static_cast<std::int64_t>(g);
  return true;
}

// ---- Buffers ---------------------------------------------------------------------------------

void CRPCFile::AllocateBuffers(const double* values, int rescale, int value) {
  m_headerArg = value;
  const std::string& type = m_header.fileTypeText;
  if (type == "MATRIX") {
    const std::size_t lines = static_cast<std::size_t>(std::max(0, m_lines));
    m_line.assign(2 * lines, 0.0f);
    m_re.assign(lines, 0.0);
    m_im.assign(lines, 0.0);
    return;
  }
  if (kv::startsWith(type, "RAINFLOW") || kv::startsWith(type, "VERWEILDAUER") ||
      kv::startsWith(type, "TIME AT LEVEL")) {
    // The class count is outside input: no buffer larger than the largest square matrix the
    // format holds is made (a file read from outside has had its matrices checked against its
    // length by then).
    const std::uint64_t cells = CellCount();
    constexpr std::uint64_t kLargest = std::uint64_t{kMaxClasses + 1} * (kMaxClasses + 1);
    m_counts.assign(static_cast<std::size_t>(cells <= kLargest ? cells : 0), 0);
    return;
  }
  const int n = m_header.channelCount;
  m_sampleLimit = m_header.sampleCount;
  m_blockLength = static_cast<std::uint64_t>(
      std::max({1, m_header.pointsPerFrame, m_header.pointsPerGroup}));
  m_cachedGroup = -1;
  m_heldCount = 0;
  m_readFrame = 1;
  m_frameChanged = false;
  const bool isFloat = m_header.dataType == 2;
  m_stepSize = static_cast<std::uint64_t>(std::max(0, n)) * (isFloat ? 4 : 2);
  const std::size_t elements = static_cast<std::size_t>(m_blockLength) * static_cast<std::size_t>(std::max(0, n)) + 1;
  if (isFloat)
    m_samples = std::make_unique<MESSWERTE_FLOAT>(elements);
  else
    m_samples = std::make_unique<MESSWERTE_INT16>(elements);
  std::memset(m_samples->Data(), 0, elements * m_samples->ElementSize());
  AllocateWorkArrays();
  m_phys.assign(static_cast<std::size_t>(std::max(0, n)) + 1, 0.0);
  m_rescale = rescale != 0 && values;
  if (m_rescale) {
    m_rescaleFactor.assign(static_cast<std::size_t>(n) + 1, 1.0);
    m_savedPreLoad.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
      const DS_Typ& d = m_header.channels[static_cast<std::size_t>(i)];
      const double r = d.RawSpan() * d.scale / 20.0;
      m_rescaleFactor[static_cast<std::size_t>(i)] = values[i] != 0.0 ? r / values[i] : 1.0;
      m_savedPreLoad[static_cast<std::size_t>(i)] = d.preLoad;
      SetChannelFullScaleAndPreLoad(i, values[i], 0.0);
    }
  }
}

void CRPCFile::FreeBuffers() {
  CInputfile::FreeBuffers();
  m_phys.clear();
  m_line.clear();
  m_re.clear();
  m_im.clear();
  m_counts.clear();
  m_heldInt16 = {};
  m_heldFloat = {};
  m_heldCount = 0;
  m_cachedGroup = -1;
  m_rescale = false;
}

// ---- Reading ---------------------------------------------------------------------------------

double* CRPCFile::ReadStep(std::uint64_t index, double** out, int) {
  if (!m_samples || m_step.empty()) {
    if (out) *out = m_step.empty() ? nullptr : m_step.data();
    return m_step.empty() ? nullptr : m_step.data();
  }
  std::uint64_t s = clampIndex(index);
  s += halfFrameShift();
  loadGroup((s - 1) / static_cast<std::uint64_t>(m_header.pointsPerGroup));
  const int n = m_header.channelCount;
  for (int i = 1; i <= n; ++i) {
    double v = m_samples->GetValue(static_cast<int>(bufferIndex(i, s)));
    if (m_rescale) {
      const double c = static_cast<double>(GetRawCentre(i));
      v = std::trunc(c + (v - c) * m_rescaleFactor[static_cast<std::size_t>(i)] + 0.5);
    }
    m_step[static_cast<std::size_t>(i)] = v;
  }
  if (out) *out = m_step.data();
  return m_step.data();
}

double* CRPCFile::ReadStepPhysical(std::uint64_t index, double* values, int) {
  double* raw = ReadStep(index);
  if (!raw) return nullptr;
  const int n = m_header.channelCount;
  for (int i = 1; i <= n; ++i) {
    m_phys[static_cast<std::size_t>(i)] = RawToPhysical(i, raw[i], 2);
    if (values) values[i] = m_phys[static_cast<std::size_t>(i)];
  }
  return m_phys.data();
}

double CRPCFile::ReadValue(std::uint64_t index, int c, int) {
  if (!m_samples || c < 1 || c > m_header.channelCount) return 0.0;
  std::uint64_t s = clampIndex(index);
  s += halfFrameShift();
  loadGroup((s - 1) / static_cast<std::uint64_t>(m_header.pointsPerGroup));
  double v = m_samples->GetValue(static_cast<int>(bufferIndex(c, s)));
  if (m_rescale) {
    const double centre = static_cast<double>(GetRawCentre(c));
    v = std::trunc(centre + (v - centre) * m_rescaleFactor[static_cast<std::size_t>(c)] + 0.5);
  }
  return v;
}

// Whole groups are read several at a time straight into one buffer; inside a group every
// channel's values are consecutive, so each channel is converted in one tight loop straight into
// the caller's memory; float files read as floats go there without any copy.
namespace {

KV_VECTOR_CLONES
void convertInt16(const std::int16_t* __restrict src, double* __restrict dst, std::size_t count,
                  double scale, double offset) {
  for (std::size_t j = 0; j < count; ++j) dst[j] = static_cast<double>(src[j]) * scale + offset;
}

// In single precision: rounding the doubles' values instead would cost more than storing them.
KV_VECTOR_CLONES
void convertInt16Plain(const std::int16_t* __restrict src, float* __restrict dst, std::size_t count,
                       float scale, float offset) {
  for (std::size_t j = 0; j < count; ++j) dst[j] = static_cast<float>(src[j]) * scale + offset;
}

#ifdef KV_RPC_AVX512

// Sixteen values per operation where the processor has AVX-512: the loop the compiler makes of
// the plain one for AVX2 takes twice the instructions per value, and the conversion is most of
// a 16-bit read's time beyond the system's copy. Each value is widened exactly, then multiplied
// and added with one rounding each, as the plain loop does: contracting the two into a fused
// multiply-add, which this target would otherwise allow, would change the last bit.
// (The widening's unused pass-through operand makes GCC warn of an uninitialised value.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
__attribute__((target("avx2,avx512f"), optimize("fp-contract=off"))) void convertInt16Avx512(
    const std::int16_t* __restrict src, float* __restrict dst, std::size_t count, float scale, float offset) {
  const __m512 sc = _mm512_set1_ps(scale), off = _mm512_set1_ps(offset);
  auto sixteen = [&](std::size_t j) __attribute__((always_inline, target("avx2,avx512f"))) {
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + j));
    const __m512 v = _mm512_cvtepi32_ps(_mm512_cvtepi16_epi32(w));
    _mm512_storeu_ps(dst + j, _mm512_add_ps(_mm512_mul_ps(v, sc), off));
  };
  std::size_t j = 0;
  for (; j + 32 <= count; j += 32) {
    sixteen(j);
    sixteen(j + 16);
  }
  for (; j + 16 <= count; j += 16) sixteen(j);
  for (; j < count; ++j) dst[j] = static_cast<float>(src[j]) * scale + offset;
}
#pragma GCC diagnostic pop

// Eight values per operation in AVX2, with the same arithmetic (no contraction). Values are
// taken up to the first 32-byte boundary of the caller's memory one by one, so that no store
// of the loop crosses a cache line, and the widening loads memory straight.
__attribute__((target("avx2"), optimize("fp-contract=off"))) void convertInt16Avx2(
    const std::int16_t* __restrict src, float* __restrict dst, std::size_t count, float scale, float offset) {
  std::size_t j = 0;
  for (; j < count && (reinterpret_cast<std::uintptr_t>(dst + j) & 31) != 0; ++j)
    dst[j] = static_cast<float>(src[j]) * scale + offset;
  const __m256 sc = _mm256_set1_ps(scale), off = _mm256_set1_ps(offset);
  auto eight = [&](std::size_t i) __attribute__((always_inline, target("avx2"))) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m256 v = _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(w));
    _mm256_store_ps(dst + i, _mm256_add_ps(_mm256_mul_ps(v, sc), off));
  };
  for (; j + 32 <= count; j += 32) {
    eight(j);
    eight(j + 8);
    eight(j + 16);
    eight(j + 24);
  }
  for (; j + 8 <= count; j += 8) eight(j);
  for (; j < count; ++j) dst[j] = static_cast<float>(src[j]) * scale + offset;
}
#endif

void convertInt16(const std::int16_t* __restrict src, float* __restrict dst, std::size_t count,
                  float scale, float offset) {
#ifdef KV_RPC_AVX512
  if (kv::ProcessorHasAvx512()) return convertInt16Avx512(src, dst, count, scale, offset);
  if (kv::ProcessorHasAvx2()) return convertInt16Avx2(src, dst, count, scale, offset);
#endif
  convertInt16Plain(src, dst, count, scale, offset);
}

KV_VECTOR_CLONES
void convertFloat(const float* __restrict src, double* __restrict dst, std::size_t count) {
  for (std::size_t j = 0; j < count; ++j) dst[j] = static_cast<double>(src[j]);
}

void convertFloat(const float* __restrict src, float* __restrict dst, std::size_t count) {
  std::memcpy(dst, src, count * sizeof(float));
}

}  // namespace

std::uint64_t CRPCFile::ReadBlockPhysical(std::uint64_t first, std::uint64_t count,
                                          double* const* out) {
  if (!m_samples || m_rescale) return CInputfile::ReadBlockPhysical(first, count, out);
  return readBlock(first, count, out);
}

std::uint64_t CRPCFile::ReadBlockPhysicalFloat(std::uint64_t first, std::uint64_t count,
                                               float* const* out) {
  if (!m_samples || m_rescale) return CInputfile::ReadBlockPhysicalFloat(first, count, out);
  return readBlock(first, count, out);
}

template <typename T>
std::uint64_t CRPCFile::readBlock(std::uint64_t first, std::uint64_t count, T* const* out) {
  const std::uint64_t total = m_sampleLimit;
  count = BlockCount(first, count, total, out);
  if (count == 0) return 0;
  const int n = m_header.channelCount;
  const std::uint64_t ppg = static_cast<std::uint64_t>(m_header.pointsPerGroup);
  const std::uint64_t gBytes = groupBytes();
  const std::uint64_t gValues = m_blockLength * static_cast<std::uint64_t>(n);
  const std::uint64_t shift = halfFrameShift();
  const bool isFloat = m_header.dataType == 2;
  const std::uint64_t perRead = std::max<std::uint64_t>(1, kReadBudget / std::max<std::uint64_t>(1, gBytes));
  std::uint64_t done = 0;
  bool wentStraight = false;
  while (done < count) {
    const std::uint64_t s = first + done + shift;  // file sample index
    const std::uint64_t g = (s - 1) / ppg;
    const bool inWindow = g >= m_heldFirst && g < m_heldFirst + m_heldCount;
    std::uint64_t window = perRead;
    if constexpr (std::is_same_v<T, float>) {
      if (!inWindow) {
        const std::uint64_t got = readGroupsStraight(first, count, done, out);
        if (got > 0) {
          done += got;
          wentStraight = true;
          continue;
        }
        // Where whole groups of this block go straight into the caller's memory, the window
        // takes only the groups at the block's ends that they leave: read ahead, the groups
        // after them would be copied out of the window instead, a second copy of each value.
        const std::uint64_t offset = (s - 1) % ppg, rest = count - done;
        if (wentStraight)
          window = std::min(window, ceilDiv(offset + rest, ppg));
        else if (offset != 0 && rest > ppg - offset && straightGroups(s - offset + ppg, rest - (ppg - offset)) > 0)
          window = 1;
      }
    }
    if (!inWindow) {
      // The window of whole groups moves on: one large read from the group that holds s, never
      // past the group of the last sample (a short file holds a buffer of its own size, not
      // one of the whole read budget, zeroed for nothing).
      window = std::min(window, (total + shift - 1) / ppg - g + 1);
      const std::size_t values = static_cast<std::size_t>(window * gValues);
      void* target;
      if (isFloat) {
        m_heldFloat.resize(std::max(m_heldFloat.size(), values + kv::kPageSize / sizeof(float)));
        target = heldStart(m_heldFloat);
      } else {
        m_heldInt16.resize(values + kv::kPageSize / sizeof(std::int16_t));
        target = heldStart(m_heldInt16);
      }
      seekIfNeeded(headerEnd() + g * gBytes);
      const std::size_t got = Read(target, static_cast<std::size_t>(window * gBytes));
      m_heldFirst = g;
      m_heldCount = (got + gBytes - 1) / gBytes;
      if (m_heldCount == 0) break;
      if (got < m_heldCount * gBytes)
        std::memset(static_cast<char*>(target) + got, 0, static_cast<std::size_t>(m_heldCount * gBytes - got));
    }
    const void* held = isFloat ? static_cast<const void*>(heldStart(m_heldFloat))
                               : static_cast<const void*>(heldStart(m_heldInt16));
    convertHeldGroups(held, m_heldFirst, m_heldCount, first, count, done, out);
  }
  return done;
}

// The whole groups from file sample s (counted from 1) on that one scattered read puts
// straight into the caller's memory, of the `rest` samples the block still wants there: each
// channel's part of a group of a float file is the caller's values byte for byte. 0 when s
// does not start a group, the groups are too few for a read of their own, or the layout has
// places that are no channel's (the held window then takes them). Leaves the channel at each
// place of a group in m_straightOrder.
std::uint64_t CRPCFile::straightGroups(std::uint64_t s, std::uint64_t rest) {
  // Below this a system call per block costs more than the copy from the held window.
  constexpr std::uint64_t kLeastBytes = 64u << 10;
  const int n = m_header.channelCount;
  const std::uint64_t ppg = static_cast<std::uint64_t>(m_header.pointsPerGroup);
  if (n <= 0 || m_header.dataType != 2 || m_blockLength != ppg || (s - 1) % ppg != 0) return 0;
  const std::uint64_t gBytes = groupBytes();
  const std::uint64_t groups = std::min(rest / ppg, std::max<std::uint64_t>(1, kReadBudget / gBytes));
  if (groups == 0 || groups * gBytes < kLeastBytes) return 0;
  std::vector<int>& at = m_straightOrder;
  at.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int c = 1; c <= n; ++c) {
    const int place = m_channelOrder[static_cast<std::size_t>(c)];
    if (place < 1 || place > n || at[static_cast<std::size_t>(place)] != 0) return 0;
    at[static_cast<std::size_t>(place)] = c;
  }
  return groups;
}

// Whole groups of a float file read as floats, one scattered read putting every channel's part
// where it belongs; 0 where straightGroups finds none. 16-bit values go through the held
// window: read into the caller's memory and widened there they cost more.
std::uint64_t CRPCFile::readGroupsStraight(std::uint64_t first, std::uint64_t count,
                                           std::uint64_t done, float* const* out) {
  const int n = m_header.channelCount;
  const std::uint64_t ppg = static_cast<std::uint64_t>(m_header.pointsPerGroup);
  const std::uint64_t s = first + done + halfFrameShift();
  const std::uint64_t groups = straightGroups(s, count - done);
  if (groups == 0) return 0;
  const std::uint64_t gBytes = groupBytes();
  const std::vector<int>& at = m_straightOrder;
  // Channels the caller does not want are read into one piece of scratch memory, the held
  // window's, which then holds no group of the file any more.
  m_heldFloat.resize(std::max<std::size_t>(m_heldFloat.size(), static_cast<std::size_t>(ppg) + kv::kPageSize / sizeof(float)));
  m_heldCount = 0;
  float* const sink = heldStart(m_heldFloat);
  const std::size_t part = static_cast<std::size_t>(ppg) * sizeof(float);
  std::vector<Piece>& pieces = m_straightPieces;
  pieces.clear();
  for (std::uint64_t k = 0; k < groups; ++k)
    for (int place = 1; place <= n; ++place) {
      float* dst = out[at[static_cast<std::size_t>(place)] - 1];
      pieces.push_back({dst ? dst + done + k * ppg : sink, part});
    }
  seekIfNeeded(headerEnd() + (s - 1) / ppg * gBytes);
  const std::size_t got = ReadScattered(pieces.data(), pieces.size());
  // A group the file ends inside is read again by the held window, which fills it up.
  return got / gBytes * ppg;
}

template <typename T>
void CRPCFile::convertHeldGroups(const void* held, std::uint64_t heldFirst,
                                 std::uint64_t heldCount, std::uint64_t first,
                                 std::uint64_t count, std::uint64_t& done,
                                 T* const* out) const {
  const int n = m_header.channelCount;
  const std::uint64_t ppg = static_cast<std::uint64_t>(m_header.pointsPerGroup);
  const std::uint64_t gValues = m_blockLength * static_cast<std::uint64_t>(n);
  const std::uint64_t shift = halfFrameShift();
  const bool isFloat = m_header.dataType == 2;
  const auto* heldFloat = static_cast<const float*>(held);
  const auto* heldInt16 = static_cast<const std::int16_t*>(held);
  const std::uint64_t g = (first + done + shift - 1) / ppg;
  const std::uint64_t groups = heldFirst + heldCount - g;
  for (std::uint64_t k = 0; k < groups && done < count; ++k) {
    const std::uint64_t gs = first + done + shift;
    const std::uint64_t offset = (gs - 1) % ppg;
    const std::size_t take = static_cast<std::size_t>(std::min(ppg - offset, count - done));
    const std::uint64_t base = (g - heldFirst + k) * gValues;
    for (int c = 1; c <= n; ++c) {
      T* dst = out[c - 1];
      if (!dst) continue;
      dst += done;
      const auto order = static_cast<std::uint64_t>(m_channelOrder[static_cast<std::size_t>(c)]);
      const std::size_t at = static_cast<std::size_t>(base + ppg * (order - 1) + offset);
      const DS_Typ& d = m_header.channels[static_cast<std::size_t>(c)];
      if (isFloat) {
        convertFloat(heldFloat + at, dst, take);
      } else if (d.storageCode == DS_STORE_INT16) {
        convertInt16(heldInt16 + at, dst, take, static_cast<T>(d.scale), static_cast<T>(d.offset));
      } else {
        for (std::size_t j = 0; j < take; ++j)
          dst[j] = static_cast<T>(RawToPhysical(c, heldInt16[at + j], 2));
      }
    }
    done += take;
  }
}

std::uint64_t CRPCFile::halfFrameShift() const {
  return m_halfFrameMode ? static_cast<std::uint64_t>(m_header.pointsPerFrame / 2) : 0;
}

bool CRPCFile::ReadsBlocksConcurrently() const { return m_samples && !m_rescale && IsOpen(); }

// The groups that hold the block, read at once into the caller's memory.
std::uint64_t CRPCFile::ReadBlockPhysicalAt(std::uint64_t first, std::uint64_t count,
                                            double* const* out,
                                            std::vector<unsigned char>& scratch) const {
  return readBlockAt(first, count, out, scratch);
}

bool CRPCFile::ReadsFloatBlocksConcurrently() const {
  return ReadsBlocksConcurrently() && m_header.dataType == 2 && m_header.channelCount > 0 &&
         m_blockLength == static_cast<std::uint64_t>(m_header.pointsPerGroup);
}

std::uint64_t CRPCFile::ReadBlockPhysicalFloatAt(std::uint64_t first, std::uint64_t count,
                                                 float* const* out,
                                                 std::vector<unsigned char>& scratch) const {
  count = BlockCount(first, count, m_sampleLimit, out);
  if (count == 0) return 0;
  if (!ReadsFloatBlocksConcurrently()) return readBlockAt(first, count, out, scratch);
  const int n = m_header.channelCount;
  const std::uint64_t ppg = static_cast<std::uint64_t>(m_header.pointsPerGroup);
  // File samples from 0: the block is [s0, s1).
  const std::uint64_t s0 = first + halfFrameShift() - 1, s1 = s0 + count;
  const std::uint64_t g0 = s0 / ppg, g1 = (s1 - 1) / ppg;
  // The channel at each place of a group (0: none).
  int at[kMaxStraightChannels + 1] = {};
  if (n > kMaxStraightChannels) return readBlockAt(first, count, out, scratch);
  for (int c = 1; c <= n; ++c) {
    const int place = m_channelOrder[static_cast<std::size_t>(c)];
    if (place < 1 || place > n || at[place] != 0) return readBlockAt(first, count, out, scratch);
    at[place] = c;
  }
  // Everything the block does not want lands in one piece of scratch memory, again and again.
  void* sink = pageStartOf(scratch, static_cast<std::size_t>(ppg * sizeof(float)));
  thread_local std::vector<Piece> pieces;
  pieces.clear();
  std::uint64_t skipped = 0;  // bytes before the first wanted value
  const auto add = [&](void* data, std::uint64_t values) {
    if (values == 0) return;
    const std::size_t bytes = static_cast<std::size_t>(values * sizeof(float));
    if (!data && pieces.empty()) {
      skipped += bytes;
      return;
    }
    pieces.push_back({data ? data : sink, bytes});
  };
  for (std::uint64_t g = g0; g <= g1; ++g) {
    const std::uint64_t lo = std::max(s0, g * ppg), hi = std::min(s1, (g + 1) * ppg);
    for (int place = 1; place <= n; ++place) {
      float* dst = out[at[place] - 1];
      add(nullptr, lo - g * ppg);
      add(dst ? dst + (lo - s0) : nullptr, hi - lo);
      add(nullptr, (g + 1) * ppg - hi);
    }
  }
  // Nothing after the last wanted value is read.
  std::uint64_t bytes = 0;
  while (!pieces.empty() && pieces.back().data == sink) pieces.pop_back();
  for (const Piece& p : pieces) bytes += p.size;
  if (pieces.empty()) return readBlockAt(first, count, out, scratch);  // no channel wanted
  const std::size_t got =
      ReadScatteredAt(pieces.data(), pieces.size(), headerEnd() + g0 * groupBytes() + skipped);
  // A file that ends inside the block: read again through whole groups, which fill the rest
  // of a group with zeros and end where the file ends, as the doubles do.
  if (got < bytes) return readBlockAt(first, count, out, scratch);
  return count;
}

template <typename T>
std::uint64_t CRPCFile::readBlockAt(std::uint64_t first, std::uint64_t count, T* const* out,
                                    std::vector<unsigned char>& scratch) const {
  count = BlockCount(first, count, m_sampleLimit, out);
  if (count == 0) return 0;
  const std::uint64_t ppg = static_cast<std::uint64_t>(m_header.pointsPerGroup);
  const std::uint64_t gBytes = groupBytes();
  const std::uint64_t shift = halfFrameShift();
  const std::uint64_t g0 = (first + shift - 1) / ppg;
  const std::uint64_t g1 = (first + count - 1 + shift - 1) / ppg;
  const std::size_t bytes = static_cast<std::size_t>((g1 - g0 + 1) * gBytes);
  void* target = pageStartOf(scratch, bytes);
  const std::size_t got = ReadAt(target, bytes, headerEnd() + g0 * gBytes);
  const std::uint64_t heldCount = (got + gBytes - 1) / gBytes;
  if (heldCount == 0) return 0;
  if (got < heldCount * gBytes)
    std::memset(static_cast<char*>(target) + got, 0,
                static_cast<std::size_t>(heldCount * gBytes - got));
  std::uint64_t done = 0;
  convertHeldGroups(target, g0, heldCount, first, count, done, out);
  return done;
}

// ---- Writing ---------------------------------------------------------------------------------

void CRPCFile::writeGroup(std::int64_t group) {
  const std::uint64_t bytes = groupBytes();
  seekIfNeeded(headerEnd() + static_cast<std::uint64_t>(group - 1) * bytes);
  m_samples->WriteTo(*this, static_cast<std::size_t>(bytes), 1);
}

bool CRPCFile::WriteStep(std::uint64_t index, const double* raw, int, int direct) {
  if (!m_samples || !raw || index == 0) return false;
  m_heldCount = 0;
  const int n = m_header.channelCount;
  const bool isFloat = m_header.dataType == 2;
  const std::uint64_t ppg = static_cast<std::uint64_t>(m_header.pointsPerGroup);
  // In the half-frame view a step stands half a frame further into the data than its index.
  const std::uint64_t s = index + halfFrameShift();
  auto* i16 = isFloat ? nullptr : static_cast<MESSWERTE_INT16*>(m_samples.get());
  auto* f32 = isFloat ? static_cast<MESSWERTE_FLOAT*>(m_samples.get()) : nullptr;
  for (int i = 1; i <= n; ++i) {
    const int at = static_cast<int>(bufferIndex(i, s));
    if (isFloat) f32->SetRaw(at, static_cast<float>(raw[i]));
    else i16->SetRaw(at, toInt16(raw[i]));
  }
  // The half-frame view is an edit of a file that exists: its groups are not the ones the
  // buffered path would write out from step 1, so its steps go in place as well.
  const bool positioned = m_frameChanged || m_halfFrameMode != 0;
  if (positioned || direct != 0) {
    // In place: each value at its own position in the group that holds the step (the same
    // clamping and rounding as the buffered path).
    const std::uint64_t g = (s - 1) / ppg;
    // The values went through the group buffer: a group held there for reading is no longer
    // what the file holds unless it is the group written.
    if (m_cachedGroup != static_cast<std::int64_t>(g)) m_cachedGroup = -1;
    const std::uint64_t vs = isFloat ? 4 : 2;
    for (int i = 1; i <= n; ++i) {
      const std::uint64_t at = bufferIndex(i, s) - 1;
      seekIfNeeded(headerEnd() + g * groupBytes() + at * vs);
      if (isFloat) {
        float v = f32->GetRaw(static_cast<int>(at + 1));
        Write(&v, 4);
      } else {
        std::int16_t v = i16->GetRaw(static_cast<int>(at + 1));
        Write(&v, 2);
      }
    }
    // After a new read position the group buffer holds none of the file's other steps: a
    // group written out whole would overwrite them with stale values, so every later step
    // goes in place as well.
    if (positioned) return true;
  } else {
    if (static_cast<std::int64_t>(s / ppg) == m_readFrame) {
      writeGroup(m_readFrame);
      m_readFrame = static_cast<std::int64_t>(s / ppg) + 1;
    }
    if (s == m_header.sampleCount && s % ppg != 0) {
      completeLastGroup(s);
      writeGroup(m_readFrame);
    }
  }
  m_frameChanged = false;
  return true;
}

void CRPCFile::completeLastGroup(std::uint64_t s) {
  const int n = m_header.channelCount;
  const bool isFloat = m_header.dataType == 2;
  auto* i16 = isFloat ? nullptr : static_cast<MESSWERTE_INT16*>(m_samples.get());
  auto* f32 = isFloat ? static_cast<MESSWERTE_FLOAT*>(m_samples.get()) : nullptr;
  const std::uint64_t ppg = static_cast<std::uint64_t>(m_header.pointsPerGroup);
  const std::uint64_t ppf = static_cast<std::uint64_t>(m_header.pointsPerFrame);
  const std::uint64_t lastFramed = ceilDiv(s, ppf) * ppf;
  const std::uint64_t groupEnd = ((s - 1) / ppg + 1) * ppg;
  for (int i = 1; i <= n; ++i) {
    const std::size_t at = bufferIndex(i, s);
    for (std::uint64_t t = s + 1; t <= groupEnd; ++t) {
      const int to = static_cast<int>(at + (t - s));
      if (isFloat) f32->SetRaw(to, t <= lastFramed ? f32->GetRaw(static_cast<int>(at)) : 0.0f);
      else i16->SetRaw(to, t <= lastFramed ? i16->GetRaw(static_cast<int>(at)) : std::int16_t{0});
    }
  }
}

namespace {

// The steps the block writer leaves to WriteStep, converted value by value.
template <typename T>
void writeStepsOneByOne(CInputfile& file, std::uint64_t first, std::uint64_t count,
                        const T* const* in, std::uint64_t start) {
  const int n = file.GetChannelCount();
  std::vector<double> step(static_cast<std::size_t>(std::max(0, n)) + 1, 0.0);
  for (std::uint64_t k = 0; k < count; ++k) {
    for (int c = 1; c <= n; ++c) step[c] = file.PhysicalToRaw(c, in[c - 1][start + k], true);
    file.WriteStep(first + k, step.data());
  }
}

// toInt16 of a block: NaN gives 0, the rest is limited to the 16-bit range and rounded half
// away from zero (the fraction left by truncation is exact, so this is lround).
KV_VECTOR_CLONES
void rawToInt16(const double* __restrict raw, std::int16_t* __restrict out, std::size_t count) {
  for (std::size_t j = 0; j < count; ++j) {
    double v = raw[j] == raw[j] ? raw[j] : 0.0;
    v = v < -32768.0 ? -32768.0 : v;
    v = 32767.0 < v ? 32767.0 : v;
    const int t = static_cast<int>(v);
    const double f = v - static_cast<double>(t);
    out[j] = static_cast<std::int16_t>(t + (f >= 0.5 ? 1 : 0) - (f <= -0.5 ? 1 : 0));
  }
}

KV_VECTOR_CLONES
void rawToFloat(const double* __restrict raw, float* __restrict out, std::size_t count) {
  for (std::size_t j = 0; j < count; ++j) out[j] = static_cast<float>(raw[j]);
}

}  // namespace

namespace {

// A piece of a run of groups on its way to the file: the caller's own values (`base`), or
// bytes at `offset` in the run's staging buffer (`base` null), which may grow while the run is
// gathered.
struct RunPiece {
  const unsigned char* base;
  std::size_t offset, size;
};

}  // namespace

// The steps go into the group buffer a group (or less) at a time. The step-by-step writer
// writes the buffer out at the first step s whose s / PTS_PER_GROUP is the frame it is at, and
// completes and writes it at the file's last step; the block is cut at exactly those steps, so
// the file gets the same writes in the same order, whatever the block's start and length.
//
// A group the block fills whole and writes out at once (the common case) needs no group
// buffer: its values are converted straight into their places in the run that goes to the
// file, and floats stored as they are go to the file from the caller's arrays themselves. Only
// the last such group of a stretch is put into the group buffer too, since the next steps and
// calls build on what it holds.
template <typename T>
void CRPCFile::writeBlock(std::uint64_t first, std::uint64_t count, const T* const* in,
                          std::uint64_t start) {
  const int n = m_header.channelCount;
  if (count == 0) return;
  if (!m_samples || n < 1 || m_header.pointsPerGroup <= 0) {
    writeStepsOneByOne(*this, first, count, in, start);
    return;
  }
  std::uint64_t k = 0;
  // Index 0 is refused, and the steps after a new read position or in the half-frame view are
  // written in place.
  for (; k < count && (first + k == 0 || m_frameChanged || m_halfFrameMode != 0); ++k)
    writeStepsOneByOne(*this, first + k, 1, in, start + k);
  if (k == count) return;
  m_heldCount = 0;
  const std::uint64_t ppg = static_cast<std::uint64_t>(m_header.pointsPerGroup);
  std::vector<kv::dataio::RawConversion> conv(static_cast<std::size_t>(n) + 1);
  for (int c = 1; c <= n; ++c) conv[static_cast<std::size_t>(c)] = kv::dataio::RawConversion::of(*this, c);
  kv::dataio::OverflowScan overflow;
  if (m_writeRaw.size() < ppg) m_writeRaw.resize(static_cast<std::size_t>(ppg));
  double* raw = m_writeRaw.data();
  const bool isFloat = m_header.dataType == 2;
  const std::size_t element = isFloat ? sizeof(float) : sizeof(std::int16_t);
  std::int16_t* i16 = isFloat ? nullptr : static_cast<MESSWERTE_INT16*>(m_samples.get())->TypedData();
  float* f32 = isFloat ? static_cast<MESSWERTE_FLOAT*>(m_samples.get())->TypedData() : nullptr;
  const std::uint64_t last = first + count - 1;
  const std::uint64_t total = m_header.sampleCount;
  const std::uint64_t gBytes = groupBytes();
  // The channel stored at each place of a group. A group can go out without the group buffer
  // only when its channels fill it exactly: one channel per place and groups of PTS_PER_GROUP
  // steps; any other layout leaves parts of the buffer that the file gets as they are.
  std::vector<int> byPlace(static_cast<std::size_t>(n) + 1, 0);
  bool bypass = m_blockLength == ppg;
  for (int c = 1; c <= n && bypass; ++c) {
    const int place = m_channelOrder[static_cast<std::size_t>(c)];
    if (place < 1 || place > n || byPlace[static_cast<std::size_t>(place)] != 0) bypass = false;
    else byPlace[static_cast<std::size_t>(place)] = c;
  }
  // The groups the block completes one after the other go out together, up to 1 MB and as many
  // pieces as one system call takes: a write per group of a channel or two (8 KB) cost the file
  // system three times as much per byte, and a long channel's run waited for its writer.
  // Nothing reads the file in between, so it gets the same bytes in the same places.
  thread_local std::vector<unsigned char> run;  // staging: converted values, copies of the held group
  thread_local std::vector<RunPiece> pieces;
  thread_local std::vector<CFile::WritePiece> gathered;
  constexpr std::size_t kRunBytes = std::size_t{1} << 20;
  constexpr std::size_t kRunPieces = 1024;  // IOV_MAX
  std::int64_t runFirst = 0;  // the group at the run's start
  std::size_t runBytes = 0, staged = 0;
  pieces.clear();
  const auto flushRun = [&] {
    if (runBytes == 0) return;
    gathered.resize(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const RunPiece& p = pieces[i];
      gathered[i] = {(p.base ? p.base : run.data()) + p.offset, p.size};
    }
    seekIfNeeded(headerEnd() + static_cast<std::uint64_t>(runFirst - 1) * gBytes);
    WriteGathered(gathered.data(), gathered.size());
    pieces.clear();
    runBytes = staged = 0;
  };
  // Group `group` of `bytes` in at most `parts` pieces goes next: it joins the run when it
  // follows the run's last group and fits.
  const auto startGroup = [&](std::int64_t group, std::size_t bytes, std::size_t parts) {
    const bool follows = runBytes != 0 && group == runFirst + static_cast<std::int64_t>(runBytes / gBytes) &&
                         runBytes % gBytes == 0;
    if (!follows || runBytes + bytes > kRunBytes || pieces.size() + parts > kRunPieces) flushRun();
    if (runBytes == 0) runFirst = group;
    runBytes += bytes;
  };
  // The next `bytes` of the staging buffer, as the run's next piece (valid until the next call).
  const auto stage = [&](std::size_t bytes) {
    if (run.size() < staged + bytes) run.resize(std::max(staged + bytes, kRunBytes));
    if (!pieces.empty() && !pieces.back().base && pieces.back().offset + pieces.back().size == staged)
      pieces.back().size += bytes;
    else
      pieces.push_back({nullptr, staged, bytes});
    unsigned char* to = run.data() + staged;
    staged += bytes;
    return to;
  };
  const auto writeHeldGroup = [&](std::int64_t group) {
    const std::size_t room = m_samples->Count() > 1 ? (m_samples->Count() - 1) * element : 0;
    const std::size_t bytes = std::min<std::size_t>(static_cast<std::size_t>(gBytes), room);
    startGroup(group, bytes, 1);
    std::memcpy(stage(bytes), m_samples->ElementPtr(1), bytes);
  };
  const auto noteOverflow = [&](int c, const T* v, std::size_t len) {
    if (!m_trackOverflow) return;
    const std::size_t j = conv[static_cast<std::size_t>(c)].lastOverflow(v, len);
    if (j < len) overflow.Note(c, k + j);
  };
  // Steps s.. (block steps k..) of every channel into the group buffer.
  const auto toGroupBuffer = [&](std::uint64_t s, std::uint64_t k0, std::size_t len) {
    for (int c = 1; c <= n; ++c) {
      const kv::dataio::RawConversion& rc = conv[static_cast<std::size_t>(c)];
      const T* v = in[c - 1] + start + k0;
      const std::size_t at = bufferIndex(c, s);
      if constexpr (std::is_same_v<T, float>) {
        // A float stored as it is: the round trip through double would give the same bits.
        if (isFloat && !rc.scaled) {
          std::memcpy(f32 + at, v, len * sizeof(float));
          continue;
        }
      }
      const double* r = rc.Raw(v, raw, len);
      if (isFloat) rawToFloat(r, f32 + at, len);
      else rawToInt16(r, i16 + at, len);
    }
  };
  // The block step of the last group written past the group buffer, which must hold it before
  // anything else uses the buffer.
  std::uint64_t bypassed = count;
  const auto holdBypassed = [&] {
    if (bypassed == count) return;
    toGroupBuffer(first + bypassed, bypassed, static_cast<std::size_t>(ppg));
    bypassed = count;
  };
  while (k < count) {
    const std::uint64_t s = first + k;
    std::uint64_t e = std::min(last, ((s - 1) / ppg + 1) * ppg);
    bool writeHeld = false, lastGroup = false;
    if (m_readFrame >= 0) {
      const std::uint64_t lo = static_cast<std::uint64_t>(m_readFrame) * ppg;
      const std::uint64_t at = std::max(s, lo);
      if (at <= e && at <= lo + ppg - 1) {
        e = at;
        writeHeld = true;
      }
    }
    if (total % ppg != 0 && total >= s && total <= e) {
      if (total < e) writeHeld = false;
      e = total;
      lastGroup = true;
    }
    const std::size_t len = static_cast<std::size_t>(e - s + 1);
    for (int c = 1; c <= n; ++c) noteOverflow(c, in[c - 1] + start + k, len);
    if (bypass && writeHeld && !lastGroup && len == ppg && (s - 1) % ppg == 0 &&
        static_cast<std::uint64_t>(m_readFrame) == (s - 1) / ppg + 1) {
      startGroup(m_readFrame, static_cast<std::size_t>(gBytes), static_cast<std::size_t>(n));
      for (int place = 1; place <= n; ++place) {
        const int c = byPlace[static_cast<std::size_t>(place)];
        const kv::dataio::RawConversion& rc = conv[static_cast<std::size_t>(c)];
        const T* v = in[c - 1] + start + k;
        if constexpr (std::is_same_v<T, float>) {
          if (isFloat && !rc.scaled) {
            pieces.push_back({reinterpret_cast<const unsigned char*>(v), 0, len * sizeof(float)});
            continue;
          }
        }
        const double* r = rc.Raw(v, raw, len);
        unsigned char* to = stage(len * element);
        if (isFloat) rawToFloat(r, reinterpret_cast<float*>(to), len);
        else rawToInt16(r, reinterpret_cast<std::int16_t*>(to), len);
      }
      m_readFrame = static_cast<std::int64_t>(e / ppg) + 1;
      bypassed = k;
      k += len;
      continue;
    }
    holdBypassed();
    toGroupBuffer(s, k, len);
    if (writeHeld) {
      writeHeldGroup(m_readFrame);
      m_readFrame = static_cast<std::int64_t>(e / ppg) + 1;
    }
    if (lastGroup) {
      completeLastGroup(e);
      writeHeldGroup(m_readFrame);
    }
    k += len;
  }
  holdBypassed();
  flushRun();
  if (overflow.Any()) {
    m_overflow = true;
    m_overflowChannel = overflow.Channel();
  }
}

void CRPCFile::WriteSteps(std::uint64_t first, std::uint64_t count, const double* const* in,
                          std::uint64_t start) {
  writeBlock(first, count, in, start);
  Flush();
}

void CRPCFile::WriteStepsFloat(std::uint64_t first, std::uint64_t count, const float* const* in,
                               std::uint64_t start) {
  writeBlock(first, count, in, start);
}

// ---- Half frames and caches ------------------------------------------------------------------

void CRPCFile::SetHalfFrameMode(int mode) {
  HEADER& h = m_header;
  const std::uint64_t ppf = static_cast<std::uint64_t>(std::max(0, h.pointsPerFrame));
  if (mode == 1 && h.halfFrames > 0) {
    m_halfFrameMode = 1;
    const std::int64_t whole = std::max<std::int64_t>(0, std::int64_t{m_totalFrames} - h.halfFrames);
    h.sampleCount = ppf * static_cast<std::uint64_t>(whole);
    for (int i = 1; i <= h.channelCount; ++i) h.channels[static_cast<std::size_t>(i)].sampleCount = h.sampleCount;
    h.frameCount = static_cast<std::int32_t>(whole);
  } else {
    h.frameCount = m_totalFrames;
    m_halfFrameMode = 0;
    h.sampleCount = static_cast<std::uint64_t>(std::max(0, m_totalFrames)) * ppf;
  }
  // Reads after the switch stay inside the samples the mode leaves.
  if (m_samples) m_sampleLimit = h.sampleCount;
}

void CRPCFile::SetHalfFrames(int flag) {
  HEADER& h = m_header;
  if (h.halfFrames == 1 && flag == 0) {
    h.frameCount += 1;
    h.halfFrames = 0;
  } else if (h.halfFrames == 0 && flag == 1) {
    h.frameCount -= 1;
    h.halfFrames = 1;
  }
}

void CRPCFile::ResetFrameCache() {
  m_cacheA[0] = kEmptyMarker;
  m_cacheA[1] = 0;
}

// ---- Scaling ---------------------------------------------------------------------------------

void CRPCFile::SetChannelFullScale(int c, double a, double b) {
  if (c > m_header.channelCount) return;
  DS_Typ* d = Channel(c);
  if (!d) return;
  const double m = std::max(std::fabs(a), std::fabs(b));
  d->fullScale = m == 0.0 ? 20.0 : 2.0 * m;
  d->offset = 0.0;
  d->preLoad = 0.0;
  d->UpdateScale();
}

void CRPCFile::SetChannelRange(int c, double a, double b, double factor) {
  if (c > m_header.channelCount) return;
  SetChannelScaleNoOffset(c, std::max(std::fabs(a), std::fabs(b)) * factor / 65506.0 * 0.5);
}

void CRPCFile::SetChannelScaleNoOffset(int c, double scale) {
  if (c > m_header.channelCount) return;
  SetChannelScale(c, scale, 0.0);
}

void CRPCFile::SetChannelFullScaleAndPreLoad(int c, double fullScale, double preLoad) {
  if (c > m_header.channelCount) return;
  DS_Typ* d = Channel(c);
  if (!d) return;
  d->fullScale = fullScale;
  d->preLoad = preLoad;
  d->scale = fullScale / 65506.0;
  d->offset = 0.0;
}

void CRPCFile::SetChannelDataType(int c, int typeCode) {
  if (typeCode == 2048) typeCode = 1;
  DS_Typ* first = Channel(1);
  m_header.dataType = typeCode;
  if (c == 1) {
    if (first) first->storageCode = typeCode;
  } else if (first) {
    typeCode = first->storageCode;
  }
  if (typeCode != 1 && typeCode != 2) {
    if (first) first->storageCode = 1;
    typeCode = 1;
  }
  // The file holds one data type for all channels.
  m_header.dataType = typeCode;
  CInputfile::SetChannelDataType(c, typeCode);
  if (DS_Typ* d = Channel(c); d && typeCode == 1) {
    d->rawMax = 32752;
    d->rawMin = -32753;
  }
}

void CRPCFile::SetSampleCount(int c, std::uint64_t count) {
  m_header.sampleCount = count;
  const std::uint64_t ppf = static_cast<std::uint64_t>(std::max(1, m_header.pointsPerFrame));
  m_header.frameCount = static_cast<std::int32_t>(ceilDiv(count, ppf));
  if (c >= 1 && c <= m_header.channelCount) m_header.channels[static_cast<std::size_t>(c)].sampleCount = count;
}

// ---- Time flags and history ------------------------------------------------------------------

void CRPCFile::SetTimeFlags(std::span<const std::pair<std::uint64_t, std::uint64_t>> marks) {
  m_timeFlags.clear();
  m_timeFlags.emplace_back("dummy");
  for (const auto& m : marks)
    m_timeFlags.push_back(kv::format("%llu %llu", static_cast<unsigned long long>(m.first),
                                     static_cast<unsigned long long>(m.second)));
  m_timeFlagCount = static_cast<int>(marks.size());
  m_timeFlagsPresent = m_timeFlags.size() > 1;
}

void CRPCFile::CopyTimeFlagList(const std::vector<std::string>* list) {
  if (m_timeFlags.size() > 1) return;
  if (list && list->size() > 1) {
    m_timeFlagCount = static_cast<int>(list->size()) - 1;
    m_timeFlags.assign(1, "dummy");
    m_timeFlags.insert(m_timeFlags.end(), list->begin() + 1, list->end());
    m_timeFlagsPresent = true;
  } else {
    m_timeFlagsPresent = false;
  }
}

void CRPCFile::CopyTimeFlags(CInputfile* source) {
  CopyTimeFlagList(source ? source->GetTimeFlags() : nullptr);
}

void CRPCFile::CopyHistory(CInputfile* source) {
  if (!source) return;
  m_date = source->GetDate();
  m_operation = source->GetOperation();
  m_parents = source->ParentFiles();
}

void CRPCFile::PrepareLayout() {
  m_channelOrder.resize(static_cast<std::size_t>(std::max(0, m_header.channelCount)) + 1);
  for (int i = 1; i <= m_header.channelCount; ++i) m_channelOrder[static_cast<std::size_t>(i)] = i;
}

// ---- New files -------------------------------------------------------------------------------

void CRPCFile::InitNewFile(int, const void* sourceHeader, int n, std::uint64_t samples,
                           int templateCode, int, int dataType) {
  HEADER& h = m_header;
  if (n < 0) n = 0;
  if (n > kMaxChannels) n = kMaxChannels;
  h.sampleRate = 1.0;
  h.channelCount = n;
  h.sampleCount = h.sampleCount2 = samples;
  const auto* templ = static_cast<const HEADER*>(sourceHeader);
  if (templ && templ->channels.size() > 1) dataType = templ->channels[1].storageCode;
  if (dataType != 1 && dataType != 2) dataType = 1;
  h.dataType = dataType;
  if (!templ || (templateCode != FT_RPC && templateCode != FT_RPC_LAYOUT)) {
    h.halfFrames = 0;
    h.fileTypeText = "TIME_HISTORY";
    h.timeTypeText = "RESPONSE";
    h.pointsPerFrame = 1024;
    h.pointsPerGroup = 2048;
  } else {
    h.halfFrames = templ->halfFrames;
    h.fileTypeText = templ->fileTypeText;
    h.timeTypeText = templ->timeTypeText;
    h.pointsPerFrame = templ->pointsPerFrame > 0 ? templ->pointsPerFrame : 1024;
    h.pointsPerGroup = templ->pointsPerGroup > 0 ? templ->pointsPerGroup : 2048;
  }
  h.fileTypeCode = FT_RPC;
  m_readFrame = 1;
  m_stepChannels = n;
  h.frameCount = static_cast<std::int32_t>(ceilDiv(samples, static_cast<std::uint64_t>(h.pointsPerFrame))) - h.halfFrames;
  m_totalFrames = h.frameCount + h.halfFrames;
  h.channels.assign(static_cast<std::size_t>(n) + 1, DS_Typ());
  m_channelOrder.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) m_channelOrder[static_cast<std::size_t>(i)] = i;
}

void CRPCFile::InitChannel(int c, const void* templ, int templateCode, int ownCode) {
  CInputfile::InitChannel(c, templ, templateCode, ownCode);
  if (c > m_header.channelCount) return;
  DS_Typ* d = Channel(c);
  if (!d) return;
  d->storageCode = m_header.dataType;
  d->bytesPerValue = m_header.dataType == 2 ? 4 : 2;
  if (templateCode != FT_RPC) {
    d->name = "CHANNEL";
    d->unit = "UNIT";
  }
  d->rawMax = 32752;
  d->rawMin = -32753;
  d->mapNumber = c;
  d->isSigned = 1;
}

// ---- The header writer -----------------------------------------------------------------------

// What the time-history writer takes from its source: DELTA_T when the rates agree, TIME_TYPE,
// FRAMES and HALF_FRAMES for the same sample count, and with the same channel count MAP.CHAN_i
// always and SCALE.CHAN_i when the scales agree.
void CRPCFile::carryOver(CInputfile* source, const std::vector<unsigned>* map) {
  auto take = [&](const char* key) { ReplaceHeaderValue(key, source->GetHeaderValue(key)); };
  const double a = GetSampleRate(-1), b = source->GetSampleRate(-1);
  const double ratio = std::max(a, b) / std::min(a, b) * 100000.0;
  const auto r = static_cast<long long>(ratio);
  if (r == 100000 || r == 100001) take("DELTA_T");
  take("TIME_TYPE");
  if (m_header.sampleCount == source->GetSampleCount(-1)) {
    take("FRAMES");
    take("HALF_FRAMES");
  }
  if (m_header.channelCount != source->GetChannelCount()) return;
  auto channel = [&](int i, int m) {
    const std::string si = kv::format("%d", i), sm = kv::format("%d", m);
    ReplaceHeaderValue("MAP.CHAN_" + si, source->GetHeaderValue("MAP.CHAN_" + sm));
    const double x = i <= m_header.channelCount ? GetChannelScale(i, true) : 1.0;
    const double y = m <= source->GetChannelCount() ? source->GetChannelScale(m, true) : 1.0;
    const double q = std::max(x, y) / std::min(x, y) * 1000000.0;
    const auto k = static_cast<long long>(q);
    if (q > 0 && (k == 1000000 || k == 1000001))
      ReplaceHeaderValue("SCALE.CHAN_" + si, source->GetHeaderValue("SCALE.CHAN_" + sm));
  };
  if (map && map->size() >= 2) {
    for (std::size_t i = 1; i < map->size(); ++i) channel(static_cast<int>(i), static_cast<int>((*map)[i]));
  } else if (!map) {
    for (int i = 1; i <= m_header.channelCount; ++i) channel(i, i);
  }
}

int CRPCFile::WriteHeader(CInputfile* source, const std::vector<unsigned>* map) {
  HEADER& h = m_header;
  const int n = h.channelCount;
  bool allSimIds = n > 0;
  for (int i = 1; i <= n; ++i)
    if (h.channels[static_cast<std::size_t>(i)].simId.empty()) allSimIds = false;
  if (source && ReadKeepParams(kv::Profile::user()))
    CopyHistory(source);
  if (source) CopyTimeFlags(source);

  // Every record written is planned, the single PARENT_1 of a file without parents included, so
  // that the header never runs into the data area.
  const int parents = std::max<int>(1, static_cast<int>(m_parents.size()));
  int planned = parents + (allSimIds ? 7 : 6) * n + 20;
  if (m_timeFlagsPresent) planned += m_timeFlagCount + 2;
  const int needed = static_cast<int>(ceilDiv(static_cast<std::uint64_t>(planned) * kRecordSize, kBlockSize));

  // A header that outgrows its blocks moves the data area out of the way first.
  std::filesystem::path moved;
  // The moved data goes when the header is written, and also when writing it fails.
  struct RemoveMoved {
    const std::filesystem::path& path;
    ~RemoveMoved() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove(path, ec);
    }
  } removeMoved{moved};
  const std::uint64_t oldEnd = headerEnd();
  if (m_headerBlocks == 0) {
    m_headerBlocks = needed;
  } else if (m_headerBlocks < needed) {
    const std::uint64_t length = GetLength();
    moved = std::filesystem::path(static_cast<const std::string&>(m_path)).parent_path() / "~~RPC.TMP";
    CFile tmp;
    CFileException error;
    if (!tmp.Open(CFilename(moved.string()), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, &error))
      throw error;
    std::vector<char> piece(kCopyPiece);
    Seek(static_cast<std::int64_t>(oldEnd), begin);
    for (std::uint64_t pos = oldEnd; pos < length;) {
      const std::size_t got = Read(piece.data(), piece.size());
      if (got == 0) break;
      tmp.Write(piece.data(), got);
      pos += got;
    }
    tmp.Close();
    m_headerBlocks = needed;
  }

  SeekToBegin();
  std::string records;
  struct Gather {
    std::string*& out;
    ~Gather() { out = nullptr; }
  } gather{m_headerOut};
  m_headerOut = &records;
  WriteHeaderRecord("FORMAT", "BINARY_IEEE_LITTLE_END");
  WriteRecordInt("NUM_HEADER_BLOCKS", m_headerBlocks);
  WriteRecordInt("NUM_PARAMS", planned);
  WriteHeaderRecord("FILE_TYPE", h.fileTypeText.empty() ? "TIME_HISTORY" : h.fileTypeText);
  WriteHeaderRecord("DATA_TYPE", h.dataType == 2 ? "FLOATING_POINT" : "SHORT_INTEGER");
  WriteHeaderRecord("TIME_TYPE", h.timeTypeText);
  WriteRecordDouble("DELTA_T", 1.0 / GetSampleRate(-1));
  WriteRecordInt("PTS_PER_FRAME", h.pointsPerFrame);
  WriteRecordInt("CHANNELS", n);
  WriteRecordInt("PTS_PER_GROUP", h.pointsPerGroup);
  WriteRecordInt("BYPASS_FILTER", 0);
  WriteRecordInt("HALF_FRAMES", h.halfFrames);
  WriteRecordInt("REPEATS", h.repeatCount);
  const std::uint64_t count = h.sampleCount;
  h.frameCount = static_cast<std::int32_t>(ceilDiv(count, static_cast<std::uint64_t>(std::max(1, h.pointsPerFrame)))) - h.halfFrames;
  m_totalFrames = h.frameCount + h.halfFrames;
  WriteRecordUnsigned("FRAMES", static_cast<unsigned>(h.frameCount));
  for (int i = 1; i <= n; ++i) {
    const DS_Typ& d = h.channels[static_cast<std::size_t>(i)];
    const std::string s = kv::format("%d", i);
    WriteHeaderDouble("SCALE.CHAN_", s, d.scale);
    WriteHeaderInt("UPPER_LIMIT.CHAN_", s, 1);
    WriteHeaderInt("LOWER_LIMIT.CHAN_", s, -1);
    WriteHeaderInt("MAP.CHAN_", s, d.mapNumber);
    if (allSimIds) WriteHeaderText("SIM_ID.CHAN_", s, d.simId);
  }
  WriteRecordInt("PARTITIONS", 1);
  WriteRecordInt("PART.CHAN_1", 1);
  WriteRecordInt("PART.NCHAN_1", n);
  for (int i = 1; i <= n; ++i) {
    const DS_Typ& d = h.channels[static_cast<std::size_t>(i)];
    const std::string s = kv::format("%d", i);
    WriteHeaderText("DESC.CHAN_", s, d.name);
    WriteHeaderText("UNITS.CHAN_", s, d.unit);
  }
  WriteHeaderRecord("DATE", m_date.empty() ? kv::formatLocalTime(kv::clock().now(), "%d-%m-%y %H:%M")
                                           : m_date);
  WriteHeaderRecord("OPERATION", m_operation);
  if (m_parents.empty()) {
    WriteHeaderRecord("PARENT_1", "");
  } else {
    for (std::size_t i = 0; i < m_parents.size(); ++i)
      WriteHeaderText("PARENT_", kv::format("%d", static_cast<int>(i) + 1), m_parents[i]);
  }
  WriteHeaderRecord("INT_FULL_SCALE", "32752");
  if (m_timeFlagsPresent) {
    WriteRecordInt("NUM_GENERIC_TIME_FLAGS", m_timeFlagCount);
    WriteRecordInt("NUM_TIME_FLAGS", m_timeFlagCount);
    for (int i = 1; i <= m_timeFlagCount && static_cast<std::size_t>(i) < m_timeFlags.size(); ++i)
      WriteHeaderText("EVENT_ID.FLAG_", kv::format("%d", i), m_timeFlags[static_cast<std::size_t>(i)]);
  }

  // A header that needs fewer blocks than the file has keeps the count in force (with more
  // padding), so the data area stays where it is. The padding records are empty.
  m_headerOut = nullptr;
  const std::uint64_t position = records.size();
  m_headerBlocks = std::max<int>(m_headerBlocks, static_cast<int>(ceilDiv(position, kBlockSize)));
  records.resize(std::max<std::uint64_t>(position, headerEnd()), '\0');
  Write(records.data(), records.size());
  const int recordCount = m_headerBlocks * (kBlockSize / kRecordSize);
  ReplaceHeaderValue("NUM_HEADER_BLOCKS", kv::format("%i", m_headerBlocks));
  ReplaceHeaderValue("NUM_PARAMS", kv::format("%i", recordCount));
  m_numParams = recordCount;

  Seek(static_cast<std::int64_t>(headerEnd()), begin);
  if (!moved.empty()) {
    CFile tmp;
    CFileException error;
    if (!tmp.Open(CFilename(moved.string()), CFile::modeRead | CFile::typeBinary, &error)) throw error;
    std::vector<char> piece(kCopyPiece);
    for (;;) {
      const std::size_t got = tmp.Read(piece.data(), piece.size());
      if (got == 0) break;
      Write(piece.data(), got);
    }
    tmp.Close();
    Seek(static_cast<std::int64_t>(headerEnd()), begin);
  }
  if (source && source->GetFileType() == FT_RPC) {
    carryOver(source, map);
    Seek(static_cast<std::int64_t>(headerEnd()), begin);
  }
  return 1;
}
