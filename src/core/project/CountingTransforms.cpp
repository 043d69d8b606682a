#include "core/project/CountingTransforms.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "core/counting/CollectiveRun.h"
#include "core/dataio/CountMatrix.h"
#include "core/dataio/RPCFile.h"
#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/MatrixAmplitudes.h"
#include "core/project/ProcessingResults.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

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
  kv::copyFile(from.ToPath(), to.ToPath(), std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) report.show(std::string(to) + ": " + ec.message(), kv::LoadString(35401), kv::MsgIcon::Error);
  return !ec;
}

// Counting results above this class count are not re-classed: every counting of the program
// stays below it, and a header claiming more would make each matrix huge.
constexpr int kMaxClasses = 512;

// One channel's matrix of a rainflow result, (classes + 1)^2 cells, rewritten in place.
using MatrixStep = std::function<void(int channel, std::vector<double>& matrix)>;

// Writes a rainflow result at `target` with the class ranges of `classes`, the source's header
// as the template; channel by channel the source's matrix is read, handed to `step` and
// written, so that only one matrix is held at a time. Written under a temporary name and
// renamed over the target only when complete.
bool WriteResult(CRPCFile& source, const CFilename& target, int classCount, std::vector<CMainClassInfo> classes,
                 const MatrixStep& step, kv::UserReport& report) {
  std::vector<CMainClassInfo> templateClasses;
  std::vector<std::vector<int>> lists;
  BuildChannelLists(source, templateClasses, lists);
  const CFilename temporary(std::string(target) + ".~tmp");
  const std::size_t e = static_cast<std::size_t>(std::max(0, source.GetClassCount())) + 1;
  bool ok = false;
  {
    auto out = std::make_unique<CRPCFile>(temporary);
    if (out->Open(kCreateFlags, false)) {
      try {
        ok = out->WriteResultHeader(1, source.GetSampleCount(-1), classCount, &source, &lists, &classes,
                                    "Rainflow", 400) != 0 &&
             out->ReadHeader(0) && out->GetClassCount() == classCount;
        std::vector<double> matrix;
        for (int c = 1; ok && c <= source.GetChannelCount(); ++c) {
          matrix.assign(e * e, 0.0);
          source.ReadCountMatrixDouble(c, 0, 0, 0, matrix.data(), nullptr);
          step(c, matrix);
          out->WriteCountMatrixDouble(c, 0, 0, 0, matrix.data());
        }
        out->Close();
      } catch (const std::exception&) {
        ok = false;
        out->Abort();
      }
    }
  }
  std::error_code ec;
  if (ok) kv::renameFile(temporary.ToPath(), target.ToPath(), ec);
  if (!ok || ec) {
    std::filesystem::remove(temporary.ToPath(), ec);
    report.show(kv::format(kv::LoadString(39403).c_str(), target.c_str()), kv::LoadString(35401),
                kv::MsgIcon::Error);
    return false;
  }
  return true;
}

bool ClassCountUsable(const CRPCFile& f, const CFilename& path, kv::UserReport& report) {
  if (f.GetClassCount() >= 1 && f.GetClassCount() <= kMaxClasses) return true;
  report.show(std::string(path) + ":\n" + kv::LoadString(35421), kv::LoadString(35401), kv::MsgIcon::Error);
  return false;
}

CMainClassInfo ClassRecord(double upper, double lower, int classCount) {
  CMainClassInfo r(false);
  r.Upper = upper;
  r.Lower = lower;
  r.ClassCount = classCount;
  r.ClassWidth = classCount > 0 ? (upper - lower) / classCount : 0.0;
  return r;
}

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

CFilename TransformedCopyName(const CFilename& fileName, const std::string& suffix) {
  const std::filesystem::path p = fileName.ToPath();
  std::filesystem::path stem = p;
  stem.replace_extension();
  return CFilename(stem.string() + suffix + p.extension().string());
}

CTransformOutcome ApplyMeanStressSensitivity(CKolvarDoc& doc, CDocumentHost* host, kv::UserReport& report) {
  CTransformOutcome outcome;
  const int kind = doc.m_damageParams.empty() ? 0 : doc.m_damageParams.front().MeanStress;
  const std::string suffix = MeanStressSuffix(kind);

  // The largest amplitudes are taken over the rainflow results only: a time-at-level result of
  // the project is copied as it is and must not end the search for the others.
  std::vector<double> amplitudes;
  if (kind != 0) {
    QuietReport quiet;
    CKolvarDoc rainflow = doc;
    rainflow.m_files.clear();
    for (const CInputfileinfo& r : doc.m_files)
      if (auto f = OpenCountingResultFile(CFilename(doc.m_folder + r.FileName), quiet); f && f->GetMatrixType() == 400)
        rainflow.m_files.push_back(r);
    if (!rainflow.m_files.empty() && MaxMatrixAmplitudes(rainflow, amplitudes, report) == 0) {
      outcome.stopped = true;
      return outcome;
    }
  }

  for (const CInputfileinfo& r : doc.m_files) {
    const CFilename source(doc.m_folder + r.FileName);
    const CFilename copyName = TransformedCopyName(r.FileName, suffix);
    const CFilename copy(doc.m_folder + copyName);
    if (!CopyOver(source, copy, report)) continue;
    outcome.written.push_back(copyName);
    std::unique_ptr<CRPCFile> in = kind != 0 ? OpenCountingResultFile(source, report) : nullptr;
    if (!in || in->GetMatrixType() != 400) {
      outcome.plain.push_back(copyName);
      continue;
    }
    if (!ClassCountUsable(*in, source, report)) {
      outcome.plain.push_back(copyName);
      continue;
    }
    const int classCount = in->GetClassCount();
    std::vector<CMainClassInfo> classes;
    for (int c = 1; c <= in->GetChannelCount(); ++c) {
      const double a = static_cast<std::size_t>(c) < amplitudes.size() ? std::fabs(amplitudes[static_cast<std::size_t>(c)]) : 0.0;
      classes.push_back(ClassRecord(1.1 * a, -1.1 * a, classCount));
    }
    const MatrixStep step = [&](int c, std::vector<double>& m) {
      const CMainClassInfo& r = classes[static_cast<std::size_t>(c - 1)];
      TransformMatrixToZeroMean(m.data(), c, doc.m_damageParams, in.get(), r.Upper, r.Lower);
    };
    if (!WriteResult(*in, copy, classCount, classes, step, report)) outcome.plain.push_back(copyName);
  }

  // The result project is to be shown.
  kv::Profile& profile = kv::Profile::user();
  const std::int64_t show = profile.getInt("Show", "Project", 100);
  if (show == 100 || show == 0) profile.writeInt("Show", "Project", 1);
  OpenCopies(host, doc, suffix, outcome);
  return outcome;
}

CTransformOutcome ReduceClassCount(CKolvarDoc& doc, int classes, CDocumentHost* host, kv::UserReport& report,
                                   kv::ProgressSink* progress) {
  CTransformOutcome outcome;
  const std::string suffix = "_class";
  const std::size_t n = doc.m_files.size();
  for (std::size_t i = 0; i < n; ++i) {
    const CInputfileinfo& r = doc.m_files[i];
    if (progress) {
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
    if (!ClassCountUsable(*in, source, report)) {
      outcome.stopped = true;
      return outcome;
    }
    const int from = in->GetClassCount();
    if (classes < 1 || classes >= from) {
      report.show(kv::format(kv::LoadString(39422).c_str(), from - 1), kv::LoadString(35401), kv::MsgIcon::Error);
      outcome.stopped = true;
      return outcome;
    }
    // The new range is the source's own: from class 0 to class `from` of each channel.
    std::vector<CMainClassInfo> records;
    for (int c = 1; c <= in->GetChannelCount(); ++c)
      records.push_back(ClassRecord(in->RawToPhysical(c, from, 2), in->RawToPhysical(c, 0, 2), classes));
    const std::size_t f = static_cast<std::size_t>(classes) + 1;
    const MatrixStep step = [&](int c, std::vector<double>& m) {
      double upper = 0.0, lower = 0.0;
      ReduceMatrixClasses(m.data(), c, doc.m_damageParams, in.get(), classes, &upper, &lower);
      m.resize(f * f);  // the re-classed cells lie at the front
    };
    const CFilename copyName = TransformedCopyName(r.FileName, suffix);
    if (!WriteResult(*in, CFilename(doc.m_folder + copyName), classes, records, step, report)) continue;
    outcome.written.push_back(copyName);
  }
  OpenCopies(host, doc, suffix, outcome);
  return outcome;
}
