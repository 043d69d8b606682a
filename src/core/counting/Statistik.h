#pragma once
// CStatistik: the channel statistics of one time-history file over one sample range: minimum
// and maximum with the positions where they first occur, mean, RMS, the largest fall between
// two consecutive samples, the RMS of those differences, the share of the physical range
// reached and a peak level. One ProcessChannel call reads the range once; the results are then
// read by list index (1 .. L - 1 of the channel list, element 0 being the placeholder), and
// WriteResults / WriteReport print them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/counting/Datenverarbeitung.h"
#include "core/counting/ResultTextFile.h"
#include "platform/TextFile.h"

class CInputfile;

// The number texts of the statistics file. Decimals follow the size of the number: five for
// values near 1e-1 .. 1e0, none from 1e4 up, one less for negative values.
std::string FormatAdaptive(double x, bool right);
std::string FormatChannelNumber(int c, bool right);
// `t` cut to `w` characters, padded with blanks first when `pad` is set.
std::string PadText(std::string_view t, std::size_t w, bool pad);
std::string FormatFixedComma(double x, bool right);

class CStatistik : public CDatenverarbeitung {
 public:
  // The file and the list stay the caller's and must outlive the object. Before a run the
  // minimum and maximum hold the channel's raw upper and lower bound.
  CStatistik(CInputfile* file, const std::vector<unsigned>& channels, std::string objectText,
             std::string operatorText, std::string titleText, int option);
  ~CStatistik() override;

  double GetMeanValue(int) override { return 0.0; }
  double GetRmsValue(int) override { return 0.0; }
  // 0 after a completed run, 1 when cancelled (the results are then incomplete). A listed
  // channel that the file does not have throws std::invalid_argument before anything is read.
  int ProcessChannel(const CEvaluationArgs& args) override;
  int CountTransitions(const CEvaluationArgs&) override { return 0; }
  int EvaluateSensitiveEdit(const CEvaluationArgs&) override { return 0; }
  // The statistics file at `path` (option 1; other options write nothing).
  // The statistics file goes in place only when written whole; ResultsFailed tells when it was
  // not (the file of that name from before stays).
  void WriteResults(std::string path, int option) override;
  bool ResultsFailed() const { return m_resultsFailed; }
  // Appends the short statistics table to the existing text file at `path`.
  void WriteReport(std::string path, int option) override;
  void GetResult(int, void*&) override {}
  int GetState() override { return 0; }

  int GetOption() const { return m_option; }
  std::uint64_t GetFirst() const { return m_first; }
  std::uint64_t GetLast() const { return m_last; }
  double GetSampleCount() const { return m_count; }

  // Per-list-index results (L + 1 entries; entries 0 and L are not used).
  std::vector<double> Minimum;
  std::vector<std::uint64_t> MinimumPos;
  std::vector<double> Maximum;
  std::vector<std::uint64_t> MaximumPos;
  std::vector<double> Mean;
  std::vector<double> Rms;
  std::vector<double> LargestFall;
  std::vector<double> RmsOfDifferences;
  std::vector<double> PercentOfRange;
  std::vector<double> PeakLevel;

 private:
  void WriteDateHeader();
  void WriteTitleBlock();
  void WriteFileBlock();
  void WriteExtremesTable(std::size_t begin, std::size_t end);
  void WriteRangeTable(std::size_t begin, std::size_t end);
  void put(std::string_view text);
  unsigned channelAt(std::size_t i) const;
  // The results taken from the running statistics of a run.
  struct Summary;
  friend struct Summary;

  CInputfile* m_file;
  const std::vector<unsigned>& m_list;
  std::string m_objectText;
  std::string m_operatorText;
  std::string m_titleText;
  int m_option;
  std::uint64_t m_first = 0;
  std::uint64_t m_last = 0;
  double m_count = 0.0;
  kv::TextFileWriter m_text;  // the report appended to a statistics file
  CResultTextFile m_result;
  bool m_resultsFailed = false;
};
