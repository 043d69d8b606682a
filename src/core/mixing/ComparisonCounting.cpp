// The comparison's values by counting: statistics and rainflow counting with damage of every
// file of the project, and the comparison file written from them for the next time.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "core/counting/RainflowN.h"
#include "core/counting/SchadFile.h"
#include "core/counting/Statistik.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/ChannelCombinations.h"
#include "core/general/MainDamageParams.h"
#include "core/general/ReportFile.h"
#include "core/mixing/FileComparison.h"
#include "platform/StringTable.h"

namespace kv::mixing {

namespace {
constexpr unsigned kReadShared = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
}

CFilename CFileComparison::ComparisonPath(const CKolvarDoc& doc) {
  return CFilename(std::string(doc.m_projectPath.RemoveExtension(false)) + ".MFA");
}

std::vector<CMainDamageParams> CFileComparison::ChannelParams(const CKolvarDoc& doc) {
  std::vector<CMainDamageParams> out;
  for (std::size_t c = 1; c < doc.m_channels.size(); ++c) {
    const unsigned ch = doc.m_channels[c];
    out.push_back(ch >= 1 && ch <= doc.m_damageParams.size() ? doc.m_damageParams[ch - 1]
                                                              : CMainDamageParams());
  }
  return out;
}

bool CFileComparison::LoadComparisonValues(const CKolvarDoc& source, CAbort* progress) {
  cancelled = false;
  uncounted.clear();
  // The evaluation needs damage from the time data for every file; the open project keeps
  // its own settings, so a copy is changed and counted.
  CKolvarDoc doc(source);
  doc.m_files = source.m_files;
  doc.m_folder = source.m_folder;
  doc.m_projectPath = source.m_projectPath;
  doc.m_channels = source.m_channels;
  doc.m_damCalc.Flags = static_cast<std::uint16_t>(doc.m_damCalc.Flags | 0x80);
  for (CInputfileinfo& r : doc.m_files) r.FileKind = 3;
  const std::vector<CMainDamageParams> params = ChannelParams(doc);

  const CFilename mfa = ComparisonPath(doc);
  std::error_code ec;
  if (std::filesystem::exists(mfa.ToPath(), ec) && ReadComparisonFile(mfa, params)) {
    EvaluateFiles();
    return true;
  }
  if (progress) progress->SetStatusText(kv::LoadString(35399));
  std::vector<CMainDamageParams> damageParams = doc.m_damageParams;
  if (damageParams.empty()) damageParams.emplace_back();
  auto damageFile = std::make_unique<CSchadFile>(mfa, doc.m_classCount, damageParams, doc.m_damCalc,
                                                 doc.m_files, doc.m_objectText, nullptr);
  if (!damageFile->OpenForWrite()) damageFile.reset();

  std::vector<std::unique_ptr<CStatistik>> statistics;
  std::vector<std::unique_ptr<CInputfile>> inputs;
  // A cancelled counting gives back what the page showed before: no file's values are half
  // new. The files are counted into empty rows, so none keeps values of an earlier counting.
  const auto before = m_values;
  const auto countedBefore = counted;
  const auto namesBefore = channelNames;
  for (Table& t : m_values)
    for (auto& row : t) std::fill(row.begin(), row.end(), 0.0);
  std::fill(counted.begin(), counted.end(), false);
  bool allCounted = true;
  const std::size_t K = static_cast<std::size_t>(m_k);
  for (int f = 0; f < m_f; ++f) {
    const CInputfileinfo& r = doc.m_files[static_cast<std::size_t>(f)];
    const CFilename path(doc.m_folder + r.FileName);
    if (progress) progress->SetFileLines(std::string(path), "");
    std::unique_ptr<CInputfile> input(CreateInputFile(path, r.FormatCode));
    if (!input || !input->Open(kReadShared, true) || !input->ReadHeader(0)) {
      allCounted = false;
      uncounted.push_back(std::string(path));
      continue;
    }
    input->AllocateBuffers(nullptr, 0, 0);
    const std::uint64_t first = doc.m_standardValues == 1 ? 1 : r.StartSample;
    const std::uint64_t last = doc.m_standardValues == 1 ? r.SampleCount : r.EndSample;
    CReportFile quiet;
    std::unique_ptr<CStatistik> st;
    CEvaluationArgs sa;
    sa.First = first;
    sa.Last = last;
    sa.Progress = progress;
    sa.Log = &quiet;
    int rc = 1;
    std::vector<double> damages(K + 1, 0.0);
    // A channel the file does not have is a failed counting, like any other.
    try {
      if (channelNames.size() < K)
        for (std::size_t c = 1; c <= K; ++c)
          channelNames.push_back(input->GetChannelName(static_cast<int>(doc.m_channels[c]), 0));
      st = std::make_unique<CStatistik>(input.get(), doc.m_channels, doc.m_objectText,
                                        r.Description, doc.m_title, 1);
      rc = st->ProcessChannel(sa);
    } catch (const std::exception&) {
      rc = 1;
    }
    if (rc == 0) {
      CRainflowN rf(static_cast<unsigned>(doc.m_classCount), nullptr, input.get(), &doc.m_channels,
                    &doc.m_classInfos, damageParams, &r, doc.m_title, damageFile.get(), "Rainflow");
      CEvaluationArgs a;
      a.First = first;
      a.Last = last;
      a.Progress = progress;
      a.Log = &quiet;
      a.Name1 = "Messob";
      a.Name2 = "Messab";
      a.Damages = damages.data();
      try {
        rc = rf.ProcessChannel(a);
      } catch (const std::exception&) {
        rc = 1;
      }
    }
    input->FreeBuffers();
    if (rc != 0 && progress && progress->IsCancelled()) {
      m_values = before;
      counted = countedBefore;
      channelNames = namesBefore;
      cancelled = true;
      return false;
    }
    if (rc != 0) {
      // A counting that failed leaves that file out, like one that cannot be opened.
      allCounted = false;
      uncounted.push_back(std::string(path));
      for (Table& t : m_values) std::fill(t[f].begin(), t[f].end(), 0.0);
      continue;
    }
    counted[f] = true;
    for (std::size_t c = 0; c < K; ++c) {
      m_values[kDamage][f][c] = damages[c];
      SetExtremes(f, static_cast<int>(c), st->Minimum.size() > c + 1 ? st->Minimum[c + 1] : 0.0,
                  st->Maximum.size() > c + 1 ? st->Maximum[c + 1] : 0.0);
    }
    statistics.push_back(std::move(st));
    inputs.push_back(std::move(input));
  }

  // The comparison file is written only when it holds every file, so that it matches the
  // project when it is read back.
  if (damageFile && allCounted && m_f > 0 && K > 0) {
    if (progress) progress->SetStatusText("Schreibe MFA-Datei");
    WeightTable weights;
    std::vector<int> map;
    const int w = BuildChannelCombinations(nullptr, weights, &map, static_cast<int>(K), 1);
    std::vector<int> axes;
    for (unsigned ch : doc.m_channels) axes.push_back(static_cast<int>(ch));
    std::vector<const CStatistik*> stats;
    for (const auto& s : statistics) stats.push_back(s.get());
    CInputfileinfo measured = doc.m_files.front();
    measured.Directory = doc.m_folder;
    try {
      if (w > 0)
        damageFile->WriteMultiaxialReport(measured, axes, weights, map, static_cast<unsigned>(K),
                                          static_cast<unsigned>(w), &stats);
    } catch (const std::invalid_argument&) {
      // An inconsistent report is not written; the values are there all the same.
    }
  }
  for (auto& in : inputs) in->Close();
  if (m_f > 0 && std::none_of(counted.begin(), counted.end(), [](bool c) { return c; })) {
    cancelled = true;
    return false;
  }
  EvaluateFiles();
  ComputeRelativeCoverage();
  return true;
}

}  // namespace kv::mixing
