#pragma once
// CRainSDoc: one counting-result file (RPC III rainflow or time-at-level matrices per channel)
// as a data document. Its file list holds exactly one record, so the counting, damage and plot
// commands of the data documents work on it unchanged. It is never saved.
#include <string>
#include <vector>

#include "core/documents/KolvarDoc.h"

namespace kv {
class UserReport;
}

class CRainSDoc : public CKolvarDoc {
 public:
  // Reads the file's header into the one record and builds the class and damage records.
  // False when the file does not open or is of no known format; a file whose header cannot be
  // read opens as a document without a file record.
  bool OnOpenDocument(const CFilename& path);
  bool OnOpenDocument(const CFilename& path, kv::UserReport& report);
  // The document is never saved, so closing never asks.
  bool SaveModified() { return true; }

  // The result-name service of the processing dialogs: the result name is reduced in place to
  // its file-name part; `out` gets it without the ".*" of a freshly opened document, so result
  // names derive from the bare base ("T1" for the result name C:\DATA\T1.*). With `ask` the
  // results that would be overwritten are asked about first; a refusal answers 0 and leaves
  // `out` as it was.
  int GetResultBaseName(CFilename& out, int flags, bool ask, kv::UserReport& report);
  bool GetResultBaseName(CFilename& name) override;
  void SetResultName(const CFilename& name) override { m_resultName = name; }
  const CFilename& ResultName() const { return m_resultName; }

  // Asks whether result files of base `base` in the document's folder may be overwritten:
  // 1 when none exists or the answer is Yes, 0 on No. Nothing is deleted.
  virtual int CheckExistingResults(const CFilename& base, int flags, kv::UserReport& report);
  // The result names (base + extension) the analyses selected by `flags` and the switch words
  // would write, in the order they are asked about.
  std::vector<std::string> ResultCandidates(const CFilename& base, int flags) const;

 private:
  CFilename m_resultName;
};

// Matrix types of counting-result files.
enum : int {
  MATRIX_RAINFLOW = 400,
  MATRIX_TIME_AT_LEVEL_1 = 501,
  MATRIX_TIME_AT_LEVEL_2 = 502,
  MATRIX_TIME_AT_LEVEL_3 = 503
};

// The number of countings a file of `matrixType` holds for a channel list of `listLength`
// elements (element 0 included): one per channel for rainflow and one-channel time at level,
// one per pair or triple for the two- and three-channel kinds, else 1.
int CountingCount(int matrixType, std::size_t listLength);

// The summary lines of a counting-result document as its view shows them.
std::vector<std::string> CountingResultSummaryLines(const CKolvarDoc& doc);

// The refusals of the counting-result plots; each shows its message and answers false when the
// plot is not to be made (an empty file list refuses without a message).
bool CheckOneDimPlot(const CKolvarDoc& doc, kv::UserReport& report);
bool CheckThreeDimPlot(const CKolvarDoc& doc, kv::UserReport& report);
