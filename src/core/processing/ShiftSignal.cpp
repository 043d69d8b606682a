#include "core/processing/ShiftSignal.h"

#include <algorithm>

#include "core/dataio/InputFactory.h"
#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProcessingResults.h"
#include "core/general/Abort.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

CShiftSignal::CShiftSignal(CKolvarDoc& doc, kv::UserReport& report)
    : CProcessingCommand(doc, "_SH", report) {
  m_shifts.assign(static_cast<std::size_t>(m_channelCount) + 1, 0);
}

int CShiftSignal::LargestShift() const {
  int largest = 0;
  for (std::size_t i = 1; i < m_shifts.size(); ++i) largest = std::max(largest, m_shifts[i]);
  return largest;
}

bool CShiftSignal::AcceptShifts() {
  const int largest = LargestShift();
  const int smallest = m_shifts.size() > 1 ? *std::min_element(m_shifts.begin() + 1, m_shifts.end()) : 0;
  for (const CInputfileinfo& r : m_doc.m_files) {
    std::uint64_t first = 0, last = 0;
    RecordRange(r, r.EndSample ? r.EndSample : r.SampleCount, first, last);
    const std::uint64_t count = last >= first ? last - first + 1 : 0;
    // A channel may not read before the file's first sample, and the longest shift must leave
    // a step to write.
    const bool before = smallest < 0 && first < static_cast<std::uint64_t>(1 - static_cast<std::int64_t>(smallest));
    if (before || static_cast<std::uint64_t>(largest) >= count) {
      m_report.show(kv::format(kv::LoadString(39810).c_str(), std::string(r.FileName).c_str(), static_cast<unsigned long long>(first), static_cast<unsigned long long>(last)),
                    kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
  }
  return true;
}

bool CShiftSignal::ProcessFiles(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  const int largest = LargestShift();
  CFilename lastOutput;
  std::size_t remaining = m_doc.m_files.size();
  for (const CInputfileinfo& r : m_doc.m_files) {
    progress.SetTaskCount(static_cast<int>(remaining--));
    progress.Restart(4109, 0x808000);
    std::unique_ptr<CInputfile> in = OpenRecord(r);
    if (!in) return false;  // the file layer has shown why, the log names the file
    CFilename name = MakeOutputFileName(r.FileName, in->GetFileType(), in->GetFileType(),
                                        r.FileName, "_SH", 0, 0);
    progress.ShowFilePair(r.FileName, m_folder + name);
    std::unique_ptr<CInputfile> out = CreateOutput(name, in->GetFileType());
    if (!out) return false;
    std::uint64_t first = 0, last = 0;
    RecordRange(r, in->GetSampleCount(), first, last);
    const std::uint64_t count = last >= first ? last - first + 1 : 0;
    const std::uint64_t steps = count > static_cast<std::uint64_t>(largest) ? count - largest : 0;
    const int n = in->GetChannelCount();
    InitOutputFrom(*out, *in, n, steps, " Time Shift");
    CopyChannels(*out, *in);
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    out->AllocateBuffers(nullptr, 0, 0);

    BlockBuffers x(n, std::max<std::uint64_t>(1, std::min<std::uint64_t>(steps, BlockBuffers::kBlock)));
    StepWriter writer(*out, x.length());
    int cancelled = 0;
    std::uint64_t written = 0;
    while (written < steps && !cancelled) {
      const std::uint64_t len = std::min<std::uint64_t>(x.length(), steps - written);
      for (int c = 1; c <= n; ++c) {
        const int shift = static_cast<std::size_t>(c) < m_shifts.size() ? m_shifts[static_cast<std::size_t>(c)] : 0;
        const std::uint64_t from = static_cast<std::uint64_t>(static_cast<std::int64_t>(first + written) + shift);
        const std::uint64_t got = in->ReadChannelPhysical(c, from, len, x[c]);
        std::fill(x[c] + got, x[c] + len, got ? x[c][got - 1] : 0.0);
      }
      writer.Write(written + 1, len, x.ptrs());
      written += len;
      cancelled = progress.SetPercent(static_cast<int>(written * 100 / count));
    }
    if (cancelled && written < steps) RewriteSampleCount(*out, written);
    CloseFiles(*in, *out);
    if (cancelled) return false;
    progress.SetPercent(100);
    lastOutput = m_folder + name;
  }
  if (m_host) {
    if (IsSingleFile())
      OpenResults(lastOutput, "_SH");
    else
      OpenProcessingResults(*m_host, &m_doc, "_SH", m_doc.m_files, "time", CFilename(), "", 0, "", 1,
                            m_report, DefaultFileProbe());
  }
  return true;
}
