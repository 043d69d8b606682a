/*
 * Derives new counting results from the files of a document, either with the mean stress
 * transformed or with fewer classes, and writes them beside the sources under a suffixed name.
 * Both runs read all channel matrices of a file into memory, change them there together with their
 * class ranges, and write them through a temporary file with the source's header as template. The
 * sources are not written to. The names written are collected in the outcome, and a run that
 * reaches its end hands them to the host to be opened as a project. The mean stress run first
 * needs the largest amplitudes over all rainflow files, since these fix the class range of each
 * channel.
 */
#include "core/documents/CountingTransforms.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/counting/CollectiveRun.h"
#include "core/dataio/CountMatrix.h"
#include "core/dataio/RPCFile.h"
#include "core/documents/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/documents/MatrixAmplitudes.h"
#include "core/documents/ProcessingResults.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kCreateFlags =
    CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite | CFile::typeBinary;

// Answers every question with its default and shows nothing: for a look at files that the
// run itself opens again and reports on.
class QuietReport final : public kv::UserReport {
 public:
  kv::MsgAnswer ask(const kv::MessageRequest& r) override { return r.defaultAnswer; }
};

bool CopyOver(const CFilename& from, const CFilename& to, kv::UserReport& report) {
  std::error_code ec;
  std::filesystem::copy_file(from.ToPath(), to.ToPath(), std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) report.show(std::string(to) + ": " + ec.message(), kv::LoadString(35401), kv::MsgIcon::Error);
  return !ec;
}

// The matrices of a rainflow result, one per channel, (classes + 1)^2 cells each.
std::vector<std::vector<double>> ReadMatrices(CRPCFile& f) {
  // The extra row and column make 65 * 65 = 4225 cells for 64 classes. Negative counts are taken
  // as 0, so the sizes cannot wrap around.
  const std::size_t e = static_cast<std::size_t>(std::max(0, f.GetClassCount())) + 1;
  std::vector<std::vector<double>> out(static_cast<std::size_t>(std::max(0, f.GetChannelCount())));
  for (std::size_t c = 0; c < out.size(); ++c) {
    out[c].assign(e * e, 0.0);
    // Channels count from 1 in the file and from 0 in the vector.
    f.ReadCountMatrixDouble(static_cast<int>(c + 1), 0, 0, 0, out[c].data(), nullptr);
  }
  return out;
}

// Writes `matrices` (classes + 1)^2 cells each, with the class ranges of `classes`, as a
// rainflow result at `target`, the source's header as the template. Written under a temporary
// name and renamed over the target only when complete.
bool WriteResult(CRPCFile& source, const CFilename& target, int classCount,
                 std::vector<CMainClassInfo> classes, const std::vector<std::vector<double>>& matrices,
                 kv::UserReport& report) {
  std::vector<CMainClassInfo> templateClasses;
  std::vector<std::vector<int>> lists;
  BuildChannelLists(source, templateClasses, lists);
  const CFilename temporary(std::string(target) + ".~tmp");
  bool ok = false;
  {
    // The inner block destroys the file object before the rename or removal below, so the
    // temporary file is no longer held open by it.
    auto out = std::make_unique<CRPCFile>(temporary);
    if (out->Open(kCreateFlags, false)) {
      try {
        // The header is read back because the matrix writes below rely on the file having the new
        // class count, not the source's.
        ok = out->WriteResultHeader(1, source.GetSampleCount(-1), classCount, &source, &lists, &classes,
                                    "Rainflow", 400) != 0 &&
             out->ReadHeader(0) && out->GetClassCount() == classCount;
        for (std::size_t c = 0; ok && c < matrices.size(); ++c)
          out->WriteCountMatrixDouble(static_cast<int>(c + 1), 0, 0, 0, matrices[c].data());
        out->Close();
      } catch (const std::exception&) {
        ok = false;
        out->Abort();
      }
    }
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(temporary.ToPath(), target.ToPath(), ec);
  if (!ok || ec) {
    // Reached after a failed write as well as a failed rename; in both cases an existing target
    // keeps its content.
    std::filesystem::remove(temporary.ToPath(), ec);
    report.show(kv::format(kv::LoadString(39403).c_str(), target.c_str()), kv::LoadString(35401),
                kv::MsgIcon::Error);
    return false;
  }
  return true;
}

// The class width follows from the range: 220 to -220 in 64 classes gives 440 / 64 = 6.875.
// Without classes it is 0 instead of a division by zero.
CMainClassInfo ClassRecord(double upper, double lower, int classCount) {
  CMainClassInfo r(false);
  r.Upper = upper;
  r.Lower = lower;
  r.ClassCount = classCount;
  r.ClassWidth = classCount > 0 ? (upper - lower) / classCount : 0.0;
  return r;
}

// Does nothing without a host or when no file was written. The last file written is the one named
// to the host, next to the records of the whole document.
void OpenCopies(CDocumentHost* host, CKolvarDoc& doc, const std::string& suffix,
                const CTransformOutcome& outcome) {
  if (!host || outcome.written.empty()) return;
  OpenProcessingResults(*host, &doc, suffix, doc.m_files, "file",
                        CFilename(doc.m_folder + outcome.written.back()), "", 0, suffix, 1);
}

}  // namespace

std::string MeanStressSuffix(int meanStressKind) {
  switch (meanStressKind) {
    case 1: return "_sigma_const";
    case 2: return "_R_const";
    default: return "_no";
  }
}

// Puts the suffix before the last extension and keeps any folder part: "run.x.dat" with "_class"
// becomes "run.x_class.dat".
CFilename TransformedCopyName(const CFilename& fileName, const std::string& suffix) {
  const std::filesystem::path p = fileName.ToPath();
  std::filesystem::path stem = p;
  stem.replace_extension();
  return CFilename(stem.string() + suffix + p.extension().string());
}

CTransformOutcome ApplyMeanStressSensitivity(CKolvarDoc& doc, CDocumentHost* host, kv::UserReport& report) {
  CTransformOutcome outcome;
  // The first damage parameter set decides the kind for the whole run; with no set or kind 0 the
  // files are only copied.
  const int kind = doc.m_damageParams.empty() ? 0 : doc.m_damageParams.front().MeanStress;
  const std::string suffix = MeanStressSuffix(kind);

  // The largest amplitudes are taken over the rainflow results only: a time-at-level result of
  // the project is copied as it is and must not end the search for the others.
  std::vector<double> amplitudes;
  if (kind != 0) {
    QuietReport quiet;
    // Works on a copy of the document, so that narrowing the file list leaves the caller's list
    // alone.
    CKolvarDoc rainflow = doc;
    rainflow.m_files.clear();
    for (const CInputfileinfo& r : doc.m_files)
      if (auto f = OpenCountingResultFile(CFilename(doc.m_folder + r.FileName), quiet); f && f->GetMatrixType() == 400)
        rainflow.m_files.push_back(r);
    // A result of 0 ends the run before any file has been copied.
    if (!rainflow.m_files.empty() && MaxMatrixAmplitudes(rainflow, amplitudes, report) == 0) {
      outcome.stopped = true;
      return outcome;
    }
  }

  for (const CInputfileinfo& r : doc.m_files) {
    const CFilename source(doc.m_folder + r.FileName);
    const CFilename copyName = TransformedCopyName(r.FileName, suffix);
    const CFilename copy(doc.m_folder + copyName);
    // Copying comes first, so a file that is not transformed still has its counterpart in the
    // result project. A file that cannot be copied is reported and left out.
    if (!CopyOver(source, copy, report)) continue;
    outcome.written.push_back(copyName);
    std::unique_ptr<CRPCFile> in = kind != 0 ? OpenCountingResultFile(source, report) : nullptr;
    if (!in || in->GetMatrixType() != 400) {
      // Copies listed here hold the unchanged data of their source; they are listed as written
      // too.
      outcome.plain.push_back(copyName);
      continue;
    }
    const int classCount = in->GetClassCount();
    std::vector<std::vector<double>> matrices = ReadMatrices(*in);
    std::vector<CMainClassInfo> classes;
    for (std::size_t c = 0; c < matrices.size(); ++c) {
      // Amplitudes are indexed by channel number from 1. A channel without an entry gets 0, and so
      // an empty range.
      const double a = c + 1 < amplitudes.size() ? std::fabs(amplitudes[c + 1]) : 0.0;
      // The range is symmetric about zero with a margin of 10 percent: an amplitude of 200 gives
      // 220 and -220. As the amplitude is the largest over all rainflow files, a channel has the
      // same range in each of them.
      const double upper = 1.1 * a, lower = -1.1 * a;
      TransformMatrixToZeroMean(matrices[c].data(), static_cast<int>(c + 1), doc.m_damageParams, in.get(),
                                upper, lower);
      classes.push_back(ClassRecord(upper, lower, classCount));
    }
    // When writing fails, the plain copy made above is still in place, so the file counts as plain
    // and not as lost.
    if (!WriteResult(*in, copy, classCount, classes, matrices, report)) outcome.plain.push_back(copyName);
  }

  // The result project is to be shown.
  kv::Profile& profile = kv::Profile::user();
  const std::int64_t show = profile.getInt("Show", "Project", 100);
  // 100 stands for a missing entry. Only a missing entry or 0 becomes 1; another value set by the
  // user is kept.
  if (show == 100 || show == 0) profile.writeInt("Show", "Project", 1);
  OpenCopies(host, doc, suffix, outcome);
  return outcome;
}

// Stops at the first file that is no rainflow result or has too few classes. Results written
// before that stay on disk and in the outcome, but no project is opened. A failed write only skips
// its file.
CTransformOutcome ReduceClassCount(CKolvarDoc& doc, int classes, CDocumentHost* host, kv::UserReport& report,
                                   kv::ProgressSink* progress) {
  CTransformOutcome outcome;
  const std::string suffix = "_class";
  const std::size_t n = doc.m_files.size();
  for (std::size_t i = 0; i < n; ++i) {
    const CInputfileinfo& r = doc.m_files[i];
    if (progress) {
      // Counts the file about to be worked on: three files show 33, 66 and 100 percent, the last
      // before its work begins.
      const int percent = static_cast<int>(100 * (i + 1) / n);
      progress->setBar(percent, std::to_string(percent) + " %");
      progress->processEvents();
    }
    const CFilename source(doc.m_folder + r.FileName);
    std::unique_ptr<CRPCFile> in = OpenCountingResultFile(source, report);
    if (!in || in->GetMatrixType() != 400) {
      if (in) report.show(std::string(source) + ": " + kv::LoadString(39420), kv::LoadString(35401), kv::MsgIcon::Error);
      outcome.stopped = true;
      return outcome;
    }
    const int from = in->GetClassCount();
    // The count must really shrink: a file with 64 classes accepts 1 to 63, and the message names
    // 63 as the limit. The test is made per file, as the files may differ.
    if (classes < 1 || classes >= from) {
      report.show(kv::format(kv::LoadString(39422).c_str(), from - 1), kv::LoadString(35401), kv::MsgIcon::Error);
      outcome.stopped = true;
      return outcome;
    }
    std::vector<std::vector<double>> matrices = ReadMatrices(*in);
    std::vector<CMainClassInfo> records;
    const std::size_t f = static_cast<std::size_t>(classes) + 1;
    for (std::size_t c = 0; c < matrices.size(); ++c) {
      double upper = 0.0, lower = 0.0;
      ReduceMatrixClasses(matrices[c].data(), static_cast<int>(c + 1), doc.m_damageParams, in.get(), classes,
                          &upper, &lower);
      // From 64 to 32 classes this keeps the first 33 * 33 = 1089 of 4225 cells.
      matrices[c].resize(f * f);  // the re-classed cells lie at the front
      records.push_back(ClassRecord(upper, lower, classes));
    }
    const CFilename copyName = TransformedCopyName(r.FileName, suffix);
    if (!WriteResult(*in, CFilename(doc.m_folder + copyName), classes, records, matrices, report)) continue;
    outcome.written.push_back(copyName);
  }
  OpenCopies(host, doc, suffix, outcome);
  return outcome;
}
