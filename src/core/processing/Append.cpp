#include "core/processing/Append.h"

#include <cmath>
#include <cstdlib>

#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/ChannelCombinations.h"
#include "core/general/ChannelSelection.h"
#include "core/general/FileChecks.h"
#include "core/general/FileUtilities.h"
#include "core/services/TimeSignalUtilities.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"

CAppend::CAppend(CKolvarDoc& doc, kv::UserReport& report) : CProcessingCommand(doc, "S", report) {
  kv::ThreadUserReport scope(report);
  m_writable = CheckDirectoryWritable(nullptr, m_folder) != 0;
  if (!m_ready || !m_writable) return;
  for (std::size_t i = 0; i < m_doc.m_files.size(); ++i) {
    const CInputfileinfo& r = m_doc.m_files[i];
    if (GetFileLength(CFilename(m_folder + r.FileName)) == 0) continue;  // missing or empty
    Row row;
    row.name = r.FileName;
    row.start = kv::format("%llu", static_cast<unsigned long long>(r.StartSample));
    row.end = kv::format("%llu", static_cast<unsigned long long>(r.EndSample));
    row.record = i;
    m_rows.push_back(row);
  }
  std::vector<int> factors;
  ParseChannelList(kv::Profile::user().getString("Last_used", "Repeats_Append", "1"), factors, 0, false);
  for (std::size_t i = 0; i < factors.size() && i < m_rows.size(); ++i) m_rows[i].factor = kv::format("%i", factors[i]);
  const CInputfileinfo& first = m_doc.m_files.front();
  m_outputName = MakeOutputFileName(first.FileName, m_firstFormat, m_firstFormat, m_doc.m_title, "S", 0, 0);
  // The log is the project's, not the first file's.
  m_log.OpenLog(CFilename(m_folder + CFilename(m_doc.m_title).RemoveExtension() + ".LOG"), m_doc.m_reportFlags & 1);
}

CFilename CAppend::OutputPath() const { return CFilename(m_folder + CFilename(m_outputName).GetFileName()); }

void CAppend::ShowSeconds() {
  if (m_display == 1) return;
  m_display = 1;
  for (Row& row : m_rows) {
    const double r = m_doc.m_files[row.record].SampleRate;
    const long s = std::strtol(row.start.c_str(), nullptr, 10), e = std::strtol(row.end.c_str(), nullptr, 10);
    row.start = kv::format("%.3f", (static_cast<double>(s) - 1.0) / r);
    row.end = kv::format("%.3f", static_cast<double>(e) / r);
  }
}

void CAppend::ShowPoints() {
  if (m_display == 2) return;
  m_display = 2;
  for (Row& row : m_rows) {
    const double r = m_doc.m_files[row.record].SampleRate;
    row.start = kv::format("%li", static_cast<long>(kv::strtodC(row.start.c_str(), nullptr) * r + 1.5));
    row.end = kv::format("%li", static_cast<long>(kv::strtodC(row.end.c_str(), nullptr) * r + 0.5));
  }
}

CAppend::Result CAppend::Run(CAbort& progress) {
  const Result result = writeOutput(progress);
  // A table the dialog stays open for is no run's end: the next OK runs with the same log.
  if (result != Result::KeepOpen) CloseRunLog(m_log, m_report);
  return result;
}

CAppend::Result CAppend::writeOutput(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  m_joints.clear();
  m_marks.clear();
  if (m_transitionPoints < 2) m_transitionPoints = 2;
  // Planning: every row's range, clamped to its file, and its repetitions.
  std::vector<Piece> pieces;
  std::uint64_t total = 0, written = 0;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    Row& row = m_rows[i];
    CInputfileinfo& rec = m_doc.m_files[row.record];
    if (std::strtol(row.factor.c_str(), nullptr, 10) < 0) row.factor = "0";
    const double r = rec.SampleRate;
    const double s = kv::strtodC(row.start.c_str(), nullptr), e = kv::strtodC(row.end.c_str(), nullptr);
    std::uint64_t start = static_cast<std::uint64_t>(std::max(0.0, m_display == 1 ? s * r + 1.5 : s + 0.5));
    std::uint64_t end = static_cast<std::uint64_t>(std::max(0.0, m_display == 1 ? e * r + 0.5 : e + 0.5));
    std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(m_folder + rec.FileName), rec.FormatCode, m_report));
    if (!in) return Result::Refused;
    CTimePlot(in.get()).ValidateRange(start, end, 1);
    // A range whose end lies before its start would be written backwards; it is not taken.
    if (end < start) {
      m_report.show(kv::format(kv::LoadString(39804).c_str(), static_cast<int>(i + 1), row.name.c_str()),
                    kv::LoadString(35401), kv::MsgIcon::Error);
      return Result::KeepOpen;
    }
    rec.StartSample = start;
    rec.EndSample = end;
    const double f = kv::strtodC(row.factor.c_str(), nullptr) + 0.5;
    const int factor = f < 1.0 ? 0 : static_cast<int>(std::min(f, 1e6));
    if (factor == 0) continue;
    const std::uint64_t len = end - start + 1;
    total += len * static_cast<std::uint64_t>(factor);
    const int flags = static_cast<int>(std::strtol(in->GetHeaderValue("NUM_TIME_FLAGS").c_str(), nullptr, 10));
    for (int rep = 1; rep <= factor; ++rep) {
      for (int k = 1; k <= std::min(flags, 100000); ++k) {
        std::string value = in->GetHeaderValue("EVENT_ID.FLAG_" + std::to_string(k));
        const std::string a = SplitNumberText(&value), b = SplitNumberText(&value), c = SplitNumberText(&value);
        const long long at = std::strtoll(a.c_str(), nullptr, 10);
        if (at < static_cast<long long>(start) || at > static_cast<long long>(end)) continue;
        m_marks.push_back({static_cast<std::uint64_t>(at) - start + 1 + written, b, c});
      }
      written += len;
      if (m_endMarks) m_marks.push_back({written, std::to_string(i + 1), std::to_string(rep)});
    }
    pieces.push_back({i, start, end, factor});
  }
  if (pieces.empty()) {
    m_report.show("Fehler in Faktor !", kv::LoadString(35401), kv::MsgIcon::Error);
    return Result::KeepOpen;
  }

  // Writing, with the first file of the list as the template of the header.
  progress.SetStatusText("");
  progress.Restart(35506, 0);
  progress.SetTaskCount(1);
  const CInputfileinfo& first = m_doc.m_files.front();
  std::unique_ptr<CInputfile> templ(OpenInputFile(CFilename(m_folder + first.FileName), 0, m_report));
  if (!templ) return Result::Refused;
  CFilename name = CFilename(m_outputName).GetFileName();
  std::unique_ptr<CInputfile> out = CreateOutput(name, templ->GetFileType());
  if (!out) {
    m_report.show(name + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return Result::KeepOpen;
  }
  m_outputName = name;
  std::vector<int> list{0};
  for (std::size_t j = 1; j < m_doc.m_channels.size(); ++j) list.push_back(static_cast<int>(m_doc.m_channels[j]));
  if (list.size() == 1)
    for (int c = 1; c <= templ->GetChannelCount(); ++c) list.push_back(c);
  const int m = static_cast<int>(list.size()) - 1;
  InitOutputFrom(*out, *templ, m, total, " Append");
  CopyChannels(*out, *templ, &list);
  for (int i = 1; i <= m; ++i) {
    const std::size_t ch = static_cast<std::size_t>(list[static_cast<std::size_t>(i)]);
    if (ch < m_doc.m_fullScale.size() && m_doc.m_fullScale[ch] > 0)
      out->SetChannelFullScale(i, -m_doc.m_fullScale[ch], m_doc.m_fullScale[ch]);
  }
  out->SetSampleRate(templ->GetSampleRate(-1), -1);
  out->ParentFiles().clear();
  for (const Row& row : m_rows) {
    const CInputfileinfo& rec = m_doc.m_files[row.record];
    out->AddParentFile(row.name + " " + std::to_string(rec.StartSample) + " " +
                       std::to_string(rec.EndSample) + " " + row.factor);
  }
  if (auto* rpc = dynamic_cast<CRPCFile*>(out.get())) {
    std::vector<std::string> flags{"dummy"};
    for (const CMarkInfo& k : m_marks) flags.push_back(std::to_string(k.position) + " " + k.first + " " + k.second);
    rpc->CopyTimeFlagList(&flags);
  }
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  WriteRpcHeaderKeywords(templ.get(), out.get(), nullptr, true);
  templ->Close();
  templ.reset();
  out->AllocateBuffers(nullptr, 0, 0);

  std::uint64_t index = 0;
  int cancelled = 0;
  for (const Piece& p : pieces) {
    if (cancelled) break;
    const CInputfileinfo& rec = m_doc.m_files[m_rows[p.row].record];
    std::unique_ptr<CInputfile> in = OpenRecord(rec);
    if (!in) break;
    progress.ShowFilePair(in->GetMainPath(), OutputPath());
    const int n = in->GetChannelCount();
    BlockBuffers block(n, BlockBuffers::kBlock);
    StepWriter writer(*out, block.length());
    std::vector<const double*> outs(static_cast<std::size_t>(m));
    for (int rep = 0; rep < p.factor && !cancelled; ++rep) {
      for (std::uint64_t s = p.start; s <= p.end && !cancelled;) {
        const std::uint64_t len = std::min<std::uint64_t>(block.length(), p.end - s + 1);
        ReadBlock(*in, s, len, block);
        for (int i = 1; i <= m; ++i) {
          const int c = list[static_cast<std::size_t>(i)];
          outs[static_cast<std::size_t>(i - 1)] = c >= 1 && c <= n ? block[c] : block[1];
        }
        writer.Write(index + 1, len, outs.data());
        index += len;
        s += len;
        cancelled = progress.SetPercent(static_cast<int>(index * 100 / total));
      }
      // The joint is the last sample of the piece just written.
      if (!cancelled && index < total) m_joints.push_back(index);
    }
    in->FreeBuffers();
    in->Close();
  }
  if (cancelled) RewriteSampleCount(*out, index);
  out->FreeBuffers();
  out->Close();
  if (m_smoothJoints && !m_joints.empty()) {
    // The joints are smoothed in the finished file, opened again for reading and writing.
    std::unique_ptr<CInputfile> done(CreateInputFile(OutputPath(), 0));
    if (done && done->Open(CFile::modeReadWrite | CFile::typeBinary, true) && done->ReadHeader(0)) {
      done->AllocateBuffers(nullptr, 0, 0);
      SmoothJoints(*done, m_joints, static_cast<int>(m_transitionPoints));
      done->FreeBuffers();
      done->Close();
    }
  }
  std::string factors;
  for (const Row& row : m_rows) factors += row.factor + " ";
  kv::Profile::user().writeString("Last_used", "Repeats_Append", factors);
  if (m_host) m_host->OpenDocumentFile(OutputPath());
  return Result::Done;
}
