#include "core/processing/Stoerung.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace fs = std::filesystem;

namespace {

// The name up to its last '.' with another extension.
CFilename withExtension(const CFilename& path, const char* ext) {
  const std::size_t slash = path.find_last_of("\\/");
  const std::size_t dot = path.rfind('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return CFilename((hasExt ? path.substr(0, dot) : std::string(path)) + ext);
}

bool copyOne(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  return kv::copyFile(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

}  // namespace

CStoerung::CStoerung(CKolvarDoc& doc, kv::UserReport& report)
    : CProcessingCommand(doc, kSuffix, report) {
  m_slopes.assign(m_channels.size(), 0.0);
  std::fill(m_selected.begin() + (m_selected.empty() ? 0 : 1), m_selected.end(), std::int16_t{1});
  // A one-file run gets the project's name too: the name without a suffix would be the input.
  if (m_ready) m_outputName = ProposedOutputName(kSuffix);
}

void CStoerung::InterpolateRange(CInputfile& file, int c, std::uint64_t first,
                                 std::uint64_t last, double v1, double v2) {
  if (first > last) std::swap(first, last), std::swap(v1, v2);
  if (first == last) return;
  last = std::min<std::uint64_t>(last, file.GetSampleCount());
  if (first == 0) first = 1;
  if (last <= first) return;
  const double slope = (v2 - v1) / static_cast<double>(last - first);
  const int n = file.GetChannelCount();
  std::vector<double> raw(static_cast<std::size_t>(n) + 1);
  const DS_Typ* d = file.Channel(c);
  const bool integer = d && DS_IsScaledInteger(d->storageCode);
  // Only channel c changes; the others are written back with the raw values they had.
  for (std::uint64_t j = first; j <= last; ++j) {
    const double* stored = file.ReadStep(j);
    std::copy(stored, stored + n + 1, raw.begin());
    double r = file.PhysicalToRaw(c, v1 + static_cast<double>(j - first) * slope, true);
    if (integer) r = std::nearbyint(r);
    raw[static_cast<std::size_t>(c)] = r;
    file.SetReadPosition(j);
    file.WriteStep(j, raw.data());
  }
  file.ResetFrameCache();
}

bool CStoerung::CopyInput(const CInputfileinfo& record, const CFilename& output) {
  const CFilename input(m_folder + record.FileName);
  std::error_code ec;
  // Copying a file onto itself would leave nothing to compare the repair with.
  if (const CFilename replaced = InputReplacedBy(output); !replaced.empty()) {
    m_report.show(ReplacesInputText(output, replaced), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  if (!copyOne(input.ToPath(), output.ToPath())) return false;
  if (record.FormatCode == FT_LURAN) {
    // A LURAN header has its samples in a data file of the same name.
    for (const char* ext : {".DTA", ".DAT"}) {
      const CFilename data = withExtension(input, ext);
      if (fs::exists(data.ToPath(), ec))
        return copyOne(data.ToPath(), withExtension(output, ext).ToPath());
    }
    return false;
  }
  return true;
}

bool CStoerung::ProcessFiles(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  progress.SetStatusText("");
  progress.RestartText("Störung beheben", 0xC8C8);
  progress.SetTaskLabel("Störung beheben");
  progress.SetTaskCount(static_cast<int>(m_doc.m_files.size()));
  for (const CInputfileinfo& r : m_doc.m_files) {
    const CFilename name = OutputNameFor(r, kSuffix, r.FormatCode, r.FormatCode);
    const CFilename output(m_folder + name);
    if (!CopyInput(r, output)) return false;
    m_log.WriteText("REPORT - INTEGRATION \n");
    std::unique_ptr<CInputfile> file(CreateInputFile(output, r.FormatCode));
    if (!file || !file->Open(CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, true) ||
        !file->ReadHeader(0)) {
      m_log.WriteText(kv::LoadString(1609) + output + "\n\n");
      return false;
    }
    progress.BeginFilePair(CFilename(m_folder + r.FileName), output);
    file->AllocateBuffers(nullptr, 0, 0);
    const bool done = RepairFile(progress, *file);
    file->FreeBuffers();
    file->Close();
    // A cancel ends the run: copies made afterwards would look repaired.
    if (!done) return false;
    progress.DecrementCounters(4);
  }
  m_log.WriteText("REPORT END FAULT DETECTION\n\n");
  if (!m_log.Close()) {
    m_report.show(kv::format(kv::LoadString(39919).c_str(), std::string(m_log.Path()).c_str()), kv::LoadString(35401),
                  kv::MsgIcon::Error);
    return false;
  }
  return true;
}

bool CStoerung::RepairFile(CAbort& progress, CInputfile& file) {
  const std::uint64_t n = file.GetSampleCount();
  const int channels = file.GetChannelCount();
  std::uint64_t s = 0;
  for (int c = 1; c <= channels; ++c) s += IsSelected(c) ? 1 : 0;
  if (n < 3 || s == 0) return !progress.SetPercent(100);
  const std::uint64_t total = (n - 1) * s + 1;
  const CSpike spike;
  std::uint64_t k = 0;
  for (int c = 1; c <= channels; ++c) {
    if (!IsSelected(c)) continue;
    ++k;
    std::uint64_t p = 1, repairedFirst = 0, repairedLast = 0;
    while (p <= n - 2) {
      const double percent = 100.0 * static_cast<double>((n - 1) * (k - 1) + p) / static_cast<double>(total);
      if (progress.SetPercent(static_cast<int>(percent))) return false;
      std::uint64_t e = 0;
      if (!spike.FindFault(c, file, p, e)) break;
      if (p >= repairedFirst && e <= repairedLast) {
        // Found again inside the line just drawn: repairing it again changes nothing, and
        // going back would find it for ever.
        p = e;
        continue;
      }
      const double y1 = file.ReadValuePhysical(p, c), y2 = file.ReadValuePhysical(e, c);
      InterpolateRange(file, c, p, e, y1, y2);
      repairedFirst = p, repairedLast = e;
      // Samples before the repair may now frame a disturbance of their own.
      p = p > 250 ? p - 250 : 1;
    }
  }
  return !progress.SetPercent(100);
}
