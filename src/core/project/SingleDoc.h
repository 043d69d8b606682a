#pragma once
// CSingleDoc: one time-history file as a data document. Opening takes over the file's layout
// (channels, sample counts, rates, ranges) without loading samples, and builds the processing
// settings with which the single-file view runs the same dialogs and the same batch analysis as
// a project: the document holds exactly one file record. Nothing of it is ever saved.
#include <string>
#include <vector>

#include "core/documents/KolvarDoc.h"

namespace kv {
class UserReport;
}

class CSingleDoc : public CKolvarDoc {
 public:
  CSingleDoc();

  // Builds the settings of the file at `path`; false when it cannot be opened or its format is
  // not recognised (reported).
  bool OnOpenDocument(const CFilename& path);
  bool OnOpenDocument(const CFilename& path, kv::UserReport& report);
  // A single file never asks to be saved.
  bool SaveModified() const { return true; }

  void SetResultName(const CFilename& name) override { m_resultName = name; }
  // The result name without folder and without a ".*" placeholder.
  bool GetResultBaseName(CFilename& name) override;
  // The same, first asking before result files of that name are overwritten (and deleting them
  // on Yes); false, with `name` unchanged, when the person refuses.
  bool GetResultBaseName(CFilename& name, int flags, bool checkExisting, kv::UserReport& report);
  // Asks before deleting the results of `name` (without extension) in the data folder that the
  // analyses chosen by `flags` (1 statistics, 2 counting) and the switch words would overwrite.
  // False when the person says No; true when there are none or they were deleted.
  virtual bool DeleteExistingResults(const std::string& name, int flags, kv::UserReport& report);

  // The header display of the single-file view, line by line.
  std::vector<std::string> HeaderLines() const;

  CFilename m_resultName;
  std::vector<unsigned> m_plotChannels;  // channels of the last time plot
};
