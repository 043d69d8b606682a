// Loading the curves of a time plot: opening its files, the shown range, and the reduction of
// each channel to the two extremes of every block of samples.
//
// The reduction reads each file once for all of its curves: the blocks of samples come in
// through the block interface (positional reads spread over the workers where the format
// allows it), and every curve keeps, per reduction block, the positions and values of its
// largest and smallest sample. Only those two samples of a block become points, so a curve
// of ten million samples costs one pass over the file and a few thousand points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProjectFile.h"
#include "core/timeplot/TPlotDoc.h"

#include <exception>
#include "core/general/ChannelSelection.h"
#include "core/general/ColourTable.h"
#include "core/general/ProgressDlg.h"
#include "core/general/SignalUtilities.h"
#include "platform/Parallel.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/CpuFeatures.h"

namespace {

constexpr unsigned kReadFlags = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr std::uint64_t kChunk = 4096;  // samples per channel and read: all channels stay in cache

std::uint64_t Trunc(double v) {
  if (!(v > 0)) return 0;
  if (v >= 1.8e19) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(v);
}

// Position and value of the largest and the smallest sample of one reduction block. The
// largest keeps its last occurrence and the smallest its first; NaN samples take no part (a
// block of nothing but NaN has none).
struct BlockExtremes {
  std::uint64_t maxPos = 0, minPos = 0;
  double maxV = 0, minV = 0;
  bool any = false;
};

// The largest and the smallest value of v[0..n), NaN passed over (-inf and +inf when all are
// NaN). Several independent lanes: the loop runs at memory speed, not at the latency of one
// chain of comparisons. max(x, m) answers m when x is NaN, so NaN never enters a lane.
template <typename T>
void RangeScalar(const T* v, std::uint64_t k, std::uint64_t n, T& mx, T& mn) {
  for (; k < n; ++k) {
    const double x = v[k];
    mx = x > mx ? x : mx;
    mn = x < mn ? x : mn;
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
inline __attribute__((target("avx2"))) void RangeAvx2(const double* v, std::uint64_t n, double& largest, double& smallest) {
  double mx = -std::numeric_limits<double>::infinity(), mn = std::numeric_limits<double>::infinity();
  std::uint64_t k = 0;
  if (n >= 16) {
    __m256d a0 = _mm256_set1_pd(mx), a1 = a0, a2 = a0, a3 = a0;
    __m256d b0 = _mm256_set1_pd(mn), b1 = b0, b2 = b0, b3 = b0;
    for (; k + 16 <= n; k += 16) {
      const __m256d x0 = _mm256_loadu_pd(v + k), x1 = _mm256_loadu_pd(v + k + 4);
      const __m256d x2 = _mm256_loadu_pd(v + k + 8), x3 = _mm256_loadu_pd(v + k + 12);
      a0 = _mm256_max_pd(x0, a0), a1 = _mm256_max_pd(x1, a1), a2 = _mm256_max_pd(x2, a2), a3 = _mm256_max_pd(x3, a3);
      b0 = _mm256_min_pd(x0, b0), b1 = _mm256_min_pd(x1, b1), b2 = _mm256_min_pd(x2, b2), b3 = _mm256_min_pd(x3, b3);
    }
    // The four lanes l0..l3 combined as std::max(std::max(l0, l1), std::max(l2, l3)), in
    // registers: std::max(a, b) is max_sd(b, a), which answers a unless b lies beyond it.
    const __m256d a = _mm256_max_pd(_mm256_max_pd(a0, a1), _mm256_max_pd(a2, a3));
    const __m128d a01 = _mm256_castpd256_pd128(a), a23 = _mm256_extractf128_pd(a, 1);
    mx = _mm_cvtsd_f64(_mm_max_sd(_mm_max_sd(_mm_unpackhi_pd(a23, a23), a23),
                                  _mm_max_sd(_mm_unpackhi_pd(a01, a01), a01)));
    const __m256d b = _mm256_min_pd(_mm256_min_pd(b0, b1), _mm256_min_pd(b2, b3));
    const __m128d b01 = _mm256_castpd256_pd128(b), b23 = _mm256_extractf128_pd(b, 1);
    mn = _mm_cvtsd_f64(_mm_min_sd(_mm_min_sd(_mm_unpackhi_pd(b23, b23), b23),
                                  _mm_min_sd(_mm_unpackhi_pd(b01, b01), b01)));
  }
  RangeScalar(v, k, n, mx, mn);
  largest = mx;
  smallest = mn;
}

// The same for floats, eight to a register, with the double kernel's sixteen lanes: sample
// k + i goes to lane i, and the lanes are combined as that kernel combines them. Widening to
// double keeps order, equality and the sign of zero, so the extremes are the doubles' to the
// bit, even which of -0 and +0 a block of zeros shows.
inline __attribute__((target("avx2"))) void RangeAvx2(const float* v, std::uint64_t n, double& largest, double& smallest) {
  float mx = -std::numeric_limits<float>::infinity(), mn = std::numeric_limits<float>::infinity();
  std::uint64_t k = 0;
  if (n >= 16) {
    __m256 a0 = _mm256_set1_ps(mx), a1 = a0;
    __m256 b0 = _mm256_set1_ps(mn), b1 = b0;
    for (; k + 16 <= n; k += 16) {
      const __m256 x0 = _mm256_loadu_ps(v + k), x1 = _mm256_loadu_ps(v + k + 8);
      a0 = _mm256_max_ps(x0, a0), a1 = _mm256_max_ps(x1, a1);
      b0 = _mm256_min_ps(x0, b0), b1 = _mm256_min_ps(x1, b1);
    }
    // Lane i of the double kernel's four is max(max(a[i], a[4 + i]), max(a[8 + i], a[12 + i]))
    // with max(x, y) = x > y ? x : y (max_ps: y unless x lies beyond it); the four are then
    // combined as std::max(std::max(l0, l1), std::max(l2, l3)), std::max(a, b) being
    // max_ss(b, a). All in registers.
    const __m128 a4 = _mm_max_ps(_mm_max_ps(_mm256_castps256_ps128(a0), _mm256_extractf128_ps(a0, 1)),
                                 _mm_max_ps(_mm256_castps256_ps128(a1), _mm256_extractf128_ps(a1, 1)));
    const __m128 ap = _mm_max_ps(_mm_shuffle_ps(a4, a4, _MM_SHUFFLE(2, 3, 0, 1)), a4);
    mx = _mm_cvtss_f32(_mm_max_ss(_mm_movehl_ps(ap, ap), ap));
    const __m128 b4 = _mm_min_ps(_mm_min_ps(_mm256_castps256_ps128(b0), _mm256_extractf128_ps(b0, 1)),
                                 _mm_min_ps(_mm256_castps256_ps128(b1), _mm256_extractf128_ps(b1, 1)));
    const __m128 bp = _mm_min_ps(_mm_shuffle_ps(b4, b4, _MM_SHUFFLE(2, 3, 0, 1)), b4);
    mn = _mm_cvtss_f32(_mm_min_ss(_mm_movehl_ps(bp, bp), bp));
  }
  RangeScalar(v, k, n, mx, mn);
  largest = mx;
  smallest = mn;
}
#endif

// Samples per run of a reduction block whose extremes are taken first (see FoldSamples).
constexpr std::uint64_t kSub = 256;

#if defined(__x86_64__) && defined(__GNUC__)
// FoldSamples' loop over the runs of v[k..kEnd), each run's extremes by RangeAvx2, in one call:
// the kernel inlined, its few values kept in registers from run to run.
template <typename T>
__attribute__((target("avx2"))) void FoldRunsAvx2(const T* v, std::uint64_t k, std::uint64_t kEnd, double& mx,
                                                  double& mn, std::uint64_t& maxRun, std::uint64_t& minRun) {
  for (std::uint64_t j = k; j < kEnd; j += kSub) {
    double hi, lo;
    RangeAvx2(v + j, std::min(kSub, kEnd - j), hi, lo);
    if (!(hi >= lo)) continue;  // a run of nothing but NaN
    if (hi >= mx) mx = hi, maxRun = j;
    if (lo < mn) mn = lo, minRun = j;
  }
}
#endif

template <typename T>
void RangeOf(const T* v, std::uint64_t n, double& largest, double& smallest) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (kv::ProcessorHasAvx2()) return RangeAvx2(v, n, largest, smallest);
#endif
  T mx = -std::numeric_limits<T>::infinity(), mn = std::numeric_limits<T>::infinity();
  RangeScalar(v, 0, n, mx, mn);
  largest = mx;
  smallest = mn;
}

// Index of the first v[k] == x in [from, to) (to when none), and of the last (from - 1 when
// none), eight at a time where the processor has the instructions.
std::uint64_t FirstEqual(const double* v, std::uint64_t from, std::uint64_t to, double x) {
  std::uint64_t k = from;
#if defined(__SSE2__)
  const __m128d key = _mm_set1_pd(x);
  for (; k + 8 <= to; k += 8) {
    const __m128d e = _mm_or_pd(_mm_or_pd(_mm_cmpeq_pd(_mm_loadu_pd(v + k), key), _mm_cmpeq_pd(_mm_loadu_pd(v + k + 2), key)),
                                _mm_or_pd(_mm_cmpeq_pd(_mm_loadu_pd(v + k + 4), key), _mm_cmpeq_pd(_mm_loadu_pd(v + k + 6), key)));
    if (_mm_movemask_pd(e)) break;
  }
#endif
  while (k < to && !(v[k] == x)) ++k;
  return k;
}

std::uint64_t LastEqual(const double* v, std::uint64_t from, std::uint64_t to, double x) {
  std::uint64_t k = to;  // one past the candidate
#if defined(__SSE2__)
  const __m128d key = _mm_set1_pd(x);
  for (; k >= from + 8; k -= 8) {
    const double* p = v + k - 8;
    const __m128d e = _mm_or_pd(_mm_or_pd(_mm_cmpeq_pd(_mm_loadu_pd(p), key), _mm_cmpeq_pd(_mm_loadu_pd(p + 2), key)),
                                _mm_or_pd(_mm_cmpeq_pd(_mm_loadu_pd(p + 4), key), _mm_cmpeq_pd(_mm_loadu_pd(p + 6), key)));
    if (_mm_movemask_pd(e)) break;
  }
#endif
  while (k > from && !(v[k - 1] == x)) --k;
  return k - 1;
}

// The same over floats (x is one of them, widened), eight at a time as well.
std::uint64_t FirstEqual(const float* v, std::uint64_t from, std::uint64_t to, double x) {
  const float key = static_cast<float>(x);
  std::uint64_t k = from;
#if defined(__SSE2__)
  const __m128 k4 = _mm_set1_ps(key);
  for (; k + 8 <= to; k += 8) {
    const __m128 e = _mm_or_ps(_mm_cmpeq_ps(_mm_loadu_ps(v + k), k4), _mm_cmpeq_ps(_mm_loadu_ps(v + k + 4), k4));
    if (_mm_movemask_ps(e)) break;
  }
#endif
  while (k < to && !(v[k] == key)) ++k;
  return k;
}

std::uint64_t LastEqual(const float* v, std::uint64_t from, std::uint64_t to, double x) {
  const float key = static_cast<float>(x);
  std::uint64_t k = to;  // one past the candidate
#if defined(__SSE2__)
  const __m128 k4 = _mm_set1_ps(key);
  for (; k >= from + 8; k -= 8) {
    const float* p = v + k - 8;
    const __m128 e = _mm_or_ps(_mm_cmpeq_ps(_mm_loadu_ps(p), k4), _mm_cmpeq_ps(_mm_loadu_ps(p + 4), k4));
    if (_mm_movemask_ps(e)) break;
  }
#endif
  while (k > from && !(v[k - 1] == key)) --k;
  return k - 1;
}

// Folds samples at..at + n - 1 of one channel into the blocks of `step` samples from `first`:
// per piece of a block its extremes, then their positions (the largest's last occurrence, the
// smallest's first), merged into what the block held before (earlier samples).
template <typename T>
void FoldSamples(const T* v, std::uint64_t at, std::uint64_t n, std::uint64_t first,
                 std::uint64_t step, BlockExtremes* blocks) {
  std::uint64_t k = 0;
  while (k < n) {
    const std::uint64_t s = at + k;
    const std::uint64_t b = (s - first) / step;
    const std::uint64_t blockEnd = first + (b + 1) * step;  // first sample of the next block
    const std::uint64_t kEnd = std::min(n, blockEnd - at);
    // Extremes of runs of kSub samples, then the positions searched only inside the run that
    // holds each: the largest in the last such run, the smallest in the first.
    double mx = -std::numeric_limits<double>::infinity(), mn = std::numeric_limits<double>::infinity();
    std::uint64_t maxRun = kEnd, minRun = kEnd;
#if defined(__x86_64__) && defined(__GNUC__)
    if (kv::ProcessorHasAvx2()) {
      FoldRunsAvx2(v, k, kEnd, mx, mn, maxRun, minRun);
    } else
#endif
    for (std::uint64_t j = k; j < kEnd; j += kSub) {
      double hi, lo;
      RangeOf(v + j, std::min(kSub, kEnd - j), hi, lo);
      if (!(hi >= lo)) continue;  // a run of nothing but NaN
      if (hi >= mx) mx = hi, maxRun = j;
      if (lo < mn) mn = lo, minRun = j;
    }
    if (maxRun < kEnd) {
      const std::uint64_t px = LastEqual(v, maxRun, std::min(maxRun + kSub, kEnd), mx);
      const std::uint64_t pn = FirstEqual(v, minRun, std::min(minRun + kSub, kEnd), mn);
      BlockExtremes& e = blocks[b];
      if (!e.any || mx >= e.maxV) e.maxV = mx, e.maxPos = at + px;
      if (!e.any || mn < e.minV) e.minV = mn, e.minPos = at + pn;
      e.any = true;
    }
    k = kEnd;
  }
}

// The block extremes of channels `channels` (distinct, 1-based) of samples first..last, one
// list per channel. One pass over the file.
std::vector<std::vector<BlockExtremes>> ScanBlocks(CInputfile& f, const std::vector<int>& channels,
                                                   std::uint64_t first, std::uint64_t last,
                                                   std::uint64_t step) {
  const std::uint64_t blocks = (last - first) / step + 1;
  std::vector<std::vector<BlockExtremes>> out(channels.size(),
                                              std::vector<BlockExtremes>(static_cast<std::size_t>(blocks)));
  const int n = f.GetChannelCount();
  // Samples as `type`: doubles, or floats where they widen to exactly the doubles.
  const auto scanRange = [&](auto type, std::uint64_t lo, std::uint64_t hi, auto&& read) {
    using T = typename decltype(type)::type;
    std::vector<std::vector<T>> data(channels.size(), std::vector<T>(kChunk));
    std::vector<T*> outs(static_cast<std::size_t>(n), nullptr);
    for (std::size_t u = 0; u < channels.size(); ++u) outs[static_cast<std::size_t>(channels[u] - 1)] = data[u].data();
    for (std::uint64_t at = lo; at <= hi;) {
      const std::uint64_t want = std::min(kChunk, hi - at + 1);
      const std::uint64_t got = read(at, want, outs.data());
      if (got == 0) break;
      for (std::size_t u = 0; u < channels.size(); ++u)
        FoldSamples(data[u].data(), at, got, first, step, out[u].data());
      at += got;
      if (got < want) break;
    }
  };

  const std::uint64_t total = last - first + 1;
  const unsigned workers = kv::workerCount();
  if (f.ReadsBlocksConcurrently() && workers > 1 && total >= 4 * kChunk) {
    const bool floats = f.ReadsFloatBlocksConcurrently();
    // Pieces of whole reduction blocks, so that no block is shared between two workers.
    const std::uint64_t pieces = std::min<std::uint64_t>(blocks, workers * 4ull);
    const std::uint64_t perPiece = (blocks + pieces - 1) / pieces;
    kv::parallelFor(static_cast<std::size_t>(pieces), [&](std::size_t p) {
      const std::uint64_t b0 = p * perPiece;
      if (b0 >= blocks) return;
      const std::uint64_t lo = first + b0 * step;
      const std::uint64_t hi = std::min(last, first + (b0 + perPiece) * step - 1);
      std::vector<unsigned char> scratch;
      // A float file is scanned as its floats: no widening pass, half the bytes to compare.
      if (floats)
        scanRange(std::type_identity<float>{}, lo, hi, [&](std::uint64_t at, std::uint64_t want, float* const* o) {
          return f.ReadBlockPhysicalFloatAt(at, want, o, scratch);
        });
      else
        scanRange(std::type_identity<double>{}, lo, hi, [&](std::uint64_t at, std::uint64_t want, double* const* o) {
          return f.ReadBlockPhysicalAt(at, want, o, scratch);
        });
    });
  } else {
    scanRange(std::type_identity<double>{}, first, last, [&](std::uint64_t at, std::uint64_t want, double* const* o) {
      return f.ReadBlockPhysical(at, want, o);
    });
  }
  return out;
}

std::string FileStem(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

// What one curve of a load reads: its file, channel and rate, its samples and step.
struct CTPlotDoc::CurveLoad {
  CInputfile* file = nullptr;
  int channel = 1;
  double rate = 1;
  std::uint64_t first = 1, last = 0;
  std::uint64_t step = 2;
  std::uint64_t count = 0;  // samples of the channel
  double subSample = 0;
  bool empty = false;  // the channel holds no sample in the range
  std::vector<BlockExtremes> blocks;
};

std::uint64_t CTPlotDoc::ReductionStep(std::uint64_t first, std::uint64_t last) {
  return last > first ? 2 * ((last - first) / 5999) + 2 : 2;
}

double CTPlotDoc::SnapRateRatio(double rate, double reference) {
  if (!(reference > 0)) return 1.0;
  const double ratio = rate / reference;
  return (ratio >= 1.01 || ratio < 0.99) ? ratio : 1.0;
}

// File, channel, rate and sample count of every curve, and the load's largest sample count
// over the duration d.
std::vector<CTPlotDoc::CurveLoad> CTPlotDoc::StartCurves(double d) {
  std::vector<CurveLoad> loads(static_cast<std::size_t>(GetCurveCount()));
  for (int i = 0; i < GetCurveCount(); ++i) {
    CurveLoad& l = loads[static_cast<std::size_t>(i)];
    l.file = GetCurveFile(i);
    l.channel = SelectCurveChannel(i);
    l.rate = l.file->GetSampleRate(l.channel);
    l.count = l.file->GetSampleCount(l.channel);
    m_nMaxLoadSamples = std::max(m_nMaxLoadSamples, Trunc(l.rate * d + 1.1));
  }
  return loads;
}

bool CTPlotDoc::OpenInputFiles() {
  for (int k = GetOpenFileCount(); k < GetFileCount(); ++k) {
    std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(m_fileNames[static_cast<std::size_t>(k)]), 0));
    if (!f) return false;
    if (!f->Open(kReadFlags, true)) return false;
    if (!f->ReadHeader(1)) return false;
    AddOpenFile(std::move(f));
  }
  for (int k = 0; k < GetOpenFileCount(); ++k) {
    CInputfile* f = GetOpenFile(k);
    if (f->GetFileType() != FT_RPC) continue;
    f->SetHalfFrameMode(m_bHalfFrameMode ? 1 : 0);
    if (f->GetHalfFrameCount() > 0) m_bHalfFrames = true;
  }
  return true;
}

double CTPlotDoc::GetMaxDuration() {
  if (!OpenInputFiles()) return 0;
  double d = 0;
  for (int i = 0; i < GetCurveCount(); ++i) {
    CInputfile* f = GetCurveFile(i);
    d = std::max(d, f->GetDuration(SelectCurveChannel(i)));
  }
  return d;
}

void CTPlotDoc::PushZoom(double from, double to) {
  if (static_cast<int>(m_zoomHistory.size()) >= kZoomHistorySize) m_zoomHistory.erase(m_zoomHistory.begin());
  m_zoomHistory.emplace_back(from, to);
}

bool CTPlotDoc::PopZoom(double& from, double& to) {
  if (m_zoomHistory.empty()) return false;
  std::tie(from, to) = m_zoomHistory.back();
  m_zoomHistory.pop_back();
  return true;
}

// The steps both load operations share before the range: flags, pairs, opening the files.
bool CTPlotDoc::PrepareLoad() {
  m_bEvenCurveCount = false;
  m_fileCount = GetFileCount();
  m_bReduced = m_bReduceWanted && !(m_layoutMode & (kLayoutXY | kLayoutPairs));
  if (m_layoutMode == kLayoutPairs && m_curves.size() % 2 == 1) m_curves.pop_back();
  if (!OpenInputFiles()) return false;
  for (int k = 0; k < GetOpenFileCount(); ++k) {
    CInputfile* f = GetOpenFile(k);
    f->SetHalfFrameMode(m_bHalfFrameMode ? 1 : 0);
    if (f->GetHalfFrameCount() > 0) m_bHalfFrames = true;
    if (f->GetFileType() == FT_RPC && std::atoi(f->GetHeaderValue("NUM_GENERIC_TIME_FLAGS").c_str()) > 0)
      m_bTimeFlags = true;
  }
  // Curves go in pairs when their count is even, or when file 1 and a later file show two each.
  std::map<int, int> perFile;
  for (int i = 0; i < GetCurveCount(); ++i) ++perFile[GetCurveFileNumber(i)];
  bool laterPair = false;
  for (const auto& [file, count] : perFile)
    if (file > 1 && count == 2) laterPair = true;
  m_bEvenCurveCount = GetCurveCount() % 2 == 0 || (perFile[1] == 2 && laterPair);
  return true;
}

namespace {
// A load a read error cuts short leaves no curve half loaded: the plot shows nothing, never
// records that do not match its curves (which a repaint would meet).
struct UnloadedOnFailure {
  CTPlotDoc* doc;
  int exceptions = std::uncaught_exceptions();
  ~UnloadedOnFailure() {
    if (std::uncaught_exceptions() > exceptions) doc->DeleteContents();
  }
};
}  // namespace

bool CTPlotDoc::LoadChannels(double from, double to, double) {
  UnloadedOnFailure unloaded{this};
  if (!PrepareLoad()) return false;
  m_bSingleSample = false;
  if (from < 0) from = 0;
  const double interval = GetSmallestSampleStep();
  to = std::max(to, interval);
  if (to <= from) {
    to = from + interval;
    m_bSingleSample = true;
  }
  const double d = GetMaxDuration();
  to = std::min(to, d);
  // A start at or beyond the end of every file shows the last sample interval instead of a
  // range that lies outside the files.
  if (from >= to) {
    from = std::max(0.0, to - interval);
    m_bSingleSample = true;
  }

  m_dSamplesToRead = 0;
  m_nMaxLoadSamples = 0;
  if (GetOpenFileCount() > 0) {
    CInputfile* f0 = GetOpenFile(0);
    const double length = f0->GetDuration(-1);
    m_zoomFromCurves = from <= 0 && to >= length;
    m_zoomTotalLength = Trunc(length * f0->GetSampleRate(1));
  }
  std::vector<CurveLoad> loads = StartCurves(d);
  for (CurveLoad& l : loads) {
    const std::uint64_t n = l.count;
    m_dSamplesToRead += std::min<double>(static_cast<double>(n), l.rate * std::trunc(d - from) + 1);
    l.first = std::max<std::uint64_t>(1, Trunc(l.rate * from + 1.0));
    l.last = std::min({Trunc(l.rate * to + 1.5), n, Trunc(l.rate * d) + 1});
    l.empty = n == 0 || l.last < 1;
    l.first = std::min(l.first, std::max<std::uint64_t>(l.last, 1));
  }
  m_startTime = from;
  m_endTime = to;
  m_dTimeSpan = to - from;
  LoadCurves(loads, d);
  return true;
}

bool CTPlotDoc::LoadChannelsByIndex(std::uint64_t first, std::uint64_t last, double) {
  UnloadedOnFailure unloaded{this};
  if (!PrepareLoad()) return false;
  m_bSingleSample = false;
  if (first == 0 && last == 0) {
    first = 1;
    last = 0xFFFFFFFFull;
  } else {
    if (first == 0) first = 1;
    if (last == 0) last = 2;
  }
  if (last <= first) {
    last = first + 1;
    m_bSingleSample = true;
  }
  double d = 0;
  for (int i = 0; i < GetCurveCount(); ++i) d = std::max(d, GetCurveFile(i)->GetDuration(SelectCurveChannel(i)));
  if (GetOpenFileCount() == 0 || GetCurveCount() == 0) {
    m_plots.clear();
    return true;
  }
  CInputfile* f0 = GetOpenFile(0);
  const double rate0 = f0->GetSampleRate(-1);
  {
    const double length = f0->GetDuration(-1);
    m_zoomFromCurves = first == 1 && Trunc(length * rate0) <= last;
    m_zoomTotalLength = Trunc(length * f0->GetSampleRate(1));
  }
  if (GetOpenFileCount() >= 2)
    for (int i = 0; i < GetCurveCount(); ++i)
      if (GetCurveFileNumber(i) == 1) last = std::min(last, Trunc(f0->GetSampleRate(SelectCurveChannel(i)) * d + 1.0));
  const double from = static_cast<double>(first - 1) / rate0;
  const double to = static_cast<double>(last - 1) / rate0;
  m_startTime = from;
  m_endTime = to;
  d = std::min(d, to);
  m_dSamplesToRead = 0;
  m_nMaxLoadSamples = 0;
  m_nIndexFrom = first;
  m_nIndexTo = Trunc(rate0 * d + 1.1);
  m_dTimeSpan = static_cast<double>(last - first) / rate0;

  const double reference = GetCurveFile(0)->GetSampleRate(SelectCurveChannel(0));
  std::vector<CurveLoad> loads = StartCurves(d);
  for (CurveLoad& l : loads) {
    const std::uint64_t n = l.count;
    const double readable = static_cast<double>(Trunc(l.rate * d + 1.1)) - static_cast<double>(first) + 1;
    m_dSamplesToRead += std::max(0.0, std::min<double>(static_cast<double>(n), readable));
    const RescaledCount carried = RescaleSampleCount(first, m_nIndexTo, reference, l.rate);
    l.first = std::max<std::uint64_t>(1, carried.count);
    l.subSample = l.rate * carried.remainder;
    l.last = std::min(carried.index, n);
    l.empty = n == 0 || l.last < 1;
    l.first = std::min(l.first, std::max<std::uint64_t>(l.last, 1));
  }
  LoadCurves(loads, d);
  return true;
}

void CTPlotDoc::LoadCurves(std::vector<CurveLoad>& loads, double) {
  const bool envelope = (m_layoutMode & 0x40) != 0;
  m_nMaxPointCount = 0;

  // Steps, then one scan per file and range for all curves that share it.
  for (CurveLoad& l : loads) {
    if (l.empty) continue;
    if (!m_bReduced) {
      l.step = l.last - l.first + 1;  // one block: the extremes of the whole range
    } else if (envelope) {
      l.step = std::max<std::uint64_t>(1, std::min(Trunc(l.rate), l.last - l.first + 1));
    } else {
      l.step = ReductionStep(l.first, l.last);
    }
  }
  std::unique_ptr<CProgressDlg> progress;
  if (m_bReduced && m_progress) {
    progress = std::make_unique<CProgressDlg>(*m_progress, 35578);
    progress->Create();
  }
  using Key = std::tuple<CInputfile*, std::uint64_t, std::uint64_t, std::uint64_t>;
  std::map<Key, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < loads.size(); ++i)
    if (!loads[i].empty) groups[{loads[i].file, loads[i].first, loads[i].last, loads[i].step}].push_back(i);
  double done = 0;
  for (auto& [key, members] : groups) {
    auto [file, first, last, step] = key;
    std::vector<int> channels;
    for (std::size_t i : members)
      if (std::find(channels.begin(), channels.end(), loads[i].channel) == channels.end())
        channels.push_back(loads[i].channel);
    file->AllocateBuffers(nullptr, 0, 0);
    auto scanned = ScanBlocks(*file, channels, first, last, step);
    file->FreeBuffers();
    // Each channel's blocks moved to the last curve that shows it and copied to any before:
    // a copy of every curve's blocks, fresh memory each, took a twentieth of the load.
    for (std::size_t m = 0; m < members.size(); ++m) {
      const int channel = loads[members[m]].channel;
      const auto at = static_cast<std::size_t>(std::find(channels.begin(), channels.end(), channel) - channels.begin());
      const bool later = std::any_of(members.begin() + static_cast<std::ptrdiff_t>(m) + 1, members.end(),
                                     [&](std::size_t j) { return loads[j].channel == channel; });
      if (later)
        loads[members[m]].blocks = scanned[at];
      else
        loads[members[m]].blocks = std::move(scanned[at]);
    }
    done += static_cast<double>((last - first + 1) * members.size());
    if (progress && m_dSamplesToRead > 0)
      progress->SetPos(static_cast<int>(std::min(100.0, done * 100 / m_dSamplesToRead)));
  }

  const std::size_t curves = loads.size();
  ColourTableState colours;
  for (std::size_t i = 0; i < curves; ++i) {
    CurveLoad& l = loads[i];
    auto p = std::make_unique<CPlotInformation>();
    if (i == 0) {
      m_dRefSampleRate = l.rate;
      p->m_rateRatio = 1.0;
    } else {
      p->m_rateRatio = SnapRateRatio(l.rate, m_dRefSampleRate);
      if (p->m_rateRatio != 1.0) m_bMixedRates = true;
    }
    auto plot = std::make_unique<CPlot>();
    if (m_curveColours.size() < i + 1) m_curveColours.resize(i + 1);
    m_curveColours[i] = GetColourTableEntry(static_cast<int>(i), Profile(), colours);

    p->m_firstSample = l.first;
    p->m_lastSample = l.last;
    p->m_subSampleOffset = l.subSample;
    p->m_sampleFactor = static_cast<std::int32_t>(std::min<std::uint64_t>(l.step, 0x7FFFFFFF));
    p->m_sampleStep = static_cast<double>(l.step) * 0.5 / l.rate;
    bool anyValue = false;
    double dataMax = 0, dataMin = 0;
    const auto take = [&](double v) {
      if (!anyValue) dataMax = dataMin = v, anyValue = true;
      dataMax = std::max(dataMax, v);
      dataMin = std::min(dataMin, v);
    };
    if (m_bReduced && !l.empty) {
      m_dMaxHalfRange = 0;
      int n = 0;
      for (std::size_t b = 0; b < l.blocks.size(); ++b) {
        const BlockExtremes& e = l.blocks[b];
        if (!e.any) continue;
        const std::uint64_t pos = l.first + b * l.step;
        take(e.maxV);
        take(e.minV);
        const bool maxFirst = e.maxPos <= e.minPos;
        const float y1 = static_cast<float>(maxFirst ? e.maxV : e.minV);
        float y2 = static_cast<float>(maxFirst ? e.minV : e.maxV);
        if (e.maxPos == e.minPos) y2 = static_cast<float>(e.maxV);
        m_dMaxHalfRange = std::max(m_dMaxHalfRange, (e.maxV - e.minV) / 2);
        if (m_bSingleSample) y2 = y1;
        plot->m_points.push_back(CPlot::Point{static_cast<float>((pos - 1) / l.rate), y1});
        ++n;
        if (e.maxPos != e.minPos) {
          plot->m_points.push_back(
              CPlot::Point{static_cast<float>((static_cast<double>(pos) - 1 + l.step * 0.5) / l.rate), y2});
          ++n;
        }
      }
      m_nMaxPointCount = std::max(m_nMaxPointCount, n);
    } else if (!l.empty && !l.blocks.empty() && l.blocks[0].any) {
      take(static_cast<float>(l.blocks[0].maxV));
      take(static_cast<float>(l.blocks[0].minV));
    }
    p->m_dataMax = dataMax;
    p->m_dataMin = dataMin;
    p->m_max = dataMax;
    p->m_min = dataMin;
    p->m_maxPointCount = m_nMaxPointCount;
    p->m_xMin = m_startTime;
    p->m_xMax = m_endTime;
    if (envelope && static_cast<int>(i) < GetChannelsOfFile(GetCurveFileNumber(static_cast<int>(i)), nullptr) - 1) {
      p->m_max = std::max(p->m_max, m_dMaxHalfRange);
      p->m_min = std::min(p->m_min, 0.0);
    }

    if (m_scaleInfos.size() < i + 1) m_scaleInfos.resize(i + 1);
    if (!m_scaleInfos[i]) m_scaleInfos[i] = std::make_unique<CScaleInfo>();
    CScaleInfo& s = *m_scaleInfos[i];
    s.yFurther1 = l.file->GetPhysicalMax(l.channel, true, true);
    s.yFurther2 = l.file->GetPhysicalMin(l.channel, true, true);
    if (s.yMax == s.yMin || s.yAuto) {
      s.yAuto = 1;
      double m = std::fabs((p->m_max - p->m_min) * 0.03);
      if (m == 0) m = 0.01;
      p->m_max += m;
      p->m_min -= m;
    } else {
      p->m_flag = 0;
      p->m_max = static_cast<float>(s.yMax);
      p->m_min = static_cast<float>(s.yMin);
    }
    if (m_plotInfos.size() < i + 1) m_plotInfos.resize(i + 1);
    m_plotInfos[i] = std::move(p);
    if (m_plots.size() < i + 1) m_plots.resize(i + 1);
    m_plots[i] = std::move(plot);
  }
}

bool CTPlotDoc::OpenByPath(const std::string& path) {
  m_bOpenFailed = false;
  std::string text = path + ";";
  for (std::size_t semi; (semi = text.find(';')) != std::string::npos && semi >= 1;) {
    m_fileNames.push_back(text.substr(0, semi));
    text = text.substr(semi + 1);
  }
  m_fileGroups.assign(1, m_fileNames);
  m_indexInGroup = 1;
  m_fileCount = GetFileCount();
  if (m_fileNames.empty()) {
    m_bOpenFailed = true;
    return false;
  }
  // A file that cannot be read is reported once, naming it: by its reader where that said
  // something, else here (a file of no known format says nothing on its own).
  kv::CountingUserReport reported(kv::userReport());
  std::unique_ptr<CInputfile> f;
  {
    kv::ThreadUserReport scope(reported);
    f.reset(OpenInputFile(CFilename(m_fileNames.front()), 0));
  }
  const bool read = f != nullptr;
  const std::uint64_t n = read ? f->GetSampleCount(-1) : 0;
  if (!read || n == 0) {
    m_bOpenFailed = true;
    if (read)
      reported.show(kv::LoadString(296), kv::LoadString(35401), kv::MsgIcon::Error);
    else if (reported.count() == 0)
      reported.show(m_fileNames.front() + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    m_fileNames.clear();
    m_fileCount = 0;
    return false;
  }
  const double rate = f->GetSampleRate(1) > 0 ? f->GetSampleRate(1) : 1.0;
  const double duration = static_cast<double>(n) / rate;
  f->FreeBuffers();
  f.reset();
  m_title = FileStem(m_fileNames.front()) + ".PLT";
  m_curves.clear();
  AddFileChannel(1, 1);
  m_bReduceWanted = true;
  return LoadChannels(0, duration, 0);
}

bool CTPlotDoc::AddDroppedChannel(const std::string& path, int channel, bool wholeFile) {
  int n = std::max(channel, 1);
  if (wholeFile) {
    n = m_curves.empty() ? 1 : static_cast<int>(m_curves[0] >> 16);
    std::unique_ptr<CInputfile> file(OpenInputFile(CFilename(path), 0));
    if (!file) return false;
    if (file->GetChannelCount() < n) n = 1;
    file->Close();
  }
  const auto known = std::find(m_fileNames.begin(), m_fileNames.end(), path);
  const int k = static_cast<int>(known - m_fileNames.begin()) + 1;
  if (known == m_fileNames.end()) m_fileNames.push_back(path);
  const std::uint32_t entry = static_cast<std::uint32_t>(n) << 16 | (static_cast<std::uint32_t>(k) & 0xFFFFu);
  if (std::find(m_curves.begin(), m_curves.end(), entry) == m_curves.end()) AddFileChannel(k, n);
  // The range shown stays: by its sample indices when it was loaded by them, else by its times.
  const std::uint64_t first = m_nIndexFrom, last = m_nIndexTo;
  const double from = m_startTime, to = m_endTime;
  DeleteContents();
  if (last > first) {
    const double rate = m_dRefSampleRate > 0 ? m_dRefSampleRate : 1.0;
    LoadChannelsByIndex(first, last, static_cast<double>(first - 1) / rate);
  } else {
    LoadChannels(from, to, 0);
  }
  if (m_updateAllViews) m_updateAllViews();
  return true;
}

int CTPlotDoc::OpenTimeFiles(const std::string& path) {
  if (path.size() <= 3) return 0;
  int result = 0;
  bool loaded = false;
  int newChannels = 0;
  bool project = false;
  {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[5] = {};
    in.read(reinterpret_cast<char*>(head), 5);
    project = in.gcount() >= 1 && head[0] >= 0xA4 && head[0] <= 0xA8;  // a project's version byte
  }
  if (project) {
    // The project's files go side by side with the current group, member for member.
    CKolvarDoc members;
    const std::filesystem::path folder = CFilename(path).ToPath().parent_path();
    members.m_folder = CFilename(folder.string() + "/");
    if (!ReadProjectFile(members, CFilename(path), ProjectKind::TimeData, DefaultFileProbe(), kv::userReport()))
      return 0;
    const std::size_t current = m_fileGroups.empty() ? m_fileNames.size() : m_fileGroups.back().size();
    if (members.m_files.size() != current) return 0;
    std::vector<std::string> group;
    for (std::size_t k = 0; k < members.m_files.size(); ++k) {
      group.push_back((folder / members.m_files[k].FileName.ToPath()).string());
      if (static_cast<int>(k) + 1 == m_indexInGroup) {
        m_fileNames.push_back(group.back());
        newChannels = members.m_files[k].ChannelCount;
      }
    }
    if (newChannels == 0) return 0;
    if (m_fileGroups.empty()) m_fileGroups.push_back(std::vector<std::string>(m_fileNames.begin(), m_fileNames.end() - 1));
    m_fileGroups.push_back(group);
    loaded = true;
  }
  std::string line;
  if (!project) {
    std::ifstream in(path);
    std::getline(in, line);
  }
  if (project) {
  } else if (line.find("CutDatei V1.0") != std::string::npos || line.find("CutFile V1.0") != std::string::npos) {
    m_cutRanges.clear();
    UpdateCutFile(path, m_cutRanges, true);
    if (m_updateAllViews) m_updateAllViews();
    result = 1;
  } else {
    std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(path), 0));
    if (f && f->Open(kReadFlags, true) && f->ReadHeader(0)) {
      if (f->GetSampleCount(-1) == 0) {
        kv::userReport().show(kv::LoadString(35601), kv::LoadString(35401), kv::MsgIcon::Warning);
      } else {
        newChannels = f->GetChannelCount();
        m_fileNames.push_back(path);
        loaded = true;
      }
    }
  }
  if (loaded) {
    // The new file shows the channels file 1 shows, those it lacks as its channel 1, once.
    std::vector<std::string> added(1, m_fileNames.back());
    m_fileNames.pop_back();
    const bool opened = OpenInputFiles();
    m_fileNames.push_back(added.front());
    if (!opened) {
      m_fileNames.pop_back();
      return 0;
    }
    std::vector<unsigned> list;
    GetChannelsOfFile(1, &list);
    std::vector<unsigned> unique;
    for (unsigned c : list) {
      const unsigned use = static_cast<int>(c) > newChannels ? 1u : c;
      if (std::find(unique.begin(), unique.end(), use) == unique.end()) unique.push_back(use);
    }
    m_fileCount = GetFileCount();
    AddFileChannels(GetFileCount(), unique);
  }
  Profile().writeString("Last_used", "Plot_File", path);
  if (loaded) {
    double from = m_startTime, to = m_endTime;
    if (m_flags & ~0x2u) {
      from = 0;
      to = std::max(to, GetMaxDuration());
    }
    DeleteContents();
    LoadChannels(from, to, 0);
    result = 2;
  }
  if (result != 1 && m_updateAllViews) m_updateAllViews();
  return result;
}

std::string CTPlotDoc::TimeFileFilter() const {
  return MoveFilterToFront(kv::LoadString(35604), Profile().getString("Last_used", "Time_Extension", "*.RMS"));
}

std::string CTPlotDoc::LastPlotFile() const { return Profile().getString("Last_used", "Plot_File", ""); }

void CTPlotDoc::RememberTimeExtension(const std::string& extension) {
  std::string ext = extension;
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  Profile().writeString("Last_used", "Time_Extension", "*." + ext);
}
