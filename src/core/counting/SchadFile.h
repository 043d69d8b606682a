#pragma once
// CSchadFile: the damage result file of one damage evaluation over one or more input files,
// and the store in which the counting gathers what the damage reports need: the counted
// channels, one damage value per channel and file, and each file's duration.
//
// Calling order: construct; OpenForWrite; per rainflow evaluation HasClassRanges and, when
// empty, AddClassRange per channel and SetClassRangesDone; per counted file BeginFile, one
// damage record per channel, EndFile; the reports; Close. The file appears under its name on
// Close; an unclosed file leaves nothing behind.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/counting/ClassRange.h"
#include "core/counting/ResultTextFile.h"
#include "core/general/ChannelCombinations.h"
#include "core/general/Filename.h"

class CDamCalc;
class CInputfileinfo;
class CMainDamageParams;
class CReportFile;
class CStatistik;

// One channel's damage value of one file.
class CSchadKanal {
 public:
  explicit CSchadKanal(double damage = 0.0) : Damage(damage) {}
  virtual ~CSchadKanal() = default;
  double Damage;
};

// Whether a file record takes part in the damage evaluation: bit value 2 (counting) of its
// analysis flags.
bool TakesPartInDamage(const CInputfileinfo& record);

class CSchadFile {
 public:
  // The caller keeps the damage parameters, the settings, the file records and the log alive
  // for the object's lifetime.
  CSchadFile(const CFilename& path, int classCount, std::span<const CMainDamageParams> params,
             const CDamCalc& settings, const std::vector<CInputfileinfo>& records,
             std::string objectText, CReportFile* log);
  ~CSchadFile();
  CSchadFile(const CSchadFile&) = delete;
  CSchadFile& operator=(const CSchadFile&) = delete;

  // 1 when open; 0 after one error message naming the path and the cause.
  int OpenForWrite();
  // Puts the written file in place; false when writing failed.
  [[nodiscard]] bool Close();
  // Drops what was written; a damage file of that name from before stays as it was.
  void Abandon();
  // Report text (UTF-8, "\n" line ends) into the file.
  void Write(std::string_view text);

  int HasClassRanges() const { return m_classRangesDone; }
  void AddClassRange(CClassRange record) { m_classRanges.push_back(std::move(record)); }
  void SetClassRangesDone() { m_classRangesDone = 1; }
  void SetEvaluationName(std::string name) { m_evaluationName = std::move(name); }
  void SetKindText(std::string kind) { m_kindText = std::move(kind); }
  void SetChannelNotes(const std::vector<std::string>* notes) { m_channelNotes = notes; }

  // Starts the record of the next file, `countedSamples` being the length of its counted
  // range. Throws std::invalid_argument (and changes nothing) when no file record is left.
  void BeginFile(double countedSamples);
  // The current file's damage of the next channel.
  void AddChannelDamage(double damage) { m_current.emplace_back(damage); }
  void AdvanceChannelCounter() { ++m_channelCounter; }
  // Files the current damages and resets the channel counter.
  void EndFile();

  static CFilename DamageFilePath(const CFilename& path);

  // The multiaxial rainflow report (MultiaxialReport.cpp), after the last file: `first` names
  // the measured file whose channel names head the columns; axis channels, weight rows and the
  // single-channel map are indexed from 1; statistics, one per file, fill the extreme-value
  // blocks (none: left out). Closes the file. 1 when the whole report is in place; 0 when the
  // measured file cannot be read (the report ends after "[begindata]", the file stays open and
  // unwritten) or the file could not be written (told, naming the file). Inconsistent tables throw
  // std::invalid_argument.
  int WriteMultiaxialReport(const CInputfileinfo& first, const std::vector<int>& axisChannels,
                            const WeightTable& weights, const std::vector<int>& singleMap,
                            unsigned d, unsigned w,
                            const std::vector<const CStatistik*>* statistics);

  const CFilename& GetPath() const { return m_path; }
  const std::string& GetEvaluationName() const { return m_evaluationName; }
  const std::string& GetObjectText() const { return m_objectText; }
  const std::string& GetKindText() const { return m_kindText; }
  int GetClassCount() const { return m_classCount; }
  int GetFileCounter() const { return m_fileCounter; }
  int GetChannelCounter() const { return m_channelCounter; }
  double GetCurrentFileDuration() const { return m_currentDuration; }
  double GetTotalDuration() const { return m_totalDuration; }
  const std::vector<CClassRange>& GetClassRanges() const { return m_classRanges; }
  const std::vector<CSchadKanal>& GetCurrentDamages() const { return m_current; }
  const std::vector<std::vector<CSchadKanal>>& GetFileDamages() const { return m_fileDamages; }
  const std::vector<double>& GetFileDurations() const { return m_durations; }
  const std::vector<std::string>& GetFileLabels() const { return m_fileLabels; }
  const std::vector<unsigned>& GetTakingPart() const { return m_takingPart; }
  const std::vector<std::string>* GetChannelNotes() const { return m_channelNotes; }
  std::span<const CMainDamageParams> GetDamageParams() const { return m_params; }
  const CDamCalc& GetSettings() const { return m_settings; }
  const std::vector<CInputfileinfo>& GetFileRecords() const { return m_records; }
  CReportFile* GetLog() const { return m_log; }

 private:
  std::string m_evaluationName;
  std::string m_objectText;
  int m_classCount = 0;
  int m_fileCounter = 0;
  int m_channelCounter = 0;
  double m_currentDuration = 0.0;
  std::span<const CMainDamageParams> m_params;
  std::vector<CClassRange> m_classRanges;
  std::vector<CSchadKanal> m_current;
  const std::vector<CInputfileinfo>& m_records;
  std::vector<std::string> m_fileLabels;
  std::vector<unsigned> m_takingPart;
  const CDamCalc& m_settings;
  std::vector<std::vector<CSchadKanal>> m_fileDamages;
  int m_classRangesDone = 0;
  std::vector<double> m_durations;
  const std::vector<std::string>* m_channelNotes = nullptr;
  double m_totalDuration = 0.0;
  CFilename m_path;
  std::string m_kindText;
  CReportFile* m_log = nullptr;
  CResultTextFile m_file;
};
