#pragma once
// CIterationReport: the record of one drive iteration — the desired file and the response of
// every iteration, gains and transfer function per iteration, one value per channel and file —
// kept in a hidden project (base + "_report.PRJ") in the iteration's folder, evaluated into the
// RMS trend of the iteration errors, and written as a workbook (base + "_report.xlsx").
//
// The workbook is written anew from the record on every evaluation: a file of this kind cannot
// be updated in place, so the columns of iterations before the start iteration come from the
// record as well.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/general/Filename.h"

class CProjektDoc;
namespace kv {
class UserReport;
}

namespace kv::vi {

class CIterationReport {
 public:
  CIterationReport();
  ~CIterationReport();
  CIterationReport(const CIterationReport&) = delete;
  CIterationReport& operator=(const CIterationReport&) = delete;

  // The desired file (a name in `folder`) when it exists and is not empty: entry 0, report active.
  bool SetDesiredFile(const CFilename& folder, const std::string& desired);
  // Opens the report project of the desired file in `directory`, or creates it; counts =
  // {input channels, output channels}. Its record replaces the report's.
  bool OpenReportProject(const std::string& desired, const CFilename& directory, std::pair<int, int> counts,
                         kv::UserReport& report);
  void BeginIteration(int n);
  // Records the response and saves the report project; false (told) when it cannot be saved.
  bool AddResponseFile(const std::string& file, kv::UserReport& report);
  void AddIterationSettings(const std::string& transferFile, int gainMode);
  void AddGains(const std::vector<double>& driveGains, const std::vector<double>& responseGains);
  std::string GetFileName(int i) const;

  // The values of every entry — damage mode: the damage sum of each channel of the desired
  // file and of each response, counted by rainflow into a ".RAI" beside it; RMS mode: the RMS of
  // the desired file and of each iteration's error file — then the workbook when the Excel
  // option is set and `writeReport`. Entries whose file does not open are skipped
  // and named in one message. `channelNames` gets the desired file's
  // channel names (index 0 empty). False when no report project is open, and when one of its
  // files could not be written (told; every file of the evaluation is then as it was before).
  bool EvaluateIterationDamage(bool writeReport, std::vector<std::string>& channelNames, kv::UserReport& report);
  // The workbook of the record; false (with a message) when it cannot be written.
  bool WriteExcelReport(kv::UserReport& report);
  static std::string ColumnLetters(int column);

  // Options and the FRF page's channel use, set by the page before an evaluation.
  bool excelReport = false, damageTrend = false, rmsTrend = false;
  int startIteration = 0;
  int usedInputs = 0, usedOutputs = 0;
  std::vector<short> outputUsed;  // empty when the FRF page holds no flags

  bool Active() const { return m_active; }
  bool ProjectOpen() const { return m_project != nullptr; }
  int LastIteration() const { return m_last; }
  const std::vector<std::string>& Files() const { return m_files; }
  const std::vector<std::vector<double>>& Values() const { return m_values; }
  const std::vector<std::vector<double>>& DriveGainRows() const { return m_driveGains; }
  const std::vector<std::vector<double>>& ResponseGainRows() const { return m_responseGains; }
  CFilename ProjectPath() const;
  CFilename WorkbookPath() const;

 private:
  bool saveProject();
  void resetRecord();
  int channelCount() const;

  std::unique_ptr<CProjektDoc> m_project;
  std::vector<std::string> m_files;
  std::vector<std::vector<double>> m_driveGains, m_responseGains, m_values;
  std::vector<int> m_gainModes;
  std::vector<std::string> m_transfer;
  std::vector<int> m_usedInputsRow, m_usedOutputsRow;  // per iteration, as the FRF page had them
  bool m_active = false;
  int m_last = 0;
  std::string m_projectName;
  CFilename m_directory;
  std::vector<std::string> m_channelNames;  // index 0 = channel 1
  int m_inputs = 0, m_outputs = 0;
};

}  // namespace kv::vi
