// The from-to classification of a data document: the transitions between the classes of
// successive samples of every selected file, counted into the file's counting result.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/counting/RainflowN.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/batch/BatchAnalysis.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/RecordRanges.h"
#include "core/project/ProjektDoc.h"
#include "core/general/Abort.h"
#include "core/general/FileChecks.h"
#include "core/general/KOLVARException.h"
#include "core/general/MainClassInfo.h"
#include "core/general/ReportFile.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kCreateFlags =
    CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;
constexpr std::uint32_t kExtremesColour = 0x808000;  // RGB(0, 128, 128) in 0x00BBGGRR order
constexpr int kRangeFromData = 8;  // range mode of the first class record: ranges from the files

std::string Now(const char* pattern) { return kv::formatLocalTime(kv::clock().now(), pattern); }

}  // namespace

// Goes over the file list in passes: test which files can be read, count the work for the progress
// display, derive class ranges from the data if asked to, then count file by file. The local
// `flags` carries the outcome of the first pass to the others; 0 there means the file sits out.
// Nothing is counted until the settings are confirmed and the folder has proved writable.
void RunFromToClassification(CKolvarDoc& doc, kv::ProgressSink& sink, kv::UserReport& report,
                             const std::function<bool(CKolvarDoc&)>& classSettings) {
  doc.m_runAborted = 0;
  // Taken before classSettings gets the document, so the value put back at the end of the run is
  // the one from before the settings.
  const std::uint16_t damageOptions = doc.m_damCalc.Flags;
  if (doc.m_files.empty()) return;
  if (!classSettings || !classSettings(doc)) return;
  if (auto* project = dynamic_cast<CProjektDoc*>(&doc)) project->SetModified(true);
  if (!CheckDirectoryWritable(nullptr, doc.m_folder)) return;
  // Every file is read over the range settled now, as the batch reads it.
  SettleRunRanges(doc);

  CAbort progress(sink, report);
  progress.SetStatusText(kv::LoadString(35399));
  // A switch word the document does not have reads as 0, meaning nothing is selected by it.
  const unsigned w1 = doc.m_switches.size() > 1 ? doc.m_switches[1] : 0;
  const unsigned w2 = doc.m_switches.size() > 2 ? doc.m_switches[2] : 0;

  // A file that cannot be read or holds no samples sits out this run; the person's selection
  // stays as it was.
  const std::size_t nFiles = doc.m_files.size();
  std::vector<int> flags(nFiles, 0);
  std::vector<std::string> skipped;
  for (std::size_t i = 0; i < nFiles; ++i) {
    const CInputfileinfo& r = doc.m_files[i];
    if (r.FileKind == 0) continue;
    // The missing check comes first, so no attempt is made to open a file already known to be
    // absent.
    std::unique_ptr<CInputfile> f(doc.IsFileMissing(i) ? nullptr
                                                       : OpenInputFile(doc.m_folder + r.FileName,
                                                                       r.FormatCode));
    if (!f || f->GetSampleCount() == 0) {
      skipped.push_back(r.FileName);
      continue;
    }
    // Reached only by files that opened and hold samples; the others keep the 0 set above.
    flags[i] = r.FileKind;
    f->Close();
  }
  if (!skipped.empty()) {
    std::string text = kv::LoadString(35921);
    for (const std::string& s : skipped) text += "\n" + s;
    report.show(text, "KOLVAR-Lab", kv::MsgIcon::Warning);
  }
  progress.SetStatusText("");
  progress.SetPercent(0);

  // The report: created anew, so an old one is never continued by mistake.
  CReportFile log;
  if (doc.m_reportFlags & 1) {
    const CFilename path(doc.m_folder + doc.m_title + ".LOG");
    if (std::ofstream(path.ToPath(), std::ios::binary | std::ios::trunc).is_open() &&
        log.OpenAppend(path))
      log.WriteText("REPORT - DATENVERARBEITUNG\n");
  }

  // Counting needs both the file's own flag and a counting output selected in switch word 2.
  auto counted = [&](std::size_t i) { return (flags[i] & ANALYSIS_COUNTING) && SelectsCounting(w2); };
  int nStat = 0, nCount = 0;
  for (std::size_t i = 0; i < nFiles; ++i) {
    if ((flags[i] & ANALYSIS_STATISTICS) && w1 != 0) ++nStat;
    if (counted(i)) ++nCount;
  }
  // Class ranges from the extremes of the counted files, widened after each file.
  if (!doc.m_classInfos.empty() && doc.m_classInfos.front().AutoRange == kRangeFromData) {
    std::vector<double> minima, maxima;
    bool first = true;
    int left = nCount;
    for (std::size_t i = 0; i < nFiles; ++i) {
      if (!counted(i)) continue;
      const CInputfileinfo& r = doc.m_files[i];
      std::unique_ptr<CInputfile> f(OpenInputFile(doc.m_folder + r.FileName, r.FormatCode));
      if (!f) continue;
      f->AllocateBuffers(nullptr, 0, 0);
      progress.SetTaskCount(--left);
      progress.Restart(35522, kExtremesColour);
      progress.BeginFilePair(std::string(r.FileName), " ");
      // One more than the channel count, because channels are numbered from 1 and element 0 is
      // unused. A negative count is taken as no channels.
      const std::size_t n = static_cast<std::size_t>(std::max(0, f->GetChannelCount())) + 1;
      std::vector<double> mn(n, 0.0), mx(n, 0.0);
      // With m_standardValues at 1 the whole file is scanned, otherwise the record's section. The
      // counting pass below chooses in the same way, so the ranges fit the samples that are
      // counted.
      const std::uint64_t firstSample = doc.m_standardValues == 1 ? 1 : r.StartSample;
      const std::uint64_t lastSample = doc.m_standardValues == 1 ? r.SampleCount : r.EndSample;
      f->ReadMinMax(firstSample, lastSample, mx.data(), mn.data(), nullptr);
      if (minima.size() < n) {
        minima.resize(n, 0.0);
        maxima.resize(n, 0.0);
      }
      for (std::size_t c = 1; c < n; ++c) {
        // The first counted file sets the extremes of its channels outright, later files can only
        // widen them: 2 to 5 followed by 3 to 9 gives 2 to 9.
        minima[c] = first ? mn[c] : std::min(minima[c], mn[c]);
        maxima[c] = first ? mx[c] : std::max(maxima[c], mx[c]);
      }
      first = false;
      // Covers the channels that have both a class record and data in this file; further class
      // records keep their limits.
      const std::size_t known = std::min(doc.m_classInfos.size(), n - 1);
      std::vector<CMainClassInfo> infos(doc.m_classInfos.begin(),
                                        doc.m_classInfos.begin() + static_cast<std::ptrdiff_t>(known));
      // Works on a copy that is written back only after success. If the limits cannot be set, the
      // error is shown, the document keeps its previous class limits and the loop goes on with the
      // next file.
      try {
        SetClassLimitsWithMargin(static_cast<unsigned>(std::max(1, doc.m_classCount)), infos,
                                 minima.data(), maxima.data(), 0.0f);
        std::copy(infos.begin(), infos.end(), doc.m_classInfos.begin());
      } catch (const CKOLVARException& e) {
        report.show(e.what(), kv::LoadString(35401), kv::MsgIcon::Error);
      }
      f->FreeBuffers();
      f->Close();
    }
  }
  progress.SetStatisticsCount(nStat);
  progress.SetCountingCount(nCount);
  progress.SetTaskCount(0);
  // Cleared before the counting, so the lists name results of this run only.
  doc.m_statisticsResults.clear();
  doc.m_countingResults.clear();
  doc.m_fatigueResults.clear();

  // An abort in one file ends the loop; results of files finished earlier stay in the list.
  for (std::size_t i = 0; i < nFiles && !doc.m_runAborted; ++i) {
    const CInputfileinfo& r = doc.m_files[i];
    log.WriteText("Bearbeite " + std::string(r.FileName) + "\n");
    if (flags[i] == 0) continue;
    const CFilename input = doc.m_folder + r.FileName;
    std::unique_ptr<CInputfile> file(OpenInputFile(input, r.FormatCode));
    if (!file) continue;
    std::vector<unsigned> channels = doc.m_channels;
    std::uint64_t first = r.StartSample, last = r.EndSample;
    if (doc.m_standardValues == 1) {
      first = 1;
      last = r.SampleCount;
      // Element 0 is not a channel, so a file with 3 channels gets the list 0, 1, 2, 3.
      channels.assign(static_cast<std::size_t>(std::max(0, file->GetChannelCount())) + 1, 0);
      for (std::size_t c = 0; c < channels.size(); ++c) channels[c] = static_cast<unsigned>(c);
    }
    const std::string base =
        MakeOutputFileName(r.FileName, r.FormatCode, r.FormatCode, r.FileName, "", 0, 0)
            .RemoveExtension();
    if (counted(i)) {
      // Set as soon as a counting starts, and taken back at the end if the run was aborted.
      doc.m_resultCursor = 1;
      log.WriteText(Now("Rainflow:\tvon %d.%m.%y - %H:%M:%S \n"));
      file->ReadHeader(0);
      file->AllocateBuffers(doc.m_fullScale.empty() ? nullptr : doc.m_fullScale.data(),
                            doc.m_applyFullScale, 0);
      const CFilename raiPath(doc.m_folder + base + ".RAI");
      CRPCFile rai(raiPath);
      std::vector<std::vector<int>> axes(1);
      for (unsigned c : channels) axes[0].push_back(static_cast<int>(c));
      // The order matters: the file is created, its parent recorded, the header written and then
      // read back, so that the counter works on a result file whose header is loaded. A failure at
      // any step leaves headerOk false.
      bool headerOk = rai.Open(kCreateFlags, false);
      if (headerOk) {
        rai.AddParentFile(input + r.GetDescription());
        headerOk = rai.WriteResultHeader(first, last, doc.m_classCount, file.get(), &axes,
                                         &doc.m_classInfos, "Rainflow", 400) != 0 &&
                   rai.ReadHeader(0);
      }
      if (!headerOk) {
        // The run ends here; the report says so instead of breaking off mid-line.
        rai.Abort();
        file->FreeBuffers();
        doc.m_runAborted = 1;
        break;
      }
      int rc = 0;
      {
        CRainflowN rf(static_cast<unsigned>(doc.m_classCount), &rai, file.get(), &channels,
                      &doc.m_classInfos, doc.m_damageParams, &r, doc.m_appendixText, nullptr,
                      "Rainflow");
        CEvaluationArgs a;
        a.First = first;
        a.Last = last;
        a.OutputFlags = static_cast<int>(w2);
        a.Progress = &progress;
        a.Log = &log;
        a.Options = doc.m_reportFlags;
        a.Name1 = doc.m_objectText;
        a.Name2 = r.Description;
        rc = rf.CountTransitions(a);
      }
      // Any nonzero return code, whether from a cancel or a failure, ends the whole run.
      doc.m_runAborted = rc != 0 ? 1 : 0;
      file->FreeBuffers();
      progress.DecrementCounters(2);
      rai.FreeBuffers();
      if (doc.m_runAborted) {
        // An incomplete result is aborted instead of closed and does not enter the result list.
        rai.Abort();
      } else {
        rai.Close();
        doc.m_countingResults.push_back(raiPath);
        log.WriteText(Now("bis %d.%m.%y - %H:%M:%S \n"));
      }
    }
    file->Close();
  }
  log.WriteText(Now(doc.m_runAborted ? "** Abbruch ** Ende:\t%d.%m.%y - %H:%M:%S \n"
                                     : "Ende:\t%d.%m.%y - %H:%M:%S \n"));
  log.Close();
  // After an abort the cursor is 0 even if earlier files were counted completely.
  if (doc.m_runAborted) doc.m_resultCursor = 0;
  doc.m_damCalc.Flags = damageOptions;
}
