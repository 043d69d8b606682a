/*
 * Reduces files by way of linear combinations of their channels. A weight table built from the
 * chosen channels drives one CRain_Multi, which scans the ranges of the combinations and writes
 * the combined files. Mode 1 then evaluates damage over time windows on that calculator, while
 * mode 0 counts turning points and lets CPVSlice cut the matching slices out of the source files.
 * The order is fixed, because the range tables filled by the scan are inputs of the writing and of
 * the counting. In mode 0 the slicing finds the peaks through a ".PEAK" file on disk, located by
 * name.
 */
#include "core/processing/LoadCycleReduction.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/ChannelCombinations.h"
#include "core/processing/PVSlice.h"
#include "platform/StringTable.h"

CMultiaxialProject MultiaxialProjectOf(const CKolvarDoc& doc) {
  CMultiaxialProject project;
  project.projectDirectory = doc.m_folder;
  // A document without a project path is given its folder plus title instead.
  project.documentPath = doc.m_projectPath.empty() ? CFilename(doc.m_folder + doc.m_title) : doc.m_projectPath;
  project.files = doc.m_files;
  project.classCount = doc.m_classCount;
  project.objectText = doc.m_objectText;
  project.titleText = doc.m_title;
  project.statisticsOutputFlags = doc.m_switches.size() > 1 ? static_cast<int>(doc.m_switches[1]) : 0;
  project.damageSettings = doc.m_damCalc;
  return project;
}

std::string LoadCycleSuffix(double suppressionPercent, int order, bool linear) {
  // The fraction is cut, not rounded: 12.9 percent, order 2 and linear give "_12P_2K_MRFR".
  // Percentages with the same whole part therefore share a suffix.
  const long long p = static_cast<long long>(std::trunc(suppressionPercent));
  return "_" + std::to_string(p) + "P_" + std::to_string(order) + "K" + (linear ? "_MRFR" : "_RFR");
}

namespace {

void RemoveQuietly(const CFilename& path) {
  // The error_code overload keeps a missing file from throwing, so this can be called for files
  // that may not exist.
  std::error_code ec;
  std::filesystem::remove(path.ToPath(), ec);
}

CFilename WithExtension(const std::string& name, const std::string& extension) {
  const std::size_t dot = name.find_last_of('.');
  return CFilename((dot == std::string::npos ? name : name.substr(0, dot)) + extension);
}

}  // namespace

CLoadCycleOutcome ReduceLoadCycles(CKolvarDoc& doc, CLoadCycleReduction settings, CAbort& progress) {
  CLoadCycleOutcome out;
  if (doc.m_files.empty() || settings.channels.size() < 2) return out;
  const CMultiaxialProject project = MultiaxialProjectOf(doc);
  // Entry 0 of the channel list is a placeholder, so a list of 4 entries means t = 3 channels, and
  // fewer than 2 entries means nothing was chosen.
  const int t = static_cast<int>(settings.channels.size()) - 1;
  WeightTable table;
  std::vector<int> map;
  const int K = BuildChannelCombinations(&progress, table, &map, t, std::max(1, settings.order));
  if (K <= 0) return out;
  // One row per file and one column per combination.
  RangeTable maxima = MakeRangeTable(doc.m_files.size(), static_cast<std::size_t>(K));
  RangeTable minima = MakeRangeTable(doc.m_files.size(), static_cast<std::size_t>(K));
  const std::vector<int> none{0};
  const double scale = settings.mode == 0 ? settings.suppressionPercent : 1.0;
  CRain_Multi multi(project, &progress, table, map, settings.channels, none, static_cast<unsigned>(K), scale, 0);
  if (settings.mode == 0) multi.m_perFileRanges = settings.eachFile ? 1 : 0;
  if (!multi.ScanChannelRanges(maxima, minima)) return out;
  if (!multi.WriteCombinedFiles(maxima, minima, kv::LoadString(settings.linear ? 35585 : 35586))) return out;
  multi.m_damageFile = 0;

  if (settings.mode == 1) {
    multi.m_markerFile = 0;
    multi.m_reduction = settings.reduction;
    if (!multi.EvaluateDamageOverTime(settings.windowSeconds)) return out;
    out.result = CFilename(multi.ReductionResult());
    out.done = doc.m_files;
    out.complete = true;
    return out;
  }

  progress.EnableCancel(false);
  multi.m_markerFile = 1;
  const int counted = multi.RunMultiaxialCounting(CFilename(), settings.channels, 1, maxima, minima);
  progress.EnableCancel(true);
  out.suffix = LoadCycleSuffix(settings.suppressionPercent, settings.order, settings.linear);
  // A failed count does not skip the loop: peak files that exist are still sliced and the
  // intermediate files still removed, but complete stays false.
  bool all = counted == 1;
  for (std::size_t i = 0; i < doc.m_files.size(); ++i) {
    const CInputfileinfo& r = doc.m_files[i];
    const std::string source = r.GetFilename();
    const CFilename output = MakeOutputFileName(CFilename(source), r.FormatCode, r.FormatCode, source, out.suffix, 0, 0);
    const CFilename combined(MakeMultiFileName(source));
    const CFilename peak = WithExtension(combined, ".PEAK");
    std::uint64_t last = r.EndSample;
    // An end sample of 0 stands for the end of the file, so the real count has to be read from the
    // file itself.
    if (last == 0) {
      std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(doc.m_folder + source), r.FormatCode));
      last = f ? f->GetSampleCount(-1) : 0;
    }
    CPVSlice slicer(doc, &progress, static_cast<int>(i));
    const bool written = std::filesystem::exists(CFilename(doc.m_folder + peak).ToPath()) &&
                         slicer.WriteSlices(CFilename(doc.m_folder + source), doc.m_channels, last,
                                            CFilename(doc.m_folder + output),
                                            CFilename(doc.m_folder + peak)) == CPVSlice::kWritten;
    if (written) {
      out.done.push_back(r);
      out.outputs.push_back(output);
    } else {
      all = false;
    }
    // The intermediate files go whether or not the slices were written.
    RemoveQuietly(CFilename(doc.m_folder + peak));
    RemoveQuietly(CFilename(doc.m_folder + combined));
    if (r.FormatCode == 100) RemoveQuietly(CFilename(doc.m_folder + WithExtension(combined, ".DTA")));
  }
  out.complete = all;
  return out;
}
