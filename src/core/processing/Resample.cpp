/*
 * Turns every input sample into one or more output samples by evaluating a cubic between it and
 * its successor. ProcessFiles sets up each output with a provisional count and rate, lets
 * ResampleFile stream the intervals, and then replaces both with values taken from the number of
 * steps written. ResampleFile carries each channel's end slope from one interval to the next, so
 * intervals must be handled in time order. The point count of an interval is shared by all
 * channels, which keeps them aligned in time.
 */
#include "core/processing/Resample.h"

#include <algorithm>
#include <cmath>

#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/Globals.h"
#include "platform/UserReport.h"

CResample::CResample(CKolvarDoc& doc, kv::UserReport& report)
    : CProcessingCommand(doc, "_RS", report, FirstInput::KeepOpen) {
  // Sized before the readiness check, so the table has an entry per channel, all 0, even when no
  // input could be read.
  m_slopeLimits.assign(static_cast<std::size_t>(m_channelCount) + 1, 0.0);
  if (!m_ready) return;
  CInputfile& in = *m_firstInput;
  in.AllocateBuffers(nullptr, 0, 0);
  const int n = in.GetChannelCount();
  const std::vector<double> largest = LargestSteps(in);
  const double rate = FirstRecordRate();
  for (int c = 1; c <= n && static_cast<std::size_t>(c) < m_slopeLimits.size(); ++c)
    m_slopeLimits[static_cast<std::size_t>(c)] = largest[c] * rate;
  CloseFirstInput();
}

double CResample::EndSlope(double y0, double y1, double y2, double previous) {
  const double d1 = y1 - y0, d2 = y1 - y2;
  if (d1 == 0 && y0 == y2) return 0.0;
  if (d1 >= 0 && d2 >= 0) return 0.0;  // a peak or the start of a plateau
  if (d1 < 0 && d2 < 0) return 0.0;    // a valley
  // In a monotone run the slope is half the distance between the outer samples: 1, 3, 4 gives (4 -
  // 1) / 2 = 1.5 per sample interval.
  if ((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) return (y2 - y0) / 2;
  return previous;
}

// At t = 0 the weights reduce to y0 alone and at t = 1 to y1 alone. The slopes are per sample
// interval, matching t running from 0 to 1, so no rate enters.
double CResample::Hermite(double y0, double y1, double m0, double m1, double t) {
  const double t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * y1 +
         (t3 - t2) * m1;
}

int CResample::PointsFor(const std::vector<double>& steps, double rate) const {
  if (!m_variablePoints) return std::clamp(m_points, 0, 1000);
  double p = m_minPoints;
  for (std::size_t c = 1; c < steps.size(); ++c) {
    // The limits are per second, the steps per sample.
    const double limit = c < m_slopeLimits.size() ? m_slopeLimits[c] / rate : 0.0;
    double d = 0.0;
    // A limit of 50 per second at 100 Hz allows 0.5 per sample; a step of 2 then gives 2 / 0.5 +
    // 0.5 = 4.5, truncated to 4 points. A step against a limit of 0 asks for the maximum of 1000.
    if (steps[c] != 0.0) d = limit > 0.0 ? steps[c] / limit + 0.5 : 1000.0;
    p = std::max(d, p);
    if (p >= 1000) return 1000;
  }
  return std::max(0, static_cast<int>(p));
}

bool CResample::ProcessFiles(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  progress.SetStatusText("");
  CFilename lastOutput;
  int cancelled = 0;
  for (const CInputfileinfo& r : m_doc.m_files) {
    std::unique_ptr<CInputfile> in = OpenRecord(r);
    if (!in) continue;  // reported by the file layer and named in the log
    CFilename name = OutputNameFor(r, "_RS", in->GetFileType(), in->GetFileType());
    progress.BeginFilePair(r.FileName, m_folder + name);
    std::unique_ptr<CInputfile> out = CreateOutput(name, in->GetFileType());
    if (!out) continue;
    std::uint64_t first = 0, last = 0;
    RecordRange(r, in->GetSampleCount(), first, last);
    // Output channel j is the document's selection entry j, and is filled from it.
    std::vector<int> list{0};
    for (std::size_t j = 1; j < m_doc.m_channels.size(); ++j) list.push_back(static_cast<int>(m_doc.m_channels[j]));
    // A document without a channel selection gets all channels of the input. Slot 0 of the list is
    // a placeholder, so a size of 1 means empty.
    if (list.size() == 1)
      for (int c = 1; c <= in->GetChannelCount(); ++c) list.push_back(c);
    const int n = static_cast<int>(list.size()) - 1;
    const std::uint64_t count = last >= first ? last - first + 1 : 0;
    InitOutputFrom(*out, *in, n, count, " Resample");
    CopyChannels(*out, *in, &list);
    out->SetSampleRate(in->GetSampleRate(-1) * (m_points + 1), -1);
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    WriteRpcHeaderKeywords(in.get(), out.get(), nullptr, true);
    out->AllocateBuffers(nullptr, 0, 0);
    std::uint64_t written = 0;
    cancelled = count ? ResampleFile(*in, *out, first, last, list, progress, written) : 0;
    progress.DecrementCounters(4);
    // The output was created with the input's count, since the true number of steps is known only
    // after the last interval. A cancelled run also passes here, so its count matches what was
    // written.
    RewriteSampleCount(*out, written);
    // The average rate when the points vary.
    out->SetSampleRate(count ? in->GetSampleRate(-1) * static_cast<double>(written) / static_cast<double>(count) : in->GetSampleRate(-1), -1);
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    CloseFiles(*in, *out);
    lastOutput = m_folder + name;
    if (cancelled) break;
  }
  if (!cancelled && m_host) {
    OpenResults(lastOutput, "_RS");
    ShowInputWithResult(lastOutput);
  }
  return !cancelled;
}

int CResample::ResampleFile(CInputfile& in, CInputfile& out, std::uint64_t first,
                            std::uint64_t last, const std::vector<int>& list, CAbort& progress,
                            std::uint64_t& written) {
  progress.SetInfoText(35536);
  const int n = static_cast<int>(list.size()) - 1;
  const int inChannels = in.GetChannelCount();
  const double rate = in.GetSampleRate(-1);
  constexpr std::uint64_t kIntervals = 256, kOut = 65536;
  BlockBuffers x(inChannels, kIntervals + 2), y(n, kOut);
  StepWriter writer(out, kOut);
  // These slopes live outside the block loop because the first interval of a block continues from
  // the last one of the block before.
  std::vector<double> right(static_cast<std::size_t>(n) + 1, 0.0), steps(right.size(), 0.0);
  std::vector<double> left(right.size(), 0.0);
  std::uint64_t fill = 0;
  const std::uint64_t count = last - first + 1;
  // Output steps are numbered from 1, hence written + 1. `written` grows only here, so it counts
  // steps handed to the writer and not those still in the buffer.
  auto flush = [&] {
    if (fill) writer.Write(written + 1, fill, y.ptrs());
    written += fill;
    fill = 0;
  };
  for (std::uint64_t k0 = first; k0 <= last;) {
    const std::uint64_t len = std::min<std::uint64_t>(kIntervals, last - k0 + 1);
    // The windows of the last intervals reach two samples past the range; the file's last
    // sample stands in for samples past its end.
    ReadBlock(in, k0, len + 2, x);
    for (std::uint64_t i = 0; i < len; ++i) {
      for (int j = 1; j <= n; ++j) {
        const int c = list[static_cast<std::size_t>(j)];
        const double* v = c >= 1 && c <= inChannels ? x[c] : nullptr;
        const double y0 = v ? v[i] : 0, y1 = v ? v[i + 1] : 0, y2 = v ? v[i + 2] : 0;
        // The old right slope must be taken over before it is replaced below. Sharing it makes
        // neighbouring segments meet with the same slope; the first interval starts flat.
        left[j] = k0 + i == first ? 0.0 : right[j];
        // Both steps around y1 count, so the interval before a steep step is refined as well.
        steps[j] = std::max(std::fabs(y1 - y0), std::fabs(y1 - y2));
        right[j] = EndSlope(y0, y1, y2, right[j]);
      }
      const int p = PointsFor(steps, rate);
      // An interval is never split across two flushes. It yields at most 1001 steps, far below
      // kOut, so it fits once the buffer is empty.
      if (fill + static_cast<std::uint64_t>(p) + 1 > kOut) flush();
      for (int j = 1; j <= n; ++j) {
        const int c = list[static_cast<std::size_t>(j)];
        const double* v = c >= 1 && c <= inChannels ? x[c] : nullptr;
        const double y0 = v ? v[i] : 0, y1 = v ? v[i + 1] : 0;
        double* o = y[j] + fill;
        // The input sample y0 is written exactly, while y1 is left to the next interval, so no
        // sample appears twice. With p = 3 the cubic is taken at 0, 0.25, 0.5 and 0.75.
        for (int t = 0; t <= p; ++t) o[t] = Hermite(y0, y1, left[j], right[j], static_cast<double>(t) / (p + 1));
      }
      fill += static_cast<std::uint64_t>(p) + 1;
    }
    k0 += len;
    if (progress.SetPercent(static_cast<int>((k0 - first) * 100 / count))) {
      // The finished intervals still in the buffer are written before leaving, so the partial
      // output ends on a whole interval.
      flush();
      return 1;
    }
  }
  flush();
  return 0;
}
