#include "core/processing/FIRFilter.h"

#include <chrono>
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

void FirFilterChannel(float* d, std::uint64_t count, const std::vector<float>& h,
                      const std::vector<std::pair<std::uint64_t, std::uint64_t>>& ranges,
                      bool zeroPhase, double& lo, double& hi) {
  const std::uint64_t L = h.size();
  if (L == 0 || count == 0) return;
  // The input samples before each range, kept before an earlier range is overwritten.
  std::vector<std::vector<float>> before(ranges.size());
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    const std::uint64_t s = std::min(ranges[k].first, count);
    const std::uint64_t from = s - 1 > L ? s - 1 - L : 0;
    before[k].assign(d + from, d + (s - 1));
  }
  std::vector<float> tail(L);
  auto note = [&](float v) {
    if (v > hi) hi = v;
    if (v < lo) lo = v;
  };
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    const std::uint64_t s = std::max<std::uint64_t>(1, std::min(ranges[k].first, count));
    const std::uint64_t e = std::max(s, std::min(ranges[k].second, count));
    const std::uint64_t beforeFrom = s - 1 > L ? s - 1 - L : 0;
    const float lastOriginal = d[count - 1];
    // Input sample t (1-based): before the range from the saved copy, the first sample for
    // t < 1, after the range the samples that follow (the last one's original past the end).
    auto input = [&](std::int64_t t) -> double {
      if (t < static_cast<std::int64_t>(s)) {
        if (t < 1) t = 1;
        const std::uint64_t idx = static_cast<std::uint64_t>(t - 1);
        if (idx >= beforeFrom && idx - beforeFrom < before[k].size()) return before[k][idx - beforeFrom];
        return d[idx];  // the first range: sample 1 itself, not yet written
      }
      if (static_cast<std::uint64_t>(t) <= e) return d[t - 1];
      if (static_cast<std::uint64_t>(t) >= count) return lastOriginal;
      return d[t - 1];
    };
    FirConvolver conv(h.data(), L, e - s + 1 + 2 * L);
    // Forward: X(i) is sample s - L + i; Y(i) the causal output at that sample.
    const std::uint64_t extra = zeroPhase ? L - 1 : 0;
    const std::int64_t base = static_cast<std::int64_t>(s) - static_cast<std::int64_t>(L);
    conv.Run(e + extra - s + L + 1,
             [&](std::uint64_t i0, std::size_t n, double* dst) {
               for (std::size_t j = 0; j < n; ++j) dst[j] = input(base + static_cast<std::int64_t>(i0 + j));
             },
             [&](std::uint64_t i0, std::size_t n, const double* y) {
               for (std::size_t j = 0; j < n; ++j) {
                 const std::int64_t t = base + static_cast<std::int64_t>(i0 + j);
                 if (t < static_cast<std::int64_t>(s)) continue;
                 const float v = static_cast<float>(y[j]);
                 if (static_cast<std::uint64_t>(t) <= e) {
                   d[t - 1] = v;
                   if (!zeroPhase) note(v);
                 } else {
                   tail[static_cast<std::size_t>(static_cast<std::uint64_t>(t) - e - 1)] = v;
                 }
               }
             });
    if (!zeroPhase) continue;
    // Backward over the forward result: U(i) is y at sample e + L - 1 - i.
    const std::int64_t top = static_cast<std::int64_t>(e + L - 1);
    auto forward = [&](std::int64_t t) -> double {
      return static_cast<std::uint64_t>(t) > e ? tail[static_cast<std::size_t>(static_cast<std::uint64_t>(t) - e - 1)]
                                               : d[t - 1];
    };
    conv.Run(e + L - s,
             [&](std::uint64_t i0, std::size_t n, double* dst) {
               for (std::size_t j = 0; j < n; ++j) dst[j] = forward(top - static_cast<std::int64_t>(i0 + j));
             },
             [&](std::uint64_t i0, std::size_t n, const double* y) {
               for (std::size_t j = 0; j < n; ++j) {
                 const std::int64_t t = top - static_cast<std::int64_t>(i0 + j);
                 const float v = static_cast<float>(y[j]);
                 d[t - 1] = v;
                 note(v);
               }
             });
  }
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

  // Read: every selected channel whole, as floats.
  progress.Restart(4220, 0x808080);
  // Each channel's memory zeroed in place (copies of one zeroed vector would pass over the
  // whole memory twice).
  std::vector<std::vector<float>> data(static_cast<std::size_t>(n));
  for (auto& d : data) d.resize(count + 1);
  {
    const int channels = in->GetChannelCount();
    BlockBuffers x(channels, std::max<std::uint64_t>(1, std::min<std::uint64_t>(count, BlockBuffers::kBlock)));
    std::vector<double*> want(static_cast<std::size_t>(channels), nullptr);
    for (int i = 1; i <= n; ++i)
      if (ChannelAt(i) >= 1 && ChannelAt(i) <= channels) want[static_cast<std::size_t>(ChannelAt(i) - 1)] = x[ChannelAt(i)];
    for (std::uint64_t done = 0; done < count;) {
      const std::uint64_t len = std::min<std::uint64_t>(x.length(), count - done);
      const std::uint64_t got = in->ReadBlockPhysical(done + 1, len, want.data());
      for (int i = 1; i <= n; ++i) {
        const int c = ChannelAt(i);
        float* dst = data[static_cast<std::size_t>(i - 1)].data() + done;
        if (c < 1 || c > channels) continue;
        const double* src = x[c];
        for (std::uint64_t k = 0; k < len; ++k) dst[k] = static_cast<float>(k < got ? src[k] : (got ? src[got - 1] : 0.0));
      }
      done += len;
      progress.SetProgress(done, count);
    }
  }

  // Filter: one channel per worker item; the driver thread keeps the progress window alive.
  progress.Restart(35515, 0x808000);
  const auto ranges = FirRanges(first, last);
  std::vector<double> lo(static_cast<std::size_t>(n), 0.0), hi(static_cast<std::size_t>(n), 0.0);
  std::atomic<int> done{0};
  std::atomic<bool> cancel{false};
  std::exception_ptr failure;
  std::thread driver([&] {
    try {
      kv::parallelFor(static_cast<std::size_t>(n), [&](std::size_t i) {
        if (!cancel.load() && active[i])
          FirFilterChannel(data[i].data(), count, taps[i], ranges, m_zeroPhase, lo[i], hi[i]);
        done.fetch_add(1);
      });
    } catch (...) {
      failure = std::current_exception();
    }
    done.store(n + 1);
  });
  while (done.load() <= n) {
    if (progress.SetPercent(std::min(100, 100 * done.load() / std::max(n, 1)))) cancel.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  driver.join();
  if (failure) std::rethrow_exception(failure);
  if (cancel.load() || progress.SetPercent(100)) {
    // Nothing of the file is written; its header states no samples.
    RewriteSampleCount(*out, 0);
    CloseFiles(*in, *out);
    stop = true;
    return false;
  }
  // Channels whose range cannot hold the filtered values are widened by 5 % each side.
  bool widened = false;
  for (int i = 1; i <= n; ++i) {
    const double mx = hi[static_cast<std::size_t>(i - 1)], mn = lo[static_cast<std::size_t>(i - 1)];
    if (out->GetPhysicalMax(i) < mx || out->GetPhysicalMin(i) > mn) {
      const double w = 0.05 * (mx - mn);
      out->SetChannelFullScale(i, mn - w, mx + w);
      widened = true;
    }
  }
  if (widened) {
    out->PrepareLayout();
    out->WriteHeader(0, 0);
  }
  // Write the evaluation range.
  progress.Restart(4221, 0x808080);
  {
    const std::uint64_t length = std::max<std::uint64_t>(1, std::min<std::uint64_t>(steps, BlockBuffers::kBlock));
    // Two sets: one block is written while the next is converted into the other.
    BlockBuffers ys[2] = {BlockBuffers(n, length), BlockBuffers(n, length)};
    StepWriter writer(*out, length);
    const std::uint64_t end = std::min(last, count);
    for (std::uint64_t s = first, b = 0; s <= end && first >= 1; ++b) {
      BlockBuffers& y = ys[b % 2];
      const std::uint64_t len = std::min<std::uint64_t>(y.length(), end - s + 1);
      for (int i = 1; i <= n; ++i) {
        const float* src = data[static_cast<std::size_t>(i - 1)].data() + (s - 1);
        double* dst = y[i];
        for (std::uint64_t k = 0; k < len; ++k) dst[k] = src[k];
      }
      writer.WriteBehind(s - first + 1, len, y.ptrs());
      s += len;
      progress.SetProgress(s - first, steps);
    }
    writer.Finish();
  }
  CloseFiles(*in, *out);
  return true;
}
