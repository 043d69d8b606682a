#pragma once
// CProFrqDoc: the frequency project (*.PFR): a project over matrix result files of one folder,
// with the project settings of the data documents. It is saved in the project file format with
// the version byte of the result projects.
#include <string>
#include <vector>

#include "core/project/ProjektDoc.h"

class CProFrqDoc : public CProjektDoc {
 public:
  // The defaults of a new frequency project from the profile section "Standard"; the class
  // count stays the base document's until a file list is adopted.
  bool OnNewDocument() override;
  // Keeps only the file-name part of the name, with its extension.
  bool GetResultBaseName(CFilename& name) override;
  // Adopts a prepared file list. The channel list, the class records (from the first file's
  // class limits) and the damage records are rebuilt for the first file's channels, so a
  // changed project carries no records of its earlier files. False when the list is empty.
  bool TakeFileList(std::vector<CInputfileinfo> files) override;
  ProjectKind Kind() const override { return ProjectKind::Frequency; }
};

// The summary lines of a frequency project as its view draws them.
std::vector<std::string> FrequencySummaryLines(const CKolvarDoc& doc);
// One file line of the summary: name, first sample, last sample and sample count in columns
// ending at 46, 61 and 77.
std::string FrequencySummaryFileLine(const CInputfileinfo& record);
