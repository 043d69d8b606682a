#pragma once
// What the channel-selection dialog needs of a project or single-file document: its kind, its
// own file name, and the data file of its first file record (whose channel names the dialog
// reads).
#include <string>
#include <vector>

#include "core/documents/KolvarDoc.h"
#include "core/tables/ChannelSelModel.h"

class CDataDocChannelSource : public CChannelSelDocument {
 public:
  // `project`: a project (CProjektDoc) rather than a single file (CSingleDoc); `documentFile`:
  // the document's own path.
  CDataDocChannelSource(const CKolvarDoc& document, bool project, std::string documentFile)
      : m_document(document), m_project(project), m_documentFile(std::move(documentFile)) {}

  std::string ClassName() const override { return m_project ? "CProjektDoc" : "CSingleDoc"; }
  std::vector<std::string> FileNames() const override { return {m_documentFile}; }
  // A record without a folder of its own lies in the document's folder.
  std::string FirstDataFile() const override {
    if (m_document.m_files.empty()) return {};
    const CInputfileinfo& first = m_document.m_files.front();
    return first.Directory.empty() ? m_document.m_folder + first.FileName : first.GetPath();
  }

 private:
  const CKolvarDoc& m_document;
  bool m_project;
  std::string m_documentFile;
};
