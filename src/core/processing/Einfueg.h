#pragma once
// CEinfueg: raises the sample density of time histories by inserting interpolated points:
// method 0 one point (the mean of its neighbours) after every x input samples, method 1 x
// points on the straight line after each input sample. Without ranges the whole analysis range
// of every file is densified and the output's rate rises with it; with ranges (single file
// only) only the samples inside them are, and the rest is copied.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/general/CutFile.h"
#include "core/processing/ProcessingCommand.h"

// The rows of one time history as the insertion reads them (positions counted from 1; a
// position past the end reads the last sample) and the rows it writes.
struct InsertionIo {
  std::function<const double*(std::uint64_t pos)> read;
  std::function<void(const double* row)> write;
  // The person's cancel after input position pos was read; true stops the insertion.
  std::function<bool(std::uint64_t pos)> progress;
};

// The four insertions over input positions first..last; each returns the rows written.
// `cancelled` is set when progress asked to stop.
std::uint64_t InsertMidpoints(InsertionIo& io, int m, std::uint64_t first, std::uint64_t last,
                              int x, std::uint64_t expected, bool& cancelled);
std::uint64_t InsertInterpolated(InsertionIo& io, int m, std::uint64_t first, std::uint64_t last,
                                 int x, std::uint64_t expected, bool& cancelled);
// With ranges the last row read is written once more at the last position: the caller's
// writer gets it through `rewriteLast`.
std::uint64_t InsertMidpointsInRanges(InsertionIo& io, int m, std::uint64_t first, std::uint64_t last,
                                      int x, const CutList& ranges, bool& cancelled,
                                      const std::function<void(const double* row)>& rewriteLast);
std::uint64_t InsertInterpolatedInRanges(InsertionIo& io, int m, std::uint64_t first, std::uint64_t last,
                                         int x, const CutList& ranges, bool& cancelled,
                                         const std::function<void(const double* row)>& rewriteLast);

// The count a run lays the output out for: n (x + 1) for method 1, (x + 1) / x n for method 0.
std::uint64_t ExpectedInsertionCount(std::uint64_t n, int x, int method);

class CEinfueg : public CProcessingCommand {
 public:
  CEinfueg(CKolvarDoc& doc, kv::UserReport& report);

  int m_pointCount = 1;  // x, 1 to 9999999
  int m_method = 0;      // 0: one point after every x points, 1: x points after each point
  CutList m_ranges;      // single file only; empty: the whole range

  // The dialog's texts: the first file's rate ("%.2f" + "Hz") and the project's output pattern.
  std::string RateText() const;
  std::string ProjectPattern() const;
  const CKolvarDoc& Document() const { return m_doc; }

  // False when a file could not be treated or the run was cancelled.
  bool ProcessFiles(CAbort& progress);

 private:
  std::vector<int> m_list{0};
};
