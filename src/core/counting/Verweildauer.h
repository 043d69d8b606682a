#pragma once
// CVerweildauer: time at level of one time-history file over one sample range. Every sample
// is classed on one, two or three channels (the same class count n on every axis) and counted
// in the cell of its class combination; a count divided by the sample rate is the time the
// signal spent there. Per channel combination the result is an array of (n+1)^d sample counts,
// cell (k1, k2, k3) at k1 + (n+1) k2 + (n+1)^2 k3. For one axis the channel's mean and RMS are
// kept as well.
#include <cstdint>
#include <string>
#include <vector>

#include "core/counting/Datenverarbeitung.h"

class CAbort;
class CEvaluationSettings;
class CInputfile;
class CMainClassInfo;
class CReportFile;
class CVerweilInfo;

// The channels of the combinations, one list per axis. Element 0 of every list is a
// placeholder; element i of the lists of the used axes forms combination i. Three axes are
// used when the axis-3 list holds a channel, else two when the axis-2 list does, else one.
struct CChannelCombinationLists {
  std::vector<unsigned> Axis[3];
};

// Logs a value outside the class range: "Overflow counting (nValue=%d)" above the upper,
// "Underflow counting (nValue=%d)" below the lower limit (the value truncated toward zero).
void CheckCountingRange(CReportFile* log, unsigned n, double upper, double lower, double width,
                        double value);

class CVerweildauer : public CDatenverarbeitung {
 public:
  // Class records are indexed by channel number - 1. The file, the optional counting-result
  // file, the lists, the records and the settings stay the caller's. When the count arrays do
  // not fit in memory a message is shown and the object only runs to return 1.
  CVerweildauer(unsigned n, const std::vector<CMainClassInfo>& classes, CInputfile* file,
                CInputfile* resultFile, const CChannelCombinationLists& lists,
                std::string objectText, std::string operatorText, std::string titleText,
                int option, const CEvaluationSettings* settings);
  ~CVerweildauer() override;

  // One axis: the mean / RMS of the list index's channel over the last run; else 0.0.
  double GetMeanValue(int listIndex) override;
  double GetRmsValue(int listIndex) override;
  // 0 after a completed run; 1 when not initialised or cancelled (the counts then hold the
  // samples up to the cancel). Uses First, Last, Progress and Log.
  int ProcessChannel(const CEvaluationArgs& args) override;
  int CountTransitions(const CEvaluationArgs&) override { return 0; }
  int EvaluateSensitiveEdit(const CEvaluationArgs&) override { return 0; }
  // FEST files of the own counts: output flags 0x20 fixed-width, 0x40 tab-separated (which
  // also becomes a workbook).
  void WriteResults(std::string path, int flags) override;
  // Whether WriteResults could not write a file (said already); a file of that name from
  // before stays.
  bool ResultsFailed() const { return m_resultsFailed; }
  void WriteReport(std::string, int) override {}
  // `out` receives the address of the count array of list index 1 .. L1 - 1 (owned here).
  void GetResult(int listIndex, void*& out) override;
  int GetState() override { return m_dim; }

  // FEST files (named after the counting-result file) of counts the caller accumulated, entry
  // i - 1 for list index i, then stores them in the counting-result file. `info` holds per list
  // index the mean and RMS stored with the counting result (one axis; may be null otherwise).
  // 0 when all was written, 1 when a file did not open or the person cancelled.
  int WriteFestFile(CAbort* progress, CReportFile* log, std::string text1, std::string text2,
                    int flags, const std::vector<const std::uint64_t*>& arrays,
                    std::uint64_t sampleCount, const std::vector<CVerweilInfo>* info);

  bool IsInitialised() const { return m_initialised; }
  unsigned GetClassCount() const { return m_n; }
  std::size_t CellCount() const { return m_cells; }
  std::uint64_t GetSampleCount() const { return m_count; }
  int GetOption() const { return m_option; }
  const std::vector<unsigned>& AxisList(int axis) const { return m_lists.Axis[axis]; }

 private:
  bool m_resultsFailed = false;
  std::size_t combinations() const;
  void checkListIndex(int listIndex) const;
  int writeFiles(const std::string& path, int flags, CReportFile* log, const char* suffix,
                 std::uint64_t sampleCount, const CEvaluationSettings* settings,
                 const std::vector<const std::uint64_t*>& arrays,
                 const std::vector<CVerweilInfo>* info, std::string* tabPath);

  unsigned m_n;
  const std::vector<CMainClassInfo>& m_classes;
  CInputfile* m_file;
  CInputfile* m_resultFile;
  const CChannelCombinationLists& m_lists;
  int m_dim = 1;
  std::string m_objectText;
  std::string m_operatorText;
  std::string m_titleText;
  int m_option;
  const CEvaluationSettings* m_settings;
  bool m_initialised = false;
  std::uint64_t m_first = 0;
  std::uint64_t m_last = 0;
  std::uint64_t m_count = 0;
  CReportFile* m_log = nullptr;
  std::size_t m_cells = 0;
  std::vector<std::vector<std::uint64_t>> m_counts;  // entry i - 1 for list index i
  // One axis only, indexed by list index: sum, split sum of squares and its overflow count.
  std::vector<double> m_sum;
  std::vector<double> m_squares;
  std::vector<std::uint32_t> m_overflow;
};
