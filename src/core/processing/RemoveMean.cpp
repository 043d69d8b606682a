/*
 * Writes one corrected copy of each input file it can open, in two stages. ProcessFiles prepares
 * the output and a first header, then CorrectFile reads the record's range for sums and extremes,
 * turns them into a level or a line per channel, adjusts the full scales and rewrites the header
 * before the samples go out. The samples are read again for that output pass, so memory depends on
 * the block length and not on the file length. Per-channel arrays are indexed from 1, with slot 0
 * unused. A cancel in either stage ends the loop over the files.
 */
#include "core/processing/RemoveMean.h"

#include <algorithm>
#include <cmath>

#include "core/dataio/RPCFile.h"
#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "platform/UserReport.h"

CRemove_Mean::CRemove_Mean(CKolvarDoc& doc, kv::UserReport& report)
    : CProcessingCommand(doc, "_RM", report, FirstInput::KeepOpen) {
  if (m_ready) {
    LoadSelection("Select_RM");
    m_points = ProposedPoints();
  }
}

// Truncation would give 0 points for rates below 2 Hz, so these get 1 directly. A rate of 100
// gives 50, and a rate of 1.5 gives 1 rather than 0.
std::uint64_t CRemove_Mean::ProposedPoints() const {
  const double half = m_firstRate * 0.5;
  return m_firstRate < 2.0 ? 1 : static_cast<std::uint64_t>(half);
}

const char* CRemove_Mean::BuildSuffix() const {
  switch (m_operation) {
    case Centre: return "_CE";
    case RemoveOffset: return "_RO";
    case RemoveDrift: return "_RD";
    default: return "_RM";
  }
}

// The operation is stored even when no input could be prepared; only the name proposal depends on
// m_ready. Because BuildSuffix reads m_operation, the assignment has to come first.
void CRemove_Mean::SetOperation(Operation op) {
  m_operation = op;
  if (m_ready) SetOutputName(ProposedOutputName(BuildSuffix()));
}

void CRemove_Mean::Accept() {
  StoreSelection("Select_RM");
  CloseFirstInput();
}

void CRemove_Mean::ProcessFiles(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  CloseFirstInput();
  StartProgress(progress, m_operation == Centre ? 35526 : 35527, 0xC8C8);
  CFilename lastOutput;
  int cancelled = 0;
  for (const CInputfileinfo& r : m_doc.m_files) {
    // This first name uses the format code stored in the record, so that the log line can be
    // written before the file is opened. Once the file is open, its actual type decides the name.
    CFilename name = IsSingleFile() ? CFilename(m_outputName)
                                    : MakeOutputFileName(r.FileName, r.FormatCode, r.FormatCode,
                                                         r.FileName, BuildSuffix(), 0, 0);
    m_log.WriteLogLine("Remove Mean", r.FileName, name);
    std::unique_ptr<CInputfile> in = OpenRecord(r);
    // An input that cannot be opened is skipped and the loop goes on, whereas an output that
    // cannot be created ends the whole run.
    if (!in) continue;
    if (!IsSingleFile())
      name = MakeOutputFileName(r.FileName, in->GetFileType(), in->GetFileType(), r.FileName,
                                BuildSuffix(), 0, 0);
    progress.BeginFilePair(in->GetMainPath(), m_folder + name);
    std::unique_ptr<CInputfile> out = CreateOutput(name, in->GetFileType());
    if (!out) return;
    m_log.StartTimer();
    std::uint64_t first = 0, last = 0;
    RecordRange(r, in->GetSampleCount(), first, last);
    const int n = in->GetChannelCount();
    InitOutputFrom(*out, *in, n, last >= first ? last - first + 1 : 0,
                   m_operation == Centre ? " Center Signal" : " Remove Mean");
    CopyChannels(*out, *in);
    out->SetSampleRate(in->GetSampleRate(-1), -1);
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    WriteRpcHeaderKeywords(in.get(), out.get(), nullptr, false);
    out->AllocateBuffers(nullptr, 0, 0);
    // CorrectFile divides by the sample count and reads the first sample at once, so an empty
    // range must not reach it. Such a file still gets its header and is finished as usual.
    cancelled = last >= first ? CorrectFile(*in, *out, first, last, progress) : 0;
    FinishFile(progress, *in, *out, cancelled);
    lastOutput = m_folder + name;
    if (cancelled) break;
  }
  EndLog("REMOVE MEAN End");
  if (!cancelled) OpenResults(lastOutput, BuildSuffix());
}

// Needs last >= first. Returns 0, or the nonzero cancel value, which ProcessFiles uses to stop.
int CRemove_Mean::CorrectFile(CInputfile& in, CInputfile& out, std::uint64_t first,
                              std::uint64_t last, CAbort& progress) {
  const int n = in.GetChannelCount();
  const std::uint64_t count = last - first + 1;
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  std::vector<double> sum(size, 0.0), maximum(size), minimum(size), level(size, 0.0),
      firstMean(size, 0.0), drift(size, 0.0), firstSum(size, 0.0), lastSum(size, 0.0);
  std::vector<std::uint64_t> maxPos(size, first), minPos(size, first);
  BlockBuffers x(n, std::min<std::uint64_t>(count, BlockBuffers::kBlock));
  progress.SetInfoText(35494);
  ReadBlock(in, first, 1, x);
  // The extremes start from the first sample and not from 0, which would be wrong for a channel
  // lying wholly above or below zero. The positions start at the same sample.
  for (int c = 1; c <= n; ++c) maximum[c] = minimum[c] = x[c][0];

  int cancelled = 0;
  // The offset needs the first two samples only, so the statistics stop there; a range of one
  // sample uses just that one. Samples 4 and 6 give extremes 4 and 6 and thus a level of 5.
  const std::uint64_t end = m_operation == RemoveOffset ? std::min(last, first + 1) : last;
  const std::uint64_t statCount = end - first + 1;
  for (std::uint64_t done = 0; done < statCount && !cancelled;) {
    const std::uint64_t len = std::min<std::uint64_t>(x.length(), statCount - done);
    ReadBlock(in, first + done, len, x);
    for (int c = 1; c <= n; ++c) {
      const double* v = x[c];
      double s = sum[c], hi = maximum[c], lo = minimum[c];
      std::uint64_t hp = maxPos[c], lp = minPos[c];
      for (std::uint64_t k = 0; k < len; ++k) {
        s += v[k];
        // The strict comparison keeps the position of the earliest sample among equal extremes.
        if (v[k] > hi) hi = v[k], hp = first + done + k;
        if (v[k] < lo) lo = v[k], lp = first + done + k;
      }
      sum[c] = s, maximum[c] = hi, minimum[c] = lo, maxPos[c] = hp, minPos[c] = lp;
    }
    done += len;
    cancelled = progress.SetPercent(static_cast<int>(done * 100 / count));
  }
  // The drift's two means; m is at most the range, so both stay inside it.
  const std::uint64_t m = std::clamp<std::uint64_t>(m_points, 1, count);
  if (m_operation == RemoveDrift) {
    auto sumOver = [&](std::uint64_t from, std::vector<double>& into) {
      for (std::uint64_t done = 0; done < m;) {
        const std::uint64_t len = std::min<std::uint64_t>(x.length(), m - done);
        ReadBlock(in, from + done, len, x);
        for (int c = 1; c <= n; ++c)
          for (std::uint64_t k = 0; k < len; ++k) into[c] += x[c][k];
        done += len;
      }
    };
    sumOver(first, firstSum);
    sumOver(last - m + 1, lastSum);
  }
  for (int c = 1; c <= n; ++c) {
    // Unselected channels leave here with level, mean and drift still 0.
    if (!IsSelected(c)) continue;
    const double md = static_cast<double>(m);
    firstMean[c] = m_operation == RemoveDrift ? firstSum[c] / md : 0.0;
    drift[c] = m_operation == RemoveDrift
                   ? (lastSum[c] / md - firstSum[c] / md) / static_cast<double>(count)
                   : 0.0;
    if (m_operation == RemoveMean)
      level[c] = sum[c] / static_cast<double>(statCount);
    else if (m_operation != RemoveDrift)
      level[c] = (maximum[c] + minimum[c]) * 0.5;
  }
  NewBarPass(progress, 0x8080);

  const bool rpc = in.GetFileType() == FT_RPC;
  for (int c = 1; c <= n; ++c) {
    if (!IsSelected(c)) continue;
    const double pmax = in.GetPhysicalMax(c), pmin = in.GetPhysicalMin(c);
    const double p = 0.1 * (maximum[c] - minimum[c]);
    // A range of no width cannot be scaled; a constant result keeps a unit range.
    auto setRange = [&](double lo, double hi) {
      if (!(hi > lo)) lo = -1.0, hi = 1.0;
      out.SetChannelFullScale(c, lo, hi);
    };
    if (m_operation == RemoveDrift) {
      const double a = maximum[c] - firstMean[c] -
                       static_cast<double>(maxPos[c] - first + 1) * drift[c];
      const double b = minimum[c] - firstMean[c] -
                       static_cast<double>(minPos[c] - first + 1) * drift[c];
      const double k = std::max(std::fabs(a), std::fabs(b));
      if (rpc) {
        if (pmax < k) setRange(-1.05 * k, 1.05 * k);
      } else if (pmax < a || pmin > b) {
        setRange(b - p, a + p);
      }
    } else {
      // The full scale is replaced only if the corrected signal exceeds the old maximum. With
      // extremes 2 and 12 and level 7, k is 5; if the old maximum is 4, an RPC file gets -5.25 to
      // 5.25, and other formats get -6 to 6 because p is 1.
      const double k = std::max(std::fabs(maximum[c] - level[c]), std::fabs(minimum[c] - level[c]));
      if (pmax < k) {
        if (rpc)
          setRange(-1.05 * k, 1.05 * k);
        else
          setRange(minimum[c] - level[c] - p, maximum[c] - level[c] + p);
      }
    }
  }
  // The header written in ProcessFiles holds the full scales copied from the input. It is written
  // again here, before any sample, so that it carries the new ones.
  out.PrepareLayout();
  out.WriteHeader(0, 0);
  WriteRpcHeaderKeywords(&in, &out, nullptr, false);
  progress.SetInfoText(35536);
  // After a cancel the sums cover only part of the range, so no samples are written from them.
  if (cancelled) return cancelled;

  // The lambda gets each block's offset within the range in `done`, which keeps the drift line
  // continuous across block borders instead of restarting it in each block.
  return OutputPass(
      in, out, first, count, x, [&](int c) { return IsSelected(c); },
      [&](int c, const double* v, double* o, std::uint64_t len, std::uint64_t done) {
        if (m_operation == RemoveDrift) {
          for (std::uint64_t k = 0; k < len; ++k)
            o[k] = v[k] - firstMean[c] - static_cast<double>(done + k) * drift[c];
        } else {
          for (std::uint64_t k = 0; k < len; ++k) o[k] = v[k] - level[c];
        }
      },
      [&](std::uint64_t done) { return progress.SetPercent(static_cast<int>(done * 100 / count)); });
}
