/*
 * Thins out the document's files, either to one value per group of steps (two per double group for
 * Extrema) or, with a negative factor, by dropping the last step of each group. ProcessFiles lays
 * out an output per record, lets RunRule fill it, and then rewrites the header with the steps
 * really written. OutputCount and ReducedRate state the length and rate beforehand, so a change to
 * how RunRule groups steps has to be made in them too.
 */
#include "core/processing/Reduktion.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/FileChecks.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

CReduktion::CReduktion(CKolvarDoc& doc, kv::UserReport& report)
    : CProcessingCommand(doc, "R", report) {
  kv::ThreadUserReport scope(report);
  m_writable = CheckDirectoryWritable(nullptr, m_folder) != 0;
}

std::string CReduktion::FrequencyText() const {
  return "Frequenz: \n" + kv::format("%.2f", m_firstRate) + "Hz";
}

// Taking the rate as the factor leaves about one value per second: 200.4 Hz proposes 200. Rates
// below 1 Hz would round to 0 or 1, so they get a fixed proposal.
int CReduktion::ProposedFactor() const {
  return m_firstRate >= 1.0 ? static_cast<int>(std::lround(m_firstRate)) : 1000;
}

// Factors from 1 up set the group size, those from -2 down drop one step in -factor. 0 has no
// meaning in either scheme and would make ReducedRate divide by zero.
bool CReduktion::AcceptFactor() {
  // -1 would drop every step and leave a file without samples.
  if (m_factor == 0 || m_factor == -1 || m_factor < -999999 || m_factor > 99999) {
    m_report.show(kv::LoadString(35457), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  return true;
}

std::uint64_t CReduktion::OutputCount(std::uint64_t count, int n, int rule) {
  if (n < 1) {
    // Widened before the sign changes, so that even the smallest int can be negated. For 10 steps
    // and factor -3, steps 3, 6 and 9 go and 10 - 3 = 7 stay.
    const std::uint64_t m = static_cast<std::uint64_t>(-static_cast<std::int64_t>(n));
    return m == 0 ? count : count - count / m;
  }
  std::uint64_t out = count / static_cast<std::uint64_t>(n);
  // Extrema writes pairs, one per 2 * n steps: 10 steps by 3 give 3, cut to 2, the single full
  // group of six.
  if (rule == Extrema) out -= out % 2;
  // Sample also takes the first step of an incomplete group: 10 steps by 3 give 9 / 3 + 1 = 4, at
  // offsets 0, 3, 6 and 9.
  if (rule == Sample) out = count == 0 ? 0 : (count - 1) / static_cast<std::uint64_t>(n) + 1;
  return out;
}

// Dropping every third step (n = -3) keeps two thirds of the rate, 300 Hz becoming 200 Hz.
double CReduktion::ReducedRate(double rate, int n) {
  return n >= 1 ? rate / n : rate * (1.0 + 1.0 / n);
}

void CReduktion::ProcessFiles(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  progress.SetStatusText("");
  progress.Restart(35510, 0xFFFF);
  progress.SetTaskCount(static_cast<int>(m_doc.m_files.size()));
  CFilename lastOutput;
  for (CInputfileinfo& r : m_doc.m_files) {
    std::unique_ptr<CInputfile> in = OpenRecord(r);
    if (!in) break;
    CFilename name = OutputNameFor(r, "R", in->GetFileType(), in->GetFileType());
    progress.BeginFilePair(in->GetMainPath(), m_folder + name);
    std::unique_ptr<CInputfile> out = CreateOutput(name, in->GetFileType(), 0x9112);
    if (!out) return;
    m_log.WriteLogLine("Reduction", r.FileName, name);
    m_log.StartTimer();
    // The document's channel list picks the output channels; without one every channel.
    std::vector<int> list{0};
    for (std::size_t j = 1; j < m_doc.m_channels.size(); ++j)
      list.push_back(static_cast<int>(m_doc.m_channels[j]));
    // Entry 0 is only a placeholder, so a size of 1 means that the document names no channels.
    if (list.size() == 1)
      for (int c = 1; c <= in->GetChannelCount(); ++c) list.push_back(c);
    const int m = static_cast<int>(list.size()) - 1;
    std::uint64_t first = 0, last = 0;
    RecordRange(r, in->GetSampleCount(), first, last);
    const std::uint64_t count = last >= first ? last - first + 1 : 0;
    InitOutputFrom(*out, *in, m, OutputCount(count, m_factor, m_rule), " Reduction");
    CopyChannels(*out, *in, &list);
    const double rate = ReducedRate(m_firstRate, m_factor);
    r.SampleRate = rate;
    out->SetSampleRate(rate, -1);
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    out->AllocateBuffers(nullptr, 0, 0);
    std::uint64_t written = 0;
    // An empty range must not reach RunRule, which computes last - first + 1 unsigned and divides
    // by it for the progress.
    const int cancelled = count ? RunRule(*in, *out, first, last, list, progress, written) : 0;
    in->FreeBuffers();
    lastOutput = m_folder + name;
    out->FreeBuffers();
    // After a cancel fewer steps exist than the first header announced; the shortened file is kept
    // and becomes the last output.
    for (int c = 1; c <= m; ++c) out->SetSampleCount(c, written);
    out->SetSampleCount(-1, written);
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    out->Close();
    progress.DecrementCounters(4);
    m_log.WriteAnalysisTime(cancelled);
    in->Close();
    if (cancelled) break;
  }
  EndLog("Reduction - END\n\n");
  OpenResults(lastOutput, "R");
}

int CReduktion::RunRule(CInputfile& in, CInputfile& out, std::uint64_t first, std::uint64_t last,
                        const std::vector<int>& list, CAbort& progress, std::uint64_t& written) {
  const int n = in.GetChannelCount();
  const int m = static_cast<int>(list.size()) - 1;
  const std::uint64_t count = last - first + 1;
  const std::uint64_t len0 = std::min<std::uint64_t>(count, BlockBuffers::kBlock);
  // One input step yields at most two values, so a block's results always fit into y and need
  // flushing only once per block.
  BlockBuffers x(n, len0), y(m, 2 * len0 + 2);
  StepWriter writer(out, y.length());
  std::vector<const double*> outs(static_cast<std::size_t>(m));
  for (int j = 1; j <= m; ++j) outs[static_cast<std::size_t>(j - 1)] = y[j];
  auto source = [&](int j) -> const double* {
    const int c = list[static_cast<std::size_t>(j)];
    // A listed channel the input does not have is written as zeros, which keeps the output's
    // channel numbering in line with the list.
    return c >= 1 && c <= n ? x[c] : nullptr;
  };
  auto flush = [&](std::uint64_t k) {
    if (k) writer.Write(written + 1, k, outs.data());
    written += k;
  };
  auto percent = [&](std::uint64_t done) {
    return progress.SetPercent(static_cast<int>(done * 100 / count));
  };

  if (m_factor >= 1 && (m_rule == Sample || m_rule == RandomSample)) {
    const std::uint64_t step = static_cast<std::uint64_t>(m_factor);
    std::uint64_t k = 0;
    // The sampled steps are read one by one; the bar follows the block position.
    std::mt19937 random(static_cast<unsigned>(kv::clock().now()));
    // Both ends can be drawn, so the offset runs from 0 to a full step. Picks therefore never go
    // backwards, but a draw of 32767 followed by 0 reads the same step twice.
    std::uniform_int_distribution<std::uint64_t> draw(0, 32767);
    const std::uint64_t start = m_rule == Sample ? first : first + step / 2;
    for (std::uint64_t p = start; p <= last; p += step) {
      std::uint64_t q = p;
      // A wide product: 32767 times a large factor does not fit 32 bits.
      if (m_rule == RandomSample) q = std::min(last, p + draw(random) * step / 32767);
      ReadBlock(in, q, 1, x);
      for (int j = 1; j <= m; ++j) {
        const double* v = source(j);
        y[j][k] = v ? v[0] : 0.0;
      }
      if (++k == y.length()) flush(k), k = 0;
      if (percent(p - first + 1)) {
        flush(k);
        return 1;
      }
      if (last - p < step) break;
    }
    flush(k);
    return 0;
  }

  // Extrema doubles the group because it writes two values: factor 5 gives one pair per ten steps,
  // still one value per five.
  const std::uint64_t block = m_factor < 1 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(m_factor))
                                           : static_cast<std::uint64_t>(m_factor) * (m_rule == Extrema ? 2 : 1);
  // Running values per output channel; each block starts from its own first sample.
  std::vector<double> hi(static_cast<std::size_t>(m) + 1), lo(hi.size()), sum(hi.size());
  std::vector<int> maxLast(hi.size(), 0);
  std::vector<bool> integer(hi.size(), false);
  std::vector<double> scale(hi.size(), 1.0), offset(hi.size(), 0.0);
  for (int j = 1; j <= m; ++j) {
    const int c = list[static_cast<std::size_t>(j)];
    integer[static_cast<std::size_t>(j)] = DS_IsScaledInteger(in.GetChannelStorageType(c));
    scale[static_cast<std::size_t>(j)] = in.GetChannelScale(c, true);
    offset[static_cast<std::size_t>(j)] = in.GetChannelOffset(c);
  }
  std::uint64_t position = 0;  // steps of the range taken so far
  for (std::uint64_t done = 0; done < count;) {
    const std::uint64_t len = std::min<std::uint64_t>(x.length(), count - done);
    ReadBlock(in, first + done, len, x);
    std::uint64_t produced = 0;
    for (int j = 1; j <= m; ++j) {
      const double* v = source(j);
      double* o = y[j];
      std::uint64_t pos = position, k = 0;
      // Running values are loaded here and stored after the loop, since a group may span two
      // reads: with groups of 1000, a first block of 65536 steps ends 65 groups and carries 536
      // steps over.
      double h = hi[j], l = lo[j], s = sum[j];
      int flag = maxLast[j];
      for (std::uint64_t i = 0; i < len; ++i) {
        const double value = v ? v[i] : 0.0;
        const std::uint64_t inBlock = pos % block;  // 0: the block's first step
        ++pos;
        if (m_factor < 1) {
          // pos is already advanced, so the step that completes a group is the one left out.
          if (pos % block != 0) o[k++] = value;
          continue;
        }
        if (inBlock == 0) {
          h = l = value;
          s = 0.0;
          flag = 0;
        }
        // flag remembers which extreme was set last, so Extrema can write the two in time order:
        // 3, 5, 1 gives 5 then 1, while 3, 1, 5 gives 1 then 5. Equal values leave it alone.
        if (value > h) h = value, flag = 1;
        if (value < l) l = value, flag = 0;
        s += value;
        // Nothing is written before a group is full, so an incomplete one at the end of the range
        // is dropped, as OutputCount expects.
        if (pos % block != 0) continue;
        switch (m_rule) {
          case Maxima: o[k++] = h; break;
          case Minima: o[k++] = l; break;
          case Extrema:
            o[k++] = flag ? l : h;
            o[k++] = flag ? h : l;
            break;
          default: {
            double mean = s / static_cast<double>(block);
            // Integer storage keeps whole raw values, rounded half away from zero; float
            // channels keep the mean itself.
            if (integer[j] && scale[j] != 0.0) {
              double raw = (mean - offset[j]) / scale[j];
              // Rounding to six decimals first lets a raw value such as 2.4999999999 count as the
              // half it stands for. With scale 0.5 and offset 0, a mean of 1.25 is raw 2.5 and is
              // stored as 3, that is 1.5.
              raw = std::round(raw * 1e6) / 1e6;
              mean = std::round(raw) * scale[j] + offset[j];
            }
            o[k++] = mean;
            break;
          }
        }
      }
      hi[j] = h, lo[j] = l, sum[j] = s, maxLast[j] = flag;
      produced = k;
    }
    // Moved on only after all channels are done, because each of them counts its groups from the
    // same position.
    position += len;
    flush(produced);
    done += len;
    if (percent(done)) return 1;
  }
  return 0;
}
