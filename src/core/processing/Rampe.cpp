/*
 * Raises the sample rate of the document's inputs by filling the gap between neighbouring samples
 * with a hold followed by a straight ramp. The constructor proposes slope limits from the first
 * input, AcceptLimits checks them, and ProcessFiles turns pairs of samples into output blocks
 * through RampSegment. Limits are in units per second, so a sample rate enters both when they are
 * proposed and when a ramp's length is worked out.
 */
#include "core/processing/Rampe.h"

#include <algorithm>
#include <cmath>

#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

CRampe::CRampe(CKolvarDoc& doc, kv::UserReport& report)
    : CProcessingCommand(doc, "_RA", report, FirstInput::KeepOpen) {
  // Sized before the ready check, so the table matches m_channelCount even when the input could
  // not be read.
  m_slopeLimits.assign(static_cast<std::size_t>(m_channelCount) + 1, 0.0);
  if (!m_ready) return;
  m_inputRate = FirstRecordRate();
  CInputfile& in = *m_firstInput;
  in.AllocateBuffers(nullptr, 0, 0);
  const int n = in.GetChannelCount();
  const std::vector<double> steepest = LargestSteps(in);
  // At the proposed limit the steepest step just fills its gap: a step of 10 at 10 Hz gives 100
  // units per second, and with 99 points it needs 10 * 1000 / 100 = 100 intervals.
  for (int c = 1; c <= n && static_cast<std::size_t>(c) < m_slopeLimits.size(); ++c)
    m_slopeLimits[static_cast<std::size_t>(c)] = steepest[c] * m_inputRate;
  CloseFirstInput();
}

bool CRampe::AcceptLimits() {
  for (std::size_t c = 1; c < m_slopeLimits.size(); ++c) {
    // The negated comparison refuses NaN as well. A channel that is constant in the first input is
    // proposed 0 and so stops here until a limit is entered.
    if (!(m_slopeLimits[c] > 0.0)) {
      m_report.show(kv::format(kv::LoadString(39805).c_str(), static_cast<int>(c)),
                    kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
  }
  return m_points >= 0;
}

void CRampe::RampSegment(double previous, double next, double limit, int points,
                         double outputRate, double* out) {
  const int intervals = points + 1;
  const double d = next - previous;
  // Output intervals the step needs at the allowed slope, between 1 and all of them.
  double need = limit > 0.0 ? std::ceil(std::fabs(d) * outputRate / limit - 1e-9) : intervals;
  // A step from 0 to 10 at 1000 Hz with limit 200 needs 50 intervals: with 99 points, positions 0
  // to 50 hold 0, 51 is 0.2 and 99 is 9.8. A step too steep for the whole gap is still ramped over
  // all of it, above the limit.
  const int k = static_cast<int>(std::clamp(need, 1.0, static_cast<double>(intervals)));
  const int hold = intervals - k;  // positions 0..hold keep the previous value
  for (int j = 0; j < intervals; ++j)
    out[j] = j <= hold ? previous : previous + d * static_cast<double>(j - hold) / k;
}

void CRampe::ProcessFiles(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  progress.SetStatusText("");
  CFilename lastOutput;
  const int intervals = m_points + 1;
  for (const CInputfileinfo& r : m_doc.m_files) {
    std::unique_ptr<CInputfile> in = OpenRecord(r);
    if (!in) continue;  // the file layer has said why; the log names the file
    CFilename name = OutputNameFor(r, "_RA", in->GetFileType(), in->GetFileType());
    progress.BeginFilePair(in->GetMainPath(), m_folder + name);
    std::unique_ptr<CInputfile> out = CreateOutput(name, in->GetFileType());
    if (!out) continue;
    std::uint64_t first = 0, last = 0;
    RecordRange(r, in->GetSampleCount(), first, last);
    const int n = in->GetChannelCount();
    const std::uint64_t count = last >= first ? last - first + 1 : 0;
    // The last sample has no ramp after it: 1000 samples with 99 points give 999 * 100 + 1 = 99901
    // steps.
    const std::uint64_t steps = count ? (count - 1) * static_cast<std::uint64_t>(intervals) + 1 : 0;
    const double outputRate = in->GetSampleRate(-1) * intervals;
    InitOutputFrom(*out, *in, n, steps, " Ramp");
    CopyChannels(*out, *in);
    out->SetSampleRate(outputRate, -1);
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    WriteRpcHeaderKeywords(in.get(), out.get(), nullptr, true);
    out->AllocateBuffers(nullptr, 0, 0);
    progress.SetInfoText(35536);

    // Blocks of pairs whose output fits one write.
    const std::uint64_t pairs = std::max<std::uint64_t>(1, BlockBuffers::kBlock / static_cast<std::uint64_t>(intervals));
    BlockBuffers x(n, pairs + 1), y(n, pairs * static_cast<std::uint64_t>(intervals) + 1);
    StepWriter writer(*out, y.length());
    std::uint64_t written = 0;
    for (std::uint64_t s = first; count && s < last;) {
      // Blocks overlap by one sample, because the last value read here is the first value of the
      // next block's first pair.
      const std::uint64_t len = std::min<std::uint64_t>(pairs, last - s);
      ReadBlock(*in, s, len + 1, x);
      for (int c = 1; c <= n; ++c) {
        const double limit = static_cast<std::size_t>(c) < m_slopeLimits.size() ? m_slopeLimits[static_cast<std::size_t>(c)] : 0.0;
        for (std::uint64_t i = 0; i < len; ++i)
          RampSegment(x[c][i], x[c][i + 1], limit, m_points, outputRate, y[c] + i * static_cast<std::uint64_t>(intervals));
      }
      const std::uint64_t produced = len * static_cast<std::uint64_t>(intervals);
      writer.Write(written + 1, produced, y.ptrs());
      written += produced;
      s += len;
    }
    if (count) {
      // The range's last sample ends the last ramp.
      ReadBlock(*in, last, 1, x);
      writer.Write(written + 1, 1, x.ptrs());
      ++written;
    }
    progress.DecrementCounters(4);
    RewriteSampleCount(*out, written);
    CloseFiles(*in, *out);
    lastOutput = m_folder + name;
  }
  OpenResults(lastOutput, "_RA");
  ShowInputWithResult(lastOutput);
}
