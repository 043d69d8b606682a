#include "core/counting/RainflowN.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "core/counting/ClassRange.h"
#include "core/counting/DamCalc.h"
#include "core/counting/DamageReport.h"
#include "core/counting/RainflowCounter.h"
#include "core/counting/SchadFile.h"
#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/Damage.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/ReportFile.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// Samples per channel and block read; the block of every listed channel stays in the caches.
constexpr std::uint64_t kBlock = 4096;
// Samples per channel and block of the first pass of a counting run, whose blocks are shared
// out to workers channel by channel: a few megabytes for all channels together, large enough
// that handing out a block costs little against its work (waking a sleeping worker costs
// about as much as a small block), small enough that the ring of blocks read ahead stays
// within tens of megabytes.
constexpr std::uint64_t kScanBlockBytes = std::uint64_t{4} << 20;
constexpr std::uint64_t kScanBlockMin = 4096, kScanBlockMax = 65536;

constexpr std::uint16_t kDefaultMethodFlags = 0x82;

// Cycles a counter damages at a time when its damage is not shared out.
constexpr std::size_t kDamageBatch = 1024;

constexpr double kLargest = std::numeric_limits<double>::max();

// Memory for the turning points, kept from one array to the next and from one run to the
// next: a long recording's points fill hundreds of megabytes, and pages fresh from the system
// are cleared on their first touch, which costs about as much as reducing the samples. An
// array given back is marked free to the system (reclaimed only under memory pressure, else
// used again as it is) and kept for the next array that fits it.
class PointMemory {
 public:
  static PointMemory& instance() {
    static PointMemory pool;
    return pool;
  }
  // Regions of whole huge pages, so that one fits arrays of slightly different sizes.
  static std::size_t roundUp(std::size_t bytes) {
    constexpr std::size_t kPage = std::size_t{2} << 20;
    return (bytes + kPage - 1) / kPage * kPage;
  }
  void* take(std::size_t& bytes) {
    bytes = roundUp(bytes);
    {
      std::lock_guard lock(m_mutex);
      std::size_t best = m_kept.size();
      for (std::size_t i = 0; i < m_kept.size(); ++i)
        if (m_kept[i].bytes >= bytes &&
            (best == m_kept.size() || m_kept[i].bytes < m_kept[best].bytes))
          best = i;
      if (best < m_kept.size()) {
        const Region r = m_kept[best];
        m_kept.erase(m_kept.begin() + static_cast<std::ptrdiff_t>(best));
        bytes = r.bytes;
        return r.p;
      }
    }
#ifdef __linux__
    void* m = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    ::madvise(m, bytes, MADV_HUGEPAGE);
    return m;
#else
    return ::operator new(bytes);
#endif
  }
  void give(void* p, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_FREE)
    ::madvise(p, bytes, MADV_FREE);
#endif
    std::lock_guard lock(m_mutex);
    if (m_kept.size() < kMaxKept) {
      m_kept.push_back({p, bytes});
      return;
    }
    unmap(p, bytes);
  }
  void releaseKept() {
    std::vector<Region> kept;
    {
      std::lock_guard lock(m_mutex);
      kept.swap(m_kept);
    }
    for (const Region& r : kept) unmap(r.p, r.bytes);
  }
  ~PointMemory() { releaseKept(); }

 private:
  struct Region {
    void* p;
    std::size_t bytes;
  };
  // Two or three arrays for each channel of a large recording.
  static constexpr std::size_t kMaxKept = 192;
  static void unmap(void* p, std::size_t bytes) {
#ifdef __linux__
    ::munmap(p, bytes);
#else
    (void)bytes;
    ::operator delete(p);
#endif
  }
  std::mutex m_mutex;
  std::vector<Region> m_kept;
};

// A large array of turning-point data from the memory above; its content is undefined until
// written.
template <typename T>
class BigArray {
 public:
  BigArray() = default;
  BigArray(const BigArray&) = delete;
  BigArray& operator=(const BigArray&) = delete;
  BigArray(BigArray&& o) noexcept : m_p(o.m_p), m_bytes(o.m_bytes) { o.m_p = nullptr; }
  BigArray& operator=(BigArray&& o) noexcept {
    if (this != &o) {
      release();
      m_p = o.m_p;
      m_bytes = o.m_bytes;
      o.m_p = nullptr;
    }
    return *this;
  }
  ~BigArray() { release(); }

  void allocate(std::size_t count) {
    release();
    m_bytes = count * sizeof(T);
    m_p = static_cast<T*>(PointMemory::instance().take(m_bytes));
  }
  void release() {
    if (!m_p) return;
    PointMemory::instance().give(m_p, m_bytes);
    m_p = nullptr;
  }
  T* get() const { return m_p; }
  T& operator[](std::size_t i) const { return m_p[i]; }

 private:
  T* m_p = nullptr;
  std::size_t m_bytes = 0;
};

// Minimum (first position, and the end of the plateau it starts), maximum, and whether a
// sample is NaN or infinite, carried from block to block.
struct ExtremaScan {
  double mn, mx;
  std::uint64_t mp, me;
  bool run, bad;

  void Step(double x, std::uint64_t pos) {
    bad = bad || !(std::fabs(x) <= kLargest);
    mx = x > mx ? x : mx;
    if (x < mn) {
      mn = x;
      mp = me = pos;
      run = true;
    } else if (run) {
      run = x == mn;
      me = run ? pos : me;
    }
  }
  // Kept out of line: inside the run its few values stay in registers.
  [[gnu::noinline]] void Scan(const double* v, std::uint64_t count, std::uint64_t pos) {
    double lo = mn, hi = mx;
    std::uint64_t lp = mp, le = me;
    bool r = run;
    bool b = bad;
    for (std::uint64_t k = 0; k < count; ++k) {
      const double x = v[k];
      b |= !(std::fabs(x) <= kLargest);
      hi = x > hi ? x : hi;
      if (x < lo) {
        lo = x;
        lp = le = pos + k;
        r = true;
      } else if (r) {
        r = x == lo;
        le = r ? pos + k : le;
      }
    }
    mn = lo;
    mx = hi;
    mp = lp;
    me = le;
    run = r;
    bad = b;
  }
};

bool logOpen(const CReportFile* log) { return log && log->IsOpen(); }

void writeLog(CReportFile* log, std::string_view text) {
  if (log && !text.empty()) log->WriteText(text);
}

// The name of the marker file: the extension after the last separator replaced by ".PEAK".
CFilename markerPathOf(const CFilename& path) {
  const std::size_t sep = path.find_last_of("\\/");
  const std::size_t dot = path.find_last_of('.');
  std::string stem = path;
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) stem.resize(dot);
  return CFilename(stem + ".PEAK");
}

}  // namespace

CRainflowN::CRainflowN(unsigned classCount, CInputfile* resultFile, CInputfile* input,
                       const std::vector<unsigned>* channels,
                       std::vector<CMainClassInfo>* classInfos,
                       std::span<const CMainDamageParams> damageParams,
                       const CInputfileinfo* fileInfo, std::string evaluationName,
                       CSchadFile* damageFile, std::string mode)
    : m_channels(channels),
      m_input(input),
      m_result(resultFile),
      m_n(classCount),
      m_evaluationName(std::move(evaluationName)),
      m_classInfos(classInfos),
      m_damageParams(damageParams),
      m_fileInfo(fileInfo),
      m_damageFile(damageFile),
      m_mode(std::move(mode)) {
  if (!m_damageFile || m_damageFile->HasClassRanges() || !m_channels) return;
  const bool fileMode = m_mode == "File";
  for (std::size_t p = 1; p < m_channels->size(); ++p) {
    CClassRange r;
    r.Channel = static_cast<int>((*m_channels)[p]);
    const std::size_t index = fileMode ? p - 1 : static_cast<std::size_t>(r.Channel) - 1;
    if (m_classInfos && index < m_classInfos->size()) {
      const CMainClassInfo& ci = (*m_classInfos)[index];
      r.ClassWidth = ci.ClassWidth;
      r.Upper = ci.Upper;
      r.Lower = ci.Lower;
    }
    if (fileMode) {
      if (m_result) {
        r.Name = m_result->GetChannelName(static_cast<int>(p));
        r.Unit = m_result->GetChannelUnit(static_cast<int>(p));
      }
    } else if (m_input) {
      r.Name = m_input->GetChannelName(r.Channel);
      r.Unit = m_input->GetChannelUnit(r.Channel);
    }
    m_damageFile->AddClassRange(std::move(r));
  }
  m_damageFile->SetClassRangesDone();
  m_damageFile->SetEvaluationName(m_evaluationName);
}

void CRainflowN::ReleaseSpareMemory() { PointMemory::instance().releaseKept(); }

CRainflowN::~CRainflowN() {
  finishMarkerFile();
  closeWriters();
}

std::string CRainflowN::FormatLogField(double value, bool rightAligned) {
  return kv::format(rightAligned ? "%4f\t" : "%-4f\t", value);
}

void CRainflowN::LogTurningPointStatus(int status, int channel) {
  if (!m_log) return;
  if (status == RF_STATUS_INVALID_SAMPLE) {
    // Always logged: the channel's matrix stays empty for a reason the person must see.
    m_log->WriteText(kv::LoadString(35431));
    m_log->WriteText(kv::format("%d: ", channel));
    m_log->WriteText(kv::LoadString(35433));
    return;
  }
  if (!(m_options & RF_OPT_SEARCH_ERRORS)) return;
  if (status != -1 && status != -2) return;
  m_log->WriteText(kv::LoadString(35431));
  m_log->WriteText(kv::format("%d: ", channel));
  m_log->WriteText(kv::LoadString(status == -1 ? 35428 : 35429));
}

const CMainClassInfo& CRainflowN::classInfoOf(int channel) const {
  static const CMainClassInfo fallback;
  if (!m_classInfos || channel < 1 || static_cast<std::size_t>(channel) > m_classInfos->size())
    return fallback;
  return (*m_classInfos)[static_cast<std::size_t>(channel) - 1];
}

void CRainflowN::closeWriters() {
  if (m_xml) {
    m_xml->WriteXmlFooter();
    m_xml->Close();
    m_xml.reset();
  }
  if (m_fixed) {
    m_fixed->Close();
    m_fixed.reset();
  }
  if (m_tab) {
    m_tab->Close();
    m_tab.reset();
  }
}

int CRainflowN::openWriters(int outputFlags, int resultType, const char* headerSuffix,
                            std::uint64_t sampleCount, const std::string& name1,
                            const std::string& name2, bool withHeaders) {
  m_fixed.reset();
  m_tab.reset();
  m_xml.reset();
  if (!(outputFlags & ~(RF_OUT_FIXED | RF_OUT_TAB))) return 1;
  auto failed = [&]() {
    if (logOpen(m_log)) m_log->WriteText(kv::LoadString(35427));
    return 0;
  };
  const CFilename path = m_result ? m_result->GetMainPath() : CFilename();
  auto open = [&](std::unique_ptr<CFestFile>& w, int mode, int type) {
    w = std::make_unique<CFestFile>(path, mode, type, static_cast<int>(m_n), name1, name2,
                                    sampleCount);
    if (!m_result || !w->OpenForWrite()) {
      w.reset();
      return false;
    }
    return true;
  };
  if ((outputFlags & RF_OUT_TAB) && !open(m_tab, FEST_MODE_TAB, resultType)) return failed();
  if ((outputFlags & RF_OUT_FIXED) && !open(m_fixed, FEST_MODE_FIXED, resultType)) return failed();
  if ((outputFlags & RF_OUT_XML) && !open(m_xml, FEST_MODE_XML, 0)) return failed();
  if (withHeaders) {
    if (m_fixed) m_fixed->WriteHeader(headerSuffix);
    if (m_tab) m_tab->WriteHeader(headerSuffix);
    if (m_xml && m_channels)
      m_xml->WriteXmlHeader(static_cast<int>(m_channels->size()) - 1);
  }
  return 1;
}

int CRainflowN::OpenOutputs(std::uint64_t first, std::uint64_t last, int outputFlags,
                            const std::string& name1, const std::string& name2) {
  if (!openWriters(outputFlags, FEST_RESULT_RAINFLOW, ".RAI", last - first + 1, name1, name2,
                   true))
    return 0;
  if (m_damageFile) m_damageFile->BeginFile(static_cast<double>(last - first + 1));
  if (m_markerFile) openMarkerFile(last);
  return 1;
}

bool CRainflowN::openMarkerFile(std::uint64_t last) {
  m_markerOpen = false;
  if (!m_result) return false;
  m_markerPath = markerPathOf(m_result->GetMainPath());
  // A new file only: an existing marker file of another run is never overwritten.
  std::FILE* f = std::fopen(m_markerPath.ToPath().c_str(), "w+bx");
  if (!f) return false;
  m_markers.assign(static_cast<std::size_t>(last) + 6, 0);
  const bool ok = std::fwrite(m_markers.data(), 1, m_markers.size(), f) == m_markers.size();
  std::fclose(f);
  m_markerOpen = ok;
  return ok;
}

void CRainflowN::finishMarkerFile() {
  if (!m_markerOpen) return;
  m_markerOpen = false;
  const std::uint64_t N = m_input ? m_input->GetSampleCount(-1) : 0;
  std::uint32_t marked = 0;
  for (std::uint64_t i = 1; i <= N + 1 && i < m_markers.size(); ++i)
    if (m_markers[i] == 1) ++marked;
  const std::size_t at = static_cast<std::size_t>(N) + 2;
  if (m_markers.size() < at + 4) m_markers.resize(at + 4, 0);
  for (int b = 0; b < 4; ++b) m_markers[at + b] = static_cast<std::uint8_t>(marked >> (8 * b));
  if (std::FILE* f = std::fopen(m_markerPath.ToPath().c_str(), "r+b")) {
    std::fwrite(m_markers.data(), 1, m_markers.size(), f);
    std::fclose(f);
  }
  m_markers.clear();
  m_markers.shrink_to_fit();
}

void CRainflowN::WriteChannelResults(int symmetry, int listIndex, const CMainClassInfo& ci,
                                     int channel, int outputFlags) {
  if (channel < 1) return;
  m_listIndex = listIndex;
  const CFestFile::Matrix m(m_matrix);
  if (m_fixed || m_tab || m_xml) {
    const CCountedChannel info = CCountedChannel::Of(*m_input, channel);
    for (CFestFile* w : {m_fixed.get(), m_tab.get()}) {
      if (!w) continue;
      if (outputFlags & RF_OUT_RAINFLOW) {
        w->WriteRainflow(m, symmetry, info, channel, ci);
        w->ClearFirstWrite();
      }
      if (outputFlags & RF_OUT_TABLE) w->WriteRainflowTable(m, symmetry, info, channel, ci);
      if (outputFlags & RF_OUT_STAIRCASE) w->WriteStaircase(m, symmetry, info, channel, ci);
      if (outputFlags & RF_OUT_PEAK_VALLEY) w->WritePeakValley(m, symmetry, info, channel, ci);
      if (outputFlags & RF_OUT_RANGE_COUNT) w->WriteRangeCount(m, symmetry, info, channel, ci);
      if (outputFlags & RF_OUT_LEVEL_CROSSING)
        w->WriteLevelCrossing(m, symmetry, info, channel, ci);
    }
    if (m_xml && (outputFlags & RF_OUT_XML))
      m_xml->WriteXmlRainflowMatrix(m, symmetry, info, channel, ci);
  }
  if (m_damageFile) WriteDamageList(*m_damageFile, m, channel, m_result);
}

// ---- The counting run ---------------------------------------------------------------------

namespace {

// The turning-point loop of one block: the sample before a change of direction ends its run
// (the first sample always counts); a plateau keeps the direction before it. The direction is
// kept as two flags and the decision taken with bit operations: the data decide every second
// step or so on a noisy signal, and a branch there would be mispredicted as often. Samples that
// are not finite, and for float points samples not exact in single precision, are noted as
// flags too.
template <typename Stored>
struct PointScan {
  Stored* tv;
  std::uint32_t* tp;
  std::size_t m;
  unsigned up, down, notExact, notFinite;
  double p;
  std::uint32_t pp;
  std::uint32_t at;  // offset of the block's first sample

  [[gnu::always_inline]] inline void Step(double x, std::size_t k) {
    const unsigned rise = x > p, fall = x < p;
    tv[m] = static_cast<Stored>(p);
    tp[m] = pp;
    m += (rise & ~up) | (fall & ~down);
    up = rise | (up & ~fall);
    down = fall | (down & ~rise);
    if constexpr (sizeof(Stored) < sizeof(double))
      notExact |= static_cast<double>(static_cast<Stored>(x)) != x ? 1u : 0u;
    notFinite |= x - x == 0.0 ? 0u : 1u;
    p = x;
    pp = at + static_cast<std::uint32_t>(k);
  }
};

#if defined(__x86_64__) && defined(__GNUC__)
#define KV_RAINFLOW_AVX2 1

bool haveAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return yes;
}

// Byte shuffles that move the 32-bit lanes named by a 4-bit mask to the front, in order.
struct LaneCompress {
  alignas(16) std::uint8_t bytes[16][16];
  constexpr LaneCompress() : bytes() {
    for (int mask = 0; mask < 16; ++mask) {
      int to = 0;
      for (int lane = 0; lane < 4; ++lane) {
        if (!(mask & (1 << lane))) continue;
        for (int b = 0; b < 4; ++b)
          bytes[mask][to * 4 + b] = static_cast<std::uint8_t>(lane * 4 + b);
        ++to;
      }
      for (int rest = to * 4; rest < 16; ++rest) bytes[mask][rest] = 0x80;
    }
  }
};
constexpr LaneCompress kLaneCompress;

// Four samples at a time where none of them continues a plateau (or is NaN): then a sample
// ends a run exactly where the sign of its step differs from the one before, and the points
// of the four are moved together and stored at once. Other groups go sample by sample, with
// the same result.
[[gnu::target("avx2,popcnt")]] void scanFloatPointsAvx2(PointScan<float>& st, const double* v,
                                                          std::size_t k, std::size_t count) {
  for (; k < count && (k == 0 || (st.up | st.down) == 0); ++k) st.Step(v[k], k);
  const __m256d zero = _mm256_setzero_pd();
  const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
  unsigned notExact = 0, notFinite = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256d cur = _mm256_loadu_pd(v + k);
    const __m256d before = _mm256_loadu_pd(v + k - 1);  // v[k - 1] is st.p
    const unsigned rise =
        static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(cur, before, _CMP_GT_OQ)));
    const unsigned fall =
        static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(cur, before, _CMP_LT_OQ)));
    if ((rise | fall) != 0xFu) {
      for (std::size_t j = k; j < k + 4; ++j) st.Step(v[j], j);
      continue;
    }
    const unsigned turn = (rise ^ ((rise << 1) | st.up)) & 0xFu;
    const __m128 values = _mm256_cvtpd_ps(before);
    const __m128i shuffle =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kLaneCompress.bytes[turn]));
    _mm_storeu_ps(st.tv + st.m,
                  _mm_castsi128_ps(_mm_shuffle_epi8(_mm_castps_si128(values), shuffle)));
    const __m128i offsets = _mm_add_epi32(
        _mm_set1_epi32(static_cast<int>(st.at + static_cast<std::uint32_t>(k) - 1u)), lanes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(st.tp + st.m), _mm_shuffle_epi8(offsets, shuffle));
    st.m += static_cast<std::size_t>(__builtin_popcount(turn));
    notExact |= static_cast<unsigned>(
        _mm256_movemask_pd(_mm256_cmp_pd(_mm256_cvtps_pd(_mm256_cvtpd_ps(cur)), cur, _CMP_NEQ_UQ)));
    notFinite |= static_cast<unsigned>(
        _mm256_movemask_pd(_mm256_cmp_pd(_mm256_sub_pd(cur, cur), zero, _CMP_NEQ_UQ)));
    st.up = rise >> 3;
    st.down = st.up ^ 1u;
    st.p = v[k + 3];
    st.pp = st.at + static_cast<std::uint32_t>(k + 3);
  }
  for (; k < count; ++k) st.Step(v[k], k);
  st.notExact |= notExact ? 1u : 0u;
  st.notFinite |= notFinite ? 1u : 0u;
}
#endif

}  // namespace

// One channel reduced to its turning points while the range is read once. The arrays are
// taken at their full size at once but not filled, so only the part used costs memory. A point
// takes 8 bytes while every sample is exact in single precision (a float recording), 12 once
// one is not; positions are kept as offsets from the first sample.
struct CRainflowN::ReducedChannel {
  bool keep = false;
  bool started = false;
  bool bad = false;
  bool wide = false;  // values kept in double precision
  int dir = 0;
  double prev = 0.0;
  std::uint64_t prevPos = 0;
  std::uint64_t base = 0;
  std::size_t n = 0;
  std::size_t capacity = 0;
  BigArray<float> narrowValues;
  BigArray<double> wideValues;
  BigArray<std::uint32_t> offsets;

  double value(std::size_t i) const { return wide ? wideValues[i] : narrowValues[i]; }
  std::uint64_t position(std::size_t i) const { return base + offsets[i]; }
  void release() {
    narrowValues.release();
    wideValues.release();
    offsets.release();
  }

  [[gnu::noinline]] void Add(const double* v, std::uint64_t count, std::uint64_t pos,
                             std::size_t limit) {
    std::size_t k = 0;
    if (!started && count > 0) {
      prev = v[0];
      prevPos = pos;
      base = pos;
      started = true;
      bad = !(v[0] - v[0] == 0.0);
      k = 1;
      capacity = limit + 1;
      narrowValues.allocate(capacity);
      offsets.allocate(capacity);
    }
    if (n + count + 1 > capacity) {
      keep = false;
      return;
    }
    if (!wide) {
      // Stored in single precision on the assumption that every sample is exact in it; a
      // block with one that is not is taken again in double precision, from where it began.
      const std::size_t n0 = n;
      const int dir0 = dir;
      const double prev0 = prev;
      const std::uint64_t prevPos0 = prevPos;
      unsigned inexact = static_cast<double>(static_cast<float>(prev)) == prev ? 0u : 1u;
      unsigned nonFinite = 0;
      add(narrowValues.get(), v, k, count, pos, inexact, nonFinite);
      if (!inexact) {
        bad = bad || nonFinite;
        return;
      }
      n = n0;
      dir = dir0;
      prev = prev0;
      prevPos = prevPos0;
      wideValues.allocate(capacity);
      for (std::size_t j = 0; j < n; ++j) wideValues[j] = narrowValues[j];
      narrowValues.release();
      wide = true;
    }
    unsigned inexact = 0, nonFinite = 0;
    add(wideValues.get(), v, k, count, pos, inexact, nonFinite);
    bad = bad || nonFinite;
  }
  // The sample before a change of direction ends its run (the first sample always counts); a
  // plateau keeps the direction before it. The direction is kept as two flags and the decision
  // taken with bit operations: the data decide every second step or so on a noisy signal, and a
  // branch there would be mispredicted as often. Samples that are not finite, and for float
  // points samples not exact in single precision, are noted as flags too.
  template <typename Stored>
  void add(Stored* tv, const double* v, std::size_t k, std::uint64_t count, std::uint64_t pos,
           unsigned& inexact, unsigned& nonFinite) {
    PointScan<Stored> st{tv, offsets.get(), n, dir > 0 ? 1u : 0u, dir < 0 ? 1u : 0u, inexact,
                         nonFinite, prev, static_cast<std::uint32_t>(prevPos - base),
                         static_cast<std::uint32_t>(pos - base)};
#ifdef KV_RAINFLOW_AVX2
    if constexpr (std::is_same_v<Stored, float>) {
      if (haveAvx2()) {
        scanFloatPointsAvx2(st, v, k, count);
        k = count;
      }
    }
#endif
    for (; k < count; ++k) st.Step(v[k], k);
    n = st.m;
    dir = st.up ? 1 : (st.down ? -1 : 0);
    prev = st.p;
    prevPos = base + st.pp;
    inexact = st.notExact;
    nonFinite = st.notFinite;
  }
  // Extremes of the samples taken so far: the smallest and largest values lie on the points or
  // on the last sample.
  ExtremaScan Extrema() const {
    ExtremaScan e{prev, prev, prevPos, prevPos, true, bad};
    if (n == 0) return e;
    if (bad) {
      e = ExtremaScan{value(0), value(0), position(0), position(0), true, bad};
      for (std::size_t i = 1; i < n; ++i) e.Step(value(i), position(i));
    } else {
      e = wide ? extremaOf(wideValues.get()) : extremaOf(narrowValues.get());
    }
    if (position(n - 1) != prevPos) e.Step(prev, prevPos);
    return e;
  }
  // What Step gives over the points, all finite: the extremes in a loop the compiler can
  // vectorise, then the first point at the minimum and the run of equal points it starts.
  template <typename Value>
  ExtremaScan extremaOf(const Value* v) const {
    Value lo = v[0], hi = v[0];
    for (std::size_t i = 1; i < n; ++i) {
      lo = v[i] < lo ? v[i] : lo;
      hi = v[i] > hi ? v[i] : hi;
    }
    std::size_t at = 0;
    while (!(v[at] == lo)) ++at;
    std::size_t end = at;
    while (end + 1 < n && v[end + 1] == lo) ++end;
    return ExtremaScan{static_cast<double>(lo), static_cast<double>(hi), position(at),
                       position(end), end + 1 == n, false};
  }
  // The last sample ends the last run.
  void Finish() {
    if (!started) return;
    if (n == 0 || position(n - 1) != prevPos) {
      if (wide)
        wideValues[n] = prev;
      else
        narrowValues[n] = static_cast<float>(prev);
      offsets[n] = static_cast<std::uint32_t>(prevPos - base);
      ++n;
    }
    started = false;
  }
};

// The blocks of the listed channels of one read; channels not listed have no buffer.
// The blocks of the listed channels of one read, in one array from the turning-point memory
// (used again from run to run); channels not listed have no buffer.
struct CRainflowN::BlockBuffers {
  BigArray<double> store;
  std::vector<double*> data;  // each channel's buffer
  std::vector<double*> outs;  // the buffers a read fills
  std::uint64_t got = 0;

  BlockBuffers() = default;
  BlockBuffers(int channels, const std::vector<char>& used, std::uint64_t block)
      : data(static_cast<std::size_t>(channels), nullptr),
        outs(static_cast<std::size_t>(channels), nullptr) {
    std::size_t listed = 0;
    for (int c = 1; c <= channels; ++c) listed += used[c] ? 1 : 0;
    if (listed == 0) return;
    store.allocate(listed * static_cast<std::size_t>(block));
    std::size_t at = 0;
    for (int c = 1; c <= channels; ++c) {
      if (!used[c]) continue;
      data[c - 1] = outs[c - 1] = store.get() + at;
      at += static_cast<std::size_t>(block);
    }
  }
  void Read(CInputfile& file, std::uint64_t from, std::uint64_t count) {
    got = file.ReadBlockPhysical(from, count, outs.data());
  }
};

struct CRainflowN::ChannelRun {
  bool viaPoints = false;
  int channel = 0;
  int status = 0;  // turning-point status of the channel
  bool valid = false;
  std::vector<std::uint64_t> matrix;
  std::string log;
  std::unique_ptr<CRainflowCounter> counter;
  std::exception_ptr error;  // thrown while this channel was counted
  bool ahead = false;        // counted ahead during the first pass, from the point below
  std::size_t resumeAt = 0;
  BigArray<double> pending;  // closed cycles waiting for their damage
  std::vector<double> batch;  // the same, a few at a time, for a counter of its own
};

namespace {

// The first pass's blocks go through a ring of a few block buffers. A block is read by whichever
// worker finds the next one free to take and its slot empty: strictly in order through the file
// object, which is never used by two threads at once, or, where the format reads blocks
// positionally, several at a time. Each channel's part of a block is then worked on by any
// worker, the blocks of one channel in order and one at a time. There is no wait for the last
// channel of a block before the next is read, so the reading, the slowest part, never stops
// while a slot is free, and blocks can be small enough to stay in the caches. Every worker
// does whatever is ready, so the pass also completes on a single thread.
constexpr std::size_t kRingBlocks = 8;
constexpr std::uint64_t kNoBlock = ~std::uint64_t{0};

template <typename Buffers, typename Work, typename Progress>
bool RunChannelRing(CInputfile& file, int N, const std::vector<char>& used,
                    const std::vector<int>& channels, std::uint64_t first, std::uint64_t last,
                    std::uint64_t block, unsigned workers, Work&& work, Progress&& progress) {
  const std::size_t C = channels.size();
  if (C == 0 || last < first) return false;
  const std::uint64_t blocks = (last - first) / block + 1;
  const std::size_t R =
      workers > 1 ? static_cast<std::size_t>(std::min<std::uint64_t>(kRingBlocks, blocks)) : 1;
  // A format that reads blocks positionally lets several workers read blocks at once, each
  // into its slot; the others are read one at a time through the file object.
  const bool concurrent = workers > 1 && file.ReadsBlocksConcurrently();
  struct Slot {
    Buffers buf;
    std::vector<unsigned char> scratch;  // the raw block of a positional read
    std::atomic<std::uint64_t> ready{kNoBlock};  // the block the slot holds, once read
    std::atomic<std::size_t> left{0};            // channels still to work on it
  };
  std::vector<Slot> ring(R);
  for (Slot& slot : ring) slot.buf = Buffers(N, used, block);
  // Held while the next block is taken, and while it is read unless reads run concurrently.
  std::atomic<bool> reading{false};
  std::uint64_t readNext = 0;  // the next block to read, while holding `reading`
  std::vector<std::uint64_t> nextOf(C, 0);  // each channel's next block, while holding busy[i]
  std::unique_ptr<std::atomic<bool>[]> busy(new std::atomic<bool>[C]);
  for (std::size_t i = 0; i < C; ++i) busy[i].store(false);
  std::atomic<std::size_t> channelsDone{0};
  std::atomic<std::uint64_t> samplesDone{0};
  std::atomic<bool> stop{false};
  // Counts what may let an idle worker go on: a block read, a slot emptied, a channel done, a
  // stop. A worker with nothing to do spins briefly and then sleeps until it changes.
  std::atomic<std::uint32_t> events{0};
  auto signal = [&] {
    events.fetch_add(1, std::memory_order_release);
    events.notify_all();
  };
  std::mutex faultLock;
  std::exception_ptr fault;
  bool cancelled = false;
  std::uint64_t reported = 0;
  const std::thread::id caller = std::this_thread::get_id();
  auto extentOf = [&](std::uint64_t b) {
    const std::uint64_t from = first + b * block;
    return std::pair<std::uint64_t, std::uint64_t>(from, std::min(block, last - from + 1));
  };
  auto tryRead = [&]() {
    if (reading.load(std::memory_order_relaxed) ||
        reading.exchange(true, std::memory_order_acquire))
      return false;
    struct Release {
      std::atomic<bool>& flag;
      bool held = true;
      void now() {
        if (held) flag.store(false, std::memory_order_release);
        held = false;
      }
      ~Release() { now(); }
    } release{reading};
    if (readNext >= blocks) return false;
    const std::uint64_t b = readNext;
    Slot& slot = ring[b % R];
    // The slot is free once block b - R in it has been read and every channel has had it.
    if (b >= R && (slot.ready.load(std::memory_order_acquire) != b - R ||
                   slot.left.load(std::memory_order_acquire) != 0))
      return false;
    const std::pair<std::uint64_t, std::uint64_t> extent = extentOf(b);
    ++readNext;
    if (concurrent) {
      release.now();
      slot.buf.got = file.ReadBlockPhysicalAt(extent.first, extent.second, slot.buf.outs.data(),
                                              slot.scratch);
    } else {
      slot.buf.Read(file, extent.first, extent.second);
    }
    slot.left.store(C, std::memory_order_relaxed);
    slot.ready.store(b, std::memory_order_release);
    signal();
    return true;
  };
  auto tryWork = [&](std::size_t start) {
    for (std::size_t j = 0; j < C; ++j) {
      const std::size_t i = (start + j) % C;
      if (busy[i].load(std::memory_order_relaxed) ||
          busy[i].exchange(true, std::memory_order_acquire))
        continue;
      const std::uint64_t b = nextOf[i];
      Slot& slot = ring[b % R];
      const bool ready = b < blocks && slot.ready.load(std::memory_order_acquire) == b;
      if (ready) {
        const std::pair<std::uint64_t, std::uint64_t> extent = extentOf(b);
        const std::uint64_t count = extent.second;
        const int c = channels[i];
        // Whether the block after this one is still being read, so that a worker that is done
        // with this one would wait: time that work beside the pass may take for free.
        const auto nextPending = [&ring, R, blocks, b] {
          return b + 1 < blocks &&
                 ring[(b + 1) % R].ready.load(std::memory_order_acquire) != b + 1;
        };
        work(c, slot.buf.outs[c - 1], slot.buf.got, count, extent.first, nextPending);
        nextOf[i] = b + 1;
        bool event = false;
        if (b + 1 == blocks) {
          channelsDone.fetch_add(1, std::memory_order_release);
          event = true;
        }
        if (slot.left.fetch_sub(1, std::memory_order_acq_rel) == 1) {
          samplesDone.fetch_add(count, std::memory_order_relaxed);
          event = true;
        }
        if (event) signal();
      }
      busy[i].store(false, std::memory_order_release);
      if (ready) return true;
    }
    return false;
  };
  auto loop = [&](std::size_t item) {
    const std::size_t start = item * C / std::max<std::size_t>(workers, 1);
    for (;;) {
      // Taken before the test for the end: an event after it (the last channel done, a stop)
      // wakes the wait below at once, so no worker sleeps through the end.
      const std::uint32_t seen = events.load(std::memory_order_acquire);
      if (stop.load(std::memory_order_acquire) ||
          channelsDone.load(std::memory_order_acquire) >= C)
        break;
      bool did = false;
      try {
        did = tryRead() || tryWork(start);
      } catch (...) {
        std::lock_guard lock(faultLock);
        if (!fault) fault = std::current_exception();
        stop.store(true);
        signal();
        return;
      }
      if (std::this_thread::get_id() == caller) {
        const std::uint64_t d = samplesDone.load(std::memory_order_relaxed);
        if (d != reported) {
          reported = d;
          if (progress(d)) {
            cancelled = true;
            stop.store(true);
            signal();
          }
        }
      }
      if (did) continue;
      bool changed = false;
      for (int spin = 0; spin < 2048 && !changed; ++spin) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        changed = events.load(std::memory_order_acquire) != seen;
      }
      if (!changed) events.wait(seen, std::memory_order_acquire);
    }
  };
  if (workers > 1)
    kv::parallelFor(workers, loop);
  else
    loop(0);
  if (fault) std::rethrow_exception(fault);
  return cancelled;
}

}  // namespace

int CRainflowN::ProcessChannel(const CEvaluationArgs& args) {
  if (args.First == 0 || args.Last == 0) return 1;
  if (!m_input || !m_channels || m_n == 0 || args.Last < args.First) return 1;
  m_log = args.Log;
  m_options = args.Options;
  try {
    const std::uint64_t first = args.First, last = args.Last;
    const std::uint64_t L = last - first + 1;
    const std::uint16_t methodFlags =
        m_damageFile ? m_damageFile->GetSettings().Flags : kDefaultMethodFlags;
    const std::size_t listLength = m_channels->size();
    CAbort* progress = args.Progress;
    if (progress && m_result) {
      progress->SetStatusText("");
      progress->EnableCancel(false);
      progress->Restart(35534, 0xFFFF);
      progress->ShowFilePair(m_input->GetMainPath(), m_result->GetMainPath());
    }
    if (!OpenOutputs(first, last, args.OutputFlags, args.Name1, args.Name2)) return 1;
    if (m_damageFile) m_damageFile->SetKindText("Rainflow");
    if (args.Damages)
      std::fill(args.Damages, args.Damages + (listLength > 0 ? listLength - 1 : 0), 0.0);
    m_input->ReadHeader(0);
    if (progress) progress->EnableCancel(true);

    const int N = m_input->GetChannelCount();
    // One pass over every listed channel: minimum (first position), maximum, and whether
    // every sample is a finite number.
    std::vector<char> used(static_cast<std::size_t>(N) + 1, 0);
    for (std::size_t i = 1; i < listLength; ++i) {
      const unsigned c = (*m_channels)[i];
      if (c >= 1 && c <= static_cast<unsigned>(N)) used[c] = 1;
    }
    std::vector<int> usedList;
    for (int c = 1; c <= N; ++c)
      if (used[c]) usedList.push_back(c);
    // Two sets of block buffers: while the workers reduce one block channel by channel, one of
    // them reads the next.
    const std::uint64_t block = std::min<std::uint64_t>(
        std::clamp<std::uint64_t>(kScanBlockBytes / sizeof(double) /
                                      std::max<std::size_t>(usedList.size(), 1),
                                  kScanBlockMin, kScanBlockMax),
        L);
    std::vector<double> mins(N + 1, 0.0), maxs(N + 1, 0.0);
    std::vector<std::uint64_t> minPos(N + 1, first), minEnd(N + 1, first);
    std::vector<char> inRun(N + 1, 0), finite(N + 1, 1), seen(N + 1, 0);
    // The same pass reduces each channel to its turning points (the last sample of every
    // rising or falling run), kept while they fit the memory limit; the counting then works
    // on those alone and need not read the file again. The limit is shared by the channels,
    // not by the workers: a worker only ever adds to the points of the channel it works on.
    const std::size_t usedChannels = usedList.size();
    const std::size_t pointLimit = usedChannels ? m_pointBudget / usedChannels : 0;
    std::vector<ReducedChannel> reduced(static_cast<std::size_t>(N) + 1);
    // Offsets of 32 bits cover the range; a longer one is read again instead.
    const bool offsetsFit = L - 1 <= std::numeric_limits<std::uint32_t>::max();
    for (int c = 1; c <= N; ++c) reduced[c].keep = used[c] && pointLimit > 0 && offsetsFit;
    std::vector<ChannelRun> runs(listLength);
    const bool logging = m_log && m_log->IsLogging();
    auto setupOf = [&](int c, ChannelRun& r) {
      const CMainClassInfo& ci = classInfoOf(c);
      CRainflowCounterSetup s;
      s.First = first;
      s.Last = last;
      s.ClassCount = static_cast<std::uint16_t>(m_n);
      s.Upper = ci.Upper;
      s.Lower = ci.Lower;
      s.Width = (ci.Upper - ci.Lower) / m_n;
      s.Gate = s.Width * ci.Hysteresis / 100.0;
      s.Channel = c;
      s.MinerFlags = methodFlags;
      if (!m_damageParams.empty()) {
        const CMainDamageParams& dp = DamageParamsOf(m_damageParams, c);
        ValidateDamageParams(dp, c);
        s.Damage = &dp;
      }
      s.Matrix = r.matrix.data();
      s.Log = logging ? &r.log : nullptr;
      s.LogCycles = (m_options & RF_OPT_CYCLE_LOG) != 0;
      s.LogLimits = true;
      s.Markers = m_markerOpen ? &m_markers : nullptr;
      // Damage in batches; counters of channels kept as turning points may get a room shared
      // with other workers instead (giveRoom below).
      if (s.Damage) {
        r.batch.resize(kDamageBatch);
        s.Pending = r.batch.data();
        s.PendingCapacity = r.batch.size();
        s.SettleWhenFull = true;
      }
      return s;
    };
    // With fewer channels than workers (more than one), the damage of the cycles of channels
    // counted from their turning points is left for later and then shared out to every worker
    // (see the damage pass below): the pow of each cycle is most of the counting's work on a
    // noisy signal, the workers without a channel take their share of it, and none is spent on
    // counts ahead that are thrown away. Its room takes up to half the memory of the points.
    // Where every worker has channels, each counter damages its own cycles in batches.
    const bool workersToSpare = kv::workerCount() > 1 && usedList.size() < kv::workerCount();
    const bool deferDamage = workersToSpare;
    auto giveRoom = [&](CRainflowCounterSetup& s, ChannelRun& r, std::size_t points) {
      if (!deferDamage || !s.Damage) return;
      // Once round a loop of n points closes at most n / 2 + 1 cycles; should a counter need
      // more, they wait in memory of its own.
      const std::size_t room = points / 2 + 8;
      r.pending.allocate(room);
      s.Pending = r.pending.get();
      s.PendingCapacity = room;
      s.SettleWhenFull = false;
    };
    // Counting ahead: while the range is read, a worker done with its block would wait for the
    // next, so it already counts its channel from the smallest point found so far, and starts
    // again whenever a smaller one comes. If the point it started from is the channel's loop
    // start in the end, the counter goes on from where it is; it has seen exactly the points it
    // would have seen, in the same order, so its results are the same. Otherwise it is thrown
    // away. Counting ahead is work spent twice when thrown away, and it delays the pass when
    // the next block is already there; so it is only done while the next block is still being
    // read (the rest waits for such a moment, or for the counting after the pass), with fewer
    // channels than workers (and more than one worker), and not with the marker file, whose
    // markers could not be taken back.
    struct Ahead {
      std::size_t run = 0;  // list index of the channel's first run; 0: none
      bool on = false, started = false;
      double v0 = 0.0;
      std::uint64_t p0 = 0;
      std::size_t seen = 0, fed = 0;  // points searched for a smaller one, and counted
      CRainflowCounterSetup setup;
    };
    std::vector<Ahead> ahead(static_cast<std::size_t>(N) + 1);
    if (!m_markerOpen && workersToSpare) {
      for (std::size_t i = 1; i < listLength; ++i) {
        const int c = static_cast<int>((*m_channels)[i]);
        if (c < 1 || c > N || !reduced[c].keep || ahead[c].run) continue;
        ChannelRun& r = runs[i];
        r.matrix.assign(cells(), 0);
        try {
          ahead[c].setup = setupOf(c, r);
          giveRoom(ahead[c].setup, r, pointLimit);
          ahead[c].run = i;
          ahead[c].on = true;
        } catch (...) {
          // Settings refused here are refused again, and reported, when the channel is set up.
        }
      }
    }
    // Points a count ahead takes between two looks at the reading.
    constexpr std::size_t kAheadPiece = 4096;
    auto countAhead = [&](int c, const auto& nextPending) {
      Ahead& a = ahead[c];
      if (!a.on || !nextPending()) return;
      ReducedChannel& red = reduced[c];
      ChannelRun& r = runs[a.run];
      try {
        const std::size_t n = red.n;
        bool have = a.started;
        double lo = a.v0;
        std::size_t at = n;
        for (std::size_t i = a.seen; i < n; ++i) {
          const double x = red.value(i);
          if (!have || x < lo) {
            have = true;
            lo = x;
            at = i;
          }
        }
        a.seen = n;
        if (at < n) {
          std::fill(r.matrix.begin(), r.matrix.end(), 0);
          r.log.clear();
          if (!r.counter) r.counter = std::make_unique<CRainflowCounter>();
          a.v0 = lo;
          a.p0 = red.position(at);
          r.counter->Start(a.setup, a.p0, a.v0);
          a.fed = at + 1;
          a.started = true;
        }
        while (a.started && !r.counter->Done() && a.fed < n) {
          const std::size_t piece = std::min(kAheadPiece, n - a.fed);
          if (red.wide)
            r.counter->FeedPoints(red.wideValues.get() + a.fed, red.offsets.get() + a.fed,
                                  red.base, piece);
          else
            r.counter->FeedPoints(red.narrowValues.get() + a.fed, red.offsets.get() + a.fed,
                                  red.base, piece);
          a.fed += piece;
          if (!nextPending()) break;
        }
      } catch (...) {
        // A value the counting refuses: the channel is counted (or refused) after the pass.
        a.on = false;
      }
    };
    // One channel's part of a block; it touches that channel's state only.
    auto scanChannel = [&](int c, const double* v, std::uint64_t got, std::uint64_t cnt,
                           std::uint64_t b, const auto& nextPending) {
      // Samples the file could not deliver count as invalid.
      if (got < cnt) finite[c] = 0;
      ReducedChannel& red = reduced[c];
      if (red.keep) {
        red.Add(v, got, b, pointLimit);
        if (red.keep) {
          countAhead(c, nextPending);
          return;  // the extremes follow from the points at the end
        }
        ahead[c].on = false;
        // The points no longer fit: the extremes so far come from them, the rest from the
        // samples.
        if (red.started) {
          const ExtremaScan so = red.Extrema();
          mins[c] = so.mn;
          maxs[c] = so.mx;
          minPos[c] = so.mp;
          minEnd[c] = so.me;
          inRun[c] = so.run;
          finite[c] = finite[c] && !so.bad;
          seen[c] = 1;
        }
        red.release();
      }
      ExtremaScan e{mins[c], maxs[c], minPos[c], minEnd[c], inRun[c] != 0, !finite[c]};
      std::uint64_t k = 0;
      if (!seen[c] && got > 0) {
        e = ExtremaScan{v[0], v[0], b, b, true, !finite[c] || !(std::fabs(v[0]) <= kLargest)};
        seen[c] = 1;
        k = 1;
      }
      e.Scan(v + k, got - k, b + k);
      mins[c] = e.mn;
      maxs[c] = e.mx;
      minPos[c] = e.mp;
      minEnd[c] = e.me;
      inRun[c] = e.run;
      finite[c] = !e.bad;
    };
    if (RunChannelRing<BlockBuffers>(
            *m_input, N, used, usedList, first, last, block, kv::workerCount(), scanChannel,
            [&](std::uint64_t done) { return progress && progress->SetProgress(done, L); }))
      return 1;
    kv::parallelFor(usedList.size(), [&](std::size_t item) {
      const int c = usedList[item];
      ReducedChannel& red = reduced[c];
      if (!red.keep || !red.started) return;
      red.Finish();
      const ExtremaScan e = red.Extrema();
      mins[c] = e.mn;
      maxs[c] = e.mx;
      minPos[c] = e.mp;
      minEnd[c] = e.me;
      finite[c] = finite[c] && !e.bad;
      seen[c] = 1;
    });
    if (progress) progress->Restart(35512, 0xFF);

    // Set up one counter per listed channel.
    if (m_markerOpen && m_markers.size() < last + 6) m_markers.resize(last + 6, 0);
    for (std::size_t i = 1; i < listLength; ++i) {
      ChannelRun& r = runs[i];
      r.channel = static_cast<int>((*m_channels)[i]);
      if (r.channel >= 1 && r.channel <= N && ahead[r.channel].run == i) {
        const Ahead& a = ahead[r.channel];
        const int c = r.channel;
        if (a.on && a.started && finite[c] && seen[c] && mins[c] < maxs[c] &&
            a.v0 == mins[c] && a.p0 == minEnd[c]) {
          r.valid = true;
          r.ahead = true;
          r.resumeAt = a.fed;
          continue;
        }
        r.counter.reset();
        r.log.clear();
        r.pending.release();
      }
      r.matrix.assign(cells(), 0);
      if (r.channel < 1 || r.channel > N) continue;
      r.valid = true;
      const int c = r.channel;
      if (!finite[c] || !seen[c]) {
        r.status = RF_STATUS_INVALID_SAMPLE;
        continue;
      }
      if (!(mins[c] < maxs[c])) {
        // A constant channel (also a range of one sample) rises without end: no turning point.
        r.status = -1;
        continue;
      }
      CRainflowCounterSetup s = setupOf(c, r);
      if (reduced[c].keep) giveRoom(s, r, reduced[c].n);
      r.counter = std::make_unique<CRainflowCounter>();
      // The loop starts at the end of the minimum's plateau, where its last valley lies.
      r.counter->Start(s, minEnd[c], mins[c]);
    }

    // The channels are counted side by side, each on its own counter, matrix and log text;
    // their ends below are taken in list order, so every result is the same for any number of
    // workers. Markers go to one image shared by every channel, so with the marker file the
    // channels are counted one after the other.
    auto forEachRun = [&](const std::vector<std::size_t>& items, auto&& fn) {
      const auto one = [&](std::size_t item) {
        ChannelRun& r = runs[items[item]];
        try {
          fn(r);
        } catch (...) {
          r.error = std::current_exception();
        }
      };
      if (m_markerOpen) {
        for (std::size_t item = 0; item < items.size(); ++item) one(item);
      } else {
        kv::parallelFor(items.size(), one);
      }
      for (std::size_t i : items)
        if (runs[i].error) std::rethrow_exception(runs[i].error);
    };

    // Channels held as turning points: from the first point after the start, round the loop.
    std::vector<std::size_t> pointRuns;
    std::vector<int> pointUsers(static_cast<std::size_t>(N) + 1, 0);
    for (std::size_t i = 1; i < listLength; ++i) {
      ChannelRun& r = runs[i];
      if (!r.counter || !reduced[r.channel].keep) continue;
      r.viaPoints = true;
      pointRuns.push_back(i);
      ++pointUsers[r.channel];
    }
    // Every run of one input channel counts from the same points; the last one to finish
    // gives their memory back.
    std::vector<std::atomic<int>> pointsLeft(static_cast<std::size_t>(N) + 1);
    for (int c = 1; c <= N; ++c) pointsLeft[c].store(pointUsers[c], std::memory_order_relaxed);
    auto loopStartOf = [&](const ChannelRun& r) {
      const ReducedChannel& red = reduced[r.channel];
      const std::uint32_t* tp = red.offsets.get();
      const auto p0 = static_cast<std::uint32_t>(minEnd[r.channel] - red.base);
      return static_cast<std::size_t>(std::upper_bound(tp, tp + red.n, p0) - tp);
    };
    auto finishRun = [&](ChannelRun& r) {
      ReducedChannel& red = reduced[r.channel];
      const std::size_t size = red.n;
      const std::uint32_t* tp = red.offsets.get();
      const std::uint64_t base = red.base;
      const std::size_t start = loopStartOf(r);
      auto feed = [&](const auto* tv) {
        for (int round = 0; round < 3 && !r.counter->Done(); ++round) {
          const std::size_t from = round > 0 ? 0 : r.ahead ? r.resumeAt : start;
          r.counter->FeedPoints(tv + from, tp + from, base, size - from);
          if (r.counter->Done()) break;
          r.counter->FeedPoints(tv, tp, base, start);
        }
      };
      if (red.wide)
        feed(static_cast<const double*>(red.wideValues.get()));
      else
        feed(static_cast<const float*>(red.narrowValues.get()));
      if (pointsLeft[r.channel].fetch_sub(1, std::memory_order_acq_rel) == 1) red.release();
    };
    // The damage of the cycles left for later is converted in parts of this many cycles.
    constexpr std::size_t kDamagePart = 16384;
    if (m_markerOpen || !deferDamage) {
      forEachRun(pointRuns, finishRun);
    } else {
      // The channels go to the workers longest first, and the cycles a count ahead has already
      // closed are converted beside them: the workers that are done with their channels
      // convert while the longest is still counted. A counter only ever adds cycles beyond
      // those, and no result depends on which worker took what.
      struct Item {
        std::size_t run, from, to;  // to == 0: count the rest of the run's loop
      };
      std::vector<Item> items;
      std::vector<std::pair<std::size_t, std::size_t>> work;  // points left to count, run
      for (std::size_t i : pointRuns) {
        const ChannelRun& r = runs[i];
        const std::size_t n = reduced[r.channel].n;
        work.emplace_back(r.ahead ? loopStartOf(r) + (n - r.resumeAt) : n, i);
      }
      std::sort(work.begin(), work.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first > y.first : x.second < y.second;
      });
      for (const auto& w : work) items.push_back({w.second, 0, 0});
      std::vector<std::size_t> convertedTo(listLength, 0);
      for (std::size_t i : pointRuns) {
        const CRainflowCounter& k = *runs[i].counter;
        const std::size_t n = k.PendingCycles();
        for (std::size_t at = k.ConvertedCycles(); at < n; at += kDamagePart)
          items.push_back({i, at, std::min(at + kDamagePart, n)});
        convertedTo[i] = n;
      }
      kv::parallelFor(items.size(), [&](std::size_t item) {
        const Item& it = items[item];
        ChannelRun& r = runs[it.run];
        if (it.to > 0) {
          r.counter->ConvertPending(it.from, it.to);
          return;
        }
        try {
          finishRun(r);
        } catch (...) {
          r.error = std::current_exception();
        }
      });
      for (std::size_t i : pointRuns) {
        if (runs[i].error) std::rethrow_exception(runs[i].error);
        runs[i].counter->MarkConverted(convertedTo[i]);
      }
    }
    // The rest of the damage: the cycles not yet converted, in parts by every worker, then each
    // run's cycles added to its sum in the order they closed.
    {
      std::vector<std::pair<std::size_t, std::size_t>> parts;
      std::vector<std::size_t> settle;
      for (std::size_t i = 1; i < listLength; ++i) {
        const CRainflowCounter* k = runs[i].counter.get();
        if (!k || k->PendingCycles() == 0) continue;
        settle.push_back(i);
        for (std::size_t at = k->ConvertedCycles(); at < k->PendingCycles(); at += kDamagePart)
          parts.emplace_back(i, at);
      }
      kv::parallelFor(parts.size(), [&](std::size_t item) {
        const auto [i, at] = parts[item];
        const CRainflowCounter& k = *runs[i].counter;
        k.ConvertPending(at, std::min(at + kDamagePart, k.PendingCycles()));
      });
      forEachRun(settle, [](ChannelRun& r) {
        r.counter->MarkConverted(r.counter->PendingCycles());
        r.counter->SettleDamage();
        r.pending.release();
      });
    }
    BlockBuffers cur;
    // Channels whose turning points did not fit: read the samples again, from the sample after
    // each start round the loop. The first pass reaches the end of the range, further passes
    // the part before each start.
    for (int pass = 0; pass < 4; ++pass) {
      bool anyRunning = false;
      for (std::size_t i = 1; i < listLength; ++i)
        if (runs[i].counter && !runs[i].viaPoints && !runs[i].counter->Done()) anyRunning = true;
      if (!anyRunning) break;
      std::vector<std::size_t> fed;
      if (!cur.store.get()) cur = BlockBuffers(N, used, block);
      for (std::uint64_t b = first; b <= last; b += block) {
        const std::uint64_t cnt = std::min(block, last - b + 1);
        std::fill(cur.outs.begin(), cur.outs.end(), nullptr);
        bool needed = false, running = false;
        for (std::size_t i = 1; i < listLength; ++i) {
          const ChannelRun& r = runs[i];
          if (!r.counter || r.viaPoints || r.counter->Done()) continue;
          running = true;
          const std::uint64_t at = r.counter->NextPosition();
          if (at < b + cnt && (pass > 0 || at >= b)) {
            cur.outs[r.channel - 1] = cur.data[r.channel - 1];
            needed = true;
          }
        }
        if (!running) break;
        if (!needed) continue;
        cur.Read(*m_input, b, cnt);
        const std::uint64_t got = cur.got;
        fed.clear();
        for (std::size_t i = 1; i < listLength; ++i) {
          const ChannelRun& r = runs[i];
          if (!r.counter || r.viaPoints || r.counter->Done()) continue;
          const std::uint64_t at = r.counter->NextPosition();
          if (at < b || at >= b + got) continue;
          fed.push_back(i);
        }
        forEachRun(fed, [&](ChannelRun& r) {
          const std::uint64_t at = r.counter->NextPosition();
          const std::uint64_t off = at - b;
          r.counter->Feed(cur.data[r.channel - 1] + off,
                          static_cast<std::size_t>(got - off), at);
        });
      }
    }
    cur = BlockBuffers();

    // Channel ends, in list order.
    bool invalidChannel = false;
    for (std::size_t i = 1; i < listLength; ++i) {
      ChannelRun& r = runs[i];
      const int c = r.channel;
      m_listIndex = static_cast<int>(i);
      m_cycleTotal = 0;
      if (r.valid) {
        const CMainClassInfo& ci = classInfoOf(c);
        m_classWidth = (ci.Upper - ci.Lower) / m_n;
        m_gate = m_classWidth * ci.Hysteresis / 100.0;
      }
      bool counted = false;
      double damage = 0.0;
      if (r.valid) {
        if (r.counter) {
          CRainflowCounter& k = *r.counter;
          writeLog(m_log, r.log);
          r.log.clear();
          m_status = k.SearchStatus();
          switch (k.GetState()) {
            case CRainflowCounter::Finished:
              counted = true;
              k.SettleDamage();  // what waits in its batch
              damage = k.DamageSum();
              m_cycleTotal = k.CycleTotal();
              break;
            case CRainflowCounter::FirstSearchFailed:
              LogTurningPointStatus(m_status, c);
              break;
            case CRainflowCounter::Overflow:
              closeWriters();
              kv::userReport().show(kv::LoadString(35424), kv::LoadString(35423),
                                    kv::MsgIcon::Error, kv::MsgButtons::Ok);
              return 1;
            default:
              if (m_status == 0) m_status = -2;
              if (logOpen(m_log)) m_log->WriteText(kv::LoadString(35430));
              closeWriters();
              return 1;
          }
        } else {
          m_status = r.status;
          LogTurningPointStatus(m_status, c);
          if (r.status == RF_STATUS_INVALID_SAMPLE) invalidChannel = true;
        }
      }
      m_matrix.swap(r.matrix);
      r.matrix.clear();
      r.matrix.shrink_to_fit();
      if (!counted && (methodFlags & DAMCALC_TIME_DATA) && m_damageFile && r.valid)
        m_damageFile->AddChannelDamage(0.0);
      if (counted && endChannel(args, static_cast<int>(i), c, true, damage)) return 1;
      WriteChannelResults(-1, static_cast<int>(i), classInfoOf(c), c, args.OutputFlags);
      if (m_result) m_result->WriteCountMatrix(0, 0, nullptr, nullptr, m_matrix.data());
      if (args.Accumulation && args.Accumulation[i - 1]) {
        std::vector<std::uint64_t>& acc = *args.Accumulation[i - 1];
        if (acc.size() < m_matrix.size()) acc.resize(m_matrix.size(), 0);
        for (std::size_t j = 0; j < m_matrix.size(); ++j)
          acc[j] += static_cast<std::uint64_t>(static_cast<double>(m_matrix[j]) * args.Weight + 0.5);
      }
    }
    m_matrix.clear();
    m_matrix.shrink_to_fit();
    closeWriters();
    if (m_damageFile) m_damageFile->EndFile();
    finishMarkerFile();
    return invalidChannel ? 1 : 0;
  } catch (const std::exception& e) {
    // Bad settings (class limits, S-N values) stop the run; its files stay unfinished.
    if (logOpen(m_log)) m_log->WriteText(kv::format("\n%s\n", e.what()));
    closeWriters();
    return 1;
  }
}

int CRainflowN::endChannel(const CEvaluationArgs& args, int listIndex, int channel, bool,
                           double damage) {
  (void)channel;
  const std::uint16_t methodFlags =
      m_damageFile ? m_damageFile->GetSettings().Flags : kDefaultMethodFlags;
  if ((methodFlags & DAMCALC_TIME_DATA) && m_damageFile)
    m_damageFile->AddChannelDamage(damage * (m_fileInfo ? m_fileInfo->Factor : 1.0));
  if (args.Damages) args.Damages[listIndex - 1] = damage;
  if (args.Progress) {
    const int length = static_cast<int>(m_channels->size());
    if (args.Progress->SetPercent((listIndex + 1) * 100 / length)) {
      closeWriters();
      return 1;
    }
  }
  return 0;
}

// ---- Transition counting --------------------------------------------------------------------

int CRainflowN::CountTransitions(const CEvaluationArgs& args) {
  if (!m_input || !m_channels || m_n == 0 || args.First == 0 || args.Last < args.First) return 1;
  m_log = args.Log;
  m_options = args.Options;
  CAbort* progress = args.Progress;
  if (progress) {
    progress->SetStatusText("");
    progress->EnableCancel(false);
    progress->Restart(35534, 0xFFFF);
    if (m_result) progress->ShowFilePair(m_input->GetMainPath(), m_result->GetMainPath());
  }
  if (!OpenOutputs(args.First, args.Last, args.OutputFlags, args.Name1, args.Name2)) return 1;
  if (progress) {
    progress->EnableCancel(true);
    progress->Restart(35512, 0xFF);
  }
  const std::size_t listLength = m_channels->size();
  const std::uint64_t first = args.First, last = args.Last;
  std::vector<double> buf(static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, last - first + 1)));
  try {
    for (std::size_t i = 1; i < listLength; ++i) {
      const int c = static_cast<int>((*m_channels)[i]);
      m_matrix.assign(cells(), 0);
      m_cycleTotal = 0;
      // Every sample of the range takes part, the last one included.
      const int status = last > first ? 0 : 1;
      LogTurningPointStatus(status, c);
      if (status == 0 && c >= 1 && c <= m_input->GetChannelCount()) {
        const CMainClassInfo& ci = classInfoOf(c);
        m_classWidth = (ci.Upper - ci.Lower) / m_n;
        m_gate = m_classWidth * ci.Hysteresis / 100.0;
        const std::uint16_t n = static_cast<std::uint16_t>(m_n);
        bool havePrev = false;
        double prev = 0.0;
        std::uint16_t prevClass = 0;
        for (std::uint64_t b = first; b <= last; b += buf.size()) {
          const std::uint64_t cnt = std::min<std::uint64_t>(buf.size(), last - b + 1);
          const std::uint64_t got = m_input->ReadChannelPhysical(c, b, cnt, buf.data());
          for (std::uint64_t k = 0; k < got; ++k) {
            const double cur = buf[k];
            if (!havePrev) {
              prev = cur;
              prevClass = GetClassIndex(m_log, n, ci.Upper, ci.Lower, m_classWidth, prev);
              havePrev = true;
              continue;
            }
            if (cur != prev) {
              const std::uint16_t t = GetClassIndex(m_log, n, ci.Upper, ci.Lower, m_classWidth, cur);
              if (prevClass != t) {
                ++m_cycleTotal;
                ++m_matrix[prevClass + static_cast<std::size_t>(t) * (n + 1u)];
              }
              prevClass = t;
            }
            prev = cur;
          }
          if (got < cnt) break;
        }
        if (progress &&
            progress->SetPercent(static_cast<int>((i + 1) * 100 / listLength))) {
          closeWriters();
          return 1;
        }
      }
      WriteChannelResults(-1, static_cast<int>(i), classInfoOf(c), c, args.OutputFlags);
      if (m_result) m_result->WriteCountMatrix(0, 0, nullptr, nullptr, m_matrix.data());
    }
  } catch (const std::exception& e) {
    if (logOpen(m_log)) m_log->WriteText(kv::format("\n%s\n", e.what()));
    closeWriters();
    return 1;
  }
  m_matrix.clear();
  closeWriters();
  if (m_damageFile) m_damageFile->EndFile();
  finishMarkerFile();
  return 0;
}

// ---- Sensitive edit -------------------------------------------------------------------------

int CRainflowN::EvaluateSensitiveEdit(const CEvaluationArgs& args) {
  if (!m_input || !m_channels || m_n == 0 || args.First == 0 || args.Last < args.First) return 1;
  m_log = args.Log;
  m_options = args.Options;
  const std::uint16_t methodFlags =
      m_damageFile ? m_damageFile->GetSettings().Flags : kDefaultMethodFlags;
  const std::uint64_t first = args.First, last = args.Last;
  std::vector<double> buf(static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, last - first + 1)));
  std::vector<double> tv;
  std::vector<std::uint64_t> tp;
  try {
    for (std::size_t i = 1; i < m_channels->size(); ++i) {
      const int c = static_cast<int>((*m_channels)[i]);
      if (c < 1 || c > m_input->GetChannelCount()) continue;
      const CMainClassInfo& ci = classInfoOf(c);
      const double gate = (ci.Upper - ci.Lower) / m_n * ci.Hysteresis / 100.0;
      const CMainDamageParams* dp =
          m_damageParams.empty() ? nullptr : &DamageParamsOf(m_damageParams, c);
      // Turning points from the first to the last position (plateaus at their last sample).
      tv.clear();
      tp.clear();
      int dir = 0;
      double prev = 0.0;
      std::uint64_t prevP = first;
      bool have = false;
      for (std::uint64_t b = first; b <= last; b += buf.size()) {
        const std::uint64_t cnt = std::min<std::uint64_t>(buf.size(), last - b + 1);
        const std::uint64_t got = m_input->ReadChannelPhysical(c, b, cnt, buf.data());
        for (std::uint64_t k = 0; k < got; ++k) {
          const double x = buf[k];
          if (!have) {
            tv.push_back(x);
            tp.push_back(b + k);
            prev = x;
            prevP = b + k;
            have = true;
            continue;
          }
          const int s = x > prev ? 1 : (x < prev ? -1 : 0);
          if (s != 0 && dir != 0 && s != dir) {
            tv.push_back(prev);
            tp.push_back(prevP);
          }
          if (s != 0) dir = s;
          prev = x;
          prevP = b + k;
        }
        if (got < cnt) break;
      }
      if (have && (tv.size() == 1 || tp.back() != prevP)) {
        tv.push_back(prev);
        tp.push_back(prevP);
      }
      double damage = 0.0;
      std::uint64_t found = 0;
      auto close = [&](std::size_t x, std::size_t y) {
        if (std::fabs(tv[x] - tv[y]) >= gate) {
          ++found;
          if (logOpen(m_log) && (m_options & RF_OPT_CYCLE_LOG))
            m_log->WriteText(FormatLogField(tv[x], true) + FormatLogField(tv[y], true) + "\n");
          if (m_markerOpen) {
            if (tp[x] < m_markers.size()) m_markers[tp[x]] = 1;
            if (tp[y] < m_markers.size()) m_markers[tp[y]] = 1;
          }
        }
        if (dp) damage += CalcCycleDamage(tv[x], tv[y], methodFlags, *dp);
      };
      // Three-point rule over the points, then over the residue rotated to its extreme.
      auto count = [&](std::vector<std::size_t>& order) {
        std::vector<std::size_t> st;
        for (std::size_t idx : order) {
          st.push_back(idx);
          while (st.size() >= 3) {
            const std::size_t a = st[st.size() - 3], b2 = st[st.size() - 2], c2 = st.back();
            if (std::fabs(tv[a] - tv[b2]) <= std::fabs(tv[b2] - tv[c2])) {
              close(a, b2);
              st.erase(st.end() - 3, st.end() - 1);
            } else {
              break;
            }
          }
        }
        return st;
      };
      std::vector<std::size_t> order(tv.size());
      for (std::size_t j = 0; j < order.size(); ++j) order[j] = j;
      std::vector<std::size_t> rest = count(order);
      if (rest.size() > 2) {
        std::size_t ext = 0;
        for (std::size_t j = 1; j < rest.size(); ++j)
          if (std::fabs(tv[rest[j]]) > std::fabs(tv[rest[ext]])) ext = j;
        std::rotate(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(ext), rest.end());
        rest.push_back(rest.front());
        count(rest);
      }
      if (args.Damages) args.Damages[i - 1] = damage;
      if (m_log)
        m_log->WriteText(found ? kv::format("End Channel %d\n\n", c)
                               : kv::format("No cycle found at channel %d: \n", c));
    }
  } catch (const std::exception& e) {
    if (logOpen(m_log)) m_log->WriteText(kv::format("\n%s\n", e.what()));
    return 1;
  }
  finishMarkerFile();
  return 0;
}

// ---- Collectives ----------------------------------------------------------------------------

int CRainflowN::ComposeCollective(CAbort* progress, CReportFile* log, const std::string&,
                                  const std::string&, int outputFlags,
                                  std::vector<std::uint64_t>* collective, double weight,
                                  std::uint64_t sampleCount) {
  m_log = log;
  if (!m_result || !m_channels) return 0;
  if (m_result->GetMatrixType() == 400)
    return buildCollective(progress, outputFlags, collective, weight, sampleCount);
  return buildCollectiveFromMatrices(progress, collective, weight);
}

int CRainflowN::buildCollective(CAbort* progress, int, std::vector<std::uint64_t>* collective,
                                double weight, std::uint64_t sampleCount) {
  if (m_damageFile) {
    m_damageFile->SetKindText("Kollektiv");
    m_damageFile->BeginFile(static_cast<double>(sampleCount));
  }
  closeWriters();
  const std::size_t size = cells();
  m_matrix.assign(size, 0);
  std::vector<double> values(size, 0.0);
  const std::size_t listLength = m_channels->size();
  for (std::size_t i = 1; i < listLength; ++i) {
    std::vector<std::uint64_t> stored(size, 0);
    m_result->ReadCountMatrix(static_cast<int>(i), 0, nullptr, nullptr, stored.data());
    std::int64_t nonZero = 0;
    std::fill(values.begin(), values.end(), 0.0);
    m_result->UnpackRainflowMatrix(static_cast<int>(i), stored.data(), values.data(), &nonZero);
    for (std::size_t j = 0; j < size; ++j) {
      const double v = values[j] * weight;
      m_matrix[j] = v > 0.0 ? static_cast<std::uint64_t>(v) : 0;
      if (collective) {
        std::vector<std::uint64_t>& acc = collective[i - 1];
        if (acc.size() < size) acc.resize(size, 0);
        acc[j] += m_matrix[j];
      }
    }
    const int c = static_cast<int>((*m_channels)[i]);
    const CMainClassInfo& ci =
        m_classInfos && i - 1 < m_classInfos->size() ? (*m_classInfos)[i - 1] : classInfoOf(c);
    WriteChannelResults(-1, static_cast<int>(i), ci, c, 0);
    if (progress && progress->SetPercent(static_cast<int>((i + 1) * 100 / listLength))) {
      closeWriters();
      return 1;
    }
  }
  m_matrix.clear();
  if (m_damageFile) m_damageFile->EndFile();
  closeWriters();
  return 0;
}

int CRainflowN::buildCollectiveFromMatrices(CAbort* progress,
                                            std::vector<std::uint64_t>* collective,
                                            double weight) {
  if (weight == 0.0) return 0;
  closeWriters();
  const int type = m_result->GetMatrixType();
  const double base = static_cast<double>(m_result->GetClassCount() + 1);
  const std::size_t size =
      static_cast<std::size_t>(std::pow(base, static_cast<double>(type - 500)) + 0.2);
  std::vector<std::uint64_t> stored(size, 0);
  const std::size_t listLength = m_channels->size();
  for (std::size_t i = 1; i < listLength; ++i) {
    std::fill(stored.begin(), stored.end(), 0);
    m_result->ReadCountMatrix(static_cast<int>(i), 0, nullptr, nullptr, stored.data());
    if (collective) {
      std::vector<std::uint64_t>& acc = collective[i - 1];
      if (acc.size() < size) acc.resize(size, 0);
      for (std::size_t j = 0; j < size; ++j) {
        const double v = static_cast<double>(stored[j]) * weight;
        acc[j] += v > 0.0 ? static_cast<std::uint64_t>(v) : 0;
      }
    }
    if (progress && progress->SetPercent(static_cast<int>((i + 1) * 100 / listLength))) return 1;
  }
  return 0;
}

int CRainflowN::WriteCollectiveFiles(CAbort* progress, CReportFile* log, const std::string& name1,
                                     const std::string& name2, int outputFlags,
                                     std::vector<std::uint64_t>* collective,
                                     std::uint64_t sampleCount) {
  m_log = log;
  if (!m_result || !m_channels) return 0;
  const int type = m_result->GetMatrixType();
  const std::size_t listLength = m_channels->size();
  if (type == 502) {
    if (!openWriters(outputFlags, type, ".VW", sampleCount, name1, name2, true)) return 0;
    for (std::size_t i = 1; i < listLength; ++i) {
      if (collective)
        m_result->WriteCountMatrix(0, 0, nullptr, nullptr, collective[i - 1].data());
      if (progress && progress->SetPercent(static_cast<int>((i + 1) * 100 / listLength))) {
        closeWriters();
        return 1;
      }
    }
    closeWriters();
    return 0;
  }
  if (!openWriters(outputFlags, FEST_RESULT_RAINFLOW, ".RAI", sampleCount, name1, name2, true))
    return 0;
  for (std::size_t i = 1; i < listLength; ++i) {
    if (collective) m_matrix = collective[i - 1];
    m_matrix.resize(cells(), 0);
    const int c = static_cast<int>((*m_channels)[i]);
    const CMainClassInfo& ci =
        m_classInfos && i - 1 < m_classInfos->size() ? (*m_classInfos)[i - 1] : classInfoOf(c);
    WriteChannelResults(-1, static_cast<int>(i), ci, c, outputFlags);
    m_result->WriteCountMatrix(0, 0, nullptr, nullptr, m_matrix.data());
    if (progress && progress->SetPercent(static_cast<int>((i + 1) * 100 / listLength))) {
      closeWriters();
      return 1;
    }
  }
  m_matrix.clear();
  closeWriters();
  return 0;
}
