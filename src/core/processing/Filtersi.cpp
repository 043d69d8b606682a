#include "core/processing/Filtersi.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KV_FFT_FILTER_AVX2 1
#endif

#include "core/dataio/InputFactory.h"
#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProcessingResults.h"
#include "core/dataio/RawBlock.h"
#include "core/general/Abort.h"
#include "core/general/ChannelSelection.h"
#include "core/general/FileChecks.h"
#include "core/general/Globals.h"
#include "core/frequency/SpectralKernels.h"
#include "numeric/RealFft.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/JobBehind.h"
#include "platform/LargeMemory.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"
#include "platform/CpuFeatures.h"

bool IsFilterBlockSize(std::uint64_t n) {
  return n >= 256 && n <= 131072 && (n & (n - 1)) == 0;
}

namespace {

#ifdef KV_FFT_FILTER_AVX2
// Four products at a time, the same products as one at a time: a low pass's stop band is most
// of the spectrum, and two values at a time it took a tenth of a block's filtering.
__attribute__((target("avx2"))) void scaleRangeAvx2(double* s, std::int64_t from, std::int64_t to, double w) {
  const __m256d v = _mm256_set1_pd(w);
  std::int64_t p = from;
  for (; p + 3 <= to; p += 4) _mm256_storeu_pd(s + p, _mm256_mul_pd(_mm256_loadu_pd(s + p), v));
  for (; p <= to; ++p) s[p] *= w;
}

// Eight at a time where the processor has them: half the instructions again for the stop
// band, the largest loop of a block's filtering outside the transforms.
__attribute__((target("avx2,avx512f"))) void scaleRangeAvx512(double* s, std::int64_t from, std::int64_t to, double w) {
  const __m512d v = _mm512_set1_pd(w);
  std::int64_t p = from;
  for (; p + 7 <= to; p += 8) _mm512_storeu_pd(s + p, _mm512_mul_pd(_mm512_loadu_pd(s + p), v));
  scaleRangeAvx2(s, p, to, w);
}
#endif

// s[from..to] (to included) times w.
void scaleRange(double* s, std::int64_t from, std::int64_t to, double w) {
#ifdef KV_FFT_FILTER_AVX2
  if (kv::ProcessorHasAvx512()) return scaleRangeAvx512(s, from, to, w);
  if (kv::ProcessorHasAvx2()) return scaleRangeAvx2(s, from, to, w);
#endif
  for (std::int64_t p = from; p <= to; ++p) s[p] *= w;
}

}  // namespace

void ApplyFilterBand(double* s, unsigned n, double fL, double fU, double fN) {
  if (fL == fU || n < 8 || fN <= 0.0) return;
  auto index = [&](double f, unsigned limit) {
    const double v = std::trunc(static_cast<double>(n) * f / fN);
    return v <= 0.0 ? 0u : static_cast<unsigned>(std::min(v, static_cast<double>(limit)));
  };
  unsigned a = index(fL, n - 1), b = index(fU, n);
  if (a == 0 && b != 0) {
    for (int p = 0; p < 5; ++p) s[p] = 0.0;
    a = 1;
  }
  if (b == n - 1) {
    s[n - 1] = 0.0;
    b = n - 2;
  }
  static constexpr double kLower[5] = {0.925, 0.75, 0.5, 0.25, 0.066};
  static constexpr double kUpper[5] = {0.066, 0.25, 0.5, 0.75, 0.925};
  const std::int64_t last = static_cast<std::int64_t>(n) - 1;
  for (int i = 0; i < 2; ++i) {
    if (static_cast<std::uint32_t>(b - a) >= 5)
      for (int t = 0; t < 5; ++t) {
        const std::int64_t p = std::max<std::int64_t>(1, static_cast<std::int64_t>(a) + i - 6 + 2 * t);
        s[std::min(p, last)] *= kLower[t];
      }
    for (int t = 0; t < 5; ++t) {
      const std::int64_t p = std::clamp<std::int64_t>(static_cast<std::int64_t>(b) + i - 3 + 2 * t, 1, last);
      s[p] *= kUpper[t];
    }
  }
  if (b > 4) scaleRange(s, static_cast<std::int64_t>(a) + 4, std::min<std::int64_t>(static_cast<std::int64_t>(b) - 4, last), 1e-8);
}

void ClampTypedBand(double& lower, double& upper, double fN, unsigned n) {
  const double blocks = static_cast<double>(n);
  if (lower < 0.0) lower = 0.0;
  if (lower > fN) lower = (blocks - 5.0) * fN / blocks;
  if (upper < 0.0) upper = 4.0 * fN / blocks;
  if (upper > fN) upper = fN;
  if (lower == upper) lower = upper = 0.0;
}

std::string FilterSidePath(const std::string& path, const char* extension) {
  const std::size_t slash = path.find_last_of("\\/");
  const std::size_t dot = path.rfind('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? path.substr(0, dot) : path) + extension;
}

std::string FilterFileText(const std::vector<CFilterInfo>& records, unsigned blockSize) {
  std::string text = kv::format("BLOCKSIZE:%u", blockSize) + "\n";
  for (int r = 0; r < CFilterInfo::kBands; ++r) {
    for (std::size_t k = 1; k < records.size(); ++k)
      text += kv::format("%.3f", records[k].lower[static_cast<std::size_t>(r)]) + "\t" +
              kv::format("%.3f", records[k].upper[static_cast<std::size_t>(r)]) + "\t";
    text += "\n";
  }
  return text;
}

void ParseFilterFile(const std::vector<std::string>& lines, std::vector<CFilterInfo>& records,
                     unsigned& blockSize) {
  std::size_t next = 0;
  for (int r = 0; r < CFilterInfo::kBands; ++r) {
    std::string line = next < lines.size() ? lines[next++] : std::string();
    if (line.find("BLOCKSIZE") != std::string::npos) {
      const std::size_t colon = line.find(':');
      const double v = colon == std::string::npos ? 0.0 : kv::parseDouble(line.substr(colon + 1));
      // The value is outside input: only a plain, bounded number may be converted.
      if (v >= 1.0 && v <= 1.0e9 && IsFilterBlockSize(static_cast<std::uint64_t>(v)))
        blockSize = static_cast<unsigned>(v);
      line = next < lines.size() ? lines[next++] : std::string();
    }
    for (std::size_t k = 1; k < records.size(); ++k) {
      std::string lo = SplitNumberText(&line), hi = SplitNumberText(&line);
      records[k].lower[static_cast<std::size_t>(r)] = lo == "#" ? 0.0 : kv::parseDouble(lo);
      records[k].upper[static_cast<std::size_t>(r)] = hi == "#" ? 0.0 : kv::parseDouble(hi);
    }
  }
}

CFiltersi::CFiltersi(CKolvarDoc& doc, kv::UserReport& report)
    : CProcessingCommand(doc, "F", report) {
  for (std::size_t i = 1; i < m_doc.m_channels.size(); ++i)
    m_list.push_back(static_cast<int>(m_doc.m_channels[i] & 0xFFFF));
  m_records.assign(m_list.size(), CFilterInfo());
}

double CFiltersi::FirstNyquist() const { return m_firstRate / 2.0; }

int CFiltersi::ReadWriteFilterFile(const std::string& path, bool read) {
  const std::string file = FilterSidePath(path, ".FIL");
  if (read) {
    std::vector<std::string> lines;
    if (!kv::readTextLines(file, lines)) return 0;
    const unsigned before = m_blockSize;
    ParseFilterFile(lines, m_records, m_blockSize);
    (void)before;
    return 1;
  }
  kv::TextFileWriter w;
  if (!w.open(file, kv::TextFileWriter::Mode::Replace)) return 0;
  w.write(FilterFileText(m_records, m_blockSize));
  return w.close() ? 1 : 0;
}

bool CFiltersi::CheckSettings() {
  auto refuse = [&](const std::string& text) {
    m_report.show(text, kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  };
  if (ChannelCount() < 1) return refuse("Es sind keine Kanäle ausgewählt.");
  if (!IsFilterBlockSize(m_blockSize))
    return refuse(kv::format(kv::LoadString(39801).c_str(), m_blockSize));
  for (int k = 1; k <= ChannelCount(); ++k) {
    const CFilterInfo& f = m_records[static_cast<std::size_t>(k)];
    if (f.Unfiltered()) continue;
    for (int b = 0; b < CFilterInfo::kBands; ++b)
      if (f.lower[static_cast<std::size_t>(b)] != f.upper[static_cast<std::size_t>(b)] &&
          (f.upper[static_cast<std::size_t>(b)] <= f.lower[static_cast<std::size_t>(b)] || f.lower[static_cast<std::size_t>(b)] < 0.0))
        return refuse(kv::format(kv::LoadString(39802).c_str(), k, b + 1));
  }
  return true;
}

int CFiltersi::RunFftFilter(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  if (!CheckSettings()) return 0;
  if (!CheckDirectoryWritable(nullptr, m_folder)) {
    m_inputFailed = true;
    return 0;
  }
  progress.SetStatusText("");
  CFilename lastOutput;
  for (std::size_t i = 0; i < m_doc.m_files.size(); ++i) {
    progress.SetTaskCount(static_cast<int>(m_doc.m_files.size() - i));
    progress.Restart(35515, 0x808000);
    const int done = FilterFile(progress, m_doc.m_files[i], lastOutput);
    if (done != 1) return 0;
  }
  if (m_host && !m_preset) {
    if (IsSingleFile()) {
      if (!ShowInputWithResult(lastOutput)) m_host->OpenDocumentFile(lastOutput);
    } else if (m_openResults)
      OpenProcessingResults(*m_host, &m_doc, "F", m_doc.m_files, "time", CFilename(), "", 0, "", 1,
                            m_report, DefaultFileProbe());
  }
  return 1;
}

namespace {

// One selected channel's output arrays and the range of its filtered values.
struct BandChannel {
  double lo = 0.0, hi = 0.0;
};

// The centre half of a block transformed back, scaled by 1/n, into o; the range of the values
// in the filter's range (the first `counted`) into top and bottom.
template <class T>
void takeCentreScalar(const double* __restrict y, T* __restrict o, unsigned count, unsigned counted, double inv,
                      double& top, double& bottom) {
  double t = top, b = bottom;
  for (unsigned p = 0; p < counted; ++p) {
    const double v = y[p] * inv;
    o[p] = static_cast<T>(v);
    t = std::max(t, v), b = std::min(b, v);
  }
  for (unsigned p = counted; p < count; ++p) o[p] = static_cast<T>(y[p] * inv);
  top = t, bottom = b;
}

#ifdef KV_FFT_FILTER_AVX2
// The filtered floats go to the output file, not back through this core: where they are
// aligned, streaming stores put them in memory without first fetching every line they fill
// (measured on sixteen channels of blocks of 4096: the centre's time fell to two fifths); the
// fence makes them visible before the piece is counted as done.
//
// The same four values at a time, the extremes in eight lanes taken together at the end: one
// running maximum would wait for the one before at every value. The values are the scalar
// loop's (the same products and roundings), and so are the extremes: top and bottom start at
// zero or beyond (a range's extremes start at 0.0 and move only to values strictly beyond), so
// no lane holds -0.0 against +0.0, and a NaN never replaces a value (MAXPD and MINPD keep their
// second operand for it, as the comparisons do).
__attribute__((target("avx2"))) void takeCentreAvx2(const double* __restrict y, float* __restrict o, unsigned count,
                                                    unsigned counted, double inv, double& top, double& bottom) {
  const __m256d scale = _mm256_set1_pd(inv);
  __m256d t0 = _mm256_set1_pd(top), t1 = t0, b0 = _mm256_set1_pd(bottom), b1 = b0;
  unsigned p = 0;
  if (reinterpret_cast<std::uintptr_t>(o) % 32 == 0) {
    for (; p + 8 <= counted; p += 8) {
      const __m256d v0 = _mm256_mul_pd(_mm256_loadu_pd(y + p), scale);
      const __m256d v1 = _mm256_mul_pd(_mm256_loadu_pd(y + p + 4), scale);
      _mm256_stream_ps(o + p, _mm256_set_m128(_mm256_cvtpd_ps(v1), _mm256_cvtpd_ps(v0)));
      t0 = _mm256_max_pd(v0, t0), t1 = _mm256_max_pd(v1, t1);
      b0 = _mm256_min_pd(v0, b0), b1 = _mm256_min_pd(v1, b1);
    }
    _mm_sfence();
  }
  for (; p + 8 <= counted; p += 8) {
    const __m256d v0 = _mm256_mul_pd(_mm256_loadu_pd(y + p), scale);
    const __m256d v1 = _mm256_mul_pd(_mm256_loadu_pd(y + p + 4), scale);
    _mm_storeu_ps(o + p, _mm256_cvtpd_ps(v0));
    _mm_storeu_ps(o + p + 4, _mm256_cvtpd_ps(v1));
    t0 = _mm256_max_pd(v0, t0), t1 = _mm256_max_pd(v1, t1);
    b0 = _mm256_min_pd(v0, b0), b1 = _mm256_min_pd(v1, b1);
  }
  alignas(32) double lanes[16];
  _mm256_store_pd(lanes, t0), _mm256_store_pd(lanes + 4, t1);
  _mm256_store_pd(lanes + 8, b0), _mm256_store_pd(lanes + 12, b1);
  double t = top, b = bottom;
  for (int l = 0; l < 8; ++l) t = std::max(t, lanes[l]), b = std::min(b, lanes[8 + l]);
  top = t, bottom = b;
  takeCentreScalar(y + p, o + p, count - p, counted - p, inv, top, bottom);
}

// The same sixteen values at a time, in sixteen lanes (the lanes' extremes are the same
// whatever their number, for the reasons above).
__attribute__((target("avx2,avx512f"))) void takeCentreAvx512(const double* __restrict y, float* __restrict o,
                                                              unsigned count, unsigned counted, double inv,
                                                              double& top, double& bottom) {
  const __m512d scale = _mm512_set1_pd(inv);
  __m512d t0 = _mm512_set1_pd(top), t1 = t0, b0 = _mm512_set1_pd(bottom), b1 = b0;
  unsigned p = 0;
  if (reinterpret_cast<std::uintptr_t>(o) % 64 == 0) {
    for (; p + 16 <= counted; p += 16) {
      const __m512d v0 = _mm512_mul_pd(_mm512_loadu_pd(y + p), scale);
      const __m512d v1 = _mm512_mul_pd(_mm512_loadu_pd(y + p + 8), scale);
      const __m512 both = _mm512_castpd_ps(_mm512_insertf64x4(
          _mm512_castpd256_pd512(_mm256_castps_pd(_mm512_cvtpd_ps(v0))), _mm256_castps_pd(_mm512_cvtpd_ps(v1)), 1));
      _mm512_stream_ps(o + p, both);
      t0 = _mm512_max_pd(v0, t0), t1 = _mm512_max_pd(v1, t1);
      b0 = _mm512_min_pd(v0, b0), b1 = _mm512_min_pd(v1, b1);
    }
    _mm_sfence();
  }
  for (; p + 16 <= counted; p += 16) {
    const __m512d v0 = _mm512_mul_pd(_mm512_loadu_pd(y + p), scale);
    const __m512d v1 = _mm512_mul_pd(_mm512_loadu_pd(y + p + 8), scale);
    _mm256_storeu_ps(o + p, _mm512_cvtpd_ps(v0));
    _mm256_storeu_ps(o + p + 8, _mm512_cvtpd_ps(v1));
    t0 = _mm512_max_pd(v0, t0), t1 = _mm512_max_pd(v1, t1);
    b0 = _mm512_min_pd(v0, b0), b1 = _mm512_min_pd(v1, b1);
  }
  alignas(64) double lanes[32];
  _mm512_store_pd(lanes, t0), _mm512_store_pd(lanes + 8, t1);
  _mm512_store_pd(lanes + 16, b0), _mm512_store_pd(lanes + 24, b1);
  double t = top, b = bottom;
  for (int l = 0; l < 16; ++l) t = std::max(t, lanes[l]), b = std::min(b, lanes[16 + l]);
  top = t, bottom = b;
  takeCentreAvx2(y + p, o + p, count - p, counted - p, inv, top, bottom);
}
#endif

void takeCentre(const double* __restrict y, float* __restrict o, unsigned count, unsigned counted, double inv,
                double& top, double& bottom) {
#ifdef KV_FFT_FILTER_AVX2
  if (kv::ProcessorHasAvx512()) return takeCentreAvx512(y, o, count, counted, inv, top, bottom);
  if (kv::ProcessorHasAvx2()) return takeCentreAvx2(y, o, count, counted, inv, top, bottom);
#endif
  takeCentreScalar(y, o, count, counted, inv, top, bottom);
}

void takeCentre(const double* __restrict y, double* __restrict o, unsigned count, unsigned counted, double inv,
                double& top, double& bottom) {
  takeCentreScalar(y, o, count, counted, inv, top, bottom);
}

// A block of float samples as the doubles the transform takes (exactly their values).
void widenScalar(const float* __restrict x, double* __restrict y, unsigned count) {
  for (unsigned p = 0; p < count; ++p) y[p] = static_cast<double>(x[p]);
}

#ifdef KV_FFT_FILTER_AVX2
__attribute__((target("avx2"))) void widenAvx2(const float* __restrict x, double* __restrict y, unsigned count) {
  unsigned p = 0;
  for (; p + 8 <= count; p += 8) {
    _mm256_storeu_pd(y + p, _mm256_cvtps_pd(_mm_loadu_ps(x + p)));
    _mm256_storeu_pd(y + p + 4, _mm256_cvtps_pd(_mm_loadu_ps(x + p + 4)));
  }
  widenScalar(x + p, y + p, count - p);
}

__attribute__((target("avx2,avx512f"))) void widenAvx512(const float* __restrict x, double* __restrict y, unsigned count) {
  unsigned p = 0;
  for (; p + 16 <= count; p += 16) {
    _mm512_storeu_pd(y + p, _mm512_cvtps_pd(_mm256_loadu_ps(x + p)));
    _mm512_storeu_pd(y + p + 8, _mm512_cvtps_pd(_mm256_loadu_ps(x + p + 8)));
  }
  widenAvx2(x + p, y + p, count - p);
}
#endif

void widen(const float* __restrict x, double* __restrict y, unsigned count) {
#ifdef KV_FFT_FILTER_AVX2
  if (kv::ProcessorHasAvx512()) return widenAvx512(x, y, count);
  if (kv::ProcessorHasAvx2()) return widenAvx2(x, y, count);
#endif
  widenScalar(x, y, count);
}

// Asks for `bytes` from p to be brought into this core's second-level cache, without waiting
// for them.
void pullIn(const void* p, std::size_t bytes) {
#if defined(__x86_64__) && defined(__GNUC__)
  const char* c = static_cast<const char*>(p);
  for (std::size_t k = 0; k < bytes; k += 64) _mm_prefetch(c + k, _MM_HINT_T1);
#else
  (void)p, (void)bytes;
#endif
}

std::uint64_t readInto(CInputfile& in, std::uint64_t first, std::uint64_t count, double* const* to) {
  return in.ReadBlockPhysical(first, count, to);
}
std::uint64_t readInto(CInputfile& in, std::uint64_t first, std::uint64_t count, float* const* to) {
  return in.ReadBlockPhysicalFloat(first, count, to);
}

// A few values on a 64-byte boundary (the transforms' vector alignment or beyond).
struct AlignedDoubles {
  std::vector<double> store;
  double* at = nullptr;
  void fit(std::size_t count) {
    store.assign(count + 8, 0.0);
    const auto address = reinterpret_cast<std::uintptr_t>(store.data());
    at = store.data() + ((64 - address % 64) % 64) / sizeof(double);
  }
};

// Groups of blocks under way at once, each in its own set of arrays: at least one being read,
// one being filtered and one being written, so that the workers start on a group while the
// one before is finished and written. More sets where they fit in kSetBytes let the reading
// run further ahead: a read or a write that stalls for a while (the page cache's writeback,
// a writing worker that waits for a processor) then holds up no worker. Sixteen float
// channels take some 8 MB a set: with ten sets instead of six their runs on five workers took
// a tenth less (the median of interleaved runs), with three a third more.
constexpr int kFewestSets = 3, kMostSets = 10;
constexpr std::size_t kSetBytes = std::size_t{96} << 20;

// The selected channels' input arrays in `sets` sets, as floats where the file's physical values
// are floats (read straight from the file, widened block by block where they are transformed)
// or as doubles. A channel's group of blocks lies in one array of `span` values: the samples
// it shares with the group before, then the group's; block b starts at b h.
template <class T>
struct GroupInput {
  std::vector<kv::LargeArray<T>> raws;
  kv::LargeArray<T> zeros;
  std::vector<std::vector<T*>> arrays;
  std::vector<T*> wants;

  GroupInput(const std::vector<int>& slot, int slots, bool missing, std::size_t span, int sets)
      : raws(static_cast<std::size_t>(sets)), arrays(static_cast<std::size_t>(sets)) {
    const std::size_t channels = slot.size() - 1;
    wants.assign(channels, nullptr);
    for (std::size_t set = 0; set < raws.size(); ++set) {
      raws[set].allocate(static_cast<std::size_t>(std::max(slots, 1)) * span);
      arrays[set].assign(channels, nullptr);
      for (std::size_t c = 1; c <= channels; ++c)
        if (slot[c] >= 0) arrays[set][c - 1] = raws[set].data() + static_cast<std::size_t>(slot[c]) * span;
    }
    // The blocks of a selected channel the file does not have.
    if (missing) {
      zeros.allocate(span);
      std::fill(zeros.data(), zeros.data() + span, T(0));
    }
  }

  // The next group into `set`: first the `overlap` values the group in set `before` ends with
  // (from `from` on), then `count` samples from the file at `head`; a short read is filled
  // with the last sample read, and the range's first group (overlap 0) repeats its first
  // sample in the `head` values before it.
  template <class Read>
  void read(int set, int before, std::size_t head, std::size_t overlap, std::size_t from, std::uint64_t count,
            Read&& readFile) {
    for (std::size_t c = 0; c < wants.size(); ++c) {
      T* a = arrays[set][c];
      wants[c] = a ? a + head : nullptr;
      if (a && overlap) std::memcpy(a, arrays[before][c] + from, overlap * sizeof(T));
    }
    const std::uint64_t got = readFile(wants.data(), count);
    for (T* v : wants) {
      if (!v) continue;
      const T fill = got ? v[got - 1] : T(0);
      std::fill(v + got, v + count, fill);
      if (!overlap) std::fill(v - head, v, v[0]);
    }
  }

  // Channel c's array in `set` (zeros for a channel the file does not have).
  const T* channel(int c, int set) const {
    return c >= 1 && static_cast<std::size_t>(c) <= wants.size() ? arrays[set][static_cast<std::size_t>(c - 1)] : zeros.data();
  }
};

}  // namespace

int CFiltersi::FilterFile(CAbort& progress, const CInputfileinfo& r, CFilename& output) {
  const int nSel = ChannelCount();
  const unsigned n = m_blockSize, h = n / 2, q = n / 4;
  std::unique_ptr<CInputfile> in = OpenRecord(r);
  if (!in) {
    m_inputFailed = true;
    return 0;
  }
  // Each file's own Nyquist frequency: a project may mix rates.
  const double nyquist = in->GetSampleRate(-1) / 2.0;
  CFilename name = OutputNameFor(r, "F", in->GetFileType(), in->GetFileType());
  const std::string outPath = m_folder + name;
  ReadWriteFilterFile(outPath, false);
  if (m_writeMatrix) WriteFilterMatrix(outPath, *in, nyquist);
  progress.ShowFilePair(CFilename(m_folder + r.FileName), CFilename(outPath));
  std::unique_ptr<CInputfile> out = CreateOutput(name, in->GetFileType());
  if (!out) {
    in->FreeBuffers();
    in->Close();
    return 0;
  }
  const std::uint64_t count = in->GetSampleCount();
  std::uint64_t first = 0, last = 0;
  RecordRange(r, count, first, last);
  const std::uint64_t steps = last >= first ? last - first + 1 : 0;
  InitOutputFrom(*out, *in, nSel, steps, " FFT-Filter");
  CopyChannels(*out, *in, &m_list);
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  out->AllocateBuffers(nullptr, 0, 0);

  // The ranges to filter: the range file's (the rest copied as it is), or the record's range.
  CutList ranges;
  int cancelled = 0;
  if (m_rangeFileLoaded) {
    progress.Restart(35516, 0x808000);
    UpdateCutFile(m_rangeFile, ranges, true);
    BlockBuffers x(in->GetChannelCount());
    std::vector<const double*> row(static_cast<std::size_t>(nSel));
    StepWriter writer(*out);
    for (std::uint64_t s = first; s <= last && !cancelled;) {
      const std::uint64_t len = std::min<std::uint64_t>(x.length(), last - s + 1);
      ReadBlock(*in, s, len, x);
      for (int k = 1; k <= nSel; ++k) row[static_cast<std::size_t>(k - 1)] = x[std::clamp(ChannelAt(k), 1, in->GetChannelCount())];
      writer.Write(s - first + 1, len, row.data());
      s += len;
      cancelled = progress.SetProgress(s - first, steps);
    }
  } else {
    CCutInfo all;
    all.start = first, all.end = last;
    ranges.push_back(all);
  }
  // Ranges are kept inside the record's range, so every output sample has its place.
  for (CCutInfo& c : ranges) c.start = std::max(c.start, first), c.end = std::min(c.end, last);

  const int inChannels = in->GetChannelCount();
  // Blocks are filtered in groups, so that reads and writes are long; a group's blocks go to
  // the workers in pieces of a few, whichever channel they belong to, so that no worker waits
  // for the last channels of a group. Eight blocks a piece: a piece's float samples are
  // widened once, one block more than it has (four a piece widened a tenth more per block).
  const std::uint64_t group = std::max<std::uint64_t>(1, 65536 / h);
  const std::uint64_t piece = std::min<std::uint64_t>(group, 8);
  // A channel's group of blocks lies in one array, each block transformed where it lies.
  const std::size_t span = static_cast<std::size_t>((group + 1) * h);
  // The input arrays: one region per set for every channel read.
  std::vector<int> slot(static_cast<std::size_t>(inChannels) + 1, -1);
  int slots = 0;
  for (int k = 1; k <= nSel; ++k) {
    const int c = ChannelAt(k);
    if (c >= 1 && c <= inChannels && slot[static_cast<std::size_t>(c)] < 0) slot[static_cast<std::size_t>(c)] = slots++;
  }
  // RPC III float channels (stored as they are) take the filtered values as floats: the same
  // bytes as the writer's own rounding.
  bool floatOut = out->GetFileType() == FT_RPC && out->GetDataType() == 2;
  for (int k = 1; k <= nSel && floatOut; ++k) floatOut = !kv::dataio::RawConversion::of(*out, k).scaled;
  // The file's samples as floats where they are floats: half the memory to fill, read
  // straight into it, and no conversion on the reading thread.
  const bool floatIn = ReadsExactFloats(*in);
  const std::size_t setBytes = static_cast<std::size_t>(std::max(slots, 1)) * span * (floatIn ? sizeof(float) : sizeof(double)) +
                               static_cast<std::size_t>(std::max(nSel, 1)) * group * h * (floatOut ? sizeof(float) : sizeof(double));
  const std::uint64_t sets = std::clamp<std::uint64_t>(kSetBytes / setBytes, kFewestSets, kMostSets);
  std::vector<kv::LargeArray<double>> outMemory(static_cast<std::size_t>(sets));
  std::vector<kv::LargeArray<float>> outFloat(static_cast<std::size_t>(sets));
  for (std::size_t set = 0; set < outFloat.size(); ++set) {
    if (floatOut) outFloat[set].allocate(static_cast<std::size_t>(std::max(nSel, 1)) * group * h);
    else outMemory[set].allocate(static_cast<std::size_t>(std::max(nSel, 1)) * group * h);
  }
  bool missing = false;
  for (int k = 1; k <= nSel; ++k) missing = missing || ChannelAt(k) < 1 || ChannelAt(k) > inChannels;
  std::unique_ptr<GroupInput<float>> inputFloat;
  std::unique_ptr<GroupInput<double>> inputDouble;
  if (floatIn) inputFloat = std::make_unique<GroupInput<float>>(slot, slots, missing, span, static_cast<int>(sets));
  else inputDouble = std::make_unique<GroupInput<double>>(slot, slots, missing, span, static_cast<int>(sets));
  std::vector<BandChannel> state(static_cast<std::size_t>(nSel));
  // One transform per worker, made once for the file.
  const std::size_t lanes = std::max<std::size_t>(1, std::min<std::size_t>(kv::workerCount(), static_cast<std::size_t>(nSel) * ((group + piece - 1) / piece)));
  std::vector<std::unique_ptr<kv::RealFft>> ffts;
  for (std::size_t l = 0; l < lanes; ++l) ffts.push_back(std::make_unique<kv::RealFft>(n));
  // Each worker's piece of float samples as doubles, aligned as the transforms' own arrays.
  std::vector<AlignedDoubles> widened(floatIn ? lanes : 0);
  for (AlignedDoubles& w : widened) w.fit(static_cast<std::size_t>((piece + 1) * h));
  // Each piece's extremes in its group's set, taken into its channel's when the group is
  // written.
  const std::size_t perChannelMost = static_cast<std::size_t>((group + piece - 1) / piece);
  std::vector<std::vector<double>> pieceTop(static_cast<std::size_t>(sets)), pieceBottom(static_cast<std::size_t>(sets));
  for (std::size_t set = 0; set < pieceTop.size(); ++set)
    pieceTop[set].assign(static_cast<std::size_t>(std::max(nSel, 1)) * perChannelMost, 0.0), pieceBottom[set] = pieceTop[set];
  std::vector<const double*> outs(static_cast<std::size_t>(nSel));
  std::vector<const float*> outsFloat(static_cast<std::size_t>(nSel));

  int widenings = 0;
  progress.Restart(35515, 0x808000);
  for (bool again = true; again && !cancelled;) {
    again = false;
    for (auto& st : state) st.lo = st.hi = 0.0;
    StepWriter writer(*out, group * h);
    auto filterRanges = [&](auto& input) {
      for (const CCutInfo& range : ranges) {
        if (cancelled || range.start > range.end) continue;
        const std::uint64_t s = range.start, e = range.end, len = e - s + 1;
        const std::uint64_t blocks = (len + h - 1) / h;
        const std::uint64_t groups = (blocks + group - 1) / group;
        std::uint64_t readPos = s;
        const std::uint64_t position0 = s - first + 1;
        // The pieces of all groups in order, group j's from ticket[j] on.
        std::vector<std::size_t> ticket(static_cast<std::size_t>(groups) + 1, 0);
        auto blocksOf = [&](std::uint64_t j) { return std::min(group, blocks - j * group); };
        auto perChannelOf = [&](std::uint64_t j) { return static_cast<std::size_t>((blocksOf(j) + piece - 1) / piece); };
        for (std::uint64_t j = 0; j < groups; ++j)
          ticket[static_cast<std::size_t>(j) + 1] = ticket[static_cast<std::size_t>(j)] + static_cast<std::size_t>(nSel) * perChannelOf(j);
        // Group j into set j % sets; a short read is filled with the last sample read. The
        // range's first block has the range's first sample in its first quarter; a later group
        // starts with the last n - h samples of the group before.
        auto readGroup = [&](std::uint64_t j) {
          const std::uint64_t want0 = j == 0 ? 3 * q + (blocksOf(0) - 1) * h : blocksOf(j) * h;
          const int set = static_cast<int>(j % sets), before = static_cast<int>((j + sets - 1) % sets);
          input.read(set, before, j == 0 ? q : h, j == 0 ? 0 : n - h, static_cast<std::size_t>(group * h), want0,
                     [&](auto* const* to, std::uint64_t count) { return readInto(*in, readPos, count, to); });
          readPos += want0;
        };
        // How far reading and writing have come, in groups, and whether the run stops.
        std::mutex mutex;
        std::condition_variable changed;
        // Changed under the mutex; read without it where a worker only looks whether to wait.
        std::atomic<std::uint64_t> read{0}, written{0};
        std::atomic<bool> stop{false};
        bool writing = false;
        std::exception_ptr readError;
        std::vector<char> done(static_cast<std::size_t>(groups), 0);
        std::unique_ptr<std::atomic<std::size_t>[]> left(new std::atomic<std::size_t>[static_cast<std::size_t>(groups)]);
        for (std::uint64_t j = 0; j < groups; ++j)
          left[static_cast<std::size_t>(j)] = ticket[static_cast<std::size_t>(j) + 1] - ticket[static_cast<std::size_t>(j)];
        auto halt = [&] {
          std::lock_guard lock(mutex);
          stop = true;
          changed.notify_all();
        };
        if (groups > 0) readGroup(0);
        read.store(std::min<std::uint64_t>(groups, 1));
        // The reader keeps ahead of the workers as far as the sets allow: group j goes into the
        // set of group j - sets once that one is written.
        kv::JobBehind reader;
        reader.Run([&] {
          try {
            for (std::uint64_t j = 1; j < groups; ++j) {
              {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || written + sets > j; });
                if (stop) return;
              }
              readGroup(j);
              std::lock_guard lock(mutex);
              read = j + 1;
              changed.notify_all();
            }
          } catch (...) {
            std::lock_guard lock(mutex);
            readError = std::current_exception();
            stop = true;
            changed.notify_all();
          }
        });
        // Piece `item` of group j: its channel and its blocks b1 .. b2 - 1, whose samples are
        // src[b1 h .. (b2 + 1) h).
        struct Piece {
          std::size_t idx;
          std::uint64_t b1, b2;
        };
        auto pieceOf = [&](std::uint64_t j, std::size_t item) {
          const std::size_t perChannel = perChannelOf(j);
          const std::uint64_t b1 = (item % perChannel) * piece;
          return Piece{item / perChannel, b1, std::min(blocksOf(j), b1 + piece)};
        };
        // Where the samples of the piece a worker takes next start, asked for while it filters
        // the last blocks of the one before.
        struct Ahead {
          const char* at = nullptr;
          std::size_t bytes = 0;
        };
        auto aheadOf = [&](std::uint64_t j, std::size_t item) {
          const Piece pc = pieceOf(j, item);
          const auto* src = input.channel(ChannelAt(static_cast<int>(pc.idx) + 1), static_cast<int>(j % sets));
          return Ahead{reinterpret_cast<const char*>(src + pc.b1 * h), static_cast<std::size_t>((pc.b2 - pc.b1 + 1) * h) * sizeof(*src)};
        };
        auto filterPiece = [&](std::uint64_t j, std::size_t item, std::size_t lane, Ahead ahead) {
          kv::RealFft& fft = *ffts[lane];
          const int set = static_cast<int>(j % sets);
          const auto [idx, b1, b2] = pieceOf(j, item);
          const std::uint64_t g = blocksOf(j);
          const std::uint64_t w = std::min<std::uint64_t>(g * h, len - j * group * h);
          const int c = ChannelAt(static_cast<int>(idx) + 1);
          const auto* src = input.channel(c, set);
          const CFilterInfo& f = m_records[idx + 1];
          const std::size_t at = idx * static_cast<std::size_t>(group * h);
          double top = 0.0, bottom = 0.0;
          auto take = [&](const double* y, std::uint64_t b, double inv) {
            const unsigned counted = static_cast<unsigned>(std::min<std::uint64_t>(h, w - b * h));
            if (floatOut) takeCentre(y, outFloat[set].data() + at + b * h, h, counted, inv, top, bottom);
            else takeCentre(y, outMemory[set].data() + at + b * h, h, counted, inv, top, bottom);
          };
          // Float samples are widened once for the piece: its blocks overlap by half, and one
          // block at a time widened every sample twice. A half block is widened just before
          // the block that first needs it, its samples asked for one block before: they were
          // read by another thread a while before, and taken straight from memory their
          // widening was two fifths of a piece's time outside the transforms (asked for all
          // through the piece before, many had left the caches again).
          double* wide = nullptr;
          const double* from = nullptr;
          if constexpr (std::is_same_v<decltype(src), const float*>) {
            wide = widened[lane].at;
            widen(src + b1 * h, wide, static_cast<unsigned>(2 * h));
            from = wide - b1 * h;
          } else
            from = src;
          const std::size_t halfBytes = static_cast<std::size_t>(h) * sizeof(*src);
          for (std::uint64_t b = b1; b < b2; ++b) {
            const double* blk = from + b * h;
            if constexpr (std::is_same_v<decltype(src), const float*>)
              if (b + 2 <= b2) widen(src + (b + 2) * h, wide + (b + 2 - b1) * h, static_cast<unsigned>(h));
            if (b + 3 <= b2) pullIn(src + (b + 3) * h, halfBytes);
            // The piece after: its first two halves in the last two blocks.
            else if (const std::size_t k = static_cast<std::size_t>(b + 3 - b2 - 1); ahead.at && (k + 1) * halfBytes <= ahead.bytes)
              pullIn(ahead.at + k * halfBytes, halfBytes);
            if (f.Unfiltered()) {
              take(blk + q, b, 1.0);
              continue;
            }
            // Transformed where it lies: the same plan, and the array is aligned as the
            // plan's own (a multiple of h values from an aligned start).
            double* spectrum = fft.ForwardPackedFrom(blk);
            for (int band = 0; band < CFilterInfo::kBands; ++band)
              ApplyFilterBand(spectrum, n, f.lower[static_cast<std::size_t>(band)],
                              f.upper[static_cast<std::size_t>(band)], nyquist);
            take(fft.BackwardPacked() + q, b, 1.0 / static_cast<double>(n));
          }
          pieceTop[set][item] = top, pieceBottom[set][item] = bottom;
        };
        // Group j's output, once all its pieces are done, in the order of the groups.
        auto writeGroup = [&](std::uint64_t j) {
          const int set = static_cast<int>(j % sets);
          const std::size_t perChannel = perChannelOf(j);
          const std::size_t items = static_cast<std::size_t>(nSel) * perChannel;
          // Every extreme starts at 0.0 and moves only to values strictly beyond, so the pieces'
          // extremes give the channel's in any order.
          for (std::size_t item = 0; item < items; ++item) {
            BandChannel& st = state[item / perChannel];
            st.hi = std::max(st.hi, pieceTop[set][item]), st.lo = std::min(st.lo, pieceBottom[set][item]);
          }
          const std::uint64_t w = std::min<std::uint64_t>(blocksOf(j) * h, len - j * group * h);
          for (int k = 0; k < nSel; ++k) {
            const std::size_t at = static_cast<std::size_t>(k) * static_cast<std::size_t>(group * h);
            outs[static_cast<std::size_t>(k)] = outMemory[set].data() + at;
            outsFloat[static_cast<std::size_t>(k)] = outFloat[set].data() + at;
          }
          if (floatOut) out->WriteStepsFloat(position0 + j * group * h, w, outsFloat.data(), 0);
          else writer.Write(position0 + j * group * h, w, outs.data());
        };
        // The worker that finishes a group writes it and every finished group after it, unless
        // another is writing already (which then takes them).
        auto finished = [&](std::uint64_t j) {
          std::unique_lock lock(mutex);
          done[static_cast<std::size_t>(j)] = 1;
          if (writing) return;
          writing = true;
          while (!stop && written < groups && done[static_cast<std::size_t>(written)]) {
            const std::uint64_t k = written;
            lock.unlock();
            writeGroup(k);
            lock.lock();
            written = k + 1;
            changed.notify_all();
          }
          writing = false;
        };
        const std::thread::id caller = std::this_thread::get_id();
        std::uint64_t reported = 0;
        std::atomic<std::size_t> next{0};
        try {
          kv::parallelFor(std::min(lanes, ticket.back()), [&](std::size_t lane) {
            try {
              std::uint64_t j = 0;
              // Each worker takes its next piece when it starts one, so that the next one's
              // samples can be asked for meanwhile.
              std::size_t after = next.fetch_add(1, std::memory_order_relaxed);
              for (std::size_t t; !stop.load(std::memory_order_relaxed) && (t = after) < ticket.back();) {
                after = next.fetch_add(1, std::memory_order_relaxed);
                while (ticket[static_cast<std::size_t>(j) + 1] <= t) ++j;
                if (read.load(std::memory_order_acquire) <= j) {
                  std::unique_lock lock(mutex);
                  changed.wait(lock, [&] { return stop || read > j; });
                  if (stop) return;
                }
                Ahead ahead;
                if (after < ticket.back()) {
                  std::uint64_t ja = j;
                  while (ticket[static_cast<std::size_t>(ja) + 1] <= after) ++ja;
                  // Only a group already read: the samples of one being read are not there yet.
                  if (read.load(std::memory_order_acquire) > ja) ahead = aheadOf(ja, after - ticket[static_cast<std::size_t>(ja)]);
                }
                filterPiece(j, t - ticket[static_cast<std::size_t>(j)], lane, ahead);
                if (left[static_cast<std::size_t>(j)].fetch_sub(1, std::memory_order_acq_rel) == 1) finished(j);
                if (std::this_thread::get_id() == caller) {
                  const std::uint64_t now = written.load(std::memory_order_relaxed);
                  if (now != reported) {
                    reported = now;
                    if (progress.SetProgress(std::min(now * group * h, len) + position0 - 1, steps)) {
                      cancelled = 1;
                      halt();
                    }
                  }
                }
              }
            } catch (...) {
              halt();
              throw;
            }
          });
        } catch (...) {
          halt();
          reader.Finish();
          throw;
        }
        halt();
        reader.Finish();
        if (readError) std::rethrow_exception(readError);
        if (!cancelled) cancelled = progress.SetProgress(position0 + len - 1, steps);
      }
    };
    if (floatIn) filterRanges(*inputFloat);
    else filterRanges(*inputDouble);
    writer.Finish();
    if (cancelled) break;
    // Channels whose range cannot hold the filtered values get 5 % more on each side and the
    // file is filtered again; a format that does not take the new range ends this after a few
    // rounds with a message instead of looping.
    bool widen = false;
    for (int k = 1; k <= nSel; ++k) {
      const BandChannel& st = state[static_cast<std::size_t>(k - 1)];
      if (out->GetPhysicalMax(k) < st.hi || out->GetPhysicalMin(k) > st.lo) widen = true;
    }
    if (!widen) break;
    if (widenings == kMaxWidenings) {
      m_report.show(kv::format(kv::LoadString(39803).c_str(), outPath.c_str()),
                    kv::LoadString(35401), kv::MsgIcon::Warning);
      break;
    }
    ++widenings;
    for (int k = 1; k <= nSel; ++k) {
      const BandChannel& st = state[static_cast<std::size_t>(k - 1)];
      if (out->GetPhysicalMax(k) < st.hi || out->GetPhysicalMin(k) > st.lo) {
        const double margin = std::fabs(st.hi - st.lo) * 0.05;
        out->SetChannelFullScale(k, st.lo - margin, st.hi + margin);
      }
    }
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    again = true;
  }
  if (cancelled) {
    AbandonOutput(*in, *out);
    return 0;
  }
  CloseFiles(*in, *out);
  output = CFilename(outPath);
  return 1;
}

int CFiltersi::WriteFilterMatrix(const std::string& path, CInputfile& in, double nyquist) {
  const CFilename file(FilterSidePath(path, ".FLT"));
  std::unique_ptr<CInputfile> f(CreateInputFile(file, FT_RPC));
  if (!f || !f->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, false)) {
    m_report.show(file + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return 0;
  }
  const int channels = in.GetChannelCount();
  const unsigned n = m_blockSize, lines = n / 2, quarter = n / 4;
  f->SetMatrixType(15);
  f->SetNumBlocks(1);
  f->InitNewFile(0, nullptr, 2 * channels, lines, in.GetFileType(), 300, 1);
  f->SetFileType(300);
  const double rate = in.GetSampleRate(-1);
  f->SetSampleRate(rate, -1);
  if (const DS_Typ* first = in.Channel(1)) f->InitChannel(0, first);
  for (int c = 1; c <= channels; ++c) {
    const DS_Typ* d = in.Channel(c);
    for (int target : {c, channels + c}) {
      if (const DS_Typ* r0 = in.Channel(0)) f->InitChannel(target, r0);
      if (d) f->SetChannelScaleOffset(target, d->scale, d->offset);
      f->SetChannelName(target, in.GetChannelName(c));
      f->SetChannelUnit(target, in.GetChannelUnit(c));
      f->SetSampleRate(rate, target);
    }
  }
  f->SetLines(static_cast<int>(lines));
  f->SetRows(channels);
  f->SetColumns(channels);
  f->SetOperation(GetProgramTitle() + " FRF-Filter");
  f->AddParentFile(std::string(in.GetMainPath()));
  if (f->WriteMatrixHeader() != 1) return 0;

  // The response of every cell at n/4 lines: 1 on the diagonal, 0 in the deleted bands. The
  // diagonal cell of a selected channel is its input channel's, so rows and columns agree.
  const std::size_t cells = static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
  std::vector<std::vector<double>> re(cells, std::vector<double>(quarter, 0.0)), im = re;
  auto cell = [&](int i, int j) { return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(j - 1); };
  for (int c = 1; c <= channels; ++c) std::fill(re[cell(c, c)].begin(), re[cell(c, c)].end(), 1.0);
  for (int k = 1; k <= ChannelCount(); ++k) {
    const int c = ChannelAt(k);
    const CFilterInfo& rec = m_records[static_cast<std::size_t>(k)];
    // A channel that is copied unfiltered keeps its unit response.
    if (c < 1 || c > channels || rec.Unfiltered()) continue;
    for (int b = 0; b < CFilterInfo::kBands; ++b) {
      const double fL = rec.lower[static_cast<std::size_t>(b)], fU = rec.upper[static_cast<std::size_t>(b)];
      const double ia = std::trunc(n * fL / nyquist), ib = std::trunc(n * fU / nyquist);
      const unsigned a = static_cast<unsigned>(std::clamp(ia, 0.0, static_cast<double>(n - 1)));
      const unsigned e = static_cast<unsigned>(std::clamp(ib, 0.0, static_cast<double>(n)));
      for (unsigned line = a / 4; line < std::min(e / 4, quarter); ++line) re[cell(c, c)][line] = im[cell(c, c)][line] = 0.0;
    }
  }
  std::vector<double> packed(lines), wide(n), lineRe(lines), lineIm(lines);
  for (int i = 1; i <= channels; ++i)
    for (int j = 1; j <= channels; ++j) {
      const auto& r = re[cell(i, j)];
      const auto& m = im[cell(i, j)];
      packed.assign(lines, 0.0);
      packed[0] = r[0];
      for (unsigned u = 1; u < quarter; ++u) packed[2 * u - 1] = r[u], packed[2 * u] = m[u];
      InterpolateBlockByTwo(packed.data(), lines, wide.data(), "Hanning");
      lineRe[0] = wide[0], lineIm[0] = 0.0;
      for (unsigned z = 1; z < lines; ++z) lineRe[z] = wide[2 * z - 1], lineIm[z] = wide[2 * z];
      f->WriteCountMatrix(i, j, lineRe.data(), lineIm.data(), nullptr);
    }
  f->Close();
  return 1;
}
