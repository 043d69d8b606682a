#pragma once
// The y ranges of a plot's curves as the scale dialog edits them: one working copy per channel
// (automatic flag, range, full-scale range), the rules of its buttons and of its table, and
// what OK hands back to the caller's records. The dialog only shows the rows.
#include <memory>
#include <string>
#include <vector>

#include "core/general/ScaleInfo.h"

class CScaleTable {
 public:
  struct Row {
    int yAuto = 0;
    double yMax = 0, yMin = 0;
    double fullMax = 0, fullMin = 0;
  };
  struct RowText {
    std::string number, name, minimum, maximum;
  };

  // One row per channel record. A channel list longer than the scale list throws
  // std::invalid_argument.
  CScaleTable(const std::vector<CChannelInfo*>& channels, const std::vector<CScaleInfo*>& scales);

  int RowCount() const { return static_cast<int>(m_rows.size()); }
  const Row& GetRow(int i) const { return m_rows.at(i); }
  // The texts of table row i + 1: number, name, the smaller and the larger bound ("%.4g").
  RowText Text(int i) const;
  // What reading a row found: the row is taken only when both cells hold numbers and the
  // minimum is not above the maximum; otherwise it keeps its values.
  enum class RowRead { Taken, MinimumNotANumber, MaximumNotANumber, MinimumAboveMaximum };
  RowRead ReadRow(int i, const std::string& minimumText, const std::string& maximumText);

  void FullScale();
  void AutoScale();
  void Center();
  // What OK gives the caller's records: an equal range becomes automatic.
  void Commit() const;

 private:
  std::vector<CChannelInfo*> m_channels;
  std::vector<CScaleInfo*> m_scales;
  std::vector<Row> m_rows;
};

// The name the scale dialog shows for a file: its name part; "Files" hides the file line.
std::string ScaleDialogFileName(const std::string& path, bool* hidden);
