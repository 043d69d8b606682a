#include "core/batch/BatchAnalysis.h"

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
#include "core/project/BatchResultHost.h"
#include "core/project/RecordRanges.h"
#include "core/batch/ExtremesWorkbook.h"
#include "core/documents/KolvarDoc.h"
#include "core/services/MeasurementFiles.h"
#include "core/services/OfficeConversions.h"
#include "core/general/Abort.h"
#include "core/general/FileChecks.h"
#include "core/general/KOLVARException.h"
#include "core/general/ReportFile.h"
#include "core/batch/StatisticsDb.h"
#include "platform/Format.h"
#include "platform/OutputSet.h"
#include "platform/Profile.h"
#include "platform/RunLeftovers.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

std::string TitleBase(const std::string& title) {
  const std::size_t dot = title.rfind('.');
  return dot == std::string::npos ? title : title.substr(0, dot);
}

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

constexpr unsigned kCreateFlags =
    CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;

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
  return out.RemoveExtension();
}

// One batch run over a document's file list. RunDataProcessing calls its steps in order; the
// members are what the steps hand on to each other.
class BatchRun {
 public:
  BatchRun(CKolvarDoc& doc, kv::ProgressSink& sink, kv::UserReport& report,
           CBatchResultHost* host)
      : m_doc(doc),
        m_report(report),
        m_host(host),
        m_progress(sink, report),
        m_damageOptions(doc.m_damCalc.Flags),
        m_titleBase(TitleBase(doc.m_title)),
        m_nFiles(doc.m_files.size()),
        m_w1(Switch(doc, 1)),
        m_w2(Switch(doc, 2)),
        m_w3(Switch(doc, 3)),
        m_combinedPath(doc.m_folder + m_titleBase + ".RAI") {}

  ~BatchRun() {
    std::error_code ec;
    if (!m_databaseCopy.empty()) std::filesystem::remove(m_databaseCopy, ec);
  }
  BatchRun(const BatchRun&) = delete;
  BatchRun& operator=(const BatchRun&) = delete;

  std::uint16_t DamageOptions() const { return m_damageOptions; }
  std::size_t FileCount() const { return m_nFiles; }
  void CheckFiles();
  bool OpenDamageFile();
  void BuildChannelList();
  // The log, opened with the leftovers of an earlier run cut short that were removed.
  void OpenLog(const std::vector<std::string>& cutShort);
  void CountSelections();
  void SetClassRangesFromData();
  void PrepareTables();
  void ProcessFile(std::size_t i);
  void OpenResultProjects();
  void FinishCombinedResult();
  void FinishDamageFile();
  void CloseLog();
  void WriteStatisticsOfAllFiles();
  void ShowDamageTrend();
  // Keeps the run's result files when it finished or was cancelled; a failed run puts every
  // one of them back as it was before the run.
  void KeepOrRestoreOutputs();
  void WriteFailed(const std::string& path) {
    ResultNotWritten(path);
    m_doc.m_runAborted = 1;
  }
  // A file whose bytes the disk could not give: said with the file and the cause, and the run
  // puts its results back as a failed write does.
  void ReadFailed(const CFileException& e) {
    m_writeFailed = true;
    m_doc.m_runAborted = 1;
    m_report.show(e.what(), kv::LoadString(35401), kv::MsgIcon::Error);
  }

 private:
  // What every analysis of one file needs.
  struct FileStep {
    std::size_t index;
    const CInputfileinfo& record;
    CFilename input;
    std::uint64_t first, last;
    std::string base;
    const double* gains;
  };

  static unsigned Switch(const CKolvarDoc& doc, std::size_t word) {
    return doc.m_switches.size() > word ? doc.m_switches[word] : 0;
  }
  CEvaluationArgs ArgsFor(const FileStep& f, unsigned word);
  void BeginAnalysis(const char* logLine, const std::string& input);
  bool Statistics(const FileStep& f, RunFile& in);
  void WriteFileStatisticsToDatabase(const CInputfileinfo& r);
  bool WriteStatisticsIntoLuranHeader(const FileStep& f, RunFile& in, const CStatistik& st);
  void CountStoredMatrices(const FileStep& f, CInputfile* file, bool marked);
  bool CountTimeHistory(const FileStep& f, CInputfile* file, bool marked);
  void TimeAtLevel(const FileStep& f, CInputfile* file);
  void WriteTimeAtLevelResult(const FileStep& f, CInputfile* file, CVerweildauer& tal);
  bool CombinedCollides() const;
  void AddToCombined(CInputfile* from, const std::vector<std::vector<int>>& axes,
                     const std::string& parent);
  void Notice(int id, const std::vector<std::string>& names);
  // Puts a finished result file in place; false (told, and the run failed) when it could not be
  // written whole.
  bool CloseResult(CFile& result);
  void ResultNotWritten(const std::string& path);
  // The run's copy of the statistics database (made at the first use); empty when it could
  // not be made (told, and the run failed).
  std::filesystem::path DatabaseCopy();
  std::vector<std::vector<int>> RunAxes() const {
    std::vector<std::vector<int>> axes(1);
    for (unsigned c : m_channels) axes[0].push_back(static_cast<int>(c));
    return axes;
  }
  int LastFlags() const { return m_flags.empty() ? 0 : m_flags.back(); }

  CKolvarDoc& m_doc;
  kv::UserReport& m_report;
  CBatchResultHost* m_host;
  CAbort m_progress;
  // Every result file of the run, named before it is written.
  kv::OutputSet m_outputs;
  // A result file could not be written whole (a full disk, most often): the run failed.
  bool m_writeFailed = false;
  // The statistics database is changed in place by its writer: the run writes into a copy of
  // it beside it, which takes its place when the run keeps its results.
  std::filesystem::path m_databaseCopy;
  const std::uint16_t m_damageOptions;
  const std::string m_titleBase;
  const std::size_t m_nFiles;
  const unsigned m_w1, m_w2, m_w3;

  // The pre-pass: a file that does not open or holds no samples leaves this run only; its
  // flags in the document stay as the person set them.
  std::vector<int> m_flags;
  bool m_fatigueWanted = false;
  std::uint64_t m_totalCount = 0;
  // The channel names of the first readable file, for the damage trend.
  std::vector<std::string> m_prePassNames;
  bool m_countsStoredMatrices = false;
  // The damage file keeps its settings and records by reference: they live as long as it.
  std::vector<CInputfileinfo> m_damageRecords;
  CDamCalc m_damageSettings;
  std::unique_ptr<CSchadFile> m_fatigue;

  std::vector<unsigned> m_channels;
  std::size_t m_L = 0;
  CReportFile m_log;
  int m_nStat = 0, m_nCount = 0, m_nTal = 0;

  // Combined counts over all counted files, one matrix per position of the run's list.
  std::vector<std::vector<std::uint64_t>> m_combinedMatrices;
  std::vector<std::vector<std::uint64_t>*> m_accumulation;
  std::unique_ptr<CRPCFile> m_combined;
  bool m_combinedHeader = false;
  bool m_combinedBlocked = false;
  const CFilename m_combinedPath;
  // The per-file results the result projects list, as they were written.
  std::vector<std::string> m_countingProject, m_talProject;
  int m_countedSoFar = 0;

  int m_row = 0;
  std::vector<std::size_t> m_statRowFile;  // file-list index of each statistics row
  CDamageTrend m_trend;
  const bool m_showResults = kv::Profile::user().getInt("Show", "Rainflow", 1) != 0;
  bool m_firstStatistics = true;
  std::string m_lastTalExtension;
};

void BatchRun::CheckFiles() {
  m_progress.SetStatusText(kv::LoadString(35399));
  CKolvarDoc& doc = m_doc;
  m_flags.assign(m_nFiles, 0);
  std::vector<std::string> skipped;
  // Counting results left out of analyses that need samples, and those whose matrices do not
  // add up with the project's.
  std::vector<std::string> timeHistoryOnly, notSummed;
  for (std::size_t i = 0; i < m_nFiles; ++i) {
    const CInputfileinfo& r = doc.m_files[i];
    if (r.FileKind == 0 || doc.IsFileMissing(i)) {
      if (r.FileKind != 0) skipped.push_back(r.FileName);
      continue;
    }
    RunFile f;
    if (!f.Open(doc.m_folder + r.FileName, r.FormatCode) || f.file->GetSampleCount() == 0) {
      skipped.push_back(r.FileName);
      continue;
    }
    int& flags = m_flags[i];
    flags = r.FileKind;
    if (IsCountingResult(r)) {
      // A counting result holds matrices, not samples: statistics and time at level need a
      // time history and leave it out; its counting is the damage of its stored matrices,
      // which add up only as rainflow matrices of the document's classes.
      if (((flags & ANALYSIS_STATISTICS) && SelectsStatistics(m_w1)) ||
          ((flags & ANALYSIS_TIME_AT_LEVEL) && SelectsTimeAtLevel(m_w3)))
        timeHistoryOnly.push_back(r.FileName);
      flags &= ~(ANALYSIS_STATISTICS | ANALYSIS_TIME_AT_LEVEL);
      if ((flags & ANALYSIS_COUNTING) &&
          (f.file->GetMatrixType() != 400 || f.file->GetClassCount() != doc.m_classCount)) {
        if (SelectsCounting(m_w2)) notSummed.push_back(r.FileName);
        flags &= ~ANALYSIS_COUNTING;
      }
      if (flags == 0) continue;
      if (flags & ANALYSIS_COUNTING) m_countsStoredMatrices = true;
    }
    if (m_prePassNames.empty()) {
      m_prePassNames.assign(doc.m_channels.size(), std::string());
      for (std::size_t j = 1; j < doc.m_channels.size(); ++j)
        m_prePassNames[j] = f.file->GetChannelName(static_cast<int>(doc.m_channels[j]));
    }
    const std::uint64_t range = r.EndSample >= r.StartSample ? r.EndSample - r.StartSample + 1 : 0;
    const auto weighted = static_cast<std::uint64_t>(static_cast<double>(range) * r.Factor);
    if (flags & ANALYSIS_COUNTING) m_totalCount += weighted;
    if ((flags & ANALYSIS_COUNTING) && (m_w2 & 1) && (m_damageOptions & 7)) m_fatigueWanted = true;
  }
  if (!skipped.empty()) {
    std::string text = kv::LoadString(35921);
    for (const std::string& s : skipped) text += "\n" + s;
    m_report.show(text, "KOLVAR-Lab", kv::MsgIcon::Warning);
  }
  Notice(35924, timeHistoryOnly);
  Notice(35925, notSummed);
  // The damage file picks its files by their analysis flags; it gets this run's flags, so files
  // that sit out the run are not expected.
  m_damageRecords = doc.m_files;
  for (std::size_t i = 0; i < m_nFiles; ++i) m_damageRecords[i].FileKind = m_flags[i];
}

bool BatchRun::CloseResult(CFile& result) {
  try {
    result.Close();
    return true;
  } catch (const CFileException& e) {
    ResultNotWritten(e.m_strFileName);
    return false;
  }
}

void BatchRun::ResultNotWritten(const std::string& path) {
  m_writeFailed = true;
  m_report.show(kv::format(kv::LoadString(39403).c_str(), path.c_str()), kv::LoadString(35401),
                kv::MsgIcon::Error);
}

std::filesystem::path BatchRun::DatabaseCopy() {
  if (!m_databaseCopy.empty()) return m_databaseCopy;
  const std::filesystem::path database = CFilename(m_doc.m_folder + kStatisticsDbName).ToPath();
  const std::filesystem::path copy =
      database.parent_path() / ("." + database.filename().string() + ".kvrun-" + std::to_string(::getpid()));
  std::error_code ec;
  std::filesystem::remove(copy, ec);
  if (std::filesystem::exists(database, ec) &&
      !kv::copyFile(database, copy, std::filesystem::copy_options::overwrite_existing, ec)) {
    std::filesystem::remove(copy, ec);
    // The run ends here: a full disk fails every later result as well.
    ResultNotWritten(database.string());
    m_doc.m_runAborted = 1;
    return {};
  }
  m_outputs.add(database);
  m_databaseCopy = copy;
  return m_databaseCopy;
}

void BatchRun::KeepOrRestoreOutputs() {
  std::error_code ec;
  if (!m_databaseCopy.empty() && !m_writeFailed && !(m_doc.m_runAborted && !m_progress.IsCancelled())) {
    kv::renameFile(m_databaseCopy, CFilename(m_doc.m_folder + kStatisticsDbName).ToPath(), ec);
    if (ec) ResultNotWritten(m_doc.m_folder + kStatisticsDbName);
  }
  if (!m_databaseCopy.empty()) std::filesystem::remove(m_databaseCopy, ec);
  m_databaseCopy.clear();
  if (m_writeFailed || (m_doc.m_runAborted && !m_progress.IsCancelled())) {
    m_doc.m_runAborted = 1;
    m_doc.m_resultCursor = 0;
    m_doc.m_statisticsResults.clear();
    m_doc.m_countingResults.clear();
    m_doc.m_fatigueResults.clear();
    m_outputs.restore();
  } else {
    m_outputs.keep();
  }
}

void BatchRun::Notice(int id, const std::vector<std::string>& names) {
  if (names.empty()) return;
  std::string text = kv::LoadString(id);
  for (const std::string& n : names) text += "\n" + n;
  m_report.show(text, "KOLVAR-Lab", kv::MsgIcon::Information);
}

bool BatchRun::OpenDamageFile() {
  if (!m_fatigueWanted) return true;
  CKolvarDoc& doc = m_doc;
  // Stored matrices have no time history to take the damage from: their damage comes from the
  // matrices whatever the settings say.
  m_damageSettings = doc.m_damCalc;
  if (m_countsStoredMatrices)
    m_damageSettings.Flags &= static_cast<std::uint16_t>(~DAMCALC_TIME_DATA);
  m_outputs.add(CFilename(doc.m_folder + FatigueFileName(doc.m_title)).ToPath());
  m_fatigue = std::make_unique<CSchadFile>(doc.m_folder + FatigueFileName(doc.m_title),
                                           doc.m_classCount, doc.m_damageParams,
                                           m_damageSettings, m_damageRecords, doc.m_objectText,
                                           nullptr);
  if (m_fatigue->OpenForWrite()) return true;
  doc.m_runAborted = 1;
  doc.m_resultCursor = 0;
  return false;
}

void BatchRun::BuildChannelList() {
  m_channels = m_doc.m_channels;
  if (m_doc.m_standardValues == 1 && !m_doc.m_files.empty()) {
    const int n = std::max(0, m_doc.m_files.front().ChannelCount);
    m_channels.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i <= n; ++i) m_channels[i] = static_cast<unsigned>(i);
  }
  m_L = m_channels.size();
  m_progress.SetStatusText("");
  m_progress.SetPercent(0);
}

void BatchRun::OpenLog(const std::vector<std::string>& cutShort) {
  if (m_doc.m_reportFlags & 1) {
    const CFilename log(m_doc.m_folder + m_doc.m_title + ".LOG");
    m_outputs.add(log.ToPath());
    m_log.OpenLog(log, 1);
  }
  m_log.WriteLogLine("Data-Analysis:", "", "");
  for (const std::string& name : cutShort) m_log.WriteLogLine("Earlier run cut short, removed:", name, "");
  // The recordings longer or shorter than their records said, and the range read of them.
  for (const CRangeNote& note : m_doc.m_rangeNotes) m_log.WriteLogLine(RangeNoteText(note), "", "");
}

void BatchRun::CountSelections() {
  for (int f : m_flags) {
    if ((f & ANALYSIS_STATISTICS) && SelectsStatistics(m_w1)) ++m_nStat;
    if ((f & ANALYSIS_COUNTING) && SelectsCounting(m_w2)) ++m_nCount;
    if ((f & ANALYSIS_TIME_AT_LEVEL) && SelectsTimeAtLevel(m_w3)) ++m_nTal;
  }
}

// Class ranges from the data: every channel's classes span the extremes of the counted files.
// Stored matrices were counted in classes of their own: those stay.
void BatchRun::SetClassRangesFromData() {
  CKolvarDoc& doc = m_doc;
  if (m_nCount == 0 || m_countsStoredMatrices || doc.m_classInfos.empty() ||
      doc.m_classInfos.front().AutoRange != 1)
    return;
  std::vector<CInputfileinfo> counted = m_damageRecords;
  for (std::size_t i = 0; i < m_nFiles; ++i) {
    if (!SelectsCounting(m_w2)) counted[i].FileKind = 0;
    if (doc.m_standardValues == 1) {
      counted[i].StartSample = 1;
      counted[i].EndSample = counted[i].SampleCount;
    }
  }
  const std::size_t n = doc.m_files.empty()
                            ? 1
                            : static_cast<std::size_t>(std::max(0, doc.m_files[0].ChannelCount)) + 1;
  std::vector<double> minima(n, 0.0), maxima(n, 0.0);
  FindChannelExtremes(doc.m_folder, counted, ANALYSIS_COUNTING, minima, maxima, &m_progress);
  // A record beyond the channels found keeps its classes.
  const std::size_t known = std::min(minima.size(), maxima.size());
  std::vector<CMainClassInfo> infos(doc.m_classInfos.begin(),
                                    doc.m_classInfos.begin() +
                                        static_cast<std::ptrdiff_t>(std::min(
                                            doc.m_classInfos.size(), known > 0 ? known - 1 : 0)));
  try {
    SetClassLimitsWithMargin(static_cast<unsigned>(std::max(1, doc.m_classCount)), infos,
                             minima.data(), maxima.data(), 0.0f);
    std::copy(infos.begin(), infos.end(), doc.m_classInfos.begin());
  } catch (const CKOLVARException& e) {
    m_report.show(e.what(), kv::LoadString(35401), kv::MsgIcon::Error);
  }
}

void BatchRun::PrepareTables() {
  CKolvarDoc& doc = m_doc;
  m_progress.SetStatisticsCount(m_nStat);
  m_progress.SetCountingCount(m_nCount);
  m_progress.SetTaskCount(m_nTal);
  if (!doc.m_files.empty()) doc.AllocateStatisticsTable();
  doc.m_fileNames.assign(m_nFiles + 1, std::string());
  doc.m_channelNames.assign((m_nFiles + 1) * m_L, std::string());
  doc.m_channelUnits.assign((m_nFiles + 1) * m_L, std::string());
  if (m_nFiles > 1 && m_nCount > 0) {
    const std::size_t cells = static_cast<std::size_t>(doc.m_classCount + 1) *
                              static_cast<std::size_t>(doc.m_classCount + 1);
    m_combinedMatrices.assign(m_L > 0 ? m_L - 1 : 0, std::vector<std::uint64_t>(cells, 0));
    for (auto& m : m_combinedMatrices) m_accumulation.push_back(&m);
  }
}

// The combined result never replaces a file of the run, nor a per-file result (a project named
// after one of its files): it is left out then.
bool BatchRun::CombinedCollides() const {
  return std::any_of(m_doc.m_files.begin(), m_doc.m_files.end(), [&](const CInputfileinfo& f) {
    return CFilename(m_doc.m_folder + f.FileName) == m_combinedPath ||
           (!IsCountingResult(f) &&
            CFilename(m_doc.m_folder + FileBase(f) + ".RAI") == m_combinedPath);
  });
}

// The combined result starts with the first file counted, whichever position it has, and gets
// its header while the last one is counted.
void BatchRun::AddToCombined(CInputfile* from, const std::vector<std::vector<int>>& axes,
                             const std::string& parent) {
  if (!m_combinedMatrices.empty() && !m_combined && !m_combinedBlocked) {
    m_combinedBlocked = CombinedCollides();
    if (!m_combinedBlocked) {
      m_outputs.add(m_combinedPath.ToPath());
      m_combined = std::make_unique<CRPCFile>(m_combinedPath);
      if (!m_combined->Open(kCreateFlags, true)) {
        // Said by the open: a run without its combined result is a failed run.
        m_combined.reset();
        m_writeFailed = true;
        m_doc.m_runAborted = 1;
      }
    }
  }
  if (!m_combined) return;
  m_combined->AddParentFile(parent);
  if (m_countedSoFar + 1 == m_nCount && !m_combinedHeader)
    m_combinedHeader = m_combined->WriteResultHeader(1, m_totalCount, m_doc.m_classCount, from,
                                                     &axes, &m_doc.m_classInfos, "Rainflow",
                                                     400) != 0;
}

void BatchRun::ProcessFile(std::size_t i) {
  CKolvarDoc& doc = m_doc;
  const CInputfileinfo& r = doc.m_files[i];
  if (m_flags[i] == 0) return;
  const FileStep f{i,
                   r,
                   doc.m_folder + r.FileName,
                   doc.m_standardValues == 1 ? 1 : r.StartSample,
                   doc.m_standardValues == 1 ? r.SampleCount : r.EndSample,
                   FileBase(r),
                   doc.m_fullScale.empty() ? nullptr : doc.m_fullScale.data()};
  RunFile in;
  if (!in.Open(f.input, r.FormatCode)) return;
  // The pre-pass left a counting result its counting only: the damage of its stored matrices.
  const bool countingResult = IsCountingResult(r);
  if (!countingResult && (m_flags[i] & ANALYSIS_STATISTICS) && SelectsStatistics(m_w1) &&
      !Statistics(f, in))
    return;
  CInputfile* file = in.file.get();
  const bool marked =
      !doc.m_runAborted && (m_flags[i] & ANALYSIS_COUNTING) && SelectsCounting(m_w2);
  if (marked) doc.m_fileNames[i] = r.FileName;
  if (countingResult && !doc.m_runAborted && marked) {
    CountStoredMatrices(f, file, marked);
  } else if (!countingResult && !doc.m_runAborted && (marked || (m_w1 & 4))) {
    if (!CountTimeHistory(f, file, marked)) return;
  }
  if (!countingResult && !doc.m_runAborted && (m_flags[i] & ANALYSIS_TIME_AT_LEVEL) &&
      SelectsTimeAtLevel(m_w3))
    TimeAtLevel(f, file);
}

// An analysis of a file begins: there are results, and the log times it.
void BatchRun::BeginAnalysis(const char* logLine, const std::string& input) {
  m_doc.m_resultCursor = 1;
  m_log.WriteLogLine(logLine, input, "");
  m_log.StartTimer();
}

// What every analysis of a file is handed: its range, its switch word, the progress and the log.
CEvaluationArgs BatchRun::ArgsFor(const FileStep& f, unsigned word) {
  CEvaluationArgs a;
  a.First = f.first;
  a.Last = f.last;
  a.OutputFlags = static_cast<int>(word);
  a.Progress = &m_progress;
  a.Log = &m_log;
  a.Options = m_doc.m_reportFlags;
  return a;
}

// False when the file's run ends here (cancelled, or the file could not be read again).
bool BatchRun::Statistics(const FileStep& f, RunFile& in) {
  CKolvarDoc& doc = m_doc;
  const CInputfileinfo& r = f.record;
  CInputfile* file = in.file.get();
  BeginAnalysis("Statistics :", std::string(r.FileName));
  file->AllocateBuffers(f.gains, doc.m_applyFullScale, 0);
  m_progress.EnableCancel(true);
  CStatistik st(file, m_channels, doc.m_objectText, r.Description, doc.m_appendixText,
                m_firstStatistics ? 1 : 0);
  CEvaluationArgs a = ArgsFor(f, m_w1);
  a.Weight = 1.0;
  doc.m_runAborted = st.ProcessChannel(a) != 0 ? 1 : 0;
  doc.m_fileNames[m_row] = r.FileName;
  for (std::size_t j = 1; j < m_L; ++j) {
    doc.m_channelNames[m_row * m_L + j] = file->GetChannelName(static_cast<int>(m_channels[j]));
    doc.m_channelUnits[m_row * m_L + j] = file->GetChannelUnit(static_cast<int>(m_channels[j]));
  }
  doc.StoreFileStatistics(m_row + 1, st);
  m_statRowFile.push_back(f.index);
  ++m_row;
  if (!(m_w1 & 4) && !doc.m_runAborted) WriteFileStatisticsToDatabase(r);
  file->FreeBuffers();
  m_progress.DecrementCounters(1);
  if (doc.m_runAborted) return false;
  if (m_w1 & 1) {
    const std::string stc = doc.m_folder + f.base + ".STC";
    m_outputs.add(CFilename(stc).ToPath());
    st.WriteResults(stc, 1);
    if (st.ResultsFailed()) {
      m_writeFailed = true;
      doc.m_runAborted = 1;
      return false;
    }
    if (m_w1 & 2) doc.m_statisticsResults.push_back(stc);
  }
  m_log.WriteAnalysisTime(0);
  m_firstStatistics = false;
  // The statistics of a LURAN file's float channels go into its header.
  if (file->GetFileType() == 100 && (file->GetDataType() == 2 || file->GetDataType() == 256))
    return WriteStatisticsIntoLuranHeader(f, in, st);
  return true;
}

// One table for the file just done, from its row of the statistics table.
void BatchRun::WriteFileStatisticsToDatabase(const CInputfileinfo& r) {
  CKolvarDoc& doc = m_doc;
  StatisticsInput s;
  s.fileNames = {r.FileName};
  s.fileCount = 1;
  s.channelCount = static_cast<int>(m_L) - 1;
  s.channelNames.assign(m_L, std::string());
  s.channelNumbers.assign(m_L, 0);
  for (std::size_t j = 1; j < m_L; ++j) {
    s.channelNames[j] = doc.m_channelNames[(m_row - 1) * m_L + j];
    s.channelNumbers[j] = m_channels[j];
  }
  auto pick = [&](int column) {
    StatisticsTable t(2);
    t[1] = doc.m_statTable.values[column][m_row];
    return t;
  };
  s.minimum = pick(CStatTable::Minimum);
  s.maximum = pick(CStatTable::Maximum);
  s.mean = pick(CStatTable::Mean);
  s.rms = pick(CStatTable::Rms);
  const std::filesystem::path database = DatabaseCopy();
  if (database.empty()) return;
  try {
    WriteStatisticsDatabase(database, s, &m_progress);
  } catch (const std::exception& e) {
    m_report.show(e.what(), kv::LoadString(35401), kv::MsgIcon::Error);
    m_writeFailed = true;
    m_doc.m_runAborted = 1;
  }
}

// Reopens the file for writing and stores the statistics of its float channels in the header;
// `in` holds the file the following steps read. False when it cannot be read again.
bool BatchRun::WriteStatisticsIntoLuranHeader(const FileStep& f, RunFile& in,
                                              const CStatistik& st) {
  in.file->FreeBuffers();
  in.file->Close();
  in.file.reset(CreateInputFile(f.input, f.record.FormatCode));
  bool reopened =
      in.file &&
      in.file->Open(CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, true) &&
      in.file->ReadHeader(1);
  if (reopened) {
    int set = 0;
    for (std::size_t j = 1; j < m_L && j < st.Minimum.size(); ++j) {
      const int c = static_cast<int>(m_channels[j]);
      const DS_Typ* d = in.file->Channel(c);
      if (!d || d->storageCode != DS_STORE_FLOAT32) continue;
      in.file->SetChannelStatistics(c, st.Minimum[j], st.Maximum[j], st.Mean[j]);
      ++set;
    }
    if (set > 0 && !in.file->WriteHeader(0, 0)) reopened = false;
  }
  if (reopened) return true;
  // The header could not be rewritten (the file is in use or read-only): the statistics stay in
  // the result files only, and the file is read as before.
  m_report.show(kv::format(kv::LoadString(35922).c_str(), std::string(f.input).c_str()),
                "KOLVAR-Lab", kv::MsgIcon::Warning);
  if (in.file) in.file->Abort();
  return in.Open(f.input, f.record.FormatCode);
}

// A counting result's counting: the damage of its stored matrices, added to the combined ones.
void BatchRun::CountStoredMatrices(const FileStep& f, CInputfile* file, bool marked) {
  CKolvarDoc& doc = m_doc;
  const CInputfileinfo& r = f.record;
  BeginAnalysis("Rainflow-Counting", std::string(f.input));
  AddToCombined(file, RunAxes(), f.input + r.GetDescription());
  CRainflowN rf(static_cast<unsigned>(doc.m_classCount), file, file, &m_channels,
                &doc.m_classInfos, doc.m_damageParams, &r, doc.m_appendixText, m_fatigue.get(),
                "Rainflow");
  const std::uint64_t samples = f.last >= f.first ? f.last - f.first + 1 : 0;
  doc.m_runAborted =
      rf.ComposeCollective(&m_progress, &m_log, doc.m_objectText, r.Description,
                           static_cast<int>(m_w2),
                           m_combinedMatrices.empty() ? nullptr : m_combinedMatrices.data(),
                           r.Factor, samples) != 0
          ? 1
          : 0;
  ++m_countedSoFar;
  // The counters count down what they announced: files selected for counting.
  if (marked) m_progress.DecrementCounters(2);
  m_log.WriteAnalysisTime(doc.m_runAborted);
}

// Rainflow counting of a time history into its ".RAI"; false when the result's header could
// not be written (the run ends).
bool BatchRun::CountTimeHistory(const FileStep& f, CInputfile* file, bool marked) {
  CKolvarDoc& doc = m_doc;
  const CInputfileinfo& r = f.record;
  BeginAnalysis("Rainflow-Counting", std::string(f.input));
  file->ReadHeader(0);
  file->AllocateBuffers(f.gains, doc.m_applyFullScale, 0);
  const std::string parent = f.input + r.GetDescription();
  const std::vector<std::vector<int>> axes = RunAxes();
  AddToCombined(file, axes, parent);
  if (doc.m_runAborted) return false;  // the combined result could not be made (said)
  const CFilename raiPath(doc.m_folder + f.base + ".RAI");
  m_outputs.add(raiPath.ToPath());
  auto rai = std::make_unique<CRPCFile>(raiPath);
  bool headerOk = rai->Open(kCreateFlags, false);
  if (headerOk) {
    rai->AddParentFile(parent);
    headerOk = rai->WriteResultHeader(f.first, f.last, doc.m_classCount, file, &axes,
                                      &doc.m_classInfos, "Rainflow", 400) != 0 &&
               rai->ReadHeader(0);
  }
  if (!headerOk) {
    rai->Abort();
    doc.m_runAborted = 1;
    return false;
  }
  {
    double* damages = doc.m_statTable.empty()
                          ? nullptr
                          : doc.m_statTable.values[CStatTable::Damage][f.index].data() + 1;
    CRainflowN rf(static_cast<unsigned>(doc.m_classCount), rai.get(), file, &m_channels,
                  &doc.m_classInfos, doc.m_damageParams, &r, doc.m_appendixText, m_fatigue.get(),
                  "Rainflow");
    CEvaluationArgs a = ArgsFor(f, m_w2);
    a.Name1 = doc.m_objectText;
    a.Name2 = r.Description;
    a.Damages = damages;
    a.Accumulation = m_combinedMatrices.empty() ? nullptr : m_accumulation.data();
    a.Weight = r.Factor;
    doc.m_runAborted = rf.ProcessChannel(a) != 0 ? 1 : 0;
    if (doc.m_runAborted && !m_progress.IsCancelled())
      m_report.show(kv::LoadString(1645), kv::LoadString(35401), kv::MsgIcon::Error);
  }
  ++m_countedSoFar;
  file->FreeBuffers();
  if (marked) m_progress.DecrementCounters(2);
  rai->FreeBuffers();
  // A count that was cancelled or failed is cut short: the result of an earlier run stays.
  if (doc.m_runAborted)
    rai->Abort();
  else if (!CloseResult(*rai))
    doc.m_runAborted = 1;
  if (!doc.m_runAborted) {
    doc.m_countingResults.push_back(raiPath);
    if (marked) m_countingProject.push_back(raiPath);
    if (marked && !doc.m_statTable.empty()) {
      m_trend.fileNames.push_back(r.FileName);
      m_trend.damages.push_back(doc.m_statTable.values[CStatTable::Damage][f.index]);
    }
    if (m_nFiles == 1 && m_showResults && m_host) m_host->OpenResultDocument(raiPath);
  }
  m_log.WriteAnalysisTime(0);
  return true;
}

void BatchRun::TimeAtLevel(const FileStep& f, CInputfile* file) {
  CKolvarDoc& doc = m_doc;
  const CInputfileinfo& r = f.record;
  BeginAnalysis("Time a Level: ", std::string(f.input));
  file->AllocateBuffers(f.gains, doc.m_applyFullScale, 0);
  CChannelCombinationLists lists;
  for (int k = 0; k < 3; ++k) lists.Axis[k] = doc.m_valueLists[k];
  CVerweildauer tal(static_cast<unsigned>(doc.m_classCount), doc.m_classInfos, file, nullptr,
                    lists, doc.m_objectText, r.Description, doc.m_appendixText, 0, nullptr);
  CEvaluationArgs a = ArgsFor(f, m_w3);
  a.Name1 = " ";
  a.Name2 = " ";
  doc.m_runAborted = tal.ProcessChannel(a) != 0 ? 1 : 0;
  file->FreeBuffers();
  // Time at level has its own counter; the counting counter was done with this file.
  m_progress.DecrementCounters(4);
  if (!doc.m_runAborted) WriteTimeAtLevelResult(f, file, tal);
  m_log.WriteAnalysisTime(doc.m_runAborted);
}

void BatchRun::WriteTimeAtLevelResult(const FileStep& f, CInputfile* file, CVerweildauer& tal) {
  CKolvarDoc& doc = m_doc;
  tal.WriteResults(doc.m_folder + f.base, static_cast<int>(m_w3));
  if (tal.ResultsFailed()) {
    // Said by the writer: the run fails, and its results go back.
    m_writeFailed = true;
    doc.m_runAborted = 1;
    return;
  }
  const int n = std::clamp(tal.GetState(), 1, 3);
  m_lastTalExtension = ".VW" + std::to_string(n);
  const CFilename path(doc.m_folder + f.base + m_lastTalExtension);
  m_outputs.add(path.ToPath());
  CRPCFile result(path);
  if (!result.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive |
                       CFile::typeBinary,
                   false)) {
    // Said by the open; the run fails with it.
    m_writeFailed = true;
    m_doc.m_runAborted = 1;
    return;
  }
  result.AddParentFile(f.input + f.record.GetDescription());
  // Mean and RMS exist for the counted channels only: the first value list.
  for (std::size_t k = 1; k < doc.m_valueLists[0].size(); ++k)
    result.AddTimeAtLevelInfo(static_cast<int>(k), tal.GetMeanValue(static_cast<int>(k)),
                              tal.GetRmsValue(static_cast<int>(k)));
  std::vector<std::vector<int>> axes(3);
  for (int k = 0; k < 3; ++k)
    for (unsigned c : doc.m_valueLists[k]) axes[k].push_back(static_cast<int>(c));
  if (result.WriteResultHeader(f.first, f.last, doc.m_classCount, file, &axes, &doc.m_classInfos,
                               "Rainflow", 500 + n) == 0 ||
      !result.ReadHeader(0)) {
    // A result without its counts is none: the one from before stays.
    result.Abort();
    WriteFailed(path);
    return;
  }
  for (std::size_t k = 1; k < doc.m_valueLists[0].size(); ++k) {
    void* m = nullptr;
    tal.GetResult(static_cast<int>(k), m);
    if (m)
      result.WriteCountMatrix(static_cast<int>(k), 0, nullptr, nullptr,
                              static_cast<const std::uint64_t*>(m));
  }
  result.FreeBuffers();
  if (!CloseResult(result)) {
    m_doc.m_runAborted = 1;
    return;
  }
  m_talProject.push_back(path);
  if (m_nFiles == 1 && m_showResults && m_host) m_host->OpenResultDocument(path);
}

// The last record of the list decides which result projects are built.
void BatchRun::OpenResultProjects() {
  if (m_doc.m_runAborted || !m_host) return;
  const int lastFlags = LastFlags();
  if ((lastFlags & ANALYSIS_COUNTING) && (m_w2 & 1) && !m_countingProject.empty())
    m_host->OpenResultProject(m_doc, "_RAI", ".RAI", m_countingProject);
  if ((lastFlags & ANALYSIS_TIME_AT_LEVEL) && SelectsTimeAtLevel(m_w3) &&
      !m_lastTalExtension.empty() && !m_talProject.empty())
    m_host->OpenResultProject(m_doc, "_TAL", m_lastTalExtension, m_talProject);
}

void BatchRun::FinishCombinedResult() {
  if (!m_combined) return;
  if (m_doc.m_runAborted || !m_combinedHeader) {
    m_combined->Abort();
    return;
  }
  try {
    for (auto& m : m_combinedMatrices) m_combined->WriteCountMatrix(0, 0, nullptr, nullptr, m.data());
  } catch (const CFileException& e) {
    // The combined result could not be written (a full disk): the run fails, and every result
    // goes back as it was.
    m_combined->Abort();
    WriteFailed(e.m_strFileName);
    return;
  }
  m_combined->FreeBuffers();
  if (!CloseResult(*m_combined)) {
    m_doc.m_runAborted = 1;
    return;
  }
  m_doc.m_countingResults.push_back(m_combinedPath);
  // No combined time-at-level result is written, so there is none to show.
  if (m_host && m_showResults && (LastFlags() & ANALYSIS_COUNTING) && (m_w2 & 1))
    m_host->OpenResultDocument(m_combinedPath);
}

void BatchRun::FinishDamageFile() {
  if (!m_fatigue) return;
  // The damage file of a run cut short lacks its sum: the damage file of an earlier run stays.
  if (m_doc.m_runAborted) {
    m_fatigue->Abandon();
    return;
  }
  // The report writes the channel damages beside the damage file, and their workbook.
  const CFilename efa = CFilename(m_doc.m_folder + FatigueFileName(m_doc.m_title)).WithExtension("EFA");
  m_outputs.add(efa.ToPath());
  m_outputs.add(TextWorkbookName(efa).ToPath());
  if (WriteChannelDamageReport(*m_fatigue, nullptr, "SUM  ", 0) < 0) {
    // Its table was told not written: no new damage file beside an old table, the run fails.
    m_fatigue->Abandon();
    m_writeFailed = true;
    m_doc.m_runAborted = 1;
    return;
  }
  if (!m_fatigue->Close()) {
    ResultNotWritten(m_doc.m_folder + FatigueFileName(m_doc.m_title));
    m_doc.m_runAborted = 1;
    return;
  }
  if (!m_doc.m_runAborted && (m_damageOptions & 32))
    m_doc.m_fatigueResults.push_back(m_doc.m_folder + FatigueFileName(m_doc.m_title));
}

void BatchRun::CloseLog() {
  // A log that could not be written fails the run: its results go back with it.
  if (!m_log.CloseLog("")) WriteFailed(std::string(m_log.Path()));
  if (m_doc.m_runAborted) m_doc.m_resultCursor = 0;
}

// Statistics with damage: the database and the extremes workbook once, over every file.
void BatchRun::WriteStatisticsOfAllFiles() {
  CKolvarDoc& doc = m_doc;
  if (m_nStat == 0 || !(m_w1 & 4) || doc.m_runAborted || m_statRowFile.empty()) return;
  const std::size_t rows = m_statRowFile.size();
  StatisticsInput s;
  s.fileCount = static_cast<int>(rows);
  s.channelCount = static_cast<int>(m_L) - 1;
  s.channelNames.assign(m_L, std::string());
  s.channelNumbers.assign(m_L, 0);
  for (std::size_t j = 1; j < m_L; ++j) {
    s.channelNames[j] = doc.m_channelNames[j];
    s.channelNumbers[j] = m_channels[j];
  }
  for (std::size_t f = 0; f < rows; ++f) s.fileNames.push_back(doc.m_fileNames[f]);
  auto pick = [&](int column) {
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
    const auto& d = doc.m_statTable.values[CStatTable::Damage][m_statRowFile[f - 1]];
    damage[f - 1].assign(d.size() > 1 ? d.begin() + 1 : d.end(), d.end());
  }
  s.damage = &damage;
  if (const std::filesystem::path database = DatabaseCopy(); !database.empty()) {
    try {
      WriteStatisticsDatabase(database, s, nullptr);
    } catch (const std::exception& e) {
      m_report.show(e.what(), kv::LoadString(35401), kv::MsgIcon::Error);
      m_writeFailed = true;
    }
  }
  std::string error;
  const std::filesystem::path workbook = ExtremesWorkbookPath(doc);
  m_outputs.add(workbook);
  const std::string templatePath = doc.m_excelTemplateFlag ? doc.m_excelTemplate : std::string();
  if (!WriteExtremesWorkbook(workbook, doc, doc.m_statTable, m_statRowFile, m_channels, &error, templatePath)) {
    m_report.show(kv::format(kv::LoadString(35923).c_str(), workbook.string().c_str(),
                             error.c_str()),
                  kv::LoadString(35401), kv::MsgIcon::Error);
    m_writeFailed = true;
  }
}

// The damage trend over the counted files.
void BatchRun::ShowDamageTrend() {
  if (m_nFiles > 1 && !m_doc.m_runAborted && (LastFlags() & ANALYSIS_COUNTING) && (m_w2 & 1) &&
      kv::Profile::user().getInt("Show", "Trend", 1) > 0 && m_host && m_host->HasTrendWindow() &&
      !m_trend.fileNames.empty()) {
    m_trend.channelNames = m_prePassNames;
    m_trend.stepCount = std::max(1, m_doc.m_trendFirst - m_doc.m_trendLast + 1);
    m_trend.title = kv::LoadString(61229);
    m_host->ShowDamageTrend(m_trend);
  }
}

}  // namespace

void RunDataProcessing(CKolvarDoc& doc, kv::ProgressSink& sink, kv::UserReport& report,
                       CBatchResultHost* host) {
  doc.m_runAborted = 0;
  doc.m_statisticsResults.clear();
  doc.m_countingResults.clear();
  doc.m_fatigueResults.clear();
  if (!CheckDirectoryWritable(nullptr, doc.m_folder)) return;
  // What a run here that was killed left behind goes first, and the person is told of it.
  const std::vector<std::string> cutShort = kv::clearCutShortRun(CFilename(doc.m_folder).ToPath(), report);
  // Every file is read over the range settled now (or by the macro this run is a step of).
  SettleRunRanges(doc);
  BatchRun run(doc, sink, report, host);
  run.CheckFiles();
  if (!run.OpenDamageFile()) return;
  run.BuildChannelList();
  run.OpenLog(cutShort);
  run.CountSelections();
  run.SetClassRangesFromData();
  run.PrepareTables();
  try {
    for (std::size_t i = 0; i < run.FileCount() && !doc.m_runAborted; ++i) run.ProcessFile(i);
  } catch (const CFileException& e) {
    // A result that could not be written (a full disk) or a file the disk could not give: the
    // run ends, and what it wrote goes.
    if (e.m_cause == CFileException::hardIO) run.ReadFailed(e);
    else run.WriteFailed(e.m_strFileName);
  }
  run.FinishCombinedResult();
  run.FinishDamageFile();
  run.CloseLog();
  run.WriteStatisticsOfAllFiles();
  run.KeepOrRestoreOutputs();
  // The result projects are files of their own in the folder: built only over results the run
  // keeps.
  run.OpenResultProjects();
  run.ShowDamageTrend();
  doc.FreeStatisticsTable();
  doc.m_damCalc.Flags = run.DamageOptions();
}

void Diagnose(CKolvarDoc& doc, kv::ProgressSink& sink, kv::UserReport& report) {
  doc.m_runAborted = 0;
  if (!CheckDirectoryWritable(nullptr, doc.m_folder)) return;
  CAbort progress(sink, report);
  progress.SetStatisticsCount(static_cast<int>(doc.m_files.size()));
  progress.SetStatusText("Diagnose");
  progress.SetPercent(0);
  doc.m_diagnosisTable = CStatTable();
  if (doc.m_files.empty()) return;
  doc.AllocateStatisticsTable();
  const std::size_t L = doc.m_channels.size();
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
      if (st.ProcessChannel(a) != 0) {
        doc.m_runAborted = 1;
        break;
      }
      doc.StoreFileStatistics(static_cast<int>(c) + 1, st);
      progress.DecrementCounters(1);
    }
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
    a.Damages = doc.m_statTable.values[CStatTable::Damage][c].data() + 1;
    const int rc = rf.ProcessChannel(a);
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
  if (failed) doc.m_runAborted = 1;
  doc.m_diagnosisTable = doc.m_statTable;
  doc.FreeStatisticsTable();
  // The result and the companion files its format writes beside it.
  std::error_code ec;
  const std::string stem = temp.GetFileName().RemoveExtension() + ".";
  for (const auto& e : std::filesystem::directory_iterator(doc.m_folder.ToPath(), ec))
    if (e.path().filename().string().rfind(stem, 0) == 0) std::filesystem::remove(e.path(), ec);
}

bool GetNextStatisticsFile(CKolvarDoc& doc, CFilename& name) {
  if (doc.m_resultCursor <= 0) return false;
  const std::size_t i = static_cast<std::size_t>(doc.m_resultCursor - 1);
  if (i >= doc.m_statisticsResults.size()) return false;
  name = doc.m_statisticsResults[i];
  ++doc.m_resultCursor;
  return true;
}

bool GetNextFatigueFile(CKolvarDoc& doc, CFilename& name) {
  if (doc.m_fatigueResults.empty()) return false;
  name = doc.m_fatigueResults.front();
  doc.m_fatigueResults.erase(doc.m_fatigueResults.begin());
  return true;
}

namespace {

// The statistics outputs (switch word 1) are off for one run and come back also when the run
// throws.
void RunWithoutStatisticsOutputs(CKolvarDoc& doc, const std::function<void(CKolvarDoc&)>& run) {
  struct Restore {
    CKolvarDoc& doc;
    unsigned value;
    ~Restore() { doc.m_switches[1] = value; }
  } restore{doc, doc.m_switches.at(1)};
  doc.m_switches[1] = 0;
  run(doc);
}

}  // namespace

int RunClassification(CKolvarDoc& doc, const std::function<void(CKolvarDoc&)>& run) {
  int counted = 0;
  for (CInputfileinfo& f : doc.m_files) {
    if (f.FileKind == 0) f.FileKind = 10;
    if (f.FileKind & 2) ++counted;
  }
  RunWithoutStatisticsOutputs(doc, run);
  return counted;
}

