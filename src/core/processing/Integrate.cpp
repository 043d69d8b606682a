#include "core/processing/Integrate.h"

#include <algorithm>
#include <cmath>

#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/FileChecks.h"
#include "platform/Parallel.h"
#include "platform/UserReport.h"

CIntegrate2::CIntegrate2(CKolvarDoc& doc, kv::UserReport& report)
    : CProcessingCommand(doc, "I", report, FirstInput::KeepOpen) {
  if (m_ready) LoadSelection("Select_Integrate");
}

void CIntegrate2::SetMode(int mode) {
  m_mode = mode ? 1 : 0;
  if (m_ready) SetOutputName(ProposedOutputName(Suffix()));
}

std::string CIntegrate2::RpcOutputName(std::string name, int family) {
  if (family == FT_RPC) {
    const std::size_t at = name.find(".RMS");
    if (at != std::string::npos) name = name.substr(0, at) + ".RSP";
  }
  return name;
}

bool CIntegrate2::AcceptOutput(const std::string& typed) {
  return AcceptOutputName(RpcOutputName(typed, FirstFamily()));
}

void CIntegrate2::Accept() {
  StoreSelection("Select_Integrate");
  CloseFirstInput();
}

void CIntegrate2::ProcessFiles(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  CloseFirstInput();
  if (!CheckDirectoryWritable(nullptr, m_folder)) return;
  const int title = m_mode ? 35518 : 35519;
  StartProgress(progress, title, 0xC8C8);
  CFilename lastOutput;
  for (const CInputfileinfo& r : m_doc.m_files) {
    std::unique_ptr<CInputfile> in = OpenRecord(r);
    if (!in) continue;
    CFilename name = OutputNameFor(r, Suffix(), in->GetFileType(), FirstFamily());
    progress.BeginFilePair(in->GetMainPath(), m_folder + name);
    m_log.WriteLogLine("Integration - Differenation", r.FileName, m_folder + name);
    std::unique_ptr<CInputfile> out = CreateOutput(name, in->GetFileType());
    if (!out) return;  // nothing more can be written
    m_log.StartTimer();
    std::uint64_t first = 0, last = 0;
    RecordRange(r, in->GetSampleCount(), first, last);
    const int n = in->GetChannelCount();
    InitOutputFrom(*out, *in, n, last >= first ? last - first + 1 : 0,
                   m_mode ? " Integration" : " Differentation");
    for (int i = 1; i <= n; ++i) {
      CopyChannel(*out, i, *in, i);
      if (static_cast<std::size_t>(i) < m_channels.size()) {
        const ProcessingChannel& row = m_channels[static_cast<std::size_t>(i)];
        out->SetChannelFullScale(i, -row.halfRange, row.halfRange);
        out->SetChannelName(i, row.name);
        out->SetChannelUnit(i, row.unit);
      }
    }
    out->SetSampleRate(in->GetSampleRate(-1), -1);
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    out->AllocateBuffers(nullptr, 0, 0);
    const int cancelled = last >= first ? (m_mode ? Integrate(*in, *out, first, last, progress)
                                                  : Differentiate(*in, *out, first, last, progress))
                                        : 0;
    FinishFile(progress, *in, *out, cancelled);
    lastOutput = m_folder + name;
    if (cancelled) break;
  }
  EndLog("");
  OpenResults(lastOutput, Suffix());
}

namespace {

// The symmetric output range of an integral whose extremes are known; a channel that stays at
// 0 keeps a usable range, as a range of 0 cannot be scaled to integers.
double IntegralRange(double maximum, double minimum) {
  const double e = std::max(std::fabs(maximum), std::fabs(minimum)) + 0.1 * std::fabs(maximum - minimum);
  return e > 0.0 ? e : 1.0;
}

}  // namespace

int CIntegrate2::Integrate(CInputfile& in, CInputfile& out, std::uint64_t first,
                           std::uint64_t last, CAbort& progress) {
  const int n = in.GetChannelCount();
  const std::uint64_t count = last - first + 1;
  const double rate = in.GetSampleRate(-1);
  const std::uint64_t passes = m_subtractMean ? 2 : 1;
  progress.SetInfoText(35486);
  std::vector<double> prev(static_cast<std::size_t>(n) + 1), sum(prev.size(), 0.0),
      maximum(prev.size(), -999999999999.9), minimum(prev.size(), 999999999999.9),
      mean(prev.size(), 0.0), result(prev.size(), 0.0);
  BlockBuffers x(n, std::min<std::uint64_t>(count, BlockBuffers::kBlock));
  int cancelled = 0;
  auto readFirst = [&] {
    ReadBlock(in, first, 1, x);
    for (int c = 1; c <= n; ++c) prev[c] = x[c][0];
  };
  // One pass of the trapezoid sums over the range; `step` is told each channel's block. The
  // channels keep their sums apart, so they run on all workers with the same result.
  // The next block is read while this one is summed.
  auto pass = [&](auto&& step, auto&& report) {
    readFirst();
    BlockReadAhead reader(in, first, count, x.length());
    std::uint64_t len = 0, done = 0;
    while (!cancelled) {
      BlockBuffers* xb = reader.Next(len, done);
      if (!xb) break;
      kv::parallelFor(static_cast<std::size_t>(std::max(n, 0)), [&](std::size_t i) {
        const int c = static_cast<int>(i) + 1;
        step(c, static_cast<const double*>((*xb)[c]), len);
      });
      cancelled = report(done + len);
    }
  };

  pass(
      [&](int c, const double* v, std::uint64_t len) {
        double s = sum[c], p = prev[c], hi = maximum[c], lo = minimum[c];
        for (std::uint64_t k = 0; k < len; ++k) {
          s += (v[k] + p) * 0.5;
          p = v[k];
          hi = std::max(hi, s);
          lo = std::min(lo, s);
        }
        sum[c] = s, prev[c] = p, maximum[c] = hi, minimum[c] = lo;
      },
      [&](std::uint64_t done) { return progress.SetPercent(static_cast<int>(done * 100 / (count * passes))); });

  if (m_subtractMean && !cancelled) {
    std::vector<double> second(prev.size(), 0.0);
    std::fill(maximum.begin(), maximum.end(), -9999999999999.0);
    std::fill(minimum.begin(), minimum.end(), 9999999999999.0);
    const double nd = static_cast<double>(count);
    pass(
        [&](int c, const double* v, std::uint64_t len) {
          const double m = sum[c] / nd;
          double s = second[c], p = prev[c], hi = maximum[c], lo = minimum[c];
          for (std::uint64_t k = 0; k < len; ++k) {
            s += (v[k] + p) * 0.5 - m;
            p = v[k];
            hi = std::max(hi, s);
            lo = std::min(lo, s);
          }
          second[c] = s, prev[c] = p, maximum[c] = hi, minimum[c] = lo;
        },
        [&](std::uint64_t done) {
          return progress.SetPercent(static_cast<int>((done + count) * 100 / (2 * count)));
        });
  }
  for (int c = 1; c <= n; ++c) {
    maximum[c] /= rate;
    minimum[c] /= rate;
    mean[c] = m_subtractMean ? sum[c] / static_cast<double>(count) : 0.0;
  }
  NewBarPass(progress, 0x8080);
  for (int c = 1; c <= n; ++c) {
    if (IsSelected(c)) {
      const double e = IntegralRange(maximum[c], minimum[c]);
      out.SetChannelFullScale(c, -e, e);
    } else {
      out.SetChannelScale(c, in.GetChannelScale(c, true), in.GetChannelOffset(c));
    }
  }
  out.PrepareLayout();
  out.WriteHeader(0, 0);
  progress.SetInfoString("");
  if (cancelled) return cancelled;

  readFirst();
  return OutputPass(
      in, out, first, count, x, [&](int c) { return IsSelected(c); },
      [&](int c, const double* v, double* o, std::uint64_t len, std::uint64_t) {
        double r = result[c], p = prev[c];
        const double m = mean[c];
        for (std::uint64_t k = 0; k < len; ++k) {
          r += ((v[k] + p) * 0.5 - m) / rate;
          p = v[k];
          o[k] = r;
        }
        result[c] = r, prev[c] = p;
      },
      [&](std::uint64_t done) { return progress.SetProgress(done, count); }, true);
}

int CIntegrate2::Differentiate(CInputfile& in, CInputfile& out, std::uint64_t first,
                               std::uint64_t last, CAbort& progress) {
  const int n = in.GetChannelCount();
  const std::uint64_t count = last - first + 1;
  const double rate = in.GetSampleRate(-1);
  progress.SetInfoText(35486);
  std::vector<double> start(static_cast<std::size_t>(n) + 1), prev(start.size()),
      maximum(start.size(), 0.0), minimum(start.size(), 9.9e99);
  BlockBuffers x(n, std::min<std::uint64_t>(std::max<std::uint64_t>(count, 2), BlockBuffers::kBlock));
  // The step before the first is extrapolated, so the first derivative is the forward one.
  auto initPrev = [&] {
    ReadBlock(in, first, count >= 2 ? 2 : 1, x);
    for (int c = 1; c <= n; ++c) {
      const double x1 = x[c][0], x2 = count >= 2 ? x[c][1] : x1;
      start[c] = x1;
      prev[c] = 2.0 * x1 - x2;
    }
  };
  initPrev();
  for (std::uint64_t done = 0; done < count;) {
    const std::uint64_t len = std::min<std::uint64_t>(x.length(), count - done);
    ReadBlock(in, first + done, len, x);
    for (int c = 1; c <= n; ++c) {
      const double* v = x[c];
      double p = prev[c], hi = maximum[c], lo = minimum[c];
      for (std::uint64_t k = 0; k < len; ++k) {
        const double d = v[k] - p;
        p = v[k];
        hi = std::max(hi, d);
        lo = std::min(lo, d);
      }
      prev[c] = p, maximum[c] = hi, minimum[c] = lo;
    }
    done += len;
  }
  for (int c = 1; c <= n; ++c) {
    maximum[c] *= rate;
    minimum[c] *= rate;
    if (IsSelected(c)) {
      double m = 0.05 * (maximum[c] - minimum[c]);
      // A constant channel has no spread; it still needs a range the output can scale.
      if (!(maximum[c] - minimum[c] > 0.0)) m = std::max(1.0, std::fabs(maximum[c]));
      out.SetChannelFullScale(c, minimum[c] - m, maximum[c] + m);
    } else {
      out.SetChannelScale(c, in.GetChannelScale(c, true), in.GetChannelOffset(c));
    }
  }
  out.PrepareLayout();
  out.WriteHeader(0, 0);
  progress.SetInfoString("");

  initPrev();
  return OutputPass(
      in, out, first, count, x, [&](int c) { return IsSelected(c); },
      [&](int c, const double* v, double* o, std::uint64_t len, std::uint64_t) {
        double p = prev[c];
        for (std::uint64_t k = 0; k < len; ++k) {
          o[k] = (v[k] - p) * rate;
          p = v[k];
        }
        prev[c] = p;
      },
      [&](std::uint64_t done) { return progress.SetPercent(static_cast<int>(done * 100 / count)); }, true);
}
