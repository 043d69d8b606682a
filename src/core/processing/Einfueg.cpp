/*
 * Lengthens time histories by adding points between their samples: a midpoint after a group of x
 * samples, or x evenly spaced points between neighbours. Each of these exists for the whole record
 * and for chosen ranges. The four insertion functions know no files; they read, write and report
 * through InsertionIo. ProcessFiles connects them to BlockRows, which reads ahead in blocks, and
 * BlockSink, which collects rows for writing. It creates each output with an expected length and
 * corrects the header once the true number is known.
 */
#include "core/processing/Einfueg.h"

#include <cmath>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/Globals.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// A row of m values (entries 1..m; entry 0 unused), kept by value.
using Row = std::vector<double>;

// A copy is needed because the reader may hand out the same row buffer each time, as BlockRows
// does; the next read would change a row still in use.
Row copyRow(const double* r, int m) { return Row(r, r + m + 1); }

}  // namespace

// For 100 samples and x = 3, method 1 gives 400 and the other 133, cut down from 133.33. The
// second formula needs x of at least 1.
std::uint64_t ExpectedInsertionCount(std::uint64_t n, int x, int method) {
  const double d = static_cast<double>(n);
  return method == 1 ? static_cast<std::uint64_t>(d * (x + 1.0))
                     : static_cast<std::uint64_t>((x + 1.0) / x * d);
}

// With x = 2 and samples 1 to 5 the output is 1, 2, the mean of 2 and 3, 3, 4, the mean of 4 and
// 5, 5: seven rows, as expected. Other lengths may write more than expected, so the caller has to
// use the returned number.
std::uint64_t InsertMidpoints(InsertionIo& io, int m, std::uint64_t first, std::uint64_t last,
                              int x, std::uint64_t expected, bool& cancelled) {
  std::uint64_t written = 0, pos = first;
  Row prev(static_cast<std::size_t>(m) + 1, 0.0), mid(prev.size());
  auto put = [&](const double* r) { io.write(r), ++written; };
  bool firstGroup = true;
  cancelled = false;
  while (pos <= last) {
    // Later groups are one shorter because the sample written after the midpoint already counts as
    // their first.
    const int group = firstGroup ? x : x - 1;
    firstGroup = false;
    for (int i = 0; i < group; ++i) {
      // When the range ends inside a group, the last sample is repeated to fill it.
      if (pos <= last) {
        prev = copyRow(io.read(pos), m);
        if ((cancelled = io.progress(pos))) return written;
        ++pos;
      }
      put(prev.data());
    }
    // The sample after the group, also past the range's end.
    const Row next = copyRow(io.read(pos), m);
    if ((cancelled = io.progress(pos))) return written;
    ++pos;
    for (int c = 1; c <= m; ++c) mid[c] = 0.5 * (prev[c] + next[c]);
    put(mid.data());
    put(next.data());
    // With x = 1 later groups are empty, so the next midpoint needs this sample as its left
    // neighbour.
    prev = next;
  }
  while (written < expected) put(prev.data());
  return written;
}

// Writes each sample and x points after it, which makes n (x + 1) rows in an uncancelled run.
std::uint64_t InsertInterpolated(InsertionIo& io, int m, std::uint64_t first, std::uint64_t last,
                                 int x, std::uint64_t expected, bool& cancelled) {
  std::uint64_t written = 0;
  Row point(static_cast<std::size_t>(m) + 1, 0.0), s = point;
  cancelled = false;
  for (std::uint64_t pos = first; pos <= last; ++pos) {
    s = copyRow(io.read(pos), m);
    io.write(s.data()), ++written;
    // The last sample has no successor within the range and serves as its own, so its x added
    // points repeat it.
    const Row next = pos < last ? copyRow(io.read(pos + 1), m) : s;
    for (int j = 1; j <= x; ++j) {
      // From 0 to 8 with x = 3, the added points are 2, 4 and 6.
      for (int c = 1; c <= m; ++c) point[c] = s[c] + (next[c] - s[c]) / (x + 1) * j;
      io.write(point.data()), ++written;
    }
    if ((cancelled = io.progress(pos))) return written;
  }
  while (written < expected) io.write(s.data()), ++written;
  return written;
}

namespace {

// Copies positions pos..upTo unchanged.
bool copyUpTo(InsertionIo& io, int m, std::uint64_t& pos, std::uint64_t upTo, Row& lastRead,
              std::uint64_t& written) {
  // upTo is included, and pos moves on for the caller; if pos is already past upTo, nothing is
  // copied. That covers ranges that touch or overlap what was handled before.
  for (; pos <= upTo; ++pos) {
    lastRead = copyRow(io.read(pos), m);
    io.write(lastRead.data()), ++written;
    if (io.progress(pos)) {
      // The row is already written when a cancel is seen, so pos steps past it as in the normal
      // case.
      ++pos;
      return true;
    }
  }
  return false;
}

}  // namespace

// Copies up to each range, adds midpoints inside it and copies the rest. With x = 2, samples 1 to
// 6 and the range 3-4, the output is 1, 2, 3, 4, the mean of 4 and 5, 5, 6.
std::uint64_t InsertMidpointsInRanges(InsertionIo& io, int m, std::uint64_t first, std::uint64_t last,
                                      int x, const CutList& ranges, bool& cancelled,
                                      const std::function<void(const double* row)>& rewriteLast) {
  std::uint64_t written = 0, pos = first;
  Row lastRead(static_cast<std::size_t>(m) + 1, 0.0), mid = lastRead;
  cancelled = false;
  for (const CCutInfo& r : ranges) {
    // A start of 0 skips the copy, as r.start - 1 would wrap around to a huge position.
    if (r.start > 0 && (cancelled = copyUpTo(io, m, pos, r.start - 1, lastRead, written))) return written;
    while (pos <= r.end) {
      // A group is completed even when the range ends inside it, so pos can end up behind r.end.
      for (int i = 0; i < x; ++i) {
        lastRead = copyRow(io.read(pos), m);
        io.write(lastRead.data()), ++written;
        if ((cancelled = io.progress(pos++))) return written;
      }
      // Read for the mean but not written, and pos stays: the next group or the copying after the
      // range writes this sample.
      const Row next = copyRow(io.read(pos), m);
      for (int c = 1; c <= m; ++c) mid[c] = lastRead[c] + (next[c] - lastRead[c]) * 0.5;
      io.write(mid.data()), ++written;
    }
  }
  if ((cancelled = copyUpTo(io, m, pos, last, lastRead, written))) return written;
  // When the last range reaches the end, the final row is a midpoint towards a sample past last.
  // It is replaced by the last sample read, so the output ends on a measured value.
  if (written) rewriteLast(lastRead.data());
  return written;
}

// Adds points between neighbours that both lie in the range. With x = 1, samples 1 to 4 and the
// range 2-3, the output is 1, 2, the mean of 2 and 3, 3, 4; a range of one sample adds nothing.
std::uint64_t InsertInterpolatedInRanges(InsertionIo& io, int m, std::uint64_t first, std::uint64_t last,
                                         int x, const CutList& ranges, bool& cancelled,
                                         const std::function<void(const double* row)>& rewriteLast) {
  std::uint64_t written = 0, pos = first;
  Row lastRead(static_cast<std::size_t>(m) + 1, 0.0), point = lastRead;
  cancelled = false;
  for (const CCutInfo& r : ranges) {
    if (r.start > 0 && (cancelled = copyUpTo(io, m, pos, r.start - 1, lastRead, written))) return written;
    // A range that earlier steps have already passed is skipped; its first sample would otherwise
    // be written beyond it.
    if (pos > r.end) continue;
    Row base = copyRow(io.read(pos), m);
    lastRead = base;
    io.write(base.data()), ++written;
    if ((cancelled = io.progress(pos++))) return written;
    while (pos <= r.end) {
      const Row n = copyRow(io.read(pos), m);
      lastRead = n;
      // Runs to x + 1 so that the last point is the sample n itself, which therefore needs no
      // write of its own.
      for (int j = 1; j <= x + 1; ++j) {
        for (int c = 1; c <= m; ++c) point[c] = base[c] + (n[c] - base[c]) / (x + 1) * j;
        io.write(point.data()), ++written;
      }
      base = n;
      if ((cancelled = io.progress(pos++))) return written;
    }
  }
  if ((cancelled = copyUpTo(io, m, pos, last, lastRead, written))) return written;
  // If the output ends with an interpolated row, that row is n only up to rounding; this puts the
  // exact sample in its place.
  if (written) rewriteLast(lastRead.data());
  return written;
}

CEinfueg::CEinfueg(CKolvarDoc& doc, kv::UserReport& report)
    : CProcessingCommand(doc, "E", report) {
  // Entry 0 of the document's list is passed over. ProcessFiles takes one less than the size of
  // m_list as the channel count, so m_list must already have its own entry 0.
  for (std::size_t i = 1; i < m_doc.m_channels.size(); ++i) m_list.push_back(static_cast<int>(m_doc.m_channels[i]));
}

std::string CEinfueg::RateText() const {
  // Shows the rate of the first file alone, and 0.00 when there are no files.
  const double rate = m_doc.m_files.empty() ? 0.0 : static_cast<float>(m_doc.m_files.front().SampleRate);
  return kv::format("%.2f", rate) + "Hz";
}

std::string CEinfueg::ProjectPattern() const {
  std::string ext = ".DUM";
  if (m_firstFormat == FT_LURAN || m_firstFormat == 500) ext = ".RMS";
  else if (m_firstFormat == FT_RPC || m_firstFormat == 310) ext = m_firstName.GetExtension(true);
  return "*E" + ext;
}

namespace {

// Reads rows of the channel list through blocks; positions past the file read its last sample.
class BlockRows {
 public:
  // The channel list is held by reference and must outlive this object.
  BlockRows(CInputfile& in, const std::vector<int>& list)
      : m_in(in), m_list(list), m_block(in.GetChannelCount()), m_row(list.size(), 0.0),
        m_count(in.GetSampleCount()) {}
  // The returned pointer stays valid, but the next call overwrites the row behind it, so callers
  // needing two rows must copy.
  const double* at(std::uint64_t pos) {
    if (m_count == 0) return m_row.data();
    // Lets the midpoint functions ask for the sample after the last one: at the end of the file
    // they get the last sample again.
    pos = std::clamp<std::uint64_t>(pos, 1, m_count);
    // A new block begins at the position asked for, which suits reading forwards. m_len is 0 at
    // first, so the first call loads a block.
    if (pos < m_first || pos >= m_first + m_len) {
      m_first = pos;
      m_len = std::min<std::uint64_t>(m_block.length(), m_count - pos + 1);
      ReadBlock(m_in, m_first, m_len, m_block);
    }
    const int n = m_in.GetChannelCount();
    for (std::size_t c = 1; c < m_list.size(); ++c) {
      const int src = m_list[c];
      // A channel number the file does not have gives zeros, so the row keeps its width.
      m_row[c] = src >= 1 && src <= n ? m_block[src][pos - m_first] : 0.0;
    }
    return m_row.data();
  }

 private:
  CInputfile& m_in;
  const std::vector<int>& m_list;
  BlockBuffers m_block;
  std::vector<double> m_row;
  std::uint64_t m_count, m_first = 0, m_len = 0;
};

// Collects rows and writes them in blocks from output position 1 on.
class BlockSink {
 public:
  // The buffers hold m channels; rows arrive with entries 1 to m, as the insertion functions use
  // them.
  BlockSink(CInputfile& out, int m) : m_m(m), m_buffers(m), m_writer(out) {}
  void put(const double* row) {
    for (int c = 1; c <= m_m; ++c) m_buffers[c][m_fill] = row[c];
    if (++m_fill == m_buffers.length()) flush();
  }
  // Full blocks are written by put, but a partly filled one waits, so the owner must call this
  // after the last row. With nothing collected it changes nothing.
  void flush() {
    if (m_fill) m_writer.Write(m_next, m_fill, m_buffers.ptrs());
    m_next += m_fill;
    m_fill = 0;
  }
  // Replaces the last row put.
  void replaceLast(const double* row) {
    // The buffer is empty right after a full block went out, so the last row is in the file and is
    // rewritten at m_next - 1. If m_next is still 1, no row was ever put.
    if (m_fill == 0) {
      if (m_next <= 1) return;
      std::vector<double> one(static_cast<std::size_t>(m_m));
      std::vector<const double*> p(static_cast<std::size_t>(m_m));
      for (int c = 1; c <= m_m; ++c) one[static_cast<std::size_t>(c - 1)] = row[c], p[static_cast<std::size_t>(c - 1)] = &one[static_cast<std::size_t>(c - 1)];
      m_writer.Write(m_next - 1, 1, p.data());
      return;
    }
    for (int c = 1; c <= m_m; ++c) m_buffers[c][m_fill - 1] = row[c];
  }

 private:
  int m_m;
  BlockBuffers m_buffers;
  StepWriter m_writer;
  std::uint64_t m_next = 1, m_fill = 0;
};

}  // namespace

bool CEinfueg::ProcessFiles(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  const int m = static_cast<int>(m_list.size()) - 1;
  // The lower limit for m_pointCount also protects ExpectedInsertionCount, which divides by it.
  if (m < 1 || m_pointCount < 1) {
    m_report.show("Es sind keine Kanäle ausgewählt.", kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  StartProgress(progress, 35514, 0x00FFFF, false);
  const int x = m_pointCount;
  bool all = true, cancelled = false;
  CFilename lastOutput;
  for (const CInputfileinfo& r : m_doc.m_files) {
    std::unique_ptr<CInputfile> in = OpenRecord(r);
    if (!in) {
      // An input that cannot be opened is passed over and the others are still processed, but the
      // result will be false.
      all = false;
      continue;
    }
    CFilename name = OutputNameFor(r, "E", in->GetFileType(), in->GetFileType());
    const CFilename inPath(m_folder + r.FileName);
    progress.BeginFilePair(inPath, CFilename(m_folder + name));
    std::unique_ptr<CInputfile> out = CreateOutput(name, in->GetFileType());
    if (!out) {
      // Said by the output's open: the run ends, as the other commands' runs do; a full disk
      // would refuse every later output as well.
      in->FreeBuffers();
      in->Close();
      all = false;
      break;
    }
    const CFilename outPath(m_folder + name);
    m_log.WriteLogLine("Insert Data points", inPath, outPath);
    m_log.StartTimer();
    std::uint64_t first = 0, last = 0;
    RecordRange(r, in->GetSampleCount(), first, last);
    // An empty record gives 0 here instead of wrapping around; the rate and percentage below test
    // for it.
    const std::uint64_t n = last >= first ? last - first + 1 : 0;
    // A forecast for creating the file and for padding whole-record runs; the counts set after the
    // insertion replace it.
    const std::uint64_t expected = ExpectedInsertionCount(n, x, m_method);
    InitOutputFrom(*out, *in, m, expected, " Insert");
    CopyChannels(*out, *in, &m_list);
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    out->AllocateBuffers(nullptr, 0, 0);

    BlockRows rows(*in, m_list);
    BlockSink sink(*out, m);
    int lastPct = -1;
    InsertionIo io{[&](std::uint64_t p) { return rows.at(p); }, [&](const double* row) { sink.put(row); },
                   [&](std::uint64_t p) {
                     const int pct = n ? static_cast<int>((p - first + 1) * 100 / n) : 100;
                     // An unchanged percentage counts as not cancelled and spares the display a
                     // call for each sample. Starting from -1 makes the first one count.
                     if (pct == lastPct) return false;
                     lastPct = pct;
                     return progress.SetPercent(pct) != 0;
                   }};
    auto rewrite = [&](const double* row) { sink.replaceLast(row); };
    const bool ranged = !m_ranges.empty();
    std::uint64_t written = 0;
    if (m_method == 0)
      written = ranged ? InsertMidpointsInRanges(io, m, first, last, x, m_ranges, cancelled, rewrite)
                       : InsertMidpoints(io, m, first, last, x, expected, cancelled);
    else
      written = ranged ? InsertInterpolatedInRanges(io, m, first, last, x, m_ranges, cancelled, rewrite)
                       : InsertInterpolated(io, m, first, last, x, expected, cancelled);
    // The rest of the last block must go out before the file is finished, also after a cancel. A
    // replacement of the last row has already happened by now, inside the insertion function.
    sink.flush();
    for (int c = 1; c <= m; ++c) out->SetSampleCount(c, written);
    out->SetSampleCount(-1, written);
    // Each output from its own input's rate: more samples in the same time without ranges.
    const double rate = in->GetSampleRate(-1);
    // Without ranges the duration is kept: 1000 samples at 100 Hz that become 4000 get 400 Hz.
    // With ranges the spacing is not uniform in time, so the input's rate stays.
    out->SetSampleRate(!ranged && n ? rate * static_cast<double>(written) / static_cast<double>(n) : rate, -1);
    // Layout and header are made a second time because the first were based on the expected count
    // and the input's rate.
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    FinishFile(progress, *in, *out, cancelled ? 1 : 0);
    lastOutput = outPath;
    if (cancelled) break;
  }
  EndLog("");
  // Runs after a cancel or a refused output too, with the last output that was finished, or an
  // empty name if there was none.
  OpenResults(lastOutput, "E");
  return all && !cancelled;
}
