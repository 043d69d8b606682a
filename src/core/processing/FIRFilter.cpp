#include "core/processing/FIRFilter.h"

#include <chrono>
#include <cstring>
#include <exception>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <thread>

#include "core/dataio/InputFactory.h"
#include "core/documents/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/documents/ProcessingResults.h"
#include "core/general/Abort.h"
#include "core/processing/FirConvolver.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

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
  // The samples winStart .. fed (1-based) still needed, in a ring: sample t at
  // win[(t - 1) & mask], so that dropping the front moves nothing.
  std::vector<float> win;
  std::uint64_t mask = 0;
  std::uint64_t winStart = 1, fed = 0;
  std::size_t range = 0;
  bool started = false;
  std::uint64_t s = 0, e = 0;

  float at(std::uint64_t t) const { return win[static_cast<std::size_t>((t - 1) & mask)]; }
  // Samples t .. t + n - 1 (all kept) into dst, in up to two pieces of the ring.
  void copyOut(std::uint64_t t, std::size_t n, float* dst) const {
    while (n > 0) {
      const std::size_t i = static_cast<std::size_t>((t - 1) & mask);
      const std::size_t k = std::min<std::size_t>(n, win.size() - i);
      std::memcpy(dst, win.data() + i, k * sizeof(float));
      dst += k, t += k, n -= k;
    }
  }
  // Room for n more samples: the front no longer needed is dropped, and the ring grows (its
  // samples copied once) only when the kept ones and the new ones do not fit.
  void makeRoom(std::size_t n) {
    winStart = std::max<std::uint64_t>(winStart, static_cast<std::uint64_t>(keepFrom()));
    const std::uint64_t kept = fed + 1 - winStart;
    if (kept + n <= win.size()) return;
    std::size_t size = std::max<std::size_t>(win.size(), 4096);
    while (size < kept + n) size *= 2;
    std::vector<float> grown(size);
    for (std::uint64_t t = winStart; t <= fed; ++t) grown[static_cast<std::size_t>((t - 1) & (size - 1))] = at(t);
    win.swap(grown);
    mask = win.size() - 1;
  }
  std::int64_t lead() const { return static_cast<std::int64_t>(kernel.Taps()) - 1; }
  // X(i) of the current range is sample s - (L - 1) + i; before sample 1 the first sample,
  // after the last the last sample.
  std::int64_t sampleOf(std::uint64_t i) const { return static_cast<std::int64_t>(s) - lead() + static_cast<std::int64_t>(i); }
  bool available(std::int64_t t) const {
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(t, 1, static_cast<std::int64_t>(count))) <= fed;
  }
  void fetch(std::uint64_t i0, std::size_t n, float* dst) const {
    std::int64_t t = sampleOf(i0);
    std::size_t j = 0;
    for (; j < n && t < 1; ++j, ++t) dst[j] = at(1);
    if (j < n && t <= static_cast<std::int64_t>(count)) {
      const std::size_t c = static_cast<std::size_t>(std::min<std::uint64_t>(n - j, count - static_cast<std::uint64_t>(t) + 1));
      copyOut(static_cast<std::uint64_t>(t), c, dst + j);
      j += c;
    }
    if (j < n) std::fill(dst + j, dst + n, at(count));
  }
  void beginRange() {
    const auto& r = ranges[range];
    s = std::max<std::uint64_t>(1, std::min(r.first, count));
    e = std::max(s, std::min(r.second, count));
  }
  // The first sample a later fetch can ask for: the current range's next input, and the
  // L - 1 samples before the next range's start.
  std::int64_t keepFrom() const {
    std::int64_t from = static_cast<std::int64_t>(fed) + 1;
    if (range < ranges.size()) {
      if (started) from = std::min(from, sampleOf(conv.Done() + kernel.Span() - 1));
      else from = std::min(from, static_cast<std::int64_t>(std::max<std::uint64_t>(1, std::min(ranges[range].first, count))) - lead());
      if (range + 1 < ranges.size())
        from = std::min(from, static_cast<std::int64_t>(std::min(ranges[range + 1].first, count)) - lead());
    }
    // The last sample stands for every one past the end.
    from = std::min(from, static_cast<std::int64_t>(std::max<std::uint64_t>(fed, 1)));
    return std::max<std::int64_t>(from, 1);
  }
};

FirStream::FirStream(const FirKernel& kernel, std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges,
                     std::uint64_t count)
    : m(std::make_unique<State>(kernel, std::move(ranges), count)) {
  // A ring for a transform block's inputs and two blocks fed on top, as a power of two.
  std::size_t size = 4096;
  while (size < std::min<std::uint64_t>(count, kernel.BlockLength() + 2 * 2 * 65536)) size *= 2;
  m->win.assign(size, 0.0f);
  m->mask = size - 1;
}

FirStream::~FirStream() = default;

template <class T>
void FirStream::feed(const T* x, std::size_t n) {
  State& st = *m;
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, st.count - st.fed));
  st.makeRoom(n);
  for (std::size_t done = 0; done < n;) {
    const std::size_t i = static_cast<std::size_t>(st.fed & st.mask);
    const std::size_t k = std::min(n - done, st.win.size() - i);
    float* dst = st.win.data() + i;
    for (std::size_t j = 0; j < k; ++j) dst[j] = x ? static_cast<float>(x[done + j]) : 0.0f;
    st.fed += k, done += k;
  }
}

void FirStream::Feed(const float* x, std::size_t n) { feed(x, n); }
void FirStream::Feed(const double* x, std::size_t n) { feed(x, n); }

bool FirStream::Finished() const { return m->range >= m->ranges.size() || m->count == 0; }

const float* FirStream::Next(std::uint64_t& t, std::size_t& n) {
  State& st = *m;
  auto fetch = [&st](std::uint64_t i0, std::size_t k, float* dst) { st.fetch(i0, k, dst); };
  const std::size_t keep = st.kernel.Span() - 1;
  while (st.range < st.ranges.size() && st.count > 0) {
    if (!st.started) {
      st.beginRange();
      if (!st.available(st.sampleOf(keep) - 1)) return nullptr;
      st.conv.Begin(st.e - st.s + 1, fetch);
      st.started = true;
    }
    if (!st.conv.Finished()) {
      const std::uint64_t b = std::min<std::uint64_t>(st.kernel.Advance(), st.e - st.s + 1 - st.conv.Done());
      if (!st.available(st.sampleOf(st.conv.Done() + keep + b) - 1)) return nullptr;
      const float* out = nullptr;
      st.conv.Step(fetch, [&](std::uint64_t o0, std::size_t k, const float* y) {
        out = y, t = st.s + o0, n = k;
      });
      float top = static_cast<float>(hi), bottom = static_cast<float>(lo);
      for (std::size_t j = 0; j < n; ++j) {
        top = out[j] > top ? out[j] : top;
        bottom = out[j] < bottom ? out[j] : bottom;
      }
      hi = std::max(hi, static_cast<double>(top));
      lo = std::min(lo, static_cast<double>(bottom));
      return out;
    }
    st.started = false;
    ++st.range;
  }
  return nullptr;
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
      if (all) m_host->OpenDocumentFile(lastOutput);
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
  for (int i = 0; i < n; ++i) {
    const FIRChannel& rec = m_records[static_cast<std::size_t>(i)];
    if (rec.type >= FirNone || rec.type < 0) continue;
    if (DesignFilter(rec, fs, m_zeroPhase, taps[static_cast<std::size_t>(i)])) {
      active[static_cast<std::size_t>(i)] = 1;
    } else {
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
  std::vector<std::unique_ptr<FirKernel>> kernels;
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
  kv::parallelFor(kernels.size(), [&](std::size_t k) {
    const std::vector<float>& h = taps[kernelTaps[k]];
    kernels[k] = std::make_unique<FirKernel>(h.data(), h.size(), m_zeroPhase, longest);
  });

  // One pass: the file is read in blocks (the next one while this one is filtered), every
  // channel is fed its block and gives the samples it has filtered (a channel per work item, so
  // the result is the same for any worker count), and the samples every channel has are written
  // behind. The output is written with its present ranges; a channel whose filtered values do
  // not fit widens its range, and the pass is run again for the new header.
  const std::uint64_t end = std::min(last, count);
  // Reads of two standard blocks; writes of whatever every channel has ready (a transform
  // block's worth at a time for the long filters), handed to the writing thread at once so that
  // it writes while the next blocks are read and filtered.
  const std::uint64_t length = std::max<std::uint64_t>(1, std::min<std::uint64_t>(count, 2 * BlockBuffers::kBlock));
  std::uint64_t chunk = length;
  for (const auto& k : kernels) chunk = std::max<std::uint64_t>(chunk, k->Advance() + length);
  chunk = std::min<std::uint64_t>(chunk, std::max<std::uint64_t>(count, 1));
  std::vector<double> lo(static_cast<std::size_t>(n), 0.0), hi(static_cast<std::size_t>(n), 0.0);
  auto pass = [&]() -> bool {
    std::vector<std::unique_ptr<FirStream>> streams(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < streams.size(); ++i)
      if (active[i]) streams[i] = std::make_unique<FirStream>(*kernels[kernelOf[i]], ranges, count);
    // Each channel's samples from `written + 1` on, filtered (or copied) but not yet written:
    // v[head..]. The block in flight is written straight from here, so v never moves while a
    // write may run: the workers only append within its capacity, and the written front is
    // dropped (and room made) on this thread after the write has finished.
    struct Pending {
      std::vector<float> v;
      std::size_t head = 0;
      std::size_t size() const { return v.size() - head; }
    };
    std::vector<Pending> pending(static_cast<std::size_t>(n));
    // More than one block can let a channel give: its samples, and for a filter the outputs
    // that were waiting for them (less than a transform block and the filter's span).
    std::vector<std::size_t> most(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < pending.size(); ++i) {
      const FirKernel* k = active[i] ? kernels[kernelOf[i]].get() : nullptr;
      most[i] = static_cast<std::size_t>(length + (k ? k->Advance() + k->Span() : 0));
      pending[i].v.reserve(3 * most[i]);
    }
    std::uint64_t written = first >= 1 ? first - 1 : 0;
    std::vector<const float*> rows(static_cast<std::size_t>(n));
    StepWriter writer(*out, chunk);
    BlockReadAhead reader(*in, 1, count, length);
    const int channels = in->GetChannelCount();
    std::uint64_t len = 0, done = 0;
    bool cancelled = false;
    while (BlockBuffers* xb = reader.Next(len, done)) {
      bool room = true;
      for (std::size_t i = 0; i < pending.size() && room; ++i)
        room = pending[i].v.size() + most[i] <= pending[i].v.capacity();
      if (!room) {
        writer.Finish();
        for (std::size_t i = 0; i < pending.size(); ++i) {
          Pending& p = pending[i];
          p.v.erase(p.v.begin(), p.v.begin() + static_cast<std::ptrdiff_t>(p.head));
          p.head = 0;
          if (p.v.size() + most[i] > p.v.capacity()) p.v.reserve(2 * (p.v.size() + most[i]));
        }
      }
      kv::parallelFor(static_cast<std::size_t>(n), [&](std::size_t i) {
        const int c = ChannelAt(static_cast<int>(i) + 1);
        const double* src = c >= 1 && c <= channels ? (*xb)[c] : nullptr;
        Pending& p = pending[i];
        if (streams[i]) {
          streams[i]->Feed(src, static_cast<std::size_t>(len));
          streams[i]->Drain([&p](std::uint64_t, std::size_t k, const float* y) { p.v.insert(p.v.end(), y, y + k); });
        } else {
          // Copied as it is: the block's part of the evaluation range.
          const std::uint64_t from = std::max(done + 1, written + 1 + p.size()), to = std::min(done + len, end);
          for (std::uint64_t t = from; t <= to; ++t) p.v.push_back(src ? static_cast<float>(src[t - done - 1]) : 0.0f);
        }
      });
      // Every channel has its samples up to `ready`.
      std::uint64_t ready = end;
      for (const auto& p : pending) ready = std::min<std::uint64_t>(ready, written + p.size());
      while (written < ready) {
        const std::uint64_t w = std::min<std::uint64_t>(chunk, ready - written);
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
          rows[i] = pending[i].v.data() + pending[i].head;
          pending[i].head += static_cast<std::size_t>(w);
        }
        writer.WriteBehindFloat(written - first + 2, w, rows.data());
        written += w;
      }
      if (progress.SetProgress(done + len, count)) {
        cancelled = true;
        break;
      }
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
