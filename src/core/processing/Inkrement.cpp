/*
 * Runs through the document's files one after another and writes for each a new file in the same
 * folder, in which the chosen channels are shifted by a constant. ProcessFiles opens the input,
 * creates the output, fills in and writes its header and only then hands both to ProcessFile. That
 * first reads the tail of the range to get each channel's shift, then copies the range block by
 * block. An input or output that cannot be opened is logged and skipped, while a cancel ends the
 * whole run.
 */
#include "core/processing/Inkrement.h"

#include <algorithm>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

CInkrement::CInkrement(CKolvarDoc& doc, kv::UserReport& report)
    : CProcessingCommand(doc, "RM", report) {
  // Channels count from 1, so entry 0 stays untouched; the empty test keeps the start from lying
  // past the end.
  std::fill(m_selected.begin() + (m_selected.empty() ? 0 : 1), m_selected.end(), std::int16_t{1});
}

int CInkrement::OutputFormat(int inputType) {
  if (inputType == FT_LURAN || inputType == FT_RAW_RECORDING) return FT_LURAN;
  if (inputType == FT_RPC || inputType == FT_RPC_LAYOUT) return FT_RPC;
  return inputType;
}

void CInkrement::ProcessFiles(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  StartProgress(progress, m_centre ? 35526 : 35527, 0xC8C8);
  for (const CInputfileinfo& r : m_doc.m_files) {
    m_log.WriteText("REPORT - Inkrement \n");
    const CFilename inPath(m_folder + r.FileName);
    std::unique_ptr<CInputfile> in(OpenInputFile(inPath, r.FormatCode, m_report));
    if (!in) {
      m_log.WriteText(kv::LoadString(1609) + inPath + "\n\n");
      continue;
    }
    in->AllocateBuffers(nullptr, 0, 0);
    CFilename name = IsSingleFile() ? CFilename(m_outputName)
                                    : MakeOutputFileName(r.FileName, in->GetFileType(),
                                                         OutputFormat(in->GetFileType()),
                                                         r.FileName, "RM", 0, 0);
    progress.BeginFilePair(r.FileName, m_folder + name);
    const CFilename outPath(m_folder + name);
    std::unique_ptr<CInputfile> out;
    // Asked before the output is created, because creating it could destroy an input of this run.
    // In that case `out` stays null and takes the same path as a failed creation.
    if (const CFilename replaced = InputReplacedBy(outPath); !replaced.empty()) {
      m_report.show(ReplacesInputText(outPath, replaced), kv::LoadString(35401), kv::MsgIcon::Error);
    } else {
      kv::ThreadUserReport s(m_report);
      out.reset(CreateOutputFile(m_folder, name, in->GetFileType()));
      if (out && !out->Open(0x9012, in->GetFileType() != FT_NCODE)) out.reset();
    }
    if (!out) {
      m_log.WriteText(kv::LoadString(1610) + outPath + "\n");
      continue;
    }
    m_log.WriteText("von " + std::string(r.FileName) + "\t auf " + name + "\t" +
                    kv::formatLocalTime(kv::clock().now(), "%d.%m.%y - %H:%M:%S "));
    std::uint64_t first = 0, last = 0;
    RecordRange(r, in->GetSampleCount(), first, last);
    const int n = in->GetChannelCount();
    // Both ends of the range are included: first 100 and last 299 give 200 samples. An empty range
    // (last below first) still yields a file, with a header for 0 samples.
    InitOutputFrom(*out, *in, n, last >= first ? last - first + 1 : 0, "");
    out->SetOperation("");
    out->ParentFiles().clear();
    for (int j = 1; j <= n; ++j) {
      CopyChannel(*out, j, *in, j);
      if (static_cast<std::size_t>(j) < m_channels.size()) {
        const ProcessingChannel& row = m_channels[static_cast<std::size_t>(j)];
        out->SetChannelName(j, row.name);
        out->SetChannelUnit(j, row.unit);
      }
      out->SetChannelScale(j, in->GetChannelScale(j, true), in->GetChannelOffset(j));
      out->SetChannelPreLoad(j, in->GetChannelPreLoad(j));
    }
    out->SetSampleRate(in->GetSampleRate(-1), -1);
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    out->AllocateBuffers(nullptr, 0, 0);
    std::uint64_t written = 0;
    const int cancelled = last >= first ? ProcessFile(*in, *out, first, last, progress, written) : 0;
    // The header was written with the full count before the samples, so after a cancel it is
    // corrected to the samples really written.
    if (cancelled) RewriteSampleCount(*out, written);
    CloseFiles(*in, *out);
    if (cancelled) break;
  }
  m_log.WriteText("KONVERTIERUNG - ENDE\n\n");
}

int CInkrement::ProcessFile(CInputfile& in, CInputfile& out, std::uint64_t first,
                            std::uint64_t last, CAbort& progress, std::uint64_t& written) {
  const int n = in.GetChannelCount();
  const std::uint64_t count = last - first + 1;
  progress.SetInfoText(35494);
  // Following the increments through the range leaves the last one; it is read directly.
  std::vector<double> d(static_cast<std::size_t>(n) + 1, 0.0);
  BlockBuffers x(n, std::min<std::uint64_t>(std::max<std::uint64_t>(count, 2), BlockBuffers::kBlock));
  // A range of one sample has no increment, so d stays 0 and its channels are copied. With the
  // last samples 4, 7, 9, d is 2 and they become 2, 5, 7.
  if (count >= 2) {
    ReadBlock(in, last - 1, 2, x);
    for (int c = 1; c <= n; ++c) d[static_cast<std::size_t>(c)] = x[c][1] - x[c][0];
  }
  NewBarPass(progress, 0x8080);
  progress.SetInfoText(35536);
  const int cancelled = OutputPass(
      in, out, first, count, x,
      [&](int c) { return IsSelected(c) && d[static_cast<std::size_t>(c)] != 0.0; },
      [&](int c, const double* v, double* o, std::uint64_t len, std::uint64_t) {
        for (std::uint64_t k = 0; k < len; ++k) o[k] = v[k] - d[static_cast<std::size_t>(c)];
      },
      [&](std::uint64_t done) {
        // Noted before the cancel is asked for, so the caller has the right count when the pass
        // stops here.
        written = done;
        return progress.SetPercent(static_cast<int>(done * 100 / count));
      });
  progress.DecrementCounters(4);
  if (!cancelled) m_log.WriteText(kv::formatLocalTime(kv::clock().now(), "bis %d.%m.%y - %H:%M:%S\n"));
  return cancelled;
}
