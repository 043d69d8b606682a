#include "core/processing/Integrate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/dataio/VectorClones.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/FileChecks.h"
#include "core/processing/Transpose4.h"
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

// Whether the chosen channels of an output store their physical values (floating point), so
// that a header written after the samples describes them as well as one written before. Only
// the formats whose header has a fixed layout.
template <class Selected>
bool StoresPhysicalValues(const CInputfile& out, Selected&& selected) {
  if (out.GetFileType() != FT_RPC && out.GetFileType() != FT_LURAN) return false;
  for (int c = 1; c <= out.GetChannelCount(); ++c) {
    if (!selected(c)) continue;
    const DS_Typ* d = out.Channel(c);
    if (!d || CInputfile::StoresRawValues(d->storageCode)) return false;
  }
  return true;
}

// The passes read pieces of kPiece samples (16 channels of them stay in the processor's cache
// from the read to the sums) and write blocks of kOutputBlock samples behind.
constexpr std::uint64_t kPiece = 8192;
constexpr std::uint64_t kOutputBlock = 16384;

// The trapezoid sums of up to W channels side by side: per step h = (x + x_prev) / 2 - m is
// added to s, and with `Output` h / rate to r, which is the output sample; with `Stats` the
// extremes of s are kept. The channels' sums are independent chains the processor overlaps,
// and each channel gets exactly the operations, in the same order, that it gets alone
// (subtracting m = 0 changes no value).
struct TrapezoidLanes {
  const double* in[4];
  double* out[4];
  double s[4], p[4], r[4], hi[4], lo[4], m[4];
};

template <int W, bool Stats, bool Output>
void trapezoidLanes(TrapezoidLanes& t, std::uint64_t len, double rate) {
  double s[W], p[W], r[W], hi[W], lo[W], m[W];
  const double* in[W];
  double* out[W];
  for (int j = 0; j < W; ++j) {
    s[j] = t.s[j], p[j] = t.p[j], r[j] = t.r[j], hi[j] = t.hi[j], lo[j] = t.lo[j], m[j] = t.m[j];
    in[j] = t.in[j], out[j] = t.out[j];
  }
  for (std::uint64_t k = 0; k < len; ++k) {
    for (int j = 0; j < W; ++j) {
      const double v = in[j][k];
      const double h = (v + p[j]) * 0.5 - m[j];
      s[j] += h;
      p[j] = v;
      if constexpr (Output) {
        r[j] += h / rate;
        out[j][k] = r[j];
      }
      if constexpr (Stats) {
        hi[j] = std::max(hi[j], s[j]);
        lo[j] = std::min(lo[j], s[j]);
      }
    }
  }
  for (int j = 0; j < W; ++j) t.s[j] = s[j], t.p[j] = p[j], t.r[j] = r[j], t.hi[j] = hi[j], t.lo[j] = lo[j];
}

// Four channels in the lanes of one vector: the same operations lane by lane. Four steps at a
// time, the samples read as four consecutive ones of each channel and turned round in
// registers (and the outputs so back), so that a step costs no element-wise loads and stores.
using TrapezoidVector = kv::Double4;

template <bool Stats, bool Output>
inline __attribute__((always_inline)) void trapezoidVectorBody(TrapezoidLanes& t, std::uint64_t len, double rate) {
  TrapezoidVector s, p, r, hi, lo, m;
  std::memcpy(&s, t.s, sizeof s);
  std::memcpy(&p, t.p, sizeof p);
  std::memcpy(&r, t.r, sizeof r);
  std::memcpy(&hi, t.hi, sizeof hi);
  std::memcpy(&lo, t.lo, sizeof lo);
  std::memcpy(&m, t.m, sizeof m);
  const TrapezoidVector half = {0.5, 0.5, 0.5, 0.5}, step = {rate, rate, rate, rate};
  const double* x[4] = {t.in[0], t.in[1], t.in[2], t.in[3]};
  double* y[4] = {t.out[0], t.out[1], t.out[2], t.out[3]};
  auto advance = [&](const TrapezoidVector& v) {
    const TrapezoidVector h = (v + p) * half - m;
    s += h;
    p = v;
    if constexpr (Output) r += h / step;
    if constexpr (Stats) {
      hi = hi < s ? s : hi;
      lo = s < lo ? s : lo;
    }
  };
  std::uint64_t k = 0;
  for (; k + 4 <= len; k += 4) {
    TrapezoidVector a[4], v[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) std::memcpy(&a[j], x[j] + k, sizeof a[j]);
    kv::transpose4(a, v);
    TrapezoidVector o[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
      advance(v[i]);
      o[i] = r;
    }
    if constexpr (Output) {
      kv::transpose4(o, a);
#pragma GCC unroll 4
      for (int j = 0; j < 4; ++j) std::memcpy(y[j] + k, &a[j], sizeof a[j]);
    }
  }
  for (; k < len; ++k) {
    advance(TrapezoidVector{x[0][k], x[1][k], x[2][k], x[3][k]});
    if constexpr (Output) y[0][k] = r[0], y[1][k] = r[1], y[2][k] = r[2], y[3][k] = r[3];
  }
  std::memcpy(t.s, &s, sizeof s);
  std::memcpy(t.p, &p, sizeof p);
  std::memcpy(t.r, &r, sizeof r);
  std::memcpy(t.hi, &hi, sizeof hi);
  std::memcpy(t.lo, &lo, sizeof lo);
}

KV_VECTOR_CLONES void trapezoidVectorSums(TrapezoidLanes& t, std::uint64_t len, double rate) {
  trapezoidVectorBody<false, false>(t, len, rate);
}
KV_VECTOR_CLONES void trapezoidVectorStats(TrapezoidLanes& t, std::uint64_t len, double rate) {
  trapezoidVectorBody<true, false>(t, len, rate);
}
KV_VECTOR_CLONES void trapezoidVectorOutput(TrapezoidLanes& t, std::uint64_t len, double rate) {
  trapezoidVectorBody<false, true>(t, len, rate);
}
KV_VECTOR_CLONES void trapezoidVectorBoth(TrapezoidLanes& t, std::uint64_t len, double rate) {
  trapezoidVectorBody<true, true>(t, len, rate);
}

template <bool Stats, bool Output>
void trapezoidGroup(TrapezoidLanes& t, int lanes, std::uint64_t len, double rate) {
  switch (lanes) {
    case 4:
      if constexpr (Stats && Output) trapezoidVectorBoth(t, len, rate);
      else if constexpr (Stats) trapezoidVectorStats(t, len, rate);
      else if constexpr (Output) trapezoidVectorOutput(t, len, rate);
      else trapezoidVectorSums(t, len, rate);
      break;
    case 3: trapezoidLanes<3, Stats, Output>(t, len, rate); break;
    case 2: trapezoidLanes<2, Stats, Output>(t, len, rate); break;
    default: trapezoidLanes<1, Stats, Output>(t, len, rate); break;
  }
}

}  // namespace

int CIntegrate2::Integrate(CInputfile& in, CInputfile& out, std::uint64_t first,
                           std::uint64_t last, CAbort& progress) {
  const int n = in.GetChannelCount();
  const std::uint64_t count = last - first + 1;
  const double rate = in.GetSampleRate(-1);
  // Where the integrated channels store physical values, the samples written do not depend on
  // the channels' ranges: the ranges are then found in the output pass itself and the header
  // written after the samples, which saves a pass over the input. The sums and their order are
  // those of the separate pass, so the ranges are the same to the last bit.
  const bool rangesAfter = StoresPhysicalValues(out, [&](int c) { return IsSelected(c); });
  const std::uint64_t passes = (m_subtractMean ? 2 : 1) - (rangesAfter ? 1 : 0);
  progress.SetInfoText(35486);
  std::vector<double> prev(static_cast<std::size_t>(n) + 1), sum(prev.size(), 0.0),
      maximum(prev.size(), -999999999999.9), minimum(prev.size(), 999999999999.9),
      mean(prev.size(), 0.0), result(prev.size(), 0.0), second(prev.size(), 0.0);
  // Only the integrated channels are summed (the others' sums were never used).
  std::vector<int> chosen;
  for (int c = 1; c <= n; ++c)
    if (IsSelected(c)) chosen.push_back(c);
  BlockBuffers x(n, 1);
  int cancelled = 0;
  auto readFirst = [&] {
    ReadBlock(in, first, 1, x);
    for (int c = 1; c <= n; ++c) prev[c] = x[c][0];
  };
  // The sums of one piece, four integrated channels at a time: `s` is each channel's running
  // sum (sum or second), subtracted is its mean when `withMean`, the outputs go to ys with
  // `output`, the extremes are kept with `stats`.
  auto sumBlock = [&](auto stats, auto output, std::vector<double>& s, bool withMean, const double* const* xs,
                      double* const* ys, std::uint64_t len) {
    for (std::size_t g = 0; g < chosen.size(); g += 4) {
      const int lanes = static_cast<int>(std::min<std::size_t>(4, chosen.size() - g));
      TrapezoidLanes t{};
      for (int j = 0; j < lanes; ++j) {
        const int c = chosen[g + static_cast<std::size_t>(j)];
        t.in[j] = xs[c - 1];
        t.out[j] = ys ? ys[c - 1] : nullptr;
        t.s[j] = s[c], t.p[j] = prev[c], t.r[j] = result[c], t.hi[j] = maximum[c], t.lo[j] = minimum[c];
        t.m[j] = withMean ? mean[c] : 0.0;
      }
      trapezoidGroup<decltype(stats)::value, decltype(output)::value>(t, lanes, len, rate);
      for (int j = 0; j < lanes; ++j) {
        const int c = chosen[g + static_cast<std::size_t>(j)];
        s[c] = t.s[j], prev[c] = t.p[j], result[c] = t.r[j], maximum[c] = t.hi[j], minimum[c] = t.lo[j];
      }
    }
  };
  // One analysis pass over the range, in pieces small enough that the samples just read are
  // still in the processor's cache when they are summed (the sums cost less than the reading).
  BlockBuffers piece(n, std::min<std::uint64_t>(count, kPiece));
  auto pass = [&](auto stats, std::vector<double>& s, bool withMean, auto&& report) {
    readFirst();
    for (std::uint64_t done = 0; done < count && !cancelled;) {
      const std::uint64_t len = std::min(piece.length(), count - done);
      ReadBlock(in, first + done, len, piece);
      sumBlock(stats, std::false_type{}, s, withMean, piece.ptrs(), nullptr, len);
      done += len;
      if (done % kOutputBlock == 0 || done == count) cancelled = report(done);
    }
  };
  // The extremes of the second pass start apart from those of the first.
  auto restartExtremes = [&] {
    std::fill(maximum.begin(), maximum.end(), -9999999999999.0);
    std::fill(minimum.begin(), minimum.end(), 9999999999999.0);
  };

  if (passes > 0) {
    auto percent = [&](std::uint64_t done) {
      return progress.SetPercent(static_cast<int>(done * 100 / (count * passes)));
    };
    // With the ranges found in the output pass, this pass only finds the mean.
    if (rangesAfter)
      pass(std::false_type{}, sum, false, percent);
    else
      pass(std::true_type{}, sum, false, percent);
  }
  if (m_subtractMean) {
    for (int c = 1; c <= n; ++c) mean[c] = sum[c] / static_cast<double>(count);
    if (!rangesAfter && !cancelled) {
      restartExtremes();
      pass(std::true_type{}, second, true, [&](std::uint64_t done) {
        return progress.SetPercent(static_cast<int>((done + count) * 100 / (2 * count)));
      });
    }
  }
  auto setRanges = [&] {
    for (int c = 1; c <= n; ++c) {
      if (IsSelected(c)) {
        const double e = IntegralRange(maximum[c] / rate, minimum[c] / rate);
        out.SetChannelFullScale(c, -e, e);
      } else {
        out.SetChannelScale(c, in.GetChannelScale(c, true), in.GetChannelOffset(c));
      }
    }
    out.PrepareLayout();
    out.WriteHeader(0, 0);
  };
  NewBarPass(progress, 0x8080);
  if (rangesAfter) {
    if (m_subtractMean) restartExtremes();
    // The copied channels keep the input's scale from the first sample on.
    for (int c = 1; c <= n; ++c)
      if (!IsSelected(c)) out.SetChannelScale(c, in.GetChannelScale(c, true), in.GetChannelOffset(c));
    out.PrepareLayout();
    out.WriteHeader(0, 0);
  } else {
    setRanges();
  }
  progress.SetInfoString("");
  if (cancelled) return cancelled;

  readFirst();
  cancelled = OutputPassInPieces(
      in, out, first, count, kOutputBlock, piece, [&](int c) { return IsSelected(c); },
      [&](const double* const* xs, double* const* ys, std::uint64_t len, std::uint64_t) {
        // The sums of the analysis pass this one replaces beside the output's.
        if (rangesAfter)
          sumBlock(std::true_type{}, std::true_type{}, second, true, xs, ys, len);
        else
          sumBlock(std::false_type{}, std::true_type{}, second, true, xs, ys, len);
      },
      [&](std::uint64_t done) { return progress.SetProgress(done, count); });
  if (rangesAfter) setRanges();
  return cancelled;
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
