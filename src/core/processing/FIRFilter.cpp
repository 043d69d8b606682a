#include "core/processing/FIRFilter.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <cmath>
#include <fstream>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KV_FIR_AVX2 1
#endif

#include "core/dataio/InputFactory.h"
#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProcessingResults.h"
#include "core/general/Abort.h"
#include "core/processing/FirConvolver.h"
#include "platform/Format.h"
#include "platform/LargeMemory.h"
#include "platform/Parallel.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/CpuFeatures.h"

namespace {
constexpr const char* kSection = "FIR_CHANNELS";
constexpr const char* kSuffix = "F";
}  // namespace

std::vector<std::pair<std::uint64_t, std::uint64_t>> FirRanges(std::uint64_t first, std::uint64_t last,
                                                               std::uint64_t length) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  if (first == 0) first = 1;
  for (std::uint64_t s = first; s <= last; s += length) {
    // Every range holds `length` samples; only the last one may be shorter.
    ranges.emplace_back(s, std::min(last, s + length - 1));
    if (last - s < length) break;
  }
  return ranges;
}

struct FirStream::State {
  State(const FirKernel& k, std::vector<std::pair<std::uint64_t, std::uint64_t>> r, std::uint64_t n)
      : kernel(k), ranges(std::move(r)), count(n), conv(k) {}
  const FirKernel& kernel;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  std::uint64_t count;
  FirConvolver conv;
  // The samples winStart .. fed (1-based) still needed, in a ring of `cap` values: sample t at
  // ring[(t - 1) % cap], so that dropping the front moves nothing: the caller's memory or the
  // stream's own (`win`, also once the ring has grown).
  kv::LargeArray<float> win;
  float* ring = nullptr;
  std::size_t cap = 0;
  std::uint64_t winStart = 1, fed = 0;
  std::size_t range = 0;
  bool started = false;
  std::uint64_t hold = 0;  // the first sample blocks planned and not yet computed read; 0: none
  std::uint64_t s = 0, e = 0;
  FirScratch own;  // for Drain without a scratch of the caller's
  FirStream::Source source;  // set: the samples are read, never fed
  float firstValue = 0.0f, lastValue = 0.0f;  // of a stream that reads: samples 1 and count

  std::size_t slot(std::uint64_t t) const { return static_cast<std::size_t>((t - 1) % cap); }
  float at(std::uint64_t t) const {
    if (source) return t <= 1 ? firstValue : lastValue;  // only the ends are asked for
    return ring[slot(t)];
  }
  // Samples t .. t + n - 1 (all kept) into dst, in up to two pieces of the ring.
  void copyOut(std::uint64_t t, std::size_t n, float* dst) const {
    std::size_t i = slot(t);
    while (n > 0) {
      const std::size_t k = std::min(n, cap - i);
      std::memcpy(dst, ring + i, k * sizeof(float));
      dst += k, n -= k, i = 0;
    }
  }
  // Room for n more samples: the front no longer needed is dropped, and the ring grows (its
  // samples copied once) only when the kept ones and the new ones do not fit.
  void makeRoom(std::size_t n) {
    winStart = std::max<std::uint64_t>(winStart, static_cast<std::uint64_t>(keepFrom()));
    const std::uint64_t kept = fed + 1 - winStart;
    if (kept + n <= cap) return;
    const std::size_t size = static_cast<std::size_t>(std::max<std::uint64_t>(kept + n, 2 * static_cast<std::uint64_t>(cap)));
    kv::LargeArray<float> grown(size);
    for (std::uint64_t t = winStart; t <= fed;) {
      const std::size_t j = static_cast<std::size_t>((t - 1) % size);
      const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(fed + 1 - t, size - j));
      copyOut(t, k, grown.data() + j);
      t += k;
    }
    win = std::move(grown);
    ring = win.data();
    cap = size;
  }
  std::int64_t lead() const { return static_cast<std::int64_t>(kernel.Taps()) - 1; }
  // X(i) of the current range is sample s - (L - 1) + i; before sample 1 the first sample,
  // after the last the last sample.
  std::int64_t sampleOf(std::uint64_t i) const { return static_cast<std::int64_t>(s) - lead() + static_cast<std::int64_t>(i); }
  bool available(std::int64_t t) const {
    if (source) return true;
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(t, 1, static_cast<std::int64_t>(count))) <= fed;
  }
  // X(i0 .. i0 + n - 1) of the range starting at sample `from`.
  void fetch(std::uint64_t from, std::uint64_t i0, std::size_t n, float* dst) const {
    std::int64_t t = static_cast<std::int64_t>(from) - lead() + static_cast<std::int64_t>(i0);
    std::size_t j = 0;
    for (; j < n && t < 1; ++j, ++t) dst[j] = at(1);
    if (j < n && t <= static_cast<std::int64_t>(count)) {
      const std::size_t c = static_cast<std::size_t>(std::min<std::uint64_t>(n - j, count - static_cast<std::uint64_t>(t) + 1));
      if (source) source(static_cast<std::uint64_t>(t), c, dst + j);
      else copyOut(static_cast<std::uint64_t>(t), c, dst + j);
      j += c;
    }
    if (j < n) std::fill(dst + j, dst + n, at(count));
  }
  // The inputs of block b where they lie in the ring, when it is a whole transform block of
  // samples that are all in the file and in one piece of the ring, aligned as the transform
  // reads them; else null (they are then copied as fetch gives them).
  const float* inPlace(const FirStream::Block& b) const {
    const std::size_t m = kernel.BlockLength();
    if (source || kernel.Span() - 1 + b.n != m) return nullptr;
    const std::int64_t t = static_cast<std::int64_t>(b.s) - lead() + static_cast<std::int64_t>(b.i0);
    if (t < 1 || static_cast<std::uint64_t>(t) + m - 1 > count) return nullptr;
    const std::size_t i = slot(static_cast<std::uint64_t>(t));
    if (i + m > cap) return nullptr;
    return kv::RealFftFloat::Aligned(ring + i) ? ring + i : nullptr;
  }
  void boundsOf(std::size_t k, std::uint64_t& from, std::uint64_t& to) const {
    const auto& r = ranges[k];
    from = std::max<std::uint64_t>(1, std::min(r.first, count));
    to = std::max(from, std::min(r.second, count));
  }
  void beginRange() { boundsOf(range, s, e); }
  // The first sample a later fetch can ask for: the current range's next block's inputs, and
  // the L - 1 samples before the next range's start.
  std::int64_t keepFrom() const {
    std::int64_t from = static_cast<std::int64_t>(fed) + 1;
    if (range < ranges.size()) {
      if (started) from = std::min(from, sampleOf(conv.Done()));
      else from = std::min(from, static_cast<std::int64_t>(std::max<std::uint64_t>(1, std::min(ranges[range].first, count))) - lead());
      if (range + 1 < ranges.size())
        from = std::min(from, static_cast<std::int64_t>(std::min(ranges[range + 1].first, count)) - lead());
    }
    if (hold) from = std::min(from, static_cast<std::int64_t>(hold));
    // The last sample stands for every one past the end, the first for every one before.
    from = std::min(from, static_cast<std::int64_t>(std::max<std::uint64_t>(fed, 1)));
    return std::max<std::int64_t>(from, 1);
  }
};

FirStream::FirStream(const FirKernel& kernel, std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges,
                     std::uint64_t count, std::size_t piece)
    : m(std::make_unique<State>(kernel, std::move(ranges), count)) {
  // A ring for a transform block's inputs and one piece fed on top.
  m->cap = static_cast<std::size_t>(std::max<std::uint64_t>(1, std::min<std::uint64_t>(count, kernel.BlockLength() + piece)));
  m->win.allocate(m->cap);
  m->ring = m->win.data();
}

FirStream::FirStream(const FirKernel& kernel, std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges,
                     std::uint64_t count, float* ring, std::size_t capacity)
    : m(std::make_unique<State>(kernel, std::move(ranges), count)) {
  m->cap = std::max<std::size_t>(capacity, 1);
  m->ring = ring;
}

FirStream::FirStream(const FirKernel& kernel, std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges,
                     std::uint64_t count, Source read)
    : m(std::make_unique<State>(kernel, std::move(ranges), count)) {
  m->source = std::move(read);
  m->fed = count;
  if (count > 0) {
    m->source(1, 1, &m->firstValue);
    m->source(count, 1, &m->lastValue);
  }
}

FirStream::~FirStream() = default;

template <class T>
void FirStream::feed(const T* x, std::size_t n) {
  State& st = *m;
  if (st.source) return;  // it reads its samples itself
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, st.count - st.fed));
  st.makeRoom(n);
  for (std::size_t done = 0; done < n;) {
    const std::size_t i = st.slot(st.fed + 1);
    const std::size_t k = std::min(n - done, st.cap - i);
    float* dst = st.ring + i;
    if (x) {
      const T* src = x + done;
      for (std::size_t j = 0; j < k; ++j) dst[j] = static_cast<float>(src[j]);
    } else {
      std::fill(dst, dst + k, 0.0f);
    }
    st.fed += k, done += k;
  }
}

void FirStream::Feed(const float* x, std::size_t n) { feed(x, n); }
void FirStream::Feed(const double* x, std::size_t n) { feed(x, n); }

bool FirStream::Finished() const { return m->range >= m->ranges.size() || m->count == 0; }

FirScratch& FirStream::OwnScratch() {
  m->own.Fit(m->kernel);
  return m->own;
}

bool FirStream::Plan(Block& b) {
  State& st = *m;
  const std::size_t keep = st.kernel.Span() - 1;
  while (st.range < st.ranges.size() && st.count > 0) {
    if (!st.started) {
      st.beginRange();
      st.conv.Begin(st.e - st.s + 1);
      st.started = true;
    }
    if (!st.conv.Finished()) {
      const std::uint64_t n = std::min<std::uint64_t>(st.kernel.Advance(), st.e - st.s + 1 - st.conv.Done());
      if (!st.available(st.sampleOf(st.conv.Done() + keep + n) - 1)) return false;
      st.conv.Plan(b.i0, b.n);
      b.s = st.s;
      b.t = st.s + b.i0;
      if (!st.hold) st.hold = static_cast<std::uint64_t>(std::max<std::int64_t>(1, st.sampleOf(b.i0)));
      return true;
    }
    st.started = false;
    ++st.range;
  }
  return false;
}

const float* FirStream::Compute(const Block& b, FirScratch& scratch) const {
  Transform(b, scratch);
  return Finish(scratch);
}

void FirStream::Transform(const Block& b, FirScratch& scratch) const {
  const State& st = *m;
  scratch.Fit(st.kernel);
  // The same plan on the same values, read where they lie instead of from a copy (the copy was
  // a tenth of a long filter's time outside the transforms, and it first touched the
  // scratch's pages); the plan keeps its input, so the ring stays as it is.
  if (const float* in = st.inPlace(b)) return st.kernel.Fft().forward(in, scratch.Freq());
  st.kernel.Transform(scratch, [&](std::size_t k, float* dst) { st.fetch(b.s, b.i0, k, dst); }, b.n);
}

const float* FirStream::Finish(FirScratch& scratch) const { return m->kernel.Finish(scratch); }

bool FirStream::Waits() const { return !m->kernel.SpectrumReady(); }

void FirStream::Release() { m->hold = 0; }

void FirStream::ReleaseBefore(const Block& b) {
  const State& st = *m;
  m->hold = static_cast<std::uint64_t>(std::max<std::int64_t>(1, static_cast<std::int64_t>(b.s) - st.lead() + static_cast<std::int64_t>(b.i0)));
}

bool FirStream::Fits(std::size_t n) const {
  const State& st = *m;
  if (st.source) return true;
  const std::uint64_t more = std::min<std::uint64_t>(n, st.count - st.fed);
  const std::uint64_t start = std::max<std::uint64_t>(st.winStart, static_cast<std::uint64_t>(st.keepFrom()));
  return st.fed + 1 - start + more <= st.cap;
}

std::size_t FirStream::Ready(std::size_t most) const {
  const State& st = *m;
  if (st.count == 0) return 0;
  const std::uint64_t keep = st.kernel.Span() - 1;
  std::size_t range = st.range, k = 0;
  bool started = st.started;
  std::uint64_t s = st.s, e = st.e, done = st.conv.Done();
  while (k < most && range < st.ranges.size()) {
    if (!started) {
      st.boundsOf(range, s, e);
      done = 0;
      started = true;
    }
    const std::uint64_t length = e - s + 1;
    if (done < length) {
      const std::uint64_t n = std::min<std::uint64_t>(st.kernel.Advance(), length - done);
      if (!st.available(static_cast<std::int64_t>(s) - st.lead() + static_cast<std::int64_t>(done + keep + n) - 1)) break;
      ++k;
      done += n;
      continue;
    }
    started = false;
    ++range;
  }
  return k;
}

namespace {

void extremesScalar(const float* y, std::size_t n, float& bottom, float& top) {
  for (std::size_t j = 0; j < n; ++j) {
    top = y[j] > top ? y[j] : top;
    bottom = y[j] < bottom ? y[j] : bottom;
  }
}

// Sixteen lanes taken together at the end: one running maximum would wait for the one before
// at every value. MAXPS and MINPS keep their second operand for a NaN or equal values, as the
// comparisons do, so a lane holds the first of its values that no later one exceeds; lanes
// can then differ from one after the other only in which zero they keep (-0.0 and +0.0
// compare equal), so an extreme of zero is taken again one value after the other.
#ifdef KV_FIR_AVX2
__attribute__((target("avx2"))) void extremesAvx2(const float* y, std::size_t n, float& bottom, float& top) {
  __m256 t0 = _mm256_set1_ps(top), t1 = t0, b0 = _mm256_set1_ps(bottom), b1 = b0;
  std::size_t j = 0;
  for (; j + 16 <= n; j += 16) {
    const __m256 v0 = _mm256_loadu_ps(y + j), v1 = _mm256_loadu_ps(y + j + 8);
    t0 = _mm256_max_ps(v0, t0), t1 = _mm256_max_ps(v1, t1);
    b0 = _mm256_min_ps(v0, b0), b1 = _mm256_min_ps(v1, b1);
  }
  alignas(32) float lanes[32];
  _mm256_store_ps(lanes, t0), _mm256_store_ps(lanes + 8, t1);
  _mm256_store_ps(lanes + 16, b0), _mm256_store_ps(lanes + 24, b1);
  float t = top, b = bottom;
  for (int l = 0; l < 16; ++l) {
    t = lanes[l] > t ? lanes[l] : t;
    b = lanes[16 + l] < b ? lanes[16 + l] : b;
  }
  extremesScalar(y + j, n - j, b, t);
  if (t == 0.0f || b == 0.0f) {
    extremesScalar(y, n, bottom, top);
    return;
  }
  top = t, bottom = b;
}
#endif

}  // namespace

void FirStream::Extremes(const float* y, std::size_t n, float& bottom, float& top) {
#ifdef KV_FIR_AVX2
  if (kv::ProcessorHasAvx2()) return extremesAvx2(y, n, bottom, top);
#endif
  extremesScalar(y, n, bottom, top);
}

const float* FirStream::Next(std::uint64_t& t, std::size_t& n, FirScratch& scratch) {
  Block b;
  if (!Plan(b)) return nullptr;
  const float* y = Compute(b, scratch);
  Release();
  float top = static_cast<float>(hi), bottom = static_cast<float>(lo);
  Extremes(y, b.n, bottom, top);
  Note(bottom, top);
  t = b.t, n = b.n;
  return y;
}

void FirFilterChannel(float* d, std::uint64_t count, const std::vector<float>& h,
                      const std::vector<std::pair<std::uint64_t, std::uint64_t>>& ranges,
                      bool zeroPhase, double& lo, double& hi) {
  if (h.empty() || count == 0) return;
  std::uint64_t longest = 1;
  for (const auto& r : ranges)
    if (r.second >= r.first) longest = std::max(longest, std::min(r.second, count) - std::min(r.first, count) + 1);
  const FirKernel kernel(h.data(), h.size(), zeroPhase, longest);
  FirStream stream(kernel, ranges, count);
  stream.lo = lo, stream.hi = hi;
  // A filtered sample comes out only after its own input went in, so it may replace it.
  auto put = [d](std::uint64_t t, std::size_t n, const float* y) { std::copy(y, y + n, d + (t - 1)); };
  constexpr std::uint64_t kPiece = 65536;
  for (std::uint64_t at = 0; at < count; at += kPiece) {
    stream.Feed(d + at, static_cast<std::size_t>(std::min(kPiece, count - at)));
    stream.Drain(put);
  }
  lo = stream.lo, hi = stream.hi;
}

std::uint64_t HalfAvailableMemory() {
  std::ifstream f("/proc/meminfo");
  std::string key;
  std::uint64_t kb = 0;
  std::string unit;
  while (f >> key >> kb >> unit)
    if (key == "MemAvailable:") return kb * 1024 / 2;
  return 0;
}

FIRFilter::FIRFilter(CKolvarDoc& doc, kv::UserReport& report)
    : CProcessingCommand(doc, kSuffix, report) {
  for (const CInputfileinfo& r : m_doc.m_files) m_fsMax = std::max(m_fsMax, r.SampleRate);
  if (!m_ready) return;
  for (std::size_t i = 1; i < m_doc.m_channels.size(); ++i) {
    const int c = static_cast<int>(m_doc.m_channels[i]);
    m_list.push_back(c);
    FIRChannel rec;
    if (c >= 1 && static_cast<std::size_t>(c) < m_channels.size()) rec.name = m_channels[static_cast<std::size_t>(c)].name;
    m_records.push_back(rec);
  }
  LoadProfile();
}

void FIRFilter::LoadProfile() {
  for (std::size_t i = 0; i < m_records.size(); ++i)
    ParseFirProfileText(kv::Profile::user().getString(kSection, kv::format("Channel%-d", static_cast<int>(i + 1)), ""),
                        m_records[i]);
}

void FIRFilter::StoreProfile() const {
  kv::Profile& p = kv::Profile::user();
  p.removeSection(kSection);
  for (std::size_t i = 0; i < m_records.size(); ++i)
    p.writeString(kSection, kv::format("Channel%-d", static_cast<int>(i + 1)), FirProfileText(m_records[i]));
}

bool FIRFilter::FilterFiles(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  if (m_records.empty()) {
    m_report.show("Es sind keine Kanäle ausgewählt.", kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  bool stop = false, all = true;
  CFilename lastOutput;
  for (std::size_t m = 0; m < m_doc.m_files.size() && !stop; ++m) {
    const CInputfileinfo& r = m_doc.m_files[m];
    progress.SetTaskCount(static_cast<int>(m_doc.m_files.size() - m));
    progress.Restart(35515, 0x808000);
    if (!FilterFile(progress, r, m, stop)) all = false;
    else lastOutput = m_folder + OutputNameFor(r, kSuffix, r.FormatCode, r.FormatCode);
  }
  // A cancelled or failed run opens nothing: its outputs are incomplete.
  if (!stop && m_host) {
    if (IsSingleFile()) {
      if (all && !ShowInputWithResult(lastOutput)) m_host->OpenDocumentFile(lastOutput);
    } else {
      OpenProcessingResults(*m_host, &m_doc, kSuffix, m_doc.m_files, "time", CFilename(), "", 0, "", 1,
                            m_report, DefaultFileProbe());
    }
  }
  return all && !stop;
}

bool FIRFilter::FilterFile(CAbort& progress, const CInputfileinfo& r, std::size_t, bool& stop) {
  const int n = static_cast<int>(m_records.size());
  std::unique_ptr<CInputfile> in = OpenRecord(r);
  if (!in) return false;  // reported by the file layer; the next file is tried
  const double fs = static_cast<float>(r.SampleRate > 0.0 ? r.SampleRate : in->GetSampleRate(-1));
  std::vector<std::vector<float>> taps(static_cast<std::size_t>(n));
  std::vector<char> active(static_cast<std::size_t>(n), 0);
  // The channels' designs on all workers (a long filter's taps take a while), reported in order;
  // a record whose settings an earlier one has (every channel low-passed alike) takes that
  // one's taps instead of designing them again (measured on sixteen such channels of 65,535
  // taps on five workers: 24 ms of designs became 4). A response file is read for every channel
  // that names it.
  std::vector<std::size_t> designOf(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < designOf.size(); ++i) {
    const FIRChannel& rec = m_records[i];
    designOf[i] = i;
    for (std::size_t j = 0; j < i && rec.type != FirResponse; ++j) {
      const FIRChannel& o = m_records[j];
      if (designOf[j] == j && o.type == rec.type && o.f1 == rec.f1 && o.f2 == rec.f2 && o.window == rec.window &&
          o.length == rec.length) {
        designOf[i] = j;
        break;
      }
    }
  }
  kv::parallelFor(static_cast<std::size_t>(n), [&](std::size_t i) {
    const FIRChannel& rec = m_records[i];
    if (rec.type >= FirNone || rec.type < 0 || designOf[i] != i) return;
    active[i] = DesignFilter(rec, fs, m_zeroPhase, taps[i]) ? 1 : 2;
  });
  for (std::size_t i = 0; i < designOf.size(); ++i)
    if (designOf[i] != i) taps[i] = taps[designOf[i]], active[i] = active[designOf[i]];
  for (int i = 0; i < n; ++i) {
    const FIRChannel& rec = m_records[static_cast<std::size_t>(i)];
    if (active[static_cast<std::size_t>(i)] == 2) {
      active[static_cast<std::size_t>(i)] = 0;
      // The channel is copied unfiltered rather than filtered with coefficients never made.
      m_report.show(rec.responseFile + kv::LoadString(35402) + "\n" + rec.name, kv::LoadString(35401),
                    kv::MsgIcon::Error);
    }
  }
  CFilename name = OutputNameFor(r, kSuffix, in->GetFileType(), in->GetFileType());
  progress.ShowFilePair(CFilename(m_folder + r.FileName), CFilename(m_folder + name));
  std::uint64_t first = 0, last = 0;
  const std::uint64_t count = in->GetSampleCount();
  RecordRange(r, count, first, last);
  const std::uint64_t steps = last >= first ? last - first + 1 : 0;
  // The memory check comes before the output exists, so a refused run leaves no empty file.
  const std::uint64_t elements = static_cast<std::uint64_t>(n) * (count + 1);
  const std::uint64_t limit = m_memoryLimit ? m_memoryLimit : HalfAvailableMemory();
  if (elements > std::numeric_limits<std::uint32_t>::max() ||
      (limit && elements * sizeof(float) > limit)) {
    m_report.show(kv::LoadString(4237), kv::LoadString(35401), kv::MsgIcon::Error);
    in->FreeBuffers();
    in->Close();
    stop = true;
    return false;
  }
  std::unique_ptr<CInputfile> out = CreateOutput(name, in->GetFileType());
  if (!out) {
    in->FreeBuffers();
    in->Close();
    stop = true;
    return false;
  }
  InitOutputFrom(*out, *in, n, steps, " FIR-Filter");
  CopyChannels(*out, *in, &m_list);
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  out->AllocateBuffers(nullptr, 0, 0);

  // One kernel per distinct filter, shared by the channels using it.
  const auto ranges = FirRanges(first, last);
  std::uint64_t longest = 1;
  for (const auto& rg : ranges) longest = std::max(longest, std::min(rg.second, count) - std::min(rg.first, count) + 1);
  // The kernels the channels use: from the shelf where an earlier run made them, else made
  // in this run (`fresh`) and shelved at its end.
  std::vector<std::shared_ptr<const FirKernel>> kernels;
  std::vector<std::shared_ptr<FirKernel>> fresh;
  std::vector<std::size_t> kernelOf(static_cast<std::size_t>(n), 0);
  std::vector<std::size_t> kernelTaps;  // the channel whose taps each kernel has
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    if (!active[i]) continue;
    std::size_t k = 0;
    while (k < kernelTaps.size() && taps[kernelTaps[k]] != taps[i]) ++k;
    if (k == kernelTaps.size()) kernelTaps.push_back(i);
    kernelOf[i] = k;
  }
  kernels.resize(kernelTaps.size());
  fresh.resize(kernelTaps.size());
  // The kernels' sizes, known before they are made (the rings are laid out and touched while
  // the kernels are made).
  struct Shape {
    std::size_t span, block, advance;
  };
  std::vector<Shape> shapes;
  for (std::size_t k : kernelTaps) {
    const std::size_t span = FirKernel::SpanFor(taps[k].size(), m_zeroPhase);
    const std::size_t block = FirKernel::BlockLengthFor(taps[k].size(), m_zeroPhase, longest);
    shapes.push_back({span, block, block - span + 1});
  }

  // One pass: the file is read in blocks ahead on a thread of its own, every channel is fed
  // its block, each transform block whose inputs are all there goes at once to a queue that the
  // workers take from without pause (each the block one worker would make, so the result is the
  // same for any worker count), and the samples every channel has are written behind. The
  // output is written with its present ranges; a channel whose filtered values do not fit
  // widens its range, and the pass is run again for the new header.
  const std::uint64_t end = std::min(last, count);
  // Blocks of half the standard length, read up to twelve ahead: a long filter transforms
  // nothing for several blocks and then every channel at once, and reading goes on meanwhile
  // (measured: the wait for reads fell to a fifth).
  const std::uint64_t length = std::max<std::uint64_t>(1, std::min<std::uint64_t>(count, BlockBuffers::kBlock / 2));
  constexpr int kReadAhead = 12;
  // Transform blocks are not made in waves with a barrier after each: a wave of sixteen
  // channels' blocks on five workers leaves most of them idle in its last round, and the
  // channels whose blocks are done wait for the slowest. A block goes to the queue as soon as
  // its inputs are fed, in the order of the file (every channel's next block before any
  // channel's block after it), so that the channels keep pace and the rings stay small.
  const std::size_t workers = std::max<unsigned>(1, kv::workerCount());
  const std::size_t filtered = static_cast<std::size_t>(std::count(active.begin(), active.end(), 1));
  std::size_t widest = static_cast<std::size_t>(length), spanMost = 1;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    if (active[i]) {
      const Shape& k = shapes[kernelOf[i]];
      widest = std::max(widest, k.advance);
      spanMost = std::max(spanMost, k.span);
    }
  // Each stream holds the inputs of its blocks in the queue and of the next ones being fed: a
  // transform block, `rows` more advances (blocks being computed, the next ones ready for the
  // queue) and a read block. Two rows where the channels alone keep every worker busy; a few
  // channels need more blocks each in the queue (one long channel alone as many as there are
  // workers, and one more).
  const std::size_t rows = std::max<std::size_t>(2, (workers + 1 + std::max<std::size_t>(filtered, 1) - 1) / std::max<std::size_t>(filtered, 1) + 1);
  std::size_t inputRing = 1;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    if (active[i]) {
      const Shape& k = shapes[kernelOf[i]];
      inputRing = std::max<std::size_t>(inputRing, static_cast<std::size_t>(std::min<std::uint64_t>(count, k.block + rows * k.advance + length)));
    }
  // Each channel's filtered (or copied) samples wait in a ring until written: the block in
  // flight to the file, the rows of blocks in the queue and at work, and what a channel copied
  // as it is is ahead of the filtered ones; a block waits for its place rather than the rings
  // being larger (every page a run touches first is cleared by the system: with rings for
  // waves of four blocks per channel that was a fifth of the run's time). Every ring has the
  // same size, so that a sample's place is the same in all of them; the rings grow only when
  // nothing else can move on.
  std::size_t ringSize = static_cast<std::size_t>((rows + 1) * widest + spanMost + 2 * length);
  const bool floats = ReadsExactFloats(*in);  // float inputs read as floats: the streams keep floats
  // Where a few channels are all filtered and the file reads floats positionally from any
  // thread, each transform block reads its own inputs on the worker computing it: no thread
  // reads and feeds the whole file ahead of the workers (on all workers that one thread was the
  // longest part of a long channel's run), and no input rings are filled or touched. A block's
  // read passes over the other channels of its groups too, so with many channels the file
  // would be read about once per channel: they keep the one reading thread (measured on
  // sixteen channels: half again the time).
  const bool direct = floats && filtered == static_cast<std::size_t>(n) && filtered <= std::max<std::size_t>(1, workers / 2) &&
                      in->ReadsFloatBlocksConcurrently();
  // Then the blocks wait for nothing but the writer, which takes them a while after they are
  // made (a block's place is free only once the write after it has begun): rings of the whole
  // range, as much memory as the run was allowed, keep it from holding up the workers, and
  // their pages are first touched by the workers' copies, side by side.
  if (direct) ringSize = std::max<std::size_t>(ringSize, static_cast<std::size_t>(steps + spanMost + 2 * length));
  std::vector<double> lo(static_cast<std::size_t>(n), 0.0), hi(static_cast<std::size_t>(n), 0.0);
  // Transform memory, one per worker, kept for the second pass.
  std::mutex scratchMutex;
  std::vector<std::unique_ptr<FirScratch>> scratches;
  auto takeScratch = [&]() {
    std::lock_guard lock(scratchMutex);
    if (scratches.empty()) return std::make_unique<FirScratch>();
    std::unique_ptr<FirScratch> sc = std::move(scratches.back());
    scratches.pop_back();
    return sc;
  };
  auto giveScratch = [&](std::unique_ptr<FirScratch> sc) {
    std::lock_guard lock(scratchMutex);
    scratches.push_back(std::move(sc));
  };
  // The streams' input rings side by side in one region: a region per ring would leave most
  // of a huge page unused each.
  kv::LargeArray<float> inputs;
  // Each ring a multiple of four floats and placed so that its channel's transform blocks
  // start on the transform's alignment (four floats) where the advance keeps them there: such
  // blocks are transformed where they lie in the ring.
  inputRing = (inputRing + 3) / 4 * 4;
  const std::size_t inputStride = inputRing + 4;
  auto inputAt = [&](std::size_t i) {
    const std::int64_t lead = static_cast<std::int64_t>(std::max<std::size_t>(taps[kernelTaps[kernelOf[i]]].size(), 1)) - 1;
    const std::int64_t start = ranges.empty() ? 1 : static_cast<std::int64_t>(std::max<std::uint64_t>(1, std::min(ranges[0].first, count)));
    const std::int64_t r = ((start - 1 - lead) % 4 + 4) % 4;
    return i * inputStride + static_cast<std::size_t>((4 - r) % 4);
  };
  if (!direct) inputs.allocate(static_cast<std::size_t>(n) * inputStride);
  // The rings of filtered samples waiting for the writer (see the pass), kept for a second pass.
  std::vector<kv::LargeArray<float>> ring(static_cast<std::size_t>(n));
  for (auto& r : ring) r.allocate(ringSize);
  // The first pass's reader starts now and reads every channel's first transform block while
  // the kernels are made and the rings touched: the first blocks can then go to the workers
  // as soon as the pass begins (they waited some 25 ms for the reading before). A second pass
  // has a reader of its own.
  std::size_t firstBlock = 1;
  for (const Shape& k : shapes) firstBlock = std::max(firstBlock, k.block);
  const int ahead = std::max<int>(kReadAhead, static_cast<int>(std::min<std::uint64_t>(count, firstBlock) / length + 1));
  auto firstReader = direct ? nullptr : std::make_unique<BlockReadAhead>(*in, 1, count, length, ahead + 1, ahead, floats);
  // Every page of the rings touched once on all workers before the pass, while the kernels
  // are made: the system clears a page at its first touch, and in the pass that fell to this
  // thread's feeding and held up the first blocks (measured: the workers waited some 65 ms for
  // them, a tenth of the run). A kernel is made on one worker here, the rings' chunks on the
  // others.
  {
    constexpr std::size_t kChunk = std::size_t{1} << 19;  // floats, 2 MB
    std::vector<std::pair<float*, std::size_t>> chunks;
    auto cut = [&](float* p, std::size_t size) {
      for (std::size_t at = 0; at < size; at += kChunk) chunks.emplace_back(p + at, std::min(kChunk, size - at));
    };
    cut(inputs.data(), inputs.size());
    if (!direct)
      for (auto& r : ring) cut(r.data(), r.size());
    kv::parallelFor(chunks.size(), [&](std::size_t k) {
      const auto& [p, size] = chunks[k];
      std::fill(p, p + size, 0.0f);
    });
  }
  // The kernels no earlier run left on the shelf are made by the first pass's workers, each in
  // two parts (plans, spectrum) that the first in the queue take, while the others read their
  // blocks' inputs (measured: made before the pass, the plans and spectrum of one long filter
  // were a fifth of a run on five workers, with every worker but one waiting).
  FirKernelShelf& shelf = FirKernelShelf::instance();
  for (std::size_t k = 0; k < kernels.size(); ++k) {
    const std::vector<float>& h = taps[kernelTaps[k]];
    kernels[k] = shelf.take(h, m_zeroPhase, shapes[k].block);
    if (kernels[k]) continue;
    fresh[k] = std::make_shared<FirKernel>(h.data(), h.size(), m_zeroPhase, longest, FirKernel::Later{});
    kernels[k] = fresh[k];
  }
  // Whichever way the file ends, the kernels made for it serve the next runs of their taps.
  struct Shelve {
    FirKernelShelf& shelf;
    const std::vector<std::shared_ptr<FirKernel>>& fresh;
    const std::vector<std::vector<float>>& taps;
    const std::vector<std::size_t>& kernelTaps;
    ~Shelve() {
      for (std::size_t k = 0; k < fresh.size(); ++k) shelf.keep(taps[kernelTaps[k]], fresh[k]);
    }
  } shelve{shelf, fresh, taps, kernelTaps};
  bool kernelsMade = false;
  auto pass = [&]() -> bool {
    std::vector<std::unique_ptr<FirStream>> streams(static_cast<std::size_t>(n));
    const int channels = in->GetChannelCount();
    for (std::size_t i = 0; i < streams.size() && direct; ++i) {
      const int c = ChannelAt(static_cast<int>(i) + 1);
      FirStream::Source read;
      if (c < 1 || c > channels) {
        read = [](std::uint64_t, std::size_t k, float* dst) { std::fill(dst, dst + k, 0.0f); };
      } else {
        read = [&in, c, channels](std::uint64_t t, std::size_t k, float* dst) {
          thread_local std::vector<unsigned char> scratch;
          thread_local std::vector<float*> outs;
          outs.assign(static_cast<std::size_t>(channels), nullptr);
          outs[static_cast<std::size_t>(c - 1)] = dst;
          // A file cut while it is filtered: the missing samples repeat the last one read, as
          // the reading thread gives them.
          const std::uint64_t got = in->ReadBlockPhysicalFloatAt(t, k, outs.data(), scratch);
          if (got < k) std::fill(dst + got, dst + k, got > 0 ? dst[got - 1] : 0.0f);
        };
      }
      streams[i] = std::make_unique<FirStream>(*kernels[kernelOf[i]], ranges, count, std::move(read));
    }
    for (std::size_t i = 0; i < streams.size() && !direct; ++i)
      if (active[i]) {
        streams[i] = std::make_unique<FirStream>(*kernels[kernelOf[i]], ranges, count, inputs.data() + inputAt(i), inputRing);
      }
    // Sample t (first <= t) of channel i at ring[i][(t - first) % ringSize]; channel i holds
    // them up to have[i]. Samples up to `handed` are given to the writer; those up to `freed`
    // are written, and only their places may be filled again.
    const std::uint64_t base = first >= 1 ? first : 1;
    std::vector<std::uint64_t> have(static_cast<std::size_t>(n), base - 1);
    std::uint64_t handed = base - 1, freed = base - 1;
    // k more samples of channel i from y (null: zeros).
    auto put = [&](std::size_t i, const auto* y, std::size_t k) {
      float* r = ring[i].data();
      while (k > 0) {
        const std::size_t at = static_cast<std::size_t>((have[i] + 1 - base) % ringSize);
        const std::size_t c = std::min(k, ringSize - at);
        float* dst = r + at;
        if (!y) std::fill(dst, dst + c, 0.0f);
        else if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<decltype(y)>>, float>) std::memcpy(dst, y, c * sizeof(float));
        else for (std::size_t j = 0; j < c; ++j) dst[j] = static_cast<float>(y[j]);
        if (y) y += c;
        k -= c, have[i] += c;
      }
    };
    std::vector<const float*> rows(static_cast<std::size_t>(n)), rows2(static_cast<std::size_t>(n));
    StepWriter writer(*out, length);
    std::unique_ptr<BlockReadAhead> reader = direct        ? nullptr
                                             : firstReader ? std::move(firstReader)
                                                           : std::make_unique<BlockReadAhead>(*in, 1, count, length, kReadAhead + 1, kReadAhead, floats);
    std::uint64_t len = 0, done = 0;
    bool cancelled = false;

    // The queue: jobs in the order planned; the workers take them from the front, and this
    // thread takes in each channel's finished blocks in their order (extremes, samples there,
    // inputs released).
    struct Job {
      std::size_t channel = 0;
      FirStream::Block block;
      float bottom = 0.0f, top = 0.0f;
      bool finished = false;
      std::size_t make = 0;  // 2k + 1: the plans of kernel k, 2k + 2: its spectrum; 0: a block
    };
    std::deque<Job> jobs;  // every job of the pass (a deque keeps their places)
    std::deque<Job*> queue;
    std::vector<std::deque<Job*>> open(static_cast<std::size_t>(n));  // planned, not taken in
    std::vector<std::uint64_t> planned(static_cast<std::size_t>(n), base - 1);  // last sample planned
    std::size_t outstanding = 0;  // planned and not taken in
    std::mutex qm;
    std::condition_variable work, finished;
    bool closed = false;
    std::uint64_t finishedCount = 0;
    std::size_t ringAtWork = ringSize;  // the rings' size while jobs are out (they grow only when none is)
    std::exception_ptr failure;
    // Reading its own inputs, a worker also writes: the one that finishes a block which
    // extends every channel's finished samples writes them while the others go on, so that
    // the writing never waits for a thread of its own (or this one) to get a processor. With
    // every processor busy with a block, those two were woken milliseconds late (measured on
    // five workers: the hand-off to the writer lagged its blocks by up to 5 ms, and the last
    // writes came after the last block). Only one worker writes at a time, in the file's order.
    std::vector<std::map<std::uint64_t, std::size_t>> doneBlocks(direct ? static_cast<std::size_t>(n) : 0);
    std::vector<std::uint64_t> doneTo(static_cast<std::size_t>(n), base - 1);  // finished in order
    std::uint64_t written = base - 1;
    bool writing = false;
    // Called with the lock held; writes every sample all channels have finished, also those
    // finished by others meanwhile.
    auto writeFinished = [&](std::unique_lock<std::mutex>& lock) {
      writing = true;
      for (;;) {
        std::uint64_t ready = end;
        for (std::uint64_t d : doneTo) ready = std::min(ready, d);
        if (ready <= written || failure) break;
        const std::uint64_t from = written;
        const std::size_t size = ringAtWork;
        lock.unlock();
        std::exception_ptr error;
        try {
          const std::size_t at = static_cast<std::size_t>((from + 1 - base) % size);
          const std::uint64_t w = ready - from, w1 = std::min<std::uint64_t>(w, size - at);
          for (std::size_t i = 0; i < ring.size(); ++i) rows[i] = ring[i].data() + at, rows2[i] = ring[i].data();
          // Written on this thread: handed to the writer's thread and waited for, the write
          // at times waited milliseconds for that thread to be moved to the processor this one
          // left.
          writer.WriteFloat(from - first + 2, w1, rows.data(), w - w1, rows2.data());
        } catch (...) {
          error = std::current_exception();
        }
        lock.lock();
        if (error) {
          if (!failure) failure = error;
          closed = true;
          work.notify_all();
          break;
        }
        written = ready;
      }
      writing = false;
      finished.notify_one();
    };
    // Blocks transformed before their kernel's spectrum was made wait here in their scratches
    // (at most two per worker), so that the workers go on transforming the next blocks instead
    // of waiting for the spectrum with them (measured: all but one worker waited some 16 ms,
    // a quarter of the run).
    std::deque<std::pair<Job*, std::unique_ptr<FirScratch>>> parked;
    auto crewLoop = [&]() {
      std::unique_ptr<FirScratch> sc = takeScratch();
      std::unique_lock lock(qm);
      auto resumable = [&] { return !parked.empty() && !streams[parked.front().first->channel]->Waits(); };
      for (;;) {
        work.wait(lock, [&] { return closed || !queue.empty() || resumable(); });
        Job* next = nullptr;
        std::unique_ptr<FirScratch> held;  // the scratch a parked block waited in
        if (resumable()) {
          next = parked.front().first;
          held = std::move(parked.front().second);
          parked.pop_front();
        } else if (!queue.empty()) {
          next = queue.front();
          queue.pop_front();
        } else {
          break;
        }
        Job& job = *next;
        const std::size_t size = ringAtWork;
        lock.unlock();
        if (job.make) {
          FirKernel& k = *fresh[(job.make - 1) / 2];
          if (job.make % 2) k.MakePlans();
          else k.MakeSpectrum();  // errors go to the blocks, which wait for the parts
          lock.lock();
          job.finished = true;
          work.notify_all();  // parked blocks may go on
          continue;
        }
        try {
          const FirStream& stream = *streams[job.channel];
          if (!held) {
            stream.Transform(job.block, *sc);
            if (stream.Waits()) {
              lock.lock();
              if (stream.Waits() && parked.size() < 2 * workers) {
                parked.emplace_back(&job, std::move(sc));
                sc = takeScratch();
                continue;
              }
              lock.unlock();
            }
          }
          const float* y = stream.Finish(held ? *held : *sc);
          float bottom = y[0], top = y[0];
          FirStream::Extremes(y, job.block.n, bottom, top);
          float* r = ring[job.channel].data();
          std::size_t at = static_cast<std::size_t>((job.block.t - base) % size), k = job.block.n;
          while (k > 0) {
            const std::size_t c = std::min(k, size - at);
            std::memcpy(r + at, y, c * sizeof(float));
            y += c, k -= c, at = 0;
          }
          lock.lock();
          job.bottom = bottom, job.top = top;
        } catch (...) {
          lock.lock();
          if (!failure) failure = std::current_exception();
          closed = true;
          work.notify_all();
        }
        if (direct && !failure) {
          auto& d = doneBlocks[job.channel];
          d.emplace(job.block.t, job.block.n);
          std::uint64_t& to = doneTo[job.channel];
          for (auto it = d.begin(); it != d.end() && it->first == to + 1; it = d.erase(it)) to += it->second;
        }
        job.finished = true;
        ++finishedCount;
        finished.notify_one();
        if (held) giveScratch(std::move(held));
        if (direct && !writing && !failure) writeFinished(lock);
      }
      lock.unlock();
      giveScratch(std::move(sc));
    };
    if (!kernelsMade) {
      for (std::size_t k = 0; k < kernels.size(); ++k)
        for (std::size_t part = 1; part <= 2 && fresh[k]; ++part) {
          jobs.push_back(Job{});
          jobs.back().make = 2 * k + part;
          queue.push_back(&jobs.back());
        }
      kernelsMade = true;
    }
    std::future<void> crew;
    if (filtered > 0)
      crew = std::async(std::launch::async, [&]() { kv::parallelFor(workers, [&](std::size_t) { crewLoop(); }); });
    // Whatever happens, no worker outlives the streams and rings it works on.
    struct Join {
      std::future<void>& f;
      std::mutex& m;
      std::condition_variable& cv;
      bool& closed;
      std::deque<Job*>& queue;
      ~Join() {
        {
          std::lock_guard lock(m);
          closed = true;
          queue.clear();  // a cancelled or failed pass makes no more blocks
        }
        cv.notify_all();
        if (f.valid()) f.wait();
      }
    } join{crew, qm, work, closed, queue};
    // The finished blocks at the front of every channel's list taken in, in order; with
    // `wait`, first until at least one more has finished.
    std::uint64_t seen = 0;
    auto collect = [&](bool wait) {
      std::unique_lock lock(qm);
      if (wait) finished.wait(lock, [&] { return failure || finishedCount != seen; });
      if (failure) std::rethrow_exception(failure);
      seen = finishedCount;
      for (std::size_t i = 0; i < open.size(); ++i) {
        auto& o = open[i];
        bool took = false;
        while (!o.empty() && o.front()->finished) {
          const Job& job = *o.front();
          streams[i]->Note(job.bottom, job.top);
          have[i] += job.block.n;
          o.pop_front();
          --outstanding;
          took = true;
        }
        if (took) {
          if (o.empty()) streams[i]->Release();
          else streams[i]->ReleaseBefore(o.front()->block);
        }
      }
    };
    // Every block whose inputs are there and whose place in the ring is free goes to the queue,
    // row by row across the channels; the number planned.
    std::vector<Job*> added;
    auto plan = [&]() {
      added.clear();
      for (bool any = true; any;) {
        any = false;
        for (std::size_t i = 0; i < streams.size(); ++i) {
          if (!streams[i] || streams[i]->Finished()) continue;
          const std::size_t adv = kernels[kernelOf[i]]->Advance();
          if (planned[i] + adv - freed > ringSize) continue;
          FirStream::Block b;
          if (!streams[i]->Plan(b)) continue;
          jobs.push_back(Job{i, b});
          Job* job = &jobs.back();
          open[i].push_back(job);
          planned[i] = b.t + b.n - 1;
          added.push_back(job);
          ++outstanding;
          any = true;
        }
      }
      if (!added.empty()) {
        {
          std::lock_guard lock(qm);
          for (Job* j : added) queue.push_back(j);
        }
        work.notify_all();
      }
      return added.size();
    };
    // Every channel has its samples up to `ready`: they go to the writer in one job, in two
    // parts where they wrap around the end of the rings (the workers write only beyond).
    auto handOff = [&]() {
      if (direct) {
        std::lock_guard lock(qm);
        handed = freed = written;  // written by the workers, each part before it is counted
        return;
      }
      std::uint64_t ready = end;
      for (std::uint64_t h : have) ready = std::min(ready, h);
      if (ready <= handed) return;
      const std::size_t at = static_cast<std::size_t>((handed + 1 - base) % ringSize);
      const std::uint64_t w = ready - handed;
      const std::uint64_t w1 = std::min<std::uint64_t>(w, ringSize - at);
      for (std::size_t i = 0; i < ring.size(); ++i) rows[i] = ring[i].data() + at, rows2[i] = ring[i].data();
      writer.WriteBehindFloat(handed - first + 2, w1, rows.data(), w - w1, rows2.data());
      freed = handed;  // the block before was written first
      handed = ready;
    };
    // Nothing out any more: every job taken in, the writer done; the rings grow to `need`.
    auto grow = [&](std::size_t need) {
      while (outstanding > 0) collect(true);
      {
        std::unique_lock lock(qm);
        finished.wait(lock, [&] { return !writing; });
      }
      writer.Finish();
      freed = handed;
      if (need <= ringSize) return;
      const std::size_t grown = 2 * need;
      for (std::size_t i = 0; i < ring.size(); ++i) {
        kv::LargeArray<float> r(grown);
        for (std::uint64_t t = freed + 1; t <= have[i]; ++t) r[(t - base) % grown] = ring[i][(t - base) % ringSize];
        ring[i] = std::move(r);
      }
      ringSize = grown;
      std::lock_guard lock(qm);
      ringAtWork = ringSize;
    };
    // Room in the rings for the block's samples of the channels copied as they are.
    auto roomForCopies = [&]() {
      for (;;) {
        std::size_t need = 0;
        for (std::size_t i = 0; i < ring.size(); ++i)
          if (!streams[i]) need = std::max<std::size_t>(need, static_cast<std::size_t>(have[i] + len - freed));
        if (need <= ringSize) return;
        if (handed > freed) {
          writer.Finish();
          freed = handed;
        } else if (outstanding > 0) {
          collect(true);
          plan();
          handOff();
        } else {
          grow(need);
        }
      }
    };
    while (reader) {
      BlockBuffers* xb = nullptr;
      float* const* xf = nullptr;
      if (floats ? !(xf = reader->NextFloat(len, done)) : !(xb = reader->Next(len, done))) break;
      roomForCopies();
      // A stream whose ring would have to move for this block waits for its blocks at work.
      for (std::size_t i = 0; i < streams.size(); ++i)
        while (streams[i] && !streams[i]->Fits(static_cast<std::size_t>(len)) && !open[i].empty()) {
          collect(true);
          handOff();
        }
      auto feed = [&](std::size_t i, const auto* src) {
        if (streams[i]) {
          streams[i]->Feed(src, static_cast<std::size_t>(len));
        } else {
          // Copied as it is: the block's part of the evaluation range.
          const std::uint64_t from = std::max(done + 1, have[i] + 1), to = std::min(done + len, end);
          if (from <= to) put(i, src ? src + (from - done - 1) : src, static_cast<std::size_t>(to - from + 1));
        }
      };
      for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        const int c = ChannelAt(static_cast<int>(i) + 1);
        const bool there = c >= 1 && c <= channels;
        if (floats) feed(i, there ? static_cast<const float*>(xf[c - 1]) : nullptr);
        else feed(i, there ? static_cast<const double*>((*xb)[c]) : nullptr);
      }
      collect(false);
      plan();
      handOff();
      if (progress.SetProgress(done + len, count)) {
        cancelled = true;
        break;
      }
    }
    // Everything is fed: the rest as the workers finish it, each part written while the next
    // ones are made.
    while (!cancelled) {
      collect(false);
      plan();
      handOff();
      if (!reader && progress.SetProgress(handed + 1 - base, count)) {
        cancelled = true;
        break;
      }
      bool left = false;
      for (const auto& st : streams)
        if (st && !st->Finished()) left = true;
      if (outstanding > 0) {
        collect(true);
      } else if (left) {
        // Blocks wait for room in the rings only.
        if (handed > freed) {
          writer.Finish();
          freed = handed;
        } else {
          grow(ringSize + widest);
        }
      } else {
        break;
      }
    }
    if (direct && !cancelled) {
      // The worker that finished the last block may still be writing.
      std::unique_lock lock(qm);
      finished.wait(lock, [&] { return failure || !writing; });
      if (failure) std::rethrow_exception(failure);
      handed = freed = written;
    }
    writer.Finish();
    for (std::size_t i = 0; i < streams.size(); ++i)
      if (streams[i]) lo[i] = streams[i]->lo, hi[i] = streams[i]->hi;
    return !cancelled;
  };

  progress.Restart(35515, 0x808000);
  for (int round = 0;; ++round) {
    if (!pass() || progress.SetPercent(100)) {
      // The output states no samples: it is incomplete.
      RewriteSampleCount(*out, 0);
      CloseFiles(*in, *out);
      stop = true;
      return false;
    }
    // Channels whose range cannot hold the filtered values are widened by 5 % each side, once.
    bool widened = false;
    for (int i = 1; i <= n && round == 0; ++i) {
      const double mx = hi[static_cast<std::size_t>(i - 1)], mn = lo[static_cast<std::size_t>(i - 1)];
      if (out->GetPhysicalMax(i) < mx || out->GetPhysicalMin(i) > mn) {
        const double w = 0.05 * (mx - mn);
        out->SetChannelFullScale(i, mn - w, mx + w);
        widened = true;
      }
    }
    if (!widened) break;
    out->PrepareLayout();
    out->WriteHeader(0, 0);
  }
  CloseFiles(*in, *out);
  return true;
}
