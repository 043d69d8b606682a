/*
 * Operations on the files of a single-file document: a fatigue run with fixed settings, plot
 * titles, backups, and pulling the signal ends to zero. The backup is the gate for changes to the
 * recordings: it reports whether every file of a measurement was copied, and a caller must leave
 * the measurement alone when it was not. Pulling ends to zero works file by file and collects what
 * was changed and what was skipped.
 */
#include "core/operations/SingProj.h"

#include <filesystem>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/batch/BatchAnalysis.h"
#include "core/documents/KolvarDoc.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/services/MeasurementFiles.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace CSing_Proj {

int RunFatigueEvaluation(CKolvarDoc& doc, const std::function<void(CKolvarDoc&)>& run) {
  // These settings overwrite the document's own and are not put back here after the run.
  for (CInputfileinfo& f : doc.m_files) f.FileKind = 10;
  doc.m_damCalc.Relative = 1;
  doc.m_damCalc.Flags = 162;
  return RunClassification(doc, run);
}

std::string TimePlotTitle(const CFilename& fileName) {
  std::string name = std::filesystem::path(CFilename(fileName).ToPath()).filename().string();
  // The name is cut at its first dot: "run.01.dat" gives "run.PLT".
  if (const auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  return name + ".PLT";
}

CFilename BackupFileName(const CFilename& path) { return CFilename(CTPlotDoc::BackupName(path)); }

bool BackupMeasurement(const CFilename& path, int formatCode, kv::UserReport& report) {
  std::vector<std::filesystem::path> files{path.ToPath()};
  if (std::unique_ptr<CInputfile> f(OpenInputFile(path, formatCode, report)); f) {
    std::vector<std::string> data;
    f->GetDataFileNames(data);
    for (const std::string& d : data) {
      if (d.empty()) continue;
      std::filesystem::path p = CFilename(d).ToPath();
      // Only the file name of a relative entry is kept, so "data/x.bin" is looked for directly
      // beside the measurement file.
      if (p.is_relative()) p = path.ToPath().parent_path() / p.filename();
      if (p != files.front()) files.push_back(p);
    }
  } else {
    return false;
  }
  for (const std::filesystem::path& p : files) {
    std::error_code ec;
    // Always copied: an older backup of the same size is no backup of the file as it is now.
    kv::copyFile(p, BackupFileName(CFilename(p)).ToPath(),
                               std::filesystem::copy_options::overwrite_existing, ec);
    // The first failed copy ends the backup; copies already made stay on disk.
    if (ec) {
      report.show(kv::format(kv::LoadString(39423).c_str(), (p.string() + ": " + ec.message()).c_str()),
                  kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
  }
  return true;
}

CEndsToZeroOutcome PullEndsToZero(CKolvarDoc& doc, bool backup, std::uint64_t ramp, kv::UserReport& report,
                                  kv::ProgressSink* progress) {
  CEndsToZeroOutcome out;
  for (const CInputfileinfo& r : doc.m_files) {
    const CFilename path(doc.m_folder + r.FileName);
    // Without its backup a file is not changed, but the remaining files still get their turn.
    if (backup && !BackupMeasurement(path, r.FormatCode, report)) {
      out.skipped.push_back(path);
      continue;
    }
    if (ZeroSignalEnds(path, ramp, doc.m_channels, progress) == 0) {
      out.skipped.push_back(path);
      continue;
    }
    ++out.changed;
    out.last = path;
  }
  return out;
}

}  // namespace CSing_Proj
