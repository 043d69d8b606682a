#pragma once
// The three columns of the resampling report (file name, old and new sampling rate), one row
// per file, and the rule that marks an old rate that differs from the first file's.
#include <string>
#include <vector>

class CResamplingReport {
 public:
  explicit CResamplingReport(int rows = 0) : m_rows(rows < 0 ? 0 : rows) {}
  int GetRowCount() const { return m_rows; }
  // Copies the first n texts of each array; false, and nothing changed, when an array holds
  // fewer than n texts.
  bool SetColumns(const std::vector<std::string>& fileNames, const std::vector<std::string>& oldRates,
                  const std::vector<std::string>& newRates);
  // Whether row i's old rate differs, as text, from the first row's.
  bool OldRateDiffers(int i) const;

  std::vector<std::string> FileNames, OldRates, NewRates;

 private:
  int m_rows;
};
