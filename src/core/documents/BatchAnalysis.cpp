/*
 * Runs the analyses that a document's file list and switch words ask for and writes their result
 * files. RunDataProcessing first opens the files once to settle their flags for this run, then
 * goes through the list again and takes each file through statistics, rainflow counting and time
 * at level, in that order. What spans several files (combined matrices, damage file, trend) is
 * finished after the loop. m_runAborted carries a failure or a cancel from step to step. Result
 * names are left in the document, where the GetNext functions pick them up. Diagnose is a separate
 * survey that keeps only a table.
 */
#include "core/documents/BatchAnalysis.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "core/counting/DamageReport.h"
#include "core/counting/RainflowN.h"
#include "core/counting/SchadFile.h"
#include "core/counting/Statistik.h"
#include "core/counting/Verweildauer.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/documents/BatchResultHost.h"
#include "core/documents/ExtremesWorkbook.h"
#include "core/documents/KolvarDoc.h"
#include "core/services/MeasurementFiles.h"
#include "core/general/Abort.h"
#include "core/general/FileChecks.h"
#include "core/general/KOLVARException.h"
#include "core/general/ReportFile.h"
#include "core/general/StatisticsDb.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

bool SelectsStatistics(unsigned w) { return w != 0; }
// Bits 0x18 alone do not ask for a count: 0x18 gives false, 0x19 gives true. The time-at-level
// test treats 0x60 the same way.
bool SelectsCounting(unsigned w) { return (w & ~0x18u) != 0; }
bool SelectsTimeAtLevel(unsigned w) { return (w & ~0x60u) != 0; }

// Cuts at the last dot only: "a.b.prj" gives "a.b", and a title without a dot comes back whole.
std::string TitleBase(const std::string& title) {
  const std::size_t dot = title.rfind('.');
  return dot == std::string::npos ? title : title.substr(0, dot);
}

// Changes only the letters a to z, so other bytes of the title stay as they are: "run.prj" gives
// "RUN.FAT". The damage file is opened and later listed through this one function, which keeps
// both names equal.
CFilename FatigueFileName(const std::string& title) {
  std::string upper = title;
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  if (upper.size() >= 3 && upper.compare(upper.size() - 3, 3, "PRJ") == 0)
    return CFilename(TitleBase(upper) + ".FAT");
  CFilename name(TitleBase(upper));
  return CFilename(name + ".FAT");
}

namespace {

// modeCreate empties an existing file of the same name, so a path has to be checked for collisions
// before it is opened with these flags.
constexpr unsigned kCreateFlags =
    CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;

// Owns one input file for the length of a scope. The destructor frees the buffers and aborts the
// file, so the many continue and break exits of the loops below need no clean-up of their own.
struct RunFile {
  std::unique_ptr<CInputfile> file;
  bool Open(const CFilename& path, int code) {
    file.reset(OpenInputFile(path, code));
    return file != nullptr;
  }
  ~RunFile() {
    if (file) {
      file->FreeBuffers();
      file->Abort();
    }
  }
};

bool IsCountingResult(const CInputfileinfo& r) { return r.FormatCode == 10320; }

std::string FileBase(const CInputfileinfo& r) {
  // The result names are formed from the data file's own name, so they stay beside it.
  CFilename out = MakeOutputFileName(r.FileName, r.FormatCode, r.FormatCode, r.FileName, "", 0, 0);
  // The extension is dropped because the callers append their own: .STC, .RAI or .VW1 to .VW3.
  return out.RemoveExtension();
}

}  // namespace

// Without a host the result files are still written; only the result windows, result projects and
// the trend are left out.
void RunDataProcessing(CKolvarDoc& doc, kv::ProgressSink& sink, kv::UserReport& report,
                       CBatchResultHost* host) {
  doc.m_runAborted = 0;
  const std::uint16_t damageOptions = doc.m_damCalc.Flags;
  const std::string titleBase = TitleBase(doc.m_title);
  doc.m_statisticsResults.clear();
  doc.m_countingResults.clear();
  doc.m_fatigueResults.clear();
  if (!CheckDirectoryWritable(nullptr, doc.m_folder)) return;

  CAbort progress(sink, report);
  progress.SetStatusText(kv::LoadString(35399));
  // The switch words sit at positions 1 to 3. A list that is too short gives 0 for the missing
  // words, which selects nothing.
  const unsigned w1 = doc.m_switches.size() > 1 ? doc.m_switches[1] : 0;
  const unsigned w2 = doc.m_switches.size() > 2 ? doc.m_switches[2] : 0;
  const unsigned w3 = doc.m_switches.size() > 3 ? doc.m_switches[3] : 0;

  // Pre-pass: a file that does not open or holds no samples leaves this run only; its flags
  // in the document stay as the person set them.
  const std::size_t nFiles = doc.m_files.size();
  std::vector<int> flags(nFiles, 0);
  std::vector<std::string> skipped;
  bool fatigueWanted = false;
  std::uint64_t totalCount = 0, totalTal = 0;
  // The channel names of the first readable file, for the damage trend.
  std::vector<std::string> prePassNames;
  // Counting results left out of analyses that need samples, and those whose matrices do not
  // add up with the project's.
  std::vector<std::string> timeHistoryOnly, notSummed;
  bool countsStoredMatrices = false;
  for (std::size_t i = 0; i < nFiles; ++i) {
    const CInputfileinfo& r = doc.m_files[i];
    // A record with no analysis set is passed over silently; one that has flags but whose file is
    // missing is named in the warning.
    if (r.FileKind == 0 || doc.IsFileMissing(i)) {
      if (r.FileKind != 0) skipped.push_back(r.FileName);
      continue;
    }
    RunFile f;
    if (!f.Open(doc.m_folder + r.FileName, r.FormatCode) || f.file->GetSampleCount() == 0) {
      skipped.push_back(r.FileName);
      continue;
    }
    flags[i] = r.FileKind;
    if (IsCountingResult(r)) {
      // A counting result holds matrices, not samples: statistics and time at level need a
      // time history and leave it out; its counting is the damage of its stored matrices,
      // which add up only as rainflow matrices of the document's classes.
      if (((flags[i] & ANALYSIS_STATISTICS) && SelectsStatistics(w1)) ||
          ((flags[i] & ANALYSIS_TIME_AT_LEVEL) && SelectsTimeAtLevel(w3)))
        timeHistoryOnly.push_back(r.FileName);
      flags[i] &= ~(ANALYSIS_STATISTICS | ANALYSIS_TIME_AT_LEVEL);
      // Cells can be added one to one only when matrix type and class count agree: a result of 32
      // classes cannot go into a project of 64.
      if ((flags[i] & ANALYSIS_COUNTING) &&
          (f.file->GetMatrixType() != 400 || f.file->GetClassCount() != doc.m_classCount)) {
        if (SelectsCounting(w2)) notSummed.push_back(r.FileName);
        flags[i] &= ~ANALYSIS_COUNTING;
      }
      // Placed before the names and totals, so a file that no longer takes part adds nothing to
      // either.
      if (flags[i] == 0) continue;
      if (flags[i] & ANALYSIS_COUNTING) countsStoredMatrices = true;
    }
    if (prePassNames.empty()) {
      // Position 0 of the channel list is not a channel here; names are filled from position 1 on.
      prePassNames.assign(doc.m_channels.size(), std::string());
      for (std::size_t j = 1; j < doc.m_channels.size(); ++j)
        prePassNames[j] = f.file->GetChannelName(static_cast<int>(doc.m_channels[j]));
    }
    // Both ends belong to the range: 1 to 1000 is 1000 samples. An end before the start counts as
    // 0 instead of wrapping round in unsigned arithmetic.
    const std::uint64_t range = r.EndSample >= r.StartSample ? r.EndSample - r.StartSample + 1 : 0;
    // The factor scales the count and the fraction is cut off: 1000 samples with a factor of 2.5
    // count as 2500.
    const auto weighted = static_cast<std::uint64_t>(static_cast<double>(range) * r.Factor);
    if (flags[i] & ANALYSIS_COUNTING) totalCount += weighted;
    if (flags[i] & ANALYSIS_TIME_AT_LEVEL) totalTal += weighted;
    // A damage file is wanted as soon as one counted file meets bit 1 of the counting word and one
    // of the three lowest damage options.
    if ((flags[i] & ANALYSIS_COUNTING) && (w2 & 1) && (damageOptions & 7)) fatigueWanted = true;
  }
  // Gathered over the whole pre-pass, so there is one box for all files rather than one for each.
  if (!skipped.empty()) {
    std::string text = kv::LoadString(35921);
    for (const std::string& s : skipped) text += "\n" + s;
    report.show(text, "KOLVAR-Lab", kv::MsgIcon::Warning);
  }
  const auto notice = [&report](int id, const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::string text = kv::LoadString(id);
    for (const std::string& n : names) text += "\n" + n;
    report.show(text, "KOLVAR-Lab", kv::MsgIcon::Information);
  };
  notice(35924, timeHistoryOnly);
  notice(35925, notSummed);
  // The damage file picks its files by their analysis flags; it gets this run's flags, so files
  // that sit out the run are not expected.
  std::vector<CInputfileinfo> damageRecords = doc.m_files;
  for (std::size_t i = 0; i < nFiles; ++i) damageRecords[i].FileKind = flags[i];
  (void)totalTal;
  // Stored matrices have no time history to take the damage from: their damage comes from the
  // matrices whatever the settings say.
  CDamCalc damageSettings = doc.m_damCalc;
  // The bit is cleared in a copy that goes to the damage file; the document keeps its setting.
  if (countsStoredMatrices) damageSettings.Flags &= static_cast<std::uint16_t>(~DAMCALC_TIME_DATA);
  std::unique_ptr<CSchadFile> fatigue;
  if (fatigueWanted) {
    fatigue = std::make_unique<CSchadFile>(doc.m_folder + FatigueFileName(doc.m_title),
                                           doc.m_classCount, doc.m_damageParams, damageSettings,
                                           damageRecords, doc.m_objectText, nullptr);
    // Opened before the log and any analysis, so a damage file that cannot be written ends the run
    // before other results are touched. The cursor of 0 makes GetNextStatisticsFile report
    // nothing.
    if (!fatigue->OpenForWrite()) {
      doc.m_runAborted = 1;
      doc.m_resultCursor = 0;
      return;
    }
  }

  // The run's channel list.
  std::vector<unsigned> channels = doc.m_channels;
  // Standard values replace the chosen channels by all channels of the first file: a count of 4
  // gives the list 0, 1, 2, 3, 4, where entry 0 only fills the unused position.
  if (doc.m_standardValues == 1 && !doc.m_files.empty()) {
    const int n = std::max(0, doc.m_files.front().ChannelCount);
    channels.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i <= n; ++i) channels[i] = static_cast<unsigned>(i);
  }
  progress.SetStatusText("");
  progress.SetPercent(0);

  CReportFile log;
  if (doc.m_reportFlags & 1) log.OpenLog(doc.m_folder + doc.m_title + ".LOG", 1);
  log.WriteLogLine("Data-Analysis:", "", "");

  int nStat = 0, nCount = 0, nTal = 0;
  // These counts are announced to the progress display and have to follow the same conditions as
  // the DecrementCounters calls in the loop, where 1 stands for statistics, 2 for counting and 4
  // for time at level.
  for (int f : flags) {
    if ((f & ANALYSIS_STATISTICS) && SelectsStatistics(w1)) ++nStat;
    if ((f & ANALYSIS_COUNTING) && SelectsCounting(w2)) ++nCount;
    if ((f & ANALYSIS_TIME_AT_LEVEL) && SelectsTimeAtLevel(w3)) ++nTal;
  }
  // Class ranges from the data: every channel's classes span the extremes of the counted files.
  // Stored matrices were counted in classes of their own: those stay.
  if (nCount > 0 && !countsStoredMatrices && !doc.m_classInfos.empty() &&
      doc.m_classInfos.front().AutoRange == 1) {
    // Works on a copy that holds this run's flags. With standard values the whole file is
    // searched, as the analyses below also take the whole file then.
    std::vector<CInputfileinfo> counted = damageRecords;
    for (std::size_t i = 0; i < nFiles; ++i) {
      if (!SelectsCounting(w2)) counted[i].FileKind = 0;
      if (doc.m_standardValues == 1) {
        counted[i].StartSample = 1;
        counted[i].EndSample = counted[i].SampleCount;
      }
    }
    const std::size_t n = doc.m_files.empty()
                              ? 1
                              : static_cast<std::size_t>(std::max(0, doc.m_files[0].ChannelCount)) + 1;
    std::vector<double> minima(n, 0.0), maxima(n, 0.0);
    FindChannelExtremes(doc.m_folder, counted, ANALYSIS_COUNTING, minima, maxima, &progress);
    // A record beyond the channels found keeps its classes.
    const std::size_t known = std::min(minima.size(), maxima.size());
    // minima and maxima have an unused entry 0 while the class records start at 0, so 5 entries
    // cover 4 records. The limits are set in a copy, and the document gets them only when the call
    // has not thrown.
    std::vector<CMainClassInfo> infos(doc.m_classInfos.begin(),
                                      doc.m_classInfos.begin() +
                                          static_cast<std::ptrdiff_t>(std::min(
                                              doc.m_classInfos.size(), known > 0 ? known - 1 : 0)));
    try {
      SetClassLimitsWithMargin(static_cast<unsigned>(std::max(1, doc.m_classCount)), infos,
                               minima.data(), maxima.data(), 0.0f);
      std::copy(infos.begin(), infos.end(), doc.m_classInfos.begin());
    } catch (const CKOLVARException& e) {
      report.show(e.what(), kv::LoadString(35401), kv::MsgIcon::Error);
    }
  }
  progress.SetStatisticsCount(nStat);
  progress.SetCountingCount(nCount);
  progress.SetTaskCount(nTal);
  if (!doc.m_files.empty()) doc.AllocateStatisticsTable();
  doc.m_fileNames.assign(nFiles + 1, std::string());
  // L counts the unused position 0 as well and is the row length of the name and unit tables:
  // channel j of row r is at r * L + j. With L = 4, channel 2 of row 1 is at 6.
  const std::size_t L = channels.size();
  doc.m_channelNames.assign((nFiles + 1) * L, std::string());
  doc.m_channelUnits.assign((nFiles + 1) * L, std::string());

  // Combined counts over all counted files, one matrix per position of the run's list.
  std::vector<std::vector<std::uint64_t>> combinedMatrices;
  std::vector<std::vector<std::uint64_t>*> accumulation;
  if (nFiles > 1 && nCount > 0) {
    // Each matrix has one row and one column more than there are classes: 64 classes give 65 * 65
    // = 4225 cells.
    const std::size_t cells = static_cast<std::size_t>(doc.m_classCount + 1) *
                              static_cast<std::size_t>(doc.m_classCount + 1);
    combinedMatrices.assign(L > 0 ? L - 1 : 0, std::vector<std::uint64_t>(cells, 0));
    // The pointers lead to the elements of combinedMatrices, so that vector must not grow or
    // shrink from here on.
    for (auto& m : combinedMatrices) accumulation.push_back(&m);
  }
  std::unique_ptr<CRPCFile> combined;
  bool combinedHeader = false;
  bool combinedBlocked = false;
  const CFilename combinedPath(doc.m_folder + titleBase + ".RAI");
  // The combined result never replaces a file of the run, nor a per-file result (a project
  // named after one of its files): it is left out then.
  const auto combinedCollides = [&] {
    // A counting result writes no .RAI of its own in this run, so for it only the input name is
    // compared.
    return std::any_of(doc.m_files.begin(), doc.m_files.end(), [&](const CInputfileinfo& f) {
      return CFilename(doc.m_folder + f.FileName) == combinedPath ||
             (!IsCountingResult(f) && CFilename(doc.m_folder + FileBase(f) + ".RAI") == combinedPath);
    });
  };
  // The per-file results the result projects list, as they were written.
  std::vector<std::string> countingProject, talProject;
  int countedSoFar = 0;
  // The combined result starts with the first file counted, whichever position it has, and gets
  // its header while the last one is counted.
  const auto addToCombined = [&](CInputfile* from, const std::vector<std::vector<int>>& axes,
                                 const std::string& parent) {
    if (!combinedMatrices.empty() && !combined && !combinedBlocked) {
      // A collision is remembered in combinedBlocked, so it is looked for once and the combined
      // file stays left out for the rest of the run.
      combinedBlocked = combinedCollides();
      if (!combinedBlocked) {
        combined = std::make_unique<CRPCFile>(combinedPath);
        if (!combined->Open(kCreateFlags, true)) combined.reset();
      }
    }
    if (!combined) return;
    combined->AddParentFile(parent);
    // Relies on countedSoFar being raised only after this call: with nCount at 3 the header is
    // written in the call that finds 2. The parent is added first, so the header comes after the
    // last parent name.
    if (countedSoFar + 1 == nCount && !combinedHeader)
      combinedHeader = combined->WriteResultHeader(1, totalCount, doc.m_classCount, from, &axes,
                                                   &doc.m_classInfos, "Rainflow", 400) != 0;
  };

  int row = 0;
  // Statistics rows are numbered without gaps, while damage rows follow the file list. This list
  // leads from the first to the second.
  std::vector<std::size_t> statRowFile;  // file-list index of each statistics row
  CDamageTrend trend;
  const bool showResults = kv::Profile::user().getInt("Show", "Rainflow", 1) != 0;
  bool firstStatistics = true;
  std::string lastTalExtension;
  for (std::size_t i = 0; i < nFiles && !doc.m_runAborted; ++i) {
    const CInputfileinfo& r = doc.m_files[i];
    if (flags[i] == 0) continue;
    const CFilename input = doc.m_folder + r.FileName;
    RunFile in;
    // The file opened in the pre-pass but may be gone or locked by now; it is then passed over and
    // the run goes on.
    if (!in.Open(input, r.FormatCode)) continue;
    CInputfile* file = in.file.get();
    // Sample numbers start at 1 and the last one is included, so standard values mean 1 to
    // SampleCount.
    const std::uint64_t first = doc.m_standardValues == 1 ? 1 : r.StartSample;
    const std::uint64_t last = doc.m_standardValues == 1 ? r.SampleCount : r.EndSample;
    const std::string base = FileBase(r);
    const double* gains = doc.m_fullScale.empty() ? nullptr : doc.m_fullScale.data();

    // The pre-pass left a counting result its counting only: the damage of its stored matrices.
    const bool countingResult = IsCountingResult(r);
    if (!countingResult && (flags[i] & ANALYSIS_STATISTICS) && SelectsStatistics(w1)) {
      // The cursor counts from 1; set here, it makes GetNextStatisticsFile start with the first
      // result.
      doc.m_resultCursor = 1;
      log.WriteLogLine("Statistics :", std::string(r.FileName), "");
      log.StartTimer();
      file->AllocateBuffers(gains, doc.m_applyFullScale, 0);
      progress.EnableCancel(true);
      CStatistik st(file, channels, doc.m_objectText, r.Description, doc.m_appendixText,
                    firstStatistics ? 1 : 0);
      CEvaluationArgs a;
      a.First = first;
      a.Last = last;
      a.OutputFlags = static_cast<int>(w1);
      a.Progress = &progress;
      a.Log = &log;
      a.Options = doc.m_reportFlags;
      a.Weight = 1.0;
      doc.m_runAborted = st.ProcessChannel(a) != 0 ? 1 : 0;
      doc.m_fileNames[row] = r.FileName;
      for (std::size_t j = 1; j < L; ++j) {
        doc.m_channelNames[row * L + j] = file->GetChannelName(static_cast<int>(channels[j]));
        doc.m_channelUnits[row * L + j] = file->GetChannelUnit(static_cast<int>(channels[j]));
      }
      // The statistics table counts its rows from 1, while row is still the index from 0. After
      // the increment below, row is the number of the table row just stored.
      doc.StoreFileStatistics(row + 1, st);
      statRowFile.push_back(i);
      ++row;
      // Without bit 4 each file goes into the database at once. With it the database waits until
      // after the loop, because the damage from the counting is stored along with the statistics.
      if (!(w1 & 4) && !doc.m_runAborted) {
        StatisticsInput s;
        s.fileNames = {r.FileName};
        s.fileCount = 1;
        s.channelCount = static_cast<int>(L) - 1;
        s.channelNames.assign(L, std::string());
        s.channelNumbers.assign(L, 0);
        for (std::size_t j = 1; j < L; ++j) {
          s.channelNames[j] = doc.m_channelNames[(row - 1) * L + j];
          s.channelNumbers[j] = channels[j];
        }
        auto pick = [&](int column) {
          // Two entries for one file, as the table is read from index 1 on.
          StatisticsTable t(2);
          t[1] = doc.m_statTable.values[column][row];
          return t;
        };
        s.minimum = pick(CStatTable::Minimum);
        s.maximum = pick(CStatTable::Maximum);
        s.mean = pick(CStatTable::Mean);
        s.rms = pick(CStatTable::Rms);
        // A database that cannot be written is reported, but the run and its result files go on.
        try {
          WriteStatisticsDatabase(CFilename(doc.m_folder + kStatisticsDbName).ToPath(), s, &progress);
        } catch (const std::exception& e) {
          report.show(e.what(), kv::LoadString(35401), kv::MsgIcon::Error);
        }
      }
      // Given back before the counting allocates buffers of its own on the same file object.
      file->FreeBuffers();
      progress.DecrementCounters(1);
      if (doc.m_runAborted) break;
      // Bit 1 writes the .STC file and bit 2 also lists it as a result; bit 2 by itself does
      // nothing here.
      if (w1 & 1) {
        const std::string stc = doc.m_folder + base + ".STC";
        st.WriteResults(stc, 1);
        if (w1 & 2) doc.m_statisticsResults.push_back(stc);
      }
      log.WriteAnalysisTime(0);
      firstStatistics = false;
      // The statistics of a LURAN file's float channels go into its header.
      if (file->GetFileType() == 100 && (file->GetDataType() == 2 || file->GetDataType() == 256)) {
        // The file was opened for reading. It is closed first because the new object asks for
        // exclusive access, which an open handle of this very run could prevent.
        file->FreeBuffers();
        in.file->Close();
        in.file.reset(CreateInputFile(input, r.FormatCode));
        bool reopened = in.file && in.file->Open(CFile::modeReadWrite | CFile::shareExclusive |
                                                     CFile::typeBinary,
                                                 true) &&
                        in.file->ReadHeader(1);
        if (reopened) {
          int set = 0;
          for (std::size_t j = 1; j < L && j < st.Minimum.size(); ++j) {
            const int c = static_cast<int>(channels[j]);
            const DS_Typ* d = in.file->Channel(c);
            // Channels stored in another form keep their header values. If none qualifies, set
            // stays 0 and the header is not rewritten.
            if (!d || d->storageCode != DS_STORE_FLOAT32) continue;
            in.file->SetChannelStatistics(c, st.Minimum[j], st.Maximum[j], st.Mean[j]);
            ++set;
          }
          if (set > 0 && !in.file->WriteHeader(0, 0)) reopened = false;
        }
        if (!reopened) {
          // The header could not be rewritten (the file is in use or read-only): the statistics
          // stay in the result files only, and the file is read as before.
          report.show(kv::format(kv::LoadString(35922).c_str(), std::string(input).c_str()),
                      "KOLVAR-Lab", kv::MsgIcon::Warning);
          if (in.file) in.file->Abort();
          if (!in.Open(input, r.FormatCode)) continue;
        }
        // The object behind the old pointer was destroyed when in.file was reset, so the counting
        // and time at level below need the new one.
        file = in.file.get();
      }
    }

    const bool marked = !doc.m_runAborted && (flags[i] & ANALYSIS_COUNTING) && SelectsCounting(w2);
    if (marked) doc.m_fileNames[i] = r.FileName;
    if (countingResult && !doc.m_runAborted && marked) {
      doc.m_resultCursor = 1;
      log.WriteLogLine("Rainflow-Counting", std::string(input), "");
      log.StartTimer();
      {
        std::vector<std::vector<int>> axes(1);
        for (unsigned c : channels) axes[0].push_back(static_cast<int>(c));
        addToCombined(file, axes, input + r.GetDescription());
        // The same file serves as result and as source: the matrices are read from it, and no .RAI
        // is written for it.
        CRainflowN rf(static_cast<unsigned>(doc.m_classCount), file, file, &channels,
                      &doc.m_classInfos, doc.m_damageParams, &r, doc.m_appendixText,
                      fatigue.get(), "Rainflow");
        const std::uint64_t samples = last >= first ? last - first + 1 : 0;
        doc.m_runAborted =
            rf.ComposeCollective(&progress, &log, doc.m_objectText, r.Description,
                                 static_cast<int>(w2),
                                 combinedMatrices.empty() ? nullptr : combinedMatrices.data(),
                                 r.Factor, samples) != 0
                ? 1
                : 0;
        ++countedSoFar;
        // The counters count down what they announced: files selected for counting.
        if (marked) progress.DecrementCounters(2);
        log.WriteAnalysisTime(doc.m_runAborted);
      }
    } else if (!countingResult && !doc.m_runAborted && (marked || (w1 & 4))) {
      doc.m_resultCursor = 1;
      log.WriteLogLine("Rainflow-Counting", std::string(input), "");
      log.StartTimer();
      file->ReadHeader(0);
      file->AllocateBuffers(gains, doc.m_applyFullScale, 0);
      const std::string parent = input + r.GetDescription();
      std::vector<std::vector<int>> axes(1);
      for (unsigned c : channels) axes[0].push_back(static_cast<int>(c));
      addToCombined(file, axes, parent);
      const CFilename raiPath(doc.m_folder + base + ".RAI");
      auto rai = std::make_unique<CRPCFile>(raiPath);
      // A result file that cannot be created, or whose header cannot be written and read back,
      // ends the whole run, unlike an input that does not open.
      bool headerOk = rai->Open(kCreateFlags, false);
      if (headerOk) {
        rai->AddParentFile(parent);
        headerOk = rai->WriteResultHeader(first, last, doc.m_classCount, file, &axes,
                                          &doc.m_classInfos, "Rainflow", 400) != 0 &&
                   rai->ReadHeader(0);
      }
      if (!headerOk) {
        rai->Abort();
        doc.m_runAborted = 1;
        break;
      }
      {
        // Damage goes into the row of the file's place in the list, starting behind the unused
        // entry 0. The enclosing block destroys rf before the buffers of both files are freed.
        double* damages = doc.m_statTable.empty() ? nullptr
                                                  : doc.m_statTable.values[CStatTable::Damage][i].data() + 1;
        CRainflowN rf(static_cast<unsigned>(doc.m_classCount), rai.get(), file, &channels,
                      &doc.m_classInfos, doc.m_damageParams, &r, doc.m_appendixText,
                      fatigue.get(), "Rainflow");
        CEvaluationArgs a;
        a.First = first;
        a.Last = last;
        a.OutputFlags = static_cast<int>(w2);
        a.Progress = &progress;
        a.Log = &log;
        a.Options = doc.m_reportFlags;
        a.Name1 = doc.m_objectText;
        a.Name2 = r.Description;
        a.Damages = damages;
        a.Accumulation = combinedMatrices.empty() ? nullptr : accumulation.data();
        a.Weight = r.Factor;
        doc.m_runAborted = rf.ProcessChannel(a) != 0 ? 1 : 0;
        // After a cancel there is no message; the box is for counts that failed.
        if (doc.m_runAborted && !progress.IsCancelled())
          report.show(kv::LoadString(1645), kv::LoadString(35401), kv::MsgIcon::Error);
      }
      ++countedSoFar;
      file->FreeBuffers();
      // A file counted only for its damage was not announced to the progress display and must not
      // be subtracted.
      if (marked) progress.DecrementCounters(2);
      rai->FreeBuffers();
      rai->Close();
      // Each finished .RAI is listed as a result, but only files marked for counting enter the
      // result project and the trend.
      if (!doc.m_runAborted) {
        doc.m_countingResults.push_back(raiPath);
        if (marked) countingProject.push_back(raiPath);
        if (marked && !doc.m_statTable.empty()) {
          trend.fileNames.push_back(r.FileName);
          trend.damages.push_back(doc.m_statTable.values[CStatTable::Damage][i]);
        }
        // With a single file its result is opened right away; with several, the combined result is
        // opened after the loop instead.
        if (nFiles == 1 && showResults && host) host->OpenResultDocument(raiPath);
      }
      log.WriteAnalysisTime(0);
    }

    if (!countingResult && !doc.m_runAborted && (flags[i] & ANALYSIS_TIME_AT_LEVEL) &&
        SelectsTimeAtLevel(w3)) {
      doc.m_resultCursor = 1;
      log.WriteLogLine("Time a Level: ", std::string(input), "");
      log.StartTimer();
      file->AllocateBuffers(gains, doc.m_applyFullScale, 0);
      CChannelCombinationLists lists;
      // Time at level works with up to three axes, one value list for each; the statistics and the
      // rainflow count use the single run list.
      for (int k = 0; k < 3; ++k) lists.Axis[k] = doc.m_valueLists[k];
      CVerweildauer tal(static_cast<unsigned>(doc.m_classCount), doc.m_classInfos, file, nullptr,
                        lists, doc.m_objectText, r.Description, doc.m_appendixText, 0, nullptr);
      CEvaluationArgs a;
      a.First = first;
      a.Last = last;
      a.OutputFlags = static_cast<int>(w3);
      a.Progress = &progress;
      a.Log = &log;
      a.Options = doc.m_reportFlags;
      a.Name1 = " ";
      a.Name2 = " ";
      doc.m_runAborted = tal.ProcessChannel(a) != 0 ? 1 : 0;
      file->FreeBuffers();
      // Time at level has its own counter; the counting counter was done with this file.
      progress.DecrementCounters(4);
      if (!doc.m_runAborted) {
        tal.WriteResults(doc.m_folder + base, static_cast<int>(w3));
        // The state selects both the extension and the matrix type: 2 gives .VW2 and type 502.
        // Clamping keeps them within .VW1 to .VW3 and 501 to 503.
        const int n = std::clamp(tal.GetState(), 1, 3);
        lastTalExtension = ".VW" + std::to_string(n);
        CRPCFile result(CFilename(doc.m_folder + base + lastTalExtension));
        if (result.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive |
                            CFile::typeBinary,
                        false)) {
          result.AddParentFile(input + r.GetDescription());
          // Mean and RMS exist for the counted channels only: the first value list.
          for (std::size_t k = 1; k < doc.m_valueLists[0].size(); ++k)
            result.AddTimeAtLevelInfo(static_cast<int>(k), tal.GetMeanValue(static_cast<int>(k)),
                                      tal.GetRmsValue(static_cast<int>(k)));
          std::vector<std::vector<int>> axes(3);
          for (int k = 0; k < 3; ++k)
            for (unsigned c : doc.m_valueLists[k]) axes[k].push_back(static_cast<int>(c));
          if (result.WriteResultHeader(first, last, doc.m_classCount, file, &axes,
                                       &doc.m_classInfos, "Rainflow", 500 + n) != 0 &&
              result.ReadHeader(0)) {
            for (std::size_t k = 1; k < doc.m_valueLists[0].size(); ++k) {
              void* m = nullptr;
              tal.GetResult(static_cast<int>(k), m);
              // A channel for which GetResult leaves the pointer null gets no matrix.
              if (m)
                result.WriteCountMatrix(static_cast<int>(k), 0, nullptr, nullptr,
                                        static_cast<const std::uint64_t*>(m));
            }
          }
          result.FreeBuffers();
          result.Close();
          talProject.push_back(doc.m_folder + base + lastTalExtension);
          if (nFiles == 1 && showResults && host)
            host->OpenResultDocument(CFilename(doc.m_folder + base + lastTalExtension));
        }
      }
      log.WriteAnalysisTime(doc.m_runAborted);
    }
  }


  // The last record of the list decides which result projects are built.
  const int lastFlags = flags.empty() ? 0 : flags.back();
  if (!doc.m_runAborted && host && (lastFlags & ANALYSIS_COUNTING) && (w2 & 1) &&
      !countingProject.empty())
    host->OpenResultProject(doc, "_RAI", ".RAI", countingProject);
  if (!doc.m_runAborted && host && (lastFlags & ANALYSIS_TIME_AT_LEVEL) && SelectsTimeAtLevel(w3) &&
      !lastTalExtension.empty() && !talProject.empty())
    host->OpenResultProject(doc, "_TAL", lastTalExtension, talProject);
  if (combined) {
    // Matrices are written only behind a finished header. After a cancel, a failure or a header
    // that was not written, the file is aborted and not listed.
    if (!doc.m_runAborted && combinedHeader) {
      for (auto& m : combinedMatrices) combined->WriteCountMatrix(0, 0, nullptr, nullptr, m.data());
      combined->FreeBuffers();
      combined->Close();
      doc.m_countingResults.push_back(combinedPath);
      // No combined time-at-level result is written, so there is none to show.
      if (host && showResults && (lastFlags & ANALYSIS_COUNTING) && (w2 & 1))
        host->OpenResultDocument(combinedPath);
    } else {
      combined->Abort();
    }
  }
  if (fatigue) {
    // The sum over all files needs the damage file still open, so it comes before Close. An
    // aborted run closes the file without a sum.
    if (!doc.m_runAborted) WriteChannelDamageReport(*fatigue, nullptr, "SUM  ", 0);
    fatigue->Close();
    if (!doc.m_runAborted && (damageOptions & 32))
      doc.m_fatigueResults.push_back(doc.m_folder + FatigueFileName(doc.m_title));
  }
  log.CloseLog("");
  if (doc.m_runAborted) doc.m_resultCursor = 0;

  // Statistics with damage: the database and the extremes workbook once, over every file.
  if (nStat > 0 && (w1 & 4) && !doc.m_runAborted && !statRowFile.empty()) {
    const std::size_t rows = statRowFile.size();
    StatisticsInput s;
    s.fileCount = static_cast<int>(rows);
    s.channelCount = static_cast<int>(L) - 1;
    s.channelNames.assign(L, std::string());
    s.channelNumbers.assign(L, 0);
    for (std::size_t j = 1; j < L; ++j) {
      // The names come from the first statistics row and stand for all files, as the run uses one
      // channel list.
      s.channelNames[j] = doc.m_channelNames[j];
      s.channelNumbers[j] = channels[j];
    }
    for (std::size_t f = 0; f < rows; ++f) s.fileNames.push_back(doc.m_fileNames[f]);
    auto pick = [&](int column) {
      // One entry more than there are rows: the table counts from 1, and entry 0 stays empty.
      StatisticsTable t(rows + 1);
      for (std::size_t f = 1; f <= rows; ++f) t[f] = doc.m_statTable.values[column][f];
      return t;
    };
    s.minimum = pick(CStatTable::Minimum);
    s.maximum = pick(CStatTable::Maximum);
    s.mean = pick(CStatTable::Mean);
    s.rms = pick(CStatTable::Rms);
    // The damage of row f is that of the file the row belongs to.
    // Rows and values from 0 here: row f - 1, value c - 1.
    StatisticsTable damage(rows);
    for (std::size_t f = 1; f <= rows; ++f) {
      // If files 0 and 2 of the list had statistics, the second row takes the damage of list entry
      // 2.
      const auto& d = doc.m_statTable.values[CStatTable::Damage][statRowFile[f - 1]];
      // Drops the unused entry 0: {0, 0.1, 0.2} becomes {0.1, 0.2}. A row with no channel gives an
      // empty one instead of an iterator past the end.
      damage[f - 1].assign(d.size() > 1 ? d.begin() + 1 : d.end(), d.end());
    }
    // Only the address is passed, so damage has to live until the database is written.
    s.damage = &damage;
    try {
      WriteStatisticsDatabase(CFilename(doc.m_folder + kStatisticsDbName).ToPath(), s, nullptr);
    } catch (const std::exception& e) {
      report.show(e.what(), kv::LoadString(35401), kv::MsgIcon::Error);
    }
    std::string error;
    const std::filesystem::path workbook = ExtremesWorkbookPath(doc);
    if (!WriteExtremesWorkbook(workbook, doc, doc.m_statTable, statRowFile, channels, &error))
      report.show(kv::format(kv::LoadString(35923).c_str(), workbook.string().c_str(), error.c_str()),
                  kv::LoadString(35401), kv::MsgIcon::Error);
  }

  // The damage trend over the counted files.
  if (nFiles > 1 && !doc.m_runAborted && (lastFlags & ANALYSIS_COUNTING) && (w2 & 1) &&
      kv::Profile::user().getInt("Show", "Trend", 1) > 0 && host && host->HasTrendWindow() &&
      !trend.fileNames.empty()) {
    trend.channelNames = prePassNames;
    // Both ends count: 5 and 1 give 5 steps. A reversed pair still gives one step.
    trend.stepCount = std::max(1, doc.m_trendFirst - doc.m_trendLast + 1);
    trend.title = kv::LoadString(61229);
    host->ShowDamageTrend(trend);
  }
  // Freed last, since the workbook and the damage rows above read the table.
  doc.FreeStatisticsTable();
  doc.m_damCalc.Flags = damageOptions;
}

// Surveys the files of the list whatever their analysis flags say: statistics first, then a
// rainflow count into a temporary result, of which only the damage is kept.
void Diagnose(CKolvarDoc& doc, kv::ProgressSink& sink, kv::UserReport& report) {
  doc.m_runAborted = 0;
  if (!CheckDirectoryWritable(nullptr, doc.m_folder)) return;
  CAbort progress(sink, report);
  progress.SetStatisticsCount(static_cast<int>(doc.m_files.size()));
  progress.SetStatusText("Diagnose");
  progress.SetPercent(0);
  // Emptied before the first file, so a list without files does not leave the table of an earlier
  // survey.
  doc.m_diagnosisTable = CStatTable();
  if (doc.m_files.empty()) return;
  doc.AllocateStatisticsTable();
  const std::size_t L = doc.m_channels.size();
  // The row length here is L - 1, not L as in RunDataProcessing: channel i of file c is at c * per
  // + i. With L = 4, channel 2 of file 1 is at 5.
  const std::size_t per = L > 0 ? L - 1 : 0;
  doc.m_fileNames.assign(doc.m_files.size(), std::string());
  doc.m_channelNames.assign(doc.m_files.size() * per + L, std::string());
  doc.m_channelUnits.assign(doc.m_files.size() * per + L, std::string());
  // A temporary result of its own name: a TEMP.RAI of the person's is never overwritten.
  const CFilename temp(doc.m_folder + "KOLVAR-diagnose-" + std::to_string(::getpid()) + ".RAI");
  bool failed = false;
  for (std::size_t c = 0; c < doc.m_files.size(); ++c) {
    const CInputfileinfo& r = doc.m_files[c];
    doc.m_fileNames[c] = r.FileName;
    progress.BeginFilePair(std::string(r.FileName), " ");
    RunFile in;
    if (doc.IsFileMissing(c) || !in.Open(doc.m_folder + r.FileName, r.FormatCode)) {
      failed = true;  // an unreadable file is a failure of the survey, not the end of it
      continue;
    }
    CInputfile* file = in.file.get();
    for (std::size_t i = 1; i < L; ++i) {
      doc.m_channelNames[c * per + i] = file->GetChannelName(static_cast<int>(doc.m_channels[i]));
      doc.m_channelUnits[c * per + i] = file->GetChannelUnit(static_cast<int>(doc.m_channels[i]));
    }
    file->AllocateBuffers(nullptr, 0, 0);
    {
      CStatistik st(file, doc.m_channels, doc.m_objectText, r.Description, doc.m_appendixText, 1);
      CEvaluationArgs a;
      a.First = r.StartSample;
      a.Last = r.EndSample;
      a.OutputFlags = 1;
      a.Progress = &progress;
      // A failure in the statistics ends the survey, while an input that does not open only marks
      // it as failed.
      if (st.ProcessChannel(a) != 0) {
        doc.m_runAborted = 1;
        break;
      }
      doc.StoreFileStatistics(static_cast<int>(c) + 1, st);
      progress.DecrementCounters(1);
    }
    // The same temporary path serves each file in turn; modeCreate empties what the previous one
    // left.
    auto rai = std::make_unique<CRPCFile>(temp);
    std::vector<std::vector<int>> axes(1);
    for (unsigned ch : doc.m_channels) axes[0].push_back(static_cast<int>(ch));
    if (!rai->Open(kCreateFlags, false)) {
      failed = true;
      continue;
    }
    rai->AddParentFile(std::string(doc.m_folder + r.FileName));
    if (rai->WriteResultHeader(r.StartSample, r.EndSample, doc.m_classCount, file, &axes,
                               &doc.m_classInfos, "Rainflow", 400) == 0 ||
        !rai->ReadHeader(0)) {
      rai->Abort();
      doc.m_runAborted = 1;
      break;
    }
    CRainflowN rf(static_cast<unsigned>(doc.m_classCount), rai.get(), file, &doc.m_channels,
                  &doc.m_classInfos, doc.m_damageParams, &r, doc.m_appendixText, nullptr,
                  "Rainflow");
    CEvaluationArgs a;
    a.First = r.StartSample;
    a.Last = r.EndSample;
    a.OutputFlags = static_cast<int>(doc.m_switches.size() > 2 ? doc.m_switches[2] : 0);
    a.Progress = &progress;
    a.Name1 = doc.m_objectText;
    a.Name2 = r.Description;
    // The damage row is that of the file's place in the list, from 0, although the statistics row
    // above counts from 1. The count writes behind the unused entry 0.
    a.Damages = doc.m_statTable.values[CStatTable::Damage][c].data() + 1;
    const int rc = rf.ProcessChannel(a);
    // The damage is already in the table, so the temporary result is dropped whatever the outcome.
    rai->Abort();
    if (rc != 0) {
      // A cancel ends the survey; a failed count is kept for the outcome and the next file
      // is still surveyed.
      if (progress.IsCancelled()) {
        doc.m_runAborted = 1;
        break;
      }
      failed = true;
    }
  }
  // Set only after the loop, so that one failed file does not stop the others; the table is kept
  // with the rows that were filled.
  if (failed) doc.m_runAborted = 1;
  // Copied before the working table is freed.
  doc.m_diagnosisTable = doc.m_statTable;
  doc.FreeStatisticsTable();
  // The result and the companion files its format writes beside it.
  std::error_code ec;
  // The dot belongs to the stem: process 12 looks for "KOLVAR-diagnose-12." and leaves the files
  // of process 123 alone.
  const std::string stem = temp.GetFileName().RemoveExtension() + ".";
  for (const auto& e : std::filesystem::directory_iterator(doc.m_folder.ToPath(), ec))
    if (e.path().filename().string().rfind(stem, 0) == 0) std::filesystem::remove(e.path(), ec);
}

// Hands out the statistics results one by one. With two results and the cursor at 1, two calls
// return true and the third returns false. On false, name and cursor stay unchanged.
bool GetNextStatisticsFile(CKolvarDoc& doc, CFilename& name) {
  if (doc.m_resultCursor <= 0) return false;
  const std::size_t i = static_cast<std::size_t>(doc.m_resultCursor - 1);
  if (i >= doc.m_statisticsResults.size()) return false;
  name = doc.m_statisticsResults[i];
  ++doc.m_resultCursor;
  return true;
}

// Takes each name out of the list, so a result is handed out once. This needs no cursor, unlike
// the statistics results.
bool GetNextFatigueFile(CKolvarDoc& doc, CFilename& name) {
  if (doc.m_fatigueResults.empty()) return false;
  name = doc.m_fatigueResults.front();
  doc.m_fatigueResults.erase(doc.m_fatigueResults.begin());
  return true;
}

// Runs the counting without statistics. The return value is the number of records with the
// counting bit, not the number of files that were counted successfully.
int RunClassification(CKolvarDoc& doc, const std::function<void(CKolvarDoc&)>& run) {
  int counted = 0;
  for (CInputfileinfo& f : doc.m_files) {
    // The value 10 contains bit 2, so a record without any analysis is selected for counting. The
    // change stays in the document after the run.
    if (f.FileKind == 0) f.FileKind = 10;
    if (f.FileKind & 2) ++counted;
  }
  // at throws when the list has fewer than two words, so the plain index below is within range.
  // With the word at 0, neither statistics nor the count for damage alone takes place.
  const unsigned statistics = doc.m_switches.at(1);
  doc.m_switches[1] = 0;
  run(doc);
  doc.m_switches[1] = statistics;
  return counted;
}
